/*
 * Turns a player's socket slots into a row of small painted boxes fitted to the space at hand, and
 * passes taps on as callbacks. The functions in detail are plain rules that give look,
 * castability, border and layout from their arguments. SocketZones::refresh runs on new inputs and
 * on a resize, picks a layout and, when slots fit, gives each SocketSlot its inputs and place. The
 * slot derives its state, border and toggle from these, and its painting only reads the stored
 * results. A tap goes from the slot through a lambda made in buildSlotRow to the owner's
 * callbacks.
 */
#include "ui/views/player/socket_zones.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/player/side_palette.h"
#include "ui/kit/paint/styles.h"

namespace veyra {
namespace {

constexpr std::uint32_t kGrey800 = palette::darkGrey;
constexpr std::uint32_t kCyan900 = 0xFF006064;
constexpr std::uint32_t kRed900 = 0xFFB71C1C;
constexpr std::uint32_t kGrey700 = 0xFF616161;
constexpr std::uint32_t kAmber900 = 0xFFFF6F00;
constexpr std::uint32_t kGrey400 = 0xFFBDBDBD;
constexpr std::uint32_t kCyan400 = 0xFF26C6DA;
constexpr std::uint32_t kGreen400 = 0xFF66BB6A;
constexpr std::uint32_t kAmber300 = 0xFFFFD54F;
constexpr std::uint32_t kAmber700 = 0xFFFFA000;
constexpr std::uint32_t kAmber200 = 0xFFFFE082;
constexpr std::uint32_t kGrey500 = 0xFF9E9E9E;
constexpr std::uint32_t kGrey600 = 0xFF757575;

constexpr double kSmallBelow = 45;
// The slot width from which a card's face is drawn; narrower slots keep to the look's icon, the
// dot and the number.
constexpr double kFaceFrom = 40;
constexpr int kToggleLine = 18;  // 2 px gap and the 16 px toggle
constexpr double kToggleSize = 16;

// A look that shows a card: its own enabled and face-up flags, and the
// toggle rule.
detail::SocketState withCard(detail::SocketLook look, std::uint32_t background, IconId icon,
                             std::optional<std::uint32_t> dot, const SocketedCard& socketed,
                             const detail::SocketSlotContext& context) {
    detail::SocketState state;
    state.look = look;
    state.backgroundColor = background;
    state.icon = icon;
    state.indicatorColor = dot;
    state.isEnabled = socketed.isEnabled;
    state.isFaceUp = socketed.isFaceUp;
    state.card = socketed.card;
    // Not checked here: computeSocketState has already returned for a slot without a card, and a
    // new caller must do the same.
    const CardModel& card = *socketed.card;
    // The toggle is for the player's own face-down one-shot card, in the main phase of their turn.
    // Whether the card is enabled plays no part, so a card switched off keeps the toggle that
    // switches it on again.
    state.showToggle = !context.isOpponent && card.socketConfig && card.socketConfig->oneShot && !socketed.isFaceUp &&
                       context.currentPhase == GamePhase::mainPhase && context.isMyTurn;
    return state;
}

// The power toggle under a slot: on, the amber power symbol; off, the grey
// crossed-out plug.
class SocketToggle : public QWidget {
public:
    SocketToggle(int index, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("socketToggle_%1").arg(index));
        setFixedSize(static_cast<int>(kToggleSize), static_cast<int>(kToggleSize));
        setCursor(Qt::PointingHandCursor);
    }
    void setState(bool enabled, std::function<void()> onToggle) {
        // The callback is replaced even when the flag is unchanged; only the repaint is skipped.
        onToggle_ = std::move(onToggle);
        if (enabled_ == enabled) return;
        enabled_ = enabled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 1.5 px pen, so the outline ends exactly at the edge of the 16 px
        // widget and isn't clipped.
        const QRectF circle(0.75, 0.75, kToggleSize - 1.5, kToggleSize - 1.5);
        // The centre lies at 5.6, 5.6 instead of 8, 8, which puts the light spot toward the upper
        // left.
        QRadialGradient gradient(QPointF(kToggleSize / 2 * 0.7, kToggleSize / 2 * 0.7), kToggleSize / 2);
        gradient.setColorAt(0, QColor::fromRgba(enabled_ ? kAmber300 : kGrey500));
        gradient.setColorAt(1, QColor::fromRgba(enabled_ ? kAmber700 : kGrey800));
        painter.setPen(QPen(QColor::fromRgba(enabled_ ? kAmber200 : kGrey600), 1.5));
        painter.setBrush(gradient);
        painter.drawEllipse(circle);
        const QRectF symbol(3, 3, 10, 10);
        paintIcon(painter, enabled_ ? IconId::power : IconId::powerOff, symbol,
                  QColor::fromRgba(enabled_ ? palette::white : kGrey400));
    }
    // Accepting the press keeps it from passing to the slot underneath, so using the toggle
    // doesn't also tap the card, and it brings the release here.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release has to be over the toggle, so dragging off it before letting go cancels the
        // switch.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_)
            onToggle_();
    }

private:
    bool enabled_ = true;
    std::function<void()> onToggle_;
};

}  // namespace

