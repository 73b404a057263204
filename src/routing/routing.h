#pragma once
// The routing of the window's buttons and of Enter in the find box.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct Context;

enum class Button { CreateBom, AddValue, Modify, PadsProtel, FormatBom, Compare, Rename, Align, Find };

// How a command ended: ran to its end, stopped with a message, or cancelled by the user.
enum class Status { Done, Stopped, Cancelled };

// Runs what the button runs for ctx.software; errors become a message box titled "Tallowin".
Status press(Context& ctx, Button button);

// The button's name as the window captions it ("Create BOM"), for messages.
std::string_view buttonName(Button button);

using Routine = void (*)(Context&);

// How a routing row's software text is compared with the software box.
enum class Match { Exact, Contains };

// One row of the routing: the first row of the button whose text matches runs. A new command, or
// a new netlist format, is one row in routing.cpp; the software list and the command line's files
// follow from the rows.
struct Route {
    Button button;
    std::string_view software;
    Match match;
    Routine routine;
    Routine then = nullptr; // runs next on the workbook the routine made (ctx.readerBook)
    // The file question of a row that works from a file it asks for (question::kNetlist, or
    // question::kDesign for a PADS design): the command line refuses a call that gives no such
    // file. Empty for the others.
    std::string_view file = {};
};

// Every row, in the order they are tried.
std::span<const Route> routes();

// The row that runs for the button and the software box's text; null when none takes the text.
const Route* routeFor(Button button, const std::string& software);

// Runs one routine at the command boundary: a cancel ends quietly (Cancelled); the project's
// errors become their message and any other failure a message naming the button and what
// failed (Stopped).
Status guarded(Context& ctx, Button button, Routine routine);

// The items of the software list, in order: the blank item (Format BOM of an existing BOM), then
// the text of each Create BOM row.
const std::vector<std::string>& softwareList();
inline constexpr const char* kInitialSoftwareText = "选择软件";
inline constexpr const char* kInitialFindText = "查询元件";

} // namespace tw
