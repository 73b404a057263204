#include "sources/placement_report.h"

#include "common/errors.h"
#include "common/file_replace.h"
#include "common/number_text.h"
#include "common/text_encoding.h"
#include "common/utf8.h"
#include "hosts/dialogs.h"

#include <algorithm>
#include <charconv>

namespace tw {
namespace {

const char* const kHeadings[] = {"No.",   "Value",  "PartDecal", "Qty", "RefDes", "Part Type", "Pins",
                                 "layer", "Orient", "X",         "Y",   "SMD",    "Glued"};
constexpr std::size_t kColumns = 13;
constexpr std::size_t kXColumn = 10, kYColumn = 11;

std::size_t charCount(const std::string& s) {
    return decodeUtf8(s).size();
}

// text followed by spaces up to width characters; a longer text gets one space.
void appendPadded(std::string& out, const std::string& text, std::size_t width) {
    const std::size_t n = charCount(text);
    out += text;
    out.append(n <= width ? width - n : 1, ' ');
}

// Format(x, "0.000"), as the coordinates' texts are written; a mirrored 0 is no "-0.000".
std::string threeDecimals(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

// The cell as both reports write it.
std::string cellText(const Table& bom, std::size_t r, std::size_t c) {
    const Value& v = bom(r, c);
    if (v.isNumber() && (c == kXColumn || c == kYColumn))
        return threeDecimals(v.number());
    return withoutNul(reportCellText(v));
}

// The text with its quotes doubled, as RFC 4180 writes it inside a quoted field.
std::string quotesDoubled(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

std::string csvQuoted(std::string_view text) {
    return "\"" + quotesDoubled(text) + "\"";
}

constexpr std::string_view kTitleStart = "Bill Of Materials for ";

std::string titleEnd(const std::string& date) {
    return " on  " + date;
}

// A report's text in three pieces, the design's name in the middle as reportBytes takes it.
struct ReportPieces {
    std::string before, name, after;
};

ReportPieces textReport(const Table& bom, std::size_t widest, const std::string& designName,
                        const std::string& date) {
    for (std::size_t r = 1; r <= bom.rows(); ++r)
        for (std::size_t c = 1; c <= kColumns; ++c)
            widest = std::max(widest, charCount(cellText(bom, r, c)));
    const std::size_t w = widest + 1;
    std::string out = titleEnd(date) + "\r\n";
    for (std::size_t c = 0; c + 1 < kColumns; ++c)
        appendPadded(out, kHeadings[c], w);
    out += kHeadings[kColumns - 1];
    out += "\r\n";
    for (std::size_t r = 1; r <= bom.rows(); ++r) {
        for (std::size_t c = 1; c < kColumns; ++c)
            appendPadded(out, cellText(bom, r, c), w);
        out += cellText(bom, r, kColumns);
        out += "\r\n";
    }
    return {std::string(kTitleStart), designName, std::move(out)};
}

ReportPieces csvReport(const Table& bom, const std::string& designName, const std::string& date) {
    const std::string end = titleEnd(date);
    // The title is one field; GB18030 and GBK never hold a quote's byte inside a character, so a
    // name that is not UTF-8 has its quotes doubled as bytes too.
    const bool quote =
        (std::string(kTitleStart) + designName + end).find_first_of(",\"\r\n") != std::string::npos;
    ReportPieces out = quote ? ReportPieces{"\"" + std::string(kTitleStart), quotesDoubled(designName),
                                            quotesDoubled(end) + "\""}
                             : ReportPieces{std::string(kTitleStart), designName, end};
    out.after += "\r\n";
    for (std::size_t c = 0; c < kColumns; ++c)
        out.after += std::string(kHeadings[c]) + (c + 1 < kColumns ? "," : "");
    out.after += "\r\n";
    for (std::size_t r = 1; r <= bom.rows(); ++r) {
        for (std::size_t c = 1; c <= kColumns; ++c)
            out.after += (c > 1 ? "," : "") + csvQuoted(spreadsheetText(cellText(bom, r, c)));
        out.after += "\r\n";
    }
    return out;
}

std::string joined(const ReportPieces& p) {
    return p.before + p.name + p.after;
}

std::string bytesOf(const ReportPieces& p) {
    return reportBytes(p.before, p.name, p.after);
}

} // namespace

std::string reportBytes(std::string_view before, std::string_view designName, std::string_view after) {
    return fromUtf8(withoutNul(before), Encoding::Gb18030) +
           (isValidUtf8(designName) ? fromUtf8(designName, Encoding::Gb18030) : std::string(designName)) +
           fromUtf8(withoutNul(after), Encoding::Gb18030);
}

bool mirrorsBottom(const Value& mirrorAnswer) {
    return mirrorAnswer.isNumber() && mirrorAnswer.number() == kMirrorYes;
}

std::string reportCellText(const Value& v) {
    return v.isNumber() ? formatNumber(v.number()) : v.toText();
}

std::string placementReportText(const Table& bom, std::size_t widest, const std::string& designName,
                                const std::string& date) {
    return joined(textReport(bom, widest, designName, date));
}

std::string placementReportCsv(const Table& bom, const std::string& designName, const std::string& date) {
    return joined(csvReport(bom, designName, date));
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
        {files.text, bytesOf(textReport(bom, widest, designName, date))},
        {files.csv, bytesOf(csvReport(bom, designName, date))},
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
