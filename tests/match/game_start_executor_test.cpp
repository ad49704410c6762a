/*
 * Checks what GameStartExecutor does with castle effects at the start of a match and of a turn,
 * with remembered buildings and with the HP bonus for summons. The fixture joins the executor to a
 * hand-built Match and records what it reports: log lines, draw effects, the match's gameLog and
 * the action log. The castle tests place the castle first, call the executor and compare these
 * records with the player's flow, hand or HP. The last test uses shipped assets, a VfxController
 * and a turn loop instead of the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "async/run_task.h"
#include "base/clock.h"
#include "base/log.h"
#include "feedback/game_action_log.h"
#include "feedback/vfx_controller.h"
#include "feedback/vfx_database.h"
#include "match/game_start_executor.h"
#include "match_fixture.h"
#include "services/card_loader_service.h"
#include "services/directory_asset_bundle.h"

namespace veyra::matchtest {
namespace {

// The amount goes into intValue. Without vfxId the entry's vfx stays unset, which decides whether
// a draw is reported through onDrawVfx.
CardEffect castleEffect(const std::string& trigger, const std::string& effect, std::int64_t value,
                        std::optional<std::string> vfxId = std::nullopt) {
    CardEffect entry = makeEffect(trigger, effect);
    entry.intValue = value;
    if (vfxId) {
        EffectVFXConfig vfx;
        vfx.vfxId = *vfxId;
        entry.vfx = vfx;
    }
    return entry;
}

struct GameStartFixture : ::testing::Test {
    // The executor takes match.state here, so match has to stay declared before executor. It gets
    // no VfxController; draw effects are observed through onDrawVfx.
    GameStartFixture() : executor(match.state, nullptr) {
        match.state->actionLog = &actions;
        executor.onLog = [this](const std::string& line) { logLines.push_back(line); };
        executor.onDrawVfx = [this](const DrawVfxInfo& info, Player player) { draws.emplace_back(info, player); };
    }
    // Puts a castle with these effects on the side's back row.
    UnitPtr placeCastle(Player player, std::vector<CardEffect> effects) {
        auto card = makeUnitCard("Keep", 20);
        card->subtype = "castle";
        card->effects = std::move(effects);
        auto castle = match.addWithCard(card, player, player == Player::player1 ? Position(14, 7) : Position(0, 7),
                                        UnitCategory::building);
        match.side(player).castleUnit = castle;
        return castle;
    }
    std::vector<std::string> actionTexts() const {
        std::vector<std::string> out;
        for (const auto& a : actions.actions()) out.push_back(a.text);
        return out;
    }

    Match match;
    GameActionLog actions;
    GameStartExecutor executor;
    std::vector<std::string> logLines;
    std::vector<std::pair<DrawVfxInfo, Player>> draws;
};

// A bonus of 2 shows in three places: flow goes from 3 to 5, the cap from 10 to 12, and
// maxFlowBonus from 0 to 2, the field that the last test follows into turn one.
TEST_F(GameStartFixture, FlowBonusRaisesFlowCapAndLastingBonus) {
    placeCastle(Player::player1, {castleEffect("on_game_start", "increase_max_flow", 2)});
    PlayerState& p1 = match.side(Player::player1);
    p1.flow = 3;
    p1.maxFlow = 10;
    executor.processGameStartEffects();
    EXPECT_EQ(p1.flow, 5);
    EXPECT_EQ(p1.maxFlow, 12);
    EXPECT_EQ(p1.maxFlowBonus, 2);
    EXPECT_EQ(p1.hand.size(), 0u);
    EXPECT_EQ(logLines, std::vector<std::string>{"[GameStart] Player 1 max flow increased by 2"});
    EXPECT_EQ(match.state->gameLog, std::vector<std::string>{"Keep: P1 starts with +2 Max Flow"});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.actions()[0].category, ActionCategory::flow);
    EXPECT_EQ(actions.actions()[0].text, "P1 gained 2 Flow");
    // Player 2 has no castle: nothing for that side.
    EXPECT_EQ(match.side(Player::player2).maxFlowBonus, 0);
}

// Both effects draw a card, so the hand grows by 2 and the gameLog gets two lines. Only the one
// with a VFX id reaches onDrawVfx and the log, and the action log sums both into one entry, "Keep
// drew 2 cards".
TEST_F(GameStartFixture, DrawEffectsAreReportedOnlyWhenTheyNameAnEffect) {
    auto castle = placeCastle(Player::player2, {castleEffect("on_game_start", "draw_cards", 1, "holy_light"),
                                                castleEffect("on_game_start", "draw_cards", 1)});
    executor.processGameStartEffects();
    EXPECT_EQ(match.side(Player::player2).hand.size(), 2u);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].first, (DrawVfxInfo{"holy_light", 1, "Keep"}));
    EXPECT_EQ(draws[0].second, Player::player2);
    EXPECT_EQ(logLines, std::vector<std::string>{"[DrawVFX] Playing holy_light at Position(0, 7) for Keep"});
    EXPECT_EQ(actionTexts(), std::vector<std::string>{"Keep drew 2 cards"});
    EXPECT_EQ(match.state->gameLog,
              (std::vector<std::string>{"Keep: P2 draws 1 extra card", "Keep: P2 draws 1 extra card"}));
    (void)castle;
}

TEST_F(GameStartFixture, CastleWithoutStartEffectsChangesNothing) {
    placeCastle(Player::player1, {castleEffect("passive", "summon_bonus_hp", 3)});
    executor.processGameStartEffects();
    EXPECT_EQ(match.side(Player::player1).maxFlow, 0);
    EXPECT_TRUE(logLines.empty());
    EXPECT_TRUE(match.state->gameLog.empty());
    EXPECT_EQ(actions.size(), 0u);
}

TEST_F(GameStartFixture, TurnStartDrawsWhatTheDeckHolds) {
    placeCastle(Player::player1, {castleEffect("on_turn_start", "draw_cards", 2)});
    PlayerState& p1 = match.side(Player::player1);
    // The effect asks for 2 cards and the deck now holds one, a0. One card moves to the hand with
    // one log line, while the action log states the 2 that were asked for.
    p1.deck.resize(1);
    match.state->turnNumber = 3;
    executor.processCastleTurnStartEffects(Player::player1);
    EXPECT_EQ(logLines, std::vector<std::string>{"[TurnStart] P1 draws a0 from Keep"});
    EXPECT_EQ(p1.hand.size(), 1u);

    // An empty deck loses the draw, but the action log still names the count.
    logLines.clear();
    executor.processCastleTurnStartEffects(Player::player1);
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(p1.hand.size(), 1u);
    EXPECT_EQ(actionTexts(), (std::vector<std::string>{"Keep drew 2 cards", "Keep drew 2 cards"}));
    EXPECT_EQ(match.state->gameLog.back(), "Keep: P1 draws 2 cards (Turn 3)");
    // No castle: nothing happens.
    executor.processCastleTurnStartEffects(Player::player2);
    EXPECT_EQ(actions.size(), 2u);
}

// Units of both sides are recorded: the wall is player 2's and the champion player 1's. The
// soldier is left out, so the map has two entries, keyed by cell.
TEST_F(GameStartFixture, BuildingFogRemembersBuildingsAndChampionsOnly) {
    auto wall = match.add("Wall", Player::player2, {2, 3}, 10, 0, 0, UnitCategory::building);
    auto champion = match.add("Hero", Player::player1, {13, 7}, 10, 0, 0, UnitCategory::champion);
    match.add("Soldier", Player::player1, {10, 7});
    executor.initializeEnemyBuildingFog();
    ASSERT_EQ(match.state->lastKnownBuildings.size(), 2u);
    EXPECT_EQ(match.state->lastKnownBuildings.at(Position(2, 3)), wall);
    EXPECT_EQ(match.state->lastKnownBuildings.at(Position(13, 7)), champion);
}

TEST_F(GameStartFixture, SummonBesideOwnCastleGainsBonusHp) {
    auto summonBonus = makeEffect("passive", "summon_bonus_hp");
    // This bonus carries its amount in value, not in the intValue that castleEffect fills.
    summonBonus.value = Json(3);
    placeCastle(Player::player1, {summonBonus});
    auto friendCard = makeUnitCard("Squire", 4);
    auto squire = match.addWithCard(friendCard, Player::player1, {13, 7});
    // The squire at (13, 7) stands next to the castle at (14, 7): 4 HP plus 3 gives 7.
    // permanentHpBonus keeps the 3 as well.
    executor.applySummonBonusHp(*squire, squire->position);
    EXPECT_EQ(squire->currentHp, 7);
    EXPECT_EQ(squire->permanentHpBonus, 3);
    EXPECT_EQ(logLines, std::vector<std::string>{"[Summon] Squire gained +3 HP from Keep"});
    EXPECT_EQ(match.state->gameLog, std::vector<std::string>{"Keep grants +3 HP to summoned unit"});

    // An enemy unit beside the castle gets nothing.
    auto raider = match.add("Raider", Player::player2, {13, 8}, 4);
    executor.applySummonBonusHp(*raider, raider->position);
    EXPECT_EQ(raider->currentHp, 4);
    EXPECT_EQ(raider->permanentHpBonus, 0);
}

// The shipped treasury castle: its bonus survives turn one's flow rule and its
// draw effect plays at the castle.
TEST(GameStartAssetsTest, TreasuryCastleKeepsItsFlowBonusThroughTurnOne) {
    // Reads the real card and effect data from the source tree, so editing that castle's card can
    // change the numbers below.
    const auto bundle = DirectoryAssetBundle::sourceTree(VEYRA_SOURCE_DIR);
    LogCapture quiet;
    const CardCatalogue catalogue = readCardCatalogue(bundle);
    const CardPtr castleCard = catalogue.find("castle_queen_diamonds");
    ASSERT_TRUE(castleCard);
    VfxDatabase database{&bundle};
    runTask(database.initialize());
    FakeClock clock;
    Pacer vfxPacer{Pacer::Mode::manual};
    VfxController vfx(database, vfxPacer, clock);
    std::vector<std::string> played;
    auto subscription = vfx.onEffectStarted().subscribe([&](const VfxInstance& instance) {
        played.push_back(instance.definition->id + " at " + instance.targetPosition.toString());
    });

    LoopHarness h;
    PlayerState& p1 = h.match.side(Player::player1);
    p1.castleUnit = h.match.addWithCard(castleCard, Player::player1, {14, 7}, UnitCategory::building);
    p1.flow = 3;
    p1.maxFlow = 10;
    p1.openingFlowDealt = true;
    GameStartExecutor executor(h.match.state, &vfx);
    executor.processGameStartEffects();
    // Delivers posted Qt events so that the effect has started by the time played is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(played, std::vector<std::string>{"holy_light at Position(14, 7)"});
    EXPECT_EQ(p1.maxFlowBonus, 1);
    EXPECT_EQ(p1.hand.size(), 1u);

    // Game start has raised 3 Flow to 4 and the cap of 10 to 11. With openingFlowDealt set, turn
    // one must leave both as they are, hence 4/11 in its log line.
    auto loop = h.turns.processTurn();
    drain();
    EXPECT_TRUE(h.logged("P1 starts turn (Flow: 4/11)"));
    // Ends the loop and drains before the harness is destroyed, since processTurn may still be
    // waiting.
    h.turns.reset();
    drain();
}

}  // namespace
}  // namespace veyra::matchtest
