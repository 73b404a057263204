#include "tools/rename.h"

#include "command/context.h"
#include "command/questions.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_encoding.h"
#include "hosts/dialogs.h"
#include "hosts/pads/document.h"
#include "hosts/pads/pads_hosts.h"
#include "sources/placement_report.h"

#include <exception>
#include <filesystem>
#include <unordered_set>
#include <vector>

namespace tw {
namespace {

constexpr const char* kNothingChanged = " No Parts Changed Or All Part Numbers Are Already In Use.";

// The report is gathered here and written whole before the design changes: it is the only record
// of the old names, so a run that cannot write it renames nothing.
class ChangeReport final {
public:
    ChangeReport(Context& ctx, const std::string& designName)
        : m_name(designName.empty() ? std::string("Untitled") : designName),
          m_text(" on " + ctx.platform.shortDate() + " " + ctx.platform.shortTime() + "\r\n") {}
    void add(const std::string& line) { m_text += line + "\r\n"; }
    // Writes the total line and the file, where a preview writes none; Error naming the file and
    // the cause when it cannot.
    std::filesystem::path write(Context& ctx, long long count) {
        add("Total part numbers changed: " + printForm(count));
        const auto file = ctx.platform.reportFolder() / kRenumberReportName;
        if (ctx.preview)
            return file;
        try {
            replaceFilesMakingFolders({{file, reportBytes("Part Number Changes for ", m_name, m_text)}});
        } catch (const std::exception& e) { // whatever the encoding or the file system says
            const std::string why = e.what();
            throw Error((why.starts_with(file.string()) ? why : file.string() + ": " + why) +
                        "; no part was renamed");
        }
        ctx.platform.reportWritten(file);
        return file;
    }

private:
    std::string m_name;
    std::string m_text; // after the name
};

// The names the design will hold once the renames planned so far are made, to tell which
// rename it takes: the host's own rule (Document::rename) on the names as they will be.
class PlannedNames final {
public:
    explicit PlannedNames(pads::Document& doc) : m_doc(doc) {}
    // Whether the part can take the name; if so, the name is planned as its.
    bool take(const std::string& oldName, const std::string& newName) {
        if (newName == oldName)
            return true;
        if (!pads::canNameAPart(newName) || inUse(newName))
            return false;
        m_taken.erase(oldName);
        m_freed.insert(oldName);
        m_freed.erase(newName);
        m_taken.insert(newName);
        return true;
    }

private:
    bool inUse(const std::string& name) const {
        return m_taken.count(name) || (m_doc.find(name) && !m_freed.count(name));
    }
    pads::Document& m_doc;
    std::unordered_set<std::string> m_taken, m_freed;
};

struct Renaming {
    pads::Component* part;
    std::string newName;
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
    std::string lastPrefix;
    PlannedNames names(*doc);
    std::vector<Renaming> plan;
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
        if (!canEncode(newName, doc->encoding()))
            throw Error(part.name() + ": the name \"" + quoteForMessage(newName) +
                        "\" cannot be written in " + encodingName(doc->encoding()) + ", the encoding of " +
                        doc->name() + "; no part was renamed");
        const std::string head = part.name() + "\t" + part.partType() + "\t";
        if (names.take(part.name(), newName)) {
            report.add(head + "Changed to: " + newName);
            plan.push_back({&part, newName});
        } else {
            report.add(head + " ***Not Changed ***  Part Number: " + newName + " Already In Use.");
        }
        ++number;
    }
    const long long count = static_cast<long long>(plan.size());
    const auto file = report.write(ctx, count);
    for (const Renaming& r : plan) {
        const std::string oldName = r.part->name();
        try {
            r.part->setName(r.newName);
        } catch (const HostError& e) {
            throw Error(std::string(e.what()) + "; " + file.string() + " lists the renames planned");
        }
        ctx.changes.push_back({oldName, "Ref.Des.", oldName, r.newName});
    }
    // A viewer that fails is a message: the renaming stands.
    try {
        if (count > 0 && !ctx.preview)
            ctx.platform.openInTextViewer(file);
    } catch (const std::exception& e) { // whatever the desktop says
        ctx.dialogs.notify(e.what());
    }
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
