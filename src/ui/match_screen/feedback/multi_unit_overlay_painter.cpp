#include "ui/match_screen/feedback/multi_unit_overlay_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "ui/match_screen/feedback/paint_support.h"

namespace veyra {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kOrange = 0xFFFF9800;
constexpr std::uint32_t kYellow = 0xFFFFEB3B;
constexpr std::uint32_t kCyan = 0xFF00D4FF;
constexpr std::uint32_t kDarkViolet = 0xFF2D0050;
constexpr std::uint32_t kNightViolet = 0xFF1A0033;
constexpr double kAbsorbSeconds = 0.8;
constexpr std::int64_t kMaxOrbs = 10;

double clamp01(double x) { return clampOr(x, 0, 1, 0); }

// The times are seconds since the epoch, so angles grow into the billions:
// reduce them to one turn before the trigonometry, which is then both exact
// and cheap.
// 2 pi x (rate x t), reduced to one turn.
double cycle(double rate, double t) { return 2 * kPi * std::fmod(rate * t, 1.0); }
// rate x t radians, reduced to one turn.
double radiansAt(double rate, double t) { return std::fmod(rate * t, 2 * kPi); }
// rate x t degrees as radians, reduced to one turn.
double degreesAt(double rate, double t) { return std::fmod(rate * t, 360.0) * kPi / 180; }

long alpha255(double x) { return std::lround(255.0 * x); }

// A cached picture's name written on the stack: the names of a frame's
// badges and shields are looked up every frame, and built as byte arrays
// they cost several allocations each. view() is valid while the name lives.
class PictureName {
public:
    PictureName& operator<<(std::string_view text) {
        const std::size_t n = std::min(text.size(), sizeof(bytes_) - size_);
        std::copy_n(text.data(), n, bytes_ + size_);
        size_ += n;
        return *this;
    }
    PictureName& operator<<(char c) { return *this << std::string_view(&c, 1); }
    // In decimal, or in lowercase hexadecimal for `hex`.
    PictureName& number(long long value, bool hex = false) {
        const auto end = std::to_chars(bytes_ + size_, bytes_ + sizeof(bytes_), value, hex ? 16 : 10).ptr;
        size_ = static_cast<std::size_t>(end - bytes_);
        return *this;
    }
    QByteArray view() const { return QByteArray::fromRawData(bytes_, static_cast<qsizetype>(size_)); }

private:
    char bytes_[96];
    std::size_t size_ = 0;
};

void disc(QPainter& painter, QPointF centre, double radius, const QColor& color) {
    sprite::drawDisc(painter, centre, radius, color);
}

void ring(QPainter& painter, QPointF centre, double radius, double width, const QColor& color) {
    blur::drawRing(painter, centre, radius, width, 0, color);
}

// Draws with additive blending, restoring the previous mode.
template <class Draw>
void additive(QPainter& painter, Draw draw) {
    const auto mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    draw();
    painter.setCompositionMode(mode);
}

// The badge arrow centred on `centre` (its tip 5 px above or below it).
void arrow(QPainter& painter, QPointF centre, bool up) {
    sprite::drawCachedShape(
        painter, centre, up ? QByteArrayLiteral("arrow-up") : QByteArrayLiteral("arrow-down"), QSize(16, 16),
        [up](QPainter& p) {
            const double s = up ? 1 : -1;
            p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tip(0, -5 * s);
            p.drawLine(tip, QPointF(-4, 1 * s));
            p.drawLine(tip, QPointF(4, 1 * s));
            p.drawLine(tip, QPointF(0, 5 * s));
        },
        atOpacity(Qt::white, 0.9));
}

// Text centred on a point, laid out left to right.
void centredText(QPainter& painter, QPointF at, const QString& text, const QFont& font, const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(at.x() - 30, at.y() - 15, 60, 30), Qt::AlignCenter, text);
}

}  // namespace

