// The inferred answers of the card evaluator, for cards whose AI tags are
// silent: role, spell role, movement, target preferences, priority, threat.

#include <algorithm>
#include <string>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_card_words.h"

namespace veyra {

using card_words::atkOf;
using card_words::containsAny;
using card_words::defOf;
using card_words::hpOf;
using card_words::speedOf;
using card_words::trace;

namespace {

// Limits the summed scores of both inferPriority and inferThreatLevel, whose bonuses can pass 10.
std::int64_t clampOneToTen(std::int64_t value) { return std::min<std::int64_t>(10, std::max<std::int64_t>(1, value)); }

}  // namespace

// Looks at effect names only, not at descriptions; a card without effects gives false.
bool AICardEvaluator::hasHealingEffect(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(),
                       [](const CardEffect& e) { return containsAny(e.effect, {"heal", "restore_hp"}); });
}

bool AICardEvaluator::hasBuffEffect(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& e) {
        return containsAny(e.effect, {"buff", "increase", "boost", "grant"});
    });
}

// Feeds both the role, where it is asked late, and the threat level, where it adds a point
// whatever the role.
bool AICardEvaluator::hasControlEffect(const CardModel& card) {
    return std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& e) {
        return containsAny(e.effect, {"stun", "freeze", "disable", "silence", "immobilize", "control"});
    });
}

// The tests run from the most telling to the weakest and the first match wins, so their order is
// part of the result. Clear ATK or DEF stats outrank effect words: a unit with ATK 4, DEF 2 and a
// heal is an attacker, while ATK 3, DEF 2 and the same heal make it support.
AIRole AICardEvaluator::inferRole(const CardModel& card) {
    if (card.type == kCardTypeSpell) {
        const AIRole role = inferSpellRole(card);
        trace(card, [&] { return ": Spell role inference -> " + toString(role); });
        return role;
    }
    if (card.isEquipment()) {
        trace(card, [] { return ": Equipment -> support role"; });
        return AIRole::support;
    }
    // The stat tests below would read 0 for each missing value, so a card without stats is settled
    // here.
    if (!card.stats) {
        trace(card, [] { return ": No stats -> utility role"; });
        return AIRole::utility;
    }
    const std::int64_t atk = atkOf(card);
    const std::int64_t def = defOf(card);
    const std::int64_t hp = hpOf(card);
    if (atk >= 4 && def <= 2) {
        trace(card, [&] {
            return ": High ATK (" + std::to_string(atk) + ") low DEF (" + std::to_string(def) + ") -> attacker";
        });
        return AIRole::attacker;
    }
    if (def >= 3 && atk <= 2) {
        trace(card, [&] {
            return ": High DEF (" + std::to_string(def) + ") low ATK (" + std::to_string(atk) + ") -> defender";
        });
        return AIRole::defender;
    }
    if (hasHealingEffect(card)) {
        trace(card, [] { return ": Has healing effect -> support"; });
        return AIRole::support;
    }
    if (hasBuffEffect(card)) {
        trace(card, [] { return ": Has buff effect -> support"; });
        return AIRole::support;
    }
    // Units with DEF 2 or less and this much ATK have already left as attackers, so only DEF 3 or
    // more gets here. ATK 6, DEF 3, HP 2 is a finisher; ATK 6, DEF 1, HP 2 is not.
    if (atk >= 5 && hp <= 3) {
        trace(card, [&] {
            return ": Glass cannon (ATK " + std::to_string(atk) + ", HP " + std::to_string(hp) + ") -> finisher";
        });
        return AIRole::finisher;
    }
    if (hasControlEffect(card)) {
        trace(card, [] { return ": Has control effect -> control"; });
        return AIRole::control;
    }
    // With no stronger sign, the larger of the two stats decides, even by one point: ATK 4, DEF 3
    // gives attacker. Equal values, such as 3 and 3, fall through to utility.
    if (atk > def) {
        trace(card, [] { return ": ATK > DEF -> attacker"; });
        return AIRole::attacker;
    }
    if (def > atk) {
        trace(card, [] { return ": DEF > ATK -> defender"; });
        return AIRole::defender;
    }
    trace(card, [] { return ": Default -> utility"; });
    return AIRole::utility;
}

// Effects are read in card order and the first one with a known word decides. A spell that draws
// and then deals damage is utility; with the two effects swapped it is control.
AIRole AICardEvaluator::inferSpellRole(const CardModel& card) {
    for (const CardEffect& effect : card.effects) {
        if (containsAny(effect.effect, {"damage", "destroy"})) {
            // The description is consulted only for damage and destroy effects, where it tells a
            // finisher from plain control.
            if (containsAny(effect.description, {"finish", "lethal"})) {
                trace(card, [] { return ": Damage spell with finisher desc -> finisher"; });
                return AIRole::finisher;
            }
            trace(card, [] { return ": Damage/destroy spell -> control"; });
            return AIRole::control;
        }
        if (containsAny(effect.effect, {"heal", "buff", "protect", "shield"})) {
            trace(card, [] { return ": Heal/buff spell -> support"; });
            return AIRole::support;
        }
        if (containsAny(effect.effect, {"draw", "flow"})) {
            trace(card, [] { return ": Draw/flow spell -> utility"; });
            return AIRole::utility;
        }
    }
    trace(card, [] { return ": Spell default -> utility"; });
    return AIRole::utility;
}

