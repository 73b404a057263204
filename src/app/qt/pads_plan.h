#pragma once
// A board seen from above: the parts on the visible sides with their designators, framed by the
// design's view extents. The wheel zooms around the cursor and a drag pans, both by changing those
// extents, as PADS's own view does.

#include <QFont>
#include <QTransform>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace tw::pads {
class Component;
class Document;
class PadsApp;
} // namespace tw::pads

namespace tw::qt {

class DesignPlan final : public QWidget {
    Q_OBJECT
public:
    explicit DesignPlan(pads::PadsApp& app, QWidget* parent = nullptr);

    // The parts drawn: those whose side is visible, by index in the design's order.
    std::vector<std::size_t> shownParts() const;
    // The shown part drawn at a point of the widget, or -1; the one drawn last wins.
    int partAt(QPointF point) const;
    // Design units (Y up) to widget pixels, framing the view extents.
    QTransform designToWidget() const;

    struct Designator {
        std::size_t part;
        QString text;
        QRectF box; // widget pixels
        QFont font;
    };
    // The designators drawn: each only where it is large enough to read and clear of those drawn
    // before it, selected parts first, then the top side over the bottom.
    std::vector<Designator> designators() const;

    // Zooms by factor (above 1 closer) keeping the design point under at where it is.
    void zoomAt(QPointF at, double factor);
    // Moves the view by a drag of by pixels.
    void panBy(QPointF by);
    // Frames a part found so that its outline spans about a fifth of the plan, its neighbours
    // around it in view.
    void frameFound(std::size_t part);
    // A part's outline in design units: its pins and origin, with a pad's reach around them.
    QRectF partOutline(std::size_t part) const;

    QSize sizeHint() const override { return {480, 400}; }

signals:
    void partClicked(int part, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF outline(const pads::Document& doc, const pads::Component& c) const;
    // The shown parts in drawing order: bottom side first, the top covering it.
    std::vector<std::size_t> drawingOrder(const pads::Document& doc) const;

    pads::PadsApp& m_app;
    QPointF m_pressAt;
    QPointF m_dragFrom;
    bool m_pressed = false;
    bool m_panning = false;
};

} // namespace tw::qt
