// OrCAD Allegro netlists: the package lines of the "$PACKAGES" section, up to "$NETS". A package
// line "footprint,value! ...; R1 R2," names every part of that package after its ";", and a
// line ending with "," continues on the next line.

#include "command/context.h"
#include "command/file_filters.h"
#include "common/shown_text.h"
#include "common/text_lines.h"
#include "sources/line_fields.h"
#include "sources/netlist_formats.h"
#include "sources/reader_run.h"
#include "sources/readers.h"

namespace tw {
namespace {

// The value ends at the first "!": it starts after the first comma, or at the start of a line
// without one. More commas before the "!" belong to the value ("0805,X7R,100nF!").
std::string_view valueOf(std::string_view package) {
    const std::size_t bang = firstPosition(package, '!');
    const std::size_t comma = firstPosition(package, ',');
    if (bang <= comma)
        return {};
    return textBeforeFirst(comma ? textAfterFirstComma(package) : package, '!');
}

struct PackageFields {
    std::string footprint;
    std::string value;
};

// OrCAD's configured form is "footprint,value! ...". Writers without that setting write
// "package! part type! value": read by the comma rule their package would land in the value
// column and the value be lost, so without a comma the package is the footprint and the last
// "!" field the value.
PackageFields fieldsOf(std::string_view package) {
    if (!contains(package, ",") && contains(package, "!"))
        return {std::string(unquoted(trimBlanks(textBeforeFirst(package, '!')))),
                std::string(unquoted(trimBlanks(package.substr(package.rfind('!') + 1))))};
    return {std::string(unquoted(textBeforeFirstComma(package))), std::string(unquoted(valueOf(package)))};
}

// "fields! ...; designators": the shape of a package line, which tells an Allegro netlist without
// its "$PACKAGES" line from a file of another format.
bool isPackageLine(std::string_view line) {
    const std::size_t bang = line.find('!');
    return bang != std::string_view::npos && line.find(';', bang) != std::string_view::npos;
}

bool continues(std::string_view line) {
    const std::string_view t = trimTrailingBlanks(line);
    return !t.empty() && t.back() == ',';
}

} // namespace

ReadResult readAllegroNetlist(const TextLines& lines) {
    bool hasPackages = false, anyPackageLine = false;
    for (std::size_t i = 0; i < lines.size() && !hasPackages; ++i) {
        hasPackages = contains(lines.text(i), "$PACKAGES");
        anyPackageLine = anyPackageLine || isPackageLine(lines.text(i));
    }
    ReadResult r;
    if (!hasPackages && !anyPackageLine)
        return r;
    bool inPackages = !hasPackages; // without the section line, the file starts with its package lines
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines.text(i);
        if (contains(line, "$NETS"))
            break;
        if (contains(line, "$PACKAGES")) {
            inPackages = true;
            continue;
        }
        if (trimBlanks(line).starts_with('$')) {
            inPackages = false; // another section, such as "$A_PROPERTIES"
            continue;
        }
        if (!inPackages)
            continue;

        const bool listed = contains(line, ";");
        const std::string_view package = textBeforeFirst(line, ';');
        const auto [footprint, value] = fieldsOf(package);
        if (!contains(package, ",") && !contains(package, "!") && !isBlankLine(line))
            r.warnings.push_back("package lines without a comma, footprint left empty");

        std::vector<std::string> designators;
        if (listed) {
            designators = designatorList(textAfterFirst(line, ';'));
            for (bool more = continues(line); more && i + 1 < lines.size(); ++i) {
                const std::string_view next = lines.text(i + 1);
                if (contains(next, "$"))
                    break;
                const auto words = designatorList(next);
                designators.insert(designators.end(), words.begin(), words.end());
                more = continues(next);
            }
        } else {
            designators.emplace_back(unquoted(textAfterLastSpace(line)));
        }
        if (designators.empty() || designators.front().empty()) {
            r.warnings.push_back("components without a designator");
            designators.assign(1, std::string());
        }
        for (auto& d : designators)
            r.parts.push_back({std::move(d), footprint, value});
    }
    return r;
}

void Allegro(Context& ctx) {
    runFileReader(ctx, {QT_TRANSLATE_NOOP("tw", "请选择由Orcad产生的Allegro格式net文件"), kNetlistFilter,
                        readAllegroNetlist, "an OrCAD Allegro netlist", FileKind::AllegroNetlist});
}

} // namespace tw
