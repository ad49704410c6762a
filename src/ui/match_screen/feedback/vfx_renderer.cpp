/*
 * Plays timed visual effects over the board: projectiles, beams, bursts, auras, particles, suit
 * symbols and flashes. The widget turns controller events into state per effect, and a ticker asks
 * for repaints while an effect or a screen effect exists. Each repaint builds a short-lived
 * painter over pointers to that state. Painting therefore changes state: particles advance inside
 * it, by the time since the previous paint, which the widget keeps between frames. The flash runs
 * on its own count of ticks and is drawn last.
 */
#include "ui/match_screen/feedback/vfx_renderer.h"

#include <QPaintEvent>
#include <QRadialGradient>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "ui/kit/paint/picture_cache.h"

namespace veyra {

namespace {

constexpr double kPi = std::numbers::pi;
// Step in seconds for the first paint, when there is no earlier paint to measure from; roughly one
// frame at 60 Hz.
constexpr double kFirstFrameStep = 0.016;
// Longest step particles may move in one paint, so a stall does not fling them across the board.
constexpr double kMaxFrameStep = 0.1;

double radians(double degrees) { return degrees * kPi / 180.0; }

// A uniform random number in -a..a.
double spread(RandomSource& random, double a) { return (random.nextDouble() * 2.0 - 1.0) * a; }

// Evenly spaced stops over the colours, each at the given opacity.
QGradientStops evenStops(const std::vector<ArgbColor>& colors, double opacity) {
    QGradientStops stops;
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Three colours land at 0, 0.5 and 1. A lone colour would give 0 / 0 here, so it takes 0
        // and is repeated at 1 below; an empty list yields no stops.
        const double stop = n == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(n - 1);
        stops.append({stop, argbAtOpacity(colors[i], opacity)});
    }
    if (n == 1) stops.append({1.0, argbAtOpacity(colors[0], opacity)});
    return stops;
}

void strokeCircle(QPainter& painter, QPointF centre, double radius, double width, const QColor& color) {
    blur::drawRing(painter, centre, radius, width, 0, color);
}

}  // namespace

// Maps progress 0..1 to eased progress that starts at 0 and ends at 1. On the way elastic dips
// below 0 and back rises above 1, so callers that scale a radius or a position by the result must
// cope with values outside the range.
double applyEasing(VfxEasing easing, double x) {
    switch (easing) {
    case VfxEasing::linear: return x;
    case VfxEasing::easeIn: return x * x;
    case VfxEasing::easeOut: return 1 - (1 - x) * (1 - x);
    case VfxEasing::easeInOut: return x < 0.5 ? 2 * x * x : 1 - std::pow(2 - 2 * x, 2) / 2;
    case VfxEasing::bounce: {
        constexpr double n = 7.5625;
        constexpr double d = 2.75;
        if (x < 1 / d) return n * x * x;
        if (x < 2 / d) return n * std::pow(x - 1.5 / d, 2) + 0.75;
        if (x < 2.5 / d) return n * std::pow(x - 2.25 / d, 2) + 0.9375;
        return n * std::pow(x - 2.625 / d, 2) + 0.984375;
    }
    case VfxEasing::elastic:
        // The formula gives about -0.0005 at x = 0, so both ends are pinned to land exactly.
        if (x == 0) return 0;
        if (x == 1) return 1;
        return -std::pow(2.0, 10 * x - 10) * std::sin((10 * x - 10.75) * 2 * kPi / 3);
    case VfxEasing::back: return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2);
    }
    return x;
}

// ---------------------------------------------------------------------------
// Particles

ParticleSystem::ParticleSystem(VfxParticleConfig config, std::vector<ArgbColor> colors, double delay)
    : config_(std::move(config)), colors_(std::move(colors)), delay_(delay) {}

