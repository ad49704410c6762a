/*
 * Checks how the AI picks a stance, a target to attack, the damage type of a blow and the cell to
 * strike a felling blow from. Small helpers build pieces with fixed stats, and many tests walk a
 * table of cases whose numbers sit right at the edge of a rule. An AILines object made before the
 * call gathers what the AI logs, so a test can compare the reason for a choice as well as the
 * choice. Targets are compared as pointers, so two pieces with equal stats still count as
 * different answers.
 */
#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "ai_test_support.h"
#include "model/card/card_catalogue.h"
#include "rules/aura_system.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

using ai_test::AILines;
using ai_test::card;
using ai_test::piece;
using Lines = std::vector<std::string>;

// ---- stance ----

TEST(AIStance, FixedStanceComesFromThePreferredText) {
    auto game = ai_test::emptyGame();
    AIPersonality p = AIPersonality::defaultPersonality();
    p.strategy.adaptiveStance = false;
    // The own castle is nearly gone, which a fixed stance ignores.
    game->player1->castleUnit = piece("keep", Player::player1, Position(13, 7), {{"hp", 20}}, UnitCategory::building);
    // At 1 of 20 HP the weighed stance would be defensive, since 9 of 20 is already enough for
    // that. The aggressive and advancing cases below can therefore pass only if the HP is not
    // looked at.
    game->player1->castleUnit->currentHp = 1;
    // With the flag off, the text "adaptive" does not bring the weighing back. It maps to
    // advancing, the same stance the weighing gives when nothing stands out.
    const std::vector<std::pair<const char*, StrategicStance>> cases = {
        {"aggressive", StrategicStance::aggressive},
        {"defensive", StrategicStance::defensive},
        {"adaptive", StrategicStance::advancing},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        p.strategy.preferredStance = text;
        EXPECT_EQ(AITactics::evaluateStrategicStance(Player::player1, &p, *game), expected);
    }
}

// A castle or champion of its own below half HP makes the AI defensive, and this is settled before
// the enemy champion is looked at. Otherwise an enemy champion below 0.3 of its HP makes it
// aggressive. With neither, it advances. Missing pieces count for nothing, so an empty board gives
// advancing.
TEST(AIStance, AdaptiveStanceWeighsOwnAndEnemyRatios) {
    struct Case {
        const char* label;
        std::optional<std::int64_t> ownCastleHp;     // of 20
        std::optional<std::int64_t> ownChampionHp;   // card without stats: of 10
        std::optional<std::int64_t> enemyChampionHp;  // of 10
        bool enemyChampionFogged;
        StrategicStance expected;
    };
    // Both limits are strict: 10 of 20 castle HP is still advancing and 9 of 20 is defensive,
    // while 3 of 10 on the enemy champion is advancing and 2 of 10 aggressive. The fourth case
    // sets both conditions at once (own champion at 4 of 10, enemy at 1 of 10) to pin down that
    // defence comes first.
    const std::vector<Case> cases = {
        {"nothing on the board", {}, {}, {}, false, StrategicStance::advancing},
        {"own castle at half", 10, {}, {}, false, StrategicStance::advancing},
        {"own castle below half", 9, {}, {}, false, StrategicStance::defensive},
        {"own champion below half, no stats", {}, 4, 1, false, StrategicStance::defensive},
        {"enemy champion in view, weak", 20, 10, 2, false, StrategicStance::aggressive},
        {"enemy champion at 0.3", {}, {}, 3, false, StrategicStance::advancing},
        {"enemy champion known by its fog copy", {}, {}, 2, true, StrategicStance::aggressive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto game = ai_test::emptyGame();
        game->turnNumber = 5;
        if (c.ownCastleHp) {
            // The own castle is only hung on the player and not placed on the board, which is
            // enough for the stance to count it. The enemy champion below is also placed, and then
            // either seen or remembered.
            game->player1->castleUnit = piece("keep", Player::player1, Position(13, 7), {{"hp", 20}}, UnitCategory::building);
            game->player1->castleUnit->currentHp = *c.ownCastleHp;
        }
        if (c.ownChampionHp) {
            game->player1->championUnit =
                std::make_shared<UnitOnBoard>(card("king"), "king", Player::player1, Position(14, 7),
                                              UnitOptions{UnitCategory::champion});
            game->player1->championUnit->currentHp = *c.ownChampionHp;
        }
        if (c.enemyChampionHp) {
            auto boss = piece("boss", Player::player2, Position(1, 7), {{"hp", 10}}, UnitCategory::champion);
            boss->currentHp = *c.enemyChampionHp;
            game->player2->championUnit = boss;
            ASSERT_TRUE(game->placeUnit(boss, boss->position));
            if (c.enemyChampionFogged) {
                // The order matters here: the champion is remembered while it still has 2 HP and
                // is healed only afterwards. Its cell is not added to the visible positions, so
                // the stance has to come from the remembered 2 of 10 and not from the real 10 of
                // 10.
                ai_test::remember(*game, boss, Player::player1, boss->position, 2);
                boss->currentHp = 10;  // healed since: the AI still knows it weak
            } else {
                game->visiblePositions[Player::player1].insert(boss->position);
            }
        }
        // No personality is passed. The stance is then weighed from the board, just as with an
        // adaptive one.
        EXPECT_EQ(AITactics::evaluateStrategicStance(Player::player1, nullptr, *game), c.expected);
    }
}

// A support counts as ally-focused when its card states no target preference. A preference list
// that names "unit" beside "ally_unit" ends that, and so does a list holding only a word such as
// "dragon", so an unfamiliar preference does not turn a piece into an ally-only support. Any
// ally-focused card needs the support role first: the defender without a preference is not one.
TEST(AIStance, AllyFocusedSupportNeverAimsAtEnemies) {
    const std::vector<std::pair<Json, bool>> cases = {
        {{{"ai_tags", {{"role", "support"}}}}, true},
        {{{"ai_tags", {{"role", "support"}, {"target_preference", {"ally_unit", "unit"}}}}}, false},
        {{{"ai_tags", {{"role", "support"}, {"target_preference", {"dragon"}}}}}, false},
        {{{"ai_tags", {{"role", "defender"}}}}, false},
    };
    for (const auto& [extra, expected] : cases) {
        SCOPED_TRACE(extra.dump());
        EXPECT_EQ(AITactics::isAllyFocusedSupport(*card("c", extra)), expected);
    }
}

// ---- attack target ----

// An attacker-role soldier: ATK 4, DEF 1, HP 10.
UnitPtr soldier(UnitCategory category = UnitCategory::unit, const Json& extra = Json::object()) {
    // Each call makes a new piece, so damage set in one case cannot reach another. The card
    // carries no role tag, so the role follows from the stats: with ATK 4 over DEF 1 a castle is
    // scored at 120 times the castle priority, while the "guard" further down, with DEF 5, gets
    // only 80 times.
    return piece("soldier", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}}, category, extra);
}

