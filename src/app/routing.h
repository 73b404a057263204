#pragma once
// The routing of the window's buttons and of Enter in the find box.

#include <string>
#include <vector>

namespace tw {

struct Context;

enum class Button { CreateBom, AddValue, Modify, PadsProtel, FormatBom, Compare, Rename, Align, Find };

// How a command ended: ran to its end, stopped with a message, or cancelled by the user.
enum class Status { Done, Stopped, Cancelled };

// Runs what the button runs for ctx.software; errors become a message box titled "Tallowin".
Status press(Context& ctx, Button button);

// The ten items of the software list, in order.
const std::vector<std::string>& softwareList();
inline constexpr const char* kInitialSoftwareText = "选择软件";
inline constexpr const char* kInitialFindText = "查询元件";

// The message of a routine a later version provides.
inline constexpr const char* kNotBuilt = "此功能尚未提供";

} // namespace tw
