#pragma once
// What every command is given: the shared state, the hosts, the dialogs and the platform.

#include "command/change_log.h"
#include "command/tool_state.h"

#include <filesystem>
#include <string>

namespace tw {

class Dialogs;
class Platform;
namespace sheet {
class SheetApp;
class Workbook;
} // namespace sheet
namespace pads {
struct PadsHosts;
}

struct Context {
    Context(ToolState& st, sheet::SheetApp& xl, Dialogs& dlg, Platform& pf)
        : state(st), excel(xl), dialogs(dlg), platform(pf) {}

    ToolState& state;
    sheet::SheetApp& excel;
    Dialogs& dialogs;
    Platform& platform;
    pads::PadsHosts* pads = nullptr; // the PADS stand-ins, where the front end has them
    std::string software;            // the text of Combo1, exactly as typed
    std::string findText;            // the text of Text1
    // How netlists are read: "" for the automatic UTF-8 / GB18030 choice, else a name iconv knows.
    std::string textEncoding;
    // The workbook the last component reader made, or null when it stopped before making one.
    sheet::Workbook* readerBook = nullptr;
    // What the last command changed in a design or netlist; emptied as each button is pressed.
    ChangeLog changes;
    // A preview: the commands record in changes what they would change and write none of the
    // user's files, neither a netlist nor a report.
    bool preview = false;
    // Where a rewritten netlist goes instead of over itself; empty: in place.
    std::filesystem::path netlistOut;
    // The netlist the last command wrote; empty when it wrote none.
    std::filesystem::path netlistSaved;
    // Whether a design that Create BOM's reader only read is closed before the BOM is built from
    // what it read: the command line's, which no one sees, so a large board is not held beside
    // its BOM; the window's stays open for the user.
    bool closeReadDesigns = false;
};

} // namespace tw
