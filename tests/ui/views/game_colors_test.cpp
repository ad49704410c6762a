/*
 * Pins the colour and icon for each listed tile type and for the absence of a tile. A table of
 * expected values is run through the lookups, which take either a plain tile type or an optional
 * one.
 */
#include "ui/views/game_colors.h"

#include <gtest/gtest.h>

#include <vector>

namespace veyra {
namespace {

TEST(GameColors, GivesEveryTileTypeItsColourAndIcon) {
    struct Case {
        TileType type;
        QRgb color;
        IconId icon;
    };
    // Colours are written as 0xAARRGGBB and compared through rgba(), so the full opacity is
    // checked along with the shade.
    const std::vector<Case> cases = {
        {TileType::grass, 0xFF3D7A3D, IconId::grass},
        {TileType::stoneFloor, 0xFF6A6A6A, IconId::square},
        {TileType::river, 0xFF4A90C2, IconId::waterRipples},
        {TileType::bridge, 0xFF8B4789, IconId::compassRuler},
        {TileType::water, 0xFF2E5984, IconId::waves},
        {TileType::hazard, 0xFFAA4444, IconId::warning},
        {TileType::blocked, 0xFF2A2A2A, IconId::noEntry},
        {TileType::bush, 0xFF2D5016, IconId::tree},
        {TileType::coast, 0xFFD4B896, IconId::beachUmbrella},
        {TileType::ocean, 0xFF1A5F7A, IconId::sailboat},
        // Its own colour, but the question-mark picture.
        {TileType::riverOcean, 0xFF2E7D9A, IconId::helpOutline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(GameColors::getTileColor(c.type).rgba(), c.color);
        EXPECT_EQ(GameColors::getTileIcon(c.type), c.icon);
        // The optional overload must agree with the plain one whenever it holds a value.
        EXPECT_EQ(GameColors::getTileColor(std::optional<TileType>(c.type)).rgba(), c.color);
    }
}

// The icon is the one riverOcean also gets, so only the grey tells the two apart.
TEST(GameColors, NoTileIsGreyWithAQuestionMark) {
    EXPECT_EQ(GameColors::getTileColor(std::nullopt).rgba(), 0xFF9E9E9Eu);
    EXPECT_EQ(GameColors::getTileIcon(std::nullopt), IconId::helpOutline);
}

}  // namespace
}  // namespace veyra
