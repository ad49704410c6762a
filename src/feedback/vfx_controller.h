#pragma once

#include <QCoroTask>
#include <QPointF>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/event_stream.h"
#include "async/match_lifetime.h"
#include "async/pacer.h"
#include "base/json.h"
#include "base/log_sink.h"
#include "base/ordered.h"
#include "feedback/vfx_definition.h"
#include "model/board/position.h"

class QTimer;

namespace veyra {

class Clock;
class VfxDatabase;

// A request to play one effect at a board cell.
struct VfxPlayRequest {
    std::string effectId;
    std::optional<Position> sourcePosition{};  // start cell of travelling effects
    Position targetPosition;
    Json params = Json::object();
    std::optional<std::string> suit{};  // the suit symbol a summon shows
};

// One playing effect.
struct VfxInstance {
    std::string id;  // "vfx_" + the controller's counter
    VfxDefinitionPtr definition;
    std::int64_t startTime = 0;  // microseconds since the epoch, on `clock`
    std::optional<Position> sourcePosition;
    Position targetPosition;
    std::optional<QPointF> sourceScreenPos;  // filled only in the renderer's copies
    std::optional<QPointF> targetScreenPos;
    Json params = Json::object();
    std::optional<std::string> suit;
    const Clock* clock = nullptr;  // the controller's clock; must outlive the copy

    // Seconds since startTime, truncated to whole milliseconds.
    double elapsed() const;
    // A copy with the given screen offsets (each falling back to this one's)
    // and empty params.
    VfxInstance withScreenPositions(std::optional<QPointF> source, std::optional<QPointF> target) const;
};

// The registry of the effects that are playing. Game code asks it to play an
// effect by id at a cell; it looks the id up in the database, keeps the
// instance while it plays and drops it once its playing time is over. It
// draws nothing: the renderer follows its three streams, whose events arrive
// after the call that caused them has returned.
class VfxController {
public:
    static constexpr const char* kLogPrefix = "[VfxController] ";
    static constexpr std::chrono::milliseconds kCleanupInterval{50};
    static constexpr std::chrono::milliseconds kSequencePause{500};

    explicit VfxController(VfxDatabase& database, const Pacer& pacer, const Clock& clock);
    // The game's database, pacer and clock.
    VfxController();
    ~VfxController();
    VfxController(const VfxController&) = delete;
    VfxController& operator=(const VfxController&) = delete;

    // Starts the 50 ms clean-up timer (once; a second call does nothing). The
    // timer, pending screen reactions and the sequences' pauses end with
    // `lifetime`: a match's controller stops when its match does.
    void initialize(LifetimeToken lifetime = {});
    // The clean-up tick: removes, in map order, every instance whose elapsed
    // time has reached its playing time and emits each id on onEffectEnded.
    void cleanupCompletedEffects();
    bool isCleanupActive() const;

    std::optional<VfxInstance> play(const std::string& effectId, Position target,
                                    std::optional<Position> source = std::nullopt);
    std::optional<VfxInstance> playEffect(const VfxPlayRequest& request);
    std::optional<VfxInstance> playDamage(const std::string& effectId, Position target,
                                          std::optional<Position> sourcePosition = std::nullopt);
    std::optional<VfxInstance> playSummon(Position target, const std::string& karma,
                                          std::optional<std::string> suit = std::nullopt);
    std::optional<VfxInstance> playAbilityCast(Position caster, const std::string& karma);
    std::optional<VfxInstance> playAbilityHeal(Position target, Position caster, const std::string& size);
    std::optional<VfxInstance> playAbilityDamage(Position target, Position caster);
    std::optional<VfxInstance> playDamageReceived(Position target);

    // Cast effect at the caster, a 500 ms pause, then the target effect.
    // Each answers the milliseconds the caller should wait.
    QCoro::Task<std::int64_t> playAbilitySequence(Position caster, std::string karma, std::string effectId,
                                                  Position target);
    QCoro::Task<std::int64_t> playHealAbilitySequence(Position caster, std::string size, std::string karma,
                                                      Position target);
    // `config` is the map of AbilityVFXConfig::toVfxConfigMap ("castEffectId",
    // "targetEffectId", "useProjectile"); a value of the wrong kind there
    // throws JsonFormatError.
    QCoro::Task<std::int64_t> playCustomAbilitySequence(Position caster, std::string defaultEffectId,
                                                        std::string karma, Position target, Json config);

    EventStream<VfxInstance>& onEffectStarted() { return effectStarted_; }
    EventStream<std::string>& onEffectEnded() { return effectEnded_; }
    EventStream<VfxScreenConfig>& onScreenEffect() { return screenEffect_; }

    // The live effects, in the order they started.
    const OrderedMap<std::string, VfxInstance>& activeEffects() const { return effects_; }

    // Receives the log lines, each with kLogPrefix; empty: silent.
    LogSink onLog;

private:
    template <class Build>
    void log(Build&& build) const;
    void stopTimers();
    // The sequences' pause; throws GameReset when the match ended or the
    // controller was destroyed meanwhile.
    QCoro::Task<> pause();

    VfxDatabase& database_;
    const Pacer& pacer_;
    const Clock& clock_;
    OrderedMap<std::string, VfxInstance> effects_;
    std::uint64_t counter_ = 0;
    EventStream<VfxInstance> effectStarted_;
    EventStream<std::string> effectEnded_;
    EventStream<VfxScreenConfig> screenEffect_;
    std::unique_ptr<QTimer> cleanupTimer_;
    std::vector<PacerTimer> screenTimers_;
    LifetimeToken lifetime_;
    std::uint64_t lifetimeSubscription_ = 0;
    // Ends with the controller, so a sequence resumed afterwards stops.
    MatchLifetime own_;
};

// The process-wide controller (start-up initialises it); it logs nothing and
// runs for the program's life. Matches have their own.
VfxController& vfxController();

}  // namespace veyra
