/*
 * Draws the backdrop of a story scene and cross-fades to the next one. paintBackdrop does the full
 * drawing: gradient, picture, then vignette. BackgroundLayer runs it into a cached image and,
 * during a fade, draws the outgoing image under the incoming one with opacities taken from the
 * timeline. setBackgroundId starts the fade and the ticker that asks for repaints; the end of the
 * timeline stops the ticker and drops the old image.
 */
#include "ui/screens/story/background_layer.h"

#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <algorithm>
#include <set>

#include "base/log.h"
#include "services/asset_bundle.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/motion/tween.h"

namespace veyra {

namespace {

struct GradientRow {
    std::string_view id;
    BackdropGradient gradient;
};

constexpr std::uint32_t kIndigo = 0xFF1A237E;
constexpr std::uint32_t kGrey900 = 0xFF212121;

constexpr GradientRow kGradients[] = {
    {"academy_entrance", {kIndigo, palette::black}},
    {"training_grounds", {0xFF3E2723, kGrey900}},
    {"headmistress_chamber", {0xFF4A148C, palette::black}},
    {"battle_arena", {0xFFB71C1C, palette::black}},
    {"library", {0xFF4E342E, kGrey900}},
    {"courtyard", {0xFF1B5E20, kGrey900}},
    {"starfield", {palette::black, kIndigo}},
    {"void", {palette::black, palette::black}},
    {"throne_room", {0xFFFF6F00, palette::black}},
    {"crystal_chamber", {0xFF006064, 0xFF4A148C}},
};

// Each missing or unreadable file is reported once in a run.
void reportOnce(const std::string& line) {
    static std::set<std::string> reported;
    if (reported.insert(line).second) Log::write(BackgroundLayer::kTag, line);
}

// The image of `id`, or none (reported) when it is missing or unreadable.
std::unique_ptr<QSvgRenderer> loadImage(const std::string& path, const AssetBundle& bundle) {
    if (!bundle.contains(path)) {
        reportOnce("Background image not found: " + path);
        return nullptr;
    }
    auto renderer = std::make_unique<QSvgRenderer>(bundle.readBytes(path));
    if (!renderer->isValid()) {
        reportOnce("Background image unreadable: " + path);
        return nullptr;
    }
    return renderer;
}

void paintVignette(QPainter& painter, QSize size) {
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // At 1920 by 1080 the radius is 1296. The two transparent stops keep the middle clear out to
    // 389 pixels; a corner, 1101 pixels away, lies at 0.85 and gets about 45 percent black.
    QRadialGradient vignette(centre, 1.2 * std::min(size.width(), size.height()));
    vignette.setColorAt(0, argbColor(palette::transparent));
    vignette.setColorAt(0.3, argbColor(palette::transparent));
    vignette.setColorAt(0.7, argbColor(palette::atPercent(palette::black, 30)));
    vignette.setColorAt(1, argbColor(palette::atPercent(palette::black, 60)));
    painter.fillRect(QRect(QPoint(0, 0), size), vignette);
}

}  // namespace

BackdropGradient backdropGradient(std::string_view id) {
    for (const auto& row : kGradients)
        if (row.id == id) return row.gradient;
    return {kGrey900, palette::black};
}

bool isBackgroundIdSafe(std::string_view id) {
    // all_of is true for an empty range, so the empty id is refused separately. Dots and slashes
    // are refused too, as in "../x", which keeps the path inside the backgrounds folder.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::optional<std::string> backgroundPath(std::string_view id) {
    if (!isBackgroundIdSafe(id)) return std::nullopt;
    return "assets/story/backgrounds/" + std::string(id) + ".svg";
}

void paintBackdrop(QPainter& painter, QSize size, const std::optional<std::string>& id, const AssetBundle& bundle) {
    const QRect area(QPoint(0, 0), size);
    if (!id) {
        painter.fillRect(area, Qt::black);
        return;
    }
    // An id without a row gets the default gradient here and can still have a picture; one that
    // fails the path check below gets no picture and no report.
    const BackdropGradient colours = backdropGradient(*id);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, argbColor(colours.top));
    gradient.setColorAt(1, argbColor(colours.bottom));
    painter.fillRect(area, gradient);
    if (const auto path = backgroundPath(*id)) {
        if (const auto image = loadImage(*path, bundle)) {
            // Cover: the picture fills the area, keeping its proportions,
            // centred and cut at the edges that stick out.
            const QSizeF picture = image->viewBoxF().size();
            if (!picture.isEmpty()) {
                // A 100 by 50 picture in a 300 by 300 area grows to 600 by 300 and starts at x =
                // -150. The clip cuts the overhang, and restore gives the caller's clip back.
                const QSizeF cover = picture.scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding);
                const QRectF target(QPointF((size.width() - cover.width()) / 2, (size.height() - cover.height()) / 2),
                                    cover);
                painter.save();
                painter.setClipRect(area);
                image->render(&painter, target);
                painter.restore();
            }
        }
    }
    paintVignette(painter, size);
}

