#pragma once
// The workbook of a diff: "Changes", a row a part change filled by its kind, and "Lines", a row a
// BOM line with its quantities and, for a build, what to order and what to return.

#include "hosts/sheet/cell_format.h"
#include "layouts/compare_layout.h"

#include <cstdint>

namespace tw::sheet {
class SheetApp;
class Workbook;
} // namespace tw::sheet

namespace tw::revisions {

struct Diff;

inline constexpr const char* kChangesSheet = "Changes";
inline constexpr const char* kLinesSheet = "Lines";

// Compare's red for what went, its grey for the titles; green for what came, yellow for the rest.
inline constexpr std::uint32_t kRemovedFill = compare::kMismatch;
inline constexpr std::uint32_t kAddedFill = sheet::rgb(100, 220, 100);
inline constexpr std::uint32_t kChangedFill = sheet::rgb(255, 230, 100);
inline constexpr std::uint32_t kTitleFill = compare::kHeaderFill;

// A new workbook of app with the two sheets, each set up for printing under the names of both
// sides; Error, before it is made, when a sheet would need more rows than a sheet has.
sheet::Workbook& writeDiffWorkbook(sheet::SheetApp& app, const Diff& diff);

} // namespace tw::revisions
