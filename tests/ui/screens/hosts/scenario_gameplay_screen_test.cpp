#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "scenarios/scenario_library.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/panels/host_side_panel.h"
#include "ui/screens/hosts/panels/scenario_action_panel.h"
#include "ui/screens/hosts/scenario_gameplay_screen.h"
#include "ui/match_screen/side_panel/host_panel_look.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

ScenarioPtr libraryScenario(const std::string& id) {
    for (const ScenarioPtr& scenario : ScenarioLibrary::scenarios()) {
        if (scenario->id == id) return scenario;
    }
    throw std::invalid_argument("no scenario " + id);
}

// Main phase: a hero of player 1 at (10, 7), an enemy at (6, 7), three items
// in hand, flows 10 and 5.
constexpr const char* kEquipScenario = "item_equip_basic";
// Battle phase with the AI off: player 1's unit at (9, 7), the enemy at (8, 7).
constexpr const char* kBattleScenario = "multi_attack_single_manifest";

// A scenario screen over the fixture's world with the scenario's cards,
// shown at a window's size.
struct ScenarioScreenRig {
    HostFixture f;
    LogCapture quiet;
    test_support::ForwardedLines forwarded;
    std::unique_ptr<ScenarioGameplayScreen> screen;

    explicit ScenarioScreenRig(const std::string& id) {
        f.addShippedCards({"item_sword_of_dawn", "item_moonlit_ward_plate", "item_health_potion", "hero_queen_hearts",
                           "unit_black_021", "unit_white_001", "hero_king_clubs", "item_shadow_blade",
                           "unit_black_022"});
        screen = std::make_unique<ScenarioGameplayScreen>(libraryScenario(id), f.services);
        screen->resize(1280, 720);
        screen->show();
    }
    ~ScenarioScreenRig() {
        screen.reset();
        HostFixture::settle();
    }
    void settle() { HostFixture::settle(); }
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManagerForTesting().gameState(); }
    UnitPtr unitAt(Position cell) {
        const auto found = game().units.find(cell);
        return found == game().units.end() ? nullptr : found->second;
    }
    QWidget* onPage(const char* name) { return ScreenFixture::findByName(screen->currentPage(), name); }
    QString pageText(const char* name) {
        QWidget* found = onPage(name);
        return found ? found->property("text").toString() : QStringLiteral("(none)");
    }
    QRgb titleBarPixel() { return onPage("titleBar")->grab().toImage().pixel(4, 4); }

    // Virtual time in frames until `condition` holds; false when `budget`
    // runs out first.
    bool playUntil(const std::function<bool()>& condition, std::chrono::milliseconds budget) {
        for (std::chrono::milliseconds spent{0}; spent < budget; spent += 16ms) {
            if (condition()) return true;
            f.advance(16ms);
        }
        return condition();
    }
    // A visible button under the screen whose text begins with `prefix`.
    QAbstractButton* shownButton(const QString& prefix) {
        for (QAbstractButton* button : screen->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text().startsWith(prefix)) return button;
        return nullptr;
    }
    QWidget* shownByName(const QString& name) {
        for (QWidget* widget : screen->findChildren<QWidget*>(name))
            if (widget->isVisible()) return widget;
        return nullptr;
    }
};

std::vector<std::string> scenarioHandIds(const PlayerState& player) {
    std::vector<std::string> out;
    for (const CardPtr& card : player.hand) out.push_back(card->id);
    return out;
}

