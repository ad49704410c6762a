/*
 * Covers the popup of a card chosen in the hand and that of a card lying in a socket slot. Most
 * checks read the PopupLook, a plain description of the elements, without making a widget; tests
 * about presses or the slot dialog turn it into a widget inside the rig's window. CardPopupStage
 * joins the parts: it sets up the match, hands the builders a set of recording callbacks, and
 * keeps the recorded calls for comparison. A look reflects the state at the time it was built, so
 * the tests prepare the match first and ask for a new look after each change of Flow or slots.
 */
#include <QTest>

#include "model/match/socketed_card.h"
#include "popup_test_support.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/paint/palette.h"
#include "ui/match_screen/popups/socket_slot_dialog.h"

namespace veyra::popupstest {
namespace {

// What the card popups' buttons were asked to do (the selection's own
// commands go to the controller).
struct CardPopupCalls {
    // Kept in order of arrival and compared as a whole, so a surplus call or a swapped pair fails
    // a test just as a missing one does.
    std::vector<std::string> calls;
    // The lambdas hold `this`, so this object has to stay where it is and outlive every popup
    // whose buttons may still be pressed.
    SelectionPopupCallbacks callbacks(UnifiedGameController& controller) {
        SelectionPopupCallbacks made = controllerPopupCallbacks(controller);
        made.onCastCard = [this] { calls.push_back("cast"); };
        made.onSocketCard = [this](std::int64_t slot) { calls.push_back("socket " + std::to_string(slot)); };
        made.onCastFromSocket = [this](std::int64_t slot) { calls.push_back("castFromSocket " + std::to_string(slot)); };
        made.onDismiss = [this] { calls.push_back("dismiss"); };
        return made;
    }
};

// The popup's elements in reading order: "<n> Flow", a button's label (or
// "X" for the close icon), a banner's text.
void cardPopupWalk(const PopupElement& element, std::vector<QString>& out,
                   std::vector<ActionButtonInputs>* buttons = nullptr) {
    // Visits the variant held by the element. Kinds without a branch add nothing to the output, so
    // a new kind of element stays unnoticed by these tests until it gets a branch here.
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, FlowCostElement>) {
                out.push_back(FlowCostBadge::textFor(e.cost));
            } else if constexpr (std::is_same_v<T, SocketBadgeElement>) {
                out.push_back(SocketBadge::textFor(e.slotIndex));
            } else if constexpr (std::is_same_v<T, ActionButtonElement>) {
                // A button with neither icon-only form nor label still adds an empty entry, so it
                // shows up in the compared list instead of vanishing.
                out.push_back(e.inputs.iconOnly ? QString("X") : e.inputs.label.value_or(QString()));
                if (buttons) buttons->push_back(e.inputs);
            } else if constexpr (std::is_same_v<T, BannerElement>) {
                out.push_back(e.text);
            } else if constexpr (std::is_same_v<T, RowElement> || std::is_same_v<T, ColumnElement>) {
                // Rows and columns add no entry of their own. Their children are walked in place,
                // which keeps the flat list in reading order.
                for (const PopupElement& child : e.children) cardPopupWalk(child, out, buttons);
            }
        },
        element.value);
}

// Covers the children only; the title is a separate field of the look and is checked on its own.
std::vector<QString> cardPopupTexts(const PopupLook& look, std::vector<ActionButtonInputs>* buttons = nullptr) {
    std::vector<QString> out;
    for (const PopupElement& child : look.children) cardPopupWalk(child, out, buttons);
    return out;
}

// The button labelled `label` in the look.
ActionButtonInputs cardPopupButton(const PopupLook& look, const QString& label) {
    std::vector<ActionButtonInputs> buttons;
    // The returned texts are dropped, as this call is made for the buttons it collects on the way.
    cardPopupTexts(look, &buttons);
    for (const ActionButtonInputs& b : buttons)
        if (b.label == label) return b;
    // A fatal assertion cannot be used in a function that returns a value, so this records a
    // failure and carries on. The caller then compares default inputs, and its own checks may fail
    // as well.
    ADD_FAILURE() << "no button " << label.toStdString();
    return {};
}

