#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/id_generator.h"
#include "base/log_sink.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"
#include "rules/battle_ability.h"

namespace veyra {

// Finds a token card by its id; null when there is none.
using TokenCardLookup = std::function<CardPtr(const std::string& tokenId)>;

struct BattleAbilityCheckResult {
    bool canUse = false;
    // Absent when the ability can be used.
    std::optional<std::string> reason;
    // The free cells for a usable token summon; empty otherwise.
    std::vector<Position> validPlacements;
};

struct BattleAbilityResult {
    bool success = false;
    // The success message or the failure text.
    std::string message;
    std::vector<CardPtr> discardedCards;
    std::int64_t flowPaid = 0;
    std::int64_t hpSacrificed = 0;
    std::shared_ptr<UnitOnBoard> summonedUnit;
    std::int64_t hpHealed = 0;
    std::optional<Position> targetPosition;
    std::optional<std::string> targetUnitId;

    // A failure before anything was paid.
    static BattleAbilityResult failure(std::string message);
};

// Checks and uses a unit's battle ability (its first "battle_ability" card
// effect): token summons, heals and debuffs, each for an optional cost.
// Stateless; refusals and failures are results, never errors: card data of
// the wrong kind is a refusal naming the key, found before anything is paid.
// Diagnostic lines ("[BattleAbility...] ...") go to the given sink only.
class BattleAbilitySystem {
public:
    BattleAbilitySystem() = delete;

    // Nothing when the unit has none or its data is of the wrong kind.
    static std::optional<BattleAbility> getBattleAbility(const UnitOnBoard& unit, const LogSink& log = {});
    static bool hasBattleAbility(const UnitOnBoard& unit);
    static BattleAbilityCheckResult canUseBattleAbility(const UnitOnBoard& unit, const GameState& state,
                                                        const LogSink& log = {});
    // The problem with the card's battle ability data (its text names the
    // key), or nothing when it reads cleanly or the card has none.
    static std::optional<std::string> cardDataProblem(const CardModel& card);
    // The free on-board orthogonal neighbours: left, right, up, down.
    static std::vector<Position> getValidTokenPlacements(const UnitOnBoard& unit, const GameState& state);
    static std::vector<std::shared_ptr<UnitOnBoard>> getValidHealTargets(const UnitOnBoard& caster,
                                                                        const GameState& state,
                                                                        const BattleAbility& ability,
                                                                        const LogSink& log = {});
    static std::vector<std::shared_ptr<UnitOnBoard>> getValidDebuffTargets(const UnitOnBoard& caster,
                                                                          const GameState& state,
                                                                          const BattleAbility& ability,
                                                                        const LogSink& log = {});
    // Checks, pays and carries out the ability. A failure after the payment
    // keeps it; only a success marks the caster as having moved and attacked.
    // Token and debuff ids come from `ids`.
    static BattleAbilityResult useBattleAbility(UnitOnBoard& caster, GameState& state, const CardPtr& cardToDiscard,
                                                const std::optional<Position>& target,
                                                const TokenCardLookup& getTokenCard,
                                                IdGenerator& ids = IdGenerator::global(), const LogSink& log = {});

private:
    // canUseBattleAbility for an ability already read.
    static BattleAbilityCheckResult check(const UnitOnBoard& unit, const GameState& state,
                                          const BattleAbility& ability, const LogSink& log);
};

}  // namespace veyra
