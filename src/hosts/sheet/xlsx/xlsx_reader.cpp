// Opening an .xlsx: the workbook part names the sheets, then the styles, the shared strings and
// each worksheet are read through the package.

#include "hosts/sheet/xlsx/xlsx_reader.h"
#include "hosts/sheet/xlsx.h"

#include "common/errors.h"
#include "common/utf8.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx/read_package.h"
#include "hosts/sheet/xlsx/read_sheets.h"
#include "hosts/sheet/xlsx/read_styles.h"
#include "hosts/sheet/xlsx/read_xml.h"

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::sheet {
namespace {

using namespace xlsx_read;

struct SheetEntry {
    std::string name;
    std::string part; // "" when the sheet is not a worksheet
};

// The sheets the workbook part lists, in order, each with the part its relationship names.
std::vector<SheetEntry> listedSheets(const Package& package, const XmlPart& wb, const Relationships& rels) {
    std::vector<SheetEntry> sheets;
    eachChild(child(wb.doc.document_element(), "sheets"), "sheet", [&](pugi::xml_node s) {
        if (sheets.size() == kMaxSheets)
            package.fail(wb.name, "lists more than " + withCommas(kMaxSheets) + " sheets");
        const std::string name = attribute(s, "name").value();
        const std::string id = attribute(s, "id").value();
        const auto it = rels.find(id);
        if (it == rels.end())
            package.fail(wb.name, "sheet \"" + name + "\" has no relationship \"" + id + "\"");
        const bool worksheet = it->second.type.ends_with("/worksheet");
        sheets.push_back({name, worksheet ? it->second.target : ""});
    });
    if (sheets.empty())
        package.fail(wb.name, "lists no sheets");
    return sheets;
}

// The Print_Titles names of the workbook part, by the index from 0 of the sheet each is for. Only
// for printing: a name that does not say its sheet is passed over.
std::map<std::size_t, std::string> printTitlesBySheet(const XmlPart& wb) {
    std::map<std::size_t, std::string> titles;
    eachChild(child(wb.doc.document_element(), "definedNames"), "definedName", [&](pugi::xml_node n) {
        const std::string_view id = attribute(n, "localSheetId").value();
        std::size_t sheet = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), sheet);
        if (std::string_view(attribute(n, "name").value()) == "_xlnm.Print_Titles" && !id.empty() &&
            ec == std::errc() && end == id.data() + id.size())
            titles[sheet] = textOf(n);
    });
    return titles;
}

void addSheet(const Package& package, const XmlPart& wb, SheetReader& reader, const SheetEntry& entry,
              const std::string& printTitles, Workbook& book) {
    const std::size_t index = book.sheetCount() + 1;
    book.addSheet(index);
    if (!isValidUtf8(entry.name))
        package.fail(wb.name, "a sheet name is not UTF-8");
    try {
        book.renameSheet(index, entry.name);
    } catch (const HostError& e) {
        package.fail(wb.name, e.what());
    }
    if (!entry.part.empty())
        reader.read(entry.part, book.sheet(index), printTitles);
}

std::unique_ptr<Workbook> readWorkbook(Package& package, const PartsReading& reading) {
    const std::string workbookPart = package.officeDocument();
    XmlPart wb;
    if (!package.load(workbookPart, wb))
        package.failFile("not an xlsx file: it has no " + workbookPart);
    const pugi::xml_node root = wb.doc.document_element();
    if (localName(root.name()) != "workbook")
        package.fail(wb.name, "is not a workbook");
    const Relationships rels = package.relationships(workbookPart);
    CellFormats formats = readStyles(package, rels, reading);
    SheetReader reader(package, std::move(formats), readSharedStrings(package, rels, reading), reading);

    auto book = std::make_unique<Workbook>(package.file().filename().string(), 0);
    auto printTitles = printTitlesBySheet(wb);
    for (const SheetEntry& entry : listedSheets(package, wb, rels))
        addSheet(package, wb, reader, entry, printTitles[book->sheetCount()], *book);
    std::size_t active = 0;
    if (const pugi::xml_node view = child(child(root, "bookViews"), "workbookView"))
        active = package.number(wb.name, attribute(view, "activeTab"), 0);
    book->activate(active < book->sheetCount() ? active + 1 : 1);
    book->setPath(package.file());
    book->markSaved();
    return book;
}

} // namespace

std::unique_ptr<Workbook> openXlsx(const std::filesystem::path& path) {
    return xlsx_read::openXlsx(path, SheetParts::InPieces);
}

std::unique_ptr<Workbook> xlsx_read::openXlsx(const std::filesystem::path& path, SheetParts parts,
                                              PieceSizes sizes) {
    Package package(path);
    return readWorkbook(package, {parts, sizes});
}

} // namespace tw::sheet
