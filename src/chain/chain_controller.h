#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "chain/chain_system.h"
#include "chain/effect_resolver.h"
#include "chain/event_context.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/game_state.h"
#include "model/match/socketed_card.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class VfxController;

// The entry point of triggered effects during a match. Each hook collects the
// effects an event triggers (the units involved and the matching trigger
// sockets), opens a window in its own chain manager, chains the mandatory
// triggers (the turn player's first, so they resolve last) and resolves the
// chain at once. Nobody is ever asked to respond: everything happens inside
// the call, so a window is always closed again before the next event can
// arrive and one chain manager suffices.
//
// Lines go to the console through Log, prefixed "[ChainController] " (the
// resolver's own lines too) and "[SOCKET] " for the socket reports.
class ChainController {
public:
    using SummonCallback = std::function<void(const UnitPtr& unit, const CardPtr& card)>;
    using DeathCallback = std::function<void(const UnitPtr& deadUnit, const UnitPtr& killer)>;
    using AttackCallback = std::function<void(const UnitPtr& attacker, const UnitPtr& defender)>;
    using SpellCallback = std::function<void(const CardPtr& spell, Player caster)>;
    using SocketTriggeredCallback =
        std::function<void(const std::string& cardName, const std::string& karma, const Position& position,
                           const std::optional<std::string>& description, const CardPtr& card)>;

    static constexpr const char* kComponent = "ChainController";

    // The resolver's ids and clock (buff and shield ids, the numbers its
    // handlers stamp); both must outlive the controller.
    ChainController(IdGenerator& ids, const Clock& clock);
    ChainController(const ChainController&) = delete;
    ChainController& operator=(const ChainController&) = delete;

    ChainManager chainManager;
    EffectResolver effectResolver;
    // Not owned; may stay null (no socket effect pictures then).
    VfxController* vfxController = nullptr;
    // Null until the match is initialised: every hook then does nothing and
    // answers false.
    std::shared_ptr<GameState> gameState;
    // Set only while a summon is handled.
    std::optional<PendingSummon> pendingSummon;

    // Told of every such event before any trigger is collected.
    SummonCallback onSummonCallback;
    DeathCallback onDeathCallback;
    AttackCallback onAttackCallback;
    SpellCallback onSpellCallback;
    SocketTriggeredCallback onSocketTriggered;

    // ---- the six hooks ----
    // Nobody waits for these three: errors from their work or from the event
    // callbacks are reported and swallowed, since a caller could never see them.
    void onSpellCast(const CardPtr& spell, Player caster);
    void onUnitSummoned(const UnitPtr& unit, const CardPtr& card);
    // `killer` may be null (a death without a killing unit).
    void onUnitDied(const UnitPtr& deadUnit, const UnitPtr& killer);
    // True: a resolved link prevented or reduced that damage.
    bool onChampionDamage(const UnitPtr& champion, std::int64_t damage, const UnitPtr& source);
    // True: the defender's damage from this attack is prevented.
    bool onAttackDeclared(const UnitPtr& attacker, const UnitPtr& defender);
    void onEndOfTurn(Player player);

    // Whether a link of the last resolved chain prevented or reduced damage.
    bool lastChainPreventedDamage() const { return lastChainPreventedDamage_; }

private:
    // Closes a window left open and clears the summon marker however a hook ends.
    class HookGuard;

    void log(std::string_view text) const;
    // Prints "[SOCKET] " and the parts as one line.
    void logSocket(std::initializer_list<std::string_view> parts) const;
    // Runs `work`; an error is reported as "Error in <hook>: <error>".
    template <class Work>
    void runReported(std::string_view hook, Work&& work);

    void handleSpellCast(const CardPtr& spell, Player caster);
    void handleUnitSummoned(const UnitPtr& unit, const CardPtr& card);
    void handleUnitDied(const UnitPtr& deadUnit, const UnitPtr& killer);

    // ---- collectors ----
    std::vector<EffectPtr> collectSpellTriggers(const CardPtr& spell, Player caster);
    std::vector<EffectPtr> collectSummonTriggers(const UnitPtr& unit, const CardPtr& card);
    std::vector<EffectPtr> collectDeathTriggers(const UnitPtr& deadUnit, const UnitPtr& killer);
    std::vector<EffectPtr> collectChampionDamageTriggers(const UnitPtr& champion, std::int64_t damage,
                                                         const UnitPtr& source);
    std::vector<EffectPtr> collectAttackTriggers(const UnitPtr& attacker, const UnitPtr& defender);
    std::vector<EffectPtr> collectEndOfTurnTriggers(Player player);

    // ---- window, chain and resolution ----
    // Splits the collected effects into mandatory and optional ones and opens the window.
    void openWindowFor(const std::vector<EffectPtr>& collected, ResponseTrigger trigger, TriggerData context);
    void openResponseWindow(const std::vector<EffectPtr>& mandatory, const std::vector<EffectPtr>& optional,
                            ResponseTrigger trigger, TriggerData context);
    void addFastEffectsToPool(std::vector<EffectPtr>& pool, Player player) const;
    void addMandatoryTriggersToChain(const std::vector<EffectPtr>& mandatory, Player turnPlayer);
    void autoResolveForTesting();
    void resolveChain();
    void negateEarlierLink(const ChainLinkPtr& link, const Chain& chain);
    void closeWindow();

    // ---- socket triggers (chain_controller_sockets.cpp) ----
    std::vector<EffectPtr> collectSocketTriggers(const EventContext& context, Player eventPlayer,
                                                 std::string_view condition,
                                                 std::optional<Player> affectedPlayer = std::nullopt);
    bool socketMatchesTrigger(const SocketedCard& socket, std::string_view condition, Player socketOwner,
                              Player eventPlayer, std::optional<Player> affectedPlayer) const;
    EffectPtr createSocketActivatableEffect(const SocketedCard& socket,
                                            std::optional<EventContext> contextData = std::nullopt) const;
    void handleSocketTriggerResolution(const ChainLink& link);
    void playSocketTriggerVfx(const SocketedCard& socket, const EventContext* context);
    void fireSocketNotification(const SocketedCard& socket, const ChainLink& link);
    // The one call into the visual-effect controller.
    void playVfx(const std::string& effectId, const Position& position);

    bool lastChainPreventedDamage_ = false;
};

}  // namespace veyra
