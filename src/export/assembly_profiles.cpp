#include "export/assembly_profiles.h"

#include "common/blanks.h"
#include "common/errors.h"
#include "common/text_lines.h"
#include "common/utf8.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <span>

namespace tw::assembly {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

struct Alias {
    std::string_view name;
    Source source;
};
// Names as houses and other programs head these columns.
constexpr Alias kBomAliases[] = {
    {"Comment", Source::Comment},
    {"Value", Source::Comment},
    {"Designator", Source::Designators},
    {"Designators", Source::Designators},
    {"RefDes", Source::Designators},
    {"Reference", Source::Designators},
    {"Footprint", Source::Footprint},
    {"Decal", Source::Footprint},
    {"PartDecal", Source::Footprint},
    {"Package", Source::Footprint},
    {"Quantity", Source::Quantity},
    {"Qty", Source::Quantity},
    {"Part Type", Source::PartType},
    {"PartType", Source::PartType},
    {"Part_Type", Source::PartType},
    {"Ref", Source::Designators},
    {"Val", Source::Comment},
};
constexpr Alias kPlacementAliases[] = {
    {"Comment", Source::Comment},
    {"Value", Source::Comment},
    {"Val", Source::Comment},
    {"Designator", Source::Designator},
    {"RefDes", Source::Designator},
    {"Reference", Source::Designator},
    {"Ref", Source::Designator},
    {"Footprint", Source::Footprint},
    {"Decal", Source::Footprint},
    {"PartDecal", Source::Footprint},
    {"Package", Source::Footprint},
    {"Part Type", Source::PartType},
    {"PartType", Source::PartType},
    {"Part_Type", Source::PartType},
    {"Mid X", Source::X},
    {"X", Source::X},
    {"PosX", Source::X},
    {"Center-X", Source::X},
    {"Mid Y", Source::Y},
    {"Y", Source::Y},
    {"PosY", Source::Y},
    {"Center-Y", Source::Y},
    {"Layer", Source::Side},
    {"Side", Source::Side},
    {"Rotation", Source::Rotation},
    {"Rot", Source::Rotation},
    {"Type", Source::MountType},
    {"Populate", Source::Populate},
};

// The sources a file's columns can hold.
bool belongs(Source s, FileKind kind) {
    switch (s) {
    case Source::Comment:
    case Source::PartType:
    case Source::Footprint:
    case Source::Attribute:
        return true;
    case Source::Designators:
    case Source::Quantity:
        return kind == FileKind::Bom;
    default:
        return kind == FileKind::Placement;
    }
}

const char* fileName(FileKind kind) {
    return kind == FileKind::Bom ? "BOM" : "placement";
}

// The sources by their names in a profile file.
struct SourceName {
    std::string_view name;
    Source source;
};
constexpr SourceName kSourceNames[] = {
    {"comment", Source::Comment},
    {"part-type", Source::PartType},
    {"designators", Source::Designators},
    {"designator", Source::Designator},
    {"footprint", Source::Footprint},
    {"quantity", Source::Quantity},
    {"attribute", Source::Attribute},
    {"x", Source::X},
    {"y", Source::Y},
    {"side", Source::Side},
    {"rotation", Source::Rotation},
    {"mount-type", Source::MountType},
    {"populate", Source::Populate},
    {"x-size", Source::SizeX},
    {"y-size", Source::SizeY},
};

std::string sourceList() {
    std::string out;
    for (const SourceName& s : kSourceNames)
        out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

std::vector<std::string> splitTrimmed(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = std::min(text.find(sep, from), text.size());
        out.emplace_back(trimBlanks(text.substr(from, at - from)));
        if (at >= text.size())
            return out;
        from = at + 1;
    }
}

// Reads a profile's lines into it; every fault a ParseError at its line.
class ProfileReader {
public:
    ProfileReader(Profile& p, std::string source) : m_p(p), m_source(std::move(source)) {}

