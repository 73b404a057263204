// Renumber parts on a small schematic: the names given, the change report "temp.txt", the
// answers kept between runs, failures of the host, folder and viewer; then the saved file.

#include "common/errors.h"
#include "common/text_lines.h"
#include "hosts/pads/pads_hosts.h"
#include "hosts/pads/pads_samples.h"
#include "support/sample_test.h"
#include "support/test_support.h"
#include "tools/rename.h"
#include "tools/saved_design_lines.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw {
namespace {

// Runs Rename on a copy of a small schematic with scripted answers for the prefix and the start
// number. RenameRun opens the design, selects parts and supplies the answers, which has to happen
// before Rename is called. The tests then look at the names in the open document, the report file,
// the messages shown and the calls the platform received. Those about the saved file go on to save
// the document, open it again and compare it with the source. The sample's parts stand in the
// order R5, R9, C3, R7, U3, R12, which the expected name lists follow.
const std::string kSchematic = std::string(TALLOWIN_TEST_DATA) + "/pads_logic_renumber_cases.txt";
// Shown when no part got a new name: none selected, all of them refused, or the host not running.
// Its leading blank belongs to the text, as messages are compared whole.
constexpr const char* kNothing = " No Parts Changed Or All Part Numbers Are Already In Use.";

struct RenameRun : test::PadsHarness {
    // Both references point into h, a member of the base class, which is built before these are
    // bound.
    FixedPlatform& platform = h.platform;
    Context& ctx = h.ctx;

    explicit RenameRun(const std::filesystem::path& file = kSchematic) {
        open(file);
        ctx.software = "Logic";
    }
    // Dereferences the active document, so it may be called only while Logic is running with a
    // design open.
    pads::Document& doc() { return *pads.logic.activeDocument(); }
    void select(const std::vector<std::string>& refs) {
        for (const auto& r : refs)
            doc().component(r).setSelected(true);
    }
    void answer(const std::string& prefix, const std::string& start) {
        h.dialogs.answer(question::kRenumberPrefix, prefix);
        h.dialogs.answer(question::kRenumberStart, start);
    }
    std::filesystem::path report() const { return dir.file(kRenumberReportName); }
    // The report is stored in GB18030; decoding it lets the tests compare with plain UTF-8
    // literals.
    std::string reportText() const { return toUtf8(test::readFileBytes(report()), Encoding::Gb18030); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < doc().componentCount(); ++i)
            out.push_back(doc().component(i).name());
        return out;
    }
};

TEST(OwnPrefix, TheDesignatorWithoutItsTrailingDigits) {
    // Only the digits at the very end go: C10B2 loses its 2 and keeps the 10, U1A ends in a letter
    // and stays whole, and 42 is all digits and leaves nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"R12", "R"}, {"C10B2", "C10B"}, {"U1A", "U1A"}, {"42", ""}, {"", ""}, {"R", "R"}, {"TP007", "TP"},
    };
    for (const auto& [designator, prefix] : cases)
        EXPECT_EQ(ownPrefix(designator), prefix) << designator;
}

TEST(PrintForm, SignPlaceDigitsAndOneSpace) {
    // The blank in front stands where a minus sign would go. The report's own text already ends in
    // a blank, so its total shows two of them before the number, as in "changed:  3 ".
    EXPECT_EQ(printForm(3), " 3 ");
    EXPECT_EQ(printForm(0), " 0 ");
    EXPECT_EQ(printForm(40000), " 40000 ");
}

