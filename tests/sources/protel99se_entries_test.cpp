#include "common/text_lines.h"
#include "sources/protel99se_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// An entry written as "open designator footprint comment close", "-" for an absent field.
std::string describe(const Protel99seEntry& e) {
    auto f = [](const std::optional<std::size_t>& v) { return v ? std::to_string(*v) : std::string("-"); };
    return std::to_string(e.open) + " " + f(e.designator()) + " " + f(e.footprint()) + " " + f(e.comment()) +
           " " + f(e.close());
}

std::vector<std::string> entriesOf(const std::string& bytes) {
    std::vector<std::string> out;
    for (const auto& e : protel99seEntries(textLinesFromBytes(bytes, "t.net")))
        out.push_back(describe(e));
    return out;
}

TEST(Protel99seEntries, FoundByStructureNotByStride) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"eight-line entries",
         "[\nC1\n0603\n1n\n\n\n\n]\n[\nR1\n0805\n10K\n\n\n\n]\n",
         {"0 1 2 3 7", "8 9 10 11 15"}},
        {"seven-line entries",
         "[\nC1\n0603\n1n\n\n\n]\n[\nR1\n0805\n10K\n\n\n]\n",
         {"0 1 2 3 6", "7 8 9 10 13"}},
        {"blank line and header first", "Netlist\n\n[\nC1\n0603\n1n\n]\n", {"2 3 4 5 6"}},
        {"short entry: the close is not a field", "[\nJ1\nHDR\n]\n", {"0 1 2 - 3"}},
        {"nets end the entries", "[\nC1\n0603\n1n\n]\n(\nGND\nC1-1\n)\n[\nX\nY\nZ\n]\n", {"0 1 2 3 4"}},
        {"cut short by the next entry", "[\nC1\n0603\n[\nR1\n0805\n10K\n]\n", {"0 1 2 - -", "3 4 5 6 7"}},
        {"cut short by the end of the file", "[\nC9\n0603", {"0 1 2 - -"}},
        {"no entries", "(\nGND\n)\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entriesOf(c.bytes), c.entries) << c.name;
}

} // namespace
} // namespace tw
