#pragma once

#include <QSlider>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace veyra {

// The style sheet of a horizontal slider: the track `thickness` high in the
// colour up to the thumb and at 0.3 after it, with a round thumb.
QString sliderStyle(std::uint32_t color, int thickness);

// A horizontal slider that jumps to where the groove is pressed and goes on
// dragging from there, so a click and a drag both set the value at once.
class JumpSlider : public QSlider {
    Q_OBJECT
public:
    // The thumb's diameter in the look sliderStyle gives.
    static constexpr int kThumbDiameter = 16;

    explicit JumpSlider(QWidget* parent = nullptr);
    // Sets the look of sliderStyle.
    void setLook(std::uint32_t color, int thickness);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The value whose thumb centre lies under x.
    void jumpTo(int x);

    // A press off the thumb drags the thumb's centre with the pointer.
    bool dragging_ = false;
};

// How a painted slider looks.
struct PaintedSliderLook {
    enum class Track {
        // The inactive part after the thumb only, both parts from cached
        // pictures: for an inactive colour that lets the background through.
        split,
        // The inactive colour the whole length, the active part drawn over it.
        layered,
    };
    std::uint32_t active = 0;    // the track up to the thumb
    std::uint32_t inactive = 0;  // the track after it
    std::uint32_t thumb = 0;
    double thickness = 4;
    double thumbRadius = 7;
    // Room between the thumb at either end and the widget's edge.
    double endInset = 0;
    Track track = Track::split;
    int height = 20;
    // The width it asks for in a layout.
    int naturalWidth = 160;

    bool operator==(const PaintedSliderLook&) const = default;
};

// A slim painted slider over a continuous range, its thumb whole inside the
// widget at either end. It shows the value it is given; a press or a drag
// reports the value under the pointer through moved() (rounded to the
// resolution, then put through the snap when one is set), once per change
// while dragging, and leaves the shown value to the owner, who reads back
// what it stored.
class PaintedSlider : public QWidget {
    Q_OBJECT
public:
    PaintedSlider(double min, double max, const PaintedSliderLook& look, QWidget* parent = nullptr);

    void setLook(const PaintedSliderLook& look);
    const PaintedSliderLook& look() const { return look_; }
    // Held to the range (NaN: the minimum).
    void setValue(double value);
    double value() const { return value_; }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    // valueAt rounds to a multiple of it; 0 leaves values unrounded.
    void setResolution(double resolution) { resolution_ = resolution; }
    // What a press or a drag reports of the value under the pointer.
    void setSnap(std::function<double(double)> snap) { snap_ = std::move(snap); }

    // Where the thumb's centre stands for `value` (held to the range), and the
    // value a pointer at `x` asks for, rounded to the resolution.
    QPointF pointFor(double value) const;
    double valueAt(double x) const;
    QPointF thumbCentre() const { return pointFor(value_); }

    QSize sizeHint() const override { return {look_.naturalWidth, look_.height}; }
    QSize minimumSizeHint() const override { return {40, look_.height}; }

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
    PaintedSliderLook look_;
    double value_;
    double resolution_ = 0;
    std::function<double(double)> snap_;
    bool dragging_ = false;
    double lastReported_ = 0;
};

}  // namespace veyra