// Starts from getRole, so a card tagged with a role but no movement moves according to that tag.
AIMovementStyle AICardEvaluator::inferMovementStyle(const CardModel& card) {
    switch (getRole(card)) {
        case AIRole::attacker:
            trace(card, [] { return ": Attacker -> aggressive movement"; });
            return AIMovementStyle::aggressive;
        case AIRole::defender:
            trace(card, [] { return ": Defender -> defensive movement"; });
            return AIMovementStyle::defensive;
        case AIRole::support:
            trace(card, [] { return ": Support -> defensive movement"; });
            return AIMovementStyle::defensive;
        case AIRole::control:
            trace(card, [] { return ": Control -> cautious movement"; });
            return AIMovementStyle::cautious;
        case AIRole::finisher:
            trace(card, [] { return ": Finisher -> aggressive movement"; });
            return AIMovementStyle::aggressive;
        case AIRole::utility:
            // Speed matters only for utility cards: 5 or more makes them flank, and an absent
            // speed counts as 0.
            if (card.stats && speedOf(card) >= 5) {
                trace(card, [] { return ": Utility with high speed -> flanking"; });
                return AIMovementStyle::flanking;
            }
            trace(card, [] { return ": Utility -> cautious movement"; });
            return AIMovementStyle::cautious;
        // These two roles can only come from an explicit tag, since inferRole does not return
        // them.
        case AIRole::equipment:
        case AIRole::consumable:
            break;
    }
    trace(card, [] { return ": Equipment/consumable -> stationary"; });
    return AIMovementStyle::stationary;
}

AITargetPreference AICardEvaluator::parseTargetPreference(const std::string& word) {
    return targetPreferenceFromText(word);
}

// The order in each list is the ranking, best target first. Defenders and support look to their
// own side, the other listed roles to targets not marked as allies.
std::vector<AITargetPreference> AICardEvaluator::inferTargetPreferences(const CardModel& card) {
    using P = AITargetPreference;
    switch (getRole(card)) {
        case AIRole::attacker:
        case AIRole::finisher: return {P::champion, P::castle, P::unit};
        case AIRole::defender:
        case AIRole::support: return {P::allyUnit, P::allyChampion};
        case AIRole::control: return {P::unit, P::building, P::champion};
        case AIRole::utility:
        case AIRole::equipment:
        case AIRole::consumable: break;
    }
    // Reached by utility, equipment and consumable cards, which have no leaning of their own.
    return {P::any};
}

// Starts at 8 for Major Arcana and 5 otherwise, then adds or takes points. A legendary Major
// Arcana costing 5 reaches at least 8 + 2 + 1 = 11 and is cut to 10. A common card costing 1 drops
// to 5 - 1 - 1 = 3 before the efficiency bonus.
std::int64_t AICardEvaluator::inferPriority(const CardModel& card) {
    const bool major = card.isMajorArcana.value_or(false);
    std::int64_t priority = major ? 8 : 5;
    std::string reasons = major ? "Major Arcana base=8" : "";
    auto note = [&](const char* reason) {
        if (AIDecisionLogger::isDebugEnabled()) reasons = card_words::joined(reasons, ", ", reason);
    };

    // Lower-casing makes "Legendary" and "legendary" count alike. A rarity not named below changes
    // nothing.
    const std::string rarity = lowerAscii(card.rarity);
    if (rarity == "legendary") {
        priority += 2;
        note("legendary +2");
    } else if (rarity == "epic") {
        priority += 1;
        note("epic +1");
    } else if (rarity == "common") {
        priority -= 1;
        note("common -1");
    }

    // Costs 2 to 4 leave the score alone.
    if (card.cost > 4) {
        priority += 1;
        note("high cost +1");
    } else if (card.cost <= 1) {
        priority -= 1;
        note("low cost -1");
    }

    if (card.stats) {
        const std::int64_t sum = atkOf(card) + defOf(card) + hpOf(card) + speedOf(card) + card_words::moveOf(card);
        // A real division: a free card with positive stats is infinitely
        // efficient, one with nothing at all is not a number and not above 3.
        const double efficiency = static_cast<double>(sum) / static_cast<double>(card.cost);
        // The limit is strict: stats adding up to 9 at cost 3 give exactly 3.0 and no bonus, 10
        // give about 3.33 and earn it. At cost 1 the bonus makes up for the low-cost deduction.
        if (efficiency > 3.0) {
            priority += 1;
            note("high efficiency +1");
        }
    }

    const std::int64_t result = clampOneToTen(priority);
    trace(card, [&] { return ": Priority calc: " + reasons + " -> " + std::to_string(result); });
    return result;
}

// Points are only added here, so an inferred threat is at least 5. A unit with ATK 6, DEF 3 and HP
// 2 and no effects gets 5 + 2 + 1 = 8 as a finisher. If its rarity is "legendary" it reaches 9,
// which is where getMustRemove starts to answer true.
std::int64_t AICardEvaluator::inferThreatLevel(const CardModel& card) {
    const bool major = card.isMajorArcana.value_or(false);
    std::int64_t threat = major ? 8 : 5;
    std::string reasons = major ? "Major Arcana base=8" : "";
    auto note = [&](const char* reason) {
        if (AIDecisionLogger::isDebugEnabled()) reasons = card_words::joined(reasons, ", ", reason);
    };
    if (atkOf(card) >= 5) {
        threat += 2;
        note("high ATK +2");
    }
    if (hasControlEffect(card)) {
        threat += 1;
        note("control effect +1");
    }
    // Uses getRole, so a finisher tag earns the point even when the stats alone would suggest
    // another role.
    if (getRole(card) == AIRole::finisher) {
        threat += 1;
        note("finisher +1");
    }
    // Compared as written: "Legendary" gains the priority bonus, not this one.
    if (card.rarity == "legendary") {
        threat += 1;
        note("legendary +1");
    }
    const std::int64_t result = clampOneToTen(threat);
    trace(card, [&] { return ": Threat calc: " + reasons + " -> " + std::to_string(result); });
    return result;
}

}  // namespace veyra
