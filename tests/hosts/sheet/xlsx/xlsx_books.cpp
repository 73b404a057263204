#include "hosts/sheet/xlsx/xlsx_books.h"

#include "common/a1.h"
#include "hosts/sheet/workbook.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

namespace tw::test {
namespace {

// A LongPart as libzip reads it: its bytes made as they are asked for.
struct Making {
    const LongPart* part;
    std::size_t at = 0;
    zip_error_t error{};
};

zip_int64_t make(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto& m = *static_cast<Making*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        m.at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto* out = static_cast<char*>(data);
        const LongPart& p = *m.part;
        std::size_t n = 0;
        while (n < len && m.at < p.size()) {
            const std::size_t bodyEnd = p.head.size() + p.body.size() * p.times;
            std::string_view from;
            std::size_t offset = m.at;
            if (m.at < p.head.size()) {
                from = p.head;
            } else if (m.at < bodyEnd) {
                from = p.body;
                offset = (m.at - p.head.size()) % p.body.size();
            } else {
                from = p.tail;
                offset = m.at - bodyEnd;
            }
            const std::size_t k = std::min<std::size_t>(len - n, from.size() - offset);
            std::memcpy(out + n, from.data() + offset, k);
            n += k;
            m.at += k;
        }
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = m.part->size();
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&m.error, data, len);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&m.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

constexpr const char* kSheetRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

} // namespace

void writeZip(const std::filesystem::path& file, const Parts& parts, const std::vector<LongPart>& longParts) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    auto deflated = [&](const std::string& name) {
        zip_set_file_compression(z, static_cast<zip_uint64_t>(zip_name_locate(z, name.c_str(), 0)),
                                 ZIP_CM_DEFLATE, 1);
    };
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
        deflated(name);
    }
    std::vector<Making> making;
    making.reserve(longParts.size());
    for (const LongPart& p : longParts) {
        making.push_back({&p});
        zip_source_t* src = zip_source_function(z, make, &making.back());
        ASSERT_GE(zip_file_add(z, p.name.c_str(), src, ZIP_FL_OVERWRITE), 0);
        deflated(p.name);
    }
    ASSERT_EQ(zip_close(z), 0);
}

Parts oneSheetBook(const std::string& sheet, const std::string& sharedStrings, const std::string& styles) {
    Parts parts{
        {"[Content_Types].xml",
         R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
         R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
         R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
         R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
         R"(</Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         "<workbook " + kMain +
             R"(><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", kSheetRels},
    };
    if (!sheet.empty())
        parts.emplace_back("xl/worksheets/sheet1.xml", sheet);
    if (!sharedStrings.empty())
        parts.emplace_back("xl/sharedStrings.xml", sharedStrings);
    if (!styles.empty())
        parts.emplace_back("xl/styles.xml", styles);
    return parts;
}

std::string sheetWith(const std::string& rows, const std::string& after) {
    return "<worksheet " + kMain + "><sheetData>" + rows + "</sheetData>" + after + "</worksheet>";
}

void expectSameBooks(const sheet::Workbook& a, const sheet::Workbook& b) {
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    for (std::size_t i = 1; i <= a.sheetCount(); ++i) {
        const sheet::Worksheet& x = a.sheet(i);
        const sheet::Worksheet& y = b.sheet(i);
        SCOPED_TRACE(x.name());
        EXPECT_EQ(x.name(), y.name());
        ASSERT_EQ(x.storedRows(), y.storedRows());
        for (std::size_t row = 1; row <= x.storedRows() + 1; ++row) {
            ASSERT_EQ(x.storedCols(row), y.storedCols(row)) << "row " << row;
            EXPECT_EQ(x.rowFormat(row), y.rowFormat(row)) << "row " << row;
            for (std::size_t col = 1; col <= x.storedCols(row) + 1; ++col) {
                EXPECT_EQ(x.value(row, col), y.value(row, col)) << cellAddress({row, col});
                EXPECT_TRUE(x.format(row, col) == y.format(row, col)) << cellAddress({row, col});
            }
        }
        for (const std::size_t col :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{30}, kMaxCols}) {
            EXPECT_EQ(x.columnWidth(col), y.columnWidth(col)) << col;
            EXPECT_EQ(x.columnFormat(col), y.columnFormat(col)) << col;
        }
        EXPECT_TRUE(x.format(kMaxRows, kMaxCols) == y.format(kMaxRows, kMaxCols));
        EXPECT_EQ(x.merges(), y.merges());
        EXPECT_EQ(x.autoFilter(), y.autoFilter());
        EXPECT_EQ(x.pageSetup(), y.pageSetup());
    }
}

} // namespace tw::test
