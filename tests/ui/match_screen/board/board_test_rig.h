#pragma once

#include <QColor>
#include <QImage>
#include <memory>

#include "model/match/game_state.h"
#include "screen_fixture/fixture_cards.h"
#include "screen_fixture/screen_fixture.h"
#include "ui/match_screen/board/board_geometry.h"
#include "ui/match_screen/board/game_board_widget.h"

namespace veyra::boardtest {

namespace cards = fixturecards;

// 780 x 780 gives cells of exactly 50 x 50: cell (r, c) starts at
// (8 + 51 c, 8 + 51 r).
inline constexpr int kBoardSide = 780;

// A board over the fixture's match, bound to its controller as the screen
// body binds it, shown offscreen.
struct BoardRig {
    explicit BoardRig(QSize size = {kBoardSide, kBoardSide}) : board(f.clock) {
        board.resize(size);
        rebuild();
        board.show();
        ScreenFixture::processEvents();
    }

    // The body's rebuild: fresh inputs from the controller, then refresh.
    void rebuild() {
        board.setInputs(boardInputsFor(f.c()));
        board.refresh();
    }

    // Player 1 sees every square, so no veil darkens the colours under test.
    void seeEverything() {
        std::vector<Position> all;
        for (int i = 0; i < kBoardCells * kBoardCells; ++i) all.emplace_back(i / kBoardCells, i % kBoardCells);
        f.setVisibleCells(Player::player1, all);
    }

    const BoardCell& cell(Position at) const { return board.cellAtPosition(at); }

    // The colour on screen `offset` pixels into the cell from its top-left corner.
    QColor pixel(Position at, QPointF offset = {3, 3}) {
        const QImage image = board.grab().toImage();
        const QPointF point = board.cellRect(at).topLeft() + offset;
        return image.pixelColor(point.toPoint());
    }

    ScreenFixture f;
    GameBoardWidget board;
};

// `over` laid over an opaque `under` with its own alpha.
inline QColor blendOver(std::uint32_t under, std::uint32_t over) {
    const QColor u = QColor::fromRgba(under);
    const QColor o = QColor::fromRgba(over);
    const double a = o.alphaF();
    return QColor::fromRgbF(u.redF() * (1 - a) + o.redF() * a, u.greenF() * (1 - a) + o.greenF() * a,
                            u.blueF() * (1 - a) + o.blueF() * a);
}

// A cell's base colour as it shows over the board's background.
inline QColor shownBase(const GameState& game, Position cell) {
    return blendOver(0xFF212121, baseCellColor(game, cell).rgba());
}

inline void expectColorNear(const QColor& actual, const QColor& expected, int tolerance = 3) {
    EXPECT_NEAR(actual.red(), expected.red(), tolerance);
    EXPECT_NEAR(actual.green(), expected.green(), tolerance);
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance);
}

}  // namespace veyra::boardtest
