/*
 * Shows the human's hand as a strip of cards and turns the mouse input on it into commands for the
 * match. A refresh computes a look from the selection and, when it differs from the last one,
 * matches the hit widgets to the cards, lays the strip out and repaints it. One row widget paints
 * the faces from that look, while transparent card widgets on top of it only take input, so both
 * must take their rectangles from the same place. Scrolling changes a single offset, from which
 * card positions and arrow visibility follow. The match is changed only through the command
 * callbacks, and its new state comes back with the next refresh.
 */
#include "ui/match_screen/hand/hand_area_widget.h"

#include <QLinearGradient>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numeric.h"
#include "controller/match_selection.h"
#include "controller/unified_game_controller.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/card_detail_dialog.h"
#include "ui/views/game_card_preview.h"

namespace veyra {

namespace {

// The arrows fade from this same colour, so they blend into the strip whatever value it has.
constexpr std::uint32_t kStripFill = palette::darkGrey;  // 0xFF424242
constexpr std::uint32_t kEmptyText = palette::atPercent(palette::white, 54);
constexpr std::uint32_t kArrowFill = palette::greyDark;  // 0xFF616161
constexpr std::uint32_t kArrowBorder = palette::grey;
constexpr std::uint32_t kChevron = palette::atPercent(palette::white, 70);
constexpr std::uint32_t kTagFill = 0xFFEF6C00;
constexpr std::uint32_t kTagBorder = 0xFFFB8C00;
constexpr std::uint32_t kBadgeFill = 0xFF6A1B9A;
constexpr std::uint32_t kBadgeBorder = 0xFFAB47BC;
constexpr std::uint32_t kSparkle = 0xFFCE93D8;

// The possessed badge: round, 4 px from the top and 12 px from the right.
constexpr double kBadgeIcon = 10;
// 10 + 6 = 16 px, which leaves a ring of 3 px around the icon.
constexpr double kBadgeDiameter = kBadgeIcon + 6;
// Relative to the card's own corner. The row paints the badge here and the card widget puts the
// tooltip's hit area here, so both move together. A card 80 px wide gives x = 80 - 12 - 16 = 52,
// and the badge ends at 68.
QRectF possessedBadgeRect(QSizeF card) {
    return {card.width() - 12 - kBadgeDiameter, 4, kBadgeDiameter, kBadgeDiameter};
}

// The "EQUIPPED" tag: along the top edge, 2 px from the left and top and
// 10 px from the right.
constexpr double kTagHeight = 14;
// The 12 px taken off are the 2 px on the left and the 10 px on the right: a card 80 px wide gets
// a tag from x = 2 to x = 70. The width stops at zero on very narrow cards.
QRectF equippedTagRect(QSizeF card) {
    return {2, 2, std::max(0.0, card.width() - 12), kTagHeight};
}

const char* yesNo(bool value) { return value ? "true" : "false"; }

QString number(double value) { return QString::number(value); }

}  // namespace

// ---------------------------------------------------------------------------
// The row: paints every face with its marks, clipped to its own rectangle.

class HandRowView : public QWidget {
public:
    // Reads the look and geometry of the hand directly at paint time and keeps no copy, so the
    // hand has to call update() on the row after changing either.
    HandRowView(HandAreaWidget& hand, QWidget* parent) : QWidget(parent), hand_(hand) {
        setObjectName(QStringLiteral("handRow"));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(event->rect());
        // Applies to all drawing below, marks included. The row has no background of its own, so a
        // lower opacity lets the strip's fill show through.
        painter.setOpacity(hand_.look_.opacity);
        const HandLook& look = hand_.look_;
        const HandGeometry& g = hand_.geometry_;
        const QRectF visible(event->rect());
        for (std::size_t i = 0; i < look.cards.size(); ++i) {
            const QRectF card = hand_.cardRectInRow(static_cast<std::int64_t>(i));
            // The glow reaches a little past the face.
            if (!card.adjusted(-16, -16, 16, 16).intersects(visible)) continue;
            // cards and looks run in parallel: entry i of one describes entry i of the other, and
            // no bounds check guards this.
            const HandCardLook& c = look.looks[i];
            GameCardPreview::paint(painter, card.topLeft(),
                                   CardFaceInputs{look.cards[i], g.cardWidth, g.cardHeight, c.glowColor,
                                                  c.glowOpacity, c.isDimmed, c.backgroundColor});
            paintMark(painter, card, c.mark);
            // Dereferences the card, so a look may carry a fullCost only where there is a card.
            if (c.fullCost) paintFullCost(painter, card, *look.cards[i], *c.fullCost);
        }
    }

private:
    // Over the face, so that it stays clear on a dimmed card.
    static void paintFullCost(QPainter& painter, const QRectF& card, const CardModel& model, std::int64_t fullCost) {
        // The tag's rectangle is worked out for a card at the origin and then moved to the card's
        // place in the row, as are the marks below.
        const QRectF tag = fullCostTagRect(model, card.size(), fullCost).translated(card.topLeft());
        paintBox(painter, tag,
                 {.fill = argbColor(kFullCostTagFill),
                  .borderWidth = 0,
                  .borderColor = 0,
                  .radii = CornerRadii::all(tag.height() / 2),
                  .shadows = {}});
        paintText(painter, tag, fullCostTagText(fullCost),
                  {.font = fullCostTagFont(),
                   .color = palette::white,
                   .alignment = Qt::AlignCenter,
                   .maxLines = 1,
                   .shadows = {}});
    }

