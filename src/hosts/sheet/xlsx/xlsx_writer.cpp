// Saving an .xlsx: the book checked against Excel's limits before anything is written, the
// parts one after another in a fixed order, and the archive on disk read back against what went in.

#include "hosts/sheet/xlsx.h"

#include "common/errors.h"
#include "common/file_replace.h"
#include "common/utf8.h"
#include "hosts/sheet/page_layout.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx/write_package.h"
#include "hosts/sheet/xlsx/write_sheet.h"
#include "hosts/sheet/xlsx/xlsx_theme.h"
#include "hosts/sheet/xlsx/xml_stream.h"
#include "hosts/sheet/xlsx/zip_writer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace tw::sheet {
namespace {

using namespace xlsx_write;

// Excel's limits, with the messages the workbook engine we wrote through gave for them.
constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxHeaderFooter = 255;
// Deflate's fastest level: level 6 makes a sheet a fifth smaller but takes four times as long.
constexpr int kDeflateLevel = 1;

std::size_t utf8Length(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

class Writer final {
public:
    Writer(const Workbook& book, std::filesystem::path target)
        : m_book(book), m_target(std::move(target)), m_parts{needsSharedStrings(book), {}, {}, {}} {}

    // The archive's own failures (a full disk, a part past 4 GiB) and what the format cannot
    // hold come out naming the file.
    void write(int fd) {
        try {
            writeArchive(fd);
        } catch (const WriteError& e) {
            fail(e.what());
        }
    }

    // The file on disk against what was written: its directory names every part with the
    // size and CRC it was given, and the local headers agree (the parts' bytes were checked as
    // they went out: every write is checked).
    void verify(const std::filesystem::path& file) const {
        int code = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!z)
            fail("the archive written cannot be read back");
        std::optional<std::string> bad;
        if (zip_get_num_entries(z, 0) != static_cast<zip_int64_t>(m_written.size()))
            bad = "the archive's directory";
        for (std::size_t i = 0; !bad && i < m_written.size(); ++i) {
            const ZipWriter::Entry& e = m_written[i];
            zip_stat_t st;
            if (zip_stat_index(z, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
                e.name != st.name || !(st.valid & ZIP_STAT_SIZE) || st.size != e.size ||
                !(st.valid & ZIP_STAT_COMP_SIZE) || st.comp_size != e.compressedSize ||
                !(st.valid & ZIP_STAT_CRC) || st.crc != e.crc)
                bad = e.name;
        }
        zip_close(z);
        if (bad)
            fail(*bad + " was not written whole");
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw Error(m_target.string() + ": cannot save: " + why);
    }

private:
    void writeArchive(int fd) {
        ZipWriter zip(fd, kDeflateLevel);
        const std::size_t sheets = m_book.sheetCount();
        std::vector<std::optional<PageLayout>> pages(sheets);
        for (std::size_t i = 1; i <= sheets; ++i) {
            const Worksheet& ws = m_book.sheet(i);
            checkSheetName(ws.name(), i);
            if (const auto& setup = ws.pageSetup()) {
                checkHeaderFooter(ws, setup->header, "header");
                checkHeaderFooter(ws, setup->footer, "footer");
                pages[i - 1] = pageLayout(ws, *setup);
            }
        }
        zip.addPart("[Content_Types].xml", contentTypes(sheets, m_parts.sharedStrings));
        zip.addPart("_rels/.rels", packageRels());
        zip.addPart("xl/_rels/workbook.xml.rels", workbookRels(sheets, m_parts.sharedStrings));
        for (std::size_t i = 1; i <= sheets; ++i) {
            zip.beginPart("xl/worksheets/sheet" + std::to_string(i) + ".xml");
            XmlStream xml([&zip](std::string_view chunk) { zip.write(chunk); });
            writeSheet(xml, m_book.sheet(i), i, i == m_book.activeIndex(), pages[i - 1], m_parts);
            xml.flush();
            zip.endPart();
        }
        zip.addPart("xl/workbook.xml", workbookXml(m_book, m_parts.names));
        if (m_parts.sharedStrings) {
            zip.beginPart("xl/sharedStrings.xml");
            XmlStream xml([&zip](std::string_view chunk) { zip.write(chunk); });
            writeSharedStrings(xml, m_parts.strings);
            xml.flush();
            zip.endPart();
        }
        zip.addPart("xl/theme/theme1.xml", officeTheme());
        zip.addPart("xl/styles.xml", m_parts.styles.xml());
        zip.addPart("docProps/core.xml", coreXml());
        zip.addPart("docProps/app.xml", appXml(m_book, m_parts.names));
        zip.finish();
        m_written = zip.entries();
    }

    [[noreturn]] void failSheet(const std::string& name, const std::string& why) const {
        fail("sheet \"" + quoteForMessage(name) + "\": " + why);
    }

    void checkSheetName(const std::string& name, std::size_t index) const {
        if (name.empty())
            failSheet(name, "a sheet needs a name");
        if (utf8Length(name) > kMaxSheetName)
            failSheet(name, "Worksheet name exceeds Excel's limit of 31 characters.");
        if (name.find_first_of("[]:*?/\\") != std::string::npos)
            failSheet(name, "Worksheet name cannot contain invalid characters: '[ ] : * ? / \\'");
        if (name.front() == '\'' || name.back() == '\'')
            failSheet(name, "Worksheet name cannot start or end with an apostrophe.");
        // Excel tells names apart without case.
        for (std::size_t i = 1; i < index; ++i)
            if (asciiLower(m_book.sheet(i).name()) == asciiLower(name))
                failSheet(name, "Worksheet name is already in use.");
    }

    void checkHeaderFooter(const Worksheet& ws, const std::string& text, const char* what) const {
        if (utf8Length(text) > kMaxHeaderFooter)
            failSheet(ws.name(), std::string("the page ") + what + " is too long");
    }

    const Workbook& m_book;
    std::filesystem::path m_target;
    BookParts m_parts;
    std::vector<ZipWriter::Entry> m_written;
};

} // namespace

void saveXlsx(const Workbook& book, const std::filesystem::path& path) {
    FileReplacement file(path);
    Writer w(book, path);
    {
        const int fd = ::open(file.temporary().c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            w.fail(std::strerror(errno));
        try {
            w.write(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            w.fail(std::strerror(errno));
    }
    w.verify(file.temporary());
    file.commit();
}

} // namespace tw::sheet
