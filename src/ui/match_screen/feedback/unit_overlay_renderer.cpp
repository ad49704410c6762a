/*
 * Keeps the set of unit overlays to show and repaints it as time passes. A changed signal from the
 * controller and new inputs from the board both end in build(), which refills three maps from
 * scratch. Painting reads only those maps, the tile size and the clock, so a change to units or
 * visibility has to pass through build() before it shows.
 */
#include "ui/match_screen/feedback/unit_overlay_renderer.h"

#include <QPaintEvent>
#include <cmath>

#include "base/log.h"

namespace veyra {

UnitOverlayRenderer::UnitOverlayRenderer(Inputs inputs, const Clock& clock, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), clock_(clock), ticker_([this] { update(); }, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    listenTo(inputs_.controller);
    build();
}

// QObject would drop the connection only after this class's members are gone, so it is cut here
// first.
UnitOverlayRenderer::~UnitOverlayRenderer() { QObject::disconnect(connection_); }

void UnitOverlayRenderer::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    // The listener moves only for a different controller, but build() runs regardless, since
    // units, tiles or visibility may have changed under the same one.
    if (inputs_.controller != listened_.data()) listenTo(inputs_.controller);
    build();
}

void UnitOverlayRenderer::listenTo(UnitOverlayController* controller) {
    // Dropping the old connection first keeps one change from triggering two builds. listened_
    // turns null by itself when the controller is destroyed.
    QObject::disconnect(connection_);
    listened_ = controller;
    if (controller)
        connection_ =
            connect(controller, &UnitOverlayController::changed, this, &UnitOverlayRenderer::onControllerChanged);
}

void UnitOverlayRenderer::onControllerChanged() {
    if (!listened_) return;
    Log::print(std::string(kChangedLine) + std::to_string(listened_->overlayCount()));
    build();
}

bool UnitOverlayRenderer::isDrawn(const UnitOnBoard& unit) const {
    // An absent player or an absent position set lifts the filter. With both present, the viewer's
    // own units pass wherever they stand and others pass only on a visible cell.
    return !inputs_.viewingPlayer || !inputs_.visiblePositions || unit.owner == *inputs_.viewingPlayer ||
           inputs_.visiblePositions->contains(unit.position);
}

QPointF UnitOverlayRenderer::calculateScreenPosition(const UnitOnBoard& unit, const AnimatingPositions& animating,
                                                     const CellToScreen& tileToScreen) {
    const auto moving = animating.find(unit.id);
    if (moving == animating.end()) return tileToScreen(unit.position.row, unit.position.col);
    const double r = moving->second.row;
    const double c = moving->second.col;
    const auto r0 = static_cast<std::int64_t>(std::floor(r));
    const auto r1 = static_cast<std::int64_t>(std::ceil(r));
    const auto c0 = static_cast<std::int64_t>(std::floor(c));
    const auto c1 = static_cast<std::int64_t>(std::ceil(c));
    const QPointF p00 = tileToScreen(r0, c0);
    const QPointF p01 = tileToScreen(r0, c1);
    const QPointF p10 = tileToScreen(r1, c0);
    // x follows the column fraction and y the row fraction. At row 2, column 3.25, x lies a
    // quarter of the way from column 3 to 4 while y stays on row 2.
    return QPointF(p00.x() + (p01.x() - p00.x()) * (c - std::floor(c)),
                   p00.y() + (p10.y() - p00.y()) * (r - std::floor(r)));
}

void UnitOverlayRenderer::build() {
    overlays_.clear();
    screenPositions_.clear();
    gridPositions_.clear();
    UnitOverlayController* controller = inputs_.controller;
    const std::int64_t total = controller ? controller->overlayCount() : 0;
    // The board rebuilds this layer on every refresh of the match: a build
    // that would print what the last one printed prints nothing.
    const std::string prefix = kBuildPrefix;
    std::vector<std::string> lines;
    if (total > 0) {
        lines.push_back(prefix + "Total overlays in controller: " + std::to_string(total));
        lines.push_back(prefix + "Units to check: " + std::to_string(inputs_.units.size()));
    }
    if (controller) {
        for (const UnitPtr& unit : inputs_.units) {
            if (!unit || !isDrawn(*unit)) continue;
            const std::vector<UnitOverlay> found = controller->getOverlaysForUnit(unit->id);
            if (found.empty()) continue;
            lines.push_back(prefix + "Found " + std::to_string(found.size()) + " overlays for " + unit->card->name +
                            " (" + unit->id + ")");
            for (const UnitOverlay& overlay : found) {
                // Overlays are keyed by their own id but positions by unit id, so several overlays
                // on one unit share one position.
                overlays_.insert_or_assign(overlay.id, overlay);
                gridPositions_.insert_or_assign(unit->id, unit->position);
                screenPositions_.insert_or_assign(
                    unit->id, calculateScreenPosition(*unit, inputs_.animatingPositions, inputs_.tileToScreen));
            }
        }
    }
    // Units skipped by isDrawn() count as unmatched too, so this also triggers when the overlays
    // belong only to units out of sight.
    if (overlays_.empty() && total > 0) {
        lines.push_back(prefix + "WARNING: Controller has " + std::to_string(total) +
                        " overlays but none matched units!");
        const auto& all = controller->allOverlays();
        for (auto it = all.begin(); it != all.end(); ++it)
            lines.push_back(prefix + "  Overlay: " + it->first + " -> unit=" + it->second.unitId);
        for (const UnitPtr& unit : inputs_.units)
            if (unit) lines.push_back(prefix + "  Unit: " + unit->card->name + " -> id=" + unit->id);
    }
    if (lines != lastBuildLines_) {
        for (const std::string& line : lines) Log::print(line);
        // An empty list is stored too, so overlays that vanish and come back are logged again.
        lastBuildLines_ = std::move(lines);
    }
    // With no overlays left the ticker stops, and the update() below is what clears the last ones
    // from the widget.
    ticker_.setLive(!overlays_.empty());
    update();
}

void UnitOverlayRenderer::paintLayer(QPainter& painter) {
    if (overlays_.empty()) return;
    painter.save();
    MultiUnitOverlayPainter(overlays_, screenPositions_, gridPositions_, static_cast<double>(clock_.nowMillis()) / 1000.0,
                            inputs_.tileSize)
        .paint(painter);
    painter.restore();
}

void UnitOverlayRenderer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLayer(painter);
}

}  // namespace veyra
