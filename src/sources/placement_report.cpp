#include "sources/placement_report.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_file.h"
#include "common/utf8.h"
#include "hosts/dialogs.h"

namespace tw {
namespace {

const char* const kHeadings[] = {"No.",   "Value",  "PartDecal", "Qty", "RefDes", "Part Type", "Pins",
                                 "layer", "Orient", "X",         "Y",   "SMD",    "Glued"};

std::size_t charCount(const std::string& s) {
    return decodeUtf8(s).size();
}

// text followed by spaces up to width characters; a longer text gets one space.
void appendPadded(std::string& out, const std::string& text, std::size_t width) {
    const std::size_t n = charCount(text);
    out += text;
    out.append(n <= width ? width - n : 1, ' ');
}

constexpr std::string_view kTitleStart = "Bill Of Materials for ";

std::string titleEnd(const std::string& date) {
    return " on  " + date + "\r\n";
}

std::string titleLine(const std::string& designName, const std::string& date) {
    return std::string(kTitleStart) + designName + titleEnd(date);
}

// A report in GB18030. The design's name is the file's: a name that is not UTF-8 (a GBK name
// from the file system) goes into the title line as the bytes it is.
std::string reportBytes(const std::string& report, const std::string& designName, const std::string& date) {
    if (isValidUtf8(designName))
        return fromUtf8(report, Encoding::Gb18030);
    const std::size_t titleSize = titleLine(designName, date).size();
    return fromUtf8(kTitleStart, Encoding::Gb18030) + designName +
           fromUtf8(titleEnd(date) + report.substr(titleSize), Encoding::Gb18030);
}

} // namespace

bool mirrorsBottom(const Value& mirrorAnswer) {
    return mirrorAnswer.isNumber() && mirrorAnswer.number() == kMirrorYes;
}

std::string reportCellText(const Value& v) {
    return v.isNumber() ? formatNumber(v.number()) : v.toText();
}

std::string placementReportText(const Table& bom, std::size_t widest, const std::string& designName,
                                const std::string& date) {
    const std::size_t w = widest + 1;
    std::string out = titleLine(designName, date);
    for (std::size_t c = 0; c < 12; ++c)
        appendPadded(out, kHeadings[c], w);
    out += kHeadings[12];
    out += "\r\n";
    for (std::size_t r = 1; r <= bom.rows(); ++r) {
        for (std::size_t c = 1; c <= 12; ++c)
            appendPadded(out, reportCellText(bom(r, c)), w);
        out += reportCellText(bom(r, 13));
        out += "\r\n";
    }
    return out;
}

std::string placementReportCsv(const Table& bom, const std::string& designName, const std::string& date) {
    std::string out = titleLine(designName, date);
    for (std::size_t c = 0; c < 13; ++c)
        out += std::string(kHeadings[c]) + (c < 12 ? "," : "");
    out += "\r\n";
    for (std::size_t r = 1; r <= bom.rows(); ++r) {
        for (std::size_t c = 1; c <= 13; ++c)
            out += (c > 1 ? ",\"" : "\"") + reportCellText(bom(r, c)) + "\"";
        out += "\r\n";
    }
    return out;
}

void writeReportFile(const std::filesystem::path& file, const std::string& text) {
    replaceFile(file, fromUtf8(text, Encoding::Gb18030));
}

ReportFiles writePlacementReport(Platform& platform, const Table& bom, std::size_t widest,
                                 const std::string& designName) {
    const std::string date = platform.shortDate();
    const auto folder = platform.reportFolder();
    ReportFiles files{folder / kPlacementReportText, folder / kPlacementReportCsv, {}};
    replaceFiles({
        {files.text, reportBytes(placementReportText(bom, widest, designName, date), designName, date)},
        {files.csv, reportBytes(placementReportCsv(bom, designName, date), designName, date)},
    });
    for (const auto& file : {files.text, files.csv}) {
        try {
            platform.openInTextViewer(file);
        } catch (const Error& e) {
            if (files.viewerFailure.empty())
                files.viewerFailure = e.what();
        }
    }
    return files;
}

} // namespace tw
