// The AI controller's judgements that read the match only: pause lengths,
// hand order, spell and item targets, socket values and trigger switches.
#include <gtest/gtest.h>

#include "ai/ai_personality.h"
#include "ai/ai_play_rules.h"
#include "ai_test_support.h"
#include "model/board/board_layout.h"
#include "model/match/socketed_card.h"

namespace veyra {
namespace {

using ai_test::card;
using ai_test::piece;

// Builds the "ai_tags" object of a card. The extra keys are copied in last, so one named "role" or
// "priority" would replace the argument.
Json tags(const std::string& role, int priority, const Json& extra = Json::object()) {
    Json json = {{"role", role}, {"priority", priority}};
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

// The stats are the same for each card made here, so the candidates in a test differ just in cost,
// role, priority and extra tags.
CardPtr taggedUnit(const std::string& id, int cost, const std::string& role, int priority,
                   const Json& extraTags = Json::object()) {
    return card(id, {{"cost", cost}, {"stats", {{"hp", 5}, {"atk", 2}}}, {"ai_tags", tags(role, priority, extraTags)}});
}

// Reduces cards to their ids, so that an order can be written as a list of names and a failure is
// readable. The entries must not be null.
std::vector<std::string> idsOf(const std::vector<CardPtr>& cards) {
    std::vector<std::string> ids;
    for (const auto& c : cards) ids.push_back(c->id);
    return ids;
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty game and the
// default personality. Within a test the loops over cases share both, and a case has to set again
// whatever an earlier one changed.
class PlayRulesBoard : public ::testing::Test {
protected:
    std::unique_ptr<GameState> game = ai_test::emptyGame();
    AIPersonality personality = AIPersonality::defaultPersonality();

    // Makes a piece and places it on the board, nothing more: a champion must also be assigned to
    // the player's championUnit where the rules look there, and the piece is not made visible to
    // the other side.
    UnitPtr put(const std::string& id, Player owner, Position at, const Json& stats,
                UnitCategory category = UnitCategory::unit, const Json& extra = Json::object()) {
        auto unit = piece(id, owner, at, stats, category, extra);
        // Lives until the return, so it covers the placement and is gone before the test opens its
        // own AILines.
        LogCapture quiet;
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void. A refused placement therefore marks the test as failed but the unit is still
        // returned.
        EXPECT_TRUE(game->placeUnit(unit, at));
        return unit;
    }
};

TEST(AIPauseTest, DividesBySpeedAndRoundsHalfAway) {
    struct Case {
        std::int64_t ms;
        double speed;
        std::int64_t expected;
    };
    // The result is the pause divided by the speed: 500 at 0.5 gives 1000, and 200 at 0.0625 gives
    // 3200. A negative pause becomes 0, and a speed of 0 counts as 1 instead of dividing by it.
    // 601 / 3 is an integer division, so that row passes 200 and expects 100.
    const Case cases[] = {
        {500, 1.0, 500},  {500, 0.5, 1000}, {500, 2.0, 250},  {333, 2.0, 167},   // 166.5 rounds up
        {200, 0.0625, 3200}, {0, 0.5, 0},   {-40, 1.0, 0},    {600 / 2, 1.5, 200}, // half pause
        {601 / 3, 2.0, 100}, {500, 0.0, 500},                                       // broken speed: 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ms) + " @" + std::to_string(c.speed));
        EXPECT_EQ(AIPlayRules::pauseMs(c.ms, c.speed), c.expected);
    }
}

TEST_F(PlayRulesBoard, SummonOrderByScoreThenCostWithRoleAndSynergyLines) {
    struct Case {
        const char* name;
        std::vector<CardPtr> hand;
        bool preferCheap;
        std::vector<std::string> order;
    };
    // "defender" stands in both lists on purpose, to show which of them wins; "support" is avoided
    // alone.
    const RoleNameList preferred = {"defender"};
    const RoleNameList avoided = {"defender", "support"};
    const Case cases[] = {
        {"priority", {taggedUnit("low", 2, "utility", 3), taggedUnit("high", 2, "utility", 8)}, false, {"high", "low"}},
        // 5 + 2: a role in both lists takes the preferred bonus.
        {"role bonus", {taggedUnit("plain", 1, "attacker", 6), taggedUnit("guard", 1, "defender", 5)}, false,
         {"guard", "plain"}},
        {"avoided", {taggedUnit("helper", 1, "support", 6), taggedUnit("plain", 1, "attacker", 5)}, false,
         {"plain", "helper"}},
        // An avoided role comes after every other, however high its priority.
        {"avoided behind every other role", {taggedUnit("tower", 1, "support", 10), taggedUnit("plain", 1, "attacker", 2)},
         false, {"plain", "tower"}},
        {"tie dearer first", {taggedUnit("cheap", 1, "utility", 5), taggedUnit("dear", 4, "utility", 5)}, false,
         {"dear", "cheap"}},
        {"tie cheaper first", {taggedUnit("dear", 4, "utility", 5), taggedUnit("cheap", 1, "utility", 5)}, true,
         {"cheap", "dear"}},
        {"equal costs keep hand order", {taggedUnit("a", 2, "utility", 5), taggedUnit("b", 2, "utility", 5)}, true,
         {"a", "b"}},
        // 5 + 0.75 for a partner in hand is more than 0.1 above 5: the cost does not count.
        {"synergy", {taggedUnit("solo", 9, "utility", 5), taggedUnit("pair", 1, "utility", 5, {{"synergies", {"friend"}}})},
         false, {"pair", "solo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The personality and the hand outlive each round, so all of the settings are written
        // again for each case.
        personality.cardPreferences.preferredRoles = preferred;
        personality.cardPreferences.avoidedRoles = avoided;
        personality.economy.preferCheapUnits = c.preferCheap;
        game->player1->hand = c.hand;
        // The partner is in the player's hand but not among the candidates, so it can give the
        // synergy bonus without turning up in the expected order. It names no partner itself and
        // no other card names it but "pair".
        game->player1->hand.push_back(card("friend", {{"type", "spell"}}));
        ai_test::AILines lines;
        EXPECT_EQ(idsOf(AIPlayRules::orderSummonCandidates(c.hand, *game, Player::player1, personality)), c.order);
        EXPECT_EQ(lines.lines().front(), "Sorted units by AI priority + personality preferences + synergies");
    }

    personality.economy.preferCheapUnits = false;
    // Just Pal names Guard, yet both are expected to gain the bonus: a partnership counts from
    // either side. The role lists set in the loop are still in force here.
    const std::vector<CardPtr> hand = {taggedUnit("Guard", 1, "defender", 5),
                                       taggedUnit("Pal", 1, "attacker", 5, {{"synergies", {"Guard"}}})};
    game->player1->hand = hand;
    ai_test::AILines lines;
    AIPlayRules::orderSummonCandidates(hand, *game, Player::player1, personality);
    // Comparing the whole log also rules out extra lines. Guard carries both marks because its
    // role is in both lists, and the bonus of 0.75 is shown as 0.8 since it is printed with one
    // decimal.
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 "Sorted units by AI priority + personality preferences + synergies",
                                 "  Guard: priority=5, role=defender (PREFERRED) (AVOIDED), synergy=+0.8",
                                 "  Pal: priority=5, role=attacker, synergy=+0.8",
                             }));
}

// An enemy champion in the gate struck down each unit summoned beside it
// before or without its blow: while it reaches the zone, the units it fells
// come last, cheapest first, and the others lead, the hardest blow first.
TEST_F(PlayRulesBoard, SummonsTheEnemyChampionFellsInTheZoneComeLast) {
    // The role is the same throughout, so it cannot influence the order. The range is 1 unless
    // given, which leaves the archer as the one card that strikes from two squares away.
    auto unitCard = [](const std::string& id, int cost, int priority, int hp, int atk, int range = 1) {
        return card(id, {{"cost", cost},
                         {"stats", {{"hp", hp}, {"atk", atk}, {"attackRange", range}}},
                         {"ai_tags", tags("attacker", priority)}});
    };
    // The enemy champion below has ATK 6. That fells fodder with 3 HP and dearFodder with 5, while
    // both sturdy cards stand it with 9. The archer has a mere 2 HP but hits from range 2, so it
    // is not counted among the felled.
    const CardPtr fodder = unitCard("fodder", 1, 6, 3, 2);
    const CardPtr dearFodder = unitCard("dearFodder", 4, 8, 5, 2);
    const CardPtr sturdy = unitCard("sturdy", 3, 4, 9, 3);
    const CardPtr sturdyWeak = unitCard("sturdyWeak", 3, 8, 9, 1);
    const CardPtr archer = unitCard("archer", 2, 3, 2, 2, 2);
    // `order` is the full summon order; `last` holds just the cards the champion would fell, in
    // hand order rather than summon order. The row with two such cards shows the difference:
    // dearFodder precedes fodder in `last` but follows it in `order`, where the cheaper one goes
    // first.
    struct Case {
        const char* name;
        Position champion;
        bool seen;
        std::vector<CardPtr> hand;
        std::vector<std::string> order;
        std::vector<std::string> last;
    };
    const Position gate(11, 7);
    // Priorities run against the expected order where the champion matters: sturdyWeak has 8 and
    // sturdy 4, yet sturdy leads because its ATK is 3 against 1. In the row where no unit is
    // felled the same two cards keep their priority order. In the last two rows the champion is
    // too far away or unseen, so fodder with 6 stays ahead of sturdy with 4.
    const Case cases[] = {
        {"a unit it fells goes after one that stands its blow", gate, true, {fodder, sturdy},
         {"sturdy", "fodder"}, {"fodder"}},
        {"a unit that strikes from beyond its counter leads", gate, true, {fodder, archer},
         {"archer", "fodder"}, {"fodder"}},
        {"the hardest blow on it first", gate, true, {sturdyWeak, fodder, sturdy},
         {"sturdy", "sturdyWeak", "fodder"}, {"fodder"}},
        {"no unit it fells: the order stands", gate, true, {sturdyWeak, sturdy}, {"sturdyWeak", "sturdy"}, {}},
        {"the units it fells cheapest first", gate, true, {dearFodder, fodder, sturdy},
         {"sturdy", "fodder", "dearFodder"}, {"dearFodder", "fodder"}},
        {"out of reach of the zone", Position(5, 7), true, {fodder, sturdy}, {"fodder", "sturdy"}, {}},
        {"out of sight", gate, false, {fodder, sturdy}, {"fodder", "sturdy"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, because the champion of the previous one would otherwise
        // still be standing on it.
        game = ai_test::emptyGame();
        // The champion is both placed and recorded as the player's championUnit; put alone does
        // the first.
        game->player2->championUnit =
            put("King", Player::player2, c.champion, {{"hp", 10}, {"atk", 6}, {"move", 2}}, UnitCategory::champion);
        if (c.seen) ai_test::seeAll(*game, Player::player1);
        game->player1->hand = c.hand;
        ai_test::AILines lines;
        EXPECT_EQ(idsOf(AIPlayRules::orderSummonCandidates(c.hand, *game, Player::player1, personality)), c.order);
        EXPECT_EQ(idsOf(AIPlayRules::unitsTheEnemyChampionFells(c.hand, *game, Player::player1)), c.last);
        std::vector<std::string> lastLines;
        // One line is expected for each felled card, in the order of `last`.
        for (const std::string& id : c.last)
            lastLines.push_back("  " + id + " would only feed the enemy champion in reach - summoned last");
        const std::vector<std::string> logged = lines.lines();
        // Compares just the tail of the log, since the lines about the sorting come before it.
        // When no card is felled both sides are empty, so those rows say nothing about the log.
        EXPECT_EQ(std::vector<std::string>(logged.end() - static_cast<std::ptrdiff_t>(lastLines.size()), logged.end()),
                  lastLines);
    }
}

// b and c have the same priority and keep their hand order, and a follows with 3 against 7. The
// log must hold the heading alone, without a line for each card as units get.
TEST_F(PlayRulesBoard, SpellOrderWeighsPriorityAndSynergy) {
    const std::vector<CardPtr> hand = {card("a", {{"type", "spell"}, {"ai_tags", tags("support", 3)}}),
                                       card("b", {{"type", "spell"}, {"ai_tags", tags("support", 7)}}),
                                       card("c", {{"type", "spell"}, {"ai_tags", tags("support", 7)}})};
    ai_test::AILines lines;
    EXPECT_EQ(idsOf(AIPlayRules::orderSpellCandidates(hand, *game, Player::player1, personality)),
              (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(lines.lines(),
              std::vector<std::string>{"Sorted spells by (AI priority + synergy) * personality.spellPriority"});
}

// One damage effect with a free choice of target. The trigger can be changed too, so that a test
// can aim an effect at a unit without it happening on play.
Json onPlay(const std::string& target, const std::string& trigger = "on_play") {
    return {{"trigger", trigger}, {"effect", "deal_damage"}, {"target", target}, {"description", ""}};
}

TEST(SpellNeedsTargetTest, OnlyOnPlayEffectsAimedAtOneUnit) {
    struct Case {
        Json effects;
        bool needs;
    };
    // Several spellings of a single target count, for either side. One such effect is enough
    // wherever it stands in the list, as the row with "all_enemies" first shows. A single target
    // under the passive trigger does not count, and neither does a group target or an empty list.
    const Case cases[] = {
        {Json::array({onPlay("target_unit")}), true},
        {Json::array({onPlay("target_enemy_unit")}), true},
        {Json::array({onPlay("ally_unit")}), true},
        {Json::array({onPlay("target_ally")}), true},
        {Json::array({onPlay("all_enemies"), onPlay("enemy_unit")}), true},
        {Json::array({onPlay("enemy_unit", "passive")}), false},
        {Json::array({onPlay("all_enemies")}), false},
        {Json::array(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects.dump());
        EXPECT_EQ(AIPlayRules::spellNeedsTarget(*card("s", {{"type", "spell"}, {"effects", c.effects}})), c.needs);
    }
}

TEST_F(PlayRulesBoard, SpellDamageTargetOrder) {
    // These units are never placed, which is why they can all share one position: the choice under
    // test gets its candidates as a list and does not look at the board. Maximum HP is 10 unless
    // the stats say otherwise, and the current HP is set afterwards to make a unit hurt.
    auto u = [&](const std::string& id, std::int64_t hp, int threat, UnitCategory cat = UnitCategory::unit,
                 Json stats = {{"hp", 10}, {"atk", 1}}) {
        auto unit = piece(id, Player::player2, Position(1, 1), stats, cat, {{"ai_tags", {{"threat_level", threat}}}});
        unit->currentHp = hp;
        return unit;
    };
    const UnitPtr champion = u("champ", 10, 1, UnitCategory::champion);
    const UnitPtr castle = u("keep", 10, 1, UnitCategory::building, {{"hp", 10}, {"is_castle", true}});
    const UnitPtr weakLow = u("weak_low", 2, 3);
    const UnitPtr strongLow = u("strong_low", 4, 6);
    const UnitPtr full = u("full", 10, 9);
    struct Case {
        const char* name;
        std::vector<UnitPtr> candidates;
        double castlePriority;
        UnitPtr expected;
        const char* line;
    };
    // The rules are tried in a fixed order. The champion wins with a threat of 1 against 9; the
    // castle counts from a priority of exactly 0.5, and at 0.49 it is passed over. Among units low
    // on HP the threat decides, not the HP: strong_low with 4 HP and threat 6 beats weak_low with
    // 2 HP and threat 3. Threat alone settles the rest.
    const Case cases[] = {
        {"champion first", {full, castle, champion}, 1.0, champion, "  -> Spell target: Champion (highest priority)"},
        {"castle by its flag", {weakLow, castle}, 0.5, castle, "  -> Spell target: Castle"},
        {"castle below 0.5 is plain", {weakLow, castle}, 0.49, weakLow, "  -> Spell target: Low HP weak_low"},
        {"low HP by threat", {full, weakLow, strongLow}, 1.0, strongLow, "  -> Spell target: Low HP strong_low"},
        {"highest threat", {castle, full}, 0.0, full, "  -> Spell target: Highest threat full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        personality.targeting.castlePriority = c.castlePriority;
        ai_test::AILines lines;
        EXPECT_EQ(AIPlayRules::chooseSpellDamageTarget(c.candidates, personality), c.expected);
        // Exactly one line is expected, naming the rule that decided.
        EXPECT_EQ(lines.lines(), std::vector<std::string>{c.line});
    }
    // With no candidates there is no target, and callers have to expect a null pointer.
    EXPECT_EQ(AIPlayRules::chooseSpellDamageTarget({}, personality), nullptr);
}

TEST_F(PlayRulesBoard, SpellTargetsBySideAndRole) {
    const Json stats = {{"hp", 10}, {"atk", 1}};
    const UnitPtr ownChamp = put("own_champ", Player::player1, Position(13, 7), stats, UnitCategory::champion);
    const UnitPtr ownHurt = put("own_hurt", Player::player1, Position(12, 3), stats);
    const UnitPtr ownWorse = put("own_worse", Player::player1, Position(12, 4), stats);
    // Both are hurt so that the support case has to compare them: 3 of 10 is the lower share
    // against 8 of 10.
    ownHurt->currentHp = 8;
    ownWorse->currentHp = 3;
    const UnitPtr seen = put("seen", Player::player2, Position(5, 5), stats);
    put("hidden", Player::player2, Position(1, 1), stats, UnitCategory::champion);
    // Just this one square is visible to player1. The enemy champion at (1, 1) would win by
    // priority if it were a candidate, so choosing "seen" proves that hidden units are left out.
    game->visiblePositions[Player::player1].insert(Position(5, 5));

    auto spell = [](const std::string& role, const Json& effects) {
        return card("spell", {{"type", "spell"}, {"effects", effects}, {"ai_tags", tags(role, 5)}});
    };
    struct Case {
        const char* name;
        CardPtr spell;
        UnitPtr expected;
        std::vector<std::string> lines;
    };
    // The target decides which side is searched and the role how the choice is made. An offensive
    // role aimed at allies still uses the damage order and so picks the own champion, while a
    // support role looks for the most hurt ally and logs nothing. The count of visible targets is
    // logged for enemies alone.
    const Case cases[] = {
        {"enemy: only the visible ones", spell("attacker", Json::array({onPlay("enemy_unit")})), seen,
         {"  -> Visible enemy targets for spell: 1", "  -> Spell target: Highest threat seen"}},
        {"offensive on allies: own champion", spell("finisher", Json::array({onPlay("ally_unit")})), ownChamp,
         {"  -> Spell target: Champion (highest priority)"}},
        {"support: the lowest share of HP", spell("support", Json::array({onPlay("target_ally")})), ownWorse, {}},
        // The effect aimed at one unit decides, as it does for the card's
        // legal targets: a group effect before it changes nothing.
        {"the effect aimed at one unit decides",
         spell("attacker", Json::array({onPlay("all_enemies"), onPlay("enemy_unit")})), seen,
         {"  -> Visible enemy targets for spell: 1", "  -> Spell target: Highest threat seen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::AILines lines;
        EXPECT_EQ(AIPlayRules::selectSpellTarget(*c.spell, *game, Player::player1, personality), c.expected);
        EXPECT_EQ(lines.lines(), c.lines);
    }

    // Full HP on both, so that no ally is hurt and the lowest share no longer tells them apart.
    ownHurt->currentHp = ownWorse->currentHp = 10;
    EXPECT_EQ(AIPlayRules::selectSpellTarget(*spell("support", Json::array({onPlay("ally_unit")})), *game,
                                             Player::player1, personality),
              game->getPlayerUnits(Player::player1).front());  // nobody hurt: the first candidate
    // With nothing visible, the enemies are still on the board but none may be aimed at, and the
    // answer is null.
    game->visiblePositions[Player::player1].clear();
    // Opened after the healing case, so the list compared below holds the lines of this one call.
    ai_test::AILines lines;
    EXPECT_EQ(AIPlayRules::selectSpellTarget(*spell("attacker", Json::array({onPlay("target_unit")})), *game,
                                             Player::player1, personality),
              nullptr);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"  -> Visible enemy targets for spell: 0",
                                                       "  -> No valid visible targets for spell"}));
}

// A wall the enemy is breaking is the most hurt piece by share of HP, but a
// heal, shield or blessing on it helps nothing that fights; the castle beside
// it, struck by the enemy champion, is worth the spell.
TEST_F(PlayRulesBoard, SpellsForAnAllyPassOverWalls) {
    // Placed first among the pieces of this side. That matters for the shield case, where the
    // first piece worth supporting is expected.
    const UnitPtr castle = put("own_castle", Player::player1, Position(14, 7), {{"hp", 25}, {"is_castle", true}},
                               UnitCategory::building);
    // Built from the game's own wall card instead of the piece helper, so the rule is tested on
    // the stats a real wall has.
    const auto wall = std::make_shared<UnitOnBoard>(createWallCard(), "own_wall", Player::player1, Position(13, 6),
                                                    UnitOptions{UnitCategory::building});
    {
        // The block ends the capture right after the placement, before any choice is made.
        LogCapture quiet;
        ASSERT_TRUE(game->placeUnit(wall, wall->position));
    }
    const UnitPtr fighter = put("own_fighter", Player::player1, Position(12, 7), {{"hp", 10}, {"atk", 2}});
    const UnitPtr tower = put("own_tower", Player::player1, Position(13, 9), {{"hp", 10}, {"atk", 2}, {"attackRange", 2}},
                              UnitCategory::building);

    // A support spell with one effect aimed at an ally; the kind of effect is the part that
    // varies, since heals and shields are both tried.
    auto ally = [](const std::string& effect) {
        return card("spell", {{"type", "spell"},
                              {"effects", Json::array({{{"trigger", "on_play"}, {"effect", effect},
                                                        {"target", "target_ally"}, {"description", ""}}})},
                              {"ai_tags", tags("support", 5)}});
    };
    struct Case {
        const char* name;
        std::int64_t castleHp, wallHp, fighterHp;
        const char* effect;
        UnitPtr expected;
    };
    // By share of HP the first row has the wall at 0.2, the castle at 0.6 and the fighter at 0.7,
    // so the castle is next after the wall. In the second the castle is at 0.96 and the fighter at
    // 0.3. In the third all but the wall are at full HP. The tower is never hurt and so cannot be
    // mistaken for the answer.
    const Case cases[] = {
        // wall 2 / 10, castle 15 / 25, fighter 7 / 10
        {"heal: the castle, not the more hurt wall", 15, 2, 7, "heal_target", castle},
        {"heal: the fighter when it is the most hurt but for the wall", 24, 2, 3, "heal_target", fighter},
        // Only the wall hurt: a shield goes to the first piece worth it.
        {"shield: not the one hurt piece when it is a wall", 25, 2, 10, "apply_shield", castle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are written in each round, because the pieces are shared between the
        // cases.
        castle->currentHp = c.castleHp;
        wall->currentHp = c.wallHp;
        fighter->currentHp = c.fighterHp;
        const UnitPtr chosen = AIPlayRules::selectSpellTarget(*ally(c.effect), *game, Player::player1, personality);
        // Stops the test on a null result, which the next line would otherwise dereference.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, c.expected->id);
    }

    // A building that strikes (a tower) and the castle are worth a spell; a wall is not.
    const std::pair<UnitPtr, bool> worth[] = {{castle, true}, {fighter, true}, {tower, true}, {wall, false}};
    // The castle and the tower are both buildings, as the wall is, so the category alone cannot be
    // what decides.
    for (const auto& [unit, expected] : worth) {
        SCOPED_TRACE(unit->id);
        EXPECT_EQ(AIPlayRules::worthSupporting(*unit), expected);
    }

    // With nothing else on the side, the wall is all there is to aim at.
    auto lone = ai_test::emptyGame();
    // A separate game, so that the castle, fighter and tower placed above are not candidates.
    // Passing over walls is a preference, not a ban.
    const auto loneWall = std::make_shared<UnitOnBoard>(createWallCard(), "lone_wall", Player::player1,
                                                        Position(13, 6), UnitOptions{UnitCategory::building});
    {
        LogCapture quiet;
        ASSERT_TRUE(lone->placeUnit(loneWall, loneWall->position));
    }
    loneWall->currentHp = 2;
    EXPECT_EQ(AIPlayRules::selectSpellTarget(*ally("heal_target"), *lone, Player::player1, personality), loneWall);
}

TEST_F(PlayRulesBoard, ItemTargetScores) {
    // The extra keys go to the top level of the card, beside "item_config", since the subtype is
    // read from there and the slot type from the config.
    auto item = [](const Json& config, const Json& extra = Json::object()) {
        Json json = {{"type", "item"}, {"item_config", config}};
        for (const auto& [k, v] : extra.items()) json[k] = v;
        return card("item", json);
    };
    // Two item slots, the attacker role and an enemy right beside it: each of these raises the
    // score for a weapon. Hero stays at full HP throughout, so it never gets the bonus for being
    // hurt.
    const UnitPtr hero = put("Hero", Player::player1, Position(6, 6),
                             {{"hp", 10}, {"atk", 3}, {"isHeroUnit", true}, {"item_slots", 2}}, UnitCategory::unit,
                             {{"ai_tags", tags("attacker", 5)}});
    // A plain unit with the defender role, despite its id. It has one slot and stands 9 + 8 = 17
    // squares from the foe, too far for the nearness bonus.
    const UnitPtr wall = put("Wall", Player::player1, Position(14, 14), {{"hp", 10}, {"atk", 1}, {"item_slots", 1}},
                             UnitCategory::unit, {{"ai_tags", tags("defender", 5)}});
    put("foe", Player::player2, Position(5, 6), {{"hp", 5}, {"atk", 1}});  // adjacent to Hero, hidden or not

    struct Case {
        const char* name;
        CardPtr item;
        std::int64_t wallHp;
        UnitPtr expected;
        const char* line;
    };
    // Kinds are matched without regard to case and as part of a longer word, so "Twin WEAPONS"
    // scores as a weapon just like the slot type "Weapon". Nearness to the enemy counts for
    // weapons but not for the others: Hero drops from 30 to 17. In the consumable row being hurt
    // lifts Wall from 11 to 16, which is still one short, so the unhurt Hero is chosen.
    const Case cases[] = {
        // 15 + 8 + 2 slots + min(5, 10 - 1); Wall is 10 + 1 slot + 0 (distance 17).
        {"weapon by slot", item({{"slot_type", "Weapon"}}), 10, hero, "  -> Target scores: Hero=30.0, Wall=11.0"},
        {"weapon by kind", item(Json::object(), {{"subtype", "Twin WEAPONS"}}), 10, hero,
         "  -> Target scores: Hero=30.0, Wall=11.0"},
        // 10 + 8 + 5 (hurt) + 1 against 15 + 2.
        {"armor on a hurt defender", item({{"slot_type", "armor"}}), 4, wall, "  -> Target scores: Wall=24.0, Hero=17.0"},
        {"consumable on the hurt", item(Json::object(), {{"subtype", "consumable"}}), 4, hero,
         "  -> Target scores: Hero=17.0, Wall=16.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wall->currentHp = c.wallHp;
        ai_test::AILines lines;
        EXPECT_EQ(AIPlayRules::selectItemTarget(*c.item, {hero, wall}, *game, Player::player1), c.expected);
        // The scores are listed from highest to lowest, not in candidate order: Wall comes first
        // in the armor case although Hero is first in the list.
        EXPECT_EQ(lines.lines(), std::vector<std::string>{c.line});
    }
    // An empty candidate list gives null, as with spells.
    EXPECT_EQ(AIPlayRules::selectItemTarget(*item({{"slot_type", "weapon"}}), {}, *game, Player::player1), nullptr);
}

// An effect without a target, for cards whose trigger is what matters.
Json whenEffect(const std::string& trigger, const std::string& effect = "deal_damage") {
    return {{"trigger", trigger}, {"effect", effect}, {"description", ""}};
}

// A one-shot socket card. The on_play effect is put first on purpose: whoever looks for the card's
// condition has to pass over it and find the second effect.
CardPtr trap(const std::string& trigger) {
    return card("trap_" + trigger, {{"type", "veyra_socket"},
                                    {"socket_config", {{"one_shot", true}}},
                                    {"effects", Json::array({whenEffect("on_play"), whenEffect(trigger)})}});
}

TEST_F(PlayRulesBoard, SocketValuesByKindConditionAndBoard) {
    const Json stats = {{"hp", 30}, {"atk", 2}};
    const UnitPtr champ = put("champ", Player::player1, Position(13, 7), stats, UnitCategory::champion);
    // The rules about the champion's health read this field, so placing the unit is not enough.
    game->player1->championUnit = champ;
    // Turn 4 still counts as early for the summon trap. The table depends on it, and the turn is
    // moved on only after the loop.
    game->turnNumber = 4;
    // Not one-shot, and none of its three triggers waits for something the opponent does or for a
    // loss, so it is valued as a lasting effect.
    const CardPtr continuous =
        card("cont", {{"type", "socket"},
                      {"socket_config", {{"one_shot", false}}},
                      {"effects", Json::array({whenEffect("passive", "gain_flow"), whenEffect("start_of_turn", "modify_stat"),
                                               whenEffect("on_play", "grant_ability")})}});
    struct Case {
        const char* name;
        CardPtr card;
        double value;
    };
    // Values for a board with one own unit, the champion at full HP. "when_moon_rises" is a
    // condition the rules do not know and shows the plain value of a trap, 8; the known ones come
    // out above it. A card without any settings gets 5.
    const Case cases[] = {
        {"no settings", card("bare", {{"type", "socket"}}), 5.0},
        {"attacks", trap("when_opponent_attacks"), 12.0},
        {"summons early", trap("when_opponent_summons"), 11.0},
        {"spell", trap("when_opponent_plays_spell"), 10.5},
        {"champion healthy", trap("when_champion_takes_damage"), 9.5},
        {"unit dies, one unit", trap("when_your_unit_dies"), 8.5},
        {"other", trap("when_moon_rises"), 8.0},
        {"continuous", continuous, 11.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(AIPlayRules::evaluateSocketCardValue(*c.card, *game, Player::player1), c.value);
    }
    // From here each step changes one fact about the board and looks at the trap that depends on
    // it. By turn 6 the summon trap has dropped from 11 to 9.5.
    game->turnNumber = 6;
    EXPECT_DOUBLE_EQ(AIPlayRules::evaluateSocketCardValue(*trap("when_opponent_summons"), *game, Player::player1), 9.5);
    // The limit is 0.6 * 30 = 18, so 17 is just under it. The trap rises to 12 from the 9.5 that
    // the champion trap had at full health.
    champ->currentHp = 17;  // below 0.6 of 30
    EXPECT_DOUBLE_EQ(AIPlayRules::evaluateSocketCardValue(*trap("when_king_takes_damage"), *game, Player::player1), 12.0);
    // Six more units make seven with the champion, and the trap for a dying unit rises from 8.5 to
    // 10.5.
    for (int i = 0; i < 6; ++i) put("u" + std::to_string(i), Player::player1, Position(12, i), stats);
    EXPECT_DOUBLE_EQ(AIPlayRules::evaluateSocketCardValue(*trap("when_your_unit_dies"), *game, Player::player1), 10.5);
    // The champion is still on the board, but without this field the trap falls back to 8, the
    // value of an unknown condition.
    game->player1->championUnit = nullptr;
    EXPECT_DOUBLE_EQ(AIPlayRules::evaluateSocketCardValue(*trap("when_king_takes_damage"), *game, Player::player1), 8.0);

    EXPECT_EQ(AIPlayRules::getCardTriggerCondition(*trap("when_your_unit_dies")), "when_your_unit_dies");
    // The triggers passive, start_of_turn and on_play are not conditions, so there is none to
    // return, and that is not an error.
    EXPECT_EQ(AIPlayRules::getCardTriggerCondition(*continuous), std::nullopt);
}

TEST_F(PlayRulesBoard, TriggerRelevanceAndSwitching) {
    const Json armed = {{"hp", 10}, {"atk", 2}};
    const UnitPtr champ = put("champ", Player::player1, Position(13, 7), armed, UnitCategory::champion);
    game->player1->championUnit = champ;
    // The condition is passed to the rule separately, so the same trap card serves for all
    // conditions below. What varies here is the turn on which the card was socketed.
    const auto socketOn = [&](std::int64_t turn) {
        return SocketedCard("s", trap("when_opponent_attacks"), Player::player1, 0, turn, false);
    };
    game->turnNumber = 5;

    // Nothing of the opponent's on the board yet.
    EXPECT_DOUBLE_EQ(AIPlayRules::evaluateTriggerRelevance("when_opponent_attacks", *game, Player::player1), 0.0);
    EXPECT_FALSE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_opponent_attacks", *game, Player::player1));
    EXPECT_FALSE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_champion_takes_damage", *game, Player::player1));
    EXPECT_FALSE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_your_unit_dies", *game, Player::player1));

    // Four armed enemies, two within 2 of the champion, one more within 3; a
    // pacifist (ATK 0) beside it counts for neither test of ATK.
    put("e1", Player::player2, Position(12, 7), armed);
    // Distances to the champion at (13, 7) count rows plus columns: e1 is 1 away, e2 is 2, e3 is
    // 3, and e4 is far outside.
    put("e2", Player::player2, Position(13, 5), armed);
    put("e3", Player::player2, Position(10, 7), armed);
    put("e4", Player::player2, Position(2, 2), armed);
    put("calm", Player::player2, Position(13, 8), {{"hp", 10}, {"atk", 0}});
    // An own building, there to show later that the castle does not count as a unit that might
    // die.
    put("castle", Player::player1, Position(14, 7), {{"hp", 10}, {"is_castle", true}}, UnitCategory::building);

    struct Case {
        const char* condition;
        std::int64_t turn;
        double relevance;
    };
    // The summon condition weakens as the match goes on: 0.25 on turn 3, 0.15 on turn 4 and 0.1 on
    // turn 7. An unknown condition gets 0.1 rather than nothing.
    const Case cases[] = {
        {"when_opponent_attacks", 5, 0.3},        // four attackers, capped
        {"when_opponent_summons", 3, 0.25},
        {"when_opponent_summons", 4, 0.15},
        {"when_opponent_summons", 7, 0.1},
        {"when_opponent_plays_spell", 5, 0.2},
        {"when_king_takes_damage", 5, 0.3},       // e1, e2, e3 and calm within 3: capped
        {"when_your_unit_dies", 5, 0.1},
        {"when_moon_rises", 5, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " turn " + std::to_string(c.turn));
        game->turnNumber = c.turn;
        // Compared with a small tolerance, because sums of fractions such as 0.1 are not exact in
        // floating point.
        EXPECT_NEAR(AIPlayRules::evaluateTriggerRelevance(c.condition, *game, Player::player1), c.relevance, 1e-12);
    }

    // The loop moved the turn for its cases, and the checks below depend on it relative to the
    // turn of socketing.
    game->turnNumber = 5;
    // This card was socketed in the current turn, while those below went in a turn earlier.
    EXPECT_FALSE(AIPlayRules::shouldEnableTrigger(socketOn(5), "when_opponent_summons", *game, Player::player1));
    EXPECT_TRUE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_opponent_attacks", *game, Player::player1));
    EXPECT_TRUE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_champion_takes_damage", *game, Player::player1));
    EXPECT_TRUE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_opponent_plays_spell", *game, Player::player1));
    // A condition the rules do not know is left switched on.
    EXPECT_TRUE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_moon_rises", *game, Player::player1));
    // Only the champion and the castle are left to die.
    EXPECT_FALSE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_your_unit_dies", *game, Player::player1));
    // An ordinary unit is enough to turn the answer round, with nothing else changed.
    put("pawn", Player::player1, Position(12, 12), armed);
    EXPECT_TRUE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_your_unit_dies", *game, Player::player1));

    // Armed enemies only beyond 2 of the champion: the champion trap stays off.
    game->units.erase(Position(12, 7));
    // With e1 and e2 gone, e3 is the nearest armed enemy at distance 3. The unarmed one is still
    // right beside the champion, so this also shows that it does not keep the trap on.
    game->units.erase(Position(13, 5));
    EXPECT_FALSE(AIPlayRules::shouldEnableTrigger(socketOn(4), "when_champion_takes_damage", *game, Player::player1));
}

}  // namespace
}  // namespace veyra