// Row 7 is the river row and still counts as the own half, with the soldier one row behind it on
// row 8. The rule against feeding a plain enemy unit beyond the river therefore leaves these
// targets alone. Moving this row up the board would change the tests in which a soldier attacks
// into its death, such as those with the ogre. The name passed here is also the one that appears
// in the log lines.
UnitPtr foe(const std::string& name, std::int64_t hp, std::int64_t atk, std::int64_t def,
            UnitCategory category = UnitCategory::unit, const Json& extra = Json::object()) {
    return piece(name, Player::player2, Position(7, 7), {{"hp", hp}, {"atk", atk}, {"def", def}}, category, extra);
}

// An empty list and a list of only dead pieces are treated alike: no target, no damage type and no
// log line. The variant that also picks the damage type must return both halves of its pair empty.
TEST(AIAttackTarget, NoLivingTargetGivesNone) {
    auto dead = foe("ghost", 5, 1, 0);
    dead->currentHp = 0;
    AILines log;
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), nullptr, {}), nullptr);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), nullptr, {dead}), nullptr);
    EXPECT_EQ(AITactics::chooseBestAttackWithManifest(*soldier(), nullptr, {dead}),
              (std::pair<std::optional<std::string>, UnitPtr>{std::nullopt, nullptr}));
    EXPECT_TRUE(log.lines().empty());
}

TEST(AIAttackTarget, ChampionRules) {
    // With one HP and the must-remove tag this unit scores 131.4, far above an ordinary target. A
    // champion picked over it was therefore taken by the champion rule and not by its score.
    auto weakling = foe("weakling", 1, 1, 0, UnitCategory::unit, {{"ai_tags", {{"must_remove", true}}}});
    AILines log;

    // Any unit but the AI's champion strikes the enemy champion at once.
    auto boss = foe("boss", 20, 9, 5, UnitCategory::champion);
    // The soldier deals only 1 to DEF 5, but the counter of 9 - 1 = 8 leaves it 2 HP. Because it
    // survives, the rule against feeding the enemy champion does not hold it back.
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), nullptr, {weakling, boss}), boss);

    // The AI's champion: ATK 4 against DEF 5 deals 1.
    auto king = soldier(UnitCategory::champion);
    auto frail = foe("frail", 1, 10, 0, UnitCategory::champion);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*king, nullptr, {weakling, frail}), frail) << "the blow kills";
    auto mild = foe("mild", 20, 10, 0, UnitCategory::champion);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*king, nullptr, {weakling, mild}), mild) << "counter 9 of 10 HP";
    EXPECT_TRUE(log.lines().empty());

    // A counter of 10 would kill it: the champion becomes one candidate.
    auto deadly = foe("deadly", 20, 11, 0, UnitCategory::champion);
    // The refused champion is dropped with a log line and the remaining targets are scored as
    // usual. The blow of 4 against 1 HP gives 4 / 1 x 5 = 20 for efficiency, and the terms add up
    // to 36 + 2.4 + 18 + 50 + 20 + 5 = 131.4.
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*king, nullptr, {deadly, weakling}), weakling);
    EXPECT_EQ(log.lines(),
              (Lines{"CHAMPION ATTACK BLOCKED: Attacking deadly would kill our champion!",
                     "CHOSEN: weakling (score: 131.4)",
                     "  Breakdown: will_kill: +36.0, kill_value: +2.4, threat_level: +18.0, must_remove: +50.0, "
                     "damage_efficiency: +20.0, unit_priority: +5.0"}));
}

