#include "export/assembly_view.h"

#include "command/context.h"
#include "command/host_attach.h"
#include "common/errors.h"
#include "common/file_replace.h"
#include "export/assembly_csv.h"
#include "export/assembly_groups.h"
#include "export/assembly_page.h"
#include "export/assembly_plan.h"
#include "export/assembly_profiles.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "layouts/design_parts.h"

namespace tw {

void AssemblyView(Context& ctx, const AssemblyViewJob& job) {
    pads::Document* board =
        ctx.pads ? attachPads(ctx, &ctx.pads->layout, designDialog(pads::DesignKind::Board)) : nullptr;
    if (!board)
        throw Error("PADS Layout: no board is open to make an assembly view of");
    if (board->componentCount() == 0)
        throw Error(board->name() + ": the board has no parts, so there is no assembly view to make; " +
                    job.output.filename().string() + " was not written");
    const bool preview = !job.profile.empty() || !job.profileFile.empty() || !job.rotations.empty();
    std::optional<assembly::Profile> profile;
    std::vector<DesignPart> parts;
    assembly::Plan plan;
    assembly_view::HousePreview house;
    if (preview) {
        profile = !job.profileFile.empty()
                      ? assembly::readProfileFile(job.profileFile)
                      : assembly::builtInProfile(job.profile.empty() ? assembly::kDefaultProfile
                                                                     : std::string_view(job.profile));
        assembly::PartOptions options;
        options.position = job.originPositions ? assembly::Position::Origin : assembly::Position::PadsCentre;
        if (!job.rotations.empty())
            options.rotations = assembly::readRotationRules(job.rotations);
        parts = designParts(*board);
        plan.placements = assembly::placementsOf(*board, parts, options);
        house.profile = &*profile;
        house.rows = assembly::placementRows(plan, *profile, false, assembly::mmPerUnit(*board));
    }
    const std::vector<assembly_view::Group> groups =
        job.workbook ? assembly_view::workbookGroups(*job.workbook) : assembly_view::createBomGroups(ctx);
    replaceFile(job.output, assembly_view::assemblyPage(*board, groups, ctx.platform.shortDate(),
                                                        preview ? &house : nullptr));
}

} // namespace tw
