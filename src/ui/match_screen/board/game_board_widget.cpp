/*
 * Paints the match board from a cached picture and keeps the layers above it in step with the
 * inputs. A caller stores inputs and then refreshes, which works the cells out again, compares
 * them with the last ones and marks the changed areas stale. The next paint redraws those areas
 * over the cached terrain and copies the exposed part to the screen. Refreshing and resizing also
 * bring the child layers up to date and report the selected cell's rectangle when it is due. Mouse
 * events are turned into cells and passed to the callbacks in the inputs.
 */
#include "ui/match_screen/board/game_board_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "base/random_source.h"
#include "controller/match_selection.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/socket_notification_controller.h"
#include "feedback/vfx_controller.h"
#include "model/match/game_state.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/views/game_colors.h"
#include "ui/match_screen/feedback/hitsplat_views.h"
#include "ui/match_screen/feedback/socket_notification_overlay.h"
#include "ui/match_screen/feedback/unit_overlay_renderer.h"
#include "ui/match_screen/feedback/vfx_renderer.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

constexpr int kCellCount = kBoardCells * kBoardCells;
// Unit glows reach this far beyond their cell; a repaint of a cell covers them.
constexpr double kGlowReach = 24;
// Terrain icons sit faintly in the middle of an empty square.
constexpr double kTerrainIconShare = 0.45;
constexpr std::uint32_t kTerrainIconTint = palette::atPercent(palette::white, 22);

// Row-major index, undone by Position(i / 15, i % 15): cell (2, 3) is 33. The cell must be on the
// grid, since (0, 15) would share index 15 with (1, 0).
int cellIndex(Position cell) { return static_cast<int>(cell.row * kBoardCells + cell.col); }

bool onGrid(Position cell) {
    return cell.row >= 0 && cell.row < kBoardCells && cell.col >= 0 && cell.col < kBoardCells;
}

// The look is taken as a value, so refresh() can compare it with a later one and the painter can
// use it without going back to the unit.
std::optional<UnitArtLook> lookOf(const BoardCell& cell) {
    if (!cell.unit) return std::nullopt;
    return unitArtLook(*cell.unit, cell.flags);
}

}  // namespace

// ---------------------------------------------------------------------------
// AnimatedUnitPainter

AnimatedUnitPainter::AnimatedUnitPainter(QWidget* parent) : QWidget(parent) {
    // Presses and moves fall through to the board beneath, which does the hit testing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing is filled behind the units, so the board shows through the rest of the layer.
    setAttribute(Qt::WA_NoSystemBackground);
}

void AnimatedUnitPainter::setEntries(std::vector<Entry> entries, QSizeF cellSize) {
    // Equal entries ask for no repaint, so the board may hand them over on each refresh.
    if (entries == entries_ && cellSize == cellSize_) return;
    entries_ = std::move(entries);
    cellSize_ = cellSize;
    ++repaintRequests_;
    update();
}

void AnimatedUnitPainter::paintEvent(QPaintEvent*) {
    if (entries_.empty() || cellSize_.isEmpty()) return;
    QPainter painter(this);
    UnitArtFlags flags;
    flags.isMoving = true;
    for (const Entry& entry : entries_) {
        // The same formula as tileToScreen, but on visual rows and columns, which can lie between
        // cells: with 30 px cells, column 2.5 starts at 8 + 2.5 * 31 = 85.5.
        const QRectF rect(kBoardMargin + entry.position.col * (cellSize_.width() + kBoardCellGap),
                          kBoardMargin + entry.position.row * (cellSize_.height() + kBoardCellGap),
                          cellSize_.width(), cellSize_.height());
        UnitArtPainter::game().paint(painter, rect, unitArtLook(*entry.unit, flags));
    }
}

// ---------------------------------------------------------------------------
// GameBoardWidget

