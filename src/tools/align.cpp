#include "tools/align.h"

#include "command/context.h"
#include "command/questions.h"
#include "common/errors.h"
#include "common/shown_text.h"
#include "hosts/dialogs.h"
#include "hosts/pads/pads_hosts.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

// The label settings, in mils: a metric board gets the same size in millimetres.
constexpr double kHeightMils = 40;
constexpr double kLineWidthMils = 2.5;
// The stand-in's own values for the host's right-reading and centred-justification constants (the
// label lines say ORTHO and CENTER); the same horizontal constant goes to both justifications.
constexpr pads::RightReading kRightReading = pads::ppcbRightReadingOrthogonal;
constexpr pads::Justify kCentred = pads::ppcbJustifyHCenter;
// A connector with 31 pins or more has its label put midway between the first and last pin; with
// exactly 30 the part's own position is still used.
constexpr std::size_t kManyPins = 30;

// Pins are computed from turned decal terminals, so "the same X" allows rounding noise far below
// any unit a design file can hold.
bool same(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// A failing property write is passed over; the remaining settings are still tried.
void attempt(const std::function<void()>& write) {
    // Only HostError is swallowed; an exception of another kind leaves AlignLabels with the
    // remaining parts untouched.
    try {
        write();
    } catch (const HostError&) {
    }
}

// Along the pin row: a column of pins turns the label to 90, a row (or one point) to 0; a diagonal
// pair keeps it. Without a second pin, 0.
void turnAlongPins(pads::Label& label, const pads::Component& part) {
    // Only the first two pins are compared, however many the part has. Pins at (100, 0) and (100,
    // 50) share X and give 90; (0, 100) and (50, 100) share Y and give 0.
    const auto& pins = part.pins();
    if (pins.size() < 2)
        return attempt([&] { label.setOrientation(0); });
    // The X test has to come first: two pins at one point pass both tests, and the later write, 0,
    // is the one that stands.
    if (same(pins[1].positionX, pins[0].positionX))
        attempt([&] { label.setOrientation(90); });
    if (same(pins[1].positionY, pins[0].positionY))
        attempt([&] { label.setOrientation(0); });
}

void setSize(pads::Label& label, const pads::Document& doc) {
    attempt([&] { label.setHeight(doc.fromMils(kHeightMils)); });
    attempt([&] { label.setLineWidth(doc.fromMils(kLineWidthMils)); });
}

// The coordinates are written one by one, so a label whose X is refused can still move in Y.
void moveTo(pads::Label& label, double x, double y) {
    attempt([&] { label.setPositionX(x); });
    attempt([&] { label.setPositionY(y); });
}

void alignConnector(pads::Component& part, const std::string& chosen, const pads::Document& doc) {
    const auto& pins = part.pins();
    for (pads::Label& label : part.labels()) {
        // The text is matched against "Ref.Des." or "Value", the two words AlignLabels can pass; a
        // label with any other text keeps its size and place.
        if (label.text() == chosen) {
            setSize(label, doc);
            attempt([&] { label.setRightReading(kRightReading); });
            attempt([&] { label.setHorzJustification(kCentred); });
            attempt([&] { label.setVertJustification(kCentred); });
            // Pins at X 0 and X 1500 put the label at 750. The pin count test also guards front()
            // and back(), which must not be called on an empty list.
            if (pins.size() > kManyPins)
                moveTo(label, (pins.back().positionX + pins.front().positionX) / 2,
                       (pins.back().positionY + pins.front().positionY) / 2);
            else
                moveTo(label, part.positionX(), part.positionY());
        }
        // Stands outside the test above, so each label of a connector turns with the pin row, not
        // just the chosen one.
        turnAlongPins(label, part);
    }
}

void alignOrdinary(pads::Component& part, const std::string& chosen, const pads::Document& doc) {
    for (pads::Label& label : part.labels()) {
        if (label.text() != chosen)
            continue;
        setSize(label, doc);
        // Ordinary parts take their centre here, whereas a connector with few pins takes its
        // position.
        moveTo(label, part.centerX(), part.centerY());
        attempt([&] { label.setHorzJustification(kCentred); });
        attempt([&] { label.setVertJustification(kCentred); });
        attempt([&] { label.setRightReading(kRightReading); });
        // Only a two-pin part follows its pins, and a diagonal pair keeps the rotation it had. Any
        // other pin count, none included, gets 0.
        if (part.pins().size() == 2)
            turnAlongPins(label, part);
        else
            attempt([&] { label.setOrientation(0); });
    }
}

std::string justification(pads::Justify j) {
    switch (j) {
    case pads::Justify::Left:
        return "LEFT";
    case pads::Justify::HCenter:
    case pads::Justify::VCenter:
        return "CENTER";
    case pads::Justify::Right:
        return "RIGHT";
    case pads::Justify::Up:
        return "UP";
    case pads::Justify::Down:
        return "DOWN";
    }
    return "";
}

std::string rightReading(pads::RightReading r) {
    switch (r) {
    case pads::RightReading::Orthogonal:
        return "ORTHO";
    case pads::RightReading::Yes:
        return "Y";
    case pads::RightReading::No:
        return "N";
    case pads::RightReading::None:
        break;
    }
    return "";
}

// A label's settings as the file writes them, named "Ref.Des. height" and so on.
using Settings = std::vector<std::pair<std::string, std::string>>;

// The names and their order must be the same on each call, because logSettingChanges compares two
// of these lists index by index.
Settings settingsOf(const pads::Label& label, const pads::Document& doc) {
    const std::string n = label.text() + " ";
    std::ostringstream angle;
    // Three decimals are kept, so 89.9996 reads as 90 and 45.1234 as 45.123.
    angle << std::round(label.orientation() * 1000) / 1000 + 0.0; // no "-0"
    return {{n + "height", doc.fileLength(label.height())},
            {n + "line width", doc.fileLength(label.lineWidth())},
            {n + "x", doc.fileLength(label.positionX())},
            {n + "y", doc.fileLength(label.positionY())},
            {n + "orientation", angle.str()},
            {n + "horizontal justification", justification(label.horzJustification())},
            {n + "vertical justification", justification(label.vertJustification())},
            {n + "right reading", rightReading(label.rightReading())}};
}

std::vector<Settings> labelSettings(const pads::Component& part, const pads::Document& doc) {
    std::vector<Settings> out;
    for (const pads::Label& label : part.labels())
        out.push_back(settingsOf(label, doc));
    return out;
}

// Labels are paired by their place in the part's list and settings by index, with the name taken
// from the earlier list. What is compared is the written text, so a change too small to alter that
// text is not logged. If the two label lists differ in length, the surplus is ignored.
void logSettingChanges(const std::string& part, const std::vector<Settings>& before,
                       const std::vector<Settings>& after, ChangeLog& log) {
    for (std::size_t l = 0; l < before.size() && l < after.size(); ++l)
        for (std::size_t i = 0; i < before[l].size(); ++i)
            if (before[l][i].second != after[l][i].second)
                log.push_back({part, before[l][i].first, before[l][i].second, after[l][i].second});
}

} // namespace

