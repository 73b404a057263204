/*
 * Draws the active design's parts as boxes with pads and names, and turns wheel and mouse input
 * into new view extents. The extents live in the document, so designToWidget() works the transform
 * out afresh whenever painting, hit testing or name placing needs it. zoomAt(), panBy() and
 * frameFound() write extents and call update(), and the next paint reads them back. framingScale()
 * holds the framing rule, and code that computes extents must cancel its margin to land on the
 * scale it wants.
 */
#include "app/qt/pads_plan.h"

#include "app/qt/qt_text.h"
#include "hosts/pads/pads_hosts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tw::qt {
namespace {

const QColor kBoard(16, 16, 16);
const QColor kTop(220, 60, 60);
const QColor kBottom(70, 110, 230);
const QColor kSelected(255, 230, 60);
const QColor kText(235, 235, 235);

// A pad's half width around each pin, in design units: about 15 mil.
double padReach(const pads::Document& doc) {
    return doc.units() == pads::Units::Metric ? 0.4 : 15;
}

const pads::Label* refDesLabel(const pads::Component& c) {
    for (const pads::Label& l : c.labels())
        if (l.text() == "Ref.Des.")
            return &l;
    return nullptr;
}

// Text smaller than this many pixels cannot be read; larger than the other it shouts.
constexpr double kSmallestText = 5;
constexpr double kLargestText = 28;

// The narrowest view: a few pads across, so a view of one point (one part with one pin) still
// shows that part's surroundings.
double leastView(const pads::Document& doc) {
    return 4 * padReach(doc);
}

// Widget pixels per design unit that frame extents in a widget of size.
double framingScale(const pads::Document& doc, const pads::Extents& e, QSizeF size) {
    const double least = leastView(doc);
    // Each side gets a tenth more for margin, and the smaller ratio wins so that both sides fit.
    // Extents of 1000 by 500 in a 550 by 550 widget give 550 / 1100 = 0.5 and 550 / 550 = 1, so
    // the scale is 0.5.
    const double w = std::max(e.right - e.left, least) * 1.1;
    const double h = std::max(e.top - e.bottom, least) * 1.1;
    return std::min(size.width() / w, size.height() / h);
}

} // namespace

DesignPlan::DesignPlan(pads::PadsApp& app, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName("plan");
    setMinimumSize(160, 120);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBoard);
    setPalette(p);
}

std::vector<std::size_t> DesignPlan::shownParts() const {
    std::vector<std::size_t> out;
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return out;
    for (std::size_t i = 0; i < doc->componentCount(); ++i)
        if (doc->layerVisible(doc->layerName(doc->component(i).layer())))
            out.push_back(i);
    return out;
}

QRectF DesignPlan::outline(const pads::Document& doc, const pads::Component& c) const {
    // Starting at the origin gives a part without pins a box too, two pad reaches wide and high.
    double left = c.positionX(), right = left, bottom = c.positionY(), top = bottom;
    for (const pads::Pin& p : c.pins()) {
        left = std::min(left, p.positionX), right = std::max(right, p.positionX);
        bottom = std::min(bottom, p.positionY), top = std::max(top, p.positionY);
    }
    const double r = padReach(doc);
    return QRectF(QPointF(left - r, bottom - r), QPointF(right + r, top + r));
}

QTransform DesignPlan::designToWidget() const {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return {};
    const pads::Extents& e = doc->viewExtents();
    const double scale = framingScale(*doc, e, size());
    QTransform t;
    // Qt applies the last call to a point first: the extents' centre moves to zero, is scaled with
    // Y flipped, then lands in the widget's middle. m11() is therefore the pixels per design unit
    // that the other methods read.
    t.translate(width() / 2.0, height() / 2.0);
    t.scale(scale, -scale);
    t.translate(-(e.left + e.right) / 2, -(e.bottom + e.top) / 2);
    return t;
}

int DesignPlan::partAt(QPointF point) const {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return -1;
    bool invertible = false;
    // A widget without width or height has scale 0, and that transform has no inverse.
    const QPointF at = designToWidget().inverted(&invertible).map(point);
    if (!invertible)
        return -1;
    const auto shown = shownParts();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (outline(*doc, doc->component(*it)).contains(at))
            return static_cast<int>(*it);
    return -1;
}

