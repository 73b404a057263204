// The floors a workbook-writing command is measured against: libxlsxwriter alone writing the same
// cells, formats, merges, widths and filter, with nothing else to do; and plain zlib deflating the
// parts of the workbook the command wrote.
//   tallowin-floor --cells BOOK.xlsx CELLS          lists what BOOK holds (as this program reads it)
//   tallowin-floor [--constant-memory] CELLS OUT    writes that list through libxlsxwriter
//   tallowin-floor --deflate INPUT BOOK.xlsx OUT    reads INPUT, deflates BOOK's parts, writes OUT
// Timed as a whole process beside the command that made BOOK, the ratio says what the command
// costs over writing its result. Each run prints on its first line the seconds it spent preparing
// (reading the cell list, unpacking BOOK), which are no part of the floor and are taken off its time.
// libxlsxwriter deflates at zlib's level 6; the floor is held to level 1, the workbook writer's.

#include "common/a1.h"
#include "common/value.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"
#include "hosts/sheet/xlsx.h"

#include <dlfcn.h>
#include <xlsxwriter.h>
#include <zip.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

// libxlsxwriter opens each part through minizip with level 6: this stands in front of minizip's
// and passes level 1 on.
extern "C" int zipOpenNewFileInZip4_64(void* file, const char* filename, const void* zipfi,
                                       const void* extraLocal, unsigned sizeExtraLocal,
                                       const void* extraGlobal, unsigned sizeExtraGlobal, const char* comment,
                                       int method, int level, int raw, int windowBits, int memLevel,
                                       int strategy, const char* password, unsigned long crcForCrypting,
                                       unsigned long versionMadeBy, unsigned long flagBase, int zip64) {
    using Fn =
        int (*)(void*, const char*, const void*, const void*, unsigned, const void*, unsigned, const char*,
                int, int, int, int, int, int, const char*, unsigned long, unsigned long, unsigned long, int);
    static const auto next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    return next(file, filename, zipfi, extraLocal, sizeExtraLocal, extraGlobal, sizeExtraGlobal, comment,
                method, level == 0 ? 0 : 1, raw, windowBits, memLevel, strategy, password, crcForCrypting,
                versionMadeBy, flagBase, zip64);
}

namespace {

using tw::sheet::CellFormat;
using Clock = std::chrono::steady_clock;

void printPrepared(Clock::time_point start) {
    std::printf("%.6f\n", std::chrono::duration<double>(Clock::now() - start).count());
    std::fflush(stdout);
}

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

std::string slurp(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int writeCells(const char* cells, const char* outFile, bool constantMemory) {
    const auto start = Clock::now();
    // The list split into records before the clock's second reading, so only the writing counts.
    const std::string all = slurp(cells);
    std::vector<std::vector<std::string_view>> records;
    for (std::size_t pos = 0; pos < all.size();) {
        const std::size_t end = all.find('\n', pos);
        records.push_back(split(std::string_view(all).substr(pos, end - pos)));
        pos = end + 1;
    }
    std::vector<std::string> texts(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i][0] == "C")
            texts[i] = unfield(records[i][5]);
    printPrepared(start);
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(outFile, &options);
    lxw_worksheet* ws = nullptr;
    std::vector<lxw_format*> formats;
    auto num = [](std::string_view s) { return std::stoull(std::string(s)); };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& p = records[i];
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
            const std::string& text = texts[i];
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

// Reading the design, deflating the workbook's parts at level 1 one after another on one core,
// writing them: the least a command that reads INPUT and writes BOOK does, zip headers aside.
int deflateParts(const char* input, const char* book, const char* outFile) {
    const auto start = Clock::now();
    std::vector<std::string> parts;
    int code = 0;
    zip_t* z = zip_open(book, ZIP_RDONLY, &code);
    if (!z)
        return 1;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f || zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size))
            return 1;
        zip_fclose(f);
        parts.push_back(std::move(bytes));
    }
    zip_close(z);
    printPrepared(start);
    const std::string design = slurp(input);
    std::FILE* out = std::fopen(outFile, "wb");
    if (!out || design.empty())
        return 1;
    std::vector<unsigned char> buf(256 * 1024);
    for (const std::string& part : parts) {
        z_stream s{};
        deflateInit2(&s, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
        s.avail_in = static_cast<uInt>(part.size());
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            s.next_out = buf.data();
            s.avail_out = static_cast<uInt>(buf.size());
            rc = deflate(&s, Z_FINISH);
            std::fwrite(buf.data(), 1, buf.size() - s.avail_out, out);
        }
        deflateEnd(&s);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 4 && first == "--cells")
        return listCells(argv[2], argv[3]);
    if (argc == 5 && first == "--deflate")
        return deflateParts(argv[2], argv[3], argv[4]);
    if (argc == 4 && first == "--constant-memory")
        return writeCells(argv[2], argv[3], true);
    if (argc == 3)
        return writeCells(argv[1], argv[2], false);
    std::fprintf(stderr, "usage: tallowin-floor --cells BOOK.xlsx CELLS | tallowin-floor [--constant-memory] "
                         "CELLS OUT.xlsx | tallowin-floor --deflate INPUT BOOK.xlsx OUT\n");
    return 2;
}
