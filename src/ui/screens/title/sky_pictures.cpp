#include "ui/screens/title/sky_pictures.h"

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "ui/kit/paint/picture_cache.h"
#include "ui/screens/title/star_field_canvas.h"
#include "ui/screens/title/title_look.h"

namespace veyra {

using starfield::kGlowDownscale;
using starfield::kHazeDownscale;
using starfield::LowResCanvas;
using Picture = SkyPictures::Picture;

namespace {

// Where `value` (0..1) falls among `count` runs between states: the state at
// or before it and how far it is toward the next one.
struct Between {
    int state = 0;
    double toward = 0;
};

Between between(double value, int count) {
    const double position = std::clamp(value, 0.0, 1.0) * count;
    Between b;
    b.state = std::min(static_cast<int>(position), count - 1);
    b.toward = position - b.state;
    return b;
}

// Below this a cross-fade shows one state alone.
constexpr double kUnseen = 0.5 / 255;

// Steps of a kept cross-fade between two neighbouring states, so that a step
// moves no pixel by more than about half a level of colour: neighbouring
// states differ by up to 9 levels (the nebulae), 6 (a halo), 14 (the glows of
// a highlighted constellation's stars) and 16 (the planet).
constexpr int kHazeSteps = 8;
constexpr int kHaloSteps = 8;
constexpr int kHighlightedGlowSteps = 16;
constexpr int kPlanetSteps = 16;

QRectF areaRect(QSizeF area) { return {QPointF(0, 0), area}; }

// `rect` grown to whole multiples of `step` from the origin, so that a
// reduced canvas over it samples on the same grid as one over the whole area.
QRectF onGrid(QRectF rect, double step, QSizeF area) {
    const double left = std::floor(rect.left() / step) * step;
    const double top = std::floor(rect.top() / step) * step;
    const double right = std::ceil(rect.right() / step) * step;
    const double bottom = std::ceil(rect.bottom() / step) * step;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(areaRect(area));
}

// What `draw` paints within `region`, in the sky's pixels.
Picture render(QRect region, const std::function<void(QPainter&)>& draw) {
    Picture picture;
    picture.at = region.topLeft();
    picture.image = QImage(region.size(), QImage::Format_ARGB32_Premultiplied);
    picture.image.fill(Qt::transparent);
    QPainter p(&picture.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-region.topLeft());
    draw(p);
    return picture;
}

// What a reduced canvas over `region` receives from `draw`, scaled up.
Picture renderSoft(QRectF region, double downscale, const std::function<void(QPainter&)>& draw) {
    return render(region.toAlignedRect(), [&](QPainter& p) {
        LowResCanvas canvas(region, downscale);
        if (!canvas.painter()) return;
        draw(*canvas.painter());
        canvas.compose(p);
    });
}

// Rows per band of a picture's pieces: under the rows from which the raster
// engine shares a blend out among its threads.
constexpr int kPieceRows = 32;
// Clear columns between two covered runs of a band under which they stay one
// piece: a draw of its own costs about as much as passing over these.
constexpr int kPieceGap = 64;
// Smaller pictures (a constellation's glows or lines) are drawn whole: their
// clear parts cost less than the draws of their pieces.
constexpr qint64 kLeastPieced = 256 * 256;

// Covered runs of the same band that overlap or lie under kPieceGap apart, as one.
std::vector<QRect> merged(std::vector<QRect> pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    std::vector<QRect> out;
    for (const QRect& piece : pieces) {
        if (!out.empty() && out.back().top() == piece.top() && piece.left() - out.back().right() <= kPieceGap) {
            out.back().setRight(std::max(out.back().right(), piece.right()));
            continue;
        }
        out.push_back(piece);
    }
    return out;
}

Picture withPieces(Picture picture) {
    picture.pieces = SkyPictures::piecesOf(picture.image);
    return picture;
}

// The picture cut to the pixels it covers.
Picture trimmed(Picture picture) {
    const QImage& image = picture.image;
    const int width = image.width();
    const int height = image.height();
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    const QRect kept(left, top, right - left + 1, bottom - top + 1);
    if (kept == image.rect()) return withPieces(std::move(picture));
    return withPieces({image.copy(kept), picture.at + kept.topLeft(), {}});
}

bool movesByWholePixels(const QPainter& painter) {
    const QTransform& transform = painter.worldTransform();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx()) &&
           transform.dy() == std::round(transform.dy());
}

// Smooth where the painter scales (the splash's exit zooms in); a plain blit
// where it only moves by whole pixels. The raster engine takes its fast blit
// only without the smooth hint: with it, even an unscaled picture goes
// through its general path and its thread pool.
void drawScaled(QPainter& painter, QPoint at, const QImage& image) {
    const bool whole = movesByWholePixels(painter);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
    painter.drawImage(at, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// The picture's pieces alone where it is copied pixel for pixel: a clear
// pixel leaves what is under it as it was. Scaled, the whole picture, as the
// smooth filter reads across the pieces' edges.
void drawPicture(QPainter& painter, const Picture& picture) {
    if (picture.pieces.empty() || !movesByWholePixels(painter)) {
        drawScaled(painter, picture.at, picture.image);
        return;
    }
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& piece : picture.pieces) painter.drawImage(picture.at + piece.topLeft(), picture.image, piece);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void blit(QPainter& painter, const Picture& picture, double opacity) {
    if (picture.image.isNull() || opacity < kUnseen) return;
    const double old = painter.opacity();
    painter.setOpacity(old * std::min(1.0, opacity));
    drawPicture(painter, picture);
    painter.setOpacity(old);
}

// Two states of a faint layer (nowhere near opaque) mixed: drawn one over
// the other at complementary strengths they add up as their mix would.
void crossFadeFaint(QPainter& painter, const Picture& from, const Picture& to, double toward, double opacity) {
    blit(painter, from, (1 - toward) * opacity);
    blit(painter, to, toward * opacity);
}

// What `draw` paints on a reduced canvas over `region`, drawn scaled up at once.
void drawSoft(QPainter& painter, QRectF region, double downscale, const std::function<void(QPainter&)>& draw) {
    LowResCanvas canvas(region, downscale);
    if (!canvas.painter()) return;
    draw(*canvas.painter());
    canvas.compose(painter);
}

// Where the sun's inner glow reaches.
QRectF innerGlowRegion(QSizeF area) {
    const double g = 0.018 * area.width();
    return onGrid(QRectF(sunCentre(area) - QPointF(15 * g, 15 * g), QSizeF(30 * g, 30 * g)), kHazeDownscale, area);
}

// Where the sun's flare and rays can reach.
QRectF flareRegion(QSizeF area) {
    const double g = 0.018 * area.width();
    const QPointF sun = sunCentre(area);
    QRectF region(sun - QPointF(30 * g, 30 * g), QSizeF(60 * g, 60 * g));
    for (int i = 0; i < 5; ++i) {
        const QPointF spot = flareSpotCentre(area, i);
        region = region.united(QRectF(spot - QPointF(10 * g, 10 * g), QSizeF(20 * g, 20 * g)));
    }
    return onGrid(region, kHazeDownscale, area);
}

// Where a constellation's glows can reach: its pattern's square and, with
// `halo`, its halo at full emphasis (a highlighted one's stars alone keep to
// the square: their pictures are made often, as the light moves).
QRectF constellationRegion(const ConstellationData& record, QSizeF area, bool halo = true) {
    const QPointF centre(record.x * area.width(), record.y * area.height());
    const double size = record.scale * area.width();
    const double reach =
        0.75 * size + 12 * 3 * 0.018 * size + (halo && ConstellationPainter::isHighlighted(record) ? 3.2 * size : 0);
    return onGrid(QRectF(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)), kGlowDownscale, area);
}

}  // namespace

const Picture* SkyPictures::States::find(int state) {
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        if (it->first != state) continue;
        pictures_.splice(pictures_.begin(), pictures_, it);
        return &pictures_.front().second;
    }
    return nullptr;
}

