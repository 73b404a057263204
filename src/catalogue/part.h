#pragma once
// A stocked part as the catalogue keeps it, and the names its fields go by.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::catalogue {

enum class Field {
    PartNumber,
    Class,
    Value,
    Decal,
    Manufacturer,
    Mpn,
    Supplier,
    SupplierNumber,
    Description
};

struct Part {
    std::string partNumber = {};
    std::string partClass = {}; // "Capacitor", as the BOM Report names its classes; empty for any
    std::string value = {};     // as the file gave it ("0.1uF"); matched in the house notation
    std::string decal = {};     // as the file gave it ("0603")
    std::string manufacturer = {}, mpn = {}, supplier = {}, supplierNumber = {}, description = {};
    std::vector<std::pair<std::string, std::string>> attributes = {}; // the file's other columns, in order
};

struct FieldName {
    Field field;
    std::string_view heading;                 // as the catalogue's files and sheets write it
    std::vector<std::string_view> otherNames; // headings that mean the same, compared without case
};

// Every field, in the order files and listings give them.
std::span<const FieldName> fieldNames();

// The field a heading names ("P/N", "Footprint"), compared without case and surrounding blanks.
std::optional<Field> fieldOfHeading(std::string_view heading);

std::string& fieldOf(Part& p, Field f);
const std::string& fieldOf(const Part& p, Field f);

// What a column named so takes from a part: a field by any of its names, a free attribute of that
// name, or, named after the part's supplier ("LCSC"), its supplier number. Nothing otherwise.
std::optional<std::string> columnOf(const Part& p, std::string_view name);

// Free attributes as one text (a JSON object of texts) and back.
std::string attributesText(const std::vector<std::pair<std::string, std::string>>& attributes);
std::vector<std::pair<std::string, std::string>> attributesFromText(std::string_view text);

} // namespace tw::catalogue