std::vector<std::size_t> DesignPlan::drawingOrder(const pads::Document& doc) const {
    auto shown = shownParts();
    // Layer 1 is painted as the top side and goes last. Parts 0 top, 1 bottom, 2 top, 3 bottom
    // come out as 1, 3, 0, 2.
    std::stable_partition(shown.begin(), shown.end(),
                          [&](std::size_t i) { return doc.component(i).layer() != 1; });
    return shown;
}

std::vector<DesignPlan::Designator> DesignPlan::designators() const {
    std::vector<Designator> out;
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return out;
    const QTransform t = designToWidget();
    const double reach = padReach(*doc);
    // Selected parts claim their place first, then the top side, then the bottom.
    auto order = drawingOrder(*doc);
    // The stable partition lifts the selected parts without mixing the rest: 1, 3, 0, 2 is
    // reversed to 2, 0, 3, 1, and with part 3 selected becomes 3, 2, 0, 1.
    std::reverse(order.begin(), order.end());
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t i) { return doc->component(i).selected(); });
    const QRectF visible = QRectF(rect());
    for (const std::size_t i : order) {
        const pads::Component& c = doc->component(i);
        const pads::Label* label = refDesLabel(c);
        const double height = (label && label->height() > 0 ? label->height() : 2 * reach) * t.m11();
        if (height < kSmallestText)
            continue;
        const QRectF part = t.mapRect(outline(*doc, c));
        const QPointF at = label ? t.map(QPointF(label->positionX(), label->positionY())) : part.center();
        QFont font = this->font();
        // The cut-off above keeps this at 5 or more, so the cast to whole pixels cannot reach
        // zero.
        font.setPixelSize(static_cast<int>(std::min(height, kLargestText)));
        const QString text = toQt(c.name());
        const QFontMetricsF metrics(font);
        const QRectF box(at.x() - metrics.horizontalAdvance(text) / 2, at.y() - metrics.height() / 2,
                         metrics.horizontalAdvance(text), metrics.height());
        // Tested before the name is kept, so one outside the widget cannot block one that is
        // partly in view.
        if (!visible.intersects(box))
            continue;
        const bool clear =
            std::none_of(out.begin(), out.end(), [&](const Designator& d) { return d.box.intersects(box); });
        if (clear)
            out.push_back({i, text, box, font});
    }
    return out;
}

void DesignPlan::paintEvent(QPaintEvent*) {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = designToWidget();
    const double reach = padReach(*doc);

    // Bottom parts first: the top side covers them, as seen from above.
    for (const std::size_t i : drawingOrder(*doc)) {
        const pads::Component& c = doc->component(i);
        const QColor side = c.layer() == 1 ? kTop : kBottom;
        const QRectF box = t.mapRect(outline(*doc, c));
        QColor fill = c.selected() ? kSelected : side;
        fill.setAlpha(c.selected() ? 110 : 60);
        painter.setPen(QPen(c.selected() ? kSelected : side, c.selected() ? 2 : 1));
        painter.setBrush(fill);
        painter.drawRect(box);
        painter.setBrush(side);
        painter.setPen(Qt::NoPen);
        const double pad = std::max(1.5, reach * t.m11() * 0.7);
        for (const pads::Pin& p : c.pins())
            painter.drawRect(QRectF(t.map(QPointF(p.positionX, p.positionY)) - QPointF(pad, pad),
                                    QSizeF(2 * pad, 2 * pad)));
    }
    // The designators over every part, so no part covers a name that was kept clear.
    for (const Designator& d : designators()) {
        painter.setFont(d.font);
        painter.setPen(doc->component(d.part).selected() ? kSelected : kText);
        painter.drawText(d.box, Qt::AlignCenter, d.text);
    }
}

