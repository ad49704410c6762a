/*
 * Paints a gradient bar with an icon, a label and an optional badge, and keeps a cancel button at
 * its right end. setInputs derives the look from the kind, name, count and screen width, and the
 * button and painting take their texts and sizes from it. The layout runs from right to left: the
 * button is placed by its size hint, the badge stands left of it, and the label gets what remains
 * after the icon. Both rects are worked out from the button's geometry at each call, so the button
 * must be placed before they are read.
 */
#include "ui/match_screen/banners/targeting_banner.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr double kPadX = 12;
constexpr double kGap = 8;
constexpr double kLineHeight = 2;
// Deep purple 900 into purple 900, over a purple 300 line.
constexpr std::uint32_t kBarStart = 0xF2311B92;
// The top byte 0xF2 is 242 of 255, so both ends of the gradient let about 5 % of what lies behind
// show through, while the line's 0xFF is opaque.
constexpr std::uint32_t kBarEnd = 0xF24A148C;
constexpr std::uint32_t kBarLine = 0xFFBA68C8;

QFont labelFont(const TargetingBarLook& look) { return kitFont(KitFamily::sans, look.labelSize, fontWeight::bold); }
QFont badgeFont(const TargetingBarLook& look) { return kitFont(KitFamily::sans, look.badgeSize, fontWeight::bold); }

ButtonLook cancelLook(const TargetingBarLook& look) {
    ButtonLook button;
    button.fill = palette::atPercent(palette::white, 10);
    button.textColor = palette::lightGreyText;
    button.fontPixelSize = look.buttonSize;
    button.fontWeight = fontWeight::medium;
    button.radius = 6;
    button.padding = QMargins(8, 3, 8, 3);
    // The compact button's "X" is its own close sign.
    if (!look.compact) button.icon = IconId::close;
    button.iconSize = look.buttonSize + 2;
    button.iconGap = 4;
    return button;
}

}  // namespace

TargetingBanner::TargetingBanner(TargetingKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(kind == TargetingKind::spell ? QStringLiteral("spellTargetingBanner")
                                               : QStringLiteral("battleAbilityTargetingBanner"));
    cancel_ = new PaintedButton(QString(), ButtonLook{}, this);
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        // A copy: the call makes the host drop this banner.
        if (const auto call = onCancel_) call();
    });
    // Fills the look and the button before the host's first call; the empty callback makes a click
    // do nothing until then.
    setInputs(QString(), 0, 800, {});
}

void TargetingBanner::setInputs(const QString& name, std::int64_t validCount, int screenWidth,
                                std::function<void()> onCancel) {
    look_ = targetingBarLook(kind_, name, validCount, screenWidth);
    onCancel_ = std::move(onCancel);
    cancel_->setText(look_.buttonText);
    cancel_->setLook(cancelLook(look_));
    // placeButton reads the button's size hint, so it runs after the new text and look are in.
    placeButton();
    update();
}

void TargetingBanner::placeButton() {
    const QSize hint = cancel_->sizeHint();
    // The button keeps its hinted size, 12 px from the right edge and centred above the 2 px line.
    // In a banner of 400 by 40, a hint of 60 by 26 lands at x = 400 - 12 - 60 = 328 and y = (40 -
    // 2 - 26) / 2 = 6.
    cancel_->setGeometry(QRect(QPoint(width() - int(kPadX) - hint.width(), (height() - int(kLineHeight) - hint.height()) / 2),
                               hint));
}

void TargetingBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

QRectF TargetingBanner::badgeRect() const {
    // Without a badge the rect is empty and has no useful position, so labelRect and paintEvent
    // test the look's badge before they use it.
    if (!look_.badge) return {};
    const QFontMetricsF metrics(badgeFont(look_));
    // The text is centred in the badge, so the extra 12 and 4 leave 6 px at each side and 2 px
    // above and below. With the button's left at 328 and a text 50 wide, the badge is 62 wide and
    // runs from 258 to 320.
    const double w = metrics.horizontalAdvance(*look_.badge) + 12;
    const double h = metrics.height() + 4;
    return QRectF(cancel_->geometry().left() - kGap - w, (height() - kLineHeight - h) / 2, w, h);
}

QRectF TargetingBanner::labelRect() const {
    // With a 20 px icon the label starts at 12 + 20 + 8 = 40; a badge starting at 258 ends it at
    // 250, which leaves 210. When the badge or button reaches past the label's start, the width is
    // 0 rather than negative.
    const double left = kPadX + look_.iconSize + kGap;
    const double right = look_.badge ? badgeRect().left() - kGap : cancel_->geometry().left() - kGap;
    return QRectF(left, 0, std::max(0.0, right - left), height() - kLineHeight);
}

void TargetingBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), height() - kLineHeight);
    // A box look, so the gradient is kept as a picture per size rather than
    // worked out pixel by pixel on every frame the banner stands over.
    paintBox(painter, bar,
             {.fill = linearFill({0, 0}, {1, 0}, {{0, argbColor(kBarStart)}, {1, argbColor(kBarEnd)}}),
              .borderWidth = 0, .borderColor = 0, .radii = {}, .shadows = {}});
    painter.fillRect(QRectF(0, height() - kLineHeight, width(), kLineHeight), argbColor(kBarLine));

    // The bar's rect leaves out the line at the bottom, so the icon is centred on the same height
    // as the button and the badge.
    const QRectF icon(kPadX, bar.center().y() - look_.iconSize / 2, look_.iconSize, look_.iconSize);
    paintIcon(painter, look_.icon, icon, argbColor(palette::white));

    TextStyle label;
    label.font = labelFont(look_);
    label.color = palette::white;
    paintText(painter, labelRect(), look_.label, label);

    if (look_.badge) {
        const QRectF badge = badgeRect();
        // A radius of half the height turns the badge's ends into half circles.
        paintBox(painter, badge,
                 {.fill = argbColor(palette::atPercent(palette::amber, 25)), .borderWidth = 1,
                  .borderColor = palette::amber, .radii = CornerRadii::all(badge.height() / 2), .shadows = {}});
        TextStyle text;
        text.font = badgeFont(look_);
        text.color = palette::amber;
        text.alignment = Qt::AlignCenter;
        paintText(painter, badge, *look_.badge, text);
    }
}

}  // namespace veyra
