#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/ability_cost_kind.h"
#include "model/match/card_activation.h"
#include "model/match/game_state.h"
#include "model/match/setup_sub_phase.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class MatchSelection;
class UnifiedGameController;

// Which of the selected unit's basic damage types reach a square.
struct ManifestRangeInfo {
    bool all = false;
    bool some = false;
    std::vector<std::string> list;
    bool operator==(const ManifestRangeInfo&) const = default;
};

// Whether an ability can be used now, and why not.
struct AbilityAvailability {
    bool canUse = false;
    // Absent when the ability can be used.
    std::optional<std::string> reason;
};

// One activated ability of a unit as its card describes it, with what the
// rules allow now (asked over an empty usage tracker: what the rules allow,
// not what this turn's uses have spent).
struct ActivatedAbilityInfo {
    std::string effect;
    std::string description;
    AbilityCostKind costType = AbilityCostKind::none;
    AbilityAvailability availability;
};

// What the match screens read of a match: the match state (read only), the
// selection, and the answers the rules give about them. Cheap to copy; it
// reads the controller at the time of each call, so it stays valid when a new
// match replaces the old one. Every answer reads as empty (or false) before
// the match exists.
class MatchView {
public:
    MatchView() = default;
    explicit MatchView(UnifiedGameController* controller) : controller_(controller) {}

    bool isBound() const { return controller_ != nullptr; }
    // Null before the match is dealt.
    const GameState* game() const;
    // Null without a controller.
    const MatchSelection* selection() const;

    // ---- the selected unit's squares ----
    std::vector<Position> validMovePositions(const UnitPtr& unit) const;
    std::vector<UnitPtr> validAttackTargets(const UnitPtr& unit) const;
    // Which basic damage types of the selected unit (in attack mode) reach
    // the cell.
    ManifestRangeInfo manifestRangeInfo(Position cell) const;

    // ---- units ----
    // Whether one of the human's units may still do something this phase.
    bool canUnitAct(const UnitOnBoard& unit, bool isActiveUnit) const;
    bool hasActivatedAbilities(const UnitOnBoard& unit) const;
    std::vector<ActivatedAbilityInfo> activatedAbilities(const UnitOnBoard& unit) const;
    bool hasBattleAbility(const UnitOnBoard& unit) const;
    AbilityAvailability battleAbilityAvailability(const UnitOnBoard& unit) const;

    // ---- placing ----
    SetupSubPhase setupSubPhase() const;
    // An empty square of the deployment zone of the side placing a unit.
    bool isValidDeploymentPosition(Position cell) const;
    // A square the side placing its champion or castle may take now.
    bool isValidSetupPosition(Position cell) const;

    // ---- the battle order and names ----
    std::int64_t currentBattleIndex() const;
    std::int64_t battleOrderSize() const;
    std::string playerName(Player side) const;
    // What the activation overlay shows of the current play to `viewer`
    // (none: every target shows).
    std::optional<CardActivationDisplayInfo> activationDisplayInfo(std::optional<Player> viewer) const;

private:
    UnifiedGameController* controller_ = nullptr;
};

}  // namespace veyra