namespace detail {

// The first rule that fits decides the look, so the order of the tests matters. The side's
// palette900 colours only the empty slot, which lets refresh pass 0 when all it wants is
// showToggle.
SocketState computeSocketState(const SocketedCard* socketed, const SocketSlotContext& context,
                               std::uint32_t palette900) {
    SocketState state;
    if (!socketed || !socketed->card) {
        state.look = SocketLook::empty;
        state.backgroundColor = palette::atPercent(palette900, 30);
        state.icon = IconId::plus;
        return state;
    }
    // This comes before any look at the card itself. The state of an opponent's face-down slot
    // therefore holds no card, dot or toggle, and what is painted from it is the same whichever
    // card lies there.
    if (context.isOpponent && !socketed->isFaceUp) {
        state.look = SocketLook::hidden;
        state.backgroundColor = palette::atPercent(kGrey800, 60);
        state.icon = IconId::helpFilled;
        return state;
    }
    const CardModel& card = *socketed->card;
    // A card that isn't a socket card can lie in a slot too; checkCastable decides separately
    // whether it can be cast from there.
    if (!card.isSocket())
        return withCard(SocketLook::notSocket, kGrey800, IconId::helpOutline, palette::grey, *socketed, context);
    // A socket card without a config counts as not one-shot and, failing the next test as well,
    // shows as continuousWaiting even when face up.
    const bool hasConfig = card.socketConfig.has_value();
    const bool oneShot = hasConfig && card.socketConfig->oneShot;
    if (hasConfig && !oneShot && socketed->isFaceUp)
        return withCard(SocketLook::continuousActive, palette::atPercent(kCyan900, 60), IconId::infinity,
                        palette::cyan, *socketed, context);
    if (!oneShot)
        return withCard(SocketLook::continuousWaiting, kGrey800, IconId::microchip, palette::grey, *socketed, context);
    // Only one-shot cards get this far. Disabled outranks cooldown: a trap that is both shows the
    // prohibited sign, not the hourglass.
    if (!socketed->isEnabled)
        return withCard(SocketLook::disabledTrap, palette::atPercent(kRed900, 40), IconId::prohibited, palette::red,
                        *socketed, context);
    if (socketed->isInCooldown)
        return withCard(SocketLook::coolingDown, palette::atPercent(kGrey700, 50), IconId::hourglass, kGrey400,
                        *socketed, context);
    return withCard(SocketLook::armedTrap, palette::atPercent(kAmber900, 50), IconId::bolt, palette::amber, *socketed,
                    context);
}

// True for the player's own face-down unit, spell or item, in the main phase of their turn, when
// the flow covers the cost.
bool checkCastable(const CardModel* card, bool isFaceUp, const SocketSlotContext& context) {
    if (!card || isFaceUp || context.isOpponent) return false;
    if (context.currentPhase != GamePhase::mainPhase || !context.isMyTurn) return false;
    // Flow equal to the cost is enough: with 3 flow a card costing 3 passes and one costing 4
    // doesn't.
    if (context.currentFlow < card->cost) return false;
    if (card->isSocket()) return false;
    return card->isUnit() || card->type == kCardTypeSpell || card->isItem();
}

// An empty slot that can be tapped comes first, then a castable card; these two get a glow and the
// wider line. The rest get a plain 1 px border.
BorderState computeBorder(std::uint32_t palette700, bool castable, bool hasEmptyTap, bool isEmpty,
                          std::optional<std::uint32_t> dotColor) {
    BorderState border;
    if (isEmpty && hasEmptyTap) {
        border.color = kCyan400;
        border.width = 1.5;
        border.glow = styles::boxShadow(palette::atPercent(palette::cyan, 20), 4);
    } else if (castable) {
        border.color = kGreen400;
        border.width = 1.5;
        border.glow = styles::boxShadow(palette::atPercent(palette::green, 30), 4);
    } else {
        border.width = 1;
        // A card without a dot colour, such as an opponent's hidden one, falls back to the side's
        // own shade and so gives nothing away.
        border.color = isEmpty ? palette700 : palette::atPercent(dotColor.value_or(palette700), 70);
    }
    return border;
}

IconId socketCardTypeIcon(const CardModel& card) {
    if (card.isUnit()) return IconId::person;
    if (card.type == kCardTypeSpell) return IconId::wand;
    // Infinity needs a config that says the card isn't one-shot; a socket card without a config
    // gets the bolt.
    if (card.isSocket()) return card.socketConfig && !card.socketConfig->oneShot ? IconId::infinity : IconId::bolt;
    return IconId::helpOutline;
}

// Fits the header and five slots into the given size, dropping parts as the room shrinks. A
// negative height means no limit, which is how sizeHint asks for the natural height.
SocketZonesLayout socketZonesLayout(std::int64_t occupied, QSize size) {
    SocketZonesLayout layout;
    const double w = size.width();
    // Too narrow for anything: the untouched default layout goes back, the same one refresh uses
    // when there is no player.
    if (w < 30) return layout;
    layout.gap = w < 100 ? 1 : (w < 200 ? 2 : 3);
    // Four gaps and a 2 px margin on each side come off before the split in five. At width 200 the
    // gap is 3, so (200 - 16) / 5 = 36.8; at 300 the result 56.8 is held to 56.
    layout.slotWidth = clampSafe((w - (4 * layout.gap + 4)) / 5.0, 8.0, 56.0);
    layout.maxSlotHeight = std::max(10.0, 1.2 * layout.slotWidth);
    const bool narrow = w < 200;
    const bool veryNarrow = w < 80;
    const QString count = QString::number(occupied);
    layout.headerFontSize = narrow ? 7 : 9;
    const QString header = QString::fromUtf8(narrow ? kSocketHeaderShort : kSocketHeaderLong).arg(count);
    // Without a height limit the slots take their full height, 1.2 times their width, and only a
    // very narrow row goes without the header.
    if (size.height() < 0) {
        layout.form = SocketZonesForm::headerAndSlots;
        if (!veryNarrow) layout.header = header;
        layout.slotHeight = layout.maxSlotHeight;
        return layout;
    }
    // 2 px stay free above and below, so a height under 16 leaves room for the count alone.
    const double d = size.height() - 4;
    if (d < 12) {
        layout.form = SocketZonesForm::countOnly;
        layout.countText = QString::fromUtf8(kSocketCountOnly).arg(count);
    } else if (d >= 25 && !veryNarrow) {
        layout.form = SocketZonesForm::headerAndSlots;
        layout.header = header;
        // The header line is its font size plus 4, with 2 px beneath it. At 200 by 40, 36 - 13 - 2
        // leaves 21 px for the slots.
        layout.slotHeight = clampSafe(d - (layout.headerFontSize + 4) - 2, 10.0, layout.maxSlotHeight);
    } else {
        // Reached when the height is too small for a header over the slots, or when the width is
        // under 80 whatever the height.
        layout.form = SocketZonesForm::slotsOnly;
        layout.slotHeight = clampSafe(d, 10.0, layout.maxSlotHeight);
    }
    return layout;
}

}  // namespace detail

