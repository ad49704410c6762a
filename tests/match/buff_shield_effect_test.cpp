/*
 * Casts spells made of a few effects at units on a small board and compares the message lines with
 * the buffs, debuffs and shields left on the target. The JSON value of an effect travels through
 * the harness's cast into the effect code, which turns it into an instance on the unit and a text
 * in the message list. The tests also fix how fractions, missing keys and values of the wrong kind
 * are read. Where message lists are compared whole, an extra line fails a test as much as a wrong
 * one.
 */
#include <gtest/gtest.h>

#include "activation_fixture.h"

namespace veyra {
namespace {

using namespace acttest;

// Effect results carry this lead. The case tables leave it out and the comparisons add it.
const std::string kBuffArrow = "  \u2192 ";

struct BuffCase {
    const char* name;
    const char* effect;
    Json value;
    std::string message;
};

TEST(BuffDebuffEffectTest, MessageFormsOfBuffsAndDebuffs) {
    // Zero stats are left out, and a missing name falls back to Buff or Debuff. Fractions are cut,
    // so a slashAtk of 1.9 gives +1, and it gets the label Slash ATK while atk keeps its key. A
    // name of 7 and an ability of 3 turn into text. Damage per tick without a manifest is called
    // true damage. A duration without a mode reads as turn based, and a value that is no object
    // gives the legacy line.
    const BuffCase cases[] = {
        {"defaults, zero stat left out", "buff_stats",
         Json::parse(R"({"stats": {"atk": 2, "def": -1, "speed": 0}, "duration": 2})"),
         "Applied Buff to Ally (+2 atk, -1 def) for 2 turn based"},
        {"abilities and labels", "apply_buff",
         Json::parse(R"({"name": "Edge", "stats": {"slashAtk": 1.9}, "abilities": ["flying", 3],
                         "duration": 1, "duration_mode": "battle_based"})"),
         "Applied Edge to Ally (+1 Slash ATK) [flying, 3] for 1 battle based"},
        {"no parts, no duration", "apply_buff", Json::parse(R"({"name": 7})"), "Applied 7 to Ally"},
        {"dot without manifest, blocks", "debuff_stats",
         Json::parse(R"({"dot_damage": 3, "removed_abilities": ["flying"], "duration": 2})"),
         "Applied Debuff to Ally (3 true damage/tick, blocks: flying) for 2 turn based"},
        {"stat and dot with manifest", "apply_debuff",
         Json::parse(R"({"name": "Rot", "stats": {"atk": -2}, "dot_damage": 1, "dot_manifest": "poison"})"),
         "Applied Rot to Ally (-2 atk, 1 poison damage/tick)"},
        {"legacy buff", "buff_stats", Json(3), "Buff applied (legacy - effect not fully configured)"},
        {"legacy debuff", "debuff_stats", Json("x"), "Debuff applied (legacy - effect not fully configured)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpellHarness h;
        auto ally = h.match.add("Ally", Player::player1, {12, 6});
        h.cast(makeSpell("Rite", {spellEffect(c.effect, "target_unit", c.value)}), ally);
        EXPECT_EQ(h.messages(), (std::vector<std::string>{kBuffArrow + c.message}));
    }
}

TEST(BuffDebuffEffectTest, BuiltInstanceModesStackingAndFizzles) {
    SpellHarness h;
    auto ally = h.match.add("Ally", Player::player1, {12, 6});
    // Set to 4 so that appliedTurn below is seen to come from the match.
    h.state().turnNumber = 4;
    auto value = Json::parse(R"({"name": "Might", "stats": {"atk": 2}, "duration": 2, "duration_mode": "strange",
                                 "category": "magical", "max_stacks": 3, "icon_id": "i", "vfx_apply": "v"})");
    auto card = makeSpell("Rite", {spellEffect("apply_buff", "target_unit", value)});
    // The second cast finds the same buff and raises its stacks to 2, under the limit of 3, in
    // place of adding an entry. The attack bonus is 2 per stack, hence 4.
    h.cast(card, ally);
    h.cast(card, ally);
    ASSERT_EQ(ally->buffs.size(), 1u);
    const auto& buff = ally->buffs[0];
    EXPECT_EQ(buff.stacks, 2);
    EXPECT_EQ(buff.durationMode, DurationMode::turnBased);  // unknown mode
    EXPECT_EQ(buff.category, BuffDebuffCategory::magical);
    EXPECT_EQ(buff.maxStacks, 3);
    EXPECT_EQ(buff.sourceCardId, "spell_Rite");
    EXPECT_EQ(buff.appliedTurn, 4);
    EXPECT_EQ(buff.applyVfxId, "v");
    EXPECT_EQ(ally->buffAtkBonus, 4);

