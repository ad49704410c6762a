/*
 * Drives story battles through the story page: a test writes a small episode, opens it, and steps
 * time in frames until the state it wants is there. Input goes through buttons, board squares and
 * hand cards, with direct writes to the game state or calls to the controller where a test needs a
 * certain position. Outcomes are read from the page's widgets, its printed lines and the dialogue
 * after the battle. Tests that open the page in a loop pop it after each round, and waits on a
 * state are bounded, so a state that never comes fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>

#include "story_screen_fixture.h"
#include "ui/match_screen/board/board_cells.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/side_panel/tribute_selection_panel.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/match_screen/body/body_look.h"
#include "ui/screens/story/character_layer.h"
#include "ui/screens/story/character_look.h"

namespace veyra::storyscreen {
namespace {

// One battle scene with the given config and battle beats (JSON), then a
// closing scene.
std::string battleEpisode(const std::string& id, const std::string& config, const std::string& battleBeats = "[]") {
    // Both JSON arguments are pasted in as they are, so they must be valid JSON values. An empty
    // `config` leaves the "battleConfig" key out altogether, which is how a battle without
    // configuration is made.
    std::string scene = R"({"id": "arena", "type": "battle")";
    if (!config.empty()) scene += R"(, "battleConfig": )" + config;
    scene += R"(, "battleBeats": )" + battleBeats + R"(,
      "postBattleBeats": {"victory": [{"type": "narrator", "text": "Victory beat."}],
                          "defeat": [{"type": "narrator", "text": "Defeat beat."}]}})";
    return R"({"id": ")" + id + R"(", "title": "Arena", "scenes": [)" + scene +
           R"(, {"id": "close", "type": "dialogue", "beats": [{"type": "narrator", "text": "Closing."}]}]})";
}

// A battle beat on any turn start that runs one story action.
std::string onTurnStart(const std::string& action, const std::string& params = "{}") {
    // `action` is put between quotes here and must come without them, while `params` is pasted raw
    // and must be a JSON object. The trigger names no player, so a turn start of either side can
    // set it off.
    return R"([{"id": "scripted", "trigger": {"type": "turnStart"},
               "beats": [{"type": "action", "action": ")" +
           action + R"(", "actionParams": )" + params + "}]}]";
}

class StoryBattleScreenTest : public StoryScreenTest {
protected:
    // The page on a new episode (the loader keeps what it read by id).
    void openArena(const std::string& config, const std::string& battleBeats = "[]") {
        // The counter goes up before use, so two openings in one test read "ep_arena_1" and
        // "ep_arena_2". With one id for both, the second opening would get the first one's config.
        const std::string id = "ep_arena_" + std::to_string(++episodes_);
        writeEpisode(id, battleEpisode(id, config, battleBeats));
        open(id);
    }
    // The page on its battle, past the match's intro.
    void openBattle(const std::string& config, const std::string& battleBeats = "[]") {
        openArena(config, battleBeats);
        // A failed assertion leaves only this helper: the intro is not passed, but the calling
        // test runs on.
        ASSERT_EQ(viewName(), "battleView");
        passIntro();
    }
    // Counts the printed lines instead of asking whether there is one, so a result handed on twice
    // shows as 2. A test that fights several battles on one console clears it before each.
    int resultsHandedOn() const {
        const auto lines = pageLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("Battle complete: victory=");
        }));
    }
    // What the story played after the battle.
    std::string afterBattle() {
        // The story moves on only after the wind-down, so a result's beat can be read no earlier
        // than this.
        advance(StoryGameplayScreen::kBattleWindDown);
        return shownDialogue();
    }
    // Calls the two turn-start hooks directly, the general one first, in place of playing the
    // match up to that turn. Calling this twice for one side stands for two of its turns.
    void turnStarts(Player side) {
        page->gameController()->gameManagerForTesting().turnManager().onTurnStart(side);
        page->gameController()->gameManagerForTesting().turnManager().onPlayerTurnStart(side);
        settle();
    }

    // Plays the battle as its player would until their first main phase is
    // open: keeps the hand and takes the first square each set-up step offers.
    bool reachPlayersMainPhase() {
        // Up to 4000 frames of 16 ms, 64 seconds of pacer time. The main phase alone is not enough
        // to stop on: the turn manager must be waiting for its end and no phase may still be
        // announced, or input could come too early.
        for (int frame = 0; frame < 4000; ++frame) {
            UnifiedGameController* match = page->gameController();
            GameState* state = match ? match->gameManagerForTesting().gameState().get() : nullptr;
            if (state && state->phase == GamePhase::mainPhase && state->currentPlayer == Player::player1 &&
                match->gameManagerForTesting().turnManager().waitingForMainPhaseEnd() && !match->course().announcedPhase)
                return true;
            // The button is found by its text, and hidden buttons with the same text are passed
            // over.
            if (state && match->gameManagerForTesting().isInMulliganPhase()) {
                for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text() == "KEEP HAND") ScreenFixture::click(button);
            } else if (state && state->phase == GamePhase::setup && page->battleBody()) {
                GameBoardWidget* board = page->battleBody()->board();
                // At most one square is tapped per frame, since a tap can change the lit squares;
                // the flag ends both loops.
                bool tapped = false;
                for (std::int64_t r = 0; r < 15 && !tapped; ++r)
                    for (std::int64_t c = 0; c < 15 && !tapped; ++c)
                        if (board->cellAtPosition({r, c}).highlight == CellHighlight::placement) {
                            ScreenFixture::clickCell(board, {r, c});
                            tapped = true;
                        }
            }
            pacer.advance(std::chrono::milliseconds(16));
            settle();
        }
        // Reached only when the frames run out, so callers assert on the answer before they go on.
        return false;
    }
    // Puts one of the player's units of `cardName` on the first free plain
    // cell of row `row`.
    UnitPtr placePlayersUnit(const std::string& cardName, std::int64_t row) {
        // The name has to be one the fixture catalogue holds, as nothing else fills `card`. The
        // catalogue is built anew here, so the card need not be the object dealt in the match.
        const CardCatalogue cards = fixturecards::fixtureCatalogue();
        CardPtr card;
        for (const CardPtr& candidate : cards.all())
            if (candidate->name == cardName) card = candidate;
        // Columns are tried from 0 upwards, passing over taken cells and tiles other than grass; a
        // cell with no tile entry counts as plain. Two calls on row 10 therefore give two
        // different cells, the second to the right of the first.
        for (std::int64_t c = 0; c < 15; ++c) {
            const Position cell(row, c);
            if (game().units.contains(cell)) continue;
            const auto tile = game().tiles.find(cell);
            if (tile != game().tiles.end() && tile->second.type != TileType::grass) continue;
            // The id is made from the column alone: column 4 gives "tribute_4". Ids stay apart
            // because the tests here place their units on a single row.
            auto unit = std::make_shared<UnitOnBoard>(card, "tribute_" + std::to_string(c), Player::player1, cell,
                                                      UnitOptions{});
            // The game may still refuse the cell; the next column is then tried, and a row with no
            // place left ends in null.
            if (game().placeUnit(unit, cell)) return unit;
        }
        return nullptr;
    }

    int episodes_ = 0;
    // Read each time the page asks for its cards. While true the pool is empty and a battle's
    // set-up fails; a test must set it before opening the page and clear it before a retry.
    bool failPool = false;
    CardCatalogue cardPool() override { return failPool ? CardCatalogue() : StoryScreenTest::cardPool(); }
};

// Flow is overwritten between turn starts, so a value that comes back can only have been set
// again, and one that stays shows that nothing was applied.
TEST_F(StoryBattleScreenTest, FlowsAreAppliedAtSetUpAndOnceMoreOnEachSidesFirstTurn) {
    openBattle(R"({"opponent": "eris", "playerFlow": 5, "opponentFlow": 2})");
    EXPECT_TRUE(printed("Applied battle config: playerFlow=5, opponentFlow=2"));
    PlayerState& player = game().playerState(Player::player1);
    PlayerState& opponent = game().playerState(Player::player2);
    EXPECT_EQ(player.flow, 5);
    // The cap is only bounded from below, because it may already be higher than the configured
    // flow.
    EXPECT_GE(player.maxFlow, 5);
    EXPECT_EQ(opponent.flow, 2);

    // A cap above the configured flow stays; the flow is set again once.
    player.flow = 1;
    player.maxFlow = 8;
    turnStarts(Player::player1);
    EXPECT_EQ(player.flow, 5);
    EXPECT_EQ(player.maxFlow, 8);
    EXPECT_TRUE(printed("Re-applied player flow: 5"));
    // The second turn start finds the re-application used up: flow stays at the 1 written here and
    // does not return to 5.
    player.flow = 1;
    turnStarts(Player::player1);
    EXPECT_EQ(player.flow, 1);

    opponent.flow = 0;
    // The opposite case to the player's: the cap of 1 lies below the configured 2, so it has to
    // rise along with the flow.
    opponent.maxFlow = 1;
    turnStarts(Player::player2);
    EXPECT_EQ(opponent.flow, 2);
    EXPECT_EQ(opponent.maxFlow, 2);
    EXPECT_TRUE(printed("Re-applied opponent flow: 2"));
    // As for the player, a second turn start leaves the written 0 alone, so each side keeps its
    // own count of the one re-application.
    opponent.flow = 0;
    turnStarts(Player::player2);
    EXPECT_EQ(opponent.flow, 0);
}

TEST_F(StoryBattleScreenTest, AbsentFlowsPrintAsNullAndChangeNothing) {
    openBattle(R"({"opponent": "eris"})");
    EXPECT_TRUE(printed("Applied battle config: playerFlow=null, opponentFlow=null"));
    // A value of 3 written by hand would be lost if an absent flow were taken for 0 or for a
    // default.
    game().playerState(Player::player1).flow = 3;
    turnStarts(Player::player1);
    EXPECT_EQ(game().playerState(Player::player1).flow, 3);
}

TEST_F(StoryBattleScreenTest, ScriptedWinAndLoseDecideTheBattleThroughTheForcedOutcome) {
    for (const auto& [action, victory] : std::vector<std::pair<std::string, bool>>{{"win_battle", true},
                                                                                    {"lose_battle", false}}) {
        SCOPED_TRACE(action);
        // Without this the second round would also count the first battle's result line and find
        // 2.
        console.clear();
        openBattle(R"({"opponent": "eris"})", onTurnStart(action));
        // The script hangs on a turn start, so nothing is decided until this call. The outcome
        // must then be on the bridge, and the result handed on exactly once.
        turnStarts(Player::player1);
        EXPECT_EQ(page->bridge()->forcedOutcome(), victory);
        EXPECT_EQ(resultsHandedOn(), 1);
        EXPECT_TRUE(printed(std::string("Battle complete: victory=") + (victory ? "true" : "false")));
        EXPECT_EQ(afterBattle(), victory ? "Victory beat." : "Defeat beat.");
        // The page still shows the beat after the battle; popping it gives the next round a new
        // page and match.
        navigator->pop();
        settle();
    }
}

// The pairs name the side whose champion falls and whether that is a victory for the person, who
// plays player 1: player 2 falling wins, player 1 falling loses.
TEST_F(StoryBattleScreenTest, AFallenChampionDecidesTheBattle) {
    for (const auto& [loser, victory] :
         std::vector<std::pair<Player, bool>>{{Player::player2, true}, {Player::player1, false}}) {
        SCOPED_TRACE(static_cast<int>(loser));
        console.clear();
        openBattle(R"({"opponent": "eris"})");
        endMatchBy(loser);
        EXPECT_EQ(resultsHandedOn(), 1);
        EXPECT_EQ(afterBattle(), victory ? "Victory beat." : "Defeat beat.");
        navigator->pop();
        settle();
    }
}

// The two endings contradict each other on purpose: the button says victory, while player 1's
// fallen champion alone would mean defeat. One result and the victory beat show that the first
// decision stands.
TEST_F(StoryBattleScreenTest, WinPressedBeforeGameOverHandsOnOneResult) {
    openBattle(R"({"opponent": "eris"})");
    click(inView("debugWinButton"));
    endMatchBy(Player::player1);
    EXPECT_EQ(resultsHandedOn(), 1);
    EXPECT_EQ(afterBattle(), "Victory beat.");
}

TEST_F(StoryBattleScreenTest, DebugControlsShowOnlyInDebugBuilds) {
    for (const auto& [mode, shown] : std::vector<std::pair<AppMode, bool>>{
             {AppMode::debug, true}, {AppMode::demo, false}, {AppMode::release, false}}) {
        SCOPED_TRACE(appModeText(mode));
        // The mode is set before the page is opened and lasts for this round, so the panel is
        // built and shown under it. The exit button is checked too, since it must not go with the
        // debug controls.
        AppModeScope scope(mode);
        openBattle(R"({"opponent": "eris"})");
        EXPECT_EQ(inView("debugWinButton")->isVisible(), shown);
        EXPECT_EQ(inView("debugLoseButton")->isVisible(), shown);
        EXPECT_EQ(inView("debugControlsCaption")->isVisible(), shown);
        EXPECT_TRUE(inView("exitStoryButton")->isVisible());
        navigator->pop();
        settle();
    }
}

// END TURN stands only while it can end something: the person's main phase
// as the match waits on it. It used to stand (and act on nothing) through
// the mulligan and the set-up.
TEST_F(StoryBattleScreenTest, EndTurnShowsOnlyWhileThePersonsMainPhaseWaits) {
    openBattle(R"({"opponent": "eris"})");
    auto* endTurn = inView<PaintedButton>("endTurnButton");
    ASSERT_NE(endTurn, nullptr);
    EXPECT_EQ(endTurn->text(), "END TURN");
    // The match is still in the mulligan although the current player is already player 1, so the
    // button's visibility cannot follow from whose turn it is alone.
    ASSERT_EQ(game().phase, GamePhase::mulligan);
    ASSERT_EQ(game().currentPlayer, Player::player1);
    EXPECT_FALSE(endTurn->isVisible());
}

TEST_F(StoryBattleScreenTest, EndTurnEndsTheMainPhaseAndGoesAwayUntilTheNextOne) {
    // With the set-up skipped, passing time is enough to reach the main phase; no hand has to be
    // kept and no square tapped.
    openBattle(R"({"opponent": "eris", "skipSetup": true})");
    auto* endTurn = inView<PaintedButton>("endTurnButton");
    ASSERT_NE(endTurn, nullptr);
    UnifiedGameController& match = *page->gameController();
    // The button is checked on each frame on the way, so one that flashes up for a moment is
    // caught too. The loop gives up after 2000 frames, and the assertion after it reports that.
    for (int frame = 0; frame < 2000 && match.humanWait() != HumanWait::mainPhase; ++frame) {
        EXPECT_FALSE(endTurn->isVisible()) << "frame " << frame << ", phase " << toString(game().phase);
        advance(std::chrono::milliseconds(16));
    }
    ASSERT_EQ(match.humanWait(), HumanWait::mainPhase);
    EXPECT_TRUE(endTurn->isVisible());
    EXPECT_TRUE(endTurn->isEnabled());

    click(endTurn);
    settle();
    // Checked right after the click has settled, with no frame advanced: the wait and the button
    // must go together, or a second press could reach a phase that is over.
    EXPECT_NE(match.humanWait(), HumanWait::mainPhase);
    EXPECT_FALSE(endTurn->isVisible());
    // Over the next 4.8 seconds the button is held to the rule and not to a fixed value, so it may
    // come back if the match reaches the person's next main phase.
    for (int frame = 0; frame < 300; ++frame) {
        EXPECT_EQ(endTurn->isVisible(), match.humanWait() == HumanWait::mainPhase) << "frame " << frame;
        advance(std::chrono::milliseconds(16));
    }

    // A disposed match waits on nobody. The refresh makes the page look again, as no further
    // change from the match is relied on to hide the button.
    match.dispose();
    page->refresh();
    EXPECT_FALSE(endTurn->isVisible());
}

// MOVE closes the acting unit's menu and leaves the unit selected; a tap on
// the unit itself opens the menu again, as in every host of the match.
TEST_F(StoryBattleScreenTest, ATapOnTheActingUnitAfterMoveOpensItsMenuAgain) {
    openBattle(R"({"opponent": "eris", "skipSetup": true})");
    auto* endTurn = inView<PaintedButton>("endTurnButton");
    ASSERT_NE(endTurn, nullptr);
    UnifiedGameController& match = *page->gameController();
    // The current unit is checked for null before its owner is read. The announcement must be gone
    // as well, since the menu is looked for straight after this.
    const auto personsBattleTurn = [&] {
        return match.humanWait() == HumanWait::battleTurn && match.currentBattleUnit() &&
               match.currentBattleUnit()->owner == Player::player1 && !match.course().announcedPhase;
    };
    // The person's side starts without a unit that takes battle turns.
    for (int frame = 0; frame < 2000 && match.humanWait() != HumanWait::mainPhase; ++frame)
        advance(std::chrono::milliseconds(16));
    ASSERT_EQ(match.humanWait(), HumanWait::mainPhase);
    // Placed while the main phase still waits, so the unit is on the board before the battle phase
    // begins.
    ASSERT_NE(placePlayersUnit("Swordsman", 10), nullptr);
    // END TURN is pressed whenever it stands, so a main phase that comes round again does not
    // stall the wait. The limit of 6000 frames is 96 seconds.
    for (int frame = 0; frame < 6000 && !personsBattleTurn(); ++frame) {
        if (match.humanWait() == HumanWait::mainPhase && endTurn->isVisible()) click(endTurn);
        advance(std::chrono::milliseconds(16));
    }
    ASSERT_TRUE(personsBattleTurn()) << "phase " << toString(game().phase);
    const UnitPtr acting = match.currentBattleUnit();
    // Looked up afresh on each call, because the menu comes and goes and an old pointer might not
    // outlive it. Matching by prefix allows a label to carry more text after the word.
    const auto shown = [&](const QString& prefix) -> QAbstractButton* {
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().startsWith(prefix)) return button;
        return nullptr;
    };
    // MOVE and WAIT must stand together to count as the unit's menu. The menu gets up to 60
    // frames, just under a second, to appear.
    const auto menuShownWithin = [&](int frames) {
        for (int frame = 0; frame < frames && !(shown("MOVE") && shown("WAIT")); ++frame)
            advance(std::chrono::milliseconds(16));
        return shown("MOVE") != nullptr && shown("WAIT") != nullptr;
    };
    ASSERT_TRUE(menuShownWithin(60)) << "the battle turn's menu";
    ASSERT_TRUE(shown("MOVE")->isEnabled()) << acting->card->name << " cannot move";
    click(shown("MOVE"));
    // After one frame WAIT has to be gone, which tells that the whole menu closed, while
    // `showMoves` tells that the unit's moves are still on offer.
    advance(std::chrono::milliseconds(16));
    ASSERT_EQ(shown("WAIT"), nullptr);
    EXPECT_TRUE(match.selection().showMoves);

    // The tap goes to the square the unit stands on. It must leave the choice of a move and bring
    // the menu back without spending the turn, so the acting unit is compared again below.
    ScreenFixture::clickCell(page->battleBody()->board(), acting->position);
    EXPECT_TRUE(menuShownWithin(60)) << "the menu after the tap";
    EXPECT_FALSE(match.selection().showMoves);
    EXPECT_EQ(match.currentBattleUnit(), acting);
    EXPECT_NE(page->battleBody()->layerWidget(BodyLayer::selectionPopup), nullptr);
}

TEST_F(StoryBattleScreenTest, TheMatchsRefusalsShowInTheRedNoticeForFourSeconds) {
    openBattle(R"({"opponent": "eris"})");
    // The signal is emitted from outside in place of a refused action, so the test needs no
    // illegal move and controls the text.
    Q_EMIT page->gameController()->error("Not your turn");
    auto* notice = page->findChild<TransientNotice*>("transientNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "Not your turn");
    EXPECT_EQ(notice->fill(), palette::red);
    // The two steps bracket the four seconds: at 3900 ms the notice still stands, at 4100 ms it is
    // gone.
    advance(std::chrono::milliseconds(3900));
    EXPECT_TRUE(notice->isVisible());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(StoryBattleScreenTest, ABattleWithoutConfigurationShowsTheBattleErrorAndHandsOnNoResult) {
    // `openArena` is used here because `openBattle` asserts the battle view, which does not come
    // up without a configuration.
    openArena("");
    ASSERT_EQ(viewName(), "battleErrorView");
    EXPECT_TRUE(printed("ERROR: Battle scene has no battleConfig"));
    EXPECT_EQ(inView<PlainLabel>("battleErrorText")->text(), "Battle could not start: Battle scene has no battleConfig");
    EXPECT_EQ(resultsHandedOn(), 0);
    EXPECT_EQ(page->gameController(), nullptr);
    // The story has to stay on the battle scene: an error counts neither as a result nor as the
    // end of the episode.
    EXPECT_EQ(page->storyController().playbackState()->currentScene.id, "arena");
    EXPECT_FALSE(page->episodeCompleted());

    // Exit from the error view asks first, through the same dialog name the story's exit uses, and
    // does not leave at once.
    click(inView("battleExitButton"));
    EXPECT_NE(find("exitStoryDialog"), nullptr);
}

TEST_F(StoryBattleScreenTest, AFailedSetUpShowsTheBattleErrorAndRetryStartsTheBattle) {
    // Set before the page opens, because opening it already runs the battle's set-up.
    failPool = true;
    openArena(R"({"opponent": "eris"})");
    ASSERT_EQ(viewName(), "battleErrorView");
    // The wording of the reason is left open; what counts is that it is not empty and that the
    // printed line and the screen carry the same text.
    const std::string reason = page->battleError().value_or("");
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(printed("Error initializing battle: " + reason));
    EXPECT_EQ(inView<PlainLabel>("battleErrorText")->text().toStdString(), "Battle could not start: " + reason);
    EXPECT_EQ(resultsHandedOn(), 0);
    // A failed set-up must leave neither a controller nor a bridge behind, so that the retry
    // starts from nothing.
    EXPECT_EQ(page->gameController(), nullptr);
    EXPECT_EQ(page->bridge(), nullptr);

    // The retry asks for the cards again, so the pool has to be whole before the button is
    // pressed.
    failPool = false;
    click(inView("battleRetryButton"));
    EXPECT_EQ(viewName(), "battleView");
    EXPECT_EQ(page->battleError(), std::nullopt);
    passIntro();
    // The retried battle is played to its end, which shows that it is tied to the story and not
    // merely on the screen.
    click(inView("debugWinButton"));
    EXPECT_EQ(afterBattle(), "Victory beat.");
}

TEST_F(StoryBattleScreenTest, ASpawnedUnitCarriesTheMatchsOwnCard) {
    openBattle(R"({"opponent": "eris"})",
               onTurnStart("spawn_unit", R"({"cardId": "fixture_swordsman", "position": [10, 7], "player": "player"})"));
    // The unit is spawned by the scripted beat, so it is on the board only after this turn start.
    turnStarts(Player::player1);
    const auto found = game().units.find(Position(10, 7));
    ASSERT_NE(found, game().units.end());
    const CardPtr spawned = found->second->card;
    const PlayerState& player = game().playerState(Player::player1);
    // The card may have been drawn already, so deck and hand are searched together.
    std::vector<CardPtr> dealt = player.deck;
    dealt.insert(dealt.end(), player.hand.begin(), player.hand.end());
    const auto same = std::find_if(dealt.begin(), dealt.end(),
                                   [](const CardPtr& card) { return card->id == "fixture_swordsman"; });
    ASSERT_NE(same, dealt.end());
    // The card objects themselves are compared, not their ids: a card of equal content loaded a
    // second time would fail here.
    EXPECT_EQ(spawned, *same);
}

TEST_F(StoryBattleScreenTest, ABattleReachedWhileTheLastWindsDownStartsAfterIt) {
    // Neither scene has beats for after the battle, so a win leads straight from the first battle
    // to the second.
    writeEpisode("ep_double", R"({"id": "ep_double", "title": "Twice", "scenes": [
        {"id": "first", "type": "battle", "battleConfig": {"opponent": "eris"}},
        {"id": "second", "type": "battle", "battleConfig": {"opponent": "emperor"}}]})");
    open("ep_double");
    passIntro();
    click(inView("debugWinButton"));
    // The second scene is reached as soon as the win is pressed, while the first battle still
    // winds down. Its start is printed only once that time has passed.
    EXPECT_TRUE(printed("Scene complete: second"));
    advance(StoryGameplayScreen::kBattleWindDown);
    EXPECT_TRUE(printed("Starting battle for scene: second"));
    ASSERT_EQ(viewName(), "battleView");
    // The opponent tells the two matches apart: a controller left over from the first battle would
    // still carry Eris.
    EXPECT_EQ(page->gameController()->config.player2Personality()->id, "arcana_04_the_emperor");

    passIntro();
    click(inView("debugLoseButton"));
    // One result for each battle. The loss falls in the last scene, so the episode closes with the
    // "Episode Ended" title.
    EXPECT_EQ(resultsHandedOn(), 2);
    EXPECT_NE(find("completionDialog"), nullptr);
    EXPECT_EQ(find<PlainLabel>("completionDialogTitle")->text(), "Episode Ended");
}

TEST_F(StoryBattleScreenTest, ATributeCardIsPlayedThroughTheTributePanel) {
    openBattle(R"({"opponent": "eris"})");
    ASSERT_TRUE(reachPlayersMainPhase());
    UnifiedGameController& match = *page->gameController();
    PlayerState& player = game().playerState(Player::player1);
    // Both go on row 10 and take separate cells, so there are two units to give up.
    const UnitPtr first = placePlayersUnit(fixturecards::kSwordsman, 10);
    const UnitPtr second = placePlayersUnit(fixturecards::kTriBlade, 10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The units were put straight into the state, so what the player sees is worked out again by
    // hand.
    game().calculateVision(Player::player1);
    const CardCatalogue cards = fixturecards::fixtureCatalogue();
    // The hand becomes this one card, which makes it "handCard_0" for the click below.
    for (const CardPtr& card : cards.all())
        if (card->name == fixturecards::kColossus) player.hand = {card};
    // Raised so that the cost does not stand in the way. Hand and flow were written past the
    // controller, so its listeners must be told before the page can show them.
    player.flow = 10;
    match.notifyListeners();
    settle();

    // The Colossus from the hand: its popup offers the tribute.
    UnifiedGameScreenBody* body = page->battleBody();
    // More than one widget can carry this name, so a visible one is picked for the click.
    QWidget* handCard = nullptr;
    for (QWidget* found : body->findChildren<QWidget*>("handCard_0"))
        if (found->isVisible()) handCard = found;
    click(handCard);
    auto* popups = qobject_cast<SelectionPopupLayer*>(body->layerWidget(BodyLayer::selectionPopup));
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->popup(), nullptr);
    click(ScreenFixture::findByText(popups->popup(), "TRIBUTE"));

    // The tribute panel takes the battle panel's place.
    TributeSelectionPanel* tribute = page->tributePanel();
    ASSERT_NE(tribute, nullptr);
    ASSERT_TRUE(tribute->isVisible());
    EXPECT_FALSE(page->battlePanel()->isVisible());
    EXPECT_EQ(tribute->findChild<QWidget*>("tributeCardName")->property("text").toString(), "Colossus");
    auto* summon = tribute->findChild<QAbstractButton*>("tributeSummonButton");
    ASSERT_NE(summon, nullptr);
    // Nothing is picked yet, so the summon is barred; it opens once both units are chosen.
    EXPECT_FALSE(summon->isEnabled());

    // Both units picked on the board, then "Summon".
    ScreenFixture::clickCell(body->board(), first->position);
    settle();
    ScreenFixture::clickCell(body->board(), second->position);
    settle();
    EXPECT_EQ(match.selection().selectedTributes.size(), 2u);
    EXPECT_TRUE(summon->isEnabled());
    // An extra picture, taken only when the variable is set; the test does not depend on it.
    if (const char* grabs = std::getenv("STORY_TRIBUTE_GRABS"))
        navigator->window()->grab().save(QString("%1/story_tribute_1280x720.png").arg(grabs));
    click(summon);
    // Summoning ends the selection, and with no tribute card left the battle panel returns to its
    // place.
    EXPECT_EQ(match.selection().tributeCard, nullptr);
    EXPECT_TRUE(page->battlePanel()->isVisible());
    EXPECT_FALSE(tribute->isVisible());

    // The summon plays out: the tributes leave the board and the Colossus
    // waits for its square, which the player taps.
    for (int frame = 0; frame < 600 && !match.pendingPlacementCard(); ++frame) advance(std::chrono::milliseconds(16));
    // The loop before this gives the summon up to 600 frames, 9.6 seconds. A pending card means
    // the match now waits for a square; without one the search below would find nothing to tap.
    ASSERT_NE(match.pendingPlacementCard(), nullptr);
    EXPECT_EQ(match.pendingPlacementCard()->name, fixturecards::kColossus);
    EXPECT_TRUE(player.hand.empty());
    // `first` and `second` still hold their units after these have left the board, so their
    // positions can be read here.
    EXPECT_FALSE(game().units.contains(first->position));
    EXPECT_FALSE(game().units.contains(second->position));
    // Rows are searched from the top and columns from the left, and the first lit square is kept.
    // Being optional, it tells a board with nothing lit from a find at row 0, column 0.
    std::optional<Position> square;
    for (std::int64_t r = 0; r < 15 && !square; ++r)
        for (std::int64_t c = 0; c < 15 && !square; ++c)
            if (body->board()->cellAtPosition({r, c}).highlight == CellHighlight::placement) square = Position(r, c);
    ASSERT_TRUE(square.has_value());
    ScreenFixture::clickCell(body->board(), *square);
    // The placement gets half a second to play out before the board is read.
    advance(std::chrono::milliseconds(500));
    const auto placed = game().units.find(*square);
    ASSERT_NE(placed, game().units.end());
    EXPECT_EQ(placed->second->card->name, fixturecards::kColossus);
    EXPECT_EQ(placed->second->owner, Player::player1);
}

TEST_F(StoryBattleScreenTest, CancelOnTheTributePanelGivesTheBattlePanelBack) {
    openBattle(R"({"opponent": "eris"})");
    ASSERT_TRUE(reachPlayersMainPhase());
    UnifiedGameController& match = *page->gameController();
    // The selection is opened directly further down, so this test needs neither a hand card nor
    // flow; one unit on the board is enough to offer.
    const UnitPtr first = placePlayersUnit(fixturecards::kSwordsman, 10);
    ASSERT_NE(first, nullptr);
    const CardCatalogue cards = fixturecards::fixtureCatalogue();
    for (const CardPtr& card : cards.all())
        if (card->name == fixturecards::kColossus) match.selectionForTesting().startTributeSelection(card, {first}, 2);
    settle();
    ASSERT_TRUE(page->tributePanel()->isVisible());
    // Cancel is pressed with no tribute picked, so it must work from an untouched selection.
    click(page->tributePanel()->findChild<QWidget*>("tributeCancelButton"));
    EXPECT_EQ(match.selection().tributeCard, nullptr);
    EXPECT_TRUE(page->battlePanel()->isVisible());
}

// The player's first turn brings two lines, Eris's then the Magician's;
// neither character entered, so both join the centre of the stage.
constexpr const char* kTwoVoicesAtTurnStart = R"([{"id": "opening", "trigger": {"type": "turnStart", "player": "player"},
    "beats": [{"type": "dialogue", "speaker": "eris", "expression": "bright", "text": "Your turn!"},
              {"type": "dialogue", "speaker": "magician", "expression": "smirk", "text": "Now make it matter."}]}])";

// A dialogue beat during the battle never lies over a battle announcement:
// while one plays the characters and the dialogue wait, then stand apart
// with the speaker lit.
TEST_F(StoryBattleScreenTest, ADialogueBeatWaitsForTheAnnouncementAndItsCharactersStandApart) {
    openBattle(R"({"opponent": "magician", "skipSetup": true})", kTwoVoicesAtTurnStart);
    // The body is asked for on each call and no pointer to it is kept. Any one of these layers, or
    // the intro, is enough to hold the dialogue back.
    auto announcing = [&] {
        UnifiedGameScreenBody* body = page->battleBody();
        return body->isShowingIntro() || body->layerIdentity(BodyLayer::phaseAnnouncement) ||
               body->layerIdentity(BodyLayer::activationOverlay) || body->layerIdentity(BodyLayer::drawNotification) ||
               body->layerIdentity(BodyLayer::shiftOverlay);
    };
    int heldFrames = 0;
    bool talking = false;
    // A frame is in one of three states: no line yet, a line held behind an announcement, or a
    // line in the open. The last one ends the loop without another advance, so what follows starts
    // on the first open frame.
    for (int frame = 0; frame < 3000 && !talking; ++frame) {
        if (page->storyController().isWaitingForInput()) {
            SCOPED_TRACE(frame);
            DialogueOverlay* overlay = page->battleDialogueOverlay();
            ASSERT_NE(overlay, nullptr);
            ASSERT_NE(overlay->dialogueBox(), nullptr);
            const bool held = announcing();
            // Box and characters are checked together on each waiting frame, since one showing
            // without the other would be as wrong as both lying over the card.
            EXPECT_EQ(overlay->dialogueBox()->isVisible(), !held);
            EXPECT_EQ(page->battleCharacterLayer()->isVisible(), !held);
            // The count goes up on each held frame, but only the first one, where it was still 0,
            // can take a picture.
            if (held && heldFrames++ == 0) {
                if (const char* grabs = std::getenv("STORY_BATTLE_GRABS"))
                    navigator->window()->grab().save(QString("%1/story_battle_held_1280x720.png").arg(grabs));
            }
            talking = !held;
        }
        if (!talking) advance(std::chrono::milliseconds(16));
    }
    ASSERT_TRUE(talking);
    // Without one held frame the loop would have passed without ever testing the wait, so a count
    // of 0 is a failure.
    EXPECT_GT(heldFrames, 0) << "the line came with the turn's announcement and waited for it";
    if (const char* grabs = std::getenv("STORY_BATTLE_GRABS"))
        navigator->window()->grab().save(QString("%1/story_battle_eris_1280x720.png").arg(grabs));

    struct Line {
        const char* text;
        const char* speaker;
        const char* quiet;
    };
    // `quiet` is the one not speaking. For the first line the Magician is not on the stage yet, so
    // his opacity is looked at only from the second line on.
    const Line lines[] = {{"Your turn!", "eris", "magician"}, {"Now make it matter.", "magician", "eris"}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        for (int frame = 0; frame < 300 && announcing(); ++frame) advance(std::chrono::milliseconds(16));
        // Opacity moves over this time, so reading it earlier would catch a value between quiet
        // and lit.
        advance(CharacterSprite::kSpeakingFade);
        ASSERT_EQ(shownDialogue(), line.text);
        EXPECT_EQ(page->battleDialogueOverlay()->dialogueBox()->look().tabText, tabName(line.speaker));
        CharacterLayer* stage = page->battleCharacterLayer();
        ASSERT_TRUE(stage->isVisible());
        std::vector<std::string> names;
        for (const CharacterSprite* sprite : stage->sprites()) names.push_back(sprite->config().name);
        // The stage fills as the lines come: Eris alone, then Eris and the Magician in the order
        // they spoke. Only with two can overlap and dimming be checked.
        if (std::string(line.speaker) == "eris") {
            EXPECT_EQ(names, std::vector<std::string>{"eris"});
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{"eris", "magician"}));
            EXPECT_FALSE(stage->sprite("eris")->geometry().intersects(stage->sprite("magician")->geometry()));
            EXPECT_EQ(stage->sprite(line.quiet)->opacity(), CharacterSprite::kQuietOpacity);
        }
        EXPECT_EQ(stage->sprite(line.speaker)->opacity(), 1.0);
        // The characters stand on the stage, so a portrait showing as well would draw the speaker
        // twice.
        for (const QWidget* portrait : page->findChildren<CharacterPortrait*>()) EXPECT_FALSE(portrait->isVisible());
        if (const char* grabs = std::getenv("STORY_BATTLE_GRABS")) {
            for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
                navigator->resize(size);
                settle();
                navigator->window()->grab().save(
                    QString("%1/story_battle_%2_%3x%4.png").arg(grabs).arg(line.speaker).arg(size.width()).arg(size.height()));
            }
            // Back to the first size, so the next line is checked under the same layout whether or
            // not pictures were taken.
            navigator->resize(1280, 720);
            settle();
        }
        // Each line takes one tap. After the second the beat is over, so nothing waits for input
        // any more and the stage is put away.
        tapDialogue();
    }
    EXPECT_FALSE(page->storyController().isWaitingForInput());
    EXPECT_FALSE(page->battleCharacterLayer()->isVisible());
}

// The Magician answers the player's first summon; while his line is still up
// a second card is cast: its SUMMONING card plays alone, the line and the
// characters step aside and come back after it, the Magician lit.
TEST_F(StoryBattleScreenTest, ASummoningCardIsNeverDrawnThroughTheDialogue) {
    openBattle(R"({"opponent": "magician"})", R"([{"id": "first_summon", "trigger": {"type": "unitSummoned", "player": "player"},
        "beats": [{"type": "dialogue", "speaker": "magician", "expression": "smirk", "text": "A summoning. Plain, but it stands."}]}])");
    ASSERT_TRUE(reachPlayersMainPhase());
    UnifiedGameController& match = *page->gameController();
    PlayerState& player = game().playerState(Player::player1);
    const CardCatalogue cards = fixturecards::fixtureCatalogue();
    // Two of the same card: once the first is cast the other moves up to index 0, ready for the
    // second cast.
    for (const CardPtr& card : cards.all())
        if (card->name == fixturecards::kSwordsman) player.hand = {card, card};
    player.flow = 10;
    match.notifyListeners();
    settle();

    UnifiedGameScreenBody* body = page->battleBody();
    // The assertions leave only this lambda when they fail; the test itself goes on to `watch`,
    // which then counts no frames.
    auto cast = [&] {
        QWidget* handCard = nullptr;
        for (QWidget* found : body->findChildren<QWidget*>("handCard_0"))
            if (found->isVisible()) handCard = found;
        click(handCard);
        auto* popups = qobject_cast<SelectionPopupLayer*>(body->layerWidget(BodyLayer::selectionPopup));
        ASSERT_NE(popups, nullptr);
        ASSERT_NE(popups->popup(), nullptr);
        click(ScreenFixture::findByText(popups->popup(), "CAST"));
    };
    auto summoning = [&] { return body->layerIdentity(BodyLayer::activationOverlay).has_value(); };
    // Watches the frames until the summoning card is gone: while it stands
    // the dialogue and the characters are away. Answers the frames it stood.
    auto watch = [&] {
        // Frames before the card appears pass without being counted, and the first frame after it
        // has gone ends the loop. An answer of 0 therefore means the card never came. Checks
        // inside are expectations, since a fatal assertion cannot be used in a lambda that returns
        // a value.
        int frames = 0;
        for (int frame = 0; frame < 600; ++frame) {
            SCOPED_TRACE(frame);
            if (summoning()) {
                ++frames;
                DialogueOverlay* overlay = page->battleDialogueOverlay();
                // During the first cast no line is up yet and there may be no box at all; during
                // the second the box exists and has to be hidden.
                if (overlay->dialogueBox()) { EXPECT_FALSE(overlay->dialogueBox()->isVisible()); }
                EXPECT_FALSE(page->battleCharacterLayer()->isVisible());
                if (frames == 30) {
                    if (const char* grabs = std::getenv("STORY_BATTLE_GRABS"))
                        navigator->window()->grab().save(QString("%1/story_battle_summoning_1280x720.png").arg(grabs));
                }
            } else if (frames > 0) {
                break;
            }
            advance(std::chrono::milliseconds(16));
        }
        return frames;
    };
    auto place = [&] {
        // The square can be tapped only once the match asks for it, so up to 300 frames are given
        // for the pending card.
        for (int frame = 0; frame < 300 && !match.pendingPlacementCard(); ++frame) advance(std::chrono::milliseconds(16));
        std::optional<Position> square;
        for (std::int64_t r = 0; r < 15 && !square; ++r)
            for (std::int64_t c = 0; c < 15 && !square; ++c)
                if (body->board()->cellAtPosition({r, c}).highlight == CellHighlight::placement) square = Position(r, c);
        ASSERT_TRUE(square.has_value());
        ScreenFixture::clickCell(body->board(), *square);
        settle();
    };

    // The order matters: the card is cast, its summoning plays out, and then the unit needs a
    // square. The Magician's line is waited for after that.
    cast();
    EXPECT_GT(watch(), 0);
    place();
    for (int frame = 0; frame < 300 && !page->storyController().isWaitingForInput(); ++frame)
        advance(std::chrono::milliseconds(16));
    advance(CharacterSprite::kSpeakingFade);
    ASSERT_EQ(shownDialogue(), "A summoning. Plain, but it stands.");
    ASSERT_TRUE(page->battleDialogueOverlay()->dialogueBox()->isVisible());

    // The second cast while the line is up (the hand lies under the
    // dialogue box: the card is chosen and cast through the match's own
    // handlers, as its popup would).
    match.selectHandCard(0);
    match.onCastCard();
    settle();
    // Now a line is waiting while the card plays, so the box check inside `watch` has something to
    // look at.
    EXPECT_GT(watch(), 0);
    ASSERT_NE(page->battleDialogueOverlay()->dialogueBox(), nullptr);
    EXPECT_TRUE(page->battleDialogueOverlay()->dialogueBox()->isVisible());
    // The same line must be back: the cast may hide it but neither answer it nor skip past it.
    EXPECT_EQ(shownDialogue(), "A summoning. Plain, but it stands.");
    ASSERT_TRUE(page->battleCharacterLayer()->isVisible());
    // The characters return after the card, so the fade is waited out once more before the opacity
    // is read.
    advance(CharacterSprite::kSpeakingFade);
    ASSERT_NE(page->battleCharacterLayer()->sprite("magician"), nullptr);
    EXPECT_EQ(page->battleCharacterLayer()->sprite("magician")->opacity(), 1.0);
    if (const char* grabs = std::getenv("STORY_BATTLE_GRABS"))
        navigator->window()->grab().save(QString("%1/story_battle_after_summoning_1280x720.png").arg(grabs));
}

// The side panel tells whose move it is and the phase, frame by frame,
// through the player's main phase and into the AI's turn.
TEST_F(StoryBattleScreenTest, TheBattlePanelShowsWhoseTurnAndThePhase) {
    openBattle(R"({"opponent": "eris", "skipSetup": true})");
    StoryBattlePanel* panel = page->battlePanel();
    ASSERT_NE(panel, nullptr);
    UnifiedGameController& match = *page->gameController();
    // Collects each pair of badge texts that was shown, so the end of the test can prove that the
    // main phase pair was among them.
    std::set<std::string> seen;
    auto check = [&](int frame) {
        SCOPED_TRACE(frame);
        const GameState& state = game();
        // Mulligan and set-up count as the person's move whoever the current player is; after
        // those, the current player decides.
        const bool usersMove = state.currentPlayer == Player::player1 || state.phase == GamePhase::mulligan ||
                               state.phase == GamePhase::setup;
        ASSERT_TRUE(panel->turnBadge()->isVisible());
        EXPECT_EQ(panel->turnBadge()->text(), usersMove ? "YOUR TURN" : "AI THINKING...");
        const QString phase = panel->phaseBadge()->text();
        switch (state.phase) {
        case GamePhase::mainPhase: EXPECT_EQ(phase, "MAIN PHASE"); break;
        case GamePhase::battlePhase: EXPECT_EQ(phase, "⚔️ BATTLE PHASE"); break;
        // Phases without a text of their own show the name of their value in capitals.
        default: EXPECT_EQ(phase, QString::fromStdString(std::string(valueName(state.phase))).toUpper()); break;
        }
        seen.insert(panel->turnBadge()->text().toStdString() + " / " + phase.toStdString());
    };
    // Declared outside the loops so the count runs on through both, and a failure's trace names
    // one frame of the whole run.
    int frame = 0;
    for (; frame < 2000 && match.humanWait() != HumanWait::mainPhase; ++frame) {
        check(frame);
        advance(std::chrono::milliseconds(16));
    }
    ASSERT_EQ(match.humanWait(), HumanWait::mainPhase);
    check(frame);
    EXPECT_EQ(panel->turnBadge()->text(), "YOUR TURN");
    EXPECT_EQ(panel->phaseBadge()->text(), "MAIN PHASE");
    click(panel->endTurnButton());
    // Runs until the turn passes to the AI, at most 400 frames or 6.4 seconds, checking the badges
    // through the phases in between.
    for (int more = 0; more < 400 && game().currentPlayer == Player::player1; ++more, ++frame) {
        check(frame);
        advance(std::chrono::milliseconds(16));
    }
    ASSERT_EQ(game().currentPlayer, Player::player2);
    // The loop stops before checking the frame on which the player changed, so that frame is
    // checked here.
    check(frame);
    EXPECT_EQ(panel->turnBadge()->text(), "AI THINKING...");
    EXPECT_TRUE(seen.contains("YOUR TURN / MAIN PHASE"));

    // With the match disposed there is no turn or phase to tell, and the refresh must hide both
    // badges.
    match.dispose();
    page->refresh();
    EXPECT_FALSE(panel->turnBadge()->isVisible());
    EXPECT_FALSE(panel->phaseBadge()->isVisible());
}

TEST_F(StoryBattleScreenTest, TheDebugPanelShowsOnlyInDebugBuilds) {
    for (const auto& [mode, shown] : std::vector<std::pair<AppMode, bool>>{
             {AppMode::debug, true}, {AppMode::demo, false}, {AppMode::release, false}}) {
        SCOPED_TRACE(appModeText(mode));
        AppModeScope scope(mode);
        openBattle(R"({"opponent": "eris"})");
        // The same call answers with different panels: the battle's own during the match and the
        // story's afterwards. The object name tells which one it is.
        ASSERT_EQ(page->debugPanel()->objectName(), "battleDebugPanel");
        EXPECT_EQ(page->debugPanel()->isVisible(), shown);
        if (shown) {
            // In the side panel's free middle, off the players' cards and
            // clear of the panel's badges and buttons.
            QWidget* view = page->currentView();
            // Brings a widget's rectangle into the view's coordinates, since the widgets compared
            // sit under different parents. Inside this block it hides the fixture's helper of the
            // same name.
            auto inView = [&](const QWidget* widget) {
                return QRect(widget->mapTo(view, QPoint(0, 0)), widget->size());
            };
            // `geometry` is relative to the panel's parent, so it can be compared with the mapped
            // rectangles only while that parent shares the view's origin.
            const QRect debug = page->debugPanel()->geometry();
            EXPECT_TRUE(inView(page->findChild<QWidget*>("storyBattleSide")).contains(debug));
            EXPECT_FALSE(inView(page->battleBody()->playerColumn()).intersects(debug));
            for (const QWidget* part : std::initializer_list<const QWidget*>{
                     page->battlePanel()->turnBadge(), page->battlePanel()->phaseBadge(),
                     page->battlePanel()->debugControls(), page->battlePanel()->exitButton()})
                EXPECT_FALSE(inView(part).intersects(debug)) << part->objectName().toStdString();
        }
        // And over the story once the battle is over.
        endMatchBy(Player::player2);
        // This also waits out the wind-down, which has to happen before the story's panel can be
        // asked for below.
        EXPECT_EQ(afterBattle(), "Victory beat.");
        ASSERT_EQ(page->debugPanel()->objectName(), "storyDebugPanel");
        EXPECT_EQ(page->debugPanel()->isVisible(), shown);
        navigator->pop();
        settle();
    }
}

}  // namespace
}  // namespace veyra::storyscreen
