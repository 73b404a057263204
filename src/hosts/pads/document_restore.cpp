#include "hosts/pads/document.h"

namespace tw::pads {

std::unique_ptr<Document> Document::restored(const LineStore& lines, bool saved) {
    auto doc = fromLines(lines.flattened());
    if (!saved)
        doc->m_lines.markChanged();
    return doc;
}

} // namespace tw::pads
