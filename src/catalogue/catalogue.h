#pragma once
// The parts catalogue: one table of parts in SQLite or PostgreSQL, each part's value and decal
// also kept in the house notation Create BOM writes, so a BOM line finds its parts by an index.

#include "catalogue/part.h"
#include "catalogue/sql.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::catalogue {

// What a BOM line is looked up by: its value and decal as the BOM Report shows them, and whether
// its designator holds an "N" (the "P" value rule then leaves a value such as "10P" as it is).
struct MatchKey {
    std::string value;
    std::string decal;
    bool designatorHasN = false;
    friend bool operator==(const MatchKey&, const MatchKey&) = default;
};

struct ImportCount {
    std::size_t added = 0, updated = 0;
};

class Catalogue final {
public:
    // The catalogue a --catalogue text names: a PostgreSQL address or an SQLite file; its tables
    // made or brought to this program's version.
    static Catalogue open(const std::string& where, OpenMode mode);
    explicit Catalogue(std::unique_ptr<SqlConnection> db);

    const std::string& name() const noexcept { return m_db->shownName(); }
    SqlConnection& connection() noexcept { return *m_db; }

    // Adds the parts and replaces those whose part number it holds already, all in one transaction:
    // on any failure the catalogue stays as it was. The part numbers must differ.
    ImportCount importParts(const std::vector<Part>& parts);

    // Every part, by part number.
    std::vector<Part> parts();
    // The parts with the text in any field (without case), or whose value or decal is the text's
    // in the house notation ("0.1uF" finds "104"); by part number.
    std::vector<Part> find(std::string_view text);
    std::optional<Part> part(std::string_view partNumber);

    // For each key the parts it matches, by part number, all looked up in one read.
    std::vector<std::vector<Part>> candidates(const std::vector<MatchKey>& keys);

private:
    std::unique_ptr<SqlConnection> m_db;
};

// The value as the BOM Report shows it after Create BOM's value rules ("0.1uF" as "104").
std::string houseValue(std::string_view value, bool designatorHasN);
// The decal after Create BOM's decal rules ("R0603" as "O603").
std::string houseDecal(std::string_view decal);
// A class as the match compares it: without case, a prefix round's "-1" and the usual spellings
// of the BOM Report's own class names ("Resistor" is its "Resister").
std::string classKey(std::string_view name);

} // namespace tw::catalogue
