// One AI side turn of tactical scoring on busy mid-game boards: per unit the
// stance, the attack choice over the enemies in its range and the move choice
// over its reachable cells, then a summon cell and the card evaluator's
// answers for each card in hand. Beside it, in the same run, a baseline over
// the same candidate lists that takes the first target, the reachable cell
// nearest the enemy champion and the first free summon cell. Each side turn
// is timed on its own with a steady clock; p50 and p99 over 200 seeded boards
// are reported with their ratio to the baseline. The candidate lists (path
// finding) are built before timing, for both.
#include <benchmark/benchmark.h>

#include "../tests/match/scripted_agent.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_card_evaluator.h"
#include "ai/ai_controller.h"
#include "ai/ai_controller_factory.h"
#include "ai/ai_match_port.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "async/pacer.h"
#include "async/run_task.h"
#include "base/json.h"
#include "base/log.h"
#include "base/random_source.h"
#include "model/board/board_layout.h"
#include "model/board/path_finder.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {
namespace {

constexpr int kVariants = 200;

CardPtr makeCard(const std::string& id, const Json& stats, const Json& extra = Json::object()) {
    Json card = {{"id", id},           {"name", id},   {"type", "unit"},          {"karma", "neutral"},
                 {"cost", 3},          {"rarity", "rare"}, {"effects", Json::array()}, {"description", ""},
                 {"card_number", "B-002"}, {"stats", stats}};
    for (const auto& [key, value] : extra.items()) card[key] = value;
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

Json effect(const char* word) { return Json::array({{{"trigger", "on_play"}, {"effect", word}, {"description", ""}}}); }

// Melee and ranged kinds across the roles, two fighting by damage type; all
// see three cells, so the fog hides much of the board.
std::vector<CardPtr> unitKinds() {
    std::vector<CardPtr> kinds = {
        makeCard("raider", {{"hp", 8}, {"atk", 5}, {"def", 1}, {"move", 3}}),
        makeCard("warden", {{"hp", 12}, {"atk", 2}, {"def", 4}, {"move", 2}}),
        makeCard("archer", {{"hp", 6}, {"atk", 4}, {"def", 1}, {"move", 2}, {"attackRange", 3}}),
        makeCard("healer", {{"hp", 7}, {"atk", 3}, {"def", 3}, {"move", 2}, {"attackRange", 2}},
                 {{"effects", effect("heal_ally")}}),
        makeCard("rider", {{"hp", 9}, {"atk", 3}, {"def", 3}, {"move", 4}, {"speed", 5}}),
        makeCard("mage", {{"hp", 7}, {"fireAtk", 6}, {"slashAtk", 2}, {"magicDef", 2}, {"move", 2},
                          {"attackRange", 3}, {"basicAttackManifests", {"slash", "fire"}}}),
        makeCard("stunner", {{"hp", 9}, {"atk", 3}, {"def", 3}, {"move", 2}}, {{"effects", effect("stun_target")}}),
        makeCard("duelist", {{"hp", 8}, {"slashAtk", 4}, {"stabAtk", 5}, {"slashDef", 1}, {"move", 3},
                             {"basicAttackManifests", {"slash", "stab"}}}),
    };
    for (CardPtr& kind : kinds) {
        Json json = kind->toJson();
        json["stats"]["visionRange"] = 3;
        kind = std::make_shared<const CardModel>(CardModel::fromJson(json));
    }
    return kinds;
}

struct Variant {
    std::unique_ptr<GameState> game;
    std::vector<UnitPtr> aiUnits;
    std::vector<std::vector<UnitPtr>> targets;      // per AI unit: enemies in its attack range
    std::vector<std::vector<Position>> moveCells;  // per AI unit: reachable cells
    std::vector<Position> summonCells;
    CardPtr summonCard;
};

UnitPtr place(GameState& game, RandomSource& random, const CardPtr& card, Player owner, int index,
              UnitCategory category, std::int64_t rowLo, std::int64_t rowHi) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const Position cell(rowLo + random.nextInt(rowHi - rowLo + 1), random.nextInt(13));
        if (game.units.contains(cell) || game.getTile(cell)->type == TileType::blocked) continue;
        auto unit = std::make_shared<UnitOnBoard>(card, std::string(valueName(owner)) + "_" + std::to_string(index),
                                                  owner, cell, UnitOptions{category});
        if (game.getTile(cell)->causesWaterlogged()) unit->statuses.push_back(kStatusWaterlogged);
        game.units.insert_or_assign(cell, unit);
        return unit;
    }
    return nullptr;
}

