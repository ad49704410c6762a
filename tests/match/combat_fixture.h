/*
 * Wires the combat and battle executors to a single match state, with the real turn manager,
 * chain, effects and rules behind them and counters in place of the outer callbacks. A test adds
 * units, makes one current, attacks, and then reads the state together with the captured lines,
 * hitsplats and counters. Both executors report into the same lines and counters, so the totals
 * cover the two together. On teardown the turn manager is reset and pending detached work is
 * drained while everything is still alive.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/detach.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "chain/chain_controller.h"
#include "feedback/game_animation_helper.h"
#include "feedback/hitsplat_controller.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "match/battle_action_executor.h"
#include "match/combat_executor.h"
#include "match_fixture.h"
#include "rules/berserk_system.h"
#include "rules/end_of_battle_phase_system.h"
#include "rules/on_death_system.h"
#include "rules/on_kill_system.h"

namespace veyra::matchtest {

// A card effect with a value.
inline CardEffect valueEffect(const std::string& trigger, const std::string& effect, Json value) {
    CardEffect entry = makeEffect(trigger, effect);
    entry.value = std::move(value);
    return entry;
}

// A unit card with atk/def and effects.
inline std::shared_ptr<CardModel> fighterCard(const std::string& name, std::int64_t hp, std::int64_t atk,
                                              std::int64_t def = 0, std::vector<CardEffect> effects = {}) {
    // The pointer stays non-const so that tests can still set speed, level or the hero flag before
    // placing the card. The effects replace the card's list as a whole.
    auto card = makeUnitCard(name, hp, atk);
    card->stats->def = def;
    card->effects = std::move(effects);
    return card;
}

// One match's combat pieces over a turn manager whose battle phase runs with
// both sides human, so every unit in turn waits as the current battle unit.
// Instant pacing; console lines are captured.
struct CombatRig {
    // Declared first so that it is built before and destroyed after everything that may log.
    LogCapture capture;
    Pacer pacer{Pacer::Mode::instant};
    FakeClock clock;
    // Members are built in declaration order and many take references to earlier ones, so a new
    // member belongs below everything it uses.
    IdGenerator ids{clock};
    ResponseManager responses;
    TurnManager turns{responses, pacer};
    Match match;
    ChainController chain{ids, clock};
    HitsplatController hitsplats{pacer, clock};
    VfxController vfx{VfxDatabase::instance(), pacer, clock};
    MatchLifetime ownLifetime;
    GameAnimationHelper animations{vfx, pacer, ownLifetime.token()};
    OnKillSystem onKill;
    OnDeathSystem onDeath;
    // A fixed seed makes runs repeatable. Berserk and end-of-battle share this source, so an extra
    // draw in one shifts the results of the other.
    RandomSource random{7};
    BerserkSystem berserk{random};
    EndOfBattlePhaseSystem endOfBattle{random};
    CombatExecutor combat{match.state, turns, chain, hitsplats, vfx, animations, onKill, onDeath, ids, pacer};
    BattleActionExecutor actions{match.state, turns, hitsplats, vfx, animations, berserk, endOfBattle, ids, pacer};
    std::vector<std::string> lines;
    int gameOverChecks = 0;
    int auraRecalcs = 0;
    std::vector<std::string> itemsLost;

    CombatRig() {
        turns.setGameState(match.state);
        turns.isPlayerAI = [](Player) { return false; };
        chain.gameState = match.state;
        // Both sides see all 225 cells, so no attack is refused because its target is out of
        // sight.
        for (Player player : {Player::player1, Player::player2}) {
            GameState::PositionSet cells;
            for (std::int64_t r = 0; r < 15; ++r)
                for (std::int64_t c = 0; c < 15; ++c) cells.insert(Position(r, c));
            match.state->visiblePositions.insert_or_assign(player, cells);
        }
        // This sink and the callbacks below capture the rig's address, so a rig must not be copied
        // or moved once built.
        auto sink = [this](const std::string& line) { lines.push_back(line); };
        combat.onLog = sink;
        combat.checkGameOver = [this] { ++gameOverChecks; };
        combat.recalculateAuras = [this] { ++auraRecalcs; };
        combat.handleEquippedItemsOnDeath = [this](const UnitPtr& unit) { itemsLost.push_back(unit->card->name); };
        actions.onLog = sink;
        actions.checkGameOver = [this] { ++gameOverChecks; };
        actions.recalculateAuras = [this] { ++auraRecalcs; };
        state().currentPlayer = Player::player1;
        // Attacks are refused in this phase until makeCurrent has brought the battle to the chosen
        // unit.
        state().phase = GamePhase::mainPhase;
    }
    ~CombatRig() {
        // Turns stop first, then leftover tasks run out; left undrained, they could resume on
        // destroyed members.
        turns.reset();
        drain();
    }

    GameState& state() const { return *match.state; }
    UnitPtr add(const CardPtr& card, Player owner, Position cell, UnitCategory category = UnitCategory::unit) {
        return match.addWithCard(card, owner, cell, category);
    }

    void makeCurrent(const UnitPtr& unit) { makeCurrentBattleUnit(turns, state(), unit); }

    std::optional<std::string> attackAnimated(const UnitPtr& attacker, const UnitPtr& defender) {
        // Runs the task to its end and returns the refusal text, or nullopt when the attack was
        // accepted.
        return runTask(combat.attackAnimated(attacker, defender));
    }

    // The live hitsplats as "<type> <amount> <unit id>".
    std::vector<std::string> splats() const {
        // Order follows the controller's own iteration, and tests compare the list exactly, as in
        // "damage 5 <id>" before "blocked 3 <id>".
        std::vector<std::string> out;
        for (const auto& [id, event] : hitsplats.activeHitsplats())
            out.push_back(std::string(valueName(event.type)) + " " + std::to_string(event.amount) + " " +
                          event.unitId);
        return out;
    }
    // Looks for a whole console line from the executors, while said looks in the game log; neither
    // matches part of a line.
    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool said(const std::string& message) const {
        const auto& log = state().gameLog;
        return std::find(log.begin(), log.end(), message) != log.end();
    }
    // How many times the card sits in deck, hand and scrap pile of its owner
    // and on the board.
    std::int64_t copiesOf(const CardPtr& card, Player owner) const {
        // Compares pointers, so an equal card built separately does not count. A card in hand
        // whose unit is still on the board gives 2. Sockets and equipment are not searched, and
        // the board is searched for both sides.
        const PlayerState& side = state().playerState(owner);
        std::int64_t n = 0;
        for (const auto* zone : {&side.deck, &side.hand, &side.graveyard})
            n += std::count(zone->begin(), zone->end(), card);
        for (const auto& [cell, unit] : state().units) n += unit->card == card ? 1 : 0;
        return n;
    }
};

}  // namespace veyra::matchtest
