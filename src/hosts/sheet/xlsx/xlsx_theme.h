#pragma once
// The Office theme a workbook names its fonts and colours by ("minor" font, theme colour 1).

#include <string_view>

namespace tw::sheet {

std::string_view officeTheme();

} // namespace tw::sheet
