/*
 * Turns amounts into hitsplat events and keeps three maps in step: live_ holds the events by id,
 * timers_ the pending removal under the same id, and counts_ the number of live events per unit.
 * The show methods all end in addHitsplat, which makes room if needed, stores, emits and then
 * starts a timer whose callback leads to removeHitsplat. Expiry, eviction and direct calls all
 * remove through that one method, so it is the place that brings the maps back in line.
 */
#include "feedback/hitsplat_controller.h"

#include <utility>

namespace veyra {

HitsplatController::HitsplatController(const Pacer& pacer, const Clock& clock) : pacer_(&pacer), clock_(&clock) {}

void HitsplatController::showDamage(std::int64_t amount, Position position, const std::string& unitId,
                                    std::optional<std::string> manifest) {
    addHitsplat(HitsplatEvent::damage(amount, position, unitId, std::move(manifest), *clock_));
}

void HitsplatController::showRawDamage(std::int64_t amount, Position position, const std::string& unitId) {
    addHitsplat(HitsplatEvent::rawDamage(amount, position, unitId, *clock_));
}

void HitsplatController::showHealing(std::int64_t amount, Position position, const std::string& unitId) {
    if (amount <= 0) return;
    addHitsplat(HitsplatEvent::healing(amount, position, unitId, *clock_));
}

void HitsplatController::showBlocked(std::int64_t amount, Position position, const std::string& unitId) {
    addHitsplat(HitsplatEvent::blocked(amount, position, unitId, *clock_));
}

// A unit without an entry counts as 0, because removeHitsplat erases the entry of a unit's last
// number instead of storing a zero.
std::int64_t HitsplatController::liveCountFor(const std::string& unitId) const {
    auto it = counts_.find(unitId);
    return it == counts_.end() ? 0 : it->second;
}

void HitsplatController::addHitsplat(HitsplatEvent event) {
    // Copied first, because event is moved into the stream before the timer needs the id.
    const std::string id = event.id;
    if (auto it = live_.find(id); it != live_.end()) {
        // Same unit, type and millisecond: the later number replaces the
        // earlier one where it stands, and only its own timer restarts.
        timers_.erase(id);
        it.value() = event;
        hitsplatStream_.emit(std::move(event));
        startTimer(id);
        return;
    }
    // Evicting first keeps the unit within its limit, and the old id is emitted as removed before
    // the new event is emitted.
    if (liveCountFor(event.unitId) >= kMaxPerUnit) removeOldestForUnit(event.unitId);
    // Read again, since an eviction has just lowered it: with five live it falls to 4, and 5 is
    // stored below.
    const std::int64_t count = liveCountFor(event.unitId);
    counts_.insert_or_assign(event.unitId, count + 1);
    live_.insert_or_assign(id, event);
    hitsplatStream_.emit(std::move(event));
    startTimer(id);
}

void HitsplatController::startTimer(const std::string& id) {
    // The callback keeps its own copy of the id, as the referenced string may be gone when the
    // timer fires.
    timers_.insert_or_assign(id, pacer_->startTimer(HitsplatStyle::kDuration, [this, id] { removeHitsplat(id); }));
}

void HitsplatController::removeOldestForUnit(const std::string& unitId) {
    const HitsplatEvent* oldest = nullptr;
    for (const auto& [id, event] : live_) {
        // Strictly earlier: on a tie the one added first stays the oldest.
        if (event.unitId == unitId && (!oldest || event.createdAt < oldest->createdAt)) oldest = &event;
    }
    // Passes a copy, because oldest points into live_ and removeHitsplat still uses the id after
    // erasing that entry.
    if (oldest) removeHitsplat(std::string(oldest->id));
}

void HitsplatController::removeHitsplat(const std::string& id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    // Taken before the erase, which destroys the event that holds it.
    const std::string unitId = it->second.unitId;
    live_.erase(it);
    if (auto count = counts_.find(unitId); count != counts_.end()) {
        if (count->second <= 1) counts_.erase(count);
        else count.value() -= 1;
    }
    timers_.erase(id);
    removalStream_.emit(id);
}

}  // namespace veyra
