/*
 * Checks the small widgets the selection popups are made of: action buttons, badges, item rows and
 * attack type buttons. Sizes and colours are compared through plain look values, with colours
 * written as 0xAARRGGBB, so nothing has to be painted or compared as pixels. Widgets that need
 * real events are put into a shown window, then clicked or hovered, and a counter captured by
 * their callback tells whether the action ran. Symbol and label texts come from static or free
 * functions and need no window.
 */
#include <QEnterEvent>
#include <QTest>

#include "popup_test_support.h"
#include "ui/match_screen/popups/selection_popup_builders.h"

namespace veyra::popupstest {
namespace {

// A parent shown offscreen, so clicks and hovers reach the buttons.
struct ButtonsStage {
    ButtonsStage() {
        window.resize(400, 200);
        window.show();
    }
    // Without a layout the widget has to be sized by hand, to the larger of its hint and its
    // minimum in each direction. Qt hides a widget when its parent changes, so show() comes after
    // setParent(). The window owns the widget from here on, so tests never delete it. Widgets put
    // one after another overlap at the same spot; clicks still work because they are sent to a
    // given widget.
    template <class T>
    T* put(T* widget) {
        widget->setParent(&window);
        widget->move(10, 10);
        widget->resize(widget->sizeHint().expandedTo(widget->minimumSize()));
        widget->show();
        return widget;
    }
    QWidget window;
};

TEST(PopupButtonsTest, ActionButtonSizesByVariant) {
    struct Case {
        const char* name;
        bool iconOnly;
        bool isLarge;
        int height, minWidth;
        double iconSize, labelSize, labelGap, radius;
        QString label;
    };
    // Large is one and a half times normal: height 36 becomes 54, the icon 18 becomes 27, the
    // radius 6 becomes 9. The label size is a whole number, so 11 gives 16 and not 16.5. Icon-only
    // buttons are square at their minimum, 32 or 48.
    const Case cases[] = {
        {"normal", false, false, 36, 60, 18, 11, 4, 6, "MOVE"},
        {"normal icon only", true, false, 32, 32, 16, 11, 4, 6, ""},
        {"large", false, true, 54, 90, 27, 16, 6, 9, "MOVE"},
        {"large icon only", true, true, 48, 48, 24, 16, 6, 9, ""},
    };
    ButtonsStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ActionButtonInputs inputs{.icon = IconId::walking,
                                        .label = QString("MOVE"),
                                        .color = 0xFF546E7A,
                                        .enabled = true,
                                        .highlighted = false,
                                        .iconOnly = c.iconOnly,
                                        .isLarge = c.isLarge,
                                        .onPressed = {},
                                        .tooltip = std::nullopt};
        const ActionButtonLook look = actionButtonLook(inputs);
        EXPECT_EQ(look.height, c.height);
        EXPECT_EQ(look.minWidth, c.minWidth);
        EXPECT_EQ(look.iconSize, c.iconSize);
        EXPECT_EQ(look.radius, c.radius);
        EXPECT_EQ(look.label, c.label);
        // An icon-only button draws no label, so the label size and gap in its table rows are not
        // compared.
        if (!c.iconOnly) {
            EXPECT_EQ(look.labelSize, c.labelSize);
            EXPECT_EQ(look.labelGap, c.labelGap);
        }
        auto* button = stage.put(new ActionButton(inputs));
        EXPECT_EQ(button->height(), c.height);
        // Only a lower bound, since the label may need more than the minimum width.
        EXPECT_GE(button->width(), c.minWidth);
        // The label is never shown by an icon-only button, though one was given.
        EXPECT_EQ(button->text(), c.label);
    }
}

TEST(PopupButtonsTest, DisabledActionButtonIgnoresItsActionAndKeepsItsTooltip) {
    ButtonsStage stage;
    int presses = 0;
    // Both the enabled flag and the tooltip vary while the action stays the same, so the count
    // shows that the flag alone blocks a press.
    const auto make = [&](bool enabled, std::optional<QString> tooltip) {
        return stage.put(new ActionButton({.icon = IconId::crosshair,
                                           .label = QString("ATTACK"),
                                           .color = 0xFFC62828,
                                           .enabled = enabled,
                                           .highlighted = false,
                                           .iconOnly = false,
                                           .isLarge = false,
                                           .onPressed = [&presses] { ++presses; },
                                           .tooltip = std::move(tooltip)}));
    };
    // The tooltip has to survive disabling, as it is what tells the player why the button cannot
    // be used.
    auto* disabled = make(false, QString("Already attacked"));
    QTest::mouseClick(disabled, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(hoverToolTip(disabled).isEmpty());
    EXPECT_EQ(plainToolTip(disabled), "Already attacked");
    // Alpha 0x4D is 77 of 255, about 30 %, and 0x61 is 97, about 38 %. The colour part stays that
    // of the button.
    EXPECT_EQ(disabled->popupLook().fill, 0x4DC62828u);     // the colour at 30 %
    EXPECT_EQ(disabled->popupLook().content, 0x61FFFFFFu);  // white at 38 %
    EXPECT_FALSE(disabled->popupLook().pressable);

    auto* enabled = make(true, QString("Use item ability"));
    EXPECT_FALSE(hoverToolTip(enabled).isEmpty());
    QTest::mouseClick(enabled, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(enabled->popupLook().fill, 0xFFC62828u);

    // Without a tooltip, hovering must show nothing at all, not an empty bubble.
    auto* silent = make(true, std::nullopt);
    EXPECT_TRUE(hoverToolTip(silent).isEmpty());
}

TEST(PopupButtonsTest, HighlightedActionButtonIsFramedAndRaised) {
    // The same inputs are used twice with only the flag changed, so the border going from 0 to 2
    // and the elevation from 1 to 4 come from highlighting alone.
    ActionButtonInputs inputs{.icon = IconId::play, .label = QString("CAST"), .color = palette::blue};
    EXPECT_EQ(actionButtonLook(inputs).borderWidth, 0);
    EXPECT_EQ(actionButtonLook(inputs).elevation, 1);
    inputs.highlighted = true;
    EXPECT_EQ(actionButtonLook(inputs).borderWidth, 2);
    EXPECT_EQ(actionButtonLook(inputs).elevation, 4);
}

TEST(PopupButtonsTest, CompactButtonWithoutActionIsDisabled) {
    ButtonsStage stage;
    int presses = 0;
    auto* live = stage.put(new CompactActionButton(IconId::close, "CANCEL", 0xFF616161, [&presses] { ++presses; }));
    // This button takes no enabled flag: an empty action is what disables it.
    auto* dead = stage.put(new CompactActionButton(IconId::check, "CONFIRM", 0xFF616161, {}));
    EXPECT_EQ(live->height(), kCompactButtonHeight);
    // Unlike the action button, a usable compact button is translucent too: its fill has alpha
    // 0x4D, about 30 %, and its content is white at 0xB3, about 70 %.
    EXPECT_EQ(live->popupLook().fill, 0x4D616161u);
    EXPECT_EQ(live->popupLook().content, 0xB3FFFFFFu);
    QTest::mouseClick(live, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(dead->isEnabled());
    QTest::mouseClick(dead, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

TEST(PopupButtonsTest, BadgesNameTheirValues) {
    // Sockets are counted from 0 in the code and from 1 on screen, so index 4 reads "Socket 5".
    // The flow cost is an amount and is shown unshifted.
    EXPECT_EQ(SocketBadge::textFor(0), "Socket 1 (Face-Down)");
    EXPECT_EQ(SocketBadge::textFor(4), "Socket 5 (Face-Down)");
    EXPECT_EQ(FlowCostBadge::textFor(3), "3 Flow");
    ButtonsStage stage;
    auto* badge = stage.put(new SocketBadge(2));
    EXPECT_EQ(badge->text(), "Socket 3 (Face-Down)");
    // As wide as its content, whatever room it is given.
    EXPECT_EQ(badge->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST(PopupButtonsTest, ItemSymbolsFollowTheirOwnOrders) {
    struct Case {
        const char* name;
        std::optional<std::string> slotType;
        std::optional<std::string> subtype;
        bool possessed;
        QString activation;  // the battle items menu
        QString slot;        // the main-phase item rows
    };
    // The two menus rank the same words differently. The battle menu looks for a consumable first,
    // so a "Consumable Weapon" is a flask there but a sword in the main-phase rows. An accessory
    // slot with a consumable subtype splits the same way. Matching ignores case, and the ghost
    // appears only when no type word has decided the symbol.
    const Case cases[] = {
        {"two words: weapon before accessory", std::nullopt, "Weapon Accessory", false, "⚔️", "⚔️"},
        {"consumable weapon", std::nullopt, "Consumable Weapon", false, "🧪", "⚔️"},
        {"armor", std::nullopt, "ARMOR", false, "🛡️", "🛡️"},
        {"accessory slot, consumable subtype", "Accessory", "consumable", false, "🧪", "💍"},
        {"possessed", std::nullopt, std::nullopt, true, "👻", "👻"},
        {"possessed consumable", std::nullopt, "consumable", true, "🧪", "🧪"},
        {"plain", std::nullopt, std::nullopt, false, "📦", "📦"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = std::const_pointer_cast<CardModel>(popupItem("Thing", 1, c.subtype, c.possessed));
        // popupItem takes a subtype but no slot type, so the slot type is written into the
        // finished item's configuration.
        item->itemConfig->slotType = c.slotType;
        EXPECT_EQ(itemActivationIcon(*item), c.activation);
        EXPECT_EQ(SelectionPopupBuilders::getItemSlotIcon(*item), c.slot);
    }
    // Both symbols must keep the trailing U+FE0F, which asks for the colour emoji form. It is
    // invisible in an editor and easily lost when the literal is retyped.
    EXPECT_EQ(QString("⚔️").toUcs4(), (QList<uint>{0x2694, 0xFE0F}));
    EXPECT_EQ(QString("🛡️").toUcs4(), (QList<uint>{0x1F6E1, 0xFE0F}));
}

TEST(PopupButtonsTest, UnaffordableItemRowIgnoresTapsAndShowsNotAllowed) {
    ButtonsStage stage;
    const EquippedItem item(popupItem("Longsword", 4, "weapon"));
    int taps = 0;
    auto* affordable = stage.put(new ItemActivationButton(item, 4, true, [&taps] { ++taps; }));
    // A fixed size keeps the click points below inside the row: (214, 40) lies 6 pixels from the
    // right edge and 4 from the bottom.
    affordable->resize(220, 44);
    auto* unaffordable = stage.put(new ItemActivationButton(item, 4, false, {}));
    unaffordable->resize(220, 44);

    EXPECT_EQ(affordable->cursor().shape(), Qt::PointingHandCursor);
    // The forbidden cursor is the row's own, so the player sees the refusal while pointing, before
    // any tap.
    EXPECT_EQ(unaffordable->cursor().shape(), Qt::ForbiddenCursor);
    // Anywhere on the row: the cost pill's corner as much as the name.
    QTest::mouseClick(affordable, Qt::LeftButton, {}, QPoint(214, 40));
    QTest::mouseClick(affordable, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(taps, 2);
    QTest::mouseClick(unaffordable, Qt::LeftButton);
    EXPECT_EQ(taps, 2);

    const ItemActivationLook yes = affordable->popupLook();
    const ItemActivationLook no = unaffordable->popupLook();
    // Being unaffordable changes the whole row, not just the price: the fill and border turn from
    // teal to grey, and the cost pill from blue to red.
    EXPECT_EQ(yes.fill, 0x4D00695Cu);
    EXPECT_EQ(no.fill, 0x4D424242u);
    EXPECT_EQ(yes.border, 0xFF26A69Au);
    EXPECT_EQ(no.border, 0xFF757575u);
    EXPECT_EQ(yes.pillFill, 0xFF1565C0u);
    EXPECT_EQ(no.pillFill, 0xFFB71C1Cu);
    EXPECT_EQ(no.nameColor, 0xFF9E9E9Eu);
    EXPECT_EQ(yes.name, "Longsword");
    EXPECT_EQ(yes.cost, 4);
}

TEST(PopupButtonsTest, AttackTypeButtonLightsUpUnderThePointer) {
    ButtonsStage stage;
    int taps = 0;
    auto* button =
        stage.put(new CompactAttackTypeButton({"Fire", IconId::flame, 0xFFFF5722, 5, 2}, [&taps] { ++taps; }));
    button->resize(120, 48);
    EXPECT_FALSE(button->isHovered());
    AttackTypeLook rest = button->currentLook();
    EXPECT_EQ(rest.label, "FIRE");
    // At rest the type's colour is used at three strengths: alpha 0x26, about 15 %, for the fill,
    // 0x66, 40 %, for the border, and full for the content.
    EXPECT_EQ(rest.fill, 0x26FF5722u);
    EXPECT_EQ(rest.border, 0x66FF5722u);
    EXPECT_EQ(rest.content, 0xFFFF5722u);
    EXPECT_TRUE(rest.glow.empty());

    ScreenFixture::hover(button, QPoint(60, 24));
    // The looks below mean nothing unless the hover arrived, so the test stops here if it did not.
    ASSERT_TRUE(button->isHovered());
    const AttackTypeLook lit = button->currentLook();
    // Under the pointer the fill rises to about half strength and the border to full, while the
    // content turns white to stay readable on the stronger fill. A single glow in the same colour
    // is added.
    EXPECT_EQ(lit.fill, 0x80FF5722u);
    EXPECT_EQ(lit.border, 0xFFFF5722u);
    EXPECT_EQ(lit.content, 0xFFFFFFFFu);
    ASSERT_EQ(lit.glow.size(), 1u);
    EXPECT_EQ(lit.glow[0].color, 0x66FF5722u);
    EXPECT_EQ(lit.glow[0].blurRadius, 8);
    EXPECT_EQ(lit.glow[0].spread, 1);

    // An empty corner of the box takes the tap too.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 45));
    EXPECT_EQ(taps, 1);
    // The leave event is sent by hand and handled before sendEvent returns, so the hover state can
    // be checked at once. sendEvent does not take ownership, which is why the event can live on
    // the stack.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isHovered());
}

}  // namespace
}  // namespace veyra::popupstest