void DesignPlan::zoomAt(QPointF at, double factor) {
    pads::Document* doc = m_app.activeDocument();
    if (!doc || factor <= 0)
        return;
    const QTransform t = designToWidget();
    bool invertible = false;
    const QPointF fixed = t.inverted(&invertible).map(at);
    if (!invertible)
        return;
    // The new view is framed exactly at the new scale; no closer than the narrowest view.
    const double most = std::min(width(), height()) / (1.1 * leastView(*doc));
    // Zooming in stops at most, while zooming out has no limit here.
    const double scale = std::min(t.m11() * factor, std::max(most, t.m11()));
    // Dividing by 1.1 cancels the margin framingScale() adds, and the widget's own proportions
    // make both its ratios equal, so the next transform comes out at this scale.
    const double halfW = width() / (1.1 * scale) / 2, halfH = height() / (1.1 * scale) / 2;
    // Solves the transform for the centre that keeps fixed under at. With width 400, at.x() 300,
    // scale 2 and fixed.x() 1000 the centre is 1000 - 100 / 2 = 950, which maps back to 200 + 2 *
    // 50 = 300. Y takes the other sign because it is flipped.
    const double cx = fixed.x() - (at.x() - width() / 2.0) / scale;
    const double cy = fixed.y() + (at.y() - height() / 2.0) / scale;
    doc->setViewExtents({cx - halfW, cy - halfH, cx + halfW, cy + halfH});
    update();
}

void DesignPlan::panBy(QPointF by) {
    pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    const pads::Extents& e = doc->viewExtents();
    const double scale = framingScale(*doc, e, size());
    // The view moves against the drag so the board follows the cursor: 20 pixels right at scale 2
    // moves the extents 10 units left. Both edges shift alike, so the scale stays.
    const double dx = -by.x() / scale, dy = by.y() / scale;
    doc->setViewExtents({e.left + dx, e.bottom + dy, e.right + dx, e.top + dy});
    update();
}

QRectF DesignPlan::partOutline(std::size_t part) const {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc || part >= doc->componentCount())
        return {};
    return outline(*doc, doc->component(part));
}

void DesignPlan::frameFound(std::size_t part) {
    pads::Document* doc = m_app.activeDocument();
    if (!doc || part >= doc->componentCount() || width() <= 0 || height() <= 0)
        return;
    constexpr double kShare = 5; // the plan spans five times the part
    const QRectF o = outline(*doc, doc->component(part));
    // The outline grown to the plan's shape, so whichever side is the part's longer one counts.
    const double aspect = static_cast<double>(width()) / height();
    // The division by 1.1 again cancels the framing margin. A 100 by 80 outline in a 600 by 300
    // plan has aspect 2, so max(100, 160) gives a visible 800 by 400, five times the part's
    // height.
    const double w = std::max(o.width(), o.height() * aspect) * kShare / 1.1;
    const double h = w / aspect;
    const QPointF c = o.center();
    doc->setViewExtents({c.x() - w / 2, c.y() - h / 2, c.x() + w / 2, c.y() + h / 2});
    update();
}

void DesignPlan::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120; finer devices send less and get a fraction of a step.
    // The power makes opposite steps cancel, 1.25 in and 0.8 out, unless the closest view was
    // reached.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return QWidget::wheelEvent(event);
    zoomAt(event->position(), std::pow(1.25, steps));
    event->accept();
}

void DesignPlan::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_panning = event->button() == Qt::MiddleButton;
    m_pressAt = m_dragFrom = event->position();
}

void DesignPlan::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    // A left press becomes a drag once it has moved further than a click's wobble.
    if (!m_panning && (event->position() - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
        m_panning = true;
    if (!m_panning)
        return;
    setCursor(Qt::ClosedHandCursor);
    // m_dragFrom still holds the press point on the first pan, so the distance spent reaching the
    // threshold is not lost. Later moves each add only their own step.
    panBy(event->position() - m_dragFrom);
    m_dragFrom = event->position();
}

void DesignPlan::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed)
        return QWidget::mouseReleaseEvent(event);
    const bool click = !m_panning && event->button() == Qt::LeftButton;
    m_pressed = m_panning = false;
    unsetCursor();
    // The press point is used, not the release point, as a click may wobble. A click on empty
    // board sends -1.
    if (click)
        emit partClicked(partAt(m_pressAt), event->modifiers());
}

} // namespace tw::qt
