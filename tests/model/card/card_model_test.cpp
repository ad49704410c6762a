/*
 * Pins down how a card answers questions about its kind, cost, suit, targeting and visual ids, and
 * how its stats and effects derive attack settings and integer values. Tables of cases run in a
 * loop under SCOPED_TRACE, so a failed expectation names its case, and each pass builds a new
 * record, so cases do not affect one another. The other tests often change one card step by step,
 * and there the order of statements matters. Derived maps and settings are compared as dumped JSON
 * text, which makes key order and number format part of the check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/card/card_model.h"

namespace veyra {
namespace {

// Fields left out here keep their defaults, and the tests count on optional ones such as castCost
// and vfxConfig starting out empty.
CardModel card(std::string type) {
    return CardModel{.id = "c", .name = "C", .type = std::move(type), .karma = "neutral", .rarity = "common",
                     .cardNumber = "X-1"};
}

CardStats statsWithHp(std::int64_t hp) { return CardStats{.hp = hp}; }

// Rows fill the flags by position, so they must stay in this order. More than one can be true:
// equipment is also an item, and a token unit is both unit and token.
struct KindCase {
    const char* name;
    std::function<void(CardModel&)> setUp;
    bool unit, item, equipment, socket, token;
};

TEST(CardModelTest, KindTestsFollowTypeFlagsAndConfigs) {
    const std::vector<KindCase> cases = {
        {"unit", [](CardModel& c) { c.type = "unit"; }, true, false, false, false, false},
        {"major arcana spell with stats is a unit",
         [](CardModel& c) {
             // The type stays spell, so the unit answer has to come from the major arcana flag and
             // the stats together. The next two cases each drop one of the two and expect false.
             c.type = "spell";
             c.isMajorArcana = true;
             c.stats = statsWithHp(5);
         },
         true, false, false, false, false},
        {"major arcana without stats is not a unit",
         [](CardModel& c) {
             c.type = "spell";
             c.isMajorArcana = true;
         },
         false, false, false, false, false},
        {"stats alone do not make a unit",
         [](CardModel& c) {
             c.type = "spell";
             c.stats = statsWithHp(5);
         },
         false, false, false, false, false},
        {"item without config is not equipment", [](CardModel& c) { c.type = "item"; }, false, true, false, false,
         false},
        {"equipment with plain config",
         [](CardModel& c) {
             c.type = "equipment";
             c.itemConfig = ItemConfig{};
         },
         false, true, true, false, false},
        {"possessed item is not equipment",
         [](CardModel& c) {
             // Having an item config does not by itself make a card equipment: with possessed set,
             // this one is just an item.
             c.type = "item";
             c.itemConfig = ItemConfig{.possessed = true};
         },
         false, true, false, false, false},
        {"socket", [](CardModel& c) { c.type = "socket"; }, false, false, false, true, false},
        {"veyra socket", [](CardModel& c) { c.type = "veyra_socket"; }, false, false, false, true, false},
        {"token unit",
         [](CardModel& c) {
             // Token status is read from the rarity, so it adds to the unit answer instead of
             // replacing it.
             c.type = "unit";
             c.rarity = "token";
         },
         true, false, false, false, true},
        {"capitalised type is unknown", [](CardModel& c) { c.type = "Unit"; }, false, false, false, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CardModel c = card("spell");
        k.setUp(c);
        EXPECT_EQ(c.isUnit(), k.unit);
        EXPECT_EQ(c.isItem(), k.item);
        EXPECT_EQ(c.isEquipment(), k.equipment);
        EXPECT_EQ(c.isSocket(), k.socket);
        EXPECT_EQ(c.isToken(), k.token);
    }
}

TEST(CardModelTest, CastCostTestsUseTheCostRecord) {
    CardModel c = card("spell");
    EXPECT_FALSE(c.hasCastCost());
    EXPECT_FALSE(c.requiresTribute());
    // The count is left out and the cost still applies, so its default must be above zero.
    c.castCost = CastCost{.type = "sacrifice_units"};
    EXPECT_TRUE(c.hasCastCost());
    EXPECT_TRUE(c.requiresTribute());
    // With a count of 0 the record is present but asks for nothing, so both answers turn false
    // again.
    c.castCost = CastCost{.type = "sacrifice_units", .count = 0};
    EXPECT_FALSE(c.hasCastCost());
    EXPECT_FALSE(c.requiresTribute());
    c.castCost = CastCost{.type = "pay_hp", .count = 2};
    EXPECT_TRUE(c.hasCastCost());
    EXPECT_FALSE(c.requiresTribute());
}

// A question mark is expected both for no suit and for an unrecognised one; hasSuit tells the two
// apart.
struct SuitCase {
    std::optional<std::string> cardSuit;
    std::optional<std::string> statsSuit;
    bool hasSuit;
    const char* symbol;
};

TEST(CardModelTest, SuitSymbolPrefersTheCardsSuit) {
    const std::vector<SuitCase> cases = {
        {"diamonds", std::nullopt, true, "\u2666"},
        {"clubs", "hearts", true, "\u2663"},
        {std::nullopt, "spades", true, "\u2660"},
        {std::nullopt, "hearts", true, "\u2665"},
        {"Hearts", std::nullopt, true, "?"},
        {"stars", "hearts", true, "?"},
        {std::nullopt, std::nullopt, false, "?"},
    };
    for (const auto& s : cases) {
        SCOPED_TRACE(s.cardSuit.value_or("-") + "/" + s.statsSuit.value_or("-"));
        CardModel c = card("unit");
        // A suit on the card hides the one in the stats even when it is unknown: stars over hearts
        // gives a question mark, not a heart.
        c.suit = s.cardSuit;
        c.stats = CardStats{.hp = 1, .suit = s.statsSuit};
        EXPECT_EQ(c.hasSuit(), s.hasSuit);
        EXPECT_EQ(c.suitSymbol(), s.symbol);
    }
    // The symbols in the table depend on how the compiler encodes narrow strings; U+2666 must
    // become the three bytes E2 99 A6.
    EXPECT_EQ(std::string("\u2666"), "\xE2\x99\xA6");  // written as UTF-8
}

TEST(CardModelTest, BasicAttackManifestsComeFromStatsThenCard) {
    CardModel c = card("unit");
    EXPECT_TRUE(c.effectiveBasicAttackManifests().empty());
    c.basicAttackManifests = std::vector<std::string>{"fire"};
    EXPECT_EQ(c.effectiveBasicAttackManifests(), std::vector<std::string>{"fire"});
    // Stats now exist but their own list is empty, so the card's list must still answer.
    c.stats = statsWithHp(3);
    EXPECT_EQ(c.effectiveBasicAttackManifests(), std::vector<std::string>{"fire"});
    // A filled list in the stats replaces the card's list and is not merged with it, so fire is
    // gone from the result.
    c.stats->basicAttackManifests = {"slash", "stab"};
    EXPECT_EQ(c.effectiveBasicAttackManifests(), (std::vector<std::string>{"slash", "stab"}));
    // The stored list is handed out, not a copy.
    EXPECT_EQ(&c.effectiveBasicAttackManifests(), &c.stats->basicAttackManifests);
}

TEST(CardModelTest, UnitSubtypesDefaultToAnEmptyList) {
    CardModel c = card("unit");
    EXPECT_TRUE(c.effectiveUnitSubtypes().empty());
    EXPECT_FALSE(c.hasUnitSubtypes());
    // A list that is present but empty counts the same as no list.
    c.unitSubtypes = std::vector<std::string>{};
    EXPECT_FALSE(c.hasUnitSubtypes());
    c.unitSubtypes = std::vector<std::string>{"undead"};
    EXPECT_TRUE(c.hasUnitSubtypes());
    // Comparing addresses shows that the reference points into the card's own optional, so it is
    // valid only while that list stays in place.
    EXPECT_EQ(&c.effectiveUnitSubtypes(), &*c.unitSubtypes);
}

TEST(CardModelTest, TargetingComesFromTheEffects) {
    CardModel c = card("spell");
    EXPECT_FALSE(c.targetingRequirement());
    EXPECT_FALSE(c.requiresUnitTarget());
    // The first effect has no target, and all_enemies on the second is not a target the player
    // must supply, so there is still no requirement.
    c.effects = {CardEffect{.trigger = "on_cast", .effect = "draw_cards"},
                 CardEffect{.trigger = "on_cast", .effect = "damage", .target = "all_enemies"}};
    EXPECT_FALSE(c.targetingRequirement());
    EXPECT_FALSE(c.requiresUnitTarget());
    for (const char* t : {"unit", "enemy_unit", "ally_unit", "target_enemy", "target_ally", "target_enemy_unit",
                          "target_ally_unit", "equipped_unit"}) {
        SCOPED_TRACE(t);
        // Only the second effect changes, so the search has to go on past the first one, which has
        // no target.
        c.effects[1].target = t;
        EXPECT_TRUE(c.requiresUnitTarget());
    }
    // The second effect still holds equipped_unit from the last pass, so getting self shows that
    // the earlier effect's target is used.
    c.effects[0].target = "self";
    EXPECT_EQ(c.targetingRequirement(), "self");
}

TEST(CardModelTest, VisualIdsAreReadFromTheVfxConfig) {
    CardModel c = card("equipment");
    EXPECT_FALSE(c.equipVfxId());
    // A null value and a missing key, here impact_vfx_id, must both read as no id.
    c.vfxConfig = Json::parse(R"({"equip_vfx_id": "glow", "unequip_vfx_id": null, "speed": 2})");
    EXPECT_EQ(c.equipVfxId(), "glow");
    EXPECT_FALSE(c.impactVfxId());
    EXPECT_FALSE(c.unequipVfxId());
}

TEST(CardStatsTest, PerTypeMapsKeepPositiveValuesInDamageTypeOrder) {
    CardStats s{.hp = 1};
    s.poisonAtk = 4;
    s.slashAtk = 1;
    // Zero and negative values are left out just like unset ones, so stab and crush do not appear
    // in the attack map.
    s.stabAtk = 0;
    s.crushAtk = -3;
    s.voidAtk = 2;
    s.magicDef = 5;
    s.weaponEffectiveness = 80;
    s.healingEffectiveness = 0;
    s.fireEffectiveness = 120;
    EXPECT_EQ(mapToJson(s.manifestAtk()).dump(), R"({"slash":1,"void":2,"poison":4})");
    EXPECT_EQ(mapToJson(s.manifestDef()).dump(), R"({"magic":5})");
    // Effectiveness values are floating point, hence 80.0 where attack and defence print whole
    // numbers.
    EXPECT_EQ(mapToJson(s.effectiveness()).dump(), R"({"weapon":80.0,"fire":120.0})");
    EXPECT_TRUE(CardStats{}.manifestAtk().empty());
}

struct AttackConfigCase {
    const char* name;
    std::function<void(CardStats&)> setUp;
    const char* manifest;
    const char* expected;  // JSON of the config, or "null"
};

// Without an explicit entry, the settings are inferred from the range, the projectile flag and the
// attack kinds, and have no sound. The graphic falls back to the type name in lower case, so Crush
// gives crush.
TEST(CardStatsTest, AttackConfigIsExplicitOrInferredForBasicAttackTypes) {
    const std::vector<AttackConfigCase> cases = {
        {"long range is a projectile named after the type",
         [](CardStats& s) {
             s.basicAttackManifests = {"fire"};
             // A range of 3 makes this a projectile although usesProjectile is not set.
             s.attackRange = 3;
         },
         "fire", R"({"range":3,"is_projectile":true,"gfx_type":"fire","sound_type":null})"},
        {"range 1 is melee with the melee kind",
         [](CardStats& s) {
             s.basicAttackManifests = {"slash"};
             s.attackRange = 1;
             // Both kinds are set to show which one is picked: a melee attack takes claw and
             // ignores arrow.
             s.meleeAttackType = "claw";
             s.projectileAttackType = "arrow";
         },
         "slash", R"({"range":1,"is_projectile":false,"gfx_type":"claw","sound_type":null})"},
        {"no range is melee at 1", [](CardStats& s) { s.basicAttackManifests = {"Crush"}; }, "Crush",
         R"({"range":1,"is_projectile":false,"gfx_type":"crush","sound_type":null})"},
        {"projectile flag with range 1 uses the projectile kind",
         [](CardStats& s) {
             s.basicAttackManifests = {"stab"};
             s.usesProjectile = true;
             s.projectileAttackType = "arrow";
         },
         "stab", R"({"range":1,"is_projectile":true,"gfx_type":"arrow","sound_type":null})"},
        {"explicit config wins",
         [](CardStats& s) {
             s.basicAttackManifests = {"fire"};
             s.attackRange = 3;
             // Inference would give a projectile at range 3, as in the first case. The explicit
             // entry replaces the whole result, so its default projectile flag, false, applies
             // too.
             s.manifestAttackConfigs = OrderedMap<std::string, ManifestAttackConfig>{
                 {"fire", ManifestAttackConfig{.range = 2, .gfxType = "flame", .soundType = "roar"}}};
         },
         "fire", R"({"range":2,"is_projectile":false,"gfx_type":"flame","sound_type":"roar"})"},
        {"explicit config of a type not in the basic list",
         [](CardStats& s) {
             s.manifestAttackConfigs = OrderedMap<std::string, ManifestAttackConfig>{
                 {"magic", ManifestAttackConfig{.gfxType = "bolt"}}};
         },
         "magic", R"({"range":1,"is_projectile":false,"gfx_type":"bolt","sound_type":null})"},
        {"type in neither list", [](CardStats& s) { s.basicAttackManifests = {"fire"}; }, "shock", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardStats s{.hp = 1};
        c.setUp(s);
        auto config = s.getAttackConfig(c.manifest);
        EXPECT_EQ(config ? config->toJson().dump() : "null", c.expected);
        // The range alone answers the same as the whole settings.
        EXPECT_EQ(s.getAttackRange(c.manifest), config ? std::optional<std::int64_t>(config->range) : std::nullopt);
    }
}

TEST(CardStatsTest, LevelValuesOnlyForHeroes) {
    CardStats hero{.hp = 10, .level = 3, .isHeroUnit = true};
    EXPECT_EQ(hero.expToLevel(), 30);
    EXPECT_EQ(mapToJson(*hero.getGainsForLevel()).dump(), R"({"atk":1,"def":1,"hp":2})");
    // Being a hero is not enough: without a level the experience value is 0, just as for the plain
    // unit below, which has a level but no hero flag.
    hero.level.reset();
    EXPECT_EQ(hero.expToLevel(), 0);
    CardStats plain{.hp = 10, .level = 3};
    EXPECT_EQ(plain.expToLevel(), 0);
    EXPECT_FALSE(plain.getGainsForLevel());
}

TEST(CardStatsTest, AttackVfxIdFollowsProjectileOrMeleeKind) {
    CardStats s{.hp = 1};
    EXPECT_EQ(s.effectiveAttackVfxId(), "attack_slash");
    s.meleeAttackType = "claw";
    EXPECT_EQ(s.effectiveAttackVfxId(), "attack_claw");
    // The melee kind claw is still set, but the flag switches to the projectile kind, which is
    // unset and so gives the generic id.
    s.usesProjectile = true;
    EXPECT_EQ(s.effectiveAttackVfxId(), "attack_generic");
    s.projectileAttackType = "arrow";
    EXPECT_EQ(s.effectiveAttackVfxId(), "attack_arrow");
}

struct IntValueCase {
    const char* effectJson;
    std::optional<std::int64_t> expected;
};

// An int_value counts even when it is 0. Otherwise a JSON integer or a text that is entirely an
// integer is taken; 2.0 is refused because it is parsed as floating point, and the text of twenty
// nines because it does not fit in 64 bits.
TEST(CardEffectTest, EffectiveIntValuePrefersIntValueThenWholeNumbers) {
    const std::vector<IntValueCase> cases = {
        {R"({"int_value": 0, "value": 5})", 0},
        {R"({"value": 5})", 5},
        {R"({"value": -4})", -4},
        {R"({"value": "7"})", 7},
        {R"({"value": "-12"})", -12},
        {R"({"value": "seven"})", std::nullopt},
        {R"({"value": "7x"})", std::nullopt},
        {R"({"value": ""})", std::nullopt},
        {R"({"value": 2.5})", std::nullopt},
        {R"({"value": 2.0})", std::nullopt},
        {R"({"value": {"slashAtk": 1}})", std::nullopt},
        {R"({"value": "99999999999999999999"})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effectJson);
        Json j = Json::parse(c.effectJson);
        j["trigger"] = "passive";
        j["effect"] = "x";
        EXPECT_EQ(CardEffect::fromJson(j).effectiveIntValue(), c.expected);
    }
}

TEST(CardModelTest, SharedDefinitionsAreTheSameCardOnlyByPointer) {
    const Json j = card("unit").toJson();
    CardPtr a = std::make_shared<const CardModel>(CardModel::fromJson(j));
    CardPtr b = std::make_shared<const CardModel>(CardModel::fromJson(j));
    CardPtr sameAsA = a;
    // Comparing shared pointers compares addresses, so two cards parsed from the same JSON differ
    // although their ids match.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, sameAsA);
    EXPECT_EQ(a->id, b->id);
}

}  // namespace
}  // namespace veyra
