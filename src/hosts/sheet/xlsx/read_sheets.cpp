#include "hosts/sheet/xlsx/read_sheets.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "common/utf8.h"
#include "hosts/sheet/worksheet.h"
#include "hosts/sheet/xlsx/read_pieces.h"
#include "hosts/sheet/xlsx/read_xml.h"
#include "hosts/sheet/xlsx/xlsx_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace tw::sheet::xlsx_read {
namespace {

void setAll(Worksheet& ws, const RangeRef& r, const CellFormat& f) {
    ws.changeFormat(r, [&f](CellFormat& x) { x = f; });
}

// Excel's column width in characters from the stored width, for 7-pixel digits.
double characters(double stored) {
    const double pixels = std::floor((256 * stored + std::floor(128.0 / 7)) / 256 * 7);
    const double chars = pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
    return std::round(chars * 100) / 100;
}

bool isElement(pugi::xml_node n, std::string_view name) {
    return n.type() == pugi::node_element && localName(n.name()) == name;
}

} // namespace

// What a cell holds, found in one pass over its attributes and one over its children: the first
// of each name, as attribute() and child() find it.
struct CellParts {
    pugi::xml_attribute r, s, t;
    pugi::xml_node v, f, is;

    explicit CellParts(pugi::xml_node c) {
        for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view n = localName(a.name());
            pugi::xml_attribute* slot = n == "r" ? &r : n == "s" ? &s : n == "t" ? &t : nullptr;
            if (slot && !*slot)
                *slot = a;
        }
        for (pugi::xml_node x = c.first_child(); x; x = x.next_sibling()) {
            if (x.type() != pugi::node_element)
                continue;
            const std::string_view n = localName(x.name());
            pugi::xml_node* slot = n == "v" ? &v : n == "f" ? &f : n == "is" ? &is : nullptr;
            if (slot && !*slot)
                *slot = x;
        }
    }
};

void SharedStrings::add(std::string_view text) {
    const auto index = static_cast<std::uint32_t>(m_size++);
    if (text.empty())
        return;
    if (m_runs.empty() || m_runs.back().first + (m_ends.size() - m_runs.back().slot) != index)
        m_runs.push_back({index, static_cast<std::uint32_t>(m_ends.size())});
    m_text.append(text);
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
}

std::string_view SharedStrings::operator[](std::size_t i) const noexcept {
    // The run i would be in: the last that starts at or before it.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), i,
                                        [](std::size_t n, const Run& r) { return n < r.first; });
    if (after == m_runs.begin())
        return {};
    const Run& run = *(after - 1);
    const std::size_t end = after == m_runs.end() ? m_ends.size() : after->slot;
    const std::size_t slot = run.slot + (i - run.first);
    if (slot >= end)
        return {};
    const std::size_t begin = slot == 0 ? 0 : m_ends[slot - 1];
    return std::string_view(m_text).substr(begin, m_ends[slot] - begin);
}

SharedStrings readSharedStrings(Package& package, const Relationships& workbookRels,
                                const PartsReading& reading) {
    SharedStrings strings;
    auto add = [&](const std::string& part, pugi::xml_node list) {
        eachChild(list, "si", [&](pugi::xml_node si) {
            const std::string text = itemText(si);
            if (!isValidUtf8(text))
                package.fail(part, "string " + std::to_string(strings.size()) + " is not UTF-8");
            strings.add(text);
        });
    };
    readListPart(
        package, partOfType(workbookRels, "/sharedStrings", "xl/sharedStrings.xml"), kSharedStringItems,
        reading,
        [&](PartPieces& pieces) {
            XmlPart items;
            pieces.head(items);
            while (pieces.nextItems(items))
                add(items.name, pieces.list(items));
            pieces.skeleton(items);
        },
        [&] { strings = SharedStrings(); },
        [&](const XmlPart& part) { add(part.name, part.doc.document_element()); });
    return strings;
}

void SheetReader::read(const std::string& partName, Worksheet& ws, std::string_view printTitles) {
    const std::size_t held = m_held, units = m_units;
    if (!readListPart(
            m_package, partName, kWorksheetRows, m_reading,
            [&](PartPieces& pieces) { readPieces(pieces, ws, printTitles); },
            [&] {
                m_held = held;
                m_units = units;
                ws = Worksheet(ws.name());
            },
            [&](const XmlPart& part) { readWhole(part, ws, printTitles); }))
        m_package.fail(partName, "is missing");
}

void SheetReader::readPieces(PartPieces& pieces, Worksheet& ws, std::string_view printTitles) {
    XmlPart part;
    pieces.head(part);
    const bool columnsFirst = child(part.doc.document_element(), "cols");
    readStart(part, part.doc.document_element(), ws);
    std::size_t row = 0;
    while (pieces.nextItems(part))
        readRows(part.name, pieces.list(part), row, ws);
    pieces.skeleton(part);
    const pugi::xml_node root = part.doc.document_element();
    // Columns after the cells would have been read before them.
    if (!columnsFirst && child(root, "cols"))
        throw NotInPieces{};
    readEnd(part, root, ws, printTitles);
}

