/*
 * Draws a card's face at a requested size, and keeps finished faces so that repeated painting is
 * cheap. A paint call checks its inputs, derives the measurements from width and height, paints
 * the shadows straight onto the target, then looks the face up by a key of its contents and pixel
 * size and composes it on a miss. Composing stacks the ground, a separate layer with the art or a
 * placeholder and the two text bands, and last the border. The widget at the end is a thin shell
 * that hands its inputs to the one shared painter. The functions that report the cost badge and
 * the name lines use the same layout helpers as the drawing, so the two agree only while those
 * helpers stay shared.
 */
#include "ui/views/game_card_preview.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/lru_cache.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/info_panel_utils.h"
#include "ui/views/temp_art_overlay.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

// The face width at which the scale is 1. At 80 wide the scale is 0.5, so the border is 1.25 and
// the corner radius 5.
constexpr double kReferenceWidth = 160;
// Compared strictly: a face exactly 200 high still gets the full look.
constexpr double kCompactBelowHeight = 200;
constexpr std::uint32_t kUnknownKarma = palette::blue;
constexpr std::uint32_t kNeutralKarma = palette::grey;
// The theme's default text on the dark theme.
constexpr std::uint32_t kNameColor = palette::white;
// A hand shows about a dozen faces, the deck builder a few dozen tiles.
constexpr std::size_t kFaceCapacity = 160;

constexpr double kDimmedOpacity = 0.5;
constexpr double kPlaceholderFill = 0.15;
constexpr double kPlaceholderIcon = 0.4;
// A share of the face's width, not its height: 160 wide gives an icon of 48.
constexpr double kPlaceholderIconShare = 0.3;
constexpr double kBadgeOpacity = 0.72;
constexpr double kTypeLabelOpacity = 0.65;
constexpr double kTopBandOpacity = 0.68;
// This opacity and the blur below serve both the shadow under the cost badge and the one behind
// the name.
constexpr double kSoftShadowOpacity = 0.5;
constexpr double kSoftShadowBlur = 2;

// The cost badge's and type label's inner room and corners.
struct BandLook {
    double badgeSide;     // horizontal room each side of the cost
    double badgeTop;      // vertical room above and below the column
    double labelSide;
    double labelTop;
    double radius;
};
constexpr BandLook kCompactBand{4, 1, 4, 2, 4};
constexpr BandLook kFullBand{6, 2, 6, 3, 6};

// Rounds to the nearest device pixel, so the picture can be slightly smaller or larger than the
// face: 101 wide at ratio 1.25 is 126.25, hence 126. A tiny valid face can round to 0, which
// paint() has to handle.
QSize devicePixels(double width, double height, qreal dpr) {
    return QSize(static_cast<int>(std::lround(width * dpr)), static_cast<int>(std::lround(height * dpr)));
}

// The drawing code dereferences the card and divides by sizes without further checks, so this has
// to pass first. The finite tests also turn away NaN and infinity, which must not reach the
// rounding to int.
bool validInputs(const CardFaceInputs& inputs) {
    return inputs.card && std::isfinite(inputs.width) && std::isfinite(inputs.height) && inputs.width > 0 &&
           inputs.height > 0;
}

std::uint32_t softShadowColor() { return styles::argbOpacity(palette::black, kSoftShadowOpacity); }

QString upper(const std::string& text) { return QString::fromStdString(text).toUpper(); }

}  // namespace

// Two rules work side by side: frame, corners and shadows grow smoothly with the width, while
// fonts and paddings switch between two fixed sets by the height. A face of 120 by 168 has scale
// 0.75 and a border of 1.875, and takes the compact cost font of 13.
CardFaceMetrics cardFaceMetrics(double width, double height) {
    CardFaceMetrics m;
    m.scale = width / kReferenceWidth;
    m.compact = height < kCompactBelowHeight;
    m.borderWidth = 2.5 * m.scale;
    m.cornerRadius = 10 * m.scale;
    m.karmaShadowSpread = 1 * m.scale;
    m.karmaShadowBlur = 8 * m.scale;
    m.glowSpread = 3 * m.scale;
    m.glowBlur = 12 * m.scale;
    m.costFontSize = m.compact ? 13 : 17;
    m.suitFontSize = m.compact ? 12 : 14;
    m.typeFontSize = m.compact ? 7 : 10;
    m.nameFontSize = m.compact ? 9 : 11;
    m.badgeGap = m.compact ? 4 : 6;
    m.bandPadding = m.compact ? 4 : 6;
    return m;
}

