// The xlsx reader. An input that is a zip archive is read as it stands; any other input is
// split at NUL bytes into the parts of a workbook (sheet, shared strings, styles, workbook), so
// the fuzzer reaches the XML rather than stopping at the archive's checksums. The long parts are
// read in pieces, in pieces of a few bytes (cut at every item and in odd places), and whole; the
// three must give the same workbook or the same message. The texts of the shared strings and
// of the sheet's text cells are held against what expat, a parser of its own, finds in them.
#include "common/a1.h"
#include "common/errors.h"
#include "fuzz_support.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "hosts/sheet/xlsx/read_package.h"
#include "hosts/sheet/xlsx/read_sheets.h"
#include "hosts/sheet/xlsx/read_xml.h"
#include "hosts/sheet/xlsx/xlsx_reader.h"
#include "hosts/sheet/xlsx/xlsx_text.h"

#include <expat.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)";
constexpr std::string_view kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
constexpr std::string_view kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
constexpr std::string_view kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

std::vector<std::string_view> splitAtNul(std::string_view in) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto at = in.find('\0');
        out.push_back(in.substr(0, at));
        if (at == std::string_view::npos)
            return out;
        in.remove_prefix(at + 1);
    }
}

bool addPart(zip_t* z, const char* name, std::string_view bytes) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src)
        return false;
    if (zip_file_add(z, name, src, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(src);
        return false;
    }
    return true;
}

bool writeWorkbookParts(const std::filesystem::path& path, std::string_view input) {
    const auto given = splitAtNul(input);
    const std::array<const char*, 4> names = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                              "xl/styles.xml", "xl/workbook.xml"};
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    bool ok = addPart(z, "[Content_Types].xml", kContentTypes) && addPart(z, "_rels/.rels", kRootRels) &&
              addPart(z, "xl/_rels/workbook.xml.rels", kWorkbookRels);
    for (std::size_t i = 0; ok && i < names.size(); ++i)
        ok = addPart(z, names[i], i < given.size() ? given[i] : i == 3 ? kWorkbook : std::string_view());
    if (!ok) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

using tw::sheet::xlsx_read::localName;

// The texts of the string items and text cells of a part as expat, a parser of its own, gives
// them: of a string item (a <si> of the root, a cell's first <is>) the direct text of its first
// <t>, then of the first <t> of each of its runs; of a text cell the direct text of its first
// <v>; in each, every piece across comments and CDATA. Cells are those of the rows of the first
// <sheetData>. Nothing where the part is not well-formed XML or has a DOCTYPE.
class ExpatTexts final {
public:
    std::vector<std::string> strings;
    // By address, the last cell of each; nothing for one that is not a text cell.
    std::map<std::pair<std::size_t, std::size_t>, std::optional<std::string>> cells; // by row, column
    bool unaddressed = false; // a cell without an address: the cells are not checked

    static std::optional<ExpatTexts> of(std::string_view xml, bool sheet) {
        ExpatTexts t;
        t.m_sheet = sheet;
        const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                             XML_ParserFree);
        t.m_parser = parser.get();
        XML_SetUserData(parser.get(), &t);
        XML_SetElementHandler(parser.get(), start, end);
        XML_SetCharacterDataHandler(parser.get(), text);
        XML_SetStartDoctypeDeclHandler(parser.get(), doctype);
        if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_OK ||
            t.m_doctype)
            return std::nullopt;
        return t;
    }

