#include "layouts/design_parts.h"

#include "hosts/pads/document.h"
#include "hosts/pads/line_tokens.h"

#include <algorithm>

namespace tw {

std::optional<std::string> DesignPart::attribute(std::string_view name) const {
    const auto it = std::find_if(attributes.begin(), attributes.end(),
                                 [&](const auto& kv) { return pads::equalsNoCase(kv.first, name); });
    if (it == attributes.end())
        return std::nullopt;
    return it->second;
}

DesignPart designPart(pads::Document& doc, std::size_t index) {
    pads::Component& c = doc.component(index);
    return {c.name(),
            c.decal(),
            c.partType(),
            c.attribute("Value"),
            c.attributes(),
            c.layer(),
            doc.layerName(c.layer()),
            c.pins().size(),
            c.orientation(),
            c.positionX(),
            c.positionY(),
            c.isSmd(),
            c.glued(),
            &c};
}

std::vector<DesignPart> designParts(pads::Document& doc) {
    std::vector<DesignPart> parts;
    parts.reserve(doc.componentCount());
    for (std::size_t i = 0; i < doc.componentCount(); ++i)
        parts.push_back(designPart(doc, i));
    return parts;
}

} // namespace tw