void SheetReader::readWhole(const XmlPart& part, Worksheet& ws, std::string_view printTitles) {
    const pugi::xml_node root = part.doc.document_element();
    readStart(part, root, ws);
    std::size_t row = 0;
    readRows(part.name, child(root, "sheetData"), row, ws);
    readEnd(part, root, ws, printTitles);
}

void SheetReader::readStart(const XmlPart& part, pugi::xml_node root, Worksheet& ws) {
    if (localName(root.name()) != "worksheet")
        m_package.fail(part.name, "is not a worksheet");
    // Cells without a style of their own look like format 0.
    if (m_xfs[0] != CellFormat{})
        setAll(ws, {{1, 1}, {kMaxRows, kMaxCols}}, m_xfs[0]);
    readColumns(part, child(root, "cols"), ws);
}

void SheetReader::readEnd(const XmlPart& part, pugi::xml_node root, Worksheet& ws,
                          std::string_view printTitles) {
    readMerges(part.name, child(root, "mergeCells"), ws);
    readAutoFilter(part.name, child(root, "autoFilter"), ws);
    const pugi::xml_node hf = child(root, "headerFooter");
    if (auto setup =
            recordedPageSetup(attribute(child(root, "pageSetup"), "paperSize").value(),
                              textOf(child(hf, "oddHeader")), textOf(child(hf, "oddFooter")), printTitles))
        ws.setPageSetup(std::move(*setup));
}

template <class Where>
const CellFormat& SheetReader::xf(const std::string& part, pugi::xml_attribute s, Where&& where) {
    const std::size_t id = m_package.number(part, s, 0);
    if (id >= m_xfs.size())
        m_package.fail(part, where() + " uses cell format " + std::to_string(id) + ", the file has " +
                                 std::to_string(m_xfs.size()));
    return m_xfs[id];
}

void SheetReader::spend(const std::string& part, std::size_t held, std::size_t units) {
    m_held += held;
    m_units += units;
    if (m_units > kMaxUnits)
        m_package.fail(part, "the workbook holds more than " + withCommas(kMaxUnits) + " cells and rows");
    if (m_units > kFreeUnits + kMaxSpread * m_held)
        m_package.fail(part, "its cells lie too far apart: " + withCommas(m_held) +
                                 " cells, row formats and merges would be kept as " + withCommas(m_units) +
                                 " cells and rows");
}

std::vector<SheetReader::Column> SheetReader::columnEntries(const XmlPart& part, pugi::xml_node cols) {
    const std::string& name = part.name;
    std::vector<Column> columns;
    std::size_t covered = 0;
    eachChild(cols, "col", [&](pugi::xml_node c) {
        const std::size_t first = m_package.number(name, attribute(c, "min"), 0);
        const std::size_t last = m_package.number(name, attribute(c, "max"), first);
        if (first < 1 || last < first || last > kMaxCols)
            m_package.fail(name, "column entry " + std::to_string(first) + ".." + std::to_string(last) +
                                     " lies outside the sheet");
        // Entries never overlap in a sound file; this bounds the work for one that does.
        covered += last - first + 1;
        if (covered > kMaxCols)
            m_package.fail(name, "its column entries overlap");
        std::optional<double> w;
        if (truth(attribute(c, "hidden"), false)) {
            w = 0;
        } else if (const pugi::xml_attribute a = attribute(c, "width")) {
            const auto stored = parsePlainDecimal(a.value());
            if (!stored || *stored < 0 || characters(*stored) > 255)
                m_package.fail(name, std::string("column width \"") + a.value() + "\" is not one Excel has");
            w = characters(*stored);
        }
        const pugi::xml_attribute s = attribute(c, "style");
        if (s)
            xf(name, s, [&] { return "column " + columnLetters(first); }); // checks the id
        if (columns.size() <= last)
            columns.resize(last + 1);
        for (std::size_t col = first; col <= last; ++col) {
            if (w)
                columns[col].width = *w;
            if (s)
                columns[col].style = m_package.number(name, s, 0), columns[col].styled = true;
        }
    });
    return columns;
}

void SheetReader::readColumns(const XmlPart& part, pugi::xml_node cols, Worksheet& ws) {
    const std::vector<Column> columns = columnEntries(part, cols);
    for (std::size_t col = 1; col < columns.size(); ++col)
        if (columns[col].width >= 0 && columns[col].width != kDefaultColumnWidth)
            ws.setColumnWidth(col, columns[col].width);
    // Runs of columns with one style: the whole sheet when they span every column.
    std::size_t start = 1;
    for (std::size_t col = 2; col <= columns.size(); ++col) {
        if (col < columns.size() && columns[col].styled == columns[start].styled &&
            columns[col].style == columns[start].style)
            continue;
        if (columns[start].styled)
            setAll(ws, {{1, start}, {kMaxRows, col - 1}}, m_xfs[columns[start].style]);
        start = col;
    }
}

