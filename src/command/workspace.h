#pragma once
// One run of the program wired together: the shared state, the spreadsheet host and, where the
// front end has them, the PADS hosts, with the front end's dialogs and platform, handed out as
// the context every command is given. The dialogs and platform outlive the workspace.

#include "command/context.h"
#include "command/tool_state.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/sheet/sheet_app.h"

#include <memory>

namespace tw {

class Workspace final {
public:
    enum class Pads { With, Without };

    // The context starts with empty software and find texts; the front end sets them.
    Workspace(Dialogs& dialogs, Platform& platform, Pads pads = Pads::With);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Context& context() noexcept { return m_ctx; }
    ToolState& state() noexcept { return m_state; }
    sheet::SheetApp& excel() noexcept { return m_excel; }
    // Null for a workspace made without PADS hosts.
    pads::PadsHosts* pads() noexcept { return m_pads.get(); }

private:
    ToolState m_state;
    sheet::SheetApp m_excel;
    std::unique_ptr<pads::PadsHosts> m_pads;
    Context m_ctx;
};

// How the commands of ctx read netlists and PADS designs from now on, its PADS hosts included: ""
// for the automatic UTF-8 / GB18030 choice, else a name iconv knows.
void setTextEncoding(Context& ctx, const std::string& name);

} // namespace tw