// Returns false with nothing drawn when there is no path, no area or no picture; what was painted
// before then stays visible.
bool SocketCardArtImage::paint(QPainter& painter, const QRectF& box, const CardArt& art, double opacity,
                               ArtImageCache* cache) {
    if (art.imagePath.empty() || box.isEmpty()) return false;
    // The picture is asked for in device pixels so it stays sharp on dense screens: a 40 by 48 box
    // at a ratio of 1.5 asks for 60 by 72.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::lround(box.width() * dpr)),
                       static_cast<int>(std::lround(box.height() * dpr)));
    const QImage image = (cache ? *cache : ArtImageCache::game()).preferredCover(art.imagePath, pixels);
    if (image.isNull()) return false;
    painter.save();
    // Multiplied into the painter's current opacity instead of replacing it, so a fade set by the
    // caller still counts.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(box, image);
    painter.restore();
    return true;
}

// ---------------------------------------------------------------------------
// SocketZones

SocketZones::SocketZones(SocketZonesInputs inputs, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The slots are made once, as children of this widget, and reused for every later state. They
    // must exist before setInputs, because refresh goes through all of them.
    for (int i = 0; i < PlayerState::kSocketSlotCount; ++i) slots_[static_cast<std::size_t>(i)] = new SocketSlot(i, this);
    setInputs(std::move(inputs));
}

