/*
 * Turns the Change Report's data rows into a list of report rows and then writes that list to a
 * sheet. Builder sorts source row numbers into sections by one attribute, then into classes, and
 * joins rows with equal value, decal and attribute into one group. Each resulting row carries a
 * kind, and the writer decides from it alone which cells are numbers and which fill the row gets.
 * Building therefore needs no sheet, and the list has to be complete before writing starts, since
 * its length sets the range to format.
 */
#include "format/section_report.h"

#include "bom/bom_report.h"
#include "common/a1.h"
#include "common/number_text.h"
#include "format/layout_classes.h"
#include "hosts/sheet/worksheet.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace tw::format {
namespace {

using namespace component_column;

// The fields themselves, not a joined text: "10K-1%" with "O603" and "10K" with "1%-O603" stay
// two groups.
struct GroupKey {
    std::string value, decal, attribute;
    friend bool operator==(const GroupKey&, const GroupKey&) = default;
};

// Shifting the seed makes the result depend on the order of the fields; a plain XOR would give the
// same hash for decal and attribute swapped. A collision costs only time, because the map then
// compares the fields themselves.
struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const noexcept {
        const std::hash<std::string> h;
        std::size_t seed = h(k.value);
        for (const std::string* s : {&k.decal, &k.attribute})
            seed ^= h(*s) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// Serial, value and decal come from the group's first source row; quantity and designators grow
// with each further row.
struct Group {
    std::size_t serial;
    Value value, decal, quantity;
    std::string designators;
};

// One past the last index, which is also what classIndex gets when its search reaches the end of
// the list.
constexpr std::size_t kNoClass = kLayoutClassOrder.size();

// An empty class is looked up as "Unknow" and so gets the last place in the order; a text that is
// not in the list gives kNoClass.
std::size_t classIndex(const Value& cls) {
    const std::string name = cls.toText();
    const std::string_view wanted = name.empty() ? kUnknownLayoutClass : std::string_view(name);
    const auto it = std::find(kLayoutClassOrder.begin(), kLayoutClassOrder.end(), wanted);
    return static_cast<std::size_t>(it - kLayoutClassOrder.begin());
}

class Builder final {
public:
    // Both arguments are kept as references and must outlive the Builder.
    Builder(const Table& source, const SplitParams& split) : m_src(source), m_split(split) {}

    std::vector<ReportRow> build() {
        m_rows.push_back({ReportRowKind::Header, {"No.", "Value", "Decal", "Qty", "Name"}});
        std::vector<std::size_t> first, second, all;
        // Only row numbers are collected, so the rows stay in source order within each list.
        for (std::size_t r = 1; r <= m_src.rows(); ++r) {
            const std::string attr = attribute(r);
            if (attr == m_split.first)
                first.push_back(r);
            else if (attr == m_split.second)
                second.push_back(r);
            all.push_back(r);
        }
        const std::size_t total = first.size() + second.size();
        // One empty side is enough for a single section: a board with parts on Top only gets one
        // heading and no empty Bottom section.
        if (first.empty() || second.empty()) {
            section(singleHeading(), total);
            classBlocks(all);
        } else {
            section(std::string(m_split.firstHeading), first.size());
            classBlocks(first);
            section(std::string(m_split.secondHeading), second.size());
            classBlocks(second);
        }
        m_rows.push_back({ReportRowKind::Total, {"Total:", Value(), Value(), Value(total), Value()}});
        // The rows are moved out, so a Builder serves for one call.
        return std::move(m_rows);
    }

private:
    std::string attribute(std::size_t r) const { return m_src(r, m_split.attributeCol).toText(); }

    // By layer, a first row with "Top" gives "Top" + " layer:". By mount type, a first row with
    // "No" differs from singleMatch and gives "DIP" + "  Part:".
    std::string singleHeading() const {
        const std::string attr = m_src.rows() > 0 ? attribute(1) : std::string();
        if (m_split.singleIfMatch.empty())
            return attr + std::string(m_split.singleSuffix);
        return std::string(attr == m_split.singleMatch ? m_split.singleIfMatch : m_split.singleElse) +
               std::string(m_split.singleSuffix);
    }

    void section(std::string heading, std::size_t count) {
        m_rows.push_back(
            {ReportRowKind::Section, {Value(std::move(heading)), Value(), Value(), Value(count), Value()}});
    }

    // byClass has the same indices as kLayoutClassOrder, so walking it gives the fixed class
    // order. A class name added to the rules needs an entry in that list too, or its rows get no
    // block here.
    void classBlocks(const std::vector<std::size_t>& rows) {
        std::array<std::vector<std::size_t>, kLayoutClassOrder.size()> byClass;
        for (const std::size_t r : rows)
            if (const std::size_t c = classIndex(m_src(r, kManufacturer)); c != kNoClass)
                byClass[c].push_back(r);
        for (std::size_t c = 0; c < byClass.size(); ++c)
            if (!byClass[c].empty())
                classBlock(kLayoutClassOrder[c], byClass[c]);
    }

    void classBlock(std::string_view name, const std::vector<std::size_t>& rows) {
        // The map gives only positions; the vector keeps the groups in the order in which their
        // first rows appear.
        std::unordered_map<GroupKey, std::size_t, GroupKeyHash> index;
        std::vector<Group> groups;
        for (const std::size_t r : rows) {
            GroupKey key{m_src(r, kValue).toText(), m_src(r, kDecal).toText(), attribute(r)};
            const std::string designator = m_src(r, kDesignator).toText();
            // groups.size() is the position a new group will take; for a known key try_emplace
            // changes nothing and returns the earlier position.
            const auto [it, added] = index.try_emplace(std::move(key), groups.size());
            if (added) {
                groups.push_back(
                    {++m_serial, m_src(r, kValue), m_src(r, kDecal), m_src(r, kQuantity), designator});
                continue;
            }
            Group& g = groups[it->second];
            // The first row brings its own quantity and each further one adds 1: three rows
            // starting from "1" end at 3.
            g.quantity = Value(leadingNumber(g.quantity.toText()) + 1);
            g.designators += ",";
            g.designators += designator;
        }
        // Counts source rows, not groups: five equal resistors give 5 here and a single group row
        // below.
        m_rows.push_back({ReportRowKind::Class,
                          {Value(std::string(name)), Value(), Value(), Value(rows.size()), Value()}});
        for (Group& g : groups) {
            // A list longer than a cell goes on below, as Create BOM's report does: the same
            // number, value and decal, no quantity, the next designators.
            const std::vector<std::string> pieces = bom::designatorPieces(g.designators);
            for (std::size_t i = 0; i < pieces.size(); ++i)
                m_rows.push_back(
                    {ReportRowKind::Group,
                     {Value(g.serial), g.value, g.decal, i == 0 ? g.quantity : Value(), Value(pieces[i])}});
        }
    }

    const Table& m_src;
    const SplitParams& m_split;
    std::vector<ReportRow> m_rows;
    std::size_t m_serial = 0; // runs on through classes and sections
};

// A group row has no fill and so stays plain. The class fill must differ from the others, because
// shuchu finds the class rows by it.
std::optional<std::uint32_t> fillOf(ReportRowKind kind) {
    switch (kind) {
    case ReportRowKind::Header:
        return kReportHeaderFill;
    case ReportRowKind::Section:
        return kSectionFill;
    case ReportRowKind::Class:
        return kClassFill;
    case ReportRowKind::Total:
        return kTotalFill;
    case ReportRowKind::Group:
        break;
    }
    return std::nullopt;
}

} // namespace

std::vector<ReportRow> buildSectionReport(const Table& source, const SplitParams& split) {
    return Builder(source, split).build();
}

void writeSectionReport(sheet::Worksheet& ws, const std::vector<ReportRow>& rows) {
    // Deletes instead of overwriting, so a longer earlier report leaves no rows below the new one.
    ws.all().deleteShiftUp();
    if (rows.empty())
        return;
    // Every row, not only as many as there are parts: headings push group rows further down, and
    // a decal such as "0603" must stay text there too.
    ws.range(rangeTo("A1", "E", rows.size())).setNumberFormat("@");
    for (std::size_t r = 1; r <= rows.size(); ++r) {
        const ReportRow& row = rows[r - 1];
        for (std::size_t c = 1; c <= 5; ++c) {
            // The serial number of a group row and every count below the header are numbers.
            const bool number =
                (c == 1 && row.kind == ReportRowKind::Group) || (c == 4 && row.kind != ReportRowKind::Header);
            if (number)
                bom::writeBomNumber(ws, r, c, row.cells[c - 1]);
            else
                bom::writeBomText(ws, r, c, row.cells[c - 1]);
        }
    }
    for (std::size_t r = 1; r <= rows.size(); ++r) {
        const auto fill = fillOf(rows[r - 1].kind);
        if (!fill)
            continue;
        auto line = ws.range(r, 1, r, 5);
        line.setBold(true);
        line.setFill(*fill);
    }
}

} // namespace tw::format