TEST(Rename, TheExampleRenamesThreeAndRefusesTheFourthInTheReport) {
    RenameRun run;
    run.select({"R5", "R9", "C3", "R7"});
    // An empty prefix keeps each part's own, and counting starts again when the prefix changes. R5
    // and R9 become R1 and R2, C3 starts at C1, and R7 is back at R1. The first part holds that
    // name by now, so R7 is refused and stays as it is.
    run.answer("", "1");
    Rename(run.ctx);
    EXPECT_EQ(run.names(), (std::vector<std::string>{"R1", "R2", "C1", "R7", "U3", "R12"}));
    EXPECT_EQ(run.reportText(),
              "Part Number Changes for pads_logic_renumber_cases.txt on 2026/12/22 12:00:00\r\n"
              "R5\tRES\tChanged to: R1\r\n"
              "R9\tRES\tChanged to: R2\r\n"
              "C3\tCAP\tChanged to: C1\r\n"
              "R7\tRES\t ***Not Changed ***  Part Number: R1 Already In Use.\r\n"
              "Total part numbers changed:  3 \r\n");
    EXPECT_EQ(run.platform.opened, std::vector<std::filesystem::path>{run.report()});
    EXPECT_EQ(run.platform.written, std::vector<std::filesystem::path>{run.report()});
    EXPECT_TRUE(run.h.dialogs.messages().empty());
    EXPECT_TRUE(run.doc().component("R1").selected()) << "renamed parts keep their selection";
    EXPECT_EQ(run.ctx.changes, (ChangeLog{{"R5", "Ref.Des.", "R5", "R1"},
                                          {"R9", "Ref.Des.", "R9", "R2"},
                                          {"C3", "Ref.Des.", "C3", "C1"}}))
        << "the refused renaming is not a change";
}

TEST(Rename, NamesGivenForPrefixAndStartAnswers) {
    struct Case {
        const char* why;
        std::vector<std::string> selected;
        const char* prefix;
        const char* start;
        std::vector<std::string> names; // of the whole design after the run, in file order
        // Counts renamed parts only. Zero also switches the expectations below from the viewer to
        // the message.
        long long count;
    };
    // With X typed all four parts share one prefix, so the count never restarts and gives X1 to
    // X4. The 2.5 is taken despite the blanks around it and becomes 2, so R9 turns into R2.
    // Counting from 32767 goes on to 32768 and 32769, past the largest signed 16-bit number. U3
    // has two gates in the file but counts as one part.
    const Case cases[] = {
        {"a typed prefix runs on across prefixes",
         {"R5", "R9", "C3", "R7"},
         "X",
         "1",
         {"X1", "X2", "X3", "X4", "U3", "R12"},
         4},
        {"start 0 gives 1", {"R9", "C3"}, "", "0", {"R5", "R1", "C1", "R7", "U3", "R12"}, 2},
        {"an empty start on the first run gives 1",
         {"R9", "C3"},
         "",
         "",
         {"R5", "R1", "C1", "R7", "U3", "R12"},
         2},
        {"a half rounds to the even number", {"R9"}, "", " 2.5 ", {"R5", "R2", "C3", "R7", "U3", "R12"}, 1},
        {"a gate part renamed whole", {"U3"}, "IC", "7", {"R5", "R9", "C3", "R7", "IC7", "R12"}, 1},
        {"counting goes past 32767 without wrapping",
         {"R5", "R9", "R7"},
         "R",
         "32767",
         {"R32767", "R32768", "C3", "R32769", "U3", "R12"},
         3},
        {"no part selected", {}, "", "1", {"R5", "R9", "C3", "R7", "U3", "R12"}, 0},
    };
    for (const auto& c : cases) {
        RenameRun run;
        run.select(c.selected);
        run.answer(c.prefix, c.start);
        Rename(run.ctx);
        EXPECT_EQ(run.names(), c.names) << c.why;
        const std::string report = run.reportText();
        EXPECT_NE(report.find("Total part numbers changed: " + printForm(c.count) + "\r\n"),
                  std::string::npos)
            << c.why << "\n"
            << report;
        // The viewer opens only if something was renamed, and otherwise the message takes its
        // place. The report itself is written either way.
        EXPECT_EQ(run.platform.opened.size(), c.count > 0 ? 1u : 0u) << c.why;
        EXPECT_EQ(run.h.dialogs.messages(),
                  c.count > 0 ? std::vector<std::string>{} : std::vector<std::string>{kNothing})
            << c.why;
        // The state keeps the answer as typed, an empty one included, and not the prefix worked
        // out for a part.
        EXPECT_EQ(run.h.state.RenumberPrefix, Value(std::string(c.prefix))) << c.why;
    }
}

