// One declared attack through the chain controller on a crowded board: 20
// units a side, each with triggered and fast effects, and all ten socket slots
// holding ready triggers. Every event re-parses every unit's card and prints
// the full socket report, which is the cost a headless match pays per attack.
// The baseline, in the same run, is the same board without effects or
// sockets, where the hook finds nothing and returns at once. The log is
// captured quietly and emptied every iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "chain/chain_controller.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {
namespace {

CardPtr chainBenchCard(const std::string& name, bool withEffects, bool socket) {
    auto card = std::make_shared<CardModel>();
    card->id = "bench_" + name;
    card->name = name;
    card->type = socket ? "socket" : "unit";
    card->karma = "neutral";
    if (!socket) {
        CardStats stats;
        stats.hp = 10;
        card->stats = stats;
    } else {
        card->socketConfig = VeyraSocketConfig{};
    }
    if (withEffects) {
        // Sockets wait for summons, so an attack reports them without spending them.
        const std::vector<std::pair<const char*, const char*>> entries =
            socket ? std::vector<std::pair<const char*, const char*>>{{"when_opponent_summons", "draw_cards"}}
                   : std::vector<std::pair<const char*, const char*>>{
                         {"when_attacked", "draw_cards"}, {"on_attack", "draw_cards"}, {"quick_guard", "heal_target"}};
        for (const auto& [trigger, keyword] : entries) {
            CardEffect effect;
            effect.trigger = trigger;
            effect.effect = keyword;
            card->effects.push_back(effect);
        }
    }
    return card;
}

struct ChainBenchBoard {
    std::shared_ptr<GameState> state;
    FakeClock clock;
    IdGenerator ids{clock};
    ChainController controller{ids, clock};
    UnitPtr attacker;
    UnitPtr defender;

    explicit ChainBenchBoard(bool withEffects) {
        auto side = [](Player p) {
            return std::make_shared<PlayerState>(p, "Bench", chainBenchCard("Champion", false, false), nullptr,
                                                 std::vector<CardPtr>{});
        };
        state = std::make_shared<GameState>(side(Player::player1), side(Player::player2));
        auto unitCard = chainBenchCard("Soldier", withEffects, false);
        for (Player owner : {Player::player1, Player::player2}) {
            GameState::PositionSet all;
            for (std::int64_t r = 0; r < 15; ++r)
                for (std::int64_t c = 0; c < 15; ++c) all.insert(Position(r, c));
            state->visiblePositions.insert_or_assign(owner, all);
            const std::int64_t firstRow = owner == Player::player1 ? 10 : 1;
            for (int i = 0; i < 20; ++i) {
                Position cell(firstRow + i / 5, 3 + i % 5);
                auto unit = std::make_shared<UnitOnBoard>(
                    unitCard, std::string(valueName(owner)) + "_u" + std::to_string(i), owner, cell);
                state->units.insert_or_assign(cell, unit);
            }
            if (!withEffects) continue;
            PlayerState& ps = state->playerState(owner);
            for (std::int64_t slot = 0; slot < PlayerState::kSocketSlotCount; ++slot) {
                auto socket = std::make_shared<SocketedCard>(
                    std::string(valueName(owner)) + "_s" + std::to_string(slot),
                    chainBenchCard("Trap " + std::to_string(slot), true, true), owner, slot, 1, false);
                socket->isInCooldown = false;
                ps.socketSlots[static_cast<std::size_t>(slot)] = socket;
            }
        }
        attacker = state->units.find(Position(10, 3))->second;
        defender = state->units.find(Position(4, 7))->second;
        controller.gameState = state;
    }
};

void runAttacks(benchmark::State& bench, bool withEffects) {
    ChainBenchBoard board(withEffects);
    LogCapture capture(true);
    // Both boards give the same answer; only the work behind it differs.
    if (board.controller.onAttackDeclared(board.attacker, board.defender))
        throw std::logic_error("the bench attack must not be prevented");
    const std::size_t linesPerAttack = capture.lines().size();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(board.controller.onAttackDeclared(board.attacker, board.defender));
        capture.clear();
    }
    bench.counters["log_lines"] = static_cast<double>(linesPerAttack);
}

void BM_AttackDeclaredWithEffectsAndSockets(benchmark::State& bench) { runAttacks(bench, true); }
BENCHMARK(BM_AttackDeclaredWithEffectsAndSockets);

void BM_AttackDeclaredBaselineEmptyBoard(benchmark::State& bench) { runAttacks(bench, false); }
BENCHMARK(BM_AttackDeclaredBaselineEmptyBoard);

}  // namespace
}  // namespace veyra
