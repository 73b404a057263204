// Modify, Add Value and PADS-Protel on every real PADS export: the saved design reads back with
// the new values, every other attribute as it was, and differs from the original only in the
// lines that hold the changed attribute (and the braces of a part's new attribute block).

#include "common/errors.h"
#include "common/text_lines.h"
#include "hosts/pads/line_tokens.h"
#include "hosts/pads/pads_samples.h"
#include "sources/protel99se_entries.h"
#include "support/sample_test.h"
#include "tools/add_value.h"
#include "tools/modify.h"
#include "tools/pads_protel.h"
#include "tools/write_back_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tw {
namespace {

using test::PadsHarness;
using Attributes = std::vector<std::pair<std::string, std::string>>;

std::vector<std::filesystem::path> sampleDesigns() {
    std::vector<std::filesystem::path> out;
    const auto dir = std::filesystem::path(TALLOWIN_SAMPLES) / "pads";
    if (!std::filesystem::is_directory(dir))
        return out;
    // Designs by their first line; the folder also holds notes.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string head = test::readFileBytes(e.path()).substr(0, 12);
        if (head.rfind("!PADS-", 0) == 0 || head.rfind("*PADS-LOGIC", 0) == 0)
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

#define TW_REQUIRE_SAMPLES(designs)                                                                          \
    do {                                                                                                     \
        if ((designs).empty())                                                                               \
            GTEST_SKIP() << "no PADS samples under " << TALLOWIN_SAMPLES;                                    \
    } while (0)

std::map<std::string, Attributes> attributesOf(pads::Document& doc, std::string_view except) {
    std::map<std::string, Attributes> out;
    for (std::size_t i = 0; i < doc.componentCount(); ++i) {
        Attributes a;
        for (const auto& kv : doc.component(i).attributes())
            if (!pads::equalsNoCase(kv.first, except))
                a.push_back(kv);
        std::sort(a.begin(), a.end());
        out[doc.component(i).name()] = a;
    }
    return out;
}

// A line that may change when attr is written: the attribute's own line, a new attribute
// block's braces and heading, or the head line of a schematic gate, which counts its attributes.
bool mayChange(const std::string& line, std::string_view attr, pads::Document& doc) {
    if (pads::equalsNoCase(pads::splitAttributeLine(line).first, attr))
        return true;
    if (line == "{" || line == "}" || line.empty() || line == "ATTRIBUTE VALUES" ||
        line.rfind("*MISC*", 0) == 0)
        return true;
    if (line.rfind("PART ", 0) == 0 && doc.find(line.substr(5)))
        return true;
    const std::string first = line.substr(0, line.find_first_of(" \t"));
    return doc.kind() == pads::DesignKind::Schematic && doc.find(pads::splitGateSuffix(first).first);
}

void expectOnlyAttributeLinesChanged(const PadsHarness& run, std::string_view attr, pads::Document& doc) {
    const auto changes = test::lineChanges(run.original, test::readFileBytes(run.copy));
    for (const auto* side : {&changes.removed, &changes.added})
        for (const std::string& line : *side)
            EXPECT_TRUE(mayChange(line, attr, doc)) << "changed line: " << line;
}

struct SheetKind {
    const char* sheet;
    const char* attribute;
};

// The sheet rows that give every part after the first a new value; the first keeps its own.
test::Harness& sheetFor(PadsHarness& run, pads::Document& doc, const SheetKind& kind,
                        std::map<std::string, std::string>& expected) {
    std::vector<std::vector<std::string>> rows = {{"heading"}};
    for (std::size_t i = 0; i < doc.componentCount(); ++i) {
        const pads::Component& part = doc.component(i);
        const auto own = part.attribute(kind.attribute);
        const std::string value = i == 0 && own ? *own : "tw-new-" + std::to_string(i);
        expected[part.name()] = value;
        const std::string n = std::to_string(i + 1);
        if (std::string(kind.sheet) == "List Report")
            rows.push_back({n, "", "", "1", part.name(), value});
        else if (std::string(kind.sheet) == "BOM Report")
            rows.push_back({n, value, "", "1", part.name()});
        else
            rows.push_back({n, part.name(), "", value, "", part.name(), "", "old"});
    }
    test::activeSheet(run.h, kind.sheet, rows);
    return run.h;
}

TW_SAMPLE_TEST(WriteBackSamples, ModifyFromEverySheetKind) {
    const auto designs = sampleDesigns();
    TW_REQUIRE_SAMPLES(designs);
    const SheetKind kinds[] = {
        {"BOM Report", "Value"}, {"List Report", "Manufacturer #1"}, {"Compare", "Value"}};
    for (const auto& design : designs)
        for (const SheetKind& kind : kinds) {
            SCOPED_TRACE(design.filename().string() + " / " + kind.sheet);
            PadsHarness run;
            pads::Document& doc = run.open(design);
            const bool board = doc.kind() == pads::DesignKind::Board;
            const auto othersBefore = attributesOf(doc, kind.attribute);
            const std::size_t parts = doc.componentCount();
            const bool firstHolds = parts > 0 && doc.component(0).attribute(kind.attribute);
            std::map<std::string, std::string> expected;
            sheetFor(run, doc, kind, expected);
            run.h.ctx.software = board ? "Layout" : "Logic";
            Command3(run.h.ctx);
            const std::size_t changed = parts - (firstHolds ? 1 : 0);
            const std::string what = board ? "PCB文档修改了" : "SCH文档修改了";
            EXPECT_EQ(run.h.dialogs.messages(),
                      std::vector<std::string>{what + std::to_string(changed) + "个元件属性"});

            const auto reloaded = run.saveAndReload();
            for (const auto& [ref, value] : expected)
                EXPECT_EQ(reloaded->component(ref).attribute(kind.attribute), value) << ref;
            EXPECT_EQ(attributesOf(*reloaded, kind.attribute), othersBefore);
            expectOnlyAttributeLinesChanged(run, kind.attribute, doc);
        }
}

TW_SAMPLE_TEST(WriteBackSamples, AddValueOnEveryDesign) {
    const auto designs = sampleDesigns();
    TW_REQUIRE_SAMPLES(designs);
    for (const auto& design : designs) {
        SCOPED_TRACE(design.filename().string());
        PadsHarness run;
        pads::Document& doc = run.open(design);
        const bool board = doc.kind() == pads::DesignKind::Board;
        std::map<std::string, std::string> expected;
        bool anySource = false;
        for (std::size_t i = 0; i < doc.componentCount(); ++i) {
            const auto source = doc.component(i).attribute(board ? "Comment" : "Part_Type");
            anySource = anySource || source.has_value();
            expected[doc.component(i).name()] = source.value_or("");
        }
        const auto othersBefore = attributesOf(doc, "Value");
        run.h.ctx.software = board ? "Layout" : "Logic";
        if (!anySource && doc.componentCount() > 0) {
            // Copying would empty every value the design has: nothing is changed.
            EXPECT_THROW(Command2(run.h.ctx), Error);
            EXPECT_FALSE(doc.modified());
            continue;
        }
        Command2(run.h.ctx);
        const auto& messages = run.h.dialogs.messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(),
                            board ? "PCB文档元件属性修改完毕" : "SCH文档元件属性修改完毕"),
                  messages.end());
        const auto reloaded = run.saveAndReload();
        for (const auto& [ref, value] : expected)
            EXPECT_EQ(reloaded->component(ref).attribute("Value"), value) << ref;
        EXPECT_EQ(attributesOf(*reloaded, "Value"), othersBefore);
        expectOnlyAttributeLinesChanged(run, "Value", doc);
    }
}

