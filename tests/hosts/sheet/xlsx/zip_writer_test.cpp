#include "common/a1.h"
#include "common/errors.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "hosts/sheet/xlsx/xml_stream.h"
#include "hosts/sheet/xlsx/zip_writer.h"
#include "support/error_of.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace tw::sheet {
namespace {

using test::errorOf;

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
        ZipWriter zip(fd, 1);
        for (const auto& [name, bytes] : parts) {
            zip.beginPart(name);
            for (std::size_t at = 0; at < bytes.size(); at += 10000)
                zip.write(std::string_view(bytes).substr(at, 10000));
            zip.endPart();
        }
        zip.finish();
        entries = zip.entries();
    }
    ASSERT_EQ(::close(fd), 0);

    int code = 0;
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
        EXPECT_TRUE(readPart(z, parts[i].first) == parts[i].second);
    }
    zip_close(z);
}

// An archive cannot be written: the cause comes out as a WriteError, whether the part was
// deflated here or on a thread of its own.
TEST(ZipWriter, AFailedWriteIsAWriteErrorWithItsCause) {
    std::mt19937 random(3);
    std::string noise(900 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    for (const bool streamedIn : {false, true}) {
        SCOPED_TRACE(streamedIn ? "streamed in" : "added whole");
        const int fd = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        std::string cause = "no WriteError";
        try {
            ZipWriter zip(fd, 1);
            if (streamedIn) {
                zip.beginPart("noise.bin");
                zip.write(noise);
                zip.endPart();
            } else {
                zip.addPart("noise.bin", noise);
            }
            zip.finish();
        } catch (const WriteError& e) {
            cause = e.what();
        }
        ::close(fd);
        EXPECT_EQ(cause, std::strerror(ENOSPC));
    }
}

// The same parts make the same archive, byte for byte, however many deflate at once, and a
// sink that cannot seek takes it whole: no header is filled in after it went out.
TEST(ZipWriter, PartsDeflatedAtOnceMakeTheArchiveOneThreadMakes) {
    std::mt19937 random(5);
    std::vector<std::pair<std::string, std::string>> parts;
    for (int p = 0; p < 6; ++p) {
        std::string bytes;
        for (std::size_t r = 0; bytes.size() < (p % 3 == 1 ? 0u : 700u * 1024 * static_cast<unsigned>(p + 1));
             ++r)
            bytes +=
                "<row r=\"" + std::to_string(r) + "\"><v>" + std::to_string(random() % 1000) + "</v></row>";
        parts.emplace_back("part" + std::to_string(p) + ".xml", bytes);
    }
    test::ScratchDir dir;
    auto archive = [&](unsigned threads) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        std::string out;
        std::thread drain([&out, reader = ends[0]] {
            char buf[65536];
            for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;)
                out.append(buf, static_cast<std::size_t>(n));
            ::close(reader);
        });
        {
            ZipWriter zip(ends[1], 1, threads);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const auto& [name, bytes] = parts[i];
                if (i == 3) {
                    zip.addPart(name, bytes);
                    continue;
                }
                zip.beginPart(name);
                for (std::size_t at = 0; at < bytes.size(); at += 65536)
                    zip.write(std::string_view(bytes).substr(at, 65536));
                zip.endPart();
            }
            zip.finish();
        }
        ::close(ends[1]);
        drain.join();
        return out;
    };
    const std::string one = archive(1);
    const auto file = dir.file("one.zip");
    std::ofstream(file, std::ios::binary) << one;
    int code = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(z, nullptr) << "libzip error " << code;
    for (const auto& [name, bytes] : parts)
        EXPECT_TRUE(readPart(z, name) == bytes) << name;
    zip_close(z);
    for (const unsigned threads : {2u, 4u, 0u})
        EXPECT_TRUE(archive(threads) == one) << threads << " threads";
}