TEST(ScenarioHostTest, AMainPhaseScenarioStartsWithItsHandFlowsTurnAndSidePanel) {
    ScenarioScreenRig t(kEquipScenario);
    EXPECT_EQ(t.screen->page(), HostPage::loading);
    EXPECT_EQ(t.pageText("pageTitle"), "Scenario: Item: Basic Equip");
    EXPECT_EQ(t.pageText("statusText"), "Loading scenario...");
    t.settle();

    ASSERT_EQ(t.screen->page(), HostPage::match);
    EXPECT_EQ(t.pageText("pageTitle"), "Scenario: Item: Basic Equip");
    EXPECT_EQ(scenarioHandIds(t.game().playerState(Player::player1)),
              (std::vector<std::string>{"item_sword_of_dawn", "item_moonlit_ward_plate", "item_health_potion"}));
    EXPECT_EQ(t.game().playerState(Player::player1).flow, 10);
    EXPECT_EQ(t.game().playerState(Player::player2).flow, 5);
    EXPECT_EQ(t.game().turnNumber, 1);
    EXPECT_EQ(t.game().phase, GamePhase::mainPhase);
    ASSERT_NE(t.unitAt({10, 7}), nullptr);
    EXPECT_EQ(t.unitAt({10, 7})->card->id, "hero_queen_hearts");

    ASSERT_NE(t.screen->body(), nullptr);
    EXPECT_EQ(t.screen->body()->actionPanel(), t.screen->sidePanel());
    EXPECT_NE(qobject_cast<ScenarioActionPanel*>(t.screen->sidePanel()->current()), nullptr);
    auto* badge = ScreenFixture::findByName<PanelBadge>(t.screen->sidePanel(), "scenarioNameBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), "Item: Basic Equip");
    EXPECT_EQ(badge->look().fill, palette::teal);
    QWidget* restart = ScreenFixture::findByName(t.screen->sidePanel(), "restartButton");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->property("text").toString(), "Restart");
    EXPECT_TRUE(restart->isVisible());
    EXPECT_EQ(t.forwarded.starting("[Scenario]", LogLevel::info),
              std::vector<std::string>{"[Scenario] Started: Item: Basic Equip"});
}

TEST(ScenarioHostTest, ABattleScenarioWithItsAIOffStartsAfterAHundredMillisecondsAndTheAIUnitPasses) {
    ScenarioScreenRig t(kBattleScenario);
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::match);
    EXPECT_EQ(t.game().phase, GamePhase::battlePhase);
    const UnitPtr mine = t.unitAt({9, 7});
    const UnitPtr enemy = t.unitAt({8, 7});
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(enemy, nullptr);
    const auto enemyHp = enemy->currentHp;
    const auto mineHp = mine->currentHp;
    t.f.advance(96ms);
    EXPECT_EQ(t.c().course().announcedPhase, std::nullopt);
    t.f.advance(16ms);
    EXPECT_EQ(t.c().course().announcedPhase, GamePhase::battlePhase);

    // The battle runs on to the person's unit; the enemy did nothing.
    t.f.advance(4000ms);
    EXPECT_EQ(t.c().currentBattleUnit(), mine);
    EXPECT_EQ(enemy->position, (Position{8, 7}));
    EXPECT_EQ(enemy->currentHp, enemyHp);
    EXPECT_EQ(mine->currentHp, mineHp);
    EXPECT_EQ(t.screen->page(), HostPage::match);
}

