// Hostile workbooks within the reader's size bounds: a part twice in the archive, and small files
// that would expand to far more than they hold.
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "hosts/sheet/xlsx/xlsx_books.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tw::sheet {
namespace {

using test::kMain;
using test::LongPart;
using test::oneSheetBook;
using test::sheetWith;

// Two entries of one name make the part the reader takes and the one spreadsheets show two
// different sheets: the file is refused, naming the part.
TEST(XlsxHostile, APartTwiceInTheArchiveIsRefused) {
    struct Case {
        const char* fixture;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"xlsx_sheet_part_twice.xlsx", ": xl/worksheets/sheet1.xml: is in the archive twice"},
        {"xlsx_sheet_part_in_other_case_first.xlsx",
         ": xl/worksheets/sheet1.xml: is in the archive twice, also as \"XL/Worksheets/Sheet1.xml\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto file = std::filesystem::path(TALLOWIN_TEST_DATA) / c.fixture;
        const std::string msg = test::errorOf([&] { openXlsx(file); });
        EXPECT_EQ(msg.rfind(file.string() + c.phrase, 0), 0u) << msg;
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct MeasuredRun {
    int exitCode = -1;
    long peakKiB = 0; // the child's largest resident set
    std::string out;
};

// What this process holds resident now.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the command line program and measures the memory it took at its peak; under the address
// sanitizer, without the freed memory it holds back. The child is started from this process's
// memory, and its peak counts from this process's high-water mark, so that mark is first brought
// down to what is resident now.
MeasuredRun runMeasured(const std::vector<std::string>& args, const test::ScratchDir& dir) {
    const auto out = dir.file("out.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> all{TALLOWIN_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ASAN_OPTIONS="))
            env.emplace_back(*e);
    if (kSanitized) {
        const char* given = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (given ? given : "") +
                      ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
    }
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    MeasuredRun r;
    std::ofstream("/proc/self/clear_refs") << "5";
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TALLOWIN_CLI, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return r;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    r.peakKiB = usage.ru_maxrss;
    r.out = test::readFileBytes(out);
    return r;
}

// Small files that hold little and would each take a gigabyte or more kept as they are listed:
// millions of cell formats the cells do not use, millions of empty shared strings, cells at the
// sheet's last column. What the program takes follows what they hold.
TEST(XlsxHostile, SmallWorkbooksTakeMemoryAsWhatTheyHold) {
    const std::string cells =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="4999999"><v>2</v></c></row>)";
    const std::string tables =
        "<styleSheet " + kMain +
        "><fonts><font/></fonts><fills><fill/></fills><borders><border/></borders><cellXfs>";
    std::string farApart;
    for (int r = 1; r <= 3890; ++r)
        farApart +=
            "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>1</v></c></row>";
    struct Case {
        const char* what;
        test::Parts parts;
        std::vector<LongPart> longParts;
        int exitCode;
        std::string phrase;
    };
    const std::vector<Case> cases{
        {"5 million cell formats",
         oneSheetBook(sheetWith(cells), "<sst " + kMain + "><si><t>a</t></si></sst>"),
         {{"xl/styles.xml", tables, R"(<xf fontId="0"/>)", 5'000'000, "</cellXfs></styleSheet>"}},
         0,
         "saved"},
        {"24 million empty shared strings",
         oneSheetBook(sheetWith(
             R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>24000000</v></c></row>)")),
         {{"xl/sharedStrings.xml", "<sst " + kMain + "><si><t>a</t></si>", "<si/>", 24'000'000, "</sst>"}},
         0,
         "saved"},
        {"a cell at the last column in 3,890 rows",
         oneSheetBook(sheetWith(farApart)),
         {},
         1,
         "xl/worksheets/sheet1.xml: its cells lie too far apart"},
    };
    // Far above what the program needs for them (the sanitizer's shadow and red zones
    // besides), far below what they took kept as listed.
    constexpr long kBoundKiB = (kSanitized ? 256 : 160) << 10;
    test::ScratchDir dir;
    const auto file = dir.file("hostile.xlsx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeZip(file, c.parts, c.longParts);
        // The peak measured is the child's or what this process holds, the larger.
        if (residentKiB() >= kBoundKiB)
            GTEST_SKIP() << "this process holds " << residentKiB() << " KiB itself, which its child's peak "
                         << "would count: run the test in a process of its own, as ctest does";
        const MeasuredRun r = runMeasured(
            {"format-bom", "--workbook", file.string(), "-o", dir.file("out.xlsx").string()}, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.phrase), std::string::npos) << r.out;
        EXPECT_LT(r.peakKiB, kBoundKiB) << r.out;
    }
}

} // namespace
} // namespace tw::sheet