BackgroundLayer::BackgroundLayer(std::optional<std::string> backgroundId, BackgroundTransition transition,
                                 std::chrono::milliseconds duration, const Clock& clock, const Pacer& pacer,
                                 const AssetBundle* bundle, QWidget* parent)
    : QWidget(parent),
      shownBackground_(std::move(backgroundId)),
      transition_(transition),
      bundle_(bundle),
      fade_(clock, pacer, duration),
      ticker_([this] { update(); }, this) {
    setObjectName("backgroundLayer");
    // Tells Qt that a paint covers the whole widget; the black fill that opens paintLayer keeps
    // that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fade_.setOnEnd([this] { fadeEnded(); });
}

void BackgroundLayer::setBackgroundId(std::optional<std::string> backgroundId) {
    if (backgroundId == shownBackground_) return;
    // One optional inside another keeps two states apart: an empty outer one means no fade, a set
    // one holding nothing means fading out from plain black. If C is set during a fade from A to
    // B, B becomes the outgoing backdrop and A is no longer drawn.
    fadingOut_ = shownBackground_;
    shownBackground_ = std::move(backgroundId);
    fade_.forward();
    ticker_.setLive(true);
    update();
}

double BackgroundLayer::fadeProgress() const { return fadingOut_ ? fade_.value() : 1.0; }

void BackgroundLayer::fadeEnded() {
    fadingOut_.reset();
    ticker_.setLive(false);
    // Only the shown backdrop's picture is kept.
    std::erase_if(cache_, [this](const Backdrop& b) { return b.id != shownBackground_; });
    update();
}

// The reference points into cache_, so use it before the next call, which may erase or add
// entries.
const QImage& BackgroundLayer::backdropImage(const std::optional<std::string>& id, QSize size) {
    for (const Backdrop& b : cache_)
        if (b.id == id && b.size == size) return b.image;
    // A size change leaves the old pictures of the id behind.
    std::erase_if(cache_, [&](const Backdrop& b) { return b.id == id || b.size != size; });
    const qreal ratio = devicePixelRatioF();
    // Opaque (the gradient covers the area), so the picture is kept without
    // alpha: drawing it is then a plain copy, not a blend.
    QImage image(size * ratio, QImage::Format_RGB32);
    // The image has device pixels, 1200 by 900 for a size of 800 by 600 at 1.5. With the ratio set
    // before the painter opens, paintBackdrop still works in 800 by 600.
    image.setDevicePixelRatio(ratio);
    {
        // The painter has its own block so that it is finished before the image is moved into the
        // cache.
        QPainter painter(&image);
        paintBackdrop(painter, size, id, bundle_ ? *bundle_ : AssetBundle::game());
    }
    cache_.push_back(Backdrop{id, size, std::move(image)});
    return cache_.back().image;
}

void BackgroundLayer::drawBackdrop(QPainter& painter, const std::optional<std::string>& id, double opacity) {
    // A backdrop that would not be seen is not rendered, which puts off loading its picture until
    // it first shows.
    if (opacity <= 0) return;
    painter.setOpacity(opacity);
    if (!id)
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(QPointF(0, 0), backdropImage(id, size()));
    painter.setOpacity(1);
}

void BackgroundLayer::paintLayer(QPainter& painter) {
    painter.fillRect(rect(), Qt::black);
    if (fadingOut_) {
        const double t = fade_.value();
        // The old backdrop's curve is read backwards: at t = 0.25 it gets easeOut(0.75) and the
        // new one easeIn(0.25). Where both are partly transparent, the black fill shows through.
        drawBackdrop(painter, *fadingOut_, curves::easeOut(1 - t));
        drawBackdrop(painter, shownBackground_, curves::easeIn(t));
    } else {
        drawBackdrop(painter, shownBackground_, 1);
    }
}

void BackgroundLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLayer(painter);
}

}  // namespace veyra
