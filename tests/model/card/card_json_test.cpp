/*
 * Exercises the card reader and writer together: fixture text is parsed, read into CardModel or
 * one of its records, and written back for comparison. Refusals are checked through the path
 * carried by JsonFormatError, mostly by changing one spot in a copy of the full card and reading
 * it again. Tables of cases cover missing keys, wrong kinds, number conversion and defaults, while
 * generated cards probe the limit on chained effects. Much of the comparison is done on dumped
 * text, which also shows key order and whether a number is an integer or a real.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/card_fixtures.h"
#include "model/card/card_model.h"

namespace veyra {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

// Comparing text is stricter than comparing Json values: 1 and 1.0 are equal as values but dump
// differently.
std::string writtenText(const Json& cardJson) { return CardModel::fromJson(cardJson).toJson().dump(); }

// The path named by the error when reading the card, or "" when it reads.
std::string errorPathOf(const Json& cardJson) {
    // Only JsonFormatError is turned into a path. Another exception type escapes and fails the
    // calling test, and a card that reads without error gives "", which matches none of the "$..."
    // paths in the tables.
    try {
        CardModel::fromJson(cardJson);
    } catch (const JsonFormatError& e) {
        return e.path();
    }
    return "";
}

// Every key the original gives appears in the written text with the same value
// (the writer adds the keys the original left out).
void expectKeptIn(const Json& original, const Json& written, const std::string& path) {
    // Walks both trees in step and builds the path for failure messages, such as
    // "$.effects[0].radius". Keys found only in the written tree are never visited, so defaults
    // added by the writer pass.
    if (original.is_object() && written.is_object()) {
        for (auto it = original.begin(); it != original.end(); ++it) {
            // A null in the source carries no value to keep, so the written text may hold a
            // default there instead.
            if (it->is_null()) continue;
            // A fatal assertion returns from this call only, which protects the at() below from a
            // missing key; the callers go on with their remaining elements. It also requires the
            // function to return void.
            ASSERT_TRUE(written.contains(it.key())) << path << "." << it.key();
            expectKeptIn(*it, written.at(it.key()), path + "." + it.key());
        }
    } else if (original.is_array() && written.is_array() && original.size() == written.size()) {
        for (std::size_t i = 0; i < original.size(); ++i) {
            expectKeptIn(original[i], written[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        // Leaves are compared as text, so a 2 that comes back as 2.0 counts as changed.
        EXPECT_EQ(written.dump(), original.dump()) << path;
    }
}

TEST(CardJsonTest, FullCardIsWrittenBackToTheSameText) {
    const Json full = parsed(test::kFullUnitCard);
    // Holds only while the fixture lists its keys in the writer's order with values in the form
    // the writer gives them. The writer also emits absent fields, so a field added to it needs a
    // matching entry in the fixture. Whitespace does not matter, since both sides are dumped from
    // parsed values.
    EXPECT_EQ(writtenText(full), full.dump());
}

TEST(CardJsonTest, MinimalCardReadsWithEveryOptionalFieldAbsentAndWritesEveryKey) {
    const CardModel card = CardModel::fromJson(parsed(test::kMinimalCard));
    // On an optional, EXPECT_FALSE checks that no value is present; the plain bool and the list
    // have their own defaults, false and empty.
    EXPECT_FALSE(card.stats);
    EXPECT_FALSE(card.isMajorArcana);
    EXPECT_TRUE(card.effects.empty());
    EXPECT_EQ(card.toJson().dump(), parsed(test::kMinimalCardWritten).dump());
}

TEST(CardJsonTest, CardsOfEveryKindSurviveARoundTripThroughText) {
    for (const char* text : test::kCardsOfEveryKind) {
        const CardModel first = CardModel::fromJson(parsed(text));
        SCOPED_TRACE(first.id);
        const std::string written = first.toJson().dump();
        const CardModel second = CardModel::fromJson(Json::parse(written));
        // Writing must be stable after one pass. This alone would miss a key that the reader
        // drops, because both texts would lack it, hence the comparison with the source text that
        // follows.
        EXPECT_EQ(second.toJson().dump(), written);
        // Every value the file gives is kept, at every depth.
        expectKeptIn(parsed(text), Json::parse(written), "$");
    }
}

TEST(CardJsonTest, NestedEffectsAndDefaultsOfSmallRecordsAreRead) {
    // Cards are picked by position here and for the trap below, so inserting or reordering entries
    // in kCardsOfEveryKind changes which card is examined.
    const CardModel tower = CardModel::fromJson(parsed(test::kCardsOfEveryKind[7]));
    // Asserted before use, because the next line dereferences the optional list. The chain has
    // three effects: effects[0], level2 and the innermost "crumble".
    ASSERT_TRUE(tower.effects[0].chainedEffects);
    const CardEffect& level2 = tower.effects[0].chainedEffects->at(0);
    ASSERT_TRUE(level2.chainedEffects);
    EXPECT_EQ(level2.chainedEffects->at(0).effect, "crumble");
    EXPECT_EQ(level2.chainedEffects->at(0).description, "");
    EXPECT_EQ(tower.effects[0].radius, Json(2));
    // The free-form object comes back with "when" still ahead of "count", so key order is carried
    // along and not sorted.
    EXPECT_EQ(tower.specialCondition->dump(), R"({"when":"castle_hit","count":3})");

    const CardModel trap = CardModel::fromJson(parsed(test::kCardsOfEveryKind[4]));
    // One shot and speed 2 are also what an empty VeyraSocketConfig object yields in the table of
    // record defaults further down.
    EXPECT_TRUE(trap.socketConfig->oneShot);
    EXPECT_EQ(trap.socketConfig->speed, 2);
    EXPECT_FALSE(trap.socketConfig->triggersPerTurn);
    EXPECT_FALSE(trap.socketConfig->ignitionCost);
}

struct MissingCase {
    const char* pointer;  // key removed from, or set to null in, the full card
    const char* errorPath;
};

TEST(CardJsonTest, RequiredKeysMissingOrNullRefuseTheCardNamingTheKey) {
    // Keys inside nested records are required only when the record itself is given: an effect
    // without vfx reads fine, but a vfx without vfx_id is refused. The error path uses dots for
    // keys and brackets for positions, so /effects/0/trigger is reported as $.effects[0].trigger.
    const std::vector<MissingCase> cases = {
        {"/id", "$.id"},
        {"/name", "$.name"},
        {"/type", "$.type"},
        {"/karma", "$.karma"},
        {"/cost", "$.cost"},
        {"/rarity", "$.rarity"},
        {"/effects", "$.effects"},
        {"/description", "$.description"},
        {"/card_number", "$.card_number"},
        {"/stats/hp", "$.stats.hp"},
        {"/stats/manifestAttackConfigs/fire/gfx_type", "$.stats.manifestAttackConfigs.fire.gfx_type"},
        {"/effects/0/trigger", "$.effects[0].trigger"},
        {"/effects/0/effect", "$.effects[0].effect"},
        {"/effects/0/stat_mods/stat_changes", "$.effects[0].stat_mods.stat_changes"},
        {"/effects/0/effect_condition/type", "$.effects[0].effect_condition.type"},
        {"/effects/0/cost_config/type", "$.effects[0].cost_config.type"},
        {"/effects/0/vfx/vfx_id", "$.effects[0].vfx.vfx_id"},
        {"/effects/0/vfx/duration_ms", "$.effects[0].vfx.duration_ms"},
        {"/effects/0/sfx/sfx_id", "$.effects[0].sfx.sfx_id"},
        {"/effects/0/projectile/type", "$.effects[0].projectile.type"},
        {"/art/imagePath", "$.art.imagePath"},
        {"/cast_cost/type", "$.cast_cost.type"},
    };
    const Json full = parsed(test::kFullUnitCard);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        const Json::json_pointer ptr(c.pointer);
        // Each change starts from a fresh copy, so one case cannot affect the next.
        Json removed = full;
        // The pointer is split into its parent and last part: /effects/0/trigger erases "trigger"
        // from the object at /effects/0. Cases must therefore end in an object key, not an array
        // position.
        removed[ptr.parent_pointer()].erase(ptr.back());
        EXPECT_EQ(errorPathOf(removed), c.errorPath);
        Json nulled = full;
        // For a required key, null is refused with the same path as absence.
        nulled[ptr] = nullptr;
        EXPECT_EQ(errorPathOf(nulled), c.errorPath);
    }
}

struct WrongKindCase {
    // Names the spot to replace. The error may lie deeper than this when the value put there is
    // itself a structure.
    const char* pointer;
    const char* value;  // JSON text put at the pointer
    const char* errorPath;
};

TEST(CardJsonTest, ValuesOfTheWrongKindRefuseTheCardNamingTheKey) {
    // Kinds are not converted into one another: "3" is no integer, 1 is no bool and true is no
    // number. Entries of the attack config and stat change maps refuse null, unlike optional
    // fields, which take it as absent. In the chained_effects row the replaced value is a
    // well-formed list, and the error comes from the missing trigger two levels down.
    const std::vector<WrongKindCase> cases = {
        {"/cost", R"("3")", "$.cost"},
        {"/name", "7", "$.name"},
        {"/is_major_arcana", R"("true")", "$.is_major_arcana"},
        {"/unit_subtypes", R"(["knight", 1])", "$.unit_subtypes[1]"},
        {"/special_condition", "[1]", "$.special_condition"},
        {"/vfx_config", R"("glow")", "$.vfx_config"},
        {"/vfx_config/equip_vfx_id", "5", "$.vfx_config.equip_vfx_id"},
        {"/stats", R"("strong")", "$.stats"},
        {"/stats/hp", R"("12")", "$.stats.hp"},
        {"/stats/fireAtk", "true", "$.stats.fireAtk"},
        {"/stats/isHeroUnit", "1", "$.stats.isHeroUnit"},
        {"/stats/basicAttackManifests", R"("slash")", "$.stats.basicAttackManifests"},
        {"/stats/manifestAttackConfigs/fire", "3", "$.stats.manifestAttackConfigs.fire"},
        {"/stats/manifestAttackConfigs/fire", "null", "$.stats.manifestAttackConfigs.fire"},
        {"/stats/manifestAttackConfigs/slash/range", R"("1")", "$.stats.manifestAttackConfigs.slash.range"},
        {"/effects", "{}", "$.effects"},
        {"/effects/0", R"("burn")", "$.effects[0]"},
        {"/effects/0/int_value", R"("3")", "$.effects[0].int_value"},
        {"/effects/0/value_map", "[]", "$.effects[0].value_map"},
        {"/effects/0/stat_mods/stat_changes/atk", "1.5", "$.effects[0].stat_mods.stat_changes.atk"},
        {"/effects/0/stat_mods/stat_changes/atk", "null", "$.effects[0].stat_mods.stat_changes.atk"},
        {"/effects/0/stat_mods/stat_changes", "[]", "$.effects[0].stat_mods.stat_changes"},
        {"/effects/0/conditional_values/1", "3", "$.effects[0].conditional_values[1]"},
        {"/effects/0/effect_condition/params", R"("x")", "$.effects[0].effect_condition.params"},
        {"/effects/0/vfx/custom_position/x", R"("1")", "$.effects[0].vfx.custom_position.x"},
        {"/effects/0/vfx/scale", R"("big")", "$.effects[0].vfx.scale"},
        {"/effects/0/sfx/positional", R"("no")", "$.effects[0].sfx.positional"},
        {"/effects/0/projectile/homing_strength", "true", "$.effects[0].projectile.homing_strength"},
        {"/effects/0/abilityVfxConfig/useProjectile", "0", "$.effects[0].abilityVfxConfig.useProjectile"},
        {"/effects/0/chained_effects", R"([{"trigger": "a", "effect": "b", "chained_effects": [{"effect": "c"}]}])",
         "$.effects[0].chained_effects[0].chained_effects[0].trigger"},
        {"/effects/0/tags/1", "2", "$.effects[0].tags[1]"},
        {"/ai_tags/role", "1", "$.ai_tags.role"},
        {"/ai_tags/must_remove", R"("yes")", "$.ai_tags.must_remove"},
        {"/ai_tags/conditions/min_flow", R"("3")", "$.ai_tags.conditions.min_flow"},
        {"/ai_tags/item_ai/use_when", "1", "$.ai_tags.item_ai.use_when"},
        {"/art/isTemp", R"("yes")", "$.art.isTemp"},
        {"/socket_config/speed", "true", "$.socket_config.speed"},
        {"/item_config/unit_restrictions", R"("hero")", "$.item_config.unit_restrictions"},
        {"/cast_cost/filter", "[]", "$.cast_cost.filter"},
        {"/cast_cost/filter/owner", "1", "$.cast_cost.filter.owner"},
        {"/basicAttackManifests", "[null]", "$.basicAttackManifests[0]"},
    };
    const Json full = parsed(test::kFullUnitCard);
    for (const auto& c : cases) {
        // The value is part of the trace because some pointers occur twice, such as the atk stat
        // change with 1.5 and with null.
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value);
        Json card = full;
        card[Json::json_pointer(c.pointer)] = Json::parse(c.value);
        EXPECT_EQ(errorPathOf(card), c.errorPath);
    }
}

TEST(CardJsonTest, ErrorMessageNamesThePathAndBothKinds) {
    Json card = parsed(test::kMinimalCard);
    card["cost"] = "3";
    try {
        CardModel::fromJson(card);
        // FAIL returns from the test without throwing, so the handler below does not hide it.
        FAIL() << "expected JsonFormatError";
    } catch (const JsonFormatError& e) {
        EXPECT_STREQ(e.what(), "$.cost: expected integer, got string");
    }
}

struct NumberCase {
    const char* pointer;
    const char* value;
    // Wraps the field in Json so that integers, reals and free-form values can share one table and
    // be compared as text.
    std::function<Json(const CardModel&)> read;
    const char* expected;  // JSON text of the value read
};

// A card whose first effect carries `levels` levels of chained effects, one
// effect a level.
Json cardChainedDeep(std::size_t levels) {
    // Built from the inside out, starting with the innermost effect, which has no chain of its
    // own. With levels = 2 this is "level_2", then the loop wraps it in "level_1" and that in
    // "level_0". The number in a name is thus its distance from the card's effect list.
    Json effect = {{"trigger", "passive"}, {"effect", "level_" + std::to_string(levels)}};
    for (std::size_t level = levels; level > 0; --level) {
        // The old effect is moved into the new object before the assignment replaces it, so the
        // chain is not copied at each level.
        effect = {{"trigger", "passive"}, {"effect", "level_" + std::to_string(level - 1)},
                  {"chained_effects", Json::array({std::move(effect)})}};
    }
    Json card = parsed(test::kMinimalCard);
    card["effects"] = Json::array({std::move(effect)});
    return card;
}

std::string cardChainedPath(std::size_t levels) {
    std::string path = "$.effects[0]";
    // With levels = 2 the path is $.effects[0].chained_effects[0].chained_effects[0].
    for (std::size_t level = 0; level < levels; ++level) path += ".chained_effects[0]";
    return path;
}

TEST(CardJsonTest, ChainedEffectsNestedBeyondTheLimitRefuseTheCardNamingTheKey) {
    const std::size_t limit = CardEffect::kMaxChainDepth;
    // The expected message further down spells out 16, so a changed limit stops here first.
    ASSERT_EQ(limit, 16u);
    // Covers both sides of the limit: 1, 15 and 16 levels read, while 17, 18 and 250 are refused.
    for (std::size_t levels : {std::size_t{1}, limit - 1, limit, limit + 1, limit + 2, std::size_t{250}}) {
        SCOPED_TRACE(levels);
        const Json card = cardChainedDeep(levels);
        if (levels <= limit) {
            const CardModel model = CardModel::fromJson(card);
            const CardEffect* effect = &model.effects.at(0);
            // Takes one step per level from the top effect, so it ends on the innermost one, whose
            // name holds the full count. A chain cut short or reordered would not arrive there.
            for (std::size_t level = 0; level < levels; ++level) effect = &effect->chainedEffects->at(0);
            EXPECT_EQ(effect->effect, "level_" + std::to_string(levels));
            EXPECT_EQ(model.toJson(), CardModel::fromJson(model.toJson()).toJson());
            continue;
        }
        try {
            CardModel::fromJson(card);
            ADD_FAILURE() << "expected JsonFormatError";
        } catch (const JsonFormatError& e) {
            // The path is the same for 17, 18 and 250 levels: the refusal names the first level
            // past the limit, 17 steps down, however much lies below it.
            EXPECT_EQ(e.path(), cardChainedPath(limit + 1));
            EXPECT_EQ(e.what(), cardChainedPath(limit + 1) + ": chained_effects nested deeper than 16 levels");
        }
    }
}

TEST(CardJsonTest, IntegersAreCutTowardZeroAndRealsTakeIntegers) {
    // Cutting differs from rounding down for negatives: -2.9 gives -2, not -3, and -0.5 gives 0.
    // In the other direction, an integer 1 read into a real field is written as 1.0. The read
    // functions dereference optionals unchecked, which works because each row's pointer puts a
    // value there.
    const std::vector<NumberCase> cases = {
        {"/cost", "3.7", [](const CardModel& c) { return Json(c.cost); }, "3"},
        {"/cost", "-2.9", [](const CardModel& c) { return Json(c.cost); }, "-2"},
        {"/stats/hp", "12.9", [](const CardModel& c) { return Json(c.stats->hp); }, "12"},
        {"/stats/slashAtk", "-0.5", [](const CardModel& c) { return Json(*c.stats->slashAtk); }, "0"},
        {"/item_config/equip_cost", "1.5", [](const CardModel& c) { return Json(c.itemConfig->equipCost); }, "1"},
        {"/ai_tags/priority", "7.9", [](const CardModel& c) { return Json(*c.aiTags->priority); }, "7"},
        {"/effects/0/int_value", "-1.5", [](const CardModel& c) { return Json(*c.effects[0].intValue); }, "-1"},
        // Stat changes take whole numbers only, written with a point or not.
        {"/effects/0/stat_mods/stat_changes/atk", "2.0",
         [](const CardModel& c) { return Json(c.effects[0].statMods->statChanges.at("atk")); }, "2"},
        {"/effects/0/sfx/volume", "1", [](const CardModel& c) { return Json(c.effects[0].sfx->volume); }, "1.0"},
        {"/effects/0/vfx/custom_position/x", "3",
         [](const CardModel& c) { return Json(c.effects[0].vfx->customPosition->at("x")); }, "3.0"},
        {"/ai_tags/conditions/max_friendly_hp_percent", "1",
         [](const CardModel& c) { return Json(*c.aiTags->conditions->maxFriendlyHpPercent); }, "1.0"},
        // "any" values are carried as written, numbers included.
        {"/effects/0/value", "2.0", [](const CardModel& c) { return *c.effects[0].value; }, "2.0"},
    };
    const Json full = parsed(test::kFullUnitCard);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value);
        Json card = full;
        card[Json::json_pointer(c.pointer)] = Json::parse(c.value);
        EXPECT_EQ(c.read(CardModel::fromJson(card)).dump(), c.expected);
    }
}

TEST(CardJsonTest, NullOptionalsGiveTheirDefaultsAndUnlistedKeysAreIgnored) {
    Json card = parsed(test::kMinimalCard);
    card["stats"] = nullptr;
    card["is_major_arcana"] = nullptr;
    // The reader knows this field as is_major_arcana. If the other spelling were accepted, the
    // written text would show true and differ from the expected default.
    card["isMajorArcana"] = true;
    EXPECT_EQ(writtenText(card), parsed(test::kMinimalCardWritten).dump());

    // Key names must match exactly, case and underscores included. The accepted spelling is
    // isHeroUnit, so neither variant here sets the flag, and a null list reads as an empty one.
    card["stats"] = Json::parse(R"({"hp": 3, "isherounit": true, "is_hero_unit": true, "basicAttackManifests": null})");
    const CardModel read = CardModel::fromJson(card);
    EXPECT_FALSE(read.stats->isHeroUnit);
    EXPECT_TRUE(read.stats->basicAttackManifests.empty());
}

struct RecordDefaultsCase {
    const char* record;
    const char* input;
    // Hides the record type behind one signature, so all records fit in a single table.
    std::function<Json(const Json&)> readAndWrite;
    const char* written;  // every key in writer order, defaults filled in
};

// Works for a type with a static fromJson taking Json and a toJson member.
template <class R>
std::function<Json(const Json&)> roundTrip() {
    return [](const Json& j) { return R::fromJson(j).toJson(); };
}

TEST(CardJsonTest, RecordsFillTheirDefaultsAndWriteEveryKeyInOrder) {
    // Most inputs hold just the required keys, so the rest of each expected text is defaults. Key
    // order comes from the writer: CardEffect is given effect first but written trigger first. The
    // stat_changes map instead keeps the order of the input, def before atk, where sorting would
    // swap them. Absent lists and objects are not uniform either: basicAttackManifests becomes []
    // but unit_restrictions null, and params is {} in EffectCondition but null in EffectCost.
    const std::vector<RecordDefaultsCase> cases = {
        {"CardStats", R"({"hp": 1})", roundTrip<CardStats>(),
         R"({"atk":null,"def":null,"slashAtk":null,"stabAtk":null,"crushAtk":null,"fireAtk":null,"shockAtk":null,)"
         R"("magicAtk":null,"psychicAtk":null,"voidAtk":null,"poisonAtk":null,"slashDef":null,"stabDef":null,)"
         R"("crushDef":null,"fireDef":null,"shockDef":null,"magicDef":null,"psychicDef":null,"voidDef":null,)"
         R"("poisonDef":null,"healingEffectiveness":null,"weaponEffectiveness":null,"slashEffectiveness":null,)"
         R"("stabEffectiveness":null,"crushEffectiveness":null,"fireEffectiveness":null,"shockEffectiveness":null,)"
         R"("magicEffectiveness":null,"psychicEffectiveness":null,"voidEffectiveness":null,)"
         R"("poisonEffectiveness":null,"hp":1,"speed":null,"move":null,"visionRange":null,"attackRange":null,)"
         R"("level":null,"is_structure":false,"is_castle":false,"isHeroUnit":false,"heroRank":null,)"
         R"("zodiac_sign":null,"suit":null,"basicAttackManifests":[],"item_slots":0,"item_slot_types":[],)"
         R"("uses_projectile":false,"melee_attack_type":null,"projectile_attack_type":null,)"
         R"("manifestAttackConfigs":null})"},
        {"CardEffect", R"({"effect": "draw_cards", "trigger": "on_turn_start"})", roundTrip<CardEffect>(),
         R"({"trigger":"on_turn_start","effect":"draw_cards","description":"","target":null,"radius":null,)"
         R"("value":null,"int_value":null,"value_map":null,"stat_mods":null,"conditional_values":null,)"
         R"("condition":null,"effect_condition":null,"phase_condition":null,"duration":null,"frequency":null,)"
         R"("max_stacks":null,"cost":null,"cost_config":null,"vfx":null,"sfx":null,"projectile":null,)"
         R"("abilityVfxConfig":null,"chained_effects":null,"chain_condition":null,"tags":null,"icon_id":null,)"
         R"("dev_notes":null,"abilities":null,"stat":null})"},
        {"CardArt", R"({"imagePath": "a.jpg"})", roundTrip<CardArt>(),
         R"({"imagePath":"a.jpg","isTemp":false,"artist":null,"variant":null})"},
        {"ManifestAttackConfig", R"({"gfx_type": "fire"})", roundTrip<ManifestAttackConfig>(),
         R"({"range":1,"is_projectile":false,"gfx_type":"fire","sound_type":null})"},
        {"ItemConfig", "{}", roundTrip<ItemConfig>(),
         R"({"cooldown_turns":null,"consumable":false,"uses":null,"equip_cost":0,"activate_cost":null,)"
         R"("slot_type":null,"unit_restrictions":null,"possessed":false,"possessed_hp":null,)"
         R"("destructible":true,"sacrificeable":null})"},
        {"VeyraSocketConfig", "{}", roundTrip<VeyraSocketConfig>(),
         R"({"one_shot":true,"speed":2,"triggers_per_turn":null,"ignition_cost":null})"},
        {"CastCost", R"({"type": "pay_hp"})", roundTrip<CastCost>(),
         R"({"type":"pay_hp","count":1,"filter":null,"description":null})"},
        {"CastCostFilter", "{}", roundTrip<CastCostFilter>(),
         R"({"exclude_champion":false,"exclude_structure":false,"owner":"self","required_subtypes":null,)"
         R"("excluded_subtypes":null,"min_hp":null,"max_hp":null})"},
        {"EffectCost", R"({"type": "discard"})", roundTrip<EffectCost>(),
         R"({"type":"discard","amount":1,"is_cost":true,"params":null})"},
        {"EffectCondition", R"({"type": "ally_in_range"})", roundTrip<EffectCondition>(),
         R"({"type":"ally_in_range","params":{},"description":null})"},
        {"StatModTemplate", R"({"stat_changes": {"def": 1, "atk": 2}})", roundTrip<StatModTemplate>(),
         R"({"stat_changes":{"def":1,"atk":2},"duration_type":"turn_based","duration_value":null,)"
         R"("stackable":false,"stack_type":"replace","max_stacks":null,"category":null,"display_name":null,)"
         R"("icon_id":null})"},
        {"ConditionalValue", "{}", roundTrip<ConditionalValue>(),
         R"({"condition":null,"value":null,"else_value":null,"description":null})"},
        {"EffectVFXConfig", R"({"vfx_id": "burn", "duration_ms": 300})", roundTrip<EffectVFXConfig>(),
         R"({"vfx_id":"burn","duration_ms":300,"spawn_point":"target","scale":1.0,"custom_position":null,)"
         R"("delay_ms":0,"follow_target":false,"params":null})"},
        {"EffectSFXConfig", R"({"sfx_id": "hit"})", roundTrip<EffectSFXConfig>(),
         R"({"sfx_id":"hit","volume":0.8,"delay_ms":0,"random_pitch":false,"pitch_variance":0.1,"pitch":null,)"
         R"("positional":true})"},
        {"ProjectileConfig", R"({"type": "arrow"})", roundTrip<ProjectileConfig>(),
         R"({"type":"arrow","travel_speed":1000,"trail_vfx_id":null,"homing":false,"homing_strength":0.5,)"
         R"("arc_height":0,"impact_vfx_id":null,"impact_sfx_id":null,"sprite_id":null,"scale":1.0,)"
         R"("rotation":"face_direction","spin_speed":null,"piercing":false,"max_pierce":null})"},
        {"AbilityVFXConfig", "{}", roundTrip<AbilityVFXConfig>(),
         R"({"castEffectId":null,"targetEffectId":null,"useProjectile":false,"delayMs":null,"scale":null,)"
         R"("colorTint":null})"},
        {"AITags", "{}", roundTrip<AITags>(),
         R"({"role":null,"priority":null,"target_preference":null,"movement":null,"threat_level":null,)"
         R"("must_remove":null,"synergies":null,"combo_with":null,"cast_timing":null,"conditions":null,)"
         R"("set_priority":null,"activation_conditions":null,"item_ai":null})"},
        {"AIConditions", "{}", roundTrip<AIConditions>(),
         R"({"min_enemies_nearby":null,"max_friendly_hp_percent":null,"enemy_king_hp_percent_below":null,)"
         R"("has_ally_in_range":null,"own_hp_percent_below":null,"min_flow":null,"min_allies":null,)"
         R"("max_allies":null})"},
        {"AIItemConfig", "{}", roundTrip<AIItemConfig>(),
         R"({"equip_priority_targets":null,"use_when":null,"hold_for_combat":null,"protect_item":null,)"
         R"("activate_priority":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Compared as text, so a default of 1.0 that turned into 1, or two swapped keys, would
        // fail.
        EXPECT_EQ(c.readAndWrite(Json::parse(c.input)).dump(), c.written);
    }
}

TEST(CardJsonTest, RecordsReadFromTextOnTheirOwnNameTheirKeysFromTheTop) {
    try {
        CastCost::fromJson(Json::parse(R"({"type": "pay_hp", "filter": {"min_hp": "1"}})"));
        FAIL() << "expected JsonFormatError";
    } catch (const JsonFormatError& e) {
        // The path starts at the record handed to fromJson. Read as part of a card, the same key
        // would be named $.cast_cost.filter.min_hp.
        EXPECT_EQ(e.path(), "$.filter.min_hp");
    }
}

}  // namespace
}  // namespace veyra
