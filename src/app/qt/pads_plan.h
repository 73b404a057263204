#pragma once
// A board seen from above: the parts on the visible sides with their designators, framed by the
// design's view extents.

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

    QSize sizeHint() const override { return {480, 400}; }

signals:
    void partClicked(int part, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF outline(const pads::Document& doc, const pads::Component& c) const;

    pads::PadsApp& m_app;
};

} // namespace tw::qt
