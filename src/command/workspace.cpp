#include "command/workspace.h"

namespace tw {

Workspace::Workspace(Dialogs& dialogs, Platform& platform, Pads pads)
    : m_pads(pads == Pads::With ? std::make_unique<pads::PadsHosts>() : nullptr),
      m_ctx(m_state, m_excel, dialogs, platform) {
    m_ctx.pads = m_pads.get();
}

void setTextEncoding(Context& ctx, const std::string& name) {
    ctx.textEncoding = name;
    if (ctx.pads) {
        ctx.pads->logic.textEncoding = name;
        ctx.pads->layout.textEncoding = name;
    }
}

} // namespace tw
