#include "popup_test_support.h"
#include "ui/match_screen/popups/selection_popup_placement.h"

namespace veyra::popupstest {
namespace {

// Weights 2 : 6 : 2 across and 3 : 1 down in a 1280 x 720 body with a
// 200 px action panel: the board starts at L = 223.2, its cells are
// 43.04 x 36, and the game area is 540 tall.
PopupPlacementInput placementBody(double width = 1280, double height = 720, double actionPanel = 200) {
    PopupPlacementInput input;
    input.width = width;
    input.height = height;
    input.infoPanelFlex = 2;
    input.boardFlex = 6;
    input.playerPanelFlex = 2;
    input.gameAreaFlex = 3;
    input.handAreaFlex = 1;
    input.actionPanelWidth = actionPanel;
    return input;
}

TEST(PopupPlacementTest, CandidatesAreTriedInTurn) {
    struct Case {
        const char* name;
        Position anchorCell;
        std::vector<Position> units;
        QPointF corner;
    };
    // Anchor (7, 7): x 524.48..567.52, y 260..296, centre x 546.
    const Case cases[] = {
        {"above when free", {7, 7}, {}, {386, 128}},
        {"right on the top row", {0, 7}, {}, {579.52, 8}},
        {"right when a unit stands above", {7, 7}, {{4, 7}}, {579.52, 218}},
        {"left, held to the board's edge", {7, 7}, {{4, 7}, {7, 9}}, {223.2, 218}},
        {"below", {7, 7}, {{4, 7}, {7, 9}, {7, 5}}, {386, 308}},
        {"above again when all four are covered", {7, 7}, {{4, 7}, {7, 9}, {7, 5}, {10, 7}}, {386, 128}},
        // Row 2 (y 80..116) lies wholly above the box (y 128..248).
        {"a unit clear of the box", {7, 7}, {{2, 7}}, {386, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupPlacementInput input = placementBody();
        input.anchor = popupBoardCell(input, c.anchorCell);
        input.blockingCells = c.units;
        const QPointF corner = placeSelectionPopup(input);
        EXPECT_NEAR(corner.x(), c.corner.x(), 1e-9);
        EXPECT_NEAR(corner.y(), c.corner.y(), 1e-9);
    }
}

TEST(PopupPlacementTest, TouchingEdgesDoNotCount) {
    PopupPlacementInput input = placementBody();
    input.anchor = popupBoardCell(input, {7, 7});
    // The box above spans y 128..248.
    const QRectF cell = popupBoardCell(input, {3, 7});  // y 116..152: overlaps
    ASSERT_NEAR(cell.top(), 116, 1e-9);
    input.blockingCells = {{3, 7}};
    EXPECT_NEAR(placeSelectionPopup(input).y(), 218, 1e-9);
    // Move the anchor down by 24 px: the box above starts at 152, where row 3 ends.
    input.anchor.translate(0, 24);
    EXPECT_NEAR(placeSelectionPopup(input).y(), 152, 1e-9);
}

TEST(PopupPlacementTest, AHandCardAnchorSitsAboveTheHand) {
    PopupPlacementInput input = placementBody();
    input.anchor = QRectF(400, 600, 60, 90);
    // Units are not looked at for the hand.
    input.blockingCells = {{13, 3}, {14, 4}};
    const QPointF corner = placeSelectionPopup(input);
    EXPECT_NEAR(corner.x(), 270, 1e-9);
    EXPECT_NEAR(corner.y(), 404, 1e-9);
}

TEST(PopupPlacementTest, CrossedLimitsKeepTheLowerOne) {
    // 600 px wide: the board starts at 111.2, right of W - 528 = 72.
    PopupPlacementInput narrow = placementBody(600, 720, 80);
    narrow.anchor = QRectF(500, 600, 40, 80);
    EXPECT_NEAR(placeSelectionPopup(narrow).x(), 111.2, 1e-9);

    // 130 px tall: the side candidates' limits 8 and H - 128 = 2 cross.
    PopupPlacementInput shallow = placementBody(1280, 130);
    shallow.anchor = popupBoardCell(shallow, {0, 7});
    EXPECT_NEAR(placeSelectionPopup(shallow).y(), 8, 1e-9);
}

TEST(PopupPlacementTest, ADrawnPopupTallerThanItsBoxStaysInside) {
    const QRectF body(8, 8, 1264, 704);
    struct Case {
        const char* name;
        QRectF box;
        QPointF corner;
    };
    const Case cases[] = {
        {"inside: unchanged", {300, 400, 320, 200}, {300, 400}},
        {"past the bottom: lifted", {300, 600, 320, 200}, {300, 512}},
        {"past the right: moved left", {1100, 100, 320, 120}, {952, 100}},
        {"taller than the body: its top stays inside", {300, 300, 320, 900}, {300, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptInside(c.box, body).topLeft(), c.corner);
        EXPECT_EQ(keptInside(c.box, body).size(), c.box.size());
    }
}

TEST(PopupPlacementTest, WallsAndUnseenEnemiesDoNotCount) {
    PopupRig rig;
    auto own = rig.f.placeUnit(cards::kSwordsman, Player::player1, {7, 7});
    auto seen = rig.f.placeUnit(cards::kSwordsman, Player::player2, {7, 9});
    auto hidden = rig.f.placeUnit(cards::kTriBlade, Player::player2, {2, 2});
    auto wallCard = rig.cardLike(cards::kTower, [](CardModel& card) { card.id = "wall_structure"; });
    auto wall = std::make_shared<UnitOnBoard>(wallCard, "wall_1", Player::player1, Position{7, 6});
    ASSERT_TRUE(rig.f.game().placeUnit(wall, {7, 6}));
    rig.f.setVisibleCells(Player::player1, {{7, 7}, {7, 8}, {7, 9}});

    const GameState& game = rig.f.game();
    EXPECT_EQ(popupBlockingCells(game, Player::player1), (std::vector<Position>{{7, 7}, {7, 9}}));
    // Without a viewer every unit but the wall counts.
    EXPECT_EQ(popupBlockingCells(game, std::nullopt), (std::vector<Position>{{7, 7}, {7, 9}, {2, 2}}));
}

}  // namespace
}  // namespace veyra::popupstest
