#pragma once
// What many tests need: a scratch folder, a context with scripted dialogs, running a program.

#include "command/context.h"
#include "command/scripted_dialogs.h"
#include "command/tool_state.h"
#include "command/workspace.h"
#include "hosts/sheet/sheet_app.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tw {
// A change as a failed comparison names it.
inline void PrintTo(const DesignChange& c, std::ostream* os) {
    *os << "{" << c.designator << ", " << c.attribute << ", \"" << c.before << "\" -> \"" << c.after << "\"}";
}
} // namespace tw

namespace tw::test {

// A fresh folder under the system's temporary folder, removed with the object. A workbook (.xlsx)
// left in it that the test did not write itself must have well-formed XML in every part: the
// test fails otherwise.
class ScratchDir final {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const noexcept { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }
    // Writes bytes exactly as given.
    std::filesystem::path write(const std::string& name, const std::string& bytes);
    // For a test that leaves damaged workbooks of its own making here.
    void leavesDamagedWorkbooks() noexcept { m_checkWorkbooks = false; }

private:
    void checkWorkbooks() const;

    std::filesystem::path m_path;
    std::vector<std::filesystem::path> m_written;
    bool m_checkWorkbooks = true;
};

// Everything a command needs, answered by script; reports go to the given folder, and there are
// no PADS hosts unless asked for.
struct Harness {
    explicit Harness(std::filesystem::path reportFolder = std::filesystem::temp_directory_path(),
                     Workspace::Pads pads = Workspace::Pads::Without)
        : platform(std::move(reportFolder)), workspace(dialogs, platform, pads) {}
    ScriptedDialogs dialogs;
    FixedPlatform platform;
    Workspace workspace;
    ToolState& state = workspace.state();
    sheet::SheetApp& excel = workspace.excel();
    Context& ctx = workspace.context();
};

struct ProcessResult {
    int exitCode = -1;
    std::string out; // standard output, then standard error
    std::string stdOut;
    std::string stdErr;
};

// Runs a program with its arguments as a list (no shell) and waits for it; in folder when given.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder = {});

// What the program writes to standard error when that is a terminal (standard output goes to
// /dev/null); nothing where the system gives no terminal.
std::optional<std::string> stderrOnATerminal(const std::string& program, const std::vector<std::string>& args,
                                             const std::filesystem::path& folder);

std::string readFileBytes(const std::filesystem::path& p);

} // namespace tw::test
