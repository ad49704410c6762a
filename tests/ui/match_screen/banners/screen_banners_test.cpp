/*
 * Builds a real match body on the fixture and checks the bars, boxes and overlays that stand over
 * its board. A typical test sets match or selection state, lets the queued events run, fetches the
 * widget of one body layer, then reads its look, its geometry, a pixel of the grabbed body or the
 * widget a tap would reach. State written straight into the match is followed by a notify,
 * selection calls by the event pass alone. Other tests call the layout and look functions directly
 * with plain numbers. The animation speed is global to the process, so the test that changes it
 * puts it back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>
#include <memory>

#include "controller/match_selection.h"
#include "match/setup_executor.h"
#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "services/animation_config.h"
#include "ui/match_screen/announcements/card_activation_announcement.h"
#include "ui/match_screen/banners/battle_phase_banner.h"
#include "ui/match_screen/banners/centered_phase_banner.h"
#include "ui/match_screen/banners/mulligan_banner.h"
#include "ui/match_screen/banners/targeting_banner.h"
#include "ui/match_screen/banners/veyra_shift_overlay.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

using namespace std::chrono_literals;

// A body over the fixture's match after its intro, at a window size.
struct BannerRig {
    // The order matters: the intro is completed and its events run before the body is built, and
    // the body gets its size before it is shown, so its first layout is already the one under
    // test. The flag in the default configuration puts the human on player 1.
    explicit BannerRig(QSize size = QSize(1280, 720),
                       GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true))
        : f(std::move(config)) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(size);
        body->show();
        ScreenFixture::processEvents();
    }

    // For state a test has written directly into the match: tells the listeners, then runs the
    // queued events so that the layers are up to date when this returns.
    void notify() {
        f.notify();
        ScreenFixture::processEvents();
    }
    // Gives null both when the layer has no widget and when its widget is of another type, which
    // is why the tests assert the result before they use it.
    template <class T>
    T* layer(BodyLayer which) {
        return qobject_cast<T*>(body->layerWidget(which));
    }
    QImage picture() { return body->grab().toImage(); }

    // Declared before the body, which is built from this fixture's controller and settings.
    // Members are destroyed in reverse order, so the body goes first.
    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

// ---- the targeting bars ----

TEST(ScreenBannersTest, TheSpellBarTurnsCompactBelow600Pixels) {
    struct Case {
        int width;
        const char* label;
        bool badge;
        const char* button;
    };
    // The two widths sit on either side of the limit: 600 itself still gets the full bar, and 599
    // is the first to drop the badge and shorten the label and button.
    const Case cases[] = {{599, "Smite", false, "X"}, {600, "TARGETING: Smite", true, "CANCEL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        BannerRig rig(QSize(c.width, 700));
        rig.f.setPhase(GamePhase::mainPhase);
        auto enemy = rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(3, 3));
        // One target in the list, which the full bar reports as "1 valid".
        rig.f.selection().startSpellTargeting(rig.f.card(fixturecards::kSmite), {enemy});
        ScreenFixture::processEvents();
        auto* bar = rig.layer<TargetingBanner>(BodyLayer::spellTargetingBanner);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->objectName(), "spellTargetingBanner");
        EXPECT_EQ(bar->look().label, QString(c.label));
        EXPECT_EQ(bar->look().badge.has_value(), c.badge);
        // The badge is optional and absent on the compact bar, so it is read only where the case
        // expects one.
        if (c.badge) { EXPECT_EQ(*bar->look().badge, "1 valid"); }
        EXPECT_EQ(bar->cancelButton()->text(), QString(c.button));
        // Just below the board, over the top band of the hand strip, as wide as the board.
        const QRect board = rig.body->layout().board;
        EXPECT_EQ(bar->geometry(),
                  QRect(board.left(), rig.body->layout().handArea.top(), board.width(), bar->look().height));
    }
}

TEST(ScreenBannersTest, CancelEndsTheSpellAimAndTheBarLeaves) {
    BannerRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    // The target list is empty, and the bar must stand all the same, or a person could not call
    // off an aim that has nothing to hit.
    rig.f.selection().startSpellTargeting(rig.f.card(fixturecards::kSmite), {});
    ScreenFixture::processEvents();
    QWidget* bar = rig.body->layerWidget(BodyLayer::spellTargetingBanner);
    ASSERT_NE(bar, nullptr);
    // The board beside and below the bar still takes taps.
    EXPECT_NE(rig.body->childAt(rig.body->layout().board.center()), bar);
    ScreenFixture::click(ScreenFixture::findByText(bar, "CANCEL"));
    ScreenFixture::processEvents();
    // Both ends are checked: the selection has dropped the card, and the body has taken the layer
    // away.
    EXPECT_EQ(rig.f.selection().spellTargetingCard, nullptr);
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::spellTargetingBanner));
}

TEST(ScreenBannersTest, TheAbilityBarCountsUnitsOrFreeCellsAsTheAbilityAims) {
    BannerRig rig;
    rig.f.setPhase(GamePhase::battlePhase);
    auto caster = rig.f.placeUnit(fixturecards::kTriBlade, Player::player1, Position(9, 4));
    auto first = rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(8, 4));
    auto second = rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(8, 5));
    // Aiming at units: the badge counts the two units passed here, and the label takes the name
    // from the caster's card.
    rig.f.selection().startBattleAbilityUnitTargeting(caster, {first, second});
    ScreenFixture::processEvents();
    auto* bar = rig.layer<TargetingBanner>(BodyLayer::battleAbilityTargetingBanner);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), "battleAbilityTargetingBanner");
    EXPECT_EQ(bar->look().label, "BATTLE ABILITY: Tri-Blade");
    EXPECT_EQ(bar->look().icon, IconId::sparkles);
    EXPECT_EQ(*bar->look().badge, "2 valid");

    // The second aim starts without cancelling the first and replaces it. This one aims at cells,
    // so the badge now counts the three positions.
    rig.f.selection().startBattleAbilityTargeting(caster, {Position(10, 4), Position(10, 5), Position(9, 5)});
    ScreenFixture::processEvents();
    // The layer is fetched again instead of going through the earlier pointer, so the check does
    // not rely on the same widget having been kept.
    EXPECT_EQ(*rig.layer<TargetingBanner>(BodyLayer::battleAbilityTargetingBanner)->look().badge, "3 valid");
    ScreenFixture::click(ScreenFixture::findByText(rig.body.get(), "CANCEL"));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.f.selection().battleAbilityUnit, nullptr);
}

// The count on the bar is the number of squares the board lights, whatever
// the rules' list holds: a unit the person cannot see is neither lit nor
// counted by an ability, while a spell lights its target under the fog.
TEST(ScreenBannersTest, TheBarCountsTheSquaresTheBoardLights) {
    struct Case {
        const char* name;
        bool spell;
        const char* badge;
    };
    for (const Case& c : {Case{"an ability aims at units", false, "1 valid"}, Case{"a spell aims", true, "3 valid"}}) {
        SCOPED_TRACE(c.name);
        BannerRig rig;
        rig.f.setPhase(c.spell ? GamePhase::mainPhase : GamePhase::battlePhase);
        auto caster = rig.f.placeUnit(fixturecards::kTriBlade, Player::player1, Position(9, 4));
        // Three targets go into the list, but player 1 is given sight of only one of them, at row
        // 8, column 4. The ability's count therefore drops to 1 while the spell's stays at 3.
        std::vector<UnitPtr> targets = {rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(8, 4)),
                                        rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(3, 3)),
                                        rig.f.placeUnit(fixturecards::kSwordsman, Player::player2, Position(4, 12))};
        rig.f.setVisibleCells(Player::player1, {Position(9, 4), Position(8, 4)});
        if (c.spell) rig.f.selection().startSpellTargeting(rig.f.card(fixturecards::kSmite), targets);
        else rig.f.selection().startBattleAbilityUnitTargeting(caster, targets);
        ScreenFixture::processEvents();
        auto* bar = rig.layer<TargetingBanner>(c.spell ? BodyLayer::spellTargetingBanner
                                                       : BodyLayer::battleAbilityTargetingBanner);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(*bar->look().badge, c.badge);
        // Squares aimed at by an ability carry the same highlight as a spell's, so one count over
        // the 15 x 15 board serves both cases.
        int lit = 0;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                if (rig.body->board()->cellAtPosition(Position(row, col)).highlight == CellHighlight::spellTarget) ++lit;
        // Ties the bar to the board itself and not just to the expected text: if the two counted
        // by different rules, this would fail even with the badge right.
        EXPECT_EQ(QString::number(lit) + " valid", *bar->look().badge);
    }
}

// ---- the centred instruction boxes ----

TEST(ScreenBannersTest, TheSetupBoxNamesTheStepAndLetsTapsThroughToTheBoard) {
    BannerRig rig;
    rig.f.setPhase(GamePhase::setup);
    // Writing the step straight into the executor tells nobody, hence the notify that follows.
    rig.f.c().gameManagerForTesting().setupExecutor()->subPhase = SetupSubPhase::placeChampion;
    rig.notify();
    auto* banner = rig.layer<CenteredPhaseBanner>(BodyLayer::setupBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->objectName(), "setupBanner");
    EXPECT_EQ(banner->look().title, "Place Your CHAMPION");
    EXPECT_EQ(banner->look().subtitle, "Click a tile in your base (any hero unit)");
    EXPECT_EQ(banner->look().icon, IconId::star);
    // The box's own colours, under its centre's icon.
    const QRectF box = banner->boxRect();
    // A quarter of the way across and 6 px down keeps the point inside the box but clear of the
    // icon in its middle.
    const QColor top = rig.picture().pixelColor((box.topLeft() + QPointF(box.width() / 4, 6)).toPoint());
    EXPECT_NEAR(top.red(), 0x00, 24);
    EXPECT_NEAR(top.green(), 0x97, 24);
    EXPECT_NEAR(top.blue(), 0xA7, 24);
    // A tap in the middle of the box reaches the board beneath.
    QWidget* hit = rig.body->childAt(box.center().toPoint());
    ASSERT_NE(hit, nullptr);
    // childAt returns the deepest widget at the point, which may be the board or something inside
    // it, so both are accepted.
    EXPECT_TRUE(hit == rig.body->board() || rig.body->board()->isAncestorOf(hit));

    rig.f.c().gameManagerForTesting().setupExecutor()->subPhase = SetupSubPhase::placeCastle;
    rig.notify();
    // Read through the pointer taken at the first step: the layer has to keep its widget and give
    // it a new look, not build another one.
    EXPECT_EQ(banner->look().title, "Place Your CASTLE");
    EXPECT_EQ(banner->look().subtitle, "Click a tile in your back row");
    EXPECT_EQ(banner->look().icon, IconId::castle);
}

TEST(ScreenBannersTest, ThePlacementBoxNamesTheCardWaitingForItsCell) {
    BannerRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    // The placement is queued directly, without playing a card. The box takes its title from the
    // waiting card's name.
    rig.f.c().pendingPlacementsForTesting().push_back({rig.f.card(fixturecards::kSwordsman), Player::player1});
    rig.notify();
    auto* banner = rig.layer<CenteredPhaseBanner>(BodyLayer::pendingPlacementBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->objectName(), "pendingPlacementBanner");
    EXPECT_EQ(banner->look().title, "Place Swordsman");
    EXPECT_EQ(banner->look().subtitle, "Click a tile in your deployment zone");
    EXPECT_EQ(banner->look().family.shade700, 0xFF388E3C);
    EXPECT_EQ(banner->look().family.shade300, 0xFF81C784);
    // An empty queue is what removes the box: once the change is announced, the layer must be
    // gone.
    rig.f.c().pendingPlacementsForTesting().clear();
    rig.notify();
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::pendingPlacementBanner));
}

TEST(ScreenBannersTest, TheBoxShrinksWithTheWindowDownToItsFloor) {
    struct Case {
        QSize window;
        double width, icon, title, subtitle;
    };
    // Sizes are multiplied by k and then held at their own floors. At 0.75 the width is 260 x 0.75
    // = 195. At 0.5 it would be 130 and is raised to 140, the title goes from 10 to 11 and the
    // subtitle from 7 to 8, while the icon's 18 is simply 36 x 0.5.
    const Case cases[] = {
        {{1920, 1080}, 260, 36, 20, 14},
        {{600, 900}, 195, 27, 15, 10.5},  // k = 0.75 from the width
        {{300, 300}, 140, 18, 11, 8},     // k held at 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        const CenteredPhaseBannerSizes sizes = centeredPhaseBannerSizes(bannerScale(c.window).k);
        EXPECT_DOUBLE_EQ(sizes.width, c.width);
        EXPECT_DOUBLE_EQ(sizes.iconSize, c.icon);
        EXPECT_DOUBLE_EQ(sizes.titleSize, c.title);
        EXPECT_DOUBLE_EQ(sizes.subtitleSize, c.subtitle);
    }
}

// ---- the battle phase banner ----

TEST(ScreenBannersTest, TheBattleBannerKeepsAwayFromItsUnitInItsOwnersColour) {
    struct Case {
        const char* name;
        Player owner;
        Position cell;
        bool top;   // else at the board's bottom
        bool left;  // else at the board's right
        std::uint32_t background;
    };
    // The banner takes the corner opposite the unit. Rows up to 7 send it to the bottom and rows
    // from 8 to the top; columns up to 7 send it right and columns from 8 left. The last two cases
    // pin the change between 7 and 8 on both axes. The fill is blue for player 1 and red for
    // player 2.
    const Case cases[] = {
        {"player 2 at row 5, column 10", Player::player2, Position(5, 10), false, true, 0xFFC62828},
        {"player 1 at row 12, column 2", Player::player1, Position(12, 2), true, false, 0xFF1565C0},
        {"player 1 at row 7, column 7", Player::player1, Position(7, 7), false, false, 0xFF1565C0},
        {"player 2 at row 8, column 8", Player::player2, Position(8, 8), true, true, 0xFFC62828},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerRig rig;
        rig.f.setPhase(GamePhase::battlePhase);
        // The acting unit alone on the board: the fixture's walls by the
        // person's castle would rightly send the banner off its corner.
        std::vector<UnitPtr> walls;
        // The units are gathered first and removed in a second loop, because removing one while
        // walking the game's own collection would upset the walk.
        for (const auto& [cell, standing] : rig.f.game().units) walls.push_back(standing);
        for (const UnitPtr& wall : walls) rig.f.game().removeUnit(wall);
        rig.f.setTile(c.cell, TileType::grass);
        auto unit = rig.f.placeUnit(fixturecards::kSwordsman, c.owner, c.cell);
        rig.f.setCurrentBattleUnit(unit);
        rig.notify();
        auto* banner = rig.layer<BattlePhaseBanner>(BodyLayer::battlePhaseBanner);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->objectName(), "battlePhaseBanner");
        EXPECT_EQ(banner->look().unitName, "Swordsman");
        EXPECT_EQ(banner->look().ownerName, QString::fromStdString(rig.f.game().playerState(c.owner).name));
        // The manager's index counts from 0 and the header from 1, so the first battle reads as 1.
        EXPECT_EQ(banner->look().header,
                  QStringLiteral("BATTLE PHASE (%1/%2)")
                      .arg(rig.f.c().gameManagerForTesting().currentBattleIndex() + 1)
                      .arg(rig.f.c().gameManagerForTesting().battleOrder().size()));
        // A card with no speed counts as 0 here, matching what the chip shows.
        EXPECT_EQ(banner->look().speedChip,
                  QStringLiteral("SPD %1").arg(rig.f.card(fixturecards::kSwordsman)->stats->speed.value_or(0)));
        EXPECT_EQ(banner->look().background, c.background);

        // On the board, 8 px inside its frame at the corner away from the unit.
        const QRect at = banner->geometry();
        const QRect board = rig.body->layout().board;
        EXPECT_TRUE(board.contains(at));
        // Qt's bottom() and right() name the last pixel inside a rectangle. Both rectangles use
        // the same convention, so the 8 px gap is exact: on a board of 400 the last pixel is 399,
        // and the banner's is 391.
        if (c.top) EXPECT_EQ(at.top(), board.top() + 8);
        else EXPECT_EQ(at.bottom(), board.bottom() - 8);
        if (c.left) EXPECT_EQ(at.left(), board.left() + 8);
        else EXPECT_EQ(at.right(), board.right() - 8);
        // Its fill, just inside the left edge.
        const int y = at.center().y();
        // Four pixels in from the edge at mid-height, where the fill is not covered by text.
        const QColor fill = rig.picture().pixelColor(at.left() + 4, y);
        // Red and blue are enough to tell the sides apart: the red fill has 0xC6 and 0x28, the
        // blue one 0x15 and 0xC0, far further apart than the tolerance of 30.
        EXPECT_NEAR(fill.red(), qRed(c.background), 30);
        EXPECT_NEAR(fill.blue(), qBlue(c.background), 30);
    }
}

// A wide banner in a board's corner covers half a back row, where the
// castles stand: it steps aside, off both castles and off the acting unit,
// at the window sizes people play at.
TEST(ScreenBannersTest, TheBattleBannerStandsOffBothCastlesAndTheActingUnit) {
    struct Case {
        const char* name;
        Player owner;
        Position acting;
        Position castle1;
        Position castle2;
    };
    const Case cases[] = {
        {"the enemy acts in the middle", Player::player2, Position(7, 7), Position(14, 7), Position(0, 7)},
        {"the person acts in the middle", Player::player1, Position(8, 7), Position(14, 7), Position(0, 7)},
        {"the enemy acts near the person's castle", Player::player2, Position(13, 6), Position(14, 7), Position(0, 8)},
        {"castles in the corners", Player::player2, Position(6, 2), Position(14, 13), Position(0, 1)},
    };
    const QSize sizes[] = {QSize(1280, 720), QSize(1280, 800), QSize(1920, 1080)};
    for (const Case& c : cases) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x%3").arg(c.name).arg(size.width()).arg(size.height()).toStdString());
            BannerRig rig(size);
            rig.f.setPhase(GamePhase::battlePhase);
            // The three cells get the same ground, so the cases do not depend on what terrain the
            // map has there. The fixture's other units stay on the board.
            for (const Position& cell : {c.acting, c.castle1, c.castle2}) rig.f.setTile(cell, TileType::grass);
            rig.f.placeUnit(fixturecards::kCastle, Player::player1, c.castle1);
            rig.f.placeUnit(fixturecards::kCastle, Player::player2, c.castle2);
            auto unit = rig.f.placeUnit(fixturecards::kSwordsman, c.owner, c.acting);
            // Player 1 is given sight of the whole board. Otherwise the enemy's castle or acting
            // unit could be hidden, and the assertion below that the board shows each of them
            // would fail.
            std::vector<Position> everywhere;
            for (int row = 0; row < kBoardCells; ++row)
                for (int col = 0; col < kBoardCells; ++col) everywhere.emplace_back(row, col);
            rig.f.setVisibleCells(Player::player1, everywhere);
            rig.f.setCurrentBattleUnit(unit);
            rig.notify();
            auto* banner = rig.layer<BattlePhaseBanner>(BodyLayer::battlePhaseBanner);
            ASSERT_NE(banner, nullptr);
            const QRect at = banner->geometry();
            EXPECT_TRUE(rig.body->layout().board.contains(at));
            GameBoardWidget* board = rig.body->board();
            // Cell rectangles are in the board's coordinates and the banner's geometry in the
            // body's, so the cells are shifted by the board's origin before the two are compared.
            const QPoint origin = board->mapTo(rig.body.get(), QPoint(0, 0));
            for (const Position& cell : {c.acting, c.castle1, c.castle2}) {
                SCOPED_TRACE(cell.toString());
                ASSERT_NE(board->cellAtPosition(cell).unit, nullptr);
                // Cell edges can fall between pixels. toAlignedRect rounds outwards, so a banner
                // touching even part of a pixel of the cell counts as covering it.
                EXPECT_FALSE(at.intersects(board->cellRect(cell).translated(origin).toAlignedRect()));
            }
        }
    }
}

// The steps aside on a 400 px board for a 300 x 40 banner, whose corner for
// a unit at row 7 is (92, 352) and for one at row 8 is (92, 8).
TEST(ScreenBannersTest, TheBattleBannerTriesTheOtherSideThenStepsTowardsTheMiddle) {
    struct Case {
        const char* name;
        Position unit;
        QRect bar;
        std::vector<QRect> cells;
        QRect expected;
    };
    const QRect board(0, 0, 400, 400);
    // A step goes just past the cell in the way. Up from the bottom, a cell starting at y = 360
    // puts a 40 px banner at 320. Down from the top, the bar ends at 44, so the banner starts at
    // 44 + 8 = 52; the cell from 60 to 70 blocks it on both sides, which moves it to 70. When a
    // cell fills the board, the banner returns to its first corner.
    const Case cases[] = {
        {"a cell under its corner only: the other side", Position(7, 7), {}, {QRect(380, 360, 10, 10)},
         QRect(8, 352, 300, 40)},
        {"a cell under both sides: a step up past it", Position(7, 7), {}, {QRect(200, 360, 10, 10)},
         QRect(92, 320, 300, 40)},
        {"below the bar and past a cell under both sides", Position(8, 7), QRect(0, 0, 400, 44),
         {QRect(300, 60, 10, 10)}, QRect(92, 70, 300, 40)},
        {"no clear place: its corner", Position(7, 7), {}, {QRect(0, 0, 400, 400)}, QRect(92, 352, 300, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(battlePhaseBannerRect(board, QSize(300, 40), c.unit, c.bar, c.cells), c.expected);
    }
}

// The banner keeps its texts' widths per look: each new look lays it out
// and draws it as a banner made with that look.
TEST(ScreenBannersTest, TheBattleBannerFollowsEachNewLookAsAFreshBannerShowsIt) {
    struct Case {
        const char* name;
        BattlePhaseBannerLook look;
    };
    // The first two numbers are the battle's index, counted from 0, and the number of battles.
    // Each case below changes one thing from this look, apart from the later battle, which changes
    // both numbers.
    const BattlePhaseBannerLook first = battlePhaseBannerLook(0, 3, "Swordsman", "Ada", 4, Player::player1);
    const Case cases[] = {
        {"a longer unit name", battlePhaseBannerLook(0, 3, "Swordsman of the Long Watch", "Ada", 4, Player::player1)},
        {"a longer owner name", battlePhaseBannerLook(0, 3, "Swordsman", "Adalbert Wren", 4, Player::player1)},
        {"a wider speed", battlePhaseBannerLook(0, 3, "Swordsman", "Ada", 12, Player::player1)},
        {"a later battle", battlePhaseBannerLook(11, 12, "Swordsman", "Ada", 4, Player::player1)},
        {"the other side", battlePhaseBannerLook(0, 3, "Swordsman", "Ada", 4, Player::player2)},
    };
    // Draws a banner that was never shown into an image. The image is cleared first because a new
    // QImage holds undefined pixels, which would make comparisons meaningless.
    auto picture = [](BattlePhaseBanner& banner) {
        QImage image(banner.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        banner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattlePhaseBanner banner;
        banner.setLook(first);
        banner.resize(banner.sizeHint());
        // Drawing once with the first look makes the banner measure its texts, so widths wrongly
        // kept from that look would show up after the change.
        const QImage before = picture(banner);
        banner.setLook(c.look);
        BattlePhaseBanner fresh;
        fresh.setLook(c.look);
        EXPECT_EQ(banner.sizeHint(), fresh.sizeHint());
        // Both are given the same size, so that a difference between the pictures can come only
        // from what is drawn.
        banner.resize(fresh.sizeHint());
        fresh.resize(fresh.sizeHint());
        const QImage after = picture(banner);
        // Makes sure the case changes something visible; without it, a banner that ignored its new
        // look might go unnoticed in a case where the looks draw alike.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, picture(fresh));
    }
}

TEST(ScreenBannersTest, ACardWithoutSpeedShowsZero) {
    // No speed at all reads as 0 instead of leaving the chip blank.
    EXPECT_EQ(battlePhaseBannerLook(0, 3, "A", "B", std::nullopt, Player::player1).speedChip, "SPD 0");
    // Index 2 of 3 is the last battle, so the header reads 3/3.
    EXPECT_EQ(battlePhaseBannerLook(2, 3, "A", "B", 7, Player::player2).header, "BATTLE PHASE (3/3)");
}

// ---- the mulligan box ----

TEST(ScreenBannersTest, TheMulliganButtonsFollowTheHumanSidesMulliganAndFlow) {
    struct Case {
        const char* name;
        bool humanIsPlayer1;
        bool used;
        std::int64_t flow;
        bool shown;
        bool acts;
    };
    // A used mulligan removes the button altogether, while a lack of flow leaves it standing but
    // grey and without effect. In the last case a flow of 1 is just enough.
    const Case cases[] = {
        {"with flow", true, false, 2, true, true},
        {"without flow: grey and idle", true, false, 0, true, false},
        {"used", true, true, 2, false, false},
        {"the human on player 2", false, false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerRig rig(QSize(1280, 720), GameModeConfig::debugGameplay(nullptr, c.humanIsPlayer1));
        const Player human = c.humanIsPlayer1 ? Player::player1 : Player::player2;
        const Player other = c.humanIsPlayer1 ? Player::player2 : Player::player1;
        rig.f.setPhase(GamePhase::mulligan);
        rig.f.game().playerState(human).hasUsedMulligan = c.used;
        rig.f.setFlow(human, c.flow);
        // The other side's state must not matter.
        rig.f.game().playerState(other).hasUsedMulligan = !c.used;
        // The other side gets flow exactly when the human has none, and its used flag is the
        // opposite as well. A banner reading the wrong player would then give a wrong result in
        // each case.
        rig.f.setFlow(other, c.flow > 0 ? 0 : 3);
        rig.notify();
        auto* banner = rig.layer<MulliganBanner>(BodyLayer::mulliganBanner);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->objectName(), "mulliganBanner");
        EXPECT_NE(ScreenFixture::findByText(banner, "KEEP HAND"), nullptr);
        auto* mulligan = qobject_cast<PaintedButton*>(ScreenFixture::findByText(banner, MulliganBanner::mulliganText()));
        // This also ends the test when a button is there that should not be; the case with a used
        // mulligan has nothing more to check and moves on.
        ASSERT_EQ(mulligan != nullptr, c.shown);
        if (!mulligan) continue;
        EXPECT_EQ(mulligan->look().fill, c.acts ? 0xFF673AB7u : 0xFF616161u);
        EXPECT_EQ(mulligan->look().borderColor, c.acts ? 0xFF9575CDu : 0xFF9E9E9Eu);
        // Hand and flow are noted before the press, since the checks after it compare against
        // them.
        const std::size_t handBefore = rig.f.game().playerState(human).hand.size();
        const std::int64_t flowBefore = rig.f.game().playerState(human).flow;
        // A real press, where a person would put it.
        QTest::mouseClick(rig.body->window()->windowHandle(), Qt::LeftButton, {},
                          mulligan->mapTo(rig.body->window(), mulligan->rect().center()));
        ScreenFixture::processEvents();
        EXPECT_EQ(rig.f.game().playerState(human).hasUsedMulligan, c.acts);
        // A mulligan costs one flow, so 2 becomes 1 and 1 becomes 0. A press on the grey button
        // must leave the flow at 0 and the mulligan unused.
        EXPECT_EQ(rig.f.game().playerState(human).flow, c.acts ? flowBefore - 1 : flowBefore);
        // The hand keeps its size either way: a mulligan gives back as many cards as it takes.
        EXPECT_EQ(rig.f.game().playerState(human).hand.size(), handBefore);
    }
}

TEST(ScreenBannersTest, TheMulliganBoxStandsAloneAndTurnsCompactOnASmallWindow) {
    struct Case {
        QSize window;
        bool compact;
    };
    // Either side below 500 px makes the box compact, so one case is just short in height and the
    // other just short in width.
    for (const Case& c : {Case{{1280, 720}, false}, Case{{800, 499}, true}, Case{{499, 800}, true}}) {
        // Packs both sides into one number for the failure message: 800 x 499 reads as 8000499 and
        // 499 x 800 as 4990800, which width alone would not show as clearly.
        SCOPED_TRACE(c.window.width() * 10000 + c.window.height());
        BannerRig rig(c.window);
        rig.f.setPhase(GamePhase::mulligan);
        // One flow for the human.
        rig.f.setFlow(Player::player1, 1);
        rig.notify();
        auto* banner = rig.layer<MulliganBanner>(BodyLayer::mulliganBanner);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->look().compact, c.compact);
        // The compact box has no icon, which its look expresses as a size of 0.
        EXPECT_EQ(banner->look().iconSize == 0, c.compact);
        QWidget* keep = ScreenFixture::findByText(banner, "KEEP HAND");
        QWidget* mulligan = ScreenFixture::findByText(banner, MulliganBanner::mulliganText());
        ASSERT_TRUE(keep && mulligan);
        // Stacked when compact, else side by side.
        EXPECT_EQ(mulligan->y() > keep->y(), c.compact);
        // Within the box, the box within the window, and the board beside it free.
        EXPECT_TRUE(banner->rect().contains(keep->geometry()));
        EXPECT_TRUE(banner->rect().contains(mulligan->geometry()));
        EXPECT_TRUE(rig.body->rect().contains(banner->geometry()));
        // The box may take at most nine tenths of the width: 1152 px at 1280, and about 449 at
        // 499.
        EXPECT_LE(banner->width(), c.window.width() * 0.9);
        EXPECT_NE(rig.body->childAt(QPoint(banner->x() - 2, banner->geometry().center().y())), banner);
    }
}

TEST(ScreenBannersTest, KeepHandEndsTheMulliganPhase) {
    BannerRig rig;
    rig.f.setPhase(GamePhase::mulligan);
    rig.notify();
    ScreenFixture::click(ScreenFixture::findByText(rig.body.get(), "KEEP HAND"));
    ScreenFixture::processEvents();
    // Only the end of the mulligan is checked here, not which phase comes next.
    EXPECT_NE(rig.f.game().phase, GamePhase::mulligan);
    // The phase has already changed by now; the clock is moved on a little before the box is
    // expected to be gone.
    rig.f.advance(100ms);
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::mulliganBanner));
}

// ---- the shift overlay ----

TEST(ScreenBannersTest, TheShiftPanelGrowsInOverItsFirst800MsAndLetsInputThrough) {
    struct Case {
        bool sun;
        std::int64_t turn;
        const char* phase;
        std::uint32_t border;
    };
    for (const Case& c : {Case{true, 7, "SUN PHASE", 0xFFFFE082}, Case{false, 4, "MOON PHASE", 0xFF9FA8DA}}) {
        SCOPED_TRACE(c.phase);
        BannerRig rig;
        rig.f.setPhase(GamePhase::drawPhase);
        rig.f.setTurn(c.turn);
        // The announcement is an optional flag: true is sun, false is moon, and an empty one means
        // nothing is announced. False must therefore still bring up the panel.
        rig.f.c().courseForTesting().announcedShift = c.sun;
        rig.notify();
        auto* overlay = rig.layer<VeyraShiftOverlay>(BodyLayer::shiftOverlay);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->objectName(), "shiftOverlay");
        EXPECT_EQ(overlay->look().phaseText, QString(c.phase));
        EXPECT_EQ(overlay->look().cycleText, QStringLiteral("Cycle %1 begins").arg(c.turn));
        EXPECT_EQ(overlay->look().border, c.border);
        EXPECT_DOUBLE_EQ(overlay->scale(), 0.5);
        EXPECT_DOUBLE_EQ(overlay->opacity(), 0);
        // Halfway through the 800 ms the scale is 0.5 + 0.5 x 0.5 = 0.75 and the opacity 0.5. The
        // tolerances leave room for a lag of 16 ms, which is 0.02 of the run in opacity and half
        // that in scale.
        rig.f.advance(400ms);
        EXPECT_NEAR(overlay->scale(), 0.75, 0.011);
        EXPECT_NEAR(overlay->opacity(), 0.5, 0.021);
        // This brings the total to 816 ms, just past the end, so both values must have settled on
        // exactly 1.
        rig.f.advance(416ms);
        EXPECT_DOUBLE_EQ(overlay->scale(), 1.0);
        EXPECT_DOUBLE_EQ(overlay->opacity(), 1.0);
        // The panel's border on its left edge, in the 200 shade.
        const QRectF panel = overlay->panelRect();
        // Two pixels inside the left edge at mid-height, on the border and away from the texts.
        const QColor border = rig.picture().pixelColor(QPoint(int(panel.left()) + 2, int(panel.center().y())));
        EXPECT_NEAR(border.red(), qRed(c.border), 24);
        EXPECT_NEAR(border.blue(), qBlue(c.border), 24);
        QWidget* hit = rig.body->childAt(panel.center().toPoint());
        EXPECT_TRUE(hit == rig.body->board() || rig.body->board()->isAncestorOf(hit));
        // Emptying the optional is what ends the announcement; setting it to false would announce
        // the moon.
        rig.f.c().courseForTesting().announcedShift.reset();
        rig.notify();
        EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::shiftOverlay));
    }
}

// ---- the activation host ----

struct ActivationCase {
    const char* name;
    bool humanIsPlayer1;
    bool spectator;
    Player actor;
    Position target;
    // Whether the overlay is expected to name the target cell.
    bool chip;
};

TEST(ScreenBannersTest, TheActivationOverlayShowsTheTargetAsTheBoardsViewerSeesIt) {
    // Player 1 sees only row 12, column 7, and player 2 only row 1, column 6. The target at row 1,
    // column 6 is thus hidden from a human on player 1, shown to a human on player 2, and shown to
    // a spectator even though the configuration has the human on player 1.
    const ActivationCase cases[] = {
        {"player 1 human: player 2's summon out of sight", true, false, Player::player2, Position(1, 6), false},
        {"player 1 human: its own summon", true, false, Player::player1, Position(12, 7), true},
        {"the human on player 2: its own summon", false, false, Player::player2, Position(1, 6), true},
        {"a spectator seeing all", true, true, Player::player2, Position(1, 6), true},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.name);
        BannerRig rig(QSize(1280, 720), GameModeConfig::debugGameplay(nullptr, c.humanIsPlayer1));
        rig.f.setPhase(GamePhase::mainPhase);
        if (c.spectator) rig.f.selection().enableSpectatorMode();
        rig.f.setVisibleCells(Player::player1, {Position(12, 7)});
        rig.f.setVisibleCells(Player::player2, {Position(1, 6)});
        auto played = rig.f.c().gameManagerForTesting().activationManager().startActivation(
            c.actor, rig.f.card(fixturecards::kSwordsman), c.target, nullptr, std::nullopt, CardActivationType::summon);
        // The course is filled in by hand with the activation and the flag that it is showing, and
        // the notify then brings up the layer.
        rig.f.c().courseForTesting().activeActivation = *played;
        rig.f.c().courseForTesting().isActivationShowing = true;
        rig.notify();
        auto* overlay = rig.layer<CardActivationAnnouncement>(BodyLayer::activationOverlay);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->objectName(), "cardActivationAnnouncement");
        // The actor's name is expected in all the cases, also where the target is kept hidden.
        EXPECT_EQ(overlay->playerName().toStdString(), rig.f.c().gameManagerForTesting().getPlayerName(c.actor));
        EXPECT_EQ(overlay->targetChip().has_value(), c.chip);
        if (c.chip) {
            // Row and column appear as the board counts them, from 0, so the cell at 12 and 7
            // reads "Row 12, Col 7".
            EXPECT_EQ(*overlay->targetChip(), QStringLiteral("Row %1, Col %2").arg(c.target.row).arg(c.target.col));
        }
        // Clears the activation in the course and in the manager before announcing it, so that
        // nothing is left to bring the layer back.
        rig.f.c().courseForTesting().activeActivation.reset();
        rig.f.c().courseForTesting().isActivationShowing = false;
        rig.f.c().gameManagerForTesting().activationManager().reset();
        rig.notify();
        EXPECT_FALSE(rig.body->layerWidget(BodyLayer::activationOverlay));
    }
}

TEST(ScreenBannersTest, TheActivationRunsForItsShareOfTheSpeedSetting) {
    BannerRig rig;
    // This must come before the notify that creates the overlay, since the length of its run
    // depends on it.
    AnimationConfig::instance().setSpeedMultiplier(0.5);
    rig.f.setPhase(GamePhase::mainPhase);
    auto played = rig.f.c().gameManagerForTesting().activationManager().startActivation(
        Player::player1, rig.f.card(fixturecards::kSmite), std::nullopt, nullptr, std::nullopt,
        CardActivationType::spell);
    rig.f.c().courseForTesting().activeActivation = *played;
    rig.f.c().courseForTesting().isActivationShowing = true;
    rig.notify();
    // Put back right after the overlay is made and ahead of the assertion below, which could leave
    // the test early and pass the changed speed on to later tests.
    AnimationConfig::instance().setSpeedMultiplier(1.0);
    auto* overlay = rig.layer<CardActivationAnnouncement>(BodyLayer::activationOverlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->timeline().duration(), 1500ms);
    EXPECT_EQ(overlay->typeLook().label, "CASTING");
    // It keeps taps from the board while it stands; the controller ends the
    // activation on its own wait of the same length.
    rig.f.advance(1400ms);
    // At 1400 of 1500 ms the overlay is still the widget hit at the board's centre, unlike the
    // setup box and the shift panel, which let taps through.
    EXPECT_EQ(rig.body->childAt(rig.body->layout().board.center()), overlay);
    // 1600 ms in total is past the end, so the controller's wait has run out: it has lowered the
    // flag itself, and the layer has left.
    rig.f.advance(200ms);
    EXPECT_FALSE(rig.f.c().course().isActivationShowing);
    EXPECT_FALSE(rig.body->layerIdentity(BodyLayer::activationOverlay));
    rig.f.c().courseForTesting().activeActivation.reset();
    rig.f.c().courseForTesting().isActivationShowing = false;
    rig.f.c().gameManagerForTesting().activationManager().reset();
    rig.notify();
}

}  // namespace
}  // namespace veyra
