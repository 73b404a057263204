#include "hosts/pads/document.h"

namespace tw::pads {

std::unique_ptr<Document> Document::restored(const LineStore& lines) {
    auto doc = fromLines(lines.flattened());
    doc->m_lines.markChanged();
    return doc;
}

} // namespace tw::pads
