// Pictures of each match host at the two screen sizes a person plays on: the
// debug match, a scenario (and the scenario again after "Restart") and AI
// versus AI, each at its start, in a main phase with a hand card chosen,
// while a spell aims, in the battle phase and at the end. Written only when
// VEYRA_HOST_PICTURES names a folder, for a person to look at; the walk
// checks only that it reached each step it grabs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <filesystem>
#include <functional>
#include <memory>

#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"
#include "scenarios/scenario_library.h"
#include "services/animation_config.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/scenario_gameplay_screen.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

// Every shipped card, so the matches deal the game's own names and pictures.
std::vector<std::string> everyShippedCardId() {
    // The ids are file names without ".json", the form addShippedCards() looks up. They come from
    // the same folder tree that it searches, so each one is found there and it does not throw.
    std::vector<std::string> ids;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(VEYRA_SOURCE_DIR) / "assets/cards"))
        if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
    return ids;
}

// One host's walk: plays as a hurried person would and grabs the host's
// window at each step.
struct HostWalk {
    // Both are references, so a walk must not be used once its screen has been reset or the
    // fixture is gone.
    HostFixture& f;
    MatchHostScreen& screen;
    QString folder;
    // Two walks may share a prefix, as the two scenarios do; then only the step numbers keep their
    // files from overwriting each other.
    QString prefix;

    UnifiedGameController* c() const { return screen.controller(); }
    // Null without a controller. The pointer is borrowed from the match, so it is asked for afresh
    // at each use and not kept across frames.
    GameState* game() const { return c() ? c()->gameManagerForTesting().gameState().get() : nullptr; }
    UnifiedGameScreenBody* body() const { return screen.body(); }

