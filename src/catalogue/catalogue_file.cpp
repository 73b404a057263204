#include "catalogue/catalogue_file.h"

#include "common/blanks.h"
#include "common/csv_text.h"
#include "common/errors.h"
#include "common/text_lines.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "sources/placement_report.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tw::catalogue {
namespace {

struct SourceRow {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// The rows of a file and how a message names the file and a row of it.
struct Source {
    std::string name;     // "parts.csv", "parts.xlsx, sheet \"Parts\""
    std::string lineWord; // "line" or "row"
    std::vector<SourceRow> rows;

    [[noreturn]] void fail(std::size_t line, const std::string& why) const {
        throw Error(name + ", " + lineWord + " " + std::to_string(line) + ": " + why);
    }
};

bool sameName(std::string_view a, std::string_view b) {
    return upperCase(trimBlanks(a)) == upperCase(trimBlanks(b));
}

std::string quotedText(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The separator of the heading line: a comma, else a semicolon or a tab when the line has one of
// them and no comma (a spreadsheet in a locale whose decimal mark is the comma writes ";").
char separatorOf(std::string_view line) {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool inQuotes = false;
    for (const char c : line) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes)
            commas += c == ',', semicolons += c == ';', tabs += c == '\t';
    }
    if (commas > 0 || (semicolons == 0 && tabs == 0))
        return ',';
    return semicolons >= tabs ? ';' : '\t';
}

// A cell written with the apostrophe that keeps a spreadsheet from taking it as a formula, as
// this program's own files write one, is the text after it.
std::string withoutFormulaMark(std::string cell) {
    if (cell.size() > 1 && cell.front() == '\'' && spreadsheetText(std::string_view(cell).substr(1)) == cell)
        cell.erase(0, 1);
    return cell;
}

Source csvSource(const std::filesystem::path& path, const std::string& encoding) {
    const TextLines file = readTextLines(path, encoding);
    Source source{path.string(), "line", {}};
    if (!file.damagedLines.empty())
        source.fail(file.damagedLines.front(), std::string("bytes that are not ") +
                                                   (encoding.empty() ? "UTF-8 or GB18030" : encoding) +
                                                   "; give the file's encoding with --encoding");
    char separator = ',';
    for (std::size_t i = 0; i < file.size(); ++i)
        if (!isBlankLine(file.text(i))) {
            separator = separatorOf(file.text(i));
            break;
        }
    SourceRow row{1, {}};
    std::string cell;
    bool inQuotes = false, afterQuote = false;
    std::size_t quoteLine = 0;
    auto endCell = [&] {
        row.cells.push_back(withoutFormulaMark(cell));
        cell.clear();
        afterQuote = false;
    };
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::string_view text = file.text(i);
        const std::size_t lineNo = i + 1;
        if (!inQuotes)
            row = {lineNo, {}};
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            if (inQuotes) {
                if (c != '"')
                    cell += c;
                else if (k + 1 < text.size() && text[k + 1] == '"')
                    cell += '"', ++k;
                else
                    inQuotes = false, afterQuote = true;
            } else if (c == separator) {
                endCell();
            } else if (afterQuote) {
                if (!isBlank(c))
                    source.fail(lineNo, "text after the closing quote of a cell: " + quoteForMessage(text));
            } else if (c == '"' && isBlankLine(cell)) {
                inQuotes = true;
                quoteLine = lineNo;
                cell.clear();
            } else {
                cell += c;
            }
        }
        if (inQuotes) {
            cell += '\n'; // a line end inside quotes belongs to the cell
            continue;
        }
        endCell();
        source.rows.push_back(std::move(row));
    }
    if (inQuotes)
        source.fail(quoteLine, "a quoted cell that never closes");
    return source;
}

Source xlsxSource(const std::filesystem::path& path, const std::string& sheetName) {
    const auto book = sheet::openXlsx(path);
    const sheet::Worksheet* ws = sheetName.empty() ? &book->sheet(1) : book->findSheet(sheetName);
    if (!ws) {
        std::string sheets;
        for (std::size_t i = 1; i <= book->sheetCount(); ++i)
            sheets += (i > 1 ? ", " : "") + quotedText(book->sheet(i).name());
        throw Error(path.string() + " has no sheet " + quotedText(sheetName) + "; its sheets: " + sheets);
    }
    Source source{path.string() + ", sheet " + quotedText(ws->name()), "row", {}};
    for (std::size_t r = 1; r <= ws->storedRows(); ++r) {
        SourceRow row{r, {}};
        for (std::size_t c = 1; c <= ws->storedCols(r); ++c)
            row.cells.push_back(ws->value(r, c).toText());
        source.rows.push_back(std::move(row));
    }
    return source;
}

