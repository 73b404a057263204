#pragma once
// Workbooks the reader's tests put together part by part, and the check that two reads of one
// give the same workbook.

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tw::sheet {
class Workbook;
}

namespace tw::test {

using Parts = std::vector<std::pair<std::string, std::string>>;

// The namespaces a part's root declares.
inline const std::string kMain =
    R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// A part too large to build in memory, made as it is written: head, body times times, tail.
struct LongPart {
    std::string name;
    std::string head;
    std::string body;
    std::size_t times = 0;
    std::string tail;
    std::size_t size() const noexcept { return head.size() + body.size() * times + tail.size(); }
};

// Writes a zip of the given parts, deflated, and the long ones.
void writeZip(const std::filesystem::path& file, const Parts& parts,
              const std::vector<LongPart>& longParts = {});

// The parts of a workbook of one sheet, "Sheet1": the worksheet, and shared strings and styles
// where they are given.
Parts oneSheetBook(const std::string& sheet, const std::string& sharedStrings = {},
                   const std::string& styles = {});

// A worksheet part of the given rows and what follows its cell table.
std::string sheetWith(const std::string& rows, const std::string& after = "");

// Fails the test where the two differ in what a workbook keeps.
void expectSameBooks(const sheet::Workbook& a, const sheet::Workbook& b);

} // namespace tw::test
