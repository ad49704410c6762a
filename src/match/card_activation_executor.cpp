#include "match/card_activation_executor.h"

#include <algorithm>

#include "model/board/board_layout.h"
#include "model/board/board_queries.h"

namespace veyra {
namespace {

bool inHand(const PlayerState& side, const CardPtr& card) {
    return std::find(side.hand.begin(), side.hand.end(), card) != side.hand.end();
}

bool hasAnySubtype(const CardModel& card, const std::vector<std::string>& subtypes) {
    const auto& own = card.effectiveUnitSubtypes();
    return std::any_of(subtypes.begin(), subtypes.end(),
                       [&](const std::string& s) { return std::find(own.begin(), own.end(), s) != own.end(); });
}

bool isDamaged(const UnitOnBoard& unit) { return unit.currentHp < unit.maxHp(); }

}  // namespace

std::optional<std::string> validateUnitPosition(const GameState& state, const Position& position, Player player) {
    if (position.row < 0 || position.row > 14 || position.col < 0 || position.col > 14) return kInvalidPosition;
    if (state.units.contains(position)) return kPositionOccupied;
    if (!isInDeploymentZone(position, player)) return kDeploymentZoneOnly;
    return std::nullopt;
}

bool canPlaceUnitAt(const GameState& state, const Position& position) {
    if (!isOnBoard(position)) return false;
    const Tile* tile = state.getTile(position);
    return tile && tile->type != TileType::blocked && !state.units.contains(position);
}

CardActivationExecutor::CardActivationExecutor(
    std::shared_ptr<GameState> gameState, CardActivationManager& activationManager, ChainController* chainController,
    VfxController* vfxController, GameAnimationHelper* animationHelper, SpellEffectExecutor* spellEffectExecutor,
    ItemSystemExecutor* itemSystemExecutor, LogSink onLog, std::function<void()> onBoardChanged, IdGenerator& ids)
    : gameState_(std::move(gameState)),
      activationManager_(activationManager),
      chainController_(chainController),
      vfxController_(vfxController),
      animationHelper_(animationHelper),
      spellEffectExecutor_(spellEffectExecutor),
      itemSystemExecutor_(itemSystemExecutor),
      onLog_(std::move(onLog)),
      onBoardChanged_(std::move(onBoardChanged)),
      ids_(ids) {}

std::optional<std::string> CardActivationExecutor::tributeRefusal(
    const CardModel& card, Player player, const std::optional<std::vector<UnitPtr>>& tributes) const {
    const std::int64_t count = card.castCost->count;
    if (!tributes || tributes->empty())
        return "Card requires tribute - select " + std::to_string(count) + " units to sacrifice";
    if (static_cast<std::int64_t>(tributes->size()) < count)
        return "Need " + std::to_string(count) + " tribute units (selected " + std::to_string(tributes->size()) + ")";
    const auto valid = getValidTributeTargets(card, player);
    for (const auto& unit : *tributes) {
        if (std::find(valid.begin(), valid.end(), unit) == valid.end())
            return unit->card->name + " cannot be tributed for this summon";
    }
    return std::nullopt;
}

std::optional<std::string> CardActivationExecutor::startActivation(const CardPtr& card, bool fromSocket,
                                                                   std::optional<Position> targetPosition,
                                                                   UnitPtr targetUnit,
                                                                   std::optional<std::vector<UnitPtr>> tributeUnits) {
    GameState& state = *gameState_;
    const Player player = state.currentPlayer;
    const PlayerState& side = state.getCurrentPlayerState();
    if (!fromSocket && !inHand(side, card)) return kCardNotInHand;
    if (card->cost > side.flow)
        return "Not enough Flow (need " + std::to_string(card->cost) + ", have " + std::to_string(side.flow) + ")";
    if (state.phase != GamePhase::mainPhase) return kMainPhaseOnly;
    if (card->isUnit() && card->stats && card->stats->isHeroUnit) {
        for (const auto& unit : state.getPlayerUnits(player))
            if (unit->card->id == card->id) return "You already control a " + card->name;
    }
    if (card->requiresTribute()) {
        if (auto refusal = tributeRefusal(*card, player, tributeUnits)) return refusal;
    } else if (card->hasCastCost()) {
        if (auto refusal = validateCastCost(*card, player)) return refusal;
    }
    if (card->isUnit() && targetPosition) {
        if (auto refusal = validateUnitPosition(*targetPosition)) return refusal;
    }
    const bool isSpell = card->type == kCardTypeSpell;
    if (!card->isUnit() && !isSpell && !card->isItem()) return kUnknownCardType;
    if (card->isItem() && targetUnit && !targetUnit->canEquipItem(*card)) return kCannotEquipTarget;
    if (isSpell) {
        if (auto refusal = validateSpellTargets(*card)) return refusal;
    }
    const CardActivationType type = card->isUnit() ? CardActivationType::summon
                                    : isSpell      ? CardActivationType::spell
                                                   : CardActivationType::equipment;
    activationManager_.startActivation(player, card, targetPosition, std::move(targetUnit), std::move(tributeUnits),
                                       type, fromSocket);
    return std::nullopt;
}

std::optional<std::string> CardActivationExecutor::validateUnitPosition(const Position& position) const {
    return veyra::validateUnitPosition(*gameState_, position, gameState_->currentPlayer);
}

std::optional<std::string> CardActivationExecutor::validateCastCost(const CardModel& card, Player player) const {
    if (!card.castCost || card.castCost->isFreeCost()) return std::nullopt;
    const CastCost& cost = *card.castCost;
    const PlayerState& side = gameState_->playerState(player);
    if (cost.requiresDiscard()) {
        const auto others = static_cast<std::int64_t>(side.hand.size()) - 1;
        if (others < cost.count)
            return "Need " + std::to_string(cost.count) + " cards to discard (have " + std::to_string(others) + ")";
    }
    if (cost.requiresHpPayment()) {
        for (const auto& unit : gameState_->getPlayerUnits(player)) {
            if (unit->category != UnitCategory::champion) continue;
            if (unit->currentHp <= cost.count)
                return "Not enough HP to pay (need " + std::to_string(cost.count) + ", champion has " +
                       std::to_string(unit->currentHp) + ")";
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CardActivationExecutor::validateSpellTargets(const CardModel& card) const {
    if (card.type != kCardTypeSpell) return std::nullopt;
    const GameState& state = *gameState_;
    const Player player = state.currentPlayer;
    for (const auto& effect : card.effects) {
        if (effect.effect == "damage_all_visible_enemies") {
            const auto visible = state.getVisibleEnemyUnits(player);
            if (std::none_of(visible.begin(), visible.end(),
                             [](const UnitPtr& u) { return !(u->card->stats && u->card->stats->isStructure); }))
                return kNoVisibleEnemies;
        } else if (effect.effect == "heal_all_allies" || effect.effect == "heal_lowest_ally") {
            const auto own = state.getPlayerUnits(player);
            if (std::none_of(own.begin(), own.end(), [](const UnitPtr& u) { return isDamaged(*u); }))
                return kNoDamagedAllies;
        }
    }
    return std::nullopt;
}

std::vector<UnitPtr> CardActivationExecutor::getValidTributeTargets(const CardModel& card, Player player) const {
    std::vector<UnitPtr> units;
    if (!card.castCost || !card.castCost->requiresUnitSacrifice()) return units;
    units = gameState_->getPlayerUnits(player);
    if (!card.castCost->filter) return units;
    const CastCostFilter& filter = *card.castCost->filter;
    if (filter.excludeChampion)
        std::erase_if(units, [](const UnitPtr& u) { return u->category == UnitCategory::champion; });
    if (filter.excludeStructure)
        std::erase_if(units, [](const UnitPtr& u) { return u->card->stats && u->card->stats->isStructure; });
    if (filter.requiredSubtypes && !filter.requiredSubtypes->empty())
        std::erase_if(units, [&](const UnitPtr& u) { return !hasAnySubtype(*u->card, *filter.requiredSubtypes); });
    if (filter.excludedSubtypes && !filter.excludedSubtypes->empty())
        std::erase_if(units, [&](const UnitPtr& u) { return hasAnySubtype(*u->card, *filter.excludedSubtypes); });
    if (filter.minHp) std::erase_if(units, [&](const UnitPtr& u) { return u->currentHp < *filter.minHp; });
    if (filter.maxHp) std::erase_if(units, [&](const UnitPtr& u) { return u->currentHp > *filter.maxHp; });
    return units;
}

}  // namespace veyra