// Starts with 5 Flow, enough for the catalogue cards that these tests expect to be castable. Tests
// about a shortage lower the Flow or raise the cost.
struct CardPopupStage {
    CardPopupStage() { rig.f.setFlow(Player::player1, 5); }
    SelectionPopupBuilders builders() {
        // The window passed last is where the slot dialog appears, and dialog() searches that same
        // window.
        return SelectionPopupBuilders(rig.state(), rig.f.c().view(), calls.callbacks(rig.f.c()), &rig.window);
    }
    // The popup of a card chosen in the human's hand (put there when it is
    // not yet).
    PopupLook popupFor(const CardPtr& card) {
        auto& hand = rig.f.game().playerState(Player::player1).hand;
        // Asking twice for the same card must not put it into the hand twice; the equip cost test
        // does this several times.
        if (std::find(hand.begin(), hand.end(), card) == hand.end()) hand.push_back(card);
        // The builders are a temporary that is gone when this returns, so a look's buttons have to
        // work without them when pressed later.
        return builders().buildCardActionPopup(card);
    }
    // A unit of the human's with one item slot, so an item has a taker.
    UnitPtr placeItemTaker(Position cell) {
        auto card = rig.cardLike(cards::kSwordsman, [](CardModel& made) { made.stats->itemSlots = 1; });
        auto unit = std::make_shared<UnitOnBoard>(card, "taker", Player::player1, cell);
        // Written straight into the unit map under its cell, replacing a unit that already stands
        // there.
        rig.f.game().units.insert_or_assign(cell, unit);
        return unit;
    }
    // The slot indexes the array without a range check, so callers have to stay within the row, 0
    // to 4.
    void fillSlot(std::int64_t slot, const CardPtr& card, bool faceUp = false) {
        rig.f.game().playerState(Player::player1).socketSlots[static_cast<std::size_t>(slot)] =
            std::make_shared<SocketedCard>("s" + std::to_string(slot), card, Player::player1, slot, 1, faceUp);
    }
    QWidget* dialog() {
        QWidget* found = ScreenFixture::findByName(&rig.window, "socketSlotDialog");
        // A dialog that is hidden but not yet deleted counts as closed, so the tests do not depend
        // on when the widget is destroyed.
        return found && found->isVisible() ? found : nullptr;
    }

    PopupRig rig;
    CardPopupCalls calls;
};

TEST(CardActionPopupTest, TheElementsFollowTheCardsKind) {
    struct Case {
        const char* name;
        const char* card;
        std::vector<QString> texts;
        IconId castIcon;
        // Zero marks the kinds that have no CAST button; the loop then skips the CAST checks, and
        // the icon in that row is not used.
        std::uint32_t castColor;
    };
    const Case cases[] = {
        {"unit", cards::kSwordsman, {"1 Flow", "CAST", "SOCKET", "X"}, IconId::plusCircleFilled, 0xFF388E3C},
        {"spell", cards::kSmite, {"1 Flow", "CAST", "SOCKET", "X"}, IconId::wand, 0xFF7B1FA2},
        {"item", cards::kLongsword, {"1 Flow", "CAST", "SOCKET", "X"}, IconId::shield, 0xFF00796B},
        {"one-shot socket", cards::kSnare, {"SOCKET", "X"}, IconId::close, 0},
        {"continuous socket", cards::kBeacon, {"ACTIVATE", "SOCKET", "X"}, IconId::close, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPopupStage stage;
        // A seen enemy, so that the spell has its target, and a unit that can
        // take the item.
        stage.rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 7});
        stage.rig.f.setVisibleCells(Player::player1, {{7, 7}});
        stage.placeItemTaker({9, 5});
        // The expected "1 Flow" comes from the catalogue card as it is. The two socket cards show
        // no cost badge at all.
        const PopupLook look = stage.popupFor(stage.rig.f.card(c.card));
        EXPECT_EQ(cardPopupTexts(look), c.texts);
        EXPECT_EQ(look.title, QString(c.card));
        EXPECT_TRUE(look.isLarge);
        std::vector<ActionButtonInputs> buttons;
        cardPopupTexts(look, &buttons);
        for (const ActionButtonInputs& b : buttons) {
            EXPECT_TRUE(b.isLarge);
            EXPECT_FALSE(b.highlighted);
        }
        if (c.castColor) {
            const ActionButtonInputs cast = cardPopupButton(look, "CAST");
            EXPECT_EQ(cast.icon, c.castIcon);
            EXPECT_EQ(cast.color, c.castColor);
            EXPECT_TRUE(cast.enabled);
            // A CAST that can be pressed has nothing to explain, so it has no tooltip; the
            // disabled ones in the tests below give their reason.
            EXPECT_EQ(cast.tooltip, std::nullopt);
        }
        const ActionButtonInputs socket = cardPopupButton(look, "SOCKET");
        EXPECT_EQ(socket.icon, IconId::microchip);
        EXPECT_EQ(socket.color, 0xFF00838Fu);
        // Only socket cards explain the face-down socket.
        EXPECT_EQ(socket.tooltip, std::string(c.card) == cards::kSnare || std::string(c.card) == cards::kBeacon
                                      ? std::optional<QString>("Socket face-down (hidden)")
                                      : std::nullopt);
    }
}

