#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"
#include "ui/kit/motion/tween.h"
#include "ui/match_screen/body/body_look.h"

// The pieces the screen body is made of besides its hosted views: the
// framed regions, the glow laid around them, the player column's stack and
// the veil of the content fade.
namespace veyra {

// A view placed in the body: the widget (null until its view exists), what
// the body calls on every rebuild to bring it up to date, what it calls
// when the controller is destroyed before the body, so that the view lets go
// of everything the match owned, and, for a layer, where it stands.
struct HostedView {
    QWidget* widget = nullptr;
    std::function<void()> refresh;
    std::function<void()> release{};
    // Where a layer stands within the body's rect; empty: over all of it.
    // A banner stands only where it is drawn, so taps beside it reach the
    // views beneath.
    std::function<QRect(const QRect& body)> place{};
};

// One framed region: the dark background and the 4 px border in the
// cycle's colour, with its content filling the inside.
class FramedRegion : public QWidget {
public:
    explicit FramedRegion(QWidget* parent = nullptr);

    // Takes ownership; the previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    void setBorderColor(std::uint32_t argb);
    std::uint32_t borderColor() const { return borderColor_; }
    // Room kept free at the inside's leading and trailing ends, for a layer
    // that stands there without covering the content.
    void setLeadingInset(int pixels);
    int leadingInset() const { return leadingInset_; }
    void setTrailingInset(int pixels);
    int trailingInset() const { return trailingInset_; }
    QRect contentRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> content_;
    std::uint32_t borderColor_ = 0;
    int leadingInset_ = 0;
    int trailingInset_ = 0;
};

// The shift's glow around the frames, laid over the regions as later regions
// lie over earlier ones: a region's glow shows outside its own frame and
// outside the frames that come after it. It takes no pointer input.
class FrameGlowLayer : public QWidget {
public:
    explicit FrameGlowLayer(QWidget* parent = nullptr);

    // The frames in their painting order and the glow colour.
    void setFrames(std::vector<QRect> frames, std::uint32_t glowColor);
    // The glow value, read while painting so that a picture shows its moment.
    void setValueSource(std::function<double()> value) { value_ = std::move(value); }
    // Whether the widget beneath paints opaque black everywhere outside the
    // frames: there the glow is then copied from pieces laid over black once,
    // rather than blended on every frame (the same pixels).
    void setBlackBetweenFrames(bool black);
    bool blackBetweenFrames() const { return blackBetweenFrames_; }
    // Shown while a glow runs; each frame of it repaints only the glow's reach.
    void setActive(bool active);
    void repaintGlow() { update(reach()); }
    double value() const { return value_ ? value_() : 0; }
    // Where a glow of full strength can reach.
    QRegion reach() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QRect> frames_;
    std::uint32_t color_ = 0;
    std::function<double()> value_;
    bool blackBetweenFrames_ = false;
};

// The black veil of the content fade: at alpha 1 - value over everything,
// so the black page behind shows through as if the content were drawn at
// that opacity. It takes no pointer input and repaints while the fade runs.
class ContentFadeVeil : public QWidget {
public:
    explicit ContentFadeVeil(QWidget* parent = nullptr);

    // The fade to follow; null hides the veil.
    void follow(const Timeline* fade, const CubicBezier* curve);
    // The content's opacity now: 1 without a fade.
    double contentOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame();

    const Timeline* fade_ = nullptr;
    const CubicBezier* curve_ = nullptr;
    FrameTicker ticker_;
};

// The player column: each side's card, flow display and socket row as the
// column's height allows, player 2 on top.
class PlayerColumnStack : public QWidget {
public:
    // Makes the view of one entry; called once per view and side.
    using ViewFactory = std::function<HostedView(PlayerColumnView view, Player side, QWidget* parent)>;

    PlayerColumnStack(ViewFactory factory, QWidget* parent = nullptr);

    const std::vector<PlayerColumnEntry>& entries() const { return entries_; }
    // The rect of an entry laid out now; none for a view the height leaves out.
    std::optional<QRect> entryRect(PlayerColumnView view, std::optional<Player> side) const;
    void refresh();
    void release();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    ViewFactory factory_;
    std::map<std::pair<PlayerColumnView, Player>, HostedView> views_;
    std::vector<PlayerColumnEntry> entries_;
    std::vector<QRect> rects_;
};

}  // namespace veyra
