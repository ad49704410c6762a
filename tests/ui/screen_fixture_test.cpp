/*
 * Checks the screen fixture that other screen tests lean on. It covers virtual time, the
 * match-shaping helpers, the input and finding helpers, and the teardown of a fixture while a
 * coroutine still waits on its controller. Time passes only through advance(), and display changes
 * reach listeners through notify().
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "async/async_errors.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
namespace cards = fixturecards;

TEST(ScreenFixtureTest, TheClockMovesWithThePacerFrameByFrame) {
    ScreenFixture f;
    const std::int64_t start = f.clock.nowMicros();
    int frames = 0;
    // A wait due between two frames falls due on the way, at its own time.
    f.pacer.schedule(40ms, [&] { frames = static_cast<int>((f.clock.nowMicros() - start) / 1000); });
    f.advance(100ms);
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(f.clock.nowMicros() - start, 100'000);
    // Compared by address: the services must refer to the fixture's own objects, or advancing the
    // clock here would not move what a screen reads.
    EXPECT_EQ(&f.services.clock, &f.clock);
    EXPECT_EQ(&f.services.pacer, &f.pacer);
    EXPECT_EQ(&f.services.settings, &f.settings);
    EXPECT_EQ(&f.c().clock(), &f.clock);
}

TEST(ScreenFixtureTest, ADisplayFieldSetAndNotifiedReachesAListener) {
    ScreenFixture f;
    EXPECT_FALSE(f.c().isLoading());
    std::vector<std::string> seen;
    QObject::connect(f.controller.get(), &UnifiedGameController::changed,
                     [&] { seen.push_back(f.c().course().statusMessage); });
    f.c().courseForTesting().statusMessage = "Waiting for the opponent";
    f.notify();
    // Exactly one entry: writing the field reports nothing by itself, and notify() reports once.
    EXPECT_EQ(seen, std::vector<std::string>{"Waiting for the opponent"});
}

TEST(ScreenFixtureTest, HelpersShapeTheMatch) {
    ScreenFixture f;
    UnitPtr champion = f.placeUnit(cards::kChampion, Player::player1, Position(7, 2));
    UnitPtr enemy = f.placeUnit(cards::kTriBlade, Player::player2, Position(7, 4));
    // Placing a champion also records it as its player's champion.
    EXPECT_EQ(f.game().player1->championUnit, champion);
    EXPECT_EQ(champion->category, UnitCategory::champion);
    EXPECT_EQ(enemy->basicAttackManifests, (std::vector<std::string>{"slash", "stab", "crush"}));
    EXPECT_TRUE(f.game().isVisibleTo(Position(7, 4), Player::player1));  // vision followed the placing

    // Replaces the visible cells rather than adding to them, so (7, 4), visible a moment ago,
    // drops out.
    f.setVisibleCells(Player::player1, {Position(7, 2)});
    EXPECT_FALSE(f.game().isVisibleTo(Position(7, 4), Player::player1));

    f.setHand(Player::player1, {cards::kSmite, cards::kSnare});
    ASSERT_EQ(f.game().player1->hand.size(), 2u);
    EXPECT_EQ(f.game().player1->hand[1]->name, cards::kSnare);

    f.endMatch(Player::player2);
    EXPECT_TRUE(f.game().isGameOver());
    EXPECT_EQ(f.c().course().winnerName, "Player");

    // Misuse throws instead of being skipped: first a name without a card, then a cell the enemy
    // already holds.
    EXPECT_THROW(f.placeUnit("Nobody", Player::player1, Position(0, 0)), std::invalid_argument);
    EXPECT_THROW(f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 4)), std::invalid_argument);
}

// Counts the presses it gets, by button and kind.
class FixtureProbe : public QWidget {
public:
    int left = 0, right = 0, doubles = 0, entered = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override { ++(event->button() == Qt::RightButton ? right : left); }
    // QWidget's own handler would pass the event on to mousePressEvent, so this override keeps the
    // second press of a double click out of `left`.
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubles; }
    void enterEvent(QEnterEvent*) override { ++entered; }
};

TEST(ScreenFixtureTest, InputAndFindingHelpersReachTheirWidget) {
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* button = new QPushButton("Play", &root);
    auto* probe = new FixtureProbe;
    probe->setObjectName("probe");
    probe->setMinimumSize(40, 40);
    layout->addWidget(button);
    layout->addWidget(probe);
    root.show();

    EXPECT_EQ(ScreenFixture::findByText(&root, "Play"), button);
    EXPECT_EQ(ScreenFixture::findByText(&root, "Pass"), nullptr);
    EXPECT_EQ(ScreenFixture::findByName(&root, "probe"), probe);

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    ScreenFixture::click(button);
    EXPECT_EQ(clicks, 1);

    ScreenFixture::rightClick(probe);
    ScreenFixture::doubleClick(probe);
    // Wherever the pointer was (a window shown under it is entered at once),
    // it now comes to the probe from outside.
    ScreenFixture::hover(button);
    // Forgets the entries caused by the clicks above, so that only the hover below counts.
    probe->entered = 0;
    ScreenFixture::hover(probe);
    EXPECT_EQ(probe->right, 1);
    // This one left press is the first half of the double click; the second half arrives as the
    // double click event.
    EXPECT_EQ(probe->left, 1);
    EXPECT_EQ(probe->doubles, 1);
    EXPECT_EQ(probe->entered, 1);
}

// Waits for the phase banner and sets `ended` whether the wait finishes or is broken off by a
// GameReset. Any other exception would leave it false. `ended` must outlive the coroutine, which
// writes to it last.
QCoro::Task<> fixtureAwaitPhaseBanner(UnifiedGameController* controller, bool* ended) {
    try {
        co_await controller->showPhaseAnnouncement(GamePhase::mainPhase);
    } catch (const GameReset&) {
    }
    *ended = true;
}

TEST(ScreenFixtureLifetimeTest, DestroyedWhileAControllerWaitIsPending) {
    auto f = std::make_unique<ScreenFixture>();
    bool ended = false;
    QCoro::Task<> waiting = fixtureAwaitPhaseBanner(f->controller.get(), &ended);
    f->advance(100ms);
    // Shows that the coroutine really is in the middle of its wait before the fixture is taken
    // away.
    ASSERT_EQ(f->c().course().announcedPhase, GamePhase::mainPhase);
    EXPECT_FALSE(ended);

    // Destroys the controller under the suspended coroutine. Its task and `ended` are locals of
    // the test and survive this, so the coroutine can still run to its end.
    f.reset();
    // Lets a resumption that was queued rather than run at once take place.
    ScreenFixture::processEvents();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace veyra