// Creates the particles on the first call and returns at once on later ones, which lets
// paintEffect call it every frame. The random draws come in a fixed order; a source that repeats
// its sequence gives the same burst only while that order stays.
void ParticleSystem::initialize(QPointF origin, double effectStartSeconds, RandomSource& random) {
    if (initialized_) return;
    initialized_ = true;
    const auto& c = config_;
    const std::int64_t count = std::max<std::int64_t>(0, c.count);
    particles_.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        Particle particle;
        particle.position = origin;
        if (c.emitShape == VfxShape::circle || c.emitShape == VfxShape::ring) {
            const double angle = random.nextDouble() * 2 * kPi;
            // The distance is uniform along the radius, not over the area, so a circle is denser
            // near its centre. A ring uses the full radius, and other shapes start at the origin.
            const double distance =
                c.emitShape == VfxShape::circle ? random.nextDouble() * c.emitRadius : c.emitRadius;
            particle.position += QPointF(std::cos(angle), std::sin(angle)) * distance;
        }
        // emitSpread is the full width of the cone: angle 90 with spread 60 gives directions from
        // 60 to 120 degrees.
        const double direction = radians(c.emitAngle + spread(random, c.emitSpread / 2));
        const double speed = c.speed + spread(random, c.speedVariance);
        particle.velocity = QPointF(std::cos(direction), std::sin(direction)) * speed;
        particle.maxLife = particle.life = c.lifetime + spread(random, c.lifetimeVariance);
        particle.baseSize = particle.size = c.size + spread(random, c.sizeVariance);
        particle.color = colors_.empty()
                             ? QColor(Qt::white)
                             : argbColor(colors_[static_cast<std::size_t>(
                                   random.nextInt(static_cast<std::int64_t>(colors_.size())))]);
        particle.rotation = random.nextDouble() * 360.0;
        particle.rotationSpeed = c.rotation + spread(random, c.rotationVariance);
        // Births are scattered over a tenth of a second after the layer's delay, so the particles
        // do not all set off in the same frame.
        particle.birthTime = effectStartSeconds + delay_ + random.nextDouble() * 0.1;
        particle.opacity = 1;
        // A particle without life would divide by zero later; it is gone at once.
        if (particle.maxLife > 0) particles_.push_back(particle);
    }
}

// Advances the particles already born. Age is read from the clock while movement is summed from
// dt, so after a three-second stall a particle has aged three seconds but moved by no more than
// the 0.1 second step.
void ParticleSystem::update(double now, double dt) {
    const auto& c = config_;
    for (Particle& p : particles_) {
        if (now < p.birthTime) continue;
        const double age = now - p.birthTime;
        p.life = age > p.maxLife ? 0.0 : p.maxLife - age;
        p.velocity.setX(p.velocity.x() * (1 - c.drag * dt));
        p.velocity.setY(p.velocity.y() + c.gravity * dt);
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        const double g = age / p.maxLife;
        // sizeOverLife is the factor reached at the end of life: base 10 and factor 0.5 give 7.5
        // halfway.
        p.size = p.baseSize * (1 + (c.sizeOverLife - 1) * g);
        double opacity = 1;
        // Fades are fractions of life: with fadeIn 0.2, opacity is 0.5 at g = 0.1. A fadeIn of 0
        // is never divided by, as g is not below 0.
        if (g < c.fadeIn) opacity = g / c.fadeIn;
        else if (g > 1 - c.fadeOut) opacity = (1 - g) / c.fadeOut;
        p.opacity = clampOr(opacity, 0, 1, 0);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.life <= 0; });
}

// ---------------------------------------------------------------------------
// Painter

VfxPainter::VfxPainter(std::vector<EffectState*> effects, double currentTime, double& lastPaintTime,
                       RandomSource& random)
    : effects_(std::move(effects)), currentTime_(currentTime), lastPaintTime_(lastPaintTime), random_(random) {}

// One dt serves all effects in this paint. lastPaintTime_ refers to the caller's variable, so the
// value written here is the start of the next step; a second paint at the same clock time gets a
// dt of 0 and leaves particles where they are.
void VfxPainter::paint(QPainter& painter) {
    const double dt =
        lastPaintTime_ > 0 ? clampOr(currentTime_ - lastPaintTime_, 0, kMaxFrameStep, 0) : kFirstFrameStep;
    lastPaintTime_ = currentTime_;
    painter.setRenderHint(QPainter::Antialiasing);
    for (EffectState* state : effects_) paintEffect(painter, *state, dt);
}

