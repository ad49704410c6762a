/*
 * Plays one long deck builder session through simulated clicks and keys: build, save, list,
 * delete, start anew, fill a legal deck, preview, resize and leave. The navigator's route function
 * makes the screen when "/deck-builder" is pushed and keeps it in screen_, so helpers that use
 * screen_ work from that push until the page is destroyed. The numbered stages share one draft and
 * one database and must run in order: stage 3, for instance, gets its question because stage 1
 * left three cards in the draft. Outcomes are read from widgets, from the controller's draft and
 * from stored rows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>

#include "ui/screens/decks/browser/card_grid.h"
#include "ui/screens/decks/card_selector.h"
#include "ui/screens/decks/deck_builder_rig.h"
#include "ui/screens/decks/deck_builder_screen.h"
#include "ui/screens/decks/deck_panel.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/navigator.h"

namespace veyra {
namespace {

using test_support::DeckBuilderRig;

// A person's session over the shipped catalogue, from a navigator page that
// pushes "/deck-builder" to leaving again.
class DeckBuilderJourneyTest : public DeckBuilderRig {
protected:
    DeckBuilderJourneyTest() : DeckBuilderRig(ShippedCatalogue{}) {}

    // Gives nullptr while nothing below the navigator has that name, which the test reads as a
    // closed dialog.
    QWidget* find(const QString& name) { return named(&navigator_, name); }

    // Clicks the grid's tile of the card with that id, with the given button.
    void clickTile(const std::string& id, Qt::MouseButton button = Qt::LeftButton) {
        auto* grid = named<CardGrid>(&navigator_, "cardGrid");
        ASSERT_NE(grid, nullptr);
        // The card's position in filteredCards() is used as its model row, so the grid has to list
        // the cards in that same order.
        const auto& cards = screen_->controller().filteredCards();
        const auto at = std::find_if(cards.begin(), cards.end(), [&](const CardPtr& c) { return c->id == id; });
        ASSERT_NE(at, cards.end());
        const QModelIndex index = grid->model()->index(static_cast<int>(at - cards.begin()), 0);
        // visualRect() is in viewport coordinates and moves with scrolling, so the tile is brought
        // into view first; otherwise the click could land outside the viewport.
        grid->scrollTo(index);
        settle();
        QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(index).center());
        settle();
    }

    // Chooses the first option of a selector's list by a click.
    void chooseFirst(const QString& selector) {
        // A name other than "championSelector" looks for the castle's dropdown. A missing selector
        // gives nullptr here too and fails at the assertion below.
        auto* dropdown = named<Combo>(find(selector), selector == "championSelector" ? "championDropdown"
                                                                                              : "castleDropdown");
        ASSERT_NE(dropdown, nullptr);
        // The popup has to be open and laid out before the first row's rectangle is read.
        dropdown->showPopup();
        settle();
        const QRect first = dropdown->view()->visualRect(dropdown->view()->model()->index(0, 0));
        QTest::mouseClick(dropdown->view()->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 10, first.center().y()));
        settle();
    }

    // Searches the screen, not the navigator, and may give nullptr: read it after an action that
    // raises a notice.
    TransientNotice* notice() { return screen_->findChild<TransientNotice*>("transientNotice"); }

    // The lambda writes to screen_, a member declared after navigator_, so it may run on a push
    // but not while the fixture is being constructed. The controller is handed over uninitialised,
    // which lets the test see the loading text.
    Navigator navigator_{[this](const std::string& name, const RouteArgument&) -> QWidget* {
        if (name != "/deck-builder") return new QWidget;
        screen_ = new DeckBuilderScreen(services_, makeController(false));
        return screen_;
    }};
    // Turns null by itself when the navigator destroys the page; the last assertion depends on
    // that.
    QPointer<DeckBuilderScreen> screen_;
};

TEST_F(DeckBuilderJourneyTest, BuildSaveLoadDeleteAndLeave) {
    navigator_.push("/below");
    navigator_.push("/deck-builder");
    navigator_.resize(1280, 720);
    navigator_.show();
    // Checked before settle() runs the event loop, while the loading text is still on show.
    ASSERT_NE(withText(screen_, "Loading cards..."), nullptr);
    settle();
    ASSERT_FALSE(withText(screen_, "Loading cards...")->isVisible());
    DeckBuilderController& controller = screen_->controller();
    ASSERT_GT(controller.allCards().size(), 60u);

    // 1. A unit three times, saved under a padded name.
    std::string unitId;
    // Searches the filtered list because clickTile() looks there too. A copy limit of at least 3
    // lets the three clicks below all count, and the unitId.empty() test keeps the first match.
    for (const CardPtr& card : controller.filteredCards())
        if (card->type == "unit" && DeckDraft::copyLimit(*card) >= 3 && unitId.empty()) unitId = card->id;
    ASSERT_FALSE(unitId.empty());
    for (int i = 0; i < 3; ++i) clickTile(unitId);
    EXPECT_EQ(controller.draft()->getCardCount(unitId), 3);
    EXPECT_EQ(screen_->pillCountText(), "3 cards");
    click(find("saveDeckButton"));
    auto* field = named<QLineEdit>(find("saveDeckDialog"), "deckNameField");
    ASSERT_NE(field, nullptr);
    field->setText("  My Deck  ");
    click(find("saveDeckConfirmButton"));
    EXPECT_EQ(notice()->text(), "Deck \"My Deck\" saved successfully");
    auto rows = helper().getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["deck_name"], "My Deck");
    EXPECT_EQ(rows[0]["total_cards"], 3);
    // Three cards are far short of the 60 that stage 4 needs for a valid deck, yet the deck can be
    // saved.
    EXPECT_EQ(rows[0]["is_valid"], 0);

    // 2. Its row in the load dialog, then deleted: the dialog closes.
    click(find("loadDeckButton"));
    EXPECT_EQ(named<PlainLabel>(find("deckRow_0"), "deckRowCount")->text(), "3 cards");
    EXPECT_EQ(named<PlainLabel>(find("deckRow_0"), "deckRowAge")->text(), "Just now");
    // This is the sole stored deck, so its removal empties the list.
    click(find("deleteDeckButton_0"));
    click(find("confirmOkButton"));
    EXPECT_EQ(find("loadDeckDialog"), nullptr);
    EXPECT_TRUE(helper().getAllDecks().empty());

    // 3. NEW asks, since the deck holds cards.
    click(find("newDeckButton"));
    click(find("confirmOkButton"));
    EXPECT_EQ(controller.draft()->totalCards(), 0);

    // 4. A legal deck of 60 with a champion and a castle.
    chooseFirst("championSelector");
    chooseFirst("castleSelector");
    ASSERT_TRUE(controller.draft()->selectedChampionId);
    ASSERT_TRUE(controller.draft()->selectedCastleId);
    // Fills greedily: a refused addCard() ends the inner loop and the next card is tried. Once the
    // total is 60, the first condition fails for the remaining cards, so the deck cannot grow past
    // 60.
    for (const CardPtr& card : controller.filteredCards()) {
        while (controller.draft()->totalCards() < 60 && controller.addCard(*card)) {
        }
    }
    settle();
    ASSERT_EQ(controller.draft()->totalCards(), 60);
    ASSERT_TRUE(controller.draft()->isValid());
    DeckPanelHeader* header = screen_->body()->panel()->header();
    EXPECT_EQ(header->statusText(), "Deck is valid and ready to play!");
    // Warnings do not make a deck invalid, and their number depends on the card files, so the
    // expected text is computed: 0 gives an empty string, 1 "(1 warning)", 2 "(2 warnings)".
    const std::size_t warnings = controller.draft()->warnings().size();
    EXPECT_EQ(header->warningText(),
              warnings == 0 ? QString() : QString("(%1 warning%2)").arg(warnings).arg(warnings == 1 ? "" : "s"));
    EXPECT_TRUE(screen_->pillShowsValid());
    click(find("saveDeckButton"));
    named<QLineEdit>(find("saveDeckDialog"), "deckNameField")->setText("Legal");
    click(find("saveDeckConfirmButton"));
    rows = helper().getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["is_valid"], 1);

    // 5. A preview by right-click, a copy added from it, closed with Escape.
    click(find("newDeckButton"));
    click(find("confirmOkButton"));
    clickTile(unitId, Qt::RightButton);
    QWidget* overlay = screen_->previewOverlay();
    ASSERT_NE(overlay, nullptr);
    click(withText(overlay, "Add to Deck"));
    EXPECT_EQ(controller.draft()->getCardCount(unitId), 1);
    // The overlay is fetched again after the click, not taken from the earlier pointer.
    QTest::keyClick(screen_->previewOverlay(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(screen_->previewOverlay(), nullptr);

    // 6. The three layouts.
    for (const auto& [width, layout] : {std::pair{1280, DeckBuilderBody::Layout::wide},
                                        std::pair{900, DeckBuilderBody::Layout::medium},
                                        std::pair{600, DeckBuilderBody::Layout::tabs}}) {
        navigator_.resize(width, 720);
        settle();
        EXPECT_EQ(screen_->body()->currentLayout(), layout) << width;
    }

    // 7. Back, with cards: asked, then left to the page underneath.
    click(find("backButton"));
    click(find("confirmOkButton"));
    // The route list shows that the page was left; the null pointer after settle() shows that its
    // widget was destroyed as well.
    EXPECT_EQ(navigator_.routes(), std::vector<std::string>{"/below"});
    settle();
    EXPECT_TRUE(screen_.isNull());
}

}  // namespace
}  // namespace veyra