MultiUnitOverlayPainter::MultiUnitOverlayPainter(const Overlays& overlays, const ScreenPositions& screenPositions,
                                                 const GridPositions& gridPositions, double time, QSizeF tileSize)
    : overlays_(overlays),
      screenPositions_(screenPositions),
      gridPositions_(gridPositions),
      time_(time),
      tileSize_(tileSize) {}

double MultiUnitOverlayPainter::easeOutCubic(double x) { return 1 - std::pow(1 - x, 3); }

double MultiUnitOverlayPainter::easeOutBack(double x) {
    return 1 + 2.70158 * std::pow(x - 1, 3) + 1.70158 * std::pow(x - 1, 2);
}

void MultiUnitOverlayPainter::paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // Each overlay is drawn from its cell's corner. Only the transform is
    // put back after it, not the whole state: every part that changes the
    // blending or the opacity puts it back itself, and a pen is set before
    // each use. A saved state a piece cost more than some badges.
    const QTransform base = painter.transform();
    // A unit's overlays come one after another: its place is looked up once.
    const std::string* placedUnit = nullptr;
    auto screen = screenPositions_.end();
    for (auto it = overlays_.begin(); it != overlays_.end(); ++it) {
        const UnitOverlay& overlay = it->second;
        if (overlay.currentValue < 1) continue;
        if (!placedUnit || *placedUnit != overlay.unitId) {
            screen = screenPositions_.find(overlay.unitId);
            placedUnit = &overlay.unitId;
        }
        if (screen == screenPositions_.end()) continue;
        painter.setTransform(QTransform(base).translate(screen->second.x(), screen->second.y()));
        switch (overlay.type) {
        case UnitOverlayType::killStack: {
            const auto grid = gridPositions_.find(overlay.unitId);
            paintKillStackOverlay(painter, overlay,
                                  grid == gridPositions_.end() ? std::nullopt : std::optional<Position>(grid->second));
            break;
        }
        case UnitOverlayType::buff: paintBuffOverlay(painter, overlay); break;
        case UnitOverlayType::status: paintStatusOverlay(painter, overlay); break;
        case UnitOverlayType::shield: paintShieldOverlay(painter, overlay); break;
        case UnitOverlayType::reservedKind2:
        case UnitOverlayType::reservedKind4: break;
        }
    }
    painter.setTransform(base);
}

// ---------------------------------------------------------------------------
// Badges

void MultiUnitOverlayPainter::paintBuffOverlay(QPainter& painter, const UnitOverlay& overlay) const {
    const BuffDebuffOverlayConfig config = overlay.buffDebuffConfig.value_or(BuffDebuffOverlayConfig::buff());
    if (overlay.currentValue < 1) return;
    const double q = 0.9 + 0.1 * std::sin(cycle(config.pulseSpeed, time_));
    drawBadge(painter, QPointF(tileSize_.width() / 2, 12), true, overlay.effectiveColor(), overlay.currentValue, false, q);
}

void MultiUnitOverlayPainter::paintStatusOverlay(QPainter& painter, const UnitOverlay& overlay) const {
    if (!overlay.buffDebuffConfig || overlay.buffDebuffConfig->isBuff || overlay.currentValue < 1) return;
    const BuffDebuffOverlayConfig& config = *overlay.buffDebuffConfig;
    const double rate = config.hasDot ? 2.5 : config.pulseSpeed;
    const double q = 0.85 + 0.15 * std::sin(cycle(rate, time_));
    drawBadge(painter, QPointF(tileSize_.width() / 2 + 18, 12), false, overlay.effectiveColor(), overlay.currentValue,
              config.hasDot, q);
}