// The scenario a person tried by hand: the King of Clubs (speed 5) acts
// before the Bone Legionnaire (speed 2), whose AI is off. After the King's
// attack the match used to stand in the battle phase for good, the banner
// naming the Legionnaire; it now plays on into the next cycle.
TEST(ScenarioHostTest, AnAttackInABattleScenarioPlaysOnIntoTheNextCycle) {
    ScenarioScreenRig t("item_combat_bonus");
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::match);
    const UnitPtr king = t.unitAt({9, 7});
    const UnitPtr legionnaire = t.unitAt({8, 7});
    ASSERT_NE(king, nullptr);
    ASSERT_NE(legionnaire, nullptr);
    ASSERT_EQ(king->card->id, "hero_king_clubs");
    ASSERT_EQ(legionnaire->card->id, "unit_black_022");
    const auto legionnaireHp = legionnaire->currentHp;
    GameBoardWidget* board = t.screen->body()->board();

    ASSERT_TRUE(t.playUntil([&] { return t.c().currentBattleUnit() == king && !t.c().course().announcedPhase; }, 5s));
    EXPECT_EQ(t.c().humanWait(), HumanWait::battleTurn);
    ScreenFixture::clickCell(board, king->position);
    ASSERT_TRUE(t.playUntil([&] { return t.shownButton("ATTACK") != nullptr; }, 1s));
    EXPECT_EQ(t.shownButton("ATTACK")->text(), "ATTACK...");
    ScreenFixture::click(t.shownButton("ATTACK"));
    ASSERT_TRUE(t.playUntil([&] { return t.shownByName("attackType_slash") != nullptr; }, 1s));
    ScreenFixture::click(t.shownByName("attackType_slash"));
    t.f.advance(32ms);
    ScreenFixture::clickCell(board, legionnaire->position);

    // The blow lands, the Legionnaire passes its turn, and the match goes on:
    // the battle phase closes and the next cycle reaches the person's main
    // phase, whose END TURN the scenario panel now offers.
    ASSERT_TRUE(t.playUntil([&] { return legionnaire->currentHp < legionnaireHp; }, 5s));
    ASSERT_TRUE(t.playUntil(
        [&] { return t.c().humanWait() == HumanWait::mainPhase && !t.c().course().announcedPhase; }, 30s))
        << "phase " << toString(t.game().phase) << ", turn " << t.game().turnNumber;
    EXPECT_EQ(t.game().turnNumber, 2);
    EXPECT_EQ(t.game().currentPlayer, Player::player1);
    EXPECT_EQ(t.screen->body()->layerWidget(BodyLayer::battlePhaseBanner), nullptr);
    QWidget* endTurn = t.shownByName("endTurnButton");
    ASSERT_NE(endTurn, nullptr);
    EXPECT_EQ(endTurn->property("text").toString(), "END TURN");

    // END TURN ends it; the AI side, turned off, passes its main phase, and
    // the next battle phase gives the King its turn again.
    ScreenFixture::click(endTurn);
    t.f.advance(16ms);
    EXPECT_EQ(t.shownByName("endTurnButton"), nullptr);
    ASSERT_TRUE(t.playUntil([&] { return t.c().currentBattleUnit() == king && !t.c().course().announcedPhase; }, 30s))
        << "phase " << toString(t.game().phase) << ", turn " << t.game().turnNumber;
    EXPECT_EQ(t.game().phase, GamePhase::battlePhase);
    EXPECT_EQ(t.game().turnNumber, 2);
    EXPECT_EQ(t.c().humanWait(), HumanWait::battleTurn);
    EXPECT_EQ(t.screen->page(), HostPage::match);
}

