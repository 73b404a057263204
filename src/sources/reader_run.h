#pragma once
// The run every component reader shares: attach to the spreadsheet host, ask for the file,
// ask the prefix question, read, and lay the parts out as the raw component sheet of a new
// workbook, leaving XlApp, PrefixMode, PartCount, CurRow and BomTable.

#include "command/file_filters.h"
#include "sources/file_kind.h"
#include "sources/raw_component.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tw {

struct Context;
struct TextLines;
namespace sheet {
class Workbook;
class Worksheet;
} // namespace sheet

struct FileReader {
    std::string title; // title of the open-file dialogue
    std::string filter = kNetlistFilter;
    std::function<ReadResult(const TextLines&)> read;
    std::string format = {};           // what the file is read as, for messages: "a Protel 99se netlist"
    std::optional<FileKind> kind = {}; // the heading of the format, where its writers give one
};

// The whole run of a netlist reader. A cancelled dialogue ends the command (Cancelled); a file
// whose heading says another kind (looksLike), or without a component in it (empty, blank, or
// most likely another format), stops it before any workbook is made.
void runFileReader(Context& ctx, const FileReader& reader);

// "no components found in F as a Protel 99se netlist": a file that is most likely another format.
std::string noComponentsFound(const std::filesystem::path& file, const std::string& format);

// The prefix-classification question; a number answer goes into PrefixMode.
void askPrefixMode(Context& ctx);

// Adds the reader's workbook (visible, kept in ctx.readerBook) and gives its sheet 2, where a
// reader lays its components out.
sheet::Worksheet& newReaderSheet(Context& ctx);

// Lays parts out on sheet 2 of a new workbook and fills PartCount, CurRow and BomTable.
sheet::Workbook& writeRawComponentSheet(Context& ctx, const ReadResult& result);

// "3 component blocks cut short by the end of the file": warnings counted by kind.
std::string summariseWarnings(const std::vector<std::string>& warnings);

} // namespace tw
