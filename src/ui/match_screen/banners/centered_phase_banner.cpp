/*
 * Paints an instruction box in the middle of a widget that is meant to span the screen. The
 * widget's own size gives the scale, the scale gives the box's width, icon and font sizes, and the
 * wrapped texts give its height. boxRect adds these parts up and paintEvent lays them out again
 * from top to bottom, so both must keep to the same padding, gaps and line limits. Nothing is
 * cached: a resize or a new look takes effect at the next paint.
 */
#include "ui/match_screen/banners/centered_phase_banner.h"

#include <QPainter>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr double kPad = 16;
constexpr double kGap = 6;
constexpr int kTitleLines = 2;
constexpr int kSubtitleLines = 3;

QFont titleFont(const CenteredPhaseBannerSizes& sizes) {
    return kitFont(KitFamily::sans, sizes.titleSize, fontWeight::bold);
}
QFont subtitleFont(const CenteredPhaseBannerSizes& sizes) { return kitFont(KitFamily::sans, sizes.subtitleSize); }

// Counts the lines left after wrapping and cutting to maxLines, so a short text takes less room: a
// title that breaks into two lines of 24 px needs 48.
double linesHeight(const QString& text, const QFont& font, double width, int maxLines) {
    return double(elidedLines(text, font, width, maxLines).size()) * QFontMetricsF(font).height();
}

}  // namespace

CenteredPhaseBanner::CenteredPhaseBanner(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CenteredPhaseBanner::setLook(const CenteredPhaseBannerLook& look) {
    if (look == look_) return;
    look_ = look;
    // A repaint is enough, since the box is worked out while painting and the widget's own size
    // doesn't depend on the look.
    update();
}

// The smaller axis decides: a widget of 400 by 900 has factors 0.5 and 1, so k is 0.5.
CenteredPhaseBannerSizes CenteredPhaseBanner::sizes() const { return centeredPhaseBannerSizes(bannerScale(size()).k); }

QRectF CenteredPhaseBanner::boxRect() const {
    const CenteredPhaseBannerSizes s = sizes();
    const double inner = s.width - 2 * kPad;
    // With a 36 px icon, one title line of 24 and two subtitle lines of 17 this is 32 + 36 + 6 +
    // 24 + 3 + 34 = 135.
    const double height = 2 * kPad + s.iconSize + kGap + linesHeight(look_.title, titleFont(s), inner, kTitleLines) +
                          kGap / 2 + linesHeight(look_.subtitle, subtitleFont(s), inner, kSubtitleLines);
    return QRectF(width() / 2.0 - s.width / 2, this->height() / 2.0 - height / 2, s.width, height);
}

void CenteredPhaseBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CenteredPhaseBannerSizes s = sizes();
    const QRectF box = boxRect();
    BoxStyle style;
    style.fill = linearFill({0, 0}, {0, 1},
                            {{0, argbColor(look_.family.shade700)}, {1, argbColor(look_.family.shade900)}});
    style.borderWidth = 2;
    style.borderColor = look_.family.shade300;
    style.radii = CornerRadii::all(14);
    style.shadows = {BoxShadow{palette::atPercent(look_.family.main, 50), 20, 2, {}}};
    paintBox(painter, box, style);

    const QRectF inner = box.adjusted(kPad, kPad, -kPad, -kPad);
    const QRectF icon(inner.center().x() - s.iconSize / 2, inner.top(), s.iconSize, s.iconSize);
    paintIcon(painter, look_.icon, icon, argbColor(palette::white));

    TextStyle title;
    title.font = titleFont(s);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    title.maxLines = kTitleLines;
    // Has to equal the title height counted in boxRect, because the subtitle is placed below it.
    const double titleHeight = linesHeight(look_.title, title.font, inner.width(), kTitleLines);
    const QRectF titleRect(inner.left(), icon.bottom() + kGap, inner.width(), titleHeight);
    paintText(painter, titleRect, look_.title, title);

    TextStyle subtitle;
    subtitle.font = subtitleFont(s);
    subtitle.color = palette::atPercent(palette::white, 85);
    subtitle.alignment = Qt::AlignHCenter | Qt::AlignTop;
    subtitle.maxLines = kSubtitleLines;
    paintText(painter, QRectF(inner.left(), titleRect.bottom() + kGap / 2, inner.width(), inner.bottom() - titleRect.bottom()),
              look_.subtitle, subtitle);
}

}  // namespace veyra
