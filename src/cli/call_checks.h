#pragma once
// The checks of a whole call, once every option is read and before anything runs.

#include <filesystem>
#include <optional>
#include <string>

namespace tw::cli {

struct Options;

// What is wrong with the call, naming the option, or nothing. The --software text must be one of
// the list, the file the routed row reads must be given, and nothing the call saves (the
// workbook, the design, a report) may land on a file it names. --out-dir and --report-dir need
// not exist (the command makes them when it writes), but must be folders where they do. Sets opt.savePath:
// -o, or the design's name and the command's suffix.
std::optional<std::string> checkCall(Options& opt);

// Whether the two paths name one file, also where neither exists yet ("out.xlsx", "./out.xlsx").
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace tw::cli
