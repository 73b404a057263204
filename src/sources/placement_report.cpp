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

std::string titleLine(const std::string& designName, const std::string& date) {
    return "Bill Of Materials for " + designName + " on  " + date + "\r\n";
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

ReportFiles writePlacementReport(Platform& platform, const Table& bom, std::size_t widest,
                                 const std::string& designName) {
    const std::string date = platform.shortDate();
    const auto folder = platform.reportFolder();
    ReportFiles files{folder / "report.txt", folder / "report.csv", {}};
    replaceFile(files.text, fromUtf8(placementReportText(bom, widest, designName, date), Encoding::Gb18030));
    replaceFile(files.csv, fromUtf8(placementReportCsv(bom, designName, date), Encoding::Gb18030));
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