    void grab(const char* step) const {
        // With prefix "debughost_1280x720" and step "1_start" the file is
        // "debughost_1280x720_1_start.png". A failed save is reported, but the walk goes on to its
        // next picture.
        const QString file = QDir(folder).filePath(prefix + "_" + step + ".png");
        EXPECT_TRUE(screen.grab().save(file)) << file.toStdString();
    }
    QAbstractButton* shownButton(const QString& text) const {
        for (QAbstractButton* button : screen.findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && button->text() == text) return button;
        return nullptr;
    }
    // Frames until `done`, keeping the hand and taking the first set-up
    // square on the human's behalf.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds budget) {
        // The budget is virtual time: 30s is 30000 / 16 = 1875 turns of this loop. The condition
        // is tested before the frame is run, so one that already holds returns without moving the
        // clock.
        for (std::chrono::milliseconds spent{0}; spent < budget; spent += 16ms) {
            // The order matters: `done` runs only once the match page, a controller and a game are
            // there, so the conditions passed in use c() and game() without checking them.
            if (screen.page() == HostPage::match && c() && game() && done()) return true;
            if (QAbstractButton* keep = shownButton("KEEP HAND")) ScreenFixture::click(keep);
            if (game() && game()->phase == GamePhase::setup && body()) {
                GameBoardWidget* board = body()->board();
                bool tapped = false;
                // Row by row from {0, 0}, at most one tap a frame; the flag ends both loops. If no
                // cell is highlighted for placement yet, the frame simply passes and the next one
                // looks again.
                for (int r = 0; r < 15 && !tapped; ++r)
                    for (int col = 0; col < 15 && !tapped; ++col)
                        if (board->cellAtPosition({r, col}).highlight == CellHighlight::placement) {
                            ScreenFixture::clickCell(board, {r, col});
                            tapped = true;
                        }
            }
            f.advance(16ms);
        }
        return false;
    }
    // Uses the controller unchecked, so call it only from a condition given to until() or once a
    // match is known to run.
    bool quiet() const { return !c()->course().announcedPhase && !c()->showingPreBattleIntro(); }
    Player human() const { return c()->selection().humanPlayer; }

    void walk(bool humanPlays) {
        // A failed ASSERT_TRUE returns from walk() alone; the calling test still resets its
        // screen, settles and goes on to the next size.
        ASSERT_TRUE(until([&] { return !c()->showingPreBattleIntro(); }, 30s)) << "no match";
        f.advance(1200ms);
        grab("1_start");

        const bool main = until(
            [&] {
                // With a human the turn must be theirs as well, since the hand card and the end
                // turn button are clicked on their behalf. For AI versus AI either side's main
                // phase will do.
                return game()->phase == GamePhase::mainPhase && quiet() &&
                       (!humanPlays || game()->currentPlayer == human());
            },
            90s);
        ASSERT_TRUE(main) << "no main phase";
        f.advance(600ms);
        // A missing or hidden card is no failure: the picture is then taken without a chosen card.
        if (QWidget* card = ScreenFixture::findByName(body(), "handCard_0"); card && card->isVisible())
            ScreenFixture::click(card);
        f.advance(300ms);
        grab("2_main_hand_card");
        // Undoes the choice made by the click, so that targeting and the end of the turn do not
        // start with a card still selected.
        c()->clearSelection();
        f.advance(100ms);

        if (humanPlays) {
            const Player enemy = human() == Player::player1 ? Player::player2 : Player::player1;
            CardPtr spell;
            const PlayerState& own = game()->playerState(human());
            // The hand is searched before the deck and the first spell found is kept. One from the
            // deck serves too, because targeting is started directly on the selection and
            // cancelled again, so the spell is not played from the hand.
            for (const auto* pile : {&own.hand, &own.deck})
                for (const CardPtr& card : *pile)
                    if (!spell && card && card->type == "spell") spell = card;
            std::vector<UnitPtr> targets;
            // Every enemy unit on the board is offered, whatever the spell's own rules say. With
            // no enemy unit or no spell, the targeting picture is left out without a failure.
            for (const auto& [cell, unit] : game()->units)
                if (unit && unit->owner == enemy) targets.push_back(unit);
            if (spell && !targets.empty()) {
                c()->selectionForTesting().startSpellTargeting(spell, targets);
                f.advance(300ms);
                grab("3_targeting");
                c()->cancelTargeting();
                f.advance(100ms);
            }
            if (QWidget* end = ScreenFixture::findByName(&screen, "endTurnButton"); end && end->isVisible())
                ScreenFixture::click(end);
        }
        const bool battle = until(
            [&] {
                return game()->phase == GamePhase::battlePhase && quiet() &&
                       body()->layerWidget(BodyLayer::battlePhaseBanner) != nullptr &&
                       (!humanPlays || game()->currentPlayer == human());
            },
            180s);
        // Unlike a missing main phase, a missing battle phase does not stop the walk: it is
        // recorded, and the end picture is still taken.
        if (battle) {
            f.advance(300ms);
            grab("4_battle");
        } else {
            ADD_FAILURE() << "no battle phase";
        }

        // The end: the side across from the human (player 2 for AI versus AI) falls.
        const Player loser = humanPlays && human() == Player::player2 ? Player::player1 : Player::player2;
        if (const UnitPtr champion = game()->playerState(loser).championUnit) {
            // Health and phase are written straight into the state before the controller is told,
            // so handleGameOver() finds the match already over.
            champion->currentHp = 0;
            game()->phase = GamePhase::gameOver;
            c()->handleGameOver();
            f.advance(1500ms);
            grab("5_game_over");
        }
    }
};

QString picturesFolder() {
    const QString folder = qEnvironmentVariable("VEYRA_HOST_PICTURES");
    // Missing parent folders are made too. If the folder cannot be made, the failed saves in
    // grab() show it.
    if (!folder.isEmpty()) QDir().mkpath(folder);
    return folder;
}

ScenarioPtr picturesScenario(const std::string& id) {
    for (const ScenarioPtr& scenario : ScenarioLibrary::scenarios())
        if (scenario->id == id) return scenario;
    // Throws instead of answering null, so a renamed scenario fails the test here and no screen is
    // built without one.
    throw std::invalid_argument("no scenario " + id);
}

