#include "export/assembly_view.h"

#include "command/context.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "common/file_replace.h"
#include "export/assembly_groups.h"
#include "export/assembly_page.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

namespace tw {

void AssemblyView(Context& ctx, const AssemblyViewJob& job) {
    pads::Document* board =
        ctx.pads ? attachPads(ctx, &ctx.pads->layout, designDialog(pads::DesignKind::Board)) : nullptr;
    if (!board)
        throw Error("PADS Layout: no board is open to make an assembly view of");
    if (board->componentCount() == 0)
        throw Error(board->name() + ": the board has no parts, so there is no assembly view to make; " +
                    job.output.filename().string() + " was not written");
    const std::vector<assembly_view::Group> groups =
        job.workbook ? assembly_view::workbookGroups(*job.workbook) : assembly_view::createBomGroups(ctx);
    replaceFile(job.output, assembly_view::assemblyPage(*board, groups, ctx.platform.shortDate()));
}

} // namespace tw
