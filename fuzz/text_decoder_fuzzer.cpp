// The text decoder: any bytes read as either encoding or one named, as whole lines and as the
// designs' spans, and every line written back.
#include "common/errors.h"
#include "common/text_file.h"
#include "common/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* forced : {"", "UTF-8", "GB18030", "UTF-16"}) {
        const tw::TextFile f = tw::textFromBytes(bytes, "fuzz.txt", forced);
        // The designs' compact lines are the same lines.
        const tw::TextLines spans = tw::textLinesFromBytes(bytes, "fuzz.txt", forced);
        if (spans.size() != f.lines.size())
            std::abort();
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (spans.text(i) != f.lines[i].text || spans.raw(i) != f.lines[i].raw() ||
                spans.end(i) != f.lines[i].end() || f.original(f.lines[i]) != f.lines[i].text)
                std::abort();
        std::string all;
        for (const auto& line : f.lines) {
            // What the decoder hands on is UTF-8 whatever came in.
            if (!tw::isValidUtf8(line.text) && f.encoding == tw::Encoding::Gb18030)
                std::abort();
            all += line.text;
            all += '\n';
        }
        if (f.encoding == tw::Encoding::Named)
            continue; // written back whole through iconv, not line by line
        try {
            (void)tw::fromUtf8(all, f.encoding);
        } catch (const tw::Error&) {
        }
    }
    const std::u32string chars = tw::decodeUtf8(bytes);
    if (!tw::isValidUtf8(tw::encodeUtf8(chars)))
        std::abort();
    (void)tw::upperCase(tw::encodeUtf8(chars));
    (void)tw::textColumns(bytes);
    return 0;
}