QString sizeName(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

const QSize kPictureSizes[] = {QSize(1280, 720), QSize(1920, 1080)};

TEST(HostPictures, TheDebugMatchAtEachStep) {
    const QString folder = picturesFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "set VEYRA_HOST_PICTURES to a folder to write the pictures";
    for (const QSize size : kPictureSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        // A new fixture for each size gives both the same seed, a fresh database and a clock of
        // their own, so nothing carries over from the smaller picture's match.
        HostFixture f;
        LogCapture quiet;
        f.addShippedCards(everyShippedCardId());
        auto screen = std::make_unique<DebugGameplayScreen>(f.services, std::nullopt);
        screen->resize(size);
        screen->show();
        HostWalk{f, *screen, folder, "debughost_" + sizeName(size)}.walk(true);
        screen.reset();
        // After the reset and before the fixture ends, so that what the screen released for later
        // goes while its services still live.
        HostFixture::settle();
    }
}

TEST(HostPictures, AScenarioAtEachStepAndAfterRestart) {
    const QString folder = picturesFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "set VEYRA_HOST_PICTURES to a folder to write the pictures";
    for (const QSize size : kPictureSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        HostFixture f;
        LogCapture quiet;
        f.addShippedCards(everyShippedCardId());
        auto screen = std::make_unique<ScenarioGameplayScreen>(picturesScenario("item_equip_basic"), f.services);
        screen->resize(size);
        screen->show();
        HostWalk walk{f, *screen, folder, "scenario_" + sizeName(size)};
        // On failure this leaves the whole test. The screen is declared after the fixture, so it
        // is still destroyed first.
        ASSERT_TRUE(walk.until([&] { return !walk.c()->showingPreBattleIntro(); }, 30s));
        f.advance(1200ms);
        walk.grab("1_start");
        if (QWidget* card = ScreenFixture::findByName(walk.body(), "handCard_0"); card && card->isVisible())
            ScreenFixture::click(card);
        f.advance(300ms);
        walk.grab("2_main_hand_card");
        if (QWidget* restart = ScreenFixture::findByName(screen.get(), "restartButton")) ScreenFixture::click(restart);
        // The same walk serves the restarted match, because it asks the screen for its page,
        // controller and body at each call.
        ASSERT_TRUE(walk.until([&] { return !walk.c()->showingPreBattleIntro(); }, 30s));
        f.advance(1200ms);
        walk.grab("3_after_restart");
        screen.reset();
        HostFixture::settle();

        // A scenario that opens in the battle phase.
        auto battle =
            std::make_unique<ScenarioGameplayScreen>(picturesScenario("multi_attack_single_manifest"), f.services);
        battle->resize(size);
        battle->show();
        HostWalk battleWalk{f, *battle, folder, "scenario_" + sizeName(size)};
        ASSERT_TRUE(battleWalk.until([&] { return !battleWalk.c()->showingPreBattleIntro(); }, 30s));
        f.advance(1500ms);
        battleWalk.grab("4_battle");
        battle.reset();
        HostFixture::settle();
    }
}

TEST(HostPictures, AIVersusAIAtEachStep) {
    const QString folder = picturesFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "set VEYRA_HOST_PICTURES to a folder to write the pictures";
    for (const QSize size : kPictureSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        HostFixture f;
        LogCapture quiet;
        f.addShippedCards(everyShippedCardId());
        auto screen = std::make_unique<AIvsAIUnifiedScreen>(f.services);
        screen->resize(size);
        screen->show();
        HostFixture::settle();
        // walk() does not press this button and until() waits for the match page, so the battle
        // has to be started here.
        if (QWidget* start = ScreenFixture::findByName(screen.get(), "startBattleButton")) ScreenFixture::click(start);
        HostFixture::settle();
        // Without a human there is no targeting picture and no click on the end turn button, and
        // player 2 is the side that falls.
        HostWalk{f, *screen, folder, "ai_vs_ai_" + sizeName(size)}.walk(false);
        screen.reset();
        HostFixture::settle();
        // The animation settings are shared by the whole process and outlive the fixture; normal
        // speed is put back so that a changed one does not reach the next size or a later test.
        AnimationConfig::instance().setSpeedMultiplier(1.0);
    }
}

}  // namespace
}  // namespace veyra