void SheetReader::readRows(const std::string& name, pugi::xml_node data, std::size_t& row, Worksheet& ws) {
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling()) {
        if (!isElement(r, "row"))
            continue;
        row = m_package.number(name, attribute(r, "r"), row + 1);
        if (row < 1 || row > kMaxRows)
            m_package.fail(name, "row " + std::to_string(row) + " lies outside the sheet");
        if (truth(attribute(r, "customFormat"), false)) {
            spend(name, 1, 1);
            setAll(ws, {{row, 1}, {row, kMaxCols}},
                   xf(name, attribute(r, "s"), [row] { return "row " + std::to_string(row); }));
        }
        std::size_t col = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (!isElement(c, "c"))
                continue;
            const CellParts cell(c);
            CellRef at{row, col + 1};
            if (const pugi::xml_attribute ref = cell.r) {
                const auto parsed = parseCell(ref.value());
                if (!parsed)
                    m_package.fail(name, std::string("cell reference \"") + ref.value() +
                                             "\" is not a cell of the sheet");
                at = *parsed;
            } else if (at.col > kMaxCols) {
                m_package.fail(name,
                               "row " + std::to_string(row) + " has more cells than the sheet has columns");
            }
            col = at.col;
            readCell(name, cell, at, ws);
        }
    }
}

void SheetReader::readCell(const std::string& part, const CellParts& c, CellRef at, Worksheet& ws) {
    const std::size_t rowsBefore = ws.storedRows(), colsBefore = ws.storedCols(at.row);
    ws.storeValue(at.row, at.col, cellValue(part, c, at));
    const CellFormat& f = xf(part, c.s, [at] { return "cell " + cellAddress(at); });
    if (ws.format(at.row, at.col) != f)
        ws.setFormat(at.row, at.col, f);
    // What the cell made the sheet store; one cell adds at most a column and the rows above.
    spend(part, 1, ws.storedRows() - rowsBefore + ws.storedCols(at.row) - colsBefore);
}

Value SheetReader::cellValue(const std::string& part, const CellParts& c, CellRef at) const {
    auto where = [at] { return "cell " + cellAddress(at); };
    const std::string_view type = c.t.value();
    const pugi::xml_node v = c.v;
    if (type == "inlineStr")
        return textValue(part, itemText(c.is), at);
    std::string scratch;
    const std::string_view text = textOf(v, scratch);
    // A formula whose result was never computed (openpyxl writes "<v></v>") shows nothing yet.
    if (!v || (c.f && text.empty()))
        return Value();
    if (type.empty() || type == "n") {
        const auto n = parsePlainDecimal(text);
        if (!n || !std::isfinite(*n))
            m_package.fail(part, where() + ": \"" + std::string(text) + "\" is not a number");
        return Value(*n);
    }
    if (type == "s") {
        std::size_t index = 0;
        const std::string_view s(text);
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
        if (ec != std::errc() || end != s.data() + s.size() || index >= m_strings.size())
            m_package.fail(part, where() + " refers to shared string \"" + std::string(s) +
                                     "\", the file has " + std::to_string(m_strings.size()));
        return m_strings[index].empty() ? Value() : Value(std::string(m_strings[index]));
    }
    if (type == "b") {
        const std::string_view s(text);
        if (s != "0" && s != "1" && s != "true" && s != "false")
            m_package.fail(part, where() + ": \"" + std::string(s) + "\" is not a truth value");
        return Value(s == "1" || s == "true");
    }
    if (type == "str" || type == "e" || type == "d")
        return textValue(part, unescapeXlsx(text), at);
    m_package.fail(part, where() + ": unknown cell type \"" + std::string(type) + "\"");
}

Value SheetReader::textValue(const std::string& part, std::string s, CellRef at) const {
    if (!isValidUtf8(s))
        m_package.fail(part, "cell " + cellAddress(at) + ": the text is not UTF-8");
    return s.empty() ? Value() : Value(std::move(s));
}

void SheetReader::readMerges(const std::string& part, pugi::xml_node merges, Worksheet& ws) {
    std::size_t merged = 0;
    eachChild(merges, "mergeCell", [&](pugi::xml_node m) {
        const std::string ref = attribute(m, "ref").value();
        const auto r = parseRange(ref);
        if (!r)
            m_package.fail(part, "merge \"" + ref + "\" is not a range of the sheet");
        if (r->rows() * r->cols() < 2)
            return;
        spend(part, 1, 1);
        merged += r->rows() * r->cols();
        if (merged > kMaxMergedCells)
            m_package.fail(part, "the merges cover more than " + withCommas(kMaxMergedCells) + " cells");
        ws.storeMerge(*r);
    });
}

void SheetReader::readAutoFilter(const std::string& part, pugi::xml_node filter, Worksheet& ws) const {
    if (!filter)
        return;
    const std::string ref = attribute(filter, "ref").value();
    const auto r = parseRange(ref);
    if (!r)
        m_package.fail(part, "auto filter \"" + ref + "\" is not a range of the sheet");
    ws.setAutoFilter(*r);
}

} // namespace tw::sheet::xlsx_read