TW_SAMPLE_TEST(WriteBackSamples, PadsProtelOnEveryBoard) {
    const auto designs = sampleDesigns();
    TW_REQUIRE_SAMPLES(designs);
    for (const auto& design : designs) {
        SCOPED_TRACE(design.filename().string());
        PadsHarness run;
        pads::Document& doc = run.open(design);
        if (doc.kind() != pads::DesignKind::Board)
            continue;
        std::vector<std::array<std::string, 3>> parts;
        for (std::size_t i = 0; i < doc.componentCount(); ++i)
            parts.push_back({doc.component(i).name(), doc.component(i).decal(), "old comment"});
        const std::string before = test::netlistOf(parts);
        const auto net = run.dir.write("converted.net", before);
        run.h.dialogs.answer("netlist", net.string());
        run.h.dialogs.answer(question::kConfirmBoard, "yes");
        Command4(run.h.ctx);
        EXPECT_EQ(run.h.dialogs.messages().back(), "Finish Netlist Check ");
        const std::string after = test::readFileBytes(net);
        test::changedCommentLines(before, after);
        const auto lines = test::splitLines(after);
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(lines[8 * i + 3], doc.component(i).attribute("Value").value_or("")) << parts[i][0];
        EXPECT_FALSE(doc.modified());
    }
}

