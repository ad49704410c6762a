#include "ui/match_screen/body/body_frames.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

namespace {

// The widest glow: spread 12 and blur 40 at full strength, with room for the
// blur's tail.
constexpr int kGlowReach = 12 + 40 + 4;

// The blurred shadows of a large rectangle, cut into pieces that do not
// depend on its size: four corner tiles and four edge strips laid end to end
// along the sides. A Gaussian blur of a rectangle is the product of two
// blurred edges, so the pieces are exact. The frame's shadows share one
// colour, so they are laid over each other once, in the pieces, rather than
// on every frame. The strips are long enough to be drawn unscaled: the
// raster engine stretches an image many times slower than it copies one.
// A set is made once per blurs, spreads and colour and kept for the few most
// recent, as a running glow asks for a new strength on every frame.
struct GlowShadowShape {
    double sigma = 0;
    double spread = 0;
    int alpha = 0;

    bool operator==(const GlowShadowShape&) const = default;
};

struct RectGlowPieces {
    std::vector<GlowShadowShape> shapes;
    QRgb rgb = 0;
    int reach = 0;  // how far the shadows reach beyond the frame, in pixels
    std::array<QImage, 4> corners;  // top left, top right, bottom right, bottom left
    std::array<QImage, 4> edges;    // top, right, bottom, left
    // The same pieces already laid over opaque black, for the bars between
    // the frames: copied there instead of blended, the same pixels.
    std::array<QImage, 4> cornersOnBlack;
    std::array<QImage, 4> edgesOnBlack;
};

constexpr std::size_t kGlowPiecesKept = 4;
// The length of an edge strip along its side; longer sides take several.
constexpr int kGlowStripLength = 256;

double quantizeHalf(double value) { return std::round(value * 2) / 2; }

// The shadow's strength at `outside` pixels beyond the frame's edge (negative
// inside): the blurred edge of the frame grown by `spread`.
double edgeStrength(double outside, double spread, double sigma) {
    const double beyondShape = outside - spread;
    if (sigma <= 0) return beyondShape < 0 ? 1 : 0;
    return 0.5 * std::erfc(beyondShape / (sigma * std::sqrt(2.0)));
}

// The colour premultiplied at an opacity of 0..1.
QRgb premultiplied(QRgb rgb, double opacity) {
    const int a = static_cast<int>(std::lround(255.0 * std::clamp(opacity, 0.0, 1.0)));
    return qRgba(qRed(rgb) * a / 255, qGreen(rgb) * a / 255, qBlue(rgb) * a / 255, a);
}

RectGlowPieces makeRectGlowPieces(const std::vector<GlowShadowShape>& shapes, QRgb rgb) {
    RectGlowPieces pieces{shapes, rgb, 0, {}, {}, {}, {}};
    for (const GlowShadowShape& shape : shapes)
        pieces.reach = std::max(pieces.reach, static_cast<int>(std::ceil(shape.spread + 3 * shape.sigma)) + 1);
    const int k = pieces.reach;
    // Each shadow's strength along one axis for pixel i of a run of 2k pixels
    // whose middle is the frame's edge, outside first.
    std::vector<std::vector<double>> profiles;
    for (const GlowShadowShape& shape : shapes) {
        std::vector<double>& profile = profiles.emplace_back(static_cast<std::size_t>(2 * k));
        for (int i = 0; i < 2 * k; ++i)
            profile[static_cast<std::size_t>(i)] = edgeStrength(k - i - 0.5, shape.spread, shape.sigma);
    }
    // The shadows' opacity where their strengths along the axes are given,
    // each laid over the ones before it.
    auto opacityAt = [&](std::size_t x, std::optional<std::size_t> y) {
        double covered = 0;
        for (std::size_t j = 0; j < shapes.size(); ++j) {
            const double a = shapes[j].alpha / 255.0 * profiles[j][x] * (y ? profiles[j][*y] : 1.0);
            covered = a + covered * (1 - a);
        }
        return covered;
    };

    QImage corner(2 * k, 2 * k, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2 * k; ++y) {
        auto* line = reinterpret_cast<QRgb*>(corner.scanLine(y));
        for (int x = 0; x < 2 * k; ++x)
            line[x] = premultiplied(rgb, opacityAt(static_cast<std::size_t>(x), static_cast<std::size_t>(y)));
    }
    // Along a side the strength stays the same: the top strip's rows and the
    // left strip's columns are each one colour.
    QImage top(kGlowStripLength, k, QImage::Format_ARGB32_Premultiplied);
    QImage left(k, kGlowStripLength, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < k; ++i) {
        const QRgb pixel = premultiplied(rgb, opacityAt(static_cast<std::size_t>(i), std::nullopt));
        std::fill_n(reinterpret_cast<QRgb*>(top.scanLine(i)), kGlowStripLength, pixel);
        for (int y = 0; y < kGlowStripLength; ++y) reinterpret_cast<QRgb*>(left.scanLine(y))[i] = pixel;
    }
    pieces.corners = {corner, corner.mirrored(true, false), corner.mirrored(true, true), corner.mirrored(false, true)};
    pieces.edges = {top, left.mirrored(true, false), top.mirrored(false, true), left};
    // Laid by the engine's own blend, as on the screen, into pictures without
    // alpha, which it copies line by line.
    auto onBlack = [](const QImage& piece) {
        QImage laid(piece.size(), QImage::Format_RGB32);
        laid.fill(Qt::black);
        QPainter painter(&laid);
        painter.drawImage(QPoint(0, 0), piece);
        return laid;
    };
    for (std::size_t i = 0; i < 4; ++i) {
        pieces.cornersOnBlack[i] = onBlack(pieces.corners[i]);
        pieces.edgesOnBlack[i] = onBlack(pieces.edges[i]);
    }
    return pieces;
}

const RectGlowPieces& rectGlowPieces(const std::vector<GlowShadowShape>& shapes, QRgb rgb) {
    static std::deque<RectGlowPieces> kept;
    for (const RectGlowPieces& pieces : kept)
        if (pieces.shapes == shapes && pieces.rgb == rgb) return pieces;
    if (kept.size() >= kGlowPiecesKept) kept.pop_back();
    kept.push_front(makeRectGlowPieces(shapes, rgb));
    return kept.front();
}

// Draws the part of `image` placed at `target` that lies in `visible`, piece
// by piece without a clip and unscaled: the raster engine's fast path. An
// image smaller than its target along a side is one that stays the same
// along it (an edge strip), and is laid end to end there.
void drawVisiblePart(QPainter& painter, const QRect& target, const QImage& image, const QRegion& visible) {
    if (target.isEmpty()) return;
    const QRegion part = visible.intersected(target);
    if (part.isEmpty()) return;
    const bool alongX = image.width() < target.width();
    const bool alongY = image.height() < target.height();
    for (const QRect& r : part) {
        if (!alongX && !alongY) {
            painter.drawImage(r.topLeft(), image, r.translated(-target.topLeft()));
            continue;
        }
        // Strip by strip along the side, each one to one across it.
        const int step = alongX ? image.width() : image.height();
        const int length = alongX ? r.width() : r.height();
        for (int done = 0; done < length; done += step) {
            const int n = std::min(step, length - done);
            const QRect piece = alongX ? QRect(r.x() + done, r.y(), n, r.height()) : QRect(r.x(), r.y() + done, r.width(), n);
            const QPoint source(alongX ? 0 : piece.x() - target.x(), alongY ? 0 : piece.y() - target.y());
            painter.drawImage(piece.topLeft(), image, QRect(source, piece.size()));
        }
    }
}

// The shadows of a square-cornered frame, drawn where `visible` allows;
// where it lies on the black page between the frames (`onPage`, within
// `visible`), they are copied from the pieces laid over black.
void paintFrameShadows(QPainter& painter, const QRect& frame, const std::vector<FrameGlow>& glows, QRgb rgb,
                       const QRegion& visible, const QRegion& onPage) {
    std::vector<GlowShadowShape> shapes;
    int reach = 0;
    for (const FrameGlow& glow : glows) {
        const GlowShadowShape shape{quantizeHalf(sigmaForBlurRadius(glow.blur)), quantizeHalf(glow.spread),
                                    alphaForOpacity(glow.opacity)};
        if (shape.alpha == 0) continue;
        shapes.push_back(shape);
        reach = std::max(reach, static_cast<int>(std::ceil(shape.spread + 3 * shape.sigma)) + 1);
    }
    if (shapes.empty()) return;
    if (frame.width() < 2 * reach || frame.height() < 2 * reach) {
        // Too small for the pieces: the kit's blur of the whole shape.
        painter.save();
        painter.setClipRegion(visible);
        for (const GlowShadowShape& shape : shapes)
            blur::drawRoundedRect(painter, QRectF(frame).adjusted(-shape.spread, -shape.spread, shape.spread, shape.spread),
                                  0, shape.sigma, withAlpha(rgb, shape.alpha));
        painter.restore();
        return;
    }
    const RectGlowPieces& pieces = rectGlowPieces(shapes, rgb);
    const int k = pieces.reach;
    const int l = frame.x(), t = frame.y(), r = frame.x() + frame.width(), b = frame.y() + frame.height();
    const int w = frame.width() - 2 * k, h = frame.height() - 2 * k;
    const std::array<QRect, 4> corners{QRect(l - k, t - k, 2 * k, 2 * k), QRect(r - k, t - k, 2 * k, 2 * k),
                                       QRect(r - k, b - k, 2 * k, 2 * k), QRect(l - k, b - k, 2 * k, 2 * k)};
    const std::array<QRect, 4> edges{QRect(l + k, t - k, w, k), QRect(r, t + k, k, h), QRect(l + k, b, w, k),
                                     QRect(l - k, t + k, k, h)};
    const QRegion overFrames = visible.subtracted(onPage);
    for (std::size_t i = 0; i < 4; ++i) {
        drawVisiblePart(painter, corners[i], pieces.cornersOnBlack[i], onPage);
        drawVisiblePart(painter, corners[i], pieces.corners[i], overFrames);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        drawVisiblePart(painter, edges[i], pieces.edgesOnBlack[i], onPage);
        drawVisiblePart(painter, edges[i], pieces.edges[i], overFrames);
    }
}

}  // namespace

