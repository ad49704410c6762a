/*
 * Checks the champion and castle selectors against a controller: choosing from the open list,
 * previewing, clearing, and how an option row is worked out and painted. Tests act with mouse
 * clicks, then compare the controller's draft or preview card with the selector's getters and with
 * a pixel grabbed from its frame. A selector follows the draft through the controller's changed
 * signal, connected to refresh, so the effect of a click comes back by way of the controller. Row
 * contents and row painting are also tested without a widget, through selectorRowLook and
 * paintSelectorRow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include <QPainter>

#include <QAbstractItemView>

#include "ui/screens/decks/card_selector.h"
#include "ui/screens/decks/deck_builder_rig.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {
namespace {

using test_support::DeckBuilderRig;

// Keeps the selector's own order, so comparing the result also fixes which list row belongs to
// which card.
std::vector<std::string> selectorOptionIds(const CardSelector& selector) {
    std::vector<std::string> ids;
    for (const CardPtr& card : selector.options()) ids.push_back(card->id);
    return ids;
}

// The frame's colour, read at the middle of its top edge.
QRgb selectorFramePixel(CardSelector& selector) {
    // The pixel carries its alpha, so it equals a palette colour only where the frame is painted
    // opaque and not blended with what lies beside it.
    const QImage image = selector.grab().toImage();
    return image.pixel(image.width() / 2, 1);
}

class CardSelectorTest : public DeckBuilderRig {
protected:
    // A selector shown as a window of its own, as wide as a deck panel.
    template <class Selector>
    std::unique_ptr<Selector> shown(DeckBuilderController& controller) {
        // Selector must derive from CardSelector for the connection to compile. The selector is
        // the receiver, so the link ends when it is destroyed; tests declare the controller first,
        // so the selector goes before it.
        auto selector = std::make_unique<Selector>(controller);
        QObject::connect(&controller, &DeckBuilderController::changed, selector.get(), &CardSelector::refresh);
        selector->resize(420, selector->sizeHint().height());
        selector->show();
        // Geometry and pixels are read right after this returns, so showing and layout must be
        // finished.
        settle();
        return selector;
    }

    // The empty state must agree everywhere: getters, dropdown index, painted frame and both
    // buttons. It serves a fresh selector, a cleared one and one whose id is unknown.
    static void expectEmptyLook(CardSelector& selector, const char* trace) {
        SCOPED_TRACE(trace);
        EXPECT_FALSE(selector.hasChoice());
        EXPECT_EQ(selector.dropdown()->currentIndex(), -1);
        EXPECT_EQ(selector.frameColor(), palette::orange);
        EXPECT_EQ(selector.statusIcon(), IconId::errorOutline);
        EXPECT_EQ(selectorFramePixel(selector), palette::orange);
        // Object names are built from the kind, for example "champion" + "PreviewButton".
        // isHidden() asks about the button's own hidden flag, not whether its window is on screen.
        const QString kind = selector.kind() == SelectorKind::champion ? "champion" : "castle";
        EXPECT_TRUE(named(&selector, kind + "PreviewButton")->isHidden());
        EXPECT_TRUE(named(&selector, kind + "ClearButton")->isHidden());
    }
};

TEST_F(CardSelectorTest, ChoosingPreviewingAndClearingAChampion) {
    auto controller = makeController();
    auto selector = shown<HeroSelection>(*controller);
    Combo* dropdown = selector->dropdown();
    EXPECT_EQ(selector->objectName(), "championSelector");
    EXPECT_EQ(selectorOptionIds(*selector), (std::vector<std::string>{"hero_king", "hero_nobody", "hero_queen"}));
    EXPECT_EQ(dropdown->placeholderText(), "Select champion...");
    expectEmptyLook(*selector, "at first");

    // A click on the third option of the open list chooses it.
    dropdown->showPopup();
    settle();
    QAbstractItemView* list = dropdown->view();
    const QRect third = list->visualRect(list->model()->index(2, 0));
    // visualRect() is in viewport coordinates, so the click goes to the viewport. It lands 12
    // pixels from the left, on the row's text; the view chip sits to the right of the text and
    // would preview the card instead of choosing it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(third.left() + 12, third.center().y()));
    settle();
    EXPECT_EQ(controller->draft()->selectedChampionId, "hero_queen");
    EXPECT_TRUE(selector->hasChoice());
    EXPECT_EQ(dropdown->currentIndex(), 2);
    EXPECT_EQ(selector->frameColor(), palette::green);
    EXPECT_EQ(selector->statusIcon(), IconId::checkCircle);
    EXPECT_EQ(selectorFramePixel(*selector), palette::green);
    auto* preview = named<PaintedButton>(selector.get(), "championPreviewButton");
    auto* clear = named<PaintedButton>(selector.get(), "championClearButton");
    ASSERT_FALSE(preview->isHidden());
    EXPECT_EQ(plainToolTip(preview), "Preview");
    EXPECT_EQ(plainToolTip(clear), "Clear");

    click(preview);
    EXPECT_TRUE(controller->isPreviewVisible());
    EXPECT_EQ(controller->previewCard()->id, "hero_queen");

    click(clear);
    EXPECT_EQ(controller->draft()->selectedChampionId, std::nullopt);
    expectEmptyLook(*selector, "after Clear");
}

TEST_F(CardSelectorTest, AChampionIdMissingFromTheCatalogueShowsAsNoChoice) {
    auto controller = makeController();
    auto selector = shown<HeroSelection>(*controller);
    // The draft is loaded after the selector is shown, so the unknown id arrives through refresh.
    // The draft keeps that id, which means hasChoice() must depend on finding the card and not on
    // an id being set.
    loadDraft(*controller, {{"apex", 1}}, "ghost_champion");
    EXPECT_EQ(controller->draft()->selectedChampionId, "ghost_champion");
    expectEmptyLook(*selector, "unknown champion");
}

TEST_F(CardSelectorTest, TheViewChipPreviewsACastleWithoutChoosingItOrClosingTheList) {
    auto controller = makeController();
    // One castle is chosen beforehand and the other is previewed, so the check further down can
    // tell an untouched choice from a changed one.
    controller->selectCastle("castle_amber");
    auto selector = shown<CastleSelection>(*controller);
    EXPECT_EQ(selector->objectName(), "castleSelector");
    Combo* dropdown = selector->dropdown();
    EXPECT_EQ(selectorOptionIds(*selector), (std::vector<std::string>{"castle_amber", "castle_basalt"}));

    dropdown->showPopup();
    settle();
    QAbstractItemView* list = dropdown->view();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // The chip is part of the painted row and has no widget to click, so its place is computed
    // from the row's rectangle and look. List row 1 and cardAt(1) must mean the same castle.
    const QRectF chip = selectorViewChip(QRectF(second), selectorRowLook(SelectorKind::castle, *selector->cardAt(1)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, chip.center().toPoint());
    settle();

    EXPECT_TRUE(controller->isPreviewVisible());
    EXPECT_EQ(controller->previewCard()->id, "castle_basalt");
    EXPECT_EQ(controller->draft()->selectedCastleId, "castle_amber");
    EXPECT_TRUE(list->isVisible());
    dropdown->hidePopup();
}

// A long castle name is read whole: in a narrow closed selector the figures
// give way first, and the open list is as wide as its widest row.
TEST_F(CardSelectorTest, ALongNameIsReadWholeInTheRowAndTheList) {
    SelectorRowLook look;
    look.sign = QStringLiteral("♥");
    look.rank = QStringLiteral("Jack");
    look.text = QStringLiteral("Tidewatch Keep of the Sanctum of the Chalice");
    look.suitColor = palette::red;
    look.hasStats = true;
    look.hp = QStringLiteral("30");
    look.figure = QStringLiteral("3");
    look.figureIcon = IconId::eye;
    const double natural = selectorRowNaturalWidth(look);
    // Each row is painted on the same black ground, so pixels that the row leaves untouched
    // compare equal between images of different widths.
    const auto paintRow = [&look](int width) {
        QImage image(width, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintSelectorRow(painter, QRectF(0, 0, width, 40), look);
        return image;
    };
    const QImage wide = paintRow(static_cast<int>(natural) + 200);
    // The first width just fits the row and the second is about 40 pixels short, so something has
    // to give way. With a natural width of 300.5 they would be 301 and 260, against a reference of
    // 500.
    for (const int width : {static_cast<int>(std::ceil(natural)), static_cast<int>(natural) - 40}) {
        SCOPED_TRACE(width);
        const QImage row = paintRow(width);
        const QRectF chip = selectorViewChip(QRectF(0, 0, width, 40), look);
        // A null rectangle has its left edge at 0, which would make textEnd -6 and leave no text
        // to compare.
        ASSERT_FALSE(chip.isNull());
        // Everything left of the chip, the whole name, as in a row with room to spare.
        const int textEnd = static_cast<int>(chip.left()) - 6;
        EXPECT_EQ(row.copy(0, 0, textEnd, 40), wide.copy(0, 0, textEnd, 40));
    }

    auto controller = makeController();
    auto selector = shown<CastleSelection>(*controller);
    for (int i = 0; i < static_cast<int>(selector->options().size()); ++i) {
        SCOPED_TRACE(i);
        // The view's minimum width must hold for every option; checking each row in turn covers
        // the widest without having to know which it is.
        EXPECT_GE(selector->dropdown()->view()->minimumWidth(),
                  selectorRowNaturalWidth(selectorRowLook(SelectorKind::castle, *selector->cardAt(i))));
    }
}

TEST_F(CardSelectorTest, OptionRowsReadRankSuitAndFiguresWithTheirStandIns) {
    auto controller = makeController();
    struct Case {
        SelectorKind kind;
        const char* id;
        QString sign;
        std::uint32_t suitColor;
        QString rank;
        QString text;
        QString hp;
        QString figure;
        IconId figureIcon;
    };
    const Case cases[] = {
        {SelectorKind::champion, "hero_king", "♥", palette::red, "King", "of Hearts", "30", "4", IconId::speedometer},
        {SelectorKind::champion, "hero_queen", "♠", 0xFF9575CD, "Queen", "of Spades", "25", "5",
         IconId::speedometer},
        // No rank, suit or speed.
        {SelectorKind::champion, "hero_nobody", "?", palette::grey, "?", "of Unknown", "20", "-", IconId::speedometer},
        {SelectorKind::castle, "castle_amber", "♣", palette::green, "?", "Amber Keep", "50", "3", IconId::eye},
        // No vision range: 5.
        {SelectorKind::castle, "castle_basalt", "?", palette::grey, "?", "Basalt Hold", "60", "5", IconId::eye},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The look is worked out from the card alone, with no selector built. getCard() is
        // dereferenced straight away, so each id in the table must be in the catalogue.
        const SelectorRowLook look = selectorRowLook(c.kind, *controller->draft()->getCard(c.id));
        EXPECT_EQ(look.sign, c.sign);
        EXPECT_EQ(look.suitColor, c.suitColor);
        EXPECT_EQ(look.rank, c.rank);
        EXPECT_EQ(look.text, c.text);
        EXPECT_TRUE(look.hasStats);
        EXPECT_EQ(look.hp, c.hp);
        EXPECT_EQ(look.figure, c.figure);
        EXPECT_EQ(look.figureIcon, c.figureIcon);
    }
}

class NoHeroSelectorTest : public DeckBuilderRig {
protected:
    // The catalogue holds one card, a unit that is no hero, so the champion list has nothing to
    // offer.
    NoHeroSelectorTest() : DeckBuilderRig({{"apex", "Apex", "unit", "white", 0, 2, "diamonds"}}) {}
};

TEST_F(NoHeroSelectorTest, ACatalogueWithoutHeroesOffersNothingAndStaysUnchosen) {
    auto controller = makeController();
    // Built directly and not connected to the changed signal, so this covers the state the
    // selector starts in. It is declared after the controller and therefore destroyed before it.
    HeroSelection selector(*controller);
    selector.resize(420, selector.sizeHint().height());
    selector.show();
    settle();
    EXPECT_TRUE(selector.options().empty());
    // The placeholder is not a row of the list, so an empty catalogue gives a count of 0.
    EXPECT_EQ(selector.dropdown()->count(), 0);
    EXPECT_FALSE(selector.hasChoice());
    EXPECT_EQ(selector.statusIcon(), IconId::errorOutline);
    EXPECT_EQ(selectorFramePixel(selector), palette::orange);
    EXPECT_TRUE(named(&selector, "championPreviewButton")->isHidden());
}

}  // namespace
}  // namespace veyra
