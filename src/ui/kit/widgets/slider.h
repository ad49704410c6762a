#pragma once

#include <QSlider>
#include <QString>
#include <cstdint>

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

}  // namespace veyra
