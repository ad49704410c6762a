/*
 * Runs attack and death effects as coroutines that start a visual effect, wait, and call the rules
 * back at a set moment. Each sequence first reads the settings from the unit's card, and when the
 * part it needs is absent it calls back at once. The waits go through delayMs, which ties them to
 * the pacer and the lifetime token, so a callback placed after a wait does not run when that wait
 * throws.
 */
#include "feedback/animation_orchestrator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numeric.h"
#include "feedback/vfx_controller.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

AnimationOrchestrator::AnimationOrchestrator(VfxController& vfxController, const Pacer& pacer, LifetimeToken lifetime)
    : vfxController(vfxController), pacer_(&pacer), lifetime_(std::move(lifetime)) {}

std::int64_t AnimationOrchestrator::flightTimeMs(double speed, const Position& from, const Position& to) {
    // A zero speed would divide by zero below; for two equal cells that is 0/0, a NaN which clamp
    // cannot bring into range.
    if (speed == 0.0) return kMaxFlightMs;
    const double dRow = static_cast<double>(std::llabs(from.row - to.row));
    const double dCol = static_cast<double>(std::llabs(from.col - to.col));
    // The squared distance, without a square root: the flight grows fast
    // with range and the bounds keep it readable.
    const double ms = ((dRow * dRow + dCol * dCol) * 64.0 / speed) * 1000.0;
    // Two rows and one column at speed 400 give (4 + 1) * 64 / 400 * 1000 = 800 ms. The same cell
    // gives 0 and is raised to 100.
    const double bounded = std::clamp(ms, static_cast<double>(kMinFlightMs), static_cast<double>(kMaxFlightMs));
    return roundHalfAway(bounded);
}

QCoro::Task<> AnimationOrchestrator::delayMs(std::int64_t ms) {
    co_await pacer_->sleepScaled(std::chrono::milliseconds(ms), lifetime_);
}

CardAnimationConfig AnimationOrchestrator::readSettings(const UnitOnBoard& unit) const {
    try {
        return CardAnimationConfig::fromJson(unit.card->vfxConfig);
    } catch (const std::exception& e) {
        // Unreadable settings must not cost the game its hit or its removal.
        logLazy(onLog, [&] {
            return kLogPrefix + ("Animation settings of " + unit.card->name + " could not be read: " + e.what());
        });
        return CardAnimationConfig::empty();
    }
}

// The units and the callback are taken by value so that the coroutine frame owns them across the
// waits.
QCoro::Task<> AnimationOrchestrator::playAttack(UnitPtr attacker, std::function<void()> onHit, UnitPtr defender) {
    const CardAnimationConfig settings = readSettings(*attacker);
    logLazy(onLog, [&] { return kLogPrefix + ("playAttack: " + attacker->card->name + " → " + defender->card->name); });
    if (!settings.attack) {
        if (onHit) onHit();
        co_return;
    }
    const AttackAnimation& attack = *settings.attack;
    if (!attack.projectile) {
        vfxController.play(attack.vfxId, defender->position);
        // Rounded down, also below zero.
        const std::int64_t half = attack.durationMs >= 0 ? attack.durationMs / 2 : -((-attack.durationMs + 1) / 2);
        // An odd duration loses one millisecond over the two waits: 501 waits 250 twice.
        co_await delayMs(half);
        if (onHit) onHit();
        co_await delayMs(half);
    } else {
        vfxController.play(attack.vfxId, attacker->position);
        // Both positions are copied at launch, so the flight keeps its cells if a unit moves
        // meanwhile. The attack's own durationMs is not used in this branch.
        co_await playProjectilePhase(*attack.projectile, attacker->position, defender->position);
        if (onHit) onHit();
    }
    log("playAttack complete");
}

QCoro::Task<> AnimationOrchestrator::playProjectilePhase(ProjectileAnimation projectile, Position source,
                                                         Position target) {
    logLazy(onLog, [&] {
        return kLogPrefix + ("  Projectile phase: " + projectile.vfxId + " from " + source.toString() + " to " +
                             target.toString());
    });
    vfxController.play(projectile.vfxId, target, source);
    co_await delayMs(flightTimeMs(projectile.speed, source, target));
}

QCoro::Task<> AnimationOrchestrator::playDeath(std::function<void()> onComplete, UnitPtr unit) {
    const CardAnimationConfig settings = readSettings(*unit);
    // Copied before the wait, so the corpse effect lands on the cell where the unit died whatever
    // the callback does to the unit.
    const Position position = unit->position;
    logLazy(onLog, [&] { return kLogPrefix + ("playDeath: " + unit->card->name + " at " + position.toString()); });
    if (!settings.death) {
        if (onComplete) onComplete();
        co_return;
    }
    const DeathAnimation& death = *settings.death;
    vfxController.play(death.vfxId, position);
    co_await delayMs(death.durationMs);
    if (onComplete) onComplete();
    if (death.corpseVfxId) vfxController.play(*death.corpseVfxId, position);
    log("playDeath complete");
}

}  // namespace veyra
