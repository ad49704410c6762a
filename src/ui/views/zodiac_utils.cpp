/*
 * Answers questions about a zodiac sign from one constant table and turns element values into
 * text. Each sign lookup goes through find, which returns a pointer into the table or null, and
 * the callers differ only in what they give back for null. The table never changes, so calls share
 * no mutable state and need no set-up.
 */
#include "ui/views/zodiac_utils.h"

#include <array>
#include <cctype>

namespace veyra {
namespace {

constexpr std::uint32_t kUnknownColor = 0xFF9E9E9E;

// Sign names are ASCII, so a name with any other byte matches nothing.
bool equalsIgnoringAsciiCase(std::string_view key, std::string_view sign) {
    // Lengths are compared first because the loop reads both views by one index, and because a
    // shared prefix must not match: "leon" is not "leo".
    if (key.size() != sign.size()) return false;
    // Only the sign is lowered, so table keys must be in lower case; a key "Leo" would never
    // match. The cast keeps bytes above 127 in the range tolower accepts.
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(sign[i])) != key[i]) return false;
    return true;
}

// Indexed by the enum's value, so the order must stay that of ZodiacElement.
constexpr std::array<std::string_view, 4> kElementNames{"fire", "earth", "air", "water"};

}  // namespace

struct ZodiacUtils::Row {
    std::string_view key;
    ZodiacData data;
};

const ZodiacUtils::Row* ZodiacUtils::find(std::string_view sign) {
    // Built inside a member function, where ZodiacData's private constructor can be reached; being
    // static, it keeps the returned row pointer valid after the call.
    static constexpr std::array<Row, 12> kSigns{{
        {"aries", {"Aries", "\u2648", ZodiacElement::fire, 0xFFFF6B6B}},
        {"taurus", {"Taurus", "\u2649", ZodiacElement::earth, 0xFF4ECDC4}},
        {"gemini", {"Gemini", "\u264A", ZodiacElement::air, 0xFFFFE66D}},
        {"cancer", {"Cancer", "\u264B", ZodiacElement::water, 0xFFC0C0C0}},
        {"leo", {"Leo", "\u264C", ZodiacElement::fire, 0xFFFFD700}},
        {"virgo", {"Virgo", "\u264D", ZodiacElement::earth, 0xFF8B7355}},
        {"libra", {"Libra", "\u264E", ZodiacElement::air, 0xFFFFB6C1}},
        {"scorpio", {"Scorpio", "\u264F", ZodiacElement::water, 0xFF8B0000}},
        {"sagittarius", {"Sagittarius", "\u2650", ZodiacElement::fire, 0xFF9370DB}},
        {"capricorn", {"Capricorn", "\u2651", ZodiacElement::earth, 0xFF2F4F4F}},
        {"aquarius", {"Aquarius", "\u2652", ZodiacElement::air, 0xFF00CED1}},
        {"pisces", {"Pisces", "\u2653", ZodiacElement::water, 0xFF7B68EE}},
    }};
    for (const Row& row : kSigns)
        if (equalsIgnoringAsciiCase(row.key, sign)) return &row;
    return nullptr;
}

std::string zodiacElementText(ZodiacElement element) {
    return "ZodiacElement." + std::string(kElementNames[static_cast<std::size_t>(element)]);
}

std::string zodiacElementDisplay(ZodiacElement element) {
    std::string name(kElementNames[static_cast<std::size_t>(element)]);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::optional<ZodiacData> ZodiacUtils::getData(std::string_view sign) {
    const Row* row = find(sign);
    return row ? std::optional<ZodiacData>(row->data) : std::nullopt;
}

std::uint32_t ZodiacUtils::getColor(std::string_view sign) {
    const Row* row = find(sign);
    return row ? row->data.color : kUnknownColor;
}

std::string ZodiacUtils::getSymbol(std::string_view sign) {
    const Row* row = find(sign);
    return row ? std::string(row->data.symbol) : std::string("?");
}

}  // namespace veyra