void SocketZones::setInputs(SocketZonesInputs inputs) {
    inputs_ = std::move(inputs);
    // Without a player state the name falls back to the one for player 1.
    const bool second = inputs_.playerState && inputs_.playerState->player == Player::player2;
    setObjectName(second ? QStringLiteral("socketZones_p2") : QStringLiteral("socketZones_p1"));
    refresh();
}

void SocketZones::setArtCache(ArtImageCache* cache) {
    art_ = cache;
    for (SocketSlot* slot : slots_) slot->setArtCache(cache);
    // The cache isn't part of a slot's paint key, so a repaint is asked for here; it covers the
    // child slots as well.
    update();
}

void SocketZones::resizeEvent(QResizeEvent*) { refresh(); }

QSize SocketZones::sizeHint() const {
    if (!inputs_.playerState) return QSize(0, 0);
    // Before the first layout the width is 0, so 200 is assumed to get a usable hint.
    const int w = width() > 0 ? width() : 200;
    const detail::SocketZonesLayout layout =
        detail::socketZonesLayout(inputs_.playerState->occupiedSocketCount(), QSize(w, -1));
    if (layout.form == detail::SocketZonesForm::nothing) return QSize(0, 0);
    const double header = layout.header.isEmpty() ? 0 : layout.headerFontSize + 4 + 2;
    // At width 200 this is 4 + 15 + 44.16, rounded up to 64.
    return QSize(w, static_cast<int>(std::ceil(4 + header + layout.slotHeight)));
}

