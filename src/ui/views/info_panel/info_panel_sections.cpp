/*
 * Turns unit, card and stats data into plain look records, one function per panel section, without
 * touching a widget or keeping state between calls. Numbers that can differ from a base go through
 * compareStat, and its result picks the colour through modificationColor, so mark and colour
 * agree. Manifest maps become rows through manifestRow, for units with a comparison and for cards
 * without one. Builders that return an empty optional have nothing to show for that section. Units
 * and stats passed by pointer are read only during the call, and the records hold copies.
 */
#include "ui/views/info_panel/info_panel_sections.h"

#include <cmath>

#include "ui/kit/paint/palette.h"
#include "ui/views/info_panel_utils.h"

namespace veyra {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString capitalized(std::string_view text) { return qs(capitalize(text)); }

// Effectiveness is shown in whole numbers, cut towards zero.
ManifestMap truncatedEffectiveness(const CardStats& stats) {
    ManifestMap result;
    // Going through trunc makes 1.9 count as 1 and 0.5 as 0. A unit value of 1 over a base of 1.9
    // is therefore unmarked, and a 0 is later dropped by manifestRow.
    for (const auto& [key, value] : stats.effectiveness()) result[key] = static_cast<std::int64_t>(std::trunc(value));
    return result;
}

// Entries above 0 in map order. With `compare`, each is compared with the
// base value of its key (0 when the key or the whole base is missing).
ManifestRow manifestRow(const char* label, std::uint32_t color, const ManifestMap& shown, const ManifestMap* base,
                        bool compare) {
    ManifestRow row;
    row.label = label;
    row.color = color;
    for (const auto& [key, value] : shown) {
        // A value brought down to 0 or below disappears instead of showing as debuffed. The row
        // itself is still returned, even when no entry is left.
        if (value <= 0) continue;
        ManifestEntry entry;
        entry.text = capitalized(key) + QStringLiteral(": ") + QString::number(value);
        entry.modification =
            compare ? compareStat(value, base ? valueOrZero(*base, key) : 0) : StatModification::none;
        // An unmarked entry takes the row colour at 90 percent, while a marked one takes the full
        // buff or debuff colour.
        entry.color = entry.modification == StatModification::none ? palette::atPercent(color, 90)
                                                                      : modificationColor(entry.modification, color);
        row.entries.push_back(std::move(entry));
    }
    return row;
}

// The shown text and the compared numbers are independent: `value` is displayed as the caller
// formatted it, and only `current` and `base` decide the mark.
StatBadge statBadge(const char* label, const QString& value, std::uint32_t color, std::optional<std::int64_t> current,
                    std::optional<std::int64_t> base, bool noComparison) {
    StatBadge badge;
    badge.label = label;
    badge.value = value;
    badge.modification = compareStat(current, base, noComparison);
    badge.color = modificationColor(badge.modification, color);
    return badge;
}

}  // namespace

StatModification compareStat(std::optional<std::int64_t> current, std::optional<std::int64_t> base,
                             bool noComparison) {
    // A missing side ends the comparison before either optional is dereferenced. It is not read as
    // 0 here, so callers that want a 0 base, as manifestRow does, must pass it themselves.
    if (noComparison || !current || !base) return StatModification::none;
    if (*current > *base) return StatModification::buffed;
    if (*current < *base) return StatModification::debuffed;
    return StatModification::none;
}

std::uint32_t modificationColor(StatModification modification, std::uint32_t own) {
    switch (modification) {
        case StatModification::buffed: return infocolor::green300;
        case StatModification::debuffed: return infocolor::red300;
        case StatModification::none: break;
    }
    // Reached for `none`, so the caller's colour passes through unchanged.
    return own;
}

std::optional<IconId> modificationArrow(StatModification modification) {
    switch (modification) {
        case StatModification::buffed: return IconId::arrowUp;
        case StatModification::debuffed: return IconId::arrowDown;
        case StatModification::none: break;
    }
    return std::nullopt;
}

QString suitSymbolOf(std::string_view suit) {
    // The match is exact and in lower case; "Hearts" would fall through to the question mark.
    if (suit == "diamonds") return QStringLiteral("\u2666");
    if (suit == "clubs") return QStringLiteral("\u2663");
    if (suit == "spades") return QStringLiteral("\u2660");
    if (suit == "hearts") return QStringLiteral("\u2665");
    return QStringLiteral("?");
}

