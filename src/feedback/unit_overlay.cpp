/*
 * Builds the markers drawn over units and works out their colours. The four factories fill an
 * options record with the look of their kind and pass it to one constructor, which derives the id
 * and stamps the time. Later changes go through updateValue, and effectiveColor then computes a
 * kill stack's colour from the current value, while other kinds keep the colour they were built
 * with. The enum names are more than display text, since makeId puts the type's name into the id.
 */
#include "feedback/unit_overlay.h"

#include <algorithm>
#include <utility>

#include "base/numeric.h"

namespace veyra {

// These names become part of overlay ids, so renaming one changes the ids made from it. The switch
// has no default, which lets a compiler warn about a missing enumerator; the final return serves
// values outside the enum.
std::string_view valueName(UnitOverlayType value) {
    switch (value) {
        case UnitOverlayType::killStack: return "killStack";
        case UnitOverlayType::buff: return "buff";
        case UnitOverlayType::reservedKind2: return "reservedKind2";
        case UnitOverlayType::status: return "status";
        case UnitOverlayType::reservedKind4: return "reservedKind4";
        case UnitOverlayType::shield: return "shield";
    }
    return "killStack";
}

std::string_view valueName(UnitOverlayEventType value) {
    switch (value) {
        case UnitOverlayEventType::added: return "added";
        case UnitOverlayEventType::updated: return "updated";
        case UnitOverlayEventType::removed: return "removed";
    }
    return "added";
}

std::string_view valueName(KillStackStyle) { return "orbitalCharges"; }

std::string toString(UnitOverlayType value) { return "UnitOverlayType." + std::string(valueName(value)); }
std::string toString(UnitOverlayEventType value) { return "UnitOverlayEventType." + std::string(valueName(value)); }
std::string toString(KillStackStyle value) { return "KillStackStyle." + std::string(valueName(value)); }

// Built on the first call and shared by reference afterwards. The values follow the field order of
// the struct, so reordering its fields would silently change their meaning. It differs from the
// default preset in glow, rotation speed, orbit radius and orb size.
const KillStackOverlayConfig& KillStackOverlayConfig::shadowBlade() {
    static const KillStackOverlayConfig kPreset{KillStackStyle::orbitalCharges, 10, kOverlayDefaultColor,
                                                kKillStackMaxColor, 0.7, 1.5, 60.0, 24.0, 5.0};
    return kPreset;
}

const KillStackOverlayConfig& KillStackOverlayConfig::defaultPreset() {
    static const KillStackOverlayConfig kPreset{};
    return kPreset;
}

// Halfway example with the default colours: 5 of 10 stacks gives t = 0.5, so red goes from 75 to
// 165, green stays 0, blue falls from 130 to 99 and alpha stays 255, which makes 0xFFA50063.
std::uint32_t KillStackOverlayConfig::getColorForStacks(std::int64_t stacks, std::int64_t maxStacks) const {
    // Also keeps the division below away from zero; a maximum of -1 therefore stays at the base
    // colour for any number of stacks.
    if (maxStacks <= 0) return baseColor;
    // Stacks above the maximum hold the full colour, and negative stacks hold the base colour.
    const double t = std::clamp(static_cast<double>(stacks) / static_cast<double>(maxStacks), 0.0, 1.0);
    std::uint32_t out = 0;
    // Takes alpha, red, green and blue in turn. Blending the packed number as a whole would carry
    // from one channel into the next.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const double from = (baseColor >> shift) & 0xFFu;
        const double to = (maxColor >> shift) & 0xFFu;
        // The limit of 0 to 255 keeps each channel within its own eight bits when it is shifted
        // into place.
        const auto channel = static_cast<std::uint32_t>(std::clamp<std::int64_t>(roundHalfAway(from + (to - from) * t), 0, 255));
        out |= channel << shift;
    }
    return out;
}

BuffDebuffOverlayConfig BuffDebuffOverlayConfig::buff() { return {true, 1.0, false}; }

BuffDebuffOverlayConfig BuffDebuffOverlayConfig::debuff(bool hasDot) { return {false, 1.0, hasDot}; }

std::uint32_t BuffDebuffOverlayConfig::getCategoryColor(std::string_view category) {
    if (category == "physical") return 0xFFFF9800;
    if (category == "spiritual") return 0xFF00BCD4;
    if (category == "magical") return 0xFF9C27B0;
    if (category == "poison") return 0xFF388E3C;
    if (category == "disease") return 0xFF795548;
    if (category == "curse") return 0xFF673AB7;
    return 0xFF9E9E9E;
}

const ShieldOverlayConfig& ShieldOverlayConfig::standard() {
    static const ShieldOverlayConfig kConfig{};
    return kConfig;
}