// A save given up while parts are still deflating (a cell the format cannot hold, met on the
// next sheet) stops their threads: nothing is left running or written.
TEST(ZipWriter, GivingUpWhilePartsDeflateStopsThem) {
    std::string rows;
    for (int r = 1; rows.size() < 8 * 1024 * 1024; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"/>";
    const int fd = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(errorOf([&] {
                  ZipWriter zip(fd, 1, 2);
                  zip.beginPart("done.xml");
                  zip.write(rows);
                  zip.endPart();
                  zip.beginPart("open.xml");
                  for (std::size_t at = 0; at < rows.size(); at += 65536)
                      zip.write(std::string_view(rows).substr(at, 65536));
                  throw WriteError("given up");
              }),
              "given up");
    ::close(fd);
}

using test::FileSizeLimit;

// A save whose file stops growing anywhere, from its first byte to its last: the message names
// the file and the cause, the earlier workbook is as it was and nothing is left beside it.
TEST(ZipWriter, ASaveThatFailsAnywhereNamesTheFileAndKeepsTheEarlierOne) {
    test::ScratchDir dir;
    const auto file = dir.file("bom.xlsx");
    Workbook earlier("bom.xlsx", 1);
    earlier.sheet(1).storeValue(1, 1, Value("earlier"));
    saveXlsx(earlier, file);
    const std::string earlierBytes = test::readFileBytes(file);

    // Texts that do not compress, so that the archive leaves the writer's buffer several times.
    Workbook book("bom.xlsx", 1);
    std::mt19937 gen(11);
    for (std::size_t r = 1; r <= 40000; ++r)
        book.sheet(1).storeValue(r, 1, Value("R" + std::to_string(r) + " " + std::to_string(gen())));
    const auto probe = dir.file("probe.xlsx");
    saveXlsx(book, probe);
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(probe));
    std::filesystem::remove(probe);
    ASSERT_GT(size, 2u * 256 * 1024);

    // The save time in the document properties may make a later save deflate a byte or two
    // shorter or longer than the probe: the last limits stay inside the 22-byte end record.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{30}, size / 2, size - 30, size - 12}) {
        SCOPED_TRACE("the file stops at " + std::to_string(limit) + " of " + std::to_string(size) + " bytes");
        std::string msg;
        {
            const FileSizeLimit stop(limit);
            msg = errorOf([&] { saveXlsx(book, file); });
        }
        EXPECT_EQ(msg, file.string() + ": cannot save: " + std::strerror(EFBIG));
        EXPECT_TRUE(test::readFileBytes(file) == earlierBytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
    // Room for the whole file: the limits above stopped the archive itself.
    const FileSizeLimit room(size + 1024);
    saveXlsx(book, file);
    EXPECT_EQ(openXlsx(file)->sheet(1).storedRows(), 40000u);
}

std::string streamed(const std::function<void(XmlStream&)>& write) {
    std::string out;
    XmlStream xml([&](std::string_view chunk) { out.append(chunk); }, 16);
    write(xml);
    xml.flush();
    return out;
}

// Numbers as printf's "%.16G" gives them, the form the workbooks have always held.
TEST(XmlStream, NumbersAsPrintfWritesThem) {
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
    EXPECT_EQ(streamed([](XmlStream& s) { s.attr("0.00\"x\"&<>"); }), "0.00&quot;x&quot;&amp;&lt;&gt;");
    // Long texts go out in chunks and come back whole.
    const std::string longText(100, '&');
    std::string want;
    for (int i = 0; i < 100; ++i)
        want += "&amp;";
    EXPECT_EQ(streamed([&](XmlStream& s) { s.text(longText); }), want);
    for (const CellRef c : {CellRef{1, 1}, CellRef{9, 26}, CellRef{10, 27}, CellRef{77, 702}, CellRef{5, 703},
                            CellRef{kMaxRows, kMaxCols}})
        EXPECT_EQ(streamed([&](XmlStream& s) { s.cell(c.row, c.col); }), cellAddress(c));
}

} // namespace
} // namespace tw::sheet
