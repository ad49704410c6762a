/*
 * Shows one story beat as a text box with an optional name tab and a blinking mark, and turns
 * clicks on it into story progress. setBeat() derives the look from the beat, fits the tab and
 * starts the typewriter, whose pacer timer is armed again by each tick until the text is complete.
 * The rest turns on isTyping_: while it is set the mark is hidden and a tap completes the line;
 * once it clears, the mark blinks and a tap calls onAdvance_. Styling and layout sit in two free
 * functions that need no widget.
 */
#include "ui/screens/story/dialogue_box.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/screens/story/character_look.h"

namespace veyra {

namespace {

constexpr double kTabHeight = 36;
constexpr double kTabOverlap = 6;
constexpr double kTabInset = 24;
constexpr double kPadding = 22;
constexpr double kMarkSize = 22;

QFont dialogueTextFont(bool italic) { return kitFont(KitFamily::sans, 20, fontWeight::regular, italic); }
QFont dialogueTabFont() { return kitFont(KitFamily::sans, 18, fontWeight::bold); }

// The speaker's tab, painted over the box's top-left corner. Taps go to the
// box beneath it: the two are one target.
class DialogueNameTab : public QWidget {
public:
    explicit DialogueNameTab(QWidget* parent) : QWidget(parent) {
        setObjectName("dialogueNameTab");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setLook(const QString& text, std::uint32_t color) {
        text_ = text;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoxStyle style;
        style.fill = argbColor(color_);
        style.radii = CornerRadii{8, 8, 0, 0};
        paintBox(painter, rect(), style);
        TextStyle text;
        text.font = dialogueTabFont();
        text.alignment = Qt::AlignCenter;
        paintText(painter, QRectF(rect()).adjusted(12, 0, -12, 0), text_, text);
    }

private:
    QString text_;
    std::uint32_t color_ = 0;
};

}  // namespace

// A narrator beat is italic with a grey border even when it names a speaker. Any other beat
// without a speaker is upright and grey, and its tab text stays empty.
DialogueBoxLook dialogueBoxLook(const StoryBeat& beat) {
    DialogueBoxLook look;
    const bool narrator = beat.type == BeatType::narrator;
    look.italic = narrator;
    look.fillColor = palette::atPercent(palette::black, 85);
    look.borderColor = palette::grey;
    if (!narrator && beat.speaker) {
        const CharacterLook character = characterLook(*beat.speaker);
        look.showsNameTab = true;
        look.tabText = tabName(*beat.speaker);
        look.tabColor = character.tabColor;
        look.borderColor = character.tabColor;
    }
    return look;
}

DialogueBoxRects dialogueBoxRects(QSizeF size, const QString& tabText) {
    DialogueBoxRects rects;
    // A name 100 wide asks for a tab of 132. In a box 150 wide the tab is cut to 150 - 48 = 102,
    // and in one under 48 wide it shrinks to zero, not below.
    const double tabWidth = QFontMetricsF(dialogueTabFont()).horizontalAdvance(tabText) + 32;
    rects.nameTab = QRectF(kTabInset, 0, std::min(tabWidth, std::max(0.0, size.width() - 2 * kTabInset)), kTabHeight);
    // At 800 x 190 the text box starts at y 30 and is 160 high, so the tab covers its top 6.
    rects.textBox = QRectF(0, kTabHeight - kTabOverlap, size.width(), std::max(0.0, size.height() - kTabHeight + kTabOverlap));
    // The right side also gives up the mark's width, so that a full line does not run under the
    // mark: at 800 wide the text ends at x 756 and the mark starts at 762.
    rects.text = rects.textBox.adjusted(kPadding, kPadding, -kPadding - kMarkSize, -kPadding);
    rects.continueMark = QRectF(rects.textBox.right() - kPadding - kMarkSize + 6, rects.textBox.bottom() - kPadding - kMarkSize + 6,
                                kMarkSize, kMarkSize);
    return rects;
}

DialogueBox::DialogueBox(StoryBeat beat, std::function<void()> onAdvance, std::chrono::milliseconds typingInterval,
                         const Clock& clock, const Pacer& pacer, QWidget* parent)
    : QWidget(parent),
      beat_(std::move(beat)),
      onAdvance_(std::move(onAdvance)),
      typingInterval_(typingInterval),
      pacer_(pacer),
      nameTab_(new DialogueNameTab(this)),
      blinkController_(clock, pacer, kBlinkDuration),
      ticker_([this] { update(rects().continueMark.toAlignedRect()); }, this) {
    setObjectName("dialogueBox");
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kHeight);
    blinkController_.repeat(true);
    // The argument is a copy, so setBeat() can move it back into beat_ without losing anything.
    setBeat(beat_);
}

// The timer's callback captures this, so it must not outlive the box.
DialogueBox::~DialogueBox() { typewriterTimer_.cancel(); }

void DialogueBox::setBeat(StoryBeat beat) {
    beat_ = std::move(beat);
    // The look comes before the geometry: rects() measures look_.tabText.
    look_ = dialogueBoxLook(beat_);
    // The constructor creates nameTab_ as a DialogueNameTab, which is what makes this cast valid.
    auto* tab = static_cast<DialogueNameTab*>(nameTab_);
    tab->setLook(look_.tabText, look_.tabColor);
    tab->setGeometry(rects().nameTab.toAlignedRect());
    tab->setVisible(look_.showsNameTab);
    startTypewriter();
    update();
}

DialogueBoxRects DialogueBox::rects() const { return dialogueBoxRects(QSizeF(size()), look_.tabText); }

QString DialogueBox::fullText() const { return beat_.text ? QString::fromStdString(*beat_.text) : QString(); }

void DialogueBox::startTypewriter() {
    // A timer left from the previous beat would go on ticking into the new text.
    typewriterTimer_.cancel();
    charIndex_ = 0;
    displayedText_.clear();
    const QString text = fullText();
    // Missing or empty text takes the other branch: nothing is typed, and the mark blinks at once
    // so that the player can tap on.
    if (!text.isEmpty() && beat_.textEffect == "typewriter") {
        isTyping_ = true;
        ticker_.setLive(false);
        armTimer();
    } else {
        displayedText_ = text;
        isTyping_ = false;
        ticker_.setLive(true);
    }
}

void DialogueBox::armTimer() { typewriterTimer_ = pacer_.startTimer(typingInterval_, [this] { tick(); }); }

// Typing ends one tick after the last character. "Hi" at 30 ms shows "H" at 30 and "Hi" at 60, and
// isTyping_ clears at 90; a tap between 60 and 90 still only completes the line.
void DialogueBox::tick() {
    const QString text = fullText();
    if (charIndex_ < text.size()) {
        ++charIndex_;
        displayedText_ = text.left(charIndex_);
        armTimer();
    } else {
        isTyping_ = false;
        ticker_.setLive(true);
    }
    // Only the text box changes: the scene behind it is not repainted.
    update(rects().textBox.toAlignedRect());
}

void DialogueBox::stopTyping() {
    typewriterTimer_.cancel();
    displayedText_ = fullText();
    charIndex_ = static_cast<int>(displayedText_.size());
    isTyping_ = false;
    ticker_.setLive(true);
    update();
}

void DialogueBox::handleTap() {
    if (isTyping_) {
        stopTyping();
        return;
    }
    // A copy: the controller's notification may replace this box.
    const auto onAdvance = onAdvance_;
    if (onAdvance) onAdvance();
}

double DialogueBox::continueMarkOpacity() const { return isTyping_ ? 0.0 : blinkController_.value(); }

void DialogueBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DialogueBoxRects r = rects();
    BoxStyle box;
    box.fill = argbColor(look_.fillColor);
    box.borderWidth = 2;
    box.borderColor = look_.borderColor;
    box.radii = CornerRadii::all(12);
    paintBox(painter, r.textBox, box);

