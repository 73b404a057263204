// --dry-run through the real tallowin-cli on every command it serves: the files stay byte for byte,
// nothing is added beside them, and the changes listed are those the real run then makes.

#include "cli/exit_codes.h"
#include "hosts/pads/document.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace tw {
namespace {

using test::readFileBytes;
using test::runProcess;

// Runs the command line program twice for each case, first with --dry-run and then without it, and
// compares the list printed by the first run with what the second left on disk. listedChanges
// turns the printed list into Change records; netlistChanges and designChanges build the same kind
// of record from a file before and after, so both sides can be compared as sets. The preview has
// to come first, because the real run may overwrite the file it reads. The folder's bytes are
// therefore kept in memory and the original is written out again under another name for the
// comparison.
const std::filesystem::path kData = TALLOWIN_TEST_DATA;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    // Goes one level deep and keys on the bare file name, so comparing two of these maps shows an
    // added, a removed and a rewritten file alike.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out[e.path().filename().string()] = readFileBytes(e.path());
    return out;
}

// Comparison goes member by member in the order declared, which gives std::set its ordering and
// the test its equality. All four strings must match exactly, so a length written in another form
// counts as a different change.
struct Change {
    std::string designator, attribute, before, after;
    auto operator<=>(const Change&) const = default;
};

// The preview's lines of four tab-separated fields, and the index of the last of them.
std::vector<Change> listedChanges(const std::string& out, std::size_t& lastLine) {
    std::vector<Change> changes;
    const auto lines = test::splitLines(out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> f;
        std::stringstream in(lines[i]);
        for (std::string field; std::getline(in, field, '\t');)
            f.push_back(field);
        // std::getline gives no field after a final tab. For R1, Value, 1K and nothing after the
        // third tab the loop finds three fields, and this adds the empty fourth; without it a
        // change to an empty value would be passed over.
        if (lines[i].ends_with('\t'))
            f.emplace_back();
        if (f.size() != 4)
            continue;
        changes.push_back({f[0], f[1], f[2], f[3]});
        // Left as the caller set it when no line has four fields, so it means something only if
        // the returned list is not empty.
        lastLine = i;
    }
    return changes;
}

std::set<Change> asSet(const std::vector<Change>& v) {
    // Drops order and repeats: the comparison is about which changes were listed, not where or how
    // often.
    return {v.begin(), v.end()};
}

// What a rewrite of a netlist changed: its comment lines, named as the preview names them.
std::set<Change> netlistChanges(const std::string& before, const std::string& after,
                                const std::vector<Change>& listed) {
    std::map<std::string, std::string> designatorOfLine;
    // The designator is taken from the preview's own list, keyed by the line's name. What the
    // comparison checks independently is the line number and the text before and after.
    for (const Change& c : listed)
        designatorOfLine[c.attribute] = c.designator;
    std::set<Change> out;
    const auto a = test::splitLines(before);
    const auto b = test::splitLines(after);
    for (std::size_t i : test::changedCommentLines(before, after)) {
        const std::string line = "line " + std::to_string(i + 1);
        out.insert({designatorOfLine.count(line) ? designatorOfLine[line] : "?", line, a[i], b[i]});
    }
    return out;
}

// designChanges uses one index for this array and for the vector from labelLengths, so both must
// keep the same order and length.
const char* const kLabelSettings[] = {"height", "line width", "x", "y"};

// A label's lengths as the file gives them, in the order of kLabelSettings.
std::vector<std::string> labelLengths(const pads::Label& l, const pads::Document& doc) {
    return {doc.fileLength(l.height()), doc.fileLength(l.lineWidth()), doc.fileLength(l.positionX()),
            doc.fileLength(l.positionY())};
}

