#pragma once
// Attaching a command to its hosts: the spreadsheet host, and a PADS application with its design
// (the running one with its open design, or a new one that asks for the design file).

#include <cstddef>
#include <string>

namespace tw {

struct Context;
namespace pads {
class Document;
class PadsApp;
enum class DesignKind;
} // namespace pads

struct PadsStart {
    std::string filter; // open-file dialogue
    std::string title;
};

// Attaches to the spreadsheet host, starting it when none runs; stores it in XlApp.
void attachSheetHost(Context& ctx);

// The design-file dialogue of PADS Layout (Board) or PADS Logic (Schematic).
const PadsStart& designDialog(pads::DesignKind kind);

// The application's open design. When the application does not run: starts it, makes it visible,
// asks for the design (question::kDesign), keeps the answer in OpenPath and opens it. Null when no
// design is open (a cancelled dialogue, or no PADS host at all). A file that cannot be read throws.
pads::Document* attachPads(Context& ctx, pads::PadsApp* app, const PadsStart& start);

// Says which lines of the design had damaged bytes replaced when it was read; nothing when none.
void warnOfDamagedLines(Context& ctx, const pads::Document& doc);

// Refuses, before any work, a design whose parts would not fit in one sheet below its title row
// (a sheet has 1,048,576 rows). `source` names the file in the message.
void checkPartsFitSheet(const std::string& source, std::size_t parts);

// How a PADS command starts: the spreadsheet host, then the design of that kind, with PartCount
// set to its parts (and the warning of its damaged lines); more parts than a sheet holds throw. Null after
// the message
// "<design name>\nNo Components Export!!!" when there is no design or it has no parts.
pads::Document* attachDesignWithParts(Context& ctx, pads::DesignKind kind);
// Where the front end lets a design go once it is read (ctx.closeReadDesigns: the command
// line's), closes the running application's design of that kind unless it was changed; every
// pointer into it is then gone.
void closeReadDesign(Context& ctx, pads::DesignKind kind);

} // namespace tw