bool blankRow(const SourceRow& r) {
    return std::all_of(r.cells.begin(), r.cells.end(), [](const std::string& c) { return isBlankLine(c); });
}

// --map as pairs of the file's heading and the field or attribute it stands for.
std::vector<std::pair<std::string, std::string>> parseMap(const std::string& map) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t from = 0;
    while (from <= map.size() && !map.empty()) {
        const std::size_t comma = std::min(map.find(',', from), map.size());
        const std::string_view item = trimBlanks(std::string_view(map).substr(from, comma - from));
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos || trimBlanks(item.substr(0, eq)).empty() ||
            trimBlanks(item.substr(eq + 1)).empty())
            throw Error("--map " + quotedText(map) + ": " + quotedText(item) +
                        " is no HEADING=FIELD pair (\"P/N=Part Number\")");
        out.emplace_back(trimBlanks(item.substr(0, eq)), trimBlanks(item.substr(eq + 1)));
        from = comma + 1;
    }
    return out;
}

// What a column gives: a field, or a free attribute of that name; neither for a column without a
// heading.
struct ColumnUse {
    std::string heading;
    std::optional<Field> field;
    std::string attribute;
    bool used() const { return field || !attribute.empty(); }
};

std::vector<ColumnUse> columnUses(const Source& source, const SourceRow& headings, const std::string& map) {
    const auto pairs = parseMap(map);
    for (const auto& [heading, target] : pairs)
        if (std::none_of(headings.cells.begin(), headings.cells.end(),
                         [&heading = heading](const std::string& h) { return sameName(h, heading); })) {
            std::string list;
            for (const std::string& h : headings.cells)
                if (!isBlankLine(h))
                    list += (list.empty() ? "" : ", ") + quotedText(trimBlanks(h));
            throw Error("--map: " + source.name + " has no column " + quotedText(heading) +
                        "; its headings (" + source.lineWord + " " + std::to_string(headings.line) +
                        "): " + list);
        }
    std::vector<ColumnUse> uses;
    for (const std::string& cell : headings.cells) {
        ColumnUse use{std::string(trimBlanks(cell)), std::nullopt, {}};
        std::string target = use.heading;
        for (const auto& [heading, to] : pairs)
            if (sameName(heading, use.heading))
                target = to;
        if (!target.empty()) {
            use.field = fieldOfHeading(target);
            if (!use.field)
                use.attribute = target;
        }
        for (const ColumnUse& earlier : uses) {
            const bool same = (use.field && earlier.field == use.field) ||
                              (!use.attribute.empty() && sameName(earlier.attribute, use.attribute));
            if (same)
                source.fail(
                    headings.line,
                    "the columns " + quotedText(earlier.heading) + " and " + quotedText(use.heading) +
                        " both give " +
                        (use.field ? "the " + std::string(
                                                  fieldNames()[static_cast<std::size_t>(*use.field)].heading)
                                   : quotedText(use.attribute)) +
                        "; leave one out or name it with --map");
        }
        uses.push_back(std::move(use));
    }
    if (std::none_of(uses.begin(), uses.end(),
                     [](const ColumnUse& u) { return u.field == Field::PartNumber; })) {
        std::string list;
        for (const ColumnUse& u : uses)
            if (!u.heading.empty())
                list += (list.empty() ? "" : ", ") + quotedText(u.heading);
        source.fail(headings.line, "no column of part numbers among the headings " + list +
                                       "; name it with --map \"HEADING=Part Number\"");
    }
    return uses;
}

