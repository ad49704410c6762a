/*
 * Drives a real GameBoardWidget over a test match and checks what it shows and what it reports
 * back. A typical test changes the match through the rig's fixture, rebuilds so that the board
 * takes in the new state, and then reads computed cells, sampled pixels, counters of drawing work
 * or recorded callbacks. The order matters: a change made after the last rebuild is not yet in the
 * cells, and counters are read once before the step under test so that only the difference counts.
 * Highlight rules are also checked without a widget, by calling computeBoardCells on the same
 * inputs.
 */
#include "ui/match_screen/board/game_board_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <functional>
#include <string>
#include <vector>

#include "board_test_rig.h"
#include "controller/match_selection.h"
#include "feedback/hitsplat_controller.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "model/match/player_state.h"
#include "ui/match_screen/feedback/hitsplat_views.h"
#include "ui/match_screen/feedback/socket_notification_overlay.h"
#include "ui/match_screen/feedback/unit_overlay_renderer.h"
#include "ui/match_screen/feedback/vfx_renderer.h"
#include "ui/kit/paint/palette.h"

namespace veyra {
namespace {

using namespace boardtest;
using namespace std::chrono_literals;

// Opaque ARGB. The half-transparent compound tints are blended over this colour to get the
// expected pixels, so it has to equal what the board paints behind its cells.
constexpr std::uint32_t kBoardBackground = 0xFF212121;

// The grid is 15 by 15 with an 8 pixel margin and 1 pixel gaps, so 16 + 14 = 30 pixels of each
// side are not cells. At 780 pixels a cell is (780 - 30) / 15 = 50 wide and the next one starts 51
// further on.
TEST(GameBoardWidget, LaysItsCellsOutByTheGridFormulas) {
    BoardRig rig;
    EXPECT_EQ(rig.board.cellSize(), QSizeF(50, 50));
    // The column drives x and the row drives y: row 2, column 3 starts at x = 8 + 153 = 161 and y
    // = 8 + 102 = 110. Swapping them would still pass on a square with equal row and column, so
    // the two differ here.
    EXPECT_EQ(rig.board.cellRect(Position(2, 3)), QRectF(8 + 3 * 51, 8 + 2 * 51, 50, 50));
    EXPECT_EQ(rig.board.gridKey(), "grid_780_780");
    // Cells take up a half-open run of pixels: column 0 covers 8 to 58 and column 1 starts at 59.
    // The point (69, 18) is thus in row 0, column 1, while x = 58.5 below falls between the two.
    EXPECT_EQ(rig.board.cellAt(QPointF(8 + 51 + 10, 8 + 10)), Position(0, 1));
    EXPECT_EQ(rig.board.cellAt(QPointF(8 + 50.5, 20)), std::nullopt);  // the gap between columns 0 and 1
    EXPECT_EQ(rig.board.cellAt(QPointF(4, 4)), std::nullopt);          // the margin
}

// Each compound is strong in one half of the cycle and weak in the other: player 1's has 50 % in
// the sun and 30 % under the moon, player 2's the reverse. Turns 1 and 3 stand for the sun here,
// turns 0 and 4 for the moon.
TEST(GameBoardWidget, PaintsCompoundTintsByCycleTerrainAndTheChecker) {
    struct Case {
        const char* name;
        std::int64_t turn;
        Position cell;
        QColor expected;
    };
    using palette::atPercent;
    // The last two rows tell the checker apart by the parity of row + column: (6, 2) adds up to 8
    // and is the lighter grey, (6, 3) adds up to 9 and is the darker one.
    const std::vector<Case> cases = {
        {"player 1 compound, sun", 1, Position(13, 7), blendOver(kBoardBackground, atPercent(0xFFFFD54F, 50))},
        {"player 1 compound, moon", 4, Position(13, 7), blendOver(kBoardBackground, atPercent(0xFFFFE082, 30))},
        {"player 2 compound, sun", 3, Position(1, 5), blendOver(kBoardBackground, atPercent(0xFF9FA8DA, 30))},
        {"player 2 compound, moon", 0, Position(1, 5), blendOver(kBoardBackground, atPercent(0xFF7986CB, 50))},
        {"water", 1, Position(7, 2), QColor::fromRgba(0xFF2E5984)},
        {"no tile, even", 1, Position(6, 2), QColor::fromRgba(0xFF616161)},
        {"no tile, odd", 1, Position(6, 3), QColor::fromRgba(0xFF424242)},
    };
    BoardRig rig;
    rig.f.setTile(Position(7, 2), TileType::water);
    // Erasing the entry makes a square without a tile, which is a different thing from a square
    // with some plain terrain: only the former falls back to the checker.
    rig.f.game().tiles.erase(Position(6, 2));
    rig.f.game().tiles.erase(Position(6, 3));
    // The expected colours hold no fog veil, so each sampled square has to be in view.
    rig.seeEverything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.f.setTurn(c.turn);
        rig.rebuild();
        expectColorNear(rig.pixel(c.cell), c.expected);
    }
    // The point (3, 3) lies inside the 8 pixel margin, where no cell colour may reach.
    expectColorNear(rig.board.grab().toImage().pixelColor(3, 3), QColor::fromRgba(kBoardBackground), 0);
}

// A hover and a rebuild must reuse the kept terrain picture, and a changed tile must cost exactly
// one new one. The grabs are needed because they make the widget paint; the counter is read after
// the first so that the initial drawing does not count.
TEST(GameBoardWidget, DrawsTheTerrainPictureOncePerSizeCycleAndTiles) {
    BoardRig rig;
    rig.board.grab();
    const int built = rig.board.staticLayerBuilds();
    rig.f.selection().setHoveredPosition(Position(3, 3));
    rig.rebuild();
    rig.board.grab();
    EXPECT_EQ(rig.board.staticLayerBuilds(), built);
    rig.f.setTile(Position(4, 4), TileType::hazard);
    rig.rebuild();
    rig.board.grab();
    EXPECT_EQ(rig.board.staticLayerBuilds(), built + 1);
}

// Records the regions a widget repaints.
class BoardPaintProbe : public QObject {
public:
    // The union of the regions of all paint events seen so far, so its bounding rectangle covers
    // every repaint since the probe was installed.
    QRegion painted;
    int paints = 0;

protected:
    // Returning false lets the event go on to the widget. With true the board would never paint
    // while it is watched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

TEST(GameBoardWidget, ARebuildRepaintsOnlyTheCellsThatChanged) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    auto unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(9, 4));
    rig.rebuild();
    // Repaints still queued from building the rig and placing the unit have to run before the
    // probe is installed, or they would be counted against the hover below.
    ScreenFixture::processEvents();
    // Declared after the rig and so destroyed before it. Qt drops an event filter when the filter
    // object goes, so the board is not left with a dangling one.
    BoardPaintProbe probe;
    rig.board.installEventFilter(&probe);