// The match is exact and case-sensitive. "neutral" has its own grey, so an unrecognised word,
// which gives blue, can be told apart from it.
std::uint32_t cardFaceKarmaColor(std::string_view karma) {
    if (karma == "white") return palette::karmaWhite;
    if (karma == "black") return palette::karmaBlack;
    if (karma == "neutral") return kNeutralKarma;
    return kUnknownKarma;
}

// The first test that holds decides, so the order matters for a card that would pass more than
// one. A card that passes none gets the stacked cards.
IconId GameCardPreview::getCardTypeIcon(const CardModel& card) {
    if (card.isUnit()) return IconId::person;
    if (card.type == kCardTypeSpell) return IconId::wand;
    if (card.isSocket()) return IconId::bolt;
    if (card.isEquipment()) return IconId::shield;
    return IconId::stackedCards;
}

// The card's own suit wins over the one in its stats; with neither, the lookup is asked with an
// empty suit. The veyra:: qualifier is needed because this member hides the free function of the
// same name.
std::uint32_t GameCardPreview::getSuitColor(const CardModel& card) {
    if (card.suit) return veyra::getSuitColor(*card.suit);
    if (card.stats && card.stats->suit) return veyra::getSuitColor(*card.stats->suit);
    return veyra::getSuitColor("");
}

// ---------------------------------------------------------------------------
// Painter

namespace {
// What a composed face shows and its size in device pixels.
using FaceKey = std::tuple<std::string, std::string, std::string, std::string, std::int64_t, std::string, std::string,
                           bool, int, int, int, bool, std::uint32_t>;

// Whatever compose() draws from has to be represented here, or a changed card would go on showing
// its old picture. The glow is left out because paint() draws it outside the picture. The ratio is
// kept in hundredths beside the pixel size: 100 wide at ratio 2 and 200 wide at ratio 1 are both
// 200 pixels, yet their text and frame differ. An unset background shares its key with black, the
// same default compose() uses.
FaceKey faceKey(const CardFaceInputs& inputs, QSize pixels, qreal dpr) {
    const CardModel& card = *inputs.card;
    return {card.id,
            card.name,
            card.type,
            card.karma,
            card.cost,
            card.hasSuit() ? card.suitSymbol() : std::string(),
            card.art ? card.art->imagePath : std::string(),
            card.art && card.art->isTemp,
            pixels.width(),
            pixels.height(),
            static_cast<int>(std::lround(dpr * 100)),
            inputs.isDimmed,
            inputs.backgroundColor.value_or(palette::black)};
}
}  // namespace

struct CardFacePainter::Cache {
    LruCache<FaceKey, QImage> faces{kFaceCapacity};
};

// A null art cache is accepted: buildCardArt() then turns to the game's shared one each time it
// draws art.
CardFacePainter::CardFacePainter(ArtImageCache* art) : art_(art), cache_(std::make_unique<Cache>()) {}

// Defined here, where Cache is a complete type, because the unique_ptr needs that to delete it.
CardFacePainter::~CardFacePainter() = default;

// Created on the first call and kept until the program ends, so previews that paint through it
// share one set of composed faces.
CardFacePainter& CardFacePainter::game() {
    static CardFacePainter painter;
    return painter;
}