InfoPanelPortrait buildPortrait(std::uint32_t color, IconId icon, const std::optional<CardArt>& art) {
    InfoPanelPortrait portrait;
    portrait.color = color;
    portrait.icon = icon;
    // The temp flag is copied only along with a path. Without art both fields keep their defaults,
    // so two portraits that look the same also compare equal.
    if (art && !art->imagePath.empty()) {
        portrait.artPath = qs(art->imagePath);
        portrait.artIsTemp = art->isTemp;
    }
    return portrait;
}

InfoPanelNameHeader buildNameHeader(const std::string& title, const QString& subtitle, std::uint32_t subtitleColor,
                                    bool italic) {
    return InfoPanelNameHeader{qs(title), subtitle, subtitleColor, italic};
}

KarmaSuitRow buildKarmaSuitRow(std::string_view karma, const std::optional<std::string>& suit,
                               const std::optional<QString>& suitSymbol) {
    KarmaSuitRow row;
    row.karmaText = qs(std::string(karma)).toUpper();
    row.karmaColor = karmaColor(karma);
    // Only the exact text "white" gives the sun; every other karma, an empty one included, gets
    // the moon.
    row.karmaIcon = karma == "white" ? IconId::sun : IconId::moon;
    if (suit && !suit->empty()) {
        // The symbol comes from the caller, but text and colour come from the suit itself, so a
        // missing symbol still leaves a named, coloured chip.
        row.suit = SuitChip{suitSymbol.value_or(QStringLiteral("?")), qs(*suit).toUpper(), getSuitColor(*suit)};
    }
    return row;
}

std::optional<UnitSubtypesDisplay> buildUnitSubtypes(const std::vector<std::string>& subtypes) {
    if (subtypes.empty()) return std::nullopt;
    UnitSubtypesDisplay display;
    // Order and duplicates are kept as they come.
    for (const auto& subtype : subtypes) display.subtypes << qs(subtype).toUpper();
    return display;
}

CoreStatsRow buildCoreStatsRow(const std::array<QString, 4>& texts, const CardStats* stats,
                               const UnitOnBoard* unit) {
    // Calls the reader only when there is a unit. Without one the current value stays empty and
    // compareStat leaves the badge unmarked.
    auto current = [&](auto read) -> std::optional<std::int64_t> {
        return unit ? std::optional<std::int64_t>(read(*unit)) : std::nullopt;
    };
    // These stay empty without stats, which again means no mark rather than a comparison with 0.
    std::optional<std::int64_t> speed, move, vision;
    if (stats) {
        speed = stats->speed;
        move = stats->move;
        // The default takes part in the comparison: when the stats name no vision, a unit seeing 6
        // is marked buffed over 5.
        vision = stats->visionRange.value_or(kDefaultVision);
    }
    CoreStatsRow row;
    // The final `true` switches the comparison off. Otherwise a unit at 7 of 10 HP would be marked
    // debuffed merely for being wounded.
    row.badges[0] = statBadge(infotext::kHp, texts[0], palette::red, current([](const UnitOnBoard& u) { return u.currentHp; }),
                              stats ? std::optional<std::int64_t>(stats->hp) : std::nullopt, true);
    row.badges[1] = statBadge(infotext::kSpeed, texts[1], palette::green,
                              current([](const UnitOnBoard& u) { return u.effectiveSpeedWithItems(); }), speed, false);
    row.badges[2] = statBadge(infotext::kMove, texts[2], palette::purple,
                              current([](const UnitOnBoard& u) { return u.effectiveMoveWithItems(); }), move, false);
    row.badges[3] = statBadge(infotext::kVision, texts[3], palette::cyan,
                              current([](const UnitOnBoard& u) { return u.effectiveVisionWithItems(); }), vision, false);
    return row;
}

std::optional<ManifestStats> buildUnitManifestStats(const UnitOnBoard& unit, const CardStats* stats) {
    const ManifestMap atk = unit.effectiveManifestAtk();
    const ManifestMap def = unit.effectiveManifestDef();
    const ManifestMap eff = unit.effectiveEffectiveness();
    // This tests the maps, not their values. A map holding only zeros still produces its labelled
    // row, with no entries in it.
    if (atk.empty() && def.empty() && eff.empty()) return std::nullopt;
    // These locals own the base maps for the rest of the function, because manifestRow receives
    // only pointers to them.
    std::optional<ManifestMap> baseAtk, baseDef, baseEff;
    if (stats) {
        baseAtk = stats->manifestAtk();
        baseDef = stats->manifestDef();
        baseEff = truncatedEffectiveness(*stats);
    }
    // Without stats the pointer is null, so each positive value is compared with 0 and shows as
    // buffed.
    auto ptr = [](const std::optional<ManifestMap>& map) { return map ? &*map : nullptr; };
    ManifestStats result;
    if (!atk.empty()) result.rows.push_back(manifestRow(infotext::kAtk, palette::orange, atk, ptr(baseAtk), true));
    if (!def.empty()) result.rows.push_back(manifestRow(infotext::kDef, palette::blue, def, ptr(baseDef), true));
    if (!eff.empty()) result.rows.push_back(manifestRow(infotext::kEff, palette::cyan, eff, ptr(baseEff), true));
    return result;
}

