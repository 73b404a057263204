// The floor a workbook-writing command is measured against: libxlsxwriter alone writing the same
// cells, formats, merges, widths and filter, with nothing else to do.
//   tallowin-floor --cells BOOK.xlsx CELLS   lists what BOOK holds (as this program reads it)
//   tallowin-floor CELLS OUT.xlsx            writes that list through libxlsxwriter
// Timed as a whole process beside the command that made BOOK, the ratio says what the command
// costs over writing its result.

#include "common/a1.h"
#include "common/value.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"
#include "hosts/sheet/xlsx.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using tw::sheet::CellFormat;

// Tabs, line ends and backslashes escaped, so a line is one record.
std::string field(const std::string& s) {
    std::string out;
    for (const char c : s)
        out += c == '\t'   ? std::string("\\t")
               : c == '\n' ? std::string("\\n")
               : c == '\\' ? std::string("\\\\")
                           : std::string(1, c);
    return out;
}

std::string unfield(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 't' ? '\t' : s[i] == 'n' ? '\n' : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

int listCells(const char* book, const char* cells) {
    const auto wb = tw::sheet::openXlsx(book);
    std::ofstream out(cells, std::ios::binary);
    std::unordered_map<CellFormat, int, tw::sheet::CellFormatHash> ids;
    auto fmtId = [&](const CellFormat& f) {
        const auto [it, added] = ids.try_emplace(f, static_cast<int>(ids.size()));
        if (added)
            out << "F\t" << it->second << '\t' << field(f.numberFormat) << '\t' << f.bold << '\t'
                << f.fontSize << '\t' << f.fontColor << '\t'
                << (f.fill ? static_cast<long long>(*f.fill) : -1) << '\t' << f.wrap << '\t'
                << static_cast<int>(f.top) << '\t' << static_cast<int>(f.bottom) << '\t'
                << static_cast<int>(f.left) << '\t' << static_cast<int>(f.right) << '\n';
        return it->second;
    };
    fmtId(CellFormat{}); // 0: no format
    for (std::size_t i = 1; i <= wb->sheetCount(); ++i) {
        const auto& ws = wb->sheet(i);
        out << "S\t" << field(ws.name()) << '\t' << (i == wb->activeIndex()) << '\n';
        // Widths and whole-column formats, as runs of equal columns.
        auto colKey = [&](std::size_t c) {
            const auto f = ws.columnFormat(c);
            const CellFormat& all = ws.sheetFormat();
            return std::make_pair(ws.columnWidth(c), f ? fmtId(*f) : all == CellFormat{} ? -1 : fmtId(all));
        };
        for (std::size_t start = 1, c = 2; c <= tw::kMaxCols + 1; ++c) {
            if (c <= tw::kMaxCols && colKey(c) == colKey(start))
                continue;
            if (const auto [w, f] = colKey(start); w != tw::sheet::kDefaultColumnWidth || f >= 0)
                out << "W\t" << start << '\t' << c - 1 << '\t' << w << '\t' << f << '\n';
            start = c;
        }
        for (const auto& m : ws.merges())
            out << "M\t" << m.first.row << '\t' << m.first.col << '\t' << m.last.row << '\t' << m.last.col
                << '\n';
        if (const auto& f = ws.autoFilter())
            out << "A\t" << f->first.row << '\t' << f->first.col << '\t' << f->last.row << '\t' << f->last.col
                << '\n';
        for (std::size_t r = 1; r <= ws.storedRows(); ++r)
            for (std::size_t c = 1; c <= ws.storedCols(r); ++c) {
                const tw::Value& v = ws.value(r, c);
                const int f = fmtId(ws.format(r, c));
                if (v.isEmpty() && f == 0)
                    continue;
                const char kind = v.isEmpty()                         ? 'E'
                                  : v.isText()                        ? 'T'
                                  : v.kind() == tw::Value::Kind::Bool ? 'B'
                                                                      : 'N';
                out << "C\t" << r << '\t' << c << '\t' << f << '\t' << kind << '\t'
                    << field(v.isEmpty() ? "" : v.toText()) << '\n';
            }
    }
    return 0;
}

std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == '\t') {
            parts.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

lxw_color_t color(unsigned long long packed) {
    const auto c =
        static_cast<lxw_color_t>(((packed & 0xFF) << 16) | (packed & 0xFF00) | ((packed >> 16) & 0xFF));
    return c == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : c;
}

int writeCells(const char* cells, const char* outFile) {
    std::ifstream in(cells, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    lxw_workbook* wb = workbook_new(outFile);
    lxw_worksheet* ws = nullptr;
    std::vector<lxw_format*> formats;
    auto num = [](std::string_view s) { return std::stoull(std::string(s)); };
    std::size_t pos = 0;
    while (pos < all.size()) {
        const std::size_t end = all.find('\n', pos);
        const auto p = split(std::string_view(all).substr(pos, end - pos));
        pos = end + 1;
        switch (p[0][0]) {
        case 'F': {
            lxw_format* f = workbook_add_format(wb);
            const std::string nf = unfield(p[2]);
            if (nf == "@")
                format_set_num_format_index(f, 49);
            else if (nf != "General")
                format_set_num_format(f, nf.c_str());
            if (p[3] == "1")
                format_set_bold(f);
            format_set_font_size(f, std::stod(std::string(p[4])));
            if (num(p[5]) != 0)
                format_set_font_color(f, color(num(p[5])));
            if (p[6] != "-1") {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, color(num(p[6])));
            }
            if (p[7] == "1")
                format_set_text_wrap(f);
            format_set_top(f, static_cast<uint8_t>(num(p[8])));
            format_set_bottom(f, static_cast<uint8_t>(num(p[9])));
            format_set_left(f, static_cast<uint8_t>(num(p[10])));
            format_set_right(f, static_cast<uint8_t>(num(p[11])));
            formats.push_back(f);
            break;
        }
        case 'S':
            ws = workbook_add_worksheet(wb, unfield(p[1]).c_str());
            if (p[2] == "1")
                worksheet_activate(ws);
            break;
        case 'W': {
            worksheet_set_column(ws, static_cast<lxw_col_t>(num(p[1]) - 1),
                                 static_cast<lxw_col_t>(num(p[2]) - 1), std::stod(std::string(p[3])),
                                 p[4] == "-1" ? nullptr : formats[num(p[4])]);
            break;
        }
        case 'M':
            worksheet_merge_range(
                ws, static_cast<lxw_row_t>(num(p[1]) - 1), static_cast<lxw_col_t>(num(p[2]) - 1),
                static_cast<lxw_row_t>(num(p[3]) - 1), static_cast<lxw_col_t>(num(p[4]) - 1), "", nullptr);
            break;
        case 'A':
            worksheet_autofilter(ws, static_cast<lxw_row_t>(num(p[1]) - 1),
                                 static_cast<lxw_col_t>(num(p[2]) - 1), static_cast<lxw_row_t>(num(p[3]) - 1),
                                 static_cast<lxw_col_t>(num(p[4]) - 1));
            break;
        case 'C': {
            const auto r = static_cast<lxw_row_t>(num(p[1]) - 1);
            const auto c = static_cast<lxw_col_t>(num(p[2]) - 1);
            lxw_format* f = formats[num(p[3])];
            const std::string text = unfield(p[5]);
            if (p[4] == "T")
                worksheet_write_string(ws, r, c, text.c_str(), f);
            else if (p[4] == "N")
                worksheet_write_number(ws, r, c, std::stod(text), f);
            else if (p[4] == "B")
                worksheet_write_boolean(ws, r, c, text == "TRUE", f);
            else
                worksheet_write_blank(ws, r, c, f);
            break;
        }
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--cells")
        return listCells(argv[2], argv[3]);
    if (argc == 3)
        return writeCells(argv[1], argv[2]);
    std::fprintf(stderr, "usage: tallowin-floor --cells BOOK.xlsx CELLS | tallowin-floor CELLS OUT.xlsx\n");
    return 2;
}
