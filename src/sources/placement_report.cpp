#include "sources/placement_report.h"

#include "common/errors.h"
#include "common/file_replace.h"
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

// The report in GB18030, the design's name in its title line as reportBytes takes it.
std::string placementBytes(const std::string& report, const std::string& designName) {
    const std::size_t nameEnd = kTitleStart.size() + designName.size();
    return reportBytes(kTitleStart, designName, std::string_view(report).substr(nameEnd));
}

} // namespace

std::string reportBytes(std::string_view before, std::string_view designName, std::string_view after) {
    return fromUtf8(before, Encoding::Gb18030) +
           (isValidUtf8(designName) ? fromUtf8(designName, Encoding::Gb18030) : std::string(designName)) +
           fromUtf8(after, Encoding::Gb18030);
}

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

void replaceFilesMakingFolders(const std::vector<std::pair<std::filesystem::path, std::string>>& files) {
    for (const auto& [file, bytes] : files) {
        const std::filesystem::path folder = file.parent_path();
        if (folder.empty())
            continue;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw Error(file.string() + ": cannot make its folder " + folder.string() + ": " + ec.message());
    }
    replaceFiles(files);
}

ReportFiles writePlacementReport(Platform& platform, const Table& bom, std::size_t widest,
                                 const std::string& designName) {
    const std::string date = platform.shortDate();
    const auto folder = platform.reportFolder();
    ReportFiles files{folder / kPlacementReportText, folder / kPlacementReportCsv, {}};
    replaceFilesMakingFolders({
        {files.text, placementBytes(placementReportText(bom, widest, designName, date), designName)},
        {files.csv, placementBytes(placementReportCsv(bom, designName, date), designName)},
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