GameBoardWidget::GameBoardWidget(const Clock& clock, QWidget* parent)
    : QWidget(parent), clock_(clock), cells_(computeBoardCells({})), looks_(kCellCount),
      reportStates_(kCellCount) {
    // Qt then erases nothing before a paint, so paintEvent() must cover the whole exposed area. It
    // can, because the picture spans the full widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events come only while a button is held and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Both layers must exist before updateLayers(), which uses them without a null check. Siblings
    // stack in order of creation, so the overlays start out above the moving units.
    movingLayer_ = new AnimatedUnitPainter(this);
    movingLayer_->hide();
    overlayLayer_ = new UnitOverlayRenderer({}, clock_, this);
    updateLayers();
}

GameBoardWidget::~GameBoardWidget() = default;

const GameState* GameBoardWidget::game() const { return inputs_.view.game(); }

// The mouse callbacks and the terrain key read the new inputs at once, while cells_ and the layers
// keep the old ones until refresh().
void GameBoardWidget::setInputs(BoardInputs inputs) { inputs_ = std::move(inputs); }

void GameBoardWidget::refresh() {
    std::vector<BoardCell> cells = computeBoardCells(inputs_);
    // shownKey_ changes only when the terrain picture is drawn, so each refresh before that paint
    // still counts as whole and skips the comparison by cell.
    const bool whole = staticKey() != shownKey_;
    for (int i = 0; i < kCellCount; ++i) {
        std::optional<UnitArtLook> look = lookOf(cells[i]);
        // The earlier look is kept in looks_ rather than worked out from the old cell, whose unit
        // may be the same object and have changed in place since.
        if (!whole && (cells[i] != cells_[i] || look != looks_[i])) {
            // Rounded outwards to whole pixels. With 30 px cells, cell (1, 1) spans 39 to 69 on
            // each axis, so its reach runs from 15 to 93.
            const QRect reach =
                cellRect(cells[i].position).adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach).toAlignedRect();
            // Both steps are needed: stale_ makes the picture redraw the area, and update() makes
            // Qt ask for a paint that shows it.
            stale_ += reach;
            update(reach);
        }
        looks_[i] = std::move(look);
    }
    cells_ = std::move(cells);
    if (whole) {
        stale_ = rect();
        update();
    }
    // These come after cells_ is replaced, because the report reads the cells' positions.
    updateLayers();
    reportSelectedCell();
}

void GameBoardWidget::seedEffects(std::uint64_t seed) {
    effectSeed_ = seed;
    delete vfxLayer_;
    vfxLayer_ = nullptr;
    // Clearing the remembered controller makes ensureFeedbackLayers() see a difference and build
    // the layer again with the seed. With no controller set, the seed waits for the next one.
    vfxSource_ = nullptr;
    ensureFeedbackLayers();
}

// ---- geometry ----

QSizeF GameBoardWidget::cellSize() const { return boardCellSize(QSizeF(size())); }
QRectF GameBoardWidget::cellRect(Position cell) const { return veyra::cellRect(cell, cellSize()); }
QPointF GameBoardWidget::cellCenter(Position cell) const { return veyra::cellCenter(cell, cellSize()); }
std::optional<Position> GameBoardWidget::cellAt(QPointF point) const { return veyra::cellAt(point, cellSize()); }

std::string GameBoardWidget::gridKey() const {
    return "grid_" + std::to_string(width()) + "_" + std::to_string(height());
}

const BoardCell& GameBoardWidget::cellAtPosition(Position cell) const { return cells_.at(cellIndex(cell)); }

PositionHitsplatOverlay* GameBoardWidget::hitsplatOverlayAt(Position cell) const {
    const auto it = hitsplats_.find(cell);
    return it == hitsplats_.end() ? nullptr : it->second;
}

// ---- painting ----

