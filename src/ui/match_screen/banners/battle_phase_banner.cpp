/*
 * Draws one row for the acting unit: a bolt icon, a column with the header above the unit's name,
 * then a chip for the owner and one for the speed. A new look drops the cached text measures, and
 * the next size request or paint takes them again. The size hint and the painting both read that
 * one cache and the same paddings and gaps, so the row fits the size that was asked for; a change
 * to the spacing has to be made in both.
 */
#include "ui/match_screen/banners/battle_phase_banner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr double kPadX = 12;
constexpr double kPadY = 8;
constexpr double kGap = 10;
constexpr double kIconSide = 24;
constexpr double kChipPadX = 8;
constexpr double kChipPadY = 3;
// Names come from data: a long one is cut.
constexpr double kMaxNameWidth = 220;
constexpr std::uint32_t kChipDark = palette::atPercent(palette::black, 40);

QFont headerFont() { return kitFont(KitFamily::sans, 10, fontWeight::bold); }
QFont nameFont() { return kitFont(KitFamily::sans, 14, fontWeight::bold); }
QFont ownerFont() { return kitFont(KitFamily::sans, 9); }
QFont speedFont() { return kitFont(KitFamily::sans, 10, fontWeight::bold); }

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// The wider of the two lines sets the column, up to the cap: a header of 130 px over a name of 90
// px gives 130, while a name of 300 px gives 220.
double nameColumnWidth(const BattlePhaseBannerLook& look) {
    return std::min(kMaxNameWidth, std::max(textWidth(headerFont(), look.header), textWidth(nameFont(), look.unitName)));
}
// The cap holds for the text alone and the padding comes on top, so this chip is at most 110 + 16
// = 126 px wide.
double ownerChipWidth(const BattlePhaseBannerLook& look) {
    return std::min(kMaxNameWidth / 2, textWidth(ownerFont(), look.ownerName)) + 2 * kChipPadX;
}
double speedChipWidth(const BattlePhaseBannerLook& look) { return textWidth(speedFont(), look.speedChip) + 2 * kChipPadX; }

}  // namespace

BattlePhaseBanner::BattlePhaseBanner(QWidget* parent) : QWidget(parent) { setObjectName(kObjectName); }

void BattlePhaseBanner::setLook(const BattlePhaseBannerLook& look) {
    if (look == look_) return;
    look_ = look;
    // The cached widths belong to the old texts. Kept, they would size and place the new ones
    // wrongly, so they go before the new size hint is announced.
    measure_.reset();
    updateGeometry();
    update();
}

// Filled on first use after a look change, from const callers too, which is why the cache is
// mutable. The reference points into the cache and must not be held across setLook.
const BattlePhaseBanner::Measure& BattlePhaseBanner::measure() const {
    if (!measure_)
        measure_ = Measure{nameColumnWidth(look_), ownerChipWidth(look_), speedChipWidth(look_),
                           QFontMetricsF(headerFont()).height(), QFontMetricsF(nameFont()).height()};
    return *measure_;
}

QSize BattlePhaseBanner::sizeHint() const {
    const Measure& m = measure();
    // The fixed parts come to 73 px: 24 padding, 24 icon, gaps of 10, 10 and 5. With measures of
    // 130, 60 and 50 the banner asks for 313 px.
    const double width = 2 * kPadX + kIconSide + kGap + m.nameColumn + kGap + m.ownerChip + kGap / 2 + m.speedChip;
    const double height = 2 * kPadY + std::max(kIconSide, m.headerHeight + m.nameHeight);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void BattlePhaseBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintBox(painter, box,
             {.fill = argbColor(palette::atPercent(look_.background, 92)), .borderWidth = 1.5,
              .borderColor = look_.border, .radii = CornerRadii::all(10), .shadows = {}});
    const QRectF inner = box.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    paintIcon(painter, IconId::bolt, QRectF(inner.left(), inner.center().y() - kIconSide / 2, kIconSide, kIconSide),
              argbColor(palette::amber));

    const double columnLeft = inner.left() + kIconSide + kGap;
    const Measure& m = measure();
    const double columnWidth = m.nameColumn;
    const double headerHeight = m.headerHeight;
    const double nameHeight = m.nameHeight;
    // Centres the two lines as one block: around a middle of 22, heights of 12 and 17 start the
    // header at 7.5 and the name at 19.5.
    const double top = inner.center().y() - (headerHeight + nameHeight) / 2;
    TextStyle header;
    header.font = headerFont();
    header.color = palette::lightGreyText;
    paintText(painter, QRectF(columnLeft, top, columnWidth, headerHeight), look_.header, header);
    TextStyle name;
    name.font = nameFont();
    paintText(painter, QRectF(columnLeft, top + headerHeight, columnWidth, nameHeight), look_.unitName, name);

    // Draws one pill, its radius half its height, and returns its right edge so that the next chip
    // can start from there.
    const auto chip = [&](double left, double width, const QString& text, const QFont& font, std::uint32_t fill,
                          std::uint32_t color) {
        const double height = QFontMetricsF(font).height() + 2 * kChipPadY;
        const QRectF rect(left, inner.center().y() - height / 2, width, height);
        paintBox(painter, rect, {.fill = argbColor(fill), .borderWidth = 0, .borderColor = 0,
                                 .radii = CornerRadii::all(height / 2), .shadows = {}});
        TextStyle style;
        style.font = font;
        style.color = color;
        style.alignment = Qt::AlignCenter;
        paintText(painter, rect, text, style);
        return rect.right();
    };
    const double ownerRight = chip(columnLeft + columnWidth + kGap, m.ownerChip, look_.ownerName, ownerFont(), kChipDark,
                                   palette::lightGreyText);
    chip(ownerRight + kGap / 2, m.speedChip, look_.speedChip, speedFont(), palette::amber, palette::black);
}

}  // namespace veyra
