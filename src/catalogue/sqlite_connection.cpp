// The SQLite side of the catalogue's connection: the system's libsqlite3, a file per catalogue, in
// WAL mode so that one program reads a consistent catalogue while another writes it.

#include "catalogue/sql.h"
#include "common/errors.h"

#include <sqlite3.h>

#include <filesystem>
#include <unordered_map>

namespace tw::catalogue {
namespace {

// "$1" as SQLite numbers its parameters, "?1": the statements are written once for both databases.
std::string sqliteParameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const bool numbered = sql[i] == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9';
        out += numbered ? '?' : sql[i];
    }
    return out;
}

class SqliteConnection final : public SqlConnection {
public:
    SqliteConnection(const std::string& file, OpenMode mode) : m_name(file) {
        std::error_code ec;
        if (mode == OpenMode::Existing && !std::filesystem::exists(file, ec))
            throw Error("no parts catalogue at " + file +
                        ": \"tallowin-cli catalogue import FILE\" makes one, or give --catalogue");
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (mode == OpenMode::Create)
            flags |= SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            sqlite3_close(m_db);
            m_db = nullptr;
            throw Error("the parts catalogue " + file + " cannot be opened: " + why);
        }
        // A catalogue file may come from someone else: no ATTACH of other files, no schema that
        // runs what it likes, no writes to the schema tables.
        sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_busy_timeout(m_db, 10000);
        try {
            run("SELECT count(*) FROM sqlite_master", {}); // a file that is no database says so here
            if (!sqlite3_db_readonly(m_db, "main"))
                run("PRAGMA journal_mode=WAL", {});
        } catch (...) {
            close();
            throw;
        }
    }

    ~SqliteConnection() override { close(); }

    std::vector<SqlRow> run(std::string_view sql, const std::vector<std::string>& params) override {
        sqlite3_stmt* st = statement(sql);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (std::size_t i = 0; i < params.size(); ++i)
            if (sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].data(),
                                  static_cast<int>(params[i].size()), SQLITE_STATIC) != SQLITE_OK)
                fail();
        std::vector<SqlRow> rows;
        const int cols = sqlite3_column_count(st);
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(st);
                fail();
            }
            SqlRow row(static_cast<std::size_t>(cols));
            for (int c = 0; c < cols; ++c)
                if (sqlite3_column_type(st, c) != SQLITE_NULL) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row[static_cast<std::size_t>(c)] =
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(st);
        return rows;
    }

    void begin(bool write) override { run(write ? "BEGIN IMMEDIATE" : "BEGIN", {}); }
    bool isPostgres() const noexcept override { return false; }
    const std::string& shownName() const noexcept override { return m_name; }

private:
    sqlite3_stmt* statement(std::string_view sql) {
        const std::string key(sql);
        if (const auto it = m_statements.find(key); it != m_statements.end())
            return it->second;
        sqlite3_stmt* st = nullptr;
        const std::string text = sqliteParameters(sql);
        if (sqlite3_prepare_v2(m_db, text.c_str(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK)
            fail();
        m_statements.emplace(key, st);
        return st;
    }

    [[noreturn]] void fail() const {
        const int code = sqlite3_errcode(m_db);
        if (code == SQLITE_BUSY)
            throw Error("the parts catalogue " + m_name + " is busy: another program is writing it");
        throw Error("the parts catalogue " + m_name + ": " + sqlite3_errmsg(m_db));
    }

    void close() noexcept {
        for (auto& [sql, st] : m_statements)
            sqlite3_finalize(st);
        m_statements.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    std::string m_name;
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

} // namespace

std::unique_ptr<SqlConnection> openSqlite(const std::string& file, OpenMode mode) {
    return std::make_unique<SqliteConnection>(file, mode);
}

} // namespace tw::catalogue
