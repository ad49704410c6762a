#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/board/board_enums.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class GameState;
class SocketedCard;
struct AIPersonality;

// The AI controller's judgements that need no match facade: how long its
// pauses last, in which order it tries its hand, which unit a spell or item
// goes to, how much a socket card is worth and whether a trigger socket should
// be switched on. Each function only reads the match; the ones that choose log
// their reasons through the decision logger as the controller does.
class AIPlayRules {
public:
    AIPlayRules() = delete;

    // The hand limit the socket rules aim at.
    static constexpr std::int64_t kHandLimit = 6;

    // ---- pauses ----
    // An AI pause of `ms` at the given animation speed: 0 for ms <= 0, else
    // ms / multiplier rounded half away from zero. A slower animation speed
    // (multiplier below 1) lengthens the AI's pauses. A multiplier that is
    // not above 0 counts as 1.
    static std::int64_t pauseMs(std::int64_t ms, double speedMultiplier);

    // ---- summons ----
    // Basic mode's summon order: priority + role bonus (+2 preferred, else -2
    // avoided) + synergy, higher first; scores within 0.1 of each other order
    // by cost (cheaper first when the personality prefers cheap units). When
    // some cards would only feed the visible enemy champion that can strike
    // the deployment zone next turn (`unitsTheEnemyChampionFells`), they come
    // last, cheapest first, and the others lead, the hardest blow on it
    // first. Logs the heading, one line per card in the new order and one per
    // card put last.
    static std::vector<CardPtr> orderSummonCandidates(std::vector<CardPtr> cards, const GameState& state,
                                                      Player player, const AIPersonality& personality);
    // The unit cards among `cards` whose unit the visible enemy champion
    // fells with one blow while it can strike a free cell of the side's
    // deployment zone next turn (walking first), unless the unit strikes
    // farther than it does (from beyond its counter). Empty when no such
    // champion is in sight.
    static std::vector<CardPtr> unitsTheEnemyChampionFells(const std::vector<CardPtr>& cards, const GameState& state,
                                                           Player player);

    // ---- tributes ----
    // The units a summon would give up for a card whose cost asks for some.
    struct TributeChoice {
        // The weakest units the card may take (never the side's champion or
        // castle), at most as many as it asks for, weakest first.
        std::vector<UnitPtr> units{};
        std::int64_t needed = 0;
        // How many units the side could give up.
        std::int64_t available = 0;
        // The Flow the chosen units are still worth together: each its card's
        // cost times the share of its HP left.
        double worth = 0.0;
        // Enough units, and together worth less than the card they make.
        bool pays(const CardModel& card) const;
    };
    // The weakest units by worth go first, the fewest HP among equals, then
    // board order.
    static TributeChoice chooseTributes(const CardModel& card, const GameState& state, Player player);

    // ---- spells ----
    // Basic mode's spell order: (priority + synergy) x spellPriority, higher
    // first, equal values in hand order. Logs the heading.
    static std::vector<CardPtr> orderSpellCandidates(std::vector<CardPtr> cards, const GameState& state,
                                                     Player player, const AIPersonality& personality);
    // An "on_play" effect aimed at one unit.
    static bool spellNeedsTarget(const CardModel& card);
    // Whether a spell that helps an ally is worth spending on `unit`: not on
    // an own piece that only stands in the way (a wall).
    static bool worthSupporting(const UnitOnBoard& unit);
    // The unit a targeted spell goes to, or null. A spell for an ally goes to
    // the most hurt piece worth supporting, else to the first of them, and
    // to a wall only when nothing else may be aimed at.
    static UnitPtr selectSpellTarget(const CardModel& card, const GameState& state, Player player,
                                     const AIPersonality& personality);
    // The enemy leader a spell would destroy now: the champion, else the
    // castle, among the spell's legal targets, destroyed outright or by
    // damage that takes its last HP; or the enemy champion taken by a blast
    // at every enemy (every one in sight) that the side may cast now. Null
    // when the spell destroys no leader.
    static UnitPtr leaderDestroyedBy(const CardModel& card, const GameState& state, Player player);
    // The cheapest spell in the side's hand that would destroy an enemy
    // leader in sight now (`leaderDestroyedBy`), whatever the Flow; null for
    // none.
    static CardPtr leaderSpellInHand(const GameState& state, Player player);
    // Whether a play that leaves `flowLeft` must wait for `spell` (from
    // `leaderSpellInHand`, may be null): true, and logged, when the play
    // would leave too little Flow to cast it.
    static bool keepsFlowFor(const CardPtr& spell, std::int64_t flowLeft);
    // Champion, then castle (when castlePriority >= 0.5), then the most
    // threatening unit at low HP, then the most threatening one; null for none.
    static UnitPtr chooseSpellDamageTarget(const std::vector<UnitPtr>& candidates,
                                           const AIPersonality& personality);

    // ---- items ----
    // The best of the item's valid equip targets, or null when there are none.
    static UnitPtr selectItemTarget(const CardModel& item, const std::vector<UnitPtr>& targets,
                                    const GameState& state, Player player);

    // ---- sockets ----
    // A socket card with settings that fire once / stay in play.
    static bool isTriggerSocket(const CardModel& card);
    static bool isContinuousSocket(const CardModel& card);
    static double evaluateSocketCardValue(const CardModel& card, const GameState& state, Player player);
    // The trigger of the card's first effect whose trigger begins with "when_".
    static std::optional<std::string> getCardTriggerCondition(const CardModel& card);
    // The bonus a trigger condition adds to the chance of setting the card.
    static double evaluateTriggerRelevance(std::string_view condition, const GameState& state, Player player);
    static bool shouldEnableTrigger(const SocketedCard& socket, std::string_view condition, const GameState& state,
                                    Player player);

    // ---- shared ----
    // Current HP over the card's HP (`fallbackHp` when the card has no stats);
    // 1 when that full HP is not above 0.
    static double hpRatio(const UnitOnBoard& unit, std::int64_t fallbackHp);
};

}  // namespace veyra
