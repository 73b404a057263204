#pragma once
// What a design file is, told from the heading its first lines carry: a file given to the wrong
// reader is named for what it is, with the software choice that reads it.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

struct TextLines;

// The kinds of file whose writers head them plainly.
enum class FileKind {
    PadsLayoutBoard,
    PadsLogicSchematic,
    PadsNetlist,
    Protel2Netlist,
    AllegroNetlist,
    PcadNetlist
};

struct FileKindInfo {
    FileKind kind;
    std::string_view name;     // "a PADS Layout board"
    std::string_view software; // the software choice that reads it (combo box, --software): "Layout"
};

// Every kind, in the order of the enum.
std::span<const FileKindInfo> fileKinds() noexcept;
const FileKindInfo& infoOf(FileKind kind) noexcept;

// The kind the heading says: the first line that is neither blank nor an Allegro comment "(...)";
// none when it is no heading the table knows.
std::optional<FileKind> kindByHeading(const TextLines& lines);

// "F looks like a PADS Layout board: choose Layout"
std::string looksLike(const std::filesystem::path& file, FileKind kind);

} // namespace tw
