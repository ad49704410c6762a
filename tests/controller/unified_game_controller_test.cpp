/*
 * Drives the match controller from loading to game over and checks what it shows, logs and
 * refuses. The harness owns the controller, its catalogue, the captured log, the reported errors
 * and a count of notifications. Time moves when a test advances it, so waits are checked to the
 * millisecond: start launches a task, advance moves the clock and settle lets ready work finish.
 * Apart from checks of the loading state, a test calls initialize first, because the match state
 * is dealt there. Many tests then set fields of the match by hand to reach a situation without
 * playing up to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller_harness.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra {
namespace {

using namespace controllertest;

// Lists the ids in order, so two matches can be compared without relying on them sharing card
// objects.
std::vector<std::string> idsOf(const std::vector<CardPtr>& cards) {
    std::vector<std::string> out;
    for (const auto& card : cards) out.push_back(card->id);
    return out;
}

TEST(UnifiedGameControllerTest, InitializeDealsAReadyMatch) {
    ControllerHarness h(humanOnPlayer1());
    EXPECT_TRUE(h.c().isLoading());
    EXPECT_EQ(h.c().course().statusMessage, "Initializing...");
    h.initialize();
    EXPECT_FALSE(h.c().isLoading());
    EXPECT_EQ(h.c().course().statusMessage, "Game ready!");
    EXPECT_EQ(h.c().errorMessage(), std::nullopt);
    EXPECT_TRUE(h.capture.contains("[UnifiedGameController] initialize() called"));
    EXPECT_TRUE(h.capture.contains("[UnifiedGameController] Registered 1 token cards: card_wisp"));
    EXPECT_EQ(h.game().player1->name, "Player");
    EXPECT_EQ(h.game().player2->name, "AI Opponent");
    EXPECT_EQ(h.game().phase, GamePhase::mulligan);
    // Decks hold catalogue cards only: no leaders, no tokens.
    for (const auto* player : {h.game().player1.get(), h.game().player2.get()}) {
        // The opening hand has already left the deck, so the two are joined before counting. A
        // copy is used to leave the match untouched.
        std::vector<CardPtr> cards = player->deck;
        cards.insert(cards.end(), player->hand.begin(), player->hand.end());
        EXPECT_EQ(cards.size(), 60u);
        for (const auto& card : cards) {
            EXPECT_NE(card->id, "card_wisp");
            EXPECT_FALSE(card->stats && (card->stats->isHeroUnit || card->stats->isCastle)) << card->id;
            // Compares pointers: the dealt card is the catalogue's own object, not a copy with the
            // same id.
            EXPECT_EQ(h.catalogue.find(card->id), card);
        }
    }
    EXPECT_EQ(h.c().selection().humanPlayer, Player::player1);
    // The match state writes through a pointer into the log held by the selection, so that log has
    // to stay in place for as long as the state uses it.
    EXPECT_EQ(h.game().actionLog, &h.c().selectionForTesting().actionLog);
    EXPECT_EQ(h.c().selectionForTesting().actionLog.localPlayer, Player::player1);
}

TEST(UnifiedGameControllerTest, InitializeOverOddCatalogues) {
    {
        // One hero and no castle: the sides share the champion, and the missing castle gives a
        // warning without stopping the set-up.
        ControllerHarness h(humanOnPlayer1(), 3, smallCatalogue(1, false));
        h.initialize();
        EXPECT_FALSE(h.c().isLoading());
        EXPECT_EQ(h.c().errorMessage(), std::nullopt);
        EXPECT_EQ(h.game().player1->championCard, h.game().player2->championCard);
        EXPECT_TRUE(h.capture.contains("[UnifiedGameController] WARNING: No castle cards found, using defaults"));
    }
    {
        // Without a hero the set-up fails. Loading still has to end and listeners have to be told,
        // or the screen would wait forever. The status text stays at the step that was reached,
        // and the reason goes into the error message.
        ControllerHarness h(humanOnPlayer1(), 3, smallCatalogue(0, true));
        const int before = h.notifications;
        h.initialize();
        EXPECT_FALSE(h.c().isLoading());
        EXPECT_EQ(h.c().errorMessage(), "Failed to initialize: No Hero cards found in card pool");
        EXPECT_EQ(h.c().course().statusMessage, "Initializing game...");
        EXPECT_TRUE(h.capture.contains("[UnifiedGameController] ERROR: No Hero cards found in card pool"));
        EXPECT_GT(h.notifications, before);
    }
}

TEST(UnifiedGameControllerTest, AChosenDeckIsDealtToTheHumanSideWithItsChampionAndCastle) {
    for (const bool humanIsPlayer1 : {true, false}) {
        SCOPED_TRACE(humanIsPlayer1 ? "human on player 1" : "human on player 2");
        // The deck takes its cards from this pool before the pool is moved into the harness. The
        // cards are held by shared pointers, so those in the chosen deck stay valid and remain the
        // same objects the controller sees.
        CardCatalogue pool = smallCatalogue();
        // A deck of 35 copies of one unit, led by the second hero.
        ChosenDeck chosen{.name = "Play Test Deck",
                          .champion = pool.find("card_hero1"),
                          .castle = pool.find("card_keep"),
                          .cards = std::vector<CardPtr>(35, pool.find("card_unit3"))};
        // Checked up front because a failed lookup would give null here, and a null castle in the
        // match would then compare equal to it further down.
        ASSERT_NE(chosen.champion, nullptr);
        ASSERT_NE(chosen.castle, nullptr);
        ASSERT_NE(chosen.cards.front(), nullptr);
        ControllerHarness h(GameModeConfig::debugGameplay(nullptr, humanIsPlayer1, chosen), 7, std::move(pool));
        h.initialize();
        ASSERT_EQ(h.c().errorMessage(), std::nullopt);
        const Player humanSide = humanIsPlayer1 ? Player::player1 : Player::player2;
        const PlayerState& human = h.game().playerState(humanSide);
        const PlayerState& ai = h.game().playerState(opponentOf(humanSide));
        EXPECT_EQ(human.championCard, chosen.champion);
        EXPECT_EQ(human.castleCard, chosen.castle);
        // Thirty-five copies break both habits of a random deck, its three-copy limit and its
        // minimum of 60. Finding exactly these cards shows that a chosen deck is neither trimmed
        // nor topped up.
        std::vector<CardPtr> dealt = human.deck;
        dealt.insert(dealt.end(), human.hand.begin(), human.hand.end());
        EXPECT_EQ(dealt.size(), 35u);
        for (const CardPtr& card : dealt) EXPECT_EQ(card, chosen.cards.front());
        // The AI keeps a random deck of its own.
        EXPECT_EQ(ai.deck.size() + ai.hand.size(), 60u);
        EXPECT_TRUE(h.capture.contains(std::string("[UnifiedGameController] ") + (humanIsPlayer1 ? "P1" : "P2") +
                                       " plays the saved deck \"Play Test Deck\": 35 cards, champion " +
                                       chosen.champion->name + ", castle " + chosen.castle->name));
    }
}

TEST(UnifiedGameControllerTest, SameSeedDealsTheSameMatch) {
    // The first two share a seed and must agree on both sides. The third differs by seed alone,
    // which shows that the seed really steers the deal.
    ControllerHarness a(humanOnPlayer1(), 11), b(humanOnPlayer1(), 11), c(humanOnPlayer1(), 12);
    a.initialize();
    b.initialize();
    c.initialize();
    EXPECT_EQ(idsOf(a.game().player1->deck), idsOf(b.game().player1->deck));
    EXPECT_EQ(idsOf(a.game().player2->hand), idsOf(b.game().player2->hand));
    EXPECT_NE(idsOf(a.game().player1->deck), idsOf(c.game().player1->deck));
}

TEST(UnifiedGameControllerTest, TheAISideIsPlacedAtSetUp) {
    // "placed" is the side whose champion stands as soon as set-up begins, and "human" is the side
    // the screen belongs to. With two AIs the screen's side is player 2, although no person plays
    // it.
    const struct {
        const char* name;
        GameModeConfig config;
        Player placed;
        Player human;
    } cases[] = {
        {"ai vs ai", GameModeConfig::aiVsAi(nullptr, nullptr, 1.0), Player::player2, Player::player2},
        {"human on player 2", GameModeConfig::debugGameplay(nullptr, false), Player::player1, Player::player2},
        {"human on player 1", humanOnPlayer1(), Player::player2, Player::player1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHarness h(c.config);
        h.initialize();
        // Ending the mulligan enters set-up and places the AI side's champion within the same
        // call.
        h.c().endMulliganPhase();
        EXPECT_EQ(h.game().phase, GamePhase::setup);
        EXPECT_NE(h.game().playerState(c.placed).championUnit, nullptr);
        // The other side is still without a champion at this point, even in a match of two AIs.
        EXPECT_EQ(h.game().playerState(c.placed == Player::player1 ? Player::player2 : Player::player1).championUnit,
                  nullptr);
        EXPECT_EQ(h.c().selection().humanPlayer, c.human);
        EXPECT_EQ(h.c().selection().isSpectatorMode, !c.config.player1Human() && !c.config.player2Human());
    }
}

TEST(UnifiedGameControllerTest, PersonalityComesFromTheModeElseTheFirstEnabled) {
    // Kept as a pointer so the checks can tell this very object from another personality with
    // equal contents.
    auto chosen = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());
    ControllerHarness h(GameModeConfig::aiVsAi(chosen, nullptr, 1.0));
    h.initialize();
    EXPECT_EQ(h.c().personalityFor(Player::player1), chosen);
    // No "balanced_standard" ships, so the first enabled one stands in.
    ASSERT_FALSE(shippedPersonalities().enabled().empty());
    EXPECT_EQ(h.c().personalityFor(Player::player2), shippedPersonalities().enabled().front());
    // One AI per AI side, each with its side's personality and a seed from
    // the controller's source.
    ASSERT_NE(h.c().player1AI(), nullptr);
    ASSERT_NE(h.c().player2AI(), nullptr);
    EXPECT_EQ(h.c().player1AI()->personality(), chosen);
    EXPECT_EQ(h.c().player2AI()->personality(), shippedPersonalities().enabled().front());
    // Built with the same arguments, and so the same seed, as the first harness. The AI seeds
    // repeat between the matches but differ between the two sides of one match.
    ControllerHarness again(GameModeConfig::aiVsAi(chosen, nullptr, 1.0));
    again.initialize();
    EXPECT_EQ(again.c().player1AI()->seed(), h.c().player1AI()->seed());
    EXPECT_NE(h.c().player1AI()->seed(), h.c().player2AI()->seed());

    // A side played by a person has no AI object, so callers must expect null there.
    ControllerHarness human(humanOnPlayer1());
    human.initialize();
    EXPECT_EQ(human.c().player1AI(), nullptr);
    EXPECT_NE(human.c().player2AI(), nullptr);
}

TEST(UnifiedGameControllerTest, SidesPlayUnderTheirChosenCharactersAndHumansUnderPlayerNames) {
    // Starts from the default personality and changes the name alone, then hands it out as const.
    // Any difference in the match's side names therefore comes from this field.
    const auto named = [](const char* name) {
        auto personality = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
        personality->character.name = name;
        return std::shared_ptr<const AIPersonality>(personality);
    };
    const auto vesper = named("Vesper Lane");
    const auto orin = named("Orin Vale");
    // The single personality given to a debug match goes to the AI side, whichever side that is.
    // An AI without one takes a stock name that depends on its side.
    const struct {
        const char* name;
        GameModeConfig config;
        const char* player1;
        const char* player2;
    } cases[] = {
        {"ai vs ai, both chosen", GameModeConfig::aiVsAi(vesper, orin, 1.0), "Vesper Lane", "Orin Vale"},
        {"ai vs ai, none chosen", GameModeConfig::aiVsAi(nullptr, nullptr, 1.0), "AI Alpha", "AI Opponent"},
        {"human on player 2", GameModeConfig::debugGameplay(orin, false), "Orin Vale", "Player 2"},
        {"human on player 1", GameModeConfig::debugGameplay(vesper, true), "Player", "Vesper Lane"},
        {"human on player 1, no personality", humanOnPlayer1(), "Player", "AI Opponent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHarness h(c.config);
        // The names are set during initialize. They must agree between the match state and the
        // controller's sideName, since both are used to name a side.
        h.initialize();
        EXPECT_EQ(h.game().player1->name, c.player1);
        EXPECT_EQ(h.game().player2->name, c.player2);
        EXPECT_EQ(h.c().sideName(Player::player1), c.player1);
        EXPECT_EQ(h.c().sideName(Player::player2), c.player2);
        // A spectator's log names sides, a player's speaks to the player.
        const bool watched = !c.config.player1Human() && !c.config.player2Human();
        EXPECT_EQ(h.c().selectionForTesting().actionLog.localPlayer,
                  watched ? std::nullopt : std::optional<Player>(h.c().selection().humanPlayer));
    }
}

TEST(UnifiedGameControllerTest, PhaseWaitsFollowTheModeSpeedAndEndEarly) {
    // The mode runs at speed 2.0, and the waits below are those of that speed: 1000 ms for a phase
    // banner and 750 ms for the shift.
    ControllerHarness h(GameModeConfig::aiVsAi(nullptr, nullptr, 2.0));
    h.initialize();
    h.start(h.c().showPhaseAnnouncement(GamePhase::mainPhase));
    EXPECT_EQ(h.c().course().announcedPhase, GamePhase::mainPhase);
    // The same phase again returns at once, without a second banner.
    h.start(h.c().showPhaseAnnouncement(GamePhase::mainPhase));
    // Stopping one millisecond short and then adding it pins the exact end of the wait. A single
    // larger step would also accept a shorter one.
    h.advance(999ms);
    EXPECT_EQ(h.c().course().announcedPhase, GamePhase::mainPhase);
    h.advance(1ms);
    EXPECT_EQ(h.c().course().announcedPhase, std::nullopt);

    h.start(h.c().showVeyraShift(false));
    // An optional bool: false is a shift being shown and nullopt is no shift at all, so the value
    // is compared rather than tested for truth.
    EXPECT_EQ(h.c().course().announcedShift, false);
    h.advance(749ms);
    EXPECT_EQ(h.c().course().announcedShift, false);
    h.advance(1ms);
    EXPECT_EQ(h.c().course().announcedShift, std::nullopt);

    h.start(h.c().showPhaseAnnouncement(GamePhase::battlePhase));
    h.advance(300ms);
    // Ends the banner after 300 ms. The test adds no more time, so the wait must be woken by this
    // call and not by its timer.
    h.c().onAnnouncementComplete();
    h.settle();
    EXPECT_EQ(h.c().course().announcedPhase, std::nullopt);
}

TEST(UnifiedGameControllerTest, PreBattleIntroStartsAfterInitializeAndEndsOnItsOwn) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    EXPECT_TRUE(h.c().showingPreBattleIntro());
    // The intro lasts 6800 ms in total and closes without any call from the screen.
    h.advance(6799ms);
    EXPECT_TRUE(h.c().showingPreBattleIntro());
    h.advance(1ms);
    EXPECT_FALSE(h.c().showingPreBattleIntro());

    ControllerHarness early(humanOnPlayer1());
    early.initialize();
    early.advance(1000ms);
    // Closing it by hand after one second must have the same result as letting it run out.
    early.c().onPreBattleIntroComplete();
    early.settle();
    EXPECT_FALSE(early.c().showingPreBattleIntro());
    // Modes without the intro never show it.
    ControllerHarness none(GameModeConfig::aiVsAi(nullptr, nullptr, 1.0));
    none.initialize();
    EXPECT_FALSE(none.c().showingPreBattleIntro());
}

TEST(UnifiedGameControllerTest, OnlyTheOtherSidesDrawsAreShown) {
    ControllerHarness h(GameModeConfig::aiVsAi(nullptr, nullptr, 1.0));
    h.initialize();
    // Two AI sides: the screen's side is player 2, so only player 1's draws show.
    DrawVfxInfo info;
    h.start(h.c().showDrawNotification(info, Player::player2));
    EXPECT_EQ(h.c().course().drawNotification, std::nullopt);
    h.start(h.c().showDrawNotification(info, Player::player1));
    EXPECT_EQ(h.c().course().drawNotificationPlayerName, "AI Alpha");
    // At speed 1.0 the notice stays for 2100 ms. The name shown with it is that of the side that
    // drew.
    h.advance(2099ms);
    EXPECT_TRUE(h.c().course().drawNotification.has_value());
    h.advance(1ms);
    EXPECT_EQ(h.c().course().drawNotification, std::nullopt);
}

TEST(UnifiedGameControllerTest, PauseHoldsTheAIMainPhase) {
    ControllerHarness h(GameModeConfig::aiVsAi(nullptr, nullptr, 1.0));
    h.initialize();
    // Paused before the AI phase starts, so the phase has to wait at its very beginning. The
    // current player is set by hand because the match is still in its mulligan.
    h.c().togglePause();
    h.game().currentPlayer = Player::player2;
    h.start(h.c().processAIMainPhase());
    h.advance(1000ms);
    ASSERT_NE(h.c().player2AI(), nullptr);
    EXPECT_FALSE(h.c().player2AI()->isProcessing());
    h.c().togglePause();
    // The pause is looked at in steps of 100 ms. After 1000 ms of pause the next look falls at
    // 1100 ms, so the AI is still idle 99 ms after the pause ends.
    h.advance(99ms);
    EXPECT_FALSE(h.c().player2AI()->isProcessing());
    h.advance(1ms);
    // The AI may finish its whole turn within this step. It is then no longer processing but its
    // turn is counted, so either sign proves that it started.
    EXPECT_TRUE(h.c().player2AI()->isProcessing() || h.c().course().turnsPlayed == 1);
    // A minute is ample for the turn to end, and the count must still be one.
    h.advance(60000ms);
    EXPECT_EQ(h.c().course().turnsPlayed, 1);
}

// The game-over pages show the turns played, counted at player 2's main
// phases. A person on player 2 ends theirs by END TURN, and each counts; it
// used to stay 0 however long they played.
TEST(UnifiedGameControllerTest, APersonOnPlayer2CountsTheTurnsTheyEnd) {
    ControllerHarness h(GameModeConfig::debugGameplay(nullptr, false));
    h.initialize();
    h.c().endMulliganPhase();
    // A tap is a task, so it is settled before the test goes on. The castle cells are asked for
    // after the champion has been placed.
    auto tap = [&](Position cell) {
        h.start(h.c().onCellTap(cell, nullptr));
        h.settle();
    };
    tap(h.c().gameManagerForTesting().getValidChampionPositions().front());
    tap(h.c().gameManagerForTesting().getValidCastlePositions().front());
    // With both leaders down the turn loop starts on its own, without a call to
    // startTurnProcessing.
    ASSERT_TRUE(h.c().turnProcessingStarted());
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        // Plays a passive person until their main phase: battle turns are answered by waiting and
        // every chance to pass is taken. The 1200 steps of 100 ms bound the search to two minutes
        // of match time, so a stuck loop fails the assertion below instead of hanging.
        for (int i = 0; i < 1200 && h.c().humanWait() != HumanWait::mainPhase; ++i) {
            if (h.c().humanWait() == HumanWait::battleTurn) h.c().onWaitBattleAction();
            if (h.c().canPass()) h.c().pass();
            h.advance(100ms);
        }
        ASSERT_EQ(h.c().humanWait(), HumanWait::mainPhase) << toString(h.game().phase);
        EXPECT_EQ(h.game().currentPlayer, Player::player2);
        EXPECT_EQ(h.c().course().turnsPlayed, turn - 1);
        h.c().endTurn();
        EXPECT_EQ(h.c().course().turnsPlayed, turn);
        h.c().endTurn();  // nothing left to end: no second count
        EXPECT_EQ(h.c().course().turnsPlayed, turn);
        // Lets the loop leave the main-phase wait. Otherwise the next round would find the old
        // wait still set and count the same turn again.
        h.advance(16ms);
        EXPECT_NE(h.c().humanWait(), HumanWait::mainPhase);
    }
}

TEST(UnifiedGameControllerTest, GameOverNamesTheWinnerThatWinnerOfGives) {
    // When both leaders of a kind fall, player 1 counts as beaten, so the win goes to player 2.
    // With nobody fallen the answer is player 1, which makes the result meaningful just once a
    // leader is down.
    const struct {
        const char* name;
        bool p1ChampionDead, p2ChampionDead, p1CastleDead, p2CastleDead;
        const char* winner;
        Player winnerSide;
    } cases[] = {
        {"player 1 champion falls", true, false, false, false, "AI Opponent", Player::player2},
        {"player 2 champion falls", false, true, false, false, "Player", Player::player1},
        {"both champions fall", true, true, false, false, "AI Opponent", Player::player2},
        {"player 1 castle falls", false, false, true, false, "AI Opponent", Player::player2},
        {"player 2 castle falls", false, false, false, true, "Player", Player::player1},
        {"both castles fall", false, false, true, true, "AI Opponent", Player::player2},
        {"nothing fell", false, false, false, false, "Player", Player::player1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHarness h(humanOnPlayer1());
        h.initialize();
        auto& p1 = *h.game().player1;
        auto& p2 = *h.game().player2;
        // The unit gets player 1 as owner and is not put on the board, even when it stands in for
        // player 2. The winner must therefore come from the slot that holds it and from its hit
        // points.
        const auto unit = [](bool dead) {
            auto u = std::make_shared<UnitOnBoard>(makeCard("x"), "x", Player::player1, Position{0, 0});
            u->currentHp = dead ? 0 : 5;
            return u;
        };
        p1.championUnit = unit(c.p1ChampionDead);
        p2.championUnit = unit(c.p2ChampionDead);
        p1.castleUnit = unit(c.p1CastleDead);
        p2.castleUnit = unit(c.p2CastleDead);
        // The rule and the name shown are checked against the same case, so they cannot drift
        // apart.
        EXPECT_EQ(winnerOf(h.game()), c.winnerSide);
        h.c().handleGameOver();
        EXPECT_EQ(h.c().course().winnerName, c.winner);
    }
}

TEST(UnifiedGameControllerTest, GameOverOutsideAnAIStepStillNamesTheWinner) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    auto champion = std::make_shared<UnitOnBoard>(makeCard("x"), "x", Player::player2, Position{1, 7});
    champion->currentHp = 0;
    h.game().player2->championUnit = champion;
    // Sets the end of the match by hand and reports it through the turn manager, with no AI step
    // running. The winner's name must come from that notice alone.
    h.game().phase = GamePhase::gameOver;
    h.c().gameManagerForTesting().turnManager().notifyGameOver();
    EXPECT_EQ(h.c().course().winnerName, "Player");
}

TEST(UnifiedGameControllerTest, TurnCommandsKeepTheirGuards) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    // While a banner is up the mulligan commands are ignored: the phase stays and the one mulligan
    // is not used up. Once the banner is closed the same command goes through.
    h.start(h.c().showPhaseAnnouncement(GamePhase::mainPhase));
    h.c().doMulligan();
    h.c().endMulliganPhase();
    EXPECT_EQ(h.game().phase, GamePhase::mulligan);
    EXPECT_FALSE(h.game().player1->hasUsedMulligan);
    h.c().onAnnouncementComplete();
    h.settle();

    h.c().endMulliganPhase();
    EXPECT_EQ(h.game().phase, GamePhase::setup);
    // Outside the mulligan phase: nothing, not even a notification.
    const int before = h.notifications;
    h.c().endMulliganPhase();
    EXPECT_EQ(h.notifications, before);
}

TEST(UnifiedGameControllerTest, MulliganRedrawsTheHumanSide) {
    ControllerHarness h(GameModeConfig::debugGameplay(nullptr, false));
    h.initialize();
    auto& p1 = *h.game().player1;
    auto& p2 = *h.game().player2;
    // The person plays player 2 here, so the cost must be taken from that side. With no Flow the
    // mulligan is refused and the phase stays open.
    p2.flow = 0;
    h.c().doMulligan();
    EXPECT_EQ(h.errors, std::vector<std::string>{"Not enough Flow (need 1)"});
    EXPECT_EQ(h.game().phase, GamePhase::mulligan);

    p2.flow = 2;
    // Remembered to show that the other side pays nothing. Player 2 goes from 2 to 1, and the
    // match moves on to set-up without a separate command.
    const std::int64_t p1Flow = p1.flow;
    h.c().doMulligan();
    EXPECT_TRUE(p2.hasUsedMulligan);
    EXPECT_EQ(p2.flow, 1);
    EXPECT_EQ(p1.flow, p1Flow);
    EXPECT_EQ(h.game().phase, GamePhase::setup);

    // Puts the phase back by hand. Otherwise the phase guard would answer first and the check for
    // a used mulligan would not be reached.
    h.game().phase = GamePhase::mulligan;
    h.c().doMulligan();
    EXPECT_EQ(h.errors.back(), "Already used mulligan");
}

TEST(UnifiedGameControllerTest, DebugAids) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    auto& p1 = *h.game().player1;
    // Flow starts at its cap, so the step to 4 shows that this aid ignores the cap.
    p1.maxFlow = 3;
    p1.flow = 3;
    h.c().debugAddFlow();
    EXPECT_EQ(p1.flow, 4);
    EXPECT_TRUE(h.capture.contains("[Debug] Added 1 flow. Current: 4"));

    const auto handSize = p1.hand.size();
    h.c().debugDrawCard();
    EXPECT_EQ(p1.hand.size(), handSize + 1);
    // The drawn card is added at the end of the hand, which is why the last card names the one in
    // the log.
    EXPECT_TRUE(h.capture.contains("[Debug] Drew card: " + p1.hand.back()->name));
    // With the deck emptied the draw is reported as an error and the hand keeps its size.
    p1.deck.clear();
    h.c().debugDrawCard();
    EXPECT_EQ(h.errors, std::vector<std::string>{"Deck is empty!"});
    EXPECT_EQ(p1.hand.size(), handSize + 1);
}

TEST(UnifiedGameControllerTest, StartTurnProcessingRunsOnce) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    h.c().startTurnProcessing();
    EXPECT_TRUE(h.c().turnProcessingStarted());
    h.c().startTurnProcessing();
    EXPECT_TRUE(h.c().turnProcessingStarted());
}

TEST(UnifiedGameControllerTest, LoopLinesOnlyKeepTheActionLogTurn) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    h.game().turnNumber = 5;
    // Drops the lines of the set-up, so the last check sees just what the turn manager's line
    // causes.
    h.capture.clear();
    // The loop's line serves as a signal: the action log takes over the current turn number, and
    // the text itself is not passed on to the log.
    h.c().gameManagerForTesting().turnManager().onLog("=== Draw Phase ===");
    EXPECT_EQ(h.c().selectionForTesting().actionLog.turnNumber, 5);
    EXPECT_FALSE(h.capture.containsSubstring("Draw Phase"));
}

TEST(UnifiedGameControllerTest, HumanActivationResolvesAfterItsDisplayTime) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    // This multiplier scales the duration, so 0.5 shortens the usual 3000 ms of display to 1500
    // ms. The speed of a mode works the other way round, where a higher value means shorter waits.
    AnimationConfig::instance().setSpeedMultiplier(0.5);
    CardActivation activation;
    // The first card of the hand, which is why the controller is expected to select index 0.
    activation.card = h.game().player1->hand.front();
    activation.player = Player::player1;
    h.c().handleActivationStarted(activation);
    EXPECT_TRUE(h.c().course().isActivationShowing);
    EXPECT_EQ(h.c().selection().selectedHandIndex, 0);
    h.advance(1499ms);
    EXPECT_TRUE(h.c().course().isActivationShowing);
    h.advance(1ms);
    EXPECT_FALSE(h.c().course().isActivationShowing);
    // The configuration is shared by the whole process, so it is put back for the tests that
    // follow.
    AnimationConfig::instance().setSpeedMultiplier(1.0);

    // An AI's play is shown as a viewed card and resolved by the AI.
    CardActivation ai;
    ai.card = makeCard("Bolt", "spell");
    ai.player = Player::player2;
    h.c().handleActivationStarted(ai);
    EXPECT_EQ(h.c().selection().viewingCard, ai.card);
    EXPECT_EQ(h.c().selection().viewingCardOwner, "AI Opponent");
    // Well past the 3000 ms of a person's play. The display is still there because no timer
    // resolves an AI's activation.
    h.advance(5000ms);
    EXPECT_TRUE(h.c().course().isActivationShowing);
}

TEST(UnifiedGameControllerTest, TheNextActivationsDisplaySurvivesTheResolution) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    auto& queue = h.c().gameManagerForTesting().activationManager();
    const CardPtr first = h.game().player1->hand.at(0);
    const CardPtr second = makeCard("Second");
    // The first activation is shown at once, and the second has to wait in the queue until the
    // first is resolved.
    queue.startActivation(Player::player1, first, std::nullopt, nullptr, std::nullopt, CardActivationType::summon);
    queue.startActivation(Player::player1, second, std::nullopt, nullptr, std::nullopt, CardActivationType::summon);
    ASSERT_TRUE(h.c().course().activeActivation.has_value());
    EXPECT_EQ(h.c().course().activeActivation->card, first);
    h.advance(1000ms);
    // Resolved by hand after 1000 ms, while 2000 ms of the first display are still to run.
    h.c().resolveActivation();
    // The second play reported itself during the resolution and stays shown,
    // with its own full display time.
    EXPECT_TRUE(h.c().course().isActivationShowing);
    ASSERT_TRUE(h.c().course().activeActivation.has_value());
    EXPECT_EQ(h.c().course().activeActivation->card, second);
    EXPECT_EQ(h.c().pendingPlacementCard(), first);
    // A timer left over from the first card would have closed the display after 2000 ms. Still
    // showing at 2500 ms means that it was dropped, and the last 500 ms complete the second card's
    // own 3000 ms.
    h.advance(2500ms);
    EXPECT_TRUE(h.c().course().isActivationShowing);
    h.advance(500ms);
    EXPECT_FALSE(h.c().course().isActivationShowing);
    // Neither card has been placed yet, so both wait in the order in which they were resolved.
    ASSERT_EQ(h.c().pendingPlacements().size(), 2u);
    EXPECT_EQ(h.c().pendingPlacements()[1].card, second);
}

TEST(UnifiedGameControllerTest, ResolvedUnitCardsWaitInOrderWithTheirOwners) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    CardActivation first, second, spell, enemy;
    first.card = makeCard("First");
    second.card = makeCard("Second");
    spell.card = makeCard("Spark", "spell");
    enemy.card = makeCard("Enemy");
    enemy.player = Player::player2;
    // The spell and the enemy unit are mixed in between the two units. A spell needs no cell and
    // the enemy's card is not the person's to place, so neither may enter the queue or disturb its
    // order.
    for (const auto* a : {&first, &spell, &enemy, &second}) h.c().handleActivationResolved(*a);
    ASSERT_EQ(h.c().pendingPlacements().size(), 2u);
    EXPECT_EQ(h.c().pendingPlacementCard(), first.card);
    EXPECT_EQ(h.c().pendingPlacements()[1].card, second.card);
    EXPECT_EQ(h.c().pendingPlacements()[1].player, Player::player1);
}

TEST(UnifiedGameControllerTest, RefusedMoveOfTheHumanBattleUnitKeepsItCurrent) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    auto knight = std::make_shared<UnitOnBoard>(makeCard("Knight"), "knight", Player::player1, Position{10, 7});
    // The board is keyed by position, so the key has to match the position stored in the unit.
    h.game().units.insert_or_assign(knight->position, knight);
    h.c().handleBattlePhaseUnitTurn(knight);
    EXPECT_EQ(h.c().selection().selectedUnit(), knight);
    // The target is the cell the knight already stands on, which gives no path. The refusal is
    // reported, but the unit stays current and selected so the person can choose another cell.
    h.start(moveAndRecord(&h.c(), knight, Position{10, 7}));
    h.settle();
    EXPECT_EQ(h.errors, std::vector<std::string>{"No valid path to target"});
    EXPECT_EQ(h.c().currentBattleUnit(), knight);
    EXPECT_EQ(h.c().selection().currentBattleUnit, knight);
    EXPECT_EQ(h.c().selection().selectedUnit(), knight);
}

TEST(UnifiedGameControllerTest, RefusedAIMoveReportsAndCompletesWithNone) {
    ControllerHarness h(GameModeConfig::aiVsAi(nullptr, nullptr, 1.0));
    h.initialize();
    auto scout = std::make_shared<UnitOnBoard>(makeCard("Scout"), "scout", Player::player1, Position{3, 3});
    h.game().units.insert_or_assign(scout->position, scout);
    // Two layers: the outer one tells whether the move task has completed at all, the inner one is
    // its result, which is empty for a refused move.
    std::optional<std::optional<std::string>> result;
    h.start(moveAndRecord(&h.c(), scout, Position{3, 3}, &result));
    h.settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_EQ(h.errors, std::vector<std::string>{"No valid path to target"});
    // No completer may be left behind, or a later step could wait for a move that is not under
    // way.
    EXPECT_EQ(h.c().movementCompleter(), nullptr);
}

TEST(UnifiedGameControllerTest, DisposeStopsWaitsAndNotifiesNothingMore) {
    ControllerHarness h(humanOnPlayer1());
    h.initialize();
    // Leaves a banner, an AI phase and a pause open at once, so dispose has several waits to stop.
    h.start(h.c().showPhaseAnnouncement(GamePhase::mainPhase));
    h.start(h.c().processAIMainPhase());
    h.c().togglePause();
    h.c().dispose();
    // Read after dispose, so the commands and the ten seconds that follow must add nothing to it.
    const int before = h.notifications;
    h.c().togglePause();
    h.c().endTurn();
    h.c().debugAddFlow();
    h.advance(10000ms);
    EXPECT_EQ(h.notifications, before);
    EXPECT_TRUE(h.c().isDisposed());
    // Destroys the controller and lets the clock run on, so a wait that still refers to it would
    // be resumed here.
    h.controller.reset();
    h.advance(10000ms);
}

}  // namespace
}  // namespace veyra
