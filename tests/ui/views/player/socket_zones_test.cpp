/*
 * Checks the row of five sockets in two stages. The first tests feed tables of cases to the
 * functions that compute layout, look, castability and border, without a widget. The later ones
 * fill a player state, build a SocketZones widget over it in a harness, click its slots and
 * compare the recorded callbacks. The state has to be filled before the harness shows the zone. A
 * cast tap also reports a rectangle, which arrives after the event loop has run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "ui/kit/paint/palette.h"
#include "../../paint_test_support.h"
#include "player_test_support.h"
#include "ui/views/art_image_cache.h"
#include "ui/views/player/side_palette.h"
#include "ui/views/player/socket_zones.h"

namespace veyra {
namespace {

using detail::SocketLook;
using detail::SocketSlotContext;
using detail::SocketZonesForm;

TEST(SocketZonesLayoutTest, WidthAndHeightForms) {
    struct Case {
        QSize size;
        SocketZonesForm form;
        QString header;
        QString countText;
    };
    // Width picks the header: 250 fits the full title, 150 just the count, 79 none. Height then
    // picks the form: at 150 wide, 60 px keeps header and slots, 28 px drops the header and 15 px
    // leaves the count alone. A height of -1 doesn't cut the form down: 79 x -1 is headerAndSlots
    // with an empty header, where 79 x 60 is slotsOnly.
    const Case cases[] = {
        {QSize(29, 60), SocketZonesForm::nothing, "", ""},
        {QSize(150, 60), SocketZonesForm::headerAndSlots, "2/5", ""},
        {QSize(250, 60), SocketZonesForm::headerAndSlots, "Veyra Sockets (2/5)", ""},
        {QSize(79, 60), SocketZonesForm::slotsOnly, "", ""},
        {QSize(150, 28), SocketZonesForm::slotsOnly, "", ""},  // d = 24: no room for the header
        {QSize(150, 15), SocketZonesForm::countOnly, "", "⬡ 2/5"},
        {QSize(150, -1), SocketZonesForm::headerAndSlots, "2/5", ""},
        {QSize(79, -1), SocketZonesForm::headerAndSlots, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        // The 2 is the number of filled sockets, the first figure of "2/5".
        const auto layout = detail::socketZonesLayout(2, c.size);
        EXPECT_EQ(layout.form, c.form);
        EXPECT_EQ(layout.header, c.header);
        EXPECT_EQ(layout.countText, c.countText);
    }
}

// The slot width is (width - 4 * gap - 4) / 5, held between 8 and 56. The gap grows at 100 and at
// 200, so a zone of 100 px has narrower slots than one of 99: (100 - 8 - 4) / 5 = 17.6 against (99
// - 4 - 4) / 5 = 18.2. At 400 the formula gives 76.8, which is cut to 56.
TEST(SocketZonesLayoutTest, GapsAndSlotWidthsWithTheirClamps) {
    struct Case {
        int width;
        int gap;
        double slotWidth;
        // 1.2 times the slot width, except in the narrowest row: 1.2 * 8 would be 9.6, but the
        // limit there is 10.
        double maxHeight;
    };
    const Case cases[] = {
        {40, 1, 8, 10},                // (40 - 8) / 5 = 6.4, held to 8
        {99, 1, 18.2, 1.2 * 18.2},
        {100, 2, 17.6, 1.2 * 17.6},
        {200, 3, 36.8, 1.2 * 36.8},
        {400, 3, 56, 1.2 * 56},        // held to 56
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto layout = detail::socketZonesLayout(0, QSize(c.width, -1));
        EXPECT_EQ(layout.gap, c.gap);
        EXPECT_DOUBLE_EQ(layout.slotWidth, c.slotWidth);
        EXPECT_DOUBLE_EQ(layout.maxSlotHeight, c.maxHeight);
    }
    // At 40 px wide the slots are at most 10 px high.
    EXPECT_DOUBLE_EQ(detail::socketZonesLayout(0, QSize(40, 100)).slotHeight, 10);
}

// A socketed card of `card` with the given flags, owned by player 1.
std::shared_ptr<SocketedCard> socketed(CardPtr card, bool faceUp, bool enabled = true, bool cooling = false) {
    // Built without a player state, since the look is computed from the socketed card and the
    // context alone. The two flags are set afterwards because they aren't constructor arguments.
    auto result = std::make_shared<SocketedCard>("s", std::move(card), Player::player1, 0, 1, faceUp);
    result->isEnabled = enabled;
    result->isInCooldown = cooling;
    return result;
}

TEST(SocketStateTest, LookTableInOrder) {
    // The context holds, in order: whether the slot is the opponent's, the phase, whether it is
    // the viewer's turn, and the flow at hand.
    const SocketSlotContext own{false, GamePhase::mainPhase, true, 5};
    const SocketSlotContext opponent{true, GamePhase::mainPhase, false, 5};
    const std::uint32_t p900 = kBlueSide.shade900;
    // oneShot decides the kind: true makes a trap, false a continuous card. The bare card has no
    // socket settings and is treated as continuous.
    auto trap = playertest::socketCard("trap", true);
    auto continuous = playertest::socketCard("cont", false);
    auto bare = playertest::socketCard("bare", std::nullopt);
    auto unit = playertest::withStats(playertest::makeCard("u", kCardTypeUnit), 5);
    struct Case {
        const char* name;
        std::shared_ptr<SocketedCard> content;
        SocketSlotContext context;
        SocketLook look;
        std::uint32_t background;
        IconId icon;
        // No value means no dot is drawn, which is so for empty and hidden slots.
        std::optional<std::uint32_t> dot;
        bool showToggle;
    };
    // The rows show which condition wins. An opponent's face-down trap is hidden, and its kind
    // doesn't show. A card that isn't a socket card gets notSocket. For traps, being switched off
    // or cooling down replaces the armed look. A trap switched off or cooling down keeps its
    // toggle, while the opponent's turn or the battle phase takes the toggle away without changing
    // the armed look.
    const Case cases[] = {
        {"empty", nullptr, own, SocketLook::empty, palette::atPercent(p900, 30), IconId::plus, std::nullopt, false},
        {"hidden", socketed(trap, false), opponent, SocketLook::hidden, palette::atPercent(palette::darkGrey, 60),
         IconId::helpFilled, std::nullopt, false},
        {"unit face down", socketed(unit, false), own, SocketLook::notSocket, palette::darkGrey, IconId::helpOutline,
         palette::grey, false},
        {"continuous face up", socketed(continuous, true), own, SocketLook::continuousActive,
         palette::atPercent(0xFF006064, 60), IconId::infinity, palette::cyan, false},
        {"continuous face down", socketed(continuous, false), own, SocketLook::continuousWaiting, palette::darkGrey,
         IconId::microchip, palette::grey, false},
        {"socket card without settings", socketed(bare, false), own, SocketLook::continuousWaiting,
         palette::darkGrey, IconId::microchip, palette::grey, false},
        {"trap switched off", socketed(trap, false, false), own, SocketLook::disabledTrap,
         palette::atPercent(0xFFB71C1C, 40), IconId::prohibited, palette::red, true},
        {"trap cooling down", socketed(trap, false, true, true), own, SocketLook::coolingDown,
         palette::atPercent(0xFF616161, 50), IconId::hourglass, 0xFFBDBDBD, true},
        {"armed trap", socketed(trap, false), own, SocketLook::armedTrap, palette::atPercent(0xFFFF6F00, 50),
         IconId::bolt, palette::amber, true},
        {"armed trap, opponent's turn", socketed(trap, false), SocketSlotContext{false, GamePhase::mainPhase, false, 5},
         SocketLook::armedTrap, palette::atPercent(0xFFFF6F00, 50), IconId::bolt, palette::amber, false},
        {"armed trap, battle phase", socketed(trap, false), SocketSlotContext{false, GamePhase::battlePhase, true, 5},
         SocketLook::armedTrap, palette::atPercent(0xFFFF6F00, 50), IconId::bolt, palette::amber, false},
        {"opponent's face-up trap", socketed(trap, true), opponent, SocketLook::armedTrap,
         palette::atPercent(0xFFFF6F00, 50), IconId::bolt, palette::amber, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is null in the "empty" row, so the function has to accept a null card.
        const auto state = detail::computeSocketState(c.content.get(), c.context, p900);
        EXPECT_EQ(state.look, c.look);
        EXPECT_EQ(state.backgroundColor, c.background);
        EXPECT_EQ(state.icon, c.icon);
        EXPECT_EQ(state.indicatorColor, c.dot);
        EXPECT_EQ(state.showToggle, c.showToggle);
        // A hidden slot hands out no card, just like an empty one, so whatever draws from the
        // state has no opponent's card to reveal.
        const bool showsCard = c.look != SocketLook::empty && c.look != SocketLook::hidden;
        EXPECT_EQ(state.card != nullptr, showsCard);
    }
}

TEST(SocketStateTest, CastableRule) {
    auto unit = playertest::withStats(playertest::makeCard("u", kCardTypeUnit, "neutral", 3), 5);
    auto spell = playertest::makeCard("s", kCardTypeSpell, "neutral", 3);
    auto item = playertest::makeCard("i", kCardTypeItem, "neutral", 3);
    auto trap = playertest::socketCard("t", true);
    // Free, so that the refusal below must come from the card type and not from its cost.
    trap->cost = 0;
    // Flow equals the cost of 3, so the castable rows also prove that an exact amount is enough.
    // The row with 2 shows that one less is not.
    const SocketSlotContext own{false, GamePhase::mainPhase, true, 3};
    struct Case {
        const char* name;
        const CardModel* card;
        bool faceUp;
        SocketSlotContext context;
        bool castable;
    };
    // The refused rows from "face up" to "too little flow" differ from the castable unit in a
    // single condition, so a failure points at the rule that broke.
    const Case cases[] = {
        {"unit", unit.get(), false, own, true},
        {"spell", spell.get(), false, own, true},
        {"item", item.get(), false, own, true},
        {"socket card", trap.get(), false, own, false},
        {"face up", unit.get(), true, own, false},
        {"opponent's", unit.get(), false, SocketSlotContext{true, GamePhase::mainPhase, true, 3}, false},
        {"battle phase", unit.get(), false, SocketSlotContext{false, GamePhase::battlePhase, true, 3}, false},
        {"not my turn", unit.get(), false, SocketSlotContext{false, GamePhase::mainPhase, false, 3}, false},
        {"too little flow", unit.get(), false, SocketSlotContext{false, GamePhase::mainPhase, true, 2}, false},
        {"no card", nullptr, false, own, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::checkCastable(c.card, c.faceUp, c.context), c.castable);
    }
}

TEST(SocketStateTest, BorderRules) {
    const std::uint32_t p700 = kRedSide.shade700;
    // After the side's colour come three flags, castable, tappable and empty, and then the colour
    // of the dot, if there is one.
    const auto tappableEmpty = detail::computeBorder(p700, false, true, true, std::nullopt);
    EXPECT_EQ(tappableEmpty.color, 0xFF26C6DAu);
    EXPECT_EQ(tappableEmpty.width, 1.5);
    ASSERT_TRUE(tappableEmpty.glow);
    EXPECT_EQ(tappableEmpty.glow->color, palette::atPercent(palette::cyan, 20));

    // Green wins over the grey dot: a castable card's border doesn't take the dot's colour.
    const auto castable = detail::computeBorder(p700, true, false, false, palette::grey);
    EXPECT_EQ(castable.color, 0xFF66BB6Au);
    ASSERT_TRUE(castable.glow);
    EXPECT_EQ(castable.glow->color, palette::atPercent(palette::green, 30));

    // An empty slot that can't be tapped keeps the side's colour at full strength, without a glow.
    const auto plainEmpty = detail::computeBorder(p700, false, false, true, std::nullopt);
    EXPECT_EQ(plainEmpty.color, p700);
    EXPECT_EQ(plainEmpty.width, 1);
    EXPECT_FALSE(plainEmpty.glow);
    // A filled slot takes the dot's colour at 70 percent, or the side's colour at 70 percent when
    // there is no dot.
    EXPECT_EQ(detail::computeBorder(p700, false, false, false, palette::amber).color,
              palette::atPercent(palette::amber, 70));
    EXPECT_EQ(detail::computeBorder(p700, false, false, false, std::nullopt).color, palette::atPercent(p700, 70));
}

// A zone over a player state with recorded callbacks, shown at a size.
struct SocketZoneHarness {
    std::shared_ptr<PlayerState> player = playertest::makePlayer("Ann");
    // The callbacks write here through the captured harness. Members are destroyed in reverse
    // order, so the window and its zone go first and these lists outlive the callbacks. The
    // harness must stay at one address for the same reason.
    std::vector<std::string> calls;
    std::vector<QRect> rects;
    QWidget window;
    // Owned by the window as its child, and null until show() has run, so slot() can't be called
    // earlier.
    SocketZones* zone = nullptr;

    SocketZonesInputs inputs(bool isOpponent, bool isMyTurn = true, GamePhase phase = GamePhase::mainPhase) {
        SocketZonesInputs in;
        in.playerState = player;
        in.isOpponent = isOpponent;
        in.isTopPosition = isOpponent;
        in.currentPhase = phase;
        in.isMyTurn = isMyTurn;
        in.onSocketedCardTap = [this](const CardPtr& card, const std::string& owner) {
            calls.push_back("view " + card->id + " of " + owner);
        };
        // For the opponent's side just the view callback is set. A click there can record a view
        // or nothing.
        if (!isOpponent) {
            in.onSlotTap = [this](std::int64_t slot) { calls.push_back("slot " + std::to_string(slot)); };
            in.onToggleEnabled = [this](std::int64_t slot) { calls.push_back("toggle " + std::to_string(slot)); };
            in.onSelectForCast = [this](std::int64_t slot) { calls.push_back("cast " + std::to_string(slot)); };
            in.onSelectedElementPositionChanged = [this](QRectF rect) { rects.push_back(rect.toRect()); };
            // Reported rectangles are measured from the window's corner, not from the zone's.
            in.rectOrigin = &window;
        }
        return in;
    }
    // Call it once per harness, as a second call would add another zone to the same window. The
    // zone sits 10 px in from the window's edges, so coordinates mixed up between zone and window
    // show as a difference of 10. Events are processed so that the window is laid out before the
    // first click.
    void show(SocketZonesInputs in, QSize size = QSize(300, 100)) {
        window.resize(size.width() + 20, size.height() + 20);
        zone = new SocketZones(std::move(in), &window);
        zone->setGeometry(QRect(QPoint(10, 10), size));
        window.show();
        QApplication::processEvents();
    }
    SocketSlot* slot(int index) const {
        return zone->findChild<SocketSlot*>(QStringLiteral("socketZoneSlot_%1").arg(index));
    }
    // The point lies near the top left corner, inside the slot's box and clear of the line that a
    // slot with a toggle has below it.
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
};

TEST(SocketZonesTest, ClicksGoToTheirCallbacks) {
    SocketZoneHarness h;
    auto unit = playertest::withStats(playertest::makeCard("knight", kCardTypeUnit, "neutral", 2), 5);
    auto poor = playertest::withStats(playertest::makeCard("giant", kCardTypeUnit, "neutral", 9), 5);
    // 3 flow pays for the knight at 2 but not for the giant at 9, which makes one card castable
    // and the other merely viewable.
    h.player->flow = 3;
    playertest::setSocket(*h.player, 0, unit);
    playertest::setSocket(*h.player, 1, poor);
    h.show(h.inputs(false));
    EXPECT_EQ(h.zone->objectName(), QStringLiteral("socketZones_p1"));

    h.click(h.slot(2));  // empty
    h.click(h.slot(0));  // castable
    h.click(h.slot(1));  // too costly: shown instead
    EXPECT_EQ(h.calls, (std::vector<std::string>{"slot 2", "cast 0", "view giant of Ann"}));
    EXPECT_TRUE(h.slot(0)->isCastable());
    EXPECT_EQ(h.slot(0)->border().color, 0xFF66BB6Au);

    // The cast tap reports the slot's rectangle, in the origin's coordinates,
    // once the event loop has run.
    EXPECT_TRUE(h.rects.empty());
    QApplication::processEvents();
    // Three slots were clicked but a single rectangle arrives, so the empty slot and the viewed
    // card report none. The assertion also guards the index below.
    ASSERT_EQ(h.rects.size(), 1u);
    const QRect box = h.slot(0)->boxRect();
    EXPECT_EQ(h.rects[0], QRect(h.slot(0)->mapTo(&h.window, QPoint(0, 0)), box.size()));
}

TEST(SocketZonesTest, OpponentsHiddenCardsAndAbsentCallbacksDoNothing) {
    SocketZoneHarness h;
    // The player is replaced before inputs() runs, because inputs() hands the current pointer to
    // the zone.
    h.player = playertest::makePlayer("Vex", Player::player2);
    playertest::setSocket(*h.player, 0, playertest::socketCard("trap", true));
    playertest::setSocket(*h.player, 1, playertest::socketCard("cont", false), true);
    h.show(h.inputs(true, false));
    EXPECT_EQ(h.zone->objectName(), QStringLiteral("socketZones_p2"));
    h.click(h.slot(0));  // face down: hidden
    h.click(h.slot(2));  // empty: no action for the opponent's slot
    h.click(h.slot(1));  // face up: shown
    EXPECT_EQ(h.calls, (std::vector<std::string>{"view cont of Vex"}));
    EXPECT_EQ(h.slot(0)->state().look, SocketLook::hidden);
    // The opponent's empty slot isn't tappable, so it has the plain side colour and not the cyan
    // one.
    EXPECT_EQ(h.slot(2)->border().color, kRedSide.shade700);

    // Without callbacks every tap does nothing.
    SocketZoneHarness bare;
    playertest::setSocket(*bare.player, 0, playertest::withStats(playertest::makeCard("u", kCardTypeUnit, "", 0), 5));
    SocketZonesInputs in;
    // Just the state and the turn are set. Slot 0 is filled and slot 1 empty, so both kinds of tap
    // are tried without a callback to receive them.
    in.playerState = bare.player;
    in.isMyTurn = true;
    bare.show(in);
    bare.click(bare.slot(0));
    bare.click(bare.slot(1));
    EXPECT_TRUE(bare.calls.empty());
}

TEST(SocketZonesTest, PowerToggleAppearsForOwnFaceDownTrapsInOwnMainPhase) {
    struct Case {
        const char* name;
        bool isOpponent;
        bool isMyTurn;
        GamePhase phase;
        bool faceUp;
        bool toggle;
    };
    const Case cases[] = {
        {"own main phase", false, true, GamePhase::mainPhase, false, true},
        {"opponent's turn", false, false, GamePhase::mainPhase, false, false},
        {"battle phase", false, true, GamePhase::battlePhase, false, false},
        {"opponent's card", true, true, GamePhase::mainPhase, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketZoneHarness h;
        // The state is player 1's in the "opponent's card" row too. What hides the toggle there is
        // the isOpponent input, not the owner of the card.
        playertest::setSocket(*h.player, 3, playertest::socketCard("trap", true), c.faceUp);
        h.show(h.inputs(c.isOpponent, c.isMyTurn, c.phase));
        QWidget* toggle = h.zone->findChild<QWidget*>(QStringLiteral("socketToggle_3"));
        // The toggle exists in each of these cases and is just hidden where it doesn't apply, so
        // visibility is tested and not presence. isVisible() also needs the window to be shown,
        // which show() does.
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isVisible(), c.toggle);
        if (c.toggle) {
            h.click(toggle);
            EXPECT_EQ(h.calls, (std::vector<std::string>{"toggle 3"}));
        }
    }
}

TEST(SocketZonesTest, SmallSlotKeepsAnEmptyLineInPlaceOfTheToggle) {
    SocketZoneHarness h;
    playertest::setSocket(*h.player, 0, playertest::socketCard("trap", true));
    h.show(h.inputs(false), QSize(150, 100));  // slots of (150 - 12) / 5 = 27.6 px
    SocketSlot* slot = h.slot(0);
    EXPECT_TRUE(slot->isSmall());
    EXPECT_FALSE(slot->toggle()->isVisible());
    // The slot holding the trap is 18 px taller than its box although no toggle shows. The empty
    // slot next to it has no such line, so its height equals the box.
    EXPECT_EQ(slot->height(), slot->boxRect().height() + 18);
    EXPECT_EQ(h.slot(1)->height(), h.slot(1)->boxRect().height());
}

TEST(SocketZonesTest, FaceAndNameStripByWidth) {
    struct Case {
        int zoneWidth;
        int slotWidth;
        bool face;
        bool strip;
    };
    // With a gap of 3 the slots are (226 - 16) / 5 = 42 and (206 - 16) / 5 = 38 px wide, while 300
    // gives 56.8, held to 56. The face shows at 42 but not at 38, and the name strip needs more
    // than 42.
    const Case cases[] = {{226, 42, true, false}, {206, 38, false, false}, {300, 56, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneWidth);
        SocketZoneHarness h;
        playertest::setSocket(*h.player, 0, playertest::socketCard("cont", false), true);
        h.show(h.inputs(false), QSize(c.zoneWidth, 100));
        EXPECT_EQ(h.slot(0)->boxRect().width(), c.slotWidth);
        EXPECT_EQ(h.slot(0)->showsFace(), c.face);
        EXPECT_EQ(h.slot(0)->showsNameStrip(), c.strip);
    }
}

TEST(SocketZonesTest, OwnFaceDownArtIsDimmerThanFaceUpArt) {
    playertest::PortraitBundle bundle;
    // The bundle and the cache are declared before the harness, so they are destroyed after the
    // zone that holds a pointer to the cache.
    ArtImageCache art(bundle.bundle());
    auto withPicture = [](std::shared_ptr<CardModel> card) {
        card->art = CardArt{};
        // The "assets/" prefix is where the bundle mounts its temporary folder, so this finds
        // portraits/green.png there.
        card->art->imagePath = "assets/portraits/green.png";
        return card;
    };
    SocketZoneHarness h;
    playertest::setSocket(*h.player, 0, withPicture(playertest::socketCard("down", false)), false);
    playertest::setSocket(*h.player, 1, withPicture(playertest::socketCard("up", false)), true);
    h.show(h.inputs(false, false));
    // The zone is already on screen without pictures when it gets the cache. The grabs below paint
    // the slots again with it.
    h.zone->setArtCache(&art);
    EXPECT_TRUE(h.slot(0)->isDimmed());
    EXPECT_FALSE(h.slot(1)->isDimmed());
    const QImage dimmed = h.slot(0)->grab().toImage();
    const QImage shown = h.slot(1)->grab().toImage();
    // Beside the slot's icon, away from the dot, the number and the strip.
    const QPoint at(8, 14);
    // The picture is one flat green, so the exact spot inside it doesn't matter. The margin of 30
    // out of 255 keeps a slight rounding difference from passing as dimming.
    EXPECT_GT(shown.pixelColor(at).green(), dimmed.pixelColor(at).green() + 30);
}

}  // namespace
}  // namespace veyra
