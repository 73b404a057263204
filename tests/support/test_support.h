#pragma once
// What many tests need: a scratch folder, a context with scripted dialogs, running a program.

#include "command/context.h"
#include "command/scripted_dialogs.h"
#include "command/tool_state.h"
#include "command/workspace.h"
#include "hosts/sheet/sheet_app.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tw::test {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir final {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const noexcept { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }
    // Writes bytes exactly as given.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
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
    std::string out; // standard output and standard error together
};

// Runs a program with its arguments as a list (no shell) and waits for it.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

std::string readFileBytes(const std::filesystem::path& p);

} // namespace tw::test