// A scenario that starts in the person's main phase used to stand still: no
// END TURN, no AI turn, no battle. The scenario panel now offers END TURN
// from the start; it leads through the AI's turn (its AI off) into the
// battle phase, whose WAIT ends the hero's turn, and on to turn 2.
TEST(ScenarioHostTest, AMainPhaseScenarioPlaysOnAfterEndTurnIntoTheBattleAndTurnTwo) {
    ScenarioScreenRig t(kEquipScenario);
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::match);
    const UnitPtr hero = t.unitAt({10, 7});
    ASSERT_NE(hero, nullptr);
    GameBoardWidget* board = t.screen->body()->board();
    const std::size_t aiHand = t.game().playerState(Player::player2).hand.size();

    ASSERT_TRUE(t.playUntil([&] { return t.shownByName("endTurnButton") != nullptr; }, 1s));
    EXPECT_EQ(t.c().humanWait(), HumanWait::mainPhase);
    EXPECT_EQ(t.c().course().announcedPhase, std::nullopt);
    EXPECT_EQ(t.game().phase, GamePhase::mainPhase);
    QWidget* endTurn = t.shownByName("endTurnButton");
    EXPECT_EQ(endTurn->property("text").toString(), "END TURN");
    ScreenFixture::click(endTurn);
    t.f.advance(16ms);
    EXPECT_EQ(t.shownByName("endTurnButton"), nullptr);

    // The AI's turn: it draws, and with its AI off does nothing else.
    ASSERT_TRUE(t.playUntil([&] { return t.game().currentPlayer == Player::player2; }, 5s))
        << "phase " << toString(t.game().phase);
    ASSERT_TRUE(t.playUntil([&] { return t.c().currentBattleUnit() == hero && !t.c().course().announcedPhase; }, 30s))
        << "phase " << toString(t.game().phase) << ", turn " << t.game().turnNumber;
    EXPECT_EQ(t.game().playerState(Player::player2).hand.size(), aiHand + 1);
    EXPECT_EQ(t.game().phase, GamePhase::battlePhase);
    EXPECT_EQ(t.game().turnNumber, 1);
    EXPECT_NE(t.screen->body()->layerWidget(BodyLayer::battlePhaseBanner), nullptr);
    EXPECT_EQ(t.c().humanWait(), HumanWait::battleTurn);

    // The hero waits out its battle turn; the cycle closes and turn 2 reaches
    // the person's main phase, END TURN on show again.
    ScreenFixture::clickCell(board, hero->position);
    ASSERT_TRUE(t.playUntil([&] { return t.shownButton("WAIT") != nullptr; }, 1s));
    ScreenFixture::click(t.shownButton("WAIT"));
    ASSERT_TRUE(t.playUntil(
        [&] { return t.shownByName("endTurnButton") != nullptr && !t.c().course().announcedPhase; }, 30s))
        << "phase " << toString(t.game().phase) << ", turn " << t.game().turnNumber;
    EXPECT_EQ(t.game().turnNumber, 2);
    EXPECT_EQ(t.game().phase, GamePhase::mainPhase);
    EXPECT_EQ(t.game().currentPlayer, Player::player1);
    EXPECT_EQ(t.screen->body()->layerWidget(BodyLayer::battlePhaseBanner), nullptr);
    EXPECT_EQ(t.screen->page(), HostPage::match);
}