    void line(std::size_t number, std::string_view raw) {
        m_line = number;
        m_raw = raw;
        const std::string_view text = trimBlanks(raw);
        if (text.empty() || text.front() == '#' || text.front() == ';')
            return;
        if (text.front() == '[') {
            if (text.back() != ']')
                fail("a section heading ends in \"]\"");
            section(trimBlanks(text.substr(1, text.size() - 2)));
            return;
        }
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            fail("a line is \"key = value\", a [section] or a comment beginning with \"#\"");
        const std::string key(trimBlanks(text.substr(0, eq)));
        const std::string value(trimBlanks(text.substr(eq + 1)));
        if (key != "column" && !m_seen.insert(m_section + "." + key).second)
            fail("\"" + key + "\" is given twice in " + sectionName());
        if (m_section.empty())
            general(key, value);
        else
            fileKey(m_section == "bom" ? FileKind::Bom : FileKind::Placement, key, value);
    }

    void finish() {
        for (const FileKind kind : {FileKind::Bom, FileKind::Placement}) {
            const FileForm& f = form(kind);
            const Source needed = kind == FileKind::Bom ? Source::Designators : Source::Designator;
            const bool has = std::any_of(f.columns.begin(), f.columns.end(),
                                         [&](const Column& c) { return c.source == needed; });
            if (!has)
                throw Error(m_source + ": the [" + (kind == FileKind::Bom ? "bom" : "placement") +
                            "] section needs a column of the " +
                            (kind == FileKind::Bom ? "designators" : "designator"));
            if (f.suffix.empty())
                throw Error(m_source + ": the [" + (kind == FileKind::Bom ? "bom" : "placement") +
                            "] section needs a suffix, the end of the file's name (\"-bom.csv\")");
        }
        if (m_p.bom.suffix == m_p.placement.suffix)
            throw Error(m_source + ": the two files have the same suffix " + m_p.bom.suffix);
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw ParseError(m_source, m_line, std::string(m_raw), why);
    }

    std::string sectionName() const {
        return m_section.empty() ? "the profile's head" : "[" + m_section + "]";
    }

    FileForm& form(FileKind kind) { return kind == FileKind::Bom ? m_p.bom : m_p.placement; }

    void section(std::string_view name) {
        if (name != "bom" && name != "placement")
            fail("the sections are [bom] and [placement]");
        m_section = std::string(name);
    }

    bool yesNo(const std::string& value) const {
        if (value == "yes")
            return true;
        if (value == "no")
            return false;
        fail("takes yes or no");
    }

    int number(const std::string& value, int least, int most) const {
        int n = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < least || n > most)
            fail("takes a whole number from " + std::to_string(least) + " to " + std::to_string(most));
        return n;
    }

