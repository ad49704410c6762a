/*
 * Checks the deck builder screen piece by piece: loading and error states, layouts, the save and
 * load dialogs, the questions before clearing or leaving, the preview, and closing while something
 * is pending. A test usually prepares rows or breaks a table through the rig, calls open(), then
 * clicks by object name and compares widgets, draft and stored rows. The order matters, because
 * open() loads the catalogue and settles, so a fault meant for loading has to be in place before
 * it. Helpers that use screen_ need open() first. Time moves when a test advances the clock or the
 * pacer.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "services/damaged_save.h"
#include "services/local_timestamp.h"
#include "ui/screens/decks/deck_builder_rig.h"
#include "ui/screens/decks/deck_builder_screen.h"
#include "ui/screens/decks/deck_dialogs.h"
#include "ui/screens/decks/deck_panel.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_widgets.h"
#include "ui/kit/layers/app_bar.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/navigator.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::DeckBuilderRig;

// Microseconds: 60 seconds times 1,000,000. An hour is already 3,600,000,000, past a 32-bit signed
// integer, hence the 64-bit type.
constexpr std::int64_t kScreenMinute = 60'000'000;
constexpr std::int64_t kScreenHour = 60 * kScreenMinute;
constexpr std::int64_t kScreenDay = 24 * kScreenHour;

// A navigator holding a plain page "/below" and, pushed on it, the deck
// builder over the rig's database; "/main-menu" is another plain page.
class DeckBuilderScreenTest : public DeckBuilderRig {
protected:
    // Returns with the catalogue loaded or its error shown. With onTopOfAnotherPage false the
    // builder is the sole page, which changes where Back leads.
    DeckBuilderScreen& open(QSize size = {1280, 720}, bool onTopOfAnotherPage = true) {
        if (onTopOfAnotherPage) navigator_.push(new QWidget, "/below");
        screen_ = new DeckBuilderScreen(services_, makeController(false));
        // The finished widget is pushed under its route name, so the navigator's route function is
        // not involved for this page.
        navigator_.push(screen_, "/deck-builder");
        navigator_.resize(size);
        navigator_.show();
        settle();
        return *screen_;
    }

    // Dereferences screen_, so it is usable from open() until the page has been destroyed.
    DeckBuilderController& controller() { return screen_->controller(); }
    QWidget* find(const QString& name) { return named(&navigator_, name); }
    // The notice of a page, or nullptr while it has none.
    static TransientNotice* noticeOf(QWidget* page) { return page->findChild<TransientNotice*>("transientNotice"); }

    void addCards(const std::string& id, int copies) {
        // The id has to be in the catalogue, as the looked-up card is dereferenced at once. The
        // answer of addCard() is dropped: a copy beyond the card's limit does not fail here but
        // shows in the later count.
        for (int i = 0; i < copies; ++i) controller().addCard(*controller().draft()->getCard(id));
        settle();
    }

    // Whatever route the screen asks for, such as "/main-menu", becomes an empty page, so
    // navigation can be read from routes() alone.
    Navigator navigator_{[](const std::string&, const RouteArgument&) { return new QWidget; }};
    QPointer<DeckBuilderScreen> screen_;
};

TEST_F(DeckBuilderScreenTest, ShowsLoadingFirstThenTheBrowserAndThePanel) {
    // The steps of open() are written out without its settle(), since that would load the
    // catalogue and skip the state under test.
    navigator_.push(new QWidget, "/below");
    auto* screen = new DeckBuilderScreen(services_, makeController(false));
    navigator_.push(screen, "/deck-builder");
    navigator_.resize(1280, 720);
    navigator_.show();
    // Before the event loop runs, the catalogue has not been asked for.
    EXPECT_TRUE(screen->controller().isLoading());
    // The same pointer is used after settle(), so the loading text has to be hidden rather than
    // deleted.
    QWidget* loading = withText(screen, "Loading cards...");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    settle();
    EXPECT_FALSE(loading->isVisible());
    EXPECT_TRUE(screen->body()->isVisible());
    EXPECT_FALSE(screen->body()->panel()->showsProgress());
}

TEST_F(DeckBuilderScreenTest, LayoutFollowsTheBodyWidthAndTheTabsStartOnBrowse) {
    DeckBuilderScreen& screen = open();
    DeckBuilderBody* body = screen.body();
    struct Case {
        int width;
        DeckBuilderBody::Layout layout;
        int panelWidth;  // -1: tabs
    };
    // The pairs 1000/999 and 700/699 sit on both sides of the two layout changes. The wide panel
    // widths equal two fifths of the width without the 1-pixel divider, rounded down: 1279 * 2 / 5
    // = 511 and 999 * 2 / 5 = 399.
    const Case cases[] = {
        {1280, DeckBuilderBody::Layout::wide, 511}, {1000, DeckBuilderBody::Layout::wide, 399},
        {999, DeckBuilderBody::Layout::medium, 300}, {700, DeckBuilderBody::Layout::medium, 300},
        {699, DeckBuilderBody::Layout::tabs, -1},    {480, DeckBuilderBody::Layout::tabs, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        navigator_.resize(c.width, 720);
        settle();
        // The layout follows the body's width, so the case means nothing unless the body fills the
        // window.
        ASSERT_EQ(body->width(), c.width);
        EXPECT_EQ(body->currentLayout(), c.layout);
        QWidget* tabs = find("deckBuilderTabs");
        // With tabs, one side is shown at a time, so the widths and the divider below do not
        // apply.
        if (c.panelWidth < 0) {
            EXPECT_TRUE(tabs->isVisible());
            EXPECT_TRUE(body->browser()->isVisible());
            EXPECT_FALSE(body->panel()->isVisible());
            continue;
        }
        EXPECT_FALSE(tabs->isVisible());
        EXPECT_EQ(body->panel()->width(), c.panelWidth);
        // Browser, divider and panel fill the width with no gap: at 1280 that is 768 + 1 + 511.
        EXPECT_EQ(body->browser()->width() + 1 + body->panel()->width(), c.width);
        EXPECT_EQ(body->dividerRect(), QRect(body->browser()->width(), 0, 1, body->height()));
        // The divider is a dark grey line.
        const QImage image = body->grab().toImage();
        EXPECT_EQ(image.pixel(body->dividerRect().x(), body->height() / 2), deckTone::divider);
    }
    // Narrow: "Deck" shows the panel; widening and narrowing again starts on "Browse".
    click(find("deckTab"));
    EXPECT_TRUE(body->panel()->isVisible());
    EXPECT_FALSE(body->browser()->isVisible());
    // 800 falls in the medium layout and 600 in the tabs. The "Deck" tab chosen before must not
    // survive the trip.
    navigator_.resize(800, 720);
    settle();
    navigator_.resize(600, 720);
    settle();
    EXPECT_EQ(body->tabs()->currentTab(), MobileTabbedLayout::browse);
    EXPECT_TRUE(body->browser()->isVisible());
}

TEST_F(DeckBuilderScreenTest, PillAndSaveFollowTheDeck) {
    DeckBuilderScreen& screen = open();
    auto* save = named<PaintedButton>(&screen, "saveDeckButton");
    EXPECT_EQ(screen.pillName(), "New Deck");
    EXPECT_EQ(screen.pillCountText(), "0 cards");
    EXPECT_EQ(screen.pillCountColor(), palette::orange);
    EXPECT_FALSE(screen.pillShowsValid());
    // Saving needs at least one card, not a valid deck: the single "apex" below is enough to
    // enable the button.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->look().textColor, palette::grey);
    EXPECT_EQ(plainToolTip(find("backButton")), "Back to Menu");

    addCards("apex", 1);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(save->look().textColor, palette::amber);
    // The count text keeps the plural for one card.
    EXPECT_EQ(screen.pillCountText(), "1 cards");

    struct Case {
        std::int64_t swarm;
        std::uint32_t color;
    };
    // Champion and castle are present in each case, so the number of cards decides: 60 and 100 are
    // the inclusive ends of the valid range. The draft is loaded, not built by addCard(), because
    // 101 also exceeds the limit of 100 on "swarm".
    for (const Case& c : {Case{59, palette::orange}, Case{60, palette::green}, Case{100, palette::green},
                          Case{101, palette::orange}}) {
        SCOPED_TRACE(c.swarm);
        loadDraft(controller(), {{"swarm", c.swarm}}, "hero_king", "castle_amber");
        EXPECT_EQ(screen.pillCountText(), QString::number(c.swarm) + " cards");
        EXPECT_EQ(screen.pillCountColor(), c.color);
        EXPECT_EQ(screen.pillShowsValid(), c.color == palette::green);
    }
}

TEST_F(DeckBuilderScreenTest, SaveDialogKeepsBlanksOpenAndSavesATrimmedName) {
    DeckBuilderScreen& screen = open();
    addCards("apex", 3);
    click(find("saveDeckButton"));
    auto* field = named<QLineEdit>(find("saveDeckDialog"), "deckNameField");
    ASSERT_NE(field, nullptr);
    // The field starts with the draft's current name.
    EXPECT_EQ(field->text(), "New Deck");
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->placeholderText(), "Enter a name for your deck");

    // Three spaces trim to nothing. The button and the Return key are both tried, as either one
    // confirms the dialog.
    field->setText("   ");
    click(find("saveDeckConfirmButton"));
    EXPECT_NE(find("saveDeckDialog"), nullptr);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_NE(find("saveDeckDialog"), nullptr);
    EXPECT_TRUE(helper().getAllDecks().empty());

    field->setText("  My Deck  ");
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(find("saveDeckDialog"), nullptr);
    ASSERT_NE(noticeOf(&screen), nullptr);
    EXPECT_EQ(noticeOf(&screen)->text(), "Deck \"My Deck\" saved successfully");
    EXPECT_EQ(noticeOf(&screen)->fill(), deckTone::green700);
    const auto rows = helper().getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["deck_name"], "My Deck");
    // The trimmed name goes to the draft as well as to the database.
    EXPECT_EQ(screen.pillName(), "My Deck");

    // Cancel changes nothing.
    click(find("saveDeckButton"));
    click(find("saveDeckCancelButton"));
    EXPECT_EQ(find("saveDeckDialog"), nullptr);
    EXPECT_EQ(helper().getAllDecks().size(), 1u);
}

TEST_F(DeckBuilderScreenTest, ADeckNameWithTagsShowsAsText) {
    DeckBuilderScreen& screen = open();
    addCards("apex", 1);
    // The format is checked besides the text because text() returns the raw string either way; a
    // label that detects rich text would draw a bold x.
    controller().setDeckName("<b>x</b>");
    settle();
    auto* pillName = named<PlainLabel>(&screen, "deckPillName");
    EXPECT_EQ(pillName->text(), "<b>x</b>");
    EXPECT_EQ(pillName->textFormat(), Qt::PlainText);
    ASSERT_TRUE(controller().saveDeck());
    click(find("loadDeckButton"));
    auto* rowName = named<PlainLabel>(find("deckRow_0"), "deckRowName");
    ASSERT_NE(rowName, nullptr);
    EXPECT_EQ(rowName->text(), "<b>x</b>");
    EXPECT_EQ(rowName->textFormat(), Qt::PlainText);
}

// A name of ten megabytes, as a hand-edited database can hold: every place
// that lists or draws it gets its first characters only, and the deck itself
// keeps the whole name.
TEST_F(DeckBuilderScreenTest, ATenMegabyteNameIsShownCutWhereverItIsDrawn) {
    const std::string huge(10 * 1024 * 1024, 'N');
    // Lists and the pill show 80 characters and an ellipsis, 81 in total; sentences in notices and
    // questions show 24 and an ellipsis.
    const QString listed = QString(80, 'N') + QChar(0x2026);
    const QString inText = QString(24, 'N') + QChar(0x2026);
    storeDeck(huge, {{"swarm", 60}}, "hero_king", "castle_amber");
    DeckBuilderScreen& screen = open();

    // The first pass starts from an empty draft, the second with the huge name already loaded in
    // the builder.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        click(find("loadDeckButton"));
        ASSERT_NE(find("deckRow_0"), nullptr);
        EXPECT_EQ(named<PlainLabel>(find("deckRow_0"), "deckRowName")->text(), listed);
        click(find("deleteDeckButton_0"));
        EXPECT_NE(withText(find("confirmDialog"), "Are you sure you want to delete \"" + inText +
                                                      "\"?\n\nThis cannot be undone."),
                  nullptr);
        // Cancelling keeps the row, which the click below then loads.
        click(find("confirmCancelButton"));
        click(find("deckRow_0"), QPoint(60, 20));
        EXPECT_EQ(find("loadDeckDialog"), nullptr);
        // The cut is for display: the draft holds the full ten megabytes.
        EXPECT_EQ(controller().draft()->deckName, huge);
        EXPECT_EQ(screen.pillName(), listed);
        EXPECT_EQ(noticeOf(&screen)->text(), "Deck \"" + inText + "\" loaded");
    }

    // The save dialog's field holds no more than the builder takes.
    click(find("saveDeckButton"));
    auto* field = named<QLineEdit>(find("saveDeckDialog"), "deckNameField");
    ASSERT_NE(field, nullptr);
    // QLineEdit cuts its text at maxLength, so the field is filled to exactly that many
    // characters, without an ellipsis.
    EXPECT_EQ(field->maxLength(), DeckDraft::kMaxNameLength);
    EXPECT_EQ(field->text(), QString(DeckDraft::kMaxNameLength, 'N'));
    // Saving here would store the shortened name, and the check of the untouched row below would
    // fail.
    click(find("saveDeckCancelButton"));

    // Nothing stored changed.
    const auto rows = helper().getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["deck_name"], huge);
    EXPECT_EQ(rows[0]["total_cards"], 60);
}

TEST_F(DeckBuilderScreenTest, LoadDialogRowsShowValidityCountAndAge) {
    // "Short" is stored 2 hours before the other two and 90 more seconds pass before the screen
    // opens. Its age is then 2 h 1 min 30 s, shown as "2h ago", while "Full" is 90 seconds old,
    // shown as "1m ago".
    storeDeck("Short", {{"swarm", 59}});
    clock_.advanceMicros(2 * kScreenHour);
    storeDeck("Full", {{"swarm", 60}}, "hero_king", "castle_amber");
    storeDeck("Broken", {{"apex", 1}});
    // Written by SQL, since a normal save stores a proper timestamp. As text, "y" sorts after the
    // digits of a date, which puts this row first in descending order.
    execute("UPDATE local_decks SET updated_at = 'yesterday' WHERE deck_name = 'Broken'");
    clock_.advanceMicros(90'000'000);
    DeckBuilderScreen& screen = open();

    click(find("loadDeckButton"));
    ASSERT_NE(find("loadDeckDialog"), nullptr);
    struct Row {
        const char* name;
        IconId icon;
        QString count;
        std::uint32_t countColor;
        QString age;
    };
    // Newest first (the unreadable date sorts as text above the others).
    const Row rows[] = {
        {"Broken", IconId::warning, "1 cards", palette::orange, "Unknown"},
        {"Full", IconId::checkCircle, "60 cards", palette::green, "1m ago"},
        {"Short", IconId::warning, "59 cards", palette::orange, "2h ago"},
    };
    // The index in deckRow_ and deleteDeckButton_ is the place in the list, so these lookups check
    // the order as well.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        QWidget* row = find("deckRow_" + QString::number(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(named<PlainLabel>(row, "deckRowName")->text(), rows[i].name);
        auto* count = named<PlainLabel>(row, "deckRowCount");
        EXPECT_EQ(count->text(), rows[i].count);
        EXPECT_EQ(count->palette().color(QPalette::WindowText).rgba(), rows[i].countColor);
        EXPECT_EQ(named<PlainLabel>(row, "deckRowAge")->text(), rows[i].age);
        // named() is asked for a plain QWidget here, and the cast to IconBox is unchecked: the
        // object called "deckRowIcon" has to be one.
        EXPECT_EQ(static_cast<IconBox*>(named(row, "deckRowIcon"))->icon(), rows[i].icon);
        EXPECT_EQ(plainToolTip(find("deleteDeckButton_" + QString::number(i))), "Delete deck");
    }

    // A click on a row loads that deck.
    click(find("deckRow_1"), QPoint(60, 20));
    EXPECT_EQ(find("loadDeckDialog"), nullptr);
    EXPECT_EQ(controller().draft()->deckName, "Full");
    EXPECT_EQ(controller().draft()->totalCards(), 60);
    EXPECT_EQ(noticeOf(&screen)->text(), "Deck \"Full\" loaded");
}

// A stored deck of 60 unknown copies with an unknown champion and castle,
// loaded, given one known card and saved under its name: its row in the list
// says what the builder says, one card and no valid mark.
TEST_F(DeckBuilderScreenTest, ADeckOfUnknownCardsSavedAgainIsListedAsTheBuilderCountsIt) {
    OrderedMap<std::string, std::int64_t> strangers;
    // 30 ids with 2 copies each make 60, a full deck by stored counts, although the catalogue
    // knows none of them.
    for (int i = 0; i < 30; ++i) strangers.insert({"stranger_" + std::to_string(i), 2});
    storeDeck("Strangers", strangers, "lost_king", "lost_keep");
    DeckBuilderScreen& screen = open();
    click(find("loadDeckButton"));
    click(find("deckRow_0"), QPoint(60, 20));
    ASSERT_EQ(controller().draft()->deckName, "Strangers");
    // The builder counts known cards, so the total becomes 1 and not 61.
    addCards("apex", 1);
    EXPECT_EQ(screen.pillCountText(), "1 cards");
    EXPECT_FALSE(screen.pillShowsValid());

    click(find("saveDeckButton"));
    auto* field = named<QLineEdit>(find("saveDeckDialog"), "deckNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Strangers");
    click(find("saveDeckConfirmButton"));
    EXPECT_EQ(noticeOf(&screen)->text(), "Deck \"Strangers\" saved successfully");

    click(find("loadDeckButton"));
    QWidget* row = find("deckRow_0");
    ASSERT_NE(row, nullptr);
    // Saving under the same name replaced the stored row instead of adding a second one.
    EXPECT_EQ(find("deckRow_1"), nullptr);
    auto* count = named<PlainLabel>(row, "deckRowCount");
    // Compared with the pill's own text, so the list and the builder cannot drift apart unnoticed.
    EXPECT_EQ(count->text(), screen.pillCountText());
    EXPECT_EQ(count->palette().color(QPalette::WindowText).rgba(), palette::orange);
    EXPECT_EQ(static_cast<IconBox*>(named(row, "deckRowIcon"))->icon(), IconId::warning);
    // Every id is still stored.
    const std::optional<Json> stored = helper().loadDeck("Strangers");
    ASSERT_TRUE(stored);
    // The 30 unknown ids and "apex". Unknown cards are left out of the count but not dropped from
    // the deck.
    EXPECT_EQ((*stored)["card_counts"].size(), 31u);
    EXPECT_EQ((*stored)["king_card_id"], "lost_king");
    EXPECT_EQ((*stored)["castle_card_id"], "lost_keep");
}

TEST(DeckFormatDateTest, AgesByBandAndTheDateFromAWeekOn) {
    const std::int64_t now = parseLocalIsoTimestamp("2026-12-13T12:00:00.000")->toMicros();
    // Text for a moment that many microseconds before `now`; a negative value gives a moment in
    // the future. It returns an optional because formatDate() also accepts a missing date.
    const auto ago = [now](std::int64_t micros) { return std::optional<std::string>(localIsoTimestamp(now - micros)); };
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::string expected;
    };
    // Ages are whole units rounded down: one microsecond short of an hour is "59m ago". From seven
    // full days on the date itself appears as month/day/year without leading zeros, so 13 December
    // less 7 days is "12/6/2026". A future time counts as "Just now", and a date that cannot
    // exist, such as 30 February, is "Unknown".
    const std::vector<Case> cases = {
        {"now", ago(0), "Just now"},
        {"just under a minute", ago(kScreenMinute - 1), "Just now"},
        {"a minute", ago(kScreenMinute), "1m ago"},
        {"90 seconds", ago(90'000'000), "1m ago"},
        {"just under an hour", ago(kScreenHour - 1), "59m ago"},
        {"an hour", ago(kScreenHour), "1h ago"},
        {"two hours", ago(2 * kScreenHour), "2h ago"},
        {"just under a day", ago(kScreenDay - 1), "23h ago"},
        {"a day", ago(kScreenDay), "1d ago"},
        {"three days", ago(3 * kScreenDay), "3d ago"},
        {"just under a week", ago(7 * kScreenDay - 1), "6d ago"},
        {"a week", ago(7 * kScreenDay), "12/6/2026"},
        {"eight days", ago(8 * kScreenDay), "12/5/2026"},
        {"long ago", std::string("2025-03-07T08:00:00.000"), "3/7/2025"},
        {"the future", ago(-kScreenHour), "Just now"},
        {"none", std::nullopt, "Unknown"},
        {"unreadable", std::string("yesterday"), "Unknown"},
        {"no such day", std::string("2026-02-30T10:00:00"), "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatDate(c.text, now), c.expected);
    }
}

TEST_F(DeckBuilderScreenTest, DeletingTheLastDeckClosesTheDialogAndKeepsTheDeckBeingEdited) {
    storeDeck("Solo", {{"apex", 2}});
    open();
    // A different card from the stored deck's, so the final counts show that the draft was neither
    // cleared nor replaced.
    addCards("brute", 2);
    click(find("loadDeckButton"));
    click(find("deleteDeckButton_0"));
    QWidget* confirm = find("confirmDialog");
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(withText(confirm, "Delete Deck?"), nullptr);
    EXPECT_NE(withText(confirm, "Are you sure you want to delete \"Solo\"?\n\nThis cannot be undone."), nullptr);
    click(named(confirm, "confirmOkButton"));
    // No rows are left, so the list closes together with the question.
    EXPECT_EQ(find("loadDeckDialog"), nullptr);
    EXPECT_TRUE(helper().getAllDecks().empty());
    EXPECT_EQ(controller().draft()->getCardCount("brute"), 2);
    EXPECT_EQ(controller().draft()->totalCards(), 2);
}

TEST_F(DeckBuilderScreenTest, AFailedDeleteKeepsTheRowAndSaysSo) {
    storeDeck("Keep", {{"apex", 2}});
    // A second deck makes it visible that the whole list stays after the failure, not just the row
    // concerned.
    storeDeck("Other", {{"apex", 1}});
    open();
    click(find("loadDeckButton"));
    click(find("deleteDeckButton_0"));
    LogCapture quiet;
    // Dropped after the list was read and the question opened, so the delete is the step that
    // fails. An earlier drop would make the list itself fail and no dialog would open.
    execute("DROP TABLE local_decks");
    click(named(find("confirmDialog"), "confirmOkButton"));
    QWidget* dialog = find("loadDeckDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(find("deckRow_0"), nullptr);
    EXPECT_NE(find("deckRow_1"), nullptr);
    // The notice belongs to the widget that holds the dialog, so the search starts at the dialog's
    // parent and not at the screen.
    TransientNotice* notice = noticeOf(dialog->parentWidget());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "Failed to delete deck");
    EXPECT_EQ(notice->fill(), palette::redDark);
}

TEST_F(DeckBuilderScreenTest, LoadWithNoDecksOrAFailedListOpensNoDialog) {
    DeckBuilderScreen& screen = open();
    click(find("loadDeckButton"));
    EXPECT_EQ(find("loadDeckDialog"), nullptr);
    EXPECT_EQ(noticeOf(&screen)->text(), "No saved decks found");
    EXPECT_EQ(noticeOf(&screen)->fill(), palette::orange);

    // With the table gone the query fails, which must read differently from an empty list: another
    // text, and dark red in place of orange.
    LogCapture quiet;
    execute("DROP TABLE local_decks");
    click(find("loadDeckButton"));
    EXPECT_EQ(find("loadDeckDialog"), nullptr);
    EXPECT_EQ(noticeOf(&screen)->text(), "Failed to load saved decks");
    EXPECT_EQ(noticeOf(&screen)->fill(), palette::redDark);
}

TEST_F(DeckBuilderScreenTest, NewAndBackActAtOnceOnAnEmptyDeckAndAskWithCards) {
    open();
    // A changed name without cards is not worth a question: NEW acts at once and resets the name
    // too.
    controller().setDeckName("Named");
    click(find("newDeckButton"));
    EXPECT_EQ(find("confirmDialog"), nullptr);
    EXPECT_EQ(controller().draft()->deckName, "New Deck");

    addCards("apex", 1);
    click(find("newDeckButton"));
    QWidget* confirm = find("confirmDialog");
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(withText(confirm, "Create New Deck?"), nullptr);
    EXPECT_NE(withText(confirm, "This will clear your current deck. Continue?"), nullptr);
    EXPECT_NE(withText(confirm, "Clear & Create New"), nullptr);
    click(named(confirm, "confirmCancelButton"));
    // Cancel leaves the single card in place; the second attempt confirms and clears it.
    EXPECT_EQ(controller().draft()->totalCards(), 1);
    click(find("newDeckButton"));
    click(find("confirmOkButton"));
    EXPECT_EQ(controller().draft()->totalCards(), 0);

    addCards("apex", 1);
    click(find("backButton"));
    confirm = find("confirmDialog");
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(withText(confirm, "Leave Deck Builder?"), nullptr);
    EXPECT_NE(withText(confirm, "You have unsaved changes. Are you sure you want to leave?"), nullptr);
    click(named(confirm, "confirmCancelButton"));
    // The extra parentheses are needed: braces do not shield the comma from the macro, which would
    // see three arguments.
    EXPECT_EQ(navigator_.routes(), (std::vector<std::string>{"/below", "/deck-builder"}));
    EXPECT_EQ(controller().draft()->totalCards(), 1);
    click(find("backButton"));
    click(find("confirmOkButton"));
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});
}

// A deck just loaded, and one just saved, leave at once; a change asks.
TEST_F(DeckBuilderScreenTest, BackAfterLoadingOrSavingLeavesWithoutAFalseWarning) {
    open();
    addCards("apex", 2);
    controller().setDeckName("Storm");
    ASSERT_TRUE(controller().saveDeck());
    // Empties the draft, so the two cards found after the click must come from the stored deck.
    controller().newDeck();
    settle();
    click(find("loadDeckButton"));
    ASSERT_NE(find("loadDeckDialog"), nullptr);
    click(find("deckRow_0"), QPoint(60, 20));
    settle();
    ASSERT_EQ(controller().draft()->deckName, "Storm");
    ASSERT_EQ(controller().draft()->totalCards(), 2);

    // A third copy makes the draft differ from the stored two, so Back asks.
    addCards("apex", 1);
    click(find("backButton"));
    ASSERT_NE(find("confirmDialog"), nullptr);
    click(find("confirmCancelButton"));
    // Back to two copies, the stored state. Leaving without a question now means the content is
    // compared; a flag set by the added card would still ask.
    controller().removeCard("apex");
    settle();
    click(find("backButton"));
    EXPECT_EQ(find("confirmDialog"), nullptr);
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});
}

TEST_F(DeckBuilderScreenTest, BackOnAnEmptyDeckLeavesAtOnceAndTheOnlyPageGivesWayToTheMenu) {
    // There is no page underneath to return to, so Back replaces the builder with the menu.
    open({1280, 720}, false);
    click(find("backButton"));
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/main-menu"});
}

TEST_F(DeckBuilderScreenTest, AFailedCatalogueShowsTheErrorAndRetryRecovers) {
    // Renaming hides the table but keeps its rows, so the later rename can bring the catalogue
    // back. It has to happen before open(), which starts the loading.
    execute("ALTER TABLE local_card_definitions RENAME TO hidden_cards");
    LogCapture quiet;
    DeckBuilderScreen& screen = open();
    auto* text = named<PlainLabel>(&screen, "deckErrorText");
    ASSERT_TRUE(text->isVisible());
    // The rest of the message comes from the failed query and is not fixed here.
    EXPECT_TRUE(text->text().startsWith("Failed to load cards: ")) << text->text().toStdString();
    EXPECT_EQ(text->palette().color(QPalette::WindowText).rgba(), palette::red);
    EXPECT_FALSE(screen.body()->isVisible());

    execute("ALTER TABLE hidden_cards RENAME TO local_card_definitions");
    // Retry loads again on the same screen: the error text is hidden, the body shown and the
    // controller's error cleared.
    click(find("deckRetryButton"));
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(screen.body()->isVisible());
    EXPECT_EQ(controller().error(), std::nullopt);
}

// The next start over a save cut short: the page says in the game's words
// that the saved data could not be read and where the file is, before and
// after "Retry", SQLite's words go to the log, and the file is left as it is.
TEST_F(DeckBuilderScreenTest, ACutShortSaveSaysTheSavedDataCouldNotBeRead) {
    const std::string databases = tempPath("damaged");
    const std::string versionsIni = tempPath("damaged_cards.ini");
    const std::string path = test_support::makeDamagedSave(databases, bundle(), versionsIni);
    // Read before anything opens the file, for comparison at the very end.
    const std::string bytes = test_support::fileBytes(path);
    const QString told = QString::fromStdString(
        "The saved data could not be read (saved decks, story progress and achievements, the card catalogue). "
        "The file is left as it is: " + path);
    // A database, version store and loader of their own, apart from the rig's. The loader is
    // declared last because it uses the other two, and destruction runs in reverse.
    DatabaseHelper damaged(databases, bundle(), clock_);
    PreferencesStore versions(QString::fromStdString(versionsIni));
    CardLoaderService loader(damaged, &versions);
    // Declared outside the block below, so it records the first attempt as well as the retry and
    // can be searched after the screen is gone.
    LogCapture log;
    {
        // Lives on the stack without a navigator and is destroyed at the end of the block, before
        // the log and the file are checked.
        DeckBuilderScreen screen(services_, std::make_unique<DeckBuilderController>(&loader, &damaged));
        screen.resize(1280, 720);
        screen.show();
        settle();
        auto* text = named<PlainLabel>(&screen, "deckErrorText");
        ASSERT_TRUE(text->isVisible());
        EXPECT_EQ(text->text(), told);
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_FALSE(screen.body()->isVisible());
        // The file is still damaged, so the same message has to come back.
        click(named(&screen, "deckRetryButton"));
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(text->text(), told);
    }
    EXPECT_TRUE(log.contains("[DeckBuilderController] ERROR loading cards: Cannot open database " + path +
                             ": database disk image is malformed"));
    EXPECT_EQ(test_support::fileBytes(path), bytes);
}

TEST_F(DeckBuilderScreenTest, PreviewOverlayComesAndGoesWithTheController) {
    DeckBuilderScreen& screen = open();
    // Opened through the controller and not by a click, so the overlay has to follow the
    // controller's state.
    controller().showCardPreview(controller().draft()->getCard("titan"));
    settle();
    ASSERT_NE(screen.previewOverlay(), nullptr);
    EXPECT_TRUE(screen.previewOverlay()->isVisible());
    // The overlay covers the whole body, browser and panel alike.
    EXPECT_EQ(screen.previewOverlay()->geometry(), screen.body()->rect());
    QTest::keyClick(screen.previewOverlay(), Qt::Key_Escape);
    settle();
    // Escape works through the controller: its state is reset and the widget removed, not merely
    // hidden.
    EXPECT_FALSE(controller().isPreviewVisible());
    EXPECT_EQ(screen.previewOverlay(), nullptr);
}

// Grabs of the screen at two window sizes, for a person to look at.
TEST_F(DeckBuilderScreenTest, GrabsAtTwoWindowSizes) {
    // Without the variable the test is skipped. The folder has to exist already, as saving a
    // picture does not create it.
    const char* out = std::getenv("DECK_BUILDER_GRABS");
    if (!out) GTEST_SKIP() << "set DECK_BUILDER_GRABS to a folder to write the pictures";
    DeckBuilderScreen& screen = open();
    // 15 cards with a champion and no castle, spread over unit, spell, socket and item types.
    loadDraft(controller(), {{"apex", 3}, {"brute", 4}, {"titan", 2}, {"fireball", 3}, {"gate", 2}, {"amulet", 1}},
              "hero_king");
    // 1280 and 1920 give the wide layout, 800 and 999 the medium one, 600 the tabs. The narrow
    // size comes last because the next picture needs the tabs.
    for (QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(800, 600), QSize(999, 1000), QSize(600, 800)}) {
        navigator_.resize(size);
        settle();
        pacer_.advance(400ms);  // the cost bars have risen
        settle();
        screen.grab().save(QString("%1/deck_builder_%2x%3.png").arg(out).arg(size.width()).arg(size.height()));
    }
    click(find("deckTab"));
    screen.grab().save(QString("%1/deck_builder_tabs_deck.png").arg(out));

    navigator_.resize(1280, 720);
    settle();
    // Stores the draft, so the list below has two rows, one with an overlong name.
    ASSERT_TRUE(controller().saveDeck());
    storeDeck("A deck with a name long enough to be cut short in its row", {{"swarm", 60}}, "hero_king",
              "castle_amber");
    click(find("loadDeckButton"));
    // From here the navigator is grabbed instead of the screen, so that dialogs lying over the
    // page are in the picture.
    navigator_.grab().save(QString("%1/deck_builder_load.png").arg(out));
    click(find("deleteDeckButton_0"));
    navigator_.grab().save(QString("%1/deck_builder_delete.png").arg(out));
    // The question is closed first, then the list behind it, before the save dialog is opened.
    click(find("confirmCancelButton"));
    click(find("loadDeckCancelButton"));
    click(find("saveDeckButton"));
    navigator_.grab().save(QString("%1/deck_builder_save.png").arg(out));
}

}  // namespace
}  // namespace veyra

// Leaving while things are still under way.
namespace veyra {
namespace {

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
class DeckBuilderLifetimeTest : public DeckBuilderScreenTest {};

TEST_F(DeckBuilderLifetimeTest, AClosedScreenShowsNoNoticeAndNavigatesNowhere) {
    open();
    addCards("apex", 2);
    click(find("saveDeckButton"));
    QTest::keyClick(named(find("saveDeckDialog"), "deckNameField"), Qt::Key_Return);
    settle();
    // The running notice is a precondition: the point is that its remaining time outlasts the
    // screen.
    ASSERT_NE(noticeOf(screen_), nullptr);  // a notice is running
    addCards("apex", 1);  // a change since the save: leaving asks

    // The leave question is open when the screen is closed from elsewhere.
    click(find("backButton"));
    // Held weakly, because pop() may destroy the button at once or leave it until the event loop
    // runs.
    QPointer<QWidget> confirmOk = find("confirmOkButton");
    ASSERT_FALSE(confirmOk.isNull());
    // Popped directly and without settling, so the question is still unanswered when its page
    // goes.
    navigator_.pop();
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});
    // An answer that still arrives leaves nothing more.
    if (confirmOk) QTest::mouseClick(confirmOk, Qt::LeftButton);
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});

    settle();
    EXPECT_TRUE(screen_.isNull());
    EXPECT_EQ(find("confirmDialog"), nullptr);
    // Five seconds on the pacer let timers left over from the notice come due. None may touch the
    // destroyed screen or navigate.
    pacer_.advance(5000ms);
    settle();
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});
}

TEST_F(DeckBuilderLifetimeTest, ASaveAnsweredAfterTheCloseDoesNothing) {
    open();
    addCards("apex", 1);
    click(find("saveDeckButton"));
    // Weak for the same reason as above: the field may be gone after pop() or live on until the
    // event loop runs.
    QPointer<QWidget> saveField = find("deckNameField");
    ASSERT_FALSE(saveField.isNull());
    navigator_.pop();
    // The draft name fills the field and one card is present, so Return would normally save. With
    // the page closed it must store nothing.
    if (saveField) QTest::keyClick(saveField, Qt::Key_Return);
    settle();
    pacer_.advance(5000ms);
    settle();
    EXPECT_TRUE(screen_.isNull());
    // No row was written, neither by the late key press nor by anything that came due afterwards.
    EXPECT_TRUE(helper().getAllDecks().empty());
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});
}

}  // namespace
}  // namespace veyra
