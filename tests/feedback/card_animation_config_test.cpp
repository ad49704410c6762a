/*
 * Checks how a card's vfx_config is read into a CardAnimationConfig and written back. The reader
 * first settles on a layout, nested objects or flat keys such as attack_vfx, and then reads only
 * the keys of that layout, so much here is about which keys are ignored. Values of the wrong kind
 * are reported with the path of their key, while parts that are not objects are mostly skipped.
 * The last test runs the reader over the real card files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/card_animation_config.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra::animation_config_test {
namespace {

// The text stands for the value of vfx_config alone, which is why the error paths below begin with
// $.vfx_config.
CardAnimationConfig read(const std::string& text) { return CardAnimationConfig::fromJson(parseJson(text)); }

// The layouts are not mixed. In {"death": null, "attack_vfx": "slash"} the key death is enough to
// choose nested, so attack_vfx is not read and there is no attack.
TEST(CardAnimationConfigTest, ChoosesTheLayout) {
    struct Case {
        std::string json;
        bool hasAttack;
        std::string attackVfx;
        bool attackProjectile;
        bool hasProjectile;
        bool hasDeath;
    };
    // A string under projectile does not choose nested, so "arrow" beside attack_vfx leaves the
    // layout flat, and it gives no projectile either, since flat reads projectile_vfx. Inside a
    // nested attack, a projectile that is not an object is dropped and the attack stays.
    const std::vector<Case> cases = {
        // No parts.
        {R"({})", false, "", false, false, false},
        {R"({"impact_vfx_id": "holy_light", "equip_vfx_id": "x"})", false, "", false, false, false},
        {R"({"attack": null})", false, "", false, false, false},
        {R"({"level_up": {"vfx_id": "lv"}, "ability": {"a": {"vfx_id": "b"}}})", false, "", false, false, false},
        // Flat.
        {R"({"attack_vfx": "attack_fire"})", true, "attack_fire", false, false, false},
        {R"({"projectile": "arrow", "attack_vfx": "slash"})", true, "slash", false, false, false},
        {R"({"projectile_vfx": "arrow", "attack_vfx": "slash"})", true, "slash", false, true, false},
        {R"({"attack_vfx": "attack_fire", "death_vfx": "shadow_nova"})", true, "attack_fire", false, false, true},
        // Nested, by a key whatever its value, or by an object under projectile / impact.
        {R"({"death": null, "attack_vfx": "slash"})", false, "", false, false, false},
        {R"({"projectile": {"vfx_id": "arrow"}, "attack_vfx": "slash"})", false, "", false, true, false},
        {R"({"impact": {"vfx_id": "boom"}, "death_vfx": "x"})", false, "", false, false, false},
        {R"({"attack": {"vfx_id": "bolt", "projectile": {"vfx_id": "orb"}}})", true, "bolt", true, false, false},
        {R"({"attack": {"vfx_id": "bolt", "projectile": "orb"}, "death": {"vfx_id": "d"}})", true, "bolt", false, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto config = read(c.json);
        // Stops the test on a mismatch, because the checks below look into the attack.
        ASSERT_EQ(config.attack.has_value(), c.hasAttack);
        if (c.hasAttack) {
            EXPECT_EQ(config.attack->vfxId, c.attackVfx);
            EXPECT_EQ(config.attack->projectile.has_value(), c.attackProjectile);
        }
        EXPECT_EQ(config.projectile.has_value(), c.hasProjectile);
        EXPECT_EQ(config.death.has_value(), c.hasDeath);
    }
    // A card without settings and one with an empty object give the same result.
    EXPECT_EQ(CardAnimationConfig::fromJson(std::nullopt), CardAnimationConfig::empty());
    EXPECT_EQ(read("{}"), CardAnimationConfig::empty());
}

// Most parts here give little more than their vfx_id, so the expected values are largely the
// defaults. An explicit null, as for sfx_id, counts as absent.
TEST(CardAnimationConfigTest, NestedPartsTakeTheirDefaults) {
    auto config = read(R"({
        "casting": {"vfx_id": "c"}, "projectile": {"vfx_id": "p", "speed": 800},
        "impact": {"vfx_id": "i"}, "summon": {"vfx_id": "s", "sfx_id": null},
        "attack": {"vfx_id": "a", "projectile": {"vfx_id": "ap", "arc_height": 12}},
        "death": {"vfx_id": "d", "corpse_vfx_id": "bones"}, "level_up": {"vfx_id": "l"},
        "status_vfx": "glow", "status_sfx": null,
        "ability": {"strike": {"vfx_id": "x"}, "skip": 3, "heal": {"vfx_id": "h", "targets": "ally", "impact": {"vfx_id": "hi"}}}
    })");
    EXPECT_EQ(config.casting, (CastingAnimation{"c", std::nullopt, 300}));
    // The whole number 800 is accepted as a speed and read as 800.0.
    EXPECT_EQ(config.projectile, (ProjectileAnimation{"p", std::nullopt, 800.0, std::nullopt, false}));
    EXPECT_EQ(config.impact, (ImpactAnimation{"i", std::nullopt, false, std::nullopt, 0.3, 400}));
    EXPECT_EQ(config.summon, (SummonAnimation{"s", std::nullopt, 600, 400}));
    // The projectile inside an attack takes the same defaults as one at the top: it names no speed
    // and gets 500.
    EXPECT_EQ(config.attack, (AttackAnimation{"a", std::nullopt, 250, ProjectileAnimation{"ap", std::nullopt, 500.0, 12.0, false}}));
    EXPECT_EQ(config.death, (DeathAnimation{"d", std::nullopt, 500, "bones"}));
    EXPECT_EQ(config.levelUp, (LevelUpAnimation{"l", std::nullopt, 600}));
    EXPECT_EQ(config.statusVfx, "glow");
    EXPECT_EQ(config.statusSfx, std::nullopt);
    // "skip" holds a number instead of an object and is left out, so two of the three abilities
    // remain.
    ASSERT_EQ(config.ability.size(), 2u);
    // The abilities keep the order of the JSON; sorted by name, "heal" would come first.
    EXPECT_EQ(config.ability.begin()->first, "strike");
    EXPECT_EQ(config.ability.at("strike"), (AbilityAnimation{"x", std::nullopt, "self", std::nullopt, std::nullopt, 400}));
    EXPECT_EQ(config.ability.at("heal").targets, "ally");
    EXPECT_EQ(config.ability.at("heal").impact->vfxId, "hi");
}

// The flat layout supplies effect and sound names only. The 999 and the speed of 1 have no effect,
// so casting still takes 300 ms and the projectile flies at 500, and level_up and ability are not
// read.
TEST(CardAnimationConfigTest, FlatPartsHaveFixedValues) {
    auto config = read(R"({
        "cast_vfx": "c", "cast_sfx": "cs", "projectile_vfx": "p", "impact_vfx": "i", "summon_vfx": "s",
        "attack_vfx": "a", "attack_sfx": "as", "death_vfx": "d", "status_vfx": "st",
        "duration_ms": 999, "speed": 1, "level_up": {"vfx_id": "l"}, "ability": {"x": {"vfx_id": "y"}}
    })");
    EXPECT_EQ(config.casting, (CastingAnimation{"c", "cs", 300}));
    EXPECT_EQ(config.projectile, (ProjectileAnimation{"p", std::nullopt, 500.0, std::nullopt, false}));
    EXPECT_EQ(config.impact, (ImpactAnimation{"i", std::nullopt, false, std::nullopt, 0.3, 400}));
    EXPECT_EQ(config.summon, (SummonAnimation{"s", std::nullopt, 600, 400}));
    EXPECT_EQ(config.attack, (AttackAnimation{"a", "as", 250, std::nullopt}));
    EXPECT_EQ(config.death, (DeathAnimation{"d", std::nullopt, 500, std::nullopt}));
    EXPECT_EQ(config.statusVfx, "st");
    EXPECT_FALSE(config.levelUp.has_value());
    EXPECT_TRUE(config.ability.empty());
}

// A part that is an object must have a vfx_id string, and its other keys must have the right kind.
// The path leads to the exact key, through nested parts as well.
TEST(CardAnimationConfigTest, WrongKindsAreErrorsNamingTheKey) {
    struct Case {
        std::string json;
        std::string path;  // empty: no error
    };
    // Durations must be whole numbers, so 250.0 is refused, while a speed may be written as 700. A
    // flash colour of the right length with letters that are not hex digits is an error, but one
    // of the wrong length, such as "#fff", is not.
    const std::vector<Case> cases = {
        {R"({"attack": {}})", "$.vfx_config.attack.vfx_id"},
        {R"({"summon": {"duration_ms": 600}})", "$.vfx_config.summon.vfx_id"},
        {R"({"death": {"vfx_id": 4}})", "$.vfx_config.death.vfx_id"},
        {R"({"attack": {"vfx_id": "a", "duration_ms": 250.0}})", "$.vfx_config.attack.duration_ms"},
        {R"({"summon": {"vfx_id": "a", "spawn_delay_ms": "400"}})", "$.vfx_config.summon.spawn_delay_ms"},
        {R"({"attack": {"vfx_id": "a", "sfx_id": 1}})", "$.vfx_config.attack.sfx_id"},
        {R"({"attack": {"vfx_id": "a", "projectile": {"vfx_id": "p", "speed": "fast"}}})",
         "$.vfx_config.attack.projectile.speed"},
        {R"({"projectile": {"vfx_id": "p", "homing": 1}})", "$.vfx_config.projectile.homing"},
        {R"({"impact": {"vfx_id": "i", "screen_shake": "yes"}})", "$.vfx_config.impact.screen_shake"},
        {R"({"impact": {"vfx_id": "i", "screen_flash": "#GG0000"}})", "$.vfx_config.impact.screen_flash"},
        {R"({"death": {"vfx_id": "d", "corpse_vfx_id": false}})", "$.vfx_config.death.corpse_vfx_id"},
        {R"({"attack": null, "ability": {"x": {"vfx_id": "v", "targets": 2}}})", "$.vfx_config.ability.x.targets"},
        {R"({"attack": null, "status_vfx": 5})", "$.vfx_config.status_vfx"},
        {R"({"attack_vfx": 5})", "$.vfx_config.attack_vfx"},
        {R"({"attack_vfx": "a", "attack_sfx": []})", "$.vfx_config.attack_sfx"},
        // Not errors.
        {R"({"attack": "slash", "death": 3})", ""},
        {R"({"impact": {"vfx_id": "i", "screen_flash": 16711680}})", ""},
        {R"({"impact": {"vfx_id": "i", "screen_flash": "#fff"}})", ""},
        {R"({"attack": null, "ability": {"x": "y", "z": null}})", ""},
        {R"({"projectile": {"vfx_id": "p", "speed": 700, "arc_height": 3}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.path.empty()) {
            EXPECT_NO_THROW(read(c.json));
            continue;
        }
        try {
            read(c.json);
            // Reached only when the reader accepted the text. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& e) {
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

// The # is dropped wherever it stands, and the number of digits left decides. Six digits get full
// alpha in front, so "ff#8800" becomes FF8800 and then 0xFFFF8800. Eight are taken as alpha, red,
// green and blue. Other lengths, such as the seven of "#1234567", give no colour.
TEST(CardAnimationConfigTest, ReadsTheFlashColour) {
    struct Case {
        std::string flash;
        std::optional<std::uint32_t> argb;
    };
    const std::vector<Case> cases = {
        {R"("#ff8800")", 0xFFFF8800}, {R"("FF8800")", 0xFFFF8800}, {R"("#Ff88aA")", 0xFFFF88AA},
        {R"("80FF0000")", 0x80FF0000}, {R"("#80ff0000")", 0x80FF0000}, {R"("ff#8800")", 0xFFFF8800},
        {R"("#fff")", std::nullopt},   {R"("")", std::nullopt},         {R"("#1234567")", std::nullopt},
        {"null", std::nullopt},        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flash);
        // The value is pasted in as raw JSON, so the string cases bring their own quotes and null
        // and true go in without.
        auto config = read(R"({"impact": {"vfx_id": "i", "screen_flash": )" + c.flash + "}}");
        EXPECT_EQ(config.impact->screenFlash, c.argb);
    }
    // The alpha is the top byte: 0x80 is 128.
    EXPECT_EQ((*read(R"({"impact": {"vfx_id": "i", "screen_flash": "80ff0000"}})").impact->screenFlash >> 24), 128u);
}

TEST(CardAnimationConfigTest, WriterOmitsDefaultsItMayAndReadsBack) {
    EXPECT_EQ(CardAnimationConfig::empty().toJson().dump(), "{}");

    // The impact has its shake off and its intensity at the default 0.3, and both are missing from
    // the text below. Durations and the projectile speed are written even when they equal their
    // defaults.
    CardAnimationConfig config;
    config.impact = ImpactAnimation{"i", "is", false, 0x80AB01FF, 0.3, 400};
    config.attack = AttackAnimation{"a", std::nullopt, 250, ProjectileAnimation{"p", std::nullopt, 500.0, std::nullopt, false}};
    config.death = DeathAnimation{"d", std::nullopt, 500, "corpse"};
    config.levelUp = LevelUpAnimation{"l", "ls", 700};
    config.statusSfx = "hum";
    config.ability.insert_or_assign("burst", AbilityAnimation{"b", std::nullopt, "area", std::nullopt,
                                                              ImpactAnimation{"bi", std::nullopt, true, std::nullopt, 0.5, 100}, 400});
    // Compared as text, so the order of the keys is fixed too. The flash 0x80AB01FF is written as
    // "#ab01ff", six digits in lower case.
    EXPECT_EQ(config.toJson().dump(),
              R"({"impact":{"vfx_id":"i","sfx_id":"is","screen_flash":"#ab01ff","duration_ms":400},)"
              R"("attack":{"vfx_id":"a","duration_ms":250,"projectile":{"vfx_id":"p","speed":500.0}},)"
              R"("death":{"vfx_id":"d","duration_ms":500,"corpse_vfx_id":"corpse"},)"
              R"("level_up":{"vfx_id":"l","sfx_id":"ls","duration_ms":700},"status_sfx":"hum",)"
              R"("ability":{"burst":{"vfx_id":"b","targets":"area","impact":{"vfx_id":"bi","screen_shake":true,)"
              R"("screen_flash_intensity":0.5,"duration_ms":100},"duration_ms":400}}})");

    // Reading back must restore the keys that were left out, because the reader's defaults are the
    // values the writer omits. The colour is the exception: six digits always come back with alpha
    // FF.
    auto back = CardAnimationConfig::fromJson(config.toJson());
    auto expected = config;
    expected.impact->screenFlash = 0xFFAB01FF;  // the alpha is not written
    EXPECT_EQ(back, expected);

    // Only level-up and abilities: read back as flat, without them.
    CardAnimationConfig onlyLevelUp;
    // Neither level_up nor ability is among the keys that choose the nested layout, so a config
    // with nothing else does not survive the round trip.
    onlyLevelUp.levelUp = LevelUpAnimation{"l"};
    onlyLevelUp.ability.insert_or_assign("x", AbilityAnimation{"y"});
    EXPECT_EQ(CardAnimationConfig::fromJson(onlyLevelUp.toJson()), CardAnimationConfig::empty());
}

// Reads the card data from the source tree, so a wrong kind of value in a shipped card's settings
// fails here, with the card's id in the trace.
TEST(CardAnimationConfigTest, EveryShippedCardReads) {
    auto bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    auto catalogue = readCardCatalogue(bundle);
    int withSettings = 0;
    for (const auto& card : catalogue.all()) {
        SCOPED_TRACE(card->id);
        EXPECT_NO_THROW(CardAnimationConfig::fromJson(card->vfxConfig));
        if (card->vfxConfig) ++withSettings;
    }
    // Cards without settings read without error too, so this makes sure that the loop has met at
    // least one card that has some.
    EXPECT_GT(withSettings, 0);
}

}  // namespace
}  // namespace veyra::animation_config_test
