/*
 * Draws the versus screen from two panel looks that setInputs builds and stores. Each frame,
 * paintEvent fills the widget with black, places one cached picture per panel at its shifted
 * position, and draws the VS divider directly, scaled about its centre. A panel's picture is made
 * on first use by panelPicture, which runs paintPanel over the rectangles layoutPanel computes.
 * Changed looks or a resize empty the cache, so anything else that alters a panel's appearance
 * must empty it too. Measures are derived from the current widget size on each call and are not
 * stored.
 */
#include "ui/match_screen/announcements/pre_battle_overlay.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/player/player_portrait.h"
#include "ui/views/temp_art_overlay.h"

namespace veyra {

namespace {

// Room around a panel's picture for its glow.
constexpr double kGlowRoom = 32;
constexpr std::uint32_t kMissingArt = 0xFF424242;
constexpr std::uint32_t kEmblemCentre = 0xFFD32F2F;
constexpr std::uint32_t kEmblemEdge = 0xFFB71C1C;
constexpr std::uint32_t kEmblemBorder = 0xFFE57373;
constexpr int kCardNameLines = 2;

QFont nameFont(const PreBattleSizes& s) { return kitFont(KitFamily::sans, s.nameFont, fontWeight::bold); }
QFont labelFont(const PreBattleSizes& s) { return kitFont(KitFamily::sans, s.cardLabelFont, fontWeight::bold); }
QFont cardNameFont(const PreBattleSizes& s) { return kitFont(KitFamily::sans, s.cardNameFont, fontWeight::bold); }
QFont deckFont(const PreBattleSizes& s) { return kitFont(KitFamily::sans, s.deckFont); }
QFont vsFont(const PreBattleSizes& s) { return kitFont(KitFamily::sans, s.vsFont, fontWeight::bold); }

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }
double gapFor(const PreBattleSizes& s) { return 12 * s.s; }
// Label line, half a gap, art at 5:7, half a gap, then two name lines at full font size. At scale
// 1 a 200 wide card has 280 of art and two gaps of 6. paintCardDisplay stacks its parts by the
// same sums, so change both together.
double cardDisplayHeight(double width, const PreBattleSizes& s) {
    return lineHeight(labelFont(s)) + gapFor(s) / 2 + width * 7 / 5 + gapFor(s) / 2 +
           kCardNameLines * lineHeight(cardNameFont(s));
}
double chipPad(const PreBattleSizes& s) { return 8 * s.s; }

// A card's name is read whole under its picture: a name its two lines cannot
// hold is set smaller, down to half the size (10 pixels at least), before it
// is cut.
QFont cardNameFittedFont(const QString& text, double width, const PreBattleSizes& s) {
    QFont font = cardNameFont(s);
    // A 32 px font may shrink to 16; a 16 px font stops at 10, not 8.
    const double smallest = std::max(10.0, s.cardNameFont / 2);
    for (double size = s.cardNameFont; size >= smallest; size -= 1) {
        // Pixel sizes are whole numbers in QFont, so a fractional size is rounded down and never
        // comes out larger than the size being tried.
        font.setPixelSize(static_cast<int>(std::floor(size)));
        const QStringList lines = elidedLines(text, font, width, kCardNameLines);
        // An ellipsis at the end of the last line means the text was cut. A name that itself ends
        // in one cannot be told apart from a cut name, so it is accepted at the first size.
        if (lines.isEmpty() || !lines.back().endsWith(QChar(0x2026)) || text.endsWith(QChar(0x2026))) return font;
    }
    // No size held the whole name: the font keeps the last size tried and the text is elided at
    // that size.
    return font;
}

}  // namespace

// Where a panel's parts go, measured from the panel's top left corner. contentHeight includes the
// padding above and below and may exceed the height the panel finally gets.
struct PreBattleOverlay::PanelLayout {
    QRectF portrait;
    QRectF nameRow;
    std::vector<QRectF> cards;
    QRectF chip;
    double contentHeight = 0;
};

PreBattleOverlay::PreBattleOverlay(const PreBattleOverlayInputs& inputs, const Clock& clock, const Pacer& pacer,
                                   QWidget* parent)
    : AnnouncementOverlay("PreBattleOverlay", clock, pacer, kDuration, inputs.onComplete, InputMode::passThrough,
                          parent) {
    setObjectName(kObjectName);
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // rectangle on every call, including frames where nothing else is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // This first call always takes effect: both default looks have left set to true, so the second
    // one differs from player 2's.
    setInputs(inputs);
}

