/*
 * Checks the two layers that put a workbook on disk: the zip writer, by reading its archive back
 * with libzip, and the XML stream, by comparing its text with what printf and cellAddress give.
 * The zip tests open a descriptor themselves, lend it to a writer whose callback throws the reason
 * for a failure, and close it once the writer is gone. The stream tests go through one helper that
 * gathers the chunks into a string.
 */
#include "common/a1.h"
#include "common/errors.h"
#include "hosts/sheet/xml_stream.h"
#include "hosts/sheet/zip_writer.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>

namespace tw::sheet {
namespace {

using test::errorOf;

// Reads until zip_fread gives 0 or less instead of relying on the stated size. A part that cannot
// be opened comes back as a marker that equals none of the written contents, so the comparison
// fails.
std::string readPart(zip_t* z, const std::string& name) {
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f)
        return "<missing>";
    std::string out;
    char buf[65536];
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    zip_fclose(f);
    return out;
}

// Parts small and large, in one piece and in many: a large part's header has left the buffer
// when its sizes are known, a small one's has not; an empty part deflates to almost nothing.
TEST(ZipWriter, PartsReadBackWithTheDirectoryTheWriterKept) {
    // The fixed seed gives the same bytes on every run. Random bytes hardly deflate, so this part
    // stays large in the archive, while the repetitive rows below shrink greatly.
    std::mt19937 random(7);
    std::string noise(900 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::string rows;
    for (int r = 1; rows.size() < 3 * 1024 * 1024; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 7) + "</v></c></row>";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml", "<Types/>"}, {"empty.xml", ""},    {"xl/noise.bin", noise},
        {"xl/worksheets/sheet1.xml", rows},  {"tail.xml", "<t/>"},
    };
    test::ScratchDir dir;
    const auto file = dir.file("parts.zip");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<ZipWriter::Entry> entries;
    {
        ZipWriter zip(fd, 1, [](const std::string& why) { throw std::runtime_error(why); });
        for (const auto& [name, bytes] : parts) {
            zip.beginPart(name);
            // The 921600 bytes of noise go in as 93 writes, the last of 1600 bytes; the empty part
            // gets no write at all, only its begin and end.
            for (std::size_t at = 0; at < bytes.size(); at += 10000)
                zip.write(std::string_view(bytes).substr(at, 10000));
            zip.endPart();
        }
        zip.finish();
        // Taken after finish() into a vector that outlives the writer, for comparison with what
        // libzip reads.
        entries = zip.entries();
    }
    ASSERT_EQ(::close(fd), 0);

    int code = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive that contradicts
    // itself fails to open here.
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(z, nullptr) << "libzip error " << code;
    ASSERT_EQ(zip_get_num_entries(z, 0), static_cast<zip_int64_t>(parts.size()));
    ASSERT_EQ(entries.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].first);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
        EXPECT_EQ(st.name, parts[i].first);
        EXPECT_EQ(st.size, parts[i].second.size());
        EXPECT_EQ(st.crc, entries[i].crc);
        EXPECT_EQ(st.comp_size, entries[i].compressedSize);
        // A plain comparison, because EXPECT_EQ would print megabytes of content on a mismatch.
        EXPECT_TRUE(readPart(z, parts[i].first) == parts[i].second);
    }
    zip_close(z);
}

// /dev/full opens normally but refuses each write with ENOSPC. Repeated letters deflate to very
// little, so the failure may surface as late as finish(), which therefore belongs inside the
// lambda.
TEST(ZipWriter, AFailedWriteGivesItsCause) {
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    const std::string msg = errorOf([&] {
        ZipWriter zip(fd, 1, [](const std::string& why) { throw Error(why); });
        zip.addPart("a.xml", std::string(1024 * 1024, 'a'));
        zip.finish();
    });
    ::close(fd);
    EXPECT_EQ(msg, std::strerror(ENOSPC));
}

// The flush after the callback brings out whatever the stream still holds; without it the end of
// the text could be absent.
std::string streamed(const std::function<void(XmlStream&)>& write) {
    std::string out;
    XmlStream xml([&](std::string_view chunk) { out.append(chunk); }, 16);
    write(xml);
    xml.flush();
    return out;
}

// Numbers as printf's "%.16G" gives them, the form the workbooks have always held.
TEST(XmlStream, NumbersAsPrintfWritesThem) {
    // The values sit around the limits of the format: 1e15 is written out in full but 1e16 becomes
    // 1E+16, 0.000123 stays decimal but -1.5e-7 becomes -1.5E-07, and negative zero keeps its
    // sign. The last one has no exact double and is held as 9007199254740992.
    const double cases[] = {0,
                            -0.0,
                            1,
                            -1,
                            6,
                            10,
                            0.1,
                            -0.5,
                            2.5,
                            1.0 / 3,
                            1e15,
                            1e16,
                            1e20,
                            -1.5e-7,
                            1e-300,
                            123456789012345.0,
                            123456789012345678.0,
                            0.000123,
                            5e-324,
                            1.7976931348623157e308,
                            9007199254740993.0};
    for (const double x : cases) {
        char want[64];
        std::snprintf(want, sizeof want, "%.16G", x);
        EXPECT_EQ(streamed([&](XmlStream& s) { s.number(x); }), want) << want;
    }
}

TEST(XmlStream, EscapesTextAndAttributesAndNamesCells) {
    EXPECT_EQ(streamed([](XmlStream& s) { s.text("a<b & \"c\" >d'"); }), "a&lt;b &amp; \"c\" &gt;d'");
    // Attributes need the double quote escaped as well, which text leaves alone.
    EXPECT_EQ(streamed([](XmlStream& s) { s.attr("0.00\"x\"&<>"); }), "0.00&quot;x&quot;&amp;&lt;&gt;");
    // Long texts go out in chunks and come back whole.
    const std::string longText(100, '&');
    std::string want;
    for (int i = 0; i < 100; ++i)
        want += "&amp;";
    EXPECT_EQ(streamed([&](XmlStream& s) { s.text(longText); }), want);
    // The columns straddle each change in the number of letters: 26 is Z and 27 is AA, 702 is ZZ
    // and 703 is AAA, followed by the last cell allowed.
    for (const CellRef c : {CellRef{1, 1}, CellRef{9, 26}, CellRef{10, 27}, CellRef{77, 702}, CellRef{5, 703},
                            CellRef{kMaxRows, kMaxCols}})
        EXPECT_EQ(streamed([&](XmlStream& s) { s.cell(c.row, c.col); }), cellAddress(c));
}

} // namespace
} // namespace tw::sheet
