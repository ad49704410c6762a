/*
 * Works out what a castle gives its player at the start of the game and of a turn, and how much
 * extra HP nearby castles grant a summoned unit. Units are only read; the sums, messages and draw
 * notices are for the caller to apply. A missing amount counts as 1 for flow and draws but as 0
 * for the summon bonus. Turn-start effects must pass checkEffectCondition, while game-start
 * effects run without looking at a condition.
 */
#include "rules/game_start_system.h"

#include <cstdlib>

#include "model/card/effect_values.h"
#include "base/text.h"

namespace veyra {

namespace {

constexpr std::string_view kIncreaseMaxFlow = "increase_max_flow";
constexpr std::string_view kDrawCards = "draw_cards";
constexpr std::string_view kSummonBonusHp = "summon_bonus_hp";
constexpr std::string_view kTurnInterval = "turn_interval";
constexpr std::string_view kCastleSubtype = "castle";

std::string plural(std::int64_t n) { return n >= 2 ? "s" : ""; }

std::optional<DrawVfxInfo> drawNotice(const CardEffect& effect, std::int64_t cards, const std::string& source) {
    // Without a visual effect there is no notice, but the caller has already counted the cards.
    if (!effect.vfx) return std::nullopt;
    return DrawVfxInfo{effect.vfx->vfxId, cards, source};
}

// An integer as is, a real cut toward zero, a text read as a whole number;
// anything else 0.
std::int64_t summonAmount(const std::optional<Json>& value) {
    if (!value) return 0;
    if (auto n = jsonInteger(*value)) return *n;
    if (value->is_string()) return parseWholeNumber(value->get<std::string>()).value_or(0);
    return 0;
}

// Missing or unreadable entries count as 1, so a turn_interval condition with no parameters holds
// on every turn from turn 1 on.
std::int64_t conditionParam(const Json& params, const char* key) {
    if (!params.is_object() || !params.contains(key)) return 1;
    return jsonInteger(params.at(key)).value_or(1);
}

const SummonBonusResult& noSummonBonus() {
    static const SummonBonusResult kNone{};
    return kNone;
}

}  // namespace

GameStartResult GameStartSystem::processGameStartEffects(const UnitOnBoard& castle, const std::string& playerName) {
    GameStartResult result;
    const std::string& card = castle.card->name;
    for (const CardEffect& effect : castle.card->effects) {
        if (effect.trigger != kTriggerOnGameStart) continue;
        if (effect.effect == kIncreaseMaxFlow) {
            const std::int64_t n = effect.effectiveIntValue().value_or(1);
            result.maxFlowBonus += n;
            result.messages.push_back(card + ": " + playerName + " starts with +" + std::to_string(n) + " Max Flow");
        } else if (effect.effect == kDrawCards) {
            const std::int64_t n = effect.effectiveIntValue().value_or(1);
            result.extraCards += n;
            result.messages.push_back(card + ": " + playerName + " draws " + std::to_string(n) + " extra card" +
                                      plural(n));
            if (auto notice = drawNotice(effect, n, card)) result.drawNotices.push_back(*notice);
        }
    }
    return result;
}

TurnStartResult GameStartSystem::processTurnStartEffects(const UnitOnBoard& castle, std::int64_t turn,
                                                         const std::string& playerName) {
    TurnStartResult result;
    const std::string& card = castle.card->name;
    for (const CardEffect& effect : castle.card->effects) {
        if (effect.trigger != kTriggerOnTurnStart || !checkEffectCondition(effect, turn)) continue;
        // Max flow is only ever raised at game start.
        if (effect.effect != kDrawCards) continue;
        const std::int64_t n = effect.effectiveIntValue().value_or(1);
        result.cardsToDraw += n;
        result.messages.push_back(card + ": " + playerName + " draws " + std::to_string(n) + " card" + plural(n) +
                                  " (Turn " + std::to_string(turn) + ")");
        if (auto notice = drawNotice(effect, n, card)) result.drawNotices.push_back(*notice);
    }
    return result;
}

bool GameStartSystem::checkEffectCondition(const CardEffect& effect, std::int64_t turn) {
    // A condition of another type counts as met, so it does not hold the effect back.
    if (!effect.effectCondition || effect.effectCondition->type != kTurnInterval) return true;
    const Json& params = effect.effectCondition->params;
    // The sign is dropped, so an interval of -3 works like 3.
    const std::int64_t interval = std::llabs(conditionParam(params, "interval"));
    const std::int64_t minTurn = conditionParam(params, "min_turn");
    // An interval of 0 names no turn at all (and must not be divided by).
    if (interval == 0) return false;
    // With interval 3 and min_turn 2 the effect fires on turns 2, 5 and 8; turn 4 leaves a
    // remainder of 2 and is refused. The comparison with minTurn is needed as well: for min_turn
    // 5, turn 2 gives -3 % 3 = 0 and would otherwise fire too early.
    return turn >= minTurn && (turn - minTurn) % interval == 0;
}

// Adds up the passive bonuses of all friendly castles on the cells around the summoning cell:
// castles with 2 and 1 give 3. The name kept is that of the last castle that contributed, and the
// message credits it with the whole sum.
SummonBonusResult GameStartSystem::getSummonBonusHp(const UnitMap& units, const Position& cell, Player owner) {
    std::int64_t bonus = 0;
    std::optional<std::string> castleName;
    for (const Position& neighbour : cell.allNeighbors()) {
        auto it = units.find(neighbour);
        if (it == units.end()) continue;
        const UnitOnBoard& unit = *it->second;
        if (unit.owner != owner || unit.card->subtype != kCastleSubtype) continue;
        for (const CardEffect& effect : unit.card->effects) {
            if (effect.trigger != kTriggerPassive || effect.effect != kSummonBonusHp) continue;
            const std::int64_t amount = summonAmount(effect.value);
            // Skipped amounts neither lower another castle's bonus nor put their castle's name in
            // the message.
            if (amount <= 0) continue;
            bonus += amount;
            castleName = unit.card->name;
        }
    }
    if (bonus < 1) return noSummonBonus();
    // A bonus of at least 1 means the loop has also set castleName, as the two are changed
    // together, so the dereference here holds a value.
    return SummonBonusResult{bonus, castleName,
                             *castleName + " grants +" + std::to_string(bonus) + " HP to summoned unit"};
}

}  // namespace veyra
