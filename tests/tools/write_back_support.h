#pragma once
// What the write-back commands' tests share: a harness with the PADS hosts, a design opened from
// a scratch copy, a hand-made active sheet, and the line differences of a rewritten file.

#include "hosts/pads/pads_hosts.h"
#include "support/test_support.h"

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tw::sheet {
class Worksheet;
}

namespace tw::test {

struct PadsHarness {
    ScratchDir dir;
    Harness h{dir.path(), Workspace::Pads::With};
    pads::PadsHosts& pads = *h.ctx.pads;
    std::filesystem::path copy; // the design the command works on
    std::string original;       // its bytes before

    // Copies the file into the scratch folder and opens it in the application of its kind.
    pads::Document& open(const std::filesystem::path& design);
    // The copy's design after saving it and opening it again.
    std::unique_ptr<pads::Document> saveAndReload();
};

// Starts the spreadsheet host with a workbook whose active sheet is named name and holds rows
// from row 1 (the heading row) down, each a list of cell texts from column A.
sheet::Worksheet& activeSheet(Harness& h, const std::string& name,
                              const std::vector<std::vector<std::string>>& rows);

// Lines of the files, split at any line end.
std::vector<std::string> splitLines(const std::string& bytes);

// The lines one file has that the other lacks, with their repeats.
struct LineChanges {
    std::multiset<std::string> removed, added;
};
LineChanges lineChanges(const std::string& before, const std::string& after);

// Indices (from 0) of the lines whose bytes differ, line ends included; both must have as many
// lines (the test fails otherwise).
std::vector<std::size_t> differingLines(const std::string& before, const std::string& after);

// The indices of the comment lines of a Protel 99se netlist.
std::set<std::size_t> commentLines(const std::string& bytes);

// The differing lines of a rewritten netlist, each of which must be a comment line (the test
// fails otherwise).
std::vector<std::size_t> changedCommentLines(const std::string& before, const std::string& after);

// The file's inode: a file replaced by a rewrite gets a new one.
unsigned long long inodeOf(const std::filesystem::path& p);

// A Protel 99se netlist of eight-line entries (designator, footprint, comment), CR LF, then a net.
std::string netlistOf(const std::vector<std::array<std::string, 3>>& parts);

} // namespace tw::test
