// Where the battle banner stands among the units on the board: off every
// unit the board shows where a free place exists, over as few as it can
// where none does, the acting unit and the castles weighing most.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "controller/match_selection.h"
#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/banners/banner_looks.h"
#include "ui/match_screen/banners/battle_phase_banner.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/match_screen/body/unified_game_screen_body.h"

namespace veyra {
namespace {

// A 300 x 40 banner on a 400 px board for a unit at row 7, column 7: its
// corner is (92, 352), the other side's (8, 352). `cells` are the acting
// unit's and the castles', `units` the other units the board shows.
TEST(BattleBannerPlace, KeepsOffTheShownUnitsWhereItCanAndCoversFewestWhereNot) {
    struct Case {
        const char* name;
        std::vector<QRect> cells;
        std::vector<QRect> units;
        QRect expected;
    };
    const QRect board(0, 0, 400, 400);
    const Case cases[] = {
        {"a free corner: it stays", {}, {QRect(10, 10, 10, 10)}, QRect(92, 352, 300, 40)},
        {"a unit under its corner only: the other side", {}, {QRect(380, 360, 10, 10)}, QRect(8, 352, 300, 40)},
        {"past the castle and past the units above it", {QRect(200, 360, 10, 10)},
         {QRect(100, 330, 10, 10), QRect(250, 330, 10, 10)}, QRect(92, 290, 300, 40)},
        {"no free place: the first covering fewest units", {},
         {QRect(0, 0, 400, 350), QRect(0, 350, 90, 50), QRect(380, 360, 10, 10), QRect(320, 380, 10, 10)},
         QRect(8, 352, 300, 40)},
        {"no free place: a unit rather than the castle", {QRect(380, 360, 10, 10)},
         {QRect(0, 0, 400, 350), QRect(0, 350, 90, 50)}, QRect(8, 352, 300, 40)},
        {"no free place: two units rather than the castle", {QRect(380, 360, 10, 10)},
         {QRect(0, 0, 200, 340), QRect(200, 0, 200, 340), QRect(20, 360, 10, 10), QRect(50, 360, 10, 10)},
         QRect(8, 352, 300, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(battlePhaseBannerRect(board, QSize(300, 40), Position(7, 7), {}, c.cells, c.units), c.expected);
    }
}

// The enemy's unit acts in the middle of the board while the person's units
// stand by the person's castle, inside its compound of walls, as at the
// bottom of a 1280x720 window: the banner's first place, just above the
// castle, lies across them.
struct CompoundRig {
    explicit CompoundRig(const std::vector<Position>& unseen) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        body = std::make_unique<UnifiedGameScreenBody>(
            f.c(), [](QWidget* parent) { return new QWidget(parent); }, &f.settings);
        body->resize(QSize(1280, 720));
        body->show();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::battlePhase);
        place(fixturecards::kCastle, Player::player1, Position(14, 7));
        place(fixturecards::kCastle, Player::player2, Position(0, 7));
        for (const Position cell : {Position(12, 6), Position(12, 8), Position(13, 6)})
            place(fixturecards::kSwordsman, Player::player1, cell);
        place(fixturecards::kSwordsman, Player::player2, Position(13, 8));
        UnitPtr acting = place(fixturecards::kTriBlade, Player::player2, Position(7, 9));
        for (const Position cell : unseen) place(fixturecards::kSwordsman, Player::player2, cell);
        std::vector<Position> seen;
        for (int row = 0; row < kBoardCells; ++row)
            for (int col = 0; col < kBoardCells; ++col)
                if (std::find(unseen.begin(), unseen.end(), Position(row, col)) == unseen.end()) seen.emplace_back(row, col);
        f.setVisibleCells(Player::player1, seen);
        f.setCurrentBattleUnit(acting);
        f.notify();
        ScreenFixture::processEvents();
    }
    UnitPtr place(const char* card, Player owner, Position cell) {
        f.setTile(cell, TileType::grass);
        return f.placeUnit(card, owner, cell);
    }
    QRect banner() const {
        QWidget* shown = body->layerWidget(BodyLayer::battlePhaseBanner);
        return shown ? shown->geometry() : QRect();
    }
    // The cells of the units the board shows, on screen, and where.
    std::vector<std::pair<Position, QRect>> shownUnitCells() const {
        GameBoardWidget* board = body->board();
        const QPoint origin = board->mapTo(body.get(), QPoint(0, 0));
        std::vector<std::pair<Position, QRect>> cells;
        for (int row = 0; row < kBoardCells; ++row)
            for (int col = 0; col < kBoardCells; ++col)
                if (board->cellAtPosition(Position(row, col)).unit)
                    cells.emplace_back(Position(row, col),
                                       board->cellRect(Position(row, col)).translated(origin).toAlignedRect());
        return cells;
    }

    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

// It steps past the units and walls by the castle to a free place; an enemy
// under the fog where that place lies moves it nowhere, or the banner would
// tell where the enemy stands.
TEST(BattleBannerPlace, OnTheScreenItCoversNoneOfThePersonsUnitsByTheCastle) {
    const CompoundRig open({});
    const QRect free = open.banner();
    ASSERT_FALSE(free.isEmpty());
    EXPECT_TRUE(open.body->layout().board.contains(free));
    const auto shown = open.shownUnitCells();
    EXPECT_EQ(shown.size(), 31u);  // 24 walls, 2 castles, the acting unit and 3 + 1 fighting by the castle
    for (const auto& [cell, rect] : shown) {
        SCOPED_TRACE(cell.toString());
        EXPECT_FALSE(free.intersects(rect));
    }

    GameBoardWidget* board = open.body->board();
    const QPoint origin = board->mapTo(open.body.get(), QPoint(0, 0));
    const QPointF middle = QPointF(free.center() - origin);
    const std::optional<Position> under = cellAt(middle, board->cellSize());
    ASSERT_TRUE(under.has_value());
    const CompoundRig fogged({*under});
    EXPECT_EQ(fogged.body->board()->cellAtPosition(*under).unit, nullptr);
    EXPECT_EQ(fogged.banner(), free);
}

}  // namespace
}  // namespace veyra
