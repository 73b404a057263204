// Replacing the user's files: what carries over from the old file, what is refused, and that a
// failure or a signal leaves the old file whole with nothing beside it.

#include "cli/exit_codes.h"
#include "common/errors.h"
#include "common/file_replace.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/xlsx.h"
#include "support/error_of.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// The temporary files in folder, ours by their name.
std::vector<fs::path> temporaries(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".tw-", 0) == 0)
            out.push_back(e.path());
    return out;
}

// As a file looks that nothing has touched for an hour.
void ageByAnHour(const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

using test::FileSizeLimit;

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

// Only the owner may read a private file's new bytes while they are written; a new file gets
// the permissions the umask gives any new file.
TEST(FileReplace, TheTemporaryFileLetsNoOneReadMoreThanTheTarget) {
    struct Case {
        const char* what;
        std::optional<unsigned> target; // none: a new file
        mode_t umask;
        unsigned temporary; // its permissions while written
        unsigned after;
    };
    const Case cases[] = {
        {"a private file", 0600u, 022, 0600, 0600},
        {"a file its group reads", 0640u, 022, 0640, 0640},
        {"a file others read but not its group", 0604u, 022, 0604, 0604},
        {"a file anyone may write", 0666u, 022, 0666, 0666},
        {"a new file", std::nullopt, 022, 0644, 0644},
        {"a new file under a private umask", std::nullopt, 077, 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        const auto file = dir.file("bom.out");
        if (c.target) {
            dir.write("bom.out", "old");
            fs::permissions(file, fs::perms(*c.target));
        }
        const mode_t old = ::umask(c.umask);
        {
            FileReplacement r(file);
            EXPECT_EQ(modeOf(r.temporary()), c.temporary);
            r.write("new");
            r.commit();
        }
        ::umask(old);
        EXPECT_EQ(modeOf(file), c.after);
        EXPECT_EQ(test::readFileBytes(file), "new");
    }
}

// kill -9 cannot be held back: the save it stops leaves its temporary file, which shows no more
// than the private target did, and which a later save of that target removes once it is stale.
TEST(FileReplace, ATemporaryFileAKilledSaveLeftIsPrivateAndALaterSaveRemovesIt) {
    for (const Saver& s : kSavers) {
        SCOPED_TRACE(s.name);
        test::ScratchDir dir;
        const auto file = dir.file("bom.out");
        s.save(file, 1000);
        fs::permissions(file, fs::perms(0600));
        std::vector<fs::path> left;
        for (int attempt = 0; attempt < 20 && left.empty(); ++attempt) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (;;)
                    s.save(file, 1000);
            }
            // Killed once it is inside a save; a kill between two saves leaves nothing, and is tried again.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (temporaries(dir.path()).empty() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            left = temporaries(dir.path());
        }
        ASSERT_EQ(left.size(), 1u) << "no save was killed midway";
        EXPECT_EQ(modeOf(left[0]) & ~0600u, 0u) << std::oct << modeOf(left[0]);
        EXPECT_TRUE(s.whole(file, 1000));
        EXPECT_EQ(modeOf(file), 0600u);

        // Just left, it may still be a save's on another machine that shares the folder.
        s.save(file, 2);
        EXPECT_TRUE(fs::exists(left[0]));
        ageByAnHour(left[0]);
        s.save(file, 3);
        EXPECT_TRUE(temporaries(dir.path()).empty());
        EXPECT_TRUE(s.whole(file, 3));
    }
}

// A save removes a stale temporary file of its own target, a plain file of the same user whose
// save is gone, and nothing else: not one a live save holds, not another target's, nor anything
// that merely looks like one.
TEST(FileReplace, ASaveRemovesOnlyStaleTemporaryFilesOfItsTarget) {
    test::ScratchDir dir;
    const auto file = dir.write("bom.out", "old");
    const std::string prefix = temporaryPrefix(file);
    ASSERT_EQ(prefix.rfind(".tw-", 0), 0u);
    EXPECT_NE(temporaryPrefix(dir.file("other.out")), prefix);

    FileReplacement live(file);
    live.write("live");
    ageByAnHour(live.temporary());
    const auto stale = dir.write(prefix + "0badf00d", "stale");
    ageByAnHour(stale);
    const auto precious = dir.write("precious.txt", "keep");
    ageByAnHour(precious);
    fs::create_directory(dir.file(prefix + "22222222"));
    fs::create_symlink(precious, dir.file(prefix + "11111111"));
    struct LookAlike {
        const char* what;
        fs::path path;
    };
    std::vector<LookAlike> kept{
        {"another target's", dir.write(temporaryPrefix(dir.file("other.out")) + "0badf00d", "x")},
        {"a name we never give", dir.write(prefix + "0BADF00D", "x")},
        {"a name one digit short", dir.write(prefix + "0badf00", "x")},
        {"a name without a target", dir.write(".tw-0badf00d", "x")},
        {"a folder", dir.file(prefix + "22222222")},
        {"a link to a file of an hour ago", dir.file(prefix + "11111111")},
    };
    for (const auto& k : kept)
        if (!fs::is_symlink(k.path))
            ageByAnHour(k.path);
    kept.push_back({"one touched a moment ago", dir.write(prefix + "33333333", "x")});
    if (::geteuid() == 0) {
        const auto theirs = dir.write(prefix + "44444444", "x");
        if (::chown(theirs.c_str(), 65534, 65534) == 0) {
            ageByAnHour(theirs);
            kept.push_back({"another user's", theirs});
        }
    }

    replaceFile(file, "new");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live.temporary())) << "a live save's temporary file was removed";
    for (const auto& k : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(k.path))) << k.what;
    EXPECT_EQ(test::readFileBytes(precious), "keep");
    EXPECT_EQ(test::readFileBytes(file), "new");
    live.commit();
    EXPECT_EQ(test::readFileBytes(file), "live");
}

// The real program under `ulimit -f`: the file size signal would kill it without a word and
// leave its temporary file; it says why the save failed and keeps the earlier workbook.
TEST(FileReplace, TallowinCliUnderAFileSizeLimitSaysSoAndKeepsTheEarlierFile) {
    test::ScratchDir dir;
    const auto out = dir.file("bom.xlsx");
    const std::vector<std::string> call{
        "create-bom", "--software", "Protel99se", "--netlist", std::string(TALLOWIN_EXAMPLES) + "/board.net",
        "-o",         out.string()};
    const auto first = test::runProcess(TALLOWIN_CLI, call);
    ASSERT_EQ(first.exitCode, cli::kExitDone) << first.out;
    const std::string earlier = test::readFileBytes(out);
    ASSERT_GT(earlier.size(), 4096u);

    std::vector<std::string> limited{"-c", "ulimit -f 4; exec \"$0\" \"$@\"", TALLOWIN_CLI};
    limited.insert(limited.end(), call.begin(), call.end());
    const auto r = test::runProcess("/bin/bash", limited);
    EXPECT_EQ(r.exitCode, cli::kExitStopped) << r.out;
    EXPECT_NE(r.stdErr.find(out.string() + ": cannot save: " + std::strerror(EFBIG)), std::string::npos)
        << r.out;
    EXPECT_TRUE(test::readFileBytes(out) == earlier);
    EXPECT_EQ(entries(dir.path()), 1u) << "a temporary file was left";
}

} // namespace
} // namespace tw
