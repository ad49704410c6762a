/*
 * Turns a unit on the board into a small cell picture in two steps. First the unit and its flags
 * are reduced to a look of plain values: kind, art path, strip text, border, pip and glows. Then
 * the painter draws the glows straight onto the target and the rest of the cell from a cache of
 * composed images, composing one only when no equal look at the same pixel size is held. The
 * widget settles its look once, when constructed, and paints through one shared painter, so equal
 * cells reuse the same image.
 */
#include "ui/views/unit_art_widget.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/lru_cache.h"
#include "ui/kit/paint/palette.h"
#include "ui/views/art_image_cache.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

constexpr const char* kCastlePieceId = "castle_building";

constexpr std::uint32_t kBuildingBrown = 0xFF8B7355;
constexpr std::uint32_t kBuildingBorder = 0xFF5C4A3D;
constexpr std::uint32_t kWallIcon = 0xFF6B5344;

// The clip radii apply to the content inside the border, so each is one less than the outer radius
// of its box.
constexpr double kUnitRadius = 4;
constexpr double kUnitClipRadius = 3;
constexpr double kStructureRadius = 3;
constexpr double kStructureClipRadius = 2;
constexpr double kWallBorder = 1.5;
constexpr double kStructureBorder = 2;
constexpr double kUnitPip = 6;
constexpr double kStructurePip = 5;
constexpr double kPipRim = 0.5;
constexpr double kPipInset = 1;
constexpr double kStripFont = 7;
constexpr double kStarIcon = 8;
constexpr double kShieldIcon = 6;
constexpr double kShieldGap = 2;
constexpr double kWallIconSize = 16;
constexpr double kCastleIcon = 14;
constexpr double kStructureArtShare = 0.8;
// The strips are the text's row with a little room above and below.
constexpr double kStripHeight = 11;
constexpr double kStarGap = 1;

// Composed cells held: a full board at two sizes (the board and a moving
// unit) with room for state changes.
constexpr std::size_t kCellCapacity = 600;

using palette::amber;
using palette::cyanAccent;
using palette::greenAccent;
using palette::orange;
using palette::orangeAccent;
using palette::purple;
using palette::purpleAccent;
using palette::red;
using palette::redAccent;
using palette::white;
using palette::yellow;

// Layers are painted in array order, so within a glow a later layer lies over the earlier ones.
constexpr std::array<UnitGlowLayer, 3> kActiveGlow{{{amber, 0.95, 6, 16}, {white, 0.7, 3, 12}, {orange, 0.6, 1, 8}}};
constexpr std::array<UnitGlowLayer, 1> kMovingGlow{{{cyanAccent, 0.8, 3, 10}}};
constexpr std::array<UnitGlowLayer, 3> kTributeSelectedGlow{
    {{red, 0.95, 5, 14}, {redAccent, 0.8, 3, 10}, {orange, 0.5, 1, 6}}};
constexpr std::array<UnitGlowLayer, 2> kTributeTargetGlow{{{red, 0.6, 3, 10}, {redAccent, 0.4, 1, 6}}};
constexpr std::array<UnitGlowLayer, 3> kAttackTargetGlow{
    {{yellow, 0.95, 5, 14}, {white, 0.8, 2, 8}, {orangeAccent, 0.6, 1, 6}}};
constexpr std::array<UnitGlowLayer, 2> kSpellTargetGlow{{{purpleAccent, 0.9, 4, 12}, {purple, 0.6, 2, 8}}};
constexpr std::array<UnitGlowLayer, 1> kCanActGlow{{{greenAccent, 0.7, 1, 8}}};

// The span does not own its layers. It refers to the constant arrays above, which last as long as
// the program.
struct FrameStyle {
    std::uint32_t color;
    double width;
    std::span<const UnitGlowLayer> glows;
};

