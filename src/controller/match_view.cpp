/*
 * Answers the board's questions about the current match by asking the engine, the rule systems and
 * the selection, and keeps no results of its own. Most queries go through game() first and give an
 * empty, false or zero answer while there is no controller or no match. The ability lists and the
 * player name can be read without a match. Since each answer is worked out on demand, it reflects
 * the state at the time of the call.
 */
#include "controller/match_view.h"

#include <algorithm>

#include "controller/match_selection.h"
#include "controller/unified_game_controller.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "model/board/board_queries.h"
#include "rules/activated_ability_system.h"
#include "rules/battle_ability_system.h"

namespace veyra {

namespace {

bool holdsPosition(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

// A non-null result also proves that controller_ is set, which is why the queries below use the
// controller and selection() without testing them again.
const GameState* MatchView::game() const {
    if (!controller_) return nullptr;
    return controller_->engine().gameState().get();
}

const MatchSelection* MatchView::selection() const { return controller_ ? &controller_->selection() : nullptr; }

std::vector<Position> MatchView::validMovePositions(const UnitPtr& unit) const {
    if (!game() || !unit) return {};
    return controller_->engine().getValidMovePositions(unit);
}

std::vector<UnitPtr> MatchView::validAttackTargets(const UnitPtr& unit) const {
    if (!game() || !unit) return {};
    return controller_->engine().getValidAttackTargets(unit);
}

ManifestRangeInfo MatchView::manifestRangeInfo(Position cell) const {
    const MatchSelection* state = selection();
    if (!state) return {};
    const UnitPtr selected = state->selectedUnit();
    // The hint belongs to the selected unit in attack mode only, and the card and its stats may
    // both be absent.
    if (!selected || !state->showAttacks || !selected->card || !selected->card->stats) return {};
    const auto& basic = selected->card->stats->basicAttackManifests;
    // With fewer than two attack types there is nothing to choose between, so no hint is given.
    if (basic.size() < 2) return {};
    std::vector<std::string> inRange = selected->getManifestsInRange(cell);
    if (inRange.empty()) return {};
    const bool all = inRange.size() == basic.size();
    // The flags exclude each other: with 3 basic types, 3 in range gives all, while 2 in range
    // gives the partial flag and those two names. Both are worked out before the list is moved.
    return {all, !all, std::move(inRange)};
}

bool MatchView::canUnitAct(const UnitOnBoard& unit, bool isActiveUnit) const {
    const GameState* match = game();
    if (!match) return false;
    if (match->phase == GamePhase::battlePhase) {
        // In battle the unit whose turn is running is left out; another unit counts while it may
        // declare attacks, has not attacked and is not tapped.
        return !isActiveUnit && unit.canDeclareAttacks() && !unit.hasAttacked && !unit.isTapped;
    }
    if (match->phase == GamePhase::mainPhase && match->currentPlayer == selection()->humanPlayer) {
        // A fresh system over an empty tracker: the board asks what the rules
        // allow, not what this turn's uses have spent.
        const ActivatedAbilitySystem system;
        const auto abilities = ActivatedAbilitySystem::getActivatedAbilities(unit);
        // One usable ability is enough, so the loop stops at the first. A unit without abilities
        // falls through to false.
        for (std::size_t i = 0; i < abilities.size(); ++i)
            if (system.canUseAbility(unit, static_cast<std::int64_t>(i), *match, match->phase).canUse) return true;
    }
    return false;
}

bool MatchView::hasActivatedAbilities(const UnitOnBoard& unit) const {
    return ActivatedAbilitySystem(AbilityUsageTracker{}).hasActivatedAbilities(unit);
}

std::vector<ActivatedAbilityInfo> MatchView::activatedAbilities(const UnitOnBoard& unit) const {
    std::vector<ActivatedAbilityInfo> infos;
    const GameState* match = game();
    // Built over an empty tracker, so uses already made this turn do not show up in the answers.
    const ActivatedAbilitySystem system{AbilityUsageTracker{}};
    const std::vector<ActivatedAbility> abilities = ActivatedAbilitySystem::getActivatedAbilities(unit);
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        const ActivatedAbility& ability = abilities[i];
        ActivatedAbilityInfo info{ability.effect, ability.description, ability.costType, {}};
        // Without a match the abilities are still listed, with their availability left at its
        // default. The list keeps the order of the abilities, so its positions match the index
        // given to canUseAbility.
        if (match) {
            const AbilityCheckResult check =
                system.canUseAbility(unit, static_cast<std::int64_t>(i), *match, match->phase);
            info.availability = {check.canUse, check.reason};
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

bool MatchView::hasBattleAbility(const UnitOnBoard& unit) const { return BattleAbilitySystem::hasBattleAbility(unit); }

AbilityAvailability MatchView::battleAbilityAvailability(const UnitOnBoard& unit) const {
    const GameState* match = game();
    if (!match) return {};
    const BattleAbilityCheckResult check = BattleAbilitySystem::canUseBattleAbility(unit, *match);
    return {check.canUse, check.reason};
}

SetupSubPhase MatchView::setupSubPhase() const {
    // Before a match exists the answer is the champion step.
    if (!game()) return SetupSubPhase::placeChampion;
    return controller_->engine().setupSubPhase();
}

bool MatchView::isValidDeploymentPosition(Position cell) const {
    const GameState* match = game();
    if (!match) return false;
    // An occupied cell is refused whichever side is deploying, so this comes before the zone test.
    if (match->units.find(cell) != match->units.end()) return false;
    Player side = selection()->humanPlayer;
    // A pending summon without a cell decides whose zone counts: if the human is player 1 and
    // player 2 is summoning, player 2's zone is tested. Once the summon has its cell, the human's
    // zone applies again.
    const CardActivationPtr& activation = controller_->engine().activationManager().currentActivation;
    if (activation && activation->type == CardActivationType::summon && !activation->targetPosition)
        side = activation->player;
    return isInDeploymentZone(cell, side);
}

bool MatchView::isValidSetupPosition(Position cell) const {
    const GameState* match = game();
    // The lists of champion and castle cells are asked for only during setup; in other phases no
    // cell is valid.
    if (!match || match->phase != GamePhase::setup) return false;
    const GameManager& manager = controller_->engine();
    switch (manager.setupSubPhase()) {
        case SetupSubPhase::placeChampion: return holdsPosition(manager.getValidChampionPositions(), cell);
        case SetupSubPhase::placeCastle: return holdsPosition(manager.getValidCastlePositions(), cell);
        case SetupSubPhase::complete: return false;
    }
    return false;
}

std::int64_t MatchView::currentBattleIndex() const {
    // Without a match this is 0, so an index of 0 alone does not prove that a battle is running;
    // battleOrderSize is 0 then too.
    return game() ? controller_->engine().currentBattleIndex() : 0;
}

std::int64_t MatchView::battleOrderSize() const {
    return game() ? static_cast<std::int64_t>(controller_->engine().battleOrder().size()) : 0;
}

std::string MatchView::playerName(Player side) const {
    // Needs only the controller, so the engine is asked for the name even before a match exists.
    return controller_ ? controller_->engine().getPlayerName(side) : std::string();
}

std::optional<CardActivationDisplayInfo> MatchView::activationDisplayInfo(std::optional<Player> viewer) const {
    if (!game()) return std::nullopt;
    return controller_->engine().getActivationDisplayInfo(viewer);
}

}  // namespace veyra