GameBoardWidget::StaticKey GameBoardWidget::staticKey() const {
    StaticKey key;
    key.size = size();
    const GameState* state = game();
    // Without a game the tile list stays empty, so the key differs from that of any game, whose
    // list has 225 entries.
    if (!state) return key;
    key.sun = state->isSunPhase();
    // A square without a tile keeps -1.
    key.tiles.resize(kCellCount, -1);
    for (int i = 0; i < kCellCount; ++i)
        if (const Tile* tile = state->getTile(Position(i / kBoardCells, i % kBoardCells)))
            key.tiles[i] = static_cast<std::int8_t>(tile->type);
    return key;
}

// The background and every cell's base colour and terrain icon: all that
// changes only with the size, the cycle and the tiles.
void GameBoardWidget::paintStaticLayer() {
    // The count tells updatePicture() that the picture it holds was made over older terrain.
    ++staticBuilds_;
    shownKey_ = staticKey();
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels: a 480 x 480 board at ratio 1.5 gets a 720 x 720 pixmap. Setting the
    // ratio below lets the painter go on working in board coordinates.
    staticLayer_ = QPixmap((QSizeF(size()) * dpr).toSize());
    staticLayer_.setDevicePixelRatio(dpr);
    // This colour is what remains visible in the margin and the gaps, and it is the whole picture
    // when the board is too small for cells.
    staticLayer_.fill(argbColor(kBackground));
    const GameState* state = game();
    if (boardTooSmall(QSizeF(size()))) return;
    QPainter painter(&staticLayer_);
    const QSizeF cell = cellSize();
    const double iconSide = std::min(cell.width(), cell.height()) * kTerrainIconShare;
    for (int i = 0; i < kCellCount; ++i) {
        const Position at(i / kBoardCells, i % kBoardCells);
        const QRectF rect = veyra::cellRect(at, cell);
        if (!state) {
            // A checkerboard stands in for the terrain while there is no game.
            painter.fillRect(rect, argbColor((at.row + at.col) % 2 == 0 ? 0xFF616161 : 0xFF424242));
            continue;
        }
        painter.fillRect(rect, baseCellColor(*state, at));
        const Tile* tile = state->getTile(at);
        // Two blocks, columns 5 to 9 in the top three and bottom three rows, get their base colour
        // but no terrain icon.
        const bool compound = at.col >= 5 && at.col <= 9 && (at.row <= 2 || at.row >= 12);
        // Icons under 6 px are left out: a 13 px cell gives 13 * 0.45 = 5.85 and none, a 14 px
        // cell gives 6.3 and one.
        if (tile && !compound && iconSide >= 6) {
            const QRectF box(rect.center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide));
            paintIcon(painter, GameColors::getTileIcon(tile->type), box, argbColor(kTerrainIconTint));
        }
    }
}

// The part of the cell inside the active border, or the whole cell without one: a 30 px side
// becomes 26. Highlights, fog and units stay within it, so none of them is laid over the border,
// apart from a unit's glow.
QRectF GameBoardWidget::cellInner(const BoardCell& cell) const {
    const QRectF rect = cellRect(cell.position);
    if (!cell.activeBorder) return rect;
    return rect.adjusted(kActiveBorderWidth, kActiveBorderWidth, -kActiveBorderWidth, -kActiveBorderWidth);
}

void GameBoardWidget::paintCell(QPainter& painter, const BoardCell& cell) const {
    const QRectF rect = cellRect(cell.position);
    const QRectF inner = cellInner(cell);
    if (cell.activeBorder) {
        // A path fills by the odd-even rule unless told otherwise, so two nested rectangles leave
        // a hole and only the frame between them is painted. The two highlight bands below work
        // the same way.
        QPainterPath ring;
        ring.addRect(rect);
        ring.addRect(inner);
        painter.fillPath(ring, argbColor(kActiveBorder));
    }
    if (cell.highlight != CellHighlight::none) painter.fillRect(inner, argbColor(highlightColor(cell.highlight)));
    if (const std::optional<HighlightRing> ring = highlightRing(cell.highlight)) {
        // Two bands of equal width, the light one outside: with width 2 the light band covers the
        // first 2 px from the inner edge and the dark band the next 2.
        const QRectF dark = inner.adjusted(ring->width, ring->width, -ring->width, -ring->width);
        const QRectF hole = dark.adjusted(ring->width, ring->width, -ring->width, -ring->width);
        QPainterPath light;
        light.addRect(inner);
        light.addRect(dark);
        painter.fillPath(light, argbColor(ring->light));
        QPainterPath band;
        band.addRect(dark);
        band.addRect(hole);
        painter.fillPath(band, argbColor(ring->dark));
    }
    // Last in the cell, so the veil also dims the highlight and its bands. Units are painted after
    // all the cells and lie above it.
    if (cell.fogged) painter.fillRect(inner, argbColor(kFogVeil));
}