// ---- FramedRegion ----

FramedRegion::FramedRegion(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void FramedRegion::setContent(QWidget* content) {
    if (content_ == content) return;
    delete content_.data();
    content_ = content;
    if (!content_) return;
    content_->setParent(this);
    content_->setGeometry(contentRect());
    content_->show();
}

void FramedRegion::setBorderColor(std::uint32_t argb) {
    if (argb == borderColor_) return;
    borderColor_ = argb;
    // Only the border changes: the content need not repaint.
    QRegion ring(rect());
    update(ring.subtracted(QRegion(contentRect())));
}

void FramedRegion::setLeadingInset(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == leadingInset_) return;
    leadingInset_ = pixels;
    if (content_) content_->setGeometry(contentRect());
    update();
}

void FramedRegion::setTrailingInset(int pixels) {
    pixels = std::max(0, pixels);
    if (pixels == trailingInset_) return;
    trailingInset_ = pixels;
    if (content_) content_->setGeometry(contentRect());
    update();
}

QRect FramedRegion::contentRect() const {
    QRect inside = rect().adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder);
    const int left = std::min(inside.right() + 1, inside.left() + leadingInset_);
    inside.setRight(std::max(left - 1, inside.right() - trailingInset_));
    inside.setLeft(left);
    return inside;
}