    rig.f.selection().setHoveredPosition(Position(3, 3));  // the board shows no hover
    rig.rebuild();
    ScreenFixture::processEvents();
    EXPECT_EQ(probe.paints, 0) << probe.painted.boundingRect().x() << "," << probe.painted.boundingRect().y() << " " << probe.painted.boundingRect().width() << "x" << probe.painted.boundingRect().height();

    rig.f.selection().selectUnit(unit);
    rig.rebuild();
    ScreenFixture::processEvents();
    EXPECT_GT(probe.paints, 0);
    // Cell (9, 4) starts at (212, 467). A repaint may reach 24 pixels past it on each side, for
    // what is drawn around the square, which allows x from 188 to 286 and y from 443 to 541. A
    // full repaint would fall far outside that.
    const QRect reach = rig.board.cellRect(Position(9, 4)).adjusted(-24, -24, 24, 24).toAlignedRect();
    EXPECT_TRUE(reach.contains(probe.painted.boundingRect()));
}

// The board's kept picture: drawn again only where cells changed, wholly for
// a new terrain picture or size, and never when nothing changed.
TEST(GameBoardWidget, ItsPictureIsDrawnAgainOnlyWhereCellsChanged) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    auto unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(9, 4));
    rig.rebuild();
    rig.board.grab();
    // Read after a grab, when the picture is up to date, so that each later check compares against
    // a settled count.
    const int updates = rig.board.pictureUpdates();

    rig.board.grab();
    rig.f.selection().setHoveredPosition(Position(3, 3));  // shows nothing on the board
    rig.rebuild();
    rig.board.grab();
    EXPECT_EQ(rig.board.pictureUpdates(), updates);

    rig.f.selection().selectUnit(unit);
    rig.rebuild();
    rig.board.grab();
    EXPECT_EQ(rig.board.pictureUpdates(), updates + 1);
    const QRect reach = rig.board.cellRect(Position(9, 4)).adjusted(-24, -24, 24, 24).toAlignedRect();
    // Two sided check: the redrawn area touches the selected unit's surroundings, and the far
    // corner cell (0, 0) is not in it, which rules out a full redraw.
    EXPECT_TRUE(rig.board.lastRedrawnArea().boundingRect().intersects(reach));
    EXPECT_FALSE(rig.board.lastRedrawnArea().contains(rig.board.cellRect(Position(0, 0)).center().toPoint()));

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // These run in order on one board and their changes add up, so the count is read again before
    // each. Even a single changed tile costs a full redraw, since the terrain is kept as one
    // picture. At 700 by 720 the cells are no longer square: 670 / 15 is about 44.7 wide and 690 /
    // 15 = 46 high.
    const Case cases[] = {
        {"a tile", [&] { rig.f.setTile(Position(4, 4), TileType::hazard); }},
        {"the cycle", [&] { rig.f.setTurn(4); }},
        {"the size", [&] { rig.board.resize(700, 720); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = rig.board.pictureUpdates();
        c.change();
        rig.rebuild();
        rig.board.grab();
        EXPECT_EQ(rig.board.pictureUpdates(), before + 1);
        EXPECT_EQ(rig.board.lastRedrawnArea(), QRegion(rig.board.rect()));
    }
}

// A picture brought up to date cell by cell shows the very pixels of a board
// drawn afresh over the same match.
TEST(GameBoardWidget, ItsUpdatedPictureMatchesABoardDrawnAfresh) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    auto first = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(9, 4));
    rig.f.placeUnit(cards::kTriBlade, Player::player2, Position(8, 5));
    rig.rebuild();
    rig.board.grab();
    // Selecting and later deselecting leaves a mark that has to be wiped again. A leftover pixel
    // of the selection would make the two images differ at the end.
    rig.f.selection().selectUnit(first);
    rig.rebuild();
    rig.board.grab();
    rig.f.setTile(Position(10, 4), TileType::water);
    rig.f.selection().setSelectedUnit(nullptr);
    rig.rebuild();
    const QImage updated = rig.board.grab().toImage();

    GameBoardWidget fresh(rig.f.clock);
    // The size has to match, as the cell size follows from it and the images are compared whole,
    // without any tolerance.
    fresh.resize(rig.board.size());
    // Both boards read the same controller, so any difference in pixels comes from how the picture
    // was made and not from the match.
    fresh.setInputs(boardInputsFor(rig.f.c()));
    fresh.refresh();
    fresh.show();
    ScreenFixture::processEvents();
    EXPECT_EQ(fresh.grab().toImage(), updated);
}