FrameStyle frameStyle(UnitFrameState state, std::uint32_t ownerColor) {
    switch (state) {
        case UnitFrameState::activeUnit: return {amber, 3, kActiveGlow};
        case UnitFrameState::moving: return {cyanAccent, 2, kMovingGlow};
        case UnitFrameState::tributeSelected: return {red, 3, kTributeSelectedGlow};
        case UnitFrameState::tributeTarget: return {redAccent, 2, kTributeTargetGlow};
        case UnitFrameState::attackTarget: return {yellow, 3, kAttackTargetGlow};
        case UnitFrameState::spellTarget: return {purpleAccent, 3, kSpellTargetGlow};
        case UnitFrameState::canAct: return {greenAccent, 2, kCanActGlow};
        case UnitFrameState::none: break;
    }
    // The plain frame for a unit without a state: a thin line in the owner's colour and no glow.
    return {ownerColor, 1, {}};
}

QFont stripFont() { return kitFont(KitFamily::sans, kStripFont, fontWeight::bold); }

// `rect` with its corners on whole device pixels, so cached pictures land on
// the raster engine's unscaled path.
QRectF snapped(const QRectF& rect, qreal dpr) {
    // At a ratio of 1.5 an edge at 10.3 is device pixel 15.45, which rounds to 15 and comes back
    // as 10.0.
    const auto snap = [dpr](double v) { return std::round(v * dpr) / dpr; };
    const double left = snap(rect.left());
    const double top = snap(rect.top());
    // The edges are rounded, not the width, so two cells that share an edge still meet after
    // snapping.
    return QRectF(left, top, snap(rect.right()) - left, snap(rect.bottom()) - top);
}

QSize devicePixels(const QSizeF& size, qreal dpr) {
    // For a snapped size the products are whole but for floating-point error. Rounding removes
    // that error, where a plain cast could lose a pixel.
    return QSize(static_cast<int>(std::lround(size.width() * dpr)), static_cast<int>(std::lround(size.height() * dpr)));
}

}  // namespace

// Glows are compared layer by layer, so equal layers match wherever they are stored.
bool UnitArtLook::operator==(const UnitArtLook& other) const {
    return kind == other.kind && ownerColor == other.ownerColor && artPath == other.artPath && star == other.star &&
           stripText == other.stripText && frame == other.frame && borderColor == other.borderColor &&
           borderWidth == other.borderWidth && pipSize == other.pipSize &&
           std::equal(glows.begin(), glows.end(), other.glows.begin(), other.glows.end());
}

// The order of the tests is the priority, as a cell shows one state at a time: a unit that is
// moving and can also act gets the moving frame.
UnitFrameState unitFrameState(const UnitArtFlags& flags) {
    if (flags.isActiveUnit) return UnitFrameState::activeUnit;
    if (flags.isMoving) return UnitFrameState::moving;
    if (flags.isTributeSelected) return UnitFrameState::tributeSelected;
    if (flags.isTributeTarget) return UnitFrameState::tributeTarget;
    if (flags.isAttackTarget) return UnitFrameState::attackTarget;
    if (flags.isSpellTarget) return UnitFrameState::spellTarget;
    if (flags.canAct) return UnitFrameState::canAct;
    return UnitFrameState::none;
}

