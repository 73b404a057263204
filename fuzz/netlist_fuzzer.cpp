// One netlist reader's line rules, chosen by TALLOWIN_NETLIST_READER, on any bytes.
#include "common/errors.h"
#include "common/text_lines.h"
#include "sources/netlist_formats.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tw::TextLines f = tw::textLinesFromBytes(bytes, "fuzz.net");
    try {
        (void)tw::TALLOWIN_NETLIST_READER(f);
    } catch (const tw::Error&) {
        // a clear refusal is a right answer
    }
    return 0;
}