    template <class T, std::size_t N>
    T choice(const std::string& value, const std::pair<std::string_view, T> (&choices)[N]) const {
        std::string names;
        for (const auto& [name, v] : choices) {
            if (value == name)
                return v;
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        fail("takes one of " + names);
    }

    void general(const std::string& key, const std::string& value) {
        if (key == "name")
            m_p.name = value;
        else if (key == "description")
            m_p.description = value;
        else if (key == "designators")
            m_p.upperCaseDesignators =
                choice(value, {std::pair{std::string_view("as-designed"), false}, {"upper-case", true}});
        else
            fail("unknown key \"" + key + "\" at the profile's head (name, description, designators)");
    }

    void fileKey(FileKind kind, const std::string& key, const std::string& value) {
        FileForm& f = form(kind);
        if (key == "suffix") {
            if (value.empty() || value.find_first_of("/\\") != std::string::npos)
                fail("the suffix ends the file's name: no folder, not empty");
            f.suffix = value;
        } else if (key == "separator") {
            f.separator = choice(value, {std::pair{std::string_view("comma"), ','},
                                         {",", ','},
                                         {"tab", '\t'},
                                         {"semicolon", ';'},
                                         {";", ';'}});
        } else if (key == "byte-order-mark") {
            f.byteOrderMark = yesNo(value);
        } else if (key == "column") {
            f.columns.push_back(column(kind, value));
        } else if (key == "not-fitted") {
            f.notFitted = choice(value, {std::pair{std::string_view("leave-out"), NotFitted::LeaveOut},
                                         {"keep", NotFitted::Keep}});
        } else if (kind == FileKind::Bom) {
            bomKey(key, value);
        } else {
            placementKey(key, value);
        }
    }

    void bomKey(const std::string& key, const std::string& value) {
        if (key == "designators-per-line")
            m_p.designatorsPerLine = static_cast<std::size_t>(number(value, 0, 1000000));
        else if (key == "long-lines")
            m_p.longLines = choice(
                value, {std::pair{std::string_view("split"), LongLines::Split}, {"stop", LongLines::Stop}});
        else
            fail("unknown key \"" + key +
                 "\" in [bom] (suffix, separator, byte-order-mark, column, not-fitted, designators-per-line, "
                 "long-lines)");
    }

    void placementKey(const std::string& key, const std::string& value) {
        if (key == "unit") {
            m_p.unit = choice(value, {std::pair{std::string_view("mm"), Unit::Millimetre},
                                      {"mil", Unit::Mil},
                                      {"inch", Unit::Inch}});
        } else if (key == "decimals") {
            m_p.decimals = number(value, 0, 6);
        } else if (key == "unit-suffix") {
            m_p.unitSuffix = value;
        } else if (key == "rotation-decimals") {
            m_p.rotationDecimals = value == "shortest" ? -1 : number(value, 0, 6);
        } else if (key == "top" || key == "bottom") {
            if (value.empty())
                fail("the side's token may not be empty");
            (key == "top" ? m_p.top : m_p.bottom) = value;
        } else if (key == "bottom-rotation") {
            m_p.bottomRotation = choice(
                value,
                {std::pair{std::string_view("seen-from-below"), BottomRotation::SeenFromBelow},
                 {"seen-from-above", BottomRotation::SeenFromAbove},
                 {"seen-from-above-flipped-vertically", BottomRotation::SeenFromAboveFlippedVertically}});
        } else if (key == "bottom-x") {
            m_p.negateBottomX =
                choice(value, {std::pair{std::string_view("as-designed"), false}, {"negated", true}});
        } else if (key == "populate") {
            const auto t = splitTrimmed(value, ',');
            if (t.size() != 2 || t[0].empty() || t[1].empty() || t[0] == t[1])
                fail("takes two tokens, fitted and not fitted: \"1, 0\"");
            m_p.fitted = t[0], m_p.notFitted = t[1];
        } else if (key == "mount-type") {
            const auto t = splitTrimmed(value, ',');
            if (t.size() != 3 || t[0].empty() || t[1].empty() || t[2].empty())
                fail("takes three tokens, SMD, through-hole and virtual: \"SMD, PTH, virtual\"");
            m_p.smd = t[0], m_p.through = t[1], m_p.virtualPart = t[2];
        } else {
            fail("unknown key \"" + key +
                 "\" in [placement] (suffix, separator, byte-order-mark, column, not-fitted, unit, decimals, "
                 "unit-suffix, rotation-decimals, top, bottom, bottom-rotation, bottom-x, populate, "
                 "mount-type)");
        }
    }

    // "TITLE: SOURCE", the source "attribute NAME | NAME ..." for an attribute; a title holds no colon.
    Column column(FileKind kind, const std::string& value) const {
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos)
            fail("a column is \"TITLE: SOURCE\"");
        Column c{std::string(trimBlanks(std::string_view(value).substr(0, colon))), Source::Comment, {}};
        const std::string_view source = trimBlanks(std::string_view(value).substr(colon + 1));
        if (c.title.empty())
            fail("the column has no title");
        const std::string_view word = source.substr(0, source.find(' '));
        const auto it = std::find_if(std::begin(kSourceNames), std::end(kSourceNames),
                                     [&](const SourceName& s) { return s.name == word; });
        if (it == std::end(kSourceNames))
            fail("unknown source \"" + std::string(word) + "\"; the sources are " + sourceList());
        c.source = it->source;
        if (!belongs(c.source, kind))
            fail("\"" + std::string(word) + "\" is no column of the " + fileName(kind) + " file");
        if (c.source == Source::Attribute) {
            for (std::string& name : splitTrimmed(source.substr(word.size()), '|'))
                if (!name.empty())
                    c.attributes.push_back(std::move(name));
            if (c.attributes.empty())
                fail("an attribute column names its attributes: \"attribute MPN | Part Number\"");
        } else if (word.size() != source.size()) {
            fail("the source \"" + std::string(word) + "\" takes nothing after it");
        }
        if (std::any_of(form(kind).columns.begin(), form(kind).columns.end(),
                        [&](const Column& o) { return sameNoCase(o.title, c.title); }))
            fail("the column \"" + c.title + "\" is given twice");
        return c;
    }

