/*
 * Plays debug matches by finding visible buttons and board squares and clicking them while a
 * manual pacer moves time in 16 ms frames. playDebugMatchUntil is the motor: it settles, tests a
 * condition, makes the routine choices of the current phase and advances one frame. The shorter
 * rig starts the debug screen directly with the human on the moon side; the family rig starts from
 * the main menu and goes through the game mode dialog. Where a position is arranged by hand, the
 * game state is changed and listeners are notified before the clicks go on.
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
#include "base/ordered.h"
#include "services/card_loader_service.h"
#include "ui/match_screen/announcements/pre_battle_overlay.h"
#include "ui/match_screen/board/board_cells.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/navigator.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/screen_services.h"
#include "ui/match_screen/side_panel/debug_section.h"
#include "ui/screens/title/main_menu_screen.h"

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
    // Order matters in a frame: settle so queued work shows its result, test, act, then move time.
    // The default budget of 120 s is 7500 frames of 16 ms, and no real waiting is involved.
    for (std::chrono::milliseconds waited{0}; waited < budget; waited += 16ms) {
        HostFixture::settle();
        if (reached()) return true;
        UnifiedGameController* c = screen->controller();
        // Until there is both a controller and a body, as while loading, there is nothing to click
        // and the frame just moves time on.
        if (c && screen->body()) {
            if (c->gameManagerForTesting().isInMulliganPhase()) {
                for (QAbstractButton* button : screen->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text() == "KEEP HAND") ScreenFixture::click(button);
            } else if (c->gameManagerForTesting().gameState() && c->gameManagerForTesting().gameState()->phase == GamePhase::setup) {
                // Scans row by row and taps one offered square per frame; the tap can change the
                // highlights, so the scan stops there and the next frame looks afresh.
                GameBoardWidget* board = screen->body()->board();
                bool tapped = false;
                for (std::int64_t r = 0; r < 15 && !tapped; ++r)
                    for (std::int64_t col = 0; col < 15 && !tapped; ++col)
                        if (board->cellAtPosition({r, col}).highlight == CellHighlight::placement) {
                            ScreenFixture::clickCell(board, {r, col});
                            tapped = true;
                        }
            } else if (endTurns && c->gameManagerForTesting().turnManager().waitingForMainPhaseEnd() && !c->course().announcedPhase) {
                // Reached only while the turn manager waits for the main phase to end and no
                // announcement is up; the click then ends the turn through the panel as a person
                // would.
                for (QAbstractButton* button : screen->sidePanel()->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->objectName() == "endTurnButton") ScreenFixture::click(button);
            }
        }
        pacer.advance(16ms);
    }
    // The loop's last advance has not been tested yet, so the condition gets one more chance.
    HostFixture::settle();
    if (reached()) return true;
    // The state report needs a game. With none, the function returns false without a message, so a
    // caller that can fail that early has to stream its own details, as the family story does with
    // the error text.
    if (UnifiedGameController* c = screen->controller(); c && c->gameManagerForTesting().gameState()) {
        const GameState& game = *c->gameManagerForTesting().gameState();
        ADD_FAILURE() << "not reached: page " << static_cast<int>(screen->page()) << ", phase "
                      << static_cast<int>(game.phase) << ", player " << static_cast<int>(game.currentPlayer)
                      << ", waiting for battle action " << c->gameManagerForTesting().turnManager().waitingForBattleAction()
                      << ", battle unit " << (c->currentBattleUnit() ? c->currentBattleUnit()->card->name : "none");
    }
    return false;
}

// A null root is allowed here and reads as "(none)", the same as a missing widget;
// debugStoryButton below needs a real root.
QString debugStoryText(QWidget* root, const char* name) {
    QWidget* found = root ? ScreenFixture::findByName(root, name) : nullptr;
    return found ? found->property("text").toString() : QStringLiteral("(none)");
}

// Matches on the start of the text, so a caption may carry more after the word. Hidden buttons are
// skipped, and null means that no visible one fits.
QAbstractButton* debugStoryButton(QWidget* root, const QString& prefix) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().startsWith(prefix)) return button;
    return nullptr;
}

// The human's battle unit is waiting for its action, with no announcement up.
bool humanBattleWait(DebugGameplayScreen* screen) {
    // No controller or no game counts as not waiting, so this can be polled from the loading page
    // onwards. The owner is compared with the human's side so that a turn of the AI's unit does
    // not pass.
    UnifiedGameController* c = screen->controller();
    if (!c || !c->gameManagerForTesting().gameState()) return false;
    const GameState& game = *c->gameManagerForTesting().gameState();
    return game.phase == GamePhase::battlePhase && c->gameManagerForTesting().turnManager().waitingForBattleAction() &&
           c->currentBattleUnit() && c->currentBattleUnit()->owner == c->selection().humanPlayer && !c->course().announcedPhase;
}

// A debug screen over the fixture's world in a window, the human on the moon.
struct DebugStoryRig {
    HostFixture f;
    LogCapture quiet;
    std::unique_ptr<DebugGameplayScreen> screen;

    // No deck or personality is named, just the side: moon makes the human player 2 and leaves
    // player 1 to the AI.
    DebugStoryRig() {
        screen = std::make_unique<DebugGameplayScreen>(
            f.services, GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::moon});
        screen->resize(1280, 720);
        screen->show();
    }
    ~DebugStoryRig() {
        screen.reset();
        HostFixture::settle();
    }
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManagerForTesting().gameState(); }
};

// The match is played up to a battle turn, the board is then arranged so that one hit decides it,
// and the last attack goes through the real button and square.
TEST(DebugHostTest, TheHumanOnPlayerTwoWinsByItsOwnAttack) {
    DebugStoryRig t;
    // endTurns is on, as the match would otherwise stop at the human's main phase.
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return humanBattleWait(t.screen.get()); },
                                    120s, true))
        << "the human's battle turn never came";
    ASSERT_EQ(t.c().selection().humanPlayer, Player::player2);
    // Arranged: the AI's champion, one hit from death, next to the human's unit.
    const UnitPtr attacker = t.c().currentBattleUnit();
    const UnitPtr enemy = t.game().player1->championUnit;
    ASSERT_NE(enemy, nullptr);
    // The nearest free square from which the attacker can hit it.
    std::optional<Position> beside;
    // Kept so that a square that fails the test below can be undone.
    const Position from = enemy->position;
    // Searches outwards in square rings around the attacker, at distance 1, 2 and then 3, and
    // stops at the first square that works.
    for (std::int64_t reach = 1; reach <= 3 && !beside; ++reach) {
        for (std::int64_t dr = -reach; dr <= reach && !beside; ++dr) {
            for (std::int64_t dc = -reach; dc <= reach && !beside; ++dc) {
                // Keeps to the edge of the ring: at reach 2 the offset (1, -1) has distance 1 and
                // was tried in the round before, while (2, -1) is new.
                if (std::max(std::abs(dr), std::abs(dc)) != reach) continue;
                const Position cell(attacker->position.row + dr, attacker->position.col + dc);
                const Tile* tile = t.game().getTile(cell);
                // Off the board there is no tile, and a square that is blocked or taken cannot
                // hold the enemy.
                if (!tile || tile->type == TileType::blocked || t.game().units.contains(cell)) continue;
                // A unit's square is held twice, as the key in units and as its own position, so
                // both change together and the old key goes before the new one is added.
                t.game().units.erase(enemy->position);
                enemy->position = cell;
                t.game().units.insert_or_assign(cell, enemy);
                // Asks the game's own targeting rule with the enemy really standing there, so
                // range and other limits need not be copied into the test.
                const std::vector<UnitPtr> targets = t.c().gameManagerForTesting().getValidAttackTargets(attacker);
                if (std::find(targets.begin(), targets.end(), enemy) != targets.end()) {
                    beside = cell;
                    break;
                }
                // Not a target from here: the enemy returns to its old square, which leaves the
                // board as it was for the next try.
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
    enemy->currentHp = 1;
    // The state was changed behind the controller's back, so the board and menus must be told
    // before the person's clicks.
    t.c().notifyListeners();
    HostFixture::settle();

    // The attack as the person makes it: the button, then the enemy's square.
    QAbstractButton* attack = nullptr;
    // The condition also stores the button it found. playDebugMatchUntil returns as soon as it
    // holds, without another settle, so the pointer is still current for the click.
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] {
        return (attack = debugStoryButton(t.screen.get(), "ATTACK")) != nullptr;
    }, 5s));
    ScreenFixture::click(attack);
    // ATTACK first puts the board into target choice; the enemy's square takes the click once it
    // is highlighted.
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] {
        return t.screen->body()->board()->cellAtPosition(*beside).highlight == CellHighlight::attackTarget;
    }, 5s));
    ScreenFixture::clickCell(t.screen->body()->board(), *beside);
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return t.screen->page() == HostPage::gameOver; },
                                    30s));
    EXPECT_EQ(enemy->currentHp, 0);
    EXPECT_EQ(debugStoryText(t.screen->currentPage(), "pageTitle"), "Victory!");
    EXPECT_EQ(debugStoryText(t.screen->currentPage(), "resultText"), "You Win!");
    EXPECT_EQ(debugStoryText(t.screen->currentPage(), "resultEmoji"), "🏆");
}

// MOVE closes the acting unit's menu and leaves the unit selected; a tap on
// the unit itself used to open nothing, as the board had reported its cell
// for this selection already. The tap now opens the menu again.
TEST(DebugHostTest, ATapOnTheActingUnitAfterMoveOpensItsMenuAgain) {
    DebugStoryRig t;
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return humanBattleWait(t.screen.get()); },
                                    120s, true));
    const UnitPtr acting = t.c().currentBattleUnit();
    const auto menuShown = [&] {
        return debugStoryButton(t.screen.get(), "MOVE") != nullptr && debugStoryButton(t.screen.get(), "WAIT") != nullptr;
    };
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), menuShown, 1s)) << "the battle turn's menu";
    ASSERT_TRUE(debugStoryButton(t.screen.get(), "MOVE")->isEnabled()) << acting->card->name << " cannot move";
    ScreenFixture::click(debugStoryButton(t.screen.get(), "MOVE"));
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return !menuShown(); }, 1s));
    // MOVE has switched the selection into showing moves and left no element for a menu to sit at;
    // the tap has to reverse the first while keeping the same unit selected and acting.
    EXPECT_TRUE(t.c().selection().showMoves);
    EXPECT_EQ(t.c().selectedElementRect(), std::nullopt);

    ScreenFixture::clickCell(t.screen->body()->board(), acting->position);
    EXPECT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), menuShown, 1s)) << "the menu after the tap";
    EXPECT_FALSE(t.c().selection().showMoves);
    EXPECT_EQ(t.c().selection().selectedUnit(), acting);
    EXPECT_EQ(t.c().currentBattleUnit(), acting);
    EXPECT_NE(t.screen->body()->layerWidget(BodyLayer::selectionPopup), nullptr);
}

TEST(DebugHostLifetimeTest, ClosingDuringAHumanBattleWaitResumesNothing) {
    DebugStoryRig t;
    ASSERT_TRUE(playDebugMatchUntil(t.f.pacer, t.screen.get(), [&] { return humanBattleWait(t.screen.get()); },
                                    120s, true));
    // The match waits for input here, not for a timed step; what is checked is that closing
    // releases the controller and that no change signal follows in the next 10 s.
    QPointer<UnifiedGameController> controller(&t.c());
    int changes = 0;
    QObject::connect(controller.data(), &UnifiedGameController::changed, [&] { ++changes; });
    t.screen.reset();
    const int changesAtClose = changes;
    HostFixture::settle();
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
    // The members below depend on the ones above: the databases and settings live in this
    // directory, and the services hold references to the settings, pacer and clock. Destruction
    // runs the other way round.
    QTemporaryDir dir;
    LogCapture quiet;
    FakeClock clock;
    Pacer pacer{Pacer::Mode::manual};
    UISettings settings;
    ScreenServices services{settings, pacer, clock, GameModeDialog::opener(settings)};
    DatabaseHelper database{dir.filePath("databases").toStdString(), AssetBundle::game(), clock};
    PreferencesStore cardVersions{dir.filePath("cards.ini")};
    AIPersonalityManager personalities{AssetBundle::game()};
    IdGenerator ids{clock};
    // While this lives, screens built by the navigator get the services set up here: the temporary
    // database, the manual pacer and the fixed seed.
    std::unique_ptr<MatchHostServices::ScopedOverride> hostOverride;
    // Read before the constructor's body switches to debug, so the destructor can put the old mode
    // back.
    AppMode savedMode = AppModeConfig::current();
    QWidget window;
    // Owned by the window as its child, yet deleted first in the destructor, while the services
    // its screens use are still alive.
    Navigator* navigator = nullptr;
    int debugPushes = 0;

    DebugFamilyRig() {
        AppModeConfig::setCurrent(AppMode::debug);
        if (!Localization::instance().isInitialized()) Localization::instance().initialize(AssetBundle::game());
        pacer.bindClock(&clock);
        const QString path = dir.filePath("settings.ini");
        settings.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings.setPacer(pacer);
        MatchHostServices host;
        host.database = &database;
        host.cardVersionStore = &cardVersions;
        host.controller.seed = 7;
        host.controller.pacer = &pacer;
        host.controller.clock = &clock;
        host.controller.ids = &ids;
        host.controller.personalities = &personalities;
        hostOverride = std::make_unique<MatchHostServices::ScopedOverride>(host);
        navigator = new Navigator(
            [this](const std::string& name, const RouteArgument& argument) -> QWidget* {
                // Names other than these two routes give null. The debug route counts its pushes,
                // so a test can tell a dialog that started a game from one that did not.
                if (name == MainMenuScreen::kRoute) return new MainMenuScreen(services);
                if (name != "/debug-gameplay") return nullptr;
                ++debugPushes;
                // Null when the route came without a selection; otherwise it is copied, so the
                // screen does not depend on the argument's life.
                const auto* selection = gameModeSelectionOf(argument);
                return new DebugGameplayScreen(services, selection ? std::optional(*selection) : std::nullopt);
            },
            &window);
        navigator->setTimeSources(clock, pacer);
        window.resize(1280, 720);
        navigator->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        navigator->push(MainMenuScreen::kRoute);
        advance(2000ms);  // the menu's entry
    }
    ~DebugFamilyRig() {
        // The order is the point: the screens go while their services are in force, the settle
        // finishes their deferred work, and then the override, the pacer's clock and the app mode
        // are put back.
        delete navigator;
        HostFixture::settle();
        hostOverride.reset();
        pacer.bindClock(nullptr);
        AppModeConfig::setCurrent(savedMode);
    }

    void advance(std::chrono::milliseconds span) {
        // Whole frames, rounded up: 500 ms becomes 32 frames, which is 512 ms.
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
        // A failed ASSERT leaves this helper but not the test that called it. The press below
        // lands 8 pixels from the left edge at half height.
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
        HostFixture::settle();
    }
    void pick(const char* comboName, const QString& text) {
        auto* combo = find<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr);
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        QTest::mouseClick(combo, Qt::LeftButton);
        HostFixture::settle();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        // Setting the index just marks the row in the open list; the Return key commits it, as a
        // keyboard user would.
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        HostFixture::settle();
    }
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
    // The first enabled personality is expected on the list's first row; the id in the screen's
    // selection confirms it below.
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
    EXPECT_EQ(screen->controller()->selection().humanPlayer, Player::player2);
    // The human took the moon, so the chosen opponent has to be in player 1's seat.
    EXPECT_EQ(screen->controller()->config.player1Personality()->id, first->id);

    // The AI plays the sun's turn first; then the human's main phase.
    bool sawThinking = false;
    // The condition doubles as an observer: during the AI's main phase it looks for the thinking
    // badge frame by frame, as it would be too late to look after the wait. endTurns stays off, so
    // the human's main phase is left open.
    ASSERT_TRUE(playDebugMatchUntil(t.pacer, screen, [&] {
        UnifiedGameController* c = screen->controller();
        const GameState* game = c ? c->gameManagerForTesting().gameState().get() : nullptr;
        if (game && game->phase == GamePhase::mainPhase && game->currentPlayer == Player::player1)
            sawThinking = sawThinking || debugStoryText(screen->sidePanel(), "turnBadge") == "AI THINKING...";
        return game && game->phase == GamePhase::mainPhase && game->currentPlayer == Player::player2 &&
               !c->course().announcedPhase && debugStoryButton(screen->sidePanel(), "END TURN") != nullptr;
    }));
    EXPECT_TRUE(sawThinking);
    ScreenFixture::click(debugStoryButton(screen->sidePanel(), "END TURN"));
    ASSERT_TRUE(playDebugMatchUntil(t.pacer, screen, [&] {
        return screen->controller()->gameManagerForTesting().gameState()->phase == GamePhase::battlePhase;
    }, 30s));

    // Leaves from the battle phase; the second of match time covers the way back to the menu.
    ScreenFixture::click(ScreenFixture::findByName(screen->sidePanel(), "backButton"));
    t.advance(1000ms);
    EXPECT_NE(qobject_cast<MainMenuScreen*>(t.navigator->currentWidget()), nullptr);
}

// Shipped minor arcana units a saved deck is made of, four copies each.
OrderedMap<std::string, std::int64_t> shippedUnitCounts(int cards, std::int64_t total) {
    // Sixteen ids, so cards must not exceed 16, and a total above four per id leaves the rest out.
    const char* ids[] = {"unit_black_001", "unit_black_002", "unit_black_003", "unit_black_004", "unit_black_005",
                         "unit_black_006", "unit_black_007", "unit_black_008", "unit_black_009", "unit_black_010",
                         "unit_black_021", "unit_black_022", "unit_black_023", "unit_black_024", "unit_black_025",
                         "unit_black_026"};
    OrderedMap<std::string, std::int64_t> counts;
    for (int i = 0; i < cards && total > 0; ++i) {
        // For 9 cards and a total of 35, eight ids get 4 copies, which makes 32, and the ninth
        // gets the remaining 3.
        const std::int64_t copies = std::min<std::int64_t>(4, total);
        counts.insert_or_assign(ids[i], copies);
        total -= copies;
    }
    return counts;
}

TEST(DebugFamilyStory, TheSavedDeckChosenInTheDialogIsDealtWithItsChampionAndCastle) {
    DebugFamilyRig t;
    // The game's start has stored the cards; the player saved two decks.
    CardLoaderService(t.database, &t.cardVersions).loadAllCards();
    // One deck passes the 60-card minimum with 64 and the other fails it with 35, both with the
    // same champion and castle.
    t.database.saveDeck(shippedUnitCounts(16, 64), std::string("castle_jack_hearts"), "Play Test Deck",
                        "hero_king_hearts", {});
    t.database.saveDeck(shippedUnitCounts(9, 35), std::string("castle_jack_hearts"), "Too Small", "hero_king_hearts",
                        {});
    // Pictures are written when this variable names a directory; without it the checks run the
    // same.
    const char* grabs = std::getenv("SAVED_DECK_GRABS");

    t.click(MainMenuScreen::kDebugGameplayButton);
    auto* dialog = t.find<GameModeDialog>("gameModeDialog");
    ASSERT_NE(dialog, nullptr);
    HostFixture::settle();
    t.click("customDeckTile");
    t.pick("deckCombo", "Too Small");
    auto* start = t.find("startGameButton");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(debugStoryText(dialog, "deckProblem"), "Deck needs at least 60 cards (currently 35)");
    if (grabs) t.window.grab().save(QString("%1/saved_deck_dialog_invalid_1280x720.png").arg(grabs));
    t.click("startGameButton");  // disabled: nothing happens
    EXPECT_EQ(t.debugPushes, 0);
    t.pick("deckCombo", "Play Test Deck");
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(t.find("deckProblem")->isVisible());
    if (grabs) t.window.grab().save(QString("%1/saved_deck_dialog_valid_1280x720.png").arg(grabs));
    t.click("sideChipSun");
    t.click("startGameButton");
    HostFixture::settle();

    auto* screen = qobject_cast<DebugGameplayScreen*>(t.navigator->currentWidget());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->selection().has_value());
    EXPECT_EQ(screen->selection()->deckName, "Play Test Deck");

    // The intro shows the saved deck's champion, castle and size on the
    // player's (left) panel.
    PreBattleOverlay* intro = nullptr;
    // Waits until the overlay has fully faded in, and looks it up anew each frame, as it may not
    // exist at first.
    ASSERT_TRUE(playDebugMatchUntil(t.pacer, screen, [&] {
        intro = screen->findChild<PreBattleOverlay*>(PreBattleOverlay::kObjectName);
        return intro && intro->isVisible() && intro->opacity() >= 1.0;
    }, 10s));
    const PreBattleSideLook& mine = intro->sideLook(true);
    ASSERT_EQ(mine.cards.size(), 2u);
    EXPECT_EQ(mine.cards[0].label, "CHAMPION");
    EXPECT_EQ(mine.cards[0].name, "King of Hearts");
    EXPECT_EQ(mine.cards[1].label, "CASTLE");
    EXPECT_EQ(mine.cards[1].name, "Tidewatch Keep");
    EXPECT_EQ(mine.deckText, "Deck: 64 cards");
    if (grabs) {
        t.window.grab().save(QString("%1/saved_deck_intro_1280x720.png").arg(grabs));
        // The navigator's geometry has to follow the window by hand; the smaller size is restored
        // for the rest of the test.
        t.window.resize(1920, 1080);
        t.navigator->setGeometry(t.window.rect());
        HostFixture::settle();
        t.window.grab().save(QString("%1/saved_deck_intro_1920x1080.png").arg(grabs));
        t.window.resize(1280, 720);
        t.navigator->setGeometry(t.window.rect());
        HostFixture::settle();
    }

    // The match holds the saved deck on the player's side; the AI's is random.
    const GameState& game = *screen->controller()->gameManagerForTesting().gameState();
    const PlayerState& player = *game.player1;
    EXPECT_EQ(player.championCard->id, "hero_king_hearts");
    ASSERT_NE(player.castleCard, nullptr);
    EXPECT_EQ(player.castleCard->id, "castle_jack_hearts");
    // Cards already drawn have left the deck, so the 64 are found by taking deck and hand
    // together.
    std::vector<CardPtr> dealt = player.deck;
    dealt.insert(dealt.end(), player.hand.begin(), player.hand.end());
    const OrderedMap<std::string, std::int64_t> saved = shippedUnitCounts(16, 64);
    ASSERT_EQ(dealt.size(), 64u);
    for (const CardPtr& card : dealt) EXPECT_TRUE(saved.contains(card->id)) << card->id;
    EXPECT_GE(game.player2->deck.size() + game.player2->hand.size(), 60u);
}

TEST(DebugHostTest, ASelectionNamingADeckThatBreaksTheRulesFailsTheStartWithItsReasons) {
    struct Case {
        const char* name;
        std::int64_t cards;
        std::optional<std::string> champion;
        std::string reason;
    };
    // 35 cards fail on size although a champion is set; 60 cards meet the minimum, so there the
    // missing champion is the reason shown.
    const Case cases[] = {
        {"too small", 35, fixturecards::kChampion, "Deck needs at least 60 cards (currently 35)"},
        {"missing champion", 60, std::nullopt, "You must select a starting Hero (Champion) for your deck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostFixture f;
        LogCapture quiet;
        f.allowManySwordsmen();
        f.loadCards();
        f.saveSwordsmanDeck("Play Test Deck", c.cards, c.champion);
        DebugGameplayScreen screen(f.services,
                                   GameModeSelection{std::string("Play Test Deck"), std::nullopt, std::nullopt,
                                                     PlayerSide::sun});
        screen.resize(1280, 720);
        screen.show();
        ASSERT_TRUE(playDebugMatchUntil(f.pacer, &screen, [&] { return screen.page() == HostPage::error; }, 5s));
        EXPECT_EQ(screen.controller(), nullptr);
        const QString shown = debugStoryText(&screen, "errorText");
        EXPECT_TRUE(shown.contains(QString::fromStdString("Deck \"Play Test Deck\" cannot be played: " + c.reason)))
            << shown.toStdString();
    }
}

TEST(DebugHostTest, TheDebugSectionsAidsActOnThePlayersOwnMainPhaseInEveryBuild) {
    for (const AppMode mode : {AppMode::debug, AppMode::demo}) {
        SCOPED_TRACE(mode == AppMode::demo ? "demo" : "debug");
        const AppMode saved = AppModeConfig::current();
        AppModeConfig::setCurrent(mode);
        {
            // The inner block ends the screen and fixture before the app mode goes back, so they
            // live in one mode throughout.
            HostFixture f;
            LogCapture quiet;
            DebugGameplayScreen screen(f.services,
                                       GameModeSelection{std::nullopt, std::nullopt, std::nullopt, PlayerSide::sun});
            screen.resize(1280, 720);
            screen.show();
            // Sun makes the human player 1. The phase alone is not enough: the turn manager must
            // be waiting and the announcement gone before the aids are tried.
            ASSERT_TRUE(playDebugMatchUntil(f.pacer, &screen, [&] {
                UnifiedGameController* c = screen.controller();
                const GameState* game = c ? c->gameManagerForTesting().gameState().get() : nullptr;
                return game && game->phase == GamePhase::mainPhase && game->currentPlayer == Player::player1 &&
                       c->gameManagerForTesting().turnManager().waitingForMainPhaseEnd() && !c->course().announcedPhase;
            }));
            auto* debug = screen.sidePanel()->findChild<DebugSectionWidget*>();
            ASSERT_NE(debug, nullptr);
            ASSERT_TRUE(debug->isVisible());
            PlayerState& human = *screen.controller()->gameManagerForTesting().gameState()->player1;
            const std::size_t hand = human.hand.size();
            const std::int64_t flow = human.flow;
            EXPECT_TRUE(debug->drawButton()->isEnabled());
            EXPECT_TRUE(debug->addFlowButton()->isEnabled());
            ScreenFixture::click(debug->drawButton());
            HostFixture::settle();
            EXPECT_EQ(human.hand.size(), hand + 1);
            // The panel was rebuilt; its section is found again.
            debug = screen.sidePanel()->findChild<DebugSectionWidget*>();
            ScreenFixture::click(debug->addFlowButton());
            HostFixture::settle();
            EXPECT_EQ(human.flow, flow + 1);
        }
        HostFixture::settle();
        AppModeConfig::setCurrent(saved);
    }
}

TEST(DebugFamilyStory, CancellingTheDialogPushesNothing) {
    DebugFamilyRig t;
    t.click(MainMenuScreen::kDebugGameplayButton);
    ASSERT_NE(t.find<GameModeDialog>("gameModeDialog"), nullptr);
    t.click("cancelButton");
    // Gives the dialog time to close before it is looked for; a click on Cancel must leave the
    // menu as the current page.
    t.advance(500ms);
    EXPECT_EQ(t.debugPushes, 0);
    EXPECT_NE(qobject_cast<MainMenuScreen*>(t.navigator->currentWidget()), nullptr);
    EXPECT_EQ(t.find<GameModeDialog>("gameModeDialog"), nullptr);
}

}  // namespace
}  // namespace veyra