void MultiUnitOverlayPainter::drawBadge(QPainter& painter, QPointF centre, bool buff, std::uint32_t color,
                                        std::int64_t stacks, bool hasDot, double q) const {
    // The glow and disc (and the drop) pulse together at opacity q; the
    // arrow and the stack count stand over them at full strength. The whole
    // badge is one picture per look and pulse strength (to 1/255): one blit a
    // frame instead of four. Every part sits a whole number of pixels from
    // the centre and has even sides, so the picture lays down the pixels the
    // parts would, one over the other.
    const int level = static_cast<int>(std::lround(255 * std::clamp(std::isnan(q) ? 0.0 : q, 0.0, 1.0)));
    PictureName discName;
    (discName << (buff ? "buff-" : "status-")).number(color, true);
    const int discSide = buff ? 68 : 80;
    const QSize badge = stacks > 1 ? miniBadgeSize(stacks) : QSize();
    const int side = std::max(discSide, 2 * (10 + badge.width() / 2) + 2);
    PictureName name = discName;
    (name << '-').number(stacks) << (hasDot ? "-dot-" : "-");
    name.number(level);
    sprite::drawCachedPicture(
        painter, centre, name.view(), QSize(side, side),
        [&](QPainter& p) {
            sprite::drawCachedPicture(
                p, QPointF(0, 0), discName.view(), QSize(discSide, discSide),
                [&](QPainter& d) {
                    if (buff) {
                        blur::drawDisc(d, QPointF(0, 0), 12, 8, argbAtOpacity(color, 0.3));
                        disc(d, QPointF(0, 0), 10, argbAtOpacity(color, 0.6));
                    } else {
                        blur::drawDisc(d, QPointF(0, 0), 13, 10, argbAtOpacity(color, 0.35));
                        disc(d, QPointF(0, 0), 10, argbAtOpacity(color, 0.65));
                    }
                },
                level / 255.0);
            arrow(p, QPointF(0, 0), buff);
            if (hasDot) drawDotIndicator(p, QPointF(-12, -8), level / 255.0);
            if (stacks > 1) drawMiniStackBadge(p, QPointF(10, 6), stacks, argbColor(color));
        },
        1.0);
}

QSize MultiUnitOverlayPainter::miniBadgeSize(std::int64_t stacks) {
    // Measuring text costs more than drawing a badge: sizes are kept per count.
    static QHash<std::int64_t, QSize> sizes;
    QSize size = sizes.value(stacks);
    if (size.isEmpty()) {
        const QFontMetricsF metrics(miniBadgeFont());
        auto evenAbove = [](double x) { return 2 * static_cast<int>(std::ceil(x / 2)); };
        size = QSize(evenAbove(std::max(10.0, metrics.horizontalAdvance(QStringLiteral("x%1").arg(stacks))) + 4),
                     evenAbove(std::max(14.0, metrics.height()) + 4));
        if (sizes.size() >= 64) sizes.clear();
        sizes.insert(stacks, size);
    }
    return size;
}

const QFont& MultiUnitOverlayPainter::miniBadgeFont() {
    static const QFont font = kitFont(KitFamily::sans, 7, 700);
    return font;
}

void MultiUnitOverlayPainter::drawMiniStackBadge(QPainter& painter, QPointF at, std::int64_t stacks,
                                                 const QColor& color) const {
    // A badge never changes for its colour and count: one picture each, just
    // large enough for the pill and the text (even sides, so the picture's
    // centre stays on a pixel corner and the text on the same pixels).
    const QString text = QStringLiteral("x%1").arg(stacks);
    sprite::drawCachedPicture(
        painter, at, QByteArray("mini-") + QByteArray::number(color.rgba(), 16) + '-' + QByteArray::number(stacks),
        miniBadgeSize(stacks),
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(atOpacity(color, 0.85));
            p.drawRoundedRect(QRectF(-5, -7, 10, 14), 5, 5);
            centredText(p, QPointF(0, 0), text, miniBadgeFont(), Qt::white);
        },
        1.0);
}