// The AI's champion (HP 10, ATK 4, DEF 1) takes only the exchanges it
// survives. The defender strikes back even when the blow kills it, unless
// the champion strikes first; thorns hit back from a defender left standing.
// Once the champion attacked whatever its exchange did: a blow that killed
// the enemy champion with a deadly counter was a double loss, and with no
// other target it attacked into its death.
TEST(AIAttackTarget, ChampionTakesOnlyTheExchangesItSurvives) {
    const Json firstStrike = {{"effects", {{{"trigger", "passive"}, {"effect", "first_strike"}, {"description", ""}}}}};
    const auto thorns = [](std::int64_t amount) {
        return Json{{"effects",
                     {{{"trigger", "when_attacked"}, {"effect", "thorns"}, {"value", amount}, {"description", ""}}}}};
    };
    struct Case {
        const char* label;
        UnitPtr king;
        UnitPtr target;
        bool attacks;
    };
    // The champion's loss is the enemy's ATK less its own DEF of 1, plus any thorns, and it must
    // stay below its 10 HP. ATK 10 costs 9 and is accepted, ATK 11 costs 10 and is refused.
    // Against the spiked unit, 8 + 1 = 9 passes and 8 + 2 = 10 does not. The last case swaps in a
    // plain soldier, which may take the deadly counter because its blow of 4 is worth the trade.
    const std::vector<Case> cases = {
        {"kills the enemy champion, counter 9 leaves 1 HP: the winning blow", soldier(UnitCategory::champion),
         foe("frail", 1, 10, 0, UnitCategory::champion), true},
        {"kills the enemy champion, counter 10 kills it too: no double loss", soldier(UnitCategory::champion),
         foe("frail", 1, 11, 0, UnitCategory::champion), false},
        {"the same blow struck first: no counter", soldier(UnitCategory::champion, firstStrike),
         foe("frail", 1, 11, 0, UnitCategory::champion), true},
        {"enemy champion survives, counter 9", soldier(UnitCategory::champion),
         foe("mild", 20, 10, 0, UnitCategory::champion), true},
        {"enemy champion survives, counter 10", soldier(UnitCategory::champion),
         foe("deadly", 20, 11, 0, UnitCategory::champion), false},
        {"a unit, counter 8 and thorns 1 leave 1 HP", soldier(UnitCategory::champion),
         foe("spiked", 20, 9, 0, UnitCategory::unit, thorns(1)), true},
        {"a unit, counter 8 and thorns 2", soldier(UnitCategory::champion),
         foe("spiked", 20, 9, 0, UnitCategory::unit, thorns(2)), false},
        {"a unit killed by the blow keeps its thorns to itself", soldier(UnitCategory::champion),
         foe("spiked", 1, 9, 0, UnitCategory::unit, thorns(5)), true},
        {"a building does not strike back", soldier(UnitCategory::champion),
         foe("tower", 20, 30, 0, UnitCategory::building), true},
        {"any other unit still trades itself", soldier(), foe("deadly", 20, 11, 0, UnitCategory::champion), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*c.king, nullptr, {c.target}), c.attacks ? c.target : nullptr);
        // Only a refusal has one fixed log. An accepted champion is struck without a line, while
        // an accepted unit or building goes through the scoring and leaves its CHOSEN lines.
        if (!c.attacks) {
            EXPECT_EQ(log.lines(), Lines{"CHAMPION ATTACK BLOCKED: Attacking " + c.target->card->name +
                                         " would kill our champion!"});
        }
    }
}

// The soldier's choice between the champion `boss` and, where `withOther`,
// a plain enemy in reach: the champion when `strikesChampion`, else the other
// piece or no blow, and `passLine` logged exactly when it passes the
// champion over.
void expectBlowOnTheChampionOrNot(const UnitPtr& boss, bool withOther, bool strikesChampion,
                                  const std::string& passLine) {
    // The counter of the imp is 2 - 1 = 1, so the soldier survives striking it and no rule stands
    // in the way of this second choice.
    auto imp = foe("imp", 6, 2, 0);
    std::vector<UnitPtr> targets = {boss};
    if (withOther) targets.push_back(imp);
    AILines log;
    const UnitPtr expected = strikesChampion ? boss : (withOther ? imp : nullptr);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), nullptr, targets), expected);
    const Lines lines = log.lines();
    // The line is searched for, not compared with the whole log, because the scoring of the imp
    // adds its own lines once the champion is passed over.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), passLine) != lines.end(), !strikesChampion);
}

