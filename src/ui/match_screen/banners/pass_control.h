#pragma once

#include <QWidget>
#include <functional>

#include "ui/match_screen/banners/banner_looks.h"

namespace veyra {

class PaintedButton;

// The way forward while the turn loop waits on the person's pass: a box at
// the trailing end of the hand strip saying what waits ("STANDBY PHASE",
// "RESPONSE WINDOW") with one button that ends the wait ("CONTINUE",
// "PASS"). The host gives the strip the room it stands in, so it covers
// nothing.
class PassControl : public QWidget {
    Q_OBJECT
public:
    explicit PassControl(QWidget* parent = nullptr);

    void setInputs(const PassControlLook& look, std::function<void()> onPass);

    const PassControlLook& look() const { return look_; }
    PaintedButton* button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();
    // The two text lines above the button.
    QRectF captionRect() const;
    QRectF hintRect() const;

    PassControlLook look_;
    std::function<void()> onPass_;
    PaintedButton* button_ = nullptr;
};

}  // namespace veyra