// What a rewrite of a PADS design changed: designators, attributes and the label lengths.
std::set<Change> designChanges(const std::filesystem::path& beforeFile,
                               const std::filesystem::path& afterFile) {
    const auto before = pads::Document::open(beforeFile);
    const auto after = pads::Document::open(afterFile);
    std::set<Change> out;
    std::set<std::string> oldNames, newNames;
    for (std::size_t i = 0; i < before->componentCount(); ++i)
        oldNames.insert(before->component(i).name());
    for (std::size_t i = 0; i < after->componentCount(); ++i)
        newNames.insert(after->component(i).name());
    // A renamed part stands at its place in the file.
    for (std::size_t i = 0; i < before->componentCount() && i < after->componentCount(); ++i) {
        const pads::Component& was = before->component(i);
        const pads::Component& is = after->component(i);
        // The old name stays the designator in the records below too, even when the part was
        // renamed in the same run.
        if (was.name() != is.name())
            out.insert({was.name(), "Ref.Des.", was.name(), is.name()});
        // Names come from both sides, so an attribute the run adds or removes is seen as well. A
        // missing one reads as an empty string: adding 22K gives an empty before and 22K after,
        // which is how an empty field of the preview is read.
        std::set<std::string> attrs;
        for (const auto* part : {&was, &is})
            for (const auto& [n, v] : part->attributes())
                attrs.insert(n);
        for (const std::string& n : attrs) {
            const std::string a = was.attribute(n).value_or(""), b = is.attribute(n).value_or("");
            if (a != b)
                out.insert({was.name(), n, a, b});
        }
        for (std::size_t l = 0; l < was.labels().size() && l < is.labels().size(); ++l) {
            const auto a = labelLengths(was.labels()[l], *before);
            const auto b = labelLengths(is.labels()[l], *after);
            for (std::size_t f = 0; f < a.size(); ++f)
                if (a[f] != b[f])
                    out.insert({was.name(), was.labels()[l].text() + " " + kLabelSettings[f], a[f], b[f]});
        }
    }
    return out;
}

// The listed changes but the label settings designChanges does not read back.
std::set<Change> withoutUnreadSettings(const std::vector<Change>& listed) {
    std::set<Change> out;
    // Searches within the name, because a label's text can stand in front of the setting. What is
    // dropped here was listed by the preview but is not compared with the saved file.
    for (const Change& c : listed)
        if (!contains(c.attribute, "orientation") && !contains(c.attribute, "justification") &&
            !contains(c.attribute, "right reading"))
            out.insert(c);
    return out;
}

// A workbook written by openpyxl whose active sheet is name; false when openpyxl is absent.
bool makeBook(const std::filesystem::path& book, const std::string& name, const std::string& rowsJson) {
    return runProcess("/usr/bin/python3", {std::string(TALLOWIN_TESTS_DIR) + "/tools/make_bom_book.py",
                                           book.string(), name, rowsJson})
               .exitCode == 0;
}

