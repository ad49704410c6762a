#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>

#include "async/pacer.h"
#include "base/clock.h"
#include "story/story_script.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"

namespace veyra {

// The decisions of a dialogue box about its beat.
struct DialogueBoxLook {
    // A name tab for a beat that is not a narrator beat and has a speaker.
    bool showsNameTab = false;
    QString tabText;
    std::uint32_t tabColor = 0;
    // The speaker's colour; grey for narrator beats and beats without one.
    std::uint32_t borderColor = 0;
    std::uint32_t fillColor = 0;
    bool italic = false;
    bool operator==(const DialogueBoxLook&) const = default;
};
DialogueBoxLook dialogueBoxLook(const StoryBeat& beat);

// Where the parts of a dialogue box of `size` lie: the tab over the top-left
// corner of the text box, the continue mark in its bottom-right corner.
struct DialogueBoxRects {
    QRectF nameTab;
    QRectF textBox;
    QRectF text;
    QRectF continueMark;
};
DialogueBoxRects dialogueBoxRects(QSizeF size, const QString& tabText);

// The box that shows one dialogue or narrator beat, typing "typewriter" lines
// one UTF-16 unit per interval. A tap on it completes a line being typed, or
// else calls onAdvance.
class DialogueBox : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTypingInterval{30};
    static constexpr std::chrono::milliseconds kBlinkDuration{500};
    static constexpr int kHeight = 190;

    // The clock and the pacer must outlive the box. The typewriter ticks on
    // the pacer; the blink reads the clock.
    DialogueBox(StoryBeat beat, std::function<void()> onAdvance,
                std::chrono::milliseconds typingInterval = kTypingInterval, const Clock& clock = Clock::system(),
                const Pacer& pacer = Pacer::global(), QWidget* parent = nullptr);
    ~DialogueBox() override;

    // A different beat: the typewriter starts again.
    void setBeat(StoryBeat beat);
    // The box comes up where the player has just clicked an answer: the
    // second press of that double click is not a tap on this line, which
    // the player has not yet seen.
    void ignoreDoubleClickBegunElsewhere() { ignoresDoubleClickBegunElsewhere_ = true; }
    const StoryBeat& beat() const { return beat_; }

    const QString& displayedText() const { return displayedText_; }
    bool isTyping() const { return isTyping_; }
    int charIndex() const { return charIndex_; }
    bool hasTimer() const { return typewriterTimer_.isActive(); }
    // The continue mark's opacity now: none while typing.
    double continueMarkOpacity() const;
    DialogueBoxLook look() const { return look_; }
    DialogueBoxRects rects() const;

    QSize sizeHint() const override { return {800, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startTypewriter();
    void armTimer();
    void tick();
    void handleTap();
    void stopTyping();
    QString fullText() const;

    StoryBeat beat_;
    std::function<void()> onAdvance_;
    std::chrono::milliseconds typingInterval_;
    const Pacer& pacer_;
    DialogueBoxLook look_;
    QWidget* nameTab_;
    QString displayedText_;
    bool isTyping_ = false;
    PacerTimer typewriterTimer_;
    int charIndex_ = 0;
    Timeline blinkController_;
    FrameTicker ticker_;
    bool pressed_ = false;
    bool ignoresDoubleClickBegunElsewhere_ = false;
    // Whether a press has reached this box since it appeared.
    bool tookPress_ = false;
};

}  // namespace veyra