void GameBoardWidget::paintUnit(QPainter& painter, const BoardCell& cell, const UnitArtLook& look) const {
    UnitArtPainter::game().paint(painter, cellInner(cell), look);
}

// Brings the board's picture up to date: whole after a new terrain picture or
// size, else only where cells changed. Each stale area is drawn as a paint
// of that area would draw it, so the picture shows the very same pixels.
void GameBoardWidget::updatePicture() {
    // This comes first because the checks below compare the picture with the terrain it should lie
    // on.
    if (staticLayer_.isNull() || staticKey() != shownKey_) paintStaticLayer();
    if (picture_.isNull() || pictureStaticBuild_ != staticBuilds_ || picture_.size() != staticLayer_.size() ||
        picture_.devicePixelRatio() != staticLayer_.devicePixelRatio()) {
        // Painting goes to a copy, so the bare terrain remains at hand to wipe a changed area
        // before its cells are drawn again.
        picture_ = staticLayer_.copy();
        picture_.setDevicePixelRatio(staticLayer_.devicePixelRatio());
        pictureStaticBuild_ = staticBuilds_;
        stale_ = rect();
    }
    // The reach of edge cells runs past the widget: that of cell (0, 0) starts at 8 - 24 = -16.
    stale_ &= rect();
    if (stale_.isEmpty()) return;
    ++pictureUpdates_;
    lastRedrawn_ = stale_;
    QPainter painter(&picture_);
    const qreal dpr = staticLayer_.devicePixelRatio();
    for (const QRect& area : stale_) {
        // Cells and units outside the area are drawn only in part. Without the clip, their
        // translucent colours would be blended a second time onto pixels that are already up to
        // date.
        painter.setClipRect(area);
        // The target is in board coordinates but the source rectangle is in the pixmap's own
        // pixels: at ratio 2, an area starting at x = 10 is read from x = 20.
        painter.drawPixmap(area, staticLayer_,
                           QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
        if (boardTooSmall(QSizeF(size()))) continue;
        // Cells first, then units, so a unit's glow lies over its neighbours.
        const QRectF reach = QRectF(area).adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach);
        for (const BoardCell& cell : cells_)
            if (cellRect(cell.position).intersects(QRectF(area))) paintCell(painter, cell);
        // A unit whose cell lies up to 24 px outside the area can still glow into it, so units are
        // chosen by the wider reach and cells by the area itself.
        for (int i = 0; i < kCellCount; ++i)
            if (looks_[i] && cellRect(cells_[i].position).intersects(reach)) paintUnit(painter, cells_[i], *looks_[i]);
    }
    stale_ = QRegion();
}

void GameBoardWidget::paintEvent(QPaintEvent* event) {
    // Brings stale parts up to date first, so the copy below needs no drawing of cells or units.
    updatePicture();
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.drawPixmap(exposed, picture_, QRectF(QPointF(exposed.topLeft()) * picture_.devicePixelRatio(),
                                                 QSizeF(exposed.size()) * picture_.devicePixelRatio()));
}

// ---- layers above the grid ----

