#include "export/assembly_groups.h"

#include "bom/bom_build.h"
#include "command/context.h"
#include "command/tool_state.h"
#include "common/blanks.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/sheet/sheet_app.h"
#include "hosts/sheet/workbook.h"
#include "layouts/bom_sheet.h"
#include "sources/readers.h"

namespace tw::assembly_view {
namespace {

constexpr const char* kReportSheet = "BOM Report";

// The caller's dialogs, but for the placement report, which the view never writes.
class WithoutPlacementReport final : public Dialogs {
public:
    explicit WithoutPlacementReport(Dialogs& inner) : m_inner(inner) {}
    Answer message(const std::string& id, const std::string& text, const std::string& title,
                   Buttons buttons) override {
        if (id == question::kPlacementReport)
            return Answer::No;
        return m_inner.message(id, text, title, buttons);
    }
    std::string input(const std::string& id, const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override {
        return m_inner.input(id, prompt, title, defaultText);
    }
    std::optional<std::filesystem::path> openFile(const std::string& id, const std::string& filter,
                                                  const std::string& title) override {
        return m_inner.openFile(id, filter, title);
    }

private:
    Dialogs& m_inner;
};

} // namespace

std::vector<Group> reportGroups(const sheet::Worksheet& report) {
    std::vector<Group> out;
    for (auto& [className, row] : bomGroupRows(readBomSheet(report, BomSheetEnd::LastFilledInA))) {
        Group g{std::move(className), row.number.toText(),   row.value.toText(),
                row.decal.toText(),   row.quantity.toText(), {}};
        // A list edited by hand may have spaces after its commas; empty pieces name no part.
        for (const std::string& d : row.designators)
            if (const std::string_view t = trimBlanks(d); !t.empty())
                g.designators.emplace_back(t);
        out.push_back(std::move(g));
    }
    return out;
}

std::vector<Group> workbookGroups(sheet::Workbook& book) {
    const sheet::Worksheet* report = book.findSheet(kReportSheet);
    if (!report)
        throw Error(book.name() + ": no sheet \"" + kReportSheet + "\" to take the BOM lines from");
    return reportGroups(*report);
}

std::vector<Group> createBomGroups(Context& ctx) {
    ToolState state;
    sheet::SheetApp excel;
    WithoutPlacementReport dialogs(ctx.dialogs);
    Context own(state, excel, dialogs, ctx.platform);
    own.pads = ctx.pads;
    own.software = "Layout";
    Layout(own);
    if (!own.readerBook)
        throw Error("PADS Layout: no components to build the BOM from");
    转换(own);
    return reportGroups(own.readerBook->sheet(1));
}

} // namespace tw::assembly_view
