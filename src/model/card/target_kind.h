#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veyra {

// What an effect's target text names, read once with the card. The card data
// spells one kind in several ways ("enemy_unit", "target_enemy",
// "target_enemy_unit"); they all read as one kind here, so no rule compares
// target texts of its own.
enum class TargetKind {
    // Not read from card data yet (an effect built in code); read on demand.
    unread,
    // The effect names no target.
    none,
    // One unit the player chooses.
    enemyUnit,
    allyUnit,
    anyUnit,
    // The unit that holds the item.
    equippedUnit,
    self,
    lowestAlly,
    allEnemies,
    allVisibleEnemies,
    allAllies,
    // A group or area the effect finds by itself ("adjacent_allies", ...).
    other,
};

TargetKind parseTargetKind(const std::optional<std::string>& target);
std::string_view valueName(TargetKind kind);

// One unit chosen by the player when the card is played.
inline bool isChosenUnit(TargetKind kind) {
    return kind == TargetKind::enemyUnit || kind == TargetKind::allyUnit || kind == TargetKind::anyUnit;
}

}  // namespace veyra
