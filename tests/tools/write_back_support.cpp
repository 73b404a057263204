/*
 * Helpers that let a test run a write-back on a scratch copy and then measure what changed. A
 * design is copied, opened in its host, saved if modified and read again from disk, while the
 * bytes from before stay in the harness for comparison. The comparing functions work on whole file
 * contents: one ignores line order, the others match lines by index.
 */
#include "tools/write_back_support.h"

#include "common/text_lines.h"
#include "hosts/sheet/sheet_app.h"
#include "sources/protel99se_entries.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include <sys/stat.h>

namespace tw::test {

pads::Document& PadsHarness::open(const std::filesystem::path& design) {
    original = readFileBytes(design);
    copy = dir.write(design.filename().string(), original);
    // The copy is opened once just to learn its kind; any kind other than Board goes to the logic
    // application, which is started before it opens the file.
    const auto kind = pads::Document::open(copy)->kind();
    pads::PadsApp& app = kind == pads::DesignKind::Board ? pads.layout : pads.logic;
    app.start();
    return app.open(copy);
}

std::unique_ptr<pads::Document> PadsHarness::saveAndReload() {
    // An unmodified document is not saved, so the reload then shows the copy as it already was on
    // disk.
    for (pads::PadsApp* app : {&pads.layout, &pads.logic})
        if (app->activeDocument() && app->activeDocument()->modified())
            app->activeDocument()->save();
    return pads::Document::open(copy);
}

sheet::Worksheet& activeSheet(Harness& h, const std::string& name,
                              const std::vector<std::vector<std::string>>& rows) {
    h.excel.start();
    sheet::Workbook& book = h.excel.addWorkbook();
    book.renameSheet(2, name);
    book.activate(2);
    sheet::Worksheet& ws = book.activeSheet();
    // Cells count from 1, so rows[0][0] lands in row 1, column 1. Empty texts are skipped and
    // their cells never stored.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty())
                ws.storeValue(r + 1, c + 1, Value(rows[r][c]));
    return ws;
}

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> out;
    const TextLines lines = textLinesFromBytes(bytes, "lines");
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.emplace_back(lines.raw(i));
    return out;
}

LineChanges lineChanges(const std::string& before, const std::string& after) {
    const auto a = splitLines(before), b = splitLines(after);
    // Multisets supply the sorted order set_difference needs and keep repeats: a line found three
    // times before and once after is removed twice. A line that only moved shows up in neither
    // set.
    const std::multiset<std::string> sa(a.begin(), a.end()), sb(b.begin(), b.end());
    LineChanges c;
    std::set_difference(sa.begin(), sa.end(), sb.begin(), sb.end(),
                        std::inserter(c.removed, c.removed.end()));
    std::set_difference(sb.begin(), sb.end(), sa.begin(), sa.end(), std::inserter(c.added, c.added.end()));
    return c;
}

std::vector<std::size_t> differingLines(const std::string& before, const std::string& after) {
    const TextLines a = textLinesFromBytes(before, "before"), b = textLinesFromBytes(after, "after");
    EXPECT_EQ(a.size(), b.size()) << "the rewritten file has another number of lines";
    std::vector<std::size_t> out;
    // EXPECT_EQ does not stop the test, so the shorter length bounds the loop.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a.raw(i) != b.raw(i) || a.end(i) != b.end(i))
            out.push_back(i);
    return out;
}

std::set<std::size_t> commentLines(const std::string& bytes) {
    std::set<std::size_t> out;
    for (const Protel99seEntry& e : protel99seEntries(textLinesFromBytes(bytes, "netlist")))
        if (e.comment())
            out.insert(*e.comment());
    return out;
}

std::vector<std::size_t> changedCommentLines(const std::string& before, const std::string& after) {
    // Comment indices come from the old text and fit the new one only while the line count is
    // unchanged.
    const auto comments = commentLines(before);
    const auto changed = differingLines(before, after);
    for (std::size_t i : changed)
        EXPECT_TRUE(comments.count(i)) << "line " << i << " is not a comment line";
    return changed;
}

unsigned long long inodeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

std::string netlistOf(const std::vector<std::array<std::string, 3>>& parts) {
    std::string out;
    // Three blank lines follow the comment, so the comments of the first two parts are at indices
    // 3 and 11.
    for (const auto& [designator, footprint, comment] : parts)
        out += "[\r\n" + designator + "\r\n" + footprint + "\r\n" + comment + "\r\n\r\n\r\n\r\n]\r\n";
    out += "(\r\nGND\r\n";
    for (const auto& p : parts)
        out += p[0] + "-1\r\n";
    return out + ")\r\n";
}

} // namespace tw::test
