// Reading a card-sized JSON object through the strict reader, against plain
// nlohmann access as the baseline in the same run; and the seedable random
// source against std::mt19937_64.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/random_source.h"

namespace {

const veyra::Json& cardJson() {
    static const veyra::Json card = veyra::parseJson(R"({
        "id": "the_tower", "name": "The Tower", "type": "unit", "cost": 4, "rarity": "rare",
        "description": "Falls on those who stand too close.", "art": "assets/images/cards/the_tower.png",
        "stats": {"hp": 12, "atk": 5, "def": 3, "move": 2, "vision": 3, "range": 1, "speed": 2.0,
                  "isHeroUnit": false, "isCastle": false},
        "tags": ["tarot", "major", "ruin"], "abilities": ["crush", "topple"],
        "damageType": "physical", "flowCost": 2, "maxCopies": 2, "collectible": true,
        "effects": [{"trigger": "on_kill", "action": "gain_atk", "value": 1},
                    {"trigger": "on_death", "action": "deal_damage", "value": 3}]
    })");
    return card;
}

struct Card {
    std::string id, name, type, rarity, description, art, damageType;
    std::int64_t cost = 0, hp = 0, atk = 0, def = 0, move = 0, vision = 0, range = 0, flowCost = 0, maxCopies = 0;
    double speed = 0;
    bool isHeroUnit = false, isCastle = false, collectible = false;
    std::vector<std::string> tags, abilities;
    std::vector<std::int64_t> effectValues;
};

Card readStrict(const veyra::Json& j) {
    veyra::JsonReader r(j);
    Card c;
    c.id = r.requireString("id");
    c.name = r.getString("name");
    c.type = r.getString("type");
    c.rarity = r.getString("rarity");
    c.description = r.getString("description");
    c.art = r.getString("art");
    c.damageType = r.getString("damageType");
    c.cost = r.getInt("cost");
    c.flowCost = r.getInt("flowCost");
    c.maxCopies = r.getIntegerOnly("maxCopies");
    c.collectible = r.getBool("collectible");
    if (auto s = r.child("stats")) {
        c.hp = s->getInt("hp");
        c.atk = s->getInt("atk");
        c.def = s->getInt("def");
        c.move = s->getInt("move");
        c.vision = s->getInt("vision");
        c.range = s->getInt("range");
        c.speed = s->getDouble("speed");
        c.isHeroUnit = s->getBool("isHeroUnit");
        c.isCastle = s->getBool("isCastle");
    }
    c.tags = r.getStringList("tags");
    c.abilities = r.getStringList("abilities");
    c.effectValues = r.getObjectList("effects", [](const veyra::JsonReader& e) { return e.getInt("value"); });
    return c;
}

// The baseline: nlohmann's own lenient access, no kind checks or key paths.
Card readRaw(const veyra::Json& j) {
    Card c;
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.type = j.value("type", "");
    c.rarity = j.value("rarity", "");
    c.description = j.value("description", "");
    c.art = j.value("art", "");
    c.damageType = j.value("damageType", "");
    c.cost = j.value("cost", std::int64_t{0});
    c.flowCost = j.value("flowCost", std::int64_t{0});
    c.maxCopies = j.value("maxCopies", std::int64_t{0});
    c.collectible = j.value("collectible", false);
    const auto& s = j.at("stats");
    c.hp = s.value("hp", std::int64_t{0});
    c.atk = s.value("atk", std::int64_t{0});
    c.def = s.value("def", std::int64_t{0});
    c.move = s.value("move", std::int64_t{0});
    c.vision = s.value("vision", std::int64_t{0});
    c.range = s.value("range", std::int64_t{0});
    c.speed = s.value("speed", 0.0);
    c.isHeroUnit = s.value("isHeroUnit", false);
    c.isCastle = s.value("isCastle", false);
    c.tags = j.value("tags", std::vector<std::string>{});
    c.abilities = j.value("abilities", std::vector<std::string>{});
    for (const auto& e : j.at("effects")) c.effectValues.push_back(e.value("value", std::int64_t{0}));
    return c;
}

void BM_CardRead_RawNlohmannBaseline(benchmark::State& state) {
    const auto& j = cardJson();
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(j));
}
BENCHMARK(BM_CardRead_RawNlohmannBaseline);

void BM_CardRead_JsonReader(benchmark::State& state) {
    const auto& j = cardJson();
    for (auto _ : state) benchmark::DoNotOptimize(readStrict(j));
}
BENCHMARK(BM_CardRead_JsonReader);

void BM_Random_Mt19937Baseline(benchmark::State& state) {
    std::mt19937_64 engine(42);
    std::uniform_int_distribution<std::int64_t> dist(0, 224);
    for (auto _ : state) benchmark::DoNotOptimize(dist(engine));
}
BENCHMARK(BM_Random_Mt19937Baseline);

void BM_Random_RandomSourceNextInt(benchmark::State& state) {
    veyra::RandomSource random(42);
    for (auto _ : state) benchmark::DoNotOptimize(random.nextInt(225));
}
BENCHMARK(BM_Random_RandomSourceNextInt);

}  // namespace
