// The AI's main phase over a scripted match: the driver's modes, pauses and
// guard, the summon order and its refusals, the spell sub-phase.
#include "ai_controller_fixture.h"

#include "ai/ai_tactics.h"
#include "base/numeric.h"
#include "services/directory_asset_bundle.h"

namespace veyra {
namespace {

using namespace ai_test;
using Lines = std::vector<std::string>;

// ---- driver ----

TEST_F(AIControllerTest, CreationAndPersonalityLines) {
    AILines lines;
    const auto bold = personality([](AIPersonality& p) {
        p.id = "bold";
        p.character.name = "Brask";
        p.strategy.aggressionLevel = 0.75;
    });
    makeAI(AIConfig::idle(), bold);
    EXPECT_EQ(ai->config(), bold->toAIConfig());  // the personality's config replaces the given one
    EXPECT_EQ(lines.lines(), (Lines{"Created AIController for Player.player1 with mode: AIMode.basic",
                                   "  Personality: Brask (bold)"}));

    const Lines turnLines = turn();
    EXPECT_EQ(section(turnLines, "Personality: ", "--- Main Phase Actions"),
              (Lines{"Personality: Brask", "  Aggression: 0.75", "  Champion Priority: 1.0", "  Timing: early game"}));

    lines.clear();
    ai->setPersonality(nullptr);
    EXPECT_EQ(ai->config(), bold->toAIConfig());  // kept
    ai->setPersonality(personality([](AIPersonality& p) { p.character.name = "Vell"; p.id = "calm"; }));
    EXPECT_EQ(lines.lines(), Lines{"Personality set to: Vell (calm)"});
}

TEST_F(AIControllerTest, ModesPauseAndEndTheirTurn) {
    struct Case {
        AIMode mode;
        double speed;
        std::int64_t pausedMs;
        bool actions;  // the sub-phases ran
        bool turnEnd;
    };
    const Case cases[] = {
        {AIMode::skip, 1.0, 600, false, false},
        {AIMode::skip, 0.5, 1200, false, false},
        {AIMode::passive, 1.0, 600 + 300, false, true},
        {AIMode::passive, 2.0, 300 + 150, false, true},
        {AIMode::basic, 1.0, 300, true, true},
        {AIMode::random, 0.5, 600, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(valueName(c.mode)) + " @" + std::to_string(c.speed));
        AnimationConfig::instance().setSpeedMultiplier(c.speed);
        makeAI(config(c.mode, 600));
        const Lines lines = turn();
        EXPECT_EQ(paused.count(), c.pausedMs);
        EXPECT_EQ(has(lines, "Skip mode complete"), c.mode == AIMode::skip);
        EXPECT_EQ(has(lines, "Passive mode - doing nothing"), c.mode == AIMode::passive);
        EXPECT_EQ(has(lines, "--- Socket Phase Start ---"), c.actions);
        EXPECT_EQ(has(lines, "TURN COMPLETE"), c.turnEnd);
        EXPECT_EQ(lines.back(), "Processing flag reset to false");
        EXPECT_FALSE(ai->isProcessing());
    }
}

TEST_F(AIControllerTest, SecondCallWhileProcessingChangesNothing) {
    pacer.setMode(Pacer::Mode::manual);
    game->player1->hand = {unitCard("a", 1), unitCard("b", 1)};
    game->player1->flow = 2;  // both summons spend it all: no flow left idle
    makeAI(config(AIMode::basic, 100));
    AILines lines;
    auto first = ai->processTurn();  // waits in its first pause (before the summon)
    pacer.advance(std::chrono::milliseconds(100));
    pacer.advance(std::chrono::milliseconds(0));
    ASSERT_TRUE(ai->isProcessing());
    const auto summoned = ai->unitsSummonedThisTurn();
    lines.clear();
    runTask(ai->processTurn());
    EXPECT_EQ(lines.lines(), Lines{"processTurn called but already processing - skipping"});
    EXPECT_EQ(ai->unitsSummonedThisTurn(), summoned);
    EXPECT_TRUE(ai->isProcessing());
    pacer.setMode(Pacer::Mode::instant);
    runTask(std::move(first));
    EXPECT_FALSE(ai->isProcessing());
    EXPECT_EQ(ai->unitsSummonedThisTurn(), 2);
}

TEST_F(AIControllerTest, FailingSubPhaseDoesNotStopTheNext) {
    game->player1->hand = {itemCard("blade", 1, 0), trapCard("snare")};
    put("bearer", Player::player1, Position(12, 2), {{"hp", 10}, {"atk", 3}, {"item_slots", 1}});
    makeAI(config(AIMode::basic));
    match->onEquipTargets = [] { throw std::runtime_error("equip list broke"); };
    const Lines lines = turn();
    EXPECT_TRUE(has(lines, "ERROR: Exception during item phase"));
    EXPECT_TRUE(has(lines, "Exception: equip list broke"));
    EXPECT_TRUE(has(lines, "--- Socket Phase Start ---"));
    EXPECT_EQ(countOf(lines, "Socket phase complete."), 1u);
    EXPECT_TRUE(has(lines, "TURN COMPLETE"));
}

// ---- summons ----

// True when `expected` appears in `lines` in this order (other lines between).
bool inOrder(const Lines& lines, const Lines& expected) {
    std::size_t next = 0;
    for (const auto& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    return next == expected.size();
}

TEST_F(AIControllerTest, SummonDecisions) {
    struct Case {
        const char* name;
        std::vector<CardPtr> hand;
        std::int64_t flow;
        std::function<void(AIPersonality&)> edit;
        Lines expected;  // in this order among the turn's lines
        std::int64_t summoned;
    };
    const auto none = [](AIPersonality&) {};
    const auto saving = [](AIPersonality& p) {
        p.economy.saveForBigUnits = true;
        p.economy.maxFlowToHold = 6;
    };
    const std::vector<Case> cases = {
        {"no unit cards", {spellCard("s", 9, "support", 1)}, 10, none, {"Unit cards in hand: 0", "No unit cards to summon"}, 0},
        {"saving, nothing big affordable",
         {unitCard("cheap", 1), unitCard("big", 5)},
         4,
         saving,
         {"Saving flow for big units (current: 4, threshold: 6)", "No expensive units affordable, skipping summon phase"},
         0},
        // Nothing more fits in a full pool (cap 10), so holding it only stalls.
        {"saving, the pool full: cheap ones too",
         {unitCard("cheap", 1), unitCard("big", 12)},
         10,
         [](AIPersonality& p) {
             p.economy.saveForBigUnits = true;
             p.economy.maxFlowToHold = 99;
         },
         {"Saving flow for big units (current: 10, threshold: 99)", "Flow is full, nothing more to save",
          "Considering big (cost: 12)...", "  -> Cannot afford (need 12, have 10)", "Considering cheap (cost: 1)...",
          "  -> SUCCESS! Summoned 1/2"},
         1},
        {"saving, a big one affordable: cheap ones too",
         {unitCard("cheap", 1, 9), unitCard("big", 4, 1)},
         5,
         saving,
         {"Saving flow for big units (current: 5, threshold: 6)", "  -> SUCCESS! Summoned 1/2",
          "Considering big (cost: 4)...", "  -> SUCCESS! Summoned 2/2"},
         2},
        {"per-turn limit",
         {unitCard("a", 1, 9), unitCard("b", 1, 8), unitCard("c", 1, 7)},
         3,
         none,
         {"  -> SUCCESS! Summoned 2/2", "Considering c (cost: 1)...", "  -> Max units per turn reached (2)",
          "Summon phase complete. Units summoned this turn: 2"},
         2},
        // Cheap units preferred: three a turn. Cap 10, target 0.5: leaving 6 is too much, 5 is not.
        {"flow efficiency, first summon exempt",
         {unitCard("first", 1, 9), unitCard("leaves6", 3, 8), unitCard("leaves5", 4, 7)},
         10,
         [](AIPersonality& p) {
             p.economy.flowEfficiencyTarget = 0.5;
             p.economy.preferCheapUnits = true;
         },
         {"  -> SUCCESS! Summoned 1/3", "Considering leaves6 (cost: 3)...",
          "  -> Would leave too much flow (efficiency target: 0.5)", "Considering leaves5 (cost: 4)...",
          "  -> SUCCESS! Summoned 2/3"},
         2},
        {"cannot afford", {unitCard("dear", 7)}, 3, none, {"Considering dear (cost: 7)...", "  -> Cannot afford (need 7, have 3)"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver(c.flow);
        game->player1->hand = c.hand;
        makeAI(AIConfig::basic(), personality(c.edit));
        const Lines lines = turn();
        EXPECT_TRUE(inOrder(lines, c.expected)) << ::testing::PrintToString(lines);
        EXPECT_EQ(ai->unitsSummonedThisTurn(), c.summoned);
        EXPECT_EQ(static_cast<std::int64_t>(game->getPlayerUnits(Player::player1).size()), c.summoned);
    }
}

// The Lovers spend their Flow as it comes: saving it for big units up to a
// threshold of 10, they skipped every summon phase in which no unit of cost 4
// or more was affordable and met the lower levels with a board still empty.
// Strength and the Tower, saving until their Flow was full, skipped over half
// of their summon phases in the level-4 matches they lost; they spend as it
// comes now too, and so does the Wheel of Fortune, which skipped half of its
// summon phases against level 2. The Emperor (a siege master) still saves.
TEST_F(AIControllerTest, ShippedPersonalitiesSaveFlowForBigUnitsOnlyWhereTheyMeanTo) {
    struct Case {
        const char* id;
        Lines expected;
        std::int64_t summoned;
    };
    const Case cases[] = {
        {"arcana_06_the_lovers", {"Considering cheap (cost: 2)...", "  -> SUCCESS! Summoned 1/2"}, 1},
        {"arcana_08_strength", {"Considering cheap (cost: 2)...", "  -> SUCCESS! Summoned 1/2"}, 1},
        {"arcana_16_the_tower", {"Considering cheap (cost: 2)...", "  -> SUCCESS! Summoned 1/3"}, 1},
        {"arcana_10_wheel_of_fortune", {"Considering cheap (cost: 2)...", "  -> SUCCESS! Summoned 1/2"}, 1},
        {"arcana_04_the_emperor",
         {"Saving flow for big units (current: 4, threshold: 10)",
          "No expensive units affordable, skipping summon phase"},
         0},
    };
    const DirectoryAssetBundle bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const AIPersonality shipped = AIPersonality::fromJson(
            parseJson(bundle.readText("assets/ai_personalities/" + std::string(c.id) + ".json")));
        startOver(4);
        game->player1->hand = {unitCard("cheap", 2), unitCard("big", 6)};
        makeAI(AIConfig::basic(), personality([&](AIPersonality& p) { p = shipped; }));
        const Lines lines = turn();
        EXPECT_TRUE(inOrder(lines, c.expected)) << ::testing::PrintToString(lines);
        EXPECT_EQ(ai->unitsSummonedThisTurn(), c.summoned);
    }
}

TEST_F(AIControllerTest, SummonPlaysThroughTheActivationWithItsPauses) {
    game->player1->hand = {unitCard("knight", 2)};
    makeAI(config(AIMode::basic, 400));
    match->displayMs = 5000;
    const Lines lines = turn();
    const Position cell = game->getPlayerUnits(Player::player1).front()->position;
    EXPECT_EQ(match->calls, (Lines{"start knight at " + cell.toString(), "display", "resolve knight"}));
    EXPECT_TRUE(inOrder(lines, {"  -> Valid positions: 15", "  -> Best position: " + cell.toString(),
                                "  -> SUMMONING knight at " + cell.toString(),
                                "  -> Activation started, waiting for display...", "  -> SUCCESS! Summoned 1/2"}));
    // 400 before the play, the display, 200 after it, half a pause at the end.
    EXPECT_EQ(paused.count(), 400 + 5000 + 200 + 200);
    EXPECT_EQ(game->player1->flow, 8);
}

TEST_F(AIControllerTest, RefusedPlaysCountNothing) {
    struct Case {
        bool atStart;
        const char* line;
    };
    const Case cases[] = {{true, "  -> Activation failed: Requires 1 sacrifice"},
                          {false, "  -> Resolution failed: Requires 1 sacrifice"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        game->player1->hand = {unitCard("demon", 1)};
        makeAI(config(AIMode::basic));
        (c.atStart ? match->startRefusal : match->resolveRefusal) = "Requires 1 sacrifice";
        const Lines lines = turn();
        EXPECT_TRUE(has(lines, c.line));
        EXPECT_EQ(ai->unitsSummonedThisTurn(), 0);
        EXPECT_TRUE(has(lines, "Summon phase complete. Units summoned this turn: 0"));
    }
}

TEST_F(AIControllerTest, NoFreeCellSkipsEveryCandidate) {
    for (const Position& cell : AITactics::getValidSummonPositions(*game, Player::player1))
        put("wall" + cell.toString(), Player::player1, cell);
    game->player1->hand = {unitCard("a", 1), unitCard("b", 1)};
    makeAI(config(AIMode::basic));
    const Lines lines = turn();
    EXPECT_EQ(countOf(lines, "  -> No valid positions available"), 2u);
    EXPECT_TRUE(match->calls.empty());
}

TEST_F(AIControllerTest, RandomModeShufflesAndPicksCellsFromTheSeed) {
    auto play = [&](std::uint64_t seed) {
        startOver(3);  // two summons leave 1 of 10: within the efficiency target
        game->player1->hand = {unitCard("a", 1), unitCard("b", 1), unitCard("c", 1), unitCard("d", 1)};
        makeAI(config(AIMode::random), nullptr, seed);
        return turn();
    };
    const Lines first = play(11);
    EXPECT_TRUE(has(first, "Shuffled units randomly"));
    EXPECT_EQ(countOf(first, "  -> Random position: "), 2u);
    EXPECT_EQ(countOf(first, "Sorted units"), 0u);
    EXPECT_EQ(play(11), first);
    bool differs = false;
    for (std::uint64_t seed = 12; seed < 20 && !differs; ++seed) differs = play(seed) != first;
    EXPECT_TRUE(differs);
}

// ---- spells ----

TEST_F(AIControllerTest, OneSpellPerTurn) {
    put("hurt", Player::player1, Position(12, 5))->currentHp = 2;
    for (AIMode mode : {AIMode::basic, AIMode::random}) {
        SCOPED_TRACE(valueName(mode));
        game->player1->hand = {spellCard("s1", 1, "support", 10), spellCard("s2", 1, "support", 10),
                               spellCard("s3", 1, "support", 10)};
        makeAI(config(mode));
        const Lines lines = turn();
        EXPECT_EQ(countOf(lines, "Considering s"), 1u);
        EXPECT_TRUE(inOrder(lines, {"  -> CASTING s1", "  -> Activation started, waiting...", "  -> SUCCESS! Spell cast",
                                    "Only one spell per turn for basic AI - stopping", "Spell phase complete"}));
    }
}

TEST_F(AIControllerTest, SpellChecks) {
    struct Case {
        const char* name;
        CardPtr spell;
        AIMode mode;
        double aggression;
        bool injuredAlly;
        const char* line;
    };
    const Case cases[] = {
        {"dear", spellCard("bolt", 20, "attacker", 10), AIMode::basic, 0.5, true, "  -> Cannot afford"},
        {"conditions", spellCard("surge", 1, "utility", 10, std::nullopt, {{"conditions", {{"min_flow", 20}}}}),
         AIMode::random, 0.5, true, "  -> Conditions not met"},
        {"reactive held", spellCard("ward", 1, "support", 10, std::nullopt, {{"cast_timing", "reactive"}}),
         AIMode::basic, 0.5, true, "  -> Reactive spell, saving for response window"},
        {"timid", spellCard("bolt", 1, "finisher", 10), AIMode::basic, 0.3, true,
         "  -> Offensive spell but aggression too low (0.3)"},
        {"no one hurt", spellCard("mend", 1, "support", 10), AIMode::basic, 0.5, false,
         "  -> Support spell but no injured allies"},
        {"no one hurt in random mode casts", spellCard("mend", 1, "support", 10), AIMode::random, 0.5, false,
         "  -> SUCCESS! Spell cast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        put("ally", Player::player1, Position(12, 5))->currentHp = c.injuredAlly ? 6 : 7;  // 0.6 / 0.7 of full
        game->player1->hand = {c.spell};
        // A personality brings basic mode; random mode runs on the built-in one.
        if (c.mode == AIMode::basic)
            makeAI(config(c.mode), personality([&](AIPersonality& p) { p.strategy.aggressionLevel = c.aggression; }));
        else
            makeAI(config(c.mode));
        const Lines lines = turn();
        EXPECT_TRUE(has(lines, c.line)) << ::testing::PrintToString(lines);
    }
}

// The Tower wears the walls down with everything else: a hurt own wall made
// a support spell worth casting, and it then went to the wall. A wall is no
// reason to cast; a hurt unit still is.
TEST_F(AIControllerTest, AHurtOwnWallIsNoReasonForASupportSpell) {
    struct Case {
        const char* name;
        std::int64_t allyHp;
        const char* line;
    };
    const Case cases[] = {
        {"only the wall hurt", 7, "  -> Support spell but no injured allies"},  // 0.7 of full
        {"a unit hurt too", 6, "  -> CASTING mend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        put("ally", Player::player1, Position(12, 5))->currentHp = c.allyHp;
        put("wall", Player::player1, Position(11, 6), {{"hp", 10}, {"atk", 0}}, Json::object(), UnitCategory::building)
            ->currentHp = 3;
        game->player1->hand = {spellCard("mend", 1, "support", 10)};
        makeAI(config(AIMode::basic), personality([](AIPersonality& p) { p.strategy.aggressionLevel = 0.5; }));
        const Lines lines = turn();
        EXPECT_TRUE(has(lines, c.line)) << ::testing::PrintToString(lines);
    }
}

TEST_F(AIControllerTest, CastChanceAtBothEnds) {
    // Priority 10, turn aggression 1, spellPriority 1: chance 1.3, every roll passes.
    game->turnNumber = 8;
    game->player1->hand = {spellCard("sure", 1, "utility", 10)};
    makeAI(config(AIMode::random), nullptr, 1);
    EXPECT_TRUE(has(turn(), "  -> SUCCESS! Spell cast"));

    // spellPriority 0 leaves the floor of 0.3; find a seed whose first roll is above it.
    std::uint64_t seed = 1;
    while (RandomSource(seed).nextDouble() <= 0.3) ++seed;
    const double roll = RandomSource(seed).nextDouble();
    game->player1->hand = {spellCard("long_shot", 1, "utility", 10)};
    makeAI(config(AIMode::random), nullptr, seed);
    ai->setPersonality(personality([](AIPersonality& p) { p.cardPreferences.spellPriority = 0.0; }));
    const Lines lines = turn();
    EXPECT_TRUE(has(lines, "  -> Roll failed (" + formatReal(roll) + " > 0.3)")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(match->calls.empty());
}

TEST_F(AIControllerTest, TargetedSpells) {
    const UnitPtr foe = put("foe", Player::player2, Position(5, 5));
    game->visiblePositions[Player::player1].insert(Position(5, 5));
    game->player1->hand = {spellCard("bolt", 1, "attacker", 10, "enemy_unit")};
    makeAI(config(AIMode::basic, 600));
    Lines lines = turn();
    EXPECT_TRUE(inOrder(lines, {"  -> CASTING bolt", "  -> Visible enemy targets for spell: 1",
                                "  -> Spell target: Highest threat foe", "  -> Selected target: foe at Position(5, 5)"}));
    EXPECT_EQ(match->calls.front(), "start bolt on foe");

    // Nothing visible: skipped after its pause, nothing started.
    game->visiblePositions[Player::player1].clear();
    game->player1->hand = {spellCard("bolt", 1, "attacker", 10, "enemy_unit")};
    makeAI(config(AIMode::basic, 600));
    lines = turn();
    EXPECT_TRUE(inOrder(lines, {"  -> CASTING bolt", "  -> No valid visible targets for spell",
                                "  -> No valid target found for targeted spell", "Spell phase complete"}));
    EXPECT_TRUE(match->calls.empty());
    EXPECT_EQ(paused.count(), 600 + 300);
}

// A spell that destroys its target outright, held by its card until the enemy
// champion is below half its HP: the AI kept it in hand with the enemy
// champion or castle in sight (and cast a lesser spell instead) while the
// enemy's copy of it ended matches. With an enemy leader in sight it now goes
// first and at once; with none in sight it waits as before.
TEST_F(AIControllerTest, ASpellThatDestroysALeaderInSightIsCastAtOnce) {
    struct Case {
        const char* name;
        bool championInSight;
        bool castleInSight;
        AIMode mode;
        Lines lines;         // in order
        std::string start;   // the first play started
    };
    const Case cases[] = {
        {"the champion in sight", true, true, AIMode::basic,
         {"Considering doom (cost: 5, role: finisher, priority: 7, timing: late)...",
          "  -> Destroys the enemy champion in sight - casting at once", "  -> CASTING doom",
          "  -> Selected target: queen at Position(1, 7)", "  -> SUCCESS! Spell cast"},
         "start doom on queen"},
        {"the castle in sight", false, true, AIMode::basic,
         {"  -> Destroys the enemy castle in sight - casting at once", "  -> CASTING doom",
          "  -> Selected target: keep at Position(0, 7)", "  -> SUCCESS! Spell cast"},
         "start doom on keep"},
        // Alone in hand, so that nothing cast before it ends the spell phase.
        {"only a unit in sight", false, false, AIMode::basic,
         {"Considering doom (cost: 5, role: finisher, priority: 7, timing: late)...", "  -> Conditions not met",
          "Spell phase complete"},
         ""},
        {"random mode as before", true, true, AIMode::random, {"  -> Conditions not met", "Spell phase complete"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        game->turnNumber = 12;
        game->player2->championUnit = put("queen", Player::player2, Position(1, 7), {{"hp", 20}, {"atk", 3}},
                                          Json::object(), UnitCategory::champion);
        game->player2->castleUnit =
            put("keep", Player::player2, Position(0, 7), {{"hp", 30}}, Json::object(), UnitCategory::building);
        put("grunt", Player::player2, Position(6, 7));
        game->visiblePositions[Player::player1].insert(Position(6, 7));
        if (c.championInSight) game->visiblePositions[Player::player1].insert(Position(1, 7));
        if (c.castleInSight) game->visiblePositions[Player::player1].insert(Position(0, 7));
        const CardPtr doom = doomCard();
        if (c.start.empty())
            game->player1->hand = {doom};
        else
            game->player1->hand = {spellCard("bolt", 1, "attacker", 10, "enemy_unit"), doom};
        makeAI(config(c.mode));
        const Lines lines = turn();
        EXPECT_TRUE(inOrder(lines, c.lines)) << ::testing::PrintToString(lines);
        if (c.start.empty()) {
            EXPECT_TRUE(match->calls.empty());
        } else {
            ASSERT_FALSE(match->calls.empty());
            EXPECT_EQ(match->calls.front(), c.start);
        }
    }
}

// A damage spell that takes the enemy champion's last HP wins as surely as one
// that destroys it, yet its card's wait (here: the champion below a tenth of
// its HP) held it in hand while an enemy champion on its last HP took the
// castle. It now goes first and at once: aimed at the champion in sight, or a
// blast at every enemy wherever the champion stands (a blast at those in sight
// only when it is in sight); not when the damage falls short or the champion
// is immune to spells.
TEST_F(AIControllerTest, ADamageSpellThatTakesTheEnemyChampionsLastHpIsCastAtOnce) {
    const Json waits = {{"role", "finisher"},
                        {"priority", 7},
                        {"cast_timing", "late"},
                        {"conditions", {{"enemy_king_hp_percent_below", 0.1}}}};
    const auto damageSpell = [&](const std::string& id, const std::string& effect, const std::string& target) {
        const Json effects = Json::array(
            {{{"trigger", "on_play"}, {"effect", effect}, {"target", target}, {"value", 4}, {"description", ""}}});
        return card(id, {{"type", "spell"}, {"cost", 3}, {"effects", effects}, {"ai_tags", waits}});
    };
    const std::string atOnce = "  -> Destroys the enemy champion in sight - casting at once";
    const std::string blast = "  -> Takes the enemy champion's last HP - casting at once";
    struct Case {
        const char* name;
        std::string effect;
        std::string target;
        std::int64_t championHp;
        bool championInSight;
        bool immune;
        std::string start;  // the play started; empty: none
    };
    const Case cases[] = {
        {"aimed, lethal", "damage", "target_enemy_unit", 4, true, false, "start bolt"},
        {"aimed, one short", "damage", "target_enemy_unit", 5, true, false, ""},
        {"aimed, out of sight", "damage", "target_enemy_unit", 4, false, false, ""},
        {"a blast at every enemy, out of sight", "damage_all_enemies", "all_enemies", 4, false, false, "start bolt"},
        {"a blast at those in sight, out of sight", "damage_all_visible_enemies", "all_visible_enemies", 4, false,
         false, ""},
        {"a blast at those in sight, in sight", "damage_all_visible_enemies", "all_visible_enemies", 4, true, false,
         "start bolt"},
        {"immune to spells", "damage_all_enemies", "all_enemies", 4, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        game->turnNumber = 12;
        const Json immunity = {
            {"effects", Json::array({{{"trigger", "passive"}, {"effect", "immunity"}, {"description", ""}}})}};
        const UnitPtr queen = put("queen", Player::player2, Position(1, 7), {{"hp", 20}, {"atk", 3}},
                                  c.immune ? immunity : Json::object(), UnitCategory::champion);
        queen->currentHp = c.championHp;
        game->player2->championUnit = queen;
        put("grunt", Player::player2, Position(6, 7));
        game->visiblePositions[Player::player1].insert(Position(6, 7));
        if (c.championInSight) game->visiblePositions[Player::player1].insert(Position(1, 7));
        const bool aimed = c.effect == "damage";
        game->player1->hand = {damageSpell("bolt", c.effect, c.target)};
        makeAI(config(AIMode::basic));
        const Lines lines = turn();
        if (c.start.empty()) {
            EXPECT_TRUE(has(lines, "  -> Conditions not met")) << ::testing::PrintToString(lines);
            EXPECT_TRUE(match->calls.empty());
        } else {
            EXPECT_TRUE(inOrder(lines, {aimed ? atOnce : blast, "  -> CASTING bolt", "  -> SUCCESS! Spell cast"}))
                << ::testing::PrintToString(lines);
            ASSERT_FALSE(match->calls.empty());
            EXPECT_EQ(match->calls.front(), c.start + (aimed ? " on queen" : ""));
        }
    }
}

// The same spell comes after the summons and before the items: with too
// little Flow for it, the summons bought a cheap unit each turn and the spell
// stayed in hand while the enemy's copy found the side's champion or castle.
// The summons and items now leave its Flow alone while an enemy leader is in
// sight; with Flow for both, or no leader in sight, they play as before.
TEST_F(AIControllerTest, SummonsAndItemsKeepTheFlowOfASpellThatDestroysALeaderInSight) {
    const std::string keeping = "  -> Keeping 5 Flow for doom (destroys an enemy leader in sight)";
    struct Case {
        const char* name;
        bool item;  // an item in hand instead of a unit
        bool championInSight;
        std::int64_t flow;
        Lines lines;  // in order
        Lines calls;  // the plays started, in order
        std::int64_t flowLeft;
    };
    const Case cases[] = {
        {"a summon would leave too little", false, true, 6,
         {"Considering knight (cost: 3)...", keeping, "Summon phase complete. Units summoned this turn: 0",
          "  -> Destroys the enemy champion in sight - casting at once", "  -> SUCCESS! Spell cast"},
         {"start doom on queen"}, 1},
        {"Flow for both", false, true, 8,
         {"  -> SUMMONING knight at ", "  -> Destroys the enemy champion in sight - casting at once"},
         {"start knight at ", "start doom on queen"}, 0},
        {"no leader in sight", false, false, 6,
         {"  -> SUMMONING knight at ", "Considering doom (cost: 5, role: finisher, priority: 7, timing: late)...",
          "  -> Cannot afford"},
         {"start knight at "}, 3},
        {"an item would leave too little", true, true, 4,
         {"  -> Cannot afford", "Considering blade (cost: 2 + equip: 0 = 2)...", keeping,
          "Item phase complete. Items played: 0"},
         {}, 4},
        {"an item with no leader in sight", true, false, 4,
         {"  -> Cannot afford", "Considering blade (cost: 2 + equip: 0 = 2)...", "  -> EQUIPPING blade to bearer"},
         {"start blade on bearer"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver(c.flow);
        game->turnNumber = 12;
        game->player2->championUnit = put("queen", Player::player2, Position(1, 7), {{"hp", 20}, {"atk", 3}},
                                          Json::object(), UnitCategory::champion);
        put("grunt", Player::player2, Position(6, 7));
        game->visiblePositions[Player::player1].insert(Position(6, 7));
        if (c.championInSight) game->visiblePositions[Player::player1].insert(Position(1, 7));
        const CardPtr doom = doomCard();
        const UnitPtr bearer =
            put("bearer", Player::player1, Position(12, 2), {{"hp", 10}, {"atk", 3}, {"item_slots", 2}});
        game->player1->hand = {c.item ? itemCard("blade", 2, 0) : unitCard("knight", 3), doom};
        // Aggression 2 puts the item's play chance above 1: every roll passes.
        makeAI(AIConfig::basic(), personality([](AIPersonality& p) { p.strategy.aggressionLevel = 2.0; }));
        match->equipTargets = {bearer};
        const Lines lines = turn();
        Lines shortened;  // a summon's cell is the position scorer's business
        for (const std::string& line : lines)
            shortened.push_back(line.starts_with("  -> SUMMONING knight at ") ? "  -> SUMMONING knight at " : line);
        EXPECT_TRUE(inOrder(shortened, c.lines)) << ::testing::PrintToString(lines);
        Lines plays;
        for (const std::string& call : match->calls) {
            if (!call.starts_with("start ")) continue;
            plays.push_back(call.starts_with("start knight at ") ? "start knight at " : call);
        }
        EXPECT_EQ(plays, c.calls);
        EXPECT_EQ(game->player1->flow, c.flowLeft);
    }
}

TEST_F(AIControllerTest, GameOverSkipsSpellsAndItems) {
    game->player2->championUnit = piece("fallen", Player::player2, Position(1, 7), {{"hp", 10}});
    game->player2->championUnit->currentHp = 0;
    game->player1->hand = {spellCard("bolt", 1, "attacker", 10), itemCard("blade", 1, 0)};
    makeAI(config(AIMode::basic));
    const Lines lines = turn();
    EXPECT_TRUE(has(lines, "Game is over - skipping spell phase"));
    EXPECT_TRUE(has(lines, "Game is over - skipping item phase"));
    EXPECT_EQ(countOf(lines, "Considering"), 0u);
}

}  // namespace
}  // namespace veyra
