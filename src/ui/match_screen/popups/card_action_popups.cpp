// The popups of cards: the selected hand card's (cast, activate, socket)
// and the face-down socketed card's chosen for casting.
#include <QPointer>
#include <memory>

#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/paint/palette.h"
#include "ui/match_screen/popups/selection_popup_builders.h"
#include "ui/match_screen/popups/socket_slot_dialog.h"
#include "ui/views/card_detail_dialog.h"

namespace veyra {

namespace {

constexpr std::uint32_t kDisabledGrey = palette::greyDark;  // 0xFF616161
constexpr std::uint32_t kTributeRed = palette::redDark;     // 0xFFD32F2F
constexpr std::uint32_t kUnitGreen = 0xFF388E3C;
constexpr std::uint32_t kItemTeal = 0xFF00796B;
constexpr std::uint32_t kSpellPurple = palette::purpleDark;  // 0xFF7B1FA2
constexpr std::uint32_t kActivateAmber = palette::amberDark;  // 0xFFFFA000
constexpr std::uint32_t kSocketCyan = 0xFF00838F;
constexpr std::uint32_t kBannerText = palette::lightOrange;  // 0xFFFFB74D
constexpr std::uint32_t kBannerFill = palette::atPercent(0xFFE65100, 80);
constexpr std::uint32_t kBannerBorder = 0xFFFB8C00;
// Space between neighbouring buttons of a row; kBadgeGap is wider and separates a cost badge from
// the button it belongs to.
constexpr int kRowGap = 10;
constexpr int kBadgeGap = 16;

// Fills in the element for a large popup button. A disabled button gets an empty callback whatever
// the caller passes, so callers can hand over the action without checking `enabled` themselves.
// The tooltip is kept in both states, since it is what explains a disabled button.
PopupElement largeButton(IconId icon, std::optional<QString> label, std::uint32_t color, bool enabled,
                         PopupCallback onPressed, std::optional<QString> tooltip, const QString& objectName,
                         bool iconOnly = false) {
    return popupElement(ActionButtonElement{{.icon = icon,
                                             .label = std::move(label),
                                             .color = color,
                                             .enabled = enabled,
                                             .highlighted = false,
                                             .iconOnly = iconOnly,
                                             .isLarge = true,
                                             .onPressed = enabled ? std::move(onPressed) : PopupCallback{},
                                             .tooltip = std::move(tooltip)},
                                            objectName});
}

// A flow badge standing 16 px before its button.
PopupElement costedButton(std::int64_t cost, PopupElement button) {
    return popupElement(RowElement{{popupElement(FlowCostElement{cost}), std::move(button)}, kBadgeGap, false});
}

// The icon and colour of casting a card of this kind: a unit, an item, or
// anything else (a spell).
IconId castIcon(const CardModel& card) {
    // The unit test comes first here and in castColor(). Keep the two in the same order, so that a
    // card matching both tests does not get the icon of one kind and the colour of the other.
    if (card.isUnit()) return IconId::plusCircleFilled;
    if (card.isItem()) return IconId::shield;
    return IconId::wand;
}

std::uint32_t castColor(const CardModel& card) {
    if (card.isUnit()) return kUnitGreen;
    if (card.isItem()) return kItemTeal;
    return kSpellPurple;
}

// An empty slot is a null pointer in the list. A face-down card still fills its slot.
bool hasEmptySlot(const PlayerState& player) {
    for (const auto& slot : player.socketSlots) {
        if (!slot) return true;
    }
    return false;
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// For 2 needed and 1 eligible: "Need 2 units to tribute (have 1)".
QString popuptext::tributeShortage(std::int64_t needed, std::int64_t eligible) {
    return "Need " + QString::number(needed) + " units to tribute (have " + QString::number(eligible) + ")";
}

QString popuptext::tributeHint(std::int64_t count) {
    return "Select " + QString::number(count) + " units to sacrifice";
}

// The slot callback needs the layer, which exists only once open() has returned. Both therefore
// share a small holder that is created empty and filled by the assignment. It holds a QPointer,
// which turns null when the layer is destroyed, so a late report finds nothing to answer. The slot
// travels through the layer's answer, and onSlot gets it from there. Without a context there is no
// dialog and the result is null.
ModalLayer* SelectionPopupBuilders::showSocketSlotDialog(QWidget* context, const CardPtr& card,
                                                         const PlayerState& playerState,
                                                         std::function<void(std::int64_t)> onSlot) {
    if (!context) return nullptr;
    // The dialog reports a free slot; its layer closes first, then answers.
    auto layer = std::make_shared<QPointer<ModalLayer>>();
    *layer = SocketSlotSelectionDialog::open(context, card, playerState, [layer](std::int64_t slot) {
        if (*layer) (*layer)->answer(slot);
    });
    (*layer)->setCallback(ModalLayer::answerAs<std::int64_t>([onSlot = std::move(onSlot)](std::optional<std::int64_t> slot) {
        // An empty answer means that no slot was chosen; onSlot is then not called, and the
        // selection and the popup stay as they were.
        if (slot && onSlot) onSlot(*slot);
    }));
    return *layer;
}

// Returns the action behind both Activate (face up) and Socket (face down). It captures the
// callbacks and the card by value and not `this`, so it can outlive the builder that made it. The
// game state is fetched when the button is pressed, so the dialog offers the slots of that moment
// and not those of when the popup was built.
PopupCallback SelectionPopupBuilders::socketAction(const CardPtr& card, bool faceUp) const {
    return [access = state.gameState, live = callbacks.isLive, socket = callbacks.onSocketCard,
            clear = callbacks.onClearSelection, dismiss = callbacks.onDismiss, opener = context, card, faceUp] {
        const GameState* game = access ? access() : nullptr;
        if (!game || !opener) return;
        showSocketSlotDialog(opener, card, game->getCurrentPlayerState(),
                             [live, socket, clear, dismiss, faceUp](std::int64_t slot) {
                                 // Asked again here because the dialog may have been open for a
                                 // while since the press. Without an isLive callback the answer
                                 // goes through.
                                 if (live && !live()) return;
                                 // Slot and facing go out in one number: slot 2 is sent as 102
                                 // face up and as 2 face down. The receiver has to undo this, so
                                 // both sides must agree on the 100.
                                 if (socket) socket(faceUp ? slot + 100 : slot);
                                 // The card is socketed before the selection is cleared and the
                                 // popup dismissed, so the handler still finds the selection in
                                 // place.
                                 if (clear) clear();
                                 if (dismiss) dismiss();
                             });
    };
}

// Builds the popup for a hand card, or an empty look when there is no card, no game or the phase
// is not the main one. The row holds at most one cast button, then Activate for a continuous
// socket card, then Socket and the close button. What cannot be done now is shown disabled with
// its reason instead of being left out.
PopupLook SelectionPopupBuilders::buildCardActionPopup(const CardPtr& cardPtr) const {
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    if (!cardPtr || !game || game->phase != GamePhase::mainPhase) return {};
    const CardModel& card = *cardPtr;
    const PlayerState& current = game->getCurrentPlayerState();

    // The controller's answer for the card: its full cost, whether it can be
    // cast and why not.
    const CardPlay play = state.handCardPlay(cardPtr);
    // The card is already in use as equipment. This replaces the working cast button by a disabled
    // one and adds the banner above the row.
    const bool alreadyEquipped = play.possessedInUse;
    const bool castKind = card.isUnit() || card.type == kCardTypeSpell || card.isItem();
    const bool showCast = castKind && !alreadyEquipped;
    // A card with a socket configuration that is not one-shot can be activated, which means
    // socketed face up.
    const bool continuous = card.socketConfig && !card.socketConfig->oneShot;
    const bool emptySlot = hasEmptySlot(current);
    const std::int64_t cost = play.cost;
    const bool tribute = play.needsTributes;
    const std::int64_t needed = play.tributeCount;
    // The button names the first of the reasons a person can act on: the
    // units to give up, then something to aim at, then the Flow.
    const auto candidates = static_cast<std::int64_t>(play.tributeCandidates.size());
    std::optional<QString> reason;
    // The first match wins, so the order is the priority. With 2 tributes needed, 1 candidate and
    // too little Flow, the tooltip speaks of the tributes. The controller's own text is used only
    // when none of the named cases fits.
    if (tribute && candidates < needed) {
        reason = popuptext::tributeShortage(needed, candidates);
    } else if (play.block == PlayBlock::noTargets || (play.needsUnitTarget && play.targets.empty())) {
        reason = popuptext::kNoVisibleTargets;
    } else if (!play.canAfford) {
        reason = popuptext::kNotEnoughFlow;
    } else if (!play.playable) {
        reason = qs(play.reason);
    }
    // The controller's verdict alone decides whether the button works; the reason above only
    // explains it and is left unused when the card can be cast.
    const bool canCast = play.playable;

    std::vector<PopupElement> row;
    if (showCast) {
        std::uint32_t color = kDisabledGrey;
        // Grey stays for a card that cannot be cast. For one that can, the tribute colour takes
        // the place of the colour of its kind, just as the icon and the label do below.
        if (canCast) color = tribute ? kTributeRed : castColor(card);
        std::optional<QString> tooltip;
        if (canCast && tribute) tooltip = popuptext::tributeHint(needed);
        if (!canCast) tooltip = reason;
        PopupCallback cast = [castCard = callbacks.onCastCard, dismiss = callbacks.onDismiss] {
            // Casts first and dismisses after; either callback may be empty.
            if (castCard) castCard();
            if (dismiss) dismiss();
        };
        row.push_back(costedButton(
            cost, largeButton(tribute ? IconId::groupRemove : castIcon(card),
                              QString(tribute ? popuptext::kTribute : popuptext::kCast), color, canCast,
                              std::move(cast), tooltip, QStringLiteral("popupCast"))));
    }
    // showCast is false whenever this is true, so the two branches never both add a button named
    // popupCast. This one has no action, and its tooltip gives the reason.
    if (alreadyEquipped) {
        row.push_back(costedButton(cost, largeButton(IconId::shield, QString(popuptext::kCast), kDisabledGrey, false,
                                                     {}, QString(popuptext::kAlreadyEquippedToUnit),
                                                     QStringLiteral("popupCast"))));
    }
    if (continuous) {
        // Needs a free slot but no cost badge. It shares socketAction() with the Socket button
        // below and differs in passing true for face up.
        row.push_back(largeButton(IconId::eye, QString(popuptext::kActivate), emptySlot ? kActivateAmber : kDisabledGrey,
                                  emptySlot, socketAction(cardPtr, true),
                                  QString(emptySlot ? popuptext::kSocketFaceUp : popuptext::kNoEmptySocketSlots),
                                  QStringLiteral("popupActivate")));
    }
    // Stays unset when a slot is free but the card is not a socket card: the button works, without
    // a tooltip.
    std::optional<QString> socketTooltip;
    if (!emptySlot) {
        socketTooltip = popuptext::kNoEmptySocketSlots;
    } else if (card.isSocket()) {
        socketTooltip = popuptext::kSocketFaceDown;
    }
    row.push_back(largeButton(IconId::microchip, QString(popuptext::kSocket), emptySlot ? kSocketCyan : kDisabledGrey,
                              emptySlot, socketAction(cardPtr, false), socketTooltip, QStringLiteral("popupSocket")));
    // Enabled in each state, so the popup can be closed even when the other buttons are disabled.
    // It has no label and is drawn as an icon alone.
    row.push_back(largeButton(IconId::close, std::nullopt, kDisabledGrey, true, closeAction(), std::nullopt,
                              QStringLiteral("popupClose"), true));

    std::vector<PopupElement> children;
    // The banner goes above the button row, with 10 px between them.
    if (alreadyEquipped) {
        children.push_back(popupElement(
            BannerElement{IconId::link, popuptext::kAlreadyEquippedBanner, kBannerText, kBannerFill, kBannerBorder}));
        children.push_back(popupElement(SpacerElement{10}));
    }
    children.push_back(popupElement(RowElement{std::move(row), kRowGap, false}));
    return buildPopupCard(std::move(children), qs(card.name), detail::dialogKarmaColor(card.karma), true);
}

// Builds the cast popup for a card lying in one of the human player's slots. It gives an empty
// look unless the slot holds a face-down unit, spell or item during the main phase. The checks run
// from the state down to the card, and each makes the next access valid, so keep their order.
PopupLook SelectionPopupBuilders::buildSocketedCardActionPopup() const {
    const GameState* game = state.gameState ? state.gameState() : nullptr;
    const PlayerState* human = state.humanPlayerState();
    if (!game || !human || !state.selectedSocketSlot) return {};
    const std::int64_t slot = *state.selectedSocketSlot;
    // Has to come before the lookup: a negative slot cast to size_t would become a huge index.
    if (!PlayerState::isValidSlotIndex(slot)) return {};
    // Refers to the live state and is used only while the popup is being built. The cast action
    // below captures the slot number instead, so it does not depend on this reference later.
    const PlayerState::SocketPtr& socketed = human->socketSlots[static_cast<std::size_t>(slot)];
    if (!socketed || !socketed->card) return {};
    const CardModel& card = *socketed->card;
    const CardPlay play = state.socketCardPlay(slot);
    const bool affordable = play.playable;
    const bool castKind = card.isUnit() || card.type == kCardTypeSpell || card.isItem();
    // A face-up card is left out here because this popup is for casting what lies face down.
    if (game->phase != GamePhase::mainPhase || socketed->isFaceUp || !castKind) return {};

    PopupCallback cast = [castFrom = callbacks.onCastFromSocket, dismiss = callbacks.onDismiss, slot] {
        if (castFrom) castFrom(slot);
        if (dismiss) dismiss();
    };
    // The button is grey and without an action unless the card is playable. The tooltip is empty
    // when it is playable; otherwise it names the missing Flow or the missing targets, judged by
    // the block code alone, and falls back to the controller's text for other blocks.
    PopupElement castButton = largeButton(castIcon(card), QString(popuptext::kCast),
                                          affordable ? castColor(card) : kDisabledGrey, affordable, std::move(cast),
                                          affordable ? std::nullopt
                                          : play.block == PlayBlock::notEnoughFlow
                                              ? std::optional<QString>(popuptext::kNotEnoughFlow)
                                          : play.block == PlayBlock::noTargets
                                              ? std::optional<QString>(popuptext::kNoVisibleTargets)
                                              : std::optional<QString>(qs(play.reason)),
                                          QStringLiteral("popupCast"));
    PopupElement close = largeButton(IconId::close, std::nullopt, kDisabledGrey, true, closeAction(), std::nullopt,
                                     QStringLiteral("popupClose"), true);
    std::vector<PopupElement> row{costedButton(play.cost, std::move(castButton)), std::move(close)};
    // From top to bottom: the badge with the slot, 8 px of space, then the row with the cost, the
    // cast button and the close button.
    return buildPopupCard({popupElement(RowElement{{popupElement(SocketBadgeElement{slot})}, 0, false}),
                           popupElement(SpacerElement{8}), popupElement(RowElement{std::move(row), kRowGap, false})},
                          qs(card.name), detail::dialogKarmaColor(card.karma), true);
}

}  // namespace veyra
