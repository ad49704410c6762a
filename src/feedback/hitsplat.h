#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "model/board/position.h"

namespace veyra {

// Kinds of floating numbers over a unit.
enum class HitsplatType { damage, rawDamage, healing, blocked };

std::string_view valueName(HitsplatType value);
// "HitsplatType.damage".
std::string toString(HitsplatType value);

// The look of one kind of number. Colours are ARGB.
struct HitsplatStyle {
    static constexpr std::chrono::milliseconds kDuration{1200};

    std::uint32_t color = 0;
    std::optional<std::uint32_t> secondaryColor{};
    std::optional<std::string> prefix{};
    std::optional<std::string> suffix{};
    double fontSize = 18.0;
    // CSS-style weight: 700 bold, 600 semi-bold.
    int fontWeight = 700;
    // Life of the number and length of its animation.
    std::chrono::milliseconds duration = kDuration;

    // A manifest tints damage only; other kinds ignore it.
    static HitsplatStyle forTypeWithManifest(HitsplatType type, const std::optional<std::string>& manifest);
    // By the exact lower-case damage type; red for anything else.
    static std::uint32_t getManifestColor(std::string_view manifest);
    static std::uint32_t getManifestSecondaryColor(std::string_view manifest);

    friend bool operator==(const HitsplatStyle&, const HitsplatStyle&) = default;
};

// One number shown over a unit.
struct HitsplatEvent {
    // Id "<epoch ms>_<unit id>_<type name>"; createdAt (microseconds since the
    // epoch) from `clock`.
    HitsplatEvent(Position position, std::string unitId, HitsplatType type, std::int64_t amount,
                  std::optional<std::string> manifest = std::nullopt, const Clock& clock = Clock::system());

    static HitsplatEvent damage(std::int64_t amount, Position position, std::string unitId,
                                std::optional<std::string> manifest = std::nullopt,
                                const Clock& clock = Clock::system());
    static HitsplatEvent rawDamage(std::int64_t amount, Position position, std::string unitId,
                                   const Clock& clock = Clock::system());
    static HitsplatEvent healing(std::int64_t amount, Position position, std::string unitId,
                                 const Clock& clock = Clock::system());
    static HitsplatEvent blocked(std::int64_t amount, Position position, std::string unitId,
                                 const Clock& clock = Clock::system());

    std::string id;
    HitsplatType type;
    std::int64_t amount;
    Position position;
    std::string unitId;
    std::int64_t createdAt;
    std::optional<std::string> manifest;

    HitsplatStyle style() const { return HitsplatStyle::forTypeWithManifest(type, manifest); }
    // Prefix, amount, suffix: "-5", "+3", "2".
    std::string displayText() const;
    // "HitsplatEvent(HitsplatType.damage, -5 at Position(3, 4))".
    std::string toString() const;
};

}  // namespace veyra