void FramedRegion::paintEvent(QPaintEvent*) {
    // The painter is already held to the region being painted; a clip of its
    // own would send the fills down the engine's slower clipped path.
    QPainter painter(this);
    const QColor border = argbColor(borderColor_);
    const QRect inner = contentRect();
    painter.fillRect(QRect(0, 0, width(), kRegionBorder), border);
    painter.fillRect(QRect(0, height() - kRegionBorder, width(), kRegionBorder), border);
    painter.fillRect(QRect(0, kRegionBorder, kRegionBorder, height() - 2 * kRegionBorder), border);
    painter.fillRect(QRect(width() - kRegionBorder, kRegionBorder, kRegionBorder, height() - 2 * kRegionBorder), border);
    // Content that paints all of itself covers the background anyway.
    if (!content_ || content_->isHidden() || !content_->testAttribute(Qt::WA_OpaquePaintEvent))
        painter.fillRect(inner, argbColor(kRegionBackground));
    const QRect inside = rect().adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder);
    if (leadingInset_ > 0)
        painter.fillRect(QRect(inside.topLeft(), QPoint(inner.left() - 1, inside.bottom())), argbColor(kRegionBackground));
    if (trailingInset_ > 0)
        painter.fillRect(QRect(QPoint(inner.right() + 1, inside.top()), inside.bottomRight()),
                         argbColor(kRegionBackground));
}

void FramedRegion::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(contentRect());
}

// ---- FrameGlowLayer ----

FrameGlowLayer::FrameGlowLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void FrameGlowLayer::setFrames(std::vector<QRect> frames, std::uint32_t glowColor) {
    if (frames == frames_ && glowColor == color_) return;
    frames_ = std::move(frames);
    color_ = glowColor;
    if (isVisible()) repaintGlow();
}