void CardFacePainter::paint(QPainter& painter, QPointF topLeft, const CardFaceInputs& inputs) {
    if (!validInputs(inputs) || !std::isfinite(topLeft.x()) || !std::isfinite(topLeft.y())) return;
    const CardFaceMetrics metrics = cardFaceMetrics(inputs.width, inputs.height);
    const std::uint32_t karma = cardFaceKarmaColor(inputs.card->karma);
    const QRectF face(topLeft, QSizeF(inputs.width, inputs.height));

    // The shadows sit outside the face and are never dimmed.
    std::vector<BoxShadow> shadows{
        styles::boxShadow(styles::argbOpacity(karma, 0.3), metrics.karmaShadowBlur, metrics.karmaShadowSpread)};
    // The glow is drawn anew on each call, so changing its colour or opacity does not cause the
    // face to be composed again.
    if (inputs.glowColor)
        shadows.push_back(styles::boxShadow(styles::argbOpacity(*inputs.glowColor, inputs.glowOpacity), metrics.glowBlur,
                                           metrics.glowSpread));
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = devicePixels(inputs.width, inputs.height, dpr);
    // On whole device pixels: the raster engine's unscaled path.
    const QPointF origin(std::round(face.left() * dpr) / dpr, std::round(face.top() * dpr) / dpr);
    // The face on an opaque ground covers the shadows beneath its middle.
    QRectF covered;
    // Only a ground of alpha 255 hides what lies under it; with a translucent one the area stays
    // empty and the shadows are painted there too. Dimming does not matter here, since compose()
    // fades the contents and not the ground. The intersection keeps to what picture and face both
    // cover: 101 wide at ratio 1.25 gives a picture 100.8 wide, so the last 0.2 is not counted as
    // hidden.
    if (!pixels.isEmpty() && qAlpha(inputs.backgroundColor.value_or(palette::black)) == 255)
        covered = opaqueCore(QRectF(origin, QSizeF(pixels) / dpr).intersected(QRectF(origin, face.size())),
                             metrics.cornerRadius);
    // This box has neither fill nor border; it is painted for its shadows alone, before the face
    // goes on top.
    paintBox(painter, face,
             styles::boxStyle(Qt::NoBrush, 0, 0, CornerRadii::all(metrics.cornerRadius), std::move(shadows)), covered);

    // A face less than half a device pixel wide or high rounds to an empty image, which cannot be
    // painted on.
    if (pixels.isEmpty()) return;
    const FaceKey key = faceKey(inputs, pixels, dpr);
    // The pointer leads to an entry inside the cache, so it is used at once, before another insert
    // could displace that entry.
    const QImage* picture = cache_->faces.find(key);
    if (!picture) picture = &cache_->faces.insert(key, compose(inputs, metrics, pixels, dpr));
    painter.drawImage(origin, *picture);
}

QImage CardFacePainter::compose(const CardFaceInputs& inputs, const CardFaceMetrics& metrics, QSize pixels,
                                qreal dpr) {
    // Counts the faces really composed; a face found in the cache leaves the number as it was.
    ++composed_;
    const CardModel& card = *inputs.card;
    const std::uint32_t karma = cardFaceKarmaColor(card.karma);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled. Transparency also keeps the area
    // outside the rounded corners clear.
    image.fill(Qt::transparent);
    // Set before the painter opens, so that the drawing below works in logical units: 200 pixels
    // at ratio 2 are addressed as 100.
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF face(0, 0, inputs.width, inputs.height);
    const CornerRadii radii = CornerRadii::all(metrics.cornerRadius);

    paintBox(painter, face, styles::boxStyle(argbColor(inputs.backgroundColor.value_or(palette::black)), 0, 0, radii));
    // The contents as one layer, so that dimming halves the finished picture
    // rather than each of its parts.
    QImage contents(pixels, QImage::Format_ARGB32_Premultiplied);
    contents.fill(Qt::transparent);
    contents.setDevicePixelRatio(dpr);
    {
        // This painter has to end with its block, before the layer it writes to is drawn into the
        // picture.
        QPainter layer(&contents);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setRenderHint(QPainter::SmoothPixmapTransform);
        layer.setRenderHint(QPainter::TextAntialiasing);
        // Art, placeholder and bands are filled as plain rectangles; this clip is what rounds
        // their corners.
        layer.setClipPath(roundedBoxPath(face, radii));
        if (card.art)
            buildCardArt(layer, face, card);
        else
            buildArtPlaceholder(layer, face, card);
        buildTopBand(layer, face, card, metrics);
        buildBottomBand(layer, face, card, metrics);
    }
    painter.setOpacity(inputs.isDimmed ? kDimmedOpacity : 1.0);
    painter.drawImage(QPointF(0, 0), contents);
    // Back to full strength, so that the border keeps its karma colour on a dimmed face.
    painter.setOpacity(1.0);
    // Painted last, over the outer edge of the art and the bands. The bands therefore count the
    // border's width into their insets to keep text clear of it.
    paintBox(painter, face, styles::boxStyle(Qt::NoBrush, metrics.borderWidth, karma, radii));
    return image;
}

