#include "hosts/sheet/xlsx/write_package.h"

#include "common/utf8.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx/write_part.h"
#include "hosts/sheet/xlsx/xml_stream.h"

#include <algorithm>
#include <ctime>

namespace tw::sheet::xlsx_write {
namespace {

// The names in the order Excel keeps them: by name, then by the sheet as formulas quote it,
// without case.
std::vector<DefinedName> sortedNames(std::vector<DefinedName> names) {
    std::stable_sort(names.begin(), names.end(), [](const DefinedName& a, const DefinedName& b) {
        const std::string an = asciiLower(a.name), bn = asciiLower(b.name);
        if (an != bn)
            return an < bn;
        return asciiLower(quotedSheetName(a.sheetName)) < asciiLower(quotedSheetName(b.sheetName));
    });
    return names;
}

std::string relationship(std::size_t id, std::string_view type, std::string_view target) {
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + std::string(type) + "\" Target=\"" +
           std::string(target) + "\"/>";
}

} // namespace

std::string quotedSheetName(std::string_view name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.';
    });
    if (plain)
        return std::string(name);
    std::string out = "'";
    for (const char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string absoluteRange(const RangeRef& r) {
    auto cell = [](const CellRef& c) { return "$" + columnLetters(c.col) + "$" + std::to_string(c.row); };
    if (r.first == r.last)
        return cell(r.first);
    return cell(r.first) + ":" + cell(r.last);
}

std::string workbookXml(const Workbook& book, const std::vector<DefinedName>& definedNames) {
    std::string out;
    XmlStream xml([&](std::string_view chunk) { out.append(chunk); });
    xml.raw(kDeclaration).raw("<workbook xmlns=\"").raw(kMainNs).raw("\" xmlns:r=\"").raw(kRelNs).raw("\">");
    xml.raw("<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
            "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" "
            "yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"");
    if (book.activeIndex() > 1)
        xml.raw(" activeTab=\"").number(std::uint64_t{book.activeIndex() - 1}).raw('"');
    xml.raw("/></bookViews><sheets>");
    for (std::size_t i = 1; i <= book.sheetCount(); ++i) {
        xml.raw("<sheet name=\"").attr(book.sheet(i).name()).raw("\" sheetId=\"").number(std::uint64_t{i});
        xml.raw("\" r:id=\"rId").number(std::uint64_t{i}).raw("\"/>");
    }
    xml.raw("</sheets>");
    const auto names = sortedNames(definedNames);
    if (!names.empty()) {
        xml.raw("<definedNames>");
        for (const DefinedName& n : names) {
            xml.raw("<definedName name=\"_xlnm.").attr(n.name).raw("\" localSheetId=\"");
            xml.number(std::uint64_t{n.sheet - 1}).raw(n.hidden ? "\" hidden=\"1\">" : "\">");
            xml.text(n.formula).raw("</definedName>");
        }
        xml.raw("</definedNames>");
    }
    xml.raw("<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>");
    xml.flush();
    return out;
}

std::string contentTypes(std::size_t sheets, bool sharedStrings) {
    std::string out(kDeclaration);
    out += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/docProps/app.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/xl/theme/theme1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= sheets; ++i)
        out += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
               ".xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    if (sharedStrings)
        out += "<Override PartName=\"/xl/sharedStrings.xml\" "
               "ContentType=\"application/"
               "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    return out + "</Types>";
}

std::string packageRels() {
    std::string out(kDeclaration);
    out += "<Relationships xmlns=\"" + std::string(kPkgRelNs) + "\">";
    out += relationship(1, std::string(kRelNs) + "/officeDocument", "xl/workbook.xml");
    out += relationship(2, std::string(kPkgRelNs) + "/metadata/core-properties", "docProps/core.xml");
    out += relationship(3, std::string(kRelNs) + "/extended-properties", "docProps/app.xml");
    return out + "</Relationships>";
}

std::string workbookRels(std::size_t sheets, bool sharedStrings) {
    std::string out(kDeclaration);
    out += "<Relationships xmlns=\"" + std::string(kPkgRelNs) + "\">";
    for (std::size_t i = 1; i <= sheets; ++i)
        out += relationship(i, std::string(kRelNs) + "/worksheet",
                            "worksheets/sheet" + std::to_string(i) + ".xml");
    out += relationship(sheets + 1, std::string(kRelNs) + "/theme", "theme/theme1.xml");
    out += relationship(sheets + 2, std::string(kRelNs) + "/styles", "styles.xml");
    if (sharedStrings)
        out += relationship(sheets + 3, std::string(kRelNs) + "/sharedStrings", "sharedStrings.xml");
    return out + "</Relationships>";
}

std::string coreXml() {
    char stamp[32] = "1980-01-01T00:00:00Z";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string out(kDeclaration);
    out += "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator></dc:creator>"
           "<cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">";
    out += stamp;
    out += "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">";
    out += stamp;
    return out + "</dcterms:modified></cp:coreProperties>";
}

std::string appXml(const Workbook& book, const std::vector<DefinedName>& names) {
    std::vector<std::string> titles;
    for (const DefinedName& n : sortedNames(names))
        if (!n.hidden)
            titles.push_back(quotedSheetName(n.sheetName) + "!" + n.name);
    const std::size_t sheets = book.sheetCount();
    std::string out;
    XmlStream xml([&](std::string_view chunk) { out.append(chunk); });
    xml.raw(kDeclaration);
    xml.raw("<Properties "
            "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
            "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
            "<Application>Microsoft "
            "Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
            "<HeadingPairs><vt:vector size=\"")
        .raw(titles.empty() ? "2" : "4")
        .raw("\" "
             "baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></"
             "vt:variant><vt:variant><vt:i4>")
        .number(std::uint64_t{sheets})
        .raw("</vt:i4></vt:variant>");
    if (!titles.empty())
        xml.raw("<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>")
            .number(std::uint64_t{titles.size()})
            .raw("</vt:i4></vt:variant>");
    xml.raw("</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"")
        .number(std::uint64_t{sheets + titles.size()})
        .raw("\" baseType=\"lpstr\">");
    for (std::size_t i = 1; i <= sheets; ++i)
        xml.raw("<vt:lpstr>").text(book.sheet(i).name()).raw("</vt:lpstr>");
    for (const std::string& t : titles)
        xml.raw("<vt:lpstr>").text(t).raw("</vt:lpstr>");
    xml.raw("</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
            "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
            "<AppVersion>12.0000</AppVersion></Properties>");
    xml.flush();
    return out;
}

} // namespace tw::sheet::xlsx_write
