/*
 * Judges card plays against the current match state in two ways. checkCardPlay takes one concrete
 * request of the current player and returns the first reason to refuse it. cardPlay and
 * socketCardPlay find the card, then let answerFor collect its cost, targets and tribute
 * candidates before looking for the first block. Both ways share the target lists and validate
 * functions, and the order of their checks decides which reason the player sees. The state is only
 * read, so an answer holds until the match changes.
 */
#include "rules/card_play_rule.h"

#include <algorithm>

#include "model/board/board_layout.h"
#include "model/board/board_queries.h"
#include "model/match/player_state.h"
#include "model/match/socketed_card.h"

namespace veyra {
namespace {

// Looks for this very CardPtr, not for a card with the same id, so the caller must pass the
// pointer held in the hand.
bool inHand(const PlayerState& side, const CardPtr& card) {
    return std::find(side.hand.begin(), side.hand.end(), card) != side.hand.end();
}

// One shared subtype is enough. An empty `subtypes` list gives false.
bool hasAnySubtype(const CardModel& card, const std::vector<std::string>& subtypes) {
    const auto& own = card.effectiveUnitSubtypes();
    return std::any_of(subtypes.begin(), subtypes.end(),
                       [&](const std::string& s) { return std::find(own.begin(), own.end(), s) != own.end(); });
}

bool isDamaged(const UnitOnBoard& unit) { return unit.currentHp < unit.maxHp(); }

bool isStructure(const UnitOnBoard& unit) { return unit.card->stats && unit.card->stats->isStructure; }

bool isSpell(const CardModel& card) { return card.type == kCardTypeSpell; }

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "heal_all_allies" and "heal_lowest_ally" both pass.
bool isHeal(const CardEffect& effect) { return effect.effect.rfind("heal", 0) == 0; }

std::string notEnoughFlow(std::int64_t need, std::int64_t flow) {
    return "Not enough Flow (need " + std::to_string(need) + ", have " + std::to_string(flow) + ")";
}

// Returns the refusal text, or an empty string when nothing stands in the way; callers test with
// empty(). Cards are compared by id, so a second copy of the same hero is refused too.
std::string heroInPlay(const GameState& state, const CardModel& card, Player player) {
    if (!card.isUnit() || !card.stats || !card.stats->isHeroUnit) return {};
    for (const auto& unit : state.getPlayerUnits(player))
        if (unit->card->id == card.id) return "You already control a " + card.name;
    return {};
}

// Rebuilds the legal list and looks for the same UnitPtr in it, so a chosen unit is held to the
// list that answerFor offers as targets.
bool isLegalTarget(const GameState& state, const CardModel& card, Player player, const UnitPtr& unit) {
    const auto legal = legalUnitTargets(state, card, player);
    return std::find(legal.begin(), legal.end(), unit) != legal.end();
}

}  // namespace

// When a spell has two such effects of different kinds, the first alone decides what
// legalUnitTargets offers.
TargetKind chosenTargetKind(const CardModel& card) {
    // A spell carries out its "on_play" effects only.
    for (const CardEffect& effect : card.effects)
        if (const TargetKind kind = effect.kind(); effect.trigger == "on_play" && isChosenUnit(kind)) return kind;
    return TargetKind::none;
}

// An item with cost 2 and equip cost 1 gives 3. An item without an itemConfig gives its card cost
// alone.
std::int64_t fullPlayCost(const CardModel& card) {
    if (!card.isItem()) return card.cost;
    return card.cost + (card.itemConfig ? card.itemConfig->equipCost : 0);
}

bool possessedItemInUse(const GameState& state, const CardModel& card, Player side) {
    return card.isItem() && card.itemConfig && card.itemConfig->possessed &&
           state.isPossessedItemEquipped(card.id, side);
}

bool needsChosenUnit(const CardModel& card) {
    if (card.isUnit()) return false;
    if (card.isItem()) return true;
    return isSpell(card) && chosenTargetKind(card) != TargetKind::none;
}

// A unit card gets an empty list because it is placed on a cell, not aimed at a unit. With anyUnit
// both blocks below run, so the side's own units come first and the visible enemies follow. The
// damaged-only filter applies to allyUnit alone, so anyUnit keeps own units at full HP.
std::vector<UnitPtr> legalUnitTargets(const GameState& state, const CardModel& card, Player side) {
    std::vector<UnitPtr> units;
    if (card.isUnit()) return units;
    if (card.isItem()) {
        for (const UnitPtr& unit : state.getPlayerUnits(side))
            if (unit->canEquipItem(card)) units.push_back(unit);
        return units;
    }
    if (!isSpell(card)) return units;
    const TargetKind kind = chosenTargetKind(card);
    if (kind == TargetKind::allyUnit || kind == TargetKind::anyUnit) {
        units = state.getPlayerUnits(side);
        // A heal is never aimed at a unit it cannot heal.
        if (kind == TargetKind::allyUnit && std::any_of(card.effects.begin(), card.effects.end(), isHeal))
            std::erase_if(units, [](const UnitPtr& unit) { return !isDamaged(*unit); });
    }
    if (kind == TargetKind::enemyUnit || kind == TargetKind::anyUnit) {
        const auto enemies = state.getVisibleEnemyUnits(side);
        units.insert(units.end(), enemies.begin(), enemies.end());
    }
    return units;
}

std::optional<std::string> validateUnitPosition(const GameState& state, const Position& position, Player player) {
    // The bounds come first, so a cell such as row 15 is reported as invalid rather than as
    // outside the deployment zone.
    if (position.row < 0 || position.row > 14 || position.col < 0 || position.col > 14) return kInvalidPosition;
    if (state.units.contains(position)) return kPositionOccupied;
    if (!isInDeploymentZone(position, player)) return kDeploymentZoneOnly;
    return std::nullopt;
}

std::optional<std::string> validateCastCost(const GameState& state, const CardModel& card, Player player) {
    if (!card.castCost || card.castCost->isFreeCost()) return std::nullopt;
    const CastCost& cost = *card.castCost;
    const PlayerState& side = state.playerState(player);
    if (cost.requiresDiscard()) {
        // The size is made signed before one is taken off, so an empty hand gives -1 instead of
        // wrapping round to a huge number.
        const auto others = static_cast<std::int64_t>(side.hand.size()) - 1;
        if (others < cost.count)
            return "Need " + std::to_string(cost.count) + " cards to discard (have " + std::to_string(others) + ")";
    }
    if (cost.requiresHpPayment()) {
        for (const auto& unit : state.getPlayerUnits(player)) {
            if (unit->category != UnitCategory::champion) continue;
            // Equal HP is refused as well, because paying must leave the champion at least 1 HP:
            // with a count of 3 it needs 4. The first champion found settles the matter.
            if (unit->currentHp <= cost.count)
                return "Not enough HP to pay (need " + std::to_string(cost.count) + ", champion has " +
                       std::to_string(unit->currentHp) + ")";
            break;
        }
    }
    return std::nullopt;
}

// Covers spells that strike or heal without a chosen unit. One effect with nothing to work on
// refuses the whole spell, even if its other effects could do something.
std::optional<std::string> validateSpellTargets(const GameState& state, const CardModel& card, Player player) {
    if (!isSpell(card)) return std::nullopt;
    for (const auto& effect : card.effects) {
        if (effect.effect == "damage_all_visible_enemies") {
            const auto visible = state.getVisibleEnemyUnits(player);
            // Structures do not count as targets here. all_of is true for an empty list, so seeing
            // no enemy at all gives the same refusal.
            if (std::all_of(visible.begin(), visible.end(), [](const UnitPtr& u) { return isStructure(*u); }))
                return kNoVisibleEnemies;
        } else if (effect.effect == "heal_all_allies" || effect.effect == "heal_lowest_ally") {
            const auto own = state.getPlayerUnits(player);
            // none_of is true for an empty list, so a side without units is refused too.
            if (std::none_of(own.begin(), own.end(), [](const UnitPtr& u) { return isDamaged(*u); }))
                return kNoDamagedAllies;
        }
    }
    return std::nullopt;
}

// Starts from all the side's units and lets each filter that is set remove some. A card that asks
// for no sacrifice gives an empty list, while one without a filter keeps every unit of the side,
// champion included.
std::vector<UnitPtr> validTributeTargets(const GameState& state, const CardModel& card, Player player) {
    std::vector<UnitPtr> units;
    if (!card.castCost || !card.castCost->requiresUnitSacrifice()) return units;
    units = state.getPlayerUnits(player);
    if (!card.castCost->filter) return units;
    const CastCostFilter& filter = *card.castCost->filter;
    if (filter.excludeChampion)
        std::erase_if(units, [](const UnitPtr& u) { return u->category == UnitCategory::champion; });
    if (filter.excludeStructure) std::erase_if(units, [](const UnitPtr& u) { return isStructure(*u); });
    // The test for an empty list matters: hasAnySubtype is false for an empty list, so without it
    // every unit would be removed.
    if (filter.requiredSubtypes && !filter.requiredSubtypes->empty())
        std::erase_if(units, [&](const UnitPtr& u) { return !hasAnySubtype(*u->card, *filter.requiredSubtypes); });
    if (filter.excludedSubtypes && !filter.excludedSubtypes->empty())
        std::erase_if(units, [&](const UnitPtr& u) { return hasAnySubtype(*u->card, *filter.excludedSubtypes); });
    // Both bounds are inclusive: a minimum of 2 and a maximum of 5 keep units with 2 to 5 HP.
    if (filter.minHp) std::erase_if(units, [&](const UnitPtr& u) { return u->currentHp < *filter.minHp; });
    if (filter.maxHp) std::erase_if(units, [&](const UnitPtr& u) { return u->currentHp > *filter.maxHp; });
    return units;
}

// Reads card.castCost without testing it, so call it only for a card that has one; checkCardPlay
// asks requiresTribute() first.
std::optional<std::string> validateTributes(const GameState& state, const CardModel& card, Player player,
                                          const std::optional<std::vector<UnitPtr>>& tributes) {
    const std::int64_t count = card.castCost->count;
    if (!tributes || tributes->empty())
        return "Card requires tribute - select " + std::to_string(count) + " units to sacrifice";
    if (static_cast<std::int64_t>(tributes->size()) < count)
        return "Need " + std::to_string(count) + " tribute units (selected " + std::to_string(tributes->size()) + ")";
    // The list is built afresh from the state, so a unit that no longer qualifies is refused even
    // if it was offered earlier.
    const auto valid = validTributeTargets(state, card, player);
    for (const auto& unit : *tributes) {
        if (std::find(valid.begin(), valid.end(), unit) == valid.end())
            return unit->card->name + " cannot be tributed for this summon";
    }
    return std::nullopt;
}

// `card` must not be null. The side is taken from state.currentPlayer, so there is no turn check
// here; answerFor has one because it can be asked about either side.
std::optional<std::string> checkCardPlay(const GameState& state, const CardPtr& card, const CardPlayRequest& request) {
    const Player player = state.currentPlayer;
    const PlayerState& side = state.getCurrentPlayerState();
    if (request.source == CardSource::hand && !inHand(side, card)) return kCardNotInHand;
    // An item taken by a unit costs its equip cost on top; without a unit it
    // fizzles for its card cost alone.
    const std::int64_t need = card->isItem() && request.targetUnit ? fullPlayCost(*card) : card->cost;
    // With cost 2 and equip cost 1, an item aimed at a unit needs 3 Flow and one without a unit
    // needs 2.
    if (need > side.flow) return notEnoughFlow(need, side.flow);
    if (state.phase != GamePhase::mainPhase) return kMainPhaseOnly;
    if (std::string hero = heroInPlay(state, *card, player); !hero.empty()) return hero;
    // A tribute cost is checked against the units picked in the request, other cast costs against
    // the state alone. A card goes through one branch or the other, not both.
    if (card->requiresTribute()) {
        if (auto refusal = validateTributes(state, *card, player, request.tributeUnits)) return refusal;
    } else if (card->hasCastCost()) {
        if (auto refusal = validateCastCost(state, *card, player)) return refusal;
    }
    if (card->isUnit() && request.targetPosition) {
        if (auto refusal = validateUnitPosition(state, *request.targetPosition, player)) return refusal;
    }
    if (!card->isUnit() && !isSpell(*card) && !card->isItem()) return kUnknownCardType;
    if (card->isItem()) {
        if (possessedItemInUse(state, *card, player)) return kAlreadyEquipped;
        // The unit is tested only when one is given, which leaves room for the item that fizzles.
        if (request.targetUnit && !isLegalTarget(state, *card, player, request.targetUnit)) return kCannotEquipTarget;
    }
    if (isSpell(*card)) {
        if (auto refusal = validateSpellTargets(state, *card, player)) return refusal;
        // A missing unit and an illegal one are told apart, each with its own text.
        if (needsChosenUnit(*card)) {
            if (!request.targetUnit) return kNoValidTargetsFor + card->name;
            if (!isLegalTarget(state, *card, player, request.targetUnit)) return kNotAValidTargetFor + card->name;
        }
    }
    return std::nullopt;
}

namespace {

// Takes over the answer as filled so far and changes only the verdict, so a blocked card still
// carries its cost, targets and tribute candidates.
CardPlay blocked(CardPlay play, PlayBlock block, std::string reason) {
    play.playable = false;
    play.block = block;
    play.reason = std::move(reason);
    return play;
}

// The answer once the card is known to be where `source` says.
CardPlay answerFor(const GameState& state, Player side, const CardModel& card) {
    const PlayerState& own = state.playerState(side);
    CardPlay play;
    // For an item this includes the equip cost, although no unit has been chosen yet.
    play.cost = fullPlayCost(card);
    play.canAfford = own.flow >= play.cost;
    play.possessedInUse = possessedItemInUse(state, card, side);
    play.needsUnitTarget = needsChosenUnit(card);
    play.needsTributes = card.requiresTribute();
    // These facts are gathered before the first block is looked for, so they are there even on the
    // other side's turn.
    if (play.needsTributes) {
        play.tributeCount = card.castCost->count;
        play.tributeCandidates = validTributeTargets(state, card, side);
    }
    if (play.needsUnitTarget) play.targets = legalUnitTargets(state, card, side);

    if (state.currentPlayer != side) return blocked(std::move(play), PlayBlock::notYourTurn, kNotYourTurn);
    // `play` may already be moved from when the text is built. That does no harm to play.cost, a
    // plain integer that a move leaves unchanged.
    if (!play.canAfford) return blocked(std::move(play), PlayBlock::notEnoughFlow, notEnoughFlow(play.cost, own.flow));
    if (state.phase != GamePhase::mainPhase) return blocked(std::move(play), PlayBlock::notMainPhase, kMainPhaseOnly);
    if (std::string hero = heroInPlay(state, card, side); !hero.empty())
        return blocked(std::move(play), PlayBlock::heroInPlay, std::move(hero));
    if (play.needsTributes) {
        // Counted before `play` is moved, since the candidate list may be empty afterwards. With a
        // count of 2 and one candidate, the card is blocked.
        const auto have = static_cast<std::int64_t>(play.tributeCandidates.size());
        if (have < play.tributeCount)
            return blocked(std::move(play), PlayBlock::notEnoughTributes,
                           "Not enough units to tribute (need " + std::to_string(play.tributeCount) + ", have " +
                               std::to_string(have) + ")");
    } else if (card.hasCastCost()) {
        if (auto refusal = validateCastCost(state, card, side))
            return blocked(std::move(play), PlayBlock::castCost, std::move(*refusal));
    }
    if (!card.isUnit() && !isSpell(card) && !card.isItem())
        return blocked(std::move(play), PlayBlock::unknownType, kUnknownCardType);
    if (play.possessedInUse)
        return blocked(std::move(play), PlayBlock::alreadyEquipped, kAlreadyEquipped);
    // Cards other than spells pass straight through, as validateSpellTargets has no objection to
    // them.
    if (auto refusal = validateSpellTargets(state, card, side))
        return blocked(std::move(play), PlayBlock::noTargets, std::move(*refusal));
    // This holds for items as well as aimed spells: an item that none of the side's units can
    // equip is blocked here.
    if (play.needsUnitTarget && play.targets.empty())
        return blocked(std::move(play), PlayBlock::noTargets, kNoValidTargetsFor + card.name);
    play.playable = true;
    return play;
}

}  // namespace

CardPlay cardPlay(const GameState& state, Player side, const CardPtr& card, CardSource source) {
    // Without a card there is nothing to work out, so the answer keeps its defaults, with a cost
    // of 0.
    if (!card) return blocked({}, PlayBlock::notInHand, kCardNotInHand);
    if (source == CardSource::hand && !inHand(state.playerState(side), card)) {
        // The full answer is still worked out for a card outside the hand, but notInHand then
        // replaces whatever verdict answerFor reached.
        CardPlay play = answerFor(state, side, *card);
        return blocked(std::move(play), PlayBlock::notInHand, kCardNotInHand);
    }
    return answerFor(state, side, *card);
}

CardPlay socketCardPlay(const GameState& state, Player side, std::int64_t slot) {
    // The slot is checked before the cast below, which would turn a negative number into a huge
    // index. A bad slot and an empty one give the same answer.
    if (!PlayerState::isValidSlotIndex(slot)) return blocked({}, PlayBlock::notInHand, kNoCardInSocket);
    const auto& socketed = state.playerState(side).socketSlots[static_cast<std::size_t>(slot)];
    if (!socketed || !socketed->card) return blocked({}, PlayBlock::notInHand, kNoCardInSocket);
    return answerFor(state, side, *socketed->card);
}

}  // namespace veyra
