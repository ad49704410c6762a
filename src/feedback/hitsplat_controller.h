#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "async/event_stream.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "feedback/hitsplat.h"

namespace veyra {

// The live floating numbers of one match: at most five per unit (a sixth
// pushes out the unit's oldest), each retired 1200 ms after it was added by a
// timer of the match's pacer. Additions and removals go out on two streams,
// delivered from the event loop after the call that caused them.
class HitsplatController {
public:
    static constexpr std::int64_t kMaxPerUnit = 5;

    // The pacer times the removals; the clock stamps ids and createdAt. Both
    // must outlive the controller.
    explicit HitsplatController(const Pacer& pacer = Pacer::global(), const Clock& clock = Clock::system());
    HitsplatController(const HitsplatController&) = delete;
    HitsplatController& operator=(const HitsplatController&) = delete;

    // Any amount, 0 and below included.
    void showDamage(std::int64_t amount, Position position, const std::string& unitId,
                    std::optional<std::string> manifest = std::nullopt);
    void showRawDamage(std::int64_t amount, Position position, const std::string& unitId);
    // Only amounts above 0.
    void showHealing(std::int64_t amount, Position position, const std::string& unitId);
    void showBlocked(std::int64_t amount, Position position, const std::string& unitId);

    // An event whose id is live replaces that one in place with a fresh
    // timer; the unit's count and its other numbers stay.
    void addHitsplat(HitsplatEvent event);
    // Nothing happens for an id that is not live.
    void removeHitsplat(const std::string& id);

    EventStream<HitsplatEvent>& hitsplatStream() { return hitsplatStream_; }
    EventStream<std::string>& removalStream() { return removalStream_; }
    // A copy of the live events by id, oldest first.
    OrderedMap<std::string, HitsplatEvent> activeHitsplats() const { return live_; }
    // Live numbers of the unit (0 when it has none).
    std::int64_t liveCountFor(const std::string& unitId) const;

private:
    void removeOldestForUnit(const std::string& unitId);
    void startTimer(const std::string& id);

    const Pacer* pacer_;
    const Clock* clock_;
    OrderedMap<std::string, HitsplatEvent> live_;
    OrderedMap<std::string, PacerTimer> timers_;
    OrderedMap<std::string, std::int64_t> counts_;
    EventStream<HitsplatEvent> hitsplatStream_;
    EventStream<std::string> removalStream_;
};

}  // namespace veyra