std::optional<ManifestStats> buildCardManifestStats(const CardStats& stats) {
    const ManifestMap atk = stats.manifestAtk();
    const ManifestMap def = stats.manifestDef();
    const bool hasEff = !stats.effectiveness().empty();
    if (atk.empty() && def.empty() && !hasEff) return std::nullopt;
    ManifestStats result;
    // A card has no current value to set against its print, so no base is passed and entries stay
    // unmarked.
    if (!atk.empty()) result.rows.push_back(manifestRow(infotext::kAtk, palette::orange, atk, nullptr, false));
    if (!def.empty()) result.rows.push_back(manifestRow(infotext::kDef, palette::blue, def, nullptr, false));
    if (hasEff) {
        result.rows.push_back(manifestRow(infotext::kEff, palette::cyan, truncatedEffectiveness(stats), nullptr, false));
    }
    return result;
}

std::vector<std::string> getEffectiveAttackManifests(const UnitOnBoard& unit) {
    // The unit's own list is returned as it stands, without checking that its ids have any ATK;
    // only the fallback filters by value.
    if (!unit.basicAttackManifests.empty()) return unit.basicAttackManifests;
    std::vector<std::string> ids;
    for (const auto& [key, value] : unit.effectiveManifestAtk()) {
        if (value > 0) ids.push_back(key);
    }
    return ids;
}

AttackTypesDisplay buildAttackTypes(const std::vector<std::string>& ids, const UnitOnBoard* unit,
                                    const CardStats* stats) {
    AttackTypesDisplay display;
    display.compact = !unit && !stats;
    // The stats on the unit's own card win over the `stats` argument, which supplies ranges only
    // when the unit or its card has none.
    const CardStats* rangeStats = (unit && unit->card && unit->card->stats) ? &*unit->card->stats : stats;
    for (const auto& id : ids) {
        if (display.compact) {
            display.entries << capitalized(id);
            continue;
        }
        // Past the compact branch a null unit implies that `stats` is set, so the dereference
        // relies on the definition of `compact` above.
        const std::int64_t atk = unit ? unit->getEffectiveManifestAtk(id) : valueOrZero(stats->manifestAtk(), id);
        // Range stays 1 when there are no range stats or they hold no attack config for this id.
        // With ATK 3 and range 2, "slash" reads "Slash (3⚔ Range 2)".
        std::int64_t range = 1;
        if (rangeStats) {
            if (auto config = rangeStats->getAttackConfig(id)) range = config->range;
        }
        display.entries << capitalized(id) + QStringLiteral(" (") + QString::number(atk) +
                               QString::fromUtf8(infotext::kAttackSword) + QString::number(range) + QStringLiteral(")");
    }
    return display;
}

StatusEffectsDisplay buildStatusEffects(const std::vector<std::string>& statuses) {
    StatusEffectsDisplay display;
    for (const auto& status : statuses) display.statuses << qs(status);
    return display;
}

DescriptionSection buildDescription(const std::string& text) { return DescriptionSection{qs(text)}; }

FlavorTextSection buildFlavorText(const std::string& text) {
    // The quotes are added even around an empty text, so leaving the section out is up to the
    // caller.
    return FlavorTextSection{QStringLiteral("\"") + qs(text) + QStringLiteral("\"")};
}

EffectsSection buildEffects(const std::vector<CardEffect>& effects) {
    EffectsSection section;
    for (const auto& effect : effects) {
        EffectLine line;
        // With both texts empty the headline stays empty, which stands for no headline; the
        // description is set either way.
        if (!effect.trigger.empty() || !effect.effect.empty()) {
            line.headline = capitalized(effect.trigger);
            if (!effect.effect.empty()) line.headline += QStringLiteral(": ") + qs(effect.effect);
        }
        line.description = qs(effect.description);
        section.effects.push_back(std::move(line));
    }
    return section;
}

std::string toString(StatModification value) {
    switch (value) {
        case StatModification::none: return "StatModification.none";
        case StatModification::buffed: return "StatModification.buffed";
        case StatModification::debuffed: return "StatModification.debuffed";
    }
    return "StatModification.none";
}

}  // namespace veyra
