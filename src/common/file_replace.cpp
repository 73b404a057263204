#include "common/file_replace.h"

#include "common/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string causeOf(int err) {
    return std::strerror(err);
}

// The file a chain of symbolic links ends at; the path itself when it is no link.
fs::path throughLinks(fs::path p) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p;
}

fs::path folderOf(const fs::path& p) {
    return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// A name beginning with prefix in folder that nothing has; make creates it and returns false
// while the name is taken (errno EEXIST) or it cannot.
template <class Make> fs::path freshName(const fs::path& folder, const std::string& prefix, Make&& make) {
    std::random_device seed;
    std::mt19937 gen(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char random[16];
        std::snprintf(random, sizeof random, "%08x", static_cast<unsigned>(gen()));
        const fs::path p = folder / (prefix + random);
        if (make(p))
            return p;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 8 || name.substr(0, prefix.size()) != prefix)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// An exclusive lock on the whole file, for as long as this open file stays open. False when a
// file system that has no locks refuses it.
bool lockWhole(int fd) {
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return rc == 0;
}

// Files held open, and so locked, until the replacement ends however it ends.
class HeldFiles final {
public:
    HeldFiles() = default;
    ~HeldFiles() {
        for (const int fd : m_fds)
            ::close(fd);
    }
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;

    // Locks the file at p where it can without waiting: a file that another open file has
    // locked (the same file under two names, or another save of it) is in use already.
    void lock(const fs::path& p) {
        int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        m_fds.push_back(fd);
        (void)::flock(fd, LOCK_EX | LOCK_NB);
    }

private:
    std::vector<int> m_fds;
};

// Untouched this long, and unlocked, a temporary file is taken for one a killed save left. A
// live save writes on and holds its lock; the time covers a network disk whose locks other
// machines do not see.
constexpr std::time_t kStaleSeconds = 10 * 60;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files in folder that a save of the same target left when it was
// killed: named with prefix, a plain file of this user, untouched a while, and locked by no one.
void removeStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (!isTemporaryName(p.filename().native(), prefix))
            continue;
        struct stat seen {};
        if (::lstat(p.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid() ||
            now - seen.st_mtime < kStaleSeconds)
            continue;
        int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && sameFile(held, seen) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(p.c_str(), &named) == 0 && sameFile(named, held))
            ::unlink(p.c_str());
        ::close(fd);
    }
}

// Permissions that give the temporary file's group no more than the target gives others, for
// when the file cannot be given the target's group.
unsigned withoutGroupBeyondOthers(unsigned mode) {
    const unsigned group = mode & 070 & ((mode & 07) << 3);
    return (mode & ~070u) | group;
}

} // namespace

std::string temporaryPrefix(const fs::path& target) {
    std::uint32_t h = 2166136261u; // FNV-1a
    const std::string name = target.filename().native();
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, ".tw-%08x-", static_cast<unsigned>(h));
    return prefix;
}

SignalHold::SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &held, &m_old);
}

SignalHold::~SignalHold() {
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}

FileReplacement::FileReplacement(const fs::path& target) : m_given(target), m_target(throughLinks(target)) {
    const fs::path folder = folderOf(m_target);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        fail("the folder " + folder.string() + " does not exist");
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            fail("a folder has that name");
        if (!S_ISREG(st.st_mode))
            fail("it is not a plain file");
        // Marked read-only by its owner: refused also for root, whom access() lets write anything.
        const bool ownerCannotWrite = (st.st_mode & S_IWUSR) == 0;
        if (ownerCannotWrite || ::access(m_target.c_str(), W_OK) != 0)
            fail("the file is read-only");
        m_existed = true;
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    }
    const std::string prefix = temporaryPrefix(m_target);
    removeStaleTemporaries(folder, prefix);
    // Readable by the owner alone until it has the target's owner and permissions.
    const mode_t createMode = m_existed ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = freshName(folder, prefix, [this, createMode](const fs::path& p) {
            m_fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
            return m_fd >= 0;
        });
        if (m_temporary.empty())
            fail("cannot write in " + folder.string() + ": " + causeOf(errno));
        // Another save's sweep may have taken the new file for a stale one before it was locked.
        struct stat made {};
        if (lockWhole(m_fd) && ::fstat(m_fd, &made) == 0 && made.st_nlink == 0)
            closeFile();
    }
    if (m_fd < 0)
        fail("cannot write in " + folder.string() + ": " + causeOf(EEXIST));
    if (m_existed)
        carryOwner();
}