// The Protel 99se netlists among the samples, with entries of six, seven and eight lines.
std::vector<std::filesystem::path> sampleNetlists() {
    std::vector<std::filesystem::path> out;
    const auto dir = std::filesystem::path(TALLOWIN_SAMPLES) / "netlists" / "protel_tango";
    if (!std::filesystem::is_directory(dir))
        return out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

struct NetlistEntry {
    std::string designator;
    std::optional<std::size_t> comment; // line index
};

std::vector<NetlistEntry> entriesOf(const std::string& bytes) {
    const TextLines file = textLinesFromBytes(bytes, "netlist");
    std::vector<NetlistEntry> out;
    for (const Protel99seEntry& e : protel99seEntries(file))
        if (e.designator())
            out.push_back({std::string(file.text(*e.designator())), e.comment()});
    return out;
}

TW_SAMPLE_TEST(WriteBackSamples, ModifyEveryNetlist) {
    const auto netlists = sampleNetlists();
    TW_REQUIRE_SAMPLES(netlists);
    for (const auto& path : netlists) {
        SCOPED_TRACE(path.filename().string());
        const std::string before = test::readFileBytes(path);
        const auto entries = entriesOf(before);
        std::map<std::string, std::size_t> uses;
        for (const auto& e : entries)
            ++uses[e.designator];
        std::vector<std::vector<std::string>> rows = {{"heading"}};
        for (std::size_t i = 0; i < entries.size(); ++i)
            rows.push_back(
                {std::to_string(i + 1), "tw-new-" + std::to_string(i), "", "1", entries[i].designator});
        test::ScratchDir dir;
        const auto copy = dir.write("design.net", before);
        test::Harness h;
        test::activeSheet(h, "BOM Report", rows);
        h.ctx.software = "Protel99se";
        h.dialogs.answer("netlist", copy.string());
        // A netlist of nets only names no part to write into.
        if (entries.empty()) {
            EXPECT_THROW(Command3(h.ctx), Error);
            EXPECT_EQ(test::readFileBytes(copy), before);
            continue;
        }
        Command3(h.ctx);
        EXPECT_EQ(h.dialogs.messages().size(), 1u);
        const std::string after = test::readFileBytes(copy);
        test::changedCommentLines(before, after);
        const auto lines = test::splitLines(after);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].comment && uses[entries[i].designator] == 1) {
                EXPECT_EQ(lines[*entries[i].comment], "tw-new-" + std::to_string(i)) << entries[i].designator;
            }
    }
}

TW_SAMPLE_TEST(WriteBackSamples, PadsProtelOnEveryNetlist) {
    const auto netlists = sampleNetlists();
    const auto board = test::padsSample("kicad_issue23241_partsandattr_real.asc");
    TW_REQUIRE_SAMPLES(netlists);
    TW_REQUIRE_SAMPLE(board);
    std::size_t carried = 0;
    for (const auto& path : netlists) {
        SCOPED_TRACE(path.filename().string());
        PadsHarness run;
        pads::Document& doc = run.open(board);
        const std::string before = test::readFileBytes(path);
        const auto copy = run.dir.write("design.net", before);
        run.h.dialogs.answer("netlist", copy.string());
        run.h.dialogs.answer(question::kConfirmBoard, "yes");
        if (entriesOf(before).empty()) {
            EXPECT_THROW(Command4(run.h.ctx), Error);
            EXPECT_EQ(test::readFileBytes(copy), before);
            continue;
        }
        if (entriesOf(before).empty()) {
            EXPECT_THROW(Command4(run.h.ctx), Error);
            EXPECT_EQ(test::readFileBytes(copy), before);
            continue;
        }
        Command4(run.h.ctx);
        const std::string after = test::readFileBytes(copy);
        test::changedCommentLines(before, after);
        const auto lines = test::splitLines(after);
        for (const auto& e : entriesOf(before)) {
            const pads::Component* part = doc.find(e.designator);
            if (!part || !e.comment)
                continue;
            EXPECT_EQ(lines[*e.comment], part->attribute("Value").value_or("")) << e.designator;
            ++carried;
        }
    }
    EXPECT_GT(carried, 0u) << "the board shares designators with some netlists";
}

} // namespace
} // namespace tw