UnitArtLook unitArtLook(const UnitOnBoard& unit, const UnitArtFlags& flags) {
    UnitArtLook look;
    // The card must not be null here; UnitArtWidget checks that before it asks for a look.
    const CardModel& card = *unit.card;
    look.ownerColor = sideColor(unit.owner);
    if (card.art) look.artPath = card.art->imagePath;
    const std::string hp = std::to_string(unit.currentHp);

    // Tested before the category, so the castle piece gets its own kind whatever category it has.
    // Unlike the buildings below, it goes on to receive a state frame.
    if (card.id == kCastlePieceId) {
        look.kind = UnitArtKind::castlePiece;
        look.artPath.clear();  // the castle piece shows no art
        look.stripText = hp;
    } else if (unit.category == UnitCategory::building) {
        // Buildings carry no state frame, whatever the board marks.
        if (card.art) {
            look.kind = UnitArtKind::structureWithArt;
            look.stripText = hp;
            look.borderColor = kBuildingBorder;
            look.borderWidth = kStructureBorder;
            look.pipSize = kStructurePip;
        } else {
            // No strip text is set, since a wall block is drawn without a strip.
            look.kind = UnitArtKind::wallBlock;
            look.borderColor = kBuildingBorder;
            look.borderWidth = kWallBorder;
        }
        // Leaving here keeps the building's own border, which the frame step below would
        // overwrite.
        return look;
    } else {
        look.kind = UnitArtKind::unit;
        // A card that does not say whether it is a starting unit counts as not being one.
        look.star = unit.category == UnitCategory::champion || card.isStartingUnit.value_or(false);
        // Only the first basic attack counts towards the text. Attack 3 with 12 hit points gives
        // "3/12"; without a basic attack, or with attack 0, the text is just "12".
        const std::int64_t atk =
            unit.basicAttackManifests.empty() ? 0 : unit.getManifestAtk(unit.basicAttackManifests.front());
        look.stripText = atk > 0 ? std::to_string(atk) + "/" + hp : hp;
        look.pipSize = kUnitPip;
    }
    // Reached by units and the castle piece, whose border comes entirely from the state.
    look.frame = unitFrameState(flags);
    const FrameStyle style = frameStyle(look.frame, look.ownerColor);
    look.borderColor = style.color;
    look.borderWidth = style.width;
    look.glows = style.glows;
    return look;
}

// ---------------------------------------------------------------------------
// Painter

namespace {
// Everything a composed picture shows, and its size in device pixels.
using CellKey = std::tuple<std::string, int, std::uint32_t, std::string, bool, std::uint32_t, int, int, int, int, int>;

// The key must hold every value that compose reads, or a cell could be given a picture made for
// another look. Glows are left out because they are drawn outside the picture, and the frame state
// because it shows only through border colour and width. Fractions are stored as whole hundredths,
// so a border of 1.5 becomes 150 and keys compare exactly.
CellKey cellKey(const UnitArtLook& look, QSize pixels, qreal dpr) {
    return {look.artPath,
            static_cast<int>(look.kind),
            look.ownerColor,
            look.stripText,
            look.star,
            look.borderColor,
            static_cast<int>(std::lround(look.borderWidth * 100)),
            static_cast<int>(std::lround(look.pipSize * 100)),
            pixels.width(),
            pixels.height(),
            static_cast<int>(std::lround(dpr * 100))};
}
}  // namespace

struct UnitArtPainter::Cache {
    LruCache<CellKey, QImage> cells{kCellCapacity};
};

// A null art cache is allowed: buildArtImage then falls back to the shared one.
UnitArtPainter::UnitArtPainter(ArtImageCache* art) : art_(art), cache_(std::make_unique<Cache>()) {}

// Defined here because the unique_ptr can delete a Cache only where that type is complete.
UnitArtPainter::~UnitArtPainter() = default;

UnitArtPainter& UnitArtPainter::game() {
    static UnitArtPainter painter;
    return painter;
}

std::size_t UnitArtPainter::cachedCount() const { return cache_->cells.size(); }

// The key names the art by path alone, so after a change behind a path this makes the cells be
// composed afresh.
void UnitArtPainter::clearCache() { cache_->cells.clear(); }

