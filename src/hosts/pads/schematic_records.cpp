// The schematic's ASCII file as records: sheets, one record per gate entry of each sheet's part
// section with its attribute lines, and the pin references of the connections.

#include "hosts/pads/design_records.h"
#include "hosts/pads/record_reader.h"

namespace tw::pads {
namespace {

constexpr std::size_t kLabelsField = 10;

bool isGateHeader(std::string_view line) {
    if (line.empty() || line.front() == '"' || line.front() == '*')
        return false;
    const auto t = fieldTexts(line);
    if (t.size() < 13 || isNumber(t[0]))
        return false;
    for (std::size_t i = 2; i < std::min<std::size_t>(t.size(), 16); ++i)
        if (!toInteger(t[i]))
            return false;
    return true;
}

class SchematicReader {
public:
    explicit SchematicReader(const LineStore& file) : m_r(file) {}

    SchematicRecords read() {
        m_out.header = m_r.header(DesignKind::Schematic);
        while (!m_r.atEnd()) {
            const std::size_t line = m_r.next();
            const std::string_view text = m_r.peek();
            if (const auto s = sectionName(text)) {
                m_section = *s;
                if (m_section == "SHT")
                    readSheet(line, text);
                m_r.skip();
                continue;
            }
            if (m_section == "PART" && !isBlankLine(text) && text.rfind("*REMARK*", 0) != 0) {
                readGate();
                continue;
            }
            m_r.skip();
            if (m_section == "CONNECTION")
                readConnection(line, text);
        }
        return std::move(m_out);
    }

private:
    void readSheet(std::size_t line, std::string_view text) {
        const auto t = fieldTexts(text);
        SheetRecord s;
        const auto n = t.size() >= 2 ? toInteger(t[1]) : std::nullopt;
        if (!n)
            m_r.fail(line, "a sheet line \"*SHT* NUMBER NAME PARENT PARENTNAME\" is expected");
        s.number = static_cast<int>(*n);
        s.name = t.size() >= 3 ? std::string(t[2]) : std::string();
        m_out.sheets.push_back(std::move(s));
    }

    void readGate() {
        const std::size_t head = m_r.take("a part");
        const std::string_view text = m_r.text(head);
        if (!isGateHeader(text))
            m_r.fail(
                head,
                "a part line \"REFDES PARTTYPE X Y ANGLE MIRROR ... LABELS ATTRIBUTES PINS\" is expected");
        const auto t = fieldTexts(text);
        GateRecord g;
        g.line = head;
        g.sheet = m_out.sheets.empty() ? 0 : m_out.sheets.back().number;
        const std::size_t labels = static_cast<std::size_t>(*toInteger(t[kLabelsField]));
        if (labels > 10'000)
            m_r.fail(head, "too many labels");
        g.lastFixedLine = head;
        for (std::size_t k = 0; k < 2 + 2 * labels; ++k)
            g.lastFixedLine = m_r.take("a part's fonts and labels");
        // What follows up to the next blank line or part holds the attribute lines ("Name" value)
        // and the pin lines.
        while (!m_r.atEnd()) {
            const std::string_view s = m_r.peek();
            if (isBlankLine(s) || sectionName(s) || isGateHeader(s))
                break;
            const std::size_t l = m_r.next();
            m_r.skip();
            if (s.front() == '"')
                g.attrs.push_back({{l}});
        }
        m_out.gates.push_back(std::move(g));
    }

    void readConnection(std::size_t line, std::string_view text) {
        const auto fields = splitFields(text);
        if (fields.size() < 2 || isNumber(fields[0].text))
            return;
        for (std::size_t i = 0; i < 2; ++i) {
            if (fields[i].text.rfind("@@@", 0) == 0)
                continue;
            PinRef ref;
            if (splitRefPin(fields[i].text, ref.ref, ref.pin)) {
                ref.line = line;
                ref.field = i;
                m_out.pinRefs.push_back(std::move(ref));
            }
        }
    }

    RecordReader m_r;
    SchematicRecords m_out;
    std::string m_section;
};

} // namespace

SchematicRecords readSchematicRecords(const LineStore& file) {
    return SchematicReader(file).read();
}

} // namespace tw::pads