// ---- highlights ----

// A unit whose card reaches further with "stab" than with its other types.
UnitPtr boardLongStabUnit(ScreenFixture& f, Player owner, Position cell) {
    auto card = std::make_shared<CardModel>(*f.card(cards::kTriBlade));
    // From (7, 7), a target one square away is in reach of all three types, and one two squares
    // away only of "stab". The table below uses (7, 8) and (7, 9) for these two cases.
    card->stats->manifestAttackConfigs = OrderedMap<std::string, ManifestAttackConfig>{
        {"slash", ManifestAttackConfig{.range = 1}},
        {"stab", ManifestAttackConfig{.range = 2}},
        {"crush", ManifestAttackConfig{.range = 1}}};
    auto unit = std::make_shared<UnitOnBoard>(card, f.ids.unitId("p"), owner, cell);
    f.game().placeUnit(unit, cell);
    // The unit is put straight into the game here, so the vision is worked out again to take in
    // what it sees.
    f.recalculateVision();
    return unit;
}

// The game manager offers move and attack squares only to the unit whose
// battle turn it is, so the table hands the board those squares itself.
TEST(GameBoardWidget, PaintsOneHighlightByPriority) {
    struct Case {
        const char* name;
        std::function<void(ScreenFixture&)> setUp;
        // Goes to computeBoardCells as it is; the first list holds move squares, the second attack
        // targets.
        SelectionSquares squares;
        Position cell;
        CellHighlight expected;
    };
    const auto selectForMoves = [](ScreenFixture& f) {
        auto unit = f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
        f.selection().selectUnit(unit);
        f.selection().toggleMoves();
    };
    // Takes the function that makes the attacker, so one set-up serves both the plain and the
    // long-stab unit. The inner lambda captures the pointer by value, because it runs long after
    // this call has returned.
    const auto selectForAttacks = [](UnitPtr (*make)(ScreenFixture&)) {
        return [make](ScreenFixture& f) {
            auto unit = make(f);
            f.placeUnit(cards::kSwordsman, Player::player2, Position(7, 8));
            f.placeUnit(cards::kSwordsman, Player::player2, Position(7, 9));
            f.selection().selectUnit(unit);
            f.selection().toggleAttacks();
        };
    };
    // A lambda without captures converts to a plain function pointer, the type selectForAttacks
    // takes. Capturing anything here would stop it from compiling.
    UnitPtr (*swordsman)(ScreenFixture&) = [](ScreenFixture& f) {
        return f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    };
    UnitPtr (*longStab)(ScreenFixture&) = [](ScreenFixture& f) {
        return boardLongStabUnit(f, Player::player1, Position(7, 7));
    };
    const SelectionSquares moves{{Position(7, 7), Position(7, 8)}, {}};
    // Both attackers get the same two targets, so a different highlight on (7, 9) can only come
    // from the ranges of the attacking card.
    const SelectionSquares targets{{}, {Position(7, 8), Position(7, 9)}};
    // Where two marks meet on one square, the rows fix which one wins: the selected unit over a
    // move square, an attack target over a tribute candidate, a chosen tribute over a mere
    // candidate, and a candidate over a move square. A new highlight needs a row for each mark it
    // can share a square with.
    const std::vector<Case> cases = {
        {"the selected unit's square beats its own move square", selectForMoves, moves, Position(7, 7),
         CellHighlight::selectedUnit},
        {"a move square", selectForMoves, moves, Position(7, 8), CellHighlight::moveTarget},
        {"move squares without move mode", [](ScreenFixture& f) {
             f.selection().selectUnit(f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7)));
         }, moves, Position(7, 8), CellHighlight::none},
        {"one basic damage type: 50 % even out of some types' reach", selectForAttacks(swordsman), targets,
         Position(7, 9), CellHighlight::attackTarget},
        {"every damage type reaches: 50 %", selectForAttacks(longStab), targets, Position(7, 8),
         CellHighlight::attackTarget},
        {"only some damage types reach: 25 %", selectForAttacks(longStab), targets, Position(7, 9),
         CellHighlight::attackTargetPartial},
        {"an attack target that is also a tribute candidate stays orange",
         [](ScreenFixture& f) {
             auto unit = f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
             auto enemy = f.placeUnit(cards::kSwordsman, Player::player2, Position(7, 8));
             f.startTributeSelection(cards::kColossus, {enemy}, 1);
             // The unit and the attack flag are set directly after the tribute selection has
             // begun, so that both marks claim (7, 8) at the same time.
             f.selection().setSelectedUnit(unit);
             f.selection().showAttacks = true;
         },
         targets, Position(7, 8), CellHighlight::attackTarget},
        {"a spell target",
         [](ScreenFixture& f) {
             auto enemy = f.placeUnit(cards::kSwordsman, Player::player2, Position(5, 5));
             f.selection().startSpellTargeting(f.card(cards::kSmite), {enemy});
         },
         {}, Position(5, 5), CellHighlight::spellTarget},
        {"a battle-ability square",
         [](ScreenFixture& f) {
             auto unit = f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
             f.selection().startBattleAbilityTargeting(unit, {Position(6, 6)});
         },
         {}, Position(6, 6), CellHighlight::spellTarget},
        {"a battle-ability unit",
         [](ScreenFixture& f) {
             auto unit = f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
             auto enemy = f.placeUnit(cards::kSwordsman, Player::player2, Position(7, 8));
             f.selection().startBattleAbilityUnitTargeting(unit, {enemy});
         },
         {}, Position(7, 8), CellHighlight::spellTarget},
        {"a chosen tribute beats a tribute candidate",
         [](ScreenFixture& f) {
             auto own = f.placeUnit(cards::kSwordsman, Player::player1, Position(9, 9));
             f.startTributeSelection(cards::kColossus, {own}, 1);
             f.selection().toggleTributeSelection(own);
         },
         {}, Position(9, 9), CellHighlight::tributeSelected},
        {"a tribute candidate beats a move square",
         [](ScreenFixture& f) {
             auto own = f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 8));
             f.startTributeSelection(cards::kColossus, {own}, 1);
             // Same idea for move mode: the selected unit is at (7, 7), and its move square (7, 8)
             // also holds the tribute candidate.
             f.selection().setSelectedUnit(f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7)));
             f.selection().showMoves = true;
         },
         moves, Position(7, 8), CellHighlight::tributeTarget},
        {"nothing", [](ScreenFixture&) {}, {}, Position(7, 7), CellHighlight::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that no selection or unit of the previous one is left on
        // the board.
        ScreenFixture f;
        f.setPhase(GamePhase::mainPhase);
        c.setUp(f);
        const std::vector<BoardCell> cells = computeBoardCells(boardInputsFor(f.c()), c.squares);
        // The cells lie row by row, 15 to a row: (7, 9) is at 7 * 15 + 9 = 114.
        EXPECT_EQ(cells[c.cell.row * 15 + c.cell.col].highlight, c.expected);
    }
}