void MultiUnitOverlayPainter::drawDotIndicator(QPainter& painter, QPointF at, double q) const {
    // The drop and its glow both scale with q.
    sprite::drawCachedPicture(
        painter, at, QByteArrayLiteral("dot-marker"), QSize(16, 16),
        [](QPainter& p) {
            QPainterPath drop(QPointF(0, -4));
            drop.quadTo(QPointF(4, -1), QPointF(3, 3));
            drop.quadTo(QPointF(1, 2), QPointF(0, 4));
            drop.quadTo(QPointF(-1, 2), QPointF(-3, 3));
            drop.quadTo(QPointF(-4, -1), QPointF(0, -4));
            drop.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(argbAtOpacity(kOrange, 0.9));
            p.drawPath(drop);
            blur::drawDisc(p, QPointF(0, 0), 2, 2, argbAtOpacity(kYellow, 0.6));
        },
        q);
}

// ---------------------------------------------------------------------------
// Kill stacks

void MultiUnitOverlayPainter::paintKillStackOverlay(QPainter& painter, const UnitOverlay& overlay,
                                                    const std::optional<Position>& cell) const {
    const KillStackOverlayConfig& config =
        overlay.killStackConfig ? *overlay.killStackConfig : KillStackOverlayConfig::defaultPreset();
    const std::int64_t n = std::clamp<std::int64_t>(overlay.currentValue, 0, kMaxOrbs);
    if (n == 0) return;
    const QPointF centre(tileSize_.width() / 2, tileSize_.height() / 2);
    const double pulse = 0.85 + 0.15 * std::sin(cycle(1.5, time_));
    const QColor color = argbColor(overlay.effectiveColor());
    const double nowMillis = std::round(time_ * 1000.0);
    const double age = (nowMillis - static_cast<double>(overlay.lastUpdated / 1000)) / 1000.0;
    const bool absorbing = age < kAbsorbSeconds;

    std::optional<double> direction;
    if (overlay.sourceRow && overlay.sourceCol && cell) {
        const auto dr = static_cast<double>(*overlay.sourceRow - cell->row);
        const auto dc = static_cast<double>(*overlay.sourceCol - cell->col);
        if (dr != 0 || dc != 0) direction = std::atan2(dr, dc);
    }
    if (absorbing) drawSoulAbsorption(painter, centre, color, direction, age);
    for (std::int64_t i = 0; i < n; ++i) {
        const double spawn = (absorbing && i == n - 1) ? clamp01(age / kAbsorbSeconds) : 1.0;
        drawChargeOrb(painter, centre, static_cast<int>(i), static_cast<int>(n), spawn, pulse, color, config);
    }
    if (n >= 5) drawStackCountBadge(painter, centre, n, color, config);
}

void MultiUnitOverlayPainter::drawChargeOrb(QPainter& painter, QPointF centre, int index, int count, double spawn,
                                            double pulse, const QColor& color,
                                            const KillStackOverlayConfig& config) const {
    const double theta = 2 * kPi * index / count - kPi / 2 + degreesAt(config.rotationSpeed, time_);
    double distance = config.orbitRadius * pulse;
    if (spawn < 1) distance *= easeOutBack(spawn);
    const QPointF orb = centre + distance * QPointF(std::cos(theta), std::sin(theta));
    double k = 1;
    double g = 1;
    double m = 1;
    if (spawn < 0.2) {
        const double u = spawn / 0.2;
        k = 2.5 - u;
        g = 3 - 1.5 * u;
        m = 0.5 + 0.5 * u;
    } else if (spawn < 1) {
        const double u = (spawn - 0.2) / 0.8;
        k = 1.5 - 0.5 * easeOutCubic(u);
        g = 1.5 - 0.5 * u;
    }
    const double r = config.orbSize * pulse * k;
    if (r < 0.5 || m < 0.1) return;
    if (spawn > 0.05 && spawn < 0.5) drawSpawnTrail(painter, centre, orb, spawn, color);

    const double glowRadius = 2.5 * r * g;
    additive(painter, [&] {
        sprite::drawGradientDisc(painter, orb, glowRadius,
                                 {{0, atOpacity(color, config.glowIntensity * 0.5 * m * g)},
                                  {0.5, atOpacity(color, config.glowIntensity * 0.2 * m * g)},
                                  {1, atOpacity(color, 0)}});
    });
    sprite::drawGradientDisc(painter, orb, r,
                             {{0, atOpacity(Qt::white, 0.85 * m)}, {0.35, atOpacity(color, 0.9 * m)},
                              {1, atOpacity(color, 0.5 * m)}});

    const double f = spawn < 0.3 ? 2.0 : 1.0;
    additive(painter, [&] { disc(painter, orb, 0.3 * r, atOpacity(Qt::white, clamp01(0.7 * pulse * m * f))); });
}

