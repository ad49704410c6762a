/*
 * Paints a panel that names an activation, its player and its card, with a chip for the target
 * square of a visible summon. The base class supplies progress(), and three tween functions turn
 * it into scale, opacity and offset, so a frame follows from the progress, the inputs and the
 * widget's size. panelRect() adds up the heights of the rows and paintEvent() walks down the same
 * rows with a running top. A change to a row's height or gap has to be made in both, or the
 * content no longer fits the panel.
 */
#include "ui/match_screen/announcements/card_activation_announcement.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/motion/tween.h"
#include "ui/views/game_card_preview.h"

namespace veyra {

namespace {

constexpr double kPad = 20;
constexpr double kGap = 10;
constexpr double kTypeIcon = 24;
constexpr std::uint32_t kPanelFill = 0xFF1A1A2E;
constexpr std::uint32_t kChipGreen = 0xFF4CAF50;

QFont typeFont() { return kitFont(KitFamily::sans, 16, fontWeight::bold); }
QFont playerFont() { return kitFont(KitFamily::sans, 13); }
QFont chipFont() { return kitFont(KitFamily::sans, 12, fontWeight::medium); }

// Used both to reserve the chip's room in panelRect() and to draw it, so the two agree.
double chipHeight() { return QFontMetricsF(chipFont()).height() + 8; }

}  // namespace

ActivationTypeLook activationTypeLook(CardActivationType type) {
    switch (type) {
        case CardActivationType::summon: return {QStringLiteral("SUMMONING"), IconId::plusCircle, 0xFF4CAF50};
        case CardActivationType::spell: return {QStringLiteral("CASTING"), IconId::wand, 0xFF2196F3};
        case CardActivationType::trap: return {QStringLiteral("TRAP!"), IconId::warning, 0xFF9C27B0};
        case CardActivationType::effect: return {QStringLiteral("EFFECT"), IconId::bolt, 0xFFFF9800};
        case CardActivationType::equipment: return {QStringLiteral("EQUIPPING"), IconId::shield, 0xFF009688};
    }
    // Reached by a value outside the enumerators, which then looks like an effect.
    return {QStringLiteral("EFFECT"), IconId::bolt, 0xFFFF9800};
}

double activationScaleAt(double progress) {
    // The first number of each step is its share of the run: growth ends at progress 0.15 and
    // shrinking starts at 0.85. easeOutBack overshoots, so the panel is briefly larger than its
    // full size before it settles.
    static const TweenSequence tween(
        {{15, 0.5, 1.0, curves::easeOutBack}, {70, 1.0, 1.0}, {15, 1.0, 0.8, curves::easeIn}});
    return tween.valueAt(progress);
}

double activationOpacityAt(double progress) {
    // The shares differ from those of scale and offset: the panel is opaque from 0.125, before it
    // stops growing, and starts to fade at 0.8125, just before it lifts.
    static const TweenSequence tween({{12.5, 0, 1}, {68.75, 1, 1}, {18.75, 1, 0}});
    return std::clamp(tween.valueAt(progress), 0.0, 1.0);
}

double activationOffsetAt(double progress) {
    // Positive is downwards. On an overlay 800 high the panel starts 240 below the middle and ends
    // 160 above it.
    static const TweenSequence tween({{15, 0.3, 0, curves::easeOut}, {70, 0, 0}, {15, 0, -0.2, curves::easeIn}});
    return tween.valueAt(progress);
}

std::optional<QString> activationTargetChip(const CardActivationDisplayInfo& info) {
    // The check for a position also guards the dereferences below; a visible summon without one
    // gets no chip.
    if (info.type != CardActivationType::summon || !info.isTargetVisible || !info.targetPosition) return std::nullopt;
    return QStringLiteral("Row %1, Col %2").arg(info.targetPosition->row).arg(info.targetPosition->col);
}

CardActivationAnnouncement::CardActivationAnnouncement(CardActivationDisplayInfo displayInfo, QString playerName,
                                                       Timeline::Duration duration, std::function<void()> onComplete,
                                                       const Clock& clock, const Pacer& pacer, QWidget* parent)
    : AnnouncementOverlay("CardActivationAnnouncement", clock, pacer, duration, std::move(onComplete),
                          InputMode::blockAll, parent),
      displayInfo_(std::move(displayInfo)),
      playerName_(std::move(playerName)) {
    setObjectName(kObjectName);
}

void CardActivationAnnouncement::setInputs(CardActivationDisplayInfo displayInfo, QString playerName) {
    displayInfo_ = std::move(displayInfo);
    playerName_ = std::move(playerName);
    // Repaints without touching the progress. The next paint measures the panel anew, so it grows
    // or shrinks at once if the chip comes or goes.
    update();
}

QRectF CardActivationAnnouncement::panelRect() const {
    // Leaves 8 at either side on a narrow overlay: one 200 wide gives a panel of 184. The inner
    // max keeps the width from going negative.
    const double width = std::min(kPanelMaxWidth, std::max(0.0, double(this->width()) - 16));
    // The fixed parts make 40 + 24 + 5 + 10 + 175 = 254, to which the player line's height is
    // added. A chip adds another gap and its own height.
    double height = 2 * kPad + kTypeIcon + kGap / 2 + QFontMetricsF(playerFont()).height() + kGap + kCardHeight;
    if (targetChip()) height += kGap + chipHeight();
    const double offset = activationOffsetAt(progress()) * this->height();
    return QRectF(this->width() / 2.0 - width / 2, this->height() / 2.0 - height / 2 + offset, width, height);
}

void CardActivationAnnouncement::paintEvent(QPaintEvent*) {
    const double opacity = this->opacity();
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the painter's opacity is set, because backdropOpacity() already contains it. At
    // half opacity the backdrop has an alpha of 0.27; set the other way round it would be 0.135.
    // It also comes before the scaling, so it covers the whole overlay.
    painter.fillRect(rect(), argbAtOpacity(palette::black, backdropOpacity()));
    painter.setOpacity(opacity);
    const QRectF panel = panelRect();
    const double scale = this->scale();
    // Moves the origin to the panel's centre, scales and moves back, so the panel grows about its
    // middle and the code below can use unscaled coordinates.
    painter.translate(panel.center());
    painter.scale(scale, scale);
    painter.translate(-panel.center());

    const ActivationTypeLook type = typeLook();
    BoxStyle box;
    box.fill = argbColor(palette::atPercent(kPanelFill, 95));
    box.borderWidth = 3;
    box.borderColor = type.color;
    box.radii = CornerRadii::all(16);
    box.shadows = {BoxShadow{palette::atPercent(type.color, 50), 24, 2, {}}};
    paintBox(painter, panel, box);

    const QRectF inner = panel.adjusted(kPad, kPad, -kPad, -kPad);
    double top = inner.top();
    // The type row, centred as one.
    const QFontMetricsF typeMetrics(typeFont());
    const double labelWidth = std::min(typeMetrics.horizontalAdvance(type.label), inner.width() - kTypeIcon - 8);
    // Icon, space and label are centred together: with a label 100 wide the row is 132 and starts
    // 66 left of the middle.
    const double rowLeft = inner.center().x() - (kTypeIcon + 8 + labelWidth) / 2;
    paintIcon(painter, type.icon, QRectF(rowLeft, top, kTypeIcon, kTypeIcon), argbColor(type.color));
    TextStyle label;
    label.font = typeFont();
    label.color = type.color;
    paintText(painter, QRectF(rowLeft + kTypeIcon + 8, top, labelWidth, kTypeIcon), type.label, label);
    top += kTypeIcon + kGap / 2;

    TextStyle player;
    player.font = playerFont();
    player.color = palette::lightGreyText;
    player.alignment = Qt::AlignCenter;
    const double playerHeight = QFontMetricsF(player.font).height();
    paintText(painter, QRectF(inner.left(), top, inner.width(), playerHeight), playerName_, player);
    top += playerHeight + kGap;

    CardFaceInputs face;
    face.card = displayInfo_.card;
    face.width = kCardWidth;
    face.height = kCardHeight;
    GameCardPreview::paint(painter, QPointF(inner.center().x() - kCardWidth / 2, top), face);
    top += kCardHeight;

    if (const std::optional<QString> chip = targetChip()) {
        top += kGap;
        const QFontMetricsF metrics(chipFont());
        // Icon, space, text and 20 for the sides. A chip wider than the panel's inside is held to
        // that width, which leaves its text less room.
        const double width = std::min(inner.width(), 14 + 4 + metrics.horizontalAdvance(*chip) + 20);
        const QRectF rect(inner.center().x() - width / 2, top, width, chipHeight());
        paintBox(painter, rect,
                 {.fill = argbColor(palette::atPercent(kChipGreen, 20)), .borderWidth = 1, .borderColor = kChipGreen,
                  .radii = CornerRadii::all(rect.height() / 2), .shadows = {}});
        paintIcon(painter, IconId::mapPin, QRectF(rect.left() + 10, rect.center().y() - 7, 14, 14),
                  argbColor(kChipGreen));
        TextStyle text;
        text.font = chipFont();
        text.color = kChipGreen;
        // The text starts after 10 of side, 14 of icon and 4 of space, and stops 8 before the
        // right edge. An uncapped chip is the text plus 38, so its text gets 2 more than it
        // measured.
        paintText(painter, QRectF(rect.left() + 28, rect.top(), rect.width() - 36, rect.height()), *chip, text);
    }
}

}  // namespace veyra