private:
    enum class Role { Other, Table, Row, Cell, Item, Run, Plain, RunText };
    struct Open {
        Role role = Role::Other;
        bool tookFirst = false; // its first <t>, <is> or <v> is taken
    };

    static const char* attribute(const char** attrs, std::string_view local) {
        for (; *attrs; attrs += 2)
            if (localName(attrs[0]) == local)
                return attrs[1];
        return nullptr;
    }

    bool textCell() const { return m_type == "str" || m_type == "e" || m_type == "d"; }

    Role roleOf(std::string_view name, const char** attrs) {
        Open* parent = m_open.empty() ? nullptr : &m_open.back();
        const Role up = parent ? parent->role : Role::Other;
        auto first = [&](std::string_view wanted, Role role) {
            if (name != wanted || parent->tookFirst)
                return Role::Other;
            parent->tookFirst = true;
            return role;
        };
        if (!m_sheet && m_open.size() == 1 && name == "si")
            return Role::Item;
        if (m_sheet && m_open.size() == 1 && name == "sheetData" && !m_tableSeen) {
            m_tableSeen = true;
            return Role::Table;
        }
        if (up == Role::Table && name == "row")
            return Role::Row;
        if (up == Role::Row && name == "c") {
            const char* r = attribute(attrs, "r");
            const char* type = attribute(attrs, "t");
            m_type = type ? type : "";
            m_at = r ? tw::parseCell(r) : std::nullopt;
            unaddressed = unaddressed || !r;
            m_plain.clear(), m_runs.clear();
            return Role::Cell;
        }
        if (up == Role::Cell && m_type == "inlineStr")
            return first("is", Role::Item);
        if (up == Role::Cell && textCell())
            return first("v", Role::Plain);
        if (up == Role::Item && name == "r")
            return Role::Run;
        if (up == Role::Item)
            return first("t", Role::Plain);
        if (up == Role::Run)
            return first("t", Role::RunText);
        return Role::Other;
    }

    static void XMLCALL start(void* data, const char* name, const char** attrs) {
        auto& t = *static_cast<ExpatTexts*>(data);
        const Role role = t.roleOf(localName(name), attrs);
        if (role == Role::Item && !t.m_sheet)
            t.m_plain.clear(), t.m_runs.clear();
        t.m_open.push_back({role});
    }

    static void XMLCALL end(void* data, const char*) {
        auto& t = *static_cast<ExpatTexts*>(data);
        const Role role = t.m_open.back().role;
        t.m_open.pop_back();
        std::string s = role == Role::Item || role == Role::Cell
                            ? tw::sheet::unescapeXlsx(t.m_plain + t.m_runs)
                            : std::string();
        if (role == Role::Item && !t.m_sheet)
            t.strings.push_back(std::move(s));
        else if (role == Role::Cell && t.m_at)
            t.cells[{t.m_at->row, t.m_at->col}] =
                t.m_type == "inlineStr" || t.textCell() ? std::optional(std::move(s)) : std::nullopt;
    }

    static void XMLCALL text(void* data, const char* s, int len) {
        auto& t = *static_cast<ExpatTexts*>(data);
        if (t.m_open.empty())
            return;
        if (t.m_open.back().role == Role::Plain)
            t.m_plain.append(s, static_cast<std::size_t>(len));
        else if (t.m_open.back().role == Role::RunText)
            t.m_runs.append(s, static_cast<std::size_t>(len));
    }

    static void XMLCALL doctype(void* data, const char*, const char*, const char*, int) {
        auto& t = *static_cast<ExpatTexts*>(data);
        t.m_doctype = true;
        XML_StopParser(t.m_parser, XML_FALSE);
    }

    XML_Parser m_parser = nullptr;
    bool m_sheet = false;
    bool m_doctype = false;
    bool m_tableSeen = false;
    std::vector<Open> m_open;
    std::string m_type, m_plain, m_runs;
    std::optional<tw::CellRef> m_at;
};

// The bytes of a part, up to a bound; nothing when it is missing or larger.
std::optional<std::string> partBytes(const std::filesystem::path& path, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return std::nullopt;
    std::optional<std::string> bytes;
    if (zip_file_t* f = zip_fopen(z, name.c_str(), ZIP_FL_NOCASE)) {
        std::string b;
        char block[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, block, sizeof block)) > 0 && b.size() < (std::size_t{16} << 20))
            b.append(block, static_cast<std::size_t>(n));
        if (n == 0)
            bytes = std::move(b);
        zip_fclose(f);
    }
    zip_discard(z);
    return bytes;
}

