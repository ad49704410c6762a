#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/log_sink.h"
#include "base/ordered.h"
#include "chain/chain_system.h"
#include "model/board/position.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// A trap set on a cell. Nothing sets traps yet; the map only exists so that
// reset has something to clear.
struct SetTrap {};

// Opens response windows at fixed points of a player's turn. It gathers each
// player's effects usable at that point, drops those without a valid target
// and opens a window in its own chain manager when any remain. The window
// stays open until both players have passed in turn; the turn manager passes
// automatically for AI players and players without effects, and a human
// player answers through passPriorityFor and activateEffectFor. Everything
// here is synchronous.
class ResponseManager {
public:
    static constexpr const char* kComponent = "ResponseManager";
    // Refusals of the player entry points.
    static constexpr const char* kNoOpenWindow = "No open response window";
    static constexpr const char* kNotYourPriority = "Not your priority";
    static constexpr const char* kEffectNotAvailable = "Effect not available";
    static constexpr const char* kInvalidTarget = "Invalid target";

    ResponseManager();
    // The chain manager's callbacks point back here.
    ResponseManager(const ResponseManager&) = delete;
    ResponseManager& operator=(const ResponseManager&) = delete;

    ChainManager chainManager;
    // Null until the match is initialised: nothing opens then.
    std::shared_ptr<GameState> gameState;
    std::function<void(const ResponseWindowPtr&)> onWindowOpened;
    std::function<void()> onWindowClosed;
    LogSink onLog;

    // Opens a window when either player has a usable effect with a valid
    // target at that point; the window is open when this returns, if at all.
    void openPhaseResponseWindow(PhaseResponsePoint point);
    // The priority player passes; nothing without an open window.
    void passPriority();
    bool hasActiveWindow() const { return chainManager.currentWindow != nullptr; }
    // Closes an open window (its close callback runs), clears the chain
    // history and the set traps.
    void reset();

    // ---- player entry points: null when accepted, else the refusal ----
    std::optional<std::string> passPriorityFor(Player player);
    // Only that exact effect object from the player's own list of the window.
    // The target follows the effect's target word ("self": its source unit).
    std::optional<std::string> activateEffectFor(Player player, const EffectPtr& effect, const UnitPtr& target);

private:
    void print(const std::string& text) const;
    void log(const std::string& text) const;
    std::string getPlayerName(Player player) const;

    std::vector<EffectPtr> collectPhaseEffects(Player player, PhaseResponsePoint point) const;
    // Judged on what the effect's entry alone gives: its type, speed and trigger.
    bool canActivateAtPhase(EffectType type, SpellSpeed speed, const std::string& trigger, PhaseResponsePoint point,
                            Player player) const;
    std::vector<EffectPtr> filterActivatableEffects(const std::vector<EffectPtr>& effects, Player player) const;
    bool hasValidTargets(const ActivatableEffect& effect, Player player) const;
    static ResponseTrigger phasePointToTrigger(PhaseResponsePoint point);
    // The unit the effect's target word takes, or an error for an unfit one.
    std::optional<UnitPtr> chooseTarget(const ActivatableEffect& effect, Player player, const UnitPtr& target) const;

    void resolveChainLink(const ChainLinkPtr& link);
    // The result map of the action; none when the action did nothing.
    std::optional<Json> executeEffect(const ActivatableEffect& effect, const ChainLink& link);
    // Takes a unit that the executor left below 1 HP off the board.
    void removeIfDown(const UnitPtr& unit);

    OrderedMap<Position, SetTrap> setTraps_;
    // The links of the chain being resolved (the chain manager detaches the
    // chain from its window before the links resolve).
    std::vector<ChainLinkPtr> resolvingLinks_;
};

}  // namespace veyra