const Picture& SkyPictures::States::add(int state, Picture picture) {
    pictures_.emplace_front(state, std::move(picture));
    // The state found just before this one stays: it was moved to the front.
    while (pictures_.size() > std::max<std::size_t>(kept_, 2)) pictures_.pop_back();
    return pictures_.front().second;
}

// The glows of the planet and the sun's rays fill under a third of their
// rectangles, and a clear pixel costs a blend's read all the same.
std::vector<QRect> SkyPictures::piecesOf(const QImage& image) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied || qint64(image.width()) * image.height() < kLeastPieced)
        return {};
    const int width = image.width();
    std::vector<QRect> pieces;
    std::vector<char> covered(static_cast<std::size_t>(width));
    qint64 area = 0;
    for (int top = 0; top < image.height(); top += kPieceRows) {
        const int rows = std::min(kPieceRows, image.height() - top);
        std::fill(covered.begin(), covered.end(), 0);
        for (int y = top; y < top + rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) covered[static_cast<std::size_t>(x)] |= line[x] != 0;
        }
        std::vector<QRect> band;
        for (int x = 0; x < width;) {
            while (x < width && !covered[static_cast<std::size_t>(x)]) ++x;
            if (x == width) break;
            const int first = x;
            while (x < width && covered[static_cast<std::size_t>(x)]) ++x;
            band.emplace_back(first, top, x - first, rows);
        }
        for (const QRect& piece : merged(std::move(band))) {
            pieces.push_back(piece);
            area += qint64(piece.width()) * piece.height();
        }
    }
    if (10 * area > 9 * qint64(width) * image.height()) return {};
    return pieces;
}

