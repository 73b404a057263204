#include "sources/file_kind.h"

#include "common/blanks.h"
#include "common/text_lines.h"

#include <iterator>

namespace tw {
namespace {

constexpr FileKindInfo kKinds[] = {
    {FileKind::PadsLayoutBoard, "a PADS Layout board", "Layout"},
    {FileKind::PadsLogicSchematic, "a PADS Logic schematic", "Logic"},
    {FileKind::PadsNetlist, "a PADS netlist", "Pads2k.dll"},
    {FileKind::Protel2Netlist, "a Protel2 netlist", "Protel2.dll"},
    {FileKind::AllegroNetlist, "an Allegro netlist", "Allegro.dll"},
    {FileKind::PcadNetlist, "a PCAD netlist", "Pcad.dll"},
};

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i)
            return false;
    return std::size(kKinds) == static_cast<std::size_t>(FileKind::PcadNetlist) + 1;
}
static_assert(inEnumOrder(), "one row per kind, in the order of the enum, the last kind last");

// A heading line begins with begins and holds holds; the first row that fits tells the kind.
struct Heading {
    std::string_view begins;
    std::string_view holds;
    FileKind kind;
};

constexpr Heading kHeadings[] = {
    // PADS Layout's ASCII export; the bare "!PADS-POWERPCB-V3.0-MILS!" heads the netlist-only
    // files of other writers, as does PADS Logic's "NETLIST FILE" after it.
    {"!PADS-", "DESIGN DATABASE", FileKind::PadsLayoutBoard},
    {"!PADS-", "", FileKind::PadsNetlist},
    {"*PADS-PCB*", "", FileKind::PadsNetlist},
    {"*PADS2000*", "", FileKind::PadsNetlist},
    {"*PADS-LOGIC-", "", FileKind::PadsLogicSchematic},
    {"*PADS-POWERLOGIC-", "", FileKind::PadsLogicSchematic},
    {"PROTEL NETLIST", "", FileKind::Protel2Netlist},
    {"$PACKAGES", "", FileKind::AllegroNetlist},
    {"{COMPONENT", "", FileKind::PcadNetlist},
};

} // namespace

std::span<const FileKindInfo> fileKinds() noexcept {
    return kKinds;
}

const FileKindInfo& infoOf(FileKind kind) noexcept {
    return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<FileKind> kindByHeading(const TextLines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimBlanks(lines.text(i));
        if (line.empty() || line.front() == '(')
            continue;
        for (const auto& h : kHeadings)
            if (line.starts_with(h.begins) && line.find(h.holds) != std::string_view::npos)
                return h.kind;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string looksLike(const std::filesystem::path& file, FileKind kind) {
    const FileKindInfo& info = infoOf(kind);
    return file.string() + " looks like " + std::string(info.name) + ": choose " + std::string(info.software);
}

} // namespace tw