void MultiUnitOverlayPainter::drawSpawnTrail(QPainter& painter, QPointF from, QPointF to, double spawn,
                                             const QColor& color) const {
    const double e = std::clamp(1 - 2 * spawn, 0.0, 0.6);
    if (e == 0) return;
    // Along the line from the unit's centre to the orb.
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, atOpacity(color, 0));
    gradient.setColorAt(0.6, atOpacity(color, e));
    gradient.setColorAt(1, atOpacity(Qt::white, 0.8 * e));
    const double width = 3 * (1 - spawn);
    if (!(width > 0)) return;
    additive(painter, [&] {
        painter.setPen(QPen(QBrush(gradient), width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
    });
}

void MultiUnitOverlayPainter::drawStackCountBadge(QPainter& painter, QPointF centre, std::int64_t count,
                                                  const QColor& color, const KillStackOverlayConfig& config) const {
    const QPointF badge(centre.x(), centre.y() + config.orbitRadius + 12);
    const QString text = QStringLiteral("x%1").arg(count);
    sprite::drawCachedPicture(
        painter, badge, QByteArray("count-") + QByteArray::number(color.rgba(), 16) + '-' + QByteArray::number(count),
        QSize(72, 44),
        [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(atOpacity(color, 0.8));
            p.drawRoundedRect(QRectF(-6, -8, 12, 16), 4, 4);
            static const QFont font = kitFont(KitFamily::sans, 9, 700);
            blur::drawText(p, QRectF(-30, -15, 60, 30), Qt::AlignCenter, text, font, sigmaForBlurRadius(4), color);
            centredText(p, QPointF(0, 0), text, font, Qt::white);
        },
        1.0);
}

void MultiUnitOverlayPainter::drawSoulAbsorption(QPainter& painter, QPointF centre, const QColor& color,
                                                 std::optional<double> direction, double age) const {
    const double q = clamp01(age / kAbsorbSeconds);
    const double z = tileSize_.width() / 50;
    const double delta = direction.value_or(-3 * kPi / 4);
    if (q < 0.7) drawConvergingWisps(painter, centre, color, delta, q / 0.7, z);
    if (q > 0.3 && q < 0.8) drawImplosionRings(painter, centre, color, clamp01((q - 0.3) / 0.5), z);
    if (q > 0.5) drawAbsorptionCore(painter, centre, color, clamp01((q - 0.5) / 0.5), z);
    drawAmbientParticles(painter, centre, q, z);
}

void MultiUnitOverlayPainter::drawConvergingWisps(QPainter& painter, QPointF centre, const QColor& color,
                                                  double direction, double u, double z) const {
    const double e = clamp01(0.7 - 0.3 * u);
    const double f = (3 + 6 * u) * z;
    QColor body = lerpColor(color, argbColor(kNightViolet), 0.5);
    body.setAlpha(static_cast<int>(std::clamp(alpha255(e), 0L, 255L)));
    QColor glow = color;
    glow.setAlpha(static_cast<int>(std::clamp(alpha255(0.3 * e), 0L, 255L)));
    for (int j = 0; j < 5; ++j) {
        const double angle = direction + 0.4 * (j - 2);
        const QPointF ray(std::cos(angle), std::sin(angle));
        const double distance = (80 + 15 * j) * z * (1 - u * u);
        const QPointF wisp = centre + distance * ray;
        blur::drawDisc(painter, wisp, 2 * f, 1.5 * f, glow);
        disc(painter, wisp, f, body);
        for (int k = 1; k <= 3; ++k)
            disc(painter, centre + (distance + 8 * k * z) * ray, (1 - 0.2 * k) * f,
                 withAlpha(kNightViolet, alpha255(0.5 * e * (1 - 0.3 * k))));
    }
}

void MultiUnitOverlayPainter::drawImplosionRings(QPainter& painter, QPointF centre, const QColor& color, double v,
                                                 double z) const {
    ring(painter, centre, 35 * z * (1 - v * v), 3 * z * (1 - 0.5 * v), argbAtOpacity(kDarkViolet, 0.6 * (1 - v)));
    if (v > 0.2) {
        const double v2 = clamp01((v - 0.2) / 0.8);
        ring(painter, centre, 25 * z * (1 - v2 * v2), 2 * z * (1 - 0.5 * v2), atOpacity(color, 0.5 * (1 - v2)));
    }
}

void MultiUnitOverlayPainter::drawAbsorptionCore(QPainter& painter, QPointF centre, const QColor& color, double x,
                                                 double z) const {
    const double b = x < 0.3 ? 1 - std::pow(1 - x / 0.3, 2) : 1 - std::pow((x - 0.3) / 0.7, 2);
    const double d = 0.8 * b;
    const double radius = (15 + 5 * x) * z;
    blur::drawDisc(painter, centre, 1.5 * radius, radius, atOpacity(color, 0.4 * d));
    sprite::drawGradientDisc(painter, centre, radius,
                             {{0, atOpacity(lerpColor(color, Qt::white, 0.3 * b), d)}, {0.5, atOpacity(color, 0.8 * d)},
                              {1, argbAtOpacity(kNightViolet, 0.5 * d)}});
}

void MultiUnitOverlayPainter::drawAmbientParticles(QPainter& painter, QPointF centre, double q, double z) const {
    const QColor color = withAlpha(kDarkViolet, alpha255(0.4 * (1 - q)));
    if (color.alpha() == 0) return;
    for (int k = 0; k < 8; ++k) {
        const double angle = 2 * kPi * k / 8 + kPi * q;
        const double distance = (20 + 10 * std::sin(2 * kPi * q + k)) * z * (1 - 0.5 * q);
        disc(painter, centre + distance * QPointF(std::cos(angle), std::sin(angle)),
             (2 + std::sin(0.7 * k + radiansAt(3, time_))) * z, color);
    }
}

// ---------------------------------------------------------------------------
// Shields

void MultiUnitOverlayPainter::paintShieldOverlay(QPainter& painter, const UnitOverlay& overlay) const {
    if (overlay.currentValue <= 0) return;
    const QPointF centre(tileSize_.width() / 2, tileSize_.height() / 2);
    const double fill = overlay.maxValue >= 1
                            ? clamp01(static_cast<double>(overlay.currentValue) / static_cast<double>(overlay.maxValue))
                            : 1.0;
    const double S = 0.4 + 0.6 * fill;
    const double P = 0.92 + 0.08 * std::sin(cycle(1.2, time_));
    const double rho = degreesAt(60, time_);
    const double radius = 28 * P;

    // Glow rings and inner aura all scale with S: one picture per radius,
    // drawn at opacity S (which stays while the shield holds). The faint aura
    // (at most 0.08) lies under the particles rather than over them, which
    // the eye cannot tell apart.
    const double ringRadius = std::round(radius * 2) / 2;
    const double pulse = ringRadius / 28;
    const int pictureSide = static_cast<int>(std::ceil(2 * (ringRadius + 2.5 * 12 * pulse + 5))) + 4;
    // Names count radii in half pixels: whole numbers format cheaply.
    PictureName shieldName;
    (shieldName << "shield-").number(std::lround(2 * ringRadius));
    sprite::drawCachedFadedPicture(
        painter, centre, shieldName.view(),
        QSize(pictureSide, pictureSide),
        [ringRadius, pulse](QPainter& p) {
            blur::drawRing(p, QPointF(0, 0), ringRadius, 8, 12 * pulse, argbAtOpacity(kCyan, 0.15));
            blur::drawRing(p, QPointF(0, 0), 0.95 * ringRadius, 3, 4 * pulse, argbAtOpacity(kCyan, 0.075));
            sprite::drawGradientDisc(p, QPointF(0, 0), 0.8 * ringRadius,
                                     {{0, argbAtOpacity(kCyan, 0.08)}, {0.6, argbAtOpacity(kCyan, 0.03)},
                                      {1, argbAtOpacity(kCyan, 0)}});
        },
        S);

    // Arcs: the pattern repeats every 45 degrees, so one sprite per degree of
    // turn and radius serves every frame. Qt counts angles anticlockwise in
    // sixteenths of a degree; the board's angles run clockwise on a y-down screen.
    const double rhoDegrees = std::fmod(time_ * 60, 45.0);
    const double turn = std::round(rhoDegrees);
    const double arcRadius = std::round(radius * 2) / 2;
    const int side = static_cast<int>(std::ceil(2 * arcRadius)) + 6;
    PictureName arcsName;
    (arcsName << "arcs-").number(std::lround(2 * arcRadius)) << '-';
    arcsName.number(std::lround(turn));
    sprite::drawCachedShape(
        painter, centre,
        arcsName.view(),
        QSize(side, side),
        [&](QPainter& p) {
            p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            const QRectF box(-arcRadius, -arcRadius, 2 * arcRadius, 2 * arcRadius);
            for (int k = 0; k < 8; ++k)
                p.drawArc(box, static_cast<int>(std::lround(-(turn + k * 45) * 16)),
                          static_cast<int>(std::lround(-31.5 * 16)));
        },
        argbAtOpacity(kCyan, 0.25 * S));

    // Particles: glows, bodies and sparks, each kind in one pass. Neighbours
    // lie at least 18 px apart and a glow reaches 12 px, a body 4: no two
    // overlap, so drawing kind by kind changes no pixel, and the painter
    // switches its blending twice a shield rather than sixteen times.
    const double z = 4 * P;
    std::array<QPointF, 8> at;
    for (int k = 0; k < 8; ++k) {
        const double angle = rho + k * kPi / 4;
        const double distance = radius + 2 * std::sin(0.8 * k + radiansAt(3, time_));
        at[static_cast<std::size_t>(k)] = centre + distance * QPointF(std::cos(angle), std::sin(angle));
    }
    const std::array<QGradientStop, 3> glow{{{0, withAlpha(kCyan, alpha255(0.3 * S))},
                                             {0.5, withAlpha(kCyan, alpha255(0.1 * S))},
                                             {1, withAlpha(kCyan, 0)}}};
    QColor mixed = lerpColor(Qt::white, argbColor(kCyan), 0.5);
    mixed.setAlpha(static_cast<int>(std::clamp(alpha255(0.8 * S), 0L, 255L)));
    const std::array<QGradientStop, 3> body{{{0, withAlpha(kWhite, alpha255(0.9 * S))},
                                             {0.4, mixed},
                                             {1, withAlpha(kCyan, alpha255(0.6 * S))}}};
    const QColor sparkColor = withAlpha(kWhite, alpha255(0.7 * P * S));
    const std::array<QGradientStop, 2> spark{{{0, sparkColor}, {1, sparkColor}}};
    additive(painter, [&] { sprite::drawGradientDiscs(painter, at, 3 * z, glow); });
    sprite::drawGradientDiscs(painter, at, z, body);
    additive(painter, [&] { sprite::drawGradientDiscs(painter, at, 0.35 * z, spark); });
}

}  // namespace veyra