void UnitArtPainter::paint(QPainter& painter, const QRectF& cell, const UnitArtLook& look) {
    // The negated comparisons reject NaN together with zero and negative sizes; the finite checks
    // keep infinities out of the pixel arithmetic.
    if (!(cell.width() > 0) || !(cell.height() > 0) || !std::isfinite(cell.width()) ||
        !std::isfinite(cell.height()) || !std::isfinite(cell.left()) || !std::isfinite(cell.top()))
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF target = snapped(cell, dpr);
    const QSize pixels = devicePixels(target.size(), dpr);
    // A cell narrower or lower than half a device pixel can round to 0, which leaves no image to
    // compose.
    if (pixels.isEmpty()) return;

    // Glows reach past the cell's edges, so they cannot be part of a picture of the cell's size.
    // They go first so that the picture lies on top.
    buildGlowShadows(painter, target, look);

    const CellKey key = cellKey(look, pixels, dpr);
    const QImage* picture = cache_->cells.find(key);
    // The pointer leads into the cache, so it is used at once, before another insert could evict
    // the entry.
    if (!picture) picture = &cache_->cells.insert(key, compose(look, pixels, dpr));
    // The image carries its own pixel ratio, so placing it by its corner alone gives the right
    // logical size without scaling.
    painter.drawImage(target.topLeft(), *picture);
}

QImage UnitArtPainter::compose(const UnitArtLook& look, QSize pixels, qreal dpr) {
    ++composed_;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the area outside the rounded corners has to stay
    // see-through.
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that the drawing code can work in logical units: 60
    // pixels at a ratio of 1.5 make an area 40 wide.
    image.setDevicePixelRatio(dpr);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(0, 0, pixels.width() / dpr, pixels.height() / dpr);
    switch (look.kind) {
        case UnitArtKind::unit: buildUnitWidget(painter, area, look); break;
        case UnitArtKind::wallBlock:
        case UnitArtKind::structureWithArt: buildBuildingWidget(painter, area, look); break;
        case UnitArtKind::castlePiece: buildCastleWidget(painter, area, look); break;
    }
    return image;
}

// Art, tint and strip are clipped to the rounded content. The restore lifts that clip, so the
// frame and then the pip are drawn whole and on top.
void UnitArtPainter::buildUnitWidget(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    const QRectF content = area.adjusted(look.borderWidth, look.borderWidth, -look.borderWidth, -look.borderWidth);
    painter.save();
    painter.setClipPath(roundedBoxPath(content, CornerRadii::all(kUnitClipRadius)));
    buildArtImage(painter, content, look);
    buildOwnerTintOverlay(painter, content, look.ownerColor);
    buildUnitStatsOverlay(painter, content, look);
    painter.restore();
    paintBox(painter, area,
             styles::boxStyle(Qt::NoBrush, look.borderWidth, look.borderColor, CornerRadii::all(kUnitRadius)));
    buildOwnerPip(painter, area, look.ownerColor, look.pipSize);
}

void UnitArtPainter::buildBuildingWidget(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    if (look.kind == UnitArtKind::structureWithArt) {
        buildStructureWithArt(painter, area, look);
        // Structures draw their own strip and pip; the wall block below has neither.
        return;
    }
    // The starting walls: a plain block, the same for both sides.
    paintBox(painter, area, styles::boxStyle(argbColor(kBuildingBrown), look.borderWidth, look.borderColor));
    const QRectF icon(area.center() - QPointF(kWallIconSize / 2, kWallIconSize / 2), QSizeF(kWallIconSize, kWallIconSize));
    paintIcon(painter, IconId::square, icon, argbColor(kWallIcon));
}

void UnitArtPainter::buildStructureWithArt(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    paintBox(painter, area,
             styles::boxStyle(argbColor(kBuildingBrown), look.borderWidth, look.borderColor,
                             CornerRadii::all(kStructureRadius)));
    const QRectF content = area.adjusted(look.borderWidth, look.borderWidth, -look.borderWidth, -look.borderWidth);
    painter.save();
    painter.setClipPath(roundedBoxPath(content, CornerRadii::all(kStructureClipRadius)));
    // The art takes 80% of the content: in a content 40 wide it is 32 wide, with 4 of the brown
    // box showing on each side.
    const QSizeF artSize = content.size() * kStructureArtShare;
    const QRectF artArea(content.center() - QPointF(artSize.width() / 2, artSize.height() / 2), artSize);
    painter.save();
    // Intersecting keeps the content's clip in force, where the default operation would replace
    // it. The restore below brings back the wider clip for the tint and the strip, which cover the
    // whole content.
    painter.setClipPath(roundedBoxPath(artArea, CornerRadii::all(kStructureClipRadius)), Qt::IntersectClip);
    buildArtImage(painter, artArea, look);
    painter.restore();
    buildOwnerTintOverlay(painter, content, look.ownerColor, true);
    buildStructureHpOverlay(painter, content, look);
    painter.restore();
    buildOwnerPip(painter, area, look.ownerColor, look.pipSize);
}

