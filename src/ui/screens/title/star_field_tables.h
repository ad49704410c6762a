#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fixed tables of the night sky behind the title screen: the zodiac
// constellations with their named stars, the stars' colours by spectral
// class, where each constellation sits, and the moons of the planet.
namespace veyra {

// One star of a constellation: a place in the pattern's unit square (y
// downward), its magnitude (smaller is brighter) and its spectral class, of
// which only the first letter counts.
struct ConstellationStarData {
    std::string name;
    double x = 0;
    double y = 0;
    double magnitude = 0;
    std::string spectralClass;
};

// A line between two stars of a pattern, by their indices.
struct StarConnection {
    int from = 0;
    int to = 0;
};

struct ConstellationPattern {
    std::string name;
    std::vector<ConstellationStarData> stars;
    std::vector<StarConnection> connections;
    // Drawn as a small open cluster; none for most patterns.
    std::optional<std::vector<ConstellationStarData>> clusterStars;
};

// The twelve patterns by lower-case key ("aries" ... "pisces").
const std::map<std::string, ConstellationPattern, std::less<>>& constellationPatterns();
// The pattern under `key`, or nullptr.
const ConstellationPattern* findConstellationPattern(std::string_view key);

// The colour (ARGB) of a star by the first letter of its spectral class;
// 0xFFF8F7FF for any other letter or an empty class.
std::uint32_t spectralColor(std::string_view spectralClass);
inline constexpr std::uint32_t kDefaultSpectralColor = 0xFFF8F7FF;

// Where each constellation sits, as fractions of the sky's width and height:
// an arc over the top from the right edge to the left and down the left side.
struct ZodiacPlace {
    const char* key;
    double x;
    double y;
};
inline constexpr int kZodiacCount = 12;
const ZodiacPlace& zodiacPlace(int index);

// The moons, by index: a numeral and a colour. The last one, Dysnomia, has no
// numeral and is drawn as a dark moon.
struct MoonRow {
    const char* name;  // identifies the row; never drawn
    const char* numeral;
    std::uint32_t color;
};
inline constexpr int kMoonCount = 23;
inline constexpr int kDysnomiaIndex = 22;
const MoonRow& moonRow(int index);

}  // namespace veyra
