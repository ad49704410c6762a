// Every wait of the turn loop on the person has a way forward on the match
// body, standing exactly while it can end that wait: a pass in a response
// window and in the standby phase, END TURN in the main phase, the unit's
// WAIT in its battle turn.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <cstdlib>

#include "headless_match/headless_match.h"
#include "ui/match_screen/banners/pass_control.h"
#include "ui/end_to_end/end_to_end_support.h"
#include "ui/kit/widgets/painted_button.h"

namespace veyra::end_to_end {
namespace {

// A spell the person may cast at any point of either turn: while it is in
// hand every phase window offers it and the standby phase waits on a pass.
CardPtr quickSpell() {
    CardPtr shipped = headless::MatchAssets::shared().catalogue.find("spell_white_074");
    if (!shipped) throw std::runtime_error("no shipped card spell_white_074");
    auto card = std::make_shared<CardModel>(*shipped);
    card->id = "test_quick_insight";
    card->name = "Quick Insight";
    CardEffect draw;
    draw.trigger = "quick_play";
    draw.effect = "draw";
    draw.description = "Draw a card at any time.";
    card->effects = {draw};
    return card;
}

void handQuickSpell(TestMatch& match) { match.human().hand.push_back(quickSpell()); }

struct WayForward {
    explicit WayForward(bool quickSpellInHand, QSize size = {1280, 720})
        : story(TestMatch::debugMatch(), 5, size, quickSpellInHand ? handQuickSpell : nullptr) {}

    PassControl* passControl() const { return story.layer<PassControl>(BodyLayer::passControl); }
    // The pass button while it stands and can be pressed.
    PaintedButton* passButton() const {
        PassControl* control = passControl();
        if (!control || !control->isVisible()) return nullptr;
        PaintedButton* button = control->button();
        return button->isVisible() && button->isEnabled() ? button : nullptr;
    }
    // The pass control stands exactly while the controller can pass.
    void expectPassControlMatchesTheWait(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(passButton() != nullptr, story.c().canPass());
    }
    TestMatch::Outcome reach(HumanWait wait, std::string_view name, std::chrono::milliseconds budget = 90s) {
        return playThroughSetUpUntil(
            story, [this, wait] { return story.c().humanWait() == wait && !story.c().course().announcedPhase; }, budget, name);
    }

    StoryMatch story;
};

// While nothing waits on a pass, no pass control stands, frame after frame.
void expectNoPassControlUntil(WayForward& t, const std::function<bool()>& until, std::string_view name) {
    int frames = 0;
    auto outcome = t.story.match.playUntil(
        [&] {
            ++frames;
            EXPECT_EQ(t.passControl(), nullptr) << "at frame " << frames;
            EXPECT_FALSE(t.story.c().canPass());
            return until();
        },
        90s, name);
    ASSERT_TRUE(outcome) << outcome.report;
}

TEST(WayForwardTest, AResponseWindowOnThePersonsPriorityShowsPassAndAClickPassesIt) {
    WayForward t(true);
    auto reached = t.reach(HumanWait::responseWindow, "response window");
    ASSERT_TRUE(reached) << reached.report;
    // The first window is the one after the person's draw.
    EXPECT_EQ(t.story.game().phase, GamePhase::drawPhase);
    EXPECT_EQ(t.story.c().gameManagerForTesting().turnManager().priorityHolder(), Player::player1);
    PaintedButton* pass = t.passButton();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->text(), "PASS");
    EXPECT_EQ(t.passControl()->look().caption, "RESPONSE WINDOW");
    EXPECT_EQ(t.passControl()->look().hint, "You hold priority");