void SocketZones::refresh() {
    const bool shown = inputs_.playerState != nullptr;
    layout_ = shown ? detail::socketZonesLayout(inputs_.playerState->occupiedSocketCount(), size())
                    : detail::SocketZonesLayout{};
    const bool slotsShown = layout_.form == detail::SocketZonesForm::headerAndSlots ||
                            layout_.form == detail::SocketZonesForm::slotsOnly;
    if (slotsShown) {
        const double header = layout_.header.isEmpty() ? 0 : layout_.headerFontSize + 4 + 2;
        // The line of a power toggle hangs under its slot: the slots give up
        // that much height rather than have the toggle cut off at the edge.
        const PlayerState& player = *inputs_.playerState;
        const detail::SocketSlotContext context{inputs_.isOpponent, inputs_.currentPhase, inputs_.isMyTurn,
                                                player.flow};
        // Asks the same rule the slots will apply, with the same context, so the space set aside
        // here agrees with the toggle lines they add. One toggle is enough to shorten the whole
        // row, which keeps the slots equal in height.
        const bool toggleLine = std::any_of(player.socketSlots.begin(), player.socketSlots.end(), [&](const auto& s) {
            return s && detail::computeSocketState(s.get(), context, 0).showToggle;
        });
        // At 200 by 60 the layout gives 41 px; with a toggle it becomes 60 - 4 - 15 - 18 = 23.
        // Slots don't go below 10.
        if (toggleLine && height() > 0)
            layout_.slotHeight = std::max(10.0, std::min(layout_.slotHeight, height() - 4 - header - kToggleLine));
        // The column (or the row alone) is centred in the space.
        const double column = header + layout_.slotHeight + (toggleLine ? kToggleLine : 0);
        // The top of the slots, not of the column: the header's height is added after centring,
        // and paintEvent measures back from the slot to find the header.
        const double top = std::max(2.0, (height() - column) / 2) + header;
        buildSlotRow(layout_.slotWidth, layout_.slotHeight, top);
    }
    // Done after buildSlotRow, so slots that come back into view already have their new inputs and
    // place.
    for (SocketSlot* slot : slots_) slot->setVisible(slotsShown);
    // The size hint depends on the player state and the width, so the parent layout is told to ask
    // again.
    updateGeometry();
    update();
}

// Needs a player state; refresh calls it only when the layout shows slots, which implies one.
void SocketZones::buildSlotRow(double slotWidth, double slotHeight, double top) {
    const PlayerState& player = *inputs_.playerState;
    const double rowWidth = 5 * slotWidth + 4 * layout_.gap;
    // Centred, but at least 2 px in. At width 300 the row is 5 * 56 + 4 * 3 = 292 px wide and
    // starts at 4.
    double x = std::max(2.0, (width() - rowWidth) / 2);
    const std::string ownerName = player.name;
    for (int i = 0; i < PlayerState::kSocketSlotCount; ++i) {
        const auto& socketed = player.socketSlots[static_cast<std::size_t>(i)];
        SocketSlot::Inputs in;
        in.socketedCard = socketed;
        in.slotIndex = i;
        in.isOpponent = inputs_.isOpponent;
        in.isTopPosition = inputs_.isTopPosition;
        in.currentPhase = inputs_.currentPhase;
        in.isMyTurn = inputs_.isMyTurn;
        in.currentFlow = player.flow;
        in.width = slotWidth;
        in.height = slotHeight;
        // Only the player's own empty slot gets onTap, and its mere presence is what gives that
        // slot the cyan border and the hand cursor.
        if (!socketed && !inputs_.isOpponent) {
            in.onTap = [this, i] {
                // The lambda reads inputs_ when it runs, so it reaches the callback that is
                // current at that moment.
                if (inputs_.onSlotTap) inputs_.onSlotTap(i);
            };
        }
        if (socketed) {
            // The card and the owner's name are captured by value, so a tap reports what the slot
            // held when it was built, even if the state has moved on.
            const CardPtr card = socketed->card;
            in.onCardTap = [this, card, ownerName] {
                if (inputs_.onSocketedCardTap) inputs_.onSocketedCardTap(card, ownerName);
            };
            if (!inputs_.isOpponent) {
                in.onCast = [this, i] {
                    if (!inputs_.onSelectForCast) return;
                    inputs_.onSelectForCast(i);
                    // Selecting comes first: the rect is reported later, from the event loop, and
                    // should describe the slot as the selection leaves it.
                    reportSlotRect(i);
                };
                in.onToggle = [this, i] {
                    if (inputs_.onToggleEnabled) inputs_.onToggleEnabled(i);
                };
            }
        }
        SocketSlot* slot = slots_[static_cast<std::size_t>(i)];
        slot->setInputs(std::move(in));
        // x keeps its fraction and only the position is rounded, so errors don't add up along the
        // row: at width 100 the first slots start at 2, 21.6 and 41.2, placed at 2, 22 and 41.
        slot->move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top)));
        x += slotWidth + layout_.gap;
    }
}