    // Draws at most one mark on a card; a value other than the two handled here draws nothing.
    static void paintMark(QPainter& painter, const QRectF& card, HandCardMark mark) {
        if (mark == HandCardMark::equippedTag) {
            const QRectF tag = equippedTagRect(card.size()).translated(card.topLeft());
            paintBox(painter, tag,
                     {.fill = argbColor(kTagFill),
                      .borderWidth = 1,
                      .borderColor = kTagBorder,
                      .radii = {8, 8, 0, 0},
                      .shadows = {}});
            const QFont font = kitFont(KitFamily::sans, 7, fontWeight::bold);
            const double textWidth = QFontMetricsF(font).horizontalAdvance(handtext::kEquipped);
            // Icon, gap and text are centred as one group. In a tag 68 px wide with 40 px of text
            // the group takes 52 px, so the icon starts 8 px in and the text 20 px in, with 48 px
            // of room. If the group is wider than the tag, it starts at the tag's left edge and
            // runs short on the right.
            const double total = 10 + 2 + textWidth;
            const double left = tag.left() + std::max(0.0, (tag.width() - total) / 2);
            paintIcon(painter, IconId::link, QRectF(left, tag.center().y() - 5, 10, 10), argbColor(palette::white));
            paintText(painter, QRectF(left + 12, tag.top(), tag.right() - left - 12, tag.height()), handtext::kEquipped,
                      {.font = font,
                       .color = palette::white,
                       .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                       .maxLines = 1,
                       .shadows = {}});
        } else if (mark == HandCardMark::possessedBadge) {
            const QRectF badge = possessedBadgeRect(card.size()).translated(card.topLeft());
            paintBox(painter, badge,
                     {.fill = argbColor(kBadgeFill),
                      .borderWidth = 1,
                      .borderColor = kBadgeBorder,
                      .radii = CornerRadii::all(kBadgeDiameter / 2),
                      .shadows = {}});
            const double inset = (kBadgeDiameter - kBadgeIcon) / 2;
            paintIcon(painter, IconId::sparkles, badge.adjusted(inset, inset, -inset, -inset), argbColor(kSparkle));
        }
    }