    // The wait holds until the person passes; the AI then passes too and the
    // window closes, so the loop goes on into the standby phase.
    t.story.match.advance(5s);
    EXPECT_EQ(t.story.c().humanWait(), HumanWait::responseWindow);
    EXPECT_EQ(t.story.game().phase, GamePhase::drawPhase);
    t.story.tap(pass);
    auto closed = t.story.match.playUntil(
        [&] { return !t.story.c().gameManagerForTesting().turnManager().priorityHolder().has_value(); }, 2s, "response window");
    ASSERT_TRUE(closed) << closed.report;
    EXPECT_NE(t.story.game().phase, GamePhase::drawPhase);
    sweepAfterStory(t.story, "response window");
}

TEST(WayForwardTest, TheStandbyWaitShowsContinueAndAClickEndsIt) {
    WayForward t(true);
    // The window after the draw comes first; its pass leads on to the standby.
    auto window = t.reach(HumanWait::responseWindow, "standby");
    ASSERT_TRUE(window) << window.report;
    EXPECT_EQ(t.story.game().phase, GamePhase::drawPhase);
    t.story.tap(t.passButton());
    auto reached = t.reach(HumanWait::standby, "standby", 10s);
    ASSERT_TRUE(reached) << reached.report;
    EXPECT_EQ(t.story.game().phase, GamePhase::standbyPhase);
    PaintedButton* proceed = t.passButton();
    ASSERT_NE(proceed, nullptr);
    EXPECT_EQ(proceed->text(), "CONTINUE");
    EXPECT_EQ(t.passControl()->look().caption, "STANDBY PHASE");

    t.story.match.advance(5s);
    EXPECT_EQ(t.story.game().phase, GamePhase::standbyPhase);
    t.story.tap(proceed);
    auto moved = t.story.match.playUntil([&] { return t.story.game().phase != GamePhase::standbyPhase; }, 5s,
                                         "standby");
    ASSERT_TRUE(moved) << moved.report;
    EXPECT_EQ(t.story.game().phase, GamePhase::mainPhase);
    // The main phase opens with a window that offers the spell again.
    auto mainWindow = t.reach(HumanWait::responseWindow, "standby", 5s);
    ASSERT_TRUE(mainWindow) << mainWindow.report;
    t.expectPassControlMatchesTheWait("main phase window");
    sweepAfterStory(t.story, "standby");
}

TEST(WayForwardTest, TheMainPhaseWaitHasNoPassControlAndEndTurnEndsIt) {
    WayForward t(false);
    // Nothing of the person's hand can be used out of turn: from the start
    // to the main phase no wait asks for a pass.
    expectNoPassControlUntil(
        t,
        [&] {
            if (t.story.c().gameManagerForTesting().isInMulliganPhase()) {
                if (QAbstractButton* keep = t.story.shownButton("KEEP HAND")) ScreenFixture::click(keep);
            } else if (t.story.game().phase == GamePhase::setup) {
                if (const auto cells = setupCells(t.story); !cells.empty())
                    ScreenFixture::clickCell(t.story.board(), cells.front());
            }
            return t.story.c().humanWait() == HumanWait::mainPhase && !t.story.c().course().announcedPhase;
        },
        "main phase");
    EXPECT_EQ(t.story.game().phase, GamePhase::mainPhase);
    t.story.match.advance(5s);
    EXPECT_EQ(t.story.c().humanWait(), HumanWait::mainPhase);
    EXPECT_EQ(t.passControl(), nullptr);
    // Without the control the hand strip keeps its width up to its end (its
    // start holds the layout button).
    FramedRegion* hand = t.story.body()->region(BodyRegion::hand);
    EXPECT_EQ(hand->trailingInset(), 0);
    EXPECT_EQ(hand->content()->width(), hand->width() - 2 * kRegionBorder - hand->leadingInset());
    EXPECT_EQ(hand->content()->geometry().right(), hand->width() - kRegionBorder - 1);
    t.story.tap(t.story.shown("endTurnButton"));
    EXPECT_NE(t.story.c().humanWait(), HumanWait::mainPhase);
    auto moved = t.story.match.playUntil([&] { return t.story.game().currentPlayer == Player::player2; }, 10s,
                                         "main phase");
    ASSERT_TRUE(moved) << moved.report;
    sweepAfterStory(t.story, "main phase");
}

TEST(WayForwardTest, TheBattleTurnHasNoPassControlAndTheUnitsWaitEndsIt) {
    WayForward t(false);
    auto main = t.reach(HumanWait::mainPhase, "battle turn");
    ASSERT_TRUE(main) << main.report;
    t.story.tap(t.story.shown("endTurnButton"));
    // Through the AI's turn to the person's unit in the battle phase: still
    // no pass control.
    expectNoPassControlUntil(
        t,
        [&] {
            return t.story.c().humanWait() == HumanWait::battleTurn && !t.story.c().course().announcedPhase &&
                   t.story.popup() != nullptr;
        },
        "battle turn");
    const UnitPtr unit = t.story.c().currentBattleUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->owner, Player::player1);
    QAbstractButton* wait = t.story.shownButton("WAIT");
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isEnabled());
    t.story.match.advance(5s);
    EXPECT_EQ(t.story.c().humanWait(), HumanWait::battleTurn);
    EXPECT_EQ(t.story.c().currentBattleUnit(), unit);
    t.story.tap(wait);
    auto moved = t.story.match.playUntil([&] { return t.story.c().currentBattleUnit() != unit; }, 5s, "battle turn");
    ASSERT_TRUE(moved) << moved.report;
    EXPECT_EQ(t.passControl(), nullptr);
    sweepAfterStory(t.story, "battle turn");
}

