#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/ordered.h"
#include "feedback/unit_overlay_controller.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"
#include "ui/match_screen/feedback/multi_unit_overlay_painter.h"
#include "ui/match_screen/feedback/paint_support.h"

namespace veyra {

// The layer of unit overlays over the board: for every unit the viewer may
// see, the badges, kill-stack orbs and shield rings the controller holds for
// it. It rebuilds its overlay maps when the controller changes or the board
// gives new inputs, and repaints every frame while it shows any overlay.
// Pointer input passes through.
class UnitOverlayRenderer : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kChangedLine = "[UnitOverlayRenderer] Controller changed! Overlay count: ";
    static constexpr const char* kBuildPrefix = "[UnitOverlayRenderer.build] ";

    // A moving unit's place between cells.
    struct VisualPosition {
        double row = 0;
        double col = 0;
    };
    using AnimatingPositions = OrderedMap<std::string, VisualPosition>;

    struct Inputs {
        // May be null: nothing is drawn.
        UnitOverlayController* controller = nullptr;
        std::vector<UnitPtr> units;
        CellToScreen tileToScreen;
        QSizeF tileSize;
        AnimatingPositions animatingPositions;
        // Absent: every cell is visible.
        std::optional<OrderedSet<Position>> visiblePositions;
        // Absent: every unit is visible.
        std::optional<Player> viewingPlayer;
    };

    // The clock gives the frame time and must outlive the renderer.
    explicit UnitOverlayRenderer(Inputs inputs, const Clock& clock = Clock::system(), QWidget* parent = nullptr);
    ~UnitOverlayRenderer() override;

    // New inputs from a board rebuild; a different controller gets the
    // listener moved to it.
    void setInputs(Inputs inputs);

    // Paints the current overlays at the clock's time.
    void paintLayer(QPainter& painter);

    bool isShowingOverlays() const { return !overlays_.empty(); }
    const MultiUnitOverlayPainter::Overlays& overlays() const { return overlays_; }
    const MultiUnitOverlayPainter::ScreenPositions& screenPositions() const { return screenPositions_; }
    bool isTicking() const { return ticker_.isRunning(); }

    // `tileToScreen` of the unit's cell, or for a moving unit the point
    // between the cells around its visual position.
    static QPointF calculateScreenPosition(const UnitOnBoard& unit, const AnimatingPositions& animating,
                                           const CellToScreen& tileToScreen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void listenTo(UnitOverlayController* controller);
    void onControllerChanged();
    void build();
    bool isDrawn(const UnitOnBoard& unit) const;

    Inputs inputs_;
    const Clock& clock_;
    QPointer<UnitOverlayController> listened_;
    QMetaObject::Connection connection_;
    MultiUnitOverlayPainter::Overlays overlays_;
    // What the last build printed: a build prints only when its lines differ.
    std::vector<std::string> lastBuildLines_;
    MultiUnitOverlayPainter::ScreenPositions screenPositions_;
    MultiUnitOverlayPainter::GridPositions gridPositions_;
    FrameTicker ticker_;
};

}  // namespace veyra