TEST(GameBoardWidget, PaintsTheHighlightOverTheBaseColour) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::setup);
    rig.seeEverything();
    rig.rebuild();
    const Position at = rig.f.c().gameManagerForTesting().getValidChampionPositions().front();
    // Stops the test if the square is not lit at all, as the colour comparison after it would then
    // fail for a misleading reason.
    ASSERT_EQ(rig.cell(at).highlight, CellHighlight::placement);
    expectColorNear(rig.pixel(at), blendOver(shownBase(rig.f.game(), at).rgba(), palette::atPercent(palette::cyan, 80)));
}

// The flags on a unit's own view are separate from the highlight of its square. A cell has one
// highlight but may carry several flags, so they are checked one by one.
TEST(GameBoardWidget, MarksTheUnitViewsOfTargets) {
    ScreenFixture f;
    f.setPhase(GamePhase::mainPhase);
    auto unit = f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    auto enemy = f.placeUnit(cards::kSwordsman, Player::player2, Position(7, 8));
    auto own = f.placeUnit(cards::kSwordsman, Player::player1, Position(9, 9));
    auto other = f.placeUnit(cards::kSwordsman, Player::player1, Position(9, 10));
    f.selection().setSelectedUnit(unit);
    f.selection().showAttacks = true;
    std::vector<BoardCell> cells = computeBoardCells(boardInputsFor(f.c()), {{}, {Position(7, 8)}});
    EXPECT_TRUE(cells[7 * 15 + 8].flags.isAttackTarget);
    EXPECT_FALSE(cells[7 * 15 + 7].flags.isAttackTarget);

    f.selection().startSpellTargeting(f.card(cards::kSmite), {enemy});
    f.startTributeSelection(cards::kColossus, {own, other}, 2);
    f.selection().toggleTributeSelection(own);
    // Spell targeting is started again after the tribute selection, as the checks below need the
    // spell target and both tribute marks in force together when the cells are computed.
    f.selection().startSpellTargeting(f.card(cards::kSmite), {enemy});
    cells = computeBoardCells(boardInputsFor(f.c()));
    EXPECT_TRUE(cells[7 * 15 + 8].flags.isSpellTarget);
    EXPECT_TRUE(cells[9 * 15 + 9].flags.isTributeSelected);
    EXPECT_TRUE(cells[9 * 15 + 10].flags.isTributeTarget);
    // Two candidates and one choice: only the chosen unit at (9, 9) has the selected flag, the
    // other stays a candidate.
    EXPECT_FALSE(cells[9 * 15 + 10].flags.isTributeSelected);
}

// ---- fog ----

