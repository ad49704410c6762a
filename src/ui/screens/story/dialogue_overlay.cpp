/*
 * Presents the story's current wait: a dim layer, portraits of the visible characters, and a
 * dialogue box or choice panel along the bottom. Each change from the controller runs refresh(),
 * which compares the playback position with waitKey_ to decide whether the input area is rebuilt
 * or left alone, then updates the portraits and places the area. Input from the area goes back to
 * the controller, whose next notification may replace that very area, so old areas are closed at
 * once but deleted later. Because the area is normally a sibling of the overlay, event() has to
 * carry moves, resizes, restacking, reparenting and visibility over to it.
 */
#include "ui/screens/story/dialogue_overlay.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "story/story_controller.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/screens/story/character_look.h"
#include "ui/screens/story/choice_panel.h"
#include "ui/screens/story/dialogue_box.h"
#include "ui/screens/story/kept_picture.h"

namespace veyra {

namespace {

constexpr int kPortraitEdgeInset = 20;
constexpr double kQuietPortraitOpacity = 0.7;

// Retires a view that may be on the call stack (a tap that answered the
// story): hidden now, deleted from the event loop.
void retire(QWidget* widget) {
    if (!widget) return;
    // Closing comes first because it makes a dialogue box stop its typewriter and blink; the
    // object itself lives on until the event loop deletes it.
    widget->close();
    widget->hide();
    widget->deleteLater();
}

}  // namespace

std::vector<PortraitPlan> planPortraits(const OrderedMap<std::string, CharacterState>& characters,
                                        const std::optional<std::string>& speaker, QSize size) {
    std::vector<PortraitPlan> plans;
    const QSize card = CharacterPortrait::kCardSize;
    // In a 1280 x 720 area the card's top is 720 - 200 - 300 = 220, and the three slots lie at x
    // 20, 540 and 1060. An area lower than 500 gives a negative top, so the card is cut off above.
    const int top = size.height() - DialogueOverlay::kPortraitLift - card.height();
    const std::pair<const char*, int> slots[] = {
        {"left", kPortraitEdgeInset},
        {"center", (size.width() - card.width()) / 2},
        {"right", size.width() - kPortraitEdgeInset - card.width()},
    };
    // Slots form the outer loop, so the result is ordered by position first and by the map's order
    // within a position. Two characters in one slot get the same rectangle, the later one on top;
    // a character with any other position gets no plan.
    for (const auto& [word, x] : slots) {
        for (const auto& [name, state] : characters) {
            if (state.position != word) continue;
            plans.push_back(PortraitPlan{name, state.expression, speaker && *speaker == name,
                                         QRect(QPoint(x, top), card)});
        }
    }
    return plans;
}

// ---- CharacterPortrait ----

CharacterPortrait::CharacterPortrait(std::string name, std::string expression, bool isSpeaking, const Clock& clock,
                                     const Pacer& pacer, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      expression_(std::move(expression)),
      isSpeaking_(isSpeaking),
      speaking_(clock, pacer, kFadeDuration, isSpeaking ? 1 : 0),
      ticker_([this] { update(); }, this) {
    setObjectName(QString::fromStdString("characterPortrait_" + name_));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ticker repaints on every frame of a fade, so it is switched off at the end. The last
    // update() paints the final value.
    speaking_.setOnEnd([this] {
        ticker_.setLive(false);
        update();
    });
}

void CharacterPortrait::setExpression(std::string expression) {
    if (expression == expression_) return;
    expression_ = std::move(expression);
    update();
}

void CharacterPortrait::setSpeaking(bool speaking) {
    // Refreshes repeat the same value often; returning here keeps them from restarting a fade that
    // is under way.
    if (speaking == isSpeaking_) return;
    isSpeaking_ = speaking;
    speaking_.animateTo(speaking ? 1 : 0);
    ticker_.setLive(true);
    update();
}

double CharacterPortrait::opacity() const {
    // Halfway through a fade, at 0.5, the opacity is 0.7 + 0.3 * 0.5 = 0.85.
    return kQuietPortraitOpacity + (1 - kQuietPortraitOpacity) * speaking_.value();
}

void CharacterPortrait::setCard(const QRect& card) {
    // A card at (20, 220) of 200 x 300 becomes a widget at (-4, 196) of 248 x 348. paintEvent()
    // takes the same margin off again to find the card.
    setGeometry(card.adjusted(-kGlowMargin, -kGlowMargin, kGlowMargin, kGlowMargin));
}

// The picture's key joins name, expression and the fade's value. Seventeen significant digits tell
// any two doubles apart, so each step of a fade is drawn anew while a settled card is reused.
void CharacterPortrait::paintEvent(QPaintEvent*) {
    // The card looks the same while its speaking glow holds: one picture.
    PictureCanvas canvas(this, picture_,
                         QByteArray::fromStdString(name_ + '|' + expression_) + '|' +
                             QByteArray::number(speaking_.value(), 'g', 17));
    if (canvas.reused()) return;
    QPainter& painter = canvas.painter();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const CharacterLook look = characterLook(name_);
    const QRectF card = QRectF(rect()).adjusted(kGlowMargin, kGlowMargin, -kGlowMargin, -kGlowMargin);
    const double speaking = speaking_.value();
    BoxStyle style;
    style.fill = argbColor(palette::atPercent(palette::black, 70));
    style.radii = CornerRadii::all(14);
    // Border and glow fade in with the value: at 0.5 the border has opacity 0.5 and the glow 0.3.
    // At 0 neither is drawn.
    if (speaking > 0) {
        style.borderWidth = 3;
        style.borderColor = argbAtOpacity(look.portraitColor, speaking).rgba();
        style.shadows.push_back(BoxShadow{argbAtOpacity(look.portraitColor, 0.6 * speaking).rgba(), 18, 2, {}});
    }
    paintBox(painter, card, style);
    // The tint over the dark card.
    BoxStyle tint;
    tint.fill = argbColor(palette::atPercent(look.portraitColor, 22));
    tint.radii = CornerRadii::all(14);
    paintBox(painter, card, tint);

    const QColor color = argbColor(look.portraitColor);
    const double icon = 88;
    paintIcon(painter, look.icon, QRectF(card.center().x() - icon / 2, card.top() + 56, icon, icon), color);
    TextStyle nameStyle;
    nameStyle.font = kitFont(KitFamily::sans, 20, fontWeight::bold);
    nameStyle.color = look.portraitColor;
    nameStyle.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(card.left() + 10, card.top() + 166, card.width() - 20, 30), tabName(name_), nameStyle);
    TextStyle expressionStyle;
    expressionStyle.font = kitFont(KitFamily::sans, 15, fontWeight::regular, true);
    expressionStyle.color = look.portraitColor;
    expressionStyle.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(card.left() + 10, card.top() + 198, card.width() - 20, 24),
              QString::fromStdString(expression_), expressionStyle);
}

