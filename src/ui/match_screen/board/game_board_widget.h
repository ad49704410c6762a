#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/event_stream.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "ui/match_screen/board/board_cells.h"

namespace veyra {

class PositionHitsplatOverlay;
class RandomSource;
class SocketNotificationOverlay;
class UnitOverlayRenderer;
class VfxRenderer;

// The units that are moving, drawn between cells at their visual rows and
// columns. It repaints only when what it is handed differs from what it drew
// last: the controller moves its units in place, so the map it hands over is
// the same object every time and only the values can tell.
class AnimatedUnitPainter : public QWidget {
public:
    struct Entry {
        UnitPtr unit;
        VisualPosition position;

        bool operator==(const Entry& other) const {
            return unit == other.unit && position == other.position;
        }
    };

    explicit AnimatedUnitPainter(QWidget* parent = nullptr);

    // The units to draw with the board's cell size.
    void setEntries(std::vector<Entry> entries, QSizeF cellSize);
    const std::vector<Entry>& entries() const { return entries_; }
    // Repaints asked for since creation: one per change of what is drawn.
    int repaintRequests() const { return repaintRequests_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Entry> entries_;
    QSizeF cellSize_;
    int repaintRequests_ = 0;
};

// The match board: 15 x 15 cells painted by one widget, with the moving
// units, unit overlays, visual effects and socket notifications as
// mouse-transparent layers above it, and each cell's floating numbers as a
// child made the first time that cell has one.
//
// Painting is cheap on purpose: the terrain is one cached picture, unit
// pictures come from the unit painter's cache, and a rebuild repaints only
// the cells whose look changed.
class GameBoardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kBackground = 0xFF212121;
    static constexpr std::uint32_t kActiveBorder = 0xFF00BCD4;
    static constexpr double kActiveBorderWidth = 2;
    // The fog veil: black at 70 %.
    static constexpr std::uint32_t kFogVeil = 0xB3000000;

    // The clock drives every layer above the grid and must outlive the board.
    explicit GameBoardWidget(const Clock& clock = Clock::system(), QWidget* parent = nullptr);
    ~GameBoardWidget() override;

    // New inputs; call refresh() afterwards.
    void setInputs(BoardInputs inputs);
    // Works the cells out again and repaints those that changed.
    void refresh();
    // Rectangles handed to onSelectedElementPositionChanged are in this
    // widget's coordinates (the screen body's); the top-level window when unset.
    void setCoordinateRoot(QWidget* root) { coordinateRoot_ = root; }
    // Replaces the particles' random source of the effect layer, so that a
    // picture can be repeated; effects already playing are dropped.
    void seedEffects(std::uint64_t seed);

    // ---- geometry, in the board's coordinates ----
    QSizeF cellSize() const;
    QRectF cellRect(Position cell) const;
    QPointF cellCenter(Position cell) const;
    std::optional<Position> cellAt(QPointF point) const;
    // "grid_<W>_<H>" of the whole-pixel size.
    std::string gridKey() const;

    // ---- what it shows ----
    const BoardCell& cellAtPosition(Position cell) const;
    const BoardInputs& inputs() const { return inputs_; }
    AnimatedUnitPainter* movingUnitsLayer() const { return movingLayer_; }
    UnitOverlayRenderer* unitOverlayLayer() const { return overlayLayer_; }
    VfxRenderer* vfxLayer() const { return vfxLayer_; }
    SocketNotificationOverlay* socketNotificationLayer() const { return socketLayer_; }
    PositionHitsplatOverlay* hitsplatOverlayAt(Position cell) const;
    std::size_t hitsplatOverlayCount() const { return hitsplats_.size(); }
    // Times the terrain picture was drawn.
    int staticLayerBuilds() const { return staticBuilds_; }
    // The area of the board's picture drawn again at its last update, and the
    // updates so far: the picture changes only where the cells changed.
    const QRegion& lastRedrawnArea() const { return lastRedrawn_; }
    int pictureUpdates() const { return pictureUpdates_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What a cell remembers between rebuilds so that a selection is reported
    // once per anchor request.
    struct CellReportState {
        bool hasReportedRect = false;
        std::optional<std::string> reportedUnitId;
        std::uint64_t reportedRequest = 0;
    };
    // What the overlay layer was last handed, so that a rebuild that changes
    // none of it leaves that layer (and the board beneath) unpainted.
    struct OverlayKey {
        UnitOverlayController* controller = nullptr;
        std::vector<std::pair<const UnitOnBoard*, Position>> units;
        QSizeF tileSize;
        std::vector<std::pair<std::string, VisualPosition>> moving;
        std::optional<std::vector<Position>> visible;
        std::optional<Player> viewer;

        bool operator==(const OverlayKey&) const = default;
    };
    // What the terrain picture shows.
    struct StaticKey {
        QSize size;
        bool sun = true;
        std::vector<std::int8_t> tiles;

        bool operator==(const StaticKey&) const = default;
    };

    const GameState* game() const;
    StaticKey staticKey() const;
    void paintStaticLayer();
    void updatePicture();
    void paintCell(QPainter& painter, const BoardCell& cell) const;
    void paintUnit(QPainter& painter, const BoardCell& cell, const UnitArtLook& look) const;
    QRectF cellInner(const BoardCell& cell) const;
    void updateLayers();
    void ensureFeedbackLayers();
    void ensureHitsplatOverlay(Position cell);
    void followHitsplats();
    void reportSelectedCell();
    void scheduleReport(Position cell);
    void setHovered(std::optional<Position> cell);
    void resetCellMemory();

    const Clock& clock_;
    BoardInputs inputs_;
    std::vector<BoardCell> cells_;
    std::vector<std::optional<UnitArtLook>> looks_;
    std::vector<CellReportState> reportStates_;
    QSize gridSize_;

    StaticKey shownKey_;
    QPixmap staticLayer_;
    int staticBuilds_ = 0;
    // The whole board as painted (terrain, cells and units), so that a frame
    // copies it rather than drawing every cell and unit again. It follows the
    // terrain picture it was made over and is drawn again only where cells
    // changed since (`stale_`, in the board's coordinates).
    QPixmap picture_;
    int pictureStaticBuild_ = -1;
    QRegion stale_;
    QRegion lastRedrawn_;
    int pictureUpdates_ = 0;

    std::optional<Position> hovered_;
    std::optional<Position> pressed_;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    QPointer<QWidget> coordinateRoot_;

    AnimatedUnitPainter* movingLayer_ = nullptr;
    UnitOverlayRenderer* overlayLayer_ = nullptr;
    std::optional<OverlayKey> overlayKey_;
    VfxRenderer* vfxLayer_ = nullptr;
    SocketNotificationOverlay* socketLayer_ = nullptr;
    VfxController* vfxSource_ = nullptr;
    SocketNotificationController* socketSource_ = nullptr;
    std::optional<std::uint64_t> effectSeed_;

    HitsplatController* hitsplatSource_ = nullptr;
    Subscription hitsplatSub_;
    OrderedMap<Position, PositionHitsplatOverlay*> hitsplats_;
};

}  // namespace veyra