void UnitArtPainter::buildCastleWidget(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    paintBox(painter, area, styles::boxStyle(argbAtOpacity(look.ownerColor, 0.8), look.borderWidth, look.borderColor));
    const QFont font = stripFont();
    const double textHeight = QFontMetricsF(font).height();
    // Icon and text are centred as one column: with text 8 high the column is 22 high and starts
    // 11 above the centre.
    const double top = area.center().y() - (kCastleIcon + textHeight) / 2;
    paintIcon(painter, IconId::castle, QRectF(area.center().x() - kCastleIcon / 2, top, kCastleIcon, kCastleIcon),
              argbColor(white));
    painter.setFont(font);
    painter.setPen(argbColor(white));
    painter.drawText(QRectF(area.left(), top + kCastleIcon, area.width(), textHeight), Qt::AlignCenter,
                     QString::fromStdString(look.stripText));
}

// An empty path and a picture that comes back null both end in the owner's colour, so the content
// is never left blank.
void UnitArtPainter::buildArtImage(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    if (look.artPath.empty()) {
        buildFallbackColor(painter, area, look.ownerColor);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    ArtImageCache& art = art_ ? *art_ : ArtImageCache::game();
    // Asked for in device pixels, so the picture has enough detail on a scaled display.
    const QImage picture = art.cover(look.artPath, devicePixels(area.size(), dpr));
    if (picture.isNull()) {
        buildFallbackColor(painter, area, look.ownerColor);
        return;
    }
    painter.drawImage(area, picture, QRectF(picture.rect()));
}

void UnitArtPainter::buildFallbackColor(QPainter& painter, const QRectF& area, std::uint32_t ownerColor) {
    painter.fillRect(area, argbAtOpacity(ownerColor, 0.7));
}

void UnitArtPainter::buildOwnerTintOverlay(QPainter& painter, const QRectF& area, std::uint32_t ownerColor,
                                           bool subtle) {
    // The tint runs from faint at the top to stronger at the bottom, and the subtle form is weaker
    // at both ends.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, argbAtOpacity(ownerColor, subtle ? 0.05 : 0.1));
    gradient.setColorAt(1, argbAtOpacity(ownerColor, subtle ? 0.25 : 0.4));
    painter.fillRect(area, gradient);
}

void UnitArtPainter::buildOwnerPip(QPainter& painter, const QRectF& area, std::uint32_t ownerColor,
                                   double diameter) {
    if (!(diameter > 0)) return;
    // In an area 40 wide a pip of 6 spans 33 to 39, one unit in from the right edge.
    const QRectF pip(area.right() - kPipInset - diameter, area.top() + kPipInset, diameter, diameter);
    painter.setPen(QPen(argbColor(white), kPipRim));
    painter.setBrush(argbColor(ownerColor));
    // A pen is centred on the outline it follows, so pulling the ellipse in by half the rim keeps
    // the stroke inside the pip's diameter.
    painter.drawEllipse(pip.adjusted(kPipRim / 2, kPipRim / 2, -kPipRim / 2, -kPipRim / 2));
}

namespace {
// A leading icon of a strip.
struct StripIcon {
    IconId id;
    double side;
    std::uint32_t color;
    double gap;
};

// A full-width band on the bottom edge, black at `opacity`, with the icon (if
// any) and the text centred in one row.
void paintStrip(QPainter& painter, const QRectF& area, double opacity, const std::string& stripText,
                std::optional<StripIcon> icon) {
    // The height is fixed, so in an area lower than 11 the band starts above the top edge, and the
    // clip set by the callers cuts it off.
    const QRectF strip(area.left(), area.bottom() - kStripHeight, area.width(), kStripHeight);
    painter.fillRect(strip, argbAtOpacity(palette::black, opacity));
    const QFont font = stripFont();
    const QString text = QString::fromStdString(stripText);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const double iconWidth = icon ? icon->side + icon->gap : 0;
    // Text 12 wide with a star of 8 and a gap of 1 makes a row of 21, which starts 10.5 left of
    // the centre.
    double x = strip.center().x() - (textWidth + iconWidth) / 2;
    if (icon) {
        paintIcon(painter, icon->id, QRectF(x, strip.center().y() - icon->side / 2, icon->side, icon->side),
                  argbColor(icon->color));
        x += iconWidth;
    }
    painter.setFont(font);
    painter.setPen(argbColor(white));
    // The text is clipped to this rectangle, so one spare unit keeps rounding from cutting the
    // last glyph.
    painter.drawText(QRectF(x, strip.top(), textWidth + 1, strip.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}
}  // namespace

void UnitArtPainter::buildUnitStatsOverlay(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    paintStrip(painter, area, 0.6, look.stripText,
               look.star ? std::optional(StripIcon{IconId::star, kStarIcon, amber, kStarGap}) : std::nullopt);
}

void UnitArtPainter::buildStructureHpOverlay(QPainter& painter, const QRectF& area, const UnitArtLook& look) {
    paintStrip(painter, area, 0.7, look.stripText, StripIcon{IconId::shield, kShieldIcon, kBuildingBrown, kShieldGap});
}

void UnitArtPainter::buildGlowShadows(QPainter& painter, const QRectF& cell, const UnitArtLook& look) {
    // The castle piece is drawn with square corners, so its glow starts from radius 0.
    const double radius = look.kind == UnitArtKind::castlePiece ? 0 : kUnitRadius;
    for (const UnitGlowLayer& layer : look.glows) {
        const QRectF grown = cell.adjusted(-layer.spread, -layer.spread, layer.spread, layer.spread);
        // The radius grows with the spread, which keeps the glow's corners parallel to the cell's:
        // radius 4 with spread 6 gives 10.
        blur::drawRoundedRect(painter, grown, radius + layer.spread, sigmaForBlurRadius(layer.blur),
                              argbAtOpacity(layer.color, layer.opacity));
    }
}

// ---------------------------------------------------------------------------
// Widget

UnitArtWidget::UnitArtWidget(UnitPtr unit, const UnitArtFlags& flags, QSizeF cellSize, QWidget* parent)
    : QWidget(parent), unit_(std::move(unit)) {
    const bool sized = std::isfinite(cellSize.width()) && std::isfinite(cellSize.height()) && cellSize.width() > 0 &&
                       cellSize.height() > 0;
    if (!unit_ || !unit_->card || !sized) {
        // Dropping the unit makes a non-null unit_ mean that the look is filled and can be
        // painted; sizeHint and paintEvent test nothing else.
        unit_.reset();
        setFixedSize(0, 0);
        return;
    }
    // The look is a snapshot: later changes to the unit do not reach this widget's picture.
    look_ = unitArtLook(*unit_, flags);
    // Rounded up so that the widget is never smaller than its cell: 40.2 becomes 41, and the
    // picture fills the 41.
    setFixedSize(static_cast<int>(std::ceil(cellSize.width())), static_cast<int>(std::ceil(cellSize.height())));
}

QSize UnitArtWidget::sizeHint() const { return unit_ ? size() : QSize(0, 0); }

void UnitArtWidget::paintEvent(QPaintEvent*) {
    if (!unit_) return;
    QPainter painter(this);
    UnitArtPainter::game().paint(painter, QRectF(rect()), look_);
}

}  // namespace veyra
