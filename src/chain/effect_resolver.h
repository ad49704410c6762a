#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/id_generator.h"
#include "base/json.h"
#include "base/log_sink.h"
#include "base/ordered.h"
#include "chain/chain_system.h"
#include "chain/effect_value_reader.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

class VfxController;
class HitsplatController;
class UnitOverlayController;

// What resolving one link did. `success` is false only for a fizzled link.
struct EffectResolutionResult {
    bool success = true;
    std::string message{};
    // A JSON object of markers and counts, or none.
    std::optional<Json> data{};

    static EffectResolutionResult succeeded(std::string message, std::optional<Json> data = std::nullopt);
    // "Effect fizzled: " + reason, no data.
    static EffectResolutionResult fizzled(const std::string& reason);
};

// Carries out one chain link at a time on the match state: checks that the
// effect's source unit still stands, looks the effect keyword up and runs its
// handler. Handlers never ask a player and never throw for game conditions or
// card data; a missing target, source or context value fizzles the link. The
// three feedback sinks are optional and not owned; without one the game
// change happens all the same.
class EffectResolver {
public:
    using Handler = EffectResolutionResult (EffectResolver::*)(const ChainLink&, GameState&);

    // Buff and shield ids come from `ids`; `clock` stamps the numbers the
    // handlers build themselves. Both must outlive the resolver.
    EffectResolver(IdGenerator& ids, const Clock& clock);

    OrderedMap<std::string, Handler> handlers;
    LogSink onLog;
    std::function<void(const ChainLink&, const EffectResolutionResult&)> onEffectResolved;
    HitsplatController* hitsplatController = nullptr;
    VfxController* vfxController = nullptr;
    UnitOverlayController* unitOverlayController = nullptr;

    EffectResolutionResult resolve(const ChainLink& link, GameState& state);

    // ---- helpers shared by every handler (pure; public so their rules can be
    // checked on their own) ----
    // The unit standing now at the unit's cell when it has the same id (HP not checked).
    static UnitPtr getCurrentUnit(const UnitPtr& unit, const GameState& state);
    // Same unit at its cell with HP above 0.
    static bool sourceUnitExists(const UnitPtr& unit, const GameState& state);
    // An integer, or a map's integer "amount"; anything else (reals included) is none.
    static std::optional<std::int64_t> getIntValue(const std::optional<Json>& value);
    // "end_of_turn" -> "endOfTurn"; empty parts are skipped.
    static std::string normalizeEnumName(std::string_view name);
    static bool checkComparison(std::int64_t a, std::string_view op, std::int64_t b);
    // Base values only (no bonus layer); HP is the current HP; unknown names give 0.
    static std::int64_t getUnitStat(const UnitOnBoard& unit, std::string_view stat);

private:
    void registerHandlers();
    void log(const std::string& text) const;
    // The link's context, else the effect's; null when neither has one.
    static const EventContext* contextOf(const ChainLink& link);
    // The source card's id (the effect id for an effect without a card).
    static std::string cardIdOf(const ActivatableEffect& effect);
    // The value reader of one effect; wrong kinds are logged naming card and key.
    EffectValueReader valueReader(const ActivatableEffect& effect) const;
    // getIntValue, logging a map "amount" of the wrong kind.
    std::optional<std::int64_t> readAmount(const ActivatableEffect& effect) const;
    std::optional<std::string> vfxConfigId(const CardPtr& card, std::string_view key) const;
    // The record of "apply_buff", "apply_debuff" and the new form of "buff_adjacent".
    enum class RecordKind { appliedBuff, appliedDebuff, adjacentBuff };
    BuffDebuffInstance buildRecord(const ActivatableEffect& effect, const GameState& state,
                                   const EffectValueReader& value, RecordKind kind);
    // One entry of a "buff_target" map on a unit; the message part, or none
    // when the key changes nothing.
    static std::optional<std::string> applyStatEntry(UnitOnBoard& unit, const std::string& key, std::int64_t amount);
    static std::int64_t healUnit(UnitOnBoard& unit, std::int64_t amount);
    void drawInto(PlayerState& player, std::int64_t count, std::int64_t& drawn) const;

    // ---- feedback sinks: each call is skipped when its sink is absent ----
    void playVfx(const std::string& effectId, const Position& target);
    void playDamageVfx(const std::string& effectId, const Position& target, std::optional<Position> sourcePosition);
    void playVfxRequest(const std::string& effectId, const Position& target);
    void showRawDamage(std::int64_t amount, const UnitOnBoard& unit);
    void addRawDamageHitsplat(std::int64_t amount, const UnitOnBoard& unit);
    void addHealingHitsplat(std::int64_t amount, const UnitOnBoard& unit);
    void showHealing(std::int64_t amount, const UnitOnBoard& unit);
    void showDamage(std::int64_t amount, const UnitOnBoard& unit);
    void updateBuffOverlay(const BuffDebuffInstance& buff, const UnitOnBoard& unit);
    void updateDebuffOverlay(const BuffDebuffInstance& debuff, const UnitOnBoard& unit, bool hasDot);
    void updateShieldOverlay(const ShieldInstance& shield, const UnitOnBoard& unit);

    // ---- damage and destroy ----
    EffectResolutionResult resolveDealDamage(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamageAllEnemies(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDamageAllVisibleEnemies(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamageArea(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDealDamageToEnemiesNearby(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveSpiritLightBurst(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDamageKiller(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyTarget(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyIfCondition(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroySummonedUnit(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDestroyAllAttackingUnits(const ChainLink& link, GameState& state);
    struct EnemyHits {
        std::int64_t hit = 0;
        std::vector<UnitPtr> dead;
    };
    EnemyHits damageEnemies(const std::vector<UnitPtr>& candidates, std::int64_t amount, GameState& state);

    // ---- heal, cards and negation ----
    EffectResolutionResult resolveHealAdjacent(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealTarget(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealAllAllies(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealLowestAlly(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveHealEquippedUnit(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDrawCards(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveSacrificeHpDraw(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDiscardCards(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveForceDiscardOneCard(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveReviveCorpse(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveNegateAttack(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveNegateEffect(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveNegateSpell(const ChainLink& link, GameState& state);

    // ---- buffs and debuffs ----
    EffectResolutionResult resolveBuffStats(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveBuffTarget(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveBuffAdjacent(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDebuffTarget(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveApplyBuff(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveApplyDebuff(const ChainLink& link, GameState& state);

    // ---- protection ----
    EffectResolutionResult resolveApplyShield(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveReduceDamage(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveGrantDamageImmunity(const ChainLink& link, GameState& state);
    EffectResolutionResult resolvePreventDamageToDefender(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveCleanseDebuffs(const ChainLink& link, GameState& state);
    EffectResolutionResult resolveDispelBuffs(const ChainLink& link, GameState& state);
    EffectResolutionResult removeRecords(const ChainLink& link, GameState& state, BuffDebuffType type);

    IdGenerator* ids_;
    const Clock* clock_;
};

}  // namespace veyra