// The card must have art; compose() checks that before calling. The picture is requested in device
// pixels, so that a high-density screen gets its full detail.
void CardFacePainter::buildCardArt(QPainter& painter, const QRectF& face, const CardModel& card) {
    ArtImageCache& art = art_ ? *art_ : ArtImageCache::game();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A picture that cannot be shown leaves the background.
    const QImage picture = art.cover(card.art->imagePath, devicePixels(face.width(), face.height(), dpr));
    // Leaving here also skips the temporary mark, which is drawn only over a picture that is
    // shown.
    if (picture.isNull()) return;
    painter.drawImage(face, picture, QRectF(picture.rect()));
    if (card.art->isTemp) paintTempMark(painter, face);
}

void CardFacePainter::buildArtPlaceholder(QPainter& painter, const QRectF& face, const CardModel& card) {
    const std::uint32_t karma = cardFaceKarmaColor(card.karma);
    painter.fillRect(face, argbAtOpacity(karma, kPlaceholderFill));
    const double side = kPlaceholderIconShare * face.width();
    paintIcon(painter, GameCardPreview::getCardTypeIcon(card),
              QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
              argbAtOpacity(karma, kPlaceholderIcon));
}

namespace {
// The type label's font for a room `room` wide: as it is when the text
// fits; else condensed down to 75 % of its width, then a pixel smaller down
// to 70 % of its size.
QFont fittedTypeFont(const QFont& font, const QString& text, double room) {
    QFont shown = font;
    const auto advance = [&text](const QFont& f) { return QFontMetricsF(f).horizontalAdvance(text); };
    // Written as a negation so that NaN is caught along with zero and negative room. In those
    // cases there is nothing to fit to, and the font goes back unchanged.
    if (advance(shown) <= room || !(room > 0)) return shown;
    // Rounded up so the size does not drop below 70 %: 10 gives 7, and 7 gives 5 rather than 4.
    const int floorSize = std::max(1, static_cast<int>(std::ceil(font.pixelSize() * 0.7)));
    // Each size is tried at its natural width first and condensed second. With room 30 and a text
    // 50 wide at size 10, the stretch would be 60, too narrow; at 9 the text is about 45 and the
    // stretch 66; at 8 it is about 40 and 75 is allowed.
    for (int size = font.pixelSize(); size >= floorSize; --size) {
        shown.setPixelSize(size);
        // Without this reset the width measured next would still be condensed by the stretch tried
        // at the previous size.
        shown.setStretch(QFont::Unstretched);
        const double natural = advance(shown);
        if (natural <= room) return shown;
        const int stretch = static_cast<int>(std::floor(100 * room / natural));
        if (stretch >= 75) {
            shown.setStretch(stretch);
            // Measured again, because a font need not narrow in exact proportion to the stretch
            // asked for.
            if (advance(shown) <= room) return shown;
        }
    }
    shown.setStretch(75);
    return shown;
}
}  // namespace