// After the rebuild the tap caused, like a hand card's report: only when the
// slot is still on screen.
void SocketZones::reportSlotRect(int index) {
    if (!inputs_.onSelectedElementPositionChanged) return;
    // The slot or the origin may be destroyed before the timer fires; a QPointer then turns null
    // instead of dangling.
    QPointer<SocketSlot> slot = slots_[static_cast<std::size_t>(index)];
    QPointer<QWidget> origin = inputs_.rectOrigin;
    // Remembers whether an origin was given at all. A null pointer later on could mean either
    // case: with none given the window is the base, while one that has died means no report.
    const bool hasOrigin = origin != nullptr;
    auto report = inputs_.onSelectedElementPositionChanged;
    // With this widget as context the call is dropped if the widget goes away first.
    QTimer::singleShot(0, this, [slot, origin, hasOrigin, report] {
        if (!slot || !slot->isVisible() || (hasOrigin && !origin)) return;
        QWidget* base = origin ? origin.data() : slot->window();
        // The card box alone, without the toggle line beneath it.
        const QRect box = slot->boxRect();
        report(QRectF(QRect(slot->mapTo(base, box.topLeft()), box.size())));
    });
}

// Draws only the text; each slot paints itself as a child widget.
void SocketZones::paintEvent(QPaintEvent*) {
    if (layout_.form == detail::SocketZonesForm::nothing) return;
    QPainter painter(this);
    const std::uint32_t textColor = palette::atPercent(palette::white, 54);
    if (layout_.form == detail::SocketZonesForm::countOnly) {
        paintText(painter, rect().adjusted(2, 2, -2, -2), layout_.countText,
                  styles::textStyle(kitFont(KitFamily::sans, 7), textColor, Qt::AlignCenter));
        return;
    }
    if (layout_.header.isEmpty()) return;
    const double headerHeight = layout_.headerFontSize + 4;
    // Taken from where the first slot really is, so the header follows the centring and the toggle
    // line without repeating that sum.
    const double top = slots_[0]->y() - 2 - headerHeight;
    paintText(painter, QRectF(2, top, width() - 4, headerHeight), layout_.header,
              styles::textStyle(kitFont(KitFamily::sans, layout_.headerFontSize, fontWeight::bold), textColor,
                               Qt::AlignCenter));
}

// ---------------------------------------------------------------------------
// SocketSlot

SocketSlot::SocketSlot(int index, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("socketZoneSlot_%1").arg(index));
    setAttribute(Qt::WA_TranslucentBackground);
    toggle_ = new SocketToggle(index, this);
    toggle_->hide();
}

detail::SocketSlotContext SocketSlot::context() const {
    return {inputs_.isOpponent, inputs_.currentPhase, inputs_.isMyTurn, inputs_.currentFlow};
}

// The order counts: the state gives the border its dot colour, castability gives it its green, and
// all three must be current before the size, toggle, cursor and paint key are derived.
void SocketSlot::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    const SidePalette& side = sidePalette(inputs_.isTopPosition);
    const SocketedCard* socketed = inputs_.socketedCard.get();
    state_ = detail::computeSocketState(socketed, context(), side.shade900);
    castable_ = socketed && detail::checkCastable(socketed->card.get(), socketed->isFaceUp, context());
    border_ = detail::computeBorder(side.shade700, castable_, static_cast<bool>(inputs_.onTap), socketed == nullptr,
                                    state_.indicatorColor);
    const int w = static_cast<int>(std::lround(inputs_.width));
    const int boxHeight = static_cast<int>(std::lround(inputs_.height));
    const bool line = state_.showToggle;
    // The line is added even when a small slot keeps its toggle hidden, in step with the height
    // refresh sets aside.
    setFixedSize(w, boxHeight + (line ? kToggleLine : 0));
    auto* toggle = static_cast<SocketToggle*>(toggle_);
    const bool toggleShown = state_.showToggle && !isSmall();
    if (toggleShown) {
        toggle->setState(state_.isEnabled, inputs_.onToggle);
        toggle->move((w - toggle->width()) / 2, boxHeight + 2);
    }
    toggle->setVisible(toggleShown);
    // The hand appears where tap() has something to do: an empty slot with onTap, a castable card,
    // or a card this side may look at.
    setCursor(inputs_.onTap || castable_ || (socketed && (socketed->isFaceUp || !inputs_.isOpponent))
                  ? Qt::PointingHandCursor
                  : Qt::ArrowCursor);
    // The body rebuilds on every notification, hover included: a slot whose
    // look did not change is not painted again.
    PaintKey key{state_, castable_, static_cast<bool>(inputs_.onTap), w, boxHeight, inputs_.slotIndex,
                 inputs_.isOpponent, inputs_.isTopPosition};
    // Phase, turn and flow count only through the state and castability they lead to, so a change
    // that alters neither costs no repaint.
    if (paintKey_ != key) {
        paintKey_ = std::move(key);
        update();
    }
}

