#include "catalogue/catalogue.h"

#include "bom/value_rules.h"
#include "catalogue/schema.h"
#include "common/blanks.h"
#include "common/utf8.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tw::catalogue {
namespace {

constexpr std::string_view kPartColumns = "part_number, class, value, decal, manufacturer, mpn, supplier, "
                                          "supplier_number, description, attributes";
// Rows a statement inserts at once: well inside either database's limit of parameters.
constexpr std::size_t kRowsAStatement = 64;

// The BOM Report's class names as users also spell them.
constexpr std::pair<std::string_view, std::string_view> kClassSpellings[] = {
    {"RESISTOR", "RESISTER"},
    {"INDUCTOR", "INDUCTANCE"},
};

Part partOf(const SqlRow& row, std::size_t from = 0) {
    auto text = [&](std::size_t i) { return row[from + i].value_or(""); };
    Part p;
    p.partNumber = text(0);
    p.partClass = text(1);
    p.value = text(2);
    p.decal = text(3);
    p.manufacturer = text(4);
    p.mpn = text(5);
    p.supplier = text(6);
    p.supplierNumber = text(7);
    p.description = text(8);
    p.attributes = attributesFromText(text(9));
    return p;
}

std::vector<Part> partsOf(const std::vector<SqlRow>& rows) {
    std::vector<Part> out;
    out.reserve(rows.size());
    for (const SqlRow& r : rows)
        out.push_back(partOf(r));
    std::sort(out.begin(), out.end(),
              [](const Part& a, const Part& b) { return a.partNumber < b.partNumber; });
    return out;
}

// "INSERT ... VALUES ($1,...,$w),($w+1,...)" for rows of w parameters.
std::string valuesList(std::size_t rows, std::size_t width) {
    std::string out;
    std::size_t n = 1;
    for (std::size_t r = 0; r < rows; ++r) {
        out += r ? ",(" : "(";
        for (std::size_t c = 0; c < width; ++c)
            out += (c ? ",$" : "$") + std::to_string(n++);
        out += ")";
    }
    return out;
}

std::size_t countParts(SqlConnection& db) {
    const auto rows = db.run("SELECT count(*) FROM tallowin_parts");
    return rows.empty() || !rows[0][0] ? 0 : std::stoul(*rows[0][0]);
}

// A LIKE pattern finding the text anywhere, its own % and _ taken as they are.
std::string containsPattern(std::string_view text) {
    std::string out = "%";
    for (const char c : asciiLower(text)) {
        if (c == '%' || c == '_' || c == '!')
            out += '!';
        out += c;
    }
    return out + "%";
}

} // namespace

std::string houseValue(std::string_view value, bool designatorHasN) {
    const std::string_view v = trimBlanks(value);
    std::string out = bom::normaliseValue(v, designatorHasN ? "N" : "").value_or(std::string(v));
    // The apostrophe is the cell's mark for text: the BOM Report shows what follows it.
    if (out.starts_with('\''))
        out.erase(0, 1);
    return out;
}

std::string houseDecal(std::string_view decal) {
    const std::string_view d = trimBlanks(decal);
    return bom::normaliseDecal(d).value_or(std::string(d));
}

