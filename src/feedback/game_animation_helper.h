#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QCoroTask>

#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/log_sink.h"
#include "feedback/animation_orchestrator.h"
#include "feedback/animation_queue.h"
#include "model/board/position.h"
#include "model/card/card_model.h"

namespace veyra {

class UnitOnBoard;
class VfxController;

// The animation layer of one match between the game rules and the
// visual-effect controller. Summon, attack and death animations hold a
// registration in animationQueue until they end, so that the turn loop and the
// AI can wait for them. Every wait is a scaled wait of the match's pacer; when
// the match's lifetime ends, or the helper is destroyed, every sequence ends
// with GameReset after completing its registration.
class GameAnimationHelper {
    // Declared first: the queue and the orchestrator are built on them.
    const Pacer* pacer_;
    LifetimeToken matchLifetime_;
    std::uint64_t matchSubscription_ = 0;
    // Ends with the match or with this helper, whichever comes first, so no
    // wait resumes into a destroyed helper.
    MatchLifetime ownLifetime_;
    LifetimeToken lifetime_;

public:
    using UnitPtr = std::shared_ptr<UnitOnBoard>;
    static constexpr const char* kLogPrefix = "[GameAnimationHelper] ";

    // The controller and the pacer must outlive the helper.
    explicit GameAnimationHelper(VfxController& vfxController, const Pacer& pacer = Pacer::global(),
                                 LifetimeToken lifetime = {});
    ~GameAnimationHelper();
    GameAnimationHelper(const GameAnimationHelper&) = delete;
    GameAnimationHelper& operator=(const GameAnimationHelper&) = delete;

    VfxController& vfxController;
    // Handed to the AI controllers, which wait on it after moves and attacks.
    AnimationQueue animationQueue;

    // Receives "[GameAnimationHelper] ..." lines, the queue's and the
    // orchestrator's included (behind this prefix); empty: silent.
    void setOnLog(LogSink sink);

    // Started without waiting (through detach) by the executors.
    QCoro::Task<> playSummonVfx(CardPtr card, Position position);
    QCoro::Task<> playAttackVfx(UnitPtr attacker, Position target, bool isSunPhase);
    QCoro::Task<> playDeathVfx(CardPtr card, Position position);
    // Awaited by the executors: their callbacks change the match state.
    QCoro::Task<> playAttackAnimation(UnitPtr attacker, std::function<void()> onHit, UnitPtr defender);
    QCoro::Task<> playDeathAnimation(std::function<void()> onComplete, UnitPtr unit);
    // Plays at once; nothing to wait for.
    void playLevelUpVfx(const UnitPtr& unit);
    QCoro::Task<> waitForAllAnimations();

    AnimationOrchestrator& orchestrator() { return *orchestrator_; }

private:
    void log(const std::string& message) const { logWithPrefix(onLog_, kLogPrefix, message); }
    void playEquippedItemAttackVfx(const UnitOnBoard& attacker, const Position& target, bool isSunPhase);
    QCoro::Task<> sleep(std::int64_t ms);

    LogSink onLog_;
    std::unique_ptr<AnimationOrchestrator> orchestrator_;
};

}  // namespace veyra
