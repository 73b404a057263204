// The text decoder: any bytes read as either encoding or one named, the lines' spans covering
// every byte, and every line written back. Read as UTF-16 or UTF-32, the lines must be those of a
// decode by hand, so a unit skipped wrongly (the text out of step, lines and the entries'
// designators lost) is found.
#include "common/errors.h"
#include "common/line_store.h"
#include "common/text_lines.h"
#include "common/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Wide {
    const char* name;
    std::size_t width;
    bool bigEndian;   // without a mark
    bool markDecides; // the mark, when there is one, says the byte order
};

constexpr Wide kWide[] = {
    {"UTF-16", 2, true, true}, {"UTF-16LE", 2, false, false}, {"UTF-16BE", 2, true, false},
    {"UTF-32", 4, true, true}, {"UTF-32LE", 4, false, false}, {"UTF-32BE", 4, true, false},
};

std::string_view mark(std::size_t width, bool big) {
    if (width == 4)
        return big ? std::string_view("\0\0\xFE\xFF", 4) : std::string_view("\xFF\xFE\0\0", 4);
    return big ? "\xFE\xFF" : "\xFF\xFE";
}

struct HandLines {
    bool bom = false;
    std::vector<std::string> texts, ends;
    std::vector<std::size_t> damaged; // from 1
};

// The file decoded by hand: each unit that is no character (a lone surrogate, a value past
// U+10FFFF or in the surrogates for UTF-32, the bytes left over at the end) is one U+FFFD.
// Nothing for a mark of the other byte order than the one named.
std::optional<HandLines> decodeByHand(std::string_view bytes, const Wide& w) {
    HandLines out;
    bool big = w.bigEndian;
    for (const bool order : {false, true}) {
        const std::string_view m = mark(w.width, order);
        if (bytes.substr(0, m.size()) != m)
            continue;
        if (!w.markDecides && order != big)
            return std::nullopt;
        big = order;
        out.bom = true;
        bytes.remove_prefix(m.size());
        break;
    }
    auto unit = [&](std::size_t at, std::size_t width) {
        std::uint32_t u = 0;
        for (std::size_t k = 0; k < width; ++k)
            u |= std::uint32_t{static_cast<unsigned char>(bytes[at + k])} << (8 * (big ? width - 1 - k : k));
        return u;
    };
    std::u32string chars;
    std::vector<bool> bad;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0xFFFD;
        bool ok = false;
        if (bytes.size() - i < w.width) {
            i = bytes.size();
        } else if (w.width == 4) {
            const std::uint32_t u = unit(i, 4);
            i += 4;
            ok = u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
            c = ok ? static_cast<char32_t>(u) : c;
        } else {
            const std::uint32_t u = unit(i, 2);
            i += 2;
            if (u >= 0xD800 && u <= 0xDBFF && i + 2 <= bytes.size() && unit(i, 2) >= 0xDC00 &&
                unit(i, 2) <= 0xDFFF) {
                c = static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i, 2) - 0xDC00));
                i += 2, ok = true;
            } else if (u < 0xD800 || u > 0xDFFF) {
                c = static_cast<char32_t>(u), ok = true;
            }
        }
        chars.push_back(c);
        bad.push_back(!ok);
    }
    for (std::size_t i = 0; i < chars.size();) {
        std::string text;
        bool damaged = false;
        for (; i < chars.size() && chars[i] != U'\r' && chars[i] != U'\n'; ++i) {
            tw::appendUtf8(text, chars[i]);
            damaged = damaged || bad[i];
        }
        std::string end;
        if (i < chars.size() && chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n')
            end = "\r\n", i += 2;
        else if (i < chars.size())
            end = chars[i] == U'\r' ? "\r" : "\n", ++i;
        out.texts.push_back(std::move(text));
        out.ends.push_back(std::move(end));
        if (damaged)
            out.damaged.push_back(out.texts.size());
    }
    return out;
}

void checkWide(std::string_view bytes, const Wide& w) {
    const auto hand = decodeByHand(bytes, w);
    std::optional<tw::TextLines> read;
    try {
        read = tw::textLinesFromBytes(bytes, "fuzz.txt", w.name);
    } catch (const tw::Error&) {
    }
    if (read.has_value() != hand.has_value())
        std::abort(); // a mark of the other byte order, and only that, is refused
    if (!hand)
        return;
    const tw::TextLines& f = *read;
    if (f.bom != hand->bom || f.size() != hand->texts.size() || f.damagedLines != hand->damaged)
        std::abort();
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f.text(i) != hand->texts[i] || f.end(i) != hand->ends[i])
            std::abort();
    // A rewrite is refused exactly when it would lose bytes.
    bool refused = false;
    try {
        tw::requireLosslessRewrite(f.path, f.encoding, f.encodingName, f.damagedLines);
    } catch (const tw::Error&) {
        refused = true;
    }
    if (refused == f.damagedLines.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* forced : {"", "UTF-8", "GB18030", "UTF-16"}) {
        const tw::TextLines f = tw::textLinesFromBytes(bytes, "fuzz.txt", forced);
        // Lines cut from the bytes cover them: the mark, then each line's bytes and end. The
        // store over them reads the same texts.
        const tw::LineStore store(f);
        std::string covered = f.bom ? "\xEF\xBB\xBF" : "";
        std::string all;
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (store.text(i) != f.text(i) || store.textAsRead(i) != f.text(i))
                std::abort();
            // What the decoder hands on is UTF-8 whatever came in.
            if (!tw::isValidUtf8(f.text(i)) && f.encoding == tw::Encoding::Gb18030)
                std::abort();
            covered.append(f.raw(i)).append(f.end(i));
            all.append(f.text(i)).append("\n");
        }
        if (f.bytes && covered != bytes)
            std::abort();
        if (f.encoding == tw::Encoding::Named)
            continue; // written back whole through iconv, not line by line
        try {
            (void)tw::fromUtf8(all, f.encoding);
        } catch (const tw::Error&) {
        }
    }
    for (const Wide& w : kWide)
        checkWide(bytes, w);
    const std::u32string chars = tw::decodeUtf8(bytes);
    if (!tw::isValidUtf8(tw::encodeUtf8(chars)))
        std::abort();
    (void)tw::upperCase(tw::encodeUtf8(chars));
    (void)tw::textColumns(bytes);
    return 0;
}