std::string classKey(std::string_view name) {
    std::string key = upperCase(trimBlanks(name));
    const std::size_t dash = key.rfind('-');
    if (dash != std::string::npos && dash + 1 < key.size() &&
        std::all_of(key.begin() + static_cast<long>(dash) + 1, key.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        key.resize(dash);
    for (const auto& [spelling, house] : kClassSpellings)
        if (key == spelling)
            return std::string(house);
    return key;
}

Catalogue Catalogue::open(const std::string& where, OpenMode mode) {
    return Catalogue(openSqlConnection(where, mode));
}

Catalogue::Catalogue(std::unique_ptr<SqlConnection> db) : m_db(std::move(db)) {
    migrate(*m_db);
}

ImportCount Catalogue::importParts(const std::vector<Part>& parts) {
    SqlTransaction t(*m_db, true);
    const std::size_t before = countParts(*m_db);
    constexpr std::size_t width = 14;
    for (std::size_t from = 0; from < parts.size(); from += kRowsAStatement) {
        const std::size_t n = std::min(kRowsAStatement, parts.size() - from);
        std::vector<std::string> params;
        params.reserve(n * width);
        for (std::size_t i = from; i < from + n; ++i) {
            const Part& p = parts[i];
            for (const std::string* f : {&p.partNumber, &p.partClass, &p.value, &p.decal, &p.manufacturer,
                                         &p.mpn, &p.supplier, &p.supplierNumber, &p.description})
                params.push_back(*f);
            params.push_back(attributesText(p.attributes));
            params.push_back(houseValue(p.value, false));
            params.push_back(houseValue(p.value, true));
            params.push_back(houseDecal(p.decal));
            params.push_back(classKey(p.partClass));
        }
        m_db->run(
            "INSERT INTO tallowin_parts (" + std::string(kPartColumns) +
                ", house_value, house_value_n, house_decal, class_key) VALUES " + valuesList(n, width) +
                " ON CONFLICT (part_number) DO UPDATE SET class = excluded.class, value = excluded.value,"
                " decal = excluded.decal, manufacturer = excluded.manufacturer, mpn = excluded.mpn,"
                " supplier = excluded.supplier, supplier_number = excluded.supplier_number,"
                " description = excluded.description, attributes = excluded.attributes,"
                " house_value = excluded.house_value, house_value_n = excluded.house_value_n,"
                " house_decal = excluded.house_decal, class_key = excluded.class_key",
            params);
    }
    const std::size_t after = countParts(*m_db);
    t.commit();
    const std::size_t added = after - before;
    return {added, parts.size() - added};
}

std::vector<Part> Catalogue::parts() {
    return partsOf(m_db->run("SELECT " + std::string(kPartColumns) + " FROM tallowin_parts"));
}

std::vector<Part> Catalogue::find(std::string_view text) {
    const std::string t(trimBlanks(text));
    return partsOf(
        m_db->run("SELECT " + std::string(kPartColumns) +
                      " FROM tallowin_parts WHERE lower(part_number) LIKE $1 ESCAPE '!'"
                      " OR lower(class) LIKE $1 ESCAPE '!' OR lower(value) LIKE $1 ESCAPE '!'"
                      " OR lower(decal) LIKE $1 ESCAPE '!' OR lower(manufacturer) LIKE $1 ESCAPE '!'"
                      " OR lower(mpn) LIKE $1 ESCAPE '!' OR lower(supplier_number) LIKE $1 ESCAPE '!'"
                      " OR lower(description) LIKE $1 ESCAPE '!' OR lower(attributes) LIKE $1 ESCAPE '!'"
                      " OR house_value = $2 OR house_value_n = $2 OR house_decal = $3",
                  {containsPattern(t), houseValue(t, false), houseDecal(t)}));
}

std::optional<Part> Catalogue::part(std::string_view partNumber) {
    const auto rows =
        m_db->run("SELECT " + std::string(kPartColumns) + " FROM tallowin_parts WHERE part_number = $1",
                  {std::string(partNumber)});
    if (rows.empty())
        return std::nullopt;
    return partOf(rows.front());
}

std::vector<std::vector<Part>> Catalogue::candidates(const std::vector<MatchKey>& keys) {
    // Each distinct key once, in a table of this connection only, joined to the parts by the index.
    std::vector<std::size_t> slotOf(keys.size());
    std::vector<const MatchKey*> distinct;
    {
        std::map<std::tuple<std::string_view, std::string_view, bool>, std::size_t> seen;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto [it, added] =
                seen.try_emplace({keys[i].value, keys[i].decal, keys[i].designatorHasN}, distinct.size());
            if (added)
                distinct.push_back(&keys[i]);
            slotOf[i] = it->second;
        }
    }
    std::vector<std::vector<Part>> found(distinct.size());
    SqlTransaction t(*m_db, false);
    m_db->run("CREATE TEMP TABLE IF NOT EXISTS tallowin_keys (slot INTEGER NOT NULL, value TEXT NOT NULL,"
              " decal TEXT NOT NULL, n TEXT NOT NULL)");
    m_db->run("DELETE FROM tallowin_keys");
    for (std::size_t from = 0; from < distinct.size(); from += kRowsAStatement * 4) {
        const std::size_t n = std::min(kRowsAStatement * 4, distinct.size() - from);
        std::vector<std::string> params;
        params.reserve(n * 4);
        for (std::size_t i = from; i < from + n; ++i) {
            params.push_back(std::to_string(i));
            params.push_back(distinct[i]->value);
            params.push_back(distinct[i]->decal);
            params.push_back(distinct[i]->designatorHasN ? "1" : "0");
        }
        m_db->run("INSERT INTO tallowin_keys (slot, value, decal, n) VALUES " + valuesList(n, 4), params);
    }
    std::string columns;
    for (std::string_view rest = kPartColumns; !rest.empty();) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        columns += ", p." + std::string(trimBlanks(rest.substr(0, comma)));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    const auto rows = m_db->run(
        "SELECT k.slot" + columns +
        " FROM tallowin_keys k JOIN tallowin_parts p ON p.house_decal = k.decal AND p.house_value = k.value"
        " WHERE k.n = '0' UNION ALL SELECT k.slot" +
        columns +
        " FROM tallowin_keys k JOIN tallowin_parts p ON p.house_decal = k.decal AND"
        " p.house_value_n = k.value WHERE k.n = '1'");
    m_db->run("DELETE FROM tallowin_keys");
    t.commit();
    for (const SqlRow& r : rows)
        found[std::stoul(r[0].value_or("0"))].push_back(partOf(r, 1));
    for (auto& list : found)
        std::sort(list.begin(), list.end(),
                  [](const Part& a, const Part& b) { return a.partNumber < b.partNumber; });
    // A key that stands once (most do) takes its list; a repeated one gets copies.
    std::vector<std::size_t> uses(found.size());
    for (const std::size_t s : slotOf)
        ++uses[s];
    std::vector<std::vector<Part>> out(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        out[i] = --uses[slotOf[i]] == 0 ? std::move(found[slotOf[i]]) : found[slotOf[i]];
    return out;
}

} // namespace tw::catalogue
