/*
 * Plays whole debug matches through the real widgets in simulated time: playDebugMatchUntil steps
 * a pacer frame by frame, answers the prompts that would hold the match up, and stops once the
 * caller's condition holds. DebugStoryRig puts the debug screen straight over a host fixture,
 * while DebugFamilyRig starts at the main menu and reaches the same screen through the dialog and
 * the navigator. The tests read the controller's game state to know when to act, but act by
 * clicking; one also rearranges the board beforehand. In both rigs the screens must go before the
 * services they were built over.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/ai_personality_manager.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "services/app_mode_config.h"
#include "services/asset_bundle.h"
#include "services/database_helper.h"
#include "services/localization.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "ui/board/board_cells.h"
#include "ui/board/game_board_widget.h"
#include "ui/hosts/debug_gameplay_screen.h"
#include "ui/hosts/game_mode_dialog.h"
#include "ui/hosts/host_side_panel.h"
#include "ui/hosts/host_fixture.h"
#include "ui/navigator.h"
#include "ui/screen/unified_game_screen_body.h"
#include "ui/screen_services.h"
#include "ui/title/main_menu_screen.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

// The person at a debug match: advances the pacer frame by frame, keeping the
// hand on the mulligan banner, taking the first square the set-up offers and,
// with `endTurns`, ending each main phase at once, until `reached` holds or
// the match time runs out.
bool playDebugMatchUntil(Pacer& pacer, DebugGameplayScreen* screen, const std::function<bool()>& reached,
                         std::chrono::milliseconds budget = 120s, bool endTurns = false) {
    // The budget counts the time handed to the pacer, not wall time: 120 s allows 7500 rounds of
    // 16 ms, and 5 s allows 313.
    for (std::chrono::milliseconds waited{0}; waited < budget; waited += 16ms) {
        // Settling and testing come before any input, so a condition that already holds returns
        // with no click made and no time passed.
        HostFixture::settle();
        if (reached()) return true;
        // Fetched anew each round, because the controller or the body may be absent in one round
        // and present in a later one; until both exist a round only lets time pass.
        UnifiedGameController* c = screen->controller();
        if (c && screen->body()) {
            if (c->gameManager().isInMulliganPhase()) {
                for (QAbstractButton* button : screen->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text() == "KEEP HAND") ScreenFixture::click(button);
            } else if (c->gameManager().gameState() && c->gameManager().gameState()->phase == GamePhase::setup) {
                GameBoardWidget* board = screen->body()->board();
                bool tapped = false;
                // At most one square is clicked per round. The click can change the highlights, so
                // the next choice waits until they have been settled and read again.
                for (std::int64_t r = 0; r < 15 && !tapped; ++r)
                    for (std::int64_t col = 0; col < 15 && !tapped; ++col)
                        if (board->cellAtPosition({r, col}).highlight == CellHighlight::placement) {
                            ScreenFixture::clickCell(board, {r, col});
                            tapped = true;
                        }
            } else if (endTurns && c->gameManager().turnManager().waitingForMainPhaseEnd() && !c->announcedPhase) {
                // Pressed only while the turn manager waits for the end of the main phase and no
                // announcement is up. Without `endTurns` the human's main phase stays open for the
                // test to end itself.
                for (QAbstractButton* button : screen->sidePanel()->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->objectName() == "endTurnButton") ScreenFixture::click(button);
            }
        }
        pacer.advance(16ms);
    }
    // The last round advanced the pacer after its check, so the outcome of that final frame is
    // tested once more before giving up.
    HostFixture::settle();
    if (reached()) return true;
    // The extra diagnosis needs a game state. Without one only false comes back, so callers wrap
    // the call in ASSERT_TRUE.
    if (UnifiedGameController* c = screen->controller(); c && c->gameManager().gameState()) {
        const GameState& game = *c->gameManager().gameState();
        ADD_FAILURE() << "not reached: page " << static_cast<int>(screen->page()) << ", phase "
                      << static_cast<int>(game.phase) << ", player " << static_cast<int>(game.currentPlayer)
                      << ", waiting for battle action " << c->gameManager().turnManager().waitingForBattleAction()
                      << ", battle unit " << (c->currentBattleUnit ? c->currentBattleUnit->card->name : "none");
    }
    return false;
}

// A null root or a missing child gives "(none)", so a comparison fails with readable text instead
// of a crash. The text is read as a Qt property, which spares the caller from knowing the widget's
// class.
QString debugStoryText(QWidget* root, const char* name) {
    QWidget* found = root ? ScreenFixture::findByName(root, name) : nullptr;
    return found ? found->property("text").toString() : QStringLiteral("(none)");
}

// Matches the start of the caption and skips hidden buttons. Null means there is none at the
// moment, which the polling conditions take as "not yet"; `root` itself must not be null.
QAbstractButton* debugStoryButton(QWidget* root, const QString& prefix) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().startsWith(prefix)) return button;
    return nullptr;
}

// The human's battle unit is waiting for its action, with no announcement up.
bool humanBattleWait(DebugGameplayScreen* screen) {
    UnifiedGameController* c = screen->controller();
    // Before a match exists the answer is simply no, so this can be polled from the first frame
    // on.
    if (!c || !c->gameManager().gameState()) return false;
    const GameState& game = *c->gameManager().gameState();
    // All of this must hold in the same frame: the owner test rules out a battle unit of the AI,
    // and the announcement test keeps the caller from acting while a banner is up.
    return game.phase == GamePhase::battlePhase && c->gameManager().turnManager().waitingForBattleAction() &&
           c->currentBattleUnit && c->currentBattleUnit->owner == c->state().humanPlayer && !c->announcedPhase;
}

// A debug screen over the fixture's world in a window, the human on the moon.
struct DebugStoryRig {
    // Declared first and so destroyed last, because the screen is built over this fixture's
    // services.
    HostFixture f;
    LogCapture quiet;
    std::unique_ptr<DebugGameplayScreen> screen;

    DebugStoryRig() {
        screen = std::make_unique<DebugGameplayScreen>(
            f.services, GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::moon});
        screen->resize(1280, 720);
        screen->show();
    }
    // Closes the screen and then settles, so that work left over from the closing runs while the
    // fixture is still alive.
    ~DebugStoryRig() {
        screen.reset();
        HostFixture::settle();
    }
    // Neither accessor checks for null, so use them only once a match is running, for instance
    // after humanBattleWait has held.
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManager().gameState(); }
};

TEST(DebugHostTest, TheHumanOnPlayerTwoWinsByItsOwnAttack) {
    DebugStoryRig t;
    // `endTurns` is true here because the human's main phase has to be ended before a battle turn
    // can come.
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return humanBattleWait(t.screen.get()); },
                                    120s, true))
        << "the human's battle turn never came";
    ASSERT_EQ(t.c().state().humanPlayer, Player::player2);
    // Arranged: the AI's champion, one hit from death, next to the human's unit.
    const UnitPtr attacker = t.c().currentBattleUnit;
    const UnitPtr enemy = t.game().player1->championUnit;
    ASSERT_NE(enemy, nullptr);
    // The nearest free square from which the attacker can hit it.
    std::optional<Position> beside;
    // A copy, since the search below overwrites the enemy's position and has to put it back after
    // each failed try.
    const Position from = enemy->position;
    // Searches in square rings around the attacker, nearest first, up to three squares away.
    // Starting at 1 leaves out the attacker's own square.
    for (std::int64_t reach = 1; reach <= 3 && !beside; ++reach) {
        for (std::int64_t dr = -reach; dr <= reach && !beside; ++dr) {
            for (std::int64_t dc = -reach; dc <= reach && !beside; ++dc) {
                // Keeps to the edge of the ring, as the inner squares were tried at a smaller
                // reach. At reach 2 the offset (1, -1) has a maximum of 1 and is skipped, while
                // (2, 0) is tried.
                if (std::max(std::abs(dr), std::abs(dc)) != reach) continue;
                const Position cell(attacker->position.row + dr, attacker->position.col + dc);
                const Tile* tile = t.game().getTile(cell);
                if (!tile || tile->type == TileType::blocked || t.game().units.contains(cell)) continue;
                // The enemy is really moved before asking, because the valid targets are worked
                // out from the board as it stands. The map's key and the unit's own position have
                // to change together.
                t.game().units.erase(enemy->position);
                enemy->position = cell;
                t.game().units.insert_or_assign(cell, enemy);
                const std::vector<UnitPtr> targets = t.c().gameManager().getValidAttackTargets(attacker);
                if (std::find(targets.begin(), targets.end(), enemy) != targets.end()) {
                    beside = cell;
                    break;
                }
                // Undoes the failed try, so that the next one starts with the enemy back on its
                // first square and no stale entry in the map.
                t.game().units.erase(cell);
                enemy->position = from;
                t.game().units.insert_or_assign(from, enemy);
            }
        }
    }
    ASSERT_TRUE(beside.has_value()) << "no square beside the attacker to hit the enemy from: " << attacker->card->name
                                    << " at " << attacker->position.row << "," << attacker->position.col
                                    << " declares " << attacker->canDeclareAttacks() << " attacked "
                                    << attacker->hasAttacked << " tapped " << attacker->isTapped;
    // With one point left, a single damaging hit is enough to bring the champion down.
    enemy->currentHp = 1;
    // The edits above went straight into the model, so the listeners are told by hand and the
    // widgets get a chance to catch up before any button is looked for.
    t.c().notifyListeners();
    HostFixture::settle();

    // The attack as the person makes it: the button, then the enemy's square.
    QAbstractButton* attack = nullptr;
    // The condition also stores the button it finds, so the click below uses the very one seen in
    // the successful check, with no frame in between.
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] {
        return (attack = debugStoryButton(t.screen.get(), "ATTACK")) != nullptr;
    }, 5s));
    ScreenFixture::click(attack);
    // Waits until the board offers the square as a target; a click before that would not be the
    // choice of a target.
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] {
        return t.screen->body()->board()->cellAtPosition(*beside).highlight == CellHighlight::attackTarget;
    }, 5s));
    ScreenFixture::clickCell(t.screen->body()->board(), *beside);
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return t.screen->page() == HostPage::gameOver; },
                                    30s));
    // Exactly zero is expected, so damage beyond the one point left must not show as a negative
    // value.
    EXPECT_EQ(enemy->currentHp, 0);
    EXPECT_EQ(debugStoryText(t.screen->currentPage(), "pageTitle"), "Victory!");
    EXPECT_EQ(debugStoryText(t.screen->currentPage(), "resultText"), "You Win!");
    EXPECT_EQ(debugStoryText(t.screen->currentPage(), "resultEmoji"), "🏆");
}

TEST(DebugHostLifetimeTest, ClosingDuringAHumanBattleWaitResumesNothing) {
    DebugStoryRig t;
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return humanBattleWait(t.screen.get()); },
                                    120s, true));
    // A QPointer turns null when its object is destroyed, which lets the test see that closing the
    // screen took the controller with it.
    QPointer<UnifiedGameController> controller(&t.c());
    int changes = 0;
    QObject::connect(controller.data(), &UnifiedGameController::changed, [&] { ++changes; });
    t.screen.reset();
    // Taken after the reset, so notifications sent during the closing itself are allowed and only
    // later ones fail the test.
    const int changesAtClose = changes;
    HostFixture::settle();
    // Ten simulated seconds give any step still queued on the pacer the chance to run and show
    // itself.
    t.f.advance(10000ms);
    HostFixture::settle();
    EXPECT_FALSE(controller);
    EXPECT_EQ(changes, changesAtClose);
}

// ---- from the main menu through the dialog into the match ----

// The main menu of a debug build over the repository's cards and
// personalities, on a manual pacer, in a navigator that builds the menu and
// the debug screen.
struct DebugFamilyRig {
    // Declared first and so removed last: the databases, the card versions and the settings all
    // live in this directory.
    QTemporaryDir dir;
    LogCapture quiet;
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    UISettings settings;
    ScreenServices services{settings, pacer, clock};
    DatabaseHelper database{dir.filePath("databases").toStdString(), AssetBundle::game(), clock};
    PreferencesStore cardVersions{dir.filePath("cards.ini")};
    AIPersonalityManager personalities{AssetBundle::game()};
    IdGenerator ids{clock};
    std::unique_ptr<MatchHostServices::ScopedOverride> hostOverride;
    // Read by the member initialiser, before the constructor's body switches the mode; the
    // destructor puts it back for the tests that follow.
    AppMode savedMode = AppModeConfig::current();
    QWidget window;
    Navigator* navigator = nullptr;
    int debugPushes = 0;

    DebugFamilyRig() {
        AppModeConfig::setCurrent(AppMode::debug);
        // The localization is one instance for the whole process, so it is initialized only if no
        // earlier test has done so.
        if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
        pacer.bindClock(&clock);
        const QString path = dir.filePath("settings.ini");
        // The path is captured by value, because the opener can run after the constructor's local
        // has gone. Each store it makes reads the same file in the temporary directory.
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        MatchHostServices host;
        host.database = &database;
        host.cardVersionStore = &cardVersions;
        // The fixed seed, with the rig's own clock, ids and pacer, keeps chance and real time out
        // of the match.
        host.controller.seed = 7;
        host.controller.pacer = &pacer;
        host.controller.clock = &clock;
        host.controller.ids = &ids;
        host.controller.personalities = &personalities;
        hostOverride = std::make_unique<MatchHostServices::ScopedOverride>(host);
        navigator = new Navigator(
            [this](const std::string& name, const std::any& argument) -> QWidget* {
                if (name == MainMenuScreen::kRoute) return new MainMenuScreen(services);
                if (name != "/debug-gameplay") return nullptr;
                ++debugPushes;
                // The pointer form of any_cast gives null for an empty or different argument
                // instead of throwing; the screen is then built without a selection.
                const auto* selection = std::any_cast<GameModeSelection>(&argument);
                return new DebugGameplayScreen(services, selection ? std::optional(*selection) : std::nullopt);
            },
            &window);
        // Set before the first push, so that the menu's entry already runs on simulated time.
        navigator->setTimeSources(clock, pacer);
        window.resize(1280, 720);
        navigator->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        navigator->push(MainMenuScreen::kRoute);
        advance(2000ms);  // the menu's entry
    }
    // The order matters: the pages go first, settling finishes their deferred deletions, and only
    // then are the host services withdrawn, the clock unbound and the mode restored.
    ~DebugFamilyRig() {
        delete navigator;
        HostFixture::settle();
        hostOverride.reset();
        pacer.bindClock(nullptr);
        AppModeConfig::setCurrent(savedMode);
    }

    // Time moves in whole frames, so a span is rounded up: 500 ms takes 32 steps and passes 512
    // ms.
    void advance(std::chrono::milliseconds span) {
        for (std::chrono::milliseconds done{0}; done < span; done += 16ms) {
            HostFixture::settle();
            pacer.advance(16ms);
        }
        HostFixture::settle();
    }
    template <class T = QWidget>
    T* find(const char* name) const {
        return window.findChild<T*>(QString::fromUtf8(name));
    }
    void click(const char* name) {
        QWidget* widget = find(name);
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
        HostFixture::settle();
    }
    // Chooses as a person would: setting the view's index only moves the highlight in the open
    // list, and Return is what makes the combo take it over.
    void pickFirst(const char* comboName) {
        auto* combo = find<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->count(), 0);
        QTest::mouseClick(combo, Qt::LeftButton);
        HostFixture::settle();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        HostFixture::settle();
    }
};

TEST(DebugFamilyStory, FromTheMenuThroughTheDialogIntoTheBattlePhaseAndBack) {
    DebugFamilyRig t;
    ASSERT_NE(t.find(MainMenuScreen::kDebugGameplayButton), nullptr);
    t.click(MainMenuScreen::kDebugGameplayButton);
    auto* dialog = t.find<GameModeDialog>("gameModeDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(debugStoryText(dialog, "dialogTitle"), "DEBUG GAME SETUP");
    HostFixture::settle();
    t.click("chooseOpponentTile");
    t.pickFirst("opponentCombo");
    // The choice was made by row, so this relies on the combo listing the enabled personalities in
    // the manager's order.
    const AIPersonalityPtr first = t.personalities.enabled().front();
    t.click("sideChipMoon");
    t.click("startGameButton");
    HostFixture::settle();

    auto* screen = qobject_cast<DebugGameplayScreen*>(t.navigator->currentWidget());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(t.debugPushes, 1);
    ASSERT_TRUE(screen->selection().has_value());
    EXPECT_EQ(screen->selection()->aiPersonalityId, first->id);
    EXPECT_EQ(screen->selection()->side, PlayerSide::moon);
    ASSERT_TRUE(playDebugMatchUntil(t.pacer, screen, [&] { return screen->page() == HostPage::match; }, 10s))
        << "page " << static_cast<int>(screen->page()) << ": "
        << debugStoryText(screen->currentPage(), "errorText").toStdString();
    EXPECT_EQ(debugStoryText(screen->sidePanel(), "turnLine"), "Turn 1");
    EXPECT_EQ(screen->controller()->state().humanPlayer, Player::player2);
    // The human took the moon and so is player two, which leaves the chosen personality in player
    // one's seat.
    EXPECT_EQ(screen->controller()->config.player1Personality()->id, first->id);

    // The AI plays the sun's turn first; then the human's main phase.
    bool sawThinking = false;
    // The condition runs in every round and doubles as an observer: the badge is gone by the time
    // the wait ends, so having seen it once is latched in `sawThinking`.
    ASSERT_TRUE(playDebugMatchUntil(t.pacer, screen, [&] {
        UnifiedGameController* c = screen->controller();
        const GameState* game = c ? c->gameManager().gameState().get() : nullptr;
        if (game && game->phase == GamePhase::mainPhase && game->currentPlayer == Player::player1)
            sawThinking = sawThinking || debugStoryText(screen->sidePanel(), "turnBadge") == "AI THINKING...";
        return game && game->phase == GamePhase::mainPhase && game->currentPlayer == Player::player2 &&
               !c->announcedPhase && debugStoryButton(screen->sidePanel(), "END TURN") != nullptr;
    }));
    EXPECT_TRUE(sawThinking);
    // No null check is needed, as the wait above ended only because this button was there.
    ScreenFixture::click(debugStoryButton(screen->sidePanel(), "END TURN"));
    ASSERT_TRUE(playDebugMatchUntil(t.pacer, screen, [&] {
        return screen->controller()->gameManager().gameState()->phase == GamePhase::battlePhase;
    }, 30s));

    ScreenFixture::click(ScreenFixture::findByName(screen->sidePanel(), "backButton"));
    // Leaves time for the way back to the menu to finish; the match is abandoned in its battle
    // phase.
    t.advance(1000ms);
    EXPECT_NE(qobject_cast<MainMenuScreen*>(t.navigator->currentWidget()), nullptr);
}

TEST(DebugFamilyStory, CancellingTheDialogPushesNothing) {
    DebugFamilyRig t;
    t.click(MainMenuScreen::kDebugGameplayButton);
    ASSERT_NE(t.find<GameModeDialog>("gameModeDialog"), nullptr);
    t.click("cancelButton");
    t.advance(500ms);
    EXPECT_EQ(t.debugPushes, 0);
    EXPECT_NE(qobject_cast<MainMenuScreen*>(t.navigator->currentWidget()), nullptr);
    // The lookup finds hidden children too, so null means that the dialog is gone and not merely
    // hidden.
    EXPECT_EQ(t.find<GameModeDialog>("gameModeDialog"), nullptr);
}

}  // namespace
}  // namespace veyra
