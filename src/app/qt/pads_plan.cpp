#include "app/qt/pads_plan.h"

#include "app/qt/qt_text.h"
#include "hosts/pads/pads_hosts.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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
    // A view of one point (one part with one pin) still shows that part's surroundings.
    const double least = 20 * padReach(*doc);
    const double w = std::max(e.right - e.left, least) * 1.1;
    const double h = std::max(e.top - e.bottom, least) * 1.1;
    const double scale = std::min(width() / w, height() / h);
    QTransform t;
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
    const QPointF at = designToWidget().inverted(&invertible).map(point);
    if (!invertible)
        return -1;
    const auto shown = shownParts();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (outline(*doc, doc->component(*it)).contains(at))
            return static_cast<int>(*it);
    return -1;
}

void DesignPlan::paintEvent(QPaintEvent*) {
    const pads::Document* doc = m_app.activeDocument();
    if (!doc)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = designToWidget();
    const double reach = padReach(*doc);
    QFont font = painter.font();

    // Bottom parts first: the top side covers them, as seen from above.
    auto shown = shownParts();
    std::stable_partition(shown.begin(), shown.end(),
                          [&](std::size_t i) { return doc->component(i).layer() != 1; });
    for (const std::size_t i : shown) {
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

        const pads::Label* label = refDesLabel(c);
        const QPointF at = label ? t.map(QPointF(label->positionX(), label->positionY())) : box.center();
        const double height = (label && label->height() > 0 ? label->height() : 2 * reach) * t.m11();
        if (height < 5)
            continue; // too small to read at this zoom
        font.setPixelSize(static_cast<int>(std::min(height, 28.0)));
        painter.setFont(font);
        painter.setPen(c.selected() ? kSelected : kText);
        const QString name = toQt(c.name());
        const QRectF text = painter.fontMetrics().boundingRect(name);
        painter.drawText(at - QPointF(text.width() / 2, -text.height() / 3), name);
    }
}

void DesignPlan::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    emit partClicked(partAt(event->position()), event->modifiers());
}

} // namespace tw::qt