namespace {
// The top band's row: where it starts and ends across the face, its top,
// and the cost badge at its left end.
struct TopRow {
    double left = 0;
    double right = 0;
    double top = 0;
    QRectF badge;
};

TopRow topRow(const QRectF& face, const CardModel& card, const CardFaceMetrics& metrics) {
    const BandLook look = metrics.compact ? kCompactBand : kFullBand;
    // Half the padding goes on each side. On a face of 160 by 224 the border is 2.5, the inset 3
    // and the corner's share 3, so the row runs from 8.5 to 151.5 and starts at 5.5 from the top.
    const double inset = metrics.bandPadding / 2;
    TopRow row;
    // The row clears the frame's border and its rounded corner.
    row.left = face.left() + metrics.borderWidth + inset + metrics.cornerRadius * 0.3;
    row.right = face.right() - metrics.borderWidth - inset - metrics.cornerRadius * 0.3;
    row.top = face.top() + metrics.borderWidth + inset;
    // These fonts have to match the ones buildTopBand() draws with, since the badge is sized here
    // from their measurements.
    const QFontMetricsF costMetrics(kitFont(KitFamily::sans, metrics.costFontSize, fontWeight::bold));
    const QFontMetricsF suitMetrics(kitFont(KitFamily::sans, metrics.suitFontSize));
    const QString cost = QString::number(card.cost);
    const bool suited = card.hasSuit();
    const QString suit = suited ? QString::fromStdString(card.suitSymbol()) : QString();
    const double columnWidth =
        std::max(costMetrics.horizontalAdvance(cost), suited ? suitMetrics.horizontalAdvance(suit) : 0.0);
    const double columnHeight = costMetrics.height() + (suited ? suitMetrics.height() : 0.0);
    // The badge is as wide as the wider of cost and suit and as high as both stacked; without a
    // suit it shrinks to the cost alone.
    row.badge = QRectF(row.left, row.top, columnWidth + 2 * look.badgeSide, columnHeight + 2 * look.badgeTop);
    return row;
}
}  // namespace

// The rectangle is relative to the face's own top left corner, so a caller adds the position it
// painted the face at. Since paint() snaps to device pixels, the two can differ by a fraction of
// one.
QRectF cardFaceCostBadge(const CardModel& card, double width, double height) {
    return topRow(QRectF(0, 0, width, height), card, cardFaceMetrics(width, height)).badge;
}

