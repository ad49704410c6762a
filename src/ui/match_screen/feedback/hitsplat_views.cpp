/*
 * Draws the floating numbers over one board cell and keeps them in step with the controller's live
 * hitsplats. A stream message or a changed controller or cell leads to reload, which rebuilds the
 * cell's events, carries over widgets already running and sets the ticker. While a number is
 * animating, each tick asks for a repaint, and paintEvent passes through paintLayer to each
 * widget's paint. A widget stores no animation state beyond its start time: scale, rise and
 * opacity are computed afresh from the clock on every paint.
 */
#include "ui/match_screen/feedback/hitsplat_views.h"

#include <QEasingCurve>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

// The last segments in tracksAt end at a literal 1200 and must change with this value. A shorter
// duration would cut the fade off; a longer one would keep the ticker running for an invisible
// box.
constexpr double kDurationMs = 1200;

// The value of a tween from `from` to `to` over [start, end] at `ms`, shaped by `curve`.
double tween(double ms, double start, double end, double from, double to, QEasingCurve::Type curve) {
    // Times outside the segment hold its end values. `end` must be greater than `start`, or the
    // division breaks down.
    const double x = std::clamp((ms - start) / (end - start), 0.0, 1.0);
    return from + (to - from) * QEasingCurve(curve).valueForProgress(x);
}

}  // namespace

// The three tracks run on separate timings. At 990 ms the shrink is 0.3 through, so scale is 1 -
// 0.2 * 0.027 = 0.995; the fade is half through, so opacity is 1 - 0.125 = 0.875; the rise is
// about 39 px.
HitsplatWidget::Tracks HitsplatWidget::tracksAt(double ms) {
    ms = std::clamp(ms, 0.0, kDurationMs);
    Tracks tracks{};
    // Each segment starts at the value where the one before it ended (1.3, 0.9, 1.0), so the box
    // never jumps in size. Keep these pairs equal when tuning.
    if (ms < 180) tracks.scale = tween(ms, 0, 180, 0, 1.3, QEasingCurve::OutCubic);
    else if (ms < 300) tracks.scale = tween(ms, 180, 300, 1.3, 0.9, QEasingCurve::InOutCubic);
    else if (ms < 420) tracks.scale = tween(ms, 300, 420, 0.9, 1.0, QEasingCurve::OutCubic);
    else if (ms < 900) tracks.scale = 1.0;
    else tracks.scale = tween(ms, 900, 1200, 1.0, 0.8, QEasingCurve::InCubic);

    tracks.rise = ms < 420 ? 0.0 : tween(ms, 420, 1200, 0, 40, QEasingCurve::OutCubic);

    if (ms < 120) tracks.opacity = tween(ms, 0, 120, 0, 1, QEasingCurve::OutCubic);
    else if (ms < 780) tracks.opacity = 1.0;
    else tracks.opacity = tween(ms, 780, 1200, 1, 0, QEasingCurve::InCubic);
    return tracks;
}

HitsplatWidget::HitsplatWidget(HitsplatEvent event, int index, const Clock& clock)
    : event_(std::move(event)), index_(index), clock_(clock), startMicros_(clock.nowMicros()) {}

double HitsplatWidget::elapsedMs() const { return static_cast<double>(clock_.nowMicros() - startMicros_) / 1000.0; }

bool HitsplatWidget::isAnimating() const { return elapsedMs() < kDurationMs; }

namespace {

QFont hitsplatFont(const HitsplatStyle& style) {
    return kitFont(KitFamily::sans, style.fontSize, style.fontWeight);
}

}  // namespace

// The padding of 12 and 4 matches the insets of 6 and 2 per side in paintBox. A 40 px box in a 50
// px entry starts 5 px in; one wider than its entry overhangs equally on both sides.
QRectF HitsplatWidget::boxRect(QPointF entryTopLeft, double entryWidth) const {
    const QFont font = hitsplatFont(event_.style());
    const double width = textAdvance(font, QString::fromStdString(event_.displayText())) + 12;
    const double height = fontHeight(font) + 4;
    return QRectF(entryTopLeft.x() + (entryWidth - width) / 2, entryTopLeft.y(), width, height);
}