TEST(CardActionPopupTest, AnEquippedPossessedItemIsBlockedButMayBeSocketed) {
    CardPopupStage stage;
    auto bearer = stage.rig.f.placeUnit(cards::kSwordsman, Player::player1, {9, 5});
    // One copy is worn on the board while the popup is asked for another in the hand, which is
    // what blocks the cast.
    equip(bearer, 0, stage.rig.f.card(cards::kCursedBlade));
    const PopupLook look = stage.popupFor(stage.rig.f.card(cards::kCursedBlade));
    EXPECT_EQ(cardPopupTexts(look),
              (std::vector<QString>{"ALREADY EQUIPPED", "1 Flow", "CAST", "SOCKET", "X"}));
    const ActionButtonInputs cast = cardPopupButton(look, "CAST");
    EXPECT_FALSE(cast.enabled);
    // A blocked button has no handler at all, so a press that got past the disabled state would
    // still have nothing to call.
    EXPECT_FALSE(cast.onPressed);
    EXPECT_EQ(cast.icon, IconId::shield);
    EXPECT_EQ(cast.color, palette::greyDark);
    EXPECT_EQ(cast.tooltip, QString("Already equipped to a unit"));
    EXPECT_TRUE(cardPopupButton(look, "SOCKET").enabled);
    // The banner has to be the first child. If another kind stood there, std::get would throw and
    // fail the test.
    const auto& banner = std::get<BannerElement>(look.children.front().value);
    EXPECT_EQ(banner.icon, IconId::link);
    EXPECT_EQ(banner.content, 0xFFFFB74Du);
    EXPECT_EQ(banner.fill, palette::atPercent(0xFFE65100, 80));
    EXPECT_EQ(banner.border, 0xFFFB8C00u);
}