QPointF VfxPainter::projectilePosition(const VfxLayer& layer, double p, const std::optional<QPointF>& source,
                                       const std::optional<QPointF>& target) {
    if (!source || !target) return target ? *target : source ? *source : QPointF(0, 0);
    const double k = applyEasing(layer.easing, p);
    QPointF position = *source + (*target - *source) * k;
    // Screen y grows downwards, so subtracting lifts the path. The ends stay put because the sine
    // is 0 there; an arc of 40 is 40 higher at k = 0.5.
    if (layer.projectileArc && *layer.projectileArc > 0)
        position.setY(position.y() - *layer.projectileArc * std::sin(k * kPi));
    return position;
}

std::pair<QString, ArgbColor> VfxPainter::suitInfo(const std::string& suit) {
    std::string lower = suit;
    // tolower() is undefined for most negative values, which a plain char may hold, hence the
    // cast.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower == "diamonds") return {QStringLiteral("\u2666"), 0xFFE53935};
    if (lower == "hearts") return {QStringLiteral("\u2665"), 0xFFE91E63};
    if (lower == "clubs") return {QStringLiteral("\u2663"), 0xFF1E88E5};
    if (lower == "spades") return {QStringLiteral("\u2660"), 0xFF7E57C2};
    return {QStringLiteral("?"), 0xFF9E9E9E};
}

// Draws one effect at its elapsed time: layers first, then particles, then the suit symbol, so
// later ones lie on top. Particle systems are stepped outside the layer loop, which lets them go
// on after the layer that brought them has ended.
void VfxPainter::paintEffect(QPainter& painter, EffectState& state, double dt) {
    const VfxInstance& instance = state.instance;
    if (!instance.definition) return;
    const double e = instance.elapsed();
    const auto& S = instance.sourceScreenPos;
    const auto& T = instance.targetScreenPos;
    const std::optional<QPointF> P = T ? T : S;

    for (const VfxLayer& layer : instance.definition->layers) {
        if (e < layer.delay) continue;
        const double t = e - layer.delay;
        if (t > layer.duration && !layer.loop) continue;
        double p;
        if (layer.loop) {
            // A looping layer without a positive duration has no progress to show.
            if (!(layer.duration > 0)) continue;
            // A duration of 2 at t = 5 leaves remainder 1, so p is 0.5. t itself is not wrapped
            // and goes on growing across loops.
            p = std::fmod(t, layer.duration) / layer.duration;
        } else {
            p = clampOr(t / layer.duration, 0, 1, 1);
        }
        switch (layer.category) {
        case VfxCategory::projectile: paintLayer(painter, layer, projectilePosition(layer, p, S, T), p, t); break;
        case VfxCategory::beam:
            if (S && T) paintBeam(painter, layer, *S, *T, p);
            break;
        case VfxCategory::impact:
        case VfxCategory::aura:
        case VfxCategory::trail:
        case VfxCategory::screen:
            if (P) paintLayer(painter, layer, *P, p, t);
            break;
        }
    }

    if (P) {
        // Two divisions by 1000 bring startTime to the seconds of currentTime_, the scale birth
        // times are compared on: 2500000 becomes 2.5.
        const double start = static_cast<double>(instance.startTime / 1000) / 1000.0;
        for (ParticleSystem& system : state.particleSystems) {
            system.initialize(*P, start, random_);
            system.update(currentTime_, dt);
            paintParticles(painter, system);
        }
        if (instance.suit)
            paintSuitOverlay(painter, *P, *instance.suit, e, instance.definition->calculatedDuration());
    }
}

// Sets the blend mode and picks the drawing for one layer. The save and restore are required:
// projectile and aura shift the painter's origin without undoing it, and the next layer expects
// the old one.
void VfxPainter::paintLayer(QPainter& painter, const VfxLayer& layer, QPointF position, double p, double t) {
    const QColor base = argbAtOpacity(layer.primaryColor(), layer.opacity * (1 - 0.5 * p));
    painter.save();
    painter.setCompositionMode(compositionFor(layer.blend));
    switch (layer.category) {
    case VfxCategory::projectile: paintProjectile(painter, layer, position, t, base); break;
    case VfxCategory::impact: paintImpact(painter, layer, position, p); break;
    case VfxCategory::aura: paintAura(painter, layer, position, t); break;
    default: sprite::drawDisc(painter, position, layer.scale * 10, base); break;
    }
    painter.restore();
}

