#pragma once
// What the netlist readers' tests share: fields of parsed lines, the sample files of a format,
// and a full Create BOM run whose raw component sheet is read back.

#include "routing/routing.h"
#include "sources/raw_component.h"
#include "support/test_support.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
struct TextLines;
}

namespace tw::test {

using Row = std::array<std::string, 3>; // designator, footprint, comment
using Rows = std::vector<Row>;
using LineRules = ReadResult (*)(const TextLines&);

Rows rowsOf(const ReadResult& r);
Rows rowsOf(LineRules read, std::string_view bytes);

// The sample files under TALLOWIN_SAMPLES/netlists/<folder>, sorted; empty when absent.
std::vector<std::filesystem::path> sampleFiles(const std::string& folder);

// Create BOM with the combo text software on file, the prefix question answered by "".
struct ReaderRun {
    Harness h;
    Status status = Status::Stopped;

    ReaderRun(const std::string& software, const std::filesystem::path& file);
    // Rows 2 on of sheet 2 of the reader's workbook, up to its last designator or number.
    Rows sheetRows();
};

// What a sample file must give: its component count (0: the run stops, no workbook) and some rows
// by their number (from 1).
struct SampleExpectation {
    std::string file;
    std::size_t count;
    std::vector<std::pair<std::size_t, Row>> rows;
};

// Runs Create BOM on every file of the folder; each must have its expectation and meet it.
void checkSamples(const std::string& software, const std::string& folder,
                  const std::vector<SampleExpectation>& expected);

} // namespace tw::test
