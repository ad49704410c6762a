/*
 * Checks the hooks that link the controller to its game manager and turn manager: the printed
 * wiring lines, the notice of an opponent's draw and the work done when a turn starts. Most tests
 * call a hook directly and then read what it left in the hand, hit points, Flow or log. A shared
 * board makes the order of the turn-start steps visible, and one test runs it under both the
 * controller and a game manager on its own to show that the outcome is the same. The last part
 * covers abilities limited to one use per turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_harness.h"
#include "headless_match/headless_match.h"
#include "model/match/player_state.h"
#include "model/match/socketed_card.h"

namespace veyra {
namespace {

using namespace controllertest;

TEST(ControllerWiringTest, WireCallbacksPrintsItsLines) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    for (const char* line : {"[UnifiedGameController] wireCallbacks called, tm=TurnManager",
                             "[UnifiedGameController] Setting onBattlePhaseUnitTurn callback",
                             "[UnifiedGameController] onBattlePhaseUnitTurn is now: set",
                             "[UnifiedGameController] wireCallbacks complete"}) {
        EXPECT_TRUE(h.capture.contains(line)) << line;
    }
    TurnManager& turns = h.c().gameManagerForTesting().turnManager();
    EXPECT_TRUE(turns.isPlayerAI(Player::player2));
    EXPECT_FALSE(turns.isPlayerAI(Player::player1));
    // isCurrentPlayerAI depends on the state's current player, so it is set to the AI's side
    // before asking.
    h.game().currentPlayer = Player::player2;
    EXPECT_TRUE(turns.isCurrentPlayerAI());
}

TEST(ControllerWiringTest, AnOpponentsEffectDrawIsAnnounced) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    DrawVfxInfo info;
    // Calls the hook by hand with an empty info; the player argument alone decides whether a
    // notice appears.
    h.c().gameManagerForTesting().onCardDrawn(info, Player::player2);
    h.settle();
    EXPECT_EQ(h.c().course().drawNotificationPlayerName, "AI Opponent");
    // The first notice has to be closed here, or the final check could not tell it from one
    // wrongly raised by player 1's draw.
    h.c().onDrawNotificationComplete();
    h.settle();
    EXPECT_EQ(h.c().course().drawNotification, std::nullopt);
    h.c().gameManagerForTesting().onCardDrawn(info, Player::player1);
    h.settle();
    EXPECT_EQ(h.c().course().drawNotification, std::nullopt);
}

// Stores the amount both as Json and as a plain integer, so the two fields agree whichever one an
// effect reads.
CardEffect turnStartEffect(const char* trigger, const char* kind, std::int64_t amount) {
    CardEffect effect;
    effect.trigger = trigger;
    effect.effect = kind;
    effect.value = Json(amount);
    effect.intValue = amount;
    return effect;
}

// Player 1 with a continuous socket (a turn-start draw and heal, a passive
// attack bonus), a castle that draws at turn start and an aura healer beside
// a slightly hurt unit; four cards in the deck.
struct TurnStartBoard {
    UnitPtr patient;

    // Changes a running match, so the game manager must already have its game state and player 1.
    // The board is built in full before a turn start is called.
    explicit TurnStartBoard(GameManager& gm) {
        GameState& game = *gm.gameState();
        PlayerState& p1 = *game.player1;
        p1.hand.clear();
        // Cards are drawn from the front, so the name drawn tells which step came first.
        p1.deck = {makeCard("First", "spell"), makeCard("Second", "spell"), makeCard("Third", "spell"),
                   makeCard("Fourth", "spell")};

        auto shrine = makeCard("Shrine", "spell");
        shrine->socketConfig = VeyraSocketConfig{};
        shrine->socketConfig->oneShot = false;
        shrine->effects = {turnStartEffect("start_of_turn", "draw_card", 1),
                           turnStartEffect("start_of_turn", "heal_all", 1)};
        CardEffect sharpen = turnStartEffect("passive", "modify_stat", 2);
        sharpen.stat = "atk";
        shrine->effects.push_back(sharpen);
        p1.socketSlots[0] = std::make_shared<SocketedCard>("shrine_1", shrine, Player::player1, 0, 1, true);

        auto keep = makeCard("Keep", "unit", 30);
        keep->stats->isCastle = true;
        // The castle's trigger and effect names differ from the socket's "start_of_turn" and
        // "draw_card"; both spellings are needed for both draws to happen.
        keep->effects = {turnStartEffect("on_turn_start", "draw_cards", 1)};
        p1.castleUnit = std::make_shared<UnitOnBoard>(keep, "keep", Player::player1, Position{14, 7});

        auto medic = makeCard("Medic");
        CardEffect aura = turnStartEffect("passive", "aura_heal", 1);
        aura.target = "adjacent_allies";
        medic->effects = {aura};
        auto healer = std::make_shared<UnitOnBoard>(medic, "medic", Player::player1, Position{10, 4});
        patient = std::make_shared<UnitOnBoard>(makeCard("Patient"), "patient", Player::player1, Position{10, 5});
        game.units.insert_or_assign(healer->position, healer);
        game.units.insert_or_assign(patient->position, patient);
        // Runs after both units are on the board, so that the auras take account of their
        // positions.
        gm.recalculateAuras();
        // One point short is exactly what the socket's heal of 1 restores, leaving no work for the
        // aura. It comes last, after the auras are up to date, since it reads maxHp().
        patient->currentHp = patient->maxHp() - 1;
    }
};

// The turn-start hook's steps each leave a trace that depends on the steps
// before it: the socket draws before the castle (so the castle draws the
// second card), and the socket's heal fills the unit before its aura heal
// (so the aura has nothing left to heal).
TEST(ControllerWiringTest, TurnStartRunsSocketEffectsBeforeCastleDrawsAndAuraHeals) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    GameState& game = h.game();
    PlayerState& p1 = *game.player1;
    const UnitPtr patient = TurnStartBoard(h.c().gameManagerForTesting()).patient;
    // Marks where the new log entries begin, so that older lines cannot affect the search for an
    // aura heal.
    const std::size_t logBefore = game.gameLog.size();

    h.c().gameManagerForTesting().turnManager().onPlayerTurnStart(Player::player1);

    // First came from the socket and Second from the castle. The reverse order would also give two
    // cards, which is why the next check looks at the name in the printed line.
    ASSERT_EQ(p1.hand.size(), 2u);
    EXPECT_TRUE(h.capture.containsSubstring("[TurnStart] " + p1.name + " draws Second from Keep"));
    EXPECT_EQ(patient->currentHp, patient->maxHp());
    for (std::size_t i = logBefore; i < game.gameLog.size(); ++i)
        EXPECT_EQ(game.gameLog[i].find("from aura"), std::string::npos) << game.gameLog[i];
    EXPECT_EQ(patient->effectiveAtkWithItems(), patient->atk + 2);

    // With the socket's heal spent, the aura heal is what tops the unit up.
    patient->currentHp = patient->maxHp() - 2;
    // Now two points are missing: the socket's heal restores one and the aura the other. The
    // aura's message is the last in the log, which confirms that it runs after the socket.
    h.c().gameManagerForTesting().turnManager().onPlayerTurnStart(Player::player1);
    EXPECT_EQ(patient->currentHp, patient->maxHp());
    EXPECT_EQ(game.gameLog.back(), "Patient healed 1 HP from aura");
}

// What one host's turn start leaves behind.
struct TurnStartOutcome {
    // Names instead of card pointers, because each board makes its own cards and pointers from two
    // games would not match.
    std::vector<std::string> hand;
    std::vector<std::string> deck;
    std::int64_t patientHp = 0;
    std::int64_t patientAtkBonus = 0;
    std::vector<std::string> messages;

    // The defaulted comparison covers all the fields, so one added later is compared without
    // further work.
    bool operator==(const TurnStartOutcome&) const = default;
};

// Two turn starts of player 1 on the board above, the second after the
// patient was hurt again, so that the aura heal shows.
TurnStartOutcome turnStartTwice(GameManager& gm) {
    GameState& game = *gm.gameState();
    const UnitPtr patient = TurnStartBoard(gm).patient;
    const std::size_t logBefore = game.gameLog.size();
    gm.turnManager().onPlayerTurnStart(Player::player1);
    patient->currentHp = patient->maxHp() - 2;
    gm.turnManager().onPlayerTurnStart(Player::player1);
    TurnStartOutcome outcome;
    for (const auto& card : game.player1->hand) outcome.hand.push_back(card->name);
    for (const auto& card : game.player1->deck) outcome.deck.push_back(card->name);
    outcome.patientHp = patient->currentHp;
    // Kept as the difference from the base attack, which leaves just the bonus.
    outcome.patientAtkBonus = patient->effectiveAtkWithItems() - patient->atk;
    // Copies only the entries added since the board was ready, so the different setup of the two
    // hosts does not count.
    outcome.messages.assign(game.gameLog.begin() + static_cast<std::ptrdiff_t>(logBefore), game.gameLog.end());
    return outcome;
}

TEST(ControllerWiringTest, AGameManagerAloneAndTheControllerPlayTheSameTurnStart) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    const TurnStartOutcome byController = turnStartTwice(h.c().gameManagerForTesting());

    GameManager alone(GameManager::Options{.seed = 3}, h.pacer, h.ids, h.clock);
    // The player names are taken from the controller's game, because messages can contain them and
    // have to match word for word.
    alone.initializeGame(leader("hero0", true), {}, h.game().player1->name, leader("hero1", true), {},
                         h.game().player2->name, Player::player2, false, leader("keep", false),
                         leader("keep", false));
    const TurnStartOutcome byGameManager = turnStartTwice(alone);

    // Two turn starts with two draws each empty the deck of four. These fixed values keep the
    // comparison below from passing on two outcomes that are equal but wrong.
    EXPECT_EQ(byGameManager.hand, (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
    EXPECT_EQ(byGameManager.messages.back(), "Patient healed 1 HP from aura");
    EXPECT_EQ(byGameManager.patientAtkBonus, 2);
    EXPECT_EQ(byGameManager, byController);
}

TEST(ControllerWiringTest, PerTurnAbilitiesAreUsableAgainNextTurn) {
    const CardPtr card = headless::MatchAssets::shared().catalogue.find("unit_black_008");
    // The card comes from the shared match assets and not from a test helper, so a missing entry
    // has to stop the test here.
    ASSERT_NE(card, nullptr);
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    auto unit = std::make_shared<UnitOnBoard>(card, "blood", Player::player1, Position{10, 4});
    h.game().units.insert_or_assign(unit->position, unit);
    h.game().phase = GamePhase::mainPhase;
    h.game().currentPlayer = Player::player1;
    PlayerState& p1 = *h.game().player1;
    p1.maxFlow = 10;
    // Starting at 0 with room up to 10, each successful use shows as exactly one more Flow.
    p1.flow = 0;

    h.c().onUseUnitAbility(unit, 0);
    // The message is read only when the check fails, and then the list has a first entry.
    ASSERT_TRUE(h.errors.empty()) << h.errors.front();
    EXPECT_EQ(p1.flow, 1);
    // A second use in the same turn is refused with one error and leaves Flow at 1.
    h.c().onUseUnitAbility(unit, 0);
    EXPECT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(p1.flow, 1);

    // Makes the ability usable again. Flow then goes from 1 to 2 through the ability alone, so
    // this call adds none itself, and the error count stays at one.
    h.c().gameManagerForTesting().turnManager().onPlayerTurnStart(Player::player1);
    h.c().onUseUnitAbility(unit, 0);
    EXPECT_EQ(h.errors.size(), 1u);
    EXPECT_EQ(p1.flow, 2);
}

}  // namespace
}  // namespace veyra
