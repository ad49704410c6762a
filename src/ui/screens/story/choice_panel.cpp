/*
 * Shows a choice beat's question above a column of answer buttons and reports the picked answer by
 * its index in the full list. The panel filters the choices by the story flags, builds a button
 * for each one left and stacks them under the question, whose height depends on the panel's width.
 * Each button runs its own hover fade and asks the panel, through a callback, whether a press may
 * count yet; the tap then travels back through the panel's onChoiceSelected_.
 */
#include "ui/screens/story/choice_panel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "story/story_state.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"

namespace veyra {

namespace {

constexpr double kQuestionPadding = 16;
// The question's box stands this far inside the panel's question rect.
constexpr double kQuestionBoxInset = 4;
constexpr double kBadgeDiameter = 32;

// fromRgba() keeps the alpha, which QColor's constructor from a QRgb ignores; the translucent
// colours below depend on it.
std::uint32_t mixArgb(std::uint32_t a, std::uint32_t b, double t) {
    return lerpColor(QColor::fromRgba(a), QColor::fromRgba(b), t).rgba();
}

}  // namespace

ChoiceButtonLook choiceButtonLook(double hover) {
    const double t = clampOr(hover, 0, 1, 0);
    ChoiceButtonLook look;
    look.background = mixArgb(palette::atPercent(palette::black, 75), palette::amberDark, t);
    look.border = mixArgb(palette::amberDark, palette::amberDarker, t);
    // Starts from amber at zero alpha rather than from no colour, so the glow fades in without
    // changing hue.
    look.glow = mixArgb(palette::atPercent(palette::amber, 0), palette::atPercent(palette::amber, 40), t);
    look.badge = mixArgb(palette::amberDark, palette::atPercent(palette::black, 30), t);
    look.badgeNumber = mixArgb(palette::black, palette::white, t);
    // A weight switches instead of blending: regular below half strength, bold from 0.5 on.
    look.textWeight = t >= 0.5 ? fontWeight::bold : fontWeight::regular;
    look.chevron = mixArgb(palette::amberLight, palette::white, t);
    return look;
}

// ---- ChoiceButton ----

ChoiceButton::ChoiceButton(QString text, std::int64_t index, std::function<void()> onTap, const Clock& clock,
                           const Pacer& pacer, QWidget* parent, std::function<bool()> armed)
    : QWidget(parent),
      text_(std::move(text)),
      index_(index),
      onTap_(std::move(onTap)),
      armed_(std::move(armed)),
      hover_(clock, pacer, kHoverDuration, 0),
      ticker_([this] { update(); }, this) {
    setObjectName(QString("choiceButton_%1").arg(index));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    hover_.setOnEnd([this] {
        ticker_.setLive(false);
        update();
    });
}

// A repeated state returns early and leaves a running fade alone. The ticker has to run for the
// fade to be seen, and hover_'s end callback stops it.
void ChoiceButton::setHovered(bool hovered) {
    if (hovered == isHovered_) return;
    isHovered_ = hovered;
    hover_.animateTo(hovered ? 1 : 0);
    ticker_.setLive(true);
    update();
}

void ChoiceButton::enterEvent(QEnterEvent*) { setHovered(true); }
void ChoiceButton::leaveEvent(QEvent*) { setHovered(false); }

// Arming is asked at the press, not at the release: a press made too early stays void even if the
// button is let go after the delay.
void ChoiceButton::mousePressEvent(QMouseEvent* event) {
    // A double click's second press arrives here too (the default double
    // click handler presses again).
    pressed_ = event->button() == Qt::LeftButton && (!armed_ || armed_());
    // Accepted even when the press does not count, so that it is not passed on to the parent
    // widget.
    event->accept();
}

void ChoiceButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A tap needs a counted press and a left release inside the button; sliding off before letting
    // go cancels it.
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the callback runs, because the button may be gone afterwards; no member may
    // be touched after that call.
    pressed_ = false;
    if (!tap) return;
    // A copy: the answer may replace the panel that holds this button.
    const auto onTap = onTap_;
    if (onTap) onTap();
}

void ChoiceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChoiceButtonLook l = look();
    // Room for the glow inside the widget.
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    BoxStyle style;
    style.fill = argbColor(l.background);
    style.borderWidth = 2;
    style.borderColor = l.border;
    style.radii = CornerRadii::all(10);
    if (qAlpha(l.glow) > 0) style.shadows.push_back(BoxShadow{l.glow, 8, 0, {}});
    paintBox(painter, box, style);

    // For a button 600 wide the box runs from 4 to 596, the badge is centred at 34, the text runs
    // from 64 to 548 and the chevron starts at 558.
    const QPointF badgeCentre(box.left() + 14 + kBadgeDiameter / 2, box.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(l.badge));
    painter.drawEllipse(badgeCentre, kBadgeDiameter / 2, kBadgeDiameter / 2);
    TextStyle number;
    number.font = kitFont(KitFamily::sans, 16, fontWeight::bold);
    number.color = l.badgeNumber;
    number.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(badgeCentre.x() - kBadgeDiameter / 2, badgeCentre.y() - kBadgeDiameter / 2,
                              kBadgeDiameter, kBadgeDiameter),
              numberText(), number);

    const double chevronSize = 24;
    const QRectF chevron(box.right() - 14 - chevronSize, box.center().y() - chevronSize / 2, chevronSize, chevronSize);
    paintIcon(painter, IconId::chevronRight, chevron, argbColor(l.chevron));

    TextStyle label;
    label.font = kitFont(KitFamily::sans, 18, l.textWeight);
    label.color = palette::white;
    const double textLeft = badgeCentre.x() + kBadgeDiameter / 2 + 14;
    paintText(painter, QRectF(textLeft, box.top(), chevron.left() - 10 - textLeft, box.height()), text_, label);
}

// ---- ChoicePanel ----

ChoicePanel::ChoicePanel(StoryBeat beat, std::vector<StoryChoice> choices,
                         std::function<void(std::int64_t)> onChoiceSelected, OrderedSet<std::string> flags,
                         const Clock& clock, const Pacer& pacer, QWidget* parent)
    : QWidget(parent),
      beat_(std::move(beat)),
      choices_(std::move(choices)),
      onChoiceSelected_(std::move(onChoiceSelected)),
      flags_(std::move(flags)),
      clock_(clock),
      pacer_(pacer),
      question_(beat_.text ? QString::fromStdString(*beat_.text) : QString()) {
    // question_ is initialised from the member beat_, as the parameter has been moved from by
    // then; beat_ must stay declared before question_.
    setObjectName("choicePanel");
    rebuildButtons();
}

bool ChoicePanel::isChoiceVisible(const StoryChoice& choice, const OrderedSet<std::string>& flags) {
    return storyConditionHolds(choice.condition, flags);
}

// Equal flags keep the present buttons, and with them their hover and any press under way.
void ChoicePanel::setFlags(OrderedSet<std::string> flags) {
    if (flags == flags_) return;
    flags_ = std::move(flags);
    rebuildButtons();
}

// Old buttons are hidden at once but deleted later, so a rebuild can be set off from inside a
// button's own tap handler.
void ChoicePanel::rebuildButtons() {
    for (ChoiceButton* button : buttons_) {
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        const StoryChoice& choice = choices_[i];
        if (!isChoiceVisible(choice, flags_)) continue;
        // The index counts hidden choices too: with the second of three hidden, the buttons report
        // 0 and 2 and their badges read 1 and 3.
        const auto index = static_cast<std::int64_t>(i);
        auto* button = new ChoiceButton(
            QString::fromStdString(choice.text), index,
            [this, index] {
                // A copy, since the callback may destroy the panel and the std::function stored in
                // it while it is still running.
                const auto onSelected = onChoiceSelected_;
                if (onSelected) onSelected(index);
            },
            clock_, pacer_, this, [this] { return isArmed(); });
        button->show();
        buttons_.push_back(button);
    }
    layoutButtons();
    // The number of buttons changes heightForWidth(), so a surrounding layout has to ask again.
    updateGeometry();
    update();
}

