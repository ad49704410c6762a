#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/match_screen/banners/banner_looks.h"

namespace veyra {

class PaintedButton;

// What one of the mulligan box's buttons is made of.
struct MulliganButtonLook {
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    IconId icon = IconId::checkCircle;
    QString label;
    // Empty: the button does nothing (the grey MULLIGAN without flow).
    std::function<void()> action;
    double borderWidth = 3;
    double iconSize = 32;
    double fontSize = 20;
};

// One raised button with its icon and bold label. Without an action it
// takes no input and keeps its colours, so it reads as unavailable rather
// than faded.
PaintedButton* buildMulliganButton(const MulliganButtonLook& wanted, QWidget* parent);

// The box of the mulligan phase: the title, the hint and the buttons to keep
// the opening hand or redraw it once. The widget is the box itself, so taps
// beside it reach the screen; the host centres it with placement().
class MulliganBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "mulliganBanner";
    static constexpr const char* kKeepText = "KEEP HAND";

    explicit MulliganBanner(QWidget* parent = nullptr);

    // `onMulligan` is called only while the look enables the button.
    void setInputs(const MulliganBannerLook& look, std::function<void()> onKeep, std::function<void()> onMulligan);
    const MulliganBannerLook& look() const { return look_; }
    static QString mulliganText();
    static QString titleText();
    static QString subtitleText();

    // The box centred in `screen`, at most 90 % of its width and 80 % of its height.
    QRect placement(const QRect& screen) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildButtons();
    void placeButtons();
    double pad() const;
    double gap() const;

    MulliganBannerLook look_;
    std::function<void()> onKeep_;
    std::function<void()> onMulligan_;
    PaintedButton* keep_ = nullptr;
    PaintedButton* mulligan_ = nullptr;
};

}  // namespace veyra
