// Replacing the user's files: what carries over from the old file, what is refused, and that a
// failure or a signal leaves the old file whole with nothing beside it.

#include "common/errors.h"
#include "common/file_replace.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/error_of.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw {
namespace {

using test::errorOf;

namespace fs = std::filesystem;

std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Files may grow to `bytes` while it lives: a write past that fails with EFBIG, as a full disk
// fails with ENOSPC.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = m_old;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Texts that do not compress, so the saved workbook grows with the rows.
sheet::Workbook bookOfSize(std::size_t rows) {
    sheet::Workbook book("big.xlsx", 1);
    std::mt19937 gen(7);
    for (std::size_t r = 1; r <= rows; ++r)
        book.sheet(1).storeValue(r, 1, Value("R" + std::to_string(r) + " " + std::to_string(gen())));
    return book;
}

// Both ways of replacing a user's file: bytes, and a workbook through the workbook engine.
struct Saver {
    const char* name;
    std::function<void(const fs::path&, std::size_t)> save; // the new file, of about n kB
    std::function<bool(const fs::path&, std::size_t)> whole;
};

const Saver kSavers[] = {
    {"bytes", [](const fs::path& p, std::size_t kb) { replaceFile(p, std::string(kb * 1024, 'n')); },
     [](const fs::path& p, std::size_t kb) { return test::readFileBytes(p) == std::string(kb * 1024, 'n'); }},
    {"workbook", [](const fs::path& p, std::size_t kb) { sheet::saveXlsx(bookOfSize(kb * 40), p); },
     [](const fs::path& p, std::size_t kb) { return sheet::openXlsx(p)->sheet(1).storedRows() == kb * 40; }},
};

TEST(FileReplace, ReplacingKeepsPermissionsAndWritesThroughLinks) {
    for (const Saver& s : kSavers) {
        SCOPED_TRACE(s.name);
        test::ScratchDir dir;
        const auto kept = dir.write("kept.out", "old");
        fs::permissions(kept, fs::perms(0640));
        s.save(kept, 1);
        EXPECT_EQ(modeOf(kept), 0640u);

        const auto real = dir.write("real.out", "old");
        fs::permissions(real, fs::perms(0604));
        fs::create_symlink("real.out", dir.file("link.out"));
        s.save(dir.file("link.out"), 1);
        EXPECT_TRUE(fs::is_symlink(dir.file("link.out")));
        EXPECT_NE(test::readFileBytes(real), "old");
        EXPECT_EQ(modeOf(real), 0604u);

        // The longest name a folder takes still fits: the temporary name is short.
        const auto longest = dir.file(std::string(251, 'b') + ".out");
        s.save(longest, 1);
        EXPECT_TRUE(fs::exists(longest));
        EXPECT_EQ(entries(dir.path()), 4u) << "a temporary file was left";
    }
}

// Read-only as its owner marked it, whoever saves: root, who may write anything, too.
TEST(FileReplace, ReadOnlyFileIsRefusedAndKept) {
    for (const bool otherOwner : {false, true})
        for (const Saver& s : kSavers) {
            SCOPED_TRACE(std::string(s.name) + (otherOwner ? ", another user's file" : ""));
            test::ScratchDir dir;
            const auto locked = dir.write("locked.out", "old");
            if (otherOwner &&
                (::geteuid() != 0 || ::chown(locked.c_str(), 65534, static_cast<gid_t>(-1)) != 0))
                continue; // only root can give a file away
            fs::permissions(locked, fs::perms(0444));
            const std::string msg = errorOf([&] { s.save(locked, 1); });
            EXPECT_NE(msg.find(locked.string()), std::string::npos) << msg;
            EXPECT_NE(msg.find("read-only"), std::string::npos) << msg;
            EXPECT_TRUE(test::readFileBytes(locked) == "old");
            EXPECT_EQ(entries(dir.path()), 1u);
        }
}

TEST(FileReplace, FailedWriteSaysTheCauseAndKeepsTheOldFile) {
    for (const Saver& s : kSavers) {
        SCOPED_TRACE(s.name);
        test::ScratchDir dir;
        const auto file = dir.write("bom.out", "old");
        std::string msg;
        {
            const FileSizeLimit limit(16 * 1024);
            msg = errorOf([&] { s.save(file, 400); });
        }
        EXPECT_NE(msg.find(file.string() + ": cannot save: "), std::string::npos) << msg;
        EXPECT_NE(msg.find(std::strerror(EFBIG)), std::string::npos) << msg;
        EXPECT_EQ(msg.find("Success"), std::string::npos) << msg;
        EXPECT_TRUE(test::readFileBytes(file) == "old");
        EXPECT_EQ(entries(dir.path()), 1u) << "a temporary file was left";
    }
}

// The workbook engine prints "[ERROR]" lines of its own when the archive fails this early; the
// message names the file and the cause, and nothing else reaches the terminal.
TEST(FileReplace, AFailedWorkbookSavePrintsNothingBesideItsMessage) {
    test::ScratchDir dir;
    const auto file = dir.file("bom.xlsx");
    std::string msg;
    testing::internal::CaptureStderr();
    {
        const FileSizeLimit limit(4 * 1024);
        msg = errorOf([&] { sheet::saveXlsx(bookOfSize(16000), file); });
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(msg.find(file.string() + ": cannot save: "), std::string::npos) << msg;
    EXPECT_FALSE(fs::exists(file));
}

TEST(FileReplace, FilesReplacedTogetherStayOldWhenOneFails) {
    test::ScratchDir dir;
    const auto text = dir.write("report.txt", "old text");
    const auto csv = dir.write("report.csv", "old csv");
    {
        const FileSizeLimit limit(16 * 1024);
        const std::string msg = errorOf([&] {
            replaceFiles({{text, std::string(100, 't')}, {csv, std::string(64 * 1024, 'c')}});
        });
        EXPECT_NE(msg.find("report.csv"), std::string::npos) << msg;
    }
    EXPECT_EQ(test::readFileBytes(text), "old text");
    EXPECT_EQ(test::readFileBytes(csv), "old csv");
    EXPECT_EQ(entries(dir.path()), 2u);

    fs::permissions(csv, fs::perms(0444));
    EXPECT_THROW(replaceFiles({{text, "new text"}, {csv, "new csv"}}), Error);
    EXPECT_EQ(test::readFileBytes(text), "old text");

    fs::permissions(csv, fs::perms(0644));
    replaceFiles({{text, "new text"}, {csv, "new csv"}, {dir.file("new.txt"), "added"}});
    EXPECT_EQ(test::readFileBytes(text), "new text");
    EXPECT_EQ(test::readFileBytes(csv), "new csv");
    EXPECT_EQ(entries(dir.path()), 3u);
}

// A process that saves again and again until a signal stops it: the file it leaves is whole,
// old or new, and no temporary file is beside it.
TEST(FileReplace, SignalDuringASaveLeavesNoTemporaryFile) {
    for (const int sig : {SIGTERM, SIGINT}) {
        for (const Saver& s : kSavers) {
            SCOPED_TRACE(std::string(s.name) + " " + strsignal(sig));
            test::ScratchDir dir;
            const auto file = dir.file("bom.out");
            s.save(file, 1000);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::signal(sig, SIG_DFL);
                for (;;)
                    s.save(file, 1000);
            }
            ::usleep(150 * 1000);
            ::kill(child, sig);
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            EXPECT_EQ(entries(dir.path()), 1u) << "a temporary file was left";
            EXPECT_TRUE(s.whole(file, 1000));
        }
    }
}

} // namespace
} // namespace tw