void VfxPainter::paintProjectile(QPainter& painter, const VfxLayer& layer, QPointF position, double t,
                                 const QColor& /*base*/) {
    // The layer's turn (rotation + t x projectileRotation) spins a disc about
    // its own centre, which shows no change: it is left out of the drawing.
    (void)t;
    painter.translate(position);
    const double R = layer.scale * 12;
    if (!(R > 0)) return;
    sprite::drawGradientDisc(painter, QPointF(0, 0), R, evenStops(layer.gradientColors(), layer.opacity));
    sprite::drawDisc(painter, QPointF(0, 0), 0.3 * R, atOpacity(Qt::white, 0.8 * layer.opacity));
}

void VfxPainter::paintImpact(QPainter& painter, const VfxLayer& layer, QPointF position, double p) {
    double r = layer.impactRadius.value_or(30) * layer.scale;
    // A growing impact has radius 0 at p = 0 and may go below 0 with elastic easing; the check
    // below skips those moments.
    if (layer.impactGrow.value_or(false)) r *= applyEasing(layer.easing, p);
    if (!(r > 0)) return;
    const double a = layer.opacity * (1 - p);
    sprite::drawGradientDisc(painter, position, r, evenStops(layer.gradientColors(), a));
    strokeCircle(painter, position, 0.8 * r, (1 - p) * 3, argbAtOpacity(layer.primaryColor(), 0.7 * a));
}

void VfxPainter::paintAura(QPainter& painter, const VfxLayer& layer, QPointF position, double t) {
    double r = layer.auraRadius.value_or(25) * layer.scale;
    // auraPulse is in cycles per second and the swing is 15 percent either way, so radius 40 runs
    // from 34 to 46. As t does not wrap, a looping aura pulses on without a jump.
    if (layer.auraPulse && *layer.auraPulse > 0) r *= 1 + 0.15 * std::sin(*layer.auraPulse * t * 2 * kPi);
    if (!(r > 0)) return;
    // Turning by t x auraRotation spins a round shape about its centre, which
    // shows no change: it is left out of the drawing.
    painter.translate(position);
    sprite::drawGradientDisc(painter, QPointF(0, 0), r,
                             {{0, argbAtOpacity(layer.primaryColor(), 0.6 * layer.opacity)},
                              {0.5, argbAtOpacity(layer.primaryColor(), 0.3 * layer.opacity)},
                              {1, argbAtOpacity(layer.primaryColor(), 0)}});
    strokeCircle(painter, QPointF(0, 0), 0.7 * r, 2, argbAtOpacity(layer.primaryColor(), 0.5 * layer.opacity));
}

