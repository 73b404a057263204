#pragma once
// The placement report of the PADS Layout reader: "report.txt" in aligned columns and
// "report.csv", the component table as text, in the report folder.

#include "common/csv_text.h"
#include "common/value.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class Platform;

// MirrorAnswer holds the message box's answer as the original's did (vbYes 6, vbNo 7), or the
// text "no" when no report was wanted.
inline constexpr int kMirrorYes = 6;
inline constexpr int kMirrorNo = 7;
// Whether MirrorAnswer asks for the X of bottom parts to be mirrored.
bool mirrorsBottom(const Value& mirrorAnswer);

// A cell as the report writes it: its text, a number in its plain form without trailing zeros.
std::string reportCellText(const Value& v);

// The two report texts, lines ending in CR LF. A number in X or Y (a mirrored X) has three
// decimals there, as their texts have. widest: MAX of the text lengths of the table's cells,
// widened where a cell as written is longer. The cells hold no NUL byte. The CSV quotes
// every cell (RFC 4180, its quotes doubled, a spreadsheetText) and the title line when it holds
// a comma, a quote or a line end.
std::string placementReportText(const Table& bom, std::size_t widest, const std::string& designName,
                                const std::string& date);
std::string placementReportCsv(const Table& bom, const std::string& designName, const std::string& date);

// A report text in the ANSI code page (GB18030): before, the design's name, after, without NUL
// bytes. The name is the file's: one that is not UTF-8 (a GBK name from the file system) goes in
// as the bytes it is. Error when a text has no GB18030 form.
std::string reportBytes(std::string_view before, std::string_view designName, std::string_view after);

// Their names in the report folder.
inline constexpr const char* kPlacementReportText = "report.txt";
inline constexpr const char* kPlacementReportCsv = "report.csv";

struct ReportFiles {
    std::filesystem::path text;
    std::filesystem::path csv;
    std::string viewerFailure; // why the text viewer could not show them; empty when it did
};

// replaceFiles, the folder of each file made first (as mkdir -p) where it is not there yet: a
// report or export folder named on the command line. Error naming the file when it cannot be.
void replaceFilesMakingFolders(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// Writes both files into the platform's report folder, in the ANSI code page (GB18030), both or
// neither, then opens each in the text viewer. A viewer that cannot start stops nothing: the
// files stay written.
ReportFiles writePlacementReport(Platform& platform, const Table& bom, std::size_t widest,
                                 const std::string& designName);

} // namespace tw
