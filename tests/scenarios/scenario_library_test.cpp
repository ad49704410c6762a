/*
 * Pins the contents of the scenario library: which scenarios exist, in what order, and with which
 * phase, turn, AI settings, sockets, units and tags. Most of it is checked by rule, with a default
 * for the table and short lists of exceptions, and a few set-ups are then compared in full. The
 * lists, the tag totals and the passOnly count describe the same 59 scenarios, so adding or
 * changing one usually means updating several of them together. Helpers look up a scenario by id,
 * name the preset behind its AI settings and flatten its units into comparable rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "scenarios/scenario_library.h"
#include "scenarios/scenario_tags.h"

namespace veyra {

// Failure messages show tag names instead of numbers.
void PrintTo(ScenarioTag tag, std::ostream* os) {
    // Indexed by the tag's numeric value, so the names must follow the enumerator order, with one
    // name for each tag. The function stays outside the unnamed namespace because GoogleTest finds
    // it by argument-dependent lookup in the namespace of ScenarioTag.
    static const char* const kNames[] = {"battlePhase", "mainPhase", "aiActive", "scriptedAI",
                                         "hasItems",    "hasSockets", "hasUnits", "sandbox"};
    *os << kNames[static_cast<int>(tag)];
}

namespace {

// Throws instead of returning null, so a mistyped id fails the test with its name in the message.
// The reference stays usable because the library hands out the same objects on each call.
const ScenarioDefinition& scenarioById(const std::string& id) {
    for (const auto& scenario : ScenarioLibrary::scenarios())
        if (scenario->id == id) return *scenario;
    throw std::out_of_range("no scenario " + id);
}

// Which preset made the settings: passOnly by identity, the others by what
// they write.
std::string presetOf(const ScenarioAISettingsPtr& settings) {
    // Null has to be ruled out first, since the comparisons further down read through the pointer.
    if (!settings) return "none";
    // Compares pointers, so a scenario must use the shared passOnly object itself; separate
    // settings with equal contents do not count as passOnly here.
    if (settings == ScenarioAISettings::passOnly()) return "passOnly";
    // scriptedP2 is rebuilt from the settings' own actions, so it matches whatever the script
    // contains and only the remaining fields decide. For scripted_ai_basic the candidate is made
    // with the same three actions and its JSON comes out equal.
    const std::vector<std::pair<std::string, ScenarioAISettingsPtr>> presets = {
        {"withPersonality", ScenarioAISettings::withPersonality()},
        {"focusLowHp", ScenarioAISettings::focusLowHp()},
        {"attackPlayerChampion", ScenarioAISettings::attackPlayerChampion()},
        {"attackAdjacent", ScenarioAISettings::attackAdjacent()},
        {"scriptedP2", ScenarioAISettings::scriptedP2(settings->player2Actions)},
    };
    // The first equal preset wins, and settings that match none are reported as "other", which no
    // row expects.
    for (const auto& [name, preset] : presets)
        if (settings->toJson() == preset->toJson()) return name;
    return "other";
}

TEST(ScenarioLibraryTest, ListsEveryScenarioOnceAsTheSameObjects) {
    const auto& scenarios = ScenarioLibrary::scenarios();
    ASSERT_EQ(scenarios.size(), 59u);
    EXPECT_EQ(scenarios.front()->id, "battle_ability_heal_target_basic");
    EXPECT_EQ(scenarios.back()->id, "passive_ai_test");
    // Ids have to be unique because scenarioById stops at the first match and would hide a second
    // one.
    std::set<std::string> ids;
    std::set<std::string> names;
    for (const auto& scenario : scenarios) {
        EXPECT_TRUE(ids.insert(scenario->id).second) << scenario->id;
        EXPECT_TRUE(names.insert(scenario->name).second) << scenario->name;
    }
    const auto& again = ScenarioLibrary::scenarios();
    // Compares addresses, not contents: a second call must return the same vector, and the entry
    // at index 20 must be the same object.
    EXPECT_EQ(&again, &scenarios);
    EXPECT_EQ(again[20].get(), scenarios[20].get());
}

TEST(ScenarioLibraryTest, CategoriesInOrderOfFirstAppearance) {
    const std::vector<std::string> expected = {
        "Battle Abilities", "Tribute Summon", "Multi-Attack", "Item System",   "Sun Knight's Blade", "Moonlit Ward Plate",
        "Spells - White",   "Spells - Black", "Shield System", "Veyra Sockets", "Scripted AI"};
    EXPECT_EQ(ScenarioLibrary::categories(), expected);
    // Asked twice on purpose: a second call must neither add to the list nor reorder it.
    EXPECT_EQ(ScenarioLibrary::categories(), expected);
}

// The tables below hold exceptions. A scenario found in none of them is expected to start in the
// battle phase on turn 1, with the AI disabled, the sandbox on, the passOnly preset and no
// sockets.
TEST(ScenarioLibraryTest, EveryRowFollowsTheWholeTableRules) {
    // The counts add up to 59, the size of the library.
    const std::map<std::string, int> categoryCounts = {
        {"Battle Abilities", 4}, {"Tribute Summon", 4},     {"Multi-Attack", 8},   {"Item System", 10},
        {"Sun Knight's Blade", 4}, {"Moonlit Ward Plate", 3}, {"Spells - White", 4}, {"Spells - Black", 3},
        {"Shield System", 3},    {"Veyra Sockets", 10},     {"Scripted AI", 6}};
    // These 14 ids, together with the 11 scenarios of the three categories below, make the 25 that
    // the tag test expects under mainPhase. The other 34 start in the battle phase.
    const std::set<std::string> mainPhase = {
        "item_equip_basic",        "item_use_consumable",     "item_unequip",          "item_slot_types",
        "item_multiple_targets",   "possessed_item_blocking", "health_potion_test",    "sunblade_equip_stats",
        "sunblade_sun_phase_test", "sunblade_moon_phase_test", "moonplate_phase_transition", "sunblade_vs_moonplate",
        "shield_protection_blessing", "shield_stacking_bonuses"};
    const std::set<std::string> mainPhaseCategories = {"Tribute Summon", "Spells - White", "Spells - Black"};
    // Turns 1 to 3 of each six are sun turns, so turn 3 is the last one before the moon and turn 4
    // the first moon turn. Tribute Summon is not listed because its whole category starts on turn
    // 2.
    const std::map<std::string, std::int64_t> turns = {
        {"moonplate_phase_transition", 3}, {"sunblade_vs_moonplate", 3},
        {"sunblade_moon_phase_test", 4},   {"moonplate_moon_phase", 4}};
    // personality_override is missing here although it carries the aiActive tag: its AI comes from
    // its settings, and its aiEnabled flag is false.
    const std::set<std::string> aiEnabled = {"multi_attack_ai", "item_on_death"};
    const std::set<std::string> itemCategories = {"Item System", "Sun Knight's Blade", "Moonlit Ward Plate"};
    const std::set<std::string> withoutUnits = {"item_unequip", "item_slot_types"};
    // Consulted only outside Multi-Attack and Item System, where having no settings is the rule.
    // The two "none" rows are the only other scenarios without settings.
    const std::map<std::string, std::string> presets = {
        {"sunblade_equip_stats", "none"},
        {"sunblade_attack_vfx", "none"},
        {"socket_soul_shield_non_champion", "attackAdjacent"},
        {"socket_holy_barrier_basic", "attackAdjacent"},
        {"socket_holy_barrier_oneshot", "attackAdjacent"},
        {"socket_holy_barrier_multiple", "attackAdjacent"},
        {"socket_combo_barrier_banner", "attackAdjacent"},
        {"socket_combo_all_three", "attackAdjacent"},
        {"scripted_ai_dynamic_adjacent", "attackAdjacent"},
        {"socket_soul_shield_test", "attackPlayerChampion"},
        {"socket_combo_banner_shield", "attackPlayerChampion"},
        {"scripted_ai_dynamic_champion", "attackPlayerChampion"},
        {"scripted_ai_basic", "scriptedP2"},
        {"scripted_ai_dynamic_low_hp", "focusLowHp"},
        {"personality_override", "withPersonality"}};
    const std::map<std::string, std::size_t> sockets = {
        {"socket_soul_shield_test", 1},     {"socket_soul_shield_non_champion", 1}, {"socket_holy_barrier_basic", 1},
        {"socket_holy_barrier_oneshot", 1}, {"socket_holy_barrier_multiple", 2},    {"socket_battle_banner_passive", 1},
        {"socket_battle_banner_ignition", 1}, {"socket_combo_banner_shield", 2},    {"socket_combo_barrier_banner", 2},
        {"socket_combo_all_three", 3}};

    std::map<std::string, int> seenCategories;
    int passOnlyCount = 0;
    for (const auto& s : ScenarioLibrary::scenarios()) {
        SCOPED_TRACE(s->id);
        // Counted from the scenarios themselves, so an unknown category adds a key and makes the
        // final map comparison fail.
        ++seenCategories[s->category];
        const bool main = mainPhase.contains(s->id) || mainPhaseCategories.contains(s->category);
        EXPECT_EQ(s->startPhase, main ? GamePhase::mainPhase : GamePhase::battlePhase);
        const std::int64_t turn =
            s->category == "Tribute Summon" ? 2 : (turns.contains(s->id) ? turns.at(s->id) : 1);
        EXPECT_EQ(s->turnNumber, turn);
        EXPECT_EQ(s->aiEnabled, aiEnabled.contains(s->id));
        // Not in the sandbox are the 8 Multi-Attack scenarios, personality_override and 8 of the
        // 10 in Item System. That makes 17 and leaves the 42 sandbox tags counted in the tag test.
        const bool notSandbox = s->category == "Multi-Attack" || s->id == "personality_override" ||
                                (s->category == "Item System" && s->id != "shadow_blade_stacking" &&
                                 s->id != "possessed_item_blocking");
        EXPECT_EQ(s->sandbox, !notSandbox);
        const std::string preset =
            (s->category == "Multi-Attack" || s->category == "Item System")
                ? "none"
                : (presets.contains(s->id) ? presets.at(s->id) : "passOnly");
        EXPECT_EQ(presetOf(s->aiSettings), preset);
        // Adds one when the expected preset is passOnly, as the comparison converts to 0 or 1.
        passOnlyCount += preset == "passOnly";
        EXPECT_EQ(s->socketCards.size(), sockets.contains(s->id) ? sockets.at(s->id) : 0u);
        const auto tags = getScenarioTags(*s);
        const bool hasItems = std::find(tags.begin(), tags.end(), ScenarioTag::hasItems) != tags.end();
        // The tag goes with the category, not with equipped items: item_slot_types has no units at
        // all and is still tagged.
        EXPECT_EQ(hasItems, itemCategories.contains(s->category));
        EXPECT_EQ(s->units.empty(), withoutUnits.contains(s->id));
        EXPECT_TRUE(s->player2Hand.empty());
    }
    EXPECT_EQ(seenCategories, categoryCounts);
    // Follows from the tables: 59 scenarios less the 18 of Multi-Attack and Item System, less the
    // 15 rows of presets, leaves 26.
    EXPECT_EQ(passOnlyCount, 26);
}

TEST(ScenarioLibraryTest, TagTotalsAndSamples) {
    using G = ScenarioTag;
    std::map<ScenarioTag, int> totals;
    for (const auto& s : ScenarioLibrary::scenarios())
        for (ScenarioTag tag : getScenarioTags(*s)) ++totals[tag];
    // Each total can be worked out from the rules above. hasUnits is 59 less the two scenarios
    // without units. scriptedAI is the 39 scenarios with settings less personality_override, which
    // counts as aiActive instead.
    const std::map<ScenarioTag, int> expected = {{G::hasUnits, 57},   {G::sandbox, 42},   {G::scriptedAI, 38},
                                                 {G::battlePhase, 34}, {G::mainPhase, 25}, {G::hasItems, 17},
                                                 {G::hasSockets, 10},  {G::aiActive, 3}};
    EXPECT_EQ(totals, expected);

    // Order matters, because the vectors are compared element by element: the phase comes first,
    // then the AI tag, items, sockets, units and sandbox.
    const std::vector<std::pair<std::string, std::vector<ScenarioTag>>> samples = {
        {"battle_ability_heal_target_basic", {G::battlePhase, G::scriptedAI, G::hasUnits, G::sandbox}},
        {"shadow_blade_stacking", {G::battlePhase, G::hasItems, G::hasUnits, G::sandbox}},
        {"multi_attack_ai", {G::battlePhase, G::aiActive, G::hasUnits}},
        {"item_on_death", {G::battlePhase, G::aiActive, G::hasItems, G::hasUnits}},
        {"personality_override", {G::battlePhase, G::aiActive, G::hasUnits}},
        {"item_slot_types", {G::mainPhase, G::hasItems}},
        {"moonplate_moon_phase", {G::battlePhase, G::scriptedAI, G::hasItems, G::hasUnits, G::sandbox}},
        {"socket_combo_all_three", {G::battlePhase, G::scriptedAI, G::hasSockets, G::hasUnits, G::sandbox}},
    };
    for (const auto& [id, tags] : samples) {
        SCOPED_TRACE(id);
        EXPECT_EQ(getScenarioTags(scenarioById(id)), tags);
    }
}

// Units as (row, col, card, owner, HP or -1, items) for compact comparison.
struct UnitRow {
    std::int64_t row;
    std::int64_t col;
    std::string cardId;
    Player owner;
    std::int64_t hp;
    std::vector<std::string> items;
    // The defaulted comparison covers all fields, so whole lists of rows can be compared at once,
    // including the order of a unit's items.
    friend bool operator==(const UnitRow&, const UnitRow&) = default;
};

// A missing HP override becomes -1, which keeps it distinct from an override of 0. Rows stay in
// the order of the definition.
std::vector<UnitRow> unitRowsOf(const ScenarioDefinition& s) {
    std::vector<UnitRow> rows;
    for (const auto& u : s.units)
        rows.push_back({u.position.row, u.position.col, u.cardId, u.owner, u.hpOverride.value_or(-1), u.equippedItems});
    return rows;
}

TEST(ScenarioLibraryTest, TranscribedSetUps) {
    // Short names keep the unit rows below readable as a table.
    constexpr Player P1 = Player::player1;
    constexpr Player P2 = Player::player2;

    const auto& combo = scenarioById("socket_combo_all_three");
    EXPECT_EQ(combo.name, "Socket Combo: All 3 Sockets");
    EXPECT_EQ(combo.category, "Veyra Sockets");
    EXPECT_EQ(combo.description,
              "Tests all 3 white sockets working together.\n"
              "• Battle Banner: +1 ATK to all (continuous)\n"
              "• Soul Shield: Protect champion (trigger)\n"
              "• Holy Barrier: Negate one attack (trigger)\n"
              "• Maximum protection + offense combo!");
    EXPECT_EQ(combo.startPhase, GamePhase::battlePhase);
    EXPECT_EQ(combo.turnNumber, 1);
    EXPECT_EQ(combo.player1Flow, 20);
    EXPECT_EQ(combo.player2Flow, 15);
    EXPECT_TRUE(combo.player1Hand.empty());
    // The Queen and the unit stand in front of their wall cells (11, 6) and (11, 8).
    EXPECT_EQ(unitRowsOf(combo), (std::vector<UnitRow>{{10, 6, "hero_queen_hearts", P1, -1, {}},
                                                       {10, 8, "unit_white_001", P1, -1, {}},
                                                       {9, 7, "hero_king_clubs", P2, -1, {}},
                                                       {8, 7, "unit_black_021", P2, -1, {}},
                                                       {8, 6, "unit_black_022", P2, -1, {}}}));
    EXPECT_EQ(combo.socketCards.size(), 3u);

    // Five of these six units test HP handling by row: 3, 5, 4 and 5 are explicit overrides, and
    // -1 marks a unit left at the HP of its card.
    EXPECT_EQ(unitRowsOf(scenarioById("battle_ability_heal_target_basic")),
              (std::vector<UnitRow>{{10, 7, "unit_white_014", P1, -1, {}},
                                    {10, 6, "unit_white_001", P1, 3, {}},
                                    {10, 5, "unit_white_002", P1, 5, {}},
                                    {10, 4, "unit_white_003", P1, 4, {}},
                                    {9, 7, "unit_white_004", P1, -1, {}},
                                    {8, 7, "unit_black_001", P2, 5, {}}}));
    EXPECT_EQ(unitRowsOf(scenarioById("tribute_summon_demon_overlord")),
              (std::vector<UnitRow>{{11, 7, "unit_white_001", P1, -1, {}},
                                    {12, 8, "unit_white_002", P1, -1, {}},
                                    {12, 7, "unit_white_003", P1, -1, {}},
                                    {12, 6, "unit_white_004", P1, -1, {}},
                                    {5, 7, "unit_black_021", P2, -1, {}}}));
    EXPECT_EQ(unitRowsOf(scenarioById("socket_battle_banner_ignition"))[1],
              (UnitRow{10, 6, "unit_white_001", P1, -1, {}}));

    const auto& onDeath = scenarioById("item_on_death");
    EXPECT_EQ(onDeath.player1Flow, 5);
    EXPECT_EQ(onDeath.player2Flow, 10);
    // Item order is part of the comparison: the sword has to be listed before the potion.
    EXPECT_EQ(unitRowsOf(onDeath),
              (std::vector<UnitRow>{{5, 7, "hero_jack_diamonds", P1, 3, {"item_sword_of_dawn", "item_health_potion"}},
                                    {4, 7, "hero_king_clubs", P2, -1, {}}}));

    const auto& scripted = scenarioById("scripted_ai_basic");
    // Both assertions guard the lines after them: the settings must exist before their actions are
    // read, and there must be three actions before indexing up to 2.
    ASSERT_NE(scripted.aiSettings, nullptr);
    ASSERT_EQ(scripted.aiSettings->player2Actions.size(), 3u);
    // Actions are compared through their JSON form, and by position: the unit moves to (8, 7),
    // then attacks (9, 7), then passes.
    EXPECT_EQ(scripted.aiSettings->player2Actions[0].toJson(), ScenarioAction::move({8, 7}).toJson());
    EXPECT_EQ(scripted.aiSettings->player2Actions[1].toJson(), ScenarioAction::attack({9, 7}).toJson());
    EXPECT_EQ(scripted.aiSettings->player2Actions[2].toJson(), ScenarioAction::pass().toJson());
}

}  // namespace
}  // namespace veyra