void SkyPictures::mixPieces(Picture& mix, const Picture& from, const Picture& to, double toward) {
    QImage& image = mix.image;
    const auto clear = [&image](const QRect& piece) {
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + piece.left(), line + piece.right() + 1, 0u);
        }
    };
    std::vector<QRect> pieces = from.pieces;
    pieces.insert(pieces.end(), to.pieces.begin(), to.pieces.end());
    pieces = merged(std::move(pieces));
    if (image.size() != from.image.size() || image.format() != from.image.format()) {
        image = QImage(from.image.size(), from.image.format());
        image.fill(Qt::transparent);
    } else if (mix.pieces.empty()) {
        image.fill(Qt::transparent);
    } else if (mix.pieces != pieces) {
        for (const QRect& piece : mix.pieces) clear(piece);
    }
    // Else the mix is of the same two states at another step: every pixel it
    // left is written again below.
    mix.pieces = std::move(pieces);
    mix.at = from.at;
    for (const QRect& piece : mix.pieces) {
        const auto bytes = static_cast<std::size_t>(piece.width()) * sizeof(QRgb);
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            std::memcpy(reinterpret_cast<QRgb*>(image.scanLine(y)) + piece.left(),
                        reinterpret_cast<const QRgb*>(from.image.constScanLine(y)) + piece.left(), bytes);
        }
    }
    // Each pixel mixed in proportion, as the source composition at an
    // opacity does: also where `to` is clear, `from` fades.
    QPainter m(&image);
    m.setCompositionMode(QPainter::CompositionMode_Source);
    m.setOpacity(toward);
    for (const QRect& piece : mix.pieces) m.drawImage(piece.topLeft(), to.image, piece);
}

