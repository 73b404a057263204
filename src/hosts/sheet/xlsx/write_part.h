#pragma once
// What every part of a workbook being saved starts with: the XML declaration and the namespaces.
// A part writer refuses what the format cannot hold with a WriteError saying why; the saver names
// the file.

#include <string_view>

namespace tw::sheet::xlsx_write {

inline constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

} // namespace tw::sheet::xlsx_write
