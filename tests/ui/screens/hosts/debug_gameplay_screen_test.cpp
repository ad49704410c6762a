/*
 * Puts the debug gameplay screen through its loading, match, error and game-over pages and checks
 * what a person would see there, along with the log lines it forwards. A rig builds the screen
 * over a fixture world; work queued by the screen runs when a test calls settle, and match time
 * moves when it calls advance, so a test can act between two steps. Some tests reach into the
 * controller and game state to arrange an ending without playing a match. The lifetime tests at
 * the end close the screen while work is pending and check that nothing continues.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "async/detach.h"
#include "async/run_task.h"
#include "base/log.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "services/card_loader_service.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/navigator.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::ForwardedLines;
using test_support::HostFixture;

// A debug screen over the fixture's world, shown at a window's size.
struct DebugScreenRig {
    // Declared first, so it is destroyed last: the screen is built from this fixture's services
    // and must not outlive them.
    HostFixture f;
    LogCapture quiet;
    ForwardedLines forwarded;
    std::unique_ptr<DebugGameplayScreen> screen;

    // Nothing has settled when this returns, so a test still finds the loading page and can change
    // the fixture before the cards are loaded.
    explicit DebugScreenRig(std::optional<GameModeSelection> selection = std::nullopt,
                            HostFixture::Options options = {})
        : f(options) {
        screen = std::make_unique<DebugGameplayScreen>(f.services, std::move(selection));
        screen->resize(1280, 720);
        screen->show();
    }
    // The screen goes first, then the settle lets its deferred work finish while the fixture still
    // exists.
    ~DebugScreenRig() {
        screen.reset();
        HostFixture::settle();
    }
    void settle() { HostFixture::settle(); }
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManagerForTesting().gameState(); }
    // A missing widget gives "(none)", so a wrong page shows up as a readable mismatch instead of
    // a null dereference.
    QString pageText(const char* name) const {
        QWidget* found = ScreenFixture::findByName(screen->currentPage(), name);
        return found ? found->property("text").toString() : QStringLiteral("(none)");
    }
    void clickOnPage(const char* name) { ScreenFixture::click(ScreenFixture::findByName(screen->currentPage(), name)); }
    // Swaps in a champion with 0 HP without placing it on the board or changing the phase; the
    // callers set gameOver and tell the controller themselves.
    void killChampion(Player side) {
        PlayerState& player = game().playerState(side);
        auto champion = std::make_shared<UnitOnBoard>(player.championCard, "fallen", side, Position(0, 0));
        champion->currentHp = 0;
        player.championUnit = champion;
    }
};

std::string characterOf(HostFixture& f, const char* id) { return f.personalities->getPersonality(id)->character.name; }

// The started-game log line is the witness: it names the human's side and the opponent's
// character, so one comparison covers both choices.
TEST(DebugHostTest, OpponentAndSideComeFromTheSelection) {
    struct Case {
        const char* name;
        std::optional<GameModeSelection> selection;
        int enabled;
        const char* human;
        std::optional<std::string> personality;  // none: the built-in default
    };
    const auto pick = [](const char* id, PlayerSide side) {
        return GameModeSelection{std::nullopt, std::string(id), std::nullopt, side};
    };
    // An id that is not enabled falls back to the first enabled personality, and with 0 enabled
    // even a known id gives way to the built-in default. Sun makes the human player 1, moon player
    // 2.
    const Case cases[] = {
        {"a known id, sun", pick(HostFixture::kSecondPersonality, PlayerSide::sun), 2, "Player.player1",
         HostFixture::kSecondPersonality},
        {"an id not enabled, moon", pick(HostFixture::kDisabledPersonality, PlayerSide::moon), 2, "Player.player2",
         HostFixture::kFirstPersonality},
        {"none enabled", pick(HostFixture::kFirstPersonality, PlayerSide::sun), 0, "Player.player1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugScreenRig t(c.selection, {.enabledPersonalities = c.enabled});
        t.settle();
        ASSERT_EQ(t.screen->page(), HostPage::match);
        const std::string ai = c.personality ? characterOf(t.f, c.personality->c_str())
                                             : AIPersonality::defaultPersonality().character.name;
        EXPECT_EQ(t.forwarded.starting("[DebugGameplay]", LogLevel::info),
                  std::vector<std::string>{std::string("[DebugGameplay] Game started - Human: ") + c.human + ", AI: " + ai});
        EXPECT_EQ(t.c().selection().humanPlayer == Player::player1, std::string(c.human) == "Player.player1");
    }

    // No selection: both drawn from the host's seeded source, after the
    // controller's seed.
    DebugScreenRig t;
    t.settle();
    runTask(t.f.personalities->loadAll());
    // Replays the host's draws from the same seed. The first value is thrown away because the
    // controller's seed took it; without that step the side and the opponent would be drawn from
    // the wrong place in the sequence.
    RandomSource expected(11);
    expected.nextU64();
    const GameModeConfig config = debugGameplayConfigFor(std::nullopt, t.f.personalities->enabled(), expected);
    const bool humanFirst = config.player1Human();
    const auto& opponent = humanFirst ? config.player2Personality() : config.player1Personality();
    EXPECT_EQ(t.forwarded.starting("[DebugGameplay]", LogLevel::info),
              std::vector<std::string>{std::string("[DebugGameplay] Game started - Human: Player.") +
                                       (humanFirst ? "player1" : "player2") + ", AI: " + opponent->character.name});
}

TEST(DebugHostTest, LoadingPageFirstThenTheMatchWithTheSidePanel) {
    DebugScreenRig t;
    EXPECT_EQ(t.screen->currentPage()->objectName(), "loadingPage");
    EXPECT_EQ(t.pageText("pageTitle"), "Debug Gameplay");
    EXPECT_EQ(t.pageText("statusText"), "Loading...");
    t.settle();
    EXPECT_EQ(t.screen->currentPage()->objectName(), "matchPage");
    ASSERT_NE(t.screen->body(), nullptr);
    EXPECT_EQ(t.screen->body()->actionPanel(), t.screen->sidePanel());
    EXPECT_EQ(ScreenFixture::findByName(t.screen->currentPage(), "pageTitle"), nullptr);  // no title bar
}

TEST(DebugHostTest, SetUpFailureShowsTheControllersTextAndRetryLoadsCardsAgain) {
    // Without champions the failure comes from setting up the match, not from loading the cards as
    // in the next test.
    DebugScreenRig t(std::nullopt, {.withChampions = false});
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::error);
    EXPECT_EQ(t.pageText("pageTitle"), "Debug Gameplay - Error");
    EXPECT_TRUE(t.pageText("errorText").startsWith("Failed to initialize: ")) << t.pageText("errorText").toStdString();

    // The cause is removed before the retry; the click shows the loading page at once and the
    // start itself runs in the settle.
    t.f.addChampions();
    t.clickOnPage("retryButton");
    EXPECT_EQ(t.screen->page(), HostPage::loading);
    t.settle();
    EXPECT_EQ(t.screen->page(), HostPage::match);
    EXPECT_EQ(CardLoaderService(*t.f.database, t.f.cardVersions.get()).getCardCount(), 12);
}

TEST(DebugHostTest, CardLoadFailureShowsItsTextAndForwardsTheFailure) {
    DebugScreenRig t;
    // Set after the screen is built but before the settle; the manifest is not read until then.
    t.f.bundle.failManifest = true;
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::error);
    ASSERT_TRUE(t.screen->startError().has_value());
    EXPECT_EQ(t.pageText("errorText"), *t.screen->startError());
    EXPECT_EQ(t.forwarded.starting("[DebugGameplay] Failed to start: ", LogLevel::error),
              std::vector<std::string>{"[DebugGameplay] Failed to start: " + t.screen->startError()->toStdString()});
    EXPECT_TRUE(t.forwarded.starting("[DebugGameplay] Game started", LogLevel::info).empty());
}

// Three ways into the game-over page: a notice from the turn manager, a direct call to the
// controller's handler, and a plain change notice with the phase already set. Who won is told from
// the human's side.
TEST(DebugHostTest, GameOverPagesForAWinALossAndAPhaseSetDirectly) {
    {
        SCOPED_TRACE("the human on player 2 wins");
        DebugScreenRig t(GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::moon});
        t.settle();
        t.killChampion(Player::player1);
        t.game().phase = GamePhase::gameOver;
        // This path is given a settle to reach the page, whereas handleGameOver in the next case
        // shows it before returning.
        t.c().gameManagerForTesting().turnManager().notifyGameOver();
        t.settle();
        ASSERT_EQ(t.screen->page(), HostPage::gameOver);
        EXPECT_EQ(t.pageText("pageTitle"), "Victory!");
        EXPECT_EQ(t.pageText("resultEmoji"), "🏆");
        EXPECT_EQ(t.pageText("resultText"), "You Win!");
        EXPECT_EQ(t.pageText("turnsText"), "Game ended after 0 turns");
    }
    {
        SCOPED_TRACE("the AI wins");
        DebugScreenRig t(GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::sun});
        t.settle();
        // Set by hand, so the text must read this count: 3 here, against the untouched 0 of the
        // first case.
        t.c().courseForTesting().turnsPlayed = 3;
        t.killChampion(Player::player1);
        t.game().phase = GamePhase::gameOver;
        t.c().handleGameOver();
        ASSERT_EQ(t.screen->page(), HostPage::gameOver);
        EXPECT_EQ(t.pageText("pageTitle"), "Defeat");
        EXPECT_EQ(t.pageText("resultEmoji"), "💀");
        EXPECT_EQ(t.pageText("resultText"), "You Lose");
        EXPECT_EQ(t.pageText("turnsText"), "Game ended after 3 turns");
        // Samples the title bar's fill near its corner, 4 pixels in; a loss paints it opaque red.
        const QImage bar = ScreenFixture::findByName(t.screen->currentPage(), "titleBar")->grab().toImage();
        EXPECT_EQ(bar.pixel(4, 4), QColor::fromRgba(0xFFF44336).rgba());
    }
    {
        SCOPED_TRACE("a phase set to game over without a winner's name");
        DebugScreenRig t(GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::sun});
        t.settle();
        t.killChampion(Player::player2);
        t.game().phase = GamePhase::gameOver;
        t.c().notifyListeners();
        // With no winner's name recorded, the title has to come from the state: player 2's
        // champion has 0 HP and the human is player 1.
        ASSERT_FALSE(t.c().course().winnerName.has_value());
        EXPECT_EQ(t.screen->page(), HostPage::gameOver);
        EXPECT_EQ(t.pageText("pageTitle"), "Victory!");
    }
}

TEST(DebugHostTest, NewGameFromGameOverAndFromThePanelStartsAFreshMatch) {
    DebugScreenRig t;
    t.settle();
    // A QPointer turns null when its object is deleted, which lets the test tell a disposed
    // controller from a destroyed one.
    QPointer<UnifiedGameController> first(&t.c());
    t.killChampion(Player::player1);
    t.game().phase = GamePhase::gameOver;
    t.c().handleGameOver();
    ASSERT_EQ(t.screen->page(), HostPage::gameOver);

    t.clickOnPage("newGameButton");
    EXPECT_EQ(t.screen->page(), HostPage::loading);
    // Right after the click the old controller is disposed but still alive; its deletion waits for
    // the settle.
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isDisposed());
    t.settle();
    EXPECT_FALSE(first);  // released once the click was over
    ASSERT_EQ(t.screen->page(), HostPage::match);
    QPointer<UnifiedGameController> second(&t.c());

    // The panel's button runs after its click, since it removes the panel.
    QWidget* panelButton = ScreenFixture::findByName(t.screen->sidePanel(), "newGameButton");
    ASSERT_NE(panelButton, nullptr);
    ScreenFixture::click(panelButton);
    // The old match is still shown when the click returns; the restart waits for the event loop.
    EXPECT_EQ(t.screen->page(), HostPage::match);
    ScreenFixture::processEvents();
    t.settle();
    EXPECT_FALSE(second);
    EXPECT_EQ(t.screen->page(), HostPage::match);
    EXPECT_EQ(t.forwarded.starting("[DebugGameplay] Game started", LogLevel::info).size(), 3u);
}

TEST(DebugHostTest, RefusalsShowTheNoticeForFourSeconds) {
    DebugScreenRig t;
    t.settle();
    t.c().onSocketCard(0);
    auto* notice = t.screen->findChild<TransientNotice*>("transientNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "No card selected");
    EXPECT_EQ(notice->fill(), 0xFFF44336u);
    EXPECT_TRUE(notice->isVisible());
    t.f.advance(4000ms);
    EXPECT_FALSE(notice->isVisible());
}

TEST(DebugHostTest, BackToMenuOnTheOnlyPageLeadsToTheMainMenu) {
    HostFixture f({.withChampions = false});
    LogCapture quiet;
    Navigator navigator([&f](const std::string& name, const RouteArgument&) -> QWidget* {
        if (name == "/debug-gameplay") return new DebugGameplayScreen(f.services, std::nullopt);
        if (name == "/main-menu") {
            auto* menu = new QWidget;
            menu->setObjectName("mainMenu");
            return menu;
        }
        return nullptr;
    });
    navigator.resize(1280, 720);
    navigator.show();
    // The debug screen is the bottom of the stack, so there is nothing to pop back to and leaving
    // has to open the main menu route.
    ASSERT_TRUE(navigator.push("/debug-gameplay"));
    HostFixture::settle();
    auto* screen = qobject_cast<DebugGameplayScreen*>(navigator.currentWidget());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->page(), HostPage::error);
    ScreenFixture::click(ScreenFixture::findByName(screen->currentPage(), "backButton"));
    HostFixture::settle();
    EXPECT_EQ(navigator.currentRoute(), "/main-menu");
}

// ---- closing the page while the match is busy ----

TEST(DebugHostLifetimeTest, ClosingDuringLoadingLoadsNothing) {
    DebugScreenRig t;
    // Closed before any settle, so the queued start finds its screen gone: no card is stored and
    // no line is logged.
    t.screen.reset();
    t.settle();
    EXPECT_EQ(CardLoaderService(*t.f.database, t.f.cardVersions.get()).getCardCount(), 0);
    EXPECT_TRUE(t.forwarded.lines.empty());
}

TEST(DebugHostLifetimeTest, ClosingDuringAnAITurnOrAMoveResumesNothing) {
    for (const char* when : {"ai main phase", "move"}) {
        SCOPED_TRACE(when);
        DebugScreenRig t(GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::sun});
        t.settle();
        QPointer<UnifiedGameController> controller(&t.c());
        int changes = 0;
        QObject::connect(controller.data(), &UnifiedGameController::changed, [&] { ++changes; });
        if (std::string(when) == "move") {
            // The move is one row, from (12, 7) to (11, 7), with the state forced into the battle
            // phase so that no match has to be played up to it.
            t.game().phase = GamePhase::battlePhase;
            PlayerState& me = t.game().playerState(Player::player1);
            auto unit = std::make_shared<UnitOnBoard>(me.championCard, "walker", Player::player1, Position(12, 7));
            t.game().placeUnit(unit, Position(12, 7));
            detach(t.c().moveUnitAnimated(unit, Position(11, 7)), "test", t.c().gameManagerForTesting().lifetimeToken());
        } else {
            t.game().currentPlayer = Player::player2;
            t.game().phase = GamePhase::mainPhase;
            detach(t.c().processAIMainPhase(), "test", t.c().gameManagerForTesting().lifetimeToken());
        }
        t.f.advance(50ms);
        t.screen.reset();
        // Taken after the reset, so signals sent by the closing itself do not count; those in the
        // next 10 s would.
        const int changesAtClose = changes;
        t.settle();
        t.f.advance(10000ms);
        EXPECT_FALSE(controller);
        EXPECT_EQ(changes, changesAtClose);
    }
}

}  // namespace
}  // namespace veyra
