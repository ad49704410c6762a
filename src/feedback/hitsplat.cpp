/*
 * Decides how the numbers shown over a unit look and read. The factory functions each fix one type
 * and build an event stamped from the given clock; the text is put together on demand from the
 * style's prefix, the amount and the style's suffix. Colours depend on the type, and for plain
 * damage also on the manifest, looked up in a small table.
 */
#include "feedback/hitsplat.h"

#include <utility>

namespace veyra {

namespace {

struct ManifestColors {
    std::string_view name;
    std::uint32_t color;
    std::uint32_t secondary;
};

constexpr ManifestColors kManifestColors[] = {
    {"slash", 0xFFBDBDBD, 0xFF616161},   {"stab", 0xFF78909C, 0xFF455A64},
    {"crush", 0xFF8D6E63, 0xFF5D4037},   {"fire", 0xFFFB8C00, 0xFFD84315},
    {"shock", 0xFFFDD835, 0xFFFF8F00},   {"magic", 0xFFAB47BC, 0xFF7B1FA2},
    {"psychic", 0xFFF06292, 0xFFD81B60}, {"void", 0xFF512DA8, 0xFF311B92},
    {"poison", 0xFF43A047, 0xFF2E7D32},  {"physical", 0xFF9E9E9E, 0xFF616161},
};

// Used both for damage without a manifest and for a manifest the table does not list, so the two
// look the same.
constexpr std::uint32_t kDamageColor = 0xFFFF4444;
constexpr std::uint32_t kDamageSecondary = 0xFF990000;

// Matches the whole name, case included: "fire" is found, "Fire" is not. The result points into
// the constant table and stays valid for the whole run; nullptr means unknown.
const ManifestColors* findManifest(std::string_view manifest) {
    for (const auto& entry : kManifestColors) {
        if (entry.name == manifest) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string_view valueName(HitsplatType value) {
    switch (value) {
        case HitsplatType::damage: return "damage";
        case HitsplatType::rawDamage: return "rawDamage";
        case HitsplatType::healing: return "healing";
        case HitsplatType::blocked: return "blocked";
    }
    return "damage";
}

std::string toString(HitsplatType value) { return "HitsplatType." + std::string(valueName(value)); }

std::uint32_t HitsplatStyle::getManifestColor(std::string_view manifest) {
    const auto* entry = findManifest(manifest);
    return entry ? entry->color : kDamageColor;
}

std::uint32_t HitsplatStyle::getManifestSecondaryColor(std::string_view manifest) {
    const auto* entry = findManifest(manifest);
    return entry ? entry->secondary : kDamageSecondary;
}

HitsplatStyle HitsplatStyle::forTypeWithManifest(HitsplatType type, const std::optional<std::string>& manifest) {
    // Starts from the defaults of HitsplatStyle; whatever a case does not set keeps its default.
    HitsplatStyle style;
    switch (type) {
        case HitsplatType::damage:
            style.color = manifest ? getManifestColor(*manifest) : kDamageColor;
            style.secondaryColor = manifest ? getManifestSecondaryColor(*manifest) : kDamageSecondary;
            style.prefix = "-";
            break;
        // From here on the manifest is ignored, and the colours are fixed by the type.
        case HitsplatType::rawDamage:
            style.color = 0xFFBB44FF;
            style.secondaryColor = 0xFF7700BB;
            style.prefix = "-";
            break;
        case HitsplatType::healing:
            style.color = 0xFF44FF44;
            style.secondaryColor = 0xFF00AA00;
            style.prefix = "+";
            break;
        case HitsplatType::blocked:
            style.color = 0xFF8888FF;
            style.secondaryColor = 0xFF4444AA;
            style.fontSize = 14.0;
            style.fontWeight = 600;
            break;
    }
    return style;
}

HitsplatEvent::HitsplatEvent(Position position, std::string unitId, HitsplatType type, std::int64_t amount,
                             std::optional<std::string> manifest, const Clock& clock)
    : id(std::to_string(clock.nowMillis()) + "_" + unitId + "_" + std::string(valueName(type))),
      type(type),
      amount(amount),
      position(position),
      unitId(std::move(unitId)),
      createdAt(clock.nowMicros()),
      manifest(std::move(manifest)) {}

// The only factory that accepts a manifest; the others pass nullopt.
HitsplatEvent HitsplatEvent::damage(std::int64_t amount, Position position, std::string unitId,
                                    std::optional<std::string> manifest, const Clock& clock) {
    return HitsplatEvent(position, std::move(unitId), HitsplatType::damage, amount, std::move(manifest), clock);
}

HitsplatEvent HitsplatEvent::rawDamage(std::int64_t amount, Position position, std::string unitId, const Clock& clock) {
    return HitsplatEvent(position, std::move(unitId), HitsplatType::rawDamage, amount, std::nullopt, clock);
}

HitsplatEvent HitsplatEvent::healing(std::int64_t amount, Position position, std::string unitId, const Clock& clock) {
    return HitsplatEvent(position, std::move(unitId), HitsplatType::healing, amount, std::nullopt, clock);
}

HitsplatEvent HitsplatEvent::blocked(std::int64_t amount, Position position, std::string unitId, const Clock& clock) {
    return HitsplatEvent(position, std::move(unitId), HitsplatType::blocked, amount, std::nullopt, clock);
}

std::string HitsplatEvent::displayText() const {
    const HitsplatStyle s = style();
    // The sign comes from the type and not from the number, so amounts are meant as magnitudes:
    // damage of 7 starts with "-7", healing of 7 with "+7".
    return s.prefix.value_or("") + std::to_string(amount) + s.suffix.value_or("");
}

std::string HitsplatEvent::toString() const {
    // The namespace is needed: inside this member an unqualified toString would find the member
    // itself and hide the free function.
    return "HitsplatEvent(" + veyra::toString(type) + ", " + displayText() + " at " + position.toString() + ")";
}

}  // namespace veyra
