#include "support/test_support.h"

#include "hosts/sheet/xlsx/xml_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tw::test {

ScratchDir::ScratchDir() {
    std::random_device rd;
    for (;;) {
        auto p = std::filesystem::temp_directory_path() / ("tallowin-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) {
            m_path = p;
            return;
        }
    }
}

void ScratchDir::checkWorkbooks() const {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() != ".xlsx" || !it->is_regular_file(ec) ||
            std::find(m_written.begin(), m_written.end(), p) != m_written.end())
            continue;
        for (const auto& fault : malformedXmlParts(p))
            ADD_FAILURE() << p.string() << ": " << fault;
    }
}

ScratchDir::~ScratchDir() {
    if (m_checkWorkbooks)
        checkWorkbooks();
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path ScratchDir::write(const std::string& name, const std::string& bytes) {
    const auto p = m_path / name;
    m_written.push_back(p);
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string readFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// Starts the program with its arguments as a list, in folder when given, stdin from /dev/null,
// and waits; the exit code, or -1. The actions are destroyed.
int spawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid;
    posix_spawn_file_actions_destroy(&actions);
    return ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder) {
    ScratchDir dir;
    const auto outPath = dir.file("out.txt");
    const auto errPath = dir.file("err.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProcessResult r;
    r.exitCode = spawnAndWait(program, args, folder, actions);
    r.stdOut = readFileBytes(outPath);
    r.stdErr = readFileBytes(errPath);
    r.out = r.stdOut + r.stdErr;
    return r;
}

std::optional<std::string> stderrOnATerminal(const std::string& program, const std::vector<std::string>& args,
                                             const std::filesystem::path& folder) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return std::nullopt;
    const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
    const int terminal = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (terminal < 0) {
        close(master);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, terminal, 2);
    spawnAndWait(program, args, folder, actions);
    // The terminal stays open here, so what the program wrote waits in it to be read.
    fcntl(master, F_SETFL, O_NONBLOCK);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(terminal);
    close(master);
    return text;
}

} // namespace tw::test
