#include "common/file_replace.h"

#include "common/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <random>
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

// A name of 12 bytes in folder that nothing has; make creates it and returns false while the
// name is taken (errno EEXIST) or it cannot.
template <class Make> fs::path freshName(const fs::path& folder, Make&& make) {
    std::random_device seed;
    std::mt19937 gen(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, ".tw-%08x", static_cast<unsigned>(gen()));
        const fs::path p = folder / name;
        if (make(p))
            return p;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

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
    m_temporary = freshName(folder, [this](const fs::path& p) {
        m_fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return m_fd >= 0;
    });
    if (m_temporary.empty())
        fail("cannot write in " + folder.string() + ": " + causeOf(errno));
}

FileReplacement::~FileReplacement() {
    if (m_committed)
        return;
    closeFile();
    ::unlink(m_temporary.c_str());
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
    // A writer that opened the temporary by name has written it; reopen to flush it.
    if (m_fd < 0)
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0)
        fail(causeOf(errno));
    if (m_existed) {
        // The owner where the process may change it (root may); the permissions always.
        if (::fchown(m_fd, m_uid, m_gid) != 0)
            (void)::fchown(m_fd, static_cast<uid_t>(-1), m_gid);
        if (::fchmod(m_fd, m_mode) != 0)
            fail(causeOf(errno));
    }
    if (::fsync(m_fd) != 0)
        fail(causeOf(errno));
    if (!closeFile())
        fail(causeOf(errno));
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail(causeOf(errno));
    m_committed = true;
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
    // failed rename can be undone.
    std::vector<fs::path> kept(written.size());
    std::vector<bool> existed(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const fs::path& target = written[i]->target();
        existed[i] = ::access(target.c_str(), F_OK) == 0;
        if (!existed[i])
            continue;
        kept[i] = freshName(folderOf(target), [&target](const fs::path& p) {
            if (::link(target.c_str(), p.c_str()) == 0)
                return true;
            std::error_code ec;
            if (errno != EEXIST && fs::copy_file(target, p, ec))
                return true;
            errno = ec == std::errc::file_exists || errno == EEXIST ? EEXIST : EIO;
            return false;
        });
        if (kept[i].empty()) {
            const int err = errno;
            for (const auto& k : kept)
                if (!k.empty())
                    ::unlink(k.c_str());
            written[i]->fail("the old file cannot be kept while the new ones are put in place: " +
                             causeOf(err));
        }
    }
    auto dropKept = [&kept] {
        for (const auto& k : kept)
            if (!k.empty())
                ::unlink(k.c_str());
    };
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