// The shared strings and, where the first sheet is known to be sheet1.xml, its text cells, read
// in pieces, are what expat finds.
void checkTexts(const std::filesystem::path& path, const tw::sheet::Workbook& book,
                tw::sheet::xlsx_read::PieceSizes sizes, bool sheetIsPart1) {
    namespace xr = tw::sheet::xlsx_read;
    std::string stringsPart;
    std::optional<xr::SharedStrings> strings;
    try {
        xr::Package package(path);
        const xr::Relationships rels = package.relationships(package.officeDocument());
        stringsPart = xr::partOfType(rels, "/sharedStrings", "xl/sharedStrings.xml");
        strings = xr::readSharedStrings(package, rels, {xr::SheetParts::InPieces, sizes});
    } catch (const tw::Error&) {
        std::abort(); // the workbook was read with them
    }
    if (const auto bytes = partBytes(path, stringsPart))
        if (const auto expat = ExpatTexts::of(*bytes, false)) {
            if (expat->strings.size() != strings->size())
                std::abort();
            for (std::size_t i = 0; i < strings->size(); ++i)
                if (expat->strings[i] != (*strings)[i])
                    std::abort();
        }
    if (!sheetIsPart1 || book.sheetCount() == 0)
        return;
    const auto bytes = partBytes(path, "xl/worksheets/sheet1.xml");
    const auto expat = bytes ? ExpatTexts::of(*bytes, true) : std::nullopt;
    if (!expat || expat->unaddressed)
        return;
    for (const auto& [at, text] : expat->cells)
        if (text &&
            book.sheet(1).value(at.first, at.second) != (text->empty() ? tw::Value() : tw::Value(*text)))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::filesystem::path path;
    const bool zipped = input.substr(0, 4) == std::string_view("PK\x03\x04", 4);
    if (zipped) {
        path = tw::fuzz::inputFile(data, size, ".xlsx");
    } else {
        path = tw::fuzz::inputFile(nullptr, 0, ".xlsx");
        if (!writeWorkbookParts(path, input))
            return 0;
    }
    using tw::sheet::xlsx_read::PieceSizes;
    using tw::sheet::xlsx_read::SheetParts;
    auto open = [&](SheetParts parts, PieceSizes sizes,
                    std::string& error) -> std::unique_ptr<tw::sheet::Workbook> {
        try {
            return tw::sheet::xlsx_read::openXlsx(path, parts, sizes);
        } catch (const tw::Error& e) {
            error = e.what();
            return nullptr;
        }
    };
    // Pieces of a few bytes cut everywhere; an archive may hold parts of many MiB, cut less often.
    const std::size_t h = std::hash<std::string_view>{}(input);
    tw::sheet::xlsx_read::Work work;
    const PieceSizes small{zipped ? 512 + h % 4096 : 1 + h % 13, h / 13 % 300, &work};
    std::string piecesError, smallError, wholeError;
    const auto pieces = open(SheetParts::InPieces, {}, piecesError);
    const auto cut = open(SheetParts::InPieces, small, smallError);
    const auto whole = open(SheetParts::Whole, {}, wholeError);
    if (piecesError != wholeError || smallError != wholeError || !pieces != !whole || !cut != !whole)
        std::abort();
    // However small the pieces, the searches for their cuts look at each byte a few times at most
    // (a cut inside a tag name is looked at again): one that starts over on every piece is found
    // here long before it is slow.
    if (work.scanned > 8 * work.inflated + 4096)
        std::abort();
    if (!pieces)
        return 0;
    for (const auto* book : {pieces.get(), cut.get()}) {
        if (book->sheetCount() != whole->sheetCount())
            std::abort();
        for (std::size_t i = 1; i <= book->sheetCount(); ++i) {
            const auto& a = book->sheet(i);
            const auto& b = whole->sheet(i);
            if (a.storedRows() != b.storedRows() || a.merges() != b.merges() ||
                a.autoFilter() != b.autoFilter() || a.pageSetup() != b.pageSetup())
                std::abort();
            for (std::size_t row = 1; row <= a.storedRows(); ++row) {
                if (a.storedCols(row) != b.storedCols(row))
                    std::abort();
                for (std::size_t col = 1; col <= a.storedCols(row); ++col)
                    if (a.value(row, col) != b.value(row, col) || a.format(row, col) != b.format(row, col) ||
                        a.value(row, col).toText() != b.value(row, col).toText())
                        std::abort();
            }
            for (std::size_t col = 1; col <= 64; ++col)
                if (a.columnWidth(col) != b.columnWidth(col) || a.columnFormat(col) != b.columnFormat(col))
                    std::abort();
        }
    }
    // The workbook part the target puts in names one sheet, sheet1.xml.
    checkTexts(path, *pieces, small, !zipped && splitAtNul(input).size() <= 3);
    return 0;
}
