/*
 * Paints a framed box with two centred text lines above one button and runs the host's callback
 * when the button is clicked. setInputs stores the callback and the look, then dresses and places
 * the button. The button's position follows from the widget's height, and the text lines are
 * measured from the button's top, so placeButton has to run on each resize before the next paint
 * reads those rects.
 */
#include "ui/match_screen/banners/pass_control.h"

#include <QPainter>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr int kPad = 8;
constexpr int kButtonHeight = 36;
constexpr double kCaptionSize = 11;
constexpr double kHintSize = 10;

ButtonLook passButtonLook(const PassControlLook& look) {
    ButtonLook button;
    button.fill = look.accent;
    button.textColor = palette::white;
    button.fontWeight = fontWeight::bold;
    button.fontPixelSize = 14;
    button.icon = look.icon;
    button.iconSize = 18;
    button.iconGap = 6;
    button.padding = QMargins(6, 2, 6, 2);
    return button;
}

}  // namespace

PassControl::PassControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("passControl"));
    button_ = new PaintedButton(QString(), ButtonLook{}, this);
    button_->setObjectName(QStringLiteral("passButton"));
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // A copy: the call may make the host drop this control.
        if (const auto call = onPass_) call();
    });
    // The empty callback makes a click do nothing until the host hands one in.
    setInputs(passControlLook(HumanWait::responseWindow), {});
}

void PassControl::setInputs(const PassControlLook& look, std::function<void()> onPass) {
    onPass_ = std::move(onPass);
    // The callback is already stored at this point, so an equal look still gets the new callback
    // while the button and the painting are left alone.
    if (look == look_) return;
    look_ = look;
    button_->setText(look_.buttonText);
    button_->setLook(passButtonLook(look_));
    placeButton();
    update();
}

void PassControl::placeButton() {
    // Half the widget's height, kept between 20 and 36: a height of 60 gives a button of 30, a
    // height of 100 one of 36.
    const int buttonHeight = std::min(kButtonHeight, std::max(20, height() / 2));
    button_->setGeometry(QRect(kPad, height() - kPad - buttonHeight, std::max(0, width() - 2 * kPad), buttonHeight));
}

void PassControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

QRectF PassControl::captionRect() const {
    const double bottom = button_->geometry().top() - 2;
    // The room between the top padding and 2 px above the button is halved for the two lines. At
    // height 100 the button's top is at 56, so each line gets (54 - 8) / 2 = 23. A widget too low
    // for text gives 0 rather than a negative height.
    const double lineHeight = std::max(0.0, (bottom - kPad) / 2);
    return QRectF(kPad, kPad, width() - 2 * kPad, lineHeight);
}

QRectF PassControl::hintRect() const {
    const QRectF caption = captionRect();
    return caption.translated(0, caption.height());
}

void PassControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBox(painter, QRectF(rect()).adjusted(1, 1, -1, -1),
             {.fill = argbColor(palette::atPercent(look_.accent, 18)), .borderWidth = 1.5,
              .borderColor = look_.accent, .radii = CornerRadii::all(8), .shadows = {}});
    TextStyle caption;
    caption.font = kitFont(KitFamily::sans, kCaptionSize, fontWeight::bold);
    caption.color = palette::white;
    caption.alignment = Qt::AlignCenter;
    paintText(painter, captionRect(), look_.caption, caption);
    TextStyle hint;
    hint.font = kitFont(KitFamily::sans, kHintSize);
    hint.color = palette::lightGreyText;
    hint.alignment = Qt::AlignCenter;
    paintText(painter, hintRect(), look_.hint, hint);
}

}  // namespace veyra