void FrameGlowLayer::setBlackBetweenFrames(bool black) {
    if (black == blackBetweenFrames_) return;
    blackBetweenFrames_ = black;
    if (isVisible()) repaintGlow();
}

void FrameGlowLayer::setActive(bool active) {
    if (active == isVisible()) return;
    setVisible(active);
    if (parentWidget()) parentWidget()->update(reach().translated(pos()));
}

QRegion FrameGlowLayer::reach() const {
    QRegion region;
    for (const QRect& frame : frames_) {
        QRegion ring(frame.adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
        region += ring.subtracted(QRegion(frame.adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder)));
    }
    return region;
}

void FrameGlowLayer::paintEvent(QPaintEvent* event) {
    const std::vector<FrameGlow> glows = frameGlows(value());
    if (glows.empty()) return;
    QPainter painter(this);
    // Outside every frame, black beneath: there the first glow laid is the
    // glow over black.
    QRegion page;
    if (blackBetweenFrames_) {
        page = event->region();
        for (const QRect& frame : frames_) page -= QRegion(frame);
    }
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // A frame covers its own glow, and later frames cover it too.
        QRegion visible(frames_[i].adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
        for (std::size_t j = i; j < frames_.size(); ++j) visible -= QRegion(frames_[j]);
        visible &= event->region();
        if (visible.isEmpty()) continue;
        const QRegion onPage = visible.intersected(page);
        paintFrameShadows(painter, frames_[i], glows, argbColor(color_).rgb(), visible, onPage);
        // Where this glow was copied, the next ones blend over it.
        page -= onPage;
    }
}

// ---- ContentFadeVeil ----

ContentFadeVeil::ContentFadeVeil(QWidget* parent) : QWidget(parent), ticker_([this] { onFrame(); }, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void ContentFadeVeil::follow(const Timeline* fade, const CubicBezier* curve) {
    fade_ = fade;
    curve_ = curve;
    onFrame();
}

double ContentFadeVeil::contentOpacity() const {
    if (!fade_ || !curve_) return 1;
    return (*curve_)(fade_->value());
}

void ContentFadeVeil::onFrame() {
    const bool veiled = contentOpacity() < 1;
    setVisible(veiled);
    ticker_.setLive(veiled && fade_ && fade_->isRunning());
    if (veiled) update();
}

void ContentFadeVeil::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(palette::black, alphaForOpacity(1 - contentOpacity())));
}

// ---- PlayerColumnStack ----

PlayerColumnStack::PlayerColumnStack(ViewFactory factory, QWidget* parent)
    : QWidget(parent), factory_(std::move(factory)) {
    for (Player side : {Player::player2, Player::player1})
        for (PlayerColumnView view :
             {PlayerColumnView::playerInfoCard, PlayerColumnView::flowDisplay, PlayerColumnView::socketZones}) {
            HostedView hosted = factory_ ? factory_(view, side, this) : HostedView{};
            if (hosted.widget) hosted.widget->setParent(this);
            views_[{view, side}] = std::move(hosted);
        }
    relayout();
}

std::optional<QRect> PlayerColumnStack::entryRect(PlayerColumnView view, std::optional<Player> side) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].view == view && entries_[i].side == side) return rects_[i];
    return std::nullopt;
}

void PlayerColumnStack::refresh() {
    for (auto& [key, hosted] : views_)
        if (hosted.refresh && hosted.widget && !hosted.widget->isHidden()) hosted.refresh();
}

void PlayerColumnStack::release() {
    for (auto& [key, hosted] : views_)
        if (hosted.release) hosted.release();
}

void PlayerColumnStack::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void PlayerColumnStack::relayout() {
    entries_ = playerColumnEntries(height());
    rects_ = layoutPlayerColumn(entries_, rect());
    for (auto& [key, hosted] : views_) {
        if (!hosted.widget) continue;
        const std::optional<QRect> place = entryRect(key.first, key.second);
        const bool appears = place && hosted.widget->isHidden();
        hosted.widget->setVisible(place.has_value());
        if (place) hosted.widget->setGeometry(*place);
        // A hidden view is not refreshed: one that comes into its room (the
        // column grew tall enough) shows the match at once, not after the
        // next change of it.
        if (appears && hosted.refresh) hosted.refresh();
    }
}

}  // namespace veyra