// A unit (HP 10, ATK 4, DEF 1) whose blow takes at most 1 HP off the enemy
// champion and that falls to its counter only feeds it a kill's experience:
// such blows levelled a first-striking champion out of reach. It strikes
// another piece in reach, or none; a blow that does more, fells the champion
// or is survived still goes in.
TEST(AIAttackTarget, AUnitThatOnlyFeedsTheEnemyChampionStrikesElsewhere) {
    struct Case {
        const char* label;
        std::int64_t hp, atk, def;  // the enemy champion's
        bool withOther;
        bool strikesChampion;
    };
    // The blow is 4 less the champion's DEF and the counter is its ATK less 1. DEF 3 and ATK 12
    // give a blow of 1 and a counter of 11, deadly to 10 HP, so the strike is refused. Each later
    // case changes one of these facts: DEF 2 raises the blow to 2, ATK 9 lowers the counter to 8,
    // and 1 HP lets the blow of 1 fell the champion.
    const std::vector<Case> cases = {
        {"blow 1, counter 11: the other piece", 20, 12, 3, true, false},
        {"blow 1, counter 11, nothing else in reach: no blow", 20, 12, 3, false, false},
        {"blow 2, counter 11", 20, 12, 2, true, true},
        {"blow 1, counter 8 survived", 20, 9, 3, true, true},
        {"blow 1 fells it", 1, 12, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expectBlowOnTheChampionOrNot(foe("boss", c.hp, c.atk, c.def, UnitCategory::champion), c.withOther,
                                     c.strikesChampion, "soldier would only feed boss - not striking it");
    }
}

// An enemy champion that heals 2 HP on each kill takes back a blow of 2 from
// a unit (HP 10, ATK 4, DEF 1) that falls to its counter: the blow only feeds
// it a kill's experience. The unit strikes another piece in reach, or none; a
// blow bigger than the heal, one that fells the champion or one the unit
// survives still goes in, and without the heal a blow of 2 goes in as before.
TEST(AIAttackTarget, AUnitWhoseBlowTheEnemyChampionHealsBackByItsKillStrikesElsewhere) {
    const auto healsOnKill = [](std::int64_t amount) {
        return Json{{"effects",
                     {{{"trigger", "on_kill"}, {"effect", "heal_on_kill"}, {"value", amount}, {"description", ""}}}}};
    };
    struct Case {
        const char* label;
        std::int64_t hp, atk, def;  // the enemy champion's
        std::int64_t heal;          // its heal on each kill
        bool withOther;
        bool strikesChampion;
    };
    // With DEF 2 the champion drops from 20 to 18, fells the soldier and heals 2, so it ends at 20
    // again and nothing was gained. The limit moves with the heal: a blow of 3 is refused against
    // a heal of 3 but goes in against a heal of 2, which leaves 1 HP of lasting damage.
    const std::vector<Case> cases = {
        {"blow 2, heal 2, counter 11: the other piece", 20, 12, 2, 2, true, false},
        {"blow 2, heal 2, nothing else in reach: no blow", 20, 12, 2, 2, false, false},
        {"blow 3, heal 3: the other piece", 20, 12, 1, 3, true, false},
        {"blow 3, heal 2", 20, 12, 1, 2, true, true},
        {"blow 2, heal 2, counter 8 survived", 20, 9, 2, 2, true, true},
        {"blow 2, heal 2, fells it", 2, 12, 2, 2, true, true},
        {"blow 2, no heal", 20, 12, 2, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expectBlowOnTheChampionOrNot(
            foe("boss", c.hp, c.atk, c.def, UnitCategory::champion, c.heal > 0 ? healsOnKill(c.heal) : Json::object()),
            c.withOther, c.strikesChampion, "boss heals back soldier's blow by felling it - not striking it");
    }
}

// Beyond the river, a unit (HP 10, ATK 4, DEF 1) that falls to the exchange
// with a plain enemy unit without felling it only hands the enemy a unit:
// against the rushes camped before their gate the AI lost its units that
// way, one at a time. It strikes another piece in reach, or none. A piece
// that must be removed is no exception there (its blows went in one at a
// time, a unit lost for each). A blow that fells the unit or is survived,
// and any blow in the own half (the river row included) still go in.
TEST(AIAttackTarget, AUnitThatOnlyFeedsAPlainEnemyUnitBeyondTheRiverStrikesElsewhere) {
    struct Case {
        const char* label;
        std::int64_t hp, atk, def;  // the enemy unit's
        bool mustRemove;
        std::int64_t row;  // the enemy unit's; the soldier stands one row behind
        bool withOther;
        bool strikesBrute;
    };
    // Row 5 puts the soldier on row 6, so both pieces stand beyond the river. Row 7 puts it on row
    // 8, so both are in the own half. The stats repeat a counter of 12 - 1 = 11, which kills, or 9
    // - 1 = 8, which does not. The cases with the must-remove tag mirror the plain ones, since the
    // tag's bonus in the scoring must not buy a lost unit here.
    const std::vector<Case> cases = {
        {"blow 2, counter 11: the other piece", 20, 12, 2, false, 5, true, false},
        {"blow 1, counter 11, nothing else in reach: no blow", 20, 12, 3, false, 5, false, false},
        {"blow 2, counter 8 survived", 20, 9, 2, false, 5, false, true},
        {"blow 2 fells it", 2, 12, 2, false, 5, false, true},
        {"a piece that must be removed: the other piece", 20, 12, 2, true, 5, true, false},
        {"a piece that must be removed, nothing else in reach: no blow", 20, 12, 2, true, 5, false, false},
        {"a piece that must be removed, blow 2 fells it", 2, 12, 2, true, 5, false, true},
        {"on the river row, the own half", 20, 12, 2, false, 7, false, true},
        {"a piece that must be removed on the river row", 20, 12, 2, true, 7, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Json tags = c.mustRemove ? Json{{"ai_tags", {{"must_remove", true}}}} : Json::object();
        auto striker = piece("soldier", Player::player1, Position(c.row + 1, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}});
        auto brute = piece("brute", Player::player2, Position(c.row, 7), {{"hp", c.hp}, {"atk", c.atk}, {"def", c.def}},
                           UnitCategory::unit, tags);
        // Placed beside the brute on the same row, so it lies on the same side of the river. Its
        // counter of 1 is survived, which keeps it open as the other choice.
        auto imp = piece("imp", Player::player2, Position(c.row, 6), {{"hp", 6}, {"atk", 2}, {"def", 0}});
        std::vector<UnitPtr> targets = {brute};
        if (c.withOther) targets.push_back(imp);
        AILines log;
        const UnitPtr expected = c.strikesBrute ? brute : (c.withOther ? imp : nullptr);
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*striker, nullptr, targets), expected);
        const Lines lines = log.lines();
        // Searched for among the lines, since choosing the imp logs its score as well.
        const bool logged =
            std::find(lines.begin(), lines.end(), "soldier would only feed brute - not striking it") != lines.end();
        EXPECT_EQ(logged, !c.strikesBrute);
    }
}