// ---- DialogueOverlay ----

DialogueOverlay::DialogueOverlay(StoryController& controller, bool dimBackground, const Clock& clock,
                                 const Pacer& pacer, QWidget* parent)
    : QWidget(parent), controller_(controller), dimBackground_(dimBackground), clock_(clock), pacer_(pacer) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&controller_, &StoryController::changed, this, &DialogueOverlay::refresh);
    // The controller may already be waiting, and no notification would come for that.
    refresh();
}

DialogueOverlay::~DialogueOverlay() {
    // The area lives in the parent: it goes with the overlay.
    dropArea();
}

DialogueBox* DialogueOverlay::dialogueBox() const { return box_.data(); }
ChoicePanel* DialogueOverlay::choicePanel() const { return panel_.data(); }

QWidget* DialogueOverlay::dialogueArea() const {
    if (box_) return box_.data();
    if (panel_) return panel_.data();
    return nullptr;
}

std::uint32_t DialogueOverlay::dimColor() const {
    return isShowing() && dimBackground_ ? palette::atPercent(palette::black, 30) : palette::transparent;
}

void DialogueOverlay::refresh() {
    const std::optional<StoryBeat> beat = controller_.currentBeat();
    if (!controller_.isWaitingForInput() || !beat) {
        // The key is cleared before refreshPortraits(), which reads it to choose between hiding
        // and rebuilding. Clearing it also makes a later wait at the same position start with a
        // new area.
        waitKey_.reset();
        dropArea();
        refreshPortraits(std::nullopt);
        update();
        return;
    }
    const auto& playback = controller_.playbackState();
    const std::pair<std::int64_t, std::int64_t> key =
        playback ? std::make_pair(playback->sceneIndex, playback->beatIndex) : std::pair<std::int64_t, std::int64_t>(-1, -1);
    // A new wait, or a new place in the story: the area starts afresh (and
    // the typewriter with it). A notification within one wait leaves it be.
    const bool wantsChoices = beat->type == BeatType::choice && beat->choices.has_value();
    // This is also false when the tracked pointer has gone null, so an area destroyed from
    // elsewhere is built again.
    const bool sameKind = wantsChoices ? static_cast<bool>(panel_) : static_cast<bool>(box_);
    if (waitKey_ != key || !sameKind) {
        waitKey_ = key;
        replaceArea(*beat);
    } else if (panel_) {
        // Flags may change while the player is still choosing, so the existing panel is given the
        // current ones.
        panel_->setFlags(controller_.storyState().flags);
    }
    refreshPortraits(beat->speaker);
    placeArea();
    update();
}