// The slot without its toggle line. Hit tests, painting and the reported rect share it, so they
// agree on what counts as the card.
QRect SocketSlot::boxRect() const {
    return QRect(0, 0, static_cast<int>(std::lround(inputs_.width)), static_cast<int>(std::lround(inputs_.height)));
}

// A slot reaches the 40 px needed once the row is 216 wide: (216 - 16) / 5 = 40. An opponent's
// face-down card shows no face at any width.
bool SocketSlot::showsFace() const {
    const SocketedCard* socketed = inputs_.socketedCard.get();
    return socketed && inputs_.width >= kFaceFrom && (socketed->isFaceUp || !inputs_.isOpponent);
}

// Since showsFace rules out the opponent's face-down cards, a dimmed face is the player's own. It
// also guarantees the card entry read after it.
bool SocketSlot::isDimmed() const { return showsFace() && !inputs_.socketedCard->isFaceUp; }

bool SocketSlot::showsNameStrip() const { return showsFace() && !isSmall(); }

void SocketSlot::tap() {
    const SocketedCard* socketed = inputs_.socketedCard.get();
    if (!socketed) {
        if (inputs_.onTap) inputs_.onTap();
        return;
    }
    // Casting goes before viewing, so a tap on a castable card doesn't open it.
    if (castable_) {
        if (inputs_.onCast) inputs_.onCast();
        return;
    }
    // A tap on the opponent's face-down card ends here with no effect.
    const bool viewable = socketed->isFaceUp || !inputs_.isOpponent;
    if (viewable && inputs_.onCardTap) inputs_.onCardTap();
}

void SocketSlot::mousePressEvent(QMouseEvent* event) {
    // The press must start on the card box; one on the free line beside the toggle doesn't count.
    pressed_ = event->button() == Qt::LeftButton && boxRect().contains(event->position().toPoint());
    event->accept();
}

void SocketSlot::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = boxRect().contains(event->position().toPoint());
    const bool wasPressed = pressed_;
    // Cleared before tap() runs the callbacks, and on any release, so one press gives at most one
    // tap.
    pressed_ = false;
    if (wasPressed && inside && event->button() == Qt::LeftButton) tap();
}

