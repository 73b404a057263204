#pragma once
// The values the commands share, from the window's opening to its closing.

#include "common/dictionary.h"
#include "common/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tw {
namespace sheet {
class SheetApp;
}
namespace pads {
class Component;
}

struct ToolState {
    Value BomTable;                        // the component table of the current command (a Table)
    Value PartArray;                       // left empty: the Layout reader and netlist commands clear it
    Value MirrorAnswer;                    // bottom-side mirroring answer; Find part's designator
    Value PartCount;                       // number of components (or table rows)
    sheet::SheetApp* XlApp = nullptr;      // the spreadsheet application, while a command holds it
    long long CurRow = 0;                  // running or last row of a table (full size: no overflow)
    pads::Component* CurComp = nullptr;    // the PADS component being visited
    Value WorkTable;                       // working copy of BomTable, designators cleared as classified
    Table GroupTable;                      // the groups of one class, 5 rows by one column per group
    std::shared_ptr<Dictionary> ClassDict; // group keys of one class or class block
    Value OpenPath;                        // path chosen when a PADS application had to be started
    std::int16_t RefDesColumns = 0;        // designator columns per row of the Special BOM
    std::int16_t RenumberStart = 0;        // start number of the last renumbering
    Value RenumberPrefix;                  // prefix typed for the renumbering
    Value KeepPartType;                    // keep-Part-Type answer of the board BOM
    Value SplitByLayer;                    // split answer of the board BOM
    std::int16_t PrefixMode = 0;           // prefix-classification answer; 0 until answered
    Value TotalQty;                        // total quantity of all classified parts
    std::string LastFoundPart;             // designator last selected by Find part
};

// PartCount as a count: 0 unless it holds a positive number.
inline std::size_t partCount(const ToolState& st) {
    return st.PartCount.isNumber() && st.PartCount.number() > 0
               ? static_cast<std::size_t>(st.PartCount.number())
               : 0;
}

} // namespace tw
