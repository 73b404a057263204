#pragma once
// Replacing a user's file whole or not at all: the new bytes go to a temporary file beside the
// target, with a short name so that a long target name still fits, which is renamed over it.

#include <filesystem>
#include <signal.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// Holds SIGINT, SIGTERM and SIGHUP back from the calling thread while it lives; one that came
// in meanwhile is delivered when it ends.
class SignalHold final {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t m_old;
};

// One file being replaced. The target's permissions (and its owner, where the process may)
// carry over; a symbolic link is written through to the file it names; a read-only file, a
// folder or a device is refused. A signal that would stop the process waits until the
// temporary file is renamed or removed, so the old file stays whole and nothing is left behind.
// The temporary file never lets anyone read more than the target does. One that a killed save
// left (kill -9, a power cut) is removed by the next save of the same target. Every Error names
// the target and the cause.
class FileReplacement final {
public:
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement(); // removes the temporary file unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that will be replaced: the given one, or the file its link names.
    const std::filesystem::path& target() const noexcept { return m_target; }
    // Where a writer that opens files by name (the workbook engine) writes the new bytes.
    const std::filesystem::path& temporary() const noexcept { return m_temporary; }

    void write(std::string_view bytes);
    // Flushes the temporary file to the disk, gives it the old file's permissions and renames it
    // over the target.
    void commit();
    // The message for a failure, "<file>: cannot save: <why>".
    [[noreturn]] void fail(const std::string& why) const;

private:
    void carryOwner() noexcept;
    bool closeFile() noexcept;

    SignalHold m_hold;
    std::filesystem::path m_given;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    bool m_existed = false;
    unsigned m_mode = 0;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    bool m_committed = false;
};

// How the names of target's temporary files begin: ".tw-", eight hex digits standing for the
// target's name, "-"; eight random hex digits end them. A save holds a lock on its temporary
// file until it is renamed or removed, which tells a live one from one whose save was killed.
std::string temporaryPrefix(const std::filesystem::path& target);

// Replaces one file with bytes.
void replaceFile(const std::filesystem::path& target, std::string_view bytes);

// Replaces several files together: every temporary file is written before any is renamed, and
// when one rename fails the files already replaced get their old contents back.
void replaceFiles(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace tw