void FileReplacement::carryOwner() noexcept {
    // The owner where the process may change it (root may), else the group where it may.
    const bool groupCarried =
        ::fchown(m_fd, m_uid, m_gid) == 0 || ::fchown(m_fd, static_cast<uid_t>(-1), m_gid) == 0;
    if (!groupCarried)
        m_mode = withoutGroupBeyondOthers(m_mode);
    // The special bits wait for the commit: a write by another user than the owner drops them.
    (void)::fchmod(m_fd, m_mode & 0777);
}

FileReplacement::~FileReplacement() {
    if (m_committed)
        return;
    // Removed while still locked, so no sweep can take the name meanwhile.
    ::unlink(m_temporary.c_str());
    closeFile();
}

void FileReplacement::fail(const std::string& why) const {
    throw Error(m_given.string() + ": cannot save: " + why);
}

bool FileReplacement::closeFile() noexcept {
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

void FileReplacement::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(causeOf(n < 0 ? errno : ENOSPC));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void FileReplacement::commit() {
    if (m_existed && ::fchmod(m_fd, m_mode) != 0)
        fail(causeOf(errno));
    if (::fsync(m_fd) != 0)
        fail(causeOf(errno));
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail(causeOf(errno));
    m_committed = true;
    // Closed, and so unlocked, only once it is no temporary file any more. Its bytes reached the
    // disk with fsync, so a late error of close changes nothing.
    closeFile();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

void replaceFile(const fs::path& target, std::string_view bytes) {
    FileReplacement file(target);
    file.write(bytes);
    file.commit();
}

void replaceFiles(const std::vector<std::pair<fs::path, std::string>>& files) {
    const SignalHold hold; // outlives every replacement below
    std::vector<std::unique_ptr<FileReplacement>> written;
    for (const auto& [path, bytes] : files) {
        written.push_back(std::make_unique<FileReplacement>(path));
        written.back()->write(bytes);
    }
    // A second name for each old file (a copy where the disk has no hard links), so that a
    // failed rename can be undone. It is named and locked as a temporary file of its target, so
    // that a sweep leaves it alone while this save lives and removes it if the save is killed.
    HeldFiles locks; // released after the kept names are gone
    std::vector<fs::path> kept(written.size());
    std::vector<bool> existed(written.size());
    auto dropKept = [&kept] {
        for (const auto& k : kept)
            if (!k.empty())
                ::unlink(k.c_str());
    };
    for (std::size_t i = 0; i < written.size(); ++i) {
        const fs::path& target = written[i]->target();
        existed[i] = ::access(target.c_str(), F_OK) == 0;
        if (!existed[i])
            continue;
        // A hard link shares the old file's lock; a copy gets its own.
        locks.lock(target);
        kept[i] = freshName(folderOf(target), temporaryPrefix(target), [&target, &locks](const fs::path& p) {
            if (::link(target.c_str(), p.c_str()) == 0)
                return true;
            std::error_code ec;
            if (errno != EEXIST && fs::copy_file(target, p, ec)) {
                locks.lock(p);
                return true;
            }
            errno = ec == std::errc::file_exists || errno == EEXIST ? EEXIST : EIO;
            return false;
        });
        if (kept[i].empty()) {
            const int err = errno;
            dropKept();
            written[i]->fail("the old file cannot be kept while the new ones are put in place: " +
                             causeOf(err));
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        try {
            written[i]->commit();
        } catch (...) {
            for (std::size_t j = 0; j < i; ++j) {
                const fs::path& target = written[j]->target();
                if (!existed[j])
                    ::unlink(target.c_str());
                else if (::rename(kept[j].c_str(), target.c_str()) == 0)
                    kept[j].clear();
            }
            dropKept();
            throw;
        }
    }
    dropKept();
}

} // namespace tw
