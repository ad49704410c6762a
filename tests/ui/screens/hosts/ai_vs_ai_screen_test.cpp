/*
 * Drives the AI-versus-AI screen through its pages and checks the labels, the controller and the
 * match state behind them. Each test builds a rig that owns a fixture world and a screen, finds
 * widgets by object name on the current page, and calls settle to let queued work run; match time
 * moves only when a test advances the fixture. The usual path is loading, set-up, loading again
 * during a start, then the match, with the error and game over pages as the other outcomes. A
 * second rig puts the screen inside a navigator to test routes and going back. Both rigs set the
 * shared animation speed back to 1.0 when they end, so that one test's speed does not reach the
 * next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "base/log.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "services/animation_config.h"
#include "services/card_loader_service.h"
#include "ui/screens/hosts/panels/ai_control_panel.h"
#include "ui/screens/hosts/ai_vs_ai_unified_screen.h"
#include "ui/screens/hosts/host_fixture.h"
#include "ui/screens/hosts/personality_selector.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/navigator.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::HostFixture;

// An AI-versus-AI screen over the fixture's world, shown at a window's size.
// The animation speed it may change is process-wide: put back afterwards.
struct AiVsAiRig {
    // Declared first and therefore destroyed last: the screen is built on this fixture's services
    // and must not outlive them.
    HostFixture f;
    LogCapture quiet;
    test_support::ForwardedLines forwarded;
    std::unique_ptr<AIvsAIUnifiedScreen> screen;

    // Nothing is settled here, so a test can still see the loading page, or put files and settings
    // in place, before the queued work runs.
    explicit AiVsAiRig(HostFixture::Options options = {}, AIvsAIUnifiedScreen::Steps steps = {}) : f(options) {
        screen = std::make_unique<AIvsAIUnifiedScreen>(f.services, std::move(steps));
        screen->resize(1280, 720);
        screen->show();
    }
    // The screen goes first, and what its end has queued runs while the fixture is still alive.
    // The speed is reset last, so nothing run during the teardown can change it again.
    ~AiVsAiRig() {
        screen.reset();
        HostFixture::settle();
        AnimationConfig::instance().setSpeedMultiplier(1.0);
    }
    void settle() { HostFixture::settle(); }
    // Valid only once a start has made a controller; on the loading and set-up pages of a fresh
    // screen there is none to dereference.
    UnifiedGameController& c() { return *screen->controller(); }
    GameState& game() { return *c().gameManagerForTesting().gameState(); }
    template <class T = QWidget>
    T* onPage(const char* name) const {
        // The search covers the current page alone, so a name used on several pages, such as
        // "backButton" or "newGameButton", finds the one now shown. Look a widget up again after
        // the page has changed.
        return ScreenFixture::findByName<T>(screen->currentPage(), name);
    }
    // The "(none)" result keeps a missing widget apart from one whose text is empty, and it shows
    // up plainly in a failed comparison.
    QString pageText(const char* name) const {
        QWidget* found = onPage(name);
        return found ? found->property("text").toString() : QStringLiteral("(none)");
    }
    void clickOnPage(const char* name) { ScreenFixture::click(onPage(name)); }
    PersonalitySelector* selector(int side) const {
        return onPage<PersonalitySelector>(side == 1 ? "player1Selector" : "player2Selector");
    }
    QStringList entries(int side) const {
        QStringList out;
        const Combo* combo = selector(side)->combo();
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // Set-up, START BATTLE, and the start sequence run through.
    void start() {
        // Settling first lets this be called on a fresh rig as well as on one already at the
        // set-up page. A failed ASSERT leaves only this helper, not the test that called it, so
        // callers check the page again themselves.
        settle();
        ASSERT_EQ(screen->page(), AIvsAIPage::setup);
        clickOnPage("startBattleButton");
        settle();
    }
};

// Expected entries are built by the same function the entry look comes from, so a change of format
// there does not have to be repeated in each test.
QString aiVsAiEntry(const AIPersonality& personality) { return personalityEntryLook(personality).text(); }

// The colour of the pixel at the middle of the widget's left edge, inside its
// border.
QColor aiVsAiLeftEdge(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    return picture.pixelColor(6, picture.height() / 2);
}

// The packed 32-bit value, to be compared directly with the palette constants.
std::uint32_t aiVsAiTextColor(QWidget* label) { return label->palette().color(QPalette::WindowText).rgba(); }

// ---- the set-up page ----

TEST(AiVsAiScreenTest, LoadingPageFirstThenTheSetUpPage) {
    // The rig has not settled yet, so the first three checks see the page as it stands before the
    // personalities are loaded.
    AiVsAiRig t;
    EXPECT_EQ(t.screen->page(), AIvsAIPage::loading);
    EXPECT_EQ(t.pageText("pageTitle"), "AI vs AI");
    EXPECT_EQ(t.pageText("statusText"), "Loading...");
    t.settle();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::setup);
    EXPECT_EQ(t.pageText("pageTitle"), "AI vs AI - Setup");
    EXPECT_EQ(t.pageText("bannerLeft"), "🤖");
    EXPECT_EQ(t.pageText("bannerTitle"), "AI vs AI Battle");
    EXPECT_EQ(t.pageText("bannerRight"), "🤖");
    EXPECT_EQ(t.pageText("versusText"), "VS");
    EXPECT_EQ(t.pageText("gameSpeedHeading"), "Game Speed");
    EXPECT_EQ(t.pageText("slowestLabel"), "0.5x");
    EXPECT_EQ(t.pageText("fastestLabel"), "4x");
    EXPECT_EQ(t.pageText("startBattleButton"), "START BATTLE");
    EXPECT_EQ(t.onPage<PaintedButton>("startBattleButton")->look().icon, IconId::play);
    EXPECT_EQ(ScreenFixture::findByName(t.selector(1), "selectorLabel")->property("text").toString(),
              "Player 1 (Blue)");
    EXPECT_EQ(ScreenFixture::findByName(t.selector(2), "selectorLabel")->property("text").toString(),
              "Player 2 (Red)");
    // Each box is tinted with its side's colour.
    const QColor blueBox = aiVsAiLeftEdge(t.selector(1));
    const QColor redBox = aiVsAiLeftEdge(t.selector(2));
    // Comparing channels with a margin of 15 asks for a visible tint without fixing the exact
    // shade: a grey box, whose channels are equal, fails.
    EXPECT_GT(blueBox.blue(), blueBox.red() + 15) << blueBox.name().toStdString();
    EXPECT_GT(redBox.red(), redBox.blue() + 15) << redBox.name().toStdString();
    // The column is at most 600 wide, centred.
    QWidget* column = t.onPage("setupColumn");
    EXPECT_EQ(column->width(), 600);
    const int left = column->mapTo(t.screen.get(), QPoint(0, 0)).x();
    // The window is 1280 wide, so its middle is 640. A centred column of 600 starts at 340, and a
    // start from 330 to 350 passes.
    EXPECT_NEAR(left + 300, 640, 10);
}

TEST(AiVsAiScreenTest, DefaultChoicesOverPersonalitySets) {
    struct Case {
        const char* name;
        int enabled;  // of the fixture's three
        bool namedIds;
        const char* player1;  // empty: the built-in default
        const char* player2;
        // The number of entries in each selector. Two enabled plus the two named ids make 4, two
        // enabled alone make 2, and with none enabled the fallback is the single entry.
        int listed;
    };
    const Case cases[] = {
        {"both named ids enabled", 2, true, AIvsAIUnifiedScreen::kPlayer1Default,
         AIvsAIUnifiedScreen::kPlayer2Default, 4},
        {"neither named id", 2, false, HostFixture::kFirstPersonality, HostFixture::kFirstPersonality, 2},
        {"none enabled", 0, false, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiVsAiRig t({.enabledPersonalities = c.enabled});
        // The extra personalities have to be written before settle, because that is when the
        // screen's load runs.
        if (c.namedIds) {
            t.f.writePersonality(AIvsAIUnifiedScreen::kPlayer2Default, true);
            t.f.writePersonality(AIvsAIUnifiedScreen::kPlayer1Default, true);
        }
        t.settle();
        ASSERT_EQ(t.screen->page(), AIvsAIPage::setup);
        const AIPersonality fallback = AIPersonality::defaultPersonality();
        // The condition looks at the case as a whole and not at the id passed in: if either side
        // has an id, both sides are looked up in the store, and only a case with neither expects
        // the fallback.
        const auto expected = [&](const char* id) {
            return *c.player1 || *c.player2 ? aiVsAiEntry(*t.f.personalities->getPersonality(id)) : aiVsAiEntry(fallback);
        };
        EXPECT_EQ(t.selector(1)->combo()->currentText(), expected(c.player1));
        EXPECT_EQ(t.selector(2)->combo()->currentText(), expected(c.player2));
        EXPECT_EQ(t.entries(1).size(), c.listed);
        EXPECT_EQ(t.entries(1), t.entries(2));
        if (c.listed == 1) { EXPECT_EQ(t.entries(1), QStringList{aiVsAiEntry(fallback)}); }
        EXPECT_TRUE(t.onPage("startBattleButton")->isEnabled());
    }
}

TEST(AiVsAiScreenTest, SelectorEntriesAndTheChosenBio) {
    AiVsAiRig t;
    t.settle();
    const AIPersonality& first = *t.f.personalities->getPersonality(HostFixture::kFirstPersonality);
    const AIPersonality& second = *t.f.personalities->getPersonality(HostFixture::kSecondPersonality);
    const PersonalityEntryLook look = personalityEntryLook(first);
    EXPECT_EQ(look.name.toStdString(), first.character.name);
    EXPECT_EQ(look.archetype.toStdString(), "(" + std::string(valueName(first.character.archetype)) + ")");
    // With the fixture's default options the list is exactly these two in this order. The key
    // press below relies on it: one Down moves from the first to the second.
    EXPECT_EQ(t.entries(2), (QStringList{aiVsAiEntry(first), aiVsAiEntry(second)}));
    EXPECT_EQ(t.selector(2)->bio()->text().toStdString(), first.character.lore.shortBio);

    // Picking the second entry with the keyboard chooses it for that side only.
    Combo* combo = t.selector(2)->combo();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    t.settle();
    // Both sides are checked, since a choice shared between the selectors would change player 1 as
    // well.
    EXPECT_EQ(t.screen->player2()->id, HostFixture::kSecondPersonality);
    EXPECT_EQ(t.screen->player1()->id, HostFixture::kFirstPersonality);
    EXPECT_EQ(combo->currentText(), aiVsAiEntry(second));
    EXPECT_EQ(t.selector(2)->bio()->text().toStdString(), second.character.lore.shortBio);
    EXPECT_EQ(t.selector(1)->bio()->text().toStdString(), first.character.lore.shortBio);
}

// Choosing a personality, whose biography may be short or long, moves
// neither the speed slider nor START BATTLE.
TEST(AiVsAiScreenTest, ChoosingAPersonalityMovesNothingBelowIt) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(640, 720)}) {
        SCOPED_TRACE(size.width());
        AiVsAiRig t;
        t.screen->resize(size);
        t.settle();
        QWidget* speed = t.onPage("gameSpeedSlider");
        QWidget* start = t.onPage("startBattleButton");
        // Takes the position within the screen together with the size, so a widget that is
        // stretched in place counts as moved too.
        const auto placeOf = [&t](QWidget* w) { return QRect(w->mapTo(t.screen.get(), QPoint(0, 0)), w->size()); };
        const QRect speedBefore = placeOf(speed);
        const QRect startBefore = placeOf(start);
        for (const int side : {1, 2}) {
            Combo* combo = t.selector(side)->combo();
            combo->setFocus();
            // The keys choose the second personality, then the first, then the second again, so
            // the layout is checked after a change in each direction. Settling after each key
            // gives a delayed layout the chance to show itself.
            for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
                QTest::keyClick(combo, static_cast<Qt::Key>(key));
                t.settle();
                EXPECT_EQ(placeOf(speed), speedBefore);
                EXPECT_EQ(placeOf(start), startBefore);
            }
        }
        // A biography longer than its room is cut, not pushed below.
        EXPECT_EQ(t.selector(1)->bio()->height(), t.selector(2)->bio()->height());
    }
}

TEST(AiVsAiScreenTest, SpeedSliderLabelsOverItsRange) {
    AiVsAiRig t;
    t.settle();
    auto* slider = t.onPage<QSlider>("gameSpeedSlider");
    // The slider opens at position 1, not at its minimum, and other tests count their key presses
    // from there.
    EXPECT_EQ(t.pageText("gameSpeedValue"), "1.0x");
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 7);
    const char* labels[] = {"0.5x", "1.0x", "1.5x", "2.0x", "2.5x", "3.0x", "3.5x", "4.0x"};
    slider->setFocus();
    // Home moves to position 0, so the loop meets every label from the slowest upwards.
    QTest::keyClick(slider, Qt::Key_Home);
    for (int position = 0; position <= 7; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(t.pageText("gameSpeedValue"), labels[position]);
        EXPECT_EQ(plainToolTip(slider), labels[position]);
        // Each position adds half a step: position 0 gives 0.5, position 1 gives 1.0 and position
        // 7 gives 4.0.
        EXPECT_DOUBLE_EQ(t.screen->speed(), 0.5 * (position + 1));
        // Pressed after the checks of each position, so the eighth press comes when the slider is
        // already at 7. The check after the loop shows that this press changes nothing.
        QTest::keyClick(slider, Qt::Key_Right);
    }
    // Held at the fast end.
    EXPECT_EQ(t.pageText("gameSpeedValue"), "4.0x");
}

TEST(AiVsAiScreenTest, NothingStartsWithoutBothPersonalities) {
    AiVsAiRig t;
    // Still loading: no choice yet.
    t.screen->startGame();
    EXPECT_EQ(t.screen->page(), AIvsAIPage::loading);
    EXPECT_EQ(t.screen->controller(), nullptr);
    t.settle();
    // The early call is dropped, not kept for later: once loading is done the screen stops at the
    // set-up page, and still without a controller.
    EXPECT_EQ(t.screen->page(), AIvsAIPage::setup);
    EXPECT_EQ(t.screen->controller(), nullptr);
}

// ---- a start ----

TEST(AiVsAiScreenTest, StartReloadsTheCatalogueAndPlacesAllFourPiecesBeforeTheLoop) {
    struct Placed {
        std::vector<std::pair<Position, Player>> pieces;
        // Starts as true so that the later check for false can pass only if the step really ran
        // and wrote its own finding.
        bool loopStarted = true;
    };
    // Shared, because the step is copied into the screen: the copy and the test must write to and
    // read from the same record.
    auto placed = std::make_shared<Placed>();
    AIvsAIUnifiedScreen::Steps steps;
    steps.placePlayer1 = [placed](UnifiedGameController& controller) {
        // The real placement runs first and its result is handed back unchanged, so the screen
        // goes on as it would without the wrapper. The record is taken in between, at the moment
        // player 1's pieces have been placed.
        const auto refusal = AIvsAIUnifiedScreen::placePlayer1Pieces(controller);
        const GameState& game = *controller.view().game();
        for (const Player side : {Player::player1, Player::player2}) {
            const PlayerState& player = game.playerState(side);
            for (const UnitPtr& unit : {player.championUnit, player.castleUnit}) {
                const auto standing = unit ? game.units.find(unit->position) : game.units.end();
                // A piece counts only if the board holds that very unit at the position the unit
                // claims. A missing unit, or one with a position but no place on the board, is
                // left out and makes the list comparison fail.
                if (standing != game.units.end() && standing->second == unit) {
                    placed->pieces.emplace_back(unit->position, side);
                }
            }
        }
        placed->loopStarted = controller.gameManagerForTesting().turnManager().isProcessing();
        return refusal;
    };
    AiVsAiRig t({}, steps);
    t.settle();
    // A stored card that no card file has.
    CardLoaderService(*t.f.database, t.f.cardVersions.get()).loadAllCards(false);
    // A copy of a real row has every column the table needs. Its "id" is removed so that it does
    // not repeat the first row's, and the new card_id makes it a card of its own.
    SqlRow stale = t.f.database->getAllCards().front();
    stale.erase("id");
    stale["card_id"] = "stale_card";
    t.f.database->insert("local_card_definitions", stale);
    // Without this the later check that the card is gone would also pass if the insert had never
    // worked.
    ASSERT_TRUE(t.f.database->getCardById("stale_card").has_value());

    t.clickOnPage("startBattleButton");
    // The page changes within the click itself; the reload and the set-up of the match follow when
    // the queue runs.
    EXPECT_EQ(t.screen->page(), AIvsAIPage::loading);
    t.settle();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    EXPECT_FALSE(t.f.database->getCardById("stale_card").has_value());
    // The store must have been replaced, not added to: twelve cards with the extra one kept would
    // give 13.
    EXPECT_EQ(CardLoaderService(*t.f.database, t.f.cardVersions.get()).getCardCount(), 12);

    using Piece = std::pair<Position, Player>;
    // The order follows the loops in the step, player 1 before player 2 and champion before
    // castle. The two sides mirror each other, with the rows of matching pieces adding up to 14:
    // 13 and 1 for the champions, 14 and 0 for the castles. Player 2's pieces are in the list
    // although the step places player 1's, so they must be standing by then.
    EXPECT_EQ(placed->pieces, (std::vector<Piece>{{Position(13, 7), Player::player1},
                                                  {Position(14, 7), Player::player1},
                                                  {Position(1, 7), Player::player2},
                                                  {Position(0, 7), Player::player2}}));
    EXPECT_FALSE(placed->loopStarted);
    // Together with the check above, this fixes the order: the loop was not running when the
    // pieces had been placed, and it is running now.
    EXPECT_TRUE(t.c().turnProcessingStarted());
    // Nobody has acted for either side, so the start itself must have used up both mulligans.
    EXPECT_TRUE(t.game().player1->hasUsedMulligan);
    EXPECT_TRUE(t.game().player2->hasUsedMulligan);
    EXPECT_TRUE(t.c().config.spectatorMode());
    EXPECT_EQ(t.c().config.player1Personality()->id, HostFixture::kFirstPersonality);
    EXPECT_DOUBLE_EQ(t.c().config.speed(), 1.0);

    // The match page: the body with the control panel at its side.
    ASSERT_NE(t.screen->body(), nullptr);
    EXPECT_EQ(t.screen->body()->actionPanel(), t.screen->controlPanel());
    EXPECT_EQ(t.pageText("runStateText"), "RUNNING");
    EXPECT_EQ(aiVsAiTextColor(t.onPage("runStateText")), palette::green);
    EXPECT_EQ(t.pageText("turnLine"), "Turn 1");
    EXPECT_EQ(t.pageText("cycleLine"), "Cycle 1");
    EXPECT_EQ(t.pageText("cycleBadge"), "☀️ SUN");
    EXPECT_EQ(plainToolTip(t.onPage("pauseButton")), "Pause");
    EXPECT_EQ(t.pageText("newGameButton"), "New Game");
    EXPECT_EQ(t.pageText("backButton"), "Back to Menu");
    EXPECT_EQ(t.pageText("debugOverlayCheck"), "Debug Overlay");
    // The match page has no title bar text, unlike the loading, set-up, error and game over pages.
    EXPECT_EQ(ScreenFixture::findByName(t.screen->currentPage(), "pageTitle"), nullptr);
}

TEST(AiVsAiScreenTest, PauseHoldsTheAIAndResumeContinues) {
    AiVsAiRig t;
    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    t.clickOnPage("pauseButton");
    EXPECT_EQ(t.pageText("runStateText"), "PAUSED");
    EXPECT_EQ(aiVsAiTextColor(t.onPage("runStateText")), palette::orange);
    EXPECT_EQ(plainToolTip(t.onPage("pauseButton")), "Resume");
    // The icon shows what a press would do next, not the present state: play while paused, pause
    // while running.
    EXPECT_EQ(t.onPage<PaintedButton>("pauseButton")->look().icon, IconId::play);
    EXPECT_TRUE(t.c().isPaused());

    // What had started runs out; then nothing more happens.
    t.f.advance(15s);
    struct Snapshot {
        std::int64_t turn;
        GamePhase phase;
        Player current;
        std::size_t messages;
        std::int64_t turnsPlayed;
        // The defaulted comparison covers every field, so any one of them moving during the pause
        // fails the check.
        bool operator==(const Snapshot&) const = default;
    };
    const auto snapshot = [&t] {
        return Snapshot{t.game().turnNumber, t.game().phase, t.game().currentPlayer, t.game().gameLog.size(),
                        t.c().course().turnsPlayed};
    };
    const Snapshot held = snapshot();
    t.f.advance(30s);
    EXPECT_TRUE(snapshot() == held);

    t.clickOnPage("pauseButton");
    EXPECT_EQ(t.pageText("runStateText"), "RUNNING");
    EXPECT_EQ(plainToolTip(t.onPage("pauseButton")), "Pause");
    EXPECT_EQ(t.onPage<PaintedButton>("pauseButton")->look().icon, IconId::pause);
    t.f.advance(30s);
    // The log is the measure of progress here: it must have grown past its length during the
    // pause, which shows that the AI acts again.
    EXPECT_GT(t.game().gameLog.size(), held.messages);
}

TEST(AiVsAiScreenTest, PanelSpeedSetsTheAnimationMultiplier) {
    // Slider positions and the duration factor they set.
    const double multipliers[] = {2.0, 1.0, 1.0 / 1.5, 0.5, 0.4, 1.0 / 3.0, 1.0 / 3.5, 0.25};
    for (int position = 0; position <= 7; ++position) {
        SCOPED_TRACE(position);
        EXPECT_DOUBLE_EQ(multiplierForSpeed(speedAtPosition(position)), multipliers[position]);
        EXPECT_EQ(positionForMultiplier(multipliers[position]), position);
    }
    // Where the slider opens for a factor set elsewhere: the nearest step,
    // held to the slider's range.
    struct Opening {
        double multiplier;
        int position;
    };
    // The nearest step is counted in speed, not in the factor. A factor of 0.45 is a speed of
    // about 2.22, nearer to 2.0 than to 2.5, hence position 3; 0.3 is about 3.33 and goes to 3.5,
    // position 6. A factor of 0.0625 would be 16x and is held at position 7.
    for (const Opening& o : {Opening{0.0625, 7}, Opening{0.3, 6}, Opening{0.45, 3}, Opening{0.9, 1},
                             Opening{1.5, 0}, Opening{2.0, 0}}) {
        SCOPED_TRACE(o.multiplier);
        EXPECT_EQ(positionForMultiplier(o.multiplier), o.position);
    }

    // A factor set elsewhere gives way to the set-up's speed at the start.
    AiVsAiRig t;
    AnimationConfig::instance().setSpeedMultiplier(0.3);
    t.settle();
    auto* gameSpeed = t.onPage<QSlider>("gameSpeedSlider");
    gameSpeed->setFocus();
    // The set-up slider starts at position 1 whatever the factor is, so five presses lead to
    // position 6, which is 3.5x.
    for (int i = 0; i < 5; ++i) QTest::keyClick(gameSpeed, Qt::Key_Right);
    ASSERT_EQ(t.pageText("gameSpeedValue"), "3.5x");
    t.start();
    auto* slider = t.onPage<QSlider>("speedSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 6);
    EXPECT_EQ(t.pageText("speedValue"), "3.5x");
    // This check tells the two sources apart. A factor left at 0.3 would also put the slider at
    // position 6, but only the start writes exactly 1 / 3.5.
    EXPECT_DOUBLE_EQ(AnimationConfig::instance().speedMultiplier(), 1.0 / 3.5);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(t.pageText("speedValue"), "4.0x");
    EXPECT_DOUBLE_EQ(AnimationConfig::instance().speedMultiplier(), 0.25);

    // Kept after the screen is gone.
    t.screen.reset();
    t.settle();
    EXPECT_DOUBLE_EQ(AnimationConfig::instance().speedMultiplier(), 0.25);
}

// The set-up's speed and the panel's speed are one value: the panel opens at
// the speed chosen on the set-up page, and the set-up page shows the speed the
// panel was last moved to.
TEST(AiVsAiScreenTest, TheSetUpAndThePanelShowOneSpeed) {
    struct Case {
        const char* name;
        int setUpSteps;  // Right presses on the set-up slider from 1.0x
        const char* setUp;
        int panelSteps;  // Left presses on the panel's slider
        const char* panel;
    };
    // In the first case six presses go from position 1 to 7, and four back lead to 3, which is
    // 2.0x. In the second, three presses left from position 1 are more than the slider has room
    // for, and it stops at 0, which is 0.5x.
    for (const Case& c : {Case{"fastest, then slower", 6, "4.0x", 4, "2.0x"},
                          Case{"default, then slowest", 0, "1.0x", 3, "0.5x"}}) {
        SCOPED_TRACE(c.name);
        AiVsAiRig t;
        AnimationConfig::instance().setSpeedMultiplier(1.0);
        t.settle();
        auto* gameSpeed = t.onPage<QSlider>("gameSpeedSlider");
        gameSpeed->setFocus();
        for (int i = 0; i < c.setUpSteps; ++i) QTest::keyClick(gameSpeed, Qt::Key_Right);
        ASSERT_EQ(t.pageText("gameSpeedValue"), c.setUp);
        t.start();
        ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
        EXPECT_EQ(t.pageText("speedValue"), c.setUp);

        auto* panelSpeed = t.onPage<QSlider>("speedSlider");
        panelSpeed->setFocus();
        for (int i = 0; i < c.panelSteps; ++i) QTest::keyClick(panelSpeed, Qt::Key_Left);
        ASSERT_EQ(t.pageText("speedValue"), c.panel);
        t.clickOnPage("newGameButton");
        t.settle();
        ASSERT_EQ(t.screen->page(), AIvsAIPage::setup);
        EXPECT_EQ(t.pageText("gameSpeedValue"), c.panel);
        // The second start leaves the slider alone, so the speed it uses can only be the one
        // carried over from the panel.
        t.start();
        ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
        EXPECT_EQ(t.pageText("speedValue"), c.panel);
        // Dropping the last character turns "2.0x" into "2.0". Speeds in steps of one half have an
        // exact binary form, so comparing them without a tolerance works.
        EXPECT_EQ(t.c().config.speed(), QString::fromUtf8(c.panel).chopped(1).toDouble());
    }
}

TEST(AiVsAiScreenTest, VisionToggleAndDebugOverlaySetTheState) {
    AiVsAiRig t;
    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    QWidget* vision = t.onPage("visionToggle");
    ASSERT_NE(vision, nullptr);
    ScreenFixture::click(ScreenFixture::findByText(vision, "P2"));
    EXPECT_EQ(t.c().selection().visionMode, SpectatorVisionMode::player2Vision);
    ScreenFixture::click(ScreenFixture::findByText(vision, "All"));
    EXPECT_EQ(t.c().selection().visionMode, SpectatorVisionMode::showAll);

    auto* overlay = t.onPage<QCheckBox>("debugOverlayCheck");
    // The overlay is on when a match opens, which is why the first click below turns it off.
    EXPECT_TRUE(overlay->isChecked());
    ScreenFixture::click(overlay);
    EXPECT_FALSE(t.c().selection().showDebugOverlay);
    ScreenFixture::click(overlay);
    EXPECT_TRUE(t.c().selection().showDebugOverlay);
    // Set elsewhere: the panel follows at its next refresh.
    t.c().selectionForTesting().showDebugOverlay = false;
    t.c().notifyListeners();
    t.settle();
    EXPECT_FALSE(overlay->isChecked());
}

TEST(AiVsAiScreenTest, NewGameFromThePanelKeepsTheChoicesAndSilencesTheOldMatch) {
    AiVsAiRig t;
    t.settle();
    Combo* combo = t.selector(2)->combo();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    auto* speed = t.onPage<QSlider>("gameSpeedSlider");
    speed->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(speed, Qt::Key_Right);
    ASSERT_EQ(t.pageText("gameSpeedValue"), "2.5x");
    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    EXPECT_DOUBLE_EQ(t.c().config.speed(), 2.5);
    EXPECT_EQ(t.c().config.player2Personality()->id, HostFixture::kSecondPersonality);

    // Becomes null when the controller is destroyed, which lets the test check its end without
    // touching a dead object.
    QPointer<UnifiedGameController> old(&t.c());
    int changes = 0;
    QObject::connect(old.data(), &UnifiedGameController::changed, [&changes] { ++changes; });
    t.clickOnPage("newGameButton");
    // From inside the match page: after the click.
    EXPECT_EQ(t.screen->page(), AIvsAIPage::match);
    // The button pressed belongs to the page that is about to be replaced. The change waits until
    // the queued work runs here, so the page is still in place when the click returns.
    t.settle();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::setup);
    EXPECT_EQ(t.pageText("gameSpeedValue"), "2.5x");
    EXPECT_EQ(t.selector(2)->combo()->currentText(),
              aiVsAiEntry(*t.f.personalities->getPersonality(HostFixture::kSecondPersonality)));
    EXPECT_EQ(t.selector(1)->combo()->currentText(),
              aiVsAiEntry(*t.f.personalities->getPersonality(HostFixture::kFirstPersonality)));
    // Counted after the set-up page is back, so that signals sent while the match is being closed
    // are allowed. From here on a single further one fails the test.
    const int atNewGame = changes;
    t.f.advance(20s);
    EXPECT_FALSE(old);
    EXPECT_EQ(changes, atNewGame);
    EXPECT_EQ(t.screen->controller(), nullptr);
}

TEST(AiVsAiScreenTest, GameOverNamesTheStatesWinner) {
    struct Case {
        const char* name;
        // A name given by the controller is shown as it is. Without one the screen has to work out
        // the winner from the state: player 2's champion is at 0 hp, so player 1's personality
        // gives the name.
        std::optional<std::string> winnerName;  // none: the phase alone says it is over
        Player loser;
        std::int64_t turnsPlayed;
        std::string winnerText;  // empty: player 1's character wins
        const char* turnsText;
    };
    const Case cases[] = {
        {"named by the controller", "AI Opponent", Player::player1, 3, "AI Opponent Wins!", "Game ended after 3 turns"},
        {"from the state: the side's personality", std::nullopt, Player::player2, 0, "", "Game ended after 0 turns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiVsAiRig t;
        t.start();
        // The name belongs to the personality in use, so it can be read only once the match
        // exists, and it is read before the state is altered.
        const std::string winnerText =
            c.winnerText.empty() ? t.c().config.player1Personality()->character.name + " Wins!" : c.winnerText;
        ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
        PlayerState& loser = t.game().playerState(c.loser);
        loser.championUnit->currentHp = 0;
        // The end is written by hand, phase and results together, and no match rules run. The
        // notification comes last so that the screen finds the state complete.
        t.game().phase = GamePhase::gameOver;
        t.c().courseForTesting().winnerName = c.winnerName;
        t.c().courseForTesting().turnsPlayed = c.turnsPlayed;
        t.c().notifyListeners();
        // Checked without settling: the page must change within the notification itself.
        ASSERT_EQ(t.screen->page(), AIvsAIPage::gameOver);
        EXPECT_EQ(t.pageText("pageTitle"), "AI vs AI - Game Over");
        EXPECT_EQ(t.pageText("resultEmoji"), "🏆");
        EXPECT_EQ(t.pageText("winnerText").toStdString(), winnerText);
        EXPECT_EQ(t.pageText("turnsText"), c.turnsText);
        EXPECT_EQ(t.onPage<PaintedButton>("newGameButton")->look().fill, palette::green);
        EXPECT_EQ(t.onPage<PaintedButton>("newGameButton")->look().icon, IconId::refresh);
        EXPECT_EQ(t.pageText("backButton"), "Back to Menu");
        t.clickOnPage("newGameButton");
        t.settle();
        EXPECT_EQ(t.screen->page(), AIvsAIPage::setup);
    }
}

// ---- failures ----

TEST(AiVsAiScreenTest, CardLoadFailureShowsTheErrorPageAndRetrySucceedsOnceRepaired) {
    AiVsAiRig t;
    t.settle();
    // Set only after the set-up page is there, so the load of the personalities is not affected
    // and the failure falls in the card load of the start.
    t.f.bundle.failManifest = true;
    t.clickOnPage("startBattleButton");
    t.settle();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::error);
    EXPECT_EQ(t.pageText("pageTitle"), "AI vs AI - Error");
    EXPECT_EQ(t.screen->startError(), QStringLiteral("manifest unreadable"));
    EXPECT_EQ(t.pageText("errorText"), "manifest unreadable");
    EXPECT_EQ(t.forwarded.starting("[AIvsAI]", LogLevel::error),
              std::vector<std::string>{"[AIvsAI] Failed to start: manifest unreadable"});
    EXPECT_EQ(t.pageText("retryButton"), "Retry");
    EXPECT_EQ(t.pageText("backButton"), "Back to Menu");

    t.f.bundle.failManifest = false;
    t.clickOnPage("retryButton");
    // The press brings back the loading page and clears the old message at once, before the new
    // attempt has had a chance to run.
    EXPECT_EQ(t.screen->page(), AIvsAIPage::loading);
    EXPECT_FALSE(t.screen->startError().has_value());
    t.settle();
    // The retry goes straight on to the match and does not stop at the set-up page, so the choices
    // made there are still in use.
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    EXPECT_EQ(t.pageText("runStateText"), "RUNNING");
    EXPECT_TRUE(t.c().turnProcessingStarted());
}

TEST(AiVsAiScreenTest, ControllerSetUpFailureShowsItsMessageAndRetryStartsAfresh) {
    // A world without champions lets the cards load but makes the controller's own set-up fail,
    // which is a different path to the error page than a failed load.
    AiVsAiRig t({.withChampions = false});
    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::error);
    // The screen's own error stays empty here, although the page shows a message. The error page
    // therefore has two sources, and both must be kept when it is changed.
    EXPECT_FALSE(t.screen->startError().has_value());
    EXPECT_TRUE(t.pageText("errorText").startsWith("Failed to initialize: ")) << t.pageText("errorText").toStdString();
    QPointer<UnifiedGameController> failed(t.screen->controller());

    t.f.addChampions();
    t.clickOnPage("retryButton");
    t.settle();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    // The retry does not repair the failed controller: that one is destroyed, and the match runs
    // on a new one.
    EXPECT_FALSE(failed);
    EXPECT_TRUE(t.c().turnProcessingStarted());
}

TEST(AiVsAiScreenTest, PersonalityLoadFailurePlaysTheDefaultOnBothSides) {
    AIvsAIUnifiedScreen::Steps steps;
    // The co_return is never reached, but it makes the lambda a coroutine. The exception is then
    // stored in the task and comes out where the task is awaited, not at the call.
    steps.loadPersonalities = []() -> QCoro::Task<std::vector<AIPersonalityPtr>> {
        throw std::runtime_error("personalities unreadable");
        co_return {};
    };
    AiVsAiRig t({}, steps);
    t.settle();
    // Unlike a failed card load, this failure is logged and the screen goes on to the set-up page
    // with the fallback as the only entry.
    ASSERT_EQ(t.screen->page(), AIvsAIPage::setup);
    EXPECT_EQ(t.forwarded.starting("[AIvsAI]", LogLevel::error),
              std::vector<std::string>{"[AIvsAI] Failed to load personalities: personalities unreadable"});
    const QString fallback = aiVsAiEntry(AIPersonality::defaultPersonality());
    EXPECT_EQ(t.entries(1), QStringList{fallback});
    EXPECT_EQ(t.entries(2), QStringList{fallback});

    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    const std::string id = AIPersonality::defaultPersonality().id;
    EXPECT_EQ(t.c().config.player1Personality()->id, id);
    EXPECT_EQ(t.c().config.player2Personality()->id, id);
    // The body is asked as well as the configuration, since each hands out the personality through
    // its own call.
    EXPECT_EQ(t.screen->body()->sidePersonality(Player::player1)->id, id);
    EXPECT_EQ(t.screen->body()->sidePersonality(Player::player2)->id, id);
}

TEST(AiVsAiScreenTest, PlacementRefusalShowsTheErrorPageAndStartsNoLoop) {
    AIvsAIUnifiedScreen::Steps steps;
    // A real refusal: the castle before the champion.
    steps.placePlayer1 = [](UnifiedGameController& controller) {
        return controller.placeCastleInSetup(AIvsAIUnifiedScreen::kPlayer1CastleCell);
    };
    AiVsAiRig t({}, steps);
    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::error);
    ASSERT_TRUE(t.screen->startError().has_value());
    const std::string refusal = t.screen->startError()->toStdString();
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(t.pageText("errorText").toStdString(), refusal);
    EXPECT_EQ(t.forwarded.starting("[AIvsAI]", LogLevel::error),
              std::vector<std::string>{"[AIvsAI] Failed to start: " + refusal});
    // The controller is still there on the error page, so the test can look at the match that was
    // refused and see that it stands still.
    UnifiedGameController* c = t.screen->controller();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->turnProcessingStarted());
    // The log length before the wait is the reference: ten seconds with a running loop would be
    // time for the match to add lines or leave its set-up phase.
    const std::size_t messages = c->gameManagerForTesting().gameState()->gameLog.size();
    t.f.advance(10s);
    EXPECT_EQ(c->gameManagerForTesting().gameState()->phase, GamePhase::setup);
    EXPECT_EQ(c->gameManagerForTesting().gameState()->gameLog.size(), messages);
}

// ---- navigation ----

// A navigator whose "/ai-vs-ai" is the screen and whose main menu is a
// stand-in.
struct AiVsAiNavigatorRig {
    HostFixture f;
    LogCapture quiet;
    // The navigator calls this for each route it opens, and the null at the end answers names it
    // does not know. It is declared after the fixture, so it and the pages it holds are destroyed
    // while the services still exist.
    Navigator navigator{[this](const std::string& name, const RouteArgument&) -> QWidget* {
        if (name == "/ai-vs-ai") return new AIvsAIUnifiedScreen(f.services);
        if (name == "/main-menu") {
            auto* menu = new QWidget;
            menu->setObjectName("mainMenu");
            return menu;
        }
        return nullptr;
    }};
    AiVsAiNavigatorRig() {
        navigator.resize(1280, 720);
        navigator.show();
    }
    ~AiVsAiNavigatorRig() { AnimationConfig::instance().setSpeedMultiplier(1.0); }
    // Null whenever another page is in front, such as the main menu after going back. The two
    // helpers below dereference it, so call them only while the AI screen is current.
    AIvsAIUnifiedScreen* screen() const { return qobject_cast<AIvsAIUnifiedScreen*>(navigator.currentWidget()); }
    QString text(const char* name) const {
        QWidget* found = ScreenFixture::findByName(screen()->currentPage(), name);
        return found ? found->property("text").toString() : QStringLiteral("(none)");
    }
    void click(const char* name) { ScreenFixture::click(ScreenFixture::findByName(screen()->currentPage(), name)); }
};

TEST(AiVsAiEndToEndTest, SetUpStartPauseNewGameAndBackToTheMenu) {
    AiVsAiNavigatorRig t;
    ASSERT_TRUE(t.navigator.push("/ai-vs-ai"));
    HostFixture::settle();
    ASSERT_NE(t.screen(), nullptr);
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::setup);
    auto* speed = ScreenFixture::findByName<QSlider>(t.screen()->currentPage(), "gameSpeedSlider");
    speed->setFocus();
    // One press from the opening 1.0x. A speed other than the default lets the later check tell a
    // kept value from a reset one.
    QTest::keyClick(speed, Qt::Key_Left);
    ASSERT_EQ(t.text("gameSpeedValue"), "0.5x");

    t.click("startBattleButton");
    HostFixture::settle();
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::match);
    EXPECT_EQ(t.text("runStateText"), "RUNNING");
    t.f.advance(3s);
    t.click("pauseButton");
    EXPECT_EQ(t.text("runStateText"), "PAUSED");

    // New Game is pressed while the match is paused, so leaving must not depend on a running loop.
    t.click("newGameButton");
    HostFixture::settle();
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::setup);
    EXPECT_EQ(t.text("gameSpeedValue"), "0.5x");
    EXPECT_EQ(ScreenFixture::findByName<PersonalitySelector>(t.screen()->currentPage(), "player1Selector")
                  ->combo()
                  ->currentText(),
              aiVsAiEntry(*t.f.personalities->getPersonality(HostFixture::kFirstPersonality)));

    t.click("startBattleButton");
    HostFixture::settle();
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::match);
    // The only page: back to the menu replaces it.
    t.click("backButton");
    HostFixture::settle();
    EXPECT_EQ(t.navigator.currentRoute(), "/main-menu");
    // The screen was pushed with nothing beneath it, so going back cannot uncover a page; the menu
    // takes its place and the count stays at 1.
    EXPECT_EQ(t.navigator.count(), 1);
}

// The set-up page leaves like every full page: by its back arrow, by Escape
// and by Alt+Left, to the page beneath (or the menu when it is the only one).
TEST(AiVsAiEndToEndTest, TheSetUpPageGoesBackByItsArrowEscapeAndAltLeft) {
    struct Way {
        const char* name;
        std::function<void(AiVsAiNavigatorRig&)> press;
    };
    const Way ways[] = {
        {"back arrow", [](AiVsAiNavigatorRig& t) { t.click("backButton"); }},
        {"Escape", [](AiVsAiNavigatorRig&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Alt+Left",
         [](AiVsAiNavigatorRig&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        AiVsAiNavigatorRig t;
        t.navigator.activateWindow();
        // The two keyboard ways send their key to the application's focus widget, which is set
        // only while the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t.navigator));
        // This time the menu lies beneath the screen, so going back has to remove a page and leave
        // one route, not add a second menu.
        ASSERT_TRUE(t.navigator.push("/main-menu"));
        ASSERT_TRUE(t.navigator.push("/ai-vs-ai"));
        HostFixture::settle();
        ASSERT_EQ(t.screen()->page(), AIvsAIPage::setup);
        QWidget* arrow = ScreenFixture::findByName(t.screen()->currentPage(), "backButton");
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_LT(arrow->mapTo(t.screen(), QPoint(0, 0)).y(), 56);  // in the title bar
        // The keys work wherever the focus is on the page, the speed slider too.
        ScreenFixture::findByName(t.screen()->currentPage(), "gameSpeedSlider")->setFocus();
        // With the focus on the slider, Alt+Left is the telling case: the slider uses plain Left
        // to change the speed, and the combined key must still reach the navigation.
        way.press(t);
        HostFixture::settle();
        t.f.advance(1s);
        HostFixture::settle();
        EXPECT_EQ(t.navigator.currentRoute(), "/main-menu");
        EXPECT_EQ(t.navigator.routes().size(), 1u);
    }
}

// With the fixture's twelve cards neither champion falls for dozens of
// cycles, so the match plays a few cycles for real and then player 2's
// champion is struck down: the match's own rules end it.
TEST(AiVsAiEndToEndTest, ASeededMatchPlaysThroughToTheGameOverPage) {
    AiVsAiNavigatorRig t;
    ASSERT_TRUE(t.navigator.push("/ai-vs-ai"));
    HostFixture::settle();
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::setup);
    auto* speed = ScreenFixture::findByName<QSlider>(t.screen()->currentPage(), "gameSpeedSlider");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_End);
    t.click("startBattleButton");
    HostFixture::settle();
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::match);
    auto* panelSpeed = ScreenFixture::findByName<QSlider>(t.screen()->currentPage(), "speedSlider");
    panelSpeed->setFocus();
    // The panel has taken over 4.0x from the set-up page, so End leaves it at the fast end and the
    // match runs at the highest speed the slider offers.
    QTest::keyClick(panelSpeed, Qt::Key_End);
    UnifiedGameController* c = t.screen()->controller();
    // The reference and the controller pointer are good only while this match exists, so they are
    // not used after New Game is clicked.
    GameState& game = *c->gameManagerForTesting().gameState();
    const auto playUntil = [&t](const std::function<bool()>& done) {
        // The condition is tested before each frame. The limit of 2000 frames of 250 ms allows 500
        // seconds of virtual time, and reaching it ends the loop without a failure, so every call
        // is followed by a check of what was waited for.
        for (int frame = 0; frame < 2000 && !done(); ++frame) {
            t.f.pacer.advance(250ms);
            ScreenFixture::processEvents();
        }
    };
    playUntil([&] { return game.turnNumber >= 3; });
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::match);
    ASSERT_GE(game.turnNumber, 3);
    EXPECT_EQ(t.text("turnLine").toStdString(), "Turn " + std::to_string(game.turnNumber));

    // Only the champion's hp is changed; the phase and the winner are left alone, so the running
    // match has to notice the loss and fill in both.
    game.player2->championUnit->currentHp = 0;
    playUntil([&] { return t.screen()->page() != AIvsAIPage::match; });
    ASSERT_EQ(t.screen()->page(), AIvsAIPage::gameOver);
    // The winner goes by the character of the personality chosen for its side.
    const std::string winner = c->config.player1Personality()->character.name;
    EXPECT_EQ(c->course().winnerName, winner);
    EXPECT_EQ(t.text("winnerText").toStdString(), winner + " Wins!");
    EXPECT_EQ(t.text("turnsText").toStdString(), "Game ended after " + std::to_string(c->course().turnsPlayed) + " turns");
    // The match was at turn 3 or later when the champion fell, so at least two turns lie behind
    // it.
    EXPECT_GE(c->course().turnsPlayed, 2);

    t.click("newGameButton");
    HostFixture::settle();
    EXPECT_EQ(t.screen()->page(), AIvsAIPage::setup);
    EXPECT_EQ(t.text("gameSpeedValue"), "4.0x");
}

// ---- closing the page while it is busy ----

TEST(AiVsAiLifetimeTest, ClosingWhileLoadingPersonalitiesOrCardsLoadsNothing) {
    {
        AiVsAiRig t;
        // Closed before the queue has run even once, so the load was still waiting; settling
        // afterwards must not bring it to life.
        t.screen.reset();
        t.settle();
        EXPECT_FALSE(t.f.personalities->isLoaded());
    }
    AiVsAiRig t;
    t.settle();
    t.clickOnPage("startBattleButton");
    // Asked of the host while the start is still on its way, with the loading page showing, so
    // that the end of a controller that never reached a match can be followed as well.
    QPointer<UnifiedGameController> controller(t.screen->host().ownedController());
    t.screen.reset();
    t.settle();
    EXPECT_FALSE(controller);
    // No card in the store shows that the reload stopped with the screen, and the check below
    // shows that it ended without reporting an error.
    EXPECT_EQ(CardLoaderService(*t.f.database, t.f.cardVersions.get()).getCardCount(), 0);
    EXPECT_TRUE(t.forwarded.lines.empty());
}

TEST(AiVsAiLifetimeTest, ClosingMidMatchLeavesNothingBehind) {
    AiVsAiRig t;
    t.start();
    ASSERT_EQ(t.screen->page(), AIvsAIPage::match);
    // Eight seconds of play give the match time to have work under way when it is closed.
    t.f.advance(8s);
    QPointer<UnifiedGameController> controller(&t.c());
    QPointer<UnifiedGameScreenBody> body(t.screen->body());
    int changes = 0;
    QObject::connect(controller.data(), &UnifiedGameController::changed, [&changes] { ++changes; });
    t.screen.reset();
    // Signals sent while the screen is being destroyed are allowed. The count is taken right
    // after, so any sent later, on settling or during the thirty seconds below, fails the test.
    const int atClose = changes;
    t.settle();
    EXPECT_FALSE(controller);
    EXPECT_FALSE(body);
    t.f.advance(30s);
    EXPECT_EQ(changes, atClose);
}

// Pictures of the set-up page and of the match with its panel, for a person
// to look at.
TEST(AiVsAiScreenTest, GrabsTheSetUpAndTheMatchAtTwoWindowSizes) {
    // Skipped unless the variable is set, so ordinary runs write no files. The folder must exist
    // already, since saving a picture does not create it.
    const char* out = std::getenv("AI_VS_AI_GRABS");
    if (!out) GTEST_SKIP() << "set AI_VS_AI_GRABS to a folder to write the pictures";
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        AiVsAiRig t;
        t.screen->resize(size);
        t.settle();
        auto* gameSpeed = t.onPage<QSlider>("gameSpeedSlider");
        gameSpeed->setFocus();
        for (int i = 0; i < 6; ++i) QTest::keyClick(gameSpeed, Qt::Key_Right);
        // Gives each size its own files: 1280 by 720 ends in "1280x720.png", so its set-up picture
        // is ai_vs_ai_setup_1280x720.png.
        const QString suffix = QString("%1x%2.png").arg(size.width()).arg(size.height());
        t.screen->grab().save(QString("%1/ai_vs_ai_setup_%2").arg(out, suffix));
        t.start();
        // A few seconds of play come before the second picture, so it shows a match under way and
        // not its first moment.
        t.f.advance(3s);
        t.settle();
        t.screen->grab().save(QString("%1/ai_vs_ai_match_%2").arg(out, suffix));
    }
}

}  // namespace
}  // namespace veyra
