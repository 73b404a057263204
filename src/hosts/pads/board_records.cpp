// The board's ASCII file as records: decals with their terminals and pad stacks, part types with
// their decal lists, parts with their label lines, attribute blocks, layer names, pin references.

#include "hosts/pads/design_records.h"
#include "hosts/pads/record_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::pads {
namespace {

// Tests the half-open range from..to. A line too short for the range gives false, so a caller gets
// the length checked as well.
bool allIntegers(const std::vector<std::string_view>& t, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (i >= t.size() || !toInteger(t[i]))
            return false;
    return true;
}

// The upper limit stops a garbled count before it becomes a loop bound. The line after relies on
// fail not returning, since *n is read without another test.
std::size_t countField(RecordReader& r, std::size_t line, std::string_view field, const char* what) {
    const auto n = toInteger(field);
    if (!n || *n < 0 || *n > 10'000'000)
        r.fail(line, std::string("a count of ") + what + " is expected, not \"" + std::string(field) + "\"");
    return static_cast<std::size_t>(*n);
}

// A pad stack line `level size shape ... [corner] [drill [P|N [slot fields]]]` by the fields each
// shape has; nothing for thermals, antipads and odd shapes, which draw no pad of their own. Where
// the line has a plating flag, the number before it is the drill (slot fields may follow it).
std::optional<PadStack> stackOf(const std::vector<std::string_view>& t) {
    // Level, size and shape are the least a line must have.
    if (t.size() < 3)
        return std::nullopt;
    const std::string_view shape = t[2];
    PadStack p;
    // These parameters are numbers as well, so they have to be counted off before a corner or a
    // drill can be recognised.
    std::size_t fixed = 0; // shape parameters before [corner] [drill]
    if (shape == "R")
        p.shape = PadShape::Round;
    else if (shape == "S")
        p.shape = PadShape::Square;
    else if (shape == "A")
        p.shape = PadShape::Annulus, fixed = 1;
    else if (shape == "OF")
        p.shape = PadShape::Oval, fixed = 3;
    else if (shape == "RF")
        p.shape = PadShape::Rectangle, fixed = 3;
    else
        return std::nullopt;
    // Length starts equal to the size, which holds for the shapes that carry no length of their
    // own; an unreadable size becomes 0.
    p.size = p.length = toNumber(t[1]).value_or(0);
    std::size_t last = t.size(); // the fields up to the drill
    // The flag cannot stand before field 4, as fields 0 to 2 are fixed and the drill comes before
    // it. In "-2 60 R 35 P" it is field 4, and field 3 is the drill.
    for (std::size_t i = 4; i < t.size(); ++i)
        if (t[i] == "P" || t[i] == "N") {
            last = i;
            break;
        }
    // Stops at the flag, so that the numbers of a slot behind it are not taken for a corner or
    // drill.
    std::vector<double> nums;
    for (std::size_t i = 3; i < last; ++i)
        if (const auto v = toNumber(t[i]))
            nums.push_back(*v);
    if (fixed == 3 && nums.size() >= 3) {
        p.angle = nums[0];
        p.length = nums[1];
        p.offset = nums[2];
    }
    // Nothing is left beyond the shape's own parameters, so corner and drill keep their defaults.
    if (nums.size() <= fixed)
        return p;
    const std::size_t extra = nums.size() - fixed;
    // With a corner value (S, RF from V10) the drill is the second extra number.
    const bool corner = (shape == "S" || shape == "RF" || shape == "OF") && extra >= 2;
    if (corner)
        p.corner = nums[fixed];
    // In "-2 60 RF 0 120 0 10 35 P" the numbers are 0, 120, 0, 10, 35: three belong to the shape,
    // 10 is the corner and 35, the last before the flag, the drill. Without a flag the drill is
    // taken by position, after the corner if there is one.
    p.drill = last < t.size() ? nums.back() : nums[fixed + (corner ? 1 : 0)];
    return p;
}

// The corners of a circle given by the two ends of a diameter.
void addCircle(std::vector<OutlinePoint>& run, OutlinePoint a, OutlinePoint b) {
    // The centre is the midpoint and the radius half the distance: ends (0,0) and (10,0) give
    // centre (5,0) and radius 5.
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    const double r = std::hypot(b.x - a.x, b.y - a.y) / 2;
    constexpr int kSteps = 48;
    // The end value is included, so the first point is repeated and the 49 points form a closed
    // run.
    for (int k = 0; k <= kSteps; ++k) {
        const double t = 2 * std::numbers::pi * k / kSteps;
        run.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
}

// An arc corner `x y begin sweep x1 y1 x2 y2`: angles in tenths of a degree around the centre of
// the box x1 y1 x2 y2; the corner after it ends the arc.
void addArc(std::vector<OutlinePoint>& run, const std::vector<double>& n) {
    // The radius comes from the width alone, so the box is taken to be square.
    const double cx = (n[4] + n[6]) / 2, cy = (n[5] + n[7]) / 2, r = std::fabs(n[6] - n[4]) / 2;
    const double begin = n[2] / 10 * std::numbers::pi / 180, sweep = n[3] / 10 * std::numbers::pi / 180;
    // One step for every 10 degrees, but at least two, so that even a short arc gets a point
    // between its ends.
    const int steps = std::max(2, static_cast<int>(std::fabs(n[3]) / 100));
    // Adds only the points between the ends: the caller has already stored the start, and the next
    // corner is the end. A sweep of 900 gives 9 steps and so 8 points.
    for (int k = 1; k < steps; ++k) {
        const double a = begin + sweep * k / steps;
        run.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// Reads the file in one pass. read() looks at the next line and picks a reader by the current
// section; the record readers take all lines of their record themselves, while the line readers
// get a line that is already consumed. All of them fill m_out. Most records have no end mark, so
// the counts in their head lines decide where the next one starts, and every line must be taken
// even when its content is not kept.
class BoardReader {
public:
    explicit BoardReader(const LineStore& file) : m_r(file) {}

    BoardRecords read() {
        m_out.header = m_r.header(DesignKind::Board);
        while (!m_r.atEnd()) {
            const std::size_t line = m_r.next();
            if (const auto s = sectionName(m_r.peek())) {
                m_section = *s;
                // A brace block does not reach past its section; one left open must not affect the
                // next.
                m_stack.clear();
                if (m_section == "END")
                    m_out.endLine = line;
                m_r.skip();
                continue;
            }
            const std::string_view text = m_r.peek();
            if (isBlankLine(text) || text.rfind("*REMARK*", 0) == 0) {
                m_r.skip();
                continue;
            }
            if (m_section == "PARTDECAL")
                readDecal();
            else if (m_section == "PARTTYPE")
                readPartType();
            else if (m_section == "PART")
                readPart();
            else if (m_section == "LINES")
                readLineItem();
            else {
                // The remaining sections go line by line, and skipping here ensures progress
                // whichever reader follows, also for a section none of them handles. The text is
                // still used after the skip.
                m_r.skip();
                if (m_section == "PCB")
                    readPcbLine(text);
                else if (m_section == "ROUTE" || m_section == "NET")
                    readPinRefs(line, text);
                else if (m_section == "MISC")
                    readMiscLine(line, text);
            }
        }
        return std::move(m_out);
    }

private:
    // Depends on the header, which read() stores before it looks at any section.
    std::size_t labelLines() const { return m_out.header.threeLineLabels ? 3 : 2; }

    void readPcbLine(std::string_view text) {
        const auto t = fieldTexts(text);
        if (t.size() >= 2 && t[0] == "MAXIMUMLAYER")
            if (const auto n = toInteger(t[1]))
                m_out.maxLayer = static_cast<int>(*n);
    }

    // The five counts in the head fix the layout that follows: pieces with their corners, texts
    // and labels, terminals, pad stacks. Pieces, texts and labels are only counted off to reach
    // the terminals.
    void readDecal() {
        const std::size_t head = m_r.take("a decal");
        const auto t = fieldTexts(m_r.text(head));
        if (t.size() < 9 || (t[1] != "I" && t[1] != "M") || !allIntegers(t, 4, 9))
            m_r.fail(head,
                     "a decal line \"NAME UNITS ORIX ORIY PIECES TERMINALS STACKS TEXT LABELS\" is expected");
        DecalRecord d;
        d.name = std::string(t[0]);
        d.metric = t[1] == "M";
        const std::size_t pieces = countField(m_r, head, t[4], "pieces");
        const std::size_t terminals = countField(m_r, head, t[5], "terminals");
        const std::size_t stacks = countField(m_r, head, t[6], "pad stacks");
        const std::size_t texts = countField(m_r, head, t[7], "texts");
        const std::size_t labels = countField(m_r, head, t[8], "labels");
        for (std::size_t p = 0; p < pieces; ++p) {
            const std::size_t pl = m_r.take("a decal's pieces");
            const auto pt = fieldTexts(m_r.text(pl));
            // A number in first place means a corner line, so the reader would be out of step with
            // the counts; it stops here instead of storing wrong terminals.
            if (pt.size() < 2 || isNumber(pt[0]))
                m_r.fail(pl, "a piece line \"PIECETYPE CORNERS ...\" of decal " + d.name + " is expected");
            const std::size_t corners = countField(m_r, pl, pt[1], "corners");
            for (std::size_t c = 0; c < corners; ++c)
                m_r.take("a piece's corners");
        }
        // Two texts and one label with three-line labels pass over 9 lines.
        for (std::size_t k = 0; k < (texts + labels) * labelLines(); ++k)
            m_r.take("a decal's texts and labels");
        for (std::size_t k = 0; k < terminals; ++k) {
            const std::size_t tl = m_r.take("a decal's terminals");
            const std::string_view s = m_r.text(tl);
            auto tt = fieldTexts(s);
            if (tt.empty() || tt[0].front() != 'T')
                m_r.fail(tl, "a terminal line \"T X Y ...\" of decal " + d.name + " is expected");
            // The X value may be joined to the T or stand apart. "T-50 0" leaves "-50" and "0"; "T
            // 50 0" leaves an empty first field, which is dropped, so X and Y are at 0 and 1 in
            // both cases.
            tt[0].remove_prefix(1);
            if (tt[0].empty())
                tt.erase(tt.begin());
            const auto x = tt.size() >= 2 ? toNumber(tt[0]) : std::nullopt;
            const auto y = tt.size() >= 2 ? toNumber(tt[1]) : std::nullopt;
            if (!x || !y)
                m_r.fail(tl, "a terminal position of decal " + d.name + " is expected");
            d.terminals.push_back({*x, *y});
        }
        for (std::size_t k = 0; k < stacks; ++k) {
            const std::size_t sl = m_r.take("a decal's pad stacks");
            const auto st = fieldTexts(m_r.text(sl));
            if (st.size() < 3 || st[0] != "PAD")
                m_r.fail(sl, "a pad stack line \"PAD PIN STACKLINES\" of decal " + d.name + " is expected");
            const std::size_t n = countField(m_r, sl, st[2], "stack lines");
            bool outer = false; // the first line of the mounting side holds the drill
            // Runs through all stack lines even when the drill is known, to reach the next stack.
            // An RT or ST line does not set outer, so a later -2 line of another shape can still
            // count.
            for (std::size_t j = 0; j < n; ++j) {
                const auto lt = fieldTexts(m_r.text(m_r.take("a pad stack")));
                if (!outer && !lt.empty() && lt[0] == "-2" && lt.size() >= 3 && lt[2] != "RT" &&
                    lt[2] != "ST") {
                    outer = true;
                    const auto stack = stackOf(lt);
                    // One drilled stack marks the whole decal, even if the stack's pin field is
                    // not usable as a key.
                    if (stack && stack->drill > 0)
                        d.drilled = true;
                    const auto pin = toInteger(st[1]);
                    if (stack && pin && *pin >= 0)
                        d.stacks[static_cast<std::size_t>(*pin)] = *stack;
                }
            }
        }
        // std::move is only a cast, so d.name is still intact when it serves as the key. A decal
        // name that comes again replaces the earlier record.
        m_out.decals[d.name] = std::move(d);
    }

    // The header of a part type, with or without the UNITS field; nothing for other lines.
    static std::optional<std::size_t> partTypeGatesField(const std::vector<std::string_view>& t) {
        // Gives the index of the gate count: "A D I UND 1 0 0 0" has it at field 4, "A D UND 1 0 0
        // 0" at field 3. In the short form field 2 must not be a number, which keeps purely
        // numeric lines from passing as a header.
        if (t.size() >= 8 && (t[2] == "I" || t[2] == "M") && allIntegers(t, 4, 8))
            return 4;
        if (t.size() >= 7 && allIntegers(t, 3, 7) && !isNumber(t[2]))
            return 3;
        return std::nullopt;
    }

    void readPartType() {
        const std::size_t head = m_r.take("a part type");
        const auto t = fieldTexts(m_r.text(head));
        const auto gatesField = partTypeGatesField(t);
        // take has consumed the line already, so returning moves on to the next one.
        if (!gatesField)
            return; // gate pins, signal pins and pin names of the part type before
        PartTypeRecord p;
        p.name = std::string(t[0]);
        std::string_view list = t[1];
        // Cuts the list at the colons: "R0603:R0805" gives two decals in their order, and a list
        // without a colon gives one.
        for (std::size_t b = 0;;) {
            const auto c = list.find(':', b);
            p.decals.emplace_back(
                list.substr(b, c == std::string_view::npos ? std::string_view::npos : c - b));
            if (c == std::string_view::npos)
                break;
            b = c + 1;
        }
        const std::size_t gates = countField(m_r, head, t[*gatesField], "gates");
        for (std::size_t g = 0; g < gates; ++g) {
            const std::size_t gl = m_r.take("a part type's gates");
            const auto gt = fieldTexts(m_r.text(gl));
            if (gt.size() < 3 || gt[0] != "G")
                m_r.fail(gl, "a gate line \"G SWAPTYPE PINS\" of part type " + p.name + " is expected");
            const std::size_t pins = countField(m_r, gl, gt[2], "pins");
            // Counts fields, not lines, because several pins share a line: 14 pins at 5 to a line
            // take three lines. A line without fields has to fail, since it would not bring the
            // count any further.
            for (std::size_t seen = 0; seen < pins;) {
                const std::size_t pl = m_r.take("a gate's pins");
                const std::size_t n = fieldTexts(m_r.text(pl)).size();
                if (n == 0)
                    m_r.fail(pl, "the pins of a gate of part type " + p.name + " are expected");
                seen += n;
            }
        }
        m_out.partTypes[p.name] = std::move(p);
    }

    void readPart() {
        const std::size_t head = m_r.take("a part");
        const auto t = fieldTexts(m_r.text(head));
        if (t.size() < 12 || !isNumber(t[2]) || !isNumber(t[3]) || !isNumber(t[4]) ||
            (t[5] != "G" && t[5] != "U") || (t[6] != "N" && t[6] != "M") || !toInteger(t[11]))
            m_r.fail(head,
                     "a part line \"REFNM PTYPENM X Y ORI GLUE MIRROR ALT CLSTID CLSTATTR BROTHERID LABELS\" "
                     "is expected");
        BoardPartRecord part;
        // The record keeps the number of the head line, not its fields; they can be found in the
        // file again through it.
        part.line = head;
        const std::size_t labels = countField(m_r, head, t[11], "labels");
        // This optional line stands between the head and the labels; left in place, it would be
        // taken for the first label.
        if (!m_r.atEnd() && m_r.peek().rfind(".REUSE.", 0) == 0)
            m_r.skip();
        for (std::size_t k = 0; k < labels; ++k) {
            const std::size_t ll = m_r.take("a part's labels");
            const auto lt = fieldTexts(m_r.text(ll));
            if (lt.size() < 10 || !isNumber(lt[1]) || !isNumber(lt[2]) || !isNumber(lt[3]) ||
                !isNumber(lt[5]) || !isNumber(lt[6]))
                m_r.fail(ll, "a label line \"VISIBLE XLOC YLOC ORI LEVEL HEIGHT WIDTH MIRRORED HJUST VJUST\" "
                             "of part " +
                                 std::string(t[0]) + " is expected");
            // The font line comes before the name and must be taken first, or it would be stored
            // as the label's name.
            if (m_out.header.threeLineLabels)
                m_r.take("a label's font");
            const std::size_t nl = m_r.take("a label's name");
            part.labels.push_back({ll, std::string(trimBlanks(m_r.text(nl)))});
        }
        m_out.parts.push_back(std::move(part));
    }

    // An item of *LINES*: `NAME TYPE XLOC YLOC PIECES TEXT ...`, its pieces with their corners,
    // then its texts. Only the board outline is kept; an item that does not read so is passed over
    // line by line, as the other commands never needed this section.
    void readLineItem() {
        // Taking the first line at once ensures that each call moves on. The early returns below
        // leave an unsuitable line unread; read() then offers it again as the head of an item, so
        // this section never stops the reading for its content.
        const auto t = fieldTexts(m_r.text(m_r.take("a line item")));
        if (t.size() < 6 || isNumber(t[0]) || !isNumber(t[2]) || !isNumber(t[3]) || !allIntegers(t, 4, 6))
            return;
        const double x0 = *toNumber(t[2]), y0 = *toNumber(t[3]);
        const bool board = t[1] == "BOARD";
        const auto pieces = *toInteger(t[4]);
        if (!m_r.atEnd() && m_r.peek().rfind(".REUSE.", 0) == 0)
            m_r.skip();
        // A negative count gives no pass at all, and the test for the end keeps peek within the
        // file.
        for (long long p = 0; p < pieces && !m_r.atEnd(); ++p) {
            const auto pt = fieldTexts(m_r.peek());
            const auto corners = pt.size() >= 2 && !isNumber(pt[0]) ? toInteger(pt[1]) : std::nullopt;
            if (!corners || *corners < 0)
                return;
            m_r.skip();
            const bool circle = pt[0] == "CIRCLE" || pt[0] == "BRDCIR";
            std::vector<OutlinePoint> run;
            for (long long c = 0; c < *corners && !m_r.atEnd(); ++c) {
                std::vector<double> n;
                for (const auto f : fieldTexts(m_r.peek()))
                    if (const auto v = toNumber(f))
                        n.push_back(*v);
                if (n.size() < 2)
                    return;
                m_r.skip();
                // Corners are relative to the item's origin: with the origin at 1000 2000, the
                // corner "50 0" becomes 1050 2000.
                run.push_back({x0 + n[0], y0 + n[1]});
                if (n.size() >= 8 && !circle) {
                    // Entries 4 and 6 are the x values of the box and the ones after them the y
                    // values. They are relative to the origin too, and must move with it to match
                    // the corner stored just above.
                    for (std::size_t k : {4u, 6u})
                        n[k] += x0, n[k + 1] += y0;
                    addArc(run, n);
                }
            }
            if (circle && run.size() == 2) {
                // The two ends are copied, since run is emptied before addCircle fills it again.
                const auto [a, b] = std::pair{run[0], run[1]};
                run.clear();
                addCircle(run, a, b);
            }
            // Pieces of other items are read in the same way but dropped, because their lines must
            // be passed. An item's texts are left to read(), which goes over them one at a time.
            if (board && run.size() >= 2)
                m_out.outline.push_back(std::move(run));
        }
    }

    void readPinRefs(std::size_t line, std::string_view text) {
        const auto fields = splitFields(text);
        if (fields.empty() || isNumber(fields[0].text))
            return; // route points
        // The index is stored with the reference, so it has to count every field of the line, also
        // those that are no pin reference.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].text == ".REUSE.") {
                // Together with the loop's own step this passes three fields: the mark and the two
                // behind it.
                i += 2; // instance and its signal
                continue;
            }
            PinRef ref;
            if (splitRefPin(fields[i].text, ref.ref, ref.pin)) {
                ref.line = line;
                ref.field = i;
                m_out.pinRefs.push_back(std::move(ref));
            }
        }
    }

    // Follows the nesting of braces. The line before a "{" is that block's header, so m_stack[0]
    // is the outermost header and m_stack[1] the one inside it, for example "LAYER DATA" and
    // "LAYER 3".
    void readMiscLine(std::size_t line, std::string_view text) {
        const std::string_view t = trimBlanks(text);
        if (t == "{") {
            m_stack.push_back(m_pending);
            // Tested right after the push, so depth 2 means that this very brace opens a block
            // directly below the attribute values.
            if (m_stack.size() == 2 && m_stack[0] == "ATTRIBUTE VALUES") {
                AttrBlock b;
                b.header = {m_pendingLine};
                b.open = {line};
                m_out.attrBlocks.push_back(std::move(b));
            }
            return;
        }
        if (t == "}") {
            // Has to come before the pop: at depth 1 this brace closes the outer block itself. A
            // "}" without an open block changes nothing.
            if (m_stack.size() == 1 && m_stack[0] == "ATTRIBUTE VALUES")
                m_out.attrValuesClose = line;
            if (!m_stack.empty())
                m_stack.pop_back();
            return;
        }
        // Whether a line is a header shows only when the next one is "{", so each line is
        // remembered, entries included.
        m_pending = std::string(t);
        m_pendingLine = line;
        if (m_stack.size() == 2 && m_stack[0] == "ATTRIBUTE VALUES" && !m_out.attrBlocks.empty()) {
            // back() is the block opened last at this depth, the one the entry belongs to. Only
            // the line number is kept.
            m_out.attrBlocks.back().entries.push_back({{line}});
        } else if (m_stack.size() == 2 && m_stack[0] == "LAYER DATA" && t.rfind("LAYER_NAME ", 0) == 0) {
            // The number comes from the enclosing header and the name from this line: "LAYER 3"
            // around "LAYER_NAME Top" stores Top under 3. The prefix with its blank is 11
            // characters long, hence the substr.
            const auto t1 = fieldTexts(m_stack[1]);
            if (t1.size() == 2 && t1[0] == "LAYER")
                if (const auto n = toInteger(t1[1]))
                    m_out.layerNames[static_cast<int>(*n)] = std::string(trimBlanks(t.substr(11)));
        }
    }

    RecordReader m_r;
    BoardRecords m_out;
    std::string m_section;
    std::vector<std::string> m_stack; // the open brace blocks of *MISC*
    std::string m_pending;            // the line before a "{": the block's header
    std::size_t m_pendingLine = 0;
};

} // namespace

// Cuts at the first blank only, so a name with blanks stays whole: "PART R1" gives "PART" and
// "R1", and a header without a blank gives itself and an empty second part. Both are views into
// the header, whose text must outlive them.
std::pair<std::string_view, std::string_view> blockOwner(std::string_view header) {
    const std::string_view t = trimBlanks(header);
    const auto sp = t.find(' ');
    return {t.substr(0, sp), sp == std::string_view::npos ? std::string_view() : t.substr(sp + 1)};
}

BoardRecords readBoardRecords(const LineStore& file) {
    return BoardReader(file).read();
}

} // namespace tw::pads
