#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "story/story_script.h"
#include "ui/kit/motion/animated_value.h"
#include "ui/kit/motion/frame_ticker.h"

namespace veyra {

// A choice button's colours at a hover strength from 0 (not hovered) to 1.
struct ChoiceButtonLook {
    std::uint32_t background = 0;
    std::uint32_t border = 0;
    // Alpha 0 for none.
    std::uint32_t glow = 0;
    std::uint32_t badge = 0;
    std::uint32_t badgeNumber = 0;
    int textWeight = 0;
    std::uint32_t chevron = 0;
    bool operator==(const ChoiceButtonLook&) const = default;
};
ChoiceButtonLook choiceButtonLook(double hover);

// One answer of a choice beat: a numbered badge, the text and a chevron in a
// bordered box; the whole button is the tap target.
class ChoiceButton : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHoverDuration{150};
    static constexpr int kHeight = 56;

    // `index` is the choice's index in the beat's full list. `armed` says
    // whether a press may start a tap now (none: always).
    ChoiceButton(QString text, std::int64_t index, std::function<void()> onTap, const Clock& clock = Clock::system(),
                 const Pacer& pacer = Pacer::global(), QWidget* parent = nullptr,
                 std::function<bool()> armed = {});

    const QString& text() const { return text_; }
    std::int64_t index() const { return index_; }
    // The number on the badge: the index plus one.
    QString numberText() const { return QString::number(index_ + 1); }
    bool isHovered() const { return isHovered_; }
    double hoverStrength() const { return hover_.value(); }
    ChoiceButtonLook look() const { return choiceButtonLook(hover_.value()); }

    QSize sizeHint() const override { return {600, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovered(bool hovered);

    QString text_;
    std::int64_t index_;
    std::function<void()> onTap_;
    std::function<bool()> armed_;
    bool isHovered_ = false;
    bool pressed_ = false;
    AnimatedValue hover_;
    FrameTicker ticker_;
};

// The answers of a choice beat: its question (when it has one) over one
// button per shown choice, in script order.
//
// The panel comes up where the player was just clicking the dialogue on: for
// a short moment after it is shown its buttons take no press, so a fast
// second click (or a double click) meant for the text picks no answer.
class ChoicePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr std::chrono::milliseconds kArmDelay{500};
    // A longer question is cut with an ellipsis.
    static constexpr int kQuestionLines = 3;

    // The clock and the pacer must outlive the panel.
    ChoicePanel(StoryBeat beat, std::vector<StoryChoice> choices, std::function<void(std::int64_t)> onChoiceSelected,
                OrderedSet<std::string> flags, const Clock& clock = Clock::system(),
                const Pacer& pacer = Pacer::global(), QWidget* parent = nullptr);

    // A choice without a condition is shown; "flag:" and "!flag:" conditions
    // follow the flags; any other condition shows it.
    static bool isChoiceVisible(const StoryChoice& choice, const OrderedSet<std::string>& flags);

    // New flags: the shown choices are worked out again.
    void setFlags(OrderedSet<std::string> flags);
    // The buttons take presses: the panel has been on show for kArmDelay.
    bool isArmed() const;

    bool hasQuestion() const { return !question_.isEmpty(); }
    const QString& question() const { return question_; }
    const std::vector<ChoiceButton*>& buttons() const { return buttons_; }
    // The question box's rect for the panel's width.
    QRectF questionRect() const;
    // Where the question's lines are laid out, centred, inside the box.
    QRectF questionTextRect() const;
    static QFont questionFont();
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {800, heightForWidth(800)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildButtons();
    void layoutButtons();
    double questionHeight(double width) const;

    StoryBeat beat_;
    std::vector<StoryChoice> choices_;
    std::function<void(std::int64_t)> onChoiceSelected_;
    OrderedSet<std::string> flags_;
    const Clock& clock_;
    const Pacer& pacer_;
    QString question_;
    std::vector<ChoiceButton*> buttons_;
    // When the panel last came on show (microseconds of the clock); none
    // while it has not been shown.
    std::optional<std::int64_t> shownAtMicros_;
};

}  // namespace veyra
