/*
 * Paints and arranges the parts of a screen body: bordered regions, a glow around frames, a black
 * veil and a column of hosted views. The regions fill their whole area, while the glow and the
 * veil let mouse input through and add only their own pixels to what lies below. The veil takes
 * its strength from a timeline it does not own. The column makes its views once, and each resize
 * then works out which of them have a place.
 */
#include "ui/screen/body_frames.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/box_painter.h"
#include "ui/kit/palette.h"

namespace veyra {

namespace {

// The widest glow: spread 12 and blur 40 at full strength, with room for the
// blur's tail.
constexpr int kGlowReach = 12 + 40 + 4;

}  // namespace

// ---- FramedRegion ----

FramedRegion::FramedRegion(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

// Takes ownership: the previous content is deleted at once, and null leaves the region empty.
// Without the early return, passing the current widget again would delete it and then use it.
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

QRect FramedRegion::contentRect() const {
    return rect().adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder);
}

void FramedRegion::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // Qt erases nothing under an opaque widget, so these fills must cover every pixel: the border
    // colour over the whole rect, then the background inside it.
    painter.fillRect(rect(), argbColor(borderColor_));
    painter.fillRect(contentRect(), argbColor(kRegionBackground));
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

void FrameGlowLayer::setActive(bool active) {
    if (active == isVisible()) return;
    setVisible(active);
    // reach() is in this layer's coordinates, so pos() shifts it into the parent's.
    if (parentWidget()) parentWidget()->update(reach().translated(pos()));
}

QRegion FrameGlowLayer::reach() const {
    QRegion region;
    for (const QRect& frame : frames_) {
        QRegion ring(frame.adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
        // The band runs from the inner edge of the border to 56 px outside the frame, so a frame's
        // own interior adds nothing to repaint.
        region += ring.subtracted(QRegion(frame.adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder)));
    }
    return region;
}

void FrameGlowLayer::paintEvent(QPaintEvent* event) {
    const std::vector<FrameGlow> glows = frameGlows(value());
    if (glows.empty()) return;
    QPainter painter(this);
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        // A frame covers its own glow, and later frames cover it too.
        QRegion visible(frames_[i].adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
        // With two frames, the first one's glow is cut out of both, but the second's only out of
        // itself, so it may fall on the first.
        for (std::size_t j = i; j < frames_.size(); ++j) visible -= QRegion(frames_[j]);
        visible &= event->region();
        if (visible.isEmpty()) continue;
        painter.save();
        painter.setClipRegion(visible);
        BoxStyle style;
        for (const FrameGlow& glow : glows)
            style.shadows.push_back(
                {static_cast<std::uint32_t>(withAlpha(color_, alphaForOpacity(glow.opacity)).rgba()), glow.blur,
                 glow.spread, {}});
        paintBox(painter, QRectF(frames_[i]), style);
        painter.restore();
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

// Hides the veil once the opacity reaches 1. The ticker is live only while the fade runs, so a
// fade stopped below 1 leaves a still veil.
void ContentFadeVeil::onFrame() {
    const bool veiled = contentOpacity() < 1;
    setVisible(veiled);
    ticker_.setLive(veiled && fade_ && fade_->isRunning());
    if (veiled) update();
}

void ContentFadeVeil::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black at 0.75 over the content looks the same as the content at 0.25 over black, so the
    // content itself needs no opacity effect.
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

// An index into entries_ also serves rects_, so relayout() must set both before this is called.
std::optional<QRect> PlayerColumnStack::entryRect(PlayerColumnView view, std::optional<Player> side) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].view == view && entries_[i].side == side) return rects_[i];
    return std::nullopt;
}

void PlayerColumnStack::refresh() {
    // A view without a place is skipped. isHidden() tests the view's own flag, so a hidden parent
    // does not stop the refresh.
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
        // A view without a place at this height is hidden, not deleted, so it can return after a
        // later resize.
        hosted.widget->setVisible(place.has_value());
        if (place) hosted.widget->setGeometry(*place);
    }
}

}  // namespace veyra
