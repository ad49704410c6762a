/*
 * Fixed lookup tables from tile type to terrain colour and icon, where the overloads taking an
 * optional handle "no tile" and pass any real type on to the switch-based ones.
 */
#include "ui/views/game_colors.h"

namespace veyra {

namespace {
// Opaque grey in 0xAARRGGBB order, given both for an empty optional and for a value that no case
// matches.
constexpr QRgb kNoTileColor = 0xFF9E9E9E;
}  // namespace

QColor GameColors::getTileColor(TileType type) {
    // There is no default label, so a compiler with switch warnings on can point out a newly added
    // tile type that has no colour here.
    switch (type) {
        case TileType::grass: return QColor::fromRgba(0xFF3D7A3D);
        case TileType::stoneFloor: return QColor::fromRgba(0xFF6A6A6A);
        case TileType::river: return QColor::fromRgba(0xFF4A90C2);
        case TileType::bridge: return QColor::fromRgba(0xFF8B4789);
        case TileType::water: return QColor::fromRgba(0xFF2E5984);
        case TileType::hazard: return QColor::fromRgba(0xFFAA4444);
        case TileType::blocked: return QColor::fromRgba(0xFF2A2A2A);
        case TileType::bush: return QColor::fromRgba(0xFF2D5016);
        case TileType::coast: return QColor::fromRgba(0xFFD4B896);
        case TileType::ocean: return QColor::fromRgba(0xFF1A5F7A);
        case TileType::riverOcean: return QColor::fromRgba(0xFF2E7D9A);
    }
    return QColor::fromRgba(kNoTileColor);
}

QColor GameColors::getTileColor(std::optional<TileType> type) {
    // The dereferenced value is a plain TileType, which matches the other overload exactly, so
    // this call does not recurse.
    return type ? getTileColor(*type) : QColor::fromRgba(kNoTileColor);
}

IconId GameColors::getTileIcon(TileType type) {
    switch (type) {
        case TileType::grass: return IconId::grass;
        case TileType::stoneFloor: return IconId::square;
        case TileType::river: return IconId::waterRipples;
        case TileType::bridge: return IconId::compassRuler;
        case TileType::water: return IconId::waves;
        case TileType::hazard: return IconId::warning;
        case TileType::blocked: return IconId::noEntry;
        case TileType::bush: return IconId::tree;
        case TileType::coast: return IconId::beachUmbrella;
        case TileType::ocean: return IconId::sailboat;
        // riverOcean has no picture of its own.
        case TileType::riverOcean: return IconId::helpOutline;
    }
    // Reached only when the value equals none of the listed enumerators, for example an integer
    // cast to TileType.
    return IconId::helpOutline;
}

IconId GameColors::getTileIcon(std::optional<TileType> type) {
    return type ? getTileIcon(*type) : IconId::helpOutline;
}

}  // namespace veyra
