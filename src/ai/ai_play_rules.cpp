/*
 * Chooses which cards an AI side should play first and which units they should be aimed at or paid
 * with. The functions read the game state, the card and sometimes a personality, and return an
 * order, a score or a unit; carrying out the play is left to the caller. Candidate lists are
 * ordered by card priority plus synergy, and targets are then picked from the units the rules
 * allow. A separate path looks through the hand for a spell that would destroy an enemy leader,
 * and its result can be passed on to hold back Flow for it.
 */
#include "ai/ai_play_rules.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_decision_logger.h"
#include "ai/ai_move_context.h"
#include "ai/ai_objectives.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "base/numeric.h"
#include "base/text.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/match/socketed_card.h"
#include "model/unit/passive_ability_system.h"
#include "rules/card_play_rule.h"

namespace veyra {
namespace {

// Two summon scores this close count as equal and the cost decides. The
// slack keeps sums such as 3.1 - 3 (a hair above 0.1 in binary) inside.
constexpr double kSummonScoreTolerance = 0.1 + 1e-9;

// Decides which way selectSpellTarget goes: these roles use the damage chooser, the others look
// for a hurt unit.
bool isOffensiveRole(AIRole role) {
    return role == AIRole::control || role == AIRole::finisher || role == AIRole::attacker;
}

// Both condition names are handled alike wherever a trigger depends on the side's own champion.
bool isChampionCondition(std::string_view condition) {
    return condition == "when_champion_takes_damage" || condition == "when_king_takes_damage";
}

// Full HP is the figure on the card, so a unit whose current HP is above it gets a ratio over 1.
// The fallback is used only for cards without stats.
std::int64_t fullHp(const UnitOnBoard& unit, std::int64_t fallbackHp) {
    return unit.card->stats ? unit.card->stats->hp : fallbackHp;
}

const UnitPtr& ownChampion(const GameState& state, Player player) {
    return state.playerState(player).championUnit;
}

// Units of `units` within `range` (Manhattan) of `at` that satisfy `accepts`.
template <typename Predicate>
std::int64_t countNear(const std::vector<UnitPtr>& units, const Position& at, std::int64_t range,
                       Predicate&& accepts) {
    return std::count_if(units.begin(), units.end(), [&](const UnitPtr& unit) {
        return unit->position.distanceTo(at) <= range && accepts(*unit);
    });
}

// Insertion sort that keeps equal cards in hand order. The summon order's
// tolerance makes its comparison intransitive, which the standard sorts do
// not allow; this one is well defined for any comparison.
template <typename Before>
void insertionSort(std::vector<CardPtr>& cards, Before&& before) {
    for (std::size_t i = 1; i < cards.size(); ++i) {
        // Card i stays in place while j walks left, so each comparison reads the same card. It
        // passes a neighbour only when it strictly comes before it, which keeps equal cards in
        // order.
        std::size_t j = i;
        while (j > 0 && before(*cards[i], *cards[j - 1])) --j;
        // Lifts card i into slot j and shifts those between one step right: with i = 3 and j = 1,
        // A B C D becomes A D B C.
        if (j != i) std::rotate(cards.begin() + static_cast<std::ptrdiff_t>(j),
                                cards.begin() + static_cast<std::ptrdiff_t>(i),
                                cards.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

// Works on its own copy, so the caller's list keeps its order, and units of equal threat stay in
// the order they came in.
std::vector<UnitPtr> sortedByThreat(std::vector<UnitPtr> units) {
    std::stable_sort(units.begin(), units.end(), [](const UnitPtr& a, const UnitPtr& b) {
        return AICardEvaluator::getThreatLevel(*a->card) > AICardEvaluator::getThreatLevel(*b->card);
    });
    return units;
}

// Spells pass by a unit immune to them, and nothing hurts one immune to damage.
bool spellCannotHurt(const UnitOnBoard& unit) {
    return PassiveAbilitySystem::hasImmunity(unit) || unit.isDamageImmune();
}

// What the spell's on-play damage aimed at one unit takes off it: spell damage
// is dealt whole, past armour and shields.
std::int64_t aimedDamage(const CardModel& card) {
    std::int64_t total = 0;
    for (const auto& effect : card.effects) {
        if (effect.trigger != "on_play" || !effect.dealsSpellDamage() || !isChosenUnit(effect.kind())) continue;
        // A missing value counts as 0 and a negative one is raised to 0, so one effect cannot
        // lower what another adds: 4 and -2 total 4.
        total += std::max<std::int64_t>(0, effect.effectiveIntValue().value_or(0));
    }
    return total;
}

// What the spell's on-play blasts at every enemy (or every one in sight) take
// off `target`.
std::int64_t blastDamageTo(const CardModel& card, const GameState& state, Player caster, const UnitOnBoard& target) {
    if (spellCannotHurt(target)) return 0;
    std::int64_t total = 0;
    for (const auto& effect : card.effects) {
        if (effect.trigger != "on_play" || !effect.dealsSpellDamage() || !effect.blastsEveryEnemy()) continue;
        // Only blasts limited to enemies in sight depend on what the caster sees; the others count
        // wherever the target stands.
        if (effect.blastsEnemiesInSight() && !state.getVisiblePositions(caster).contains(target.position)) continue;
        total += std::max<std::int64_t>(0, effect.effectiveIntValue().value_or(0));
    }
    return total;
}

}  // namespace

std::int64_t AIPlayRules::pauseMs(std::int64_t ms, double speedMultiplier) {
    if (ms <= 0) return 0;
    // The negated comparison also catches NaN, so zero, negative and NaN speeds all fall back to 1
    // before the division. A 600 ms pause at speed 1.5 becomes 400 ms.
    if (!(speedMultiplier > 0)) speedMultiplier = 1.0;
    return roundHalfAway(static_cast<double>(ms) / speedMultiplier);
}

double AIPlayRules::hpRatio(const UnitOnBoard& unit, std::int64_t fallbackHp) {
    const std::int64_t full = fullHp(unit, fallbackHp);
    // Without a positive full value the unit counts as unhurt, which also avoids dividing by zero.
    if (full <= 0) return 1.0;
    return static_cast<double>(unit.currentHp) / static_cast<double>(full);
}

// ---- tributes ----

bool AIPlayRules::TributeChoice::pays(const CardModel& card) const {
    // Enough units must be found and their summed worth must be strictly below the card's cost.
    // Tributes worth 3 do not pay for a card that costs 3, but tributes worth 2.5 do.
    return static_cast<std::int64_t>(units.size()) >= needed && worth < static_cast<double>(card.cost);
}

// Prices each legal tribute and takes the least valuable ones until the count is met. If too few
// are on offer, the choice holds them all and stays shorter than needed, which makes pays() return
// false.
AIPlayRules::TributeChoice AIPlayRules::chooseTributes(const CardModel& card, const GameState& state, Player player) {
    TributeChoice choice;
    if (!card.requiresTribute()) return choice;
    // Reads the cast cost without a check of its own, relying on requiresTribute() having returned
    // true.
    choice.needed = card.castCost->count;
    const PlayerState& side = state.playerState(player);
    struct Offer {
        UnitPtr unit;
        double worth;
    };
    std::vector<Offer> offers;
    for (const UnitPtr& unit : validTributeTargets(state, card, player)) {
        // The champion and the castle are never offered, even where the rules would accept them as
        // tributes.
        if (unit == side.championUnit || unit == side.castleUnit) continue;
        // Worth is the card's cost scaled by remaining HP: a cost 4 unit at 5 of 10 HP is worth 2.
        // Passing the unit's own HP as the fallback gives a card without stats a ratio of 1, so it
        // is priced at its full cost.
        offers.push_back({unit, static_cast<double>(unit->card->cost) * hpRatio(*unit, unit->currentHp)});
    }
    choice.available = static_cast<std::int64_t>(offers.size());
    std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) {
        if (a.worth != b.worth) return a.worth < b.worth;
        // At equal worth the unit with less HP goes first. A cost 4 unit at 5 of 10 HP and a cost
        // 2 unit at 8 of 8 are both worth 2, and the first is given up.
        return a.unit->currentHp < b.unit->currentHp;
    });
    for (const Offer& offer : offers) {
        if (static_cast<std::int64_t>(choice.units.size()) >= choice.needed) break;
        choice.units.push_back(offer.unit);
        choice.worth += offer.worth;
    }
    return choice;
}

// ---- summons ----

std::vector<CardPtr> AIPlayRules::orderSummonCandidates(std::vector<CardPtr> cards, const GameState& state,
                                                        Player player, const AIPersonality& personality) {
    // Synergies are worked out before sorting so that the comparisons only look them up. Copies of
    // a card share the entry of its id.
    std::unordered_map<std::string, double> synergy;
    for (const CardPtr& card : cards)
        synergy.try_emplace(card->id, AICardEvaluator::evaluateSynergiesForCard(*card, state, player));

    const auto& prefs = personality.cardPreferences;
    auto roleBonus = [&](AIRole role) { return prefs.isPreferredRole(role) ? 2.0 : 0.0; };
    // A card of a role the personality avoids comes after every card of a role
    // it does not: a small penalty left the Tower (priority 10, a control
    // piece) first for the personalities that avoid control, and a side that
    // saves its Flow for big units had it on the board by cycle 3, where its
    // tick wore the enemy champion down in ten battle phases. A role in both
    // lists counts as preferred.
    auto avoided = [&](const CardModel& card) {
        const AIRole role = AICardEvaluator::getRole(card);
        return prefs.isAvoidedRole(role) && !prefs.isPreferredRole(role);
    };
    auto score = [&](const CardModel& card) {
        // Priority 6 with a preferred role and a synergy of 1.5 scores 6 + 2 + 1.5 = 9.5.
        return static_cast<double>(AICardEvaluator::getPriority(card)) + roleBonus(AICardEvaluator::getRole(card)) +
               synergy[card.id];
    };
    const bool cheapFirst = personality.economy.preferCheapUnits;
    insertionSort(cards, [&](const CardModel& a, const CardModel& b) {
        // Reached with a result only when exactly one of the two is avoided; the other card then
        // goes first whatever the scores say.
        if (avoided(a) != avoided(b)) return avoided(b);
        const double sa = score(a);
        const double sb = score(b);
        // Scores of 7.5 and 7.0 are decided here, while 7.1 and 7.0 count as equal and fall
        // through to the cost. With 7.0, 7.1 and 7.2 each neighbouring pair ties but the two ends
        // do not, which is why insertionSort is used.
        if (std::abs(sa - sb) > kSummonScoreTolerance) return sa > sb;
        return cheapFirst ? a.cost < b.cost : a.cost > b.cost;
    });

    // An enemy champion in the gate struck down each unit summoned beside it
    // before or without its blow, and each kill grew its blows and its level
    // (which heals it): while it reaches the zone, a unit that stands its blow
    // or strikes it from beyond its counter is summoned first, the one that
    // hurts it most ahead, and the units it fells come last, the cheapest
    // first (each still takes a blow that would have gone to the castle).
    const std::vector<CardPtr> fed = unitsTheEnemyChampionFells(cards, state, player);
    if (!fed.empty()) {
        const auto isFed = [&](const CardPtr& card) { return std::find(fed.begin(), fed.end(), card) != fed.end(); };
        // The partition is stable, so both groups keep the order reached so far, and firstFed
        // marks where the felled units begin.
        const auto firstFed =
            std::stable_partition(cards.begin(), cards.end(), [&](const CardPtr& card) { return !isFed(card); });
        std::stable_sort(firstFed, cards.end(), [](const CardPtr& a, const CardPtr& b) { return a->cost < b->cost; });
        // A non-empty fed list means the champion was found, since unitsTheEnemyChampionFells
        // returns an empty list without one. That is what allows this dereference.
        const UnitOnBoard& champion = *knownEnemyChampion(state, player).unit;
        std::unordered_map<const CardModel*, std::int64_t> blow;
        for (auto it = cards.begin(); it != firstFed; ++it) {
            const UnitOnBoard probe(*it, "summon_probe", player, champion.position);
            // The probe exists only to ask how hard the card would hit the champion and never
            // joins the game state. Cards without stats count as a blow of 0 and so sink behind
            // those that hurt it.
            blow[it->get()] = (*it)->stats ? move_scoring::blowInRange(probe, champion) : 0;
        }
        // The blow now becomes the leading key for this group. The earlier order, including the
        // rule on avoided roles, survives only between cards with equal blows.
        std::stable_sort(cards.begin(), firstFed,
                         [&](const CardPtr& a, const CardPtr& b) { return blow[a.get()] > blow[b.get()]; });
    }

    AIDecisionLogger::log("Sorted units by AI priority + personality preferences + synergies");
    for (const CardPtr& card : cards) {
        const AIRole role = AICardEvaluator::getRole(*card);
        std::string line = "  " + card->name + ": priority=" + std::to_string(AICardEvaluator::getPriority(*card)) +
                           ", role=" + std::string(valueName(role));
        if (prefs.isPreferredRole(role)) line += " (PREFERRED)";
        if (prefs.isAvoidedRole(role)) line += " (AVOIDED)";
        const double s = synergy[card->id];
        if (s > 0) line += ", synergy=+" + formatOneDecimal(s);
        AIDecisionLogger::log(line);
    }
    for (const CardPtr& card : fed)
        AIDecisionLogger::log("  " + card->name + " would only feed the enemy champion in reach - summoned last");
    return cards;
}

// Places each unit card as a probe on a summon cell the enemy champion can strike and lists those
// its blow would fell. An empty result leaves the summon order alone.
std::vector<CardPtr> AIPlayRules::unitsTheEnemyChampionFells(const std::vector<CardPtr>& cards, const GameState& state,
                                                             Player player) {
    std::vector<CardPtr> fed;
    const KnownObjective champion = knownEnemyChampion(state, player);
    // A champion whose place is only guessed, with confidence below 1, does not change the order,
    // nor does one without HP.
    if (!champion.present() || champion.confidence < 1.0 || champion.unit->currentHp < 1) return fed;
    const UnitOnBoard& enemy = *champion.unit;
    const std::bitset<225> strikes = move_scoring::cellsItStrikesNextTurn(state, enemy);
    const std::vector<Position> zone = AITactics::getValidSummonPositions(state, player);
    // The first summon cell within the champion's strikes stands for the whole zone, and the same
    // cell serves for each card. If no cell is struck, no summon is at risk and the list stays
    // empty.
    const auto inReach = std::find_if(zone.begin(), zone.end(), [&](const Position& cell) {
        // bitset::test throws on an index past its end, so cellIndex has to stay below 225 for
        // these cells.
        return strikes.test(move_scoring::cellIndex(cell));
    });
    if (inReach == zone.end()) return fed;
    const std::int64_t enemyRange = move_scoring::strikeRange(enemy);
    for (const CardPtr& card : cards) {
        if (!card->isUnit() || !card->stats) continue;
        const UnitOnBoard probe(card, "summon_probe", player, *inReach);
        // A unit that outranges the champion and may attack is spared the list even if one blow
        // would fell it. Range 3 against 2 qualifies, equal range does not.
        if (probe.attackRange > enemyRange && probe.canDeclareAttacks()) continue;
        // A blow equal to the HP fells the unit: 5 against 5 HP is listed, 5 against 6 is not.
        if (move_scoring::blowInRange(enemy, probe) < probe.currentHp) continue;
        fed.push_back(card);
    }
    return fed;
}

// ---- spells ----

std::vector<CardPtr> AIPlayRules::orderSpellCandidates(std::vector<CardPtr> cards, const GameState& state,
                                                       Player player, const AIPersonality& personality) {
    std::unordered_map<std::string, double> value;
    const double weight = personality.cardPreferences.spellPriority;
    for (const CardPtr& card : cards) {
        // Priority 5 with synergy 1 and weight 1.5 gives 9. All cards share the weight, so a
        // positive one leaves the order to the sums, while 0 makes them all tie and keeps the
        // incoming order.
        value.try_emplace(card->id, (static_cast<double>(AICardEvaluator::getPriority(*card)) +
                                     AICardEvaluator::evaluateSynergiesForCard(*card, state, player)) *
                                        weight);
    }
    std::stable_sort(cards.begin(), cards.end(),
                     [&](const CardPtr& a, const CardPtr& b) { return value[a->id] > value[b->id]; });
    AIDecisionLogger::log("Sorted spells by (AI priority + synergy) * personality.spellPriority");
    return cards;
}

bool AIPlayRules::spellNeedsTarget(const CardModel& card) { return needsChosenUnit(card); }

// Null can mean that the spell takes no chosen unit or that no legal target is left;
// spellNeedsTarget tells the two apart.
UnitPtr AIPlayRules::selectSpellTarget(const CardModel& card, const GameState& state, Player player,
                                       const AIPersonality& personality) {
    if (!needsChosenUnit(card)) return nullptr;
    std::vector<UnitPtr> candidates = legalUnitTargets(state, card, player);
    // A spell that may aim at either side is aimed at the enemy.
    const TargetKind kind = chosenTargetKind(card);
    if (kind == TargetKind::enemyUnit || kind == TargetKind::anyUnit) {
        // If dropping the side's own units leaves nothing, the result is null, so a spell open to
        // either side is not turned on a friendly unit.
        std::erase_if(candidates, [&](const UnitPtr& unit) { return unit->owner == player; });
        AIDecisionLogger::log("  -> Visible enemy targets for spell: " + std::to_string(candidates.size()));
    }
    if (candidates.empty()) {
        AIDecisionLogger::log("  -> No valid visible targets for spell");
        return nullptr;
    }

    // The choice of path rests on the card's role, not on the side it aims at, so an enemy-aimed
    // spell of another role also goes to the most hurt unit below.
    if (isOffensiveRole(AICardEvaluator::getRole(card))) return chooseSpellDamageTarget(candidates, personality);

    // A wall the enemy has been breaking was often the most hurt piece by
    // ratio, and the heals, shields and blessings went to it while the enemy
    // champion struck the castle beside it down.
    std::vector<UnitPtr> worth;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(worth),
                 [](const UnitPtr& unit) { return worthSupporting(*unit); });
    // Obstacles are dropped only when something else remains, so a board with nothing but
    // obstacles still yields a target.
    if (!worth.empty()) candidates = std::move(worth);

