#pragma once
// The BOM Report of the board BOM: two sections by one attribute of the Change Report
// (layer, or SMD flag), class blocks in a fixed order within each, and in a class one group row
// per equal value, decal and attribute.

#include "common/value.h"
#include "layouts/component_columns.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::sheet {
class Worksheet;
}

namespace tw::format {

// What tells the two kinds of report apart.
struct SplitParams {
    std::size_t attributeCol;
    std::string_view first, second;               // the attribute of the first and second section
    std::string_view firstHeading, secondHeading; // their titles
    // The title when a section is empty: from the first row's attribute, matched against
    // singleMatch: singleIfMatch or else the attribute itself (when singleIfMatch is empty) or
    // singleElse; then singleSuffix.
    std::string_view singleMatch, singleIfMatch, singleElse, singleSuffix;
};

inline constexpr SplitParams kByLayer{
    component_column::kLayer, "Top", "Bottom", "Top layer:", "Bottom layer:", "", "", "", " layer:"};
inline constexpr SplitParams kByMountType{
    component_column::kSmd, "Yes", "No", "SMT Part:", "DIP Part:", "Yes", "SMD", "DIP", "  Part:"};

enum class ReportRowKind { Header, Section, Class, Group, Total };

struct ReportRow {
    ReportRowKind kind;
    std::array<Value, 5> cells; // A to E
};

inline constexpr std::uint32_t kReportHeaderFill = 32 + 256u * 188 + 65536u * 190;
inline constexpr std::uint32_t kSectionFill = 255 + 256u * 100 + 65536u * 100;
inline constexpr std::uint32_t kClassFill = 96 + 256u * 254 + 65536u * 205;
inline constexpr std::uint32_t kTotalFill = 224 + 256u * 130 + 65536u * 236;

// The report's rows from the Change Report's data rows (source rows 1..n, 15 columns), from the
// header to the Total row.
std::vector<ReportRow> buildSectionReport(const Table& source, const SplitParams& split);

// Replaces everything on ws by the rows, in text format, with their fills.
void writeSectionReport(sheet::Worksheet& ws, const std::vector<ReportRow>& rows);

} // namespace tw::format