// Equal inputs give equal ids, so an overlay can be found again from its unit, kind and source:
// unit "u1" with shield "s1" gives "u1_shield_s1".
std::string UnitOverlay::makeId(const std::string& unitId, UnitOverlayType type, const std::string& sourceId) {
    return unitId + "_" + std::string(valueName(type)) + "_" + sourceId;
}

// The id member comes first in the class, so makeId reads unitId before it is moved away. The
// clock's address is kept because updateValue stamps from it again.
UnitOverlay::UnitOverlay(std::int64_t currentValue, std::int64_t maxValue, const std::string& sourceId,
                         UnitOverlayType type, std::string unitId, const Clock& clock, UnitOverlayOptions options)
    : id(makeId(unitId, type, sourceId)),
      unitId(std::move(unitId)),
      type(type),
      currentValue(currentValue),
      maxValue(maxValue),
      lastUpdated(clock.nowMicros()),
      killStackConfig(std::move(options.killStackConfig)),
      buffDebuffConfig(std::move(options.buffDebuffConfig)),
      shieldConfig(std::move(options.shieldConfig)),
      color(options.color),
      clock_(&clock) {}

// The stored colour stays at its default here, since effectiveColor uses the config instead.
// Without a source position, the row and column stay empty.
UnitOverlay UnitOverlay::killStack(const KillStackOverlayConfig& config, const std::string& itemCardId,
                                   std::int64_t maxStacks, const std::optional<Position>& sourcePosition,
                                   std::int64_t stacks, std::string unitId, const Clock& clock) {
    UnitOverlayOptions options;
    options.killStackConfig = config;
    UnitOverlay overlay(stacks, maxStacks, itemCardId, UnitOverlayType::killStack, std::move(unitId), clock,
                        std::move(options));
    if (sourcePosition) {
        overlay.sourceRow = sourcePosition->row;
        overlay.sourceCol = sourcePosition->col;
    }
    return overlay;
}

UnitOverlay UnitOverlay::buff(const std::string& buffId, std::string_view category, std::int64_t maxStacks,
                              std::int64_t stacks, std::string unitId, const Clock& clock) {
    UnitOverlayOptions options;
    // The category survives only as this colour; the overlay does not store its name.
    options.color = BuffDebuffOverlayConfig::getCategoryColor(category);
    options.buffDebuffConfig = BuffDebuffOverlayConfig::buff();
    return UnitOverlay(stacks, maxStacks, buffId, UnitOverlayType::buff, std::move(unitId), clock, std::move(options));
}

// Debuffs are of the status kind, so their ids contain "status": "u1_status_d1" for debuff "d1". A
// buff with the same source id therefore gets a different id.
UnitOverlay UnitOverlay::debuff(std::string_view category, const std::string& debuffId, bool hasDot,
                                std::int64_t maxStacks, std::int64_t stacks, std::string unitId, const Clock& clock) {
    UnitOverlayOptions options;
    options.color = BuffDebuffOverlayConfig::getCategoryColor(category);
    options.buffDebuffConfig = BuffDebuffOverlayConfig::debuff(hasDot);
    return UnitOverlay(stacks, maxStacks, debuffId, UnitOverlayType::status, std::move(unitId), clock,
                       std::move(options));
}

UnitOverlay UnitOverlay::shield(std::int64_t maxValue, const std::string& shieldId, std::int64_t currentValue,
                                std::string unitId, const Clock& clock) {
    UnitOverlayOptions options;
    // The ring colour is held here and in the shield config; effectiveColor returns this one.
    options.color = kShieldOverlayColor;
    options.shieldConfig = ShieldOverlayConfig::standard();
    return UnitOverlay(currentValue, maxValue, shieldId, UnitOverlayType::shield, std::move(unitId), clock,
                       std::move(options));
}

// The value is stored as given, with no limit at maxValue; getColorForStacks does its own
// limiting. Row and column are replaced together, so they describe one cell.
void UnitOverlay::updateValue(std::int64_t value, const std::optional<Position>& sourcePosition) {
    currentValue = value;
    lastUpdated = clock_->nowMicros();
    if (sourcePosition) {
        sourceRow = sourcePosition->row;
        sourceCol = sourcePosition->col;
    }
}

// A kill stack constructed without a config falls back to the stored colour.
std::uint32_t UnitOverlay::effectiveColor() const {
    if (type == UnitOverlayType::killStack && killStackConfig)
        return killStackConfig->getColorForStacks(currentValue, maxValue);
    return color;
}

std::string UnitOverlayEvent::toString() const {
    // The namespace prefix is needed because the member toString hides the free functions of that
    // name.
    return "UnitOverlayEvent(" + veyra::toString(type) + ", " + overlay.id + ")";
}

}  // namespace veyra
