/*
 * Runs ScenarioFilter over the real scenario library and compares the ids that pass, then the
 * sections groupScenarios makes of them. Small builders create a filter from tags and a category
 * or from a search text, and two flatteners turn the results into plain strings for comparison.
 * Results keep the library's order, while sections come out in reverse order of first appearance.
 * The expected lists and the total of 59 therefore have to change along with the library.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/scenario_filter.h"
#include "scenarios/scenario_library.h"

namespace veyra {
namespace {

// Keeps the order of the input, so comparing the result checks the order as well as the selection.
std::vector<std::string> filterIdsOf(const std::vector<ScenarioPtr>& scenarios) {
    std::vector<std::string> out;
    for (const auto& scenario : scenarios) out.push_back(scenario->id);
    return out;
}

std::vector<std::string> filterSectionNames(const std::vector<ScenarioSection>& sections) {
    std::vector<std::string> out;
    for (const auto& section : sections) out.push_back(section.category);
    return out;
}

// Leaving out the category keeps selectedCategory unset, so that only the tags restrict the
// result.
ScenarioFilter withTags(std::initializer_list<ScenarioTag> tags, std::optional<std::string> category = {}) {
    ScenarioFilter filter;
    for (const ScenarioTag tag : tags) filter.selectedTags.insert(tag);
    filter.selectedCategory = std::move(category);
    return filter;
}

ScenarioFilter searching(std::string query) {
    ScenarioFilter filter;
    filter.searchQuery = std::move(query);
    return filter;
}

TEST(ScenarioFilterTest, TheLibraryThroughSearchesTagsAndCategories) {
    struct Case {
        const char* what;
        ScenarioFilter filter;
        std::vector<std::string> ids;       // empty: every scenario passes
        std::vector<std::string> sections;
    };
    // Listed in library order: three battle abilities, two item scenarios, two white spells. The
    // sections below name the same three groups from last to first.
    const std::vector<std::string> heal = {"battle_ability_heal_target_basic", "battle_ability_heal_target_no_flow",
                                           "battle_ability_heal_target_out_of_range", "item_use_consumable",
                                           "health_potion_test", "spell_mass_heal_test", "spell_holy_light_test"};
    const std::vector<std::string> healSections = {"Spells - White", "Item System", "Battle Abilities"};
    // Selected tags must all be present, and a category narrows the result further. Item System
    // has ten scenarios, for example, but only two of them also carry the sandbox tag.
    const std::vector<Case> cases = {
        {"a word, lower case", searching("heal"), heal, healSections},
        {"the same word in capitals", searching("HEAL"), heal, healSections},
        {"a word only one description holds", searching("chariot"), {"personality_override"}, {"Scripted AI"}},
        {"one tag alone", withTags({ScenarioTag::aiActive}),
         {"multi_attack_ai", "item_on_death", "personality_override"},
         {"Scripted AI", "Item System", "Multi-Attack"}},
        {"two tags that exclude each other", withTags({ScenarioTag::battlePhase, ScenarioTag::mainPhase}), {}, {}},
        {"a category with a tag", withTags({ScenarioTag::sandbox}, "Item System"),
         {"shadow_blade_stacking", "possessed_item_blocking"}, {"Item System"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.filter.isActive());
        const std::vector<ScenarioPtr> passing = c.filter.filterScenarios(ScenarioLibrary::scenarios());
        // The comparison is exact, so the empty list for battlePhase with mainPhase demands that
        // nothing passes: a scenario starts in one phase and carries only that phase's tag.
        EXPECT_EQ(filterIdsOf(passing), c.ids);
        EXPECT_EQ(filterSectionNames(groupScenarios(passing)), c.sections);
    }
}

TEST(ScenarioFilterTest, ALoneSpaceIsAnActiveSearchThatEveryScenarioPasses) {
    // Only an empty query would leave the search inactive. A single space is looked for like other
    // text, and all 59 scenarios have one somewhere in the text that is searched.
    const ScenarioFilter filter = searching(" ");
    EXPECT_TRUE(filter.isActive());
    EXPECT_EQ(filter.filterScenarios(ScenarioLibrary::scenarios()).size(), 59u);
    // Not trimmed: a space after an id is part of the search.
    EXPECT_EQ(filterIdsOf(searching("personality_override").filterScenarios(ScenarioLibrary::scenarios())),
              std::vector<std::string>{"personality_override"});
    // The id matches without the trailing space, as shown above, but with it the text occurs in no
    // scenario.
    EXPECT_EQ(filterIdsOf(searching("personality_override ").filterScenarios(ScenarioLibrary::scenarios())),
              std::vector<std::string>{});
}

TEST(ScenarioFilterTest, WithoutAFilterEverySectionInReverseOrderOfFirstAppearance) {
    const ScenarioFilter none;
    EXPECT_FALSE(none.isActive());
    const std::vector<ScenarioPtr> all = none.filterScenarios(ScenarioLibrary::scenarios());
    // Stops here on a wrong count, because front() and back() below need at least one section.
    ASSERT_EQ(all.size(), 59u);
    const std::vector<ScenarioSection> sections = groupScenarios(all);
    EXPECT_EQ(filterSectionNames(sections),
              (std::vector<std::string>{"Scripted AI", "Veyra Sockets", "Shield System", "Spells - Black",
                                        "Spells - White", "Moonlit Ward Plate", "Sun Knight's Blade", "Item System",
                                        "Multi-Attack", "Tribute Summon", "Battle Abilities"}));
    // Scripted AI, the last category to appear in the library, comes first with its 6 scenarios;
    // Battle Abilities comes last with 4.
    EXPECT_EQ(sections.front().scenarios.size(), 6u);
    EXPECT_EQ(sections.back().scenarios.size(), 4u);
    // Inside a section the library's order holds.
    for (const ScenarioSection& section : sections) {
        SCOPED_TRACE(section.category);
        // Built by scanning the whole library, so a scenario that is lost, doubled or put into the
        // wrong section shows up as a difference.
        std::vector<std::string> expected;
        for (const auto& scenario : ScenarioLibrary::scenarios()) {
            if (scenario->category == section.category) expected.push_back(scenario->id);
        }
        EXPECT_EQ(filterIdsOf(section.scenarios), expected);
    }
}

TEST(ScenarioFilterTest, AQueryOutsideAsciiComparesAsTyped) {
    // The id, description and category contain none of the searched words, so the name alone
    // decides each result.
    ScenarioDefinition scenario{.id = "x", .name = "Über Test", .description = "", .category = "C"};
    EXPECT_TRUE(searching("über").passes({.id = "x", .name = "über", .category = "C"}));
    // Case is ignored for ASCII letters only. The small ü does not match the capital Ü, although
    // "TEST" below still finds "Test" in the same name.
    EXPECT_FALSE(searching("über").passes(scenario));
    EXPECT_TRUE(searching("Über").passes(scenario));
    EXPECT_TRUE(searching("TEST").passes(scenario));
}

}  // namespace
}  // namespace veyra