// Layers go on from back to front, as the letters mark them; moving one would hide or uncover
// another.
void SocketSlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const bool small = isSmall();
    const bool empty = inputs_.socketedCard == nullptr;
    const CardModel* card = empty ? nullptr : inputs_.socketedCard->card.get();

    BoxStyle style = styles::boxStyle(QColor::fromRgba(state_.backgroundColor), border_.width, border_.color,
                                     CornerRadii::all(4));
    if (border_.glow) style.shadows.push_back(*border_.glow);
    paintBox(painter, box, style);

    const bool face = showsFace();
    const bool dimmed = isDimmed();
    // a, b: the art (nothing when its picture fails), or the card-type icon
    // for a card without art.
    if (face && card) {
        if (card->art) {
            painter.save();
            // Keeps the picture's corners inside the rounded border, and intersecting respects a
            // clip already set on the painter.
            painter.setClipPath(roundedBoxPath(box, CornerRadii::all(3)), Qt::IntersectClip);
            SocketCardArtImage::paint(painter, box, *card->art, dimmed ? 0.3 : 0.6, art_);
            painter.restore();
        } else {
            const double icon = 0.5 * box.width();
            const std::uint32_t karma = karmaColor(card->karma);
            paintIcon(painter, detail::socketCardTypeIcon(*card),
                      QRectF(box.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                      QColor::fromRgba(styles::argbOpacity(karma, dimmed ? 0.15 : 0.25)));
        }
    }
    // c: the look's icon in its circle.
    {
        const double icon = small ? 14 : 20;
        const double pad = small ? 3 : 4;
        // 20 + 2 * 4 = 28 px across, or 14 + 2 * 3 = 20 in a small slot; taking the padding off
        // again below gives the icon its size back.
        const double diameter = icon + 2 * pad;
        const QRectF circle(box.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
        if (!empty) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(palette::atPercent(palette::black, 54)));
            painter.drawEllipse(circle);
        }
        paintIcon(painter, state_.icon, circle.adjusted(pad, pad, -pad, -pad),
                  QColor::fromRgba(palette::atPercent(palette::white, empty ? 24 : 70)));
    }
    // d: the name strip.
    if (face && !small && card) {
        const QFont font = kitFont(KitFamily::sans, 7, fontWeight::bold);
        const double stripHeight = fontHeight(font) + 2;
        const QRectF strip(box.left() + 1, box.bottom() - 10 - stripHeight, box.width() - 2, stripHeight);
        paintBox(painter, strip,
                 styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, dimmed ? 40 : 70)), 0, 0,
                                 CornerRadii::all(2)));
        paintText(painter, strip.adjusted(1, 0, -1, 0), QString::fromStdString(card->name),
                  styles::textStyle(font, dimmed ? palette::atPercent(palette::white, 38) : palette::white,
                                   Qt::AlignCenter));
    }
    // e: the status dot.
    if (state_.indicatorColor) {
        const double dot = small ? 8 : 10;
        const QRectF circle(box.right() - 2 - dot, box.top() + 2, dot, dot);
        const QColor colour = QColor::fromRgba(*state_.indicatorColor);
        blur::drawDisc(painter, circle.center(), dot / 2, sigmaForBlurRadius(3),
                       QColor::fromRgba(palette::atPercent(*state_.indicatorColor, 40)));
        painter.setPen(QPen(QColor::fromRgba(palette::atPercent(palette::black, 87)), 1));
        painter.setBrush(colour);
        // Inset by half the 1 px pen, so the dark outline stays within the dot's own square.
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // f: the slot number.
    {
        const QFont font = kitFont(KitFamily::sans, small ? 7 : 8, fontWeight::bold);
        // Shown counting from 1, while the callbacks get the index counting from 0.
        const QString number = QString::number(inputs_.slotIndex + 1);
        const QSizeF size(textAdvance(font, number) + 4, fontHeight(font));
        const QRectF label(QPointF(box.left() + 2, box.bottom() - 1 - size.height()), size);
        paintBox(painter, label,
                 styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 54)), 0, 0, CornerRadii::all(2)));
        paintText(painter, label, number,
                  styles::textStyle(font, palette::atPercent(palette::white, 54), Qt::AlignCenter));
    }
    // g: the crossed-out eye over the opponent's hidden card.
    if (card && inputs_.isOpponent && !inputs_.socketedCard->isFaceUp) {
        const double icon = small ? 8 : 10;
        const QRectF square(box.left() + 2, box.top() + 2, icon + 2, icon + 2);
        paintBox(painter, square,
                 styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 54)), 0, 0, CornerRadii::all(3)));
        paintIcon(painter, IconId::eyeOff, square.adjusted(1, 1, -1, -1),
                  QColor::fromRgba(palette::atPercent(palette::white, 38)));
    }
}

}  // namespace veyra
