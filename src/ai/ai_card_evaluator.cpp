/*
 * Answers the AI's questions about a card, taking the card's own AI tags first and falling back to
 * the infer functions when a tag is absent. Cast timing is the exception: its fallback scans the
 * effect words right here. The must-remove answer builds on the threat level, and the synergy
 * score builds on the pairwise synergy test plus the player's board and hand. Nothing is kept
 * between calls, and the reasons go out as debug trace lines.
 */
#include "ai/ai_card_evaluator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/ai_card_words.h"
#include "base/numeric.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

using card_words::trace;

namespace {

constexpr const char* kLegacyCastleCardId = "castle_building";

// Tag numbers are pulled into 1 to 10 rather than rejected: 0 becomes 1 and 15 becomes 10.
std::int64_t clampTag(std::int64_t value) { return std::min<std::int64_t>(10, std::max<std::int64_t>(1, value)); }

template <typename Enum, typename Values>
std::string enumList(const Values& values) {
    // Gives "[a, b]" for the trace lines, and "[]" for an empty list.
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + toString(Enum(values[i]));
    return out + "]";
}

// Percent text of a ratio, truncated; a ratio that is not finite (a card
// printed with 0 HP) is written as it is rather than converted.
std::string truncatedPercent(double ratio) {
    // Truncation can show one less than expected: 0.29 * 100 falls just under 29 in floating point
    // and prints as 28. This affects the trace text only, as the condition itself compares the raw
    // ratios.
    const double percent = ratio * 100.0;
    if (!std::isfinite(percent)) return std::to_string(percent);
    return std::to_string(static_cast<long long>(std::trunc(percent)));
}

// An absent list holds nothing, so callers need not test for it first.
bool listHolds(const std::optional<std::vector<std::string>>& list, const std::string& id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

}  // namespace

// The id test also catches a card that has no stats at all.
bool isCastleCard(const CardModel& card) {
    return (card.stats && card.stats->isCastle) || card.id == kLegacyCastleCardId;
}

// The inferred movement, targets and threat call this function rather than inferRole, so an
// explicit role tag steers those answers too.
AIRole AICardEvaluator::getRole(const CardModel& card) {
    if (card.aiTags && card.aiTags->role) {
        const AIRole role = card.aiTags->roleEnum();
        trace(card, [&] { return ": Using explicit role tag: " + toString(role); });
        return role;
    }
    return inferRole(card);
}

AIMovementStyle AICardEvaluator::getMovementStyle(const CardModel& card) {
    if (card.aiTags && card.aiTags->movement) {
        const AIMovementStyle style = card.aiTags->movementEnum();
        trace(card, [&] { return ": Using explicit movement tag: " + toString(style); });
        return style;
    }
    return inferMovementStyle(card);
}

std::vector<AITargetPreference> AICardEvaluator::getTargetPreferences(const CardModel& card) {
    // A list that is present but empty counts as an answer: the result is then empty and nothing
    // is inferred.
    if (card.aiTags && card.aiTags->targetPreference) {
        std::vector<AITargetPreference> out;
        for (const std::string& word : *card.aiTags->targetPreference) out.push_back(parseTargetPreference(word));
        trace(card, [&] { return ": Using explicit target prefs: " + enumList<AITargetPreference>(out); });
        return out;
    }
    return inferTargetPreferences(card);
}

AICastTiming AICardEvaluator::getCastTiming(const CardModel& card) {
    if (card.aiTags && card.aiTags->castTiming) {
        const AICastTiming timing = card.aiTags->castTimingEnum();
        trace(card, [&] { return ": Using explicit cast timing: " + toString(timing); });
        return timing;
    }
    // One matching effect anywhere on the card is enough for reactive timing. The effect name is
    // matched by substring and without regard to case, so "Counter_Spell" counts.
    for (const CardEffect& effect : card.effects) {
        if (card_words::containsAny(effect.effect, {"counter", "negate"})) {
            trace(card, [] { return ": Counter/negate spell -> reactive"; });
            return AICastTiming::reactive;
        }
        // The target text is matched as written: "Ally" does not count.
        if (card_words::containsAny(effect.effect, {"heal"}) && effect.target &&
            effect.target->find("ally") != std::string::npos) {
            trace(card, [] { return ": Healing ally spell -> reactive"; });
            return AICastTiming::reactive;
        }
    }
    trace(card, [] { return ": Default spell timing -> proactive"; });
    return AICastTiming::proactive;
}

std::int64_t AICardEvaluator::getPriority(const CardModel& card) {
    if (card.aiTags && card.aiTags->priority) {
        const std::int64_t priority = clampTag(*card.aiTags->priority);
        trace(card, [&] { return ": Using explicit priority tag: " + std::to_string(priority); });
        return priority;
    }
    return inferPriority(card);
}

std::int64_t AICardEvaluator::getThreatLevel(const CardModel& card) {
    if (card.aiTags && card.aiTags->threatLevel) {
        const std::int64_t threat = clampTag(*card.aiTags->threatLevel);
        trace(card, [&] { return ": Using explicit threat level: " + std::to_string(threat); });
        return threat;
    }
    return inferThreatLevel(card);
}

bool AICardEvaluator::getMustRemove(const CardModel& card) {
    // Only a true tag settles the matter. A tag set to false does not protect the card, which is
    // still judged by its threat below.
    if (card.aiTags && card.aiTags->mustRemove.value_or(false)) {
        trace(card, [] { return ": Explicit must_remove=true"; });
        return true;
    }
    const std::int64_t threat = getThreatLevel(card);
    // The threat may come from a tag or from inference. An untagged Major Arcana card with ATK 5
    // scores 8 + 2 = 10 and is marked for removal.
    if (threat >= 9) {
        trace(card, [&] { return ": Threat " + std::to_string(threat) + " >= 9 -> auto must_remove"; });
        return true;
    }
    return false;
}

// Each condition left unset is skipped, and the set ones must hold together. The limits are
// inclusive for flow and allies: with a minimum flow of 3, a flow of 3 passes and 2 fails.
bool AICardEvaluator::checkConditions(const CardModel& card, const GameState& state, Player player) {
    if (!card.aiTags || !card.aiTags->conditions) {
        trace(card, [] { return ": No conditions -> always valid"; });
        return true;
    }
    const AIConditions& conditions = *card.aiTags->conditions;
    const PlayerState& own = state.playerState(player);
    const PlayerState& enemy = state.playerState(opponentOf(player));
    trace(card, [] { return ": Checking conditions..."; });

    if (conditions.minFlow && own.flow < *conditions.minFlow) {
        trace(card, [&] {
            return ": FAIL min_flow (" + std::to_string(own.flow) + " < " + std::to_string(*conditions.minFlow) + ")";
        });
        return false;
    }
    const auto allies = static_cast<std::int64_t>(state.getPlayerUnits(player).size());
    if (conditions.minAllies && allies < *conditions.minAllies) {
        trace(card, [&] {
            return ": FAIL min_allies (" + std::to_string(allies) + " < " + std::to_string(*conditions.minAllies) + ")";
        });
        return false;
    }
    if (conditions.maxAllies && allies > *conditions.maxAllies) {
        trace(card, [&] {
            return ": FAIL max_allies (" + std::to_string(allies) + " > " + std::to_string(*conditions.maxAllies) + ")";
        });
        return false;
    }
    // Without an enemy champion unit this condition is skipped, which counts as met.
    if (conditions.enemyKingHpPercentBelow && enemy.championUnit) {
        const UnitOnBoard& champion = *enemy.championUnit;
        // A champion card without stats is measured against a maximum of 10 HP.
        const double maxHp = champion.card->stats ? static_cast<double>(champion.card->stats->hp) : 10.0;
        // A real division: a champion printed with 0 HP gives no number or an
        // infinite ratio, which the comparison then answers as it stands.
        const double ratio = static_cast<double>(champion.currentHp) / maxHp;
        // The limit is a fraction, not a percentage, and must be undercut. With 0.5, a champion at
        // 10 of 20 HP fails the condition and one at 9 of 20 passes. With a printed HP of 0, 0 / 0
        // compares false and passes, while 5 / 0 is infinite and fails.
        const double limit = *conditions.enemyKingHpPercentBelow;
        if (ratio >= limit) {
            trace(card, [&] {
                return ": FAIL enemy_champion_hp (" + truncatedPercent(ratio) + "% >= " + truncatedPercent(limit) + "%)";
            });
            return false;
        }
    }
    trace(card, [] { return ": All conditions PASS"; });
    return true;
}

// The relation is symmetric: it is enough that one of the two cards names the other, so the data
// need not list a pair twice. Only the trace line depends on the order of the arguments.
bool AICardEvaluator::cardsSynergize(const CardModel& a, const CardModel& b) {
    const AITags* ta = a.aiTags ? &*a.aiTags : nullptr;
    const AITags* tb = b.aiTags ? &*b.aiTags : nullptr;
    if ((ta && listHolds(ta->synergies, b.id)) || (tb && listHolds(tb->synergies, a.id))) {
        trace(a, [&] { return " synergizes with " + b.name + " (direct)"; });
        return true;
    }
    // An unset comboWith never equals an id, so two cards without combo tags do not match here.
    if ((ta && ta->comboWith == b.id) || (tb && tb->comboWith == a.id)) {
        trace(a, [&] { return " combos with " + b.name; });
        return true;
    }
    return false;
}

std::vector<std::string> AICardEvaluator::getSynergies(const CardModel& card) {
    if (card.aiTags && card.aiTags->synergies) return *card.aiTags->synergies;
    return {};
}

double AICardEvaluator::evaluateSynergiesForCard(const CardModel& card, const GameState& state, Player player) {
    const bool debug = AIDecisionLogger::isDebugEnabled();
    std::string reasons;
    auto note = [&](const std::string& reason) {
        if (debug) reasons = card_words::joined(reasons, ", ", reason);
    };

    double score = 0.0;
    const auto units = state.getPlayerUnits(player);
    for (const auto& unit : units) {
        if (cardsSynergize(card, *unit->card)) {
            score += 1.5;
            note(unit->card->name + " (on board)");
        }
    }
    const PlayerState& own = state.playerState(player);
    for (const auto& other : own.hand) {
        // The id test keeps the card from scoring with itself while it is in hand, and leaves out
        // further copies of it as well.
        if (other->id != card.id && cardsSynergize(card, *other)) {
            score += 0.75;
            note(other->name + " (in hand)");
        }
    }
    // Only this card's own combo tag earns the bonus. A partner that names this card without being
    // named back gives just the pairwise score.
    if (card.aiTags && card.aiTags->comboWith) {
        const std::string& partner = *card.aiTags->comboWith;
        const bool onBoard = std::any_of(units.begin(), units.end(),
                                         [&](const auto& unit) { return unit->card->id == partner; });
        const bool inHand = std::any_of(own.hand.begin(), own.hand.end(),
                                        [&](const auto& other) { return other->id == partner; });
        // The bonus is added once, however many copies of the partner are around.
        if (onBoard || inHand) {
            score += 2.0;
            note("COMBO READY");
        }
    }
    if (debug && !reasons.empty()) {
        AIDecisionLogger::logDebug("[AICardEvaluator] " + card.name + ": Synergy " + formatOneDecimal(score) +
                                   " (" + reasons + ")");
    }
    return score;
}

}  // namespace veyra
