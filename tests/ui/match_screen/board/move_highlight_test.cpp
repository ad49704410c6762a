#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "async/detach.h"
#include "board_test_rig.h"
#include "match/turn_manager.h"
#include "controller/match_selection.h"
#include "ui/views/game_colors.h"

namespace veyra::boardtest {
namespace {

// Relative luminance and the contrast ratio of two opaque colours, as
// readability guides measure them (1:1 to 21:1).
double luminanceOf(const QColor& color) {
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminanceOf(a);
    const double lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Ground {
    std::string name;
    QColor shown;  // as it shows over the board's background
};

// Every colour a board square can have under a move target: each terrain,
// both compounds in either cycle, and the checker of a square without a tile.
std::vector<Ground> everyGround() {
    std::vector<Ground> grounds;
    const TileType tiles[] = {TileType::grass, TileType::stoneFloor, TileType::river, TileType::bridge,
                              TileType::water, TileType::hazard, TileType::blocked, TileType::bush,
                              TileType::coast, TileType::ocean, TileType::riverOcean};
    for (TileType tile : tiles)
        grounds.push_back({std::string(valueName(tile)), blendOver(0xFF212121, GameColors::getTileColor(tile).rgba())});
    ScreenFixture f;
    for (const bool sun : {true, false}) {
        f.setTurn(sun ? 1 : 2);
        for (const Position compound : {Position(0, 7), Position(14, 7)})
            grounds.push_back({std::string(sun ? "sun " : "moon ") + "compound row " + std::to_string(compound.row),
                               blendOver(0xFF212121, baseCellColor(f.game(), compound).rgba())});
    }
    grounds.push_back({"no tile, light", QColor::fromRgba(0xFF616161)});
    grounds.push_back({"no tile, dark", QColor::fromRgba(0xFF424242)});
    return grounds;
}

// A move target must stand out on every ground: one of its ring's bands
// reaches 3:1 against the ground beside the square and against the square's
// own tinted inside, the contrast readability guides ask of a marking.
TEST(MoveHighlight, ItsRingStandsOutOnEveryTerrainColour) {
    const std::optional<HighlightRing> ring = highlightRing(CellHighlight::moveTarget);
    ASSERT_TRUE(ring.has_value());
    EXPECT_GE(ring->width, 2);
    const QColor light = QColor::fromRgba(ring->light);
    const QColor dark = QColor::fromRgba(ring->dark);
    for (const Ground& ground : everyGround()) {
        SCOPED_TRACE(ground.name);
        const QColor inside = blendOver(ground.shown.rgba(), highlightColor(CellHighlight::moveTarget));
        for (const QColor& against : {ground.shown, inside}) {
            const double best = std::max(contrastRatio(light, against), contrastRatio(dark, against));
            EXPECT_GE(best, 3.0) << "against " << against.name().toStdString();
        }
    }
    // The other highlights keep their plain tint.
    for (CellHighlight other : {CellHighlight::none, CellHighlight::selectedUnit, CellHighlight::attackTarget,
                                CellHighlight::spellTarget, CellHighlight::placement})
        EXPECT_FALSE(highlightRing(other).has_value());
}

// On screen: the light band at the square's edge, the dark band inside it,
// the tint in the middle, on the grass and on the sand of the coast.
TEST(MoveHighlight, TheBoardDrawsTheRingAroundEachMoveSquare) {
    struct Case {
        const char* name;
        TileType ground;
    };
    for (const Case& c : {Case{"grass", TileType::grass}, Case{"coast sand", TileType::coast},
                          Case{"stone", TileType::stoneFloor}}) {
        SCOPED_TRACE(c.name);
        BoardRig rig;
        rig.seeEverything();
        rig.f.setTile(Position(10, 4), TileType::grass);
        rig.f.setTile(Position(10, 6), c.ground);
        auto unit = rig.f.placeUnit(cards::kSwordsman, Player::player1, Position(10, 4));
        // The unit moves on its own turn of the battle phase.
        TurnManager& turns = rig.f.c().gameManagerForTesting().turnManager();
        turns.initializeBattlePhase();
        detach(turns.processBattlePhaseOnly(), "move highlight test");
        for (int i = 0; i < 40 && turns.currentBattleUnit() != unit; ++i) {
            if (rig.f.c().phaseAnnouncementCompleter()) rig.f.c().onAnnouncementComplete();
            rig.f.advance(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(turns.currentBattleUnit(), unit);
        rig.f.setPhase(GamePhase::battlePhase);
        rig.f.selection().selectUnit(unit);
        rig.f.selection().toggleMoves();
        rig.rebuild();
        ASSERT_EQ(rig.cell(Position(10, 6)).highlight, CellHighlight::moveTarget);
        const HighlightRing ring = *highlightRing(CellHighlight::moveTarget);
        expectColorNear(rig.pixel(Position(10, 6), {48, 25}), QColor::fromRgba(ring.light));
        expectColorNear(rig.pixel(Position(10, 6), {46, 25}), QColor::fromRgba(ring.dark));
        // The middle: the tint over the ground, beside the terrain's icon.
        expectColorNear(rig.pixel(Position(10, 6), {41, 8}),
                        blendOver(shownBase(rig.f.game(), Position(10, 6)).rgba(),
                                  highlightColor(CellHighlight::moveTarget)));
    }
}

}  // namespace
}  // namespace veyra::boardtest
