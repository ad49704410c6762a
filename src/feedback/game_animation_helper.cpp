/*
 * Plays the visual effects of summons, attacks, deaths and level-ups, taking effect ids and
 * durations from the card's own settings where present and from defaults otherwise. Each awaitable
 * play method follows one path: register in animationQueue, start the effects or hand over to the
 * orchestrator, wait, and complete the registration, also when an exception ends it early. All
 * waits, including those of the queue and the orchestrator, hang on the helper's own lifetime
 * token, which ends with the match or with the helper. The level-up effect is the exception: it is
 * started without registration or wait.
 */
#include "feedback/game_animation_helper.h"

#include <exception>
#include <utility>

#include "base/json.h"
#include "base/text.h"
#include "feedback/vfx_controller.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

namespace {

constexpr const char* kSummonDefaultVfx = "summon_default";
constexpr std::int64_t kSummonDefaultMs = 600;
constexpr const char* kDeathDefaultVfx = "death_fade";
constexpr std::int64_t kDeathDefaultMs = 500;
constexpr const char* kLevelUpNeutralVfx = "level_up_neutral";
constexpr const char* kItemAttackDefaultVfx = "attack_slash";
constexpr std::int64_t kMeleeAttackVfxMs = 300;
constexpr std::int64_t kAttackVfxTailMs = 200;

// One entry of a card's vfx_config read directly: absent (or null) gives
// nullopt; anything but an object is an error naming the key.
std::optional<JsonReader> directEntry(const CardModel& card, const char* key) {
    // A vfx_config that is missing or is not itself an object counts as having no entry; only the
    // entry below it can raise an error. The "$.vfx_config" path is the reader's starting point
    // for naming keys.
    if (!card.vfxConfig || !card.vfxConfig->is_object()) return std::nullopt;
    return JsonReader(*card.vfxConfig, "$.vfx_config").child(key);
}

// Keeps the registration names of equal cards on different cells apart: row 1, column 2 gives
// "_1_2".
std::string cellSuffix(const Position& position) {
    return "_" + std::to_string(position.row) + "_" + std::to_string(position.col);
}

std::string errorText(std::exception_ptr error) {
    try {
        // An exception_ptr gives no access to its message, so the exception is thrown again and
        // caught here. It never leaves this function.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Completes a registration that an error or the end of the match cut short,
// before the error goes on to the caller.
void closeOnError(AnimationRegistration& registration, std::exception_ptr error) {
    // The check keeps a registration that was already completed from being completed a second
    // time.
    if (!registration.isCompleted()) registration.completeWithError(errorText(error));
}

}  // namespace

// Members are initialised in the order of their declaration, so lifetime_ exists before the queue
// and the orchestrator take it. They get the helper's own token, not the match's, because the
// helper may be destroyed while the match goes on.
GameAnimationHelper::GameAnimationHelper(VfxController& vfxController, const Pacer& pacer, LifetimeToken lifetime)
    : pacer_(&pacer),
      matchLifetime_(std::move(lifetime)),
      lifetime_(ownLifetime_.token()),
      vfxController(vfxController),
      animationQueue(pacer, lifetime_),
      orchestrator_(std::make_unique<AnimationOrchestrator>(vfxController, pacer, lifetime_)) {
    // If the match is already over, the own token is ended right here instead of waiting for a
    // notification.
    if (!matchLifetime_.isAlive()) {
        ownLifetime_.reset();
    } else {
        // Ending our token from here only settles its waits; they resume later.
        matchSubscription_ = matchLifetime_.subscribe([this] { ownLifetime_.reset(); });
    }
}

// The subscribed callback holds this and touches ownLifetime_, so it has to be removed before the
// members are destroyed.
GameAnimationHelper::~GameAnimationHelper() { matchLifetime_.unsubscribe(matchSubscription_); }

void GameAnimationHelper::setOnLog(LogSink sink) {
    onLog_ = std::move(sink);
    // An empty sink is passed on as empty callbacks, so the queue and the orchestrator do not keep
    // a forwarder with nothing behind it.
    if (!onLog_) {
        animationQueue.onLog = nullptr;
        orchestrator_->onLog = nullptr;
        return;
    }
    auto forward = [this](const std::string& line) { log(line); };
    animationQueue.onLog = forward;
    orchestrator_->onLog = forward;
}

QCoro::Task<> GameAnimationHelper::sleep(std::int64_t ms) {
    co_await pacer_->sleepScaled(std::chrono::milliseconds(ms), lifetime_);
}

// The card and the position are taken by value: the coroutine keeps its own copies across the
// wait, while references could dangle once a caller that does not wait has moved on.
QCoro::Task<> GameAnimationHelper::playSummonVfx(CardPtr card, Position position) {
    // QCoro tasks start running at the call, so the registration exists before the caller gets
    // control back, and a wait begun right afterwards can take it into account.
    auto registration = animationQueue.registerAnimation("summon_vfx_" + card->name + cellSuffix(position));
    try {
        std::int64_t durationMs = kSummonDefaultMs;
        const std::optional<std::string> suit = card->stats ? card->stats->suit : std::nullopt;
        if (auto entry = directEntry(*card, "summon")) {
            VfxPlayRequest request;
            request.effectId = entry->getString("vfx_id", kSummonDefaultVfx);
            request.targetPosition = position;
            request.suit = suit;
            // Read before the effect is started, so a duration the reader rejects ends the
            // sequence before anything is shown.
            durationMs = entry->getStrictInt("duration_ms", kSummonDefaultMs);
            vfxController.playEffect(request);
        } else {
            // Without a "summon" entry the controller gets karma and suit instead of an effect id,
            // and the default duration stays in force.
            vfxController.playSummon(position, card->karma, suit);
        }
        co_await sleep(durationMs);
        registration.complete();
    } catch (...) {
        // The registration is closed first, so nobody goes on waiting for a sequence that has
        // ended. The bare throw then passes on the original exception; the one rethrown inside
        // errorText() has been handled by then.
        closeOnError(registration, std::current_exception());
        throw;
    }
}

QCoro::Task<> GameAnimationHelper::playDeathVfx(CardPtr card, Position position) {
    auto registration = animationQueue.registerAnimation("death_vfx_" + card->name + cellSuffix(position));
    try {
        std::int64_t durationMs = kDeathDefaultMs;
        if (auto entry = directEntry(*card, "death")) {
            vfxController.play(entry->getString("vfx_id", kDeathDefaultVfx), position);
            // Here the effect has already started, so a rejected duration_ms still ends the
            // sequence with an error, but after the effect was requested.
            durationMs = entry->getStrictInt("duration_ms", kDeathDefaultMs);
        } else {
            vfxController.play(kDeathDefaultVfx, position);
        }
        co_await sleep(durationMs);
        registration.complete();
    } catch (...) {
        closeOnError(registration, std::current_exception());
        throw;
    }
}

QCoro::Task<> GameAnimationHelper::playAttackVfx(UnitPtr attacker, Position target, bool isSunPhase) {
    // A card without stats has no attack effect; nothing is registered, logged or played.
    if (!attacker->card->stats) co_return;
    const CardStats& stats = *attacker->card->stats;
    const std::string effectId = stats.effectiveAttackVfxId();
    const bool projectile = stats.usesProjectile;
    logLazy(onLog_, [&] {
        return kLogPrefix + ("playAttackVfx: " + attacker->card->name + " -> " + target.toString() + " (vfx=" +
                             effectId + ", projectile=" + boolText(projectile) + ", sunPhase=" +
                             boolText(isSunPhase) + ")");
    });
    auto registration = animationQueue.registerAnimation("attack_vfx_" + attacker->card->name + cellSuffix(target));
    try {
        const Position from = attacker->position;
        if (projectile) {
            vfxController.play(effectId, target, from);
        } else {
            vfxController.play(effectId, target);
            // Only melee waits here. Its registration therefore lasts 300 + 200 = 500 ms and that
            // of a projectile 200 ms, both before scaling.
            co_await sleep(kMeleeAttackVfxMs);
        }
        playEquippedItemAttackVfx(*attacker, target, isSunPhase);
        vfxController.playDamageReceived(target);
        co_await sleep(kAttackVfxTailMs);
        registration.complete();
    } catch (...) {
        closeOnError(registration, std::current_exception());
        throw;
    }
}

// Starts one effect for each equipped item with an "on_equipped_unit_attacks" entry and waits for
// none of them; the caller's closing wait covers them. An unreadable entry throws into
// playAttackVfx(), which skips the remaining items and the damage effect.
void GameAnimationHelper::playEquippedItemAttackVfx(const UnitOnBoard& attacker, const Position& target,
                                                    bool isSunPhase) {
    for (const auto& [slot, item] : attacker.equippedItems) {
        if (!item || !item->card) continue;
        auto entry = directEntry(*item->card, "on_equipped_unit_attacks");
        if (!entry) continue;
        std::string effectId;
        // The id for the current phase wins over the general one. With vfx_id "a" and only
        // vfx_id_sun "b", the sun phase plays "b" and the other phase "a"; with no id that
        // applies, the default slash is used.
        auto sun = entry->optString("vfx_id_sun");
        if (isSunPhase && sun) {
            effectId = *sun;
            log("  Using sun phase item VFX: " + effectId);
        } else {
            effectId = entry->getString("vfx_id", kItemAttackDefaultVfx);
            auto moon = entry->optString("vfx_id_moon");
            if (!isSunPhase && moon) {
                effectId = *moon;
                log("  Using moon phase item VFX: " + effectId);
            }
        }
        logLazy(onLog_, [&] { return kLogPrefix + ("  Playing item attack VFX: " + item->card->name + " -> " + effectId); });
        VfxPlayRequest request;
        request.effectId = effectId;
        request.sourcePosition = attacker.position;
        request.targetPosition = target;
        vfxController.playEffect(request);
    }
}

QCoro::Task<> GameAnimationHelper::playAttackAnimation(UnitPtr attacker, std::function<void()> onHit,
                                                       UnitPtr defender) {
    logLazy(onLog_, [&] {
        return kLogPrefix + ("playAttackAnimation: " + attacker->card->name + " → " + defender->card->name);
    });
    auto registration =
        animationQueue.registerAnimation("attack_" + attacker->card->name + "_to_" + defender->card->name);
    try {
        // The coroutine's own shared pointers keep both units alive until the end, even if onHit
        // takes one of them off the board. The registration stays open throughout, so waiters
        // resume only after the whole attack.
        co_await orchestrator_->playAttack(attacker, std::move(onHit), defender);
        registration.complete();
    } catch (...) {
        closeOnError(registration, std::current_exception());
        throw;
    }
}

QCoro::Task<> GameAnimationHelper::playDeathAnimation(std::function<void()> onComplete, UnitPtr unit) {
    const Position position = unit->position;
    logLazy(onLog_, [&] { return kLogPrefix + ("playDeathAnimation: " + unit->card->name + " at " + position.toString()); });
    auto registration = animationQueue.registerAnimation("death_" + unit->card->name + cellSuffix(position));
    try {
        co_await orchestrator_->playDeath(std::move(onComplete), unit);
        registration.complete();
    } catch (...) {
        closeOnError(registration, std::current_exception());
        throw;
    }
}

void GameAnimationHelper::playLevelUpVfx(const UnitPtr& unit) {
    const CardModel& card = *unit->card;
    logLazy(onLog_, [&] { return kLogPrefix + ("playLevelUpVfx: " + card.name + " at " + unit->position.toString()); });
    std::optional<std::string> effectId;
    try {
        if (auto entry = directEntry(card, "level_up")) effectId = entry->getString("vfx_id", kLevelUpNeutralVfx);
    } catch (const std::exception& e) {
        // A picture is not worth failing the level-up over: log and fall back.
        logLazy(onLog_, [&] { return kLogPrefix + ("Animation settings of " + card.name + " could not be read: " + e.what()); });
    }
    // Still empty when the entry is absent or could not be read; only then does karma decide. A
    // white card without an entry gets "level_up_white", but one whose entry lacks vfx_id has
    // already been given the neutral effect.
    if (!effectId) {
        if (card.karma == "white") effectId = "level_up_white";
        else if (card.karma == "black") effectId = "level_up_black";
        else effectId = kLevelUpNeutralVfx;
    }
    vfxController.play(*effectId, unit->position);
}

QCoro::Task<> GameAnimationHelper::waitForAllAnimations() { co_await animationQueue.waitForAllAnimations(); }

}  // namespace veyra
