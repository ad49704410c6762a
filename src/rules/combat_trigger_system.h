#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/id_generator.h"
#include "base/log_sink.h"
#include "base/json.h"
#include "model/unit/buff_debuff.h"
#include "model/board/position.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

inline constexpr const char* kTriggerOnAttack = "on_attack";
inline constexpr const char* kTriggerWhenAttacked = "when_attacked";
inline constexpr const char* kTriggerOnHit = "on_hit";

// Answers true when a pushed unit may be moved onto the cell.
using PushCellTest = std::function<bool(const Position&)>;

// Effects of the attacker when its blow lands.
struct OnHitResult {
    // For the defender, in the order of the attacker's effects.
    std::vector<BuffDebuffInstance> debuffs;
    bool appliedPoison = false;
    std::vector<std::string> messages;

    bool hasEffects() const { return !debuffs.empty() || appliedPoison; }
};

// Strikes back of the defender when it is attacked.
struct WhenAttackedResult {
    std::int64_t counterDamage = 0;
    std::vector<std::string> messages;
};

// Effects of the attacker when it attacks.
struct OnAttackResult {
    bool pushed = false;
    // The defender's destination; absent when no push succeeded.
    std::optional<Position> pushTo;
    // The curses, in effect order.
    std::vector<BuffDebuffInstance> debuffs;
    std::vector<std::string> messages;

    bool hasEffects() const { return pushed || !debuffs.empty(); }
};

// Reads the card effects that fire around one attack and says what they do.
// Stateless: it changes no unit; the combat step applies the results. Debuff
// ids come from `ids`. An "apply_debuff" whose value holds an entry of the
// wrong kind is skipped with one line to `log` naming the card and the entry.
class CombatTriggerSystem {
public:
    CombatTriggerSystem() = delete;

    static OnAttackResult processOnAttackEffects(const UnitOnBoard& attacker, const PushCellTest& canPushTo,
                                                 std::int64_t battlePhase, std::int64_t turn,
                                                 const UnitOnBoard& defender,
                                                 IdGenerator& ids = IdGenerator::global());

    // `distance` is the Chebyshev distance between the two units.
    static WhenAttackedResult processWhenAttackedEffects(const UnitOnBoard& attacker, std::int64_t distance,
                                                         const UnitOnBoard& defender);

    static OnHitResult processOnHitEffects(const UnitOnBoard& attacker, std::int64_t battlePhase, std::int64_t turn,
                                           std::int64_t damageDealt, const UnitOnBoard& defender,
                                           IdGenerator& ids = IdGenerator::global(), const LogSink& log = {});

    // The first entry of the wrong kind in an "apply_debuff" value that hits
    // would read (its text names the key); nothing for any other effect.
    static std::optional<std::string> cardDataProblem(const CardModel& card, const CardEffect& effect);

private:
    // An integer, a real cut toward zero, or the first number among a map's
    // "amount", "value", "damage" and "distance" entries; else nothing.
    static std::optional<std::int64_t> getIntValue(const std::optional<Json>& value);
    // Builds an "apply_debuff" debuff from its description map. Entries of the
    // wrong kind throw JsonFormatError naming the entry.
    static BuffDebuffInstance createDebuffFromValue(std::int64_t battlePhase, std::int64_t turn,
                                                    const std::string& sourceCardId, const std::string& sourceName,
                                                    const Json& value, IdGenerator& ids);
    static std::optional<Position> calculatePushPosition(const PushCellTest& canPushTo, std::int64_t tiles,
                                                         const Position& attackerCell, const Position& defenderCell);
};

}  // namespace veyra
