#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/card/ai_tags.h"
#include "model/card/card_model.h"
#include "model/board/board_enums.h"

namespace veyra {

class GameState;

// The AI's judgement of one card: its role, how its units move, which targets
// it prefers, when to cast it, how much the AI wants it, how dangerous it is as
// an enemy, whether its casting conditions hold and how it fits the AI's other
// cards. A card's AI tags answer first; without them the answer is inferred
// from type, stats, rarity, cost and effect words. Stateless: the controller
// and the tactical scorers call it many times per decision.
class AICardEvaluator {
public:
    AICardEvaluator() = delete;

    static AIRole getRole(const CardModel& card);
    static AIMovementStyle getMovementStyle(const CardModel& card);
    // In order of preference; explicit lists keep duplicates.
    static std::vector<AITargetPreference> getTargetPreferences(const CardModel& card);
    static AICastTiming getCastTiming(const CardModel& card);
    // 1 to 10.
    static std::int64_t getPriority(const CardModel& card);
    // 1 to 10.
    static std::int64_t getThreatLevel(const CardModel& card);
    static bool getMustRemove(const CardModel& card);
    // The card's casting conditions for `player`; the first failing one answers.
    static bool checkConditions(const CardModel& card, const GameState& state, Player player);
    static bool cardsSynergize(const CardModel& a, const CardModel& b);
    // The card's "synergies" ids, empty when it has none.
    static std::vector<std::string> getSynergies(const CardModel& card);
    // How well the card fits `player`'s pieces on the board and hand.
    static double evaluateSynergiesForCard(const CardModel& card, const GameState& state, Player player);

private:
    static AIRole inferRole(const CardModel& card);
    static AIRole inferSpellRole(const CardModel& card);
    static bool hasHealingEffect(const CardModel& card);
    static bool hasBuffEffect(const CardModel& card);
    static bool hasControlEffect(const CardModel& card);
    static AIMovementStyle inferMovementStyle(const CardModel& card);
    static AITargetPreference parseTargetPreference(const std::string& word);
    static std::vector<AITargetPreference> inferTargetPreferences(const CardModel& card);
    static std::int64_t inferPriority(const CardModel& card);
    static std::int64_t inferThreatLevel(const CardModel& card);
};

// A castle piece's card: the stats' castle flag, or the id that older data
// uses for castles. Tactical rules that treat castles apart use this test.
bool isCastleCard(const CardModel& card);

}  // namespace veyra