    HandAreaWidget& hand_;
};

// ---------------------------------------------------------------------------
// HandAreaWidget

HandCommands HandCommands::of(UnifiedGameController& controller) {
    // Each command keeps its own copy of this guarded pointer and tests it when it is called, not
    // when it is made. The commands can therefore outlive the controller.
    const QPointer<UnifiedGameController> guarded(&controller);
    const auto live = [guarded]() -> UnifiedGameController* {
        return guarded && !guarded->isDisposed() ? guarded.data() : nullptr;
    };
    return {.choose = [live](std::int64_t index, std::optional<QRectF> anchor) {
                if (UnifiedGameController* c = live()) c->chooseHandCard(index, anchor);
            },
            .select = [live](std::int64_t index) {
                if (UnifiedGameController* c = live()) c->selectHandCard(index);
            },
            .hover = [live](std::optional<std::int64_t> index) {
                if (UnifiedGameController* c = live()) c->hoverHandCard(index);
            },
            .discard = [live](std::int64_t index, CardPtr card) {
                if (UnifiedGameController* c = live()) c->discardHandCard(index, card);
            }};
}

// Keeps a pointer to the selection, not a copy: the selection must stay alive until release() is
// called or the widget is destroyed.
HandAreaWidget::HandAreaWidget(const MatchSelection& state, HandCommands commands, QWidget* parent)
    : QWidget(parent), state_(&state), commands_(std::move(commands)) {
    setObjectName(QStringLiteral("handArea"));
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The row and both arrows must exist before refresh(), which parents card widgets to the row
    // and places the arrows without checking for null.
    row_ = new HandRowView(*this, this);
    leftArrow_ = new HandScrollArrow(*this, -1, this);
    rightArrow_ = new HandScrollArrow(*this, +1, this);
    leftArrow_->hide();
    rightArrow_->hide();
    refresh();
}

HandAreaWidget::~HandAreaWidget() { stopScrolling(); }

// The state is dropped before the refresh, so that refresh builds an empty look and takes the
// cards away. From then on taps, hovers and answers from a dialog that is still open do nothing,
// as each of them tests state_ first.
void HandAreaWidget::release() {
    state_ = nullptr;
    stopScrolling();
    refresh();
}

// The order matters: the widgets are counted from the new look_, and the layout indexes the looks
// by widget, so look_ comes first, then the widgets, then the layout. built_ lets the first call
// through even when the first look equals a default one.
void HandAreaWidget::refresh() {
    HandLook next = state_ ? handLook(*state_) : HandLook{};
    // A rebuild that changes nothing here (a hover elsewhere) costs nothing.
    if (next == look_ && built_) return;
    built_ = true;
    ++rebuilds_;
    look_ = std::move(next);
    buildCardWidgets();
    layoutStrip();
    update();
    // Needed even if no card moved, because the faces are painted from look_ by the row and a
    // change of glow or mark alters no geometry.
    row_->update();
    leftArrow_->update();
    rightArrow_->update();
}

QString HandAreaWidget::getCardKey(std::int64_t index) {
    auto found = cardKeys_.find(index);
    if (found == cardKeys_.end()) found = cardKeys_.emplace(index, "hand_card_" + QString::number(index)).first;
    return found->second;
}

// The negative test comes before the cast, which would turn -1 into a huge unsigned number.
HandCardWidget* HandAreaWidget::cardWidget(std::int64_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cards_.size()) return nullptr;
    return cards_[static_cast<std::size_t>(index)];
}

// x is in the row's coordinates and turns negative for cards scrolled off to the left. With cards
// 100 px wide the pitch is 108, so index 2 at offset 50 stands at 216 - 50 = 166. y uses the
// strip's height, which fits because the row always gets that same height: at 166 px the inner
// height is 150, and a card of 130 starts at 8 + 10 = 18.
QRectF HandAreaWidget::cardRectInRow(std::int64_t index) const {
    const double inner = std::max(0, height() - 2 * kPadding);
    const double x = static_cast<double>(index) * cardPitch() - scrollOffset_;
    return {x, kPadding + (inner - geometry_.cardHeight) / 2, geometry_.cardWidth, geometry_.cardHeight};
}