// The pass control stands at the trailing end of the hand strip, in room the
// strip keeps free: it covers no card, no region and no other control.
TEST(WayForwardTest, ThePassControlCoversNothingAtEitherWindowSize) {
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        WayForward t(true, size);
        auto reached = t.reach(HumanWait::responseWindow, "covers nothing");
        ASSERT_TRUE(reached) << reached.report;
        // The card drawn a moment ago is shown over the whole body for a while.
        auto drawn = t.story.match.playUntil([&] { return !t.story.c().course().drawNotification; }, 5s, "covers nothing");
        ASSERT_TRUE(drawn) << drawn.report;
        ASSERT_EQ(t.story.c().humanWait(), HumanWait::responseWindow);
        UnifiedGameScreenBody* body = t.story.body();
        PassControl* control = t.passControl();
        ASSERT_NE(control, nullptr);
        const QRect placed = control->geometry();
        FramedRegion* hand = body->region(BodyRegion::hand);
        const QRect handInside = hand->geometry().adjusted(kRegionBorder, kRegionBorder, -kRegionBorder, -kRegionBorder);
        EXPECT_TRUE(handInside.contains(placed));
        const QRect handContent = hand->content()->geometry().translated(hand->geometry().topLeft());
        EXPECT_FALSE(handContent.intersects(placed));
        EXPECT_EQ(handContent.right() + 1 + UnifiedGameScreenBody::kPassControlMargin, placed.left());
        for (BodyRegion other : {BodyRegion::detailPanel, BodyRegion::board, BodyRegion::playerColumn,
                                 BodyRegion::actionPanel}) {
            EXPECT_FALSE(body->region(other)->geometry().intersects(placed)) << static_cast<int>(other);
        }
        for (int layer = 0; layer < kBodyLayerCount; ++layer) {
            QWidget* widget = body->layerWidget(static_cast<BodyLayer>(layer));
            if (!widget || widget == control || !widget->isVisible()) continue;
            EXPECT_FALSE(widget->geometry().intersects(placed)) << "layer " << layer;
        }
        // The button fits whole.
        EXPECT_EQ(control->button()->shownText(), "PASS");
        EXPECT_TRUE(control->rect().contains(control->button()->geometry()));
        if (const char* dir = std::getenv("VEYRA_SCREEN_GRABS")) {
            body->grab().save(QString::fromUtf8(dir) + QStringLiteral("/pass_control_%1x%2.png")
                                                           .arg(size.width())
                                                           .arg(size.height()));
        }
    }
}

}  // namespace
}  // namespace veyra::end_to_end
