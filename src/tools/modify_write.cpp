#include "tools/modify_write.h"

#include "command/context.h"
#include "command/file_filters.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/component.h"

#include <algorithm>
#include <utility>

namespace tw {

// The reason is a phrase that Refusals::add sets right after the quoted value, so it has to begin
// with a verb. A value with both troubles is reported for its line break.
std::optional<std::string> attributeRefusal(std::string_view value, Encoding encoding) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return "holds a line break";
    if (!canEncode(value, encoding))
        return std::string("cannot be written in ") + encodingName(encoding) + ", the file's encoding";
    return std::nullopt;
}

// Only a value that is exactly one bracket is refused in addition; "[10k]" passes.
std::optional<std::string> commentRefusal(std::string_view value, Encoding encoding) {
    if (auto why = attributeRefusal(value, encoding))
        return why;
    // Read back, such a line would end the entry or start the nets.
    if (value == "[" || value == "]" || value == "(" || value == ")")
        return "would read as an entry bracket";
    return std::nullopt;
}

// Line breaks in the value are shown as spaces, so each refused part stays on one line of the
// notice; a CR LF pair gives two spaces.
void Refusals::add(const std::string& designator, std::string_view value, const std::string& why) {
    std::string shown(value);
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    std::replace(shown.begin(), shown.end(), '\r', ' ');
    lines.push_back(designator + ": the value \"" + shown + "\" " + why + "; not written");
}

void Refusals::addNoComment(const std::string& designator) {
    lines.push_back(designator + ": its netlist entry ends before a comment line; not written");
}

void Refusals::tell(Context& ctx) const {
    if (lines.empty())
        return;
    std::string text;
    for (const auto& l : lines)
        text += (text.empty() ? "" : "\n") + l;
    ctx.dialogs.notify(text);
}

void replaceAttribute(pads::Component& part, std::string_view name, const std::string& value,
                      ChangeLog& log) {
    // Read before the deletion, because the log needs the old value. A part without the attribute
    // is logged even when the new value is empty.
    const auto before = part.attribute(name);
    if (!before || *before != value)
        log.push_back({part.name(), std::string(name), before.value_or(""), value});
    part.setSelected(true);
    try {
        part.deleteAttribute(name);
    } catch (const HostError&) {
        // No entry of its own (absent, or only its part type's): there is nothing to delete.
    }
    // Stands outside the try: only a failed deletion is passed over, while an error from adding
    // reaches the caller.
    part.addAttribute(name, value);
}

Netlist Netlist::read(const std::filesystem::path& path, const std::string& encoding) {
    TextLines lines = readTextLines(path, encoding);
    std::vector<Protel99seEntry> entries = requireProtel99seEntries(lines);
    std::vector<std::size_t> byDesignator;
    byDesignator.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].designator())
            byDesignator.push_back(i);
    const auto key = [&](std::size_t i) { return std::pair(lines.text(*entries[i].designator()), i); };
    std::sort(byDesignator.begin(), byDesignator.end(),
              [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    return Netlist{LineStore(std::move(lines)), std::move(entries), std::move(byDesignator)};
}

std::span<const std::size_t> Netlist::entriesNamed(std::string_view designator) const {
    const auto text = [&](std::size_t i) { return lines.textAsRead(*entries[i].designator()); };
    const auto from = std::partition_point(byDesignator.begin(), byDesignator.end(),
                                           [&](std::size_t i) { return text(i) < designator; });
    const auto to =
        std::partition_point(from, byDesignator.end(), [&](std::size_t i) { return text(i) == designator; });
    return {from, to};
}

void Netlist::logChanges(ChangeLog& log) const {
    const auto changed = [&](const Protel99seEntry& e) {
        const auto comment = e.comment();
        return comment && e.designator() && lines.text(*comment) != lines.textAsRead(*comment);
    };
    // Counted first: a log grown by doubling would hold up to twice its entries at the peak.
    log.reserve(log.size() +
                static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), changed)));
    for (const Protel99seEntry& e : entries) {
        if (!changed(e))
            continue;
        const std::size_t comment = *e.comment();
        log.push_back({std::string(lines.text(*e.designator())), "line " + std::to_string(comment + 1),
                       std::string(lines.textAsRead(comment)), std::string(lines.text(comment))});
    }
}

bool Netlist::save(const std::filesystem::path& to) {
    if (!lines.differsFromRead() && to.empty())
        return false;
    // Before any other check: its message names the file read, not the one written.
    lines.requireWritable();
    const std::filesystem::path target = to.empty() ? lines.path() : to;
    try {
        lines.save(target);
    } catch (const Error& e) {
        const std::string what = e.what();
        // The file's own errors name it already; an encoding failure does not.
        if (what.rfind(target.string(), 0) == 0)
            throw;
        throw Error(target.string() + ": " + what + "; the file is left as it was");
    }
    return true;
}

void saveNetlist(Context& ctx, Netlist&& net) {
    net.logChanges(ctx.changes);
    // Saving needs the lines alone: the entries and their index go first.
    std::vector<Protel99seEntry>().swap(net.entries);
    std::vector<std::size_t>().swap(net.byDesignator);
    // A preview stops where the real run would, writing nothing either way.
    if (ctx.preview) {
        if (net.lines.differsFromRead() || !ctx.netlistOut.empty())
            net.lines.requireWritable();
    } else if (net.save(ctx.netlistOut)) {
        ctx.netlistSaved = ctx.netlistOut.empty() ? net.lines.path() : ctx.netlistOut;
    }
}

std::filesystem::path askNetlistPath(Context& ctx) {
    const auto path =
        ctx.dialogs.openFile(question::kNetlist, kNetlistFilter,
                             QT_TRANSLATE_NOOP("tw", "请选择Protel99se或者Altium Designer的net文件"));
    if (!path)
        throw Cancelled();
    return *path;
}

} // namespace tw
