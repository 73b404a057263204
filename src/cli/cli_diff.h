#pragma once
// The diff command of tallowin-cli: its checks and its run over the revisions of src/revisions.

#include <optional>
#include <string>

namespace tw {
struct Context;
}

namespace tw::cli {

struct Options;

inline constexpr const char* kDiffCommand = "diff";

// OLD and NEW given, the software texts Create BOM's, the tolerance and the build numbers; the
// options of other commands refused. With --tsv and no -o no workbook is saved.
std::optional<std::string> checkDiffCall(Options& opt);

// Compares, saves the workbook to opt.savePath (if any) and prints the summary, or the
// tab-separated lines; the exit code: kExitDiffer for sides that differ under --exit-code.
int diffFiles(const Options& opt, Context& ctx);

// "25", "25mil", "0.05mm" as mils; nothing for another text or a negative one.
std::optional<double> parseMoveTolerance(const std::string& text);

} // namespace tw::cli