void DialogueOverlay::replaceArea(const StoryBeat& beat) {
    // The player's last click answered a choice: this area comes up under it.
    const bool answered = std::exchange(answeredChoice_, false);
    dropArea();
    QWidget* host = parentWidget() ? parentWidget() : this;
    // A choice beat that carries no choices falls through to a dialogue box, as refresh() also
    // expects.
    if (beat.type == BeatType::choice && beat.choices) {
        panel_ = new ChoicePanel(
            beat, *beat.choices,
            [this](std::int64_t index) {
                // The flag is set before the call because selectChoice() may notify at once, and
                // replaceArea() reads the flag during that notification.
                answeredChoice_ = true;
                controller_.selectChoice(index);
            },
            controller_.storyState().flags, clock_, pacer_, host);
    } else {
        box_ = new DialogueBox(
            beat, [this] { controller_.advanceDialogue(); }, DialogueBox::kTypingInterval, clock_, pacer_, host);
        if (answered) box_->ignoreDoubleClickBegunElsewhere();
    }
    // A sibling area has to follow the overlay's visibility by hand. Without a parent the area is
    // the overlay's own child, so it is marked visible and appears along with it.
    dialogueArea()->setVisible(isVisible() || !parentWidget());
}

void DialogueOverlay::dropArea() {
    retire(box_);
    retire(panel_);
    // The retired widgets exist until the event loop runs, so the pointers would not clear
    // themselves in time and dialogueArea() would still return the old area.
    box_ = nullptr;
    panel_ = nullptr;
}

