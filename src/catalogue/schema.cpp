#include "catalogue/schema.h"

#include "catalogue/sql.h"
#include "common/errors.h"

#include <charconv>
#include <string>

namespace tw::catalogue {
namespace {

constexpr std::string_view kMetaTable = "tallowin_meta";

// house_value, house_value_n and house_decal are the value and decal in the house notation that
// Create BOM writes (for a part whose designator holds no "N", and one whose does), which the
// match looks up; class_key the class as the match compares it.
const std::vector<Migration> kMigrations = {
    {1,
     {
         "CREATE TABLE tallowin_parts ("
         " part_number TEXT PRIMARY KEY,"
         " class TEXT NOT NULL DEFAULT '',"
         " value TEXT NOT NULL DEFAULT '',"
         " decal TEXT NOT NULL DEFAULT '',"
         " manufacturer TEXT NOT NULL DEFAULT '',"
         " mpn TEXT NOT NULL DEFAULT '',"
         " supplier TEXT NOT NULL DEFAULT '',"
         " supplier_number TEXT NOT NULL DEFAULT '',"
         " description TEXT NOT NULL DEFAULT '',"
         " attributes TEXT NOT NULL DEFAULT '{}',"
         " house_value TEXT NOT NULL DEFAULT '',"
         " house_value_n TEXT NOT NULL DEFAULT '',"
         " house_decal TEXT NOT NULL DEFAULT '',"
         " class_key TEXT NOT NULL DEFAULT '')",
         "CREATE INDEX tallowin_parts_match ON tallowin_parts (house_decal, house_value)",
         "CREATE INDEX tallowin_parts_match_n ON tallowin_parts (house_decal, house_value_n)",
     }},
};

bool hasTable(SqlConnection& db, std::string_view name) {
    const auto rows = db.isPostgres()
                          ? db.run("SELECT count(*) FROM information_schema.tables WHERE table_name = $1 AND "
                                   "table_schema = current_schema()",
                                   {std::string(name)})
                          : db.run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = $1",
                                   {std::string(name)});
    return !rows.empty() && rows[0][0] && *rows[0][0] != "0";
}

int versionIn(SqlConnection& db) {
    if (!hasTable(db, kMetaTable))
        return 0;
    const auto rows = db.run("SELECT value FROM tallowin_meta WHERE name = 'schema_version'");
    int v = 0;
    if (!rows.empty() && rows[0][0]) {
        const std::string& t = *rows[0][0];
        std::from_chars(t.data(), t.data() + t.size(), v);
    }
    return v;
}

} // namespace

std::span<const Migration> migrations() {
    return kMigrations;
}

int schemaVersion(SqlConnection& db) {
    return versionIn(db);
}

void migrate(SqlConnection& db, std::span<const Migration> steps) {
    const int latest = steps.empty() ? 0 : steps.back().version;
    const auto newer = [&](int v) {
        return Error("the parts catalogue " + db.shownName() + " has tables of version " + std::to_string(v) +
                     ", newer than this program's " + std::to_string(latest) +
                     ": it is left as it is; use a newer Tallowin");
    };
    const int found = versionIn(db);
    if (found > latest)
        throw newer(found);
    if (found == latest)
        return;
    if (found == 0 && !db.isPostgres()) {
        const auto rows = db.run("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
        if (!rows.empty() && rows[0][0] && *rows[0][0] != "0")
            throw Error(db.shownName() + " is an SQLite database of another program, not a parts catalogue: "
                                         "nothing was changed");
    }
    SqlTransaction t(db, true);
    if (db.isPostgres()) // two programs bringing one server's tables forward take turns
        db.run("SELECT pg_advisory_xact_lock(7243, 1)");
    db.run("CREATE TABLE IF NOT EXISTS tallowin_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
    const int now = versionIn(db);
    if (now > latest)
        throw newer(now);
    for (const Migration& m : steps)
        if (m.version > now)
            for (const auto statement : m.statements)
                db.run(statement);
    db.run("INSERT INTO tallowin_meta (name, value) VALUES ('schema_version', $1) "
           "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
           {std::to_string(latest)});
    t.commit();
}

} // namespace tw::catalogue
