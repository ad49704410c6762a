#pragma once

#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/event_stream.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "base/random_source.h"
#include "feedback/vfx_controller.h"
#include "ui/match_screen/feedback/paint_support.h"

namespace veyra {

// The easing curves of effect layers, for x in 0..1.
double applyEasing(VfxEasing easing, double x);

struct Particle {
    QPointF position;
    QPointF velocity;  // pixels per second
    double life = 0;   // seconds left
    double maxLife = 0;
    double size = 0;  // current radius
    double baseSize = 0;
    QColor color;
    double rotation = 0;       // degrees
    double rotationSpeed = 0;  // degrees per second
    double birthTime = 0;      // wall-clock seconds at which it starts to move
    double opacity = 1;
};

// The particles of one layer's emitter: emitted once, on the effect's first
// painted frame, then living out their own lives.
class ParticleSystem {
public:
    ParticleSystem(VfxParticleConfig config, std::vector<ArgbColor> colors, double delay);

    // Emits the particles around `origin`; later calls do nothing. A particle
    // born without life is dropped at once.
    void initialize(QPointF origin, double effectStartSeconds, RandomSource& random);
    // Moves the born particles by `dt` seconds and drops the dead.
    void update(double now, double dt);

    const VfxParticleConfig& config() const { return config_; }
    const std::vector<Particle>& particles() const { return particles_; }
    bool initialized() const { return initialized_; }

private:
    VfxParticleConfig config_;
    std::vector<ArgbColor> colors_;
    double delay_;
    std::vector<Particle> particles_;
    bool initialized_ = false;
};

// One playing effect as the renderer sees it.
struct EffectState {
    VfxInstance instance;  // with screen positions
    std::vector<ParticleSystem> particleSystems;
};

// Draws one frame of the given effects. Made anew for every frame; the frame
// step comes from `lastPaintTime`, which it moves to `currentTime`.
class VfxPainter {
public:
    VfxPainter(std::vector<EffectState*> effects, double currentTime, double& lastPaintTime, RandomSource& random);
    void paint(QPainter& painter);

    // Where a projectile layer is at progress p.
    static QPointF projectilePosition(const VfxLayer& layer, double p, const std::optional<QPointF>& source,
                                      const std::optional<QPointF>& target);
    // The symbol and colour of a card suit, any letter case; "?" in grey otherwise.
    static std::pair<QString, ArgbColor> suitInfo(const std::string& suit);

private:
    void paintEffect(QPainter& painter, EffectState& state, double dt);
    void paintLayer(QPainter& painter, const VfxLayer& layer, QPointF position, double p, double t);
    void paintProjectile(QPainter& painter, const VfxLayer& layer, QPointF position, double t, const QColor& base);
    void paintImpact(QPainter& painter, const VfxLayer& layer, QPointF position, double p);
    void paintAura(QPainter& painter, const VfxLayer& layer, QPointF position, double t);
    void paintBeam(QPainter& painter, const VfxLayer& layer, QPointF source, QPointF target, double p);
    void paintSuitOverlay(QPainter& painter, QPointF position, const std::string& suit, double e, double duration);
    void paintParticles(QPainter& painter, const ParticleSystem& system);

    std::vector<EffectState*> effects_;
    double currentTime_;
    double& lastPaintTime_;
    RandomSource& random_;
};

// The layer of visual effects over the board. It follows the streams of the
// controller it was built with: effects are tracked from their start to their
// end event, a screen reaction with a flash lays a fading colour over the
// whole area, counted in frames of 0.016 s. Pointer input passes through.
class VfxRenderer : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFrameStep = 0.016;

    // The controller and clock must outlive the renderer; `random` drives the
    // particles (a randomly seeded source when null).
    VfxRenderer(VfxController& controller, CellToScreen tileToScreen, QSizeF tileSize,
                const Clock& clock = Clock::system(), std::unique_ptr<RandomSource> random = nullptr,
                QWidget* parent = nullptr);

    // Draws what the layer shows now: the effects (only when any is tracked),
    // then the flash over `area` (the layer's whole area; by default the
    // painter's window).
    void paintLayer(QPainter& painter, std::optional<QRectF> area = std::nullopt);
    // One frame tick: counts the active screen reaction's time and drops it
    // once its flash and shake are over.
    void advanceFrame();
    // The board's new cell size after a resize; effects place and size
    // themselves by it from the next frame on.
    void setTileSize(QSizeF tileSize);
    QSizeF tileSize() const { return tileSize_; }

    const OrderedMap<std::string, EffectState>& effects() const { return effects_; }
    const std::optional<VfxScreenConfig>& screenEffect() const { return screenEffect_; }
    double screenEffectTime() const { return screenEffectTime_; }
    // The current opacity of the flash box; nullopt when no flash is shown.
    std::optional<double> flashOpacity() const;
    double lastPaintTime() const { return lastPaintTime_; }
    bool isTicking() const { return ticker_.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onEffectStarted(const VfxInstance& instance);
    void onEffectEnded(const std::string& id);
    void onScreenEffect(const VfxScreenConfig& config);
    void onFrame();
    void refreshTicker();
    QPointF tileCentre(const Position& cell) const;

    VfxController& controller_;
    CellToScreen tileToScreen_;
    QSizeF tileSize_;
    const Clock& clock_;
    std::unique_ptr<RandomSource> random_;
    OrderedMap<std::string, EffectState> effects_;
    std::optional<VfxScreenConfig> screenEffect_;
    double screenEffectTime_ = 0;
    // The previous paint of this renderer; 0 before the first.
    double lastPaintTime_ = 0;
    FrameTicker ticker_;
    Subscription startedSub_;
    Subscription endedSub_;
    Subscription screenSub_;
};

}  // namespace veyra