TEST(PreviewCli, ListsWhatTheRealRunChangesAndWritesNothing) {
    // All three values differ from those in the workbook below: 1K and Y against 22K for R1 and
    // R2, Z against 100nF for C1. That makes the 3 in the message of the netlist case.
    const std::string netlist =
        test::netlistOf({{"R1", "0603", "1K"}, {"R2", "0603", "Y"}, {"C1", "0603", "Z"}});
    struct Case {
        const char* what;
        std::vector<std::string> args; // run in the scratch folder
        const char* message;           // the command's own, after the changes
        const char* changed;           // the file the real run writes: in place or --design-out
        const char* original;          // the file it was read from
        bool netlist;
    };
    const Case cases[] = {
        {"modify a board from the BOM Report",
         {"modify", "--software", "Layout", "--workbook", "bom.xlsx", "--sheet", "BOM Report", "--layout",
          "board.asc"},
         "PCB文档修改了2个元件属性",
         "board.asc",
         "board.asc",
         false},
        {"modify a netlist from the BOM Report, to --design-out",
         {"modify", "--software", "Protel99se", "--workbook", "bom.xlsx", "--sheet", "BOM Report",
          "--netlist", "design.net", "--design-out", "new.net"},
         "修改了3个元件属性",
         "new.net",
         "design.net",
         true},
        {"pads-protel",
         {"pads-protel", "--netlist", "design.net", "--design", "board.asc"},
         "Finish Netlist Check ",
         "design.net",
         "design.net",
         true},
        {"add-value",
         {"add-value", "--software", "Layout", "--layout", "board.asc"},
         "PCB文档元件属性修改完毕",
         "board.asc",
         "board.asc",
         false},
        {"rename, to --design-out",
         {"rename", "--software", "Logic", "--logic", "sch.txt", "--select", "R5,R9,C3,R7",
          "--renumber-prefix", "", "--renumber-start", "1", "--design-out", "new.txt"},
         "? renumber-start: 1",
         "new.txt",
         "sch.txt",
         false},
        {"align, the parts from --select-file",
         {"align", "--software", "Layout", "--layout", "labels.asc", "--select-file", "parts.txt",
          "--center-refdes", "yes", "--design-out", "new.asc"},
         "PCB调整了2个元件 Ref.Des. 的位置!!!",
         "new.asc",
         "labels.asc",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir;
        // GTEST_SKIP leaves the whole test, not just this case, so without the workbook the cases
        // that do not use it are not run either.
        if (!makeBook(dir.file("bom.xlsx"), "BOM Report", R"([["No.", "Value", "Decal", "Qty", "Designator"],
                                                              ["1", "22K", "0603", "2", "R1,R2"],
                                                              ["2", "100nF", "0603", "1", "C1"]])"))
            GTEST_SKIP() << "no /usr/bin/python3 with openpyxl to write the workbook";
        dir.write("board.asc", readFileBytes(kData / "pads_layout_comment_own_and_from_part_type.asc"));
        dir.write("labels.asc", readFileBytes(kData / "pads_layout_label_alignment_cases.asc"));
        dir.write("sch.txt", readFileBytes(kData / "pads_logic_renumber_cases.txt"));
        dir.write("design.net", netlist);
        // The empty line and the blanks around R4 must not count: the align case expects two
        // parts, J1 and R4.
        dir.write("parts.txt", "J1\r\n\r\n R4 \r\n");
        // Taken once all inputs are in place and before the first run. It serves both as the proof
        // that the preview wrote nothing and as the source of the original bytes later.
        const auto before = filesOf(dir.path());

        std::vector<std::string> args = c.args;
        args.push_back("--dry-run");
        const auto preview = runProcess(TALLOWIN_CLI, args, dir.path());
        ASSERT_EQ(preview.exitCode, cli::kExitDone) << preview.out;
        EXPECT_EQ(filesOf(dir.path()), before) << "nothing written, nothing added";
        EXPECT_FALSE(contains(preview.out, "saved")) << preview.out;
        EXPECT_FALSE(contains(preview.out, "report written")) << preview.out;
        std::size_t last = 0;
        const std::vector<Change> listed = listedChanges(preview.stdOut, last);
        // Two empty sets would compare equal at the end, so a preview that lists nothing has to
        // stop here.
        ASSERT_FALSE(listed.empty()) << preview.out;
        const auto lines = test::splitLines(preview.stdOut);
        const auto message = std::find_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return contains(l, c.message); });
        ASSERT_NE(message, lines.end()) << preview.out;
        EXPECT_GT(static_cast<std::size_t>(message - lines.begin()), last) << "the message after the changes";

        const auto real = runProcess(TALLOWIN_CLI, c.args, dir.path());
        ASSERT_EQ(real.exitCode, cli::kExitDone) << real.out;
        const auto original = dir.file(std::string("original-") + c.original);
        // After a run in place the source is already overwritten, so its old bytes come from the
        // map. designChanges opens files, hence a real file and not just the string.
        dir.write(original.filename().string(), before.at(c.original));
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses. With equal names the file was rewritten in place and there is no untouched
        // original to check.
        if (std::string(c.changed) != c.original) {
            EXPECT_EQ(readFileBytes(dir.file(c.original)), before.at(c.original)) << "the original stays";
        }
        const std::string after = readFileBytes(dir.file(c.changed));
        if (c.netlist)
            EXPECT_EQ(netlistChanges(before.at(c.original), after, listed), asSet(listed));
        else
            EXPECT_EQ(designChanges(original, dir.file(c.changed)), withoutUnreadSettings(listed));
    }
}

} // namespace
} // namespace tw