// Changes the very piece it is given and returns it, so that a damaged piece can be written inside
// a table. Only the current HP drops; the card keeps its full value, so a grunt at 2 of 6 counts
// as badly hurt. An HP of 0 makes a dead piece.
UnitPtr hurt(UnitPtr unit, std::int64_t hp) {
    unit->currentHp = hp;
    return unit;
}

// Compares the complete breakdown, so a term that shows up without its condition fails the test
// just as a missing one does. A change to any weight in the scoring needs these texts worked out
// again.
TEST(AIAttackTarget, EachTermAppearsOnlyWhenItsConditionHolds) {
    struct Case {
        const char* label;
        UnitPtr attacker;
        std::function<void(AIPersonality&)> tune;
        UnitPtr target;
        Lines expected;
    };
    auto none = [](AIPersonality&) {};
    // Efficiency is damage over current HP times 5: the soldier deals 4 - 1 = 3, which gives 2.5
    // against 6 HP and 7.5 against the 2 HP left. A threat level is worth 3.6 a point, so the
    // tagged 7 gives 25.2 and the plain 18.0 stands for 5. The brute has no tag and reaches 25.2
    // by its ATK of 9. A kill is worth 2.4 per point of cost, 4.8 for cost 2. Shown values are
    // rounded to one decimal: 1 / 9 x 5 prints as 0.6.
    const std::vector<Case> cases = {
        {"plain unit: damage 3 of 6, counter 1", soldier(), none, foe("grunt", 6, 2, 1),
         {"CHOSEN: grunt (score: 25.5)", "  Breakdown: threat_level: +18.0, damage_efficiency: +2.5, unit_priority: +5.0"}},
        {"hurt unit that dies", soldier(), none, hurt(foe("grunt", 6, 2, 1, UnitCategory::unit, {{"cost", 2}}), 2),
         {"CHOSEN: grunt (score: 83.3)",
          "  Breakdown: will_kill: +36.0, kill_value: +4.8, threat_level: +18.0, low_hp_target: +12.0, "
          "damage_efficiency: +7.5, unit_priority: +5.0"}},
        {"support to remove", soldier(), none,
         foe("medic", 6, 2, 1, UnitCategory::unit, {{"ai_tags", {{"role", "support"}, {"must_remove", true}}}}),
         {"CHOSEN: medic (score: 83.5)",
          "  Breakdown: threat_level: +18.0, must_remove: +50.0, target_support: +8.0, damage_efficiency: +2.5, "
          "unit_priority: +5.0"}},
        // Counter 8 leaves 2 of 10 HP, below 0.3 of it.
        {"risky counter", soldier(), none, foe("brute", 9, 9, 3),
         {"CHOSEN: brute (score: 23.3)",
          "  Breakdown: threat_level: +25.2, risky_counter: -7.5, damage_efficiency: +0.6, unit_priority: +5.0"}},
        {"champion attacker, risky counter x 5", soldier(UnitCategory::champion),
         [](AIPersonality& p) { p.riskTolerance.counterAttackTolerance = 0.2; }, foe("brute", 9, 9, 3),
         {"CHOSEN: brute (score: -29.2)",
          "  Breakdown: threat_level: +25.2, risky_counter: -60.0, damage_efficiency: +0.6, unit_priority: +5.0"}},
        {"suicide attack", soldier(), none, foe("ogre", 9, 12, 3),
         {"CHOSEN: ogre (score: 4.8)",
          "  Breakdown: threat_level: +25.2, suicide_attack: -26.0, damage_efficiency: +0.6, unit_priority: +5.0"}},
        {"suicide attack, bold threshold", soldier(),
         [](AIPersonality& p) { p.riskTolerance.suicideAttackThreshold = 0.6; }, foe("ogre", 9, 12, 3),
         {"CHOSEN: ogre (score: 22.8)",
          "  Breakdown: threat_level: +25.2, suicide_attack: -8.0, damage_efficiency: +0.6, unit_priority: +5.0"}},
        // Buildings neither strike back nor count as units, even with ATK 0.
        {"building", soldier(), none, foe("tower", 10, 0, 2, UnitCategory::building),
         {"CHOSEN: tower (score: 19.0)", "  Breakdown: threat_level: +18.0, damage_efficiency: +1.0"}},
        {"castle card below the castle rule", soldier(),
         [](AIPersonality& p) { p.targeting.castlePriority = 0.49; },
         piece("keep", Player::player2, Position(7, 7), {{"hp", 20}, {"is_castle", true}}, UnitCategory::building),
         {"CHOSEN: keep (score: 77.8)",
          "  Breakdown: is_castle: +58.8, threat_level: +18.0, damage_efficiency: +1.0"}},
        {"castle card, attacker without castle preference",
         piece("guard", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 4}, {"def", 5}}),
         [](AIPersonality& p) { p.targeting.castlePriority = 0.25; },
         piece("keep", Player::player2, Position(7, 7), {{"hp", 20}, {"is_castle", true}}, UnitCategory::building),
         {"CHOSEN: keep (score: 39.0)", "  Breakdown: is_castle: +20.0, threat_level: +18.0, damage_efficiency: +1.0"}},
        {"finisher against a hurt unit",
         piece("sniper", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}}, UnitCategory::unit,
               {{"ai_tags", {{"role", "finisher"}}}}),
         none, hurt(foe("grunt", 6, 2, 1, UnitCategory::unit, {{"cost", 2}}), 2),
         {"CHOSEN: grunt (score: 93.3)",
          "  Breakdown: will_kill: +36.0, kill_value: +4.8, threat_level: +18.0, low_hp_target: +12.0, "
          "finisher_low_hp: +10.0, damage_efficiency: +7.5, unit_priority: +5.0"}},
        {"control against a high threat",
         piece("warden", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}}, UnitCategory::unit,
               {{"ai_tags", {{"role", "control"}}}}),
         none, foe("grunt", 6, 2, 1, UnitCategory::unit, {{"ai_tags", {{"threat_level", 7}}}}),
         {"CHOSEN: grunt (score: 42.7)",
          "  Breakdown: threat_level: +25.2, control_high_threat: +10.0, damage_efficiency: +2.5, "
          "unit_priority: +5.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh personality for each case keeps one case's tuning out of the next.
        AIPersonality p = AIPersonality::defaultPersonality();
        c.tune(p);
        AILines log;
        // There is a single target, so it is chosen whatever its score, even at -29.2. A low score
        // alone does not stop an attack; only the separate rules do.
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*c.attacker, &p, {c.target}), c.target);
        EXPECT_EQ(log.lines(), c.expected);
    }
}

