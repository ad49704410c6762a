#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/unit/unit_on_board.h"
#include "ui/kit/paint/icons.h"

// The detail panel's content model: what each section shows, as plain look
// values (texts, ARGB colours, icons) worked out by pure functions. The model
// copies every value it shows, so two models compare equal exactly when the
// panel would look the same; the panel rebuilds its widgets only when the
// model changes. Sizes are not part of it: the widgets apply the scale.
namespace veyra {

// The result of comparing a shown value with its base value.
enum class StatModification { none, buffed, debuffed };
// "StatModification." followed by the value name.
std::string toString(StatModification value);

// A vertical gap of `base` logical pixels, through P(x) when `scaled`.
struct PanelGap {
    double base = 0;
    bool scaled = true;
    bool operator==(const PanelGap&) const = default;
};

struct InfoPanelPortrait {
    std::uint32_t color = 0;
    IconId icon = IconId::person;
    // The art's bundle path; empty without art.
    QString artPath;
    bool artIsTemp = false;
    bool operator==(const InfoPanelPortrait&) const = default;
};

struct InfoPanelNameHeader {
    QString title;
    QString subtitle;
    std::uint32_t subtitleColor = 0;
    bool italic = false;
    bool operator==(const InfoPanelNameHeader&) const = default;
};

struct SuitChip {
    QString symbol;
    QString text;  // upper-cased
    std::uint32_t color = 0;
    bool operator==(const SuitChip&) const = default;
};

struct KarmaSuitRow {
    QString karmaText;  // upper-cased
    std::uint32_t karmaColor = 0;
    IconId karmaIcon = IconId::moon;
    std::optional<SuitChip> suit;
    bool operator==(const KarmaSuitRow&) const = default;
};

struct UnitSubtypesDisplay {
    QStringList subtypes;  // upper-cased, in list order
    bool operator==(const UnitSubtypesDisplay&) const = default;
};

// One badge of the core stats row; `color` is the result colour.
struct StatBadge {
    QString label;
    QString value;
    std::uint32_t color = 0;
    StatModification modification = StatModification::none;
    bool operator==(const StatBadge&) const = default;
};

struct CoreStatsRow {
    std::array<StatBadge, 4> badges;
    bool operator==(const CoreStatsRow&) const = default;
};

struct ManifestEntry {
    QString text;  // "Slash: 3"
    std::uint32_t color = 0;
    StatModification modification = StatModification::none;
    bool operator==(const ManifestEntry&) const = default;
};

// A row's entries are only those above 0; a row may keep none.
struct ManifestRow {
    QString label;
    std::uint32_t color = 0;
    std::vector<ManifestEntry> entries;
    bool operator==(const ManifestRow&) const = default;
};

// UnitManifestStats and CardManifestStats.
struct ManifestStats {
    std::vector<ManifestRow> rows;
    bool operator==(const ManifestStats&) const = default;
};

struct AttackTypesDisplay {
    // Without a unit and stats: one line of the capitalised ids.
    bool compact = false;
    QStringList entries;
    bool operator==(const AttackTypesDisplay&) const = default;
};

struct StatusEffectsDisplay {
    QStringList statuses;
    bool operator==(const StatusEffectsDisplay&) const = default;
};

struct DescriptionSection {
    QString text;
    bool operator==(const DescriptionSection&) const = default;
};

struct FlavorTextSection {
    QString text;  // with its quotes
    bool operator==(const FlavorTextSection&) const = default;
};

struct EffectLine {
    QString headline;  // empty: none
    QString description;
    bool operator==(const EffectLine&) const = default;
};

struct EffectsSection {
    std::vector<EffectLine> effects;
    bool operator==(const EffectsSection&) const = default;
};

// One chip of the shield, aura, buff and debuff sections, at fixed sizes.
struct ModifierChip {
    std::uint32_t fill = 0;
    std::uint32_t border = 0;
    std::optional<IconId> icon;
    std::uint32_t iconColor = 0;
    double iconSize = 0;
    QString text;
    std::uint32_t textColor = 0;
    double textSize = 9;
    // "x3" on its own small box.
    QString stackBadge;
    std::uint32_t stackFill = 0;
    std::uint32_t stackColor = 0;
    // "(2T)"; empty: none.
    QString tag;
    std::uint32_t tagColor = 0;
    // The flame of a damage-over-time debuff, the funnel of a filtered shield.
    std::optional<IconId> trailingIcon;
    std::uint32_t trailingColor = 0;
    double trailingSize = 10;
    // Empty: no tooltip.
    QString tooltip;
    bool operator==(const ModifierChip&) const = default;
};

// ShieldsSection, AuraEffectsSection, BuffsSection and DebuffsSection.
struct ModifierSection {
    QString title;
    IconId icon = IconId::arrowUp;
    std::uint32_t color = 0;       // the box
    std::uint32_t titleColor = 0;  // shade 300: icon and title
    std::uint32_t countColor = 0;  // shade 200
    int count = 0;
    std::vector<ModifierChip> chips;
    bool operator==(const ModifierSection&) const = default;
};

struct ExpBar {
    QString leftText;   // "EXP"
    QString rightText;  // "45 / 60"
    double fraction = 0;
    std::uint32_t color = 0;
    bool operator==(const ExpBar&) const = default;
};

struct LevelSection {
    std::uint32_t color = 0;
    IconId icon = IconId::star;
    QString levelText;
    bool hero = false;  // shows "Max: 5"
    std::optional<ExpBar> exp;
    bool operator==(const LevelSection&) const = default;
};

struct CardLevelDisplay {
    std::uint32_t color = 0;
    IconId icon = IconId::star;
    QString text;
    bool hero = false;
    bool operator==(const CardLevelDisplay&) const = default;
};

struct ZodiacBadge {
    QString glyph;
    QString text;  // upper-cased
    std::uint32_t color = 0;
    bool operator==(const ZodiacBadge&) const = default;
};

struct SlotIcon {
    std::uint32_t color = 0;
    IconId icon = IconId::storageBoxOutline;
    QString label;
    bool filled = false;
    QString tooltip;
    bool operator==(const SlotIcon&) const = default;
};

// ItemSlotsDisplay (a unit's slots) and CardItemSlotsPreview (a card's).
struct ItemSlotsDisplay {
    bool cardPreview = false;
    QString title;  // "ITEMS" or "Item Slots: 2"
    QString count;  // "0/3"; empty in the card preview
    std::vector<SlotIcon> slots;
    bool operator==(const ItemSlotsDisplay&) const = default;
};

struct CardNameWithCost {
    QString cost;
    QString name;
    bool operator==(const CardNameWithCost&) const = default;
};

struct CardTypeLabel {
    QString text;
    bool operator==(const CardTypeLabel&) const = default;
};

// The Flow a play of the card takes when it is more than its printed cost
// ("3 Flow to play: 2 + 1 to equip").
struct FullPlayCostLine {
    QString text;
    bool operator==(const FullPlayCostLine&) const = default;
};

struct CastCostSection {
    std::uint32_t color = 0;
    IconId icon = IconId::warning;
    QString text;
    bool operator==(const CastCostSection&) const = default;
};

// The socket type badge and the possessed item badge.
struct CardBadge {
    std::uint32_t color = 0;
    IconId icon = IconId::bolt;
    QString title;
    QString subtitle;
    bool operator==(const CardBadge&) const = default;
};

struct OwnerLabel {
    QString text;
    std::uint32_t color = 0;
    bool operator==(const OwnerLabel&) const = default;
};

struct TerrainPicture {
    std::uint32_t color = 0;
    IconId icon = IconId::helpOutline;
    QString position;  // "(7, 2)"
    bool operator==(const TerrainPicture&) const = default;
};

struct TileTypeName {
    QString text;
    bool operator==(const TileTypeName&) const = default;
};

struct TileInfoBox {
    QString positionLine;
    QString effectsLine;
    bool operator==(const TileInfoBox&) const = default;
};

struct TileUnitCaption {
    QString text;
    std::uint32_t color = 0;
    bool operator==(const TileUnitCaption&) const = default;
};

// The unit a tap selects. Compared by identity; it does not keep the unit
// alive.
struct UnitHandle {
    std::weak_ptr<UnitOnBoard> unit;
    bool operator==(const UnitHandle& other) const {
        return !unit.owner_before(other.unit) && !other.unit.owner_before(unit);
    }
};

struct TileUnitPreview {
    UnitHandle unit;
    std::uint32_t sideColor = 0;
    IconId icon = IconId::person;
    QString name;
    std::uint32_t karmaColor = 0;
    IconId karmaIcon = IconId::moon;
    QString hp;
    QString atk;
    QString def;
    bool operator==(const TileUnitPreview&) const = default;
};

struct InfoPanelPlaceholder {
    bool operator==(const InfoPanelPlaceholder&) const = default;
};

using InfoPanelSection =
    std::variant<PanelGap, InfoPanelPortrait, InfoPanelNameHeader, KarmaSuitRow, UnitSubtypesDisplay, CoreStatsRow,
                 ManifestStats, AttackTypesDisplay, StatusEffectsDisplay, DescriptionSection, FlavorTextSection,
                 EffectsSection, ModifierSection, LevelSection, CardLevelDisplay, ZodiacBadge, ItemSlotsDisplay,
                 CardNameWithCost, CardTypeLabel, FullPlayCostLine, CastCostSection, CardBadge, OwnerLabel,
                 TerrainPicture, TileTypeName, TileInfoBox, TileUnitCaption, TileUnitPreview, InfoPanelPlaceholder>;

// A layer over the whole panel: a fill and a centred icon.
struct PanelVeil {
    std::uint32_t color = 0;
    IconId icon = IconId::eyeOff;
    bool operator==(const PanelVeil&) const = default;
};

struct InfoPanelModel {
    // The same unit id, card object or cell: a rebuild keeps the scroll
    // position.
    std::string subject;
    std::vector<InfoPanelSection> sections;
    std::optional<PanelVeil> veil;
    // The tile panel draws at fixed sizes; only its scroll margin follows the
    // scale.
    bool fixedSizes = false;
    // The placeholder is centred rather than scrolled.
    bool placeholder = false;
    bool operator==(const InfoPanelModel&) const = default;
};

}  // namespace veyra