    const FileForm& form(FileKind kind) const { return kind == FileKind::Bom ? m_p.bom : m_p.placement; }

    Profile& m_p;
    std::string m_source;
    std::size_t m_line = 0;
    std::string_view m_raw;
    std::string m_section;
    std::set<std::string> m_seen;
};

} // namespace

std::vector<Column> parseColumns(std::string_view list, FileKind kind) {
    std::vector<Column> columns;
    const std::string option = kind == FileKind::Bom ? "--columns" : "--placement-columns";
    for (const std::string& name : splitTrimmed(list, ',')) {
        if (name.empty())
            throw Error(option + " \"" + std::string(list) + "\": a column has no name");
        Column c{name, Source::Attribute, {name, name + " #1"}};
        for (const Alias& a : kind == FileKind::Bom ? std::span<const Alias>(kBomAliases)
                                                    : std::span<const Alias>(kPlacementAliases))
            if (sameNoCase(name, a.name))
                c.source = a.source, c.attributes.clear();
        if (c.source == Source::Attribute) {
            const auto& other = kind == FileKind::Bom ? std::span<const Alias>(kPlacementAliases)
                                                      : std::span<const Alias>(kBomAliases);
            for (const Alias& a : other)
                if (sameNoCase(name, a.name) && !belongs(a.source, kind))
                    throw Error(
                        option + " \"" + std::string(list) + "\": \"" + name + "\" is a column of the " +
                        fileName(kind == FileKind::Bom ? FileKind::Placement : FileKind::Bom) + " file");
        }
        if (std::any_of(columns.begin(), columns.end(),
                        [&](const Column& o) { return sameNoCase(o.title, name); }))
            throw Error(option + " \"" + std::string(list) + "\": the column \"" + name +
                        "\" is given twice");
        columns.push_back(std::move(c));
    }
    return columns;
}

Profile builtInProfile(std::string_view name) {
    Profile p = parseProfile(builtInProfileText(name), "the built-in profile " + std::string(name));
    p.name = std::string(name);
    p.origin = "built-in";
    return p;
}

Profile parseProfile(std::string_view text, const std::string& source) {
    Profile p;
    ProfileReader reader(p, source);
    std::size_t number = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        reader.line(++number, line);
        from = end + 1;
    }
    reader.finish();
    return p;
}

Profile readProfileFile(const std::filesystem::path& file) {
    const TextLines f = readTextLines(file);
    Profile p;
    ProfileReader reader(p, file.filename().string());
    for (std::size_t i = 0; i < f.size(); ++i)
        reader.line(i + 1, f.text(i));
    reader.finish();
    if (p.name.empty())
        p.name = file.stem().string();
    p.origin = file.string();
    return p;
}

double inProfileUnit(double designLength, double mmPerUnit, const Profile& p) {
    const double mm = designLength * mmPerUnit;
    switch (p.unit) {
    case Unit::Millimetre:
        return mm;
    case Unit::Mil:
        return mm / 0.0254;
    case Unit::Inch:
        return mm / 25.4;
    }
    return mm;
}

} // namespace tw::assembly
