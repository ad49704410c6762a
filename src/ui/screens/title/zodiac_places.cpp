/*
 * Holds a fixed arc of sky positions in a compile-time array and hands them out by index, as
 * references that stay valid for the whole run.
 */
#include <array>

#include "ui/screens/title/star_field_tables.h"

namespace veyra {

namespace {
constexpr std::array<ZodiacPlace, kZodiacCount> kZodiac = {{
    {"aries", 0.92, 0.38},
    {"taurus", 0.82, 0.28},
    {"gemini", 0.70, 0.20},
    {"cancer", 0.58, 0.16},
    {"leo", 0.46, 0.15},
    {"virgo", 0.34, 0.18},
    {"libra", 0.24, 0.24},
    {"scorpio", 0.15, 0.32},
    {"sagittarius", 0.08, 0.42},
    {"capricorn", 0.05, 0.54},
    {"aquarius", 0.12, 0.62},
    {"pisces", 0.22, 0.68},
}};
}  // namespace

// A negative index wraps to a huge size_t, so at() throws for it too.
const ZodiacPlace& zodiacPlace(int index) { return kZodiac.at(static_cast<std::size_t>(index)); }

}  // namespace veyra
