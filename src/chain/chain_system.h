#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json.h"
#include "chain/chain_enums.h"
#include "chain/event_context.h"
#include "model/card/card_model.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// An effect a player may put on a chain: a card entry parsed for one event,
// or a trigger socket. Immutable once made and shared, so "the same effect"
// means the same object.
struct ActivatableEffect {
    std::string id{};
    std::string name{};
    SpellSpeed speed = SpellSpeed::speed1;
    EffectType type = EffectType::triggerOptional;
    CardPtr sourceCard{};
    // Absent for cards in hand and for sockets.
    UnitPtr sourceUnit{};
    Player owner = Player::player1;
    std::string trigger{};
    std::optional<std::string> target{};
    std::string action{};
    // The card's value unchanged: a whole number, a text, a map, or absent.
    std::optional<Json> value{};
    // Only socket effects carry the event's context.
    std::optional<EventContext> contextData{};

    // "Knight - Deal Damage (Speed 1, EffectType.triggerMandatory)".
    std::string toString() const;
};

using EffectPtr = std::shared_ptr<const ActivatableEffect>;

// One effect put on a chain. Shared, so a later link can mark it negated.
struct ChainLink {
    std::int64_t number = 1;
    EffectPtr effect{};
    Player player = Player::player1;
    UnitPtr targetUnit{};
    // A copy of the effect's context taken when the link was made; absent when
    // the effect had none or an empty one.
    std::optional<EventContext> contextData{};
    bool negated = false;

    // "Chain Link 2: Knight - Deal Damage".
    std::string toString() const;
};

using ChainLinkPtr = std::shared_ptr<ChainLink>;

// The links of one chain in the order they were added.
struct Chain {
    std::vector<ChainLinkPtr> links{};

    // Last added first (a new list).
    std::vector<ChainLinkPtr> resolutionOrder() const;
    bool isEmpty() const { return links.empty(); }
};

// Marks the window of a summon; it carries nothing.
struct PendingSummon {};

// The context object of the event that opened a window.
using TriggerData = std::variant<std::monostate, EventContext, PendingSummon>;

// A window in which players may add links or pass.
struct ResponseWindow {
    ResponseTrigger trigger = ResponseTrigger::phaseStart;
    TriggerData triggerData{};
    Player turnPlayer = Player::player1;
    Player priorityPlayer = Player::player1;
    // Absent until the first link and again after the chain resolved.
    std::shared_ptr<Chain> chain{};
    std::vector<EffectPtr> turnPlayerEffects{};
    std::vector<EffectPtr> opponentEffects{};
    bool turnPlayerPassed = false;
    bool opponentPassed = false;
    std::vector<EffectPtr> mandatoryEffects{};

    // The priority player passes and priority goes to the other side.
    void passPriority();
    void resetPasses();
};

using ResponseWindowPtr = std::shared_ptr<ResponseWindow>;

// Owns at most one open window and the chains resolved since the history was
// last cleared. Every callback runs synchronously and may call back into the
// manager (pass, close, open another window): the manager keeps its own
// reference to the window it works on and never touches a window that a
// callback has replaced.
class ChainManager {
public:
    ResponseWindowPtr currentWindow{};
    std::vector<std::shared_ptr<Chain>> chainHistory{};

    std::function<void(const ResponseWindowPtr&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    std::function<void(const Chain&)> onChainResolving;
    std::function<void(const ChainLinkPtr&)> onLinkResolved;

    // A window still open is replaced without a close callback.
    ResponseWindowPtr openResponseWindow(const std::vector<EffectPtr>& opponentEffects, ResponseTrigger trigger,
                                         TriggerData triggerData, Player turnPlayer,
                                         const std::vector<EffectPtr>& turnPlayerEffects);
    void activateEffect(Player player, const EffectPtr& effect, const UnitPtr& targetUnit = nullptr);
    void passPriority();
    void closeResponseWindow();
    void clearTurnHistory() { chainHistory.clear(); }

private:
    void resolveChain();
};

}  // namespace veyra
