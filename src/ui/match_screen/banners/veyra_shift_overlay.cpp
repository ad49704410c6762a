/*
 * Paints a centred panel of three text lines and an icon whose size and opacity follow the
 * entrance's progress. panelRect measures the texts, panelPicture renders the panel and its shadow
 * into an image, and paintEvent scales, fades and copies that image. Both results are kept
 * together with the values they were made from and compared at each use, so setTurnNumber only has
 * to replace the look and ask for a repaint. frameArea works from the same panel rect and shadow
 * reach as the image.
 */
#include "ui/match_screen/banners/veyra_shift_overlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr double kPadX = 48;
constexpr double kPadY = 32;
constexpr double kGap = 12;
constexpr double kIconSide = 80;
constexpr double kBorder = 4;
constexpr double kShadowBlur = 40;
constexpr double kShadowSpread = 10;
// How far the shadow reaches beyond the panel: its spread and the blur's
// tail, which fades out within three sigmas.
const double kShadowReach = kShadowSpread + std::ceil(3 * sigmaForBlurRadius(kShadowBlur)) + 2;

QFont headerFont() { return withLetterSpacing(kitFont(KitFamily::sans, 16, fontWeight::bold), 4); }
QFont phaseFont() { return withLetterSpacing(kitFont(KitFamily::sans, 36, fontWeight::bold), 6); }
QFont cycleFont() { return kitFont(KitFamily::sans, 18, fontWeight::regular, true); }

}  // namespace

// Progress outside 0 to 1 is clamped, so the scale stays between 0.5 and 1: progress 0.25 gives
// 0.5 + 0.125 = 0.625.
double shiftPanelScaleAt(double progress) { return 0.5 + 0.5 * std::clamp(progress, 0.0, 1.0); }
double shiftPanelOpacityAt(double progress) { return std::clamp(progress, 0.0, 1.0); }

QString VeyraShiftOverlay::titleText() { return QString::fromUtf8("\u2726 VEYRA SHIFT \u2726"); }

VeyraShiftOverlay::VeyraShiftOverlay(bool sun, std::int64_t turnNumber, const Clock& clock, const Pacer& pacer,
                                     QWidget* parent)
    : AnnouncementOverlay("VeyraShift", clock, pacer, kEntrance, {}, InputMode::passThrough, parent),
      sun_(sun),
      look_(shiftOverlayLook(sun, turnNumber)) {
    setObjectName(kObjectName);
}

void VeyraShiftOverlay::setTurnNumber(std::int64_t turnNumber) {
    const ShiftOverlayLook next = shiftOverlayLook(sun_, turnNumber);
    // An equal look needs no repaint. A different one leaves the old measure and picture in place,
    // and they are replaced when the next use finds that their look no longer matches.
    if (next == look_) return;
    look_ = next;
    update();
}

QRectF VeyraShiftOverlay::panelRect() const {
    // The fonts are built anew at each call and are part of the comparison, so a change in what
    // they resolve to leads to a new measure even when the look stays the same.
    const std::array<QFont, 3> fonts{headerFont(), phaseFont(), cycleFont()};
    if (!measure_ || measure_->look != look_ || measure_->fonts != fonts) {
        const QFontMetricsF header(fonts[0]), phase(fonts[1]), cycle(fonts[2]);
        const double content = std::max({header.horizontalAdvance(titleText()), phase.horizontalAdvance(look_.phaseText),
                                         cycle.horizontalAdvance(look_.cycleText)});
        // These terms must follow the steps by which paintPanel moves down the panel, or the last
        // line would miss the bottom padding. Apart from the three text heights they add up to 12
        // + 80 + 12 + 6 + 64 = 174.
        const double height =
            header.height() + kGap + kIconSide + kGap + phase.height() + kGap / 2 + cycle.height() + 2 * kPadY;
        measure_ = Measure{look_, fonts, QSizeF(content + 2 * kPadX, height)};
    }
    // At least 8 px stay free at each side: a panel measured at 700 in a widget 600 wide becomes
    // 584 and runs from 8 to 592. The limit is applied outside the stored measure, so a resize
    // needs no new text layout. The height is not limited.
    const double width = std::min(measure_->size.width(), std::max(0.0, double(this->width()) - 16));
    const double height = measure_->size.height();
    return QRectF(this->width() / 2.0 - width / 2, this->height() / 2.0 - height / 2, width, height);
}