// One widget per hand index, kept across rebuilds: the card at an index
// changes, its widget does not.
void HandAreaWidget::buildCardWidgets() {
    const std::size_t wanted = look_.cards.size();
    // Widgets leave from the back only, which keeps each one's fixed index equal to its position
    // in cards_.
    while (cards_.size() > wanted) {
        HandCardWidget* gone = cards_.back();
        cards_.pop_back();
        // Later: the click that led here may still be running in it.
        gone->hide();
        gone->deleteLater();
    }
    while (cards_.size() < wanted) {
        const auto index = static_cast<std::int64_t>(cards_.size());
        getCardKey(index);
        auto* card = new HandCardWidget(*this, index, row_);
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
        cards_.push_back(card);
    }
}

// Runs after a changed look and after each resize. It expects cards_ and look_.looks to have the
// same length.
void HandAreaWidget::layoutStrip() {
    const double innerWidth = std::max(0, width() - 2 * kPadding);
    const double innerHeight = std::max(0, height() - 2 * kPadding);
    geometry_ = handGeometry(innerWidth, innerHeight);
    if (isEmptyHand()) {
        // An empty hand also ends a hold and resets the offset, so the next hand starts at its
        // left end.
        stopScrolling();
        row_->hide();
        maxExtent_ = 0;
        scrollOffset_ = 0;
        checkIfScrollingNeeded();
        placeArrows();
        return;
    }
    // The fraction of rowInset is cut off. At a width of 600 and a rowInset of 20 the inset is 28
    // and the row is 544 px wide.
    const int inset = kPadding + static_cast<int>(geometry_.rowInset);
    row_->setGeometry(inset, 0, std::max(0, width() - 2 * inset), height());
    row_->show();
    // Counts the gap after the last card too, so a row scrolled to its end shows 8 px of space
    // there. Eight cards at a pitch of 108 make 864 px; in a row of 544 that leaves 320 px to
    // scroll.
    const double content = static_cast<double>(look_.cards.size()) * cardPitch();
    maxExtent_ = std::max(0.0, content - row_->width());
    // The old offset may lie past the new end once cards have left or the strip has grown.
    scrollOffset_ = clampSafe(scrollOffset_, 0.0, maxExtent_);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const QRectF card = cardRectInRow(static_cast<std::int64_t>(i));
        // Rounds outwards to whole pixels, so the hit area covers the whole painted face.
        cards_[i]->setGeometry(card.toAlignedRect());
        cards_[i]->setMark(look_.looks[i].mark, card.size());
    }
    checkIfScrollingNeeded();
    // Called again because the check above places the arrows only when a flag changed, while a
    // resize moves them without changing any.
    placeArrows();
}

// Hiding an arrow that is being held runs its hideEvent, which stops the scrolling. This function
// can therefore end a hold in the middle of a timer tick.
void HandAreaWidget::placeArrows() {
    const int stripWidth = static_cast<int>(geometry_.arrowStripWidth);
    const int innerHeight = std::max(0, height() - 2 * kPadding);
    leftArrow_->setGeometry(kPadding, kPadding, stripWidth, innerHeight);
    rightArrow_->setGeometry(width() - kPadding - stripWidth, kPadding, stripWidth, innerHeight);
    const bool cards = !isEmptyHand();
    leftArrow_->setVisible(cards && canScrollLeft_);
    rightArrow_->setVisible(cards && canScrollRight_);
    leftArrow_->raise();
    rightArrow_->raise();
}

// Everything that scrolls the row by hand goes through here. At a maxExtent_ of 320 a step from
// 316 to 324 ends at 320, and the right arrow then disappears. The badges need no update, as they
// sit inside the card widgets that move.
void HandAreaWidget::setScrollOffset(double offset) {
    const double next = clampSafe(offset, 0.0, maxExtent_);
    if (next == scrollOffset_) return;
    scrollOffset_ = next;
    for (std::size_t i = 0; i < cards_.size(); ++i)
        cards_[i]->setGeometry(cardRectInRow(static_cast<std::int64_t>(i)).toAlignedRect());
    row_->update();
    updateScrollState();
}

void HandAreaWidget::updateScrollState() {
    const bool left = scrollOffset_ > 0;
    const bool right = scrollOffset_ < maxExtent_;
    if (left == canScrollLeft_ && right == canScrollRight_) return;
    canScrollLeft_ = left;
    canScrollRight_ = right;
    placeArrows();
}

