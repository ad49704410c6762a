/*
 * Moves one side's cards between deck, hand, scrap pile and sockets, and keeps its flow within the
 * cap. Cards leave the deck through drawCard, for the mulligan's new hand too, and leave the hand
 * for the scrap pile or a socket. The start of a turn sets the flow and cap that later spending is
 * clamped to, and clears the draw count. Refused actions are checked before anything changes, so
 * they leave the state as it was.
 */
#include "model/match/player_state.h"

#include <algorithm>
#include <utility>

#include "base/numeric.h"
#include "model/match/flow.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

// Removes the first occurrence of the card object; true when one was there.
bool removeFirst(std::vector<PlayerState::CardPtr>& cards, const PlayerState::CardPtr& card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end()) return false;
    cards.erase(it);
    return true;
}

// A unit that was never set does not count as down, so a side without a castle unit has not lost
// its castle.
bool unitIsDown(const std::shared_ptr<UnitOnBoard>& unit) { return unit && unit->currentHp < 1; }

}  // namespace

PlayerState::PlayerState(Player player, std::string name, CardPtr championCard, CardPtr castleCard,
                         std::vector<CardPtr> deck)
    : player(player),
      name(std::move(name)),
      championCard(std::move(championCard)),
      castleCard(std::move(castleCard)),
      deck(std::move(deck)) {}

PlayerState::CardPtr PlayerState::drawCard() {
    if (deck.empty()) return nullptr;
    // Takes its own pointer before the erase, which would leave a reference to the front element
    // pointing at another card.
    CardPtr card = deck.front();
    deck.erase(deck.begin());
    hand.push_back(card);
    ++cardsDrawnThisTurn;
    return card;
}

// With flow 3 and maxFlow 5, spending 4 leaves 0. A negative amount adds flow, up to the cap.
void PlayerState::spendFlow(std::int64_t amount) { flow = clampSafe(flow - amount, 0, maxFlow); }

void PlayerState::discardCard(const CardPtr& card) {
    if (removeFirst(hand, card)) graveyard.push_back(card);
}

void PlayerState::discardCardAt(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= hand.size()) return;
    const auto at = hand.begin() + static_cast<std::ptrdiff_t>(index);
    graveyard.push_back(*at);
    hand.erase(at);
}

std::shared_ptr<PlayerState> PlayerState::cloneSharingUnits() const {
    // Uses new because std::make_shared cannot reach the private copy constructor. The member-wise
    // copy still shares the sockets, which change during play, so each filled slot gets its own
    // object; the two unit pointers stay shared until the caller replaces them.
    std::shared_ptr<PlayerState> copy(new PlayerState(*this));
    for (auto& slot : copy->socketSlots) {
        if (slot) slot = std::make_shared<SocketedCard>(*slot);
    }
    return copy;
}

std::shared_ptr<PlayerState> PlayerState::clone() const {
    auto copy = cloneSharingUnits();
    if (copy->championUnit) copy->championUnit = copy->championUnit->clone();
    if (copy->castleUnit) copy->castleUnit = copy->castleUnit->clone();
    return copy;
}

std::optional<std::string> PlayerState::mulligan() {
    RandomSource unseeded;
    return mulligan(unseeded);
}

std::optional<std::string> PlayerState::mulligan(RandomSource& random) {
    if (hasUsedMulligan) return std::string(kAlreadyUsedMulligan);
    if (flow < 1) return std::string(kMulliganNeedsFlow);
    flow -= 1;
    // The old hand goes back before the shuffle, so its cards can be drawn again. If deck and hand
    // together hold fewer than four cards, the later draws return null and the new hand is
    // smaller.
    deck.insert(deck.end(), hand.begin(), hand.end());
    hand.clear();
    random.shuffle(deck);
    for (std::int64_t i = 0; i < kMulliganDrawCount; ++i) drawCard();
    hasUsedMulligan = true;
    return std::nullopt;
}

