#pragma once
// Renumber parts: the selected parts of the open schematic get a prefix and a running number,
// and the part-number change report "temp.txt" says what became of each.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

struct Context;

inline constexpr const char* kRenumberReportName = "temp.txt";

// The designator without its trailing run of digits: R12 gives R, U1A gives U1A, 42 gives "".
std::string ownPrefix(std::string_view designator);

// The count as the report prints a number: the sign place, the digits, one space (" 3 ").
std::string printForm(long long n);

// Asks for the prefix and the start number, then renumbers; the Rename button.
void Rename(Context& ctx);

// Renames the selected parts of the running PADS Logic design, writes the report and opens it
// when a part changed. Prefix receives the prefix last used. Returns the number of parts renamed;
// throws HostError when PADS Logic is not running (no report then).
long long ChangePartNumbers(Context& ctx, std::string& Prefix, std::int16_t StartNum);

} // namespace tw