// Several reasons can hold at once, and the order decides which is named: missing tributes and
// missing targets both come before missing Flow, as the cases with 0 Flow show.
TEST(CardActionPopupTest, TheCastTooltipNamesTheFirstReason) {
    struct Case {
        const char* name;
        const char* card;
        std::int64_t flow;
        int tributes;  // own units on the board
        bool excludeChampion;
        std::optional<QString> tooltip;
        QString label;
        IconId icon;
        std::uint32_t color;
    };
    const Case cases[] = {
        {"tribute short, flow short", cards::kColossus, 0, 1, false, "Need 2 units to tribute (have 1)", "TRIBUTE",
         IconId::groupRemove, palette::greyDark},
        {"the champion left out", cards::kColossus, 5, 2, true, "Need 2 units to tribute (have 1)", "TRIBUTE",
         IconId::groupRemove, palette::greyDark},
        {"tribute ready", cards::kColossus, 5, 2, false, "Select 2 units to sacrifice", "TRIBUTE", IconId::groupRemove,
         0xFFD32F2F},
        {"no target, flow short", cards::kSmite, 0, 0, false, "No visible targets", "CAST", IconId::wand,
         palette::greyDark},
        {"flow short", cards::kSwordsman, 0, 0, false, "Not enough Flow", "CAST", IconId::plusCircleFilled,
         palette::greyDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPopupStage stage;
        // The board is emptied so that the number of tributes is exactly the one from the case.
        stage.rig.f.game().units.clear();
        stage.rig.f.setFlow(Player::player1, c.flow);
        // The first of them the champion.
        for (int i = 0; i < c.tributes; ++i) {
            // Each unit gets its own column, {9, 3}, {9, 4} and so on, so none replaces another.
            stage.rig.f.placeUnit(i == 0 ? cards::kChampion : cards::kSwordsman, Player::player1, {9, 3 + i});
        }
        auto card = stage.rig.cardLike(c.card, [&](CardModel& made) {
            // Cards without a cast cost are left as they are. With the filter on, the champion
            // does not count: two units on the board, one of them the champion, give "have 1".
            if (made.castCost) made.castCost->filter = CastCostFilter{.excludeChampion = c.excludeChampion};
        });
        const ActionButtonInputs cast = cardPopupButton(stage.popupFor(card), c.label);
        EXPECT_EQ(cast.tooltip, c.tooltip);
        EXPECT_EQ(cast.icon, c.icon);
        EXPECT_EQ(cast.color, c.color);
        // The grey colour and the disabled state go together, so the expected state is derived
        // from the colour instead of having a column of its own.
        EXPECT_EQ(cast.enabled, c.color != palette::greyDark);
    }
}

TEST(CardActionPopupTest, AnItemsBadgeChargesItsEquipCostToo) {
    CardPopupStage stage;
    auto sword = stage.rig.cardLike(cards::kLongsword, [](CardModel& made) {
        // Cost 2 and equip cost 3 add up to the badge's 5. The stage's 5 Flow pays exactly that,
        // and with 4 the cast is refused, so the same sum decides both the badge and the check.
        made.cost = 2;
        made.itemConfig->equipCost = 3;
    });
    stage.placeItemTaker({9, 5});
    EXPECT_EQ(cardPopupTexts(stage.popupFor(sword)).front(), "5 Flow");
    EXPECT_TRUE(cardPopupButton(stage.popupFor(sword), "CAST").enabled);
    stage.rig.f.setFlow(Player::player1, 4);
    EXPECT_EQ(cardPopupButton(stage.popupFor(sword), "CAST").tooltip, QString("Not enough Flow"));
}

TEST(CardActionPopupTest, NothingOutsideTheMainPhase) {
    CardPopupStage stage;
    stage.rig.f.setPhase(GamePhase::battlePhase);
    // The whole look is empty, not merely its buttons disabled, even though the card is in the
    // hand and affordable.
    EXPECT_TRUE(stage.popupFor(stage.rig.f.card(cards::kSwordsman)).isEmpty());
}

TEST(CardActionPopupTest, FullSlotsDisableActivateAndSocket) {
    CardPopupStage stage;
    // Occupies slots 0 to 4, the full row, which leaves no place for another card.
    for (int i = 0; i < 5; ++i) stage.fillSlot(i, stage.rig.f.card(cards::kSnare));
    const PopupLook look = stage.popupFor(stage.rig.f.card(cards::kBeacon));
    for (const char* label : {"ACTIVATE", "SOCKET"}) {
        SCOPED_TRACE(label);
        const ActionButtonInputs button = cardPopupButton(look, label);
        EXPECT_FALSE(button.enabled);
        EXPECT_EQ(button.color, palette::greyDark);
        EXPECT_EQ(button.tooltip, QString("No empty socket slots"));
    }
    // One free slot is enough to enable the button again. The look from before does not change, so
    // a new one is built for the next checks.
    stage.rig.f.game().playerState(Player::player1).socketSlots[4].reset();
    const ActionButtonInputs activate = cardPopupButton(stage.popupFor(stage.rig.f.card(cards::kBeacon)), "ACTIVATE");
    EXPECT_TRUE(activate.enabled);
    EXPECT_EQ(activate.icon, IconId::eye);
    EXPECT_EQ(activate.color, 0xFFFFA000u);
    EXPECT_EQ(activate.tooltip, QString("Socket face-up (effect active immediately)"));
}

// A press on ACTIVATE or SOCKET, then a free row of the slot dialog.
TEST(CardActionPopupTest, AChosenSlotClosesTheDialogThenSockets) {
    // Both rounds choose row 2. SOCKET passes 2 on, while ACTIVATE passes 102, so the single
    // number also carries which of the two buttons was pressed.
    for (const auto& [label, sent] : {std::pair{"ACTIVATE", "socket 102"}, std::pair{"SOCKET", "socket 2"}}) {
        SCOPED_TRACE(label);
        CardPopupStage stage;
        stage.fillSlot(0, stage.rig.f.card(cards::kSnare));
        stage.rig.f.setHand(Player::player1, {cards::kBeacon});
        stage.rig.state().selectCard(0);
        // Whether the dialog still showed when the socket call came.
        std::optional<bool> dialogShownAtCall;
        SelectionPopupCallbacks callbacks = stage.calls.callbacks(stage.rig.f.c());
        // The capture copies the recorder before the assignment replaces it, so the wrapper notes
        // whether the dialog is visible and then still records the call.
        callbacks.onSocketCard = [&, sentTo = callbacks.onSocketCard](std::int64_t slot) {
            dialogShownAtCall = stage.dialog() != nullptr;
            sentTo(slot);
        };
        const SelectionPopupBuilders builders(stage.rig.state(), stage.rig.f.c().view(), callbacks,
                                              &stage.rig.window);
        QWidget* popup = buildPopupWidget(builders.buildCardActionPopup(stage.rig.f.card(cards::kBeacon)),
                                          &stage.rig.window);
        popup->show();
        ScreenFixture::click(ScreenFixture::findByText(popup, label));
        // Lets the event loop run before the dialog is looked up.
        ScreenFixture::processEvents();
        ASSERT_NE(stage.dialog(), nullptr);
        EXPECT_NE(ScreenFixture::findByText(stage.dialog(), "Select Socket Slot"), nullptr);
        // An occupied row answers nothing.
        ScreenFixture::click(ScreenFixture::findByName(stage.dialog(), "socketSlot_0"));
        ScreenFixture::processEvents();
        EXPECT_TRUE(stage.calls.calls.empty());
        ASSERT_NE(stage.dialog(), nullptr);

        ScreenFixture::click(ScreenFixture::findByName(stage.dialog(), "socketSlot_2"));
        ScreenFixture::processEvents();
        // The dialog is already closed when the slot is sent, so whatever the handler opens or
        // changes does not meet it.
        EXPECT_EQ(dialogShownAtCall, std::optional(false));
        EXPECT_EQ(stage.calls.calls, (std::vector<std::string>{sent, "dismiss"}));
        // The dismissal is only recorded here, yet the hand selection is gone, so clearing it does
        // not depend on that callback.
        EXPECT_EQ(stage.rig.state().selectedHandIndex, std::nullopt);
        EXPECT_EQ(stage.dialog(), nullptr);
    }
}

TEST(CardActionPopupTest, ADialogClosedAnyOtherWayCallsNothing) {
    enum class Way { cancel, scrim, escape };
    for (Way way : {Way::cancel, Way::scrim, Way::escape}) {
        // Reports the way as a number: 0 is the cancel button, 1 the scrim, 2 the Escape key.
        SCOPED_TRACE(static_cast<int>(way));
        CardPopupStage stage;
        stage.rig.f.setHand(Player::player1, {cards::kSwordsman});
        stage.rig.state().selectCard(0);
        QWidget* popup = buildPopupWidget(stage.popupFor(stage.rig.f.card(cards::kSwordsman)), &stage.rig.window);
        popup->show();
        ScreenFixture::click(ScreenFixture::findByText(popup, "SOCKET"));
        ScreenFixture::processEvents();
        QWidget* dialog = stage.dialog();
        ASSERT_NE(dialog, nullptr);
        // The dialog's direct parent is the modal layer, which receives the scrim click and the
        // key press.
        auto* layer = qobject_cast<ModalLayer*>(dialog->parentWidget());
        ASSERT_NE(layer, nullptr);
        switch (way) {
            case Way::cancel: ScreenFixture::click(ScreenFixture::findByName(dialog, "socketSlotCancel")); break;
            // A point near the layer's corner, away from the dialog, so the click lands on the
            // scrim.
            case Way::scrim: ScreenFixture::click(layer, QPoint(3, 3)); break;
            case Way::escape: QTest::keyClick(layer, Qt::Key_Escape); break;
        }
        ScreenFixture::processEvents();
        EXPECT_EQ(stage.dialog(), nullptr);
        EXPECT_TRUE(stage.calls.calls.empty());
        // Backing out leaves the card chosen and its popup showing, so the player can go on from
        // there.
        EXPECT_EQ(stage.rig.state().selectedHandIndex, 0);
        EXPECT_TRUE(popup->isVisible());
    }
}

TEST(CardActionPopupTest, CastAndCloseOfTheHandCardsPopup) {
    CardPopupStage stage;
    stage.rig.f.setHand(Player::player1, {cards::kSwordsman});
    stage.rig.state().selectCard(0);
    QWidget* popup = buildPopupWidget(stage.popupFor(stage.rig.f.card(cards::kSwordsman)), &stage.rig.window);
    popup->show();
    ScreenFixture::click(ScreenFixture::findByText(popup, "CAST"));
    EXPECT_EQ(stage.calls.calls, (std::vector<std::string>{"cast", "dismiss"}));
    // The dismissal is only recorded, so the popup is still there and the same widget can serve
    // for the close button.
    stage.calls.calls.clear();
    // A viewed card is set as well, to show that closing clears it along with the chosen hand
    // card.
    stage.rig.state().viewingCard = stage.rig.f.card(cards::kBeacon);
    ScreenFixture::click(ScreenFixture::findByName(popup, "popupClose"));
    EXPECT_EQ(stage.calls.calls, (std::vector<std::string>{"dismiss"}));
    EXPECT_EQ(stage.rig.state().selectedHandIndex, std::nullopt);
    EXPECT_EQ(stage.rig.state().viewingCard, nullptr);
}

TEST(SocketedCardPopupTest, ShowsOnlyForAFaceDownCastableCardInTheMainPhase) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> slot;
        const char* card;  // null: the slot stays empty
        bool faceUp;
        GamePhase phase;
        bool shows;
    };
    const Case cases[] = {
        {"a face-down unit", 2, cards::kSwordsman, false, GamePhase::mainPhase, true},
        {"no slot chosen", std::nullopt, cards::kSwordsman, false, GamePhase::mainPhase, false},
        {"an empty slot", 2, nullptr, false, GamePhase::mainPhase, false},
        {"a slot outside the row", 7, cards::kSwordsman, false, GamePhase::mainPhase, false},
        {"face up", 2, cards::kSwordsman, true, GamePhase::mainPhase, false},
        {"a socket card", 2, cards::kSnare, false, GamePhase::mainPhase, false},
        {"the battle phase", 2, cards::kSwordsman, false, GamePhase::battlePhase, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardPopupStage stage;
        stage.rig.f.setPhase(c.phase);
        // The card goes into slot 2 whichever slot is chosen, so the cases with slot 7 and with no
        // slot fail on the choice and not for want of a card.
        if (c.card) stage.fillSlot(2, stage.rig.f.card(c.card), c.faceUp);
        stage.rig.state().selectedSocketSlot = c.slot;
        const PopupLook look = stage.builders().buildSocketedCardActionPopup();
        EXPECT_EQ(!look.isEmpty(), c.shows);
        if (!c.shows) continue;
        // The badge counts from one: slot 2 is shown as "Socket 3", while the recorded call below
        // keeps the index 2.
        EXPECT_EQ(cardPopupTexts(look), (std::vector<QString>{"Socket 3 (Face-Down)", "1 Flow", "CAST", "X"}));
        const ActionButtonInputs cast = cardPopupButton(look, "CAST");
        EXPECT_EQ(cast.icon, IconId::plusCircleFilled);
        EXPECT_EQ(cast.color, 0xFF388E3Cu);
        EXPECT_TRUE(cast.isLarge);
        // The handler is called directly, which tests the callbacks without a widget. Casting
        // comes before the dismissal here too.
        cast.onPressed();
        EXPECT_EQ(stage.calls.calls, (std::vector<std::string>{"castFromSocket 2", "dismiss"}));
    }
}

TEST(SocketedCardPopupTest, AnUnaffordableCardCannotBeCast) {
    CardPopupStage stage;
    // A cost of 9 is above the stage's 5 Flow. The card is not in the hand, as this popup takes it
    // from the chosen slot.
    stage.fillSlot(1, stage.rig.cardLike(cards::kSmite, [](CardModel& made) { made.cost = 9; }));
    stage.rig.state().selectedSocketSlot = 1;
    const PopupLook look = stage.builders().buildSocketedCardActionPopup();
    // The socket badge is at index 0, so the cost comes second. It shows the full price even when
    // it cannot be paid.
    EXPECT_EQ(cardPopupTexts(look).at(1), "9 Flow");
    const ActionButtonInputs cast = cardPopupButton(look, "CAST");
    EXPECT_FALSE(cast.enabled);
    EXPECT_FALSE(cast.onPressed);
    EXPECT_EQ(cast.icon, IconId::wand);
    EXPECT_EQ(cast.color, palette::greyDark);
    EXPECT_EQ(cast.tooltip, QString("Not enough Flow"));
}

}  // namespace
}  // namespace veyra::popupstest
