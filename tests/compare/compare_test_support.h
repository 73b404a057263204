#pragma once
// What the Compare tests share: a running sheet host with a workbook, and the sheet as a user
// sees it (the mismatch-filled cells, a block's rows).

#include "common/a1.h"
#include "compare/compare_sheet.h"
#include "hosts/sheet/sheet_app.h"
#include "layouts/component_columns.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace tw::test {

// A harness whose sheet host runs with one workbook of `sheets` sheets.
struct CompareHarness : Harness {
    explicit CompareHarness(std::size_t sheets = 3, Workspace::Pads pads = Workspace::Pads::Without)
        : Harness(std::filesystem::temp_directory_path(), pads) {
        excel.start();
        sheet::Workbook& book = excel.addWorkbook();
        while (book.sheetCount() > sheets)
            book.deleteSheet(book.sheetCount());
    }
    sheet::Workbook& book() { return *excel.activeWorkbook(); }
    sheet::Worksheet& bomSheet() { return book().sheet(1); }
    sheet::Worksheet& compareSheet() { return book().sheet(2); }
    // One BOM sheet row from row 2 down: number, value, decal, quantity, designators, in text
    // cells as the BOM report has them.
    void bomRow(std::size_t row, const std::string& value, const std::string& decal,
                const std::string& designators) {
        auto& ws = bomSheet();
        ws.range(1, 1, row, 5).setNumberFormat("@");
        ws.range(1, 1, 1, 5).setList({"No", "Value", "Decal", "QTY", "Name"});
        using namespace component_column;
        ws.setValue(row, kNumber, Value(row - 1));
        ws.setValue(row, kValue, Value(value));
        ws.setValue(row, kDecal, Value(decal));
        ws.setValue(row, kQuantity, Value(1));
        ws.setValue(row, kDesignator, Value(designators));
    }
};

// The addresses of the cells filled with the mismatch colour, row by row ("C2 G2").
inline std::string markedCells(const sheet::Worksheet& ws) {
    std::string out;
    for (std::size_t r = 1; r <= ws.storedRows(); ++r)
        for (std::size_t c = 1; c <= compare::kLastColumn; ++c)
            if (ws.format(r, c).fill == compare::kMismatch)
                out += (out.empty() ? "" : " ") + cellAddress({r, c});
    return out;
}

// The block's rows as "designator|decal|value", from row 2 to the last row with anything in it.
inline std::vector<std::string> blockRows(const sheet::Worksheet& ws, std::size_t column) {
    std::vector<std::string> out;
    for (const auto& row : compare::readBlock(ws, column))
        out.push_back(row.designator + "|" + row.decal + "|" + row.value);
    return out;
}

} // namespace tw::test
