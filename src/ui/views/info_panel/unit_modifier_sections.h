#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/unit/buff_debuff.h"
#include "model/unit/shield.h"
#include "model/unit/unit_on_board.h"
#include "ui/views/info_panel/info_panel_model.h"

// What modifies a unit now, in four boxed sections of chips (shields, aura
// effects, buffs, debuffs), at fixed sizes; and the list functions that split
// a unit's buffs and debuffs into aura items and the rest. Every text is a
// pure function of the instance.
namespace veyra {

namespace modifiertext {
inline constexpr const char* kShields = "SHIELDS";
inline constexpr const char* kAuraEffects = "AURA EFFECTS";
inline constexpr const char* kBuffs = "BUFFS";
inline constexpr const char* kDebuffs = "DEBUFFS";
inline constexpr const char* kSource = "Source: ";
inline constexpr const char* kStacks = "Stacks: ";
inline constexpr const char* kDot = "DOT: ";
inline constexpr const char* kPerTurn = "/turn";
inline constexpr const char* kStats = "Stats: ";
inline constexpr const char* kAtkMods = "ATK Mods: ";
inline constexpr const char* kDefMods = "DEF Mods: ";
inline constexpr const char* kDurationPermanent = "Duration: Permanent";
inline constexpr const char* kDurationEndOfCycle = "Duration: End of Cycle";
inline constexpr const char* kDuration = "Duration: ";
inline constexpr const char* kFrom = "From: ";
inline constexpr const char* kShield = "Shield: ";
inline constexpr const char* kType = "Type: ";
inline constexpr const char* kBlocks = "Blocks: ";
inline constexpr const char* kHpPerTurnSuffix = " HP/turn";
inline constexpr const char* kDmgTakenSuffix = " DMG taken";
}  // namespace modifiertext

// Aura items carry a source id starting with the aura prefix; any other
// instance, one without a source id included, is not an aura item.
bool isAuraItem(const BuffDebuffInstance& instance);
std::vector<BuffDebuffInstance> getAuraBuffs(const UnitOnBoard& unit);
std::vector<BuffDebuffInstance> getAuraDebuffs(const UnitOnBoard& unit);
std::vector<BuffDebuffInstance> getNonAuraBuffs(const UnitOnBoard& unit);
std::vector<BuffDebuffInstance> getNonAuraDebuffs(const UnitOnBoard& unit);
// Any aura item, or an aura heal or damage reduction of at least 1.
bool hasAuraEffects(const UnitOnBoard& unit);

// "3T", "EOC" / "2B", "EOT", "ACT", "3T" by duration mode; none when
// permanent or when the remaining duration is absent.
std::optional<std::string> buffDurationTag(const BuffDebuffInstance& instance);
// The tooltip's lines joined by line breaks.
std::string buffTooltip(const BuffDebuffInstance& instance);
// The aura chip's text: from the modifiers, else from the description's
// "+N HP" or "-N damage", else the name.
std::string auraBuffLabel(const BuffDebuffInstance& instance);
std::string auraBuffTooltip(const BuffDebuffInstance& instance);
// The plain aura lines no aura buff stands behind, heal first.
std::vector<std::string> auraPlainChipTexts(const UnitOnBoard& unit);
// "Decaying", "Timed", "Permanent".
std::string shieldKindText(ShieldType type);
IconId shieldKindIcon(ShieldType type);
// "<remaining>T" for a shield that is not permanent and has a duration.
std::optional<std::string> shieldDurationTag(const ShieldInstance& shield);
std::string shieldTooltip(const ShieldInstance& shield);

// The chips.
ModifierChip buildBuffDebuffChip(const BuffDebuffInstance& instance, bool isBuff);
ModifierChip buildAuraChip(const std::string& text);
ModifierChip buildAuraBuffChip(const BuffDebuffInstance& instance, bool isBuff);
ModifierChip buildShieldChip(const ShieldInstance& shield);

// The sections; nothing when there is nothing to show.
std::optional<ModifierSection> buildShieldsSection(const std::vector<ShieldInstance>& shields);
std::optional<ModifierSection> buildAuraEffectsSection(const UnitOnBoard& unit);
std::optional<ModifierSection> buildBuffsSection(const std::vector<BuffDebuffInstance>& buffs);
std::optional<ModifierSection> buildDebuffsSection(const std::vector<BuffDebuffInstance>& debuffs);

}  // namespace veyra
