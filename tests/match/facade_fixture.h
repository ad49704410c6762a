#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "async/detach.h"
#include "async/run_task.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "match/game_manager.h"
#include "match_fixture.h"

namespace veyra::matchtest {

// A game manager over its own pacer and a frozen clock, with one match
// initialised: Alice (player 1, King) against Bob (player 2, Queen).
struct FacadeRig {
    LogCapture capture;
    Pacer pacer;
    FakeClock clock;
    IdGenerator ids{clock};
    GameManager gm;

    explicit FacadeRig(Pacer::Mode mode = Pacer::Mode::instant, int deck1 = 10, int deck2 = 10,
                       Player aiPlayer = Player::player2, bool debugMode = false)
        : pacer(mode), gm(GameManager::Options{.seed = 11}, pacer, ids) {
        start(deck1, deck2, aiPlayer, debugMode);
    }
    ~FacadeRig() {
        gm.turnManager().reset();
        drain();
    }

    void start(int deck1 = 10, int deck2 = 10, Player aiPlayer = Player::player2, bool debugMode = false) {
        gm.initializeGame(makeUnitCard("King", 30), makeDeck("a", deck1), "Alice", makeUnitCard("Queen", 30),
                          makeDeck("b", deck2), "Bob", aiPlayer, debugMode);
        gm.turnManager().isPlayerAI = [](Player) { return false; };
    }

    GameState& state() const { return *gm.gameState(); }
    UnitPtr add(const CardPtr& card, Player owner, Position cell, UnitCategory category = UnitCategory::unit) {
        auto unit = std::make_shared<UnitOnBoard>(card, card->name + "_" + std::to_string(state().units.size()),
                                                  owner, cell, UnitOptions{.category = category});
        state().units.insert_or_assign(cell, unit);
        return unit;
    }

    // Runs the battle phase alone (both sides are human) until `unit` acts.
    void makeCurrent(const UnitPtr& unit) { makeCurrentBattleUnit(gm.turnManager(), state(), unit); }
};

}  // namespace veyra::matchtest
