#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <optional>
#include <string>

#include "base/ordered.h"
#include "feedback/unit_overlay.h"
#include "model/board/position.h"

namespace veyra {

// Paints one frame of unit overlays: buff and status badges, kill-stack orbs
// with their absorption, shield rings. Made anew for every frame; every pulse,
// turn and flicker follows from `time` (wall-clock seconds, millisecond
// resolution) and each overlay's own values, so it keeps nothing between frames.
class MultiUnitOverlayPainter {
public:
    using Overlays = OrderedMap<std::string, UnitOverlay>;
    using ScreenPositions = OrderedMap<std::string, QPointF>;  // unit id -> cell's top-left corner
    using GridPositions = OrderedMap<std::string, Position>;   // unit id -> board cell

    // The maps must outlive the painter.
    MultiUnitOverlayPainter(const Overlays& overlays, const ScreenPositions& screenPositions,
                            const GridPositions& gridPositions, double time, QSizeF tileSize);

    void paint(QPainter& painter) const;

    static double easeOutCubic(double x);
    static double easeOutBack(double x);

private:
    void paintKillStackOverlay(QPainter& painter, const UnitOverlay& overlay, const std::optional<Position>& cell) const;
    void paintBuffOverlay(QPainter& painter, const UnitOverlay& overlay) const;
    void paintStatusOverlay(QPainter& painter, const UnitOverlay& overlay) const;
    void paintShieldOverlay(QPainter& painter, const UnitOverlay& overlay) const;

    void drawBadge(QPainter& painter, QPointF centre, bool buff, std::uint32_t color, std::int64_t stacks, bool hasDot,
                   double q) const;
    void drawMiniStackBadge(QPainter& painter, QPointF at, std::int64_t stacks, const QColor& color) const;
    static QSize miniBadgeSize(std::int64_t stacks);
    static const QFont& miniBadgeFont();
    void drawDotIndicator(QPainter& painter, QPointF at, double q) const;
    void drawChargeOrb(QPainter& painter, QPointF centre, int index, int count, double spawn, double pulse,
                       const QColor& color, const KillStackOverlayConfig& config) const;
    void drawSpawnTrail(QPainter& painter, QPointF from, QPointF to, double spawn, const QColor& color) const;
    void drawStackCountBadge(QPainter& painter, QPointF centre, std::int64_t count, const QColor& color,
                             const KillStackOverlayConfig& config) const;
    void drawSoulAbsorption(QPainter& painter, QPointF centre, const QColor& color, std::optional<double> direction,
                            double age) const;
    void drawConvergingWisps(QPainter& painter, QPointF centre, const QColor& color, double direction, double u,
                             double z) const;
    void drawImplosionRings(QPainter& painter, QPointF centre, const QColor& color, double v, double z) const;
    void drawAbsorptionCore(QPainter& painter, QPointF centre, const QColor& color, double x, double z) const;
    void drawAmbientParticles(QPainter& painter, QPointF centre, double q, double z) const;

    const Overlays& overlays_;
    const ScreenPositions& screenPositions_;
    const GridPositions& gridPositions_;
    double time_;
    QSizeF tileSize_;
};

}  // namespace veyra
