// A rule query the AI asks thousands of times a turn: can this unit use its
// battle ability, on a board of 20 units. With an empty sink no line is
// built; the capturing sink keeps every line, as a console would.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/match/game_state.h"
#include "rules/battle_ability_system.h"

namespace veyra {
namespace {

// Goes through the same JSON parser as real cards, so the effects reach the model in parsed form.
// Only the id, which doubles as the name, and the effects vary between cards.
std::shared_ptr<const CardModel> card(const std::string& id, const Json& effects) {
    Json json = {{"id", id}, {"name", id}, {"type", "unit"}, {"karma", "neutral"}, {"cost", 1},
                 {"rarity", "common"}, {"effects", effects}, {"description", ""}, {"card_number", "B-002"},
                 {"stats", {{"hp", 8}}}};
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

std::unique_ptr<GameState> twentyUnits() {
    auto side = [](Player p) {
        return std::make_shared<PlayerState>(p, "Bench", card("champion", Json::array()), nullptr,
                                             std::vector<std::shared_ptr<const CardModel>>{});
    };
    auto game = std::make_unique<GameState>(side(Player::player1), side(Player::player2));
    // A range of 20 exceeds the layout's whole spread of 3 rows and 8 columns, so distance should
    // rule out no ally.
    const auto healer = card("healer", Json::parse(R"([{"trigger": "battle_ability", "effect": "heal_target",
        "target": "target_ally", "value": {"range": 20, "heal_amount": 2}}])"));
    const auto plain = card("plain", Json::array());
    for (int i = 0; i < 20; ++i) {
        // Five units to a row, on every second column from 3 to 11, in rows 4 to 7: i = 7 lands on
        // (5, 7). No two share a cell, so no insert replaces an earlier unit.
        const Position cell(4 + i / 5, 3 + 2 * (i % 5));
        const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
        std::string id = "u";
        id += std::to_string(i);
        auto unit = std::make_shared<UnitOnBoard>(i == 0 ? healer : plain, id, owner, cell);
        game->units.insert_or_assign(cell, unit);
    }
    return game;
}

void BM_CanUseBattleAbility_EmptySink(benchmark::State& state) {
    auto game = twentyUnits();
    // Takes whichever unit the map yields first. The healer stands at (4, 3), the lowest row and
    // column, so it is the caster as long as iteration follows position order.
    const UnitOnBoard& caster = *game->units.begin()->second;
    for (auto _ : state) benchmark::DoNotOptimize(BattleAbilitySystem::canUseBattleAbility(caster, *game));
}
BENCHMARK(BM_CanUseBattleAbility_EmptySink);

void BM_CanUseBattleAbility_CapturingSink(benchmark::State& state) {
    auto game = twentyUnits();
    const UnitOnBoard& caster = *game->units.begin()->second;
    std::vector<std::string> lines;
    // Holds lines by reference, so the vector must outlive the sink.
    const LogSink sink = [&lines](const std::string& line) { lines.push_back(line); };
    std::size_t perQuery = 0;
    for (auto _ : state) {
        // Keeps one query's lines from piling onto the next; the vector's capacity stays, so later
        // rounds rarely regrow it.
        lines.clear();
        benchmark::DoNotOptimize(BattleAbilitySystem::canUseBattleAbility(caster, *game, sink));
        // Overwritten each round, so the counter reports the last query's lines, not a total.
        perQuery = lines.size();
    }
    state.counters["lines"] = static_cast<double>(perQuery);
}
BENCHMARK(BM_CanUseBattleAbility_CapturingSink);

}  // namespace
}  // namespace veyra