Variant buildVariant(std::uint64_t seed, const std::vector<CardPtr>& kinds) {
    RandomSource random(seed);
    const CardPtr champion = makeCard("champion", {{"hp", 20}, {"atk", 4}, {"def", 2}, {"move", 2}});
    const CardPtr castle = makeCard("keep", {{"hp", 25}, {"is_castle", true}, {"is_structure", true}});
    std::vector<CardPtr> hand = {
        makeCard("h_raider", {{"hp", 8}, {"atk", 5}, {"def", 1}}, {{"ai_tags", {{"synergies", {"raider"}}}}}),
        makeCard("h_wall", {{"hp", 14}, {"atk", 1}, {"def", 5}}, {{"ai_tags", {{"combo_with", "warden"}}}}),
        makeCard("h_bolt", {{"hp", 0}}, {{"type", "spell"}, {"stats", nullptr}, {"effects", effect("deal_damage")},
                                         {"ai_tags", {{"conditions", {{"min_flow", 2}, {"enemy_king_hp_percent_below", 0.8}}}}}}),
        makeCard("h_mend", {{"hp", 0}}, {{"type", "spell"}, {"stats", nullptr}, {"effects", effect("heal")},
                                         {"is_major_arcana", true}}),
        makeCard("h_scout", {{"hp", 6}, {"atk", 3}, {"def", 2}, {"speed", 6}}, {{"rarity", "legendary"}}),
    };
    auto side = [&](Player p) {
        return std::make_shared<PlayerState>(p, "Bench", champion, castle, std::vector<CardPtr>{});
    };
    Variant v;
    v.game = std::make_unique<GameState>(side(Player::player1), side(Player::player2));
    GameState& game = *v.game;
    game.phase = GamePhase::battlePhase;
    game.player1->hand = hand;
    game.player1->flow = 4;

    for (Player owner : {Player::player1, Player::player2}) {
        const bool home1 = owner == Player::player1;
        PlayerState& ps = game.playerState(owner);
        ps.castleUnit = place(game, random, castle, owner, 90, UnitCategory::building, home1 ? 13 : 0, home1 ? 14 : 1);
        ps.championUnit = place(game, random, champion, owner, 91, UnitCategory::champion, home1 ? 10 : 2, home1 ? 12 : 4);
        for (int i = 0; i < 12; ++i) {
            const CardPtr& kind = kinds[static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(kinds.size())))];
            auto unit = place(game, random, kind, owner, i, UnitCategory::unit, home1 ? 5 : 1, home1 ? 12 : 9);
            if (unit && random.nextInt(4) == 0) unit->currentHp = 1 + random.nextInt(unit->currentHp);
        }
    }
    // Both sides look at an earlier board; then half of the enemy's pieces move
    // on and time passes, so part of what each side knows is fog memory.
    game.turnNumber = 6 + random.nextInt(6);
    game.calculateVision(Player::player1);
    game.calculateVision(Player::player2);
    for (const UnitPtr& unit : game.getPlayerUnits(Player::player2)) {
        if (unit->category != UnitCategory::unit || random.nextInt(2) != 0) continue;
        const Position to(random.nextInt(6), random.nextInt(13));
        if (game.units.contains(to)) continue;
        game.units.erase(unit->position);
        unit->position = to;
        game.units.insert_or_assign(to, unit);
    }
    game.turnNumber += 1 + random.nextInt(4);
    game.calculateVision(Player::player1);
    game.calculateVision(Player::player2);

    const Pathfinder paths(game);
    const auto enemies = game.getVisibleEnemyUnits(Player::player1);
    for (const UnitPtr& unit : game.getPlayerUnits(Player::player1)) {
        if (unit->category == UnitCategory::building) continue;
        v.aiUnits.push_back(unit);
        std::vector<UnitPtr> inRange;
        for (const UnitPtr& enemy : enemies)
            if (unit->position.attackDistanceTo(enemy->position) <= unit->attackRange) inRange.push_back(enemy);
        v.targets.push_back(std::move(inRange));
        std::vector<Position> cells = {unit->position};
        for (const auto& [cell, path] : paths.getReachablePositions(*unit)) cells.push_back(cell);
        v.moveCells.push_back(std::move(cells));
    }
    v.summonCells = AITactics::getValidSummonPositions(game, Player::player1);
    v.summonCard = hand.front();
    return v;
}

