/*
 * Paints a card in the middle of the overlay that announces a match phase with an icon, a title
 * and, if the phase has one, a subtitle. phaseDisplayInfo() supplies the texts and colours when
 * the overlay is built, and progress() drives the opacity and scale of each frame. cardRect()
 * measures the unscaled card, paintEvent() fills it row by row, and frameArea() works out how far
 * the drawing can reach. These three share the constants and fonts below, so a change to the
 * layout, shadow or scale has to keep them in step.
 */
#include "ui/match_screen/announcements/phase_announcement_overlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "services/animation_config.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/motion/tween.h"

namespace veyra {

namespace {

constexpr double kIconSide = 64;
constexpr double kTitleSize = 36;
constexpr double kSubtitleSize = 16;
constexpr double kPadX = 40;
constexpr double kPadY = 28;
constexpr double kGap = 10;
constexpr double kBorder = 3;
constexpr double kRadius = 20;
constexpr std::uint32_t kTitleShadow = palette::atPercent(palette::black, 54);
constexpr std::uint32_t kSubtitleColor = palette::atPercent(palette::white, 90);

QFont titleFont() { return kitFont(KitFamily::sans, kTitleSize, fontWeight::bold); }
QFont subtitleFont() { return kitFont(KitFamily::sans, kSubtitleSize); }

const TweenSequence& opacityTween() {
    // Fades in over the first fifth of the run and out over the last.
    static const TweenSequence tween({{20, 0, 1}, {60, 1, 1}, {20, 1, 0}});
    return tween;
}

// Both the drawn shadow and frameArea() use these, so a larger shadow also widens the area.
constexpr double kShadowBlur = 30;
constexpr double kShadowSpread = 4;
// The card's largest scale, at the peak of its entrance.
constexpr double kPeakScale = 1.1;

const TweenSequence& scaleTween() {
    // Reaches the peak at progress 0.15, is back at full size at 0.25 and shrinks from 0.9, when
    // the fade that began at 0.8 is already half done. No step may go above kPeakScale, because
    // frameArea() takes that as the largest scale.
    static const TweenSequence tween({{15, 0.8, kPeakScale}, {10, kPeakScale, 1.0}, {65, 1.0, 1.0}, {10, 1.0, 0.9}});
    return tween;
}

}  // namespace

PhaseDisplayInfo phaseDisplayInfo(GamePhase phase) {
    // Shades that more than one phase uses are named here; the others stand in their own entry.
    constexpr std::uint32_t purple = 0xFF7B1FA2, lightPurple = 0xFFBA68C8;
    constexpr std::uint32_t orange = 0xFFF57C00, darkOrange = 0xFFE65100, lightOrange = 0xFFFFB74D;
    switch (phase) {
        case GamePhase::mulligan:
            // The literal holds a character outside ASCII, so it is converted from UTF-8
            // explicitly.
            return {"MULLIGAN PHASE", IconId::refresh, purple, 0xFF311B92, lightPurple,
                    QString::fromUtf8("Review hand before placement (1\u26A1 to redraw)")};
        case GamePhase::setup:
            return {"SETUP", IconId::wrench, 0xFF0097A7, 0xFF006064, 0xFF4DD0E1, "Place your King and Castle"};
        case GamePhase::standbyPhase:
            return {"STANDBY PHASE", IconId::hourglass, purple, 0xFF4A148C, lightPurple, "Prepare for battle"};
        case GamePhase::drawPhase:
            return {"DRAW PHASE", IconId::fannedCards, 0xFF1976D2, 0xFF0D47A1, 0xFF64B5F6, "Draw a card"};
        case GamePhase::mainPhase:
            return {"MAIN PHASE", IconId::kick, 0xFF388E3C, 0xFF1B5E20, 0xFF81C784, "Play cards from hand"};
        case GamePhase::preCombatPhase:
            return {"PRE-COMBAT", IconId::shield, orange, darkOrange, lightOrange, "Quick spells & traps"};
        case GamePhase::battlePhase:
            return {"BATTLE PHASE", IconId::crosshair, 0xFFD32F2F, 0xFFB71C1C, 0xFFE57373, "Units act in speed order"};
        case GamePhase::postCombatPhase:
            return {"POST-COMBAT", IconId::bandage, 0xFF00796B, 0xFF004D40, 0xFF4DB6AC, "Triggered effects resolve"};
        case GamePhase::endPhase:
            return {"END PHASE", IconId::moon, orange, darkOrange, lightOrange, "Turn concludes"};
        case GamePhase::gameOver:
            // Leaves the switch for the return below, which also serves any value outside the
            // enumerators.
            break;
    }
    // Without a subtitle the card is one row shorter; cardRect() and paintEvent() both test for
    // it.
    return {"GAME OVER", IconId::trophy, 0xFFFFA000, 0xFFFF6F00, 0xFFFFD54F, std::nullopt};
}

double phaseAnnouncementOpacityAt(double progress) { return opacityTween().valueAt(progress); }
double phaseAnnouncementScaleAt(double progress) { return scaleTween().valueAt(progress); }

PhaseAnnouncementOverlay::PhaseAnnouncementOverlay(GamePhase phase, std::function<void()> onComplete,
                                                   const Clock& clock, const Pacer& pacer,
                                                   const AnimationConfig& config, QWidget* parent)
    : AnnouncementOverlay("PhaseAnnouncement", clock, pacer, config.phaseAnnouncementDuration(),
                          std::move(onComplete), InputMode::passThrough, parent),
      phase_(phase),
      info_(phaseDisplayInfo(phase)) {
    setObjectName(kObjectName);
}

QRectF PhaseAnnouncementOverlay::cardRect() const {
    const QFontMetricsF title(titleFont());
    // The wider of title and subtitle sets the card's width. For a widest text of 300 the card is
    // 380, but on an overlay 360 wide it is held to 328, which leaves 16 at either side.
    double width = title.horizontalAdvance(info_.title);
    // Adds the rows in the order paintEvent() draws them; a subtitle brings half a gap and its own
    // height. The height has no cap, unlike the width.
    double height = kIconSide + kGap + title.height();
    if (info_.subtitle) {
        const QFontMetricsF subtitle(subtitleFont());
        width = std::max(width, subtitle.horizontalAdvance(*info_.subtitle));
        height += kGap / 2 + subtitle.height();
    }
    // Never wider than the screen leaves room for: a long subtitle is cut.
    const double cardWidth = std::min(width + 2 * kPadX, std::max(0.0, double(this->width()) - 32));
    const QSizeF size(cardWidth, height + 2 * kPadY);
    return QRectF(QPointF(this->width() / 2.0 - size.width() / 2, this->height() / 2.0 - size.height() / 2), size);
}

QRect PhaseAnnouncementOverlay::frameArea() const {
    // The shadow reaches as far as its blur's three sigmas beyond its spread;
    // the whole is scaled about the card's centre, and a pixel more on every
    // side takes the antialiased edges.
    const QRectF card = cardRect();
    // Rounds the blur up to whole pixels and adds 2 to spare, so the estimate errs on the large
    // side.
    const double reach = kShadowSpread + std::ceil(3 * sigmaForBlurRadius(kShadowBlur)) + 2;
    const QRectF shadowed = card.adjusted(-reach, -reach, reach, reach);
    const QPointF centre = card.center();
    // Moves each corner away from the centre by the peak scale. With a reach of 50, a card 300
    // wide has its shadow's edge 200 from the centre, and 220 once grown. Using the peak instead
    // of the current scale gives an area that doesn't depend on the progress and holds for the
    // whole run.
    const QRectF grown(centre + (shadowed.topLeft() - centre) * kPeakScale,
                       centre + (shadowed.bottomRight() - centre) * kPeakScale);
    // toAlignedRect() rounds outwards, so no partly covered pixel is lost; the intersection then
    // keeps the area within the widget.
    return grown.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void PhaseAnnouncementOverlay::paintEvent(QPaintEvent*) {
    const double opacity = this->opacity();
    // Nothing shows at zero opacity, so the measuring and drawing are skipped.
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const QRectF card = cardRect();
    const double scale = this->scale();
    // Scales about the card's centre, the same point frameArea() grows from; another pivot would
    // carry the drawing out of that area.
    painter.translate(card.center());
    painter.scale(scale, scale);
    painter.translate(-card.center());

    BoxStyle box;
    box.fill = linearFill({0, 0}, {1, 1}, {{0, argbColor(info_.primaryColor)}, {1, argbColor(info_.secondaryColor)}});
    box.borderWidth = kBorder;
    box.borderColor = info_.accentColor;
    box.radii = CornerRadii::all(kRadius);
    box.shadows = {BoxShadow{palette::atPercent(info_.primaryColor, 60), kShadowBlur, kShadowSpread, {}}};
    paintBox(painter, card, box);

    // Takes off half of the horizontal padding that cardRect() added, so an uncapped text has 20
    // to spare at either side. The vertical padding comes off in full, as the rows fill the height
    // exactly.
    const QRectF inner = card.adjusted(kPadX / 2, kPadY, -kPadX / 2, -kPadY);
    const QRectF icon(inner.center().x() - kIconSide / 2, inner.top(), kIconSide, kIconSide);
    paintIcon(painter, info_.icon, icon, argbColor(palette::white));

    const double titleHeight = QFontMetricsF(titleFont()).height();
    // Each row starts from the bottom of the one above, with the same gaps cardRect() counted.
    const QRectF titleRect(inner.left(), icon.bottom() + kGap, inner.width(), titleHeight);
    TextStyle title;
    title.font = titleFont();
    title.color = palette::white;
    title.alignment = Qt::AlignCenter;
    title.shadows = {TextShadow{kTitleShadow, 8, {2, 2}}};
    paintText(painter, titleRect, info_.title, title);

    // Has to match the test in cardRect(), which adds the height of this row under the same
    // condition.
    if (info_.subtitle) {
        TextStyle subtitle;
        subtitle.font = subtitleFont();
        subtitle.color = kSubtitleColor;
        subtitle.alignment = Qt::AlignCenter;
        const QRectF rect(inner.left(), titleRect.bottom() + kGap / 2, inner.width(),
                          QFontMetricsF(subtitleFont()).height());
        paintText(painter, rect, *info_.subtitle, subtitle);
    }
}

}  // namespace veyra
