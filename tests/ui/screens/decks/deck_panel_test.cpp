/*
 * Drives a real DeckPanel through its controller and checks what the header, card list and
 * statistics show. Each test loads a draft into the controller, then reads the panel's widgets or
 * clicks them and looks at the draft again, so data is followed in both directions. The fixture
 * builds the panel on first use and keeps it for the rest of the test, which means later loads
 * also prove that an open panel follows the draft. Animation time moves only when a test advances
 * the pacer, and settle() runs before results that depend on pending interface work.
 */
#include <gtest/gtest.h>

#include "ui/screens/decks/card_selector.h"
#include "ui/screens/decks/deck_builder_rig.h"
#include "ui/screens/decks/deck_list.h"
#include "ui/screens/decks/deck_panel.h"
#include "ui/screens/decks/deck_panel_look.h"
#include "ui/screens/decks/deck_stats.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;
using test_support::DeckBuilderRig;

using DeckCounts = OrderedMap<std::string, std::int64_t>;

// The controller exists from construction, so a test may load a draft either before or after the
// panel is first requested.
class DeckPanelTest : public DeckBuilderRig {
protected:
    DeckPanelTest() : controller_(makeController()) {}

    // The panel shown as a window of its own.
    DeckPanel& panel() {
        // Created once per test. The fixed size gives the rows and bars a real layout, and showing
        // the window is needed for hover, clicks and grabbing pixels.
        if (!panel_) {
            panel_ = std::make_unique<DeckPanel>(*controller_, clock_, pacer_);
            panel_->resize(420, 900);
            panel_->show();
            settle();
        }
        return *panel_;
    }

    // Returns ids in the order of groups, then of entries within each group. It relies on
    // findChildren walking child widgets in their display order, and it skips hidden entries so
    // that only listed cards are compared.
    std::vector<std::string> listedIds() {
        std::vector<std::string> ids;
        for (CardTypeGroup* group : panel().list()->groups()) {
            for (auto* entry : group->findChildren<DeckCardEntry*>()) {
                if (!entry->isHidden()) ids.push_back(entry->card()->id);
            }
        }
        return ids;
    }

    // Declared before the panel on purpose of lifetime: members are destroyed in reverse order, so
    // the panel goes first and never outlives the controller it was given.
    std::unique_ptr<DeckBuilderController> controller_;
    std::unique_ptr<DeckPanel> panel_;
};