void PreBattleOverlay::setInputs(const PreBattleOverlayInputs& inputs) {
    const std::array<PreBattleSideLook, 2> looks{
        preBattleSideLook(inputs.player1State, inputs.player1Name, inputs.player1Personality, inputs.player1Human,
                          true),
        preBattleSideLook(inputs.player2State, inputs.player2Name, inputs.player2Personality, inputs.player2Human,
                          false)};
    // Equal looks keep the cached pictures, so passing the same inputs again costs no repaint.
    if (looks == looks_) return;
    looks_ = looks;
    // Both pictures are dropped even if one side changed; the next paint makes them again.
    pictures_ = {};
    update();
}

void PreBattleOverlay::resizeEvent(QResizeEvent* event) {
    AnnouncementOverlay::resizeEvent(event);
    // Scale and panel boxes follow the widget size, so pictures made for the old size no longer
    // fit.
    pictures_ = {};
}

// Stacks portrait, name row, card row and deck chip from the top, with a gap after each. It
// depends on the box width but not on its height, which lets panelRect call it first to learn how
// tall the box should be.
PreBattleOverlay::PanelLayout PreBattleOverlay::layoutPanel(const PreBattleSideLook& look, const PreBattleSizes& s,
                                                            double boxWidth) const {
    PanelLayout layout;
    const double pad = s.margin;
    const double gap = gapFor(s);
    const double contentWidth = std::max(0.0, boxWidth - 2 * pad);
    double y = pad;
    layout.portrait = QRectF(boxWidth / 2 - s.portrait / 2, y, s.portrait, s.portrait);
    y += s.portrait + gap;
    // The row is as tall as the larger of the icon and the text line, so neither sticks out of it.
    const double nameHeight = std::max(s.nameIcon, lineHeight(nameFont(s)));
    layout.nameRow = QRectF(pad, y, contentWidth, nameHeight);
    y += nameHeight + gap;
    // Kept as a double because the gap count is count - 1, which would wrap around in an unsigned
    // type. With no cards the row and its gap are left out.
    const auto count = static_cast<double>(look.cards.size());
    if (count > 0) {
        // Cards share the content width but never exceed cardWidth. At scale 1 in a 768 wide box,
        // two cards could have (736 - 12) / 2 = 362 each and get 200. The outer limit of 0 covers
        // boxes too narrow even for the gaps.
        const double width = std::max(0.0, std::min(s.cardWidth, (contentWidth - (count - 1) * gap) / count));
        const double height = cardDisplayHeight(width, s);
        // Centres the whole row: two 200 wide cards and a 12 gap take 412, so the first starts at
        // 384 - 206 = 178 and the second at 390.
        double x = boxWidth / 2 - (count * width + (count - 1) * gap) / 2;
        for (std::size_t i = 0; i < look.cards.size(); ++i, x += width + gap) layout.cards.emplace_back(x, y, width, height);
        y += height + gap;
    }
    const double chipHeight = std::max(s.deckIcon, lineHeight(deckFont(s))) + 2 * chipPad(s);
    // Two pads, icon, one pad, text, two pads. paintPanel places the icon and text with the same
    // pads, so the text gets exactly its own width unless the chip is limited to the content
    // width.
    const double chipWidth = std::min(contentWidth, 2 * chipPad(s) + s.deckIcon + chipPad(s) +
                                                        QFontMetricsF(deckFont(s)).horizontalAdvance(look.deckText) +
                                                        2 * chipPad(s));
    layout.chip = QRectF(boxWidth / 2 - chipWidth / 2, y, chipWidth, chipHeight);
    layout.contentHeight = y + chipHeight + pad;
    return layout;
}

QStringList PreBattleOverlay::cardNameLines(const QString& name, double width, const PreBattleSizes& s) {
    // Uses the same fitted font and line limit as paintCardDisplay, so the two have to stay in
    // step.
    return elidedLines(name, cardNameFittedFont(name, width, s), width, kCardNameLines);
}

QRectF PreBattleOverlay::vsColumnRect() const {
    const PreBattleSizes s = sizes();
    // What the column leaves is split evenly between the panels: at 1920 wide, (1920 - 320) / 2 =
    // 800 on each side. A widget narrower than the column leaves 0.
    const double areaWidth = std::max(0.0, (width() - s.vsColumnWidth) / 2);
    return QRectF(areaWidth, height() * 0.075, s.vsColumnWidth, height() * 0.85);
}

