#include "sources/reader_test_support.h"

#include "common/text_lines.h"
#include "hosts/sheet/workbook.h"
#include "hosts/sheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::test {

Rows rowsOf(const ReadResult& r) {
    Rows out;
    for (const auto& p : r.parts)
        out.push_back({p.designator, p.footprint, p.comment});
    return out;
}

Rows rowsOf(LineRules read, std::string_view bytes) {
    return rowsOf(read(textLinesFromBytes(bytes, "t.net")));
}

std::vector<std::filesystem::path> sampleFiles(const std::string& folder) {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path dir = std::filesystem::path(TALLOWIN_SAMPLES) / "netlists" / folder;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file())
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

ReaderRun::ReaderRun(const std::string& software, const std::filesystem::path& file) {
    h.dialogs.answer("netlist", file.string());
    h.dialogs.answer("prefix-mode", "");
    h.ctx.software = software;
    status = press(h.ctx, Button::CreateBom);
}

Rows ReaderRun::sheetRows() {
    Rows out;
    if (!h.ctx.readerBook)
        return out;
    const sheet::Worksheet& ws = h.ctx.readerBook->sheet(2);
    const std::size_t last = std::max(ws.lastFilledRow(1), ws.lastFilledRow(5));
    for (std::size_t row = 2; row <= last; ++row)
        out.push_back({ws.value(row, 5).toText(), ws.value(row, 3).toText(), ws.value(row, 2).toText()});
    return out;
}

void checkSamples(const std::string& software, const std::string& folder,
                  const std::vector<SampleExpectation>& expected) {
    const auto files = sampleFiles(folder);
    EXPECT_EQ(files.size(), expected.size()) << folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto want = std::find_if(expected.begin(), expected.end(),
                                       [&](const SampleExpectation& e) { return e.file == file.filename(); });
        ASSERT_NE(want, expected.end()) << "no expectation for this sample";
        ReaderRun run(software, file);
        if (want->count == 0) {
            // No components: the run stops before any workbook.
            EXPECT_EQ(run.status, Status::Stopped);
            EXPECT_EQ(run.h.ctx.readerBook, nullptr);
            continue;
        }
        ASSERT_EQ(run.status, Status::Done);
        ASSERT_NE(run.h.ctx.readerBook, nullptr);
        EXPECT_EQ(run.h.ctx.readerBook->sheet(2).name(), "List Report");
        const Rows rows = run.sheetRows();
        EXPECT_EQ(rows.size(), want->count);
        EXPECT_EQ(run.h.state.PartCount, Value(want->count));
        for (const auto& [number, row] : want->rows) {
            ASSERT_LE(number, rows.size());
            EXPECT_EQ(rows[number - 1], row) << "row of component " << number;
        }
    }
}

} // namespace tw::test
