#pragma once

#include <QWidget>
#include <cstdint>

namespace veyra {

// A slim painted slider over a continuous range: an active track and a round
// thumb in its colour, the inactive track in that colour at 30 %. It shows the
// value it is given; a press or a drag reports the value under the pointer
// through moved() (at a resolution of 0.01) and leaves the shown value to the
// caller, who reads back what the setting stored.
class CompactSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThumbRadius = 7;
    static constexpr double kResolution = 0.01;
    static constexpr int kHeight = 20;

    CompactSlider(double min, double max, std::uint32_t color, bool highlighted, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    std::uint32_t color() const { return color_; }
    // 5 px when highlighted, else 3 px.
    double trackThickness() const { return highlighted_ ? 5 : 3; }

    // Where the thumb's centre stands for `value` (held to the range), and the
    // value a pointer at `x` asks for, rounded to the resolution.
    QPointF pointFor(double value) const;
    double valueAt(double x) const;

    QSize sizeHint() const override { return {160, kHeight}; }
    QSize minimumSizeHint() const override { return {40, kHeight}; }

Q_SIGNALS:
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double trackLeft() const;
    double trackRight() const;
    void report(double x);

    double min_;
    double max_;
    std::uint32_t color_;
    bool highlighted_;
    double value_;
    bool dragging_ = false;
    double lastReported_ = 0;
};

}  // namespace veyra