// The person's second battle turn in the same scenario. The King's attack
// in turn 1 leaves it selected with its popup closed, and it stays so through
// turn 2's main phase; its battle turn after END TURN used to open nothing,
// nor did a tap on the King. The battle menu now opens by itself, and after
// MOVE closes it a tap on the King brings it back.
TEST(ScenarioHostTest, TheNextBattleTurnOfAUnitLeftSelectedOpensItsMenu) {
    ScenarioScreenRig t("item_combat_bonus");
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::match);
    const UnitPtr king = t.unitAt({9, 7});
    const UnitPtr legionnaire = t.unitAt({8, 7});
    ASSERT_NE(king, nullptr);
    ASSERT_NE(legionnaire, nullptr);
    const auto legionnaireHp = legionnaire->currentHp;
    GameBoardWidget* board = t.screen->body()->board();
    const auto menuShown = [&] {
        return t.shownButton("MOVE") != nullptr && t.shownButton("ATTACK") != nullptr &&
               t.shownButton("WAIT") != nullptr;
    };

    ASSERT_TRUE(t.playUntil([&] { return t.c().currentBattleUnit() == king && !t.c().course().announcedPhase; }, 5s));
    ASSERT_TRUE(t.playUntil(menuShown, 1s)) << "the first battle turn's menu";
    ScreenFixture::click(t.shownButton("ATTACK"));
    ASSERT_TRUE(t.playUntil([&] { return t.shownByName("attackType_slash") != nullptr; }, 1s));
    ScreenFixture::click(t.shownByName("attackType_slash"));
    t.f.advance(32ms);
    ScreenFixture::clickCell(board, legionnaire->position);
    ASSERT_TRUE(t.playUntil([&] { return legionnaire->currentHp < legionnaireHp; }, 5s));
    ASSERT_TRUE(t.playUntil([&] { return t.shownByName("endTurnButton") != nullptr && !t.c().course().announcedPhase; },
                            30s))
        << "phase " << toString(t.game().phase) << ", turn " << t.game().turnNumber;
    EXPECT_EQ(t.c().selection().selectedUnit(), king);
    EXPECT_EQ(t.c().selectedElementRect(), std::nullopt);
    EXPECT_EQ(t.screen->body()->layerWidget(BodyLayer::selectionPopup), nullptr);

    ScreenFixture::click(t.shownByName("endTurnButton"));
    ASSERT_TRUE(t.playUntil([&] { return t.c().currentBattleUnit() == king && !t.c().course().announcedPhase; }, 30s))
        << "phase " << toString(t.game().phase) << ", turn " << t.game().turnNumber;
    ASSERT_EQ(t.game().turnNumber, 2);
    ASSERT_EQ(t.c().humanWait(), HumanWait::battleTurn);
    ASSERT_TRUE(t.playUntil(menuShown, 1s)) << "the second battle turn's menu";
    QWidget* layer = t.screen->body()->layerWidget(BodyLayer::selectionPopup);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isAncestorOf(t.shownButton("WAIT")));
    EXPECT_EQ(t.c().selectedElementRect(),
              board->cellRect(king->position).translated(QPointF(board->mapTo(t.screen->body(), QPoint(0, 0)))));

    // MOVE closes the menu and lights the squares; a tap on the King itself
    // opens the menu again.
    ScreenFixture::click(t.shownButton("MOVE"));
    ASSERT_TRUE(t.playUntil([&] { return t.shownButton("WAIT") == nullptr; }, 1s));
    EXPECT_TRUE(t.c().selection().showMoves);
    ScreenFixture::clickCell(board, king->position);
    ASSERT_TRUE(t.playUntil(menuShown, 1s)) << "the menu after a tap on the King";
    EXPECT_FALSE(t.c().selection().showMoves);
    EXPECT_EQ(t.c().currentBattleUnit(), king);
    EXPECT_EQ(t.c().humanWait(), HumanWait::battleTurn);
}

TEST(ScenarioHostTest, RestartMidMatchShowsLoadingThenTheFirstPositionAgain) {
    ScenarioScreenRig t(kEquipScenario);
    t.settle();
    QPointer<UnifiedGameController> first(&t.c());
    const UnitPtr hero = t.unitAt({10, 7});
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(t.game().moveUnit(hero, {9, 7}));
    t.game().playerState(Player::player1).hand.clear();

    // The panel's button runs after its click, since it removes the panel.
    ScreenFixture::click(ScreenFixture::findByName(t.screen->sidePanel(), "restartButton"));
    EXPECT_EQ(t.screen->page(), HostPage::match);
    QCoreApplication::processEvents();  // one turn: the restart, not yet the new start
    EXPECT_EQ(t.screen->page(), HostPage::loading);
    EXPECT_EQ(t.pageText("statusText"), "Loading scenario...");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isDisposed());
    t.settle();
    EXPECT_FALSE(first);

    ASSERT_EQ(t.screen->page(), HostPage::match);
    ASSERT_NE(t.unitAt({10, 7}), nullptr);
    EXPECT_EQ(t.unitAt({10, 7})->card->id, "hero_queen_hearts");
    EXPECT_EQ(t.unitAt({9, 7}), nullptr);
    EXPECT_EQ(t.game().playerState(Player::player1).hand.size(), 3u);
    EXPECT_EQ(t.forwarded.starting("[Scenario] Started: ", LogLevel::info).size(), 2u);
}