    UnitPtr mostHurt;
    double lowest = 0;
    for (const UnitPtr& unit : candidates) {
        // Units at full HP or above are passed over, and a card without stats is measured against
        // 10 HP.
        if (unit->currentHp >= fullHp(*unit, 10)) continue;
        const double ratio = hpRatio(*unit, 10);
        // The ratio decides, not the HP lost: 4 of 10 (0.4) is chosen over 12 of 20 (0.6),
        // although the second has lost more. On a tie the earlier candidate stays.
        if (!mostHurt || ratio < lowest) {
            mostHurt = unit;
            lowest = ratio;
        }
    }
    // With nobody hurt the first candidate is taken, so a spell that is not a heal still gets a
    // target.
    return mostHurt ? mostHurt : candidates.front();
}

bool AIPlayRules::worthSupporting(const UnitOnBoard& unit) { return !AITactics::isMereObstacle(unit); }

// Names the enemy leader this spell would destroy, or null. A spell without a chosen unit is
// checked only against the champion, by its blast damage; an aimed one is checked against champion
// and castle, by a destroy effect or its damage.
UnitPtr AIPlayRules::leaderDestroyedBy(const CardModel& card, const GameState& state, Player player) {
    if (card.type != kCardTypeSpell) return nullptr;
    const PlayerState& enemy = state.playerState(opponentOf(player));
    if (!needsChosenUnit(card)) {
        // A blast at every enemy takes the champion's last HP as surely as a
        // spell aimed at it (structures, the castle among them, are spared).
        const UnitPtr& champion = enemy.championUnit;
        if (!champion || champion->currentHp <= 0) return nullptr;
        // A result from either check counts as a refusal, so a spell that cannot be played now is
        // not reported as a winning one.
        if (validateSpellTargets(state, card, player) || validateCastCost(state, card, player)) return nullptr;
        return blastDamageTo(card, state, player, *champion) >= champion->currentHp ? champion : nullptr;
    }
    const bool destroys = std::any_of(card.effects.begin(), card.effects.end(), [](const auto& effect) {
        return effect.trigger == "on_play" && effect.effect == "destroy";
    });
    // All aimed effects are summed as hitting the same unit, so effects of 3 and 2 are enough for
    // a leader at 5 HP.
    const std::int64_t damage = aimedDamage(card);
    if (!destroys && damage <= 0) return nullptr;
    const std::vector<UnitPtr> legal = legalUnitTargets(state, card, player);
    // The champion is tried first, so a spell that could destroy either leader names the champion.
    // A leader must also be among the legal targets, which the effects alone do not tell.
    for (const UnitPtr& leader : {enemy.championUnit, enemy.castleUnit}) {
        if (!leader || leader->currentHp <= 0 || std::find(legal.begin(), legal.end(), leader) == legal.end())
            continue;
        // A destroy effect does not depend on HP or damage immunity here, while damage has to
        // reach the current HP and not be shrugged off.
        if (destroys || (damage >= leader->currentHp && !spellCannotHurt(*leader))) return leader;
    }
    return nullptr;
}

// Returns the cheapest spell in hand that destroys a leader, the earlier one in hand at equal
// cost, or null if there is none.
CardPtr AIPlayRules::leaderSpellInHand(const GameState& state, Player player) {
    CardPtr cheapest;
    for (const CardPtr& card : state.playerState(player).hand) {
        if (!leaderDestroyedBy(*card, state, player)) continue;
        if (!cheapest || card->cost < cheapest->cost) cheapest = card;
    }
    return cheapest;
}

// For a spell costing 4, 3 Flow left returns true and 4 returns false. Without a spell nothing is
// held back.
bool AIPlayRules::keepsFlowFor(const CardPtr& spell, std::int64_t flowLeft) {
    if (!spell || flowLeft >= spell->cost) return false;
    AIDecisionLogger::log("  -> Keeping " + std::to_string(spell->cost) + " Flow for " + spell->name +
                          " (destroys an enemy leader in sight)");
    return true;
}

// Each step returns as soon as it finds a unit, so the order of the blocks is the order of
// preference: champion, castle, badly hurt units, then the highest threat.
UnitPtr AIPlayRules::chooseSpellDamageTarget(const std::vector<UnitPtr>& candidates,
                                             const AIPersonality& personality) {
    if (candidates.empty()) return nullptr;
    for (const UnitPtr& unit : candidates) {
        if (unit->category == UnitCategory::champion) {
            AIDecisionLogger::log("  -> Spell target: Champion (highest priority)");
            return unit;
        }
    }
    // Below 0.5 the castle gets no special place, but it can still be picked by the steps further
    // down.
    if (personality.targeting.castlePriority >= 0.5) {
        for (const UnitPtr& unit : candidates) {
            if (isCastleCard(*unit->card)) {
                AIDecisionLogger::log("  -> Spell target: Castle");
                return unit;
            }
        }
    }
    std::vector<UnitPtr> lowHp;
    for (const UnitPtr& unit : candidates) {
        // The limit is inclusive: 4 of 10 HP counts as low, 5 of 10 does not.
        if (static_cast<double>(unit->currentHp) <= 0.4 * static_cast<double>(fullHp(*unit, 10)))
            lowHp.push_back(unit);
    }
    if (!lowHp.empty()) {
        // Among the low units the threat decides, not the remaining HP.
        UnitPtr first = sortedByThreat(std::move(lowHp)).front();
        AIDecisionLogger::log("  -> Spell target: Low HP " + first->card->name);
        return first;
    }
    UnitPtr first = sortedByThreat(candidates).front();
    AIDecisionLogger::log("  -> Spell target: Highest threat " + first->card->name);
    return first;
}

// ---- items ----

UnitPtr AIPlayRules::selectItemTarget(const CardModel& item, const std::vector<UnitPtr>& targets,
                                      const GameState& state, Player player) {
    // Scores each target and returns the best, the earlier one on a tie. For a weapon, a hero
    // attacker with 2 empty slots and the nearest enemy 7 away gets 15 + 8 + 2 + 3 = 28.
    if (targets.empty()) return nullptr;
    const std::string slot = item.itemConfig && item.itemConfig->slotType ? lowerAscii(*item.itemConfig->slotType) : "";
    const std::string kind = item.subtype ? lowerAscii(*item.subtype) : "";
    // Either the slot or the subtype is enough to mark the kind, and the flags do not exclude each
    // other. An item that is both weapon and armor can collect the bonuses of both.
    const bool weapon = slot == "weapon" || kind.find("weapon") != std::string::npos;
    const bool armor = slot == "armor" || kind.find("armor") != std::string::npos;
    const bool consumable = kind.find("consumable") != std::string::npos;
    const std::vector<UnitPtr> enemies = state.getPlayerUnits(opponentOf(player));

    std::vector<std::pair<UnitPtr, double>> scored;
    for (const UnitPtr& unit : targets) {
        double score = unit->card->stats && unit->card->stats->isHeroUnit ? 15.0 : 10.0;
        const AIRole role = AICardEvaluator::getRole(*unit->card);
        if (weapon && (role == AIRole::attacker || role == AIRole::finisher)) score += 8;
        if (armor && role == AIRole::defender) score += 8;
        // The bonus is given once even if the item is both armor and consumable, and a unit at
        // exactly half HP does not get it.
        if (hpRatio(*unit, 10) < 0.5 && (armor || consumable)) score += 5;
        score += static_cast<double>(unit->emptySlotCount());
        if (weapon && !enemies.empty()) {
            std::int64_t nearest = enemies.front()->position.distanceTo(unit->position);
            for (const UnitPtr& enemy : enemies) nearest = std::min(nearest, enemy->position.distanceTo(unit->position));
            // Closer enemies make a weapon worth more, within limits: distance 7 adds 3, distance
            // 5 or less adds 5, and 10 or more adds nothing.
            score += static_cast<double>(clampSafe(10 - nearest, std::int64_t{0}, std::int64_t{5}));
        }
        scored.emplace_back(unit, score);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    std::string line = "  -> Target scores: ";
    for (std::size_t i = 0; i < scored.size(); ++i) {
        if (i > 0) line += ", ";
        line += scored[i].first->card->name + "=" + formatOneDecimal(scored[i].second);
    }
    AIDecisionLogger::log(line);
    return scored.front().first;
}

// ---- sockets ----

bool AIPlayRules::isTriggerSocket(const CardModel& card) {
    // A socket card without a config is neither a trigger nor continuous, as both tests require
    // one.
    return card.isSocket() && card.socketConfig && card.socketConfig->oneShot;
}

bool AIPlayRules::isContinuousSocket(const CardModel& card) {
    return card.isSocket() && card.socketConfig && !card.socketConfig->oneShot;
}

std::optional<std::string> AIPlayRules::getCardTriggerCondition(const CardModel& card) {
    // Searching backwards from position 0 matches only at the start, so this is a prefix test. The
    // first matching effect wins and later ones are ignored.
    for (const CardEffect& effect : card.effects)
        if (effect.trigger.rfind("when_", 0) == 0) return effect.trigger;
    return std::nullopt;
}

// Rates how much a socket card is worth placing. One-shot cards get a value by their trigger
// condition and the state of the board, continuous ones by what their effects provide.
double AIPlayRules::evaluateSocketCardValue(const CardModel& card, const GameState& state, Player player) {
    // 5 is below any value the other branches return, so a card without a config ranks last.
    if (!card.socketConfig) return 5.0;
    if (card.socketConfig->oneShot) {
        // A one-shot card with no such trigger gets an empty condition, matches no branch and ends
        // at 8.
        const std::string condition = getCardTriggerCondition(card).value_or("");
        if (condition == "when_opponent_attacks") return 12.0;
        if (condition == "when_opponent_summons") return state.turnNumber <= 5 ? 11.0 : 9.5;
        if (condition == "when_opponent_plays_spell") return 10.5;
        if (isChampionCondition(condition)) {
            const UnitPtr& champion = ownChampion(state, player);
            if (!champion) return 8.0;
            // A hurt champion makes the trigger more valuable: 17 of 30 HP gives 12, while 18 of
            // 30 is exactly 0.6 and gives 9.5.
            return hpRatio(*champion, 30) < 0.6 ? 12.0 : 9.5;
        }
        if (condition == "when_your_unit_dies") {
            const double units = static_cast<double>(state.getPlayerUnits(player).size());
            // Each own unit adds 0.5 up to 2.5: three units give 9.5, and five or more give 10.5.
            return 8.0 + clampSafe(0.5 * units, 0.0, 2.5);
        }
        return 8.0;
    }
    double value = 7.0;
    for (const CardEffect& effect : card.effects) {
        // Only lasting or turn-start effects raise the value. A card with a passive gain_flow and
        // a passive modify_stat reaches 7 + 2.5 + 1.5 = 11.
        if (effect.trigger != "passive" && effect.trigger != "start_of_turn") continue;
        if (effect.effect == "gain_flow") value += 2.5;
        if (effect.effect == "modify_stat") value += 1.5;
        if (effect.effect == "grant_ability") value += 1.5;
    }
    return value;
}

// Returns a weight between 0 and 0.3 for how likely the condition is to matter now, unlike
// shouldEnableTrigger, which gives a plain yes or no.
double AIPlayRules::evaluateTriggerRelevance(std::string_view condition, const GameState& state, Player player) {
    const std::vector<UnitPtr> enemies = state.getPlayerUnits(opponentOf(player));
    if (condition == "when_opponent_attacks") {
        const auto attackers = std::count_if(enemies.begin(), enemies.end(), [](const UnitPtr& unit) {
            return unit->canDeclareAttacks() && unit->atk > 0;
        });
        // Two enemies able to attack give 0.2; from three on it stays at 0.3.
        return clampSafe(0.1 * static_cast<double>(attackers), 0.0, 0.3);
    }
    if (condition == "when_opponent_summons") {
        if (state.turnNumber <= 3) return 0.25;
        if (state.turnNumber <= 6) return 0.15;
        return 0.1;
    }
    if (condition == "when_opponent_plays_spell") return 0.2;
    if (isChampionCondition(condition)) {
        const UnitPtr& champion = ownChampion(state, player);
        if (!champion) return 0.0;
        // Counts enemies up to 3 cells away whether or not they can deal damage, a wider net than
        // shouldEnableTrigger casts.
        const auto near = countNear(enemies, champion->position, 3, [](const UnitOnBoard&) { return true; });
        return clampSafe(0.1 * static_cast<double>(near), 0.0, 0.3);
    }
    // Conditions without a branch end here, when_your_unit_dies among them.
    return 0.1;
}

bool AIPlayRules::shouldEnableTrigger(const SocketedCard& socket, std::string_view condition, const GameState& state,
                                      Player player) {
    // This comes before the conditions, so a socket placed this turn is refused whatever its
    // trigger is.
    if (socket.socketedOnTurn == state.turnNumber) return false;
    const std::vector<UnitPtr> enemies = state.getPlayerUnits(opponentOf(player));
    if (condition == "when_opponent_attacks") {
        return std::any_of(enemies.begin(), enemies.end(),
                           [](const UnitPtr& unit) { return unit->canDeclareAttacks() && unit->atk > 0; });
    }
    if (condition == "when_opponent_summons" || condition == "when_opponent_plays_spell") return true;
    if (isChampionCondition(condition)) {
        const UnitPtr& champion = ownChampion(state, player);
        if (!champion) return false;
        // One enemy with at least 1 attack within 2 cells of the champion is enough; units that
        // cannot hurt it do not count.
        return countNear(enemies, champion->position, 2, [](const UnitOnBoard& unit) { return unit.atk >= 1; }) > 0;
    }
    if (condition == "when_your_unit_dies") {
        const std::vector<UnitPtr> own = state.getPlayerUnits(player);
        // The champion and the castle do not count here, so a side with nothing else on the board
        // leaves the trigger off.
        return std::any_of(own.begin(), own.end(), [](const UnitPtr& unit) {
            return unit->category != UnitCategory::champion && !isCastleCard(*unit->card);
        });
    }
    // A condition not named above is enabled rather than blocked, so a new trigger works without a
    // branch of its own.
    return true;
}

}  // namespace veyra
