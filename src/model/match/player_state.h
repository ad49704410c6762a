#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/random_source.h"
#include "model/card/card_model.h"
#include "model/board/position.h"
#include "model/match/socketed_card.h"

namespace veyra {

class UnitOnBoard;

// The answer of PlayerState::startVeyraTurn; it carries nothing yet.
struct VeyraTurnResult {};

// Everything one side owns in a match apart from its pieces on the board.
// Cards are found by identity (the same CardModel object); where one object
// stands in a list more than once, the first occurrence is taken.
class PlayerState {
public:
    using CardPtr = std::shared_ptr<const CardModel>;
    using SocketPtr = std::shared_ptr<SocketedCard>;
    static constexpr std::int64_t kSocketSlotCount = 5;
    static constexpr std::int64_t kMulliganDrawCount = 4;
    static constexpr const char* kAlreadyUsedMulligan = "Already used mulligan";
    static constexpr const char* kMulliganNeedsFlow = "Not enough Flow (need 1)";

    PlayerState(Player player, std::string name, CardPtr championCard, CardPtr castleCard,
                std::vector<CardPtr> deck);
    // No implicit copy: a copy would share the units and sockets with the
    // live match. Look-ahead uses clone().
    PlayerState& operator=(const PlayerState&) = delete;

    // An independent deep copy: sockets and the champion and castle units are
    // copied; the card definitions are shared (they never change).
    std::shared_ptr<PlayerState> clone() const;

    Player player;
    std::string name;
    CardPtr championCard;
    CardPtr castleCard;  // may be null
    std::vector<CardPtr> deck;       // the first element is the top
    std::vector<CardPtr> hand;       // in order of arrival
    std::vector<CardPtr> graveyard;  // the scrap pile, newest last
    std::shared_ptr<UnitOnBoard> championUnit;
    std::shared_ptr<UnitOnBoard> castleUnit;
    std::int64_t flow = 0;
    std::int64_t maxFlow = 0;
    std::int64_t cardsDrawnThisTurn = 0;
    // Lasting additions to the flow cap (a castle's game-start bonus); the
    // turn-start rule adds them to the cap of every turn.
    std::int64_t maxFlowBonus = 0;
    // Set once the side's opening flow was dealt: turn one then keeps that
    // flow instead of setting the first-turn amount again.
    bool openingFlowDealt = false;
    bool hasUsedMulligan = false;
    std::array<SocketPtr, kSocketSlotCount> socketSlots{};

    // Null when the deck is empty.
    CardPtr drawCard();
    // Clamped to 0..maxFlow; spending more than there is leaves 0.
    void spendFlow(std::int64_t amount);
    // Moves the card from the hand to the scrap pile; a card that is not in
    // the hand is left alone, so no card object is ever duplicated.
    void discardCard(const CardPtr& card);
    // Moves the hand card at `index` to the scrap pile; an index outside the
    // hand does nothing. Copies of a card share one object, so this is the
    // way to discard the very copy a player picked.
    void discardCardAt(std::int64_t index);
    // Null on success, else the refusal text. Match code passes the match's
    // RandomSource; the unseeded overload (a fresh random source) is for tools
    // only, since a seeded match must replay exactly.
    std::optional<std::string> mulligan();
    std::optional<std::string> mulligan(RandomSource& random);
    VeyraTurnResult startVeyraTurn(std::int64_t turnNumber);

    bool socketCard(const CardPtr& card, std::int64_t slotIndex, std::int64_t turnNumber, bool faceUp = false);
    // False for an empty slot and for an index outside 0..4.
    bool toggleSocketEnabled(std::int64_t slotIndex);
    void exitAllSocketCooldowns();
    void resetSocketsTurnState();
    std::vector<SocketPtr> getSocketedCards() const;
    std::vector<SocketPtr> getReadyTriggers() const;
    std::vector<SocketPtr> getActiveContinuousSockets() const;
    std::int64_t occupiedSocketCount() const;
    std::int64_t emptySocketCount() const { return kSocketSlotCount - occupiedSocketCount(); }
    bool hasEmptySocketSlot() const { return occupiedSocketCount() < kSocketSlotCount; }
    std::int64_t firstEmptySlotIndex() const;

    bool isDead() const;
    bool castleDestroyed() const;

    static bool isValidSlotIndex(std::int64_t slotIndex) { return slotIndex >= 0 && slotIndex < kSocketSlotCount; }

private:
    friend class GameState;
    // Member-wise (every field, so none is forgotten); used only by the clones.
    PlayerState(const PlayerState&) = default;
    // clone() without copying the units; GameState::clone re-points them.
    std::shared_ptr<PlayerState> cloneSharingUnits() const;
};

}  // namespace veyra