// With nothing to scroll both arrows go; otherwise the offset decides which of them show.
void HandAreaWidget::checkIfScrollingNeeded() {
    if (maxExtent_ > 0) {
        updateScrollState();
    } else if (canScrollLeft_ || canScrollRight_) {
        canScrollLeft_ = false;
        canScrollRight_ = false;
        placeArrows();
    }
}

// Stopping first means there is never more than one timer. The first step comes one interval after
// the press, and 8 px every 16 ms make about 500 px a second.
void HandAreaWidget::startScrolling(int direction) {
    stopScrolling();
    scrollDirection_ = direction;
    holdStartOffset_ = scrollOffset_;
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setInterval(kScrollIntervalMs);
    connect(scrollTimer_, &QTimer::timeout, this, [this] { scrollTick(); });
    scrollTimer_->start();
}

// The hold scrolls 8 px a tick, so a plain click would move the row by next
// to nothing; settling on one card from where the press found the row makes
// a click a visible step. A hold that already moved a card or more stops
// where it is, so letting go never jumps.
void HandAreaWidget::releaseArrow() {
    // No timer means the hold has already ended, for example because the hand became empty.
    if (!scrollTimer_) return;
    // Copied first, because stopScrolling() resets the direction to 0.
    const int direction = scrollDirection_;
    const double start = holdStartOffset_;
    stopScrolling();
    if (isEmptyHand()) return;
    const double pitch = cardPitch();
    // Measured from the start of the hold, not from the current offset. With a pitch of 108, a
    // hold of 3 ticks from 0 has moved 24 px and settles at 108, while 20 ticks have moved 160 px
    // and stay there. Near the end the step is cut short: from 300 with a maximum of 320 it stops
    // at 320.
    if (std::abs(scrollOffset_ - start) < pitch) setScrollOffset(start + direction * pitch);
}

// May be called when nothing scrolls.
void HandAreaWidget::stopScrolling() {
    if (!scrollTimer_) return;
    scrollTimer_->stop();
    // Not deleted at once, since a tick that reaches the end of the row gets here from this
    // timer's own timeout signal.
    scrollTimer_->deleteLater();
    scrollTimer_ = nullptr;
    scrollDirection_ = 0;
}

void HandAreaWidget::scrollTick() {
    if (!scrollTimer_ || isEmptyHand()) return;
    setScrollOffset(scrollOffset_ + scrollDirection_ * kScrollStep);
}

// ---- input ----

void HandAreaWidget::onCardTap(std::int64_t index) {
    if (!state_) return;
    // gameState is itself a callback that may be unset, and it may return null; both count as not
    // being the human's turn.
    const GameState* game = state_->gameState ? state_->gameState() : nullptr;
    const bool isMyTurn = game && game->currentPlayer == state_->humanPlayer;
    const bool isSelected = state_->selectedHandIndex == index;
    Log::write(handtext::kComponent, "Card tapped at index " + std::to_string(index) +
                                         ", isMyTurn=" + yesNo(isMyTurn) + ", isSelected=" + yesNo(isSelected));
    // Choosing a card changes its glow, not its place: the rectangle now is
    // the laid-out one, and goes with the choice as one command.
    const std::optional<QRectF> anchor = isMyTurn && !isSelected ? cardAnchor(index) : std::nullopt;
    // Sent for every tap, also out of turn or on the card already selected; those only go without
    // an anchor. It can lead to a refresh that removes the tapped card's widget.
    if (commands_.choose) commands_.choose(index, anchor);
}

