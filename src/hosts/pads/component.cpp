#include "hosts/pads/component.h"

#include "common/errors.h"
#include "hosts/pads/document.h"
#include "hosts/pads/line_tokens.h"
#include "hosts/pads/placement.h"

#include <cmath>

namespace tw::pads {
namespace {

enum LabelField : std::size_t {
    kX = 1,
    kY = 2,
    kOri = 3,
    kHeight = 5,
    kWidth = 6,
    kHJust = 8,
    kVJust = 9,
    kRR = 10
};

double normalAngle(double a) {
    a = std::fmod(a, 360);
    if (a < 0)
        a += 360;
    return std::fabs(a - 360) < 1e-9 ? 0 : a;
}

} // namespace

const std::string Component::kNoText;

// Component and label: thin shells over the document's lines.

void Component::setName(const std::string& name) {
    m_doc->rename(*this, name);
}
std::optional<std::string> Component::attribute(std::string_view name) const {
    return m_doc->attribute(*this, name);
}
std::vector<std::pair<std::string, std::string>> Component::attributes() const {
    return m_doc->attributes(*this);
}
void Component::deleteAttribute(std::string_view name) {
    m_doc->deleteAttribute(*this, name);
}
void Component::addAttribute(std::string_view name, std::string_view value) {
    m_doc->addAttribute(*this, name, value);
}

void Component::setSelected(bool on) {
    if (m_selected == on)
        return;
    m_selected = on;
    m_doc->changed();
}

void Component::activateFirstGateSheet() {
    m_doc->activateSheet(m_sheet);
}

Document& Label::doc() const {
    return *m_part->m_doc;
}

std::string Label::field(std::size_t i) const {
    return doc().lineField(m_line, i);
}

void Label::setField(std::size_t i, const std::string& text) {
    doc().setLineField(m_line, i, text);
    doc().changed();
}

double Label::height() const {
    return doc().toDesign(toNumber(field(kHeight)).value_or(0));
}
void Label::setHeight(double h) {
    setField(kHeight, doc().fileLength(h));
}
double Label::lineWidth() const {
    return doc().toDesign(toNumber(field(kWidth)).value_or(0));
}
void Label::setLineWidth(double w) {
    setField(kWidth, doc().fileLength(w));
}

RightReading Label::rightReading() const {
    const std::string f = field(kRR);
    if (f == "ORTHO")
        return RightReading::Orthogonal;
    if (f == "Y")
        return RightReading::Yes;
    if (f == "N")
        return RightReading::No;
    return RightReading::None;
}

void Label::setRightReading(RightReading r) {
    if (r == RightReading::None) {
        if (field(kRR).empty())
            return;
        const auto fields = splitFields(doc().m_lines.text(m_line));
        doc().m_lines.setText({m_line},
                              std::string(doc().m_lines.text(m_line).substr(0, fields[kRR - 1].end)));
        return doc().changed();
    }
    setField(kRR, r == RightReading::Orthogonal ? "ORTHO" : r == RightReading::Yes ? "Y" : "N");
}

Justify Label::horzJustification() const {
    const std::string f = field(kHJust);
    return f == "CENTER" ? Justify::HCenter : f == "RIGHT" ? Justify::Right : Justify::Left;
}

void Label::setHorzJustification(Justify j) {
    if (j == Justify::Left || j == Justify::HCenter || j == Justify::Right)
        return setField(kHJust, j == Justify::Left ? "LEFT" : j == Justify::Right ? "RIGHT" : "CENTER");
    throw HostError("a horizontal justification is left, centre or right");
}

Justify Label::vertJustification() const {
    const std::string f = field(kVJust);
    return f == "CENTER" ? Justify::VCenter : f == "DOWN" ? Justify::Down : Justify::Up;
}

void Label::setVertJustification(Justify j) {
    if (j == Justify::Left || j == Justify::Right)
        throw HostError("a vertical justification is up, centre or down");
    setField(kVJust, j == Justify::Up ? "UP" : j == Justify::Down ? "DOWN" : "CENTER");
}

std::pair<double, double> Label::offset() const {
    return {toNumber(field(kX)).value_or(0), toNumber(field(kY)).value_or(0)};
}

std::pair<double, double> Label::position() const {
    const auto [x, y] = offset();
    const Component& p = *m_part;
    const auto [rx, ry] = placeOffset(x, y, p.m_mirrored, p.m_orientation);
    return {p.m_x + doc().toDesign(rx), p.m_y + doc().toDesign(ry)};
}

double Label::positionX() const {
    return position().first;
}

double Label::positionY() const {
    return position().second;
}

void Label::setPosition(double x, double y) {
    const Component& p = *m_part;
    const auto [ox, oy] =
        unplaceOffset(doc().toFile(x - p.m_x), doc().toFile(y - p.m_y), p.m_mirrored, p.m_orientation);
    const bool basic = doc().units() == Units::Basic;
    doc().setLineField(m_line, kX, basic ? wholeNumber(ox) : shortNumber(ox));
    doc().setLineField(m_line, kY, basic ? wholeNumber(oy) : shortNumber(oy));
    doc().changed();
}

void Label::setPositionX(double x) {
    setPosition(x, positionY());
}
void Label::setPositionY(double y) {
    setPosition(positionX(), y);
}

double Label::orientation() const {
    return normalAngle(m_part->m_orientation + toNumber(field(kOri)).value_or(0));
}
void Label::setOrientation(double degrees) {
    setField(kOri, fixed3(normalAngle(degrees - m_part->m_orientation)));
}

} // namespace tw::pads