const Picture& SkyPictures::mixed(Mix& mix, const Picture& from, int fromState, const Picture& to, int toState,
                                  double toward, int steps) {
    const int step = static_cast<int>(std::lround(std::clamp(toward, 0.0, 1.0) * steps));
    if (step <= 0) return from;
    if (step >= steps) return to;
    if (mix.from == fromState && mix.to == toState && mix.step == step) return mix.picture;
    const double t = static_cast<double>(step) / steps;
    const QRect fromRect(from.at, from.image.size());
    const QRect toRect(to.at, to.image.size());
    const QRect whole = fromRect.united(toRect);
    mix.from = fromState;
    mix.to = toState;
    mix.step = step;
    if (whole.isEmpty()) {
        // Both states trimmed to nothing (a glow at no light): so is the mix,
        // and a painter cannot begin on an empty picture.
        mix.picture = Picture{};
        return mix.picture;
    }
    const bool same = fromRect == toRect && from.image.format() == to.image.format();
    if (same && !from.pieces.empty() && !to.pieces.empty()) {
        mixPieces(mix.picture, from, to, t);
        return mix.picture;
    }
    mix.picture.pieces.clear();
    QImage& image = mix.picture.image;
    const QImage::Format format = same ? from.image.format() : QImage::Format_ARGB32_Premultiplied;
    if (image.size() != whole.size() || image.format() != format) image = QImage(whole.size(), format);
    if (!same) image.fill(Qt::transparent);
    {
        QPainter m(&image);
        if (same) {
            // Over the one state the other at the fade's strength, each
            // pixel mixed in proportion.
            m.setCompositionMode(QPainter::CompositionMode_Source);
            m.drawImage(0, 0, from.image);
            m.setOpacity(t);
            drawImageInBands(m, QPointF(0, 0), to.image);
        } else {
            // Pictures cut to different rectangles: each weighted, then added.
            m.setOpacity(1 - t);
            m.drawImage(fromRect.topLeft() - whole.topLeft(), from.image);
            m.setCompositionMode(QPainter::CompositionMode_Plus);
            m.setOpacity(t);
            drawImageInBands(m, toRect.topLeft() - whole.topLeft(), to.image);
        }
    }
    mix.picture.at = whole.topLeft();
    return mix.picture;
}

const Picture* SkyPictures::obtain(States& states, int state, const std::function<Picture()>& make) {
    if (const Picture* found = states.find(state)) return found;
    // One picture a frame, and more while the frame's making has taken
    // under a budget: the many small pictures (a constellation's glows or
    // lines) come a few to a frame rather than each on a frame of its own.
    if (builds_ <= 0 && buildMs_ >= kBuildBudgetMs) return nullptr;
    --builds_;
    const auto start = std::chrono::steady_clock::now();
    Picture picture = make();
    buildMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return &states.add(state, std::move(picture));
}

void SkyPictures::reset(QSize size) {
    size_ = size;
    haze_.clear();
    innerGlow_.clear();
    flare_.clear();
    halos_.assign(sky_->constellations.size(), States(2));
    highlightedGlows_.assign(sky_->constellations.size(), States(2));
    planet_.clear();
    hazeMix_ = {};
    planetMix_ = {};
    haloMixes_.assign(sky_->constellations.size(), Mix{});
    highlightedMixes_.assign(sky_->constellations.size(), Mix{});
    constellationGlows_.assign(sky_->constellations.size(), States(1));
    constellationLines_.assign(sky_->constellations.size(), States(1));
    plain_ = true;
}