bool isConnectorPart(std::string_view designator) {
    return designator.find("CON") != std::string_view::npos || designator.find('J') != std::string_view::npos;
}

void AlignLabels(Context& ctx) {
    if (ctx.software != "Layout")
        throw Error(QT_TRANSLATE_NOOP("tw", "请选择Layout软件!!!"));
    const std::string chosen = askYesNo(ctx.dialogs, question::kCenterRefDes) ? "Ref.Des." : "Value";
    long long count = 0;
    if (pads::Document* doc = runningDesign(ctx.pads, pads::DesignKind::Board)) {
        for (std::size_t i = 0; i < doc->componentCount(); ++i) {
            pads::Component& part = doc->component(i);
            if (!part.selected() || part.labels().empty())
                continue;
            ctx.state.CurComp = &part;
            const auto before = labelSettings(part, *doc);
            if (isConnectorPart(part.name()))
                alignConnector(part, chosen, *doc);
            else
                alignOrdinary(part, chosen, *doc);
            logSettingChanges(part.name(), before, labelSettings(part, *doc), ctx.changes);
            ++count;
        }
    }
    ctx.dialogs.notify(count == 0 ? std::string("  No Parts Changed .")
                                  : "PCB调整了" + std::to_string(count) + "个元件 " + chosen + " 的位置!!!");
}

} // namespace tw
