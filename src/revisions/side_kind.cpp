#include "revisions/side_kind.h"

#include "common/blanks.h"
#include "common/errors.h"
#include "common/text_lines.h"
#include "sources/file_kind.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

namespace tw::revisions {
namespace {

// Enough for the first lines of any heading; a design's lines are read whole by its reader.
constexpr std::size_t kHeadBytes = 64 * 1024;

std::string headOf(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw Error(file.string() + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error(file.string() + ": cannot open: " + std::strerror(errno));
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.bad())
        throw Error(file.string() + ": cannot read: " + std::strerror(errno));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// The formats whose writers give no heading, by the first line that is not blank: a Protel 99se
// entry opens with "[", a Mentor EE component file with its "#" heading lines.
std::string softwareByStructure(const TextLines& head) {
    for (std::size_t i = 0; i < head.size(); ++i) {
        const std::string_view line = trimBlanks(head.text(i));
        if (line.empty())
            continue;
        if (line == "[")
            return "Protel99se";
        if (line.starts_with("#"))
            return "Mentor.dll";
        return {};
    }
    return {};
}

bool isZip(std::string_view head) {
    return head.starts_with("PK\x03\x04");
}

} // namespace

bool isWorkbookFile(const std::filesystem::path& file) {
    return isZip(headOf(file));
}

SideKind sideKind(const std::filesystem::path& file, const std::string& encoding) {
    const std::string head = headOf(file);
    if (head.empty())
        throw Error(file.string() + ": the file is empty, there is nothing to compare");
    if (isZip(head))
        return {true, {}};
    const TextLines text = textLinesFromBytes(head, file, encoding);
    if (const auto kind = kindByHeading(text))
        return {false, std::string(infoOf(*kind).software)};
    if (std::string software = softwareByStructure(text); !software.empty())
        return {false, std::move(software)};
    throw Error(file.string() +
                ": neither a workbook nor a netlist or PADS design Tallowin knows by its first lines; "
                "name the software that wrote it (on the command line --old-software or --new-software)");
}

} // namespace tw::revisions
