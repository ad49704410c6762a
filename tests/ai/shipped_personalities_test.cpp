/*
 * Checks the personality files of the source tree as a set: that they load without errors, that
 * each one's numbers fit its archetype, that its character and meta data are well formed, that no
 * two play alike, and that the files match what the writer produces. The suite loads the
 * personalities once into the shared manager and keeps the log lines of that load for the first
 * test. The tests then walk the personalities in the order of the manager's id list. Only the
 * round trip test goes back to the raw files, because it compares JSON keys that the loaded
 * objects no longer show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_personality_manager.h"
#include "async/run_task.h"
#include "base/log.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

// The sections that shape play, the same eight that NoTwoPersonalitiesShareAllSections compares. A
// section left out here would escape both the strategists' distance check and the wildcards' count
// of extremes.
const char* const kSectionKeys[] = {"strategy", "targeting", "positioning", "economy",
                                    "cardPreferences", "riskTolerance", "timing", "territory"};

// The real-valued weights of a personality by "section.key", aliases left out.
std::map<std::string, double> realWeights(const AIPersonality& p) {
    // The weights are read from the JSON form instead of field by field, so a new real-valued
    // field that toJson writes into one of these sections is checked without a change here.
    std::map<std::string, double> out;
    const Json json = p.toJson();
    for (const char* section : kSectionKeys) {
        for (auto it = json[section].begin(); it != json[section].end(); ++it) {
            // An alias beside its real key would let one weight count twice toward the wildcards'
            // extremes.
            if (it.key() == "kingPriority" || it.key() == "kingProximityWeight") continue;
            // Integers, flags, strings and lists are passed over, so turn thresholds and similar
            // entries never enter the comparison.
            if (it.value().is_number_float()) out[std::string(section) + "." + it.key()] = it.value().get<double>();
        }
    }
    return out;
}

// One match is enough: a personality preferring only finishers satisfies {attacker, finisher}. An
// empty role list gives false.
bool prefersAny(const AIPersonality& p, std::initializer_list<AIRole> roles) {
    return std::any_of(roles.begin(), roles.end(), [&](AIRole r) { return p.cardPreferences.isPreferredRole(r); });
}

// Every key of an object, depth first, in file order.
void collectKeys(const Json& json, const std::string& prefix, std::vector<std::string>& out) {
    // Anything but an object ends the descent, so a list adds its own key and nothing for its
    // elements. For example, {"a": {"b": 1}, "c": 2} gives "a", "a.b", "c".
    if (!json.is_object()) return;
    for (auto it = json.begin(); it != json.end(); ++it) {
        out.push_back(prefix + it.key());
        collectKeys(it.value(), prefix + it.key() + ".", out);
    }
}

// The personalities live in the manager's single instance and are shared by all tests of the
// suite, so a test has to copy one before altering it, as the signature test does with its
// defaults.
class ShippedPersonalitiesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This is also the bundle from which the portrait checks read through AssetBundle::game().
        AssetBundle::setGame(std::make_shared<DirectoryAssetBundle>(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR)));
        // The capture has to exist before the load starts, and it ends with this function, so its
        // lines are copied to the heap for the first test.
        LogCapture capture;
        runTask(AIPersonalityManager::instance().loadAll());
        loadLines_ = new std::vector<std::string>(capture.lines());
    }
    static void TearDownTestSuite() {
        delete loadLines_;
        loadLines_ = nullptr;
    }

    // Entries line up by index with kPersonalityIds, which the first test uses to pair each
    // personality with its id. An id the manager does not know leaves a null entry instead of
    // shortening the list.
    static std::vector<AIPersonalityPtr> all() {
        std::vector<AIPersonalityPtr> out;
        for (std::string_view id : AIPersonalityManager::kPersonalityIds) {
            out.push_back(AIPersonalityManager::instance().getPersonality(id));
        }
        return out;
    }

    // Owned by the suite: set once the load has finished, null before that and again after
    // teardown.
    static inline std::vector<std::string>* loadLines_ = nullptr;
};

TEST_F(ShippedPersonalitiesTest, AllTwentyTwoLoadEnabledUnderTheirFileIds) {
    // Problems in the load are looked for in the log text, and the offending line becomes the
    // failure message.
    for (const auto& line : *loadLines_) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_TRUE(AIPersonalityManager::instance().isLoaded());
    EXPECT_EQ(AIPersonalityManager::instance().enabled().size(), 22u);
    // An id that is not shipped has to give null, not some fallback personality.
    EXPECT_EQ(AIPersonalityManager::instance().getPersonality("balanced_standard"), nullptr);
    EXPECT_EQ(AIPersonalityManager::instance().enabled().front()->id, "arcana_01_the_magician");
    const auto personalities = all();
    for (std::size_t i = 0; i < personalities.size(); ++i) {
        const std::string id(AIPersonalityManager::kPersonalityIds[i]);
        SCOPED_TRACE(id);
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(personalities[i], nullptr);
        EXPECT_EQ(personalities[i]->id, id);
        EXPECT_EQ(personalities[i]->author, "system");
        EXPECT_TRUE(personalities[i]->enabled);
        EXPECT_TRUE(personalities[i]->createdAt.has_value());
    }
}

TEST_F(ShippedPersonalitiesTest, ArchetypesFollowTheArcana) {
    using A = CharacterArchetype;
    const std::map<std::string, A> expected = {
        {"arcana_01_the_magician", A::coolStrategist},       {"arcana_11_justice", A::coolStrategist},
        {"arcana_14_temperance", A::coolStrategist},         {"arcana_07_the_chariot", A::hotBloodedAttacker},
        {"arcana_08_strength", A::hotBloodedAttacker},       {"arcana_16_the_tower", A::hotBloodedAttacker},
        {"arcana_04_the_emperor", A::patientSiegeMaster},    {"arcana_09_the_hermit", A::patientSiegeMaster},
        {"arcana_20_judgement", A::patientSiegeMaster},      {"arcana_05_the_hierophant", A::stoicGuardian},
        {"arcana_12_the_hanged_man", A::stoicGuardian},      {"arcana_17_the_star", A::stoicGuardian},
        {"arcana_13_death", A::coldAssassin},                {"arcana_18_the_moon", A::coldAssassin},
        {"arcana_02_the_high_priestess", A::cunningTrickster}, {"arcana_15_the_devil", A::cunningTrickster},
        {"arcana_03_the_empress", A::nobleCommander},        {"arcana_19_the_sun", A::nobleCommander},
        {"arcana_21_the_world", A::nobleCommander},          {"arcana_06_the_lovers", A::chaoticWildcard},
        {"arcana_10_wheel_of_fortune", A::chaoticWildcard},  {"arcana_eris", A::chaoticWildcard},
    };
    // A map silently drops a repeated key, so an id entered twice above would show up here as a
    // count of 21.
    ASSERT_EQ(expected.size(), 22u);
    for (const auto& p : all()) {
        SCOPED_TRACE(p->id);
        // at() throws for an id without a row, so a newly shipped personality fails until its
        // archetype is entered in the table.
        EXPECT_EQ(p->character.archetype, expected.at(p->id));
    }
}

TEST_F(ShippedPersonalitiesTest, EachArchetypeCarriesItsSignature) {
    const AIPersonality defaults = AIPersonality::defaultPersonality();
    const auto defaultWeights = realWeights(defaults);
    for (const auto& pp : all()) {
        const AIPersonality& p = *pp;
        SCOPED_TRACE(p.id);
        const auto& s = p.strategy;
        const auto& t = p.targeting;
        const auto& pos = p.positioning;
        const auto& e = p.economy;
        const auto& risk = p.riskTolerance;
        const auto& ti = p.timing;
        switch (p.character.archetype) {
            case CharacterArchetype::coolStrategist:
                for (const auto& [key, value] : realWeights(p)) {
                    // The slack absorbs binary rounding: 1.3 - 1.0 comes out slightly above 0.3 in
                    // doubles and would otherwise fail at the very edge of the allowed range.
                    EXPECT_LE(std::abs(value - defaultWeights.at(key)), 0.3 + 1e-9) << key;
                }
                EXPECT_EQ(s.preferredStance, "adaptive");
                EXPECT_TRUE(s.adaptiveStance);
                EXPECT_FALSE(e.saveForBigUnits);
                break;
            case CharacterArchetype::hotBloodedAttacker:
                EXPECT_GE(s.aggressionLevel, 0.75);
                EXPECT_GE(ti.earlyGameAggression, 1.2);
                EXPECT_GE(pos.forwardBias, 1.4);
                EXPECT_LE(pos.safetyWeight, 0.7);
                // Together with the guardians' floor of 0.45 this leaves a gap that the wounded
                // unit test of the in-play suite depends on: 4 of 9 HP is about 0.44, under any
                // guardian's threshold and well over any attacker's.
                EXPECT_LE(s.retreatHealthThreshold, 0.2);
                EXPECT_GE(risk.counterAttackTolerance, 0.7);
                EXPECT_TRUE(prefersAny(p, {AIRole::attacker, AIRole::finisher}));
                break;
            case CharacterArchetype::patientSiegeMaster:
                EXPECT_GE(t.castlePriority, 2.0);
                EXPECT_LE(t.unitPriority, 0.7);
                EXPECT_TRUE(e.saveForBigUnits);
                EXPECT_GE(e.maxFlowToHold, 5);
                EXPECT_LE(ti.earlyGameAggression, 0.7);
                EXPECT_GE(ti.lateGameAggression, 1.3);
                // Guards the index on the next line. A failure here leaves the whole test, so the
                // remaining personalities go unchecked in that run.
                ASSERT_GE(ti.turnThresholds.size(), 2u);
                EXPECT_GE(ti.turnThresholds[1], 8);
                break;
            case CharacterArchetype::stoicGuardian:
                EXPECT_LE(s.aggressionLevel, 0.3);
                EXPECT_GE(pos.safetyWeight, 1.6);
                EXPECT_GE(s.structureHealthThreshold, 0.7);
                EXPECT_GE(s.retreatHealthThreshold, 0.45);
                EXPECT_LE(pos.forwardBias, 0.6);
                EXPECT_LE(p.territory.antiTurtleWeight, 0.5);
                EXPECT_TRUE(prefersAny(p, {AIRole::defender}));
                break;
            case CharacterArchetype::coldAssassin:
                // With the castle kept below 0.5 further down, the champion carries more than four
                // times the castle's priority. The siege masters lean the other way, with a castle
                // priority of at least 2.0.
                EXPECT_GE(t.championPriority, 2.0);
                EXPECT_GE(pos.championProximityWeight, 2.0);
                EXPECT_GE(t.killSecureBonus, 1.6);
                EXPECT_GE(pos.flankingBonus, 1.4);
                EXPECT_LE(t.unitPriority, 0.7);
                EXPECT_LT(t.castlePriority, 0.5);
                break;
            case CharacterArchetype::cunningTrickster:
                EXPECT_GE(p.cardPreferences.spellPriority, 1.5);
                EXPECT_GE(t.lowHpBonus, 1.5);
                EXPECT_LE(risk.counterAttackTolerance, 0.3);
                EXPECT_LE(s.aggressionLevel, 0.5);
                EXPECT_TRUE(prefersAny(p, {AIRole::control}));
                break;
            case CharacterArchetype::nobleCommander:
                EXPECT_GE(pos.safetyWeight, 1.3);
                EXPECT_LE(pos.clusterPenalty, 0.2);
                EXPECT_GE(pos.forwardBias, 1.1);
                EXPECT_GE(e.flowEfficiencyTarget, 0.9);
                // This band lies between the guardians' ceiling of 0.3 and the attackers' floor of
                // 0.75, so the three archetypes cannot overlap in aggression.
                EXPECT_GE(s.aggressionLevel, 0.45);
                EXPECT_LE(s.aggressionLevel, 0.65);
                EXPECT_TRUE(prefersAny(p, {AIRole::support}));
                break;
            case CharacterArchetype::chaoticWildcard: {
                EXPECT_FALSE(s.adaptiveStance);
                int extremes = 0;
                // Weights from all eight sections count together, and both limits are inclusive:
                // 0.3 and 2.0 are extremes, 0.35 and 1.9 are not.
                for (const auto& [key, value] : realWeights(p)) extremes += (value <= 0.3 || value >= 2.0) ? 1 : 0;
                EXPECT_GE(extremes, 3);
                EXPECT_GE(risk.suicideAttackThreshold, 0.6);
                // The list form of minmax returns values, not references, so lo and hi stay valid
                // after the temporary list is gone.
                const auto [lo, hi] = std::minmax({ti.earlyGameAggression, ti.midGameAggression, ti.lateGameAggression});
                // The slack is needed here too: 1.4 - 0.6 falls just short of 0.8 in doubles.
                EXPECT_GE(hi - lo, 0.8 - 1e-9);
                break;
            }
        }
    }
    const auto magician = AIPersonalityManager::instance().getPersonality("arcana_01_the_magician");
    // The Magician is held to more than the strategists' 0.3: once its identity, character and
    // meta data are copied onto the defaults, everything else that equality compares must match
    // exactly. Changing a default weight therefore means changing the Magician's file as well.
    AIPersonality sections = defaults;
    sections.id = magician->id;
    sections.createdAt = magician->createdAt;
    sections.character = magician->character;
    sections.meta = magician->meta;
    EXPECT_EQ(*magician, sections);
}

TEST_F(ShippedPersonalitiesTest, CharacterAndMetaDataAreWellFormed) {
    // regex_match has to consume the whole string, so no anchors are needed: "#FFF" and an
    // eight-digit colour with alpha both fail.
    const std::regex colour("#[0-9A-Fa-f]{6}");
    const std::regex tag("[a-z_]+");
    const std::set<std::string> ids(AIPersonalityManager::kPersonalityIds.begin(),
                                    AIPersonalityManager::kPersonalityIds.end());
    std::set<std::string> roleNames;
    // Built from the enum's own values, so a new role is accepted in the files without touching
    // this test.
    for (AIRole role : kAIRoleValues) roleNames.insert(std::string(valueName(role)));
    for (const auto& pp : all()) {
        const AIPersonality& p = *pp;
        SCOPED_TRACE(p.id);
        const auto& c = p.character;
        const auto& look = c.appearance;
        EXPECT_FALSE(c.title.empty());
        for (const auto& value : {look.primaryColor, look.secondaryColor, look.accentColor}) {
            EXPECT_TRUE(std::regex_match(value, colour)) << value;
        }
        const std::string portrait = "assets/ai_portraits/" + p.id + ".jpg";
        EXPECT_EQ(look.portraitPath, portrait);
        EXPECT_EQ(look.avatarPath, portrait);
        EXPECT_FALSE(look.isTemp);
        ASSERT_TRUE(AssetBundle::game().contains(portrait));
        const QByteArray jpeg = AssetBundle::game().readBytes(portrait);
        // These three bytes open every JPEG, so an image of another format renamed to .jpg is
        // caught. The size limit below is strict: 20480 bytes already fails.
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
        EXPECT_LT(jpeg.size(), 20 * 1024);
        EXPECT_EQ(c.personality.traits.size(), 3u);
        EXPECT_EQ(c.personality.likes.size(), 2u);
        EXPECT_EQ(c.personality.dislikes.size(), 2u);
        EXPECT_FALSE(c.lore.shortBio.empty());
        EXPECT_FALSE(c.lore.backstory.empty());
        EXPECT_FALSE(c.lore.motivation.empty());

        const auto& meta = p.meta;
        EXPECT_GE(meta.difficulty, 1);
        EXPECT_LE(meta.difficulty, 5);
        EXPECT_GE(meta.tags.size(), 2u);
        EXPECT_LE(meta.tags.size(), 4u);
        for (const auto& t : meta.tags) EXPECT_TRUE(std::regex_match(t, tag)) << t;
        // Each list may be empty, but whatever it names must be a shipped id other than the
        // personality's own.
        for (const auto* list : {&meta.recommendedFor, &meta.counters, &meta.counteredBy}) {
            for (const auto& other : *list) {
                EXPECT_TRUE(ids.count(other)) << other;
                EXPECT_NE(other, p.id);
            }
        }
        EXPECT_TRUE(meta.isUnlocked);
        EXPECT_FALSE(meta.unlockCondition.has_value());
        EXPECT_FALSE(meta.storyChapter.has_value());

        for (const auto* list : {&p.cardPreferences.preferredRoles, &p.cardPreferences.avoidedRoles}) {
            for (const Json& role : *list) {
                // Roles are kept as raw JSON, so the type is settled first; get<std::string>()
                // would throw on a number.
                ASSERT_TRUE(role.is_string()) << role.dump();
                EXPECT_TRUE(roleNames.count(role.get<std::string>())) << role.dump();
            }
        }
    }
    EXPECT_EQ(AIPersonalityManager::instance().getPersonality("arcana_01_the_magician")->meta.difficulty, 5);
    EXPECT_EQ(AIPersonalityManager::instance().getPersonality("arcana_eris")->meta.difficulty, 5);
}

TEST_F(ShippedPersonalitiesTest, NoTwoPersonalitiesShareAllSections) {
    const auto personalities = all();
    for (std::size_t i = 0; i < personalities.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a personality with itself: 22
        // personalities make 231 pairs.
        for (std::size_t j = i + 1; j < personalities.size(); ++j) {
            const AIPersonality& a = *personalities[i];
            const AIPersonality& b = *personalities[j];
            // Character and meta data are left out, so a new name and portrait on copied weights
            // still counts as the same. A difference in a single section is enough to pass.
            const bool same = a.strategy == b.strategy && a.targeting == b.targeting &&
                              a.positioning == b.positioning && a.economy == b.economy &&
                              a.cardPreferences == b.cardPreferences && a.riskTolerance == b.riskTolerance &&
                              a.timing == b.timing && a.territory == b.territory;
            EXPECT_FALSE(same) << a.id << " and " << b.id;
        }
    }
}

TEST_F(ShippedPersonalitiesTest, FilesAreInTheWritersFormAndSurviveARoundTrip) {
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    for (std::string_view id : AIPersonalityManager::kPersonalityIds) {
        SCOPED_TRACE(std::string(id));
        const Json file = parseJson(bundle.readText(AIPersonalityManager::assetPathFor(id)));
        const AIPersonality read = AIPersonality::fromJson(file);
        const Json written = read.toJson();
        // Covers the values: nothing may be lost or altered on the way through the writer and
        // back.
        EXPECT_EQ(AIPersonality::fromJson(written), read);
        std::vector<std::string> fileKeys, writtenKeys;
        collectKeys(file, "", fileKeys);
        collectKeys(written, "", writtenKeys);
        // Covers the layout: the lists are compared in order, so a key that is missing, extra,
        // misspelt or moved in a file fails even when the personality reads back equal. After
        // adding a field to the writer, add it to each file at the same place.
        EXPECT_EQ(fileKeys, writtenKeys);
    }
}

}  // namespace
}  // namespace veyra