TEST(GameBoardWidget, VeilsUnseenSquaresAndDrawsTheViewersOwnUnitsAboveTheVeil) {
    BoardRig rig;
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(10, 2));
    auto enemy = rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(4, 12));
    // One visible square leaves both units under fog, so what is shown of them depends on their
    // owner alone.
    rig.f.setVisibleCells(Player::player1, {Position(7, 7)});
    rig.rebuild();

    EXPECT_FALSE(rig.cell(Position(7, 7)).fogged);
    EXPECT_TRUE(rig.cell(Position(6, 7)).fogged);
    // The veil is blended over the finished terrain colour, which therefore still shows through
    // instead of being replaced.
    expectColorNear(rig.pixel(Position(6, 7)),
                    blendOver(baseCellColor(rig.f.game(), Position(6, 7)).rgba(), GameBoardWidget::kFogVeil));
    // The viewer's own unit stands under fog but is drawn; the enemy is not.
    EXPECT_TRUE(rig.cell(Position(10, 2)).fogged);
    EXPECT_EQ(rig.cell(Position(10, 2)).unit, own);
    EXPECT_EQ(rig.cell(Position(4, 12)).unit, nullptr);
    // The offset (25, 25) is the middle of a 50 pixel cell. If the unit were left out or covered,
    // this pixel would be just the veiled terrain, so a difference shows that it was drawn.
    EXPECT_NE(rig.pixel(Position(10, 2), {25, 25}),
              blendOver(baseCellColor(rig.f.game(), Position(10, 2)).rgba(), GameBoardWidget::kFogVeil));
    (void)enemy;
}

TEST(GameBoardWidget, ASpellTargetUnderFogStillLightsUnderTheVeil) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    auto enemy = rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(4, 12));
    // With nothing visible, the target's square is certain to be fogged.
    rig.f.setVisibleCells(Player::player1, {});
    rig.f.selection().startSpellTargeting(rig.f.card(cards::kSmite), {enemy});
    rig.rebuild();
    const BoardCell& cell = rig.cell(Position(4, 12));
    EXPECT_EQ(cell.highlight, CellHighlight::spellTarget);
    EXPECT_TRUE(cell.fogged);
    // The square lights up but the cell holds no unit, so the player sees where the spell can go
    // without being shown what stands there.
    EXPECT_EQ(cell.unit, nullptr);
    // The order of the layers, worked out by hand: terrain, then the highlight, then the veil.
    // Blending the veil before the highlight would give a brighter colour.
    const QColor lit = blendOver(baseCellColor(rig.f.game(), Position(4, 12)).rgba(),
                                 highlightColor(CellHighlight::spellTarget));
    expectColorNear(rig.pixel(Position(4, 12)), blendOver(lit.rgba(), GameBoardWidget::kFogVeil));
}

TEST(GameBoardWidget, ShowAllHasNoFogAndHandsTheOverlaysNoVisibleSet) {
    BoardRig rig;
    auto enemy = rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(4, 12));
    // Player 1 sees nothing, and this stays so for the whole test. Only the vision mode changes,
    // so the fog going and coming back is due to the mode alone.
    rig.f.setVisibleCells(Player::player1, {});
    rig.f.selection().enableSpectatorMode();
    rig.f.selection().setVisionMode(SpectatorVisionMode::showAll);
    rig.rebuild();
    EXPECT_FALSE(rig.cell(Position(4, 12)).fogged);
    EXPECT_EQ(rig.cell(Position(4, 12)).unit, enemy);
    EXPECT_FALSE(rig.board.unitOverlayLayer()->isShowingOverlays());

    rig.f.selection().setVisionMode(SpectatorVisionMode::player1Vision);
    rig.rebuild();
    EXPECT_TRUE(rig.cell(Position(4, 12)).fogged);
    EXPECT_EQ(rig.cell(Position(4, 12)).unit, nullptr);
}

// ---- placement squares ----

TEST(GameBoardWidget, DeploymentSquaresBelongToTheSummoningActivationsPlayer) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    // A placement waiting for player 1 and no activation under way: the squares near row 13 light
    // up, those near row 1 do not.
    rig.f.c().pendingPlacementsForTesting().push_back({rig.f.card(cards::kSwordsman), Player::player1});
    rig.rebuild();
    EXPECT_EQ(rig.cell(Position(13, 6)).highlight, CellHighlight::placement);
    EXPECT_EQ(rig.cell(Position(1, 6)).highlight, CellHighlight::none);

    auto activation = std::make_shared<CardActivation>();
    // Player 1's placement is still in the list, but the running summon belongs to player 2, and
    // it decides whose squares are shown.
    activation->player = Player::player2;
    activation->type = CardActivationType::summon;
    rig.f.c().gameManagerForTesting().activationManager().currentActivation = activation;
    rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(1, 7));
    rig.rebuild();
    EXPECT_EQ(rig.cell(Position(1, 6)).highlight, CellHighlight::placement);
    EXPECT_EQ(rig.cell(Position(1, 7)).highlight, CellHighlight::none);  // taken
    EXPECT_EQ(rig.cell(Position(13, 6)).highlight, CellHighlight::none);
    rig.f.c().gameManagerForTesting().activationManager().currentActivation = nullptr;
}

TEST(GameBoardWidget, SetUpSquaresAreTheChampionsSquares) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::setup);
    rig.rebuild();
    const std::vector<Position> valid = rig.f.c().gameManagerForTesting().getValidChampionPositions();
    ASSERT_FALSE(valid.empty());
    int lit = 0;
    // Walks all 15 * 15 squares; i = 113 gives row 7, column 8. Checking every square catches
    // wrongly lit ones as well as missing ones.
    for (int i = 0; i < 225; ++i) {
        const Position at(i / 15, i % 15);
        const bool expected = std::find(valid.begin(), valid.end(), at) != valid.end();
        EXPECT_EQ(rig.cell(at).highlight == CellHighlight::placement, expected) << at.toString();
        lit += expected;
    }
    // Counts board squares found in the list, so a position listed twice or lying off the board
    // would leave the count short.
    EXPECT_EQ(lit, static_cast<int>(valid.size()));
    // The gap in the compound's inner wall is no set-up square.
    EXPECT_EQ(rig.cell(Position(11, 7)).highlight, CellHighlight::none);
}