void CardFacePainter::buildTopBand(QPainter& painter, const QRectF& face, const CardModel& card,
                                   const CardFaceMetrics& metrics) {
    const std::uint32_t karma = cardFaceKarmaColor(card.karma);
    const BandLook look = metrics.compact ? kCompactBand : kFullBand;
    const double inset = metrics.bandPadding / 2;
    const TopRow topLine = topRow(face, card, metrics);
    const double right = topLine.right;
    const double top = topLine.top;

    const QFont costFont = kitFont(KitFamily::sans, metrics.costFontSize, fontWeight::bold);
    const QFont suitFont = kitFont(KitFamily::sans, metrics.suitFontSize);
    const QFont typeFont = kitFont(KitFamily::sans, metrics.typeFontSize, fontWeight::bold);
    const QFontMetricsF costMetrics(costFont);
    const QFontMetricsF suitMetrics(suitFont);
    const QString cost = QString::number(card.cost);
    const bool suited = card.hasSuit();
    const QString suit = suited ? QString::fromStdString(card.suitSymbol()) : QString();
    const QRectF badge = topLine.badge;
    const double rowHeight = badge.height();

    // The gradient ends exactly where the filled rectangle below does, so the band fades out
    // without a visible edge.
    QLinearGradient band(face.topLeft(), QPointF(face.left(), top + rowHeight + inset));
    band.setColorAt(0, argbAtOpacity(palette::black, kTopBandOpacity));
    band.setColorAt(1, argbAtOpacity(palette::black, 0));
    painter.fillRect(QRectF(face.left(), face.top(), face.width(), top + rowHeight + inset - face.top()), band);

    paintBox(painter, badge,
             styles::boxStyle(argbAtOpacity(karma, kBadgeOpacity), 0, 0, CornerRadii::all(look.radius),
                             {styles::boxShadow(softShadowColor(), kSoftShadowBlur)}));
    const QRectF column = badge.adjusted(look.badgeSide, look.badgeTop, -look.badgeSide, -look.badgeTop);
    // The column is exactly as wide as the measured text, so the text gets the whole badge width
    // instead, which leaves it some slack and centres it just the same.
    paintText(painter, QRectF(column.left() - look.badgeSide, column.top(), badge.width(), costMetrics.height()), cost,
              styles::textStyle(costFont, palette::black, Qt::AlignCenter));
    if (suited)
        paintText(painter,
                  QRectF(column.left() - look.badgeSide, column.top() + costMetrics.height(), badge.width(),
                         suitMetrics.height()),
                  suit,
                  styles::textStyle(suitFont, GameCardPreview::getSuitColor(card), Qt::AlignCenter));

    const double labelLeft = badge.right() + metrics.badgeGap;
    // Without room for text between its side paddings the label is left out: the full look needs
    // more than 12, the compact one more than 8.
    if (right - labelLeft <= 2 * look.labelSide) return;
    // Taken from the unfitted font, so the label keeps its height when a long type is drawn
    // smaller.
    const double labelHeight = QFontMetricsF(typeFont).height() + 2 * look.labelTop;
    const QRectF label(labelLeft, top, right - labelLeft, labelHeight);
    paintBox(painter, label,
             styles::boxStyle(argbAtOpacity(karma, kTypeLabelOpacity), 0, 0, CornerRadii::all(look.radius)));
    // A long type ("EQUIPMENT", "VEYRA_SOCKET") is drawn narrower and then
    // smaller to stay whole in a narrow face; only past both floors is it cut.
    const QRectF typeRoom = label.adjusted(look.labelSide, 0, -look.labelSide, 0);
    // Put in capitals before fitting, because the width measured must be that of the text drawn.
    const QString type = upper(card.type);
    const QFont shownType = fittedTypeFont(typeFont, type, typeRoom.width());
    paintText(painter, typeRoom, type, styles::textStyle(shownType, palette::black, Qt::AlignLeft | Qt::AlignVCenter));
}

namespace {
constexpr int kNameLines = 2;

QFont nameFont(const CardFaceMetrics& metrics) { return kitFont(KitFamily::sans, metrics.nameFontSize, fontWeight::bold); }

// Room beside the name: the border, half the band's padding and part of the
// rounded corner.
double nameSideRoom(const CardFaceMetrics& metrics) {
    // The same sum as the side inset in topRow(), so the name keeps to the same left and right
    // limits as the row at the top.
    return metrics.borderWidth + metrics.bandPadding / 2 + metrics.cornerRadius * 0.3;
}
}  // namespace

namespace {
// The name's font for a row `room` wide: smaller (down to 70 %) when its
// longest word would not fit a line, so "Bone Legionnaire" breaks between
// its words rather than inside one and is cut, and when the name would take
// more lines than the face gives it, so "Hungering Shadow Blade" stays whole
// on the narrow faces of a small screen.
QFont fittedNameFont(const QString& name, const CardFaceMetrics& metrics, double room) {
    QFont font = nameFont(metrics);
    // Rounded up like the type label's floor: 11 gives 8, and 9 gives 7.
    const int smallest = std::max(1, static_cast<int>(std::ceil(font.pixelSize() * 0.7)));
    const QFontMetricsF measure(font);
    double longest = 0;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, measure.horizontalAdvance(word));
    // One jump sized to the longest word: 80 wide in a room of 60 takes size 11 to 8.25, hence 8.
    // The floor wins when the word would need less than that, and such a word can still be cut.
    if (longest > room && longest > 0 && room > 0)
        font.setPixelSize(std::max(smallest, static_cast<int>(std::floor(font.pixelSize() * room / longest))));
    if (!(room > 0)) return font;
    // The limit passed is one line above what the face allows, so that a third line can show up in
    // the count. The loop stops at the smallest size even if the name is still too long.
    while (font.pixelSize() > smallest && elidedLines(name, font, room, kNameLines + 1).size() > kNameLines)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}
}  // namespace

