#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/json.h"
#include "model/card/card_model.h"
#include "model/board/position.h"

namespace veyra {

// One socket card sitting in one of its owner's five socket slots, with the
// per-turn state that decides when it may trigger. Only
// PlayerState::socketCard creates one.
class SocketedCard {
public:
    SocketedCard(std::string instanceId, std::shared_ptr<const CardModel> card, Player owner,
                 std::int64_t slotIndex, std::int64_t socketedOnTurn, bool isFaceUp);

    std::string instanceId;
    std::shared_ptr<const CardModel> card;
    Player owner;
    std::int64_t slotIndex;
    std::int64_t socketedOnTurn;
    // Just placed: cannot trigger until the next cooldown exit.
    bool isInCooldown = true;
    bool isFaceUp;
    bool isEnabled = true;
    std::int64_t triggersThisTurn = 0;
    bool hasUsedIgnitionThisTurn = false;

    bool isVeyraSocket() const;
    // One-shot with a configuration; a card without one is no trigger.
    bool isTrigger() const;
    // True without a configuration (unlike isTrigger).
    bool isOneShot() const;
    bool isContinuous() const;
    std::string socketTypeDisplay() const;

    bool canTriggerOnTurn() const;
    void flipFaceUp();
    bool toggleEnabled();

    Json toJson() const;
    std::string toString() const;
};

}  // namespace veyra
