#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/slider.h"

class QScrollArea;

namespace veyra {

class AnimationConfig;
class MatchSelection;
class IconBox;
class PlainLabel;

namespace detail {

// The slider's place s (0..1) and the duration multiplier m lie on a base-2
// scale, five doublings across the slider: m = 2^(5s - 4), held to the
// multiplier's range, with no rounding.
double sliderToMultiplier(double s);
// The place of a multiplier: 0 at or below the fastest, 1 at or above the
// slowest, else (log2 m + 4) / 5 held to 0..1.
double multiplierToSlider(double m);
// A drag lands on one of the slider's 12 divisions: the nearest k / 12.
double snapToDivision(double s);
// The speed colour of a multiplier, by the first band that holds it.
std::uint32_t speedColor(double m);
// "<label>: <hand>h <deck>d" for player 1, then player 2, joined by " | ";
// the label is "You" for the human side and "AI" for the other.
std::string buildPlayerStatsText(const MatchSelection& state);
// What the pointer rests on: a hovered hand card wins over a hovered cell.
std::string buildDebugInfo(const MatchSelection& state);

}  // namespace detail

// A compact developer panel for a host's side panel: "Draw" and "+F" for the
// human side, both sides' hand and deck counts, the global animation speed,
// and a dump of what the pointer rests on (a hand card, or a board cell and
// its unit). It reads the match at each refresh and listens to the animation
// speed from its making until its end, so a change made anywhere shows.
class DebugSectionWidget : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr const char* kWrench = "🔧";
    static constexpr const char* kDrawText = "Draw";
    static constexpr const char* kAddFlowText = "+F";
    static constexpr const char* kSpeedTitle = "Speed";
    static constexpr const char* kNoHover = "Hover over a tile or card";
    static constexpr int kMaxHeight = 360;
    static constexpr std::uint32_t kActionFill = 0xFFE65100;
    static constexpr std::uint32_t kNoActionFill = 0xFF424242;

    // Either action may be empty: its button is then grey and disabled.
    // `animation` null: the process-wide AnimationConfig. The state and the
    // animation settings must outlive the widget (or the state be replaced
    // through setState first).
    DebugSectionWidget(const MatchSelection& state, Action onDrawCard, Action onAddFlow,
                       AnimationConfig* animation = nullptr, QWidget* parent = nullptr);

    // The actions change with the turn; the enabled rule is applied again.
    void setCallbacks(Action onDrawCard, Action onAddFlow);
    void setState(const MatchSelection& state);
    // Reads the match and the speed anew.
    void refresh();

    // The look of a mini button with or without an action.
    static ButtonLook miniButtonLook(bool hasAction);

    PaintedButton* drawButton() const { return draw_; }
    PaintedButton* addFlowButton() const { return addFlow_; }
    Slider* speedSlider() const { return slider_; }
    PlainLabel* speedBadge() const { return badge_; }
    PlainLabel* statsLine() const { return stats_; }
    PlainLabel* dump() const { return dump_; }
    std::uint32_t badgeFill() const { return badgeFill_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Below this height the scale under the slider is left out.
    static constexpr int kScaleRowMinHeight = 110;

    void onAnimationConfigChanged();
    void applyCallbacks();

    const MatchSelection* state_;
    AnimationConfig& animation_;
    Action onDrawCard_;
    Action onAddFlow_;

    PaintedButton* draw_ = nullptr;
    PaintedButton* addFlow_ = nullptr;
    PlainLabel* stats_ = nullptr;
    PlainLabel* badge_ = nullptr;
    std::uint32_t badgeFill_ = 0;
    Slider* slider_ = nullptr;
    QWidget* scaleRow_ = nullptr;
    QScrollArea* dumpArea_ = nullptr;
    PlainLabel* dump_ = nullptr;
};

}  // namespace veyra
