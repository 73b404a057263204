#include "cli/local_platform.h"

#include <array>
#include <locale.h>
#include <ostream>
#include <time.h>

namespace tw {

std::string localTimeText(std::time_t when, const char* format) {
    std::tm parts{};
    localtime_r(&when, &parts);
    // A locale object of its own: the process's locale, and with it number parsing, stays C.
    const locale_t own = newlocale(LC_TIME_MASK, "", locale_t{});
    const locale_t loc = own ? own : newlocale(LC_TIME_MASK, "C", locale_t{});
    std::array<char, 128> buf{};
    const std::size_t n = loc ? strftime_l(buf.data(), buf.size(), format, &parts, loc)
                              : std::strftime(buf.data(), buf.size(), format, &parts);
    if (loc)
        freelocale(loc);
    return std::string(buf.data(), n);
}

std::string LocalPlatform::shortDate() {
    return localTimeText(std::time(nullptr), "%x");
}

std::string LocalPlatform::shortTime() {
    return localTimeText(std::time(nullptr), "%X");
}

void LocalPlatform::progress(const std::string& step, std::size_t count) {
    if (m_progress)
        *m_progress << step << ": " << count << "\n" << std::flush;
}

} // namespace tw
