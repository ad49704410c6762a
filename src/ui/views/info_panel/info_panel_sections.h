#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/card/card_art.h"
#include "model/card/card_effect.h"
#include "model/card/card_stats.h"
#include "model/unit/unit_on_board.h"
#include "ui/views/info_panel/info_panel_model.h"

// The building blocks the unit, card and tile panels stack: each a pure
// function from its inputs to its look record (info_panel_model.h).
namespace veyra {

namespace infotext {
inline constexpr const char* kHp = "HP";
inline constexpr const char* kSpeed = "SPD";
inline constexpr const char* kMove = "MOV";
inline constexpr const char* kVision = "VIS";
inline constexpr const char* kAtk = "ATK";
inline constexpr const char* kDef = "DEF";
inline constexpr const char* kEff = "EFF";
inline constexpr const char* kAttacksInline = "Attacks: ";
inline constexpr const char* kAttacksHeader = "Attacks:";
inline constexpr const char* kAttackSword = "\u2694 Range ";
inline constexpr const char* kStatus = "Status:";
inline constexpr const char* kEffects = "Effects:";
inline constexpr const char* kUnknownValue = "?";
}  // namespace infotext

// Colours of this room with a meaning of their own.
namespace infocolor {
inline constexpr std::uint32_t background = 0xFF212121;  // grey 900
inline constexpr std::uint32_t green300 = 0xFF81C784;
inline constexpr std::uint32_t red300 = 0xFFE57373;
inline constexpr std::uint32_t orange300 = 0xFFFFB74D;
inline constexpr std::uint32_t cyan300 = 0xFF4DD0E1;
inline constexpr std::uint32_t blueGrey = 0xFF607D8B;
inline constexpr std::uint32_t blueGrey200 = 0xFFB0BEC5;
}  // namespace infocolor

// The vision a stats block gives when it names none.
inline constexpr std::int64_t kDefaultVision = 5;

// None when the comparison does not apply (no current value, no base value,
// or `noComparison`); else buffed above the base, debuffed below it.
StatModification compareStat(std::optional<std::int64_t> current, std::optional<std::int64_t> base,
                             bool noComparison = false);
// Buffed green 300, debuffed red 300, none `own`.
std::uint32_t modificationColor(StatModification modification, std::uint32_t own);
// The arrow drawn before a marked value.
std::optional<IconId> modificationArrow(StatModification modification);

// "♦", "♣", "♠", "♥" for the four suits, "?" for any other text.
QString suitSymbolOf(std::string_view suit);

InfoPanelPortrait buildPortrait(std::uint32_t color, IconId icon, const std::optional<CardArt>& art);
InfoPanelNameHeader buildNameHeader(const std::string& title, const QString& subtitle, std::uint32_t subtitleColor,
                                    bool italic);
// The suit chip only for a present, non-empty suit; its symbol "?" when none
// is given.
KarmaSuitRow buildKarmaSuitRow(std::string_view karma, const std::optional<std::string>& suit,
                               const std::optional<QString>& suitSymbol);
// Nothing for an empty list.
std::optional<UnitSubtypesDisplay> buildUnitSubtypes(const std::vector<std::string>& subtypes);
// `texts`: HP, speed, move and vision as the caller formats them. HP is never
// marked; the others compare the unit's value with the stats' (vision 5 when
// the stats give none).
CoreStatsRow buildCoreStatsRow(const std::array<QString, 4>& texts, const CardStats* stats,
                               const UnitOnBoard* unit);
// Nothing when the unit's three maps are all empty.
std::optional<ManifestStats> buildUnitManifestStats(const UnitOnBoard& unit, const CardStats* stats);
// Nothing when the card's three maps are all empty.
std::optional<ManifestStats> buildCardManifestStats(const CardStats& stats);
// The unit's damage types: its own basic-attack list, else the ids of its
// effective ATK map above 0.
std::vector<std::string> getEffectiveAttackManifests(const UnitOnBoard& unit);
AttackTypesDisplay buildAttackTypes(const std::vector<std::string>& ids, const UnitOnBoard* unit,
                                    const CardStats* stats);
StatusEffectsDisplay buildStatusEffects(const std::vector<std::string>& statuses);
DescriptionSection buildDescription(const std::string& text);
FlavorTextSection buildFlavorText(const std::string& text);
EffectsSection buildEffects(const std::vector<CardEffect>& effects);

}  // namespace veyra