    h.messages().clear();
    // Without a target each effect writes its own fizzle line and the next one still runs, so the
    // five lines follow the card's order. The immunity effect appears in them as Divine
    // Intervention.
    h.cast(makeSpell(
        "Void", {spellEffect("apply_buff", "target_unit", value), spellEffect("apply_debuff", "target_unit", value),
                 spellEffect("cleanse_debuffs", "target_unit"), spellEffect("dispel_buffs", "target_unit"),
                 spellEffect("grant_damage_immunity", "target_unit")}));
    EXPECT_EQ(h.messages(), (std::vector<std::string>{
                                kBuffArrow + "Buff fizzled: no valid target",
                                kBuffArrow + "Debuff fizzled: no valid target",
                                kBuffArrow + "Cleanse fizzled: no valid target",
                                kBuffArrow + "Dispel fizzled: no valid target",
                                kBuffArrow + "Divine Intervention fizzled: no valid target",
                            }));
}

TEST(BuffDebuffEffectTest, ShieldCarriedByABuff) {
    struct Case {
        const char* name;
        const char* shield;
        std::size_t shields;
        std::optional<std::int64_t> duration;
    };
    // The shield inside a buff follows its own rules: 3.7 is cut to 3, an amount of 0 gives no
    // shield, and a decaying shield ignores its duration of 2 where a timed one keeps it.
    const Case cases[] = {
        {"zero amount", R"({"amount": 0})", 0, std::nullopt},
        {"decaying drops duration", R"({"amount": 3, "shield_type": "decaying", "duration": 2})", 1, std::nullopt},
        {"timed keeps duration", R"({"amount": 3.7, "shield_type": "timed", "duration": 2})", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpellHarness h;
        auto ally = h.match.add("Ally", Player::player1, {12, 6});
        Json value = Json::object();
        value["shield"] = Json::parse(c.shield);
        h.cast(makeSpell("Aegis", {spellEffect("apply_buff", "target_unit", value)}), ally);
        ASSERT_EQ(ally->shields.size(), c.shields);
        // The buff is applied even when its shield is not, so there is one line for the buff and
        // one more for a shield.
        EXPECT_EQ(h.messages().size(), 1 + c.shields);
        if (c.shields) {
            EXPECT_EQ(h.messages().back(), kBuffArrow + "Also applied 3 shield");
            EXPECT_EQ(ally->shields[0].currentValue, 3);
            EXPECT_EQ(ally->shields[0].remainingDuration, c.duration);
            EXPECT_EQ(ally->shields[0].displayName, "Aegis");
        }
    }
}

BuffDebuffInstance debuffOf(BuffDebuffCategory category, const std::string& name) {
    return BuffDebuffInstance{.type = BuffDebuffType::debuff, .category = category, .name = name, .maxStacks = 1};
}

TEST(BuffDebuffEffectTest, CleanseAndDispelLimitsAndOwnership) {
    SpellHarness h;
    auto ally = h.match.add("Ally", Player::player1, {12, 6});
    auto foe = h.match.add("Foe", Player::player2, {3, 3});
    ally->addDebuff(debuffOf(BuffDebuffCategory::poison, "P1"));
    ally->addDebuff(debuffOf(BuffDebuffCategory::poison, "P2"));
    ally->addDebuff(debuffOf(BuffDebuffCategory::curse, "C"));
    foe->addBuff(BuffDebuffInstance{.category = BuffDebuffCategory::physical, .name = "B"});

    // Both poisons go and then the limit of 1 is reached, so the count is 2 and the curse stays.
    // The limit thus stops the cleanse between categories, not after a single debuff: the defaults
    // cover curses too, as the case with categories of the wrong kind shows.
    h.cast(makeSpell("Purify", {spellEffect("cleanse_debuffs", "target_unit", Json::parse(R"({"max_removed": 1})"))}),
           ally);
    EXPECT_EQ(h.messages().back(), kBuffArrow + "Cleansed 2 debuff(s) from Ally");
    ASSERT_EQ(ally->debuffs.size(), 1u);
    EXPECT_EQ(ally->debuffs[0].name, "C");

    struct Case {
        const char* name;
        const char* effect;
        Json value;
        UnitPtr target;
        std::string message;
    };
    // The cases share one board, so their order matters. The three refusals change nothing; asking
    // for poison alone finds none, as it was cleansed above; [1] is ignored, so the defaults apply
    // and the curse goes. Foe's one buff lasts until the enemy dispel, which leaves nothing for
    // the last case.
    const Case cases[] = {
        {"cleanse an enemy", "cleanse_debuffs", nullptr, foe, "Cleanse fizzled: can only cleanse allies"},
        {"dispel an ally", "dispel_buffs", nullptr, ally, "Dispel fizzled: can only dispel enemies"},
        {"immunity on an enemy", "grant_damage_immunity", nullptr, foe,
         "Divine Intervention fizzled: can only target allies"},
        {"categories replace the defaults", "cleanse_debuffs", Json::parse(R"({"categories": ["poison"]})"), ally,
         "Ally had no debuffs to cleanse"},
        {"categories of the wrong kind", "cleanse_debuffs", Json::parse(R"({"categories": [1]})"), ally,
         "Cleansed 1 debuff(s) from Ally"},
        {"dispel enemy", "dispel_buffs", nullptr, foe, "Dispelled 1 buff(s) from Foe"},
        {"nothing left", "dispel_buffs", nullptr, foe, "Foe had no buffs to dispel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.messages().clear();
        h.cast(makeSpell("Rite", {spellEffect(c.effect, "target_unit", c.value)}), c.target);
        EXPECT_EQ(h.messages(), (std::vector<std::string>{kBuffArrow + c.message}));
    }
    EXPECT_TRUE(h.logged("[BuffDebuff] spell_Rite: ignored categories of the wrong kind"));
}

TEST(BuffDebuffEffectTest, ImmunityDurations) {
    struct Case {
        std::optional<std::string> duration;
        DurationMode mode;
        std::optional<std::int64_t> turns;
        std::string suffix;
    };
    // A number given as text counts turns, and text that is neither a number nor a known word
    // gives 1 turn. No duration at all means the same as end_of_cycle, which is 1 in battle-based
    // mode. Permanent has no remaining duration and adds nothing to the message. The plural in "1
    // turns" is expected as it stands.
    const Case cases[] = {
        {"3", DurationMode::turnBased, 3, " for 3 turns"},
        {"end_of_cycle", DurationMode::battleBased, 1, " until end of cycle"},
        {std::nullopt, DurationMode::battleBased, 1, " until end of cycle"},
        {"soon", DurationMode::turnBased, 1, " for 1 turns"},
        {"permanent", DurationMode::permanent, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration.value_or("none"));
        SpellHarness h;
        auto ally = h.match.add("Ally", Player::player1, {12, 6});
        CardEffect effect = spellEffect("grant_damage_immunity", "target_unit");
        // The duration is a field of the effect here, not a key of its JSON value.
        effect.duration = c.duration;
        h.cast(makeSpell("Grace", {effect}), ally);
        ASSERT_EQ(ally->buffs.size(), 1u);
        EXPECT_EQ(ally->buffs[0].name, "Divine Protection");
        EXPECT_EQ(ally->buffs[0].durationMode, c.mode);
        EXPECT_EQ(ally->buffs[0].remainingDuration, c.turns);
        EXPECT_TRUE(ally->isDamageImmune());
        EXPECT_EQ(
            h.messages(),
            (std::vector<std::string>{kBuffArrow + "Ally gained Divine Protection (damage immunity" + c.suffix + ")"}));
        EXPECT_TRUE(h.logged("[DivineIntervention] Applied damage immunity to Ally" + c.suffix));
    }
}

TEST(BuffDebuffEffectTest, OverlaysFollowWithAControllerAndAreSkippedWithout) {
    for (bool withOverlays : {true, false}) {
        SCOPED_TRACE(withOverlays);
        // The flag decides whether the harness has an overlay controller. The buff and the debuff
        // must land either way; what changes is the overlay count and the log line.
        SpellHarness h(withOverlays);
        auto ally = h.match.add("Ally", Player::player1, {12, 6});
        h.cast(makeSpell("Rite", {spellEffect("apply_buff", "target_unit", Json::parse(R"({"name": "A"})")),
                                  spellEffect("apply_debuff", "target_unit", Json::parse(R"({"name": "D"})"))}),
               ally);
        EXPECT_EQ(ally->buffs.size(), 1u);
        EXPECT_EQ(ally->debuffs.size(), 1u);
        if (withOverlays) {
            EXPECT_EQ(h.overlays->overlayCount(), 2);
            EXPECT_TRUE(h.logged("[BuffDebuff]   -> Overlay sync complete. Total overlays: 2"));
        } else {
            EXPECT_TRUE(h.logged("[BuffDebuff]   -> Skipped: unitOverlayController is NULL"));
        }
    }
}

TEST(BuffDebuffEffectTest, WrongKindsCountAsAbsentWithALine) {
    SpellHarness h;
    auto ally = h.match.add("Ally", Player::player1, {12, 6});
    // A value of the wrong kind costs its own key and nothing else. The text duration, the list
    // for max_stacks and the single string for manifest_filter each leave a log line, atk "x"
    // vanishes from the stats while def stays, and the buff and its shield of 2 are still applied.
    auto value = Json::parse(R"({"duration": "long", "max_stacks": [2], "stats": {"atk": "x", "def": 1},
                                 "shield": {"amount": 2, "manifest_filter": "slash"}})");
    h.cast(makeSpell("Odd", {spellEffect("apply_buff", "target_unit", value)}), ally);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kBuffArrow + "Applied Buff to Ally (+1 def)",
                                                      kBuffArrow + "Also applied 2 shield"}));
    for (const char* key : {"duration", "max_stacks", "manifest_filter"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(h.logged(std::string("[BuffDebuff] spell_Odd: ignored ") + key + " of the wrong kind"));
    }
    EXPECT_EQ(ally->buffs[0].remainingDuration, std::nullopt);
    EXPECT_EQ(ally->shields[0].manifestFilter, std::nullopt);
}