const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = [] {
        LogCapture quiet;
        const auto kinds = unitKinds();
        std::vector<Variant> out;
        for (int i = 0; i < kVariants; ++i) out.push_back(buildVariant(1000 + static_cast<std::uint64_t>(i), kinds));
        return out;
    }();
    return all;
}

// The AI's side turn; returns a count of decisions so nothing is optimised away.
std::int64_t scoredTurn(const Variant& v, const AIPersonality& personality) {
    const GameState& game = *v.game;
    std::int64_t decisions = 0;
    for (std::size_t i = 0; i < v.aiUnits.size(); ++i) {
        const UnitOnBoard& unit = *v.aiUnits[i];
        const StrategicStance stance = AITactics::isAllyFocusedSupport(*unit.card)
                                           ? StrategicStance::defensive
                                           : AITactics::evaluateStrategicStance(Player::player1, &personality, game);
        decisions += AITactics::chooseBestAttackWithManifest(unit, &personality, v.targets[i]).second != nullptr;
        decisions += AITactics::chooseBestMovePosition(Player::player1, &personality, v.moveCells[i], stance, game,
                                                       unit)
                         .has_value();
    }
    decisions += AITactics::chooseBestSummonPosition(Player::player1, *v.summonCard, &personality, v.summonCells, game)
                     .has_value();
    for (const CardPtr& card : game.player1->hand) {
        decisions += AICardEvaluator::getPriority(*card);
        decisions += static_cast<std::int64_t>(AICardEvaluator::getRole(*card));
        decisions += static_cast<std::int64_t>(AICardEvaluator::getCastTiming(*card));
        decisions += AICardEvaluator::checkConditions(*card, game, Player::player1);
        decisions += static_cast<std::int64_t>(AICardEvaluator::evaluateSynergiesForCard(*card, game, Player::player1));
    }
    return decisions;
}

// The plainest agent over the same lists.
std::int64_t baselineTurn(const Variant& v) {
    const GameState& game = *v.game;
    const UnitPtr& boss = game.player2->championUnit;
    std::int64_t decisions = 0;
    for (std::size_t i = 0; i < v.aiUnits.size(); ++i) {
        decisions += !v.targets[i].empty();
        const auto& cells = v.moveCells[i];
        auto nearest = std::min_element(cells.begin(), cells.end(), [&](const Position& a, const Position& b) {
            return a.distanceTo(boss->position) < b.distanceTo(boss->position);
        });
        decisions += nearest != cells.end();
    }
    decisions += !v.summonCells.empty();
    return decisions;
}

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