std::vector<Part> partsOf(const Source& source, const std::string& map) {
    auto row = std::find_if_not(source.rows.begin(), source.rows.end(), blankRow);
    if (row == source.rows.end())
        throw Error(source.name + ": no headings and no parts: an empty catalogue file");
    const std::vector<ColumnUse> uses = columnUses(source, *row, map);
    std::vector<Part> parts;
    std::map<std::string, std::size_t> lineOf; // part number -> its line
    for (++row; row != source.rows.end(); ++row) {
        if (blankRow(*row))
            continue;
        Part p;
        for (std::size_t c = 0; c < row->cells.size(); ++c) {
            const std::string_view cell = trimBlanks(row->cells[c]);
            if (cell.empty())
                continue;
            if (c >= uses.size() || !uses[c].used())
                source.fail(row->line, "a cell under no heading: " + quoteForMessage(cell));
            if (cell.find('\0') != std::string_view::npos)
                source.fail(row->line, "a cell holds a NUL byte");
            if (uses[c].field)
                fieldOf(p, *uses[c].field) = std::string(cell);
            else
                p.attributes.emplace_back(uses[c].attribute, std::string(cell));
        }
        if (p.partNumber.empty())
            source.fail(row->line, "no part number");
        if (const auto [it, added] = lineOf.try_emplace(p.partNumber, row->line); !added)
            source.fail(row->line, "the part number " + quotedText(p.partNumber) + " is on " +
                                       source.lineWord + " " + std::to_string(it->second) + " too");
        parts.push_back(std::move(p));
    }
    return parts;
}

bool isXlsx(const std::filesystem::path& path) {
    return upperCase(path.extension().string()) == ".XLSX";
}

// The headings a listing of the parts has: the fields', then each attribute name once, as first met.
std::vector<std::string> headingsOf(const std::vector<Part>& parts) {
    std::vector<std::string> out;
    for (const FieldName& f : fieldNames())
        out.emplace_back(f.heading);
    const std::size_t fields = out.size();
    for (const Part& p : parts)
        for (const auto& [name, value] : p.attributes)
            if (std::none_of(out.begin() + static_cast<long>(fields), out.end(),
                             [&name = name](const std::string& h) { return sameName(h, name); }))
                out.push_back(name);
    return out;
}

std::vector<std::string> cellsOf(const Part& p, const std::vector<std::string>& headings) {
    std::vector<std::string> out;
    for (const FieldName& f : fieldNames())
        out.push_back(fieldOf(p, f.field));
    for (std::size_t i = out.size(); i < headings.size(); ++i) {
        std::string v;
        for (const auto& [name, value] : p.attributes)
            if (sameName(name, headings[i]))
                v = value;
        out.push_back(std::move(v));
    }
    return out;
}

} // namespace

std::vector<Part> readCatalogueFile(const CatalogueFile& file) {
    const Source source =
        isXlsx(file.path) ? xlsxSource(file.path, file.sheet) : csvSource(file.path, file.encoding);
    return partsOf(source, file.map);
}

void writeCatalogueFile(const std::filesystem::path& path, const std::vector<Part>& parts) {
    const std::vector<std::string> headings = headingsOf(parts);
    if (isXlsx(path)) {
        sheet::Workbook book(path.filename().string(), 1);
        book.renameSheet(1, "Parts");
        sheet::Worksheet& ws = book.sheet(1);
        const std::size_t rows = parts.size() + 1;
        ws.range(1, 1, rows, headings.size()).setNumberFormat("@");
        for (std::size_t c = 0; c < headings.size(); ++c)
            ws.setValue(1, c + 1, Value(headings[c]));
        ws.range(1, 1, 1, headings.size()).setBold(true);
        for (std::size_t r = 0; r < parts.size(); ++r) {
            const auto cells = cellsOf(parts[r], headings);
            for (std::size_t c = 0; c < cells.size(); ++c)
                if (!cells[c].empty())
                    ws.setValue(r + 2, c + 1, Value(cells[c]));
        }
        ws.all().autoFitColumns();
        ws.setAutoFilter(RangeRef{{1, 1}, {rows, headings.size()}});
        sheet::saveXlsx(book, path);
        return;
    }
    std::string out = "\xEF\xBB\xBF";
    auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + csvField(cells[i]);
        out += "\r\n";
    };
    line(headings);
    for (const Part& p : parts)
        line(cellsOf(p, headings));
    replaceFilesMakingFolders({{path, out}});
}

} // namespace tw::catalogue