TEST(ScenarioHostTest, GameOverNamesTheScenarioCompletedOrFailedWithTheTurns) {
    struct Case {
        Player winner;
        const char* mark;
        const char* text;
        std::uint32_t tone;
    };
    for (const Case& c : {Case{Player::player1, "✅", "Scenario Complete!", palette::green},
                          Case{Player::player2, "❌", "Scenario Failed", palette::red}}) {
        SCOPED_TRACE(c.text);
        ScenarioScreenRig t(kEquipScenario);
        t.settle();
        t.c().courseForTesting().turnsPlayed = 2;
        t.c().courseForTesting().winnerName = t.c().gameManagerForTesting().getPlayerName(c.winner);
        t.c().notifyListeners();
        ASSERT_EQ(t.screen->page(), HostPage::gameOver);
        EXPECT_EQ(t.pageText("pageTitle"), "Scenario: Item: Basic Equip");
        EXPECT_EQ(t.pageText("resultEmoji"), QString::fromUtf8(c.mark));
        EXPECT_EQ(t.pageText("resultText"), QString::fromUtf8(c.text));
        EXPECT_EQ(t.pageText("turnsText"), "Turns: 2");
        EXPECT_EQ(t.titleBarPixel(), QColor::fromRgba(c.tone).rgba());
        EXPECT_EQ(ScreenFixture::findByName<PaintedBox>(t.screen->currentPage(), "resultPanel")->border(), c.tone);
        EXPECT_EQ(t.pageText("backButton"), "Back to Scenarios");

        // "Retry" plays the scenario again.
        ScreenFixture::click(t.onPage("retryButton"));
        EXPECT_EQ(t.screen->page(), HostPage::loading);
        t.settle();
        EXPECT_EQ(t.screen->page(), HostPage::match);
        EXPECT_EQ(t.c().course().winnerName, std::nullopt);
    }
}

TEST(ScenarioHostTest, ACardLoadFailureShowsTheStartErrorThoughAControllerExists) {
    ScenarioScreenRig t(kEquipScenario);
    t.f.bundle.failManifest = true;
    t.settle();
    ASSERT_EQ(t.screen->page(), HostPage::error);
    ASSERT_NE(t.screen->host().ownedController(), nullptr);
    ASSERT_TRUE(t.screen->startError().has_value());
    EXPECT_EQ(t.pageText("errorText"), *t.screen->startError());
    EXPECT_EQ(t.pageText("pageTitle"), "Scenario: Item: Basic Equip");
    EXPECT_EQ(t.titleBarPixel(), QColor::fromRgba(palette::red).rgba());
    EXPECT_EQ(t.pageText("backButton"), "Back");
    EXPECT_EQ(t.forwarded.starting("[Scenario] Failed to start: ", LogLevel::error),
              std::vector<std::string>{"[Scenario] Failed to start: " + t.screen->startError()->toStdString()});
    EXPECT_TRUE(t.forwarded.starting("[Scenario] Started", LogLevel::info).empty());

    t.f.bundle.failManifest = false;
    ScreenFixture::click(t.onPage("retryButton"));
    EXPECT_FALSE(t.screen->startError().has_value());
    t.settle();
    EXPECT_EQ(t.screen->page(), HostPage::match);
}

// ---- closing the page while the match is busy ----

TEST(ScenarioHostLifetimeTest, ClosingBeforeOrDuringTheBattleResumesNothing) {
    for (const auto wait : {50ms, 600ms}) {
        SCOPED_TRACE(wait.count());
        ScenarioScreenRig t(kBattleScenario);
        t.settle();
        QPointer<UnifiedGameController> controller(&t.c());
        int changes = 0;
        QObject::connect(controller.data(), &UnifiedGameController::changed, [&] { ++changes; });
        t.f.advance(wait);
        EXPECT_EQ(t.c().course().announcedPhase.has_value(), wait > 100ms);
        t.screen.reset();
        const int changesAtClose = changes;
        t.settle();
        t.f.advance(5000ms);
        EXPECT_FALSE(controller);
        EXPECT_EQ(changes, changesAtClose);
    }
}

TEST(ScenarioHostLifetimeTest, ClosingDuringLoadingLoadsNothing) {
    ScenarioScreenRig t(kEquipScenario);
    t.screen.reset();
    t.settle();
    EXPECT_TRUE(t.forwarded.lines.empty());
}

}  // namespace
}  // namespace veyra
