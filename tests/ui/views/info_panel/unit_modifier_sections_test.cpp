/*
 * Checks how buffs, debuffs, auras and shields become chips, tooltips and sections, using plain
 * values and no widgets. Each instance passes through a text function and a chip builder, and the
 * section builders gather the chips under a title with a count. Aura effects have two sources, the
 * instances on the unit and the numeric aura values, and the tests pin down how the two are merged
 * without showing an effect twice. A section with nothing to show is std::nullopt.
 */
#include <gtest/gtest.h>

#include "ui/kit/paint/palette.h"
#include "rules/aura_system.h"
#include "ui/views/info_panel/unit_modifier_sections.h"
#include "ui/views/views_test_support.h"

namespace veyra {
namespace {

// Name and source are fixed, so the expected tooltips can be written out in full. Only the mode
// and the remaining duration vary.
BuffDebuffInstance ipmBuff(DurationMode mode, std::optional<std::int64_t> remaining) {
    BuffDebuffInstance buff;
    buff.name = "Might";
    buff.sourceName = "Banner";
    buff.durationMode = mode;
    buff.remainingDuration = remaining;
    return buff;
}

UnitPtr ipmUnit() {
    return viewstest::makeUnit(viewstest::makeCard("mod", kCardTypeUnit), Player::player1, UnitCategory::unit, 5);
}

TEST(UnitModifierSectionsTest, DurationTagsAndDurationLinesByMode) {
    struct Case {
        DurationMode mode;
        std::optional<std::int64_t> remaining;
        std::optional<std::string> tag;
        std::string durationLine;
    };
    // The short tag and the long line follow different rules. A permanent buff ignores its
    // remaining 3 and has no tag. One battle left reads EOC, while two read 2B. When the remaining
    // duration is absent the tag disappears, but the tooltip still has a line, with a question
    // mark for the number.
    const Case cases[] = {
        {DurationMode::permanent, 3, std::nullopt, "Duration: Permanent"},
        {DurationMode::turnBased, 2, "2T", "Duration: 2 (turns)"},
        {DurationMode::turnBased, std::nullopt, std::nullopt, "Duration: ? (turns)"},
        {DurationMode::battleBased, 1, "EOC", "Duration: End of Cycle"},
        {DurationMode::battleBased, 2, "2B", "Duration: 2 (battle phases)"},
        {DurationMode::endOfTurn, 1, "EOT", "Duration: 1 (end of turn)"},
        {DurationMode::untilAction, 1, "ACT", "Duration: 1 (until action)"},
        {DurationMode::stacking, 4, "4T", "Duration: 4 (stacking)"},
        {DurationMode::untilAction, std::nullopt, std::nullopt, "Duration: ? (until action)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.mode) + " " + (c.remaining ? std::to_string(*c.remaining) : "none"));
        const BuffDebuffInstance buff = ipmBuff(c.mode, c.remaining);
        EXPECT_EQ(buffDurationTag(buff), c.tag);
        const std::string tooltip = buffTooltip(buff);
        // The duration is the last line of the tooltip, so everything after the last line break is
        // compared.
        EXPECT_EQ(tooltip.substr(tooltip.rfind('\n') + 1), c.durationLine);
        const ModifierChip chip = buildBuffDebuffChip(buff, true);
        // The chip puts the tag in parentheses. Without a tag its text is empty, with no stray
        // pair of parentheses.
        EXPECT_EQ(chip.tag, c.tag ? QString::fromStdString("(" + *c.tag + ")") : QString());
    }
}

TEST(UnitModifierSectionsTest, TooltipLinesInOrder) {
    struct Case {
        const char* name;
        BuffDebuffInstance buff;
        std::string tooltip;
        QString stackBadge;
        bool flame;
    };
    BuffDebuffInstance stacked = ipmBuff(DurationMode::permanent, std::nullopt);
    stacked.stacks = 3;
    // Copied after the stacks were set, so both hold 3 stacks. Only the tooltip tells them apart,
    // with 3 against 3/5; the badge is x3 for both.
    BuffDebuffInstance capped = stacked;
    capped.maxStacks = 5;
    // Fills every kind of line at once to fix their order. Damage over time is multiplied by the
    // stacks, 2 * 3 = 6 per turn. The zero entries for def and slash sit among real ones and must
    // vanish without leaving a gap or a comma.
    BuffDebuffInstance full = ipmBuff(DurationMode::turnBased, 2);
    full.description = "Stronger for a while";
    full.stacks = 3;
    full.dotDamage = 2;
    full.statModifiers = {{"atk", 2}, {"speed", -1}, {"def", 0}};
    full.manifestAtkModifiers = {{"fire", 1}, {"slash", 0}};
    full.manifestDefModifiers = {{"void", -2}};
    BuffDebuffInstance zeros = ipmBuff(DurationMode::permanent, std::nullopt);
    // When every modifier in a group is zero the whole line goes, heading included. Zero damage
    // over time likewise gives neither a line nor a flame.
    zeros.statModifiers = {{"atk", 0}};
    zeros.manifestAtkModifiers = {{"fire", 0}};
    zeros.dotDamage = 0;
    zeros.description = "";
    const Case cases[] = {
        {"stacks without a maximum", stacked, "Might\nSource: Banner\nStacks: 3\nDuration: Permanent", "x3", false},
        {"stacks with a maximum", capped, "Might\nSource: Banner\nStacks: 3/5\nDuration: Permanent", "x3", false},
        {"every line", full,
         "Might\nStronger for a while\nSource: Banner\nStacks: 3\nDOT: 6/turn\nStats: +2 Atk, -1 Speed\n"
         "ATK Mods: +1 fire\nDEF Mods: -2 void\nDuration: 2 (turns)",
         "x3", true},
        {"zero modifiers left out", zeros, "Might\nSource: Banner\nDuration: Permanent", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buffTooltip(c.buff), c.tooltip);
        const ModifierChip chip = buildBuffDebuffChip(c.buff, false);
        EXPECT_EQ(chip.stackBadge, c.stackBadge);
        // The trailing icon marks damage over time, so among these cases only the one with
        // dotDamage above zero has it.
        EXPECT_EQ(chip.trailingIcon.has_value(), c.flame);
        EXPECT_EQ(chip.tooltip.toStdString(), c.tooltip);
    }
}

TEST(UnitModifierSectionsTest, ChipColoursFollowBuffAndCategory) {
    BuffDebuffInstance curse = ipmBuff(DurationMode::permanent, std::nullopt);
    curse.category = BuffDebuffCategory::curse;
    const ModifierChip debuff = buildBuffDebuffChip(curse, false);
    EXPECT_EQ(debuff.icon, IconId::flame);
    // The fill is the base colour at 20 percent, red when the second argument is false and green
    // when it is true.
    EXPECT_EQ(debuff.fill, palette::atPercent(palette::red, 20));
    EXPECT_EQ(debuff.textColor, 0xFFEF9A9Au);
    const ModifierChip buff = buildBuffDebuffChip(ipmBuff(DurationMode::permanent, std::nullopt), true);
    EXPECT_EQ(buff.icon, IconId::dumbbell);
    EXPECT_EQ(buff.fill, palette::atPercent(palette::green, 20));
}

TEST(UnitModifierSectionsTest, AuraItemsAreThoseWithTheAuraSourcePrefix) {
    auto unit = ipmUnit();
    // Three copies differ only in their source id: one with the aura prefix, one with another id,
    // one with none. Both of the latter count as ordinary buffs, so a missing id must not be read
    // as an aura.
    BuffDebuffInstance aura = ipmBuff(DurationMode::permanent, std::nullopt);
    aura.sourceCardId = "aura:c1";
    BuffDebuffInstance sourced = aura;
    sourced.sourceCardId = "c2";
    BuffDebuffInstance unsourced = aura;
    unsourced.sourceCardId.reset();
    unit->buffs = {aura, sourced, unsourced};
    unit->debuffs = {aura};
    EXPECT_EQ(getAuraBuffs(*unit).size(), 1u);
    EXPECT_EQ(getNonAuraBuffs(*unit).size(), 2u);
    EXPECT_EQ(getAuraDebuffs(*unit).size(), 1u);
    EXPECT_TRUE(getNonAuraDebuffs(*unit).empty());
    EXPECT_TRUE(hasAuraEffects(*unit));
    EXPECT_EQ(buildBuffsSection(getNonAuraBuffs(*unit))->count, 2);

    auto plain = ipmUnit();
    EXPECT_FALSE(hasAuraEffects(*plain));
    // A numeric aura value is enough, even when no buff or debuff on the unit carries the prefix.
    plain->auraDamageReduction = 1;
    EXPECT_TRUE(hasAuraEffects(*plain));
}

TEST(UnitModifierSectionsTest, AuraChipsComeFromTheValuesOnlyWithoutTheNamedBuffs) {
    BuffDebuffInstance healing = ipmBuff(DurationMode::permanent, std::nullopt);
    // The name matters: a buff with the system's own healing aura name stands for the unit's heal
    // value, so that value gets no chip of its own.
    healing.name = AuraSystem::kHealingAuraName;
    healing.sourceCardId = "aura:c1";
    healing.sourceName = "Shrine";
    healing.description = "+2 HP per turn from Shrine";

    // Heal 2 with the system's buff: the buff chip alone carries it.
    auto withBuff = ipmUnit();
    withBuff->auraHealPerTurn = 2;
    withBuff->buffs = {healing};
    const auto section = buildAuraEffectsSection(*withBuff);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->title, "AURA EFFECTS");
    // The unit has both the value 2 and the named buff, but the effect is counted once.
    EXPECT_EQ(section->count, 1);
    ASSERT_EQ(section->chips.size(), 1u);
    // The label is drawn from the description, "+2 HP per turn from Shrine". The buff's name and
    // source move to the tooltip.
    EXPECT_EQ(section->chips[0].text, "+2 HP/turn");
    EXPECT_EQ(section->chips[0].icon, IconId::arrowUp);
    EXPECT_EQ(section->chips[0].tooltip, "Healing Aura\nFrom: Shrine");

    // Damage reduction 1 without its buff, heal 3 without its buff: two
    // plain chips, heal first, no tooltips; then the aura debuff.
    auto bare = ipmUnit();
    bare->auraHealPerTurn = 3;
    bare->auraDamageReduction = 1;
    BuffDebuffInstance weak = ipmBuff(DurationMode::permanent, std::nullopt);
    // This debuff has the aura prefix but not a name the system uses, so it hides neither of the
    // two values.
    weak.sourceCardId = "aura:c9";
    weak.manifestAtkModifiers = {{"slash", -1}};
    bare->debuffs = {weak};
    const auto plain = buildAuraEffectsSection(*bare);
    ASSERT_TRUE(plain);
    // Two chips from the values and one from the debuff. Value chips have no icon and no tooltip,
    // since there is no instance to name as their source.
    EXPECT_EQ(plain->count, 3);
    EXPECT_EQ(plain->chips[0].text, "+3 HP/turn");
    EXPECT_EQ(plain->chips[1].text, "-1 DMG taken");
    EXPECT_TRUE(plain->chips[0].tooltip.isEmpty());
    EXPECT_FALSE(plain->chips[0].icon);
    // The debuff has no description, so its label comes from the modifier: slash at -1 becomes "-1
    // Slash ATK".
    EXPECT_EQ(plain->chips[2].text, "-1 Slash ATK");
    EXPECT_EQ(plain->chips[2].icon, IconId::arrowDown);

    EXPECT_EQ(buildAuraEffectsSection(*ipmUnit()), std::nullopt);
}

TEST(UnitModifierSectionsTest, AuraLabelFromModifiersThenDescriptionThenName) {
    struct Case {
        const char* name;
        StatModifierMap atk, def, stats;
        std::optional<std::string> description;
        std::string label;
    };
    // The label is looked for in three steps. Modifiers win and are joined as attack, defence,
    // then stats. Failing those, the description counts only if it holds a number in a known
    // pattern, so "+4 HP per turn" is shortened but "+some HP per turn" is not. The name, here
    // Ward, is the last resort.
    const Case cases[] = {
        {"modifiers", {{"fire", 2}}, {{"slash", 1}}, {{"speed", -1}}, std::nullopt, "+2 Fire ATK, +1 Slash DEF, -1 Speed"},
        {"heal pattern", {}, {}, {}, "+4 HP per turn from Shrine", "+4 HP/turn"},
        {"heal words without a number", {}, {}, {}, "+some HP per turn", "Ward"},
        {"reduction pattern", {}, {}, {}, "-2 damage taken from Wall", "-2 DMG taken"},
        {"reduction words without a number", {}, {}, {}, "less damage taken", "Ward"},
        {"other description", {}, {}, {}, "Feels safe", "Ward"},
        {"no description", {}, {}, {}, std::nullopt, "Ward"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuffDebuffInstance aura;
        aura.name = "Ward";
        aura.manifestAtkModifiers = c.atk;
        aura.manifestDefModifiers = c.def;
        aura.statModifiers = c.stats;
        aura.description = c.description;
        EXPECT_EQ(auraBuffLabel(aura), c.label);
    }
}

TEST(UnitModifierSectionsTest, ShieldTextsTagsAndFunnel) {
    struct Case {
        const char* name;
        ShieldInstance shield;
        QString tag;
        bool funnel;
        std::string tooltip;
        IconId icon;
    };
    ShieldInstance decaying{.type = ShieldType::decaying, .currentValue = 3, .maxValue = 5, .remainingDuration = 2,
                            .displayName = "Aegis"};
    // The remaining duration of 3 must not show, because the shield is permanent. A filter that is
    // present but empty restricts nothing, so it gives neither a funnel nor a line of blocked
    // types.
    ShieldInstance permanent{.type = ShieldType::permanent, .currentValue = 4, .maxValue = 4, .remainingDuration = 3,
                             .manifestFilter = std::vector<std::string>{}};
    // The opposite case: a timed shield without a duration has no tag, while its two filter
    // entries give the funnel and the line "Blocks: Fire, Void".
    ShieldInstance timed{.type = ShieldType::timed, .currentValue = 1, .maxValue = 2,
                         .manifestFilter = std::vector<std::string>{"fire", "void"}, .displayName = "Ward"};
    const Case cases[] = {
        {"decaying with a duration", decaying, "(2T)", false, "Shield: 3/5\nType: Decaying\nSource: Aegis",
         IconId::trendingDown},
        {"permanent ignores its duration; empty filter", permanent, "", false,
         "Shield: 4/4\nType: Permanent\nSource: ", IconId::infinity},
        {"timed without a duration, filtered", timed, "", true,
         "Shield: 1/2\nType: Timed\nBlocks: Fire, Void\nSource: Ward", IconId::stopwatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ModifierChip chip = buildShieldChip(c.shield);
        EXPECT_EQ(chip.text, QStringLiteral("%1/%2").arg(c.shield.currentValue).arg(c.shield.maxValue));
        EXPECT_EQ(chip.tag, c.tag);
        // The trailing icon is optional, and an absent one compares unequal to the funnel, so this
        // line also covers chips without any.
        EXPECT_EQ(chip.trailingIcon == IconId::funnel, c.funnel);
        EXPECT_EQ(chip.icon, c.icon);
        EXPECT_EQ(shieldTooltip(c.shield), c.tooltip);
    }
    const auto section = buildShieldsSection({decaying, timed});
    EXPECT_EQ(section->title, "SHIELDS");
    // The count is the number of shields, not the sum of their values.
    EXPECT_EQ(section->count, 2);
}

// An empty list gives no section at all, so no title with a count of zero can appear.
TEST(UnitModifierSectionsTest, EmptySectionsShowNothing) {
    EXPECT_EQ(buildShieldsSection({}), std::nullopt);
    EXPECT_EQ(buildBuffsSection({}), std::nullopt);
    EXPECT_EQ(buildDebuffsSection({}), std::nullopt);
}

}  // namespace
}  // namespace veyra