TEST(GameBoardWidget, ASetUpClickPlacesTheChampionWithTheOwnersPipAndStar) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::setup);
    rig.rebuild();
    const std::vector<Position> valid = rig.f.c().gameManagerForTesting().getValidChampionPositions();
    ASSERT_FALSE(valid.empty());
    const Position at = valid.front();
    ScreenFixture::clickCell(&rig.board, at);
    // Lets work queued by the click finish before the rebuild reads the match.
    ScreenFixture::processEvents();
    rig.rebuild();
    const BoardCell& cell = rig.cell(at);
    ASSERT_NE(cell.unit, nullptr);
    EXPECT_EQ(cell.unit->owner, Player::player1);
    // The look is worked out from the unit and the cell's flags, the same two things the cell
    // holds, so no pixels have to be searched for the star.
    const UnitArtLook look = unitArtLook(*cell.unit, cell.flags);
    EXPECT_TRUE(look.star);
    EXPECT_EQ(look.ownerColor, sideColor(Player::player1));
}

// ---- the current battle unit ----

TEST(GameBoardWidget, TheCurrentBattleUnitGetsTheCyanBorderAndTheOthersMayAct) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::battlePhase);
    auto active = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(8, 3));
    auto waiting = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(8, 5));
    auto spent = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(8, 7));
    auto enemy = rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(6, 4));
    // Having attacked is what sets this unit apart from the waiting one; both are player 1's and
    // neither is current.
    spent->hasAttacked = true;
    rig.f.setCurrentBattleUnit(active);
    rig.rebuild();

    const BoardCell& activeCell = rig.cell(Position(8, 3));
    EXPECT_TRUE(activeCell.activeBorder);
    EXPECT_TRUE(activeCell.flags.isActiveUnit);
    // The current unit is marked by its border instead, so it must not also carry the mark of
    // those that may act.
    EXPECT_FALSE(activeCell.flags.canAct);
    EXPECT_TRUE(rig.cell(Position(8, 5)).flags.canAct);
    EXPECT_FALSE(rig.cell(Position(8, 7)).flags.canAct);
    EXPECT_FALSE(rig.cell(Position(6, 4)).flags.canAct);  // not the human's
    (void)waiting;
    (void)enemy;
}

// ---- the selected cell's rectangle ----

TEST(GameBoardWidget, ReportsTheSelectedCellOncePerSelectionAfterAMoveAndAfterAResize) {
    BoardRig rig;
    std::vector<QRectF> reports;
    auto unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    // Inputs are made anew on every rebuild, so the recording callback has to be put in each time.
    // Events are processed last, so a report that is delivered late still lands before the count
    // is checked.
    const auto rebuildRecording = [&] {
        BoardInputs inputs = boardInputsFor(rig.f.c());
        inputs.onSelectedElementPositionChanged = [&](QRectF rect) { reports.push_back(rect); };
        rig.board.setInputs(std::move(inputs));
        rig.board.refresh();
        ScreenFixture::processEvents();
    };
    rig.f.selection().selectUnit(unit);
    rebuildRecording();
    // A second rebuild with the same selection and the same rectangle must stay silent.
    rebuildRecording();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], rig.board.cellRect(Position(7, 7)));

    rig.f.game().moveUnit(unit, Position(7, 8));
    rig.f.selection().selectUnit(unit);
    rebuildRecording();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], rig.board.cellRect(Position(7, 8)));

    // A resize moves the cell without any rebuild. Cells are now 40 pixels with a step of 41, so
    // row 7, column 8 starts at x = 8 + 328 = 336 and y = 8 + 287 = 295.
    rig.board.resize(30 + 15 * 40, 30 + 15 * 40);
    ScreenFixture::processEvents();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], QRectF(8 + 8 * 41, 8 + 7 * 41, 40, 40));

    rig.f.selection().clearSelection();
    rebuildRecording();
    // A hidden board reports nothing, even for a fresh selection, so the count stays at three.
    rig.board.hide();
    rig.f.selection().selectUnit(unit);
    rebuildRecording();
    EXPECT_EQ(reports.size(), 3u);
}

// A unit can stay selected while the controller drops the popup's anchor
// (its battle action ended); a new anchor request reports its cell again,
// once.
TEST(GameBoardWidget, ReportsTheSelectedCellAgainOncePerAnchorRequest) {
    BoardRig rig;
    std::vector<QRectF> reports;
    auto unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    // The number works as a ticket: the same value again asks for nothing, a new value asks for
    // one more report.
    const auto rebuildAtRequest = [&](std::uint64_t request) {
        BoardInputs inputs = boardInputsFor(rig.f.c());
        inputs.anchorRequest = request;
        inputs.onSelectedElementPositionChanged = [&](QRectF rect) { reports.push_back(rect); };
        rig.board.setInputs(std::move(inputs));
        rig.board.refresh();
        ScreenFixture::processEvents();
    };
    rig.f.selection().selectUnit(unit);
    rebuildAtRequest(0);
    // Selecting the same unit again does not bring a report by itself; the request number has to
    // change as well.
    rig.f.selection().selectUnit(unit);
    rebuildAtRequest(0);
    ASSERT_EQ(reports.size(), 1u);

    rig.f.selection().selectUnit(unit);
    rebuildAtRequest(1);
    rebuildAtRequest(1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], rig.board.cellRect(Position(7, 7)));

    // Nothing selected: a request has no cell to report.
    rig.f.selection().clearSelection();
    rebuildAtRequest(2);
    EXPECT_EQ(reports.size(), 2u);
}