// A plain unit is refused for the champion on the same ground as an enemy champion: the ogre's
// counter is 12 - 1 = 11 against 10 HP. An ordinary soldier does attack this ogre, with a score of
// 4.8. The control role gives the king no exception.
TEST(AIAttackTarget, BlockedChampionWithNothingElseInRangeDoesNotAttack) {
    auto king = piece("king", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 4}, {"def", 1}},
                      UnitCategory::champion, {{"ai_tags", {{"role", "control"}}}});
    auto deadly = foe("deadly", 20, 11, 0, UnitCategory::champion);
    auto ogre = foe("ogre", 9, 12, 3);
    AILines log;
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*king, nullptr, {deadly, ogre}), nullptr);
    EXPECT_EQ(log.lines(), (Lines{"CHAMPION ATTACK BLOCKED: Attacking deadly would kill our champion!",
                                  "CHAMPION ATTACK BLOCKED: Attacking ogre would kill our champion!"}));
}

// Uses a real card from the source tree, so the castle is known by its shipped data and not by a
// flag written in the test. Changing that card's HP, rarity or name changes the expected log.
TEST(AIAttackTarget, ShippedCastleCardIsTakenAtOnceFromHalfPriority) {
    // Static, so the catalogue is read from disk once even when the test is repeated in one run.
    static const CardCatalogue catalogue =
        readCardCatalogue(DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR));
    const CardPtr castleCard = catalogue.find("castle_king_hearts");
    ASSERT_NE(castleCard, nullptr);
    // The castle stands on row 1, far from the soldier on row 8, and is still chosen. The choice
    // takes the given targets as being in reach and does not measure the distance, which is up to
    // the caller.
    auto castle = std::make_shared<UnitOnBoard>(castleCard, "p2_castle", Player::player2, Position(1, 7),
                                                UnitOptions{UnitCategory::building});
    auto grunt = foe("grunt", 6, 2, 1);
    AIPersonality p = AIPersonality::defaultPersonality();

    AILines log;
    // Exactly 0.5 is enough to take the castle without scoring, hence the empty log even though
    // the grunt comes first in the list.
    p.targeting.castlePriority = 0.5;
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), &p, {grunt, castle}), castle);
    EXPECT_TRUE(log.lines().empty());

    // Below half it is scored: 120 x 0.49, threat 6 (legendary), 4 of 28 HP.
    p.targeting.castlePriority = 0.49;
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), &p, {grunt, castle}), castle);
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: Sanctum of the Chalice (score: 81.1)",
                                  "  Breakdown: is_castle: +58.8, threat_level: +21.6, damage_efficiency: +0.7"}));
}