CardEffect shieldEffect(const std::string& target) { return spellEffect("apply_shield", target); }

TEST(ShieldEffectTest, ValuePrecedenceKindsAndFizzles) {
    struct Case {
        const char* name;
        CardEffect effect;
        std::vector<std::string> messages;
        std::optional<ShieldType> type;
        std::optional<std::int64_t> duration;
    };
    // The amount is looked for in the int value, then in the value map, then in the value: 4 wins
    // over 9 here, and 5 over 1 in the timed case.
    CardEffect intValue = shieldEffect("target_ally");
    intValue.intValue = 4;
    intValue.value = Json::parse(R"({"amount": 9})");
    CardEffect timed = shieldEffect("target_unit");
    timed.valueMap = Json::parse(R"({"amount": 5, "shield_type": "timed", "duration": 2})");
    timed.value = 1;
    CardEffect decaying = shieldEffect("target_unit");
    decaying.value = Json::parse(R"({"amount": 5, "shield_type": "decaying", "duration": 2})");
    // A shield type without an amount is not enough to make a shield.
    CardEffect noAmount = shieldEffect("target_unit");
    noAmount.value = Json::parse(R"({"shield_type": "timed"})");
    // With stat mods present the plain 6 does not serve as the amount, so the cast fizzles.
    CardEffect onlyStatMods = shieldEffect("target_unit");
    onlyStatMods.statMods = StatModTemplate{.statChanges = {{"def", 1}}};
    onlyStatMods.value = 6;
    // A target this effect does not handle ends in silence, with neither a shield nor a message.
    CardEffect allAllies = shieldEffect("all_allies");
    allAllies.intValue = 4;
    const Case cases[] = {
        {"int value wins", intValue, {kBuffArrow + "Applied 4 shield to Ally"}, ShieldType::permanent, std::nullopt},
        {"value map before value", timed, {kBuffArrow + "Applied 5 shield to Ally"}, ShieldType::timed, 2},
        {"decaying drops duration",
         decaying,
         {kBuffArrow + "Applied 5 shield to Ally"},
         ShieldType::decaying,
         std::nullopt},
        {"no amount", noAmount, {kBuffArrow + "Shield fizzled: invalid amount"}, std::nullopt, std::nullopt},
        {"stat mods are no amount",
         onlyStatMods,
         {kBuffArrow + "Shield fizzled: invalid amount"},
         std::nullopt,
         std::nullopt},
        {"other target", allAllies, {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpellHarness h;
        auto ally = h.match.add("Ally", Player::player1, {12, 6});
        h.cast(makeSpell("Ward", {c.effect}), ally);
        EXPECT_EQ(h.messages(), c.messages);
        // No expected type means that no shield may exist, and the checks on the first shield must
        // then be skipped.
        ASSERT_EQ(ally->shields.size(), c.type ? 1u : 0u);
        if (!c.type) continue;
        EXPECT_EQ(ally->shields[0].type, *c.type);
        EXPECT_EQ(ally->shields[0].remainingDuration, c.duration);
        EXPECT_EQ(ally->shields[0].manifestFilter, std::nullopt);
    }
    SpellHarness h;
    CardEffect noTarget = shieldEffect("target_unit");
    noTarget.intValue = 2;
    h.cast(makeSpell("Ward", {noTarget}));
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kBuffArrow + "Shield fizzled: no valid target"}));
}

