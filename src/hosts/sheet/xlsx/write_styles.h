#pragma once
// The styles part of a workbook being saved: each cell format once, with the number formats,
// fonts, fills and borders they take, each of those once too.

#include "hosts/sheet/cell_format.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw::sheet::xlsx_write {

// The cell formats of a workbook, in the order first used; 0 is the plain one.
class Styles final {
public:
    Styles() { id(CellFormat{}); }

    // The format's index. A new format whose number format is longer than Excel takes is
    // refused with a WriteError.
    std::uint32_t id(const CellFormat& f);

    std::string xml() const;

private:
    std::vector<CellFormat> m_list;
    std::unordered_map<CellFormat, std::uint32_t, CellFormatHash> m_ids;
};

} // namespace tw::sheet::xlsx_write