QStringList cardFaceNameLines(const CardModel& card, double width, double height) {
    const CardFaceMetrics metrics = cardFaceMetrics(width, height);
    const double room = width - 2 * nameSideRoom(metrics);
    // On very narrow faces the side room uses up the width: a compact face 4 wide would need 4.275
    // for it, so there are no lines, and buildBottomBand() likewise draws nothing.
    if (!(room > 0)) return {};
    const QString name = QString::fromStdString(card.name);
    return elidedLines(name, fittedNameFont(name, metrics, room), room, kNameLines);
}

void CardFacePainter::buildBottomBand(QPainter& painter, const QRectF& face, const CardModel& card,
                                      const CardFaceMetrics& metrics) {
    const double inset = metrics.bandPadding / 2;
    const double side = nameSideRoom(metrics);
    const double width = face.width() - 2 * side;
    if (!(width > 0)) return;
    const QString name = QString::fromStdString(card.name);
    const QFont font = fittedNameFont(name, metrics, width);
    // The line count fits the font above because both come from fittedNameFont() with the same
    // name, measurements and width.
    const QStringList lines = cardFaceNameLines(card, face.width(), face.height());
    // At least one line is counted, so a card with an empty name still gets its band.
    const double rowHeight = std::max<qsizetype>(lines.size(), 1) * QFontMetricsF(font).lineSpacing();
    // The padding is split above and below the text, and the border's width is added at the
    // bottom. Two lines of 13 give 26 + 6 + 2.5 = 34.5 on a full face 160 wide.
    const double bandHeight = rowHeight + metrics.bandPadding + metrics.borderWidth;
    const QRectF band(face.left(), face.bottom() - bandHeight, face.width(), bandHeight);

    // Runs upwards: position 0 is the bottom edge, where the band is darkest, and it is clear at
    // the top where it meets the art.
    QLinearGradient gradient(band.bottomLeft(), band.topLeft());
    gradient.setColorAt(0, argbAtOpacity(palette::black, 0.76));
    gradient.setColorAt(0.5, argbAtOpacity(palette::black, 0.64));
    gradient.setColorAt(1, argbAtOpacity(palette::black, 0));
    painter.fillRect(band, gradient);

    const QRectF row(face.left() + side, band.top() + inset, width, rowHeight);
    // The whole name is passed, not the lines found above; with the same font, width and line
    // limit it is wrapped again while drawing.
    paintText(painter, row, name,
              styles::textStyle(font, kNameColor, Qt::AlignHCenter | Qt::AlignVCenter, kNameLines,
                               {styles::textShadow(softShadowColor(), kSoftShadowBlur)}));
}

// ---------------------------------------------------------------------------
// Widget

GameCardPreview::GameCardPreview(CardFaceInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), empty_(!validInputs(inputs_)) {
    // The validity check before this reads inputs_, since the parameter has been moved from;
    // inputs_ must therefore stay declared ahead of empty_. Invalid inputs give a widget without
    // size, and fractional sizes are rounded up so the face is not cut: 100.4 becomes 101.
    if (empty_)
        setFixedSize(0, 0);
    else
        setFixedSize(static_cast<int>(std::ceil(inputs_.width)), static_cast<int>(std::ceil(inputs_.height)));
}

// Lets a larger surface draw faces at positions of its choosing, without a widget for each.
void GameCardPreview::paint(QPainter& painter, QPointF topLeft, const CardFaceInputs& inputs) {
    CardFacePainter::game().paint(painter, topLeft, inputs);
}

QSize GameCardPreview::sizeHint() const { return empty_ ? QSize(0, 0) : size(); }

// The widget is as large as the face alone, and Qt clips painting to it, so shadows reaching
// outside need a host that calls the static paint() itself.
void GameCardPreview::paintEvent(QPaintEvent*) {
    if (empty_) return;
    QPainter painter(this);
    paint(painter, QPointF(0, 0), inputs_);
}

}  // namespace veyra