    TextStyle text;
    text.font = dialogueTextFont(look_.italic);
    text.alignment = Qt::AlignLeft | Qt::AlignTop;
    // At the default height the text area is 116 high, so a line spacing of 27 allows 4 lines. At
    // least one line is kept when the box is squeezed flat.
    text.maxLines = std::max(1, static_cast<int>(r.text.height() / QFontMetricsF(text.font).lineSpacing()));
    paintText(painter, r.text, displayedText_, text);

    const double markOpacity = continueMarkOpacity();
    if (markOpacity > 0) {
        TextStyle mark;
        mark.font = kitFont(KitFamily::sans, 18);
        mark.color = argbAtOpacity(palette::white, markOpacity).rgba();
        mark.alignment = Qt::AlignCenter;
        paintText(painter, r.continueMark, QStringLiteral("\u25BC"), mark);
    }
}

void DialogueBox::mousePressEvent(QMouseEvent* event) {
    tookPress_ = true;
    // A press of another button clears the flag, so a left press followed by a right one no longer
    // counts as a tap.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void DialogueBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of this double click went to what stood here before.
    if (ignoresDoubleClickBegunElsewhere_ && !tookPress_) {
        event->accept();
        return;
    }
    // Otherwise a second press like any other (the default presses again).
    QWidget::mouseDoubleClickEvent(event);
}

void DialogueBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A tap needs both its press and its release here. When a double click is swallowed above,
    // pressed_ stays false and the release that follows does nothing.
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tap) handleTap();
}

void DialogueBox::resizeEvent(QResizeEvent*) { nameTab_->setGeometry(rects().nameTab.toAlignedRect()); }

void DialogueBox::closeEvent(QCloseEvent* event) {
    // The overlay closes a box before its deferred deletion, so typing and blinking must stop here
    // and not wait for the destructor.
    typewriterTimer_.cancel();
    blinkController_.stop();
    ticker_.setLive(false);
    QWidget::closeEvent(event);
}

}  // namespace veyra