void GameBoardWidget::updateLayers() {
    // Layers are matched to their controllers before anything else, so the geometry set further
    // down goes to the current ones.
    ensureFeedbackLayers();
    followHitsplats();
    const QSizeF cell = cellSize();
    const GameState* state = game();
    const std::optional<Player> viewer = inputs_.view.selection() ? inputs_.view.selection()->visionPlayer() : std::nullopt;
    // Null without a game or a viewer. With no viewer, no moving unit is filtered out below.
    const GameState::PositionSet* visible = state && viewer ? &state->getVisiblePositions(*viewer) : nullptr;

    std::vector<AnimatedUnitPainter::Entry> moving;
    if (state) {
        for (const auto& [id, position] : inputs_.unitVisualPositions) {
            // Visual positions are keyed by unit id, so the unit is looked up among the game's
            // units, and an id that matches none is skipped.
            UnitPtr unit;
            for (const auto& [square, candidate] : state->units)
                if (candidate && candidate->id == id) unit = candidate;
            if (!unit) continue;
            if (viewer && unit->owner != *viewer) {
                // A unit of another owner shows only while the square nearest to it is visible:
                // row 4.4 counts as row 4, and row 4.5 rounds away from zero to row 5.
                const Position rounded(std::llround(position.row), std::llround(position.col));
                if (!visible || visible->find(rounded) == visible->end()) continue;
            }
            moving.push_back({unit, position});
        }
    }
    movingLayer_->setGeometry(rect());
    movingLayer_->setVisible(!inputs_.unitVisualPositions.empty());
    movingLayer_->setEntries(std::move(moving), cell);

    // The key copies each unit's position next to its pointer, so a unit moved in place still
    // makes a difference.
    OverlayKey key;
    key.controller = inputs_.unitOverlayController;
    if (state)
        for (const auto& [square, unit] : state->units)
            if (unit) key.units.emplace_back(unit.get(), unit->position);
    key.tileSize = cell;
    for (const auto& [id, position] : inputs_.unitVisualPositions) key.moving.emplace_back(id, position);
    if (visible) key.visible = std::vector<Position>(visible->begin(), visible->end());
    key.viewer = viewer;
    overlayLayer_->setGeometry(rect());
    // overlayKey_ starts empty and an empty optional equals no key, so the first call hands the
    // inputs over in any case.
    if (key != overlayKey_) {
        UnitOverlayRenderer::Inputs overlay;
        overlay.controller = inputs_.unitOverlayController;
        if (state)
            for (const auto& [square, unit] : state->units)
                if (unit) overlay.units.push_back(unit);
        // Asks for the cell size when called, not when made, so the mapping follows a later
        // resize.
        overlay.tileToScreen = [this](std::int64_t row, std::int64_t col) {
            return tileToScreen(Position(row, col), cellSize());
        };
        overlay.tileSize = cell;
        for (const auto& [id, position] : inputs_.unitVisualPositions)
            overlay.animatingPositions.insert({id, {position.row, position.col}});
        if (visible) overlay.visiblePositions = *visible;
        overlay.viewingPlayer = viewer;
        overlayLayer_->setInputs(std::move(overlay));
        overlayKey_ = std::move(key);
    }

    if (vfxLayer_) {
        vfxLayer_->setGeometry(rect());
        vfxLayer_->setTileSize(cell);
    }
    if (socketLayer_) {
        socketLayer_->setGeometry(rect());
        socketLayer_->setCellSize(cell.width());
    }
    // Overlays already made must follow their cells when the board's size changes.
    for (auto& [position, overlayWidget] : hitsplats_) overlayWidget->setCellRect(cellRect(position));
}

