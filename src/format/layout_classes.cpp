/*
 * Upper-cases a designator and takes the first rule that holds, so "c12" gives Capacitor while
 * "CN1" is caught earlier as Connector.
 */
#include "format/layout_classes.h"

#include "common/utf8.h"

namespace tw::format {

std::string layoutClass(std::string_view designator) {
    const std::string upper = upperCase(designator);
    const bool digitEnd = !upper.empty() && upper.back() >= '0' && upper.back() <= '9';
    for (const LayoutClassRule& rule : kLayoutClassRules)
        if (upper.starts_with(rule.prefix) && (!rule.endsInDigit || digitEnd))
            return std::string(rule.name);
    return {};
}

} // namespace tw::format