VeyraTurnResult PlayerState::startVeyraTurn(std::int64_t turnNumber) {
    auto result = calculateFlowAtTurnStart(flow, maxFlow, turnNumber, static_cast<std::int64_t>(deck.size()));
    if (!deck.empty()) {
        // The bonus lasts the whole match, so it rides on every turn's cap;
        // a dealt opening flow (and what the mulligan took) is kept on turn one.
        result.maxFlow += maxFlowBonus;
        // From turn two the gain is added to the flow left over, against the raised cap: flow 4
        // with a gain of 3 and a cap of 6 gives 6.
        if (turnNumber > 1)
            result.flow = clampSafe(flow + calculateFlowGain(turnNumber), 0, result.maxFlow);
        else if (openingFlowDealt)
            result.flow = clampSafe(flow, 0, result.maxFlow);
    }
    flow = result.flow;
    maxFlow = result.maxFlow;
    cardsDrawnThisTurn = 0;
    return {};
}

bool PlayerState::socketCard(const CardPtr& card, std::int64_t slotIndex, std::int64_t turnNumber, bool faceUp) {
    if (!isValidSlotIndex(slotIndex)) return false;
    auto& slot = socketSlots[static_cast<std::size_t>(slotIndex)];
    if (slot) return false;
    // Must stay the last check, because it already takes the card out of the hand; a refusal after
    // it would lose the card.
    if (!removeFirst(hand, card)) return false;
    // A one-shot trigger is always set face down.
    bool isFaceUp = faceUp && !(card->socketConfig && card->socketConfig->oneShot);
    // For a side named "P1", slot 2 on turn 5 gives "P1_socket_2_5".
    std::string instanceId = name + "_socket_" + std::to_string(slotIndex) + "_" + std::to_string(turnNumber);
    slot = std::make_shared<SocketedCard>(std::move(instanceId), card, player, slotIndex, turnNumber, isFaceUp);
    return true;
}

bool PlayerState::toggleSocketEnabled(std::int64_t slotIndex) {
    if (!isValidSlotIndex(slotIndex)) return false;
    const auto& slot = socketSlots[static_cast<std::size_t>(slotIndex)];
    return slot && slot->toggleEnabled();
}

void PlayerState::exitAllSocketCooldowns() {
    for (auto& slot : socketSlots)
        if (slot) slot->isInCooldown = false;
}

void PlayerState::resetSocketsTurnState() {
    for (auto& slot : socketSlots) {
        if (!slot) continue;
        slot->triggersThisTurn = 0;
        slot->hasUsedIgnitionThisTurn = false;
    }
}

// Answers in slot order without the gaps, so a position in the list is not a slot index. The
// pointers are the live sockets, and changes through them reach the match.
std::vector<PlayerState::SocketPtr> PlayerState::getSocketedCards() const {
    std::vector<SocketPtr> out;
    for (const auto& slot : socketSlots)
        if (slot) out.push_back(slot);
    return out;
}

std::vector<PlayerState::SocketPtr> PlayerState::getReadyTriggers() const {
    std::vector<SocketPtr> out;
    for (const auto& slot : socketSlots)
        if (slot && slot->canTriggerOnTurn()) out.push_back(slot);
    return out;
}

std::vector<PlayerState::SocketPtr> PlayerState::getActiveContinuousSockets() const {
    std::vector<SocketPtr> out;
    for (const auto& slot : socketSlots)
        if (slot && slot->isContinuous() && slot->isFaceUp) out.push_back(slot);
    return out;
}

std::int64_t PlayerState::occupiedSocketCount() const {
    return std::count_if(socketSlots.begin(), socketSlots.end(), [](const SocketPtr& s) { return s != nullptr; });
}

std::int64_t PlayerState::firstEmptySlotIndex() const {
    for (std::int64_t i = 0; i < kSocketSlotCount; ++i)
        if (!socketSlots[static_cast<std::size_t>(i)]) return i;
    // All slots are full. isValidSlotIndex refuses -1, so socketCard answers false if it is passed
    // on unchecked.
    return -1;
}

bool PlayerState::isDead() const { return unitIsDown(championUnit); }

bool PlayerState::castleDestroyed() const { return unitIsDown(castleUnit); }

}  // namespace veyra
