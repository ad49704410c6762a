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

// The kit's horizontal slider, in one of two looks.
//
// The style-sheet look (the first constructor, then setLook(color,
// thickness)) is a QSlider over an integer range: a press off the thumb jumps
// to the value under the pointer and goes on dragging from there, so a click
// and a drag both set the value at once; keys, focus and valueChanged are
// QSlider's.
//
// The painted look (the second constructor) is a slim slider over a
// continuous range, drawn by hand, its thumb whole inside the widget at
// either end. It shows the value it is given; a press or a drag reports the
// value under the pointer through moved() (rounded to the resolution, then
// put through the snap when one is set), once per change while dragging, and
// leaves the shown value to the owner, who reads back what it stored. Its
// QSlider position follows the value over a fine integer range. It takes no
// focus and leaves the wheel to what lies under it.
//
// value() and setValue() speak doubles in both looks (in the style-sheet look
// a whole number of the integer range).
class Slider : public QSlider {
    Q_OBJECT
public:
    // The thumb's diameter in the look sliderStyle gives.
    static constexpr int kThumbDiameter = 16;
    // The integer positions over the painted look's range.
    static constexpr int kPaintedSteps = 10000;

    explicit Slider(QWidget* parent = nullptr);
    Slider(double min, double max, const PaintedSliderLook& look, QWidget* parent = nullptr);

    // Sets the look of sliderStyle.
    void setLook(std::uint32_t color, int thickness);
    // Sets the painted look (of a slider built painted).
    void setLook(const PaintedSliderLook& look);
    const PaintedSliderLook& look() const { return look_; }
    bool painted() const { return painted_; }

    // Held to the range (NaN: the minimum).
    void setValue(double value);
    double value() const;
    // valueAt rounds to a multiple of it; 0 leaves values unrounded.
    void setResolution(double resolution) { resolution_ = resolution; }
    // What a press or a drag reports of the value under the pointer.
    void setSnap(std::function<double(double)> snap) { snap_ = std::move(snap); }

    // In the painted look: where the thumb's centre stands for `value` (held
    // to the range), and the value a pointer at `x` asks for, rounded to the
    // resolution.
    QPointF pointFor(double value) const;
    double valueAt(double x) const;
    QPointF thumbCentre() const { return pointFor(value_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A press or a drag in the painted look.
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    // The style-sheet look's value whose thumb centre lies under x.
    void jumpTo(int x);
    double trackLeft() const;
    double trackRight() const;
    int positionFor(double value) const;
    void report(double x);
    void paintLook();

    bool painted_ = false;
    double min_ = 0;
    double max_ = 0;
    PaintedSliderLook look_;
    double value_ = 0;
    double resolution_ = 0;
    std::function<double(double)> snap_;
    // A press drags: off the thumb in the style-sheet look (the thumb's centre
    // follows the pointer), anywhere in the painted look.
    bool dragging_ = false;
    double lastReported_ = 0;
};

}  // namespace veyra
