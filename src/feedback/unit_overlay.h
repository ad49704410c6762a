#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "model/board/position.h"

namespace veyra {

// Kinds of unit overlays. The index order is fixed; the reserved kinds are
// made and drawn by nothing.
enum class UnitOverlayType { killStack, buff, reservedKind2, status, reservedKind4, shield };

enum class UnitOverlayEventType { added, updated, removed };

enum class KillStackStyle { orbitalCharges };

std::string_view valueName(UnitOverlayType value);
std::string_view valueName(UnitOverlayEventType value);
std::string_view valueName(KillStackStyle value);
// "UnitOverlayType.killStack" and the like.
std::string toString(UnitOverlayType value);
std::string toString(UnitOverlayEventType value);
std::string toString(KillStackStyle value);

inline constexpr std::uint32_t kOverlayDefaultColor = 0xFF4B0082;
inline constexpr std::uint32_t kKillStackMaxColor = 0xFFFF0044;
inline constexpr std::uint32_t kShieldOverlayColor = 0xFF00D4FF;
// The item whose kill stacks have a look of their own.
inline constexpr const char* kShadowBladeItemId = "item_shadow_blade";

// The look of a kill-stack overlay.
struct KillStackOverlayConfig {
    KillStackStyle style = KillStackStyle::orbitalCharges;
    std::int64_t maxVisibleStacks = 10;
    std::uint32_t baseColor = kOverlayDefaultColor;
    std::uint32_t maxColor = kKillStackMaxColor;
    double glowIntensity = 0.6;
    double pulseSpeed = 1.5;       // size pulses per second
    double rotationSpeed = 45.0;   // degrees per second
    double orbitRadius = 22.0;     // logical pixels from the cell centre
    double orbSize = 6.0;          // orb core radius

    static const KillStackOverlayConfig& shadowBlade();
    static const KillStackOverlayConfig& defaultPreset();

    // Per channel (alpha included) from the base to the full colour at
    // stacks / maxStacks within 0..1; the base colour without a positive maximum.
    std::uint32_t getColorForStacks(std::int64_t stacks, std::int64_t maxStacks) const;

    friend bool operator==(const KillStackOverlayConfig&, const KillStackOverlayConfig&) = default;
};

// The look of a buff or status badge; the colour lives on the overlay.
struct BuffDebuffOverlayConfig {
    bool isBuff = true;
    double pulseSpeed = 1.0;
    // A status that deals damage over time carries a drop marker.
    bool hasDot = false;

    static BuffDebuffOverlayConfig buff();
    static BuffDebuffOverlayConfig debuff(bool hasDot);
    // By the category's value name, exact and case-sensitive; grey otherwise.
    static std::uint32_t getCategoryColor(std::string_view category);

    friend bool operator==(const BuffDebuffOverlayConfig&, const BuffDebuffOverlayConfig&) = default;
};

// The one look of every shield ring.
struct ShieldOverlayConfig {
    std::int64_t particleCount = 8;
    double ringRadius = 28.0;
    double rotationSpeed = 60.0;
    double glowIntensity = 0.5;
    double pulseFrequency = 1.2;
    std::uint32_t color = kShieldOverlayColor;
    double particleSize = 4.0;
    bool showParticles = true;

    static const ShieldOverlayConfig& standard();

    friend bool operator==(const ShieldOverlayConfig&, const ShieldOverlayConfig&) = default;
};

// Optional parts of a new overlay.
struct UnitOverlayOptions {
    std::uint32_t color = kOverlayDefaultColor;
    std::optional<KillStackOverlayConfig> killStackConfig{};
    std::optional<BuffDebuffOverlayConfig> buffDebuffConfig{};
    std::optional<ShieldOverlayConfig> shieldConfig{};
};

// One status marker drawn over a unit. Display state only.
class UnitOverlay {
public:
    // The id: unit id, "_", the kind's name, "_", source id.
    static std::string makeId(const std::string& unitId, UnitOverlayType type, const std::string& sourceId);

    // Stamps lastUpdated from `clock`, which must outlive the overlay.
    UnitOverlay(std::int64_t currentValue, std::int64_t maxValue, const std::string& sourceId, UnitOverlayType type,
                std::string unitId, const Clock& clock = Clock::system(), UnitOverlayOptions options = {});

    static UnitOverlay killStack(const KillStackOverlayConfig& config, const std::string& itemCardId,
                                 std::int64_t maxStacks, const std::optional<Position>& sourcePosition,
                                 std::int64_t stacks, std::string unitId, const Clock& clock = Clock::system());
    static UnitOverlay buff(const std::string& buffId, std::string_view category, std::int64_t maxStacks,
                            std::int64_t stacks, std::string unitId, const Clock& clock = Clock::system());
    static UnitOverlay debuff(std::string_view category, const std::string& debuffId, bool hasDot,
                              std::int64_t maxStacks, std::int64_t stacks, std::string unitId,
                              const Clock& clock = Clock::system());
    static UnitOverlay shield(std::int64_t maxValue, const std::string& shieldId, std::int64_t currentValue,
                              std::string unitId, const Clock& clock = Clock::system());

    std::string id;
    std::string unitId;
    UnitOverlayType type;
    // Stacks, or a shield's remaining points; below 1 the overlay is not shown.
    std::int64_t currentValue;
    // Fixed at creation; -1 for kill stacks without a maximum.
    std::int64_t maxValue;
    // Microseconds since the epoch: creation, then the latest updateValue.
    std::int64_t lastUpdated;
    std::optional<KillStackOverlayConfig> killStackConfig;
    std::optional<BuffDebuffOverlayConfig> buffDebuffConfig;
    std::optional<ShieldOverlayConfig> shieldConfig;
    std::uint32_t color;
    // The cell the latest kill stack was absorbed from.
    std::optional<std::int64_t> sourceRow;
    std::optional<std::int64_t> sourceCol;

    // Sets the value and restamps, also when the value is unchanged; a source
    // position replaces the stored one, none keeps it.
    void updateValue(std::int64_t value, const std::optional<Position>& sourcePosition = std::nullopt);

    std::uint32_t effectiveColor() const;

private:
    const Clock* clock_;
};

struct UnitOverlayEvent {
    UnitOverlayEventType type;
    // The overlay as it was when the event was made.
    UnitOverlay overlay;

    // "UnitOverlayEvent(UnitOverlayEventType.added, <overlay id>)".
    std::string toString() const;
};

}  // namespace veyra
