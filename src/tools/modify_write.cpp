#include "tools/modify_write.h"

#include "command/context.h"
#include "command/file_filters.h"
#include "common/errors.h"
#include "hosts/dialogs.h"
#include "hosts/pads/component.h"

#include <algorithm>

namespace tw {

std::optional<std::string> attributeRefusal(std::string_view value, Encoding encoding) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return "holds a line break";
    if (!canEncode(value, encoding))
        return std::string("cannot be written in ") + encodingName(encoding) + ", the file's encoding";
    return std::nullopt;
}

std::optional<std::string> commentRefusal(std::string_view value, Encoding encoding) {
    if (auto why = attributeRefusal(value, encoding))
        return why;
    // Read back, such a line would end the entry or start the nets.
    if (value == "[" || value == "]" || value == "(" || value == ")")
        return "would read as an entry bracket";
    return std::nullopt;
}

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
    const auto before = part.attribute(name);
    if (!before || *before != value)
        log.push_back({part.name(), std::string(name), before.value_or(""), value});
    part.setSelected(true);
    try {
        part.deleteAttribute(name);
    } catch (const HostError&) {
        // No entry of its own (absent, or only its part type's): there is nothing to delete.
    }
    part.addAttribute(name, value);
}

Netlist Netlist::read(const std::filesystem::path& path, const std::string& encoding) {
    Netlist n;
    n.file = readTextFile(path, encoding);
    n.entries = requireProtel99seEntries(n.file);
    for (std::size_t i = 0; i < n.entries.size(); ++i)
        if (const auto d = n.entries[i].designator)
            n.byDesignator[n.file.lines[*d].text].push_back(i);
    return n;
}

TextLine* Netlist::comment(std::size_t entry) {
    const auto line = entries[entry].comment;
    return line ? &file.lines[*line] : nullptr;
}

Value Netlist::lineTable() const {
    Table t(file.lines.size(), 1);
    for (std::size_t i = 0; i < file.lines.size(); ++i)
        t(i + 1, 1) = Value(file.lines[i].text);
    return Value(std::move(t));
}

Value Netlist::takeLineTable() && {
    std::vector<Protel99seEntry>().swap(entries);
    std::unordered_map<std::string, std::vector<std::size_t>>().swap(byDesignator);
    // The texts alone first: the lines' views and ends go before the table is made.
    std::vector<std::string> texts;
    texts.reserve(file.lines.size());
    for (TextLine& line : file.lines)
        texts.push_back(std::move(line.text));
    std::vector<TextLine>().swap(file.lines);
    file.bytes.reset();
    file.decoded.reset();
    Table t(texts.size(), 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
        t(i + 1, 1) = Value(std::move(texts[i]));
    return Value(std::move(t));
}

void Netlist::logChanges(ChangeLog& log) const {
    for (const Protel99seEntry& e : entries) {
        if (!e.comment || !e.designator)
            continue;
        const TextLine& line = file.lines[*e.comment];
        if (line.text != file.original(line))
            log.push_back({file.lines[*e.designator].text, "line " + std::to_string(*e.comment + 1),
                           std::string(file.original(line)), line.text});
    }
}

bool Netlist::save(const std::filesystem::path& to) const {
    const bool changed = std::any_of(file.lines.begin(), file.lines.end(),
                                     [this](const TextLine& l) { return l.text != file.original(l); });
    if (!changed && to.empty())
        return false;
    // Before any other check: its message names the file read, not the one written.
    requireLosslessRewrite(file);
    const std::filesystem::path& target = to.empty() ? file.path : to;
    try {
        writeTextFile(file, target);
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
    std::unordered_map<std::string, std::vector<std::size_t>>().swap(net.byDesignator);
    try {
        if (!ctx.preview && net.save(ctx.netlistOut))
            ctx.netlistSaved = ctx.netlistOut.empty() ? net.file.path : ctx.netlistOut;
    } catch (...) {
        ctx.state.PartArray = std::move(net).takeLineTable();
        throw;
    }
    ctx.state.PartArray = std::move(net).takeLineTable();
}

std::filesystem::path askNetlistPath(Context& ctx) {
    const auto path = ctx.dialogs.openFile(question::kNetlist, kNetlistFilter,
                                           "请选择Protel99se或者Altium Designer的net文件");
    if (!path)
        throw Cancelled();
    return *path;
}

} // namespace tw
