// The xlsx reader. An input that is a zip archive is read as it stands; any other input is
// split at NUL bytes into the parts of a workbook (sheet, shared strings, styles, workbook), so
// the fuzzer reaches the XML rather than stopping at the archive's checksums. The worksheets are
// read in pieces and again whole; the two must give the same workbook or the same message.
#include "common/errors.h"
#include "fuzz_support.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "hosts/sheet/xlsx_sheets.h"

#include <zip.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::filesystem::path path;
    if (input.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        path = tw::fuzz::inputFile(data, size, ".xlsx");
    } else {
        path = tw::fuzz::inputFile(nullptr, 0, ".xlsx");
        if (!writeWorkbookParts(path, input))
            return 0;
    }
    using tw::sheet::xlsx_read::SheetParts;
    auto open = [&](SheetParts parts, std::string& error) -> std::unique_ptr<tw::sheet::Workbook> {
        try {
            return tw::sheet::xlsx_read::openXlsx(path, parts);
        } catch (const tw::Error& e) {
            error = e.what();
            return nullptr;
        }
    };
    std::string piecesError, wholeError;
    const auto pieces = open(SheetParts::InPieces, piecesError);
    const auto whole = open(SheetParts::Whole, wholeError);
    if (piecesError != wholeError || !pieces != !whole)
        std::abort();
    if (!pieces)
        return 0;
    if (pieces->sheetCount() != whole->sheetCount())
        std::abort();
    for (std::size_t i = 1; i <= pieces->sheetCount(); ++i) {
        const auto& a = pieces->sheet(i);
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
    return 0;
}
