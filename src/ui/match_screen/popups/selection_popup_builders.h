#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controller/match_selection.h"
#include "controller/match_view.h"
#include "ui/match_screen/popups/popup_look.h"

namespace veyra {

class ModalLayer;
class PlayerState;

// What the popups' buttons call; the host binds them to the match
// controller's handlers.
struct SelectionPopupCallbacks {
    using UnitPtr = std::shared_ptr<UnitOnBoard>;
    std::function<void()> onCastCard;
    // A slot index; slot + 100 asks for a face-up socket.
    std::function<void(std::int64_t)> onSocketCard;
    std::function<void(std::int64_t)> onCastFromSocket;
    std::function<void(const std::string&)> onAttackTypeSelected;
    std::function<void(const UnitPtr&, std::int64_t)> onUseItem;
    std::function<void(const UnitPtr&, std::int64_t, const CardPtr&)> onUseUnitAbility;
    std::function<void(const UnitPtr&)> onUseBattleAbility;
    // Drops the popup's anchor; the selection stays.
    std::function<void()> onDismiss;
    std::function<void()> onWait;
    // The popup's own menus and modes, which only change the selection.
    std::function<void()> onToggleMoves;
    std::function<void()> onToggleAttacks;
    std::function<void()> onShowAttackTypes;
    std::function<void()> onCancelAttackTypes;
    std::function<void()> onShowItems;
    std::function<void()> onHideItems;
    std::function<void()> onShowAbilities;
    std::function<void()> onHideAbilities;
    // The hand index of the card an ability is to discard.
    std::function<void(std::int64_t)> onChooseDiscard;
    std::function<void()> onClearSelection;
    // Whether the match behind the callbacks is still there; absent reads
    // as yes. A slot dialog answers later, and then only while it is.
    std::function<bool()> isLive;
};

// The texts of the popups.
namespace popuptext {
inline constexpr const char* kComponent = "PopupBuilder";
inline constexpr const char* kAlreadyMoved = "Already moved";
inline constexpr const char* kAlreadyAttacked = "Already attacked";
inline constexpr const char* kNoEnemiesInRange = "No enemies in range";
inline constexpr const char* kUseBattleAbility = "Use battle ability instead of attacking";
inline constexpr const char* kCannotUseAbility = "Cannot use ability";
inline constexpr const char* kUseItemAbility = "Use item ability";
inline constexpr const char* kNoItemsEquipped = "No items equipped";
inline constexpr const char* kNoCardsInHand = "No cards in hand!";
inline constexpr const char* kSelectCardToDiscard = "Select Card to Discard";
inline constexpr const char* kUseDuringBattle = "Use during Battle Phase";
inline constexpr const char* kActingAutonomously = "Acting autonomously...";
inline constexpr const char* kActsOnItsOwn = "This unit acts on its own";
inline constexpr const char* kNoVisibleTargets = "No visible targets";
inline constexpr const char* kNotEnoughFlow = "Not enough Flow";
inline constexpr const char* kAlreadyEquippedToUnit = "Already equipped to a unit";
inline constexpr const char* kSocketFaceUp = "Socket face-up (effect active immediately)";
inline constexpr const char* kSocketFaceDown = "Socket face-down (hidden)";
inline constexpr const char* kNoEmptySocketSlots = "No empty socket slots";
inline constexpr const char* kAlreadyEquippedBanner = "ALREADY EQUIPPED";
inline constexpr const char* kCast = "CAST";
inline constexpr const char* kTribute = "TRIBUTE";
inline constexpr const char* kActivate = "ACTIVATE";
inline constexpr const char* kSocket = "SOCKET";
// "Need <needed> units to tribute (have <eligible>)".
QString tributeShortage(std::int64_t needed, std::int64_t eligible);
// "Select <count> units to sacrifice".
QString tributeHint(std::int64_t count);
}  // namespace popuptext

// Builds the selection popups as look values (popup_look.h). Made anew for
// every build, with the selection state, the match it reads, and the
// callbacks; its actions copy what they call, so a popup outlives the
// builders that made it. A builder with nothing to show returns an empty
// look.
class SelectionPopupBuilders {
public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;

    // `context`: the widget over whose window the slot dialog opens.
    SelectionPopupBuilders(const MatchSelection& state, MatchView view,
                           SelectionPopupCallbacks callbacks, QWidget* context = nullptr);

    const MatchSelection& state;
    // The match's queries (attack targets, abilities).
    const MatchView view;
    const SelectionPopupCallbacks callbacks;
    const QPointer<QWidget> context;

    // ---- frames ----
    static PopupLook buildPopupCard(std::vector<PopupElement> children, const QString& title, std::uint32_t accent,
                                    bool isLarge = false);
    static PopupLook buildCompactAttackPopup(std::vector<PopupElement> children);
    static PopupLook buildCompactItemsPopup(std::vector<PopupElement> children);

    // ---- own units, battle menus ----
    PopupLook buildUnitActionPopup(const UnitPtr& unit) const;
    PopupLook buildAttackTypeSelectionPopup(const UnitPtr& unit) const;
    PopupLook buildItemsMenuPopup(const UnitPtr& unit) const;
    // One line per basic damage type: name, range, ATK and whether the
    // target lies within that range.
    static QString buildManifestRangeTooltip(const UnitOnBoard& attacker, const UnitOnBoard& target);

    // ---- main phase ----
    PopupLook buildUnitMainPhasePopup(const UnitPtr& unit) const;
    PopupLook buildUnitAbilitiesMenuPopup(const UnitPtr& unit, const std::vector<ActivatedAbilityInfo>& abilities) const;
    static QString getAbilityDisplayName(std::string_view effectName);
    static bool isBattlePhaseOnlyItem(const CardModel& item);
    static QString getItemSlotIcon(const CardModel& item);

    // ---- cards: the selected hand card, the socketed card chosen for casting ----
    PopupLook buildCardActionPopup(const CardPtr& card) const;
    PopupLook buildSocketedCardActionPopup() const;
    // The slot dialog over the window of `context`, for the player state's
    // five slots. A chosen slot closes the dialog, then runs `onSlot` with
    // its index; a dialog closed any other way calls nothing. Null without a
    // context.
    static ModalLayer* showSocketSlotDialog(QWidget* context, const CardPtr& card, const PlayerState& playerState,
                                            std::function<void(std::int64_t)> onSlot);

    // ---- berserked and enemy units ----
    PopupLook buildBerserkedUnitPopup(const UnitPtr& unit) const;
    PopupLook buildEnemyUnitPopup(const UnitPtr& unit) const;

private:
    PopupLook buildBattleMenu(const UnitPtr& unit, bool canMove, bool canAttack, const std::vector<UnitPtr>& targets,
                              bool hasItems, bool multipleTypes) const;
    // Clears the whole selection, then drops the anchor.
    PopupCallback closeAction() const;
    // Opens the slot dialog for the card; a chosen slot s sends s (face
    // down) or s + 100 (face up) to onSocketCard, then clears the selection
    // and drops the anchor.
    PopupCallback socketAction(const CardPtr& card, bool faceUp) const;
};

}  // namespace veyra
