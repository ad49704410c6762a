/*
 * Paints a banner with an icon, two lines of text and a count badge, which drops in near the top
 * of its overlay and lifts away again. The theme is picked once from the effect's id, while
 * opacity, shift and scale are worked out from progress() for each frame. bannerRect() measures
 * the texts and places the banner; paintEvent() then fixes the icon at the left and the badge at
 * the right and gives the text what remains. Both use the same fonts and paddings, so a change to
 * one side must be matched in the other.
 */
#include "ui/match_screen/announcements/card_draw_notification_overlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/motion/tween.h"

namespace veyra {

namespace {

constexpr double kIconSide = 28;
constexpr double kPadX = 16;
constexpr double kPadY = 10;
constexpr double kGap = 12;
constexpr double kBadgePadX = 8;
constexpr double kBadgePadY = 3;
constexpr double kRadius = 12;

QFont nameFont() { return kitFont(KitFamily::sans, 15, fontWeight::bold); }
QFont lineFont() { return kitFont(KitFamily::sans, 13); }
QFont badgeFont() { return kitFont(KitFamily::sans, 14, fontWeight::bold); }

// Passes the size along, so the conversion doesn't depend on a terminating zero.
QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

DrawNotificationTheme drawNotificationTheme(const std::string& vfxId) {
    // Looks for the word anywhere in the id and the first match wins, so an id such as "dark_gold"
    // gets the gold look.
    if (vfxId.find("gold") != std::string::npos) return {0xFFFFD700, 0xFFFFA000, 0xFF8B6914, IconId::coinDollar};
    if (vfxId.find("dark") != std::string::npos) return {0xFF9C27B0, 0xFF6A1B9A, 0xFF4A148C, IconId::sparkles};
    return {0xFF4FC3F7, 0xFF0288D1, 0xFF01579B, IconId::fannedCards};
}

QString drawCountText(std::int64_t cardCount) {
    // Any count but 1 takes the plural, zero included: "0 cards".
    return cardCount == 1 ? QStringLiteral("1 card") : QString::number(cardCount) + QStringLiteral(" cards");
}

double drawNotificationOpacityAt(double progress) {
    // Shares of the run, 100 in all. Over 1900 ms the banner is fully opaque from 399 ms and
    // starts to fade at 1596 ms.
    static const TweenSequence tween({{21, 0, 1}, {63, 1, 1}, {16, 1, 0}});
    return std::clamp(tween.valueAt(progress), 0.0, 1.0);
}

double drawNotificationShiftAt(double progress) {
    // Has the same shares as the opacity, so the banner moves just while it fades in or out: from
    // 30 above its place down to it, and at the end 10 up.
    static const TweenSequence tween({{21, -30, 0}, {63, 0, 0}, {16, 0, -10}});
    return tween.valueAt(progress);
}

double drawNotificationScaleAt(double progress) {
    // Keeps its own timing: it peaks at 1.05 after 285 ms, settles at full size at 475 ms and
    // begins to shrink at 1615 ms.
    static const TweenSequence tween({{15, 0.85, 1.05}, {10, 1.05, 1.0}, {60, 1.0, 1.0}, {15, 1.0, 0.95}});
    return tween.valueAt(progress);
}

CardDrawNotificationOverlay::CardDrawNotificationOverlay(DrawVfxInfo drawInfo, QString playerName,
                                                         std::function<void()> onComplete, const Clock& clock,
                                                         const Pacer& pacer, QWidget* parent)
    : AnnouncementOverlay("CardDrawNotification", clock, pacer, kDuration, std::move(onComplete),
                          InputMode::passThrough, parent),
      drawInfo_(std::move(drawInfo)),
      playerName_(std::move(playerName)),
      theme_(drawNotificationTheme(drawInfo_.vfxId)) {
    setObjectName(kObjectName);
}

QString CardDrawNotificationOverlay::drawnLine() const {
    return playerName_ + QStringLiteral(" drew ") + drawCountText(drawInfo_.cardCount);
}

QString CardDrawNotificationOverlay::badgeText() const {
    return QStringLiteral("+") + drawCountText(drawInfo_.cardCount);
}

QRectF CardDrawNotificationOverlay::bannerRect() const {
    const QFontMetricsF name(nameFont()), line(lineFont()), badge(badgeFont());
    // The wider of the two lines sets the width of the text column.
    const double textWidth =
        std::max(name.horizontalAdvance(toQString(drawInfo_.sourceName)), line.horizontalAdvance(drawnLine()));
    const double badgeWidth = badge.horizontalAdvance(badgeText()) + 2 * kBadgePadX;
    // With a text of 200 and a badge of 70 the content is 28 + 12 + 200 + 12 + 70 = 322, and the
    // banner 354 with its padding. On an overlay 360 wide it is held to 344, and paintEvent()
    // takes the missing 10 from the text, which gets 190.
    const double content = kIconSide + kGap + textWidth + kGap + badgeWidth;
    // Names are the data's: a long one is cut rather than pushing the banner
    // off the screen.
    const double width = std::min(content + 2 * kPadX, std::max(0.0, double(this->width()) - 16));
    // The icon sets the least height; the two lines take over once they are taller together than
    // 28.
    const double height = std::max(kIconSide, name.height() + line.height()) + 2 * kPadY;
    const double top = kTop + drawNotificationShiftAt(progress());
    return QRectF(this->width() / 2.0 - width / 2, top, width, height);
}

void CardDrawNotificationOverlay::paintEvent(QPaintEvent*) {
    const double opacity = this->opacity();
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const QRectF banner = bannerRect();
    const double scale = this->scale();
    // Scales about the banner's centre, so the pulse doesn't shift it sideways or down.
    painter.translate(banner.center());
    painter.scale(scale, scale);
    painter.translate(-banner.center());

    BoxStyle box;
    // Runs diagonally, from the dark colour at the top left to the secondary one at the bottom
    // right.
    box.fill = linearFill({0, 0}, {1, 1}, {{0, argbColor(theme_.darkColor)}, {1, argbColor(theme_.secondaryColor)}});
    box.borderWidth = 1.5;
    box.borderColor = theme_.primaryColor;
    box.radii = CornerRadii::all(kRadius);
    box.shadows = {BoxShadow{palette::atPercent(theme_.primaryColor, 50), 16, 1, {}}};
    paintBox(painter, banner, box);

    const QRectF inner = banner.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    const QRectF icon(inner.left(), inner.center().y() - kIconSide / 2, kIconSide, kIconSide);
    paintIcon(painter, theme_.icon, icon, argbColor(theme_.primaryColor));

    const QFontMetricsF badgeMetrics(badgeFont());
    const double badgeWidth = badgeMetrics.horizontalAdvance(badgeText()) + 2 * kBadgePadX;
    const double badgeHeight = badgeMetrics.height() + 2 * kBadgePadY;
    // Placed from the right edge at its full measured width, so a long card name can't push the
    // count out of view.
    const QRectF badge(inner.right() - badgeWidth, inner.center().y() - badgeHeight / 2, badgeWidth, badgeHeight);
    BoxStyle badgeBox;
    badgeBox.fill = argbColor(palette::atPercent(theme_.primaryColor, 20));
    badgeBox.radii = CornerRadii::all(badgeHeight / 2);
    paintBox(painter, badge, badgeBox);
    TextStyle badgeText;
    badgeText.font = badgeFont();
    badgeText.color = theme_.primaryColor;
    badgeText.alignment = Qt::AlignCenter;
    // The local style hides the method of the same name, hence this->.
    paintText(painter, badge, this->badgeText(), badgeText);

    const double nameHeight = QFontMetricsF(nameFont()).height();
    const double lineHeight = QFontMetricsF(lineFont()).height();
    const double textLeft = icon.right() + kGap;
    // Falls to zero rather than below when icon and badge use up a narrow banner.
    const double textWidth = std::max(0.0, badge.left() - kGap - textLeft);
    // Centres both lines as one block, next to the icon and badge, which are centred on the same
    // height.
    const double textTop = inner.center().y() - (nameHeight + lineHeight) / 2;
    TextStyle name;
    name.font = nameFont();
    name.color = theme_.primaryColor;
    paintText(painter, QRectF(textLeft, textTop, textWidth, nameHeight), toQString(drawInfo_.sourceName), name);
    TextStyle line;
    line.font = lineFont();
    line.color = palette::white;
    paintText(painter, QRectF(textLeft, textTop + nameHeight, textWidth, lineHeight), drawnLine(), line);
}

}  // namespace veyra
