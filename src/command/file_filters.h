#pragma once
// Filter texts of the open-file dialogues, as Dialogs::openFile takes them: pairs of a name and
// its patterns, comma-separated.

namespace tw {

// Every netlist reader, Compare and Modify ask for a netlist with this one.
inline constexpr const char* kNetlistFilter = "Files,*.net,所有文件(*.*),*.*";

} // namespace tw
