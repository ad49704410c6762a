/*
 * Checks how the database merges entries read from effect and sound files with its built-in
 * effects, and what it logs on the way. Each test writes JSON into a temporary bundle, builds a
 * database over it, runs initialize to its end and then compares lookups with captured log lines.
 * The database is handed a pointer to the bundle, so the bundle is declared first and outlives it.
 * Files that a test leaves out are reported as not found, and the expected failure counts include
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/deep_json.h"
#include "async/run_task.h"
#include "base/log.h"
#include "feedback/vfx_database.h"
#include "vfx_test_bundle.h"

namespace veyra {
namespace {

using vfxtest::TempVfxBundle;

// Ids come out in the container's own iteration order, which the merge test uses to check where
// each entry sits.
std::vector<std::string> idsOf(const VfxDatabase& db) {
    std::vector<std::string> ids;
    for (const auto& [id, definition] : db.allVfx()) ids.push_back(id);
    return ids;
}

// Matches keep the order in which they were logged, so a test can index failures by the order in
// which files are loaded.
std::vector<std::string> linesContaining(const LogCapture& capture, const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : capture.lines()) {
        if (line.find(text) != std::string::npos) out.push_back(line);
    }
    return out;
}

TEST(VfxDatabaseTest, WithoutFilesReportsEachFileAndHoldsTheBuiltIns) {
    TempVfxBundle files;
    VfxDatabase db(&files.bundle());
    EXPECT_EQ(db.getVfx("dark_bolt"), nullptr);  // nothing before initialisation
    LogCapture capture;
    runTask(db.initialize());

    // The whole log is compared, so order counts: the start line, one report for each effect file,
    // one for each sound file, then the totals. The built-ins add no line of their own.
    std::vector<std::string> expected = {"[VfxDatabase] Initializing VFX database..."};
    for (auto path : VfxDatabase::kEffectFiles) {
        expected.push_back("[VfxDatabase] Could not load VFX file " + std::string(path) + ": Asset not found: " +
                           std::string(path));
    }
    for (auto path : VfxDatabase::kSoundFiles) {
        expected.push_back("[VfxDatabase] Could not load SFX file " + std::string(path) + ": Asset not found: " +
                           std::string(path));
    }
    expected.push_back("[VfxDatabase] VFX database initialized: 47 VFX, 0 SFX");
    EXPECT_EQ(capture.lines(), expected);
    EXPECT_TRUE(db.isInitialized());

    // A second call logs nothing and changes nothing.
    capture.clear();
    runTask(db.initialize());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(db.allVfx().size(), 47u);
}

// Files are read before the built-ins are added. A built-in then overwrites a file entry with the
// same id, except for a fallback such as default_heal, where the file's version is kept.
TEST(VfxDatabaseTest, FileEntriesGiveWayToBuiltInsExceptTheFallbackEffects) {
    TempVfxBundle files;
    files.write("assets/vfx/effects/projectiles.json", R"({"effects": [
        {"id": "dark_bolt", "name": "Mine"},
        {"id": "default_heal", "name": "File Heal"},
        {"id": "spark", "name": "Spark 1"},
        {"id": "spark", "name": "Spark 2"}]})");
    files.write("assets/vfx/effects/misc.json", R"({"effects": [{"id": "spark", "name": "Spark 3"}, {"id": "glow"}]})");
    files.write("assets/vfx/sounds/ui.json", R"({"sounds": [{"id": "click", "category": "ui"}, {"id": "click"}],
                                                "other": 1})");
    VfxDatabase db(&files.bundle());
    LogCapture capture;
    runTask(db.initialize());

    const auto ids = idsOf(db);
    // The 47 built-ins plus spark and glow make 49. dark_bolt and default_heal share their ids
    // with built-ins, and the three spark entries count once.
    ASSERT_EQ(ids.size(), 49u);
    // File ids lead in the order of their first appearance, and the built-ins that no file named
    // follow. Overwriting an entry does not move it.
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 7),
              (std::vector<std::string>{"dark_bolt", "default_heal", "spark", "glow", "default_damage",
                                        "default_projectile", "holy_light"}));
    EXPECT_EQ(db.getVfx("dark_bolt")->name, "Dark Bolt");   // replaced, kept its place
    EXPECT_EQ(db.getVfx("default_heal")->name, "File Heal");  // the file's fallback stays
    EXPECT_EQ(db.getVfx("spark")->name, "Spark 3");          // the later entry wins
    EXPECT_EQ(db.allSfx().size(), 1u);
    // The second click has no category, so it reads as the default, impact. A later entry replaces
    // the earlier one whole; the "ui" of the first is not carried over.
    EXPECT_EQ(db.allSfx().begin()->second.category, SfxCategory::impact);
    // Reading an entry is logged even when it replaces an earlier one, hence three lines for one
    // stored spark.
    EXPECT_EQ(linesContaining(capture, "Loaded VFX: spark").size(), 3u);
    EXPECT_EQ(capture.lines().back(), "[VfxDatabase] VFX database initialized: 49 VFX, 1 SFX");
}

TEST(VfxDatabaseTest, ABadElementStopsItsFileButKeepsTheEntriesBeforeIt) {
    TempVfxBundle files;
    // Entries are stored as they are read: "a" is in before the 7 raises the error, and "b" is
    // never reached.
    files.write("assets/vfx/effects/projectiles.json",
                R"({"effects": [{"id": "a"}, 7, {"id": "b"}]})");
    files.write("assets/vfx/effects/impacts.json",
                R"({"effects": [{"id": "c"}, {"id": "d", "layers": [{"particles": {"count": 10.0}}]}, {"id": "e"}]})");
    // A top-level array, like the object under "effects" in the next file, yields no entries but
    // is not reported as a failure either.
    files.write("assets/vfx/effects/auras.json", R"([{"id": "f"}])");
    files.write("assets/vfx/effects/misc.json", R"({"effects": {"id": "g"}})");
    // The missing closing brace makes the whole text unparsable, so even the well-formed "h" is
    // lost.
    files.write("assets/vfx/effects/attacks.json", R"({"effects": [{"id": "h"})");
    files.write("assets/vfx/sounds/spells.json", R"({"sounds": [{"id": "s1"}, {"volume": "loud"}]})");
    VfxDatabase db(&files.bundle());
    LogCapture capture;
    runTask(db.initialize());

    EXPECT_NE(db.getVfx("a"), nullptr);
    EXPECT_NE(db.getVfx("c"), nullptr);
    for (const char* missing : {"b", "d", "e", "f", "g", "h"}) EXPECT_EQ(db.getVfx(missing), nullptr) << missing;
    EXPECT_EQ(db.allSfx().size(), 1u);

    const auto failures = linesContaining(capture, "Could not load");
    // The combat and ui sound files were not written, so they fail as missing rather than as
    // malformed.
    ASSERT_EQ(failures.size(), 6u);  // projectiles, impacts, attacks, spells, combat, ui
    EXPECT_EQ(failures[0],
              "[VfxDatabase] Could not load VFX file assets/vfx/effects/projectiles.json: "
              "$.effects[1]: expected object, got integer");
    EXPECT_EQ(failures[1],
              "[VfxDatabase] Could not load VFX file assets/vfx/effects/impacts.json: "
              "$.effects[1].layers[0].particles.count: expected integer, got real");
    // Only the start is compared, because the rest is the parser's own wording. With position 0,
    // rfind can match only at the very beginning.
    EXPECT_EQ(failures[2].rfind("[VfxDatabase] Could not load VFX file assets/vfx/effects/attacks.json: $: ", 0), 0u)
        << failures[2];
    EXPECT_EQ(failures[3],
              "[VfxDatabase] Could not load SFX file assets/vfx/sounds/spells.json: "
              "$.sounds[1].volume: expected number, got string");
    // The 47 built-ins plus "a" and "c" make 49; s1 is the one sound.
    EXPECT_EQ(capture.lines().back(), "[VfxDatabase] VFX database initialized: 49 VFX, 1 SFX");
}

TEST(VfxDatabaseTest, LookupsFallBackToTheirNeutralOrSmallForms) {
    TempVfxBundle files;
    VfxDatabase db(&files.bundle());
    LogCapture capture;
    runTask(db.initialize());
    struct Case {
        VfxDefinitionPtr found;
        const char* expected;
    };
    // Unknown or empty karmas end at the neutral effect and unknown heal sizes at the small one,
    // while a direct getVfx has no fallback and gives null.
    const std::vector<Case> cases = {
        {db.getSummonEffect("white"), "summon_white"},
        {db.getSummonEffect("grey"), "summon_neutral"},
        {db.getSummonEffect(""), "summon_neutral"},
        {db.getHealEffect("beam"), "ability_heal_beam"},
        {db.getHealEffect("huge"), "ability_heal_small"},
        {db.getAbilityCastEffect("black"), "ability_cast_black"},
        {db.getAbilityCastEffect("grey"), "ability_cast_neutral"},
        {db.getAbilityCastEffect(""), "ability_cast_neutral"},
        {db.getDamageEffect(), "ability_damage_small"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(cases[i].found, nullptr);
        EXPECT_EQ(cases[i].found->id, cases[i].expected);
    }
    EXPECT_EQ(db.getVfx("nope"), nullptr);
}

TEST(VfxDatabaseTest, AnEmptyKarmaNeverTriesTheBareCastId) {
    TempVfxBundle files;
    // "ability_cast_" is what an empty karma would build; it must not be used.
    files.write("assets/vfx/effects/misc.json", R"({"effects": [{"id": "ability_cast_"}, {"id": "summon_"}]})");
    VfxDatabase db(&files.bundle());
    LogCapture capture;
    runTask(db.initialize());
    EXPECT_EQ(db.getAbilityCastEffect("")->id, "ability_cast_neutral");
    // Summon lookup does try the bare id, so here an entry named "summon_" is found before the
    // neutral fallback, unlike in the cast lookup.
    EXPECT_EQ(db.getSummonEffect("")->id, "summon_");
}

TEST(VfxDatabaseTest, AFileNestedTooDeeplyIsReportedAndTheOthersLoad) {
    // One file a depth around the limit; the deep value lies in a layer,
    // five levels down (file, effects, effect, layers, layer).
    const std::size_t limit = kMaxJsonDepth;
    TempVfxBundle files;
    // The five enclosing levels are taken off, so the file as a whole reaches the given depth. The
    // subtraction is unsigned, so depth must be at least 5.
    const auto deepFile = [](const std::string& id, std::size_t depth) {
        return test_support::withDeepJson(R"({"effects": [{"id": ")" + id + R"(", "layers": [{"notes": "@deep@"}]}]})",
                                          depth - 5);
    };
    files.write("assets/vfx/effects/projectiles.json", deepFile("deep_a", limit));
    // One level past the limit is the smallest depth that must fail; 20'000 shows that far deeper
    // input is also reported instead of exhausting the stack.
    files.write("assets/vfx/effects/impacts.json", deepFile("deep_b", limit + 1));
    files.write("assets/vfx/effects/auras.json", deepFile("deep_c", 20'000));
    VfxDatabase db(&files.bundle());
    LogCapture capture;
    runTask(db.initialize());

    EXPECT_NE(db.getVfx("deep_a"), nullptr);
    EXPECT_EQ(db.getVfx("deep_b"), nullptr);
    EXPECT_EQ(db.getVfx("deep_c"), nullptr);
    // Both failing files give the same path, because reading stops at the first level past the
    // limit however much deeper the value goes.
    const std::string problem = "$.effects[0].layers[0].notes" + test_support::deepJsonPath(limit - 5) + ": " +
                                std::string(test_support::kTooDeepProblem);
    const auto failures = linesContaining(capture, "Could not load VFX file");
    ASSERT_EQ(failures.size(), 4u);  // impacts, auras, misc, attacks
    EXPECT_EQ(failures[0], "[VfxDatabase] Could not load VFX file assets/vfx/effects/impacts.json: " + problem);
    EXPECT_EQ(failures[1], "[VfxDatabase] Could not load VFX file assets/vfx/effects/auras.json: " + problem);
}

}  // namespace
}  // namespace veyra
