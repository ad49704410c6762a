#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The twelve zodiac signs as the views show them.
namespace veyra {

enum class ZodiacElement { fire, earth, air, water };

// "ZodiacElement.fire".
std::string zodiacElementText(ZodiacElement element);
// "Fire".
std::string zodiacElementDisplay(ZodiacElement element);

// One sign's record. Only the twelve records of ZodiacUtils' table exist: the
// constructor is the table's alone.
class ZodiacData {
public:
    std::string_view name;
    std::string_view symbol;  // one code point, U+2648..U+2653
    ZodiacElement element;
    std::uint32_t color;  // 0xAARRGGBB

    bool operator==(const ZodiacData&) const = default;

private:
    friend class ZodiacUtils;
    constexpr ZodiacData(std::string_view name_, std::string_view symbol_, ZodiacElement element_,
                         std::uint32_t color_)
        : name(name_), symbol(symbol_), element(element_), color(color_) {}
};

// Lookups by sign name in any letter case. Only the twelve records of the
// table exist.
class ZodiacUtils {
public:
    ZodiacUtils() = delete;

    // The sign's record; nothing for a name outside the twelve.
    static std::optional<ZodiacData> getData(std::string_view sign);
    // The sign's colour; grey 0xFF9E9E9E for an unknown sign.
    static std::uint32_t getColor(std::string_view sign);
    // The sign's glyph; "?" for an unknown sign.
    static std::string getSymbol(std::string_view sign);

private:
    struct Row;
    static const Row* find(std::string_view sign);
};

}  // namespace veyra
