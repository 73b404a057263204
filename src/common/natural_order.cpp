#include "common/natural_order.h"

#include <algorithm>

namespace tw {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The run of digits at i, without its leading zeros; i moves past it.
std::string_view digitRun(std::string_view s, std::size_t& i) {
    const std::size_t from = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    std::string_view run = s.substr(from, i - from);
    run.remove_prefix(std::min(run.find_first_not_of('0'), run.size()));
    return run;
}

} // namespace

int naturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = digitRun(a, i), y = digitRun(b, j);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y))
                return c < 0 ? -1 : 1;
            continue;
        }
        const unsigned char x = static_cast<unsigned char>(lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(lower(b[j]));
        if (x != y)
            return x < y ? -1 : 1;
        ++i, ++j;
    }
    const std::size_t left = a.size() - i, right = b.size() - j;
    return left < right ? -1 : left > right ? 1 : 0;
}

bool naturalLess(std::string_view a, std::string_view b) {
    if (const int c = naturalCompare(a, b))
        return c < 0;
    return a < b;
}

} // namespace tw