TEST(GameBoardWidget, ReportsInTheCoordinateRootsTerms) {
    ScreenFixture f;
    // Declared before the board, its child, so the board is destroyed first and takes itself off
    // the parent. Otherwise the parent would try to delete an object that lives on the stack.
    QWidget root;
    root.resize(1000, 900);
    GameBoardWidget board(f.clock, &root);
    board.setGeometry(100, 50, kBoardSide, kBoardSide);
    board.setCoordinateRoot(&root);
    root.show();
    std::vector<QRectF> reports;
    auto unit = f.placeUnit(cards::kSwordsman, Player::player1, Position(0, 0));
    f.selection().selectUnit(unit);
    BoardInputs inputs = boardInputsFor(f.c());
    inputs.onSelectedElementPositionChanged = [&](QRectF rect) { reports.push_back(rect); };
    board.setInputs(std::move(inputs));
    board.refresh();
    ScreenFixture::processEvents();
    ASSERT_EQ(reports.size(), 1u);
    // The board sits at (100, 50) in the root and cell (0, 0) starts 8 pixels in on both axes,
    // hence (108, 58). Without a root the tests above get the rectangle in the board's own terms.
    EXPECT_EQ(reports[0], QRectF(108, 58, 50, 50));
}

// ---- moving units ----

TEST(GameBoardWidget, DrawsAMovingUnitOnceAndHidesItWhereTheViewerCannotSee) {
    BoardRig rig;
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    auto enemy = rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(3, 3));
    rig.f.setVisibleCells(Player::player1, {Position(7, 7), Position(7, 8)});
    // Row 7, column 7.6: the unit is drawn between two visible squares while the game still has it
    // at (7, 7). The enemy's path at (3, 3.4) is out of player 1's sight, so it must be missing
    // from the layer.
    rig.f.c().unitVisualPositionsForTesting().insert({own->id, VisualPosition{7, 7.6}});
    rig.f.c().unitVisualPositionsForTesting().insert({enemy->id, VisualPosition{3, 3.4}});
    rig.rebuild();

    EXPECT_EQ(rig.cell(Position(7, 7)).unit, nullptr);  // left out of its cell
    AnimatedUnitPainter* moving = rig.board.movingUnitsLayer();
    ASSERT_TRUE(moving->isVisible());
    ASSERT_EQ(moving->entries().size(), 1u);
    EXPECT_EQ(moving->entries()[0].unit, own);
    const int repaints = moving->repaintRequests();
    rig.rebuild();
    EXPECT_EQ(moving->repaintRequests(), repaints);  // same positions, no repaint

    // The map is changed in place, as the animator does.
    rig.f.c().unitVisualPositionsForTesting()[own->id] = VisualPosition{7, 7.8};
    rig.rebuild();
    EXPECT_EQ(moving->repaintRequests(), repaints + 1);

    // With no positions left the layer hides, and the unit goes back to being drawn by its cell.
    rig.f.c().unitVisualPositionsForTesting().clear();
    rig.rebuild();
    EXPECT_FALSE(moving->isVisible());
    EXPECT_EQ(rig.cell(Position(7, 7)).unit, own);
}

// ---- input ----

struct BoardInputLog {
    // The square and the unit handed over with each left click, in order; the unit is null where
    // none is shown.
    std::vector<std::pair<Position, UnitPtr>> taps;
    std::vector<Position> secondary;
};

TEST(GameBoardWidget, ClicksReachTheHandlersWithTheShownUnit) {
    BoardRig rig;
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    rig.f.placeUnit(cards::kSwordsman, Player::player2, Position(2, 12));
    rig.f.setVisibleCells(Player::player1, {Position(7, 7)});
    BoardInputLog log;
    BoardInputs inputs = boardInputsFor(rig.f.c());
    // Replaces the handlers from boardInputsFor, so these clicks are only recorded and do not act
    // on the match.
    inputs.onCellTap = [&](Position at, UnitPtr unit) { log.taps.emplace_back(at, unit); };
    inputs.onCellSecondaryTap = [&](Position at) { log.secondary.push_back(at); };
    rig.board.setInputs(std::move(inputs));
    rig.board.refresh();

    ScreenFixture::clickCell(&rig.board, Position(7, 7));
    ScreenFixture::clickCell(&rig.board, Position(2, 12));  // a fogged enemy: no unit
    ScreenFixture::clickCell(&rig.board, Position(5, 5));
    // x = 58 is the first pixel past column 0, which covers 8 to 58 with the end left out, so
    // neither handler may be called.
    ScreenFixture::click(&rig.board, QPoint(8 + 50, 30));  // a gap: nothing
    ScreenFixture::rightClickCell(&rig.board, Position(3, 4));
    const std::vector<std::pair<Position, UnitPtr>> expected = {
        {Position(7, 7), own}, {Position(2, 12), nullptr}, {Position(5, 5), nullptr}};
    EXPECT_EQ(log.taps, expected);
    EXPECT_EQ(log.secondary, std::vector<Position>{Position(3, 4)});
}

