#pragma once
// "Compare revisions…" on the tool window's context menu: the old and the new revision chosen, each
// a BOM workbook, a netlist or a PADS design, and the diff's workbook opened in the workbook window.

#include <filesystem>
#include <functional>

class QAction;
class QWidget;

namespace tw {
struct Context;
}

namespace tw::qt {

// The ids of the two file choices (the command line takes the files by place instead).
inline constexpr const char* kOldRevisionQuestion = "old-revision";
inline constexpr const char* kNewRevisionQuestion = "new-revision";

// The action, for the context menu of `owner`; showWorkbooks brings the workbook window forward.
QAction* makeRevisionsAction(QWidget* owner, Context& ctx, std::function<void()> showWorkbooks);

// Compares the two files, adds the diff's workbook to the workbook window and says the summary, or
// why there is none.
void compareRevisions(Context& ctx, const std::filesystem::path& oldFile,
                      const std::filesystem::path& newFile, const std::function<void()>& showWorkbooks);

} // namespace tw::qt