TEST(ShieldEffectTest, StatModsFoldIntoTheGrantedMapsAndTheirText) {
    SpellHarness h(true);
    auto ally = h.match.add("Ally", Player::player1, {12, 6});
    CardEffect effect = shieldEffect("target_ally");
    effect.intValue = 3;
    // Keys that name a manifest are split off: slashAtk becomes slash in the attack map, while def
    // stays a plain stat. stabDef is 0 and gets no entry, so the defence map is empty, yet the log
    // line counts all 3 changes.
    effect.statMods = StatModTemplate{.statChanges = {{"slashAtk", 2}, {"def", 1}, {"stabDef", 0}}};
    h.cast(makeSpell("Ward", {effect}), ally);
    EXPECT_EQ(h.messages(), (std::vector<std::string>{kBuffArrow + "Applied 3 shield to Ally (+1 def, +2 Slash ATK)"}));
    EXPECT_TRUE(h.logged("[ShieldEffect]   -> Found stat_mods with 3 stat changes"));
    EXPECT_TRUE(h.logged("[ShieldEffect]   -> Applied 3 permanent shield to Ally"));
    const auto& shield = ally->shields[0];
    EXPECT_EQ(shield.grantedManifestAtk.at("slash"), 2);
    EXPECT_EQ(shield.grantedStats.at("def"), 1);
    EXPECT_TRUE(shield.grantedManifestDef.empty());
    EXPECT_EQ(h.overlays->overlayCount(), 1);

    // A map value's granted maps come first and the fold adds to them.
    h.messages().clear();
    CardEffect mapped = shieldEffect("target_ally");
    // Slash starts at 1 and the fold adds 2, hence +3 in the text. crushAtk was given in
    // granted_stats and stays there under its raw key, unlike a key from the stat mods. The
    // abilities close the text in their given order.
    mapped.valueMap = Json::parse(R"({"amount": 2, "granted_stats": {"crushAtk": 1}, "granted_manifest_atk":
                                  {"slash": 1}, "granted_abilities": ["taunt", "flying"], "manifest_filter": ["magic"]})");
    mapped.statMods = StatModTemplate{.statChanges = {{"slashAtk", 2}}};
    // This cast changes the unit's shields, so the reference taken above must not be used after
    // it; the new shield is read afresh at index 0.
    h.cast(makeSpell("Ward", {mapped}), ally);
    EXPECT_EQ(
        h.messages(),
        (std::vector<std::string>{kBuffArrow + "Applied 2 shield to Ally (+1 crushAtk, +3 Slash ATK, taunt, flying)"}));
    EXPECT_EQ(ally->shields[0].manifestFilter, (std::vector<std::string>{"magic"}));
}

}  // namespace
}  // namespace veyra