TEST_F(DeckPanelTest, HeaderLinesFollowErrorsAndWarnings) {
    // 30 ids the catalogue does not know, 60 copies in all.
    DeckCounts strangers;
    for (int i = 0; i < 30; ++i) strangers.insert({"stranger_" + std::to_string(i), 2});
    struct Case {
        const char* name;
        DeckCounts counts;
        std::string champion;
        std::optional<std::string> castle;
        QString badge;
        std::uint32_t badgeColor;
        QString status;
        QString warning;
        QString firstError;
    };
    // The badge counts known cards only, which is why 60 "swarm" plus one "ghost" stays at 60, yet
    // the unknown id is still an issue. Warnings appear only when there are no errors. An empty
    // deck has 3 issues; in the last row 30 strangers, an unknown champion, an unknown castle and
    // the missing cards add up to 33.
    const std::vector<Case> cases = {
        {"new deck", {}, "", std::nullopt, "0 / 60-100", deckTone::red700, "3 issues to fix", "",
         "Deck needs at least 60 cards (currently 0)"},
        {"one error hides the warnings", {{"swarm", 60}}, "hero_king", std::nullopt, "60 / 60-100",
         deckTone::green700, "1 issue to fix", "", "You must select a Castle for your deck"},
        {"valid with one warning", {{"swarm", 60}}, "hero_king", "castle_amber", "60 / 60-100", deckTone::green700,
         "Deck is valid and ready to play!", "(1 warning)", ""},
        {"valid with two warnings", {{"relic", 100}}, "hero_king", "castle_amber", "100 / 60-100",
         deckTone::green700, "Deck is valid and ready to play!", "(2 warnings)", ""},
        {"valid without warnings", {{"swarm", 40}, {"storm", 20}}, "hero_king", "castle_amber", "60 / 60-100",
         deckTone::green700, "Deck is valid and ready to play!", "", ""},
        {"too large", {{"swarm", 100}, {"storm", 1}}, "hero_king", "castle_amber", "101 / 60-100", deckTone::red700,
         "1 issue to fix", "", "Deck cannot exceed 100 cards (currently 101)"},
        {"an unknown card is no card", {{"swarm", 60}, {"ghost", 1}}, "hero_king", "castle_amber", "60 / 60-100",
         deckTone::green700, "1 issue to fix", "", "Unknown card: ghost"},
        {"nothing but unknown cards", strangers, "lost_king", "lost_keep", "0 / 60-100", deckTone::red700,
         "33 issues to fix", "", "Unknown card: lost_king"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDraft(*controller_, c.counts, c.champion, c.castle);
        // Fetched again on every pass, so the test does not depend on the header widget surviving
        // a reload.
        DeckPanelHeader* header = panel().header();
        EXPECT_EQ(header->objectName(), "deckPanelHeader");
        EXPECT_EQ(header->badgeText(), c.badge);
        EXPECT_EQ(header->badgeColor(), c.badgeColor);
        EXPECT_EQ(header->statusText(), c.status);
        EXPECT_EQ(header->warningText(), c.warning);
        // An empty firstError in the table stands for a valid deck, where the box must be absent.
        EXPECT_EQ(header->showsErrorBox(), !c.firstError.isEmpty());
        EXPECT_EQ(header->firstErrorText(), c.firstError);
    }
}

TEST_F(DeckPanelTest, ListGroupsByTypeThenCostAndNameLeavingUnknownIdsOut) {
    loadDraft(*controller_, {{"amulet", 1},
                             {"storm", 2},
                             {"ghost", 3},
                             {"helm", 1},
                             {"swarm", 1},
                             {"gate", 2},
                             {"titan", 1},
                             {"apex", 2},
                             {"brute", 1},
                             {"fireball", 1},
                             {"mend", 1}});
    // The draft is loaded in mixed order, so this order must come from sorting. Cost goes before
    // name: "mend" precedes "fireball" although it comes later in the alphabet.
    EXPECT_EQ(listedIds(), (std::vector<std::string>{"apex", "brute", "swarm", "titan", "mend", "fireball", "storm",
                                                     "gate", "helm", "amulet"}));
    struct GroupRow {
        std::string key;
        std::string label;
        IconId icon;
        std::uint32_t color;
        std::int64_t total;
    };
    // Totals count copies, not rows: the units are 2 + 1 + 1 + 1 = 5. The "item" type has no look
    // of its own in this list, so it gets its key in capitals, a help icon and grey.
    const std::vector<GroupRow> expected = {
        {"unit", "Units", IconId::person, deckTone::blue300, 5},
        {"spell", "Spells", IconId::wand, deckTone::purple300, 4},
        {"veyra_socket", "Sockets", IconId::bolt, deckTone::cyan300, 2},
        {"equipment", "Equipment", IconId::shield, deckTone::orange300, 1},
        {"item", "ITEM", IconId::helpOutline, deckTone::grey300, 1},
    };
    const auto groups = panel().list()->groups();
    // An assertion that stops the test, because the loop below indexes both lists with the same
    // position.
    ASSERT_EQ(groups.size(), expected.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(groups[i]->key(), expected[i].key);
        EXPECT_EQ(groups[i]->look().label, expected[i].label);
        EXPECT_EQ(groups[i]->look().icon, expected[i].icon);
        EXPECT_EQ(groups[i]->look().color, expected[i].color);
        EXPECT_EQ(groups[i]->total(), expected[i].total);
    }
    // The unknown id counts nowhere, the badge included.
    EXPECT_EQ(panel().header()->badgeText(), "13 / 60-100");

    // A draft of 70 copies that are all unknown must look exactly like an empty one.
    loadDraft(*controller_, {{"ghost", 70}});
    EXPECT_TRUE(panel().list()->showsEmptyState());
    EXPECT_TRUE(listedIds().empty());
    EXPECT_EQ(panel().header()->badgeText(), "0 / 60-100");
}

TEST_F(DeckPanelTest, RemoveAllShowsUnderThePointerOnlyAboveOneCopy) {
    loadDraft(*controller_, {{"apex", 1}, {"brute", 3}});
    DeckPanel& shown = panel();
    auto* single = named<DeckCardEntry>(&shown, "deckEntry_apex");
    auto* triple = named<DeckCardEntry>(&shown, "deckEntry_brute");
    ASSERT_NE(single, nullptr);
    ASSERT_NE(triple, nullptr);
    auto* singleAll = named<PaintedButton>(single, "removeAllButton_apex");
    auto* tripleAll = named<PaintedButton>(triple, "removeAllButton_brute");
    EXPECT_TRUE(tripleAll->isHidden());  // not hovered yet

    // The pointer is placed well inside the row, and settle() lets the hover change arrive before
    // it is read.
    QTest::mouseMove(single, QPoint(40, single->height() / 2));
    settle();
    EXPECT_TRUE(single->isHovered());
    EXPECT_TRUE(singleAll->isHidden());
    EXPECT_EQ(named<PaintedButton>(single, "removeOneButton_apex")->look().textColor, palette::red);

    QTest::mouseMove(triple, QPoint(40, triple->height() / 2));
    settle();
    // Moving to another row must undo the first row's hover, including the red of its remove-one
    // button.
    EXPECT_FALSE(single->isHovered());
    EXPECT_EQ(named<PaintedButton>(single, "removeOneButton_apex")->look().textColor, palette::grey);
    // Stops here if the button is still hidden, since the click below would then prove nothing.
    ASSERT_FALSE(tripleAll->isHidden());
    EXPECT_EQ(plainToolTip(tripleAll), "Remove all 3 copies");
    click(tripleAll);
    // Removing all copies takes the row out of the list, so the pointers to the "brute" widgets
    // are not used after this point.
    EXPECT_EQ(controller_->draft()->getCardCount("brute"), 0);
    EXPECT_EQ(listedIds(), std::vector<std::string>{"apex"});

    // Remove-one takes a copy; a click elsewhere on the row opens the preview.
    click(named<PaintedButton>(&shown, "removeOneButton_apex"));
    EXPECT_EQ(controller_->draft()->totalCards(), 0);
    EXPECT_TRUE(shown.list()->showsEmptyState());
    loadDraft(*controller_, {{"titan", 2}});
    // The row is looked up afresh after the reload, and the point is chosen to hit the row itself
    // and not one of its buttons.
    click(named<QWidget>(&shown, "deckEntry_titan"), QPoint(60, DeckCardEntry::kHeight / 2));
    EXPECT_TRUE(controller_->isPreviewVisible());
    EXPECT_EQ(controller_->previewCard()->id, "titan");
}

TEST_F(DeckPanelTest, ClearAllAsksFirstAndKeepsChampionAndCastle) {
    loadDraft(*controller_, {{"apex", 2}, {"brute", 1}}, "hero_king", "castle_amber");
    DeckPanel& shown = panel();
    auto* clearAll = named<PaintedButton>(&shown, "clearAllButton");
    ASSERT_FALSE(clearAll->isHidden());

    click(clearAll);
    QWidget* dialog = named(&shown, "confirmDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(withText(dialog, "Clear All Cards?"), nullptr);
    EXPECT_NE(withText(dialog,
                               "This will remove all cards from your deck.\n\nYour Champion and Castle selections will "
                               "be kept."),
              nullptr);
    // Cancel must leave all 3 copies in the draft.
    click(named(dialog, "confirmCancelButton"));
    EXPECT_EQ(controller_->draft()->totalCards(), 3);

    click(clearAll);
    // The dialog is searched for again, because the earlier pointer belongs to the one that was
    // cancelled.
    click(named(named(&shown, "confirmDialog"), "confirmOkButton"));
    EXPECT_EQ(controller_->draft()->totalCards(), 0);
    EXPECT_EQ(controller_->draft()->selectedChampionId, "hero_king");
    EXPECT_EQ(controller_->draft()->selectedCastleId, "castle_amber");
    EXPECT_TRUE(shown.list()->showsEmptyState());
    // isHidden() is true only for a widget hidden itself, while isVisible() is also false when a
    // parent is hidden. Either way of removing the button is accepted.
    EXPECT_TRUE(clearAll->isHidden() || !clearAll->isVisible());
}

TEST_F(DeckPanelTest, StatisticsHideAtZeroAndScaleBarsToTheHighestCount) {
    DeckPanel& shown = panel();
    // A new draft holds no cards, so the whole statistics block starts out hidden.
    EXPECT_TRUE(shown.stats()->isHidden());

    // Costs 1 to 5 hold 4, 8, 0, 0 and 2 (a cost of 7 counts as 5+).
    loadDraft(*controller_, {{"brute", 4}, {"fireball", 4}, {"helm", 4}, {"colossus", 1}, {"titan", 1}});
    CostCurve* curve = shown.stats()->costCurve();
    ASSERT_FALSE(shown.stats()->isHidden());
    // The index is the cost. The highest count fills 55 pixels and the rest scale with it: 8
    // copies give 55, 4 give 4 / 8 * 55 = 27.5, and 2 give 13.75.
    const double targets[] = {0, 27.5, 55, 0, 0, 13.75};
    for (int cost = 0; cost < 6; ++cost) EXPECT_DOUBLE_EQ(curve->barTarget(cost), targets[cost]) << cost;
    EXPECT_DOUBLE_EQ(curve->barHeight(2), 0);  // the glide has just begun
    // Halfway through a 300 ms glide the tallest bar stands at half its target. The small
    // tolerance allows for rounding in the animated value.
    pacer_.advance(150ms);
    EXPECT_NEAR(curve->barHeight(2), 27.5, 0.01);
    pacer_.advance(150ms);
    settle();
    // After the full 300 ms each bar must rest exactly on its target, hence the stricter
    // comparison.
    for (int cost = 0; cost < 6; ++cost) EXPECT_DOUBLE_EQ(curve->barHeight(cost), targets[cost]) << cost;

    // A pixel just under each bar's top is the cost's colour; above it is not.
    const QImage image = curve->grab().toImage();
    // Only costs with cards are sampled. The shortest bar is 13.75 pixels high, so 5 pixels below
    // its top is still inside it. Image pixels match widget coordinates only at a device pixel
    // ratio of 1.
    for (int cost : {1, 2, 5}) {
        SCOPED_TRACE(cost);
        const QRectF bar = curve->barRect(cost);
        const int x = static_cast<int>(bar.center().x());
        EXPECT_EQ(image.pixel(x, static_cast<int>(bar.top()) + 5), getCostColor(cost));
        EXPECT_NE(image.pixel(x, static_cast<int>(bar.top()) - 3), getCostColor(cost));
    }
    EXPECT_EQ(costLabel(5), "5+");
    EXPECT_EQ(costLabel(4), "4");
}

TEST_F(DeckPanelTest, KarmaLegendAndSuitRow) {
    DeckPanel& shown = panel();
    struct Case {
        const char* name;
        DeckCounts counts;
        std::vector<QString> legend;
        bool suitsShown;
    };
    // Each percentage is rounded on its own, so a legend need not add up to 100: 1 and 7 of 8
    // cards give 13 and 88. The suit row depends on the cards having suits, and units alone are
    // not enough to show it.
    const std::vector<Case> cases = {
        {"even split", {{"swarm", 30}, {"storm", 30}}, {"30 (50%)", "30 (50%)", "0 (0%)"}, true},
        // 1 / 8 is 12.5 %: halves go up.
        {"a half rounds up", {{"apex", 1}, {"brute", 4}, {"fireball", 3}}, {"1 (13%)", "7 (88%)", "0 (0%)"}, true},
        {"spells only: no suits", {{"fireball", 2}, {"mend", 1}}, {"1 (33%)", "2 (67%)", "0 (0%)"}, false},
        {"units without suits", {{"colossus", 2}}, {"0 (0%)", "0 (0%)", "2 (100%)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDraft(*controller_, c.counts);
        EXPECT_EQ(shown.stats()->karmaBar()->legendTexts(), c.legend);
        EXPECT_EQ(!shown.stats()->suits()->isHidden(), c.suitsShown);
    }
    // An empty deck has a total of 0, which must give 0 percent without dividing by it.
    EXPECT_EQ(karmaPercent(5, 0), 0);
    loadDraft(*controller_, {{"apex", 2}, {"brute", 1}, {"titan", 3}, {"swarm", 4}});
    // The four places are fixed per suit and do not follow load order: "titan" is loaded before
    // "swarm", yet its 3 copies come last.
    EXPECT_EQ(shown.stats()->suits()->counts(), (std::array<std::int64_t, 4>{2, 1, 4, 3}));
}

}  // namespace
}  // namespace veyra
