/*
 * Keeps a constant table of named, coloured moons and hands out its rows by index.
 */
#include <array>

#include "ui/screens/title/star_field_tables.h"

namespace veyra {

namespace {
// Order matters, as a row's position is its index: moonRow(13) is Death, XIII. More rows than
// kMoonCount fail to compile.
constexpr std::array<MoonRow, kMoonCount> kMoons = {{
    {"The Fool", "0", 0xFF9B59B6},
    {"The Magician", "I", 0xFFE74C3C},
    {"The High Priestess", "II", 0xFF3498DB},
    {"The Empress", "III", 0xFF2ECC71},
    {"The Emperor", "IV", 0xFFE67E22},
    {"The Hierophant", "V", 0xFFF1C40F},
    {"The Lovers", "VI", 0xFFE91E63},
    {"The Chariot", "VII", 0xFF95A5A6},
    {"Strength", "VIII", 0xFFFF5722},
    {"The Hermit", "IX", 0xFF607D8B},
    {"Wheel of Fortune", "X", 0xFF9C27B0},
    {"Justice", "XI", 0xFF00BCD4},
    {"The Hanged Man", "XII", 0xFF8BC34A},
    {"Death", "XIII", 0xFF000000},
    {"Temperance", "XIV", 0xFF03A9F4},
    {"The Devil", "XV", 0xFF9E9E9E},
    {"The Tower", "XVI", 0xFFFF9800},
    {"The Star", "XVII", 0xFF00BCD4},
    {"The Moon", "XVIII", 0xFF9575CD},
    {"The Sun", "XIX", 0xFFFFC107},
    {"Judgement", "XX", 0xFFFF5722},
    {"The World", "XXI", 0xFF4CAF50},
    {"Dysnomia", "", 0xFF8B0000},
}};
}  // namespace

// at() throws on a bad index, including a negative one, which the cast turns into a huge value.
// The reference stays valid for the whole run.
const MoonRow& moonRow(int index) { return kMoons.at(static_cast<std::size_t>(index)); }

}  // namespace veyra