std::optional<QRectF> HandAreaWidget::cardAnchor(std::int64_t index) {
    const GameState* game = state_ && state_->gameState ? state_->gameState() : nullptr;
    if (!game) return std::nullopt;
    const std::string component = handtext::kComponent;
    Log::write(component, "_reportCardPosition called for index " + std::to_string(index));
    Log::write(component, "  humanPlayer=" + toString(state_->humanPlayer) +
                              ", currentPlayer=" + toString(game->currentPlayer));
    Log::write(component, "  currentPhase=" + toString(game->phase));
    const QString key = getCardKey(index);
    HandCardWidget* card = cardWidget(index);
    // isVisible() is about being shown, not about being scrolled into view: a card beyond the
    // row's edge still reports its rectangle.
    const bool onScreen = card && card->isVisible();
    Log::write(component, "key: " + key.toStdString() +
                              ", currentContext: " + (onScreen ? card->objectName().toStdString() : "null"));
    if (!onScreen) return std::nullopt;
    // mapTo() needs an ancestor of the card, so the coordinate root must be a parent of this strip
    // at some level.
    QWidget* root = coordinateRoot_ ? coordinateRoot_.data() : window();
    const QPoint topLeft = card->mapTo(root, QPoint(0, 0));
    const QRectF rect(QPointF(topLeft), QSizeF(card->size()));
    Log::write(component, "Reporting position: (" + number(rect.left()).toStdString() + ", " +
                              number(rect.top()).toStdString() + "), size: (" + number(rect.width()).toStdString() +
                              ", " + number(rect.height()).toStdString() + ")");
    return rect;
}

void HandAreaWidget::showCardDetail(std::int64_t index) {
    if (!state_ || index < 0 || static_cast<std::size_t>(index) >= look_.cards.size()) return;
    // A copy of the pointer, which the discard callback below keeps, so it names the card the
    // dialog opened on even after look_ has changed.
    const CardPtr card = look_.cards[static_cast<std::size_t>(index)];
    const HandCardLook& c = look_.looks[static_cast<std::size_t>(index)];
    if (!card) return;
    // A spectator may read the card but neither discards nor plays it.
    const bool isMyTurn = look_.isMyTurn && !state_->isSpectatorMode;
    // Only a unit card offers Play here (spells and items are aimed from the
    // hand's popup); it is pressable when the controller's answer says the
    // card can be played now, not merely when its cost is within the Flow.
    const bool canPlay = card->isUnit() && isMyTurn && !c.isEquippedPossessed;
    // Lets the callbacks notice that the strip was destroyed before the dialog answered; their
    // test of state_ covers a strip that was released.
    const QPointer<HandAreaWidget> self(this);
    // The dialog answers after it closed; by then the hand may have moved on,
    // so the discard takes the card only while it still stands at its index.
    auto onDiscard = [self, index, card] {
        if (self && self->state_ && self->commands_.discard) self->commands_.discard(index, card);
    };
    // Stays empty when Play is not offered. Whether an offered Play can be pressed is passed on
    // separately as isPlayable.
    std::function<void()> onPlay;
    if (canPlay) {
        onPlay = [self, index] {
            if (self && self->state_ && self->commands_.select) self->commands_.select(index);
        };
    }
    CardDetailDialog::show(this, card, c.canAfford, c.isEquippedPossessed, std::move(onDiscard), std::move(onPlay),
                           isMyTurn, canPlay, c.isPlayable);
}

void HandAreaWidget::onCardHover(std::int64_t index, bool entered) {
    if (!state_ || !commands_.hover) return;
    // Leaving a card sends no index at all, which clears the hover.
    commands_.hover(entered ? std::optional<std::int64_t>(index) : std::nullopt);
}

// ---- painting ----

void HandAreaWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(kStripFill));
    // With cards present the row widget paints the rest. With none the row is hidden, so it cannot
    // cover this text.
    if (!isEmptyHand()) return;
    paintText(painter, QRectF(rect()), emptyHandText(look_.phase),
              {.font = kitFont(KitFamily::sans, 16),
               .color = kEmptyText,
               .alignment = Qt::AlignCenter,
               .maxLines = 1,
               .shadows = {}});
}

void HandAreaWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the layout depends on the size, so the selection is not read again and rebuildCount()
    // stays as it is.
    layoutStrip();
}

// ---------------------------------------------------------------------------
// HandCardWidget

