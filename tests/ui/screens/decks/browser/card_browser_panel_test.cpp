/*
 * Plays a user of the card browser: tapping tiles, typing a search, choosing filters and sort
 * orders, then reading the result from the controller, the widgets and the painted pixels. The
 * panel and the tests share one controller, so an action in the panel shows in its filters, draft
 * and preview, and a change made on the controller shows in the panel. Tiles are not widgets, so
 * they are located through the grid's model and hit by position. Timed effects move only with
 * advance().
 */
#include "ui/screens/decks/browser/card_browser_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "screen_fixture/screen_fixture.h"
#include "ui/screens/decks/browser/card_filter_bar.h"
#include "ui/screens/decks/browser/card_grid.h"
#include "ui/screens/decks/deck_look.h"
#include "ui/screens/decks/deck_view_fixture.h"
#include "ui/kit/kit.h"
#include "ui/paint_test_support.h"

namespace veyra {
namespace {

using test_support::DeckViewFixture;

// The browser over the fixture cards, shown at 1000 x 800.
class CardBrowserTest : public DeckViewFixture {
protected:
    // The default argument serves the tests that use this fixture directly; derived fixtures pass
    // their own catalogue.
    explicit CardBrowserTest(const std::vector<Json>& cards = test_support::deckViewCards()) : DeckViewFixture(cards) {
        panel = std::make_unique<CardBrowserPanel>(*controller, pacer, clock);
        panel->resize(1000, 800);
        panel->show();
        // Lets the layout settle, as the tests measure tiles straight away.
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T* find(const char* name) {
        // A missing widget is recorded as a failure but does not stop the test, so the caller may
        // get null.
        T* widget = ScreenFixture::findByName<T>(panel.get(), QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    CardGrid& grid() { return panel->grid(); }
    QWidget* viewport() { return grid().viewport(); }
    // The tile of a card among filteredCards, in the viewport's coordinates.
    QRect tileOf(const std::string& id) {
        // Relies on row n of the grid showing card n of filteredCards. The size comes from
        // tileSize(), so the result is the tile itself, whatever spacing the item's rectangle
        // holds. An unknown id, or one filtered out, fails the test and gives an empty rectangle.
        const auto& cards = controller->filteredCards();
        for (std::size_t row = 0; row < cards.size(); ++row)
            if (cards[row]->id == id)
                return QRect(grid().visualRect(grid().model()->index(static_cast<int>(row), 0)).topLeft(),
                             grid().tileSize());
        ADD_FAILURE() << "no tile for " << id;
        return {};
    }
    // Clicks by position, so the tile has to be in sight; nothing scrolls to it first.
    void tap(const std::string& id) { ScreenFixture::click(viewport(), tileOf(id).center()); }
    std::int64_t copies(const std::string& id) { return controller->draft()->getCardCount(id); }
    // Chooses the chip's option as a player does with the keyboard.
    void choose(QComboBox& combo, int row) {
        // Home goes to option 0 and each Down one further, so row 2 takes Home, Down, Down. Row 0
        // needs Home alone. The options passed on the way are chosen for a moment too.
        combo.setFocus();
        QTest::keyClick(&combo, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(&combo, Qt::Key_Down);
    }

    // Declared in this class, so it is destroyed before the base fixture's controller, pacer and
    // clock that it was built on.
    std::unique_ptr<CardBrowserPanel> panel;
};

TEST_F(CardBrowserTest, ColumnsFollowTheGridWidthAndTilesKeepTheirShape) {
    struct Case {
        int width;
        int columns;
    };
    // The pairs lie close around a change in the number of columns, 456 to 480 and 959 to 1000,
    // and the last shows that six is kept at a much greater width.
    for (const Case& c : {Case{456, 2}, Case{480, 3}, Case{959, 5}, Case{1000, 6}, Case{1600, 6}}) {
        SCOPED_TRACE(c.width);
        panel->resize(c.width, 800);
        QApplication::processEvents();
        EXPECT_EQ(grid().columnCount(), c.columns);
        // The last tile of the first row and the first of the second.
        const QRect lastOfRow = grid().visualRect(grid().model()->index(c.columns - 1, 0));
        const QRect nextRow = grid().visualRect(grid().model()->index(c.columns, 0));
        EXPECT_EQ(lastOfRow.top(), grid().visualRect(grid().model()->index(0, 0)).top());
        EXPECT_GT(nextRow.top(), lastOfRow.top());
        EXPECT_LE(lastOfRow.right(), viewport()->width());
    }
    // Tiles 10 apart, 12 from the left, 0.72 as wide as high.
    panel->resize(1000, 800);
    QApplication::processEvents();
    const QRect first = tileOf(controller->filteredCards()[0]->id);
    const QRect second = tileOf(controller->filteredCards()[1]->id);
    // right() is the last pixel inside the tile. A tile from 0 to 153 and the next at 164 give 164
    // - 153 - 1 = 10.
    EXPECT_EQ(second.left() - first.right() - 1, CardGrid::kGap);
    // tileOf() answers in viewport coordinates, so the viewport's own offset is added to measure
    // from the grid's edge.
    EXPECT_EQ(first.left() + viewport()->mapTo(&grid(), QPoint()).x(), CardGrid::kMargin);
    EXPECT_EQ(first.height(), std::lround(first.width() / CardGrid::kTileAspect));
    // Two margins of 12 and five gaps of 10 leave 926 of 1000; a sixth of that is 154, and 154 /
    // 0.72 rounds to 214.
    EXPECT_EQ(cardTileSize(1000, 6), QSize(154, 214));
}

TEST_F(CardBrowserTest, TapAddsACopyAndTheBadgeTurnsRedAtTheLimit) {
    // Samples the painted badge 3 pixels in from its right edge at half height. The copies and the
    // limit must be those the tile shows, since the badge's rectangle is worked out from them.
    const auto badgeColour = [&](const std::string& id, int copies, int limit) {
        const QImage image = viewport()->grab().toImage();
        const QRectF badge = cardTileBadgeRect(tileOf(id), copies, limit);
        return image.pixelColor(static_cast<int>(badge.right()) - 3, static_cast<int>(badge.center().y()));
    };
    tap("squire");
    EXPECT_EQ(copies("squire"), 1);
    // One of four copies leaves room, so the badge is green; below, one of one is the limit and
    // turns it red.
    painttest::expectRgbNear(badgeColour("squire", 1, 4), palette::green, 8);

    // A major arcana card may be in the deck once.
    tap("magician");
    EXPECT_EQ(copies("magician"), 1);
    painttest::expectRgbNear(badgeColour("magician", 1, 1), palette::red, 8);
}

TEST_F(CardBrowserTest, RefusedTapShowsTheOrangeNoticeForASecond) {
    tap("magician");
    // The first tap used up the single copy allowed, so this one is refused.
    tap("magician");
    EXPECT_EQ(copies("magician"), 1);
    auto* notice = find<TransientNotice>("transientNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Maximum copies of The Magician reached"));
    EXPECT_EQ(notice->fill(), palette::orange);

    // The two steps straddle one second: the notice still stands at 984 ms and is gone at 1016 ms.
    advance(std::chrono::milliseconds(984));
    EXPECT_TRUE(notice->isVisible());
    advance(std::chrono::milliseconds(32));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(copies("magician"), 1);
}

TEST_F(CardBrowserTest, RightClickAndLongPressOpenThePreviewAndAddNothing) {
    ScreenFixture::rightClick(viewport(), tileOf("archer").center());
    EXPECT_TRUE(controller->isPreviewVisible());
    EXPECT_EQ(controller->previewCard()->id, "archer");
    EXPECT_EQ(copies("archer"), 0);

    // Closes the first preview, so that the one seen below can only come from the long press.
    controller->hideCardPreview();
    const QPoint at = tileOf("squire").center();
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The hold is measured in virtual time, so the press has to come before this step and the
    // release after it.
    advance(LongPress::kHold);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_TRUE(controller->isPreviewVisible());
    EXPECT_EQ(controller->previewCard()->id, "squire");
    // The release that ends a long press must not count as a tap as well.
    EXPECT_EQ(copies("squire"), 0);
}

TEST_F(CardBrowserTest, HoverStripReadsClickToAddBelowTheLimitAndMaxCopiesAtIt) {
    EXPECT_EQ(grid().hoverStripText(), QString());
    ScreenFixture::hover(viewport(), tileOf("magician").center());
    EXPECT_EQ(grid().hoveredCardId(), "magician");
    EXPECT_EQ(grid().hoverStripText(), QStringLiteral("Click to add"));
    // The strip darkens the tile's foot.
    const QRect tile = tileOf("magician");
    const QColor foot = viewport()->grab().toImage().pixelColor(tile.center().x() - 40, tile.bottom() - 3);
    EXPECT_LT(foot.lightness(), 60);

    // One copy is this card's limit, so a single tap is enough to change the strip's text.
    tap("magician");
    // The refresh keeps the hovered tile.
    EXPECT_EQ(grid().hoveredCardId(), "magician");
    EXPECT_EQ(grid().hoverStripText(), QStringLiteral("Max copies"));
}

TEST_F(CardBrowserTest, EachChipCallsItsSetterIsHighlightedAndItsFirstOptionClearsIt) {
    struct Case {
        const char* chip;
        int row;
        QString shown;
        std::function<bool(const CardFilters&)> isSet;
    };
    const Case cases[] = {
        {"typeFilter", 2, "Spell", [](const CardFilters& f) { return f.type == "spell"; }},
        {"karmaFilter", 1, "☀️ White", [](const CardFilters& f) { return f.karma == "white"; }},
        {"suitFilter", 4, "♥ Hearts", [](const CardFilters& f) { return f.suit == "hearts"; }},
        {"costFilter", 6, "5+", [](const CardFilters& f) { return f.cost == 5; }},
        {"rarityFilter", 5, "Legendary", [](const CardFilters& f) { return f.rarity == "legendary"; }},
    };
    // Matched to `cases` by position through `i`, so the two lists must keep the same order.
    const char* firstOptions[] = {"All Types", "All Karma", "All Suits", "All Costs", "All Rarities"};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        auto* chip = find<FilterDropdown>(c.chip);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->shownText(), QString::fromUtf8(firstOptions[i]));
        choose(chip->comboBox(), c.row);
        // Asks the controller, not the chip, so a chip that only changed its own text would fail.
        // The "5+" option is stored as a cost of 5.
        EXPECT_TRUE(c.isSet(controller->filters()));
        EXPECT_TRUE(chip->isHighlighted());
        EXPECT_EQ(chip->shownText(), c.shown);
        EXPECT_TRUE(find("clearFiltersChip")->isVisible());

        choose(chip->comboBox(), 0);
        // Nothing at all may be left set, which also means that each chip starts from a clean set
        // of filters.
        EXPECT_FALSE(controller->filters().hasActiveFilters());
        EXPECT_FALSE(chip->isHighlighted());
        EXPECT_EQ(chip->shownText(), QString::fromUtf8(firstOptions[i]));
        EXPECT_FALSE(find("clearFiltersChip")->isVisible());
        ++i;
    }
}

TEST_F(CardBrowserTest, ChipShowsItsLabelForAValueWithoutAnOption) {
    // Set on the controller because the chip has no option for it. The chip falls back to its
    // label but stays highlighted, as a filter is in force.
    controller->setTypeFilter(std::string("equipment"));
    auto* chip = find<FilterDropdown>("typeFilter");
    EXPECT_EQ(chip->shownText(), QStringLiteral("Type"));
    EXPECT_TRUE(chip->isHighlighted());
}

TEST_F(CardBrowserTest, ClearFiltersChipComesWithOneTypedCharacterAndGoesWithTheClearButton) {
    auto* field = find<QLineEdit>("searchField");
    auto* chip = find("clearFiltersChip");
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search cards by name or description..."));
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(find("searchClearButton")->isVisible());

    QTest::keyClicks(field, "f");
    // The query follows the typing; no Enter is needed.
    EXPECT_EQ(controller->filters().searchQuery, "f");
    EXPECT_TRUE(chip->isVisible());
    auto* clear = find("searchClearButton");
    ASSERT_TRUE(clear->isVisible());

    // Clearing the text must also empty the query in the controller, and with no filter left both
    // buttons go.
    ScreenFixture::click(clear);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(controller->filters().searchQuery, "");
    EXPECT_FALSE(chip->isVisible());
    EXPECT_FALSE(clear->isVisible());
}

// Setting a filter brings the "Clear Filters" chip into its kept place: the
// sort row and the grid below stay where the pointer aims, at every width.
TEST_F(CardBrowserTest, SettingAFilterMovesNeitherTheSortRowNorTheGrid) {
    for (const int width : {456, 740, 1000, 1600}) {
        SCOPED_TRACE(width);
        panel->resize(width, 800);
        QApplication::processEvents();
        QWidget* sortButton = find("sortButton_name");
        // The widgets may have different parents, so their places are compared in the panel's
        // coordinates.
        const auto placeOf = [this](QWidget* w) { return QRect(w->mapTo(panel.get(), QPoint(0, 0)), w->size()); };
        const QRect sortBefore = placeOf(sortButton);
        // The grid may lose its scroll bar with fewer cards: its top-left corner stays.
        const QPoint gridBefore = placeOf(viewport()).topLeft();
        ASSERT_FALSE(find("clearFiltersChip")->isVisible());

        QTest::keyClicks(find<QLineEdit>("searchField"), "a");
        QApplication::processEvents();
        ASSERT_TRUE(find("clearFiltersChip")->isVisible());
        EXPECT_EQ(placeOf(sortButton), sortBefore);
        EXPECT_EQ(placeOf(viewport()).topLeft(), gridBefore);

        // Clears the search, which also gives the next width a start without the chip.
        ScreenFixture::click(find("clearFiltersChip"));
        QApplication::processEvents();
        ASSERT_FALSE(find("clearFiltersChip")->isVisible());
        EXPECT_EQ(placeOf(sortButton), sortBefore);
        EXPECT_EQ(placeOf(viewport()).topLeft(), gridBefore);
    }
}

TEST_F(CardBrowserTest, SearchWithoutMatchOffersClearFiltersThatEmptiesTheField) {
    auto* field = find<QLineEdit>("searchField");
    QTest::keyClicks(field, "zzz");
    EXPECT_TRUE(grid().isShowingEmptyState());
    EXPECT_EQ(grid().emptyText(), QStringLiteral("No cards match your filters"));
    // Read through the property system, so the test does not depend on the label's class.
    EXPECT_EQ(find<QWidget>("cardCountLabel")->property("text").toString(), QStringLiteral("0 cards"));
    auto* button = find("emptyClearFiltersButton");
    ASSERT_TRUE(button->isVisible());

    // The button clears the filters in the controller, and the search field has to follow, or its
    // old text would stand beside an unfiltered list.
    ScreenFixture::click(button);
    EXPECT_FALSE(grid().isShowingEmptyState());
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(controller->filteredCards().size(), 12u);
    EXPECT_EQ(find<QWidget>("cardCountLabel")->property("text").toString(), QStringLiteral("12 cards"));
    EXPECT_FALSE(find("clearFiltersChip")->isVisible());
}

TEST_F(CardBrowserTest, SortButtonsToggleOrSetAndAgreeWithTheHeader) {
    auto* cost = find<SortButton>("sortButton_cost");
    auto* name = find<SortButton>("sortButton_name");
    auto* dropdown = find<QComboBox>("sortDropdown");
    auto* direction = find<PaintedButton>("sortDirectionButton");
    // The starting order is by cost, ascending, and the buttons show it before any click.
    EXPECT_TRUE(cost->isHighlighted());
    EXPECT_EQ(cost->look().icon, IconId::arrowUp);
    EXPECT_EQ(plainToolTip(direction), QStringLiteral("Ascending"));

    // The highlighted button turns the direction.
    ScreenFixture::click(cost);
    EXPECT_EQ(controller->filters().sortBy, "cost");
    EXPECT_FALSE(controller->filters().ascending);
    EXPECT_EQ(cost->look().icon, IconId::arrowDown);
    EXPECT_EQ(direction->look().icon, IconId::arrowDown);
    EXPECT_EQ(plainToolTip(direction), QStringLiteral("Descending"));

    // Another one sorts by its key, ascending; the highlight moves over 200 ms.
    ScreenFixture::click(name);
    EXPECT_EQ(controller->filters().sortBy, "name");
    EXPECT_TRUE(controller->filters().ascending);
    EXPECT_TRUE(name->isHighlighted());
    EXPECT_FALSE(cost->isHighlighted());
    // The arrow belongs to the highlighted button alone.
    EXPECT_EQ(cost->look().icon, std::nullopt);
    EXPECT_EQ(dropdown->currentText(), QStringLiteral("Name"));
    // The colour fades in, so the pixel is read once the highlight has arrived.
    advance(SortButton::kHighlightDuration);
    painttest::expectRgbNear(name->grab().toImage().pixelColor(4, name->height() / 2), palette::blue, 8);

    // The header's drop-down keeps the direction.
    ScreenFixture::click(direction);
    EXPECT_FALSE(controller->filters().ascending);
    // Unlike a click on another sort button, which goes back to ascending, choosing a key here
    // leaves the descending order in place.
    choose(*dropdown, 2);
    EXPECT_EQ(controller->filters().sortBy, "type");
    EXPECT_FALSE(controller->filters().ascending);
    auto* type = find<SortButton>("sortButton_type");
    EXPECT_TRUE(type->isHighlighted());
    EXPECT_EQ(type->look().icon, IconId::arrowDown);
}

// No card files at all.
class CardBrowserEmptyCatalogueTest : public CardBrowserTest {
protected:
    // Passes an empty list on purpose: the base's default argument would bring in the fixture
    // cards.
    CardBrowserEmptyCatalogueTest() : CardBrowserTest(std::vector<Json>{}) {}
};

TEST_F(CardBrowserEmptyCatalogueTest, ShowsNoCardsAvailableWithoutAButton) {
    EXPECT_TRUE(grid().isShowingEmptyState());
    EXPECT_EQ(grid().emptyText(), QStringLiteral("No cards available"));
    // With no filter in force there is nothing to clear, so only the text is shown.
    EXPECT_FALSE(find("emptyClearFiltersButton")->isVisible());
}

// The fixture cards over and over, ids and names suffixed, up to `count`.
std::vector<Json> browserLargeCatalogue(std::size_t count) {
    std::vector<Json> out;
    const std::vector<Json> cards = test_support::deckViewCards();
    // Runs until `count` cards are made, starting over when the fixture cards run out. There must
    // be at least one of them, as the index is taken modulo their number.
    for (std::size_t i = 0; out.size() < count; ++i) {
        Json card = cards[i % cards.size()];
        // The round number keeps ids unique: with 12 cards, card 0 gets "_0", card 12 is the first
        // one again with "_1", and card 1219 ends in "_101".
        const std::string suffix = "_" + std::to_string(i / cards.size());
        card["id"] = card["id"].get<std::string>() + suffix;
        card["name"] = card["name"].get<std::string>() + suffix;
        out.push_back(std::move(card));
    }
    return out;
}

// A catalogue far larger than one screen, so that work done per card stands out from work done per
// visible tile.
class CardBrowserLargeCatalogueTest : public CardBrowserTest {
protected:
    CardBrowserLargeCatalogueTest() : CardBrowserTest(browserLargeCatalogue(1220)) {}
};

TEST_F(CardBrowserLargeCatalogueTest, MakesNoWidgetPerCardAndPaintsOnlyTheTilesInSight) {
    ASSERT_EQ(controller->filteredCards().size(), 1220u);
    // Taken before the search, so a grid that made or dropped widgets as its cards change would
    // give another number.
    const auto widgets = panel->findChildren<QWidget*>().size();
    QTest::keyClicks(find<QLineEdit>("searchField"), "a");
    EXPECT_EQ(panel->findChildren<QWidget*>().size(), widgets);
    // Brings all the cards back, so the paint below is measured against the full list.
    controller->clearFilters();

    // The counter keeps running from earlier paints, so only the difference made by the grab
    // counts.
    const int before = grid().paintedTileCount();
    viewport()->grab();
    int inSight = 0;
    // Walks every row, in sight or not, and counts those whose rectangle touches the viewport; a
    // tile cut off at the edge counts too, as it is painted.
    for (int row = 0; row < grid().model()->rowCount(); ++row)
        if (viewport()->rect().intersects(grid().visualRect(grid().model()->index(row, 0)))) ++inSight;
    EXPECT_GT(inSight, 0);
    EXPECT_EQ(grid().paintedTileCount() - before, inSight);
}

}  // namespace
}  // namespace veyra
