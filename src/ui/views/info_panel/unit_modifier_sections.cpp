/*
 * Turns a unit's buffs, debuffs, aura effects and shields into sections of small chips, each with
 * its colours, short text and, for most, a tooltip. Buffs and debuffs are split by whether an aura
 * is their source: aura items go to the aura section with a label made from their modifiers or
 * description, the others get full chips with stacks and duration. Text helpers work on
 * std::string, and the chip builders convert to QString at the end. Nothing is stored between
 * calls; a section with no chips comes back as an empty optional.
 */
#include "ui/views/info_panel/unit_modifier_sections.h"

#include <regex>

#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel/info_panel_sections.h"
#include "ui/views/info_panel_utils.h"

namespace veyra {
namespace {

// Shades of the section colours.
constexpr std::uint32_t kGreen100 = 0xFFC8E6C9;
constexpr std::uint32_t kGreen200 = 0xFFA5D6A7;
constexpr std::uint32_t kGreen300 = infocolor::green300;
constexpr std::uint32_t kRed100 = 0xFFFFCDD2;
constexpr std::uint32_t kRed200 = 0xFFEF9A9A;
constexpr std::uint32_t kRed300 = infocolor::red300;
constexpr std::uint32_t kPurple200 = 0xFFCE93D8;
constexpr std::uint32_t kPurple300 = 0xFFBA68C8;
constexpr std::uint32_t kCyan200 = 0xFF80DEEA;
constexpr std::uint32_t kCyan300 = infocolor::cyan300;
constexpr std::uint32_t kCyan400 = 0xFF26C6DA;
constexpr std::uint32_t kOrange300 = infocolor::orange300;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Negative numbers bring their own minus, so a sign is added for positive ones alone: 2 gives
// "+2", -2 gives "-2".
std::string signedValue(std::int64_t value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

// The non-zero entries as "+2 Atk", joined by ", ".
std::string modifierList(const StatModifierMap& map, bool capitalizeKeys, const std::string& ending = {}) {
    // The ending goes on every entry, not on the whole list: fire 2 and ice -1 with " ATK" give
    // "+2 Fire ATK, -1 Ice ATK". An empty result means there is no non-zero entry, which callers
    // use to leave the part out.
    std::string text;
    for (const auto& [key, value] : map) {
        if (value == 0) continue;
        if (!text.empty()) text += ", ";
        text += signedValue(value) + " " + (capitalizeKeys ? capitalize(key) : key) + ending;
    }
    return text;
}

// The word in brackets after the number in buffTooltip. Permanent has none because buffTooltip
// handles that mode before it gets here.
std::string durationWord(DurationMode mode) {
    switch (mode) {
        case DurationMode::turnBased: return "turns";
        case DurationMode::battleBased: return "battle phases";
        case DurationMode::endOfTurn: return "end of turn";
        case DurationMode::untilAction: return "until action";
        case DurationMode::stacking: return "stacking";
        case DurationMode::permanent: break;
    }
    return "";
}

IconId categoryIcon(BuffDebuffCategory category) {
    switch (category) {
        case BuffDebuffCategory::physical: return IconId::dumbbell;
        case BuffDebuffCategory::spiritual: return IconId::sparkles;
        case BuffDebuffCategory::magical: return IconId::wand;
        case BuffDebuffCategory::poison: return IconId::flask;
        case BuffDebuffCategory::disease: return IconId::virus;
        case BuffDebuffCategory::curse: return IconId::flame;
    }
    return IconId::dumbbell;
}

// Copies the matching instances in their original order. Calling it with true and with false
// splits a list in two, so each instance lands in exactly one half.
std::vector<BuffDebuffInstance> filtered(const std::vector<BuffDebuffInstance>& list, bool aura) {
    std::vector<BuffDebuffInstance> result;
    for (const auto& instance : list) {
        if (isAuraItem(instance) == aura) result.push_back(instance);
    }
    return result;
}

// The look shared by both kinds of aura chip; the callers add the text and, for a buff or debuff,
// the icon and tooltip.
ModifierChip auraBox() {
    ModifierChip chip;
    chip.fill = palette::atPercent(palette::purple, 20);
    chip.border = palette::atPercent(palette::purple, 40);
    chip.textColor = kPurple300;
    chip.textSize = 9;
    return chip;
}

// Sets the heading and colours; the caller adds the chips and then must set count from them.
ModifierSection section(const char* title, IconId icon, std::uint32_t color, std::uint32_t shade300,
                        std::uint32_t shade200) {
    ModifierSection result;
    result.title = title;
    result.icon = icon;
    result.color = color;
    result.titleColor = shade300;
    result.countColor = shade200;
    return result;
}

}  // namespace

// An instance without a source card id is not an aura item. This test alone decides whether a buff
// is listed under aura effects or among the ordinary ones.
bool isAuraItem(const BuffDebuffInstance& instance) {
    return instance.sourceCardId && instance.sourceCardId->starts_with(kAuraSourcePrefix);
}

std::vector<BuffDebuffInstance> getAuraBuffs(const UnitOnBoard& unit) { return filtered(unit.buffs, true); }
std::vector<BuffDebuffInstance> getAuraDebuffs(const UnitOnBoard& unit) { return filtered(unit.debuffs, true); }
std::vector<BuffDebuffInstance> getNonAuraBuffs(const UnitOnBoard& unit) { return filtered(unit.buffs, false); }
std::vector<BuffDebuffInstance> getNonAuraDebuffs(const UnitOnBoard& unit) { return filtered(unit.debuffs, false); }

// Agrees with buildAuraEffectsSection: a heal or reduction of 1 or more yields a plain chip there,
// unless an aura buff of the matching name stands in for it, and that buff has its own chip.
bool hasAuraEffects(const UnitOnBoard& unit) {
    return !getAuraBuffs(unit).empty() || !getAuraDebuffs(unit).empty() || unit.auraHealPerTurn >= 1 ||
           unit.auraDamageReduction >= 1;
}

std::optional<std::string> buffDurationTag(const BuffDebuffInstance& instance) {
    // Every tag needs a remaining duration, even "EOT" and "ACT", which do not show the number.
    if (instance.durationMode == DurationMode::permanent || !instance.remainingDuration) return std::nullopt;
    const std::int64_t n = *instance.remainingDuration;
    switch (instance.durationMode) {
        case DurationMode::turnBased:
        case DurationMode::stacking: return std::to_string(n) + "T";
        // The last battle phase is named rather than counted: 2 gives "2B", 1 gives "EOC".
        // buffTooltip makes the same exception.
        case DurationMode::battleBased: return n == 1 ? std::string("EOC") : std::to_string(n) + "B";
        case DurationMode::endOfTurn: return std::string("EOT");
        case DurationMode::untilAction: return std::string("ACT");
        case DurationMode::permanent: break;
    }
    return std::nullopt;
}

std::string buffTooltip(const BuffDebuffInstance& instance) {
    using namespace modifiertext;
    // Lines are collected first and joined at the end, so each optional part can be left out
    // without leaving a blank line.
    std::vector<std::string> lines;
    lines.push_back(instance.name);
    if (instance.description && !instance.description->empty()) lines.push_back(*instance.description);
    lines.push_back(kSource + instance.sourceName);
    if (instance.stacks > 1) {
        std::string line = kStacks + std::to_string(instance.stacks);
        if (instance.maxStacks) line += "/" + std::to_string(*instance.maxStacks);
        lines.push_back(line);
    }
    if (instance.dotDamage && *instance.dotDamage > 0) {
        // The damage is held per stack, so the line shows the total: 3 damage with 4 stacks reads
        // as 12.
        lines.push_back(kDot + std::to_string(*instance.dotDamage * instance.stacks) + kPerTurn);
    }
    // Stat names are capitalised, while the keys of the two manifest maps appear as stored.
    if (auto text = modifierList(instance.statModifiers, true); !text.empty()) lines.push_back(kStats + text);
    if (auto text = modifierList(instance.manifestAtkModifiers, false); !text.empty()) lines.push_back(kAtkMods + text);
    if (auto text = modifierList(instance.manifestDefModifiers, false); !text.empty()) lines.push_back(kDefMods + text);
    if (instance.durationMode == DurationMode::permanent) {
        lines.push_back(kDurationPermanent);
    } else if (instance.durationMode == DurationMode::battleBased && instance.remainingDuration == 1) {
        lines.push_back(kDurationEndOfCycle);
    } else {
        const std::string remaining =
            instance.remainingDuration ? std::to_string(*instance.remainingDuration) : std::string("?");
        lines.push_back(kDuration + remaining + " (" + durationWord(instance.durationMode) + ")");
    }
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

// Prefers the real modifiers, in the order attack, defence, stats, as in "+2 Fire ATK, -1 Fire
// DEF, +1 Speed". The description is read when all three lists are empty or zero, and the name is
// the last resort.
std::string auraBuffLabel(const BuffDebuffInstance& instance) {
    std::string label = modifierList(instance.manifestAtkModifiers, true, " ATK");
    auto append = [&label](const std::string& part) {
        if (part.empty()) return;
        if (!label.empty()) label += ", ";
        label += part;
    };
    append(modifierList(instance.manifestDefModifiers, true, " DEF"));
    append(modifierList(instance.statModifiers, true));
    if (!label.empty()) return label;

    if (!instance.description) return instance.name;
    const std::string& description = *instance.description;
    std::smatch match;
    // Takes the number out of a text such as "+5 HP per turn". The pattern wants digits directly
    // followed by " HP", so "+5% HP per turn" does not match and the name is used.
    if (description.starts_with("+") && description.find("HP per turn") != std::string::npos) {
        // Static, so the pattern is compiled once, on first use, and not for each chip.
        static const std::regex heal(R"(\+(\d+) HP)");
        // The match holds iterators into the searched string, so description must be a lasting
        // string and not a temporary.
        if (std::regex_search(description, match, heal)) return "+" + match[1].str() + modifiertext::kHpPerTurnSuffix;
        return instance.name;
    }
    // Works like the heal text: "-2 damage taken" yields "-2" and the suffix, and a number written
    // another way falls back to the name.
    if (description.find("damage taken") != std::string::npos) {
        static const std::regex reduction(R"(-(\d+) damage)");
        if (std::regex_search(description, match, reduction)) {
            return "-" + match[1].str() + modifiertext::kDmgTakenSuffix;
        }
        return instance.name;
    }
    return instance.name;
}

std::string auraBuffTooltip(const BuffDebuffInstance& instance) {
    return instance.name + "\n" + modifiertext::kFrom + instance.sourceName;
}

// Plain chips show the unit's aura totals when no aura buff already stands for them, so one effect
// does not appear twice. The check goes by exact name, not by amount, and looks at aura buffs
// alone: an ordinary buff of the same name hides nothing.
std::vector<std::string> auraPlainChipTexts(const UnitOnBoard& unit) {
    const auto auraBuffs = getAuraBuffs(unit);
    auto hasBuffNamed = [&auraBuffs](const char* name) {
        for (const auto& buff : auraBuffs) {
            if (buff.name == name) return true;
        }
        return false;
    };
    std::vector<std::string> texts;
    if (unit.auraHealPerTurn > 0 && !hasBuffNamed(kHealingAuraBuffName)) {
        texts.push_back("+" + std::to_string(unit.auraHealPerTurn) + modifiertext::kHpPerTurnSuffix);
    }
    if (unit.auraDamageReduction > 0 && !hasBuffNamed(kProtectionAuraBuffName)) {
        texts.push_back("-" + std::to_string(unit.auraDamageReduction) + modifiertext::kDmgTakenSuffix);
    }
    return texts;
}

// A value outside the enum reads as permanent, and shieldKindIcon falls back the same way, so text
// and icon agree.
std::string shieldKindText(ShieldType type) {
    switch (type) {
        case ShieldType::decaying: return "Decaying";
        case ShieldType::timed: return "Timed";
        case ShieldType::permanent: return "Permanent";
    }
    return "Permanent";
}

IconId shieldKindIcon(ShieldType type) {
    switch (type) {
        case ShieldType::decaying: return IconId::trendingDown;
        case ShieldType::timed: return IconId::stopwatch;
        case ShieldType::permanent: return IconId::infinity;
    }
    return IconId::infinity;
}

// Shields count in turns whatever their kind, so 2 left gives "2T". A permanent shield has no tag
// even if a duration is set.
std::optional<std::string> shieldDurationTag(const ShieldInstance& shield) {
    if (shield.type == ShieldType::permanent || !shield.remainingDuration) return std::nullopt;
    return std::to_string(*shield.remainingDuration) + "T";
}

std::string shieldTooltip(const ShieldInstance& shield) {
    using namespace modifiertext;
    // Plain character pointers cannot be added together, so the pieces below that begin with a
    // line break wrap it in a std::string.
    std::string text = kShield + std::to_string(shield.currentValue) + "/" + std::to_string(shield.maxValue);
    text += std::string("\n") + kType + shieldKindText(shield.type);
    // An absent filter and an empty one are treated alike: no line here and no funnel in
    // buildShieldChip. Change both conditions together.
    if (shield.manifestFilter && !shield.manifestFilter->empty()) {
        std::string blocks;
        for (const auto& id : *shield.manifestFilter) {
            if (!blocks.empty()) blocks += ", ";
            blocks += capitalize(id);
        }
        text += std::string("\n") + kBlocks + blocks;
    }
    // The source line stays even when the shield has no display name; it then ends after the
    // prefix.
    text += std::string("\n") + kSource + shield.displayName.value_or("");
    return text;
}

// Two colours are mixed: fill and text tell buff from debuff, while border and icon tell the
// category. isBuff comes from the caller, since the instance is not asked which list it belongs
// to.
ModifierChip buildBuffDebuffChip(const BuffDebuffInstance& instance, bool isBuff) {
    const std::uint32_t chipColor = isBuff ? palette::green : palette::red;
    const std::uint32_t categoryColor = getCategoryColor(instance.category);
    ModifierChip chip;
    chip.fill = palette::atPercent(chipColor, 20);
    chip.border = palette::atPercent(categoryColor, 60);
    chip.icon = categoryIcon(instance.category);
    chip.iconColor = categoryColor;
    chip.iconSize = 12;
    chip.text = qs(instance.name);
    chip.textColor = isBuff ? kGreen200 : kRed200;
    chip.textSize = 9;
    // One stack has no badge, matching the tooltip, which lists stacks from 2 up.
    if (instance.stacks > 1) {
        chip.stackBadge = QStringLiteral("x%1").arg(instance.stacks);
        chip.stackFill = palette::atPercent(chipColor, 40);
        chip.stackColor = isBuff ? kGreen100 : kRed100;
    }
    if (auto tag = buffDurationTag(instance)) {
        chip.tag = QStringLiteral("(") + qs(*tag) + QStringLiteral(")");
        chip.tagColor = isBuff ? kGreen300 : kRed300;
    }
    // The flame marks damage over time under the same condition that gives the tooltip its damage
    // line.
    if (instance.dotDamage && *instance.dotDamage > 0) {
        chip.trailingIcon = IconId::flame;
        chip.trailingColor = kOrange300;
        chip.trailingSize = 10;
    }
    chip.tooltip = qs(buffTooltip(instance));
    return chip;
}

ModifierChip buildAuraChip(const std::string& text) {
    ModifierChip chip = auraBox();
    chip.text = qs(text);
    return chip;
}

// Buffs and debuffs share the purple look here; the arrow's direction is what tells them apart.
ModifierChip buildAuraBuffChip(const BuffDebuffInstance& instance, bool isBuff) {
    ModifierChip chip = auraBox();
    chip.icon = isBuff ? IconId::arrowUp : IconId::arrowDown;
    chip.iconColor = kPurple300;
    chip.iconSize = 10;
    chip.text = qs(auraBuffLabel(instance));
    chip.tooltip = qs(auraBuffTooltip(instance));
    return chip;
}

// The text is current over maximum value, with both numbers as stored, and the icon shows how the
// shield runs out.
ModifierChip buildShieldChip(const ShieldInstance& shield) {
    ModifierChip chip;
    chip.fill = palette::atPercent(palette::cyan, 20);
    chip.border = palette::atPercent(palette::cyan, 50);
    chip.icon = shieldKindIcon(shield.type);
    chip.iconColor = kCyan300;
    chip.iconSize = 12;
    chip.text = QStringLiteral("%1/%2").arg(shield.currentValue).arg(shield.maxValue);
    chip.textColor = kCyan200;
    chip.textSize = 10;
    if (auto tag = shieldDurationTag(shield)) {
        chip.tag = QStringLiteral("(") + qs(*tag) + QStringLiteral(")");
        chip.tagColor = kCyan300;
    }
    if (shield.manifestFilter && !shield.manifestFilter->empty()) {
        chip.trailingIcon = IconId::funnel;
        chip.trailingColor = kCyan400;
        chip.trailingSize = 10;
    }
    chip.tooltip = qs(shieldTooltip(shield));
    return chip;
}

std::optional<ModifierSection> buildShieldsSection(const std::vector<ShieldInstance>& shields) {
    if (shields.empty()) return std::nullopt;
    ModifierSection result = section(modifiertext::kShields, IconId::shield, palette::cyan, kCyan300, kCyan200);
    for (const auto& shield : shields) result.chips.push_back(buildShieldChip(shield));
    result.count = static_cast<int>(result.chips.size());
    return result;
}

std::optional<ModifierSection> buildAuraEffectsSection(const UnitOnBoard& unit) {
    ModifierSection result =
        section(modifiertext::kAuraEffects, IconId::concentricCircles, palette::purple, kPurple300, kPurple200);
    // Chip order is plain totals, then aura buffs, then aura debuffs.
    for (const auto& text : auraPlainChipTexts(unit)) result.chips.push_back(buildAuraChip(text));
    for (const auto& buff : getAuraBuffs(unit)) result.chips.push_back(buildAuraBuffChip(buff, true));
    for (const auto& debuff : getAuraDebuffs(unit)) result.chips.push_back(buildAuraBuffChip(debuff, false));
    result.count = static_cast<int>(result.chips.size());
    // Whether anything is shown is known once the chips are built, so the empty test comes last
    // here, unlike in the sections that are given a list.
    if (result.count == 0) return std::nullopt;
    return result;
}

// Shows the list as given, without filtering. Pass the result of getNonAuraBuffs; with the full
// list, aura buffs would appear here and again under aura effects.
std::optional<ModifierSection> buildBuffsSection(const std::vector<BuffDebuffInstance>& buffs) {
    if (buffs.empty()) return std::nullopt;
    ModifierSection result = section(modifiertext::kBuffs, IconId::arrowUp, palette::green, kGreen300, kGreen200);
    for (const auto& buff : buffs) result.chips.push_back(buildBuffDebuffChip(buff, true));
    result.count = static_cast<int>(result.chips.size());
    return result;
}

// The same holds for debuffs and getNonAuraDebuffs. The false passed to each chip selects the red
// shades.
std::optional<ModifierSection> buildDebuffsSection(const std::vector<BuffDebuffInstance>& debuffs) {
    if (debuffs.empty()) return std::nullopt;
    ModifierSection result = section(modifiertext::kDebuffs, IconId::arrowDown, palette::red, kRed300, kRed200);
    for (const auto& debuff : debuffs) result.chips.push_back(buildBuffDebuffChip(debuff, false));
    result.count = static_cast<int>(result.chips.size());
    return result;
}

}  // namespace veyra