void BM_AISideTurnScoring(benchmark::State& state) {
    const auto& all = variants();
    const AIPersonality personality = AIPersonality::defaultPersonality();
    std::vector<double> scored, plain;
    LogCapture quiet;
    for (auto _ : state) {
        for (const Variant& v : all) {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(scoredTurn(v, personality));
            auto middle = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(baselineTurn(v));
            auto end = std::chrono::steady_clock::now();
            scored.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
            plain.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
            quiet.clear();
        }
    }
    const double p50 = percentile(scored, 0.5), p99 = percentile(scored, 0.99);
    const double b50 = percentile(plain, 0.5), b99 = percentile(plain, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["baseline_p50_ms"] = b50;
    state.counters["baseline_p99_ms"] = b99;
    state.counters["ratio_p50"] = p50 / b50;
    state.counters["ratio_p99"] = p99 / b99;
    std::size_t units = 0, cells = 0, targets = 0, fogged = 0;
    for (const Variant& v : all) {
        units += v.aiUnits.size();
        for (const auto& list : v.moveCells) cells += list.size();
        for (const auto& list : v.targets) targets += list.size();
        for (const auto& memory : v.game->getKnownEnemyUnitsForAI(Player::player1)) fogged += !memory.isVisible;
    }
    state.counters["attack_targets_per_turn"] = static_cast<double>(targets) / kVariants;
    state.counters["fogged_enemies_per_turn"] = static_cast<double>(fogged) / kVariants;
    state.counters["ai_units_per_turn"] = static_cast<double>(units) / kVariants;
    state.counters["move_cells_per_turn"] = static_cast<double>(cells) / kVariants;
}
BENCHMARK(BM_AISideTurnScoring)->Unit(benchmark::kMillisecond)->Iterations(3);


// ---- the whole side turn through the AI controller ----
//
// The controller plays player 1's main phase and then the battle step of each
// of its units over a board that answers the match's questions itself:
// reachable cells from the path finder, the visible enemies in range as
// targets, moves and plays applied at once, attacks that only mark the
// attacker. So the figures are the AI's own work at instant pacing (pauses
// cost no time), not the executors'. Boards are rebuilt outside the timing,
// since a turn changes them.

class BoardPort : public AIMatchPort {
public:
    explicit BoardPort(GameState& game) : game_(game) {}
    GameState& gameState() override { return game_; }
    LifetimeToken lifetimeToken() override { return lifetime_.token(); }
    std::vector<UnitPtr> getValidAttackTargets(const UnitPtr& unit) override {
        std::vector<UnitPtr> out;
        for (const UnitPtr& enemy : game_.getVisibleEnemyUnits(unit->owner))
            if (unit->position.attackDistanceTo(enemy->position) <= unit->attackRange) out.push_back(enemy);
        return out;
    }
    QCoro::Task<std::optional<std::string>> attackWithUnitAnimated(UnitPtr attacker, UnitPtr,
                                                                   std::optional<std::string>) override {
        attacker->hasAttacked = true;
        co_return std::nullopt;
    }
    std::vector<Position> getValidMovePositions(const UnitPtr& unit) override {
        std::vector<Position> cells;
        for (const auto& [cell, path] : Pathfinder(game_).getReachablePositions(*unit)) cells.push_back(cell);
        return cells;
    }
    std::optional<std::string> moveUnit(const UnitPtr& unit, const Position& to) override {
        game_.units.erase(unit->position);
        unit->position = to;
        game_.units.insert_or_assign(to, unit);
        unit->hasMoved = true;
        return std::nullopt;
    }
    std::optional<std::string> startActivation(const CardPtr& card, std::optional<Position> at,
                                               const UnitPtr&,
                                               const std::optional<std::vector<UnitPtr>>&) override {
        pending_ = card;
        at_ = at;
        return std::nullopt;
    }
    QCoro::Task<> waitForDisplayComplete(LifetimeToken) override { co_return; }
    std::optional<std::string> resolveActivation() override {
        PlayerState& side = game_.playerState(Player::player1);
        side.spendFlow(pending_->cost);
        side.hand.erase(std::find(side.hand.begin(), side.hand.end(), pending_));
        if (pending_->isUnit() && at_)
            game_.units.insert_or_assign(*at_, std::make_shared<UnitOnBoard>(pending_, "summon_" + at_->toString(),
                                                                             Player::player1, *at_));
        return std::nullopt;
    }
    std::vector<UnitPtr> getValidEquipTargets(const CardPtr&) override { return {}; }

private:
    GameState& game_;
    MatchLifetime lifetime_;
    CardPtr pending_;
    std::optional<Position> at_;
};

void BM_AISideTurnController(benchmark::State& state) {
    const auto kinds = unitKinds();
    const AIPersonalityPtr personality = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
    const Pacer pacer(Pacer::Mode::instant);
    std::vector<double> turns, plain;
    LogCapture quiet;
    for (auto _ : state) {
        for (int i = 0; i < kVariants; ++i) {
            Variant v = buildVariant(1000 + static_cast<std::uint64_t>(i), kinds);
            v.game->phase = GamePhase::mainPhase;
            v.game->player1->maxFlow = 10;
            auto start = std::chrono::steady_clock::now();
            {
                AIController ai(Player::player1, AIConfig::basic(), std::make_unique<BoardPort>(*v.game), personality,
                                AIControllerOptions{static_cast<std::uint64_t>(i), &pacer});
                runTask(ai.processTurn());
                for (const UnitPtr& unit : v.aiUnits) runTask(ai.processBattleUnit(unit));
            }
            auto middle = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(baselineTurn(v));
            auto end = std::chrono::steady_clock::now();
            turns.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
            plain.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
            quiet.clear();
        }
    }
    state.counters["p50_ms"] = percentile(turns, 0.5);
    state.counters["p99_ms"] = percentile(turns, 0.99);
    state.counters["baseline_p50_ms"] = percentile(plain, 0.5);
    state.counters["baseline_p99_ms"] = percentile(plain, 0.99);
}
BENCHMARK(BM_AISideTurnController)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- one side turn on a real match: the AI controller beside the scripted agent ----
//
// A match of the facade tests' cards with 4, 16 or 32 units a side placed at
// random, player 1 in its main phase with Flow and a hand. A side turn is the
// main phase and then the shared battle phase, in which player 1's units act
// (player 2's pass). The same board is built twice outside the timing: once
// for the AI controller, once for the facade tests' scripted agent. The three
// sizes show how the cost of a side turn grows with the board; each turn is
// timed by the thread's CPU time, p50 and p99 over 60 seeds.

struct LiveMatch {
    Pacer pacer{Pacer::Mode::instant};
    FakeClock clock;
    IdGenerator ids{clock};
    GameManager gm;

    LiveMatch(std::uint64_t seed, int unitsASide) : gm(GameManager::Options{.seed = seed}, pacer, ids) {
        const scripted::CardSet cards = scripted::scriptedCards();
        gm.initializeGame(cards.champion1, cards.deck, "North", cards.champion2, cards.deck, "South", Player::player2,
                          true);
        gm.registerTokenCards(cards.tokens);
        gm.endMulliganPhase();
        gm.placeKingDuringSetup();
        gm.placeCastleDuringSetup(scripted::kPlayer1CastleCell);
        GameState& state = *gm.gameState();
        RandomSource random(seed);
        std::vector<CardPtr> fighters;
        for (const CardPtr& card : cards.deck)
            if (card->isUnit() && !card->requiresTribute()) fighters.push_back(card);
        for (Player owner : {Player::player1, Player::player2}) {
            const bool home1 = owner == Player::player1;
            for (int i = 0, placed = 0; placed < unitsASide && i < 2000; ++i) {
                const Position cell(home1 ? 7 + random.nextInt(6) : 2 + random.nextInt(6), random.nextInt(15));
                const Tile* tile = state.getTile(cell);
                if (state.units.contains(cell) || !tile || tile->type == TileType::blocked) continue;
                const CardPtr& card =
                    fighters[static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(fighters.size())))];
                state.units.insert_or_assign(
                    cell, std::make_shared<UnitOnBoard>(card, std::string(valueName(owner)) + "_" + std::to_string(placed),
                                                        owner, cell));
                ++placed;
            }
        }
        state.phase = GamePhase::mainPhase;
        state.currentPlayer = Player::player1;
        state.player1->flow = 6;
        state.player1->maxFlow = 10;
        state.calculateVision(Player::player1);
        state.calculateVision(Player::player2);
    }

    // The main phase, then the battle phase with player 1's units acting.
    template <typename Main, typename Step>
    void sideTurn(Main&& main, Step&& step) {
        runTask(main());
        TurnManager& turns = gm.turnManager();
        turns.isPlayerAI = [](Player) { return true; };
        turns.isCurrentPlayerAI = [] { return true; };
        turns.onAIBattleUnit = [&step](UnitPtr unit) -> QCoro::Task<> {
            if (unit->owner == Player::player1) co_await step(unit);
        };
        gm.gameState()->phase = GamePhase::battlePhase;
        turns.initializeBattlePhase();
        runTask(turns.processBattlePhaseOnly());
        turns.onAIBattleUnit = nullptr;
    }
};