TEST(Rename, NamesTheSavedFileCouldNotReadBackAreRefused) {
    // With start 1 the names tried are 11, 1E1, "1, *1, @@@1 and R 11. The first two also read as
    // numbers, the last falls into two fields at its blank, and @@@ begins a connection's end such
    // as @@@D0 in this schematic.
    for (const char* prefix : {"1", "1E", "\"", "*", "@@@", "R 1"}) {
        RenameRun run;
        run.select({"R9"});
        run.answer(prefix, "1");
        Rename(run.ctx);
        EXPECT_TRUE(run.doc().find("R9")) << prefix;
        // The report uses the words for a taken name here too, although no part of the sample has
        // any of these names.
        EXPECT_NE(run.reportText().find("R9\tRES\t ***Not Changed ***  Part Number: " + std::string(prefix) +
                                        "1 Already In Use.\r\n"),
                  std::string::npos)
            << prefix << "\n"
            << run.reportText();
        EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{kNothing}) << prefix;
        // Saving and opening again with the same number of parts shows that the refused name left
        // nothing behind in the file.
        run.doc().save();
        const auto again = pads::Document::open(run.copy);
        EXPECT_EQ(again->componentCount(), run.doc().componentCount()) << prefix;
    }
}

TEST(Rename, NoPartSelectedWritesTitleAndTotalOnly) {
    RenameRun run;
    run.answer("", "1");
    Rename(run.ctx);
    EXPECT_EQ(run.reportText(),
              "Part Number Changes for pads_logic_renumber_cases.txt on 2026/12/22 12:00:00\r\n"
              "Total part numbers changed:  0 \r\n");
    EXPECT_TRUE(run.platform.opened.empty());
    EXPECT_EQ(run.platform.written, std::vector<std::filesystem::path>{run.report()})
        << "written without being opened, and said so";
    EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{kNothing});
}

TEST(Rename, StartNumberStaysWhenTheAnswerCannotBeTaken) {
    RenameRun run;
    run.select({"R9"});
    run.answer("", "5");
    // R9 would become R5, which the first part already holds, so this run renames nothing. What it
    // leaves behind is the stored start number 5.
    Rename(run.ctx);
    EXPECT_EQ(run.h.state.RenumberStart, 5);
    // The first two lie just outside or well beyond the signed 16-bit range of -32768 to 32767,
    // and the others are not numbers. An empty answer gives 1 only on a first run; here the stored
    // 5 stays in force. The first pass therefore turns R9 into Q5, and that name is still there
    // after the later ones.
    for (const char* bad : {"40000", "-32769", "abc", ""}) {
        run.h.dialogs.answer(question::kRenumberStart, bad);
        run.h.dialogs.answer(question::kRenumberPrefix, "Q");
        Rename(run.ctx);
        EXPECT_EQ(run.h.state.RenumberStart, 5) << bad;
    }
    EXPECT_EQ(run.doc().component(0).name(), "R5");
    EXPECT_TRUE(run.doc().find("Q5")) << "the kept start number named it";
    const auto& asked = run.h.dialogs.shown();
    // An ASSERT, because the lines below index into the list. Its first two entries come from the
    // first run, where the prefix is asked for before the start number.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0].id, question::kRenumberPrefix);
    EXPECT_EQ(asked[0].text, "请指定元件前缀:\n默认为原有元件前缀");
    EXPECT_EQ(asked[1].id, question::kRenumberStart);
    EXPECT_EQ(asked[1].text, "注意:\n请指定元件开始位号:");
    EXPECT_EQ(asked[1].title, "Tallowin");
}

TEST(Rename, LogicNotRunningGivesTheMessageAndNoReport) {
    RenameRun run;
    run.pads.logic.quit();
    run.answer("", "1");
    // Rename ends with the ordinary message in this state, while ChangePartNumbers, called
    // directly below, throws HostError. Whoever calls the latter has to handle that.
    Rename(run.ctx);
    EXPECT_EQ(run.h.dialogs.messages(), std::vector<std::string>{kNothing});
    EXPECT_FALSE(std::filesystem::exists(run.report()));
    std::string prefix;
    EXPECT_THROW(ChangePartNumbers(run.ctx, prefix, 1), HostError);
}