void SkyPictures::paint(QPainter& painter, QSizeF area, const SkyValues& values) {
    if (area.width() < 1 || area.height() < 1) return;
    const QSize size = area.toSize();
    if (size != size_) reset(size);
    const SpaceObjects& sky = *sky_;
    if (plain_) {
        plain_ = false;
        painter.fillRect(areaRect(area), QColor::fromRgba(titleTone::space));
        paintStarField(painter, area, sky, values);
        return;
    }
    builds_ = 1;
    buildMs_ = 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The nebulae and the sun's corona over the background: opaque.
    const Between nebula = between(values.nebula, kNebulaStates);
    const auto haze = [&](int state) {
        return [&, state] {
            Picture picture = render(QRect(QPoint(0, 0), size), [&](QPainter& p) {
                p.fillRect(areaRect(area), QColor::fromRgba(titleTone::space));
                LowResCanvas canvas(areaRect(area), kHazeDownscale);
                NebulaPainter(&sky.nebulae, static_cast<double>(state) / kNebulaStates).paintSoft(*canvas.painter(), area);
                // The corona and the tint at the mean of their pulse, which
                // moves them by under one level of colour.
                DistantSunPainter(0.0).paintCorona(*canvas.painter(), area);
                canvas.compose(p);
            });
            // Opaque, so that drawing it is a plain copy.
            picture.image = std::move(picture.image).convertToFormat(QImage::Format_RGB32);
            return picture;
        };
    };
    if (const Picture* from = obtain(haze_, nebula.state, haze(nebula.state))) {
        const Picture* to = nebula.toward >= kUnseen ? obtain(haze_, nebula.state + 1, haze(nebula.state + 1)) : nullptr;
        blit(painter, to ? mixed(hazeMix_, *from, nebula.state, *to, nebula.state + 1, nebula.toward, kHazeSteps) : *from,
             1);
    } else {
        painter.fillRect(areaRect(area), QColor::fromRgba(titleTone::space));
        drawSoft(painter, areaRect(area), kHazeDownscale, [&](QPainter& c) {
            NebulaPainter(&sky.nebulae, values.nebula).paintSoft(c, area);
            DistantSunPainter(0.0).paintCorona(c, area);
        });
    }

    // The sun's inner glow, its flare and rays, and the sun itself.
    const DistantSunPainter sun(values.twinkle);
    const QRectF glowRegion = innerGlowRegion(area);
    if (const Picture* glow = obtain(innerGlow_, 0, [&] {
            return trimmed(renderSoft(glowRegion, kHazeDownscale, [&](QPainter& c) {
                DistantSunPainter(0.25).paintInnerGlow(c, area);  // at full strength
            }));
        })) {
        blit(painter, *glow, sun.strength());
    } else {
        drawSoft(painter, glowRegion, kHazeDownscale, [&](QPainter& c) { sun.paintInnerGlow(c, area); });
    }
    const Between twinkle = between(values.twinkle, kTwinkleStates);
    const auto flare = [&](int state) {
        return [&, state] {
            return trimmed(renderSoft(flareRegion(area), kHazeDownscale, [&](QPainter& c) {
                DistantSunPainter(static_cast<double>(state) / kTwinkleStates).paintFlaresAndRays(c, area);
            }));
        };
    };
    if (const Picture* from = obtain(flare_, twinkle.state, flare(twinkle.state))) {
        const Picture* to = twinkle.toward >= kUnseen ? obtain(flare_, twinkle.state + 1, flare(twinkle.state + 1)) : nullptr;
        // Neighbouring states differ by up to 20 levels: a mixed picture
        // would be mixed again nearly every frame.
        if (to) {
            crossFadeFaint(painter, *from, *to, twinkle.toward, 1);
        } else {
            blit(painter, *from, 1);
        }
    } else {
        drawSoft(painter, flareRegion(area), kHazeDownscale, [&](QPainter& c) { sun.paintFlaresAndRays(c, area); });
    }
    sun.paintSharp(painter, area);

    StarClusterPainter(&sky.starClusters, values.twinkle).paint(painter, area);
    StarFieldPainter(&sky.stars, values.twinkle).paint(painter, area);

    // The constellations' glows, strengthened by their twinkle; the halos and
    // the glows of the two highlighted ones follow the planet's light.
    const Between light = between(ConstellationPainter::highlightValue(values.planet), kLightStates);
    for (std::size_t i = 0; i < sky.constellations.size(); ++i) {
        const ConstellationData& record = sky.constellations[i];
        const double brightness = ConstellationPainter::baseBrightness(record, values.twinkle);
        const double w = ConstellationPainter::highlightValue(values.planet);
        if (!ConstellationPainter::isHighlighted(record)) {
            if (const Picture* glows = obtain(constellationGlows_[i], 0, [&] {
                    return trimmed(renderSoft(constellationRegion(record, area), kGlowDownscale, [&](QPainter& c) {
                        ConstellationPainter::paintGlows(c, area, record, 1.0, 0.0,
                                                         ConstellationPainter::GlowParts::stars);
                    }));
                })) {
                blit(painter, *glows, brightness);
            } else {
                drawSoft(painter, constellationRegion(record, area), kGlowDownscale, [&](QPainter& c) {
                    ConstellationPainter::paintGlows(c, area, record, brightness, w,
                                                     ConstellationPainter::GlowParts::stars);
                });
            }
            continue;
        }
        const auto glows = [&](int state, ConstellationPainter::GlowParts parts) {
            return [&, state, parts] {
                const bool halo = parts != ConstellationPainter::GlowParts::stars;
                return trimmed(renderSoft(constellationRegion(record, area, halo), kGlowDownscale, [&](QPainter& c) {
                    ConstellationPainter::paintGlows(c, area, record, 1.0, static_cast<double>(state) / kLightStates,
                                                     parts);
                }));
            };
        };
        for (const auto parts : {ConstellationPainter::GlowParts::halo, ConstellationPainter::GlowParts::stars}) {
            States& states = parts == ConstellationPainter::GlowParts::halo ? halos_[i] : highlightedGlows_[i];
            const bool halo = parts == ConstellationPainter::GlowParts::halo;
            Mix& mix = halo ? haloMixes_[i] : highlightedMixes_[i];
            const double opacity = parts == ConstellationPainter::GlowParts::halo ? 1.0 : brightness;
            const Picture* from = obtain(states, light.state, glows(light.state, parts));
            if (!from) {
                drawSoft(painter, constellationRegion(record, area, halo), kGlowDownscale, [&](QPainter& c) {
                    ConstellationPainter::paintGlows(c, area, record, brightness, w, parts);
                });
                continue;
            }
            const Picture* to =
                light.toward >= kUnseen ? obtain(states, light.state + 1, glows(light.state + 1, parts)) : nullptr;
            blit(painter, to ? mixed(mix, *from, light.state, *to, light.state + 1, light.toward,
                                              halo ? kHaloSteps : kHighlightedGlowSteps) : *from,
                 opacity);
        }
    }
    // The lines of a constellation away from the highlight grow with its
    // brightness: one picture each, at full brightness, drawn at it (long
    // antialiased lines would each wake the raster engine's thread pool).
    std::vector<const ConstellationData*> records;
    for (const ConstellationData& record : sky.constellations) records.push_back(&record);
    ConstellationPainter(&sky.constellations, values.twinkle, values.planet)
        .paintSharp(painter, area, [&](const ConstellationData& record, double brightness) {
            const auto at = std::find(records.begin(), records.end(), &record) - records.begin();
            const Picture* lines = obtain(constellationLines_[static_cast<std::size_t>(at)], 0, [&] {
                return trimmed(render(constellationRegion(record, area).toAlignedRect(), [&](QPainter& p) {
                    ConstellationPainter::paintLinesOf(p, area, record, 1.0);
                }));
            });
            if (lines) blit(painter, *lines, brightness);
            return lines != nullptr;
        });

    OrbitingMoonsPainter(&sky.orbitingMoons, values.orbit, values.twinkle, true).paint(painter, area);
    paintPlanet(painter, PlanetPainter(values.planet).light());
    OrbitingMoonsPainter(&sky.orbitingMoons, values.orbit, values.twinkle, false).paint(painter, area);
    ShootingStarPainter(&sky.shootingStars, values.shootingStar).paint(painter, area);
    painter.restore();
}

void SkyPictures::paintPlanet(QPainter& painter, double light) {
    const QSizeF area(size_);
    const double r = planetRadius(area);
    const QRect region =
        starfield::discBounds(planetCentre(area), 1.75 * r, 0.3 * 1.75 * r).intersected(areaRect(area)).toAlignedRect();
    const Between at = between(light, kLightStates);
    const auto planet = [&](int state) {
        return [&, state] {
            return withPieces(render(region, [&](QPainter& p) {
                PlanetPainter::paintLit(p, area, static_cast<double>(state) / kLightStates);
            }));
        };
    };
    const Picture* found = obtain(planet_, at.state, planet(at.state));
    if (!found) {
        PlanetPainter::paintLit(painter, area, light);
        return;
    }
    const Picture& from = *found;
    const Picture* next = at.toward >= kUnseen ? obtain(planet_, at.state + 1, planet(at.state + 1)) : nullptr;
    if (!next) {
        blit(painter, from, 1);
        return;
    }
    blit(painter, mixed(planetMix_, from, at.state, *next, at.state + 1, at.toward, kPlanetSteps), 1);
}

}  // namespace veyra