// The CPU time of this thread, in milliseconds: a side turn runs on one
// thread, and on a shared machine the wall clock counts other programs' time.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_AISideTurnOnMatch(benchmark::State& state) {
    constexpr int kMatches = 60;
    const int unitsASide = static_cast<int>(state.range(0));
    std::vector<double> aiTurns, scriptedTurns;
    LogCapture quiet;
    for (auto _ : state) {
        for (int i = 0; i < kMatches; ++i) {
            const auto seed = 500 + static_cast<std::uint64_t>(i);
            {
                LiveMatch match(seed, unitsASide);
                AIController ai(Player::player1, AIConfig::basic(), match.gm, nullptr,
                                AIControllerOptions{seed, &match.pacer});
                const double start = threadCpuMs();
                match.sideTurn([&] { return ai.processTurn(); }, [&](UnitPtr unit) { return ai.processBattleUnit(unit); });
                aiTurns.push_back(threadCpuMs() - start);
            }
            {
                LiveMatch match(seed, unitsASide);
                scripted::ScriptedAgent agent(match.gm);
                const double start = threadCpuMs();
                match.sideTurn([&] { return agent.mainPhase(); }, [&](UnitPtr unit) { return agent.battleUnit(unit); });
                scriptedTurns.push_back(threadCpuMs() - start);
            }
            quiet.clear();
        }
    }
    state.counters["ai_p50_ms"] = percentile(aiTurns, 0.5);
    state.counters["ai_p99_ms"] = percentile(aiTurns, 0.99);
    state.counters["scripted_p50_ms"] = percentile(scriptedTurns, 0.5);
    state.counters["scripted_p99_ms"] = percentile(scriptedTurns, 0.99);
}
BENCHMARK(BM_AISideTurnOnMatch)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace veyra
