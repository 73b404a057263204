#include "tools/rename.h"

#include "command/context.h"
#include "command/questions.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"
#include "sources/placement_report.h"

#include <exception>

namespace tw {
namespace {

constexpr const char* kNothingChanged = " No Parts Changed Or All Part Numbers Are Already In Use.";

// The report is gathered here and written whole at the end, so a failure mid-run never leaves a
// half-written file.
class ChangeReport final {
public:
    ChangeReport(Context& ctx, const std::string& designName) {
        add("Part Number Changes for " + (designName.empty() ? std::string("Untitled") : designName) +
            " on " + ctx.platform.shortDate() + " " + ctx.platform.shortTime());
    }
    void add(const std::string& line) { m_text += line + "\r\n"; }
    // Writes the total line and the file, and opens it when a part changed; a preview writes none.
    // A folder or viewer that fails is a message: the renaming stands.
    void finish(Context& ctx, long long count) {
        add("Total part numbers changed: " + printForm(count));
        if (ctx.preview)
            return;
        try {
            const auto file = ctx.platform.reportFolder() / kRenumberReportName;
            writeReportFile(file, m_text);
            ctx.platform.reportWritten(file);
            if (count > 0)
                ctx.platform.openInTextViewer(file);
        } catch (const std::exception& e) { // whatever the file system or desktop says
            ctx.dialogs.notify(e.what());
        }
    }

private:
    std::string m_text;
};

} // namespace

std::string ownPrefix(std::string_view designator) {
    const auto end = designator.find_last_not_of("0123456789");
    return std::string(designator.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string printForm(long long n) {
    return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

long long ChangePartNumbers(Context& ctx, std::string& Prefix, std::int16_t StartNum) {
    pads::Document* doc = runningDesign(ctx.pads, pads::DesignKind::Schematic);
    if (!doc)
        throw HostError("PADS Logic is not running");
    ChangeReport report(ctx, doc->name());
    const std::string typed = ctx.state.RenumberPrefix.isText() ? ctx.state.RenumberPrefix.text() : "";
    long long number = StartNum;
    long long count = 0;
    std::string lastPrefix;
    for (std::size_t i = 0; i < doc->componentCount(); ++i) {
        pads::Component& part = doc->component(i);
        if (!part.selected())
            continue;
        // A part without a designator ends the run; what was renamed so far is still reported.
        if (part.name().empty())
            break;
        ctx.state.CurComp = &part;
        const std::string prefix = typed.empty() ? ownPrefix(part.name()) : typed;
        Prefix = prefix;
        if (prefix != lastPrefix && !lastPrefix.empty())
            number = StartNum;
        lastPrefix = prefix;
        const std::string newName = prefix + std::to_string(number);
        const std::string head = part.name() + "\t" + part.partType() + "\t";
        try {
            const std::string oldName = part.name();
            part.setName(newName);
            ctx.changes.push_back({oldName, "Ref.Des.", oldName, newName});
            report.add(head + "Changed to: " + newName);
            ++count;
        } catch (const HostError&) {
            report.add(head + " ***Not Changed ***  Part Number: " + newName + " Already In Use.");
        }
        ++number;
    }
    report.finish(ctx, count);
    return count;
}

void Rename(Context& ctx) {
    ctx.state.RenumberPrefix = Value(askInput(ctx.dialogs, question::kRenumberPrefix));
    const std::string start = askInput(ctx.dialogs, question::kRenumberStart);
    if (const auto n = inputTo16(start))
        ctx.state.RenumberStart = *n;
    if (ctx.state.RenumberStart == 0)
        ctx.state.RenumberStart = 1;
    std::string prefix;
    long long count = 0;
    try {
        count = ChangePartNumbers(ctx, prefix, ctx.state.RenumberStart);
    } catch (const HostError&) {
        count = 0;
    }
    if (count == 0)
        ctx.dialogs.notify(kNothingChanged);
}

} // namespace tw
