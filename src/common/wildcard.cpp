#include "common/wildcard.h"

#include "common/utf8.h"

#include <string>

namespace tw {
namespace {

// Matches the class at p[i] ('[' ... ']') against c; sets next to the index after ']'.
// Returns false with next == i when the bracket is not closed.
bool matchClass(const std::u32string& p, std::size_t i, char32_t c, std::size_t& next, bool& hit) {
    std::size_t j = i + 1;
    bool negate = false;
    if (j < p.size() && p[j] == U'!')
        negate = true, ++j;
    const std::size_t first = j;
    bool found = false;
    while (j < p.size() && (p[j] != U']' || j == first)) {
        if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
            if (c >= p[j] && c <= p[j + 2])
                found = true;
            j += 3;
        } else {
            if (c == p[j])
                found = true;
            ++j;
        }
    }
    if (j >= p.size()) {
        next = i;
        return false;
    }
    next = j + 1;
    hit = found != negate;
    return true;
}

} // namespace

bool wildcardMatch(std::string_view textUtf8, std::string_view patternUtf8) {
    const std::u32string t = decodeUtf8(textUtf8);
    const std::u32string p = decodeUtf8(patternUtf8);
    // Greedy match with one backtrack point for the last '*': linear for these patterns.
    std::size_t ti = 0, pi = 0;
    std::size_t starP = std::u32string::npos, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const char32_t pc = p[pi];
            if (pc == U'*') {
                starP = pi++;
                starT = ti;
                continue;
            }
            if (pc == U'?') {
                ++pi, ++ti;
                continue;
            }
            if (pc == U'[') {
                std::size_t next = pi;
                bool hit = false;
                if (matchClass(p, pi, t[ti], next, hit)) {
                    if (hit) {
                        pi = next, ++ti;
                        continue;
                    }
                } else if (t[ti] == U'[') {
                    ++pi, ++ti;
                    continue;
                }
            } else if (pc == t[ti]) {
                ++pi, ++ti;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        pi = starP + 1;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

} // namespace tw
