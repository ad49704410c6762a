#pragma once

#include <string_view>

#include "model/card/card_catalogue.h"

namespace veyra::fixturecards {

// The names of the screen fixture's cards: one of each kind a screen shows.
inline constexpr const char* kChampion = "Sun Regent";
inline constexpr const char* kRivalChampion = "Moon Regent";
inline constexpr const char* kCastle = "Old Keep";
inline constexpr const char* kSwordsman = "Swordsman";      // one basic damage type
inline constexpr const char* kTriBlade = "Tri-Blade";       // three basic damage types
inline constexpr const char* kTower = "Watchtower";         // a building
inline constexpr const char* kColossus = "Colossus";        // costs two tributes
inline constexpr const char* kSmite = "Smite";              // a spell aimed at an enemy unit
inline constexpr const char* kSnare = "Snare";              // a one-shot socket card
inline constexpr const char* kBeacon = "Beacon";            // a continuous socket card
inline constexpr const char* kLongsword = "Longsword";      // an item
inline constexpr const char* kCursedBlade = "Cursed Blade"; // a possessed item

// The twelve cards, in the order above; ids are "fixture_" and the name in
// snake case.
CardCatalogue fixtureCatalogue();

}  // namespace veyra::fixturecards
