#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/log_sink.h"
#include "base/ordered.h"
#include "model/card/card_effect.h"
#include "model/match/game_state.h"
#include "model/match/socketed_card.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// One passive stat change of one face-up continuous socket.
struct SocketStatModifier {
    std::string socketInstanceId;
    // A stat ("atk", "visionRange" ...) or a damage-type name ending in "Atk"/"Def".
    std::string stat;
    std::int64_t value = 0;  // never 0
    std::optional<std::string> target;
};

// One passive ability that a face-up continuous socket grants to the units its
// target admits.
struct SocketAbilityGrant {
    std::string socketInstanceId;
    std::string ability;
    std::optional<std::string> target;
};

// Keeps the bonuses of face-up continuous socket cards on their owner's units
// and runs their start-of-turn effects. Every pass rebuilds the socket layer
// of every unit from nothing, so nothing accumulates and a socket that left
// its slot stops counting at the next pass. Does nothing until the match state
// is attached.
class ContinuousSocketSystem {
public:
    std::shared_ptr<GameState> gameState;
    LogCallback onLog;

    void applyPassiveModifiers();
    std::vector<SocketStatModifier> getActiveStatModifiers(Player player) const;
    std::vector<SocketAbilityGrant> getActiveAbilityGrants(Player player) const;
    void processStartOfTurnEffects(Player player);

private:
    void applyStatModifier(UnitOnBoard& unit, const SocketStatModifier& modifier);
    void applyAbilityGrant(UnitOnBoard& unit, const SocketAbilityGrant& grant);
    static bool modifierAppliesToUnit(const std::optional<std::string>& target, const UnitOnBoard& unit);
    static std::optional<std::string> parseStatName(const CardEffect& effect);
    static std::optional<std::string> parseAbilityName(const CardEffect& effect);
    void addAuraBuff(UnitOnBoard& unit, Player owner, const std::string& socketInstanceId,
                     const std::vector<const SocketStatModifier*>& modifiers);
    void cleanupStaleAuraBuffs(const OrderedSet<std::string>& liveIds);
    void processStartOfTurnEffect(const SocketedCard& socket, const CardEffect& effect, PlayerState& playerState);
    void log(const std::string& text) const;
};

}  // namespace veyra