TEST(AIAttackTarget, StructureMindedPersonalityHoldsBackAgainstHarmlessUnits) {
    struct Case {
        const char* label;
        double championPriority;
        double castlePriority;
        double unitPriority;
        UnitPtr extra;
        bool attacks;
    };
    const std::vector<Case> cases = {
        {"champion-minded, harmless units", 2.0, 1.0, 0.7, nullptr, false},
        {"castle-minded, harmless units", 1.0, 2.0, 0.79, nullptr, false},
        {"unit priority at 0.8", 2.0, 1.0, 0.8, nullptr, true},
        {"neither priority at 2.0", 1.99, 1.99, 0.0, nullptr, true},
        {"a unit with ATK 6", 2.0, 1.0, 0.7, foe("brute", 9, 6, 0), true},
        {"a unit with ATK 5", 2.0, 1.0, 0.7, foe("brute", 9, 5, 0), false},
        {"a unit to remove", 2.0, 1.0, 0.7, foe("seer", 9, 1, 0, UnitCategory::unit, {{"ai_tags", {{"must_remove", true}}}}),
         true},
        {"a threat of 8", 2.0, 1.0, 0.7, foe("seer", 9, 1, 0, UnitCategory::unit, {{"ai_tags", {{"threat_level", 8}}}}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AIPersonality p = AIPersonality::defaultPersonality();
        p.targeting.championPriority = c.championPriority;
        p.targeting.castlePriority = c.castlePriority;
        p.targeting.unitPriority = c.unitPriority;
        // The grunt and the tower are both harmless and present in each case. The enemy building
        // does not count as the structure such a personality is waiting for.
        std::vector<UnitPtr> targets = {foe("grunt", 6, 2, 1), foe("tower", 10, 0, 2, UnitCategory::building)};
        if (c.extra) targets.push_back(c.extra);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), &p, targets) != nullptr, c.attacks);
        // Holding back is silent. A log line here would mean that the targets had been scored
        // after all.
        EXPECT_EQ(log.lines().empty(), !c.attacks);
    }
}

// A later target must score strictly more to replace an earlier one. Running both orders shows
// that the place in the list decides and not some other trait of the pieces.
TEST(AIAttackTarget, EqualScoresKeepTheFirstTarget) {
    auto a = foe("twin", 6, 2, 1);
    auto b = foe("twin", 6, 2, 1);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), nullptr, {a, b}), a);
    EXPECT_EQ(AITactics::chooseBestAttackTarget(*soldier(), nullptr, {b, a}), b);
}

