#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/unit/unit_on_board.h"

class QPainter;

// The picture of whatever stands on one board cell. The look is decided by a
// pure function (unit and flags in, a plain record out) and drawn by a
// painter that the board calls for each of its cells: the cell's picture is
// composed once into a cached image and a repaint is one image draw plus the
// glow sprites, because the board repaints up to 225 cells every frame.
namespace veyra {

class ArtImageCache;

// How the board marks the unit; the first true flag in the order of
// UnitFrameState decides the frame.
struct UnitArtFlags {
    bool canAct = false;
    bool isMoving = false;
    bool isSpellTarget = false;
    bool isAttackTarget = false;
    bool isActiveUnit = false;
    bool isTributeTarget = false;
    bool isTributeSelected = false;

    bool operator==(const UnitArtFlags&) const = default;
};

enum class UnitArtKind {
    unit,              // a unit or champion: art, tint, stats strip, pip
    wallBlock,         // a building without art: the brown block
    structureWithArt,  // a building with art: framed art, hit points, pip
    castlePiece,       // the card "castle_building": owner colour, castle icon
};

// The frame that wins, in priority order; none is the owner's 1 px border.
enum class UnitFrameState {
    none,
    activeUnit,
    moving,
    tributeSelected,
    tributeTarget,
    attackTarget,
    spellTarget,
    canAct,
};

// One outer glow: colour at opacity, grown by spread, blurred by blur (px).
struct UnitGlowLayer {
    std::uint32_t color = 0;
    double opacity = 0;
    double spread = 0;
    double blur = 0;

    bool operator==(const UnitGlowLayer&) const = default;
};

// Everything the painter draws, decided without painting.
struct UnitArtLook {
    UnitArtKind kind = UnitArtKind::unit;
    std::uint32_t ownerColor = 0;
    // The bundle path of the card art; empty when the card has no art record.
    std::string artPath;
    // The amber star before the strip text (champions and starting units).
    bool star = false;
    // "ATK/HP" or "HP" for units, the hit points for structures with art and
    // castle pieces, empty for walls.
    std::string stripText;
    UnitFrameState frame = UnitFrameState::none;
    std::uint32_t borderColor = 0;
    double borderWidth = 0;
    // Points into constant tables; empty without a state frame.
    std::span<const UnitGlowLayer> glows;
    // Diameter of the owner pip; 0 for kinds without one.
    double pipSize = 0;

    bool operator==(const UnitArtLook& other) const;
};

// The look of `unit` with `flags`. Buildings ignore every flag.
UnitArtLook unitArtLook(const UnitOnBoard& unit, const UnitArtFlags& flags);

// The frame state chosen by the first true flag.
UnitFrameState unitFrameState(const UnitArtFlags& flags);

// Draws looks into any painter. Composed cell pictures are kept in a bounded
// cache keyed by everything a look shows and the cell's size in device pixels.
class UnitArtPainter {
public:
    // `art` null: the game's art cache.
    explicit UnitArtPainter(ArtImageCache* art = nullptr);
    ~UnitArtPainter();
    UnitArtPainter(const UnitArtPainter&) = delete;
    UnitArtPainter& operator=(const UnitArtPainter&) = delete;

    // The board's painter over the game's art cache.
    static UnitArtPainter& game();

    // Draws `look` filling `cell`: glows (outside the cell) from the kit's
    // shadow sprites, then the cell's composed picture. A cell that is empty or
    // not finite draws nothing.
    void paint(QPainter& painter, const QRectF& cell, const UnitArtLook& look);

    // Pictures composed since the painter was made, and pictures held.
    std::size_t composeCount() const { return composed_; }
    std::size_t cachedCount() const;
    void clearCache();

private:
    struct Cache;
    // The cell's picture without glows, `size` in device pixels.
    QImage compose(const UnitArtLook& look, QSize size, qreal dpr);
    // The steps of the picture, each drawn in a cell of logical size `area`.
    void buildUnitWidget(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    void buildBuildingWidget(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    void buildStructureWithArt(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    void buildCastleWidget(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    // The art covering `area`, or the fallback when it cannot be shown.
    void buildArtImage(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    static void buildFallbackColor(QPainter& painter, const QRectF& area, std::uint32_t ownerColor);
    static void buildOwnerTintOverlay(QPainter& painter, const QRectF& area, std::uint32_t ownerColor,
                                      bool subtle = false);
    static void buildOwnerPip(QPainter& painter, const QRectF& area, std::uint32_t ownerColor, double diameter);
    static void buildUnitStatsOverlay(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    static void buildStructureHpOverlay(QPainter& painter, const QRectF& area, const UnitArtLook& look);
    static void buildGlowShadows(QPainter& painter, const QRectF& cell, const UnitArtLook& look);

    ArtImageCache* art_;
    std::unique_ptr<Cache> cache_;
    std::size_t composed_ = 0;
};

// The unit picture as a widget of the cell's size; with no unit, or a size
// that is not above 0, it has zero size and paints nothing.
class UnitArtWidget : public QWidget {
public:
    UnitArtWidget(UnitPtr unit, const UnitArtFlags& flags, QSizeF cellSize, QWidget* parent = nullptr);

    const UnitArtLook& look() const { return look_; }
    bool isEmpty() const { return !unit_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UnitPtr unit_;
    UnitArtLook look_;
};

}  // namespace veyra