TEST(Rename, ReportIsGb18030WithTheDesignNameAndReplacedWhole) {
    test::ScratchDir named;
    RenameRun run(named.write("原理图.txt", test::readFileBytes(kSchematic)));
    run.select({"R9"});
    run.answer("", "1");
    Rename(run.ctx);
    const std::string bytes = test::readFileBytes(run.report());
    // rfind from position 0 can match only at the very start, so this tests how the report begins.
    // The expected text is converted first, since the file holds GB18030 bytes.
    EXPECT_EQ(bytes.rfind(fromUtf8("Part Number Changes for 原理图.txt on ", Encoding::Gb18030), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(run.dir.file(std::string(kRenumberReportName) + ".tallowin-tmp")));
    // A second run replaces the report.
    run.doc().component("R1").setSelected(false);
    // The renamed part is no longer selected, so this report has only its title and total. An R9
    // in it would mean that text of the first report had survived.
    Rename(run.ctx);
    EXPECT_EQ(run.reportText().find("R9"), std::string::npos);
}

// A platform whose report folder or text viewer fails.
class FailingPlatform final : public Platform {
public:
    FailingPlatform(std::filesystem::path folder, bool viewerFails)
        : m_folder(std::move(folder)), m_viewerFails(viewerFails) {}
    // Only the viewer is made to throw. A bad folder needs no code here: the test passes a path
    // that does not exist.
    void openInTextViewer(const std::filesystem::path&) override {
        if (m_viewerFails)
            throw Error("no text viewer");
    }
    std::filesystem::path reportFolder() override { return m_folder; }
    std::string shortDate() override { return "2026/12/22"; }
    std::string shortTime() override { return "12:00:00"; }
    void reportWritten(const std::filesystem::path&) override { ++written; }

    // Stays 0 when the run stops before the report is on disk.
    int written = 0;

private:
    std::filesystem::path m_folder;
    bool m_viewerFails;
};

// The report is the only record of the old names: one that cannot be written stops the run
// before anything is renamed. A viewer that cannot start is a message, and the renaming stands.
TEST(Rename, AReportThatCannotBeWrittenRenamesNothingAViewerThatFailsIsAMessage) {
    struct Case {
        const char* why;
        bool folderMissing;
        bool viewerFails;
        const char* phrase;
    };
    const Case cases[] = {
        {"a folder that cannot be made", true, false, "cannot make its folder"},
        {"a viewer that cannot start", false, true, "no text viewer"},
    };
    for (const auto& c : cases) {
        RenameRun run;
        const auto inAFile = run.dir.write("a-file", "") / "reports";
        FailingPlatform platform(c.folderMissing ? inAFile : run.dir.path(), c.viewerFails);
        Context ctx{run.h.state, run.h.excel, run.h.dialogs, platform};
        ctx.pads = run.ctx.pads;
        run.select({"R9"});
        run.answer("", "1");
        std::string message;
        try {
            Rename(ctx);
        } catch (const Error& e) {
            message = e.what();
        }
        if (c.folderMissing) {
            EXPECT_TRUE(run.h.dialogs.messages().empty()) << c.why;
            EXPECT_NE(message.find(std::string(kRenumberReportName) + ": "), std::string::npos) << message;
            EXPECT_TRUE(run.doc().find("R9")) << c.why;
            EXPECT_FALSE(run.doc().modified()) << c.why;
            EXPECT_TRUE(run.ctx.changes.empty()) << c.why;
        } else {
            ASSERT_EQ(run.h.dialogs.messages().size(), 1u) << c.why;
            message = run.h.dialogs.messages()[0];
            EXPECT_TRUE(run.doc().find("R1")) << c.why;
        }
        EXPECT_NE(message.find(c.phrase), std::string::npos) << c.why << ": " << message;
        EXPECT_EQ(std::filesystem::exists(run.report()), !c.folderMissing) << c.why;
        EXPECT_EQ(platform.written, c.folderMissing ? 0 : 1) << c.why << ": said written only when it was";
    }
}

// A file name that is neither UTF-8 nor GB18030 goes into the report as the bytes it is.
TEST(Rename, ADesignNameOfNoEncodingIsReportedAsItsBytes) {
    test::ScratchDir named;
    // The byte 0xFF occurs in neither encoding, so the name cannot be converted. The file system
    // of the test machine has to accept such a name.
    RenameRun run(named.write("sch\x80\xFF.txt", test::readFileBytes(kSchematic)));
    run.select({"R9"});
    run.answer("", "1");
    Rename(run.ctx);
    EXPECT_TRUE(run.h.dialogs.messages().empty());
    EXPECT_TRUE(run.doc().find("R1"));
    EXPECT_TRUE(test::readFileBytes(run.report()).starts_with("Part Number Changes for sch\x80\xFF.txt on "));
}

// New names go into the schematic in the encoding it was read in: GB18030 for plain ASCII, UTF-8
// for UTF-8 text. A name that encoding cannot hold renames nothing.
TEST(Rename, NewNamesAreWrittenInTheSchematicsEncoding) {
    const std::string ascii = test::readFileBytes(kSchematic);
    ASSERT_TRUE(std::all_of(ascii.begin(), ascii.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    const std::string utf8 = "\xEF\xBB\xBF" + ascii; // a byte order mark says UTF-8
    for (const auto& [bytes, encoding] :
         {std::pair{ascii, Encoding::Gb18030}, std::pair{utf8, Encoding::Utf8}}) {
        SCOPED_TRACE(encodingName(encoding));
        test::ScratchDir dir;
        RenameRun run(dir.write("sch.txt", bytes));
        run.select({"R9"});
        run.answer("中", "1");
        Rename(run.ctx);
        run.doc().save();
        const std::string saved = test::readFileBytes(run.copy);
        EXPECT_NE(saved.find(fromUtf8("中1", encoding)), std::string::npos);
        EXPECT_EQ(readTextLines(run.copy).encoding, encoding);
        EXPECT_TRUE(pads::Document::open(run.copy)->find("中1"));
    }
    RenameRun run;
    run.select({"R9"});
    run.answer("\xFF", "1");
    try {
        Rename(run.ctx);
        ADD_FAILURE() << "renamed";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("R9: the name ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("cannot be written in GB18030"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(run.doc().modified());
    EXPECT_FALSE(std::filesystem::exists(run.report()));
}

// The lines that differ, as "before => after".
std::vector<std::string> changes(const std::string& before, const std::string& after) {
    std::vector<std::string> out;
    for (const auto& c : test::changedLines(before, after))
        out.push_back(c.before + " => " + c.after);
    return out;
}

TEST(Rename, SavedSchematicHoldsTheNewNamesEverywhereAndNothingElseChanges) {
    RenameRun run;
    run.select({"R5", "R7", "U3"});
    // Gives R1, R2 and U1: C3 is not selected, so nothing interrupts the count between R5 and R7.
    // R9 and R12 must stay, even on a line they share with a renamed part, as R5.1 and R9.2 do.
    run.answer("", "1");
    Rename(run.ctx);
    run.doc().save();
    const std::string after = test::readFileBytes(run.copy);
    // Gate letters and pin numbers are kept, so U3-A.3 becomes U1-A.3. The new names are as long
    // as the old ones, which leaves the columns where they were.
    EXPECT_EQ(changes(test::readFileBytes(kSchematic), after),
              (std::vector<std::string>{
                  "R5           RES      100 200 0 0 10 10 10 10 0 0 0 0 0 0 => "
                  "R1           RES      100 200 0 0 10 10 10 10 0 0 0 0 0 0",
                  "R7           RES      400 200 0 0 10 10 10 10 0 0 0 0 0 0 => "
                  "R2           RES      400 200 0 0 10 10 10 10 0 0 0 0 0 0",
                  "U3-A         LM358    500 200 0 0 10 10 10 10 0 0 0 0 0 0 => "
                  "U1-A         LM358    500 200 0 0 10 10 10 10 0 0 0 0 0 0",
                  "U3-B         LM358    100 200 0 0 10 10 10 10 0 0 0 0 0 0 => "
                  "U1-B         LM358    100 200 0 0 10 10 10 10 0 0 0 0 0 0",
                  "R5.1         R9.2         2 0 => R1.1         R9.2         2 0",
                  "@@@D0        U3-A.3       2 0 => @@@D0        U1-A.3       2 0",
                  "R7.2         R12.1        2 0 => R2.2         R12.1        2 0",
                  "U3.8         R7.1         2 0 => U1.8         R2.1         2 0",
              }));
    const auto again = pads::Document::open(run.copy);
    for (const char* ref : {"R1", "R2", "U1", "R9", "C3", "R12"})
        EXPECT_TRUE(again->find(ref)) << ref;
    for (const char* ref : {"R5", "R7", "U3"})
        EXPECT_FALSE(again->find(ref)) << ref;
}

TW_SAMPLE_TEST(Rename, RealSchematicsSavedAndReloadedChangeOnlyTheLinesNamingTheParts) {
    for (const char* name : {"kicad_issue23855_logic_real.txt", "kicad_parts_schematic_synthetic.txt"}) {
        const auto path = test::padsSample(name);
        TW_REQUIRE_SAMPLE(path);
        RenameRun run(path);
        pads::Document& doc = run.doc();
        std::vector<std::string> old;
        for (std::size_t i = 0; i < doc.componentCount(); ++i) {
            doc.component(i).setSelected(true);
            // Kept by place in the file, because the names themselves no longer identify the parts
            // after the run.
            old.push_back(doc.component(i).name());
        }
        // Numbers far above the design's own, so no new name is taken.
        run.answer("", "900");
        Rename(run.ctx);
        doc.save();
        // A prefix met again starts from 900 again, so some names are refused: the report says which.
        const auto again = pads::Document::open(run.copy);
        // The comparison by index below needs equal counts, so a difference ends the test here.
        ASSERT_EQ(again->componentCount(), old.size()) << name;
        std::size_t renamed = 0;
        for (const std::string& line : test::splitLines(run.reportText())) {
            // Refused lines read "***Not Changed ***" and lack this mark with its leading tab and
            // colon. What follows the mark up to the end of the line is the new name.
            const std::string mark = "\tChanged to: ";
            const auto to = line.find(mark);
            if (to == std::string::npos)
                continue;
            ++renamed;
            const std::string newName = line.substr(to + mark.size());
            EXPECT_TRUE(again->find(newName)) << name << ": " << line;
        }
        // The prefix answer was empty, so a part keeps its own prefix whether it was renamed or
        // refused.
        for (std::size_t i = 0; i < old.size(); ++i)
            EXPECT_EQ(ownPrefix(again->component(i).name()), ownPrefix(old[i])) << name << " " << old[i];
        // Every changed line keeps its other fields: one or two names changed (a connection's pair).
        const auto changed = test::changedLines(test::readFileBytes(path), test::readFileBytes(run.copy));
        for (const auto& c : changed) {
            const auto ta = test::fieldsOf(c.before), tb = test::fieldsOf(c.after);
            ASSERT_EQ(ta.size(), tb.size()) << name << " line " << c.index + 1;
            std::size_t differ = 0;
            for (std::size_t f = 0; f < ta.size(); ++f)
                differ += ta[f] != tb[f] ? 1u : 0u;
            // fieldsOf splits at white space, so a line in which only the spacing changed would
            // differ in no field and fail here.
            EXPECT_GE(differ, 1u);
            EXPECT_LE(differ, 2u) << name << " line " << c.index + 1 << ": " << c.after;
        }
        // A renamed part changes at least its own line and often connections too, so there may be
        // more changed lines than parts but not fewer.
        EXPECT_GE(changed.size(), renamed) << name;
        EXPECT_GT(renamed, 0u) << name;
        // The total printed in the report must agree with the number of renamed lines counted
        // above.
        EXPECT_NE(run.reportText().find(
                      "Total part numbers changed: " + printForm(static_cast<long long>(renamed)) + "\r\n"),
                  std::string::npos)
            << name;
    }
}

} // namespace
} // namespace tw