void DialogueOverlay::placeArea() {
    QWidget* area = dialogueArea();
    if (!area) return;
    QWidget* parent = parentWidget();
    if (parent && area->parentWidget() != parent) {
        // This moves an area built while the overlay had no parent, or a different one. Qt hides a
        // widget when its parent changes, hence the visibility set again below.
        area->setParent(parent);
        area->setVisible(isVisible());
    }
    const QRect frame = parent ? geometry() : rect();
    const int width = std::max(0, frame.width() - 2 * kAreaMargin);
    const int height = panel_ ? panel_->heightForWidth(width) : DialogueBox::kHeight;
    // QRect::bottom() is top + height - 1, which the + 1 makes up for. For an overlay of 1280 x
    // 720 at the origin, a dialogue box gets x 16, y 514, width 1248 and height 190, ending 16
    // above the bottom edge.
    area->setGeometry(frame.left() + kAreaMargin, frame.bottom() + 1 - kAreaMargin - height, width, height);
    if (!parent) return;
    // Just above the overlay: under whatever sibling lies above it.
    const QObjectList& siblings = parent->children();
    const auto self = siblings.indexOf(this);
    for (auto i = self + 1; i < siblings.size(); ++i) {
        // Qt keeps child widgets in stacking order, so the first other widget after the overlay is
        // the one to stay beneath. Children that are not widgets, and separate windows, play no
        // part.
        auto* sibling = qobject_cast<QWidget*>(siblings[i]);
        if (sibling && sibling != area && !sibling->isWindow()) {
            area->stackUnder(sibling);
            return;
        }
    }
    area->raise();
}

void DialogueOverlay::setPortraitsShown(bool shown) {
    if (shown == portraitsShown_) return;
    portraitsShown_ = shown;
    refresh();
}

// Matches portraits to the new plans by name so that a character who stays keeps its widget and
// its running fade. With A and B shown and B and C planned, B is updated, C is created and A is
// deleted.
void DialogueOverlay::refreshPortraits(const std::optional<std::string>& speaker) {
    const auto& playback = controller_.playbackState();
    if (!waitKey_) {
        // Between two waits the portraits are only hidden, so that the next
        // speaker's change still glides.
        for (CharacterPortrait* portrait : portraits_) portrait->hide();
        return;
    }
    std::vector<PortraitPlan> plans;
    // With portraits switched off the plans stay empty, so the existing portraits are all deleted
    // below.
    if (playback && portraitsShown_) plans = planPortraits(playback->visibleCharacters, speaker, size());
    std::vector<CharacterPortrait*> next;
    for (const PortraitPlan& plan : plans) {
        auto found = std::find_if(portraits_.begin(), portraits_.end(),
                                  [&](CharacterPortrait* p) { return p && p->name() == plan.name; });
        CharacterPortrait* portrait = nullptr;
        if (found != portraits_.end()) {
            portrait = *found;
            *found = nullptr;
            portrait->setExpression(plan.expression);
            portrait->setSpeaking(plan.isSpeaking);
        } else {
            // A new portrait starts at its final opacity; only later changes of speaker fade.
            portrait = new CharacterPortrait(plan.name, plan.expression, plan.isSpeaking, clock_, pacer_, this);
        }
        portrait->setCard(plan.card);
        portrait->show();
        next.push_back(portrait);
    }
    // Portraits taken over above were set to null in the old list, so this deletes just the ones
    // no plan claimed.
    for (CharacterPortrait* gone : portraits_) delete gone;
    // Later portraits over earlier ones.
    for (CharacterPortrait* portrait : next) portrait->raise();
    portraits_ = std::move(next);
}

bool DialogueOverlay::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
        // Portrait positions depend on the overlay's size. Without a current beat the speaker is
        // empty, and without a wait the call merely hides the portraits.
        refreshPortraits(controller_.currentBeat().value_or(StoryBeat{}).speaker);
        placeArea();
        break;
    case QEvent::Move:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        placeArea();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // A parentless overlay has the area as its child, and Qt shows and hides that together
        // with it.
        if (QWidget* area = dialogueArea(); area && parentWidget()) area->setVisible(isVisible());
        break;
    default: break;
    }
    return handled;
}

void DialogueOverlay::paintEvent(QPaintEvent*) {
    const std::uint32_t dim = dimColor();
    if (qAlpha(dim) == 0) return;
    QPainter painter(this);
    // Child widgets paint after their parent, so the portraits stay undimmed.
    painter.fillRect(rect(), argbColor(dim));
}

}  // namespace veyra
