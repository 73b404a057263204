#pragma once
// Writing values back into the user's own files: a PADS part's attribute, or the comment line of
// a Protel 99se / Altium Designer netlist entry. Shared by Modify, PADS-Protel and Add Value.

#include "command/change_log.h"
#include "common/line_store.h"
#include "sources/protel99se_entries.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct Context;
namespace pads {
class Component;
}

// Why a value cannot stand on one line of a file in that encoding, or nothing when it can.
std::optional<std::string> attributeRefusal(std::string_view value, Encoding encoding);
// The same for a netlist comment line, where a bracket line would also end the entry.
std::optional<std::string> commentRefusal(std::string_view value, Encoding encoding);

// "R1: the value "..." holds a line break; not written", one line per refused part.
struct Refusals {
    std::vector<std::string> lines;
    void add(const std::string& designator, std::string_view value, const std::string& why);
    // A netlist entry cut short before its comment line, so there is nowhere to write.
    void addNoComment(const std::string& designator);
    // One notice listing them, when there are any.
    void tell(Context& ctx) const;
};

// Replaces the attribute as PADS does it: the part is selected, its own entry deleted (a part
// without one is passed over) and the attribute added anew with the value; logged when the value
// differs or the part had none.
void replaceAttribute(pads::Component& part, std::string_view name, const std::string& value, ChangeLog& log);

// A netlist read whole, its component entries located by their structure in the lines as read;
// the commands' edits are kept apart in the store.
struct Netlist {
    LineStore lines;
    std::vector<Protel99seEntry> entries;
    // Indices into entries of those with a designator line, by its text as read, then in file
    // order: 8 bytes an entry, the texts left in the lines.
    std::vector<std::size_t> byDesignator;

    // Error naming the file; encoding as readTextLines takes it.
    static Netlist read(const std::filesystem::path& path, const std::string& encoding = {});
    // The entry's comment line (from 0), or none for an entry cut short before it.
    std::optional<std::size_t> comment(std::size_t entry) const { return entries[entry].comment(); }
    // Indices into entries of the designator's, in file order; none for an unknown one.
    std::span<const std::size_t> entriesNamed(std::string_view designator) const;
    // Appends each comment line that differs from the file as read, named by its line number.
    void logChanges(ChangeLog& log) const;
    // Writes the file back when a line changed, or whole to another path when one is given;
    // false when nothing was written.
    bool save(const std::filesystem::path& to = {});
};

// Ends a command that edited the netlist: logs its changes, writes it as the context asks (not
// at all in a preview, whole to ctx.netlistOut when set, else back when a line changed; what was
// written goes into ctx.netlistSaved).
void saveNetlist(Context& ctx, Netlist&& net);

// The open-file dialogue for the netlist the commands rewrite; Cancelled when cancelled.
std::filesystem::path askNetlistPath(Context& ctx);

} // namespace tw
