#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/log_sink.h"
#include "base/ordered.h"
#include "model/card/card_effect.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// What the turn-start aura heals did.
struct AuraHealResult {
    // Unit id -> HP healed, only units healed by at least 1, in unit order.
    OrderedMap<std::string, std::int64_t> healAmounts;
    std::vector<std::string> messages;
};

// Turns the "passive" aura effects of the units on the board into aura
// buffs, aura debuffs and aura-layer values on the units they reach. Every
// recalculation leaves the aura state as a rebuild from nothing would, so right
// after it the aura state matches the board. One per match.
class AuraSystem {
public:
    using Units = std::vector<std::shared_ptr<UnitOnBoard>>;

    // The names of the buffs that carry an aura heal and an aura damage
    // reduction; views that show the plain values compare with these.
    static constexpr const char* kHealingAuraName = kHealingAuraBuffName;
    static constexpr const char* kProtectionAuraName = kProtectionAuraBuffName;

    explicit AuraSystem(LogSink log = {});
    ~AuraSystem();
    AuraSystem(const AuraSystem&) = delete;
    AuraSystem& operator=(const AuraSystem&) = delete;

    // `units`: every unit on the board, in board order. The two integers are
    // stamped into the aura instances. A call made while a recalculation runs
    // does nothing. An aura whose value map holds an entry of the wrong kind
    // is skipped with one line naming the card and the entry.
    void recalculateAuras(const Units& units, std::int64_t appliedTurn, std::int64_t appliedBattlePhase);
    // Heals each unit by its aura heal per turn, up to its maximum HP.
    AuraHealResult processAuraHeals(const Units& units);

    // Whether any effect of the card is an aura: only such units reach others.
    static bool givesAuras(const CardModel& card);

    // The first entry of the wrong kind in an aura's value map (its text
    // names the key); nothing for any other effect.
    static std::optional<std::string> cardDataProblem(const CardModel& card, const CardEffect& effect);

private:
    // What one aura effect of one source gives, kept from one rebuild to the
    // next along with everything it was read from (defined beside the rebuild).
    struct MadeAura;
    // The auras that reach one unit in a rebuild, in the order they are placed
    // on it: places in made_.
    struct Reached {
        std::vector<std::size_t> buffs;
        std::vector<std::size_t> debuffs;
    };

    // Notes in reached_ the auras `units[sourceIndex]` gives.
    void planAurasFrom(std::size_t sourceIndex, const Units& units, std::int64_t appliedTurn,
                       std::int64_t appliedBattlePhase);
    // The place in made_ of the entry for `source`'s effect `effectIndex` when
    // every input it was made from still holds; nothing otherwise.
    std::optional<std::size_t> findMade(const UnitOnBoard& source, std::size_t effectIndex, std::int64_t appliedTurn,
                                        std::int64_t appliedBattlePhase) const;
    // Makes that entry anew (it may throw on bad card data) and keeps it.
    std::size_t remember(const UnitOnBoard& source, std::size_t effectIndex, std::int64_t appliedTurn,
                         std::int64_t appliedBattlePhase);
    // Leaves on `list` (the target's buffs or debuffs) its instances from
    // elsewhere, in order, followed by the instances `planned` makes for
    // `target`, touching only what differs from that.
    void placeOn(std::vector<BuffDebuffInstance>& list, const std::vector<std::size_t>& planned,
                 const UnitOnBoard& target);
    // placeOn past its first `kept` aura instances, for a list whose aura
    // instances begin at `first` and run unbroken to `runEnd`.
    void replaceOn(std::vector<BuffDebuffInstance>& list, const std::vector<std::size_t>& planned,
                   const UnitOnBoard& target, std::size_t first, std::size_t runEnd, std::size_t kept);
    void placeAuras(UnitOnBoard& target, const Reached& reached);
    // An integer, a real cut toward zero, or the same rule applied to a map's
    // "amount" entry; anything else 0.
    static std::int64_t parseIntValue(const Json& value);

    bool recalculating_ = false;
    LogSink log_;
    std::vector<MadeAura> made_;
    // Scratch kept between rebuilds so that they allocate nothing.
    std::vector<Reached> reached_;
    std::vector<std::size_t> targets_;
    std::uint64_t rebuildCount_ = 0;
};

}  // namespace veyra
