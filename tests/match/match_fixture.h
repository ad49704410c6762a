#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/detach.h"
#include "async/pacer.h"
#include "chain/response_manager.h"
#include "match/turn_manager.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra::matchtest {

using namespace std::chrono_literals;

// A unit card with HP, attack and speed.
inline std::shared_ptr<CardModel> makeUnitCard(const std::string& name, std::int64_t hp = 10, std::int64_t atk = 0,
                                               std::int64_t speed = 0) {
    auto card = std::make_shared<CardModel>();
    card->id = "card_" + name;
    card->name = name;
    card->type = "unit";
    CardStats stats;
    stats.hp = hp;
    stats.atk = atk;
    stats.speed = speed;
    card->stats = stats;
    return card;
}

inline CardEffect makeEffect(const std::string& trigger, const std::string& effect,
                             const std::string& description = "") {
    CardEffect entry;
    entry.trigger = trigger;
    entry.effect = effect;
    entry.description = description;
    return entry;
}

inline std::vector<CardPtr> makeDeck(const std::string& prefix, int size) {
    std::vector<CardPtr> deck;
    for (int i = 0; i < size; ++i) deck.push_back(makeUnitCard(prefix + std::to_string(i)));
    return deck;
}

// Two sides named "P1" and "P2" with decks; units go straight into the map.
struct Match {
    std::shared_ptr<GameState> state;
    int counter = 0;

    explicit Match(int deckSize = 10) {
        auto champion = makeUnitCard("Champion", 30);
        auto p1 = std::make_shared<PlayerState>(Player::player1, "P1", champion, nullptr, makeDeck("a", deckSize));
        auto p2 = std::make_shared<PlayerState>(Player::player2, "P2", champion, nullptr, makeDeck("b", deckSize));
        state = std::make_shared<GameState>(p1, p2);
    }

    UnitPtr add(const std::string& name, Player owner, Position cell, std::int64_t hp = 10, std::int64_t speed = 0,
                std::int64_t atk = 0, UnitCategory category = UnitCategory::unit) {
        auto card = makeUnitCard(name, hp, atk, speed);
        return addWithCard(card, owner, cell, category);
    }
    UnitPtr addWithCard(const CardPtr& card, Player owner, Position cell,
                        UnitCategory category = UnitCategory::unit) {
        auto unit = std::make_shared<UnitOnBoard>(card, card->name + "_" + std::to_string(++counter), owner, cell,
                                                  UnitOptions{.category = category});
        state->units.insert_or_assign(cell, unit);
        return unit;
    }
    PlayerState& side(Player player) const { return state->playerState(player); }
};

// Lets the event loop run what waits resumed (posted resumptions chain).
inline void drain() {
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
}

// Starts the battle phase of `turns` alone, unless one already runs, and steps
// through the order until `unit` is the current battle unit (player 1's units
// act first by speed); then the battle phase is `unit`'s owner's in `state`.
inline void makeCurrentBattleUnit(TurnManager& turns, GameState& state, const UnitPtr& unit) {
    if (!turns.isProcessing()) {
        turns.initializeBattlePhase();
        detach(turns.processBattlePhaseOnly(), "test");
    }
    for (int i = 0; i < 20 && turns.currentBattleUnit() != unit; ++i) {
        drain();
        if (turns.currentBattleUnit() != unit && turns.waitingForBattleAction()) turns.completeBattleAction();
    }
    drain();
    ASSERT_EQ(turns.currentBattleUnit(), unit);
    state.currentPlayer = unit->owner;
    state.phase = GamePhase::battlePhase;
}

// A turn manager on a manual pacer that records its game-log lines and the
// phases it announces. Both sides are human unless a test sets the slots.
struct LoopHarness {
    Pacer pacer{Pacer::Mode::manual};
    ResponseManager responses;
    TurnManager turns{responses, pacer};
    Match match;
    std::vector<std::string> lines;
    std::vector<GamePhase> phases;

    explicit LoopHarness(int deckSize = 10) : match(deckSize) {
        turns.setGameState(match.state);
        turns.onLog = [this](const std::string& line) { lines.push_back(line); };
        turns.onPhaseChanged = [this](GamePhase phase) { phases.push_back(phase); };
    }
    GameState& state() const { return *match.state; }
    // Lets resumed work run first, so that its pauses fall inside the span.
    void advance(std::chrono::milliseconds span) {
        drain();
        pacer.advance(span);
        drain();
    }
    bool seen(GamePhase phase) const {
        for (GamePhase p : phases)
            if (p == phase) return true;
        return false;
    }
    bool logged(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // Ends human main phases until the loop has entered `phase`, letting the
    // 300 ms pre-combat pause pass each time (at most `limit` rounds).
    void endMainPhasesUntil(GamePhase phase, int limit = 4) {
        drain();
        for (int i = 0; i < limit && !seen(phase); ++i) {
            turns.endMainPhase();
            advance(300ms);
        }
    }
};

}  // namespace veyra::matchtest
