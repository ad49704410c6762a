/*
 * Maps the target text of a card effect to one TargetKind by exact match and gives each kind a
 * fixed name. The name is that of the kind, not the card's word: "target_enemy" parses to a kind
 * named "enemyUnit".
 */
#include "model/card/target_kind.h"

#include <array>
#include <utility>

namespace veyra {
namespace {

// The count must equal the number of rows: a larger one would add blank rows that read as unread,
// a smaller one does not compile.
constexpr std::array<std::pair<std::string_view, TargetKind>, 15> kTargetWords = {{
    {"enemy_unit", TargetKind::enemyUnit},
    {"target_enemy", TargetKind::enemyUnit},
    {"target_enemy_unit", TargetKind::enemyUnit},
    {"ally_unit", TargetKind::allyUnit},
    {"target_ally", TargetKind::allyUnit},
    {"target_ally_unit", TargetKind::allyUnit},
    {"any_unit", TargetKind::anyUnit},
    {"target_unit", TargetKind::anyUnit},
    {"unit", TargetKind::anyUnit},
    {"target_unit_or_player", TargetKind::anyUnit},
    {"equipped_unit", TargetKind::equippedUnit},
    {"self", TargetKind::self},
    {"lowest_ally", TargetKind::lowestAlly},
    {"all_enemies", TargetKind::allEnemies},
    {"all_visible_enemies", TargetKind::allVisibleEnemies},
}};

}  // namespace

TargetKind parseTargetKind(const std::optional<std::string>& target) {
    if (!target) return TargetKind::none;
    for (const auto& [word, kind] : kTargetWords)
        if (*target == word) return kind;
    if (*target == "all_allies") return TargetKind::allAllies;
    // Unknown words end up here without an error, and so does "Self", since case counts. Parsing
    // never gives unread.
    return TargetKind::other;
}

std::string_view valueName(TargetKind kind) {
    // There is no default case, so a compiler that checks switches can point out a kind added
    // later.
    switch (kind) {
        case TargetKind::unread: return "unread";
        case TargetKind::none: return "none";
        case TargetKind::enemyUnit: return "enemyUnit";
        case TargetKind::allyUnit: return "allyUnit";
        case TargetKind::anyUnit: return "anyUnit";
        case TargetKind::equippedUnit: return "equippedUnit";
        case TargetKind::self: return "self";
        case TargetKind::lowestAlly: return "lowestAlly";
        case TargetKind::allEnemies: return "allEnemies";
        case TargetKind::allVisibleEnemies: return "allVisibleEnemies";
        case TargetKind::allAllies: return "allAllies";
        case TargetKind::other: return "other";
    }
    return "other";
}

}  // namespace veyra