// A blow is taken from a range that starts at 1, so an ATK of 0 gives the impossible range 1 to 0
// and raises an error. The choice then drops its scoring altogether and returns the first target
// still alive. That is the pacifist, although the weakling would score far higher.
TEST(AIAttackTarget, EmptyDamageRangeFallsBackToTheFirstLivingTarget) {
    auto dead = hurt(foe("ghost", 5, 1, 0), 0);
    auto weakling = foe("weakling", 1, 1, 0, UnitCategory::unit, {{"ai_tags", {{"must_remove", true}}}});
    auto pacifist = foe("pacifist", 10, 0, 0);
    struct Case {
        const char* label;
        UnitPtr attacker;
        std::vector<UnitPtr> targets;
        UnitPtr expected;
        std::string error;
    };
    // The counter is only worked out for a target left standing. At 10 HP the pacifist survives
    // the blow of 4 and its ATK of 0 raises the error; at 4 HP it dies, no counter is needed, and
    // the scoring runs through to the weakling. The dead ghost at the head of each list shows that
    // the fallback skips the dead.
    const std::vector<Case> cases = {
        {"attacker without ATK",
         piece("pup", Player::player1, Position(8, 7), {{"hp", 10}, {"atk", 0}}), {dead, pacifist, weakling},
         pacifist, "Invalid range: 1 to 0 (upper limit below 1)"},
        {"surviving target without ATK", soldier(), {dead, pacifist, weakling}, pacifist,
         "Invalid range: 1 to 0 (upper limit below 1)"},
        {"target without ATK that dies", soldier(), {dead, hurt(foe("pacifist", 10, 0, 0), 4), weakling}, weakling,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AILines log;
        EXPECT_EQ(AITactics::chooseBestAttackTarget(*c.attacker, nullptr, c.targets), c.expected);
        // An empty error text marks the case in which the scoring finishes, and there the log has
        // to open with the chosen target.
        if (c.error.empty()) {
            EXPECT_EQ(log.lines().front().rfind("CHOSEN: ", 0), 0u);
        } else {
            EXPECT_EQ(log.lines(), (Lines{"ERROR: Exception choosing attack target", "Exception: " + c.error}));
        }
    }
}

// ---- attack manifest ----

UnitPtr caster(const Json& manifests, std::int64_t fire, std::int64_t slash) {
    // The manifest list says which damage types the piece may strike with, and its order settles
    // ties. The two ATK values are set apart from it, so a type can have ATK without being on
    // offer.
    return piece("caster", Player::player1, Position(8, 7),
                 {{"hp", 10}, {"fireAtk", fire}, {"slashAtk", slash}, {"basicAttackManifests", manifests}});
}

TEST(AIAttackManifest, GreatestRawDamageWinsAndTheFirstOfEqualOnes) {
    auto target = foe("grunt", 6, 0, 0);
    AILines log;
    // With no type or just one listed there is nothing to choose, and the answer is empty instead
    // of the single type. A list that names the same type twice passes this check, comes down to
    // one option and returns it, still without a log line.
    EXPECT_EQ(AITactics::chooseBestAttackManifest(*soldier(), *target), std::nullopt) << "no damage types";
    EXPECT_EQ(AITactics::chooseBestAttackManifest(*caster({"fire"}, 5, 3), *target), std::nullopt) << "one type";
    EXPECT_EQ(AITactics::chooseBestAttackManifest(*caster({"fire", "fire"}, 5, 3), *target), "fire")
        << "one distinct option";
    EXPECT_TRUE(log.lines().empty());

    // Damage counts 10 a point and a kill adds 20: fire deals 6 to the 6 HP, so 60 + 20 = 80. It
    // wins although slash is listed first. At 4 each neither kills, both reach 40, and the first
    // listed is kept.
    EXPECT_EQ(AITactics::chooseBestAttackManifest(*caster({"slash", "fire"}, 6, 3), *target), "fire");
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: fire (dmg: 6) (score: 80.0)", "  Breakdown: damage: +60.0, kill_bonus: +20.0"}));
    log.clear();
    EXPECT_EQ(AITactics::chooseBestAttackManifest(*caster({"slash", "fire"}, 4, 4), *target), "slash");
    EXPECT_EQ(log.lines(), (Lines{"CHOSEN: slash (dmg: 4) (score: 40.0)", "  Breakdown: damage: +40.0"}));

    // The combined call returns the type first and the target second, with the type picked for
    // that target: slash at 3 beats fire at 2.
    const auto [manifest, chosen] = AITactics::chooseBestAttackWithManifest(*caster({"slash", "fire"}, 2, 3), nullptr,
                                                                           {target});
    EXPECT_EQ(chosen, target);
    EXPECT_EQ(manifest, "slash");
}

// ---- winning strike ----

// A felling blow is weighed as the unit strikes from the cell it walks to:
// the aura of an ally it leaves behind no longer adds to it. The champion
// counted a neighbour's +1 ATK, walked off to strike the enemy champion a
// point short of its HP, and fell to the counter-attackers there.
TEST(AIWinningStrike, AnAuraLeftBehindAddsNothingToTheBlow) {
    struct Case {
        const char* name;
        std::int64_t bossHp;
        std::vector<Position> cells;
        std::optional<Position> expected;
    };
    // The cell (7, 8) touches both the bearer on (8, 8) and the boss on (6, 8), so the blow there
    // is 3 + 1 = 4. The cell (6, 9) touches the boss but lies two rows from the bearer, outside
    // the radius of 1, so the blow is 3. In the last case both cells fell the boss and the first
    // one listed is returned.
    const Case cases[] = {
        {"beside the banner the blow of 4 fells 4 HP", 4, {Position(6, 9), Position(7, 8)}, Position(7, 8)},
        {"away from the banner the blow of 3 leaves 1 HP", 4, {Position(6, 9)}, std::nullopt},
        {"away from the banner the blow of 3 fells 3 HP", 3, {Position(6, 9), Position(7, 8)}, Position(6, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = ai_test::emptyGame();
        game->turnNumber = 5;
        const Json banner = {{"trigger", "passive"},
                             {"effect", "aura_manifest_atk"},
                             {"target", "adjacent_allies"},
                             {"radius", 1},
                             {"value", {{"slashAtk", 1}}},
                             {"description", ""}};
        const UnitPtr bearer = piece("bearer", Player::player1, Position(8, 8), {{"hp", 10}, {"atk", 1}},
                                    UnitCategory::unit, {{"effects", Json::array({banner})}});
        const UnitPtr striker = piece("striker", Player::player1, Position(8, 9),
                                      {{"hp", 10}, {"atk", 3}, {"def", 0}, {"slashAtk", 3}, {"attackRange", 1},
                                       {"basicAttackManifests", {"slash"}}});
        const UnitPtr boss = piece("boss", Player::player2, Position(6, 8), {{"hp", 10}, {"atk", 1}, {"def", 0}},
                                   UnitCategory::champion);
        boss->currentHp = c.bossHp;
        // The enemy champion is both set on its player and placed on the board with the others,
        // and then made visible, before any strike is looked for.
        game->player2->championUnit = boss;
        for (const UnitPtr& unit : {bearer, striker, boss}) ASSERT_TRUE(game->placeUnit(unit, unit->position));
        ai_test::seeAll(*game, Player::player1);
        AuraSystem auras;
        // Auras take effect only once they are recalculated, so this has to follow the placing of
        // the pieces. The check after it makes sure the striker really starts with the borrowed
        // point; without it the case with the far cell would prove nothing.
        auras.recalculateAuras({bearer, striker, boss}, game->turnNumber, game->turnNumber);
        ASSERT_EQ(striker->getEffectiveManifestAtk("slash"), 4) << "the banner's +1 where it stands";

        const auto strike = AITactics::findWinningStrike(Player::player1, *game, *striker, c.cells);
        ASSERT_EQ(strike.has_value(), c.expected.has_value());
        // Finding no strike is the expected answer in one case, and there is then no cell or
        // target to read.
        if (!strike) continue;
        EXPECT_EQ(strike->first, *c.expected);
        EXPECT_EQ(strike->second, boss);
        // Weighing a blow from another cell must leave no trace on the piece. If the position or
        // the lost aura stayed behind, later decisions in the same turn would start from a board
        // that does not exist.
        EXPECT_EQ(striker->position, Position(8, 9)) << "the unit itself stays put";
        EXPECT_EQ(striker->getEffectiveManifestAtk("slash"), 4) << "and keeps its aura";
    }
}

}  // namespace
}  // namespace veyra
