#pragma once

#include <cstdint>

#include "ui/kit/motion/tween.h"

// What the title screens share: their tones and their animated ranges.
namespace veyra {

namespace titleTone {
inline constexpr std::uint32_t space = 0xFF030308;          // the splash's night
inline constexpr std::uint32_t purple900 = 0xFF4A148C;      // darkest purple
inline constexpr std::uint32_t purple800 = 0xFF6A1B9A;
inline constexpr std::uint32_t deepPurple300 = 0xFF9575CD;  // deep purple that reads on the menu's purple
inline constexpr std::uint32_t deepPurple400 = 0xFF7E57C2;  // the logo's glow
inline constexpr std::uint32_t lightPurple = 0xFFB39DDB;    // the logo's glyph
inline constexpr std::uint32_t palePurple = 0xFFE1BEE7;
inline constexpr std::uint32_t purple300 = 0xFFBA68C8;
inline constexpr std::uint32_t purple700 = 0xFF7B1FA2;
inline constexpr std::uint32_t deepPurple900 = 0xFF311B92;
inline constexpr std::uint32_t darkOrange = 0xFFE65100;
inline constexpr std::uint32_t versionGrey = 0xFF9E9E9E;
inline constexpr std::uint32_t darkGrey = 0xFF616161;
}  // namespace titleTone

// A stretch of a run mapped through a curve onto a range of values.
class RangedInterval {
public:
    RangedInterval(double from, double to, double begin, double end, CubicBezier curve)
        : from_(from), to_(to), interval_(begin, end, curve) {}
    double valueAt(double t) const { return from_ + (to_ - from_) * interval_.valueAt(t); }

private:
    double from_;
    double to_;
    Interval interval_;
};

}  // namespace veyra