namespace {
// Room around the box for its shadow and the number's glow.
constexpr int kPictureMargin = 24;
}  // namespace

void HitsplatWidget::paint(QPainter& painter, QPointF entryTopLeft, double entryWidth) const {
    const Tracks tracks = tracksAt(elapsedMs());
    const double opacity = std::clamp(tracks.opacity, 0.0, 1.0);
    // At 0 ms scale and opacity are both zero, and from 1200 ms opacity is zero, so the picture is
    // not built until the box first shows.
    if (opacity <= 0 || tracks.scale <= 0) return;
    const QRectF box = boxRect(entryTopLeft, entryWidth);
    if (picture_.isNull()) {
        picture_ = QImage(static_cast<int>(std::ceil(box.width())) + 2 * kPictureMargin,
                          static_cast<int>(std::ceil(box.height())) + 2 * kPictureMargin,
                          QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before the translucent shapes
        // are blended in.
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(picture_.width() / 2.0, picture_.height() / 2.0);
        paintBox(p, box.size());
    }
    // This shift adds to the 15 px per index in entryTop, so neighbours stand 35 px apart. Index 2
    // has its top at -25 - 30 - 40 = -95 from the cell's top before it rises.
    const QPointF centre = box.center() - QPointF(0, tracks.rise + 20.0 * index_);
    const QPointF half(picture_.width() / 2.0, picture_.height() / 2.0);
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // The exact comparison works because tracksAt assigns a literal 1.0 between 420 and 900 ms.
    // Rounding to whole pixels then keeps the text from being smeared between them.
    if (tracks.scale == 1.0) {
        painter.drawImage(QPointF(std::round(centre.x() - half.x()), std::round(centre.y() - half.y())), picture_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving to the centre before scaling makes the box grow and shrink about its own middle.
        painter.translate(centre);
        painter.scale(tracks.scale, tracks.scale);
        painter.drawImage(-half, picture_);
    }
    painter.restore();
}

void HitsplatWidget::paintBox(QPainter& painter, const QSizeF& size) const {
    const HitsplatStyle style = event_.style();
    const QFont font = hitsplatFont(style);
    const QString text = QString::fromStdString(event_.displayText());
    const QRectF local(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    // Layers go from back to front. This coloured blur reaches 1 px past the box and partly shows
    // through the half-transparent fill drawn over it.
    blur::drawRoundedRect(painter, local.adjusted(-1, -1, 1, 1), 5, sigmaForBlurRadius(4),
                          argbAtOpacity(style.color, 0.4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRoundedRect(local, 4, 4);

    const QRectF textRect = local.adjusted(6, 2, -6, -2);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    const double shadowSigma = sigmaForBlurRadius(2);
    blur::drawText(painter, textRect.translated(1, 1), flags, text, font, shadowSigma, Qt::black);
    blur::drawText(painter, textRect.translated(-1, -1), flags, text, font, shadowSigma, Qt::black);
    if (style.secondaryColor)
        blur::drawText(painter, textRect, flags, text, font, sigmaForBlurRadius(8),
                       argbAtOpacity(*style.secondaryColor, 0.5));
    painter.setFont(font);
    painter.setPen(argbColor(style.color));
    painter.drawText(textRect, flags, text);
}

// ---------------------------------------------------------------------------

PositionHitsplatOverlay::PositionHitsplatOverlay(HitsplatController& controller, Position position,
                                                 const Clock& clock, QWidget* parent)
    : QWidget(parent), controller_(&controller), position_(position), clock_(clock), ticker_([this] {
          // The ticker may stop here, but the repaint still follows, so the last faint frame is
          // wiped away.
          refreshTicker();
          update();
      }, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    subscribe();
    // The streams report later changes; this picks up hitsplats that are already live.
    reload();
}

void PositionHitsplatOverlay::subscribe() {
    addedSub_ = controller_->hitsplatStream().subscribe([this](const HitsplatEvent& event) {
        if (event.position == position_) reload();
    });
    // The message does not tell the cell, so the cell's live entries are counted again. Removals
    // elsewhere leave the count unchanged and cost no rebuild.
    removedSub_ = controller_->removalStream().subscribe([this](const std::string&) {
        const std::size_t before = events_.size();
        std::vector<HitsplatEvent> current;
        const auto live = controller_->activeHitsplats();
        for (auto it = live.begin(); it != live.end(); ++it)
            if (it->second.position == position_) current.push_back(it->second);
        if (current.size() != before) reload();
    });
}

void PositionHitsplatOverlay::setController(HitsplatController& controller) {
    if (&controller == controller_) return;
    // Must come before the two calls below, which both read controller_.
    controller_ = &controller;
    subscribe();
    reload();
}

void PositionHitsplatOverlay::setPosition(Position position) {
    if (position == position_) return;
    position_ = position;
    reload();
}

// A 50 by 60 cell at (100, 300) gives a widget at (60, 60) sized 130 by 300. Fractions are widened
// outwards to whole pixels.
void PositionHitsplatOverlay::setCellRect(const QRectF& cellRect) {
    setGeometry(QRectF(cellRect.x() - kSideMargin, cellRect.y() - kHeadroom, cellRect.width() + 2 * kSideMargin,
                       cellRect.height() + kHeadroom)
                    .toAlignedRect());
}

void PositionHitsplatOverlay::reload() {
    events_.clear();
    const auto live = controller_->activeHitsplats();
    for (auto it = live.begin(); it != live.end(); ++it)
        if (it->second.position == position_) events_.push_back(it->second);

    // Entries are keyed by event id, so a running animation survives the change.
    OrderedMap<std::string, std::unique_ptr<HitsplatWidget>> kept;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const HitsplatEvent& event = events_[i];
        auto existing = widgets_.find(event.id);
        std::unique_ptr<HitsplatWidget> widget;
        // An entry already moved out is null, so a repeated id gets a new widget instead of a null
        // one.
        if (existing != widgets_.end() && existing->second) {
            widget = std::move(existing.value());
            widget->setIndex(static_cast<int>(i));
        } else {
            widget = std::make_unique<HitsplatWidget>(event, static_cast<int>(i), clock_);
        }
        kept.insert_or_assign(event.id, std::move(widget));
    }
    // Widgets not carried over are destroyed here, which ends the life of pointers handed out by
    // widgetFor.
    widgets_ = std::move(kept);
    refreshTicker();
    update();
}

void PositionHitsplatOverlay::refreshTicker() {
    bool animating = false;
    // Finished widgets stay in the map until the controller drops their event, so having entries
    // is no reason to keep ticking.
    for (auto it = widgets_.begin(); it != widgets_.end() && !animating; ++it) animating = it->second->isAnimating();
    ticker_.setLive(animating);
}

const HitsplatWidget* PositionHitsplatOverlay::widgetFor(const std::string& eventId) const {
    const auto it = widgets_.find(eventId);
    return it == widgets_.end() ? nullptr : it->second.get();
}

void PositionHitsplatOverlay::paintLayer(QPainter& painter, QPointF cellTopLeft, double cellWidth) const {
    for (auto it = widgets_.begin(); it != widgets_.end(); ++it) {
        const HitsplatWidget& widget = *it->second;
        widget.paint(painter, cellTopLeft + QPointF(0, entryTop(widget.index())), cellWidth);
    }
}

void PositionHitsplatOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Undoes the margins added in setCellRect to find the cell within the widget; both must use
    // the same constants.
    paintLayer(painter, QPointF(kSideMargin, kHeadroom), width() - 2 * kSideMargin);
}

}  // namespace veyra