void VfxPainter::paintBeam(QPainter& painter, const VfxLayer& layer, QPointF source, QPointF target, double p) {
    const double a = layer.opacity * (1 - 0.3 * p);
    const double scale = layer.scale;
    if (!(scale > 0) || !(a > 0)) return;
    // The three lines all scale with a, and a beam's ends stay put while it
    // plays: one picture per beam, drawn at opacity a. Long wide strokes are
    // the costliest thing to rasterise on every frame.
    const QRectF bounds = QRectF(source, target).normalized().adjusted(-6 * scale - 2, -6 * scale - 2, 6 * scale + 2,
                                                                        6 * scale + 2);
    // The bounds reach 6 x scale beyond the ends, half of the widest stroke below, plus 2 to
    // spare, so the round caps are not cut off. That 6 has to follow the 12 used for the line.
    const QPointF centre = bounds.center();
    const QSize size(static_cast<int>(std::ceil(bounds.width())) + 2, static_cast<int>(std::ceil(bounds.height())) + 2);
    // The name has to carry whatever changes the pixels: ends, scale, colour and blend. Opacity a
    // is left out because it is handed over separately, so a fading beam keeps one name
    // throughout.
    QByteArray name("beam-");
    for (double v : {source.x(), source.y(), target.x(), target.y(), scale})
        name += QByteArray::number(v) + ',';
    name += QByteArray::number(layer.primaryColor(), 16);
    const QPointF from = source - centre;
    const QPointF to = target - centre;
    const ArgbColor color = layer.primaryColor();
    const bool additive = layer.blend == VfxBlend::additive;
    painter.save();
    painter.setCompositionMode(additive ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
    sprite::drawCachedPicture(
        painter, centre, name + (additive ? "+" : ""), size,
        [&](QPainter& q) {
            q.setCompositionMode(additive ? QPainter::CompositionMode_Plus : QPainter::CompositionMode_SourceOver);
            auto line = [&](double width, const QColor& c) {
                q.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
                q.drawLine(from, to);
            };
            line(6 * scale, argbAtOpacity(color, 1));
            line(12 * scale, argbAtOpacity(color, 0.3));
            line(2 * scale, atOpacity(Qt::white, 0.8));
        },
        a);
    painter.restore();
}

void VfxPainter::paintSuitOverlay(QPainter& painter, QPointF position, const std::string& suit, double e,
                                  double duration) {
    const double q = clampOr(e / duration, 0, 1, 1);
    double d;
    double s;
    double o;
    // Three phases: rise in, hold, float away. At q = 0.125, halfway through the first, the symbol
    // is 12.5 below its resting place at scale 0.85 and opacity 0.425; in the last quarter it
    // drifts 20 up while growing to 1.4.
    if (q < 0.25) {
        const double u = q / 0.25;
        d = (1 - u) * 25;
        s = 0.7 + 0.3 * u;
        o = 0.85 * u;
    } else if (q < 0.75) {
        d = 0;
        s = 1;
        o = 0.85;
    } else {
        const double u = (q - 0.75) / 0.25;
        d = -20 * u;
        s = 1 + 0.4 * u;
        o = 0.85 * (1 - u);
    }
    if (o <= 0.01) return;
    const auto [symbol, color] = suitInfo(suit);
    painter.save();
    painter.translate(position + QPointF(0, d - 15));
    painter.scale(s, s);
    // The symbol and its three shadows all fade with o: one picture per suit.
    sprite::drawCachedPicture(
        painter, QPointF(0, 0), QByteArray("suit-") + symbol.toUtf8() + QByteArray::number(color, 16), QSize(200, 180),
        [symbol = symbol, color = color](QPainter& q) {
            static const QFont font = kitFont(KitFamily::sans, 42, 900);
            // The 100 x 80 box leaves 50 on each side of the 200 x 180 picture for the shadows to
            // spread into; a much wider blur needs a larger picture.
            const QRectF box(-50, -40, 100, 80);
            const int flags = Qt::AlignCenter;
            blur::drawText(q, box, flags, symbol, font, sigmaForBlurRadius(16), argbAtOpacity(color, 0.8));
            blur::drawText(q, box, flags, symbol, font, sigmaForBlurRadius(24), argbAtOpacity(color, 0.6));
            blur::drawText(q, box, flags, symbol, font, sigmaForBlurRadius(6), atOpacity(Qt::white, 0.5));
            q.setFont(font);
            q.setPen(argbColor(color));
            q.drawText(box, flags, symbol);
        },
        o);
    painter.restore();
}

void VfxPainter::paintParticles(QPainter& painter, const ParticleSystem& system) {
    for (const Particle& particle : system.particles()) {
        if (particle.life <= 0 || !(particle.size > 0)) continue;
        const QColor color = atOpacity(particle.color, particle.opacity);
        QColor clear = color;
        clear.setAlpha(0);
        // A particle is round: its rotation is tracked but shows no change.
        sprite::drawGradientDisc(painter, particle.position, particle.size, {{0, color}, {1, clear}});
    }
}

// ---------------------------------------------------------------------------
// Renderer

VfxRenderer::VfxRenderer(VfxController& controller, CellToScreen tileToScreen, QSizeF tileSize, const Clock& clock,
                         std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      tileToScreen_(std::move(tileToScreen)),
      tileSize_(tileSize),
      clock_(clock),
      random_(random ? std::move(random) : std::make_unique<RandomSource>()),
      ticker_([this] { onFrame(); }, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The callbacks hold a bare this, so these subscriptions must not outlive the widget.
    startedSub_ = controller_.onEffectStarted().subscribe([this](const VfxInstance& i) { onEffectStarted(i); });
    endedSub_ = controller_.onEffectEnded().subscribe([this](const std::string& id) { onEffectEnded(id); });
    screenSub_ = controller_.onScreenEffect().subscribe([this](const VfxScreenConfig& c) { onScreenEffect(c); });
}

// Takes tileToScreen_ as giving a cell's top-left corner: with 64 x 64 tiles, (128, 64) becomes
// (160, 96).
QPointF VfxRenderer::tileCentre(const Position& cell) const {
    return tileToScreen_(cell.row, cell.col) + QPointF(tileSize_.width() / 2, tileSize_.height() / 2);
}

void VfxRenderer::onEffectStarted(const VfxInstance& instance) {
    std::optional<QPointF> source;
    if (instance.sourcePosition) source = tileCentre(*instance.sourcePosition);
    EffectState state{instance.withScreenPositions(source, tileCentre(instance.targetPosition)), {}};
    if (instance.definition) {
        for (const VfxLayer& layer : instance.definition->layers)
            if (layer.particles) state.particleSystems.emplace_back(*layer.particles, layer.gradientColors(), layer.delay);
    }
    // An id that is already playing is replaced, and its particles start afresh.
    effects_.insert_or_assign(instance.id, std::move(state));
    refreshTicker();
    update();
}

void VfxRenderer::onEffectEnded(const std::string& id) {
    // Particles still alive go with the effect. The update() below is needed because the ticker
    // may just have stopped.
    effects_.erase(id);
    refreshTicker();
    update();
}

void VfxRenderer::onScreenEffect(const VfxScreenConfig& config) {
    screenEffect_ = config;
    screenEffectTime_ = 0;
    refreshTicker();
    update();
}

void VfxRenderer::setTileSize(QSizeF tileSize) {
    if (tileSize == tileSize_) return;
    tileSize_ = tileSize;
    update();
}

void VfxRenderer::advanceFrame() {
    if (!screenEffect_) return;
    // Time moves by a fixed step per tick, not by the clock. The effect lasts flash plus shake, so
    // with 0.2 and 0.3 it is dropped once past 0.5, although its flash has faded out at 0.2.
    screenEffectTime_ += kFrameStep;
    if (screenEffectTime_ > screenEffect_->flashDuration + screenEffect_->shakeDuration) {
        screenEffect_.reset();
        screenEffectTime_ = 0;
        refreshTicker();
    }
}

void VfxRenderer::onFrame() {
    advanceFrame();
    update();
}

// Must run after any change to whether effects_ or screenEffect_ holds something, or the widget
// would stand still with an effect to play or go on repainting for nothing.
void VfxRenderer::refreshTicker() { ticker_.setLive(!effects_.empty() || screenEffect_.has_value()); }

std::optional<double> VfxRenderer::flashOpacity() const {
    if (!screenEffect_ || !screenEffect_->flash) return std::nullopt;
    const double f = clampOr(screenEffectTime_ / screenEffect_->flashDuration, 0, 1, 1);
    return screenEffect_->flashIntensity * (1 - f);
}

void VfxRenderer::paintLayer(QPainter& painter, std::optional<QRectF> area) {
    if (!effects_.empty()) {
        // Pointers, not copies: the painter advances particles in place and they must persist to
        // the next frame. effects_ must not change while they are in use.
        std::vector<EffectState*> snapshot;
        snapshot.reserve(effects_.size());
        for (auto it = effects_.begin(); it != effects_.end(); ++it) snapshot.push_back(&it.value());
        painter.save();
        VfxPainter(std::move(snapshot), static_cast<double>(clock_.nowMillis()) / 1000.0, lastPaintTime_, *random_)
            .paint(painter);
        painter.restore();
    }
    // The flash goes over all effects; without an area it covers the painter's whole window. Once
    // it has faded to alpha 0 the fill is skipped, though the screen effect may still be running
    // out its shake time.
    if (const auto opacity = flashOpacity()) {
        const QColor color = argbAtOpacity(screenEffect_->flashColor.value_or(0xFFFFFFFFu), *opacity);
        if (color.alpha() > 0) fillRectInBands(painter, area ? *area : QRectF(painter.window()), color);
    }
}

void VfxRenderer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLayer(painter);
}

}  // namespace veyra