QRect VeyraShiftOverlay::frameArea() const {
    // A pixel more on every side for the smoothed edge of the scaled picture.
    const QRectF reach = panelRect().adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
    // toAlignedRect rounds outwards to whole pixels, and the intersection keeps the area inside
    // the widget when the shadow reaches past its edges.
    return reach.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void VeyraShiftOverlay::paintEvent(QPaintEvent*) {
    const double opacity = this->opacity();
    // At the very start of the entrance the opacity is 0, and returning here puts off building the
    // picture until a frame shows it.
    if (opacity <= 0) return;
    QPainter painter(this);
    const QRectF panel = panelRect();
    // This call comes before pictureRect_ is read below, because it may build a new picture and
    // set that rect with it.
    const QImage& picture = panelPicture(painter, panel);
    painter.setOpacity(opacity);
    const double scale = this->scale();
    if (scale != 1.0) {
        // The entrance grows the finished picture rather than drawing the
        // panel anew at every size: its shadow alone, blended through a
        // scaling transform, costs several times the whole picture.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the centre to the origin, scaling and moving back keeps the panel's centre fixed:
        // at scale 0.5 a point 100 px right of the centre lands 50 px right of it.
        painter.translate(panel.center());
        painter.scale(scale, scale);
        painter.translate(-panel.center());
    }
    // pictureRect_ counts device pixels while the painter works in logical ones, hence the
    // divisions: at ratio 2 a left edge of 300 is drawn at 150.
    const double dpr = picture.devicePixelRatio();
    // The picture is copied in bands of rows, which keeps the tall blend on
    // the painting thread (the same pixels).
    const QPointF at = QPointF(pictureRect_.topLeft()) / dpr;
    if (scale == 1.0 && dpr == 1.0)
        drawImageInBands(painter, at, picture);
    else
        drawInRowBands(painter, QRectF(at, QSizeF(picture.size()) / dpr), [&] { painter.drawImage(at, picture); });
}

const QImage& VeyraShiftOverlay::panelPicture(const QPainter& painter, const QRectF& panel) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Scale and opacity are not compared, so the frames of the entrance share one picture. The
    // panel's rect is, so a resize that moves the panel builds a new one.
    if (!picture_.isNull() && picture_.devicePixelRatio() == dpr && pictureLook_ == look_ && picturePanel_ == panel)
        return picture_;
    // Whole device pixels around the panel and its shadow, so that the
    // picture drawn at full size lands exactly where the panel would be drawn.
    const QRectF reach = panel.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
    // Floor, not a plain cast, because a cast rounds towards zero and would cut off part of a
    // shadow that starts left of or above the widget: -3.2 has to become -4, not -3.
    const QPoint topLeft(static_cast<int>(std::floor(reach.left() * dpr)), static_cast<int>(std::floor(reach.top() * dpr)));
    const QPoint bottomRight(static_cast<int>(std::ceil(reach.right() * dpr)),
                             static_cast<int>(std::ceil(reach.bottom() * dpr)));
    // QRect's corner constructor counts the bottom right pixel as inside, so 1 is taken off: edges
    // at 15 and 120 give 105 columns, not 106.
    pictureRect_ = QRect(topLeft, bottomRight - QPoint(1, 1));
    picture_ = QImage(pictureRect_.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels, so it is cleared before the shadow is blended onto it.
    picture_.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the picture is handed out to be drawn. The
        // translation lets paintPanel use the widget's coordinates although the image starts at
        // its own origin.
        QPainter p(&picture_);
        p.translate(-QPointF(pictureRect_.topLeft()) / dpr);
        paintPanel(p, panel);
    }
    pictureLook_ = look_;
    picturePanel_ = panel;
    ++pictureBuilds_;
    return picture_;
}

void VeyraShiftOverlay::paintPanel(QPainter& painter, const QRectF& panel) const {
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle box;
    box.fill = radialFill({0.5, 0.5}, 0.75,
                          {{0, argbColor(palette::atPercent(look_.shade300, 90))},
                           {0.6, argbColor(palette::atPercent(look_.shade700, 90))},
                           {1, argbColor(palette::atPercent(look_.shade900, 90))}});
    box.borderWidth = kBorder;
    box.borderColor = look_.border;
    box.radii = CornerRadii::all(24);
    box.shadows = {BoxShadow{palette::atPercent(look_.glow, 60), kShadowBlur, kShadowSpread, {}}};
    paintBox(painter, panel, box);

    // Only half the side padding is taken off here, so the lines have 48 px more than the widest
    // text needs. A panel narrowed by up to that much still holds its texts whole.
    const QRectF inner = panel.adjusted(kPadX / 2, kPadY, -kPadX / 2, -kPadY);
    double top = inner.top();
    // Draws one centred line at `top` and moves `top` down by the font's height, so the order of
    // the calls and the gaps between them make up the layout.
    const auto line = [&](const QString& text, const QFont& font, std::uint32_t color) {
        const double height = QFontMetricsF(font).height();
        TextStyle style;
        style.font = font;
        style.color = color;
        style.alignment = Qt::AlignCenter;
        paintText(painter, QRectF(inner.left(), top, inner.width(), height), text, style);
        top += height;
    };
    line(titleText(), headerFont(), palette::atPercent(palette::white, 90));
    top += kGap;
    const QPointF iconCentre(inner.center().x(), top + kIconSide / 2);
    // The blurred disc goes first so that the icon lies on top of it.
    blur::drawDisc(painter, iconCentre, kIconSide / 2, 14, argbAtOpacity(look_.border, 0.7));
    paintIcon(painter, look_.icon, QRectF(iconCentre.x() - kIconSide / 2, top, kIconSide, kIconSide),
              argbColor(palette::white));
    top += kIconSide + kGap;
    line(look_.phaseText, phaseFont(), palette::white);
    top += kGap / 2;
    line(look_.cycleText, cycleFont(), palette::atPercent(palette::white, 85));
}

}  // namespace veyra
