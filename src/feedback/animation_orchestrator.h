#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QCoroTask>

#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/log_sink.h"
#include "feedback/card_animation_config.h"
#include "model/board/position.h"

namespace veyra {

class UnitOnBoard;
class VfxController;

// Plays the attack and death sequences that a card's animation settings
// describe, and calls back into the game rules at the moment of the hit or the
// removal. Every wait is a scaled wait of the match's pacer; the end of the
// match ends a sequence with GameReset.
class AnimationOrchestrator {
public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;
    static constexpr const char* kLogPrefix = "[AnimationOrchestrator] ";
    static constexpr std::int64_t kMinFlightMs = 100;
    static constexpr std::int64_t kMaxFlightMs = 2000;

    // The controller and the pacer must outlive the orchestrator.
    AnimationOrchestrator(VfxController& vfxController, const Pacer& pacer, LifetimeToken lifetime);

    VfxController& vfxController;
    // Receives "[AnimationOrchestrator] ..." lines; empty: silent.
    LogSink onLog;

    // Melee: the attack effect at the defender, half the duration, the hit,
    // the other half. Projectile: the effect at the attacker, the flight, the
    // hit. Without an attack part (or with unreadable settings) the hit comes at once.
    QCoro::Task<> playAttack(UnitPtr attacker, std::function<void()> onHit, UnitPtr defender);
    // The death effect, its duration, the callback, then the corpse effect.
    QCoro::Task<> playDeath(std::function<void()> onComplete, UnitPtr unit);

    // Unscaled flight time of a projectile: the squared cell distance times
    // 64 over the speed, in seconds, kept within 100..2000 ms (a speed of 0
    // gives the upper bound).
    static std::int64_t flightTimeMs(double speed, const Position& from, const Position& to);

private:
    QCoro::Task<> playProjectilePhase(ProjectileAnimation projectile, Position source, Position target);
    QCoro::Task<> delayMs(std::int64_t ms);
    // The card's settings, or the empty configuration (logged) when they cannot be read.
    CardAnimationConfig readSettings(const UnitOnBoard& unit) const;
    void log(const std::string& message) const { logWithPrefix(onLog, kLogPrefix, message); }

    const Pacer* pacer_;
    LifetimeToken lifetime_;
};

}  // namespace veyra