QRectF PreBattleOverlay::panelRect(bool left) const {
    const PreBattleSizes s = sizes();
    const QRectF column = vsColumnRect();
    const double areaWidth = column.left();
    // The margin is taken from both sides: min(800, 800) - 32 = 768 at 1920x1080.
    const double boxWidth = std::max(0.0, std::min(s.panelMaxWidth, areaWidth) - 2 * s.margin);
    const PanelLayout layout = layoutPanel(sideLook(left), s, boxWidth);
    // As tall as the content needs, up to the widget's height less a margin above and below.
    const double boxHeight = std::max(0.0, std::min(layout.contentHeight, height() - 2 * s.margin));
    // Panels sit against the column, not the screen edge, so spare width falls outside them. At
    // 1920 wide the left box starts at 800 - 16 - 768 = 16 and the right one at 1120 + 16 = 1136.
    const double x = left ? areaWidth - s.margin - boxWidth : column.right() + s.margin;
    return QRectF(x, height() / 2.0 - boxHeight / 2, boxWidth, boxHeight);
}

std::vector<QRectF> PreBattleOverlay::cardRects(bool left) const {
    return layoutPanel(sideLook(left), sizes(), panelRect(left).width()).cards;
}

// Returns a reference into the cache; setInputs and resizeEvent replace what it refers to, so use
// it at once and do not keep it.
const QPixmap& PreBattleOverlay::panelPicture(bool left) {
    QPixmap& picture = pictures_[left ? 0 : 1];
    if (!picture.isNull()) return picture;
    const QRectF box = panelRect(left);
    const qreal ratio = devicePixelRatioF();
    // Even an empty box gives a picture of at least 64x64 from the glow room, so it is not null
    // and is not made again every frame.
    const QSize logical(static_cast<int>(std::ceil(box.width() + 2 * kGlowRoom)),
                        static_cast<int>(std::ceil(box.height() + 2 * kGlowRoom)));
    // Allocated in device pixels, while the ratio set next lets the painter keep working in
    // logical units: 832 wide at ratio 1.5 takes 1248 pixels.
    picture = QPixmap(logical * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the area around the rounded box has to show the
    // black beneath.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintPanel(painter, QRectF(kGlowRoom, kGlowRoom, box.width(), box.height()), sideLook(left), sizes());
    ++panelPaints_;
    return picture;
}

void PreBattleOverlay::paintPanel(QPainter& painter, const QRectF& box, const PreBattleSideLook& look,
                                  const PreBattleSizes& s) {
    if (box.width() <= 0 || box.height() <= 0) return;
    // Secondary at the outer edge, primary towards the centre.
    const QPointF outer = look.left ? QPointF(0, 0) : QPointF(1, 0);
    const QPointF inner = look.left ? QPointF(1, 0) : QPointF(0, 0);
    BoxStyle style;
    style.fill = linearFill(outer, inner, {{0, argbColor(palette::atPercent(look.secondary, 18))},
                                           {1, argbColor(palette::atPercent(look.primary, 30))}});
    style.borderWidth = 2;
    style.borderColor = look.primary;
    style.radii = CornerRadii::all(20 * s.s);
    style.shadows = {BoxShadow{palette::atPercent(look.primary, 40), std::max(8.0, 24 * s.s), 2, {}}};
    paintBox(painter, box, style);

    painter.save();
    // Set after the box is painted, because its glow lies outside this path. The clip, the
    // translation and the opacity of the painter last until the restore at the end.
    painter.setClipPath(roundedBoxPath(box, style.radii));
    painter.translate(box.topLeft());
    // The box has the width panelRect used, so this gives the same rectangles that decided its
    // height.
    const PanelLayout layout = layoutPanel(look, s, box.width());
    if (look.humanPortrait) {
        paintHumanPortrait(painter, layout.portrait, look.primary, s);
    } else {
        AICharacterPortrait::paint(painter, layout.portrait.topLeft(), {look.personality, s.portrait, true});
    }

    // The name row, as wide as its content and centred.
    const QFont name = nameFont(s);
    const double gap = gapFor(s) / 2;
    const double nameRoom = std::max(0.0, layout.nameRow.width() - s.nameIcon - gap);
    // This elided text is only measured, to centre the row. paintText receives the full name with
    // the same room. With a 736 wide row, a 56 icon and a 6 gap, the room is 674.
    const QString shown = elidedLine(look.name, name, nameRoom);
    const double rowWidth = s.nameIcon + gap + QFontMetricsF(name).horizontalAdvance(shown);
    const double rowLeft = layout.nameRow.center().x() - rowWidth / 2;
    paintIcon(painter, look.left ? IconId::sun : IconId::moon,
              QRectF(rowLeft, layout.nameRow.center().y() - s.nameIcon / 2, s.nameIcon, s.nameIcon),
              argbColor(look.primary));
    TextStyle nameStyle;
    nameStyle.font = name;
    nameStyle.color = look.primary;
    paintText(painter, QRectF(rowLeft + s.nameIcon + gap, layout.nameRow.top(), nameRoom, layout.nameRow.height()),
              look.name, nameStyle);

    // layoutPanel adds one rectangle per card in the same order, so one index serves both lists.
    for (std::size_t i = 0; i < look.cards.size(); ++i)
        paintCardDisplay(painter, layout.cards[i], look.cards[i], look.primary, s);

    const QRectF chip = layout.chip;
    paintBox(painter, chip, {.fill = argbColor(palette::atPercent(palette::black, 55)), .borderWidth = 0,
                             .borderColor = 0, .radii = CornerRadii::all(chip.height() / 2), .shadows = {}});
    const double pad = chipPad(s);
    paintIcon(painter, IconId::stackedSheets,
              QRectF(chip.left() + 2 * pad, chip.center().y() - s.deckIcon / 2, s.deckIcon, s.deckIcon),
              argbColor(look.primary));
    TextStyle deck;
    deck.font = deckFont(s);
    const double textLeft = chip.left() + 3 * pad + s.deckIcon;
    // Ends two pads before the chip's right edge, mirroring the icon's two pads on the left.
    paintText(painter, QRectF(textLeft, chip.top(), std::max(0.0, chip.right() - 2 * pad - textLeft), chip.height()),
              look.deckText, deck);
    painter.restore();
}

void PreBattleOverlay::paintHumanPortrait(QPainter& painter, const QRectF& square, std::uint32_t primary,
                                          const PreBattleSizes& s) const {
    BoxStyle style;
    style.fill = radialFill({0.5, 0.5}, 0.7, {{0, argbColor(palette::atPercent(primary, 30))},
                                              {1, argbColor(palette::atPercent(primary, 8))}});
    style.borderWidth = 3;
    style.borderColor = primary;
    style.radii = CornerRadii::all(16 * s.s);
    style.shadows = {BoxShadow{palette::atPercent(primary, 45), 16, 1, {}}};
    paintBox(painter, square, style);
    paintIcon(painter, IconId::person,
              QRectF(square.center().x() - s.humanIcon / 2, square.center().y() - s.humanIcon / 2, s.humanIcon,
                     s.humanIcon),
              argbColor(primary));
}

void PreBattleOverlay::paintCardDisplay(QPainter& painter, const QRectF& area, const PreBattleCardLook& card,
                                        std::uint32_t primary, const PreBattleSizes& s) const {
    const double gap = gapFor(s) / 2;
    TextStyle label;
    label.font = labelFont(s);
    label.color = primary;
    label.alignment = Qt::AlignCenter;
    const double labelHeight = lineHeight(label.font);
    paintText(painter, QRectF(area.left(), area.top(), area.width(), labelHeight), card.label, label);

    const QRectF art(area.left(), area.top() + labelHeight + gap, area.width(), area.width() * 7 / 5);
    const CornerRadii radii = CornerRadii::all(10 * s.s);
    // Painted before the clip is set, because the shadow extends beyond the art. The fill stays
    // visible behind the icon when no image is available.
    paintBox(painter, art, {.fill = argbColor(kMissingArt), .borderWidth = 0, .borderColor = 0, .radii = radii,
                            .shadows = {BoxShadow{palette::atPercent(primary, 45), 14, 1, {}}}});
    // The image is requested in device pixels so that it stays sharp: 200x280 art at ratio 2 asks
    // for 400x560. On a panel picture this is the ratio panelPicture set.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(art.width() * ratio)), static_cast<int>(std::ceil(art.height() * ratio)));
    const QImage image = ArtImageCache::game().cover(card.artPath, pixels);
    painter.save();
    painter.setClipPath(roundedBoxPath(art, radii));
    if (!image.isNull()) {
        painter.drawImage(art, image);
    } else {
        paintIcon(painter, IconId::picture,
                  QRectF(art.center().x() - s.pictureIcon / 2, art.center().y() - s.pictureIcon / 2, s.pictureIcon,
                         s.pictureIcon),
                  argbColor(primary));
    }
    if (card.isTemp) paintTempMark(painter, art, TempMarkStyle{});
    painter.restore();
    // The border comes after the restore, since the clip would cut off the part of the stroke
    // outside the art's edge. It also covers the edges of the image and the mark.
    paintBox(painter, art, {.fill = Qt::NoBrush, .borderWidth = 2, .borderColor = primary, .radii = radii,
                            .shadows = {}});

    TextStyle name;
    name.font = cardNameFittedFont(card.name, area.width(), s);
    name.alignment = Qt::AlignHCenter | Qt::AlignTop;
    name.maxLines = kCardNameLines;
    // Uses the fitted font's line height. A name set smaller needs less than the two full-size
    // lines cardDisplayHeight reserved, so it stays within the area.
    paintText(painter, QRectF(area.left(), art.bottom() + gap, area.width(), kCardNameLines * lineHeight(name.font)),
              card.name, name);
}

void PreBattleOverlay::paintVsDivider(QPainter& painter, const QRectF& column, const PreBattleSizes& s) const {
    const QFont font = vsFont(s);
    const double radius = s.vsFont * 0.9;
    const QPointF centre = column.center();
    const double gap = gapFor(s);
    // This local hides the lineHeight helper within the method. At 1920x1080 the column is 918
    // tall, so 459 - 72 - 12 = 375 is limited to 300. A short column gives 0 and the lines are
    // skipped.
    const double lineHeight = std::clamp(column.height() / 2 - radius - gap, 0.0, s.vsLineMaxHeight);
    const auto line = [&](double top, bool fadeUp) {
        if (lineHeight <= 0) return;
        const QRectF rect(centre.x() - s.vsLineWidth / 2, top, s.vsLineWidth, lineHeight);
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        const QColor faded = argbColor(palette::atPercent(palette::white, 0));
        const QColor solid = argbColor(palette::atPercent(palette::white, 50));
        // Both lines are solid next to the emblem and fade away from it: the upper one towards its
        // top, the lower one towards its bottom.
        gradient.setColorAt(0, fadeUp ? faded : solid);
        gradient.setColorAt(1, fadeUp ? solid : faded);
        painter.fillRect(rect, gradient);
    };
    line(centre.y() - radius - gap - lineHeight, true);
    line(centre.y() + radius + gap, false);

    // The soft disc goes first so that the sharp one covers its middle and only the rim glows.
    blur::drawDisc(painter, centre, radius, 12, argbAtOpacity(kEmblemCentre, 0.6));
    sprite::drawGradientDisc(painter, centre, radius, {{0, argbColor(kEmblemCentre)}, {1, argbColor(kEmblemEdge)}});
    painter.setPen(QPen(argbColor(kEmblemBorder), std::max(1.5, 3 * s.s)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    TextStyle vs;
    vs.font = font;
    vs.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), QStringLiteral("VS"),
              vs);
}

void PreBattleOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Filled before the opacity check and at full opacity, so the board beneath stays hidden even
    // when the content is invisible.
    painter.fillRect(rect(), Qt::black);
    const double opacity = this->opacity();
    if (opacity <= 0) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    for (bool left : {true, false}) {
        const QRectF box = panelRect(left);
        const double shift = left ? leftShift() : rightShift();
        const QPixmap& picture = panelPicture(left);
        // Moving a finished picture is all a frame costs per panel. The glow room is subtracted
        // because the box starts that far inside the picture, and the position is rounded to whole
        // logical pixels.
        painter.drawPixmap(QPointF(std::round(box.left() + shift - kGlowRoom), std::round(box.top() - kGlowRoom)),
                           picture);
    }
    const QRectF column = vsColumnRect();
    const double scale = vsScale();
    // A scale of 0 would leave nothing to see and a transform that cannot be inverted.
    if (scale <= 0) return;
    // Moves the column's centre to the origin, scales, and moves it back, so the emblem grows in
    // place and not from the widget's corner.
    painter.translate(column.center());
    painter.scale(scale, scale);
    painter.translate(-column.center());
    paintVsDivider(painter, column, sizes());
}

}  // namespace veyra
