#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "story/story_state.h"
#include "ui/kit/motion/animated_value.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/paint/icons.h"
#include "ui/screens/story/kept_picture.h"

namespace veyra {

class StoryController;
class DialogueBox;
class ChoicePanel;

// One portrait the overlay shows, worked out from the playback state.
struct PortraitPlan {
    std::string name;
    std::string expression;
    bool isSpeaking = false;
    // The 200 x 300 card in the overlay's coordinates.
    QRect card;
    bool operator==(const PortraitPlan&) const = default;
};

// The portraits for the visible characters whose position is exactly "left",
// "center" or "right": the left ones first, then the centred, then the right
// ones (later ones drawn over earlier ones), 200 px above the bottom edge of
// an area of `size`.
std::vector<PortraitPlan> planPortraits(const OrderedMap<std::string, CharacterState>& characters,
                                        const std::optional<std::string>& speaker, QSize size);

// A speaker's card over the scene: icon, name and expression in the
// character's colour; the speaking one bordered, glowing and opaque, the
// others at 0.7.
class CharacterPortrait : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kCardSize{200, 300};
    // Room around the card for its glow.
    static constexpr int kGlowMargin = 24;
    static constexpr std::chrono::milliseconds kFadeDuration{200};

    CharacterPortrait(std::string name, std::string expression, bool isSpeaking, const Clock& clock,
                      const Pacer& pacer, QWidget* parent = nullptr);

    void setExpression(std::string expression);
    void setSpeaking(bool speaking);
    const std::string& name() const { return name_; }
    const std::string& expression() const { return expression_; }
    bool isSpeaking() const { return isSpeaking_; }
    // 1 when speaking, 0.7 otherwise, gliding between.
    double opacity() const;
    // Places the card; the widget is the card grown by the glow margin.
    void setCard(const QRect& card);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    std::string expression_;
    bool isSpeaking_;
    AnimatedValue speaking_;
    FrameTicker ticker_;
    KeptPicture picture_;
};

// While the story controller waits for the player: the dim layer (when
// asked), the speakers' portraits and, along the bottom, the dialogue box or
// the choice panel. It follows the controller's change notifications.
//
// The overlay itself lets pointer input through, so a battle beneath stays
// playable; only the dialogue area takes input. That area is a sibling
// widget kept just above the overlay in its parent, with the overlay's width
// along its bottom edge: a child of a widget that passes input through could
// take none itself. Give the overlay its parent before showing it.
class DialogueOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPortraitLift = 200;
    static constexpr int kAreaMargin = 16;

    // The controller, clock and pacer must outlive the overlay.
    DialogueOverlay(StoryController& controller, bool dimBackground, const Clock& clock = Clock::system(),
                    const Pacer& pacer = Pacer::global(), QWidget* parent = nullptr);
    ~DialogueOverlay() override;

    void refresh();

    bool dimBackground() const { return dimBackground_; }
    // Something is shown: the controller waits with a current beat.
    bool isShowing() const { return waitKey_.has_value(); }
    DialogueBox* dialogueBox() const;
    ChoicePanel* choicePanel() const;
    // The dialogue area (box or panel), or null.
    QWidget* dialogueArea() const;
    // The portraits, kept hidden between two waits.
    const std::vector<CharacterPortrait*>& portraits() const { return portraits_; }
    // Off where a character layer already stands the characters on stage:
    // a portrait would draw each of them a second time.
    void setPortraitsShown(bool shown);
    bool portraitsShown() const { return portraitsShown_; }
    // The dim layer's colour, or transparent.
    std::uint32_t dimColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void replaceArea(const StoryBeat& beat);
    void dropArea();
    void placeArea();
    void refreshPortraits(const std::optional<std::string>& speaker);

    StoryController& controller_;
    bool dimBackground_;
    bool portraitsShown_ = true;
    const Clock& clock_;
    const Pacer& pacer_;
    // The playback position (scene, beat) of the wait being shown.
    std::optional<std::pair<std::int64_t, std::int64_t>> waitKey_;
    // A choice was answered and no area has come up since.
    bool answeredChoice_ = false;
    QPointer<DialogueBox> box_;
    QPointer<ChoicePanel> panel_;
    std::vector<CharacterPortrait*> portraits_;
};

}  // namespace veyra
