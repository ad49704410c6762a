/*
 * Checks what a unit gains by killing another. Some effects, such as extra attacks, cards or
 * healing, are only reported in the result for the caller to act on. Permanent buffs are also
 * written to the killer at once, so a later effect, or a later kill by the same unit, sees the
 * raised bonus. That stored bonus is what a buff's limit is measured against, which is why several
 * tests reuse one killer or set its bonus beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/on_kill_system.h"
#include "rules_fixtures.h"

namespace veyra {
namespace {

using test::effect;
using test::makeUnit;

using Gains = std::vector<std::pair<std::string, std::int64_t>>;

// Copies the gains in their stored order, so a comparison also checks which stat was entered
// first.
Gains gainsOf(const OnKillResult& r) { return Gains(r.statGains.begin(), r.statGains.end()); }

// max_stacks is written beside the value, not inside it, and left out when no limit is given. A
// limit of 0 is written, so the tests can tell it apart from a missing one.
std::string permanentBuff(const char* value, std::optional<int> maxStacks = std::nullopt) {
    std::string out = R"({"trigger": "on_kill", "effect": "permanent_buff", "value": )" + std::string(value);
    if (maxStacks) out += R"(, "max_stacks": )" + std::to_string(*maxStacks);
    return out + "}";
}

TEST(OnKillSystemTest, ResultFieldsAndMessagesPerEffect) {
    struct Case {
        std::string effects;
        std::int64_t extraAttacks, cardsToDraw, healAmount, flowGain;
        bool returnToHand;
        std::vector<std::string> messages;
    };
    // Rampage, draws and gain_flow fall back to 1 when the value is missing, and a draw does so
    // for the text "3" as well: 2.7 cut to 2, plus 1, makes 3 cards. heal_on_kill has no such
    // default, so a missing, zero, negative or text value heals nothing and writes no message.
    // return_to_hand ignores its value.
    const std::vector<Case> cases = {
        {effect("on_kill", "rampage", "2") + "," + effect("on_kill", "draw_cards"), 2, 1, 0, 0, false,
         {"Reaver goes on a rampage! +2 attack(s)", "Reaver draws 1 card(s)"}},
        {effect("on_kill", "rampage") + "," + effect("on_kill", "rampage"), 2, 0, 0, 0, false,
         {"Reaver goes on a rampage! +1 attack(s)", "Reaver goes on a rampage! +1 attack(s)"}},
        {effect("on_kill", "draw_card", "2.7") + "," + effect("on_kill", "draw_cards", R"("3")"), 0, 3, 0, 0, false,
         {"Reaver draws 2 card(s)", "Reaver draws 1 card(s)"}},
        {effect("on_kill", "heal_on_kill") + "," + effect("on_kill", "heal_on_kill", "0") + "," +
             effect("on_kill", "heal_on_kill", "-2") + "," + effect("on_kill", "heal_on_kill", R"("4")"),
         0, 0, 0, 0, false, {}},
        {effect("on_kill", "heal_on_kill", "3"), 0, 0, 3, 0, false, {"Reaver heals for 3 HP"}},
        {effect("on_kill", "gain_flow") + "," + effect("on_kill", "gain_flow", "2"), 0, 0, 0, 3, false,
         {"Reaver absorbs 1 flow", "Reaver absorbs 2 flow"}},
        {effect("on_kill", "return_to_hand", R"({"x": 1})"), 0, 0, 0, 0, true, {"Reaver returns to hand"}},
        {effect("on_kill", "howl", "5") + "," + effect("on_attack", "rampage", "5") + "," +
             effect("on_death", "draw_cards"),
         0, 0, 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        OnKillSystem system;
        auto killer = makeUnit({.name = "Reaver", .effects = "[" + c.effects + "]"});
        auto killed = makeUnit({.name = "Peasant", .owner = Player::player2});
        auto result = system.processOnKillEffects(*killer, *killed);
        EXPECT_EQ(result.extraAttacks, c.extraAttacks);
        EXPECT_EQ(result.cardsToDraw, c.cardsToDraw);
        EXPECT_EQ(result.healAmount, c.healAmount);
        EXPECT_EQ(result.flowGain, c.flowGain);
        EXPECT_EQ(result.returnToHand, c.returnToHand);
        // None of the effects in this table is a permanent buff, so no stat may be listed.
        EXPECT_TRUE(result.statGains.empty());
        EXPECT_EQ(result.messages, c.messages);
        EXPECT_EQ(result.hasEffects(), !c.messages.empty());
    }
}

TEST(OnKillSystemTest, DiagnosticLinesCarryThePrefix) {
    test::LogLines log;
    OnKillSystem system(log.callback());
    auto killer = makeUnit({.name = "Reaver",
                            .effects = "[" + effect("on_kill", "rampage") + "," + effect("on_kill", "howl") + "," +
                                       effect("on_kill", "permanent_buff_def", "2") + "," +
                                       effect("on_kill", "gain_hp_on_kill") + "," +
                                       effect("on_kill", "heal_on_kill", "2") + "," +
                                       effect("on_kill", "return_to_hand") + "," +
                                       effect("on_kill", "draw_card") + "," + effect("on_kill", "gain_flow") + "]"});
    auto killed = makeUnit({.name = "Peasant", .owner = Player::player2});
    // The result is not used; this call is made for the log lines it leaves behind.
    system.processOnKillEffects(*killer, *killed);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[OnKillSystem] Processing on-kill effects for Reaver killing Peasant",
                             "[OnKillSystem]   Processing effect: rampage",
                             "[OnKillSystem]     -> Rampage: +1 extra attacks",
                             "[OnKillSystem]   Processing effect: howl",
                             "[OnKillSystem]     -> Unknown on_kill effect: howl",
                             "[OnKillSystem]   Processing effect: permanent_buff_def",
                             "[OnKillSystem]     -> Permanent DEF buff: +2",
                             "[OnKillSystem]   Processing effect: gain_hp_on_kill",
                             "[OnKillSystem]     -> Permanent HP gain: +1",
                             "[OnKillSystem]   Processing effect: heal_on_kill",
                             "[OnKillSystem]     -> Heal 2 HP",
                             "[OnKillSystem]   Processing effect: return_to_hand",
                             "[OnKillSystem]     -> Return to hand",
                             "[OnKillSystem]   Processing effect: draw_card",
                             "[OnKillSystem]     -> Draw 1 card(s)",
                             "[OnKillSystem]   Processing effect: gain_flow",
                             "[OnKillSystem]     -> Gain flow: +1",
                         }));
}

TEST(OnKillSystemTest, CappedPermanentBuffOverSeveralKills) {
    struct Case {
        const char* label;
        std::string effect;
        // Permanent ATK bonus before the first kill.
        std::int64_t startAtk;
        // One entry per kill in both lists. The number of gains sets how often the loop runs, so
        // messagesPerKill must be just as long.
        std::vector<Gains> gainsPerKill;
        std::vector<std::vector<std::string>> messagesPerKill;
    };
    // max_stacks limits the total bonus, not the number of kills. With a limit of 3 and an amount
    // of 2, the first kill gives 2, the second only the remaining 1 and the third nothing.
    // Starting at 2, an amount of 5 is cut to 1. Without a limit, negative and zero amounts are
    // entered as they are, and a limit of 0 means the same as none.
    const std::vector<Case> cases = {
        {"cap 3, amount 2", permanentBuff(R"({"atk": 2})", 3), 0,
         {{{"atk", 2}}, {{"atk", 1}}, {}},
         {{"Wolf absorbed power: +2 ATK"}, {"Wolf absorbed power: +1 ATK"}, {}}},
        {"already at 2 of 3", permanentBuff(R"({"atk": 5})", 3), 2,
         {{{"atk", 1}}, {}},
         {{"Wolf absorbed power: +1 ATK"}, {}}},
        {"manifest DEF capped", permanentBuff(R"({"fireDef": 2})", 2), 0,
         {{{"fireDef", 2}}, {}},
         {{"Wolf absorbed power: +2 Fire DEF"}, {}}},
        {"no cap, negative included", permanentBuff(R"({"speed": -1, "atk": 0})"), 0,
         {{{"speed", -1}, {"atk", 0}}, {{"speed", -1}, {"atk", 0}}},
         {{"Wolf absorbed power: -1 Speed, +0 ATK"}, {"Wolf absorbed power: -1 Speed, +0 ATK"}}},
        {"zero cap is no cap", permanentBuff(R"({"atk": 4})", 0), 0,
         {{{"atk", 4}}, {{"atk", 4}}},
         {{"Wolf absorbed power: +4 ATK"}, {"Wolf absorbed power: +4 ATK"}}},
        {"not a map", permanentBuff("3", 3), 0, {{}}, {{}}},
        {"non-number amounts dropped, reals cut", permanentBuff(R"({"atk": "2", "def": 1.9, "move": true})"), 0,
         {{{"def", 1}}}, {{"Wolf absorbed power: +1 DEF"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::LogLines log;
        OnKillSystem system(log.callback());
        auto killer = makeUnit({.name = "Wolf", .effects = "[" + c.effect + "]"});
        // Stands in for earlier kills: the bonus already held uses up part of the limit.
        killer->permanentAtkBonus = c.startAtk;
        auto killed = makeUnit({.name = "Sheep", .owner = Player::player2});
        for (std::size_t kill = 0; kill < c.gainsPerKill.size(); ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill + 1));
            // Cleared before each kill, since the check for the "At max stacks" line would
            // otherwise find one from an earlier kill.
            log.lines.clear();
            auto result = system.processOnKillEffects(*killer, *killed);
            EXPECT_EQ(gainsOf(result), c.gainsPerKill[kill]);
            EXPECT_EQ(result.messages, c.messagesPerKill[kill]);
            EXPECT_EQ(result.hasEffects(), !c.gainsPerKill[kill].empty());
            // This line is logged whenever the buff yields no gain, so it also appears for the
            // value that is not a map, where no limit was reached.
            EXPECT_EQ(log.contains("[OnKillSystem]     -> Permanent buff: At max stacks, no buff applied"),
                      c.gainsPerKill[kill].empty());
        }
    }
}

TEST(OnKillSystemTest, CappedStatLogsItsPresentBonus) {
    test::LogLines log;
    OnKillSystem system(log.callback());
    auto killer = makeUnit({.name = "Wolf", .effects = "[" + permanentBuff(R"({"atk": 1, "slashAtk": 1})", 2) + "]"});
    // ATK already stands at the limit of 2, while Slash ATK starts from 0. Each stat is held
    // against its own bonus, so one being full does not stop the other.
    killer->permanentAtkBonus = 2;
    auto killed = makeUnit({.name = "Sheep", .owner = Player::player2});
    auto result = system.processOnKillEffects(*killer, *killed);
    EXPECT_EQ(gainsOf(result), (Gains{{"slashAtk", 1}}));
    EXPECT_TRUE(log.contains("[OnKillSystem]       Stat atk at max stacks (2 >= 2)"));
    EXPECT_TRUE(log.contains("[OnKillSystem]     -> Permanent buff: +1 Slash ATK"));
    EXPECT_EQ(killer->permanentAtkBonus, 2);
}

TEST(OnKillSystemTest, PermanentBuffStatKeysLandInTheirBonus) {
    struct Case {
        const char* key;
        const char* label;
    };
    // The two strike keys are stored and shown as crush. Keys without a label of their own, such
    // as voidAtk, appear in the message as written but still reach their manifest bonus. "luck"
    // matches no bonus: it is reported as a gain, yet every field checked below must stay
    // unchanged.
    const std::vector<Case> cases = {
        {"atk", "ATK"}, {"def", "DEF"}, {"hp", "HP"}, {"speed", "Speed"}, {"move", "Move"},
        {"slashAtk", "Slash ATK"}, {"strikeAtk", "Crush ATK"}, {"crushAtk", "Crush ATK"},
        {"voidAtk", "voidAtk"}, {"magicDef", "Magic DEF"}, {"strikeDef", "Crush DEF"},
        {"psychicDef", "psychicDef"}, {"luck", "luck"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        OnKillSystem system;
        const std::string value = std::string(R"({")") + c.key + R"(": 2})";
        auto killer = makeUnit({.name = "Wolf", .effects = "[" + permanentBuff(value.c_str(), 5) + "]"});
        // Set below what the unit could have, so that the hp row can show current HP rising with
        // the bonus, from 6 to 8.
        killer->currentHp = 6;
        auto killed = makeUnit({.name = "Sheep", .owner = Player::player2});
        auto result = system.processOnKillEffects(*killer, *killed);
        EXPECT_EQ(result.messages, std::vector<std::string>{std::string("Wolf absorbed power: +2 ") + c.label});
        // Gains are listed under the key from the effect, so strikeAtk stays strikeAtk here
        // although the bonus is stored under "crush".
        EXPECT_EQ(gainsOf(result), (Gains{{c.key, 2}}));
        // Made a std::string so that == compares the text; with two char pointers it would compare
        // addresses.
        const std::string key = c.key;
        EXPECT_EQ(killer->permanentAtkBonus, key == "atk" ? 2 : 0);
        EXPECT_EQ(killer->permanentDefBonus, key == "def" ? 2 : 0);
        EXPECT_EQ(killer->permanentHpBonus, key == "hp" ? 2 : 0);
        EXPECT_EQ(killer->currentHp, key == "hp" ? 8 : 6);
        EXPECT_EQ(killer->permanentSpeedBonus, key == "speed" ? 2 : 0);
        EXPECT_EQ(killer->permanentMoveBonus, key == "move" ? 2 : 0);
        // Both maps start empty and get at most one entry, so the comparisons also fail if a buff
        // lands in the wrong map or leaves an extra key behind.
        ManifestMap atk, def;
        if (key == "slashAtk") atk["slash"] = 2;
        if (key == "strikeAtk" || key == "crushAtk") atk["crush"] = 2;
        if (key == "voidAtk") atk["void"] = 2;
        if (key == "magicDef") def["magic"] = 2;
        if (key == "strikeDef") def["crush"] = 2;
        if (key == "psychicDef") def["psychic"] = 2;
        EXPECT_EQ(killer->permanentManifestAtkBonus, atk);
        EXPECT_EQ(killer->permanentManifestDefBonus, def);
    }
}

TEST(OnKillSystemTest, UncappedGainsAddUpBesideCappedBuff) {
    OnKillSystem system;
    // ATK on the first kill: 2 from the uncapped effect, 1 from the capped buff since 2 is below
    // 5, then 1 by default, which makes 4. The gains entry goes 2, then 1 as it is replaced, then
    // 2, so it can be lower than the real rise.
    auto killer = makeUnit({.name = "Wolf",
                            .effects = "[" + effect("on_kill", "permanent_buff_atk", "2") + "," +
                                       permanentBuff(R"({"atk": 1, "slashDef": 1})", 5) + "," +
                                       effect("on_kill", "permanent_buff_atk") + "," +
                                       effect("on_kill", "gain_hp_on_kill", "2") + "," +
                                       effect("on_kill", "permanent_buff_def", "1.5") + "]"});
    killer->currentHp = 4;
    auto killed = makeUnit({.name = "Sheep", .owner = Player::player2});

    auto first = system.processOnKillEffects(*killer, *killed);
    // The capped buff counts the ATK the uncapped effect just added and
    // replaces the "atk" entry; the later uncapped effect adds to it again.
    EXPECT_EQ(gainsOf(first), (Gains{{"atk", 2}, {"slashDef", 1}, {"hp", 2}, {"def", 1}}));
    EXPECT_EQ(first.messages, (std::vector<std::string>{
                                  "Wolf gained +2 permanent ATK",
                                  "Wolf absorbed power: +1 ATK, +1 Slash DEF",
                                  "Wolf gained +1 permanent ATK",
                                  "Wolf gained +2 max HP",
                                  "Wolf gained +1 permanent DEF",
                              }));
    EXPECT_EQ(killer->permanentAtkBonus, 4);
    EXPECT_EQ(killer->permanentDefBonus, 1);
    EXPECT_EQ(killer->permanentHpBonus, 2);
    // The HP gain raises current HP along with the bonus, here from 4 to 6.
    EXPECT_EQ(killer->currentHp, 6);

    auto second = system.processOnKillEffects(*killer, *killed);
    // ATK is now past the cap of 5, so only the uncapped effects raise it.
    EXPECT_EQ(killer->permanentAtkBonus, 7);
    // Slash DEF has its own count against the limit of 5, so it still grows by 1 although ATK has
    // stopped.
    EXPECT_EQ(killer->permanentManifestDefBonus, (ManifestMap{{"slash", 2}}));
    // ATK reaches 4 + 2 = 6 before the capped buff is looked at, so that buff has no ATK gain to
    // write and the entry is not replaced. It therefore shows the full 2 + 1 = 3 this time.
    EXPECT_EQ(gainsOf(second), (Gains{{"atk", 3}, {"slashDef", 1}, {"hp", 2}, {"def", 1}}));
}

}  // namespace
}  // namespace veyra