// The effect and notification layers follow the controllers they were made
// with, so a different controller gets a new layer.
void GameBoardWidget::ensureFeedbackLayers() {
    const auto toScreen = [this](std::int64_t row, std::int64_t col) {
        return tileToScreen(Position(row, col), cellSize());
    };
    // The usual case: the same controllers keep their layers, along with whatever those are
    // playing, and nothing is restacked.
    const bool unchanged = inputs_.vfxController == vfxSource_ && inputs_.socketNotificationController == socketSource_;
    if (unchanged) return;
    if (inputs_.vfxController != vfxSource_) {
        delete vfxLayer_;
        vfxLayer_ = nullptr;
        vfxSource_ = inputs_.vfxController;
        if (vfxSource_) {
            // The seed outlives the layer, so each new renderer starts the same random sequence
            // again. Without a seed, a null source is handed over.
            auto random = effectSeed_ ? std::make_unique<RandomSource>(*effectSeed_) : nullptr;
            vfxLayer_ = new VfxRenderer(*vfxSource_, toScreen, cellSize(), clock_, std::move(random), this);
            vfxLayer_->setGeometry(rect());
            vfxLayer_->show();
        }
    }
    if (inputs_.socketNotificationController != socketSource_) {
        delete socketLayer_;
        socketLayer_ = nullptr;
        socketSource_ = inputs_.socketNotificationController;
        if (socketSource_) {
            const PositionToScreen corner = [this](const Position& cell) { return tileToScreen(cell, cellSize()); };
            socketLayer_ = new SocketNotificationOverlay(*socketSource_, corner, cellSize().width(), clock_, nullptr, this);
            socketLayer_->setGeometry(rect());
            socketLayer_->show();
        }
    }
    // Restacking repaints the layers' whole area, so it happens only here.
    movingLayer_->raise();
    // Each raise puts a layer on top of its siblings, so the order here is the stacking order:
    // moving units, unit overlays, effects, then notifications.
    overlayLayer_->raise();
    if (vfxLayer_) vfxLayer_->raise();
    if (socketLayer_) socketLayer_->raise();
}

// Floating numbers get their cell's overlay the first time the cell has one,
// never all 225 up front.
void GameBoardWidget::followHitsplats() {
    if (inputs_.hitsplatController == hitsplatSource_) return;
    // The overlays were made with the old controller, so they go before the new one is taken up.
    for (auto& [position, overlay] : hitsplats_) delete overlay;
    hitsplats_.clear();
    hitsplatSub_ = {};
    hitsplatSource_ = inputs_.hitsplatController;
    if (!hitsplatSource_) return;
    // Numbers already live when the controller arrives get their overlays here, and the
    // subscription adds those for later events.
    const auto live = hitsplatSource_->activeHitsplats();
    for (const auto& [id, event] : live) ensureHitsplatOverlay(event.position);
    hitsplatSub_ = hitsplatSource_->hitsplatStream().subscribe(
        [this](const HitsplatEvent& event) { ensureHitsplatOverlay(event.position); });
}

void GameBoardWidget::ensureHitsplatOverlay(Position cell) {
    // A cell that already has an overlay keeps it, so repeated hits on one cell make no second
    // widget.
    if (!hitsplatSource_ || !onGrid(cell) || hitsplats_.find(cell) != hitsplats_.end()) return;
    auto* overlay = new PositionHitsplatOverlay(*hitsplatSource_, cell, clock_, this);
    overlay->setCellRect(cellRect(cell));
    // A new child starts on top of its siblings, so it is moved beneath the moving units and
    // thereby beneath the layers above them.
    overlay->stackUnder(movingLayer_);
    // A child made after its parent is on screen stays hidden until it is shown.
    overlay->show();
    hitsplats_.insert({cell, overlay});
}

// ---- the selected cell's rectangle ----