QFont ChoicePanel::questionFont() { return kitFont(KitFamily::sans, 20, fontWeight::medium); }

// The margin is 4 + 16 = 20 on each side. Two lines with a spacing of 24 give 48 + 40 = 88. No
// question gives 0, which the callers also take as a sign to leave out the gap below it.
double ChoicePanel::questionHeight(double width) const {
    if (question_.isEmpty()) return 0;
    const QFont font = questionFont();
    // The lines are laid out in the text rect, inside the box and its padding.
    const double margin = kQuestionBoxInset + kQuestionPadding;
    const int lines = static_cast<int>(elidedLines(question_, font, width - 2 * margin, kQuestionLines).size());
    return std::max(1, lines) * QFontMetricsF(font).lineSpacing() + 2 * margin;
}

QRectF ChoicePanel::questionRect() const {
    if (question_.isEmpty()) return {};
    return QRectF(0, 0, width(), questionHeight(width()));
}

QRectF ChoicePanel::questionTextRect() const {
    const double margin = kQuestionBoxInset + kQuestionPadding;
    return questionRect().adjusted(margin, margin, -margin, -margin);
}

// Must add up the same parts as layoutButtons(). A question of 88 over two buttons gives 88 + 8 +
// 2 * 56 + 8 = 216; a fraction is rounded up so that the last button is not cut.
int ChoicePanel::heightForWidth(int width) const {
    double height = questionHeight(width);
    if (height > 0 && !buttons_.empty()) height += kSpacing;
    const auto count = static_cast<int>(buttons_.size());
    height += count * ChoiceButton::kHeight + std::max(0, count - 1) * kSpacing;
    return static_cast<int>(std::ceil(height));
}

void ChoicePanel::layoutButtons() {
    double y = questionHeight(width());
    if (y > 0) y += kSpacing;
    for (ChoiceButton* button : buttons_) {
        button->setGeometry(0, static_cast<int>(y), width(), ChoiceButton::kHeight);
        y += ChoiceButton::kHeight + kSpacing;
    }
}

void ChoicePanel::resizeEvent(QResizeEvent*) { layoutButtons(); }

// Showing the panel again starts the delay afresh.
void ChoicePanel::showEvent(QShowEvent*) { shownAtMicros_ = clock_.nowMicros(); }

// Shown at 2,000,000 microseconds, the panel refuses a press at 2,400,000 and takes one from
// 2,500,000 on. A panel not yet shown, or hidden again, is not armed.
bool ChoicePanel::isArmed() const {
    if (!shownAtMicros_ || !isVisible()) return false;
    const auto shownFor = std::chrono::microseconds(clock_.nowMicros() - *shownAtMicros_);
    return shownFor >= kArmDelay;
}

// Paints the question alone, as the buttons are child widgets that paint themselves. Font, text
// rect and line limit must match those in questionHeight(), or the text would not fit the height
// reserved for it.
void ChoicePanel::paintEvent(QPaintEvent*) {
    if (question_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = kQuestionBoxInset;
    const QRectF box = questionRect().adjusted(inset, inset, -inset, -inset);
    BoxStyle style;
    style.fill = argbColor(palette::atPercent(palette::black, 85));
    style.borderWidth = 2;
    style.borderColor = palette::amber;
    style.radii = CornerRadii::all(12);
    paintBox(painter, box, style);
    TextStyle text;
    text.font = questionFont();
    text.alignment = Qt::AlignCenter;
    text.maxLines = kQuestionLines;
    paintText(painter, questionTextRect(), question_, text);
}

}  // namespace veyra