// Keeps the handlers that boardInputsFor supplies, so the whole way from mouse click to selected
// unit is covered.
TEST(GameBoardWidget, AClickReachesTheControllersCellTap) {
    BoardRig rig;
    rig.f.setPhase(GamePhase::mainPhase);
    rig.f.setCurrentPlayer(Player::player1);
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    rig.rebuild();
    ScreenFixture::clickCell(&rig.board, Position(7, 7));
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.f.selection().selectedUnit(), own);
}

TEST(GameBoardWidget, HoverSetsTheHoveredSquareOncePerChange) {
    BoardRig rig;
    // Counts the controller's change signals, which shows repeated reports of the same square that
    // the hovered position alone would hide.
    QSignalSpy changes(rig.f.controller.get(), &UnifiedGameController::changed);
    ScreenFixture::hoverCell(&rig.board, Position(4, 4));
    EXPECT_EQ(rig.f.selection().hoveredPosition, Position(4, 4));
    EXPECT_EQ(changes.count(), 1);

    // Moving within the cell changes nothing.
    ScreenFixture::hover(&rig.board, (rig.board.cellCenter(Position(4, 4)) + QPointF(5, 5)).toPoint());
    EXPECT_EQ(changes.count(), 1);

    ScreenFixture::hoverCell(&rig.board, Position(4, 5));
    EXPECT_EQ(rig.f.selection().hoveredPosition, Position(4, 5));
    EXPECT_EQ(changes.count(), 2);

    // Into the gap and along it: one clearing.
    ScreenFixture::hover(&rig.board, QPoint(8 + 5 * 51 + 50, 30));
    ScreenFixture::hover(&rig.board, QPoint(8 + 5 * 51 + 50, 40));
    EXPECT_EQ(rig.f.selection().hoveredPosition, std::nullopt);
    EXPECT_EQ(changes.count(), 3);

    ScreenFixture::hoverCell(&rig.board, Position(0, 0));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the result can be read on the next line. The count goes from 3 to 5: one for entering
    // (0, 0), one for leaving.
    QApplication::sendEvent(&rig.board, &leave);
    EXPECT_EQ(rig.f.selection().hoveredPosition, std::nullopt);
    EXPECT_EQ(changes.count(), 5);
}

// ---- sizes ----

TEST(GameBoardWidget, ABoardTooSmallForItsMarginsDrawsOnlyItsBackground) {
    // A width of 30 is used up by margins and gaps, leaving (30 - 30) / 15 = 0 for each cell,
    // although the height would still allow some.
    BoardRig rig(QSize(30, 200));
    rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    rig.rebuild();
    const QImage image = rig.board.grab().toImage();
    // Samples a coarse raster instead of every pixel. ASSERT ends the test at the first wrong one,
    // which avoids a flood of messages.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(image.pixel(x, y), kBoardBackground) << x << "," << y;
    EXPECT_EQ(rig.board.cellAt(QPointF(15, 100)), std::nullopt);
}

TEST(GameBoardWidget, AHitsplatMakesOnlyItsCellsOverlay) {
    BoardRig rig;
    // Overlays are made on demand: none exist until a square gets its first hitsplat.
    EXPECT_EQ(rig.board.hitsplatOverlayCount(), 0u);
    auto unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(7, 7));
    rig.f.c().gameManagerForTesting().hitsplatController().showDamage(4, Position(7, 7), unit->id);
    ScreenFixture::processEvents();
    EXPECT_EQ(rig.board.hitsplatOverlayCount(), 1u);
    PositionHitsplatOverlay* overlay = rig.board.hitsplatOverlayAt(Position(7, 7));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->hitsplats().size(), 1u);
    // Under the four layers.
    const QObjectList children = rig.board.children();
    // Qt stacks sibling widgets in the order of the child list, later ones on top. A newly made
    // child goes to the end, so an overlay created this late has to be moved below the layers.
    EXPECT_LT(children.indexOf(overlay), children.indexOf(rig.board.movingUnitsLayer()));
}

TEST(GameBoardWidget, AResizeHandsTheNewCellSizeToTheLayers) {
    BoardRig rig;
    ASSERT_NE(rig.board.vfxLayer(), nullptr);
    ASSERT_NE(rig.board.socketNotificationLayer(), nullptr);
    EXPECT_EQ(rig.board.vfxLayer()->tileSize(), QSizeF(50, 50));
    // Width and height are scaled separately: 600 / 15 = 40 and 300 / 15 = 20. The layers are read
    // straight after this call, with no event processing or rebuild in between, so the resize
    // itself has to pass the sizes on.
    rig.board.resize(30 + 15 * 40, 30 + 15 * 20);
    EXPECT_EQ(rig.board.vfxLayer()->tileSize(), QSizeF(40, 20));
    // This layer takes a single number rather than a size, and gets 40 for a cell of 40 by 20.
    EXPECT_EQ(rig.board.socketNotificationLayer()->cellSize(), 40);
    EXPECT_EQ(rig.board.vfxLayer()->geometry(), rig.board.rect());
    EXPECT_EQ(rig.board.gridKey(), "grid_630_330");
}

}  // namespace
}  // namespace veyra
