/*
 * Tests the side panel's action log: what each line looks like, when the list scrolls to the
 * newest line, and what hovering over or tapping a card thumbnail does. Lines are written to a
 * match log, and the widget picks them up once events run or the fixture's clock is advanced, so
 * the tests log first, then advance, then check. Scroll and tooltip timing comes from that clock
 * and not from real waiting. The drawing tests grab the list's viewport and compare pixels, partly
 * against a second widget built over the same log.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <string>

#include "model/match/player_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/side_panel/inline_action_log.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A shown log widget over the fixture's match log, at a side panel's size.
struct ActionLogFixture {
    // The widget comes after the fixture, so it is destroyed before the log, selection, clock and
    // pacer it was built on.
    ScreenFixture f;
    std::unique_ptr<InlineActionLogWidget> widget;

    explicit ActionLogFixture(QSize size = {240, 220}) {
        widget = std::make_unique<InlineActionLogWidget>(
            f.selection().actionLog, f.selection(),
            [this](CardPtr card, std::optional<std::string> owner) { f.c().viewCard(std::move(card), std::move(owner)); },
            f.clock, f.pacer);
        widget->resize(size);
        widget->show();
        ScreenFixture::processEvents();
    }
    GameActionLog& log() { return f.selection().actionLog; }
    QWidget* visibleText(const char* text) {
        QWidget* found = ScreenFixture::findByText(widget.get(), QString::fromUtf8(text));
        // A hidden widget counts as absent, so a null result means that the text cannot be seen,
        // whether or not the widget still exists.
        return found && found->isVisible() ? found : nullptr;
    }
};

std::shared_ptr<CardModel> actionLogCard(const std::string& name, const std::string& artPath) {
    auto card = std::make_shared<CardModel>();
    card->id = "log-" + name;
    card->name = name;
    card->type = "unit";
    // Without a path the art stays unset, which differs from art whose file is missing. Tests use
    // both.
    if (!artPath.empty()) card->art = CardArt{artPath};
    return card;
}

TEST(InlineActionLogTest, TheFirstActionReplacesTheEmptyNoteWithHeaderCountAndLine) {
    ActionLogFixture t;
    // The starting state is checked first, so that the later checks prove a change and not
    // something that was there all along.
    EXPECT_NE(t.visibleText("No actions yet"), nullptr);
    EXPECT_EQ(t.visibleText("Action Log"), nullptr);
    EXPECT_FALSE(t.widget->list()->isVisible());

    t.log().logSummon("Swordsman", "(7, 3)", true);
    ScreenFixture::processEvents();

    EXPECT_EQ(t.visibleText("No actions yet"), nullptr);
    EXPECT_NE(t.visibleText("Action Log"), nullptr);
    EXPECT_NE(t.visibleText("1"), nullptr);
    EXPECT_TRUE(t.widget->list()->isVisible());
    EXPECT_EQ(t.widget->list()->model()->rowCount(), 1);
    EXPECT_EQ(t.widget->lastActionCount(), 1u);
    EXPECT_EQ(ScreenFixture::findByName<QListView>(t.widget.get(), "actionLogList"), t.widget->list());
}

TEST(InlineActionLogTest, SeveralLinesLoggedTogetherScrollOnceToTheVeryEnd) {
    ActionLogFixture t;
    // All 30 lines are logged before events run, so the widget meets them as one change and has to
    // start a single scroll.
    for (int i = 0; i < 30; ++i) t.log().log(ActionCategory::movement, "Swordsman moved " + std::to_string(i));
    ScreenFixture::processEvents();  // the next frame: the scroll starts
    QScrollBar* bar = t.widget->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    t.f.advance(96ms);  // halfway through the 200 ms ease-out
    EXPECT_GT(bar->value(), bar->maximum() / 2);  // an ease-out is past half at half time
    EXPECT_LT(bar->value(), bar->maximum());

    // Together with the 96 ms before, this makes 216 ms, just past the scroll's 200 ms.
    t.f.advance(120ms);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(t.widget->scrollRuns(), 1);
    EXPECT_EQ(t.widget->lastActionCount(), 30u);
}

// The newest line is the one a person looks for: it stays in view when the
// panel gives the list less room, and when the list comes into sight after
// lines were logged out of sight; a person who scrolled up keeps their place.
TEST(InlineActionLogTest, TheNewestLineStaysInViewUnlessThePersonScrolledUp) {
    struct Case {
        const char* name;
        bool hiddenWhileLogging;
        bool personScrollsUp;
        bool newestInView;
    };
    const Case cases[] = {
        {"the panel shrinks", false, false, true},
        {"logged while out of sight", true, false, true},
        {"the person scrolled up", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionLogFixture t;
        // Hidden before the first line is logged, so the whole log arrives, and the time for its
        // scroll passes, while the list is out of sight.
        if (c.hiddenWhileLogging) t.widget->hide();
        for (int i = 0; i < 30; ++i) t.log().log(ActionCategory::movement, "Swordsman moved " + std::to_string(i));
        t.f.advance(250ms);
        QScrollBar* bar = t.widget->list()->verticalScrollBar();
        if (c.hiddenWhileLogging) {
            t.widget->show();
            ScreenFixture::processEvents();
        }
        // Half the range is clearly away from the end, which is what makes the list stop following
        // the newest line.
        if (c.personScrollsUp) bar->setValue(bar->maximum() / 2);
        // The width stays at 240 and only the height drops from 220 to 120, so the lines do not
        // wrap anew and the loss of room alone is tested.
        t.widget->resize(240, 120);
        t.f.advance(100ms);
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(t.widget->followsNewest(), c.newestInView);
        const QRect newest = t.widget->list()->visualRect(t.widget->list()->model()->index(29, 0));
        // The newest line, index 29 of 30, has to lie wholly inside the viewport; a partly cut row
        // does not count as in view.
        EXPECT_EQ(t.widget->list()->viewport()->rect().contains(newest), c.newestInView);
        if (c.newestInView) { EXPECT_EQ(bar->value(), bar->maximum()); }
    }
}

TEST(InlineActionLogTest, EachLineShowsItsSideCategoryAndCard) {
    // GameAction takes the details before the side flag and the card last, whereas log() takes the
    // card before the details and the flag last.
    GameAction own{ActionCategory::summon, "You summoned Swordsman", std::nullopt, true, nullptr};
    GameAction enemy{ActionCategory::attack, "Enemy's Tri-Blade attacked", std::string("12 slash damage"), false,
                     actionLogCard("Tri-Blade", "")};
    const auto ownLook = actionLogEntryLook(own);
    EXPECT_EQ(ownLook.barColor, 0xFF42A5F5u);
    EXPECT_EQ(ownLook.icon, IconId::personAdd);
    EXPECT_EQ(ownLook.iconColor, 0xFF4CAF50u);
    EXPECT_EQ(ownLook.tileColor, 0x334CAF50u);  // 20 %: alpha 51
    EXPECT_FALSE(ownLook.details.has_value());
    EXPECT_FALSE(ownLook.hasThumbnail);

    const auto enemyLook = actionLogEntryLook(enemy);
    EXPECT_EQ(enemyLook.barColor, 0xFFEF5350u);
    EXPECT_EQ(enemyLook.icon, IconId::crosshair);
    EXPECT_EQ(enemyLook.details, QString("12 slash damage"));
    // The card has no art, yet a thumbnail is expected: having a card decides it, and the fallback
    // tile stands in for the picture.
    EXPECT_TRUE(enemyLook.hasThumbnail);

    struct Case {
        int index;
        IconId icon;
    };
    // The index is cast to ActionCategory, so the table pins the enum's order too. A category
    // inserted in the middle shifts the later rows and fails here. The last two categories share
    // the info icon.
    const Case cases[] = {
        {0, IconId::clock},        {1, IconId::personAdd},    {2, IconId::fourArrows}, {3, IconId::crosshair},
        {4, IconId::flash},        {5, IconId::close},        {6, IconId::wand},       {7, IconId::star},
        {8, IconId::stackedCards}, {9, IconId::waterDrop},    {10, IconId::electricBolt},
        {11, IconId::trophy},      {12, IconId::info},        {13, IconId::info},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(actionCategoryIcon(static_cast<ActionCategory>(c.index)), c.icon);
    }
}

TEST(InlineActionLogTest, APlayerTwoLineWithDetailsAndCardIsDrawnWithRedBarTwoTextLinesAndThumbnail) {
    ActionLogFixture t;
    t.log().log(ActionCategory::attack, "Enemy's Tri-Blade attacked your Swordsman at the river crossing",
                actionLogCard("Tri-Blade", "assets/art/missing.png"), std::string("12 slash damage"), false);
    // Lets the 200 ms scroll finish, so the row and thumbnail rectangles read next match what is
    // grabbed.
    t.f.advance(250ms);

    const QRect row = t.widget->list()->visualRect(t.widget->list()->model()->index(0, 0));
    const QRect thumb = t.widget->thumbnailRect(0);
    ASSERT_FALSE(thumb.isEmpty());
    EXPECT_EQ(thumb.size(), QSize(22, 30));
    EXPECT_TRUE(row.contains(thumb));

    const QImage picture = t.widget->list()->viewport()->grab().toImage();
    picture.save("/tmp/inline_action_log_p2.png");
    // The row's leftmost pixel belongs to the side bar. The limits are loose around its colour,
    // 0xEF5350, with red 239 and blue 80.
    const QColor bar = picture.pixelColor(row.left(), row.center().y());
    EXPECT_GT(bar.red(), 200);
    EXPECT_LT(bar.blue(), 120);
    // The missing picture gives the dark grey fallback tile with its letter.
    const QColor fallback = picture.pixelColor(thumb.left() + 3, thumb.top() + 4);
    // The point lies near the tile's top left corner. The tolerance of 12 around 0x42, which is
    // 66, allows anything from 54 to 78.
    EXPECT_NEAR(fallback.red(), 0x42, 12);
    EXPECT_NEAR(fallback.green(), 0x42, 12);
    EXPECT_GT(row.height(), 34);  // two text lines and the details under them

    struct Case {
        const char* name;
        const char* letter;
    };
    // The first letter is a whole character and not a byte or a QChar: the third name starts with
    // a two-byte UTF-8 sequence, and the last with a four-byte one that takes two QChars. The
    // third literal is split because "c" is a hex digit and would be read as part of the escape
    // before it. A card without a name gives a question mark.
    const Case letters[] = {{"Tri-Blade", "T"}, {"", "?"}, {"\xC3\x89" "clair", "\xC3\x89"}, {"\xF0\x9F\x97\xA1 Dirk", "\xF0\x9F\x97\xA1"}};
    for (const auto& c : letters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thumbnailFallbackText(*actionLogCard(c.name, "")), QString::fromUtf8(c.letter));
    }
}

TEST(InlineActionLogTest, RestingOnAThumbnailShowsTheCardNameAfterTheDelay) {
    ActionLogFixture t;
    t.log().log(ActionCategory::summon, "Enemy summoned Tri-Blade", actionLogCard("Tri-Blade", ""), std::nullopt,
                false);
    t.f.advance(250ms);
    const QRect thumb = t.widget->thumbnailRect(0);
    // The pointer goes to the viewport, since that is the child of a QListView that receives the
    // mouse events over the rows.
    ScreenFixture::hover(t.widget->list()->viewport(), thumb.center());
    t.f.advance(384ms);
    EXPECT_EQ(t.widget->shownToolTip(), QString());
    // This brings the rest to 416 ms after 384 ms without a tooltip, so the delay has to end
    // between those two times.
    t.f.advance(32ms);
    EXPECT_EQ(t.widget->shownToolTip(), QString("Tri-Blade"));
    // Off the thumbnail (the text of the same row) the tooltip goes.
    ScreenFixture::hover(t.widget->list()->viewport(), QPoint(40, thumb.center().y()));
    EXPECT_EQ(t.widget->shownToolTip(), QString());
}

TEST(InlineActionLogTest, TappingAThumbnailShowsTheCardUnderTheActingPlayersName) {
    ActionLogFixture t;
    // The owner shown is looked up by the line's side flag: false stands for player 2, so this
    // name has to come back with the card.
    t.f.game().player2->name = "Moon Court";
    auto card = actionLogCard("Tri-Blade", "");
    t.log().log(ActionCategory::summon, "You summoned Swordsman", nullptr, std::nullopt, true);
    t.log().log(ActionCategory::summon, "Enemy summoned Tri-Blade", card, std::nullopt, false);
    t.f.advance(250ms);

    // Row 1 is the line with the card; row 0 has none and serves for the tap further down.
    ScreenFixture::click(t.widget->list()->viewport(), t.widget->thumbnailRect(1).center());
    // Compares pointers: the viewer gets the very card object that was logged, not one with equal
    // fields.
    EXPECT_EQ(t.f.selection().viewingCard, card);
    EXPECT_EQ(t.f.selection().viewingCardOwner, std::optional<std::string>("Moon Court"));

    // A tap on a line without a card, or beside the thumbnail, shows nothing new.
    t.f.selection().setViewingCard(nullptr, std::nullopt);
    const QRect first = t.widget->list()->visualRect(t.widget->list()->model()->index(0, 0));
    ScreenFixture::click(t.widget->list()->viewport(), QPoint(first.right() - 12, first.center().y()));
    EXPECT_EQ(t.f.selection().viewingCard, nullptr);
}

TEST(InlineActionLogTest, ANewLogTakesOverAndScrollsOnlyPastTheMostLinesSeen) {
    ActionLogFixture t;
    for (int i = 0; i < 3; ++i) t.log().log(ActionCategory::movement, "old " + std::to_string(i));
    t.f.advance(250ms);
    ASSERT_EQ(t.widget->scrollRuns(), 1);

    // The second selection has a game source that gives null and a callback that does nothing,
    // because only its action log is used here.
    auto next = std::make_unique<MatchSelection>([] { return nullptr; }, [] {});
    next->actionLog.log(ActionCategory::spell, "new 0");
    t.widget->setSources(next->actionLog, *next);
    t.f.advance(250ms);
    EXPECT_EQ(t.widget->shownCount(), 1u);
    // The count remembered is the highest seen so far and is not reset by a new log. With 3
    // remembered, the new log's first three lines cause no scroll and its fourth does, which makes
    // the second run.
    EXPECT_EQ(t.widget->lastActionCount(), 3u);
    EXPECT_EQ(t.widget->scrollRuns(), 1);

    t.log().log(ActionCategory::movement, "old log, no longer listened to");
    next->actionLog.log(ActionCategory::spell, "new 1");
    next->actionLog.log(ActionCategory::spell, "new 2");
    t.f.advance(250ms);
    // Three lines are shown, all from the new log; a line taken from the old one would make four.
    EXPECT_EQ(t.widget->shownCount(), 3u);
    EXPECT_EQ(t.widget->scrollRuns(), 1);
    next->actionLog.log(ActionCategory::spell, "new 3");
    t.f.advance(250ms);
    EXPECT_EQ(t.widget->lastActionCount(), 4u);
    EXPECT_EQ(t.widget->scrollRuns(), 2);

    // The state and its log going first leave an empty, harmless list.
    next.reset();
    ScreenFixture::processEvents();
    EXPECT_EQ(t.widget->shownCount(), 0u);
    EXPECT_NE(t.visibleText("No actions yet"), nullptr);
}

// The rows are drawn from a kept picture: after a new line, a scroll or a
// change of size the list shows what a list just made over the same log
// shows at that place.
TEST(InlineActionLogTest, TheKeptRowsShowANewLineAScrollAndANewSizeAtOnce) {
    ActionLogFixture t;
    for (int i = 0; i < 2; ++i) t.log().log(ActionCategory::movement, "Swordsman moved " + std::to_string(i));
    t.f.advance(250ms);
    QListView* list = t.widget->list();
    QScrollBar* bar = list->verticalScrollBar();
    const auto rows = [](QListView* view) { return view->viewport()->grab().toImage(); };
    // A list made now over the same log, scrolled to `value`.
    const auto freshRows = [&](int value) {
        // The reference widget shares the clock with the tested one, so the advance below moves
        // both. It gets no card callback, as nothing is tapped on it.
        InlineActionLogWidget fresh(t.log(), t.f.selection(), {}, t.f.clock, t.f.pacer);
        // Both lists need the same size, since the pictures are compared pixel by pixel and the
        // width decides how the text is laid out.
        fresh.resize(t.widget->size());
        fresh.show();
        t.f.advance(250ms);
        // Set after the fresh list's own scroll has ended; a scroll still running would move the
        // bar away from this value.
        fresh.list()->verticalScrollBar()->setValue(value);
        return rows(fresh.list());
    };

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps run in order on one widget and build on each other: the scroll to the middle needs
    // the 20 lines added before it.
    const Step steps[] = {
        {"a line below the others, no scroll",
         [&] {
             t.log().log(ActionCategory::attack, "Tri-Blade attacked", actionLogCard("Tri-Blade", ""),
                         std::string("3 slash damage"), false);
             t.f.advance(250ms);
             // Three lines still fit, so the new row must appear through a repaint alone, with no
             // scroll to force one.
             EXPECT_EQ(bar->maximum(), 0);
         }},
        {"lines that scroll in",
         [&] {
             for (int i = 0; i < 20; ++i) t.log().log(ActionCategory::spell, "Smite cast " + std::to_string(i));
             t.f.advance(250ms);
             EXPECT_GT(bar->value(), 0);
         }},
        {"the person scrolls up", [&] { bar->setValue(bar->maximum() / 2); }},
        {"the list grows taller",
         [&] {
             t.widget->resize(240, 300);
             ScreenFixture::processEvents();
         }},
    };
    // Taken before the first step, so that even the first change has a picture to differ from.
    QImage before = rows(list);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        const QImage shown = rows(list);
        // Two checks work together: the picture must have changed, which a stale copy fails, and
        // it must equal the fresh list's, which a wrong redraw fails.
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, freshRows(bar->value()));
        before = shown;
    }
}

TEST(InlineActionLogTest, AGrabShowsTheFrameHeaderAndLines) {
    ActionLogFixture t({260, 180});
    t.log().log(ActionCategory::summon, "You summoned Swordsman at (7, 3)", actionLogCard("Swordsman", ""),
                std::string("Cost 2"), true);
    // Lines with and without a card and details are mixed, so the grabbed picture holds both row
    // forms.
    t.log().log(ActionCategory::death, "Enemy's Tri-Blade was destroyed", nullptr, std::nullopt, false);
    t.log().log(ActionCategory::victory, "You win", nullptr, std::nullopt, true);
    t.f.advance(250ms);
    const QImage picture = t.widget->grab().toImage();
    // The file is for looking at by eye. The result of saving is not checked, so a failed write
    // does not fail the test.
    picture.save("/tmp/inline_action_log.png");
    EXPECT_EQ(picture.size(), QSize(260, 180));
}

}  // namespace
}  // namespace veyra