HandCardWidget::HandCardWidget(HandAreaWidget& hand, std::int64_t index, QWidget* parent)
    : QWidget(parent), hand_(hand), index_(index) {
    setObjectName("handCard_" + QString::number(index));
    setCursor(Qt::PointingHandCursor);
    // Exists only to carry the tooltip, as the row paints the visible badge. A plain QWidget
    // ignores mouse buttons, so a click on it goes on to the card.
    badge_ = new QWidget(this);
    badge_->setObjectName("handPossessedBadge_" + QString::number(index));
    setPlainToolTip(badge_, handtext::kPossessedTooltip);
    badge_->hide();
}

// Placed in the card's own coordinates, so it has to be set again only when the mark or the card
// size changes, not on scrolling.
void HandCardWidget::setMark(HandCardMark mark, QSizeF cardSize) {
    badge_->setGeometry(possessedBadgeRect(cardSize).toAlignedRect());
    badge_->setVisible(mark == HandCardMark::possessedBadge);
}

void HandCardWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void HandCardWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // position is tested: sliding off the card before letting go cancels the tap.
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the tap is passed on, because the tap may schedule this widget for deletion.
    pressed_ = false;
    if (tapped) hand_.onCardTap(index_);
}

// The first click of a double click already selected the card; the second
// opens the dialog and toggles nothing.
void HandCardWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press as a double click and still sends a release after it. With
    // pressed_ false that release does not count as another tap.
    pressed_ = false;
    if (event->button() == Qt::LeftButton) hand_.showCardDetail(index_);
}

void HandCardWidget::enterEvent(QEnterEvent*) { hand_.onCardHover(index_, true); }

void HandCardWidget::leaveEvent(QEvent*) { hand_.onCardHover(index_, false); }

// ---------------------------------------------------------------------------
// HandScrollArrow

HandScrollArrow::HandScrollArrow(HandAreaWidget& hand, int direction, QWidget* parent)
    : QWidget(parent), hand_(hand), direction_(direction) {
    setObjectName(direction < 0 ? QStringLiteral("handArrowLeft") : QStringLiteral("handArrowRight"));
    setCursor(Qt::PointingHandCursor);
}

void HandScrollArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same opacity as the row, so the arrows dim together with the cards.
    painter.setOpacity(hand_.look().opacity);
    const HandGeometry& g = hand_.handGeometryNow();
    // From clear on the side facing the cards to 95 % at the outer edge.
    const bool left = direction_ < 0;
    // The left arrow's gradient runs from its right edge to 0, the right arrow's from 0 to its
    // right edge.
    QLinearGradient fade(QPointF(left ? width() : 0, 0), QPointF(left ? 0 : width(), 0));
    fade.setColorAt(0, argbColor(palette::atPercent(kStripFill, 0)));
    fade.setColorAt(1, argbColor(palette::atPercent(kStripFill, 95)));
    painter.fillRect(rect(), fade);

    const QSizeF button = g.arrowButton;
    const QRectF box(QPointF((width() - button.width()) / 2, (height() - button.height()) / 2), button);
    paintBox(painter, box,
             {.fill = argbColor(kArrowFill),
              .borderWidth = 1,
              .borderColor = kArrowBorder,
              .radii = CornerRadii::all(6),
              .shadows = {{palette::atPercent(palette::black, 30), 4, 0, QPointF(0, 2)}}});
    const double chevron = g.chevronSize;
    paintIcon(painter, left ? IconId::chevronLeft : IconId::chevronRight,
              QRectF(box.center() - QPointF(chevron / 2, chevron / 2), QSizeF(chevron, chevron)), argbColor(kChevron));
}

void HandScrollArrow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    hand_.startScrolling(direction_);
}

void HandScrollArrow::mouseReleaseEvent(QMouseEvent*) {
    if (!held_) return;
    // Cleared before the row settles: the settling step may reach the end and hide this arrow, and
    // hideEvent must then find no hold.
    held_ = false;
    hand_.releaseArrow();
}

// An arrow that goes away while held (its end was reached) ends the hold:
// no release will come to it.
void HandScrollArrow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!held_) return;
    held_ = false;
    // Stops without the settling step of releaseArrow(), so the row stays where it is when the
    // arrow disappears.
    hand_.stopScrolling();
}

}  // namespace veyra
