#include "hosts/pads/document.h"

namespace tw::pads {

std::unique_ptr<Document> Document::restored(TextFile lines) {
    auto doc = fromText(std::move(lines));
    doc->m_lines.markChanged();
    return doc;
}

} // namespace tw::pads