void GameBoardWidget::reportSelectedCell() {
    const UnitPtr selected = inputs_.view.selection() ? inputs_.view.selection()->selectedUnit() : nullptr;
    for (int i = 0; i < kCellCount; ++i) {
        CellReportState& memory = reportStates_[i];
        const Position at = cells_[i].position;
        if (selected && selected->position == at) {
            // Reports again only for a new unit or a new request: with the same unit selected,
            // going from request 3 to 4 reports once, and later refreshes at 4 stay silent.
            if (!memory.hasReportedRect || memory.reportedUnitId != selected->id ||
                memory.reportedRequest != inputs_.anchorRequest) {
                memory.hasReportedRect = true;
                memory.reportedUnitId = selected->id;
                memory.reportedRequest = inputs_.anchorRequest;
                scheduleReport(at);
            }
        } else if (memory.hasReportedRect || memory.reportedUnitId) {
            // Forgetting the cell lets the same unit report again when it is reselected or comes
            // back to this square.
            memory = {};
        }
    }
}

// After layout, and only while the board is on screen: the rectangle in the
// coordinate root's terms. The board's own lifetime guards the queued call.
void GameBoardWidget::scheduleReport(Position cell) {
    QMetaObject::invokeMethod(
        this,
        [this, cell] {
            // Checked when the queued call runs, so visibility, callback and size are those of
            // that moment, not of the time of queuing.
            if (!isVisible() || !inputs_.onSelectedElementPositionChanged || boardTooSmall(QSizeF(size()))) return;
            // coordinateRoot_ is a guarded pointer that turns null when its widget is destroyed,
            // and the window then takes over.
            QWidget* root = coordinateRoot_ ? coordinateRoot_.data() : window();
            // mapTo() needs an ancestor of this widget, so the coordinate root must be one, or the
            // board itself.
            const QPointF offset = root == this ? QPointF() : QPointF(mapTo(root, QPoint(0, 0)));
            inputs_.onSelectedElementPositionChanged(cellRect(cell).translated(offset));
        },
        Qt::QueuedConnection);
}

// With the memory gone, the next reportSelectedCell() reports the selected cell even though unit
// and request are unchanged.
void GameBoardWidget::resetCellMemory() { reportStates_.assign(kCellCount, {}); }

void GameBoardWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != gridSize_) {
        // A new whole-pixel size is a new grid: its cells report afresh.
        gridSize_ = size();
        // Must come before reportSelectedCell() below, which would otherwise find the same unit
        // and request and keep the new rectangle to itself.
        resetCellMemory();
    }
    updateLayers();
    reportSelectedCell();
}

// ---- input ----

void GameBoardWidget::mousePressEvent(QMouseEvent* event) {
    // Empty when the press lands in a gap or the margin, and then no release can match it.
    pressed_ = cellAt(event->position());
    pressedButton_ = event->button();
}

void GameBoardWidget::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<Position> cell = cellAt(event->position());
    // A tap needs press and release on one cell with one button. If the right button goes down
    // while the left is held, it replaces the remembered one, so releasing the left is no tap.
    // That release also clears the press, so releasing the right is none either.
    const bool same = cell && pressed_ == cell && pressedButton_ == event->button();
    pressed_.reset();
    pressedButton_ = Qt::NoButton;
    if (!same) return;
    if (event->button() == Qt::LeftButton && inputs_.onCellTap) {
        // The unit is the one the cell held at the last refresh.
        inputs_.onCellTap(*cell, cells_[cellIndex(*cell)].unit);
    } else if (event->button() == Qt::RightButton && inputs_.onCellSecondaryTap) {
        inputs_.onCellSecondaryTap(*cell);
    }
}

void GameBoardWidget::mouseMoveEvent(QMouseEvent* event) { setHovered(cellAt(event->position())); }

void GameBoardWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // No move event follows once the pointer is outside, so the hover has to be ended here.
    setHovered(std::nullopt);
}

// Once per change of hovered cell: leaving one cell for the next is one change.
void GameBoardWidget::setHovered(std::optional<Position> cell) {
    // A gap or the margin counts as no cell, so a pointer resting there reports none.
    if (cell == hovered_) return;
    hovered_ = cell;
    if (inputs_.onCellHover) inputs_.onCellHover(cell);
}

}  // namespace veyra
