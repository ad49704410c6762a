/*
 * Keeps one overlay per combination of unit, overlay type and source, stored in an
 * insertion-ordered map under the id that UnitOverlay::makeId builds from the three. The update
 * methods prepare the id and a maker and hand both to createOrUpdate, which either changes the
 * stored overlay or creates one. Removals take the overlay out of the map before they report it.
 * On both paths the map changes first and the changed signal comes last, so a slot already sees
 * the new state. syncWithGameState runs through the same methods and then drops whatever the board
 * did not confirm.
 */
#include "feedback/unit_overlay_controller.h"

#include <utility>

#include "base/text.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

UnitOverlayController::UnitOverlayController(const Clock& clock, QObject* parent)
    : QObject(parent), clock_(&clock) {}

// Adds up the lengths first so that the line is allocated once. For "syncWithGameState: ", "3" and
// " units" that is 24 for the prefix plus 19 + 1 + 6, so 50 characters. The parts are views, often
// into std::to_string temporaries, which live only until the calling expression ends; the result
// owns its text.
std::string UnitOverlayController::joinLine(std::initializer_list<std::string_view> parts) {
    std::size_t size = std::char_traits<char>::length(kLogPrefix);
    for (std::string_view part : parts) size += part.size();
    std::string line;
    line.reserve(size);
    line += kLogPrefix;
    for (std::string_view part : parts) line += part;
    return line;
}

// Returns copies, so the result stays valid when the map changes. An overlay updated to 0 is left
// out here but keeps its place in the map, and shows again once its value rises.
std::vector<UnitOverlay> UnitOverlayController::getOverlaysForUnit(const std::string& unitId) const {
    std::vector<UnitOverlay> out;
    for (const auto& [id, overlay] : overlays_) {
        if (overlay.unitId == unitId && overlay.currentValue > 0) out.push_back(overlay);
    }
    return out;
}

// The maker runs only when the id is absent, so an update of an existing overlay builds no new
// one.
template <class Make>
void UnitOverlayController::createOrUpdate(const std::string& id, std::int64_t value,
                                           const std::optional<Position>& sourcePosition, const char* createdLine,
                                           Make make) {
    if (auto it = overlays_.find(id); it != overlays_.end()) {
        // Read before updateValue, since the log line below needs the value from before the
        // change.
        const std::int64_t old = it->second.currentValue;
        // Maximum, colour and configuration stay those of the creation.
        it.value().updateValue(value, sourcePosition);
        logLazy(onLog, [&] { return joinLine({"  -> Updated: ", std::to_string(old), " -> ", std::to_string(value)}); });
        events_.emitWith([&] { return UnitOverlayEvent{UnitOverlayEventType::updated, it->second}; });
    } else {
        // The id is known to be absent here, so this appends at the end of the order. The event is
        // then built from the stored overlay.
        auto inserted = overlays_.insert_or_assign(id, make());
        log(createdLine);
        events_.emitWith([&] { return UnitOverlayEvent{UnitOverlayEventType::added, inserted.first->second}; });
    }
    // Sent even when the new value equals the old one. It stays last because directly connected
    // slots run inside this call and may change the map, after which the iterators above could no
    // longer be used.
    Q_EMIT changed();
}

void UnitOverlayController::updateShieldOverlay(std::int64_t maxValue, const std::string& shieldId,
                                                std::int64_t currentValue, const std::string& unitId) {
    // The overload that takes the id first does the work; it is chosen by its one extra argument.
    updateShieldOverlay(UnitOverlay::makeId(unitId, UnitOverlayType::shield, shieldId), maxValue, shieldId,
                        currentValue, unitId);
}

// A value of 0 or below is stored too when it comes in directly; only the board sync filters it
// out beforehand. If the shield exists already, maxValue reaches just the log: a stored 30/50
// called with 40 of 80 logs "40/80" but keeps 50 as its maximum.
void UnitOverlayController::updateShieldOverlay(const std::string& id, std::int64_t maxValue,
                                                const std::string& shieldId, std::int64_t currentValue,
                                                const std::string& unitId) {
    logLazy(onLog, [&] {
        return joinLine({"updateShieldOverlay: unit=", unitId, ", shield=", shieldId, ", value=",
                         std::to_string(currentValue), "/", std::to_string(maxValue)});
    });
    createOrUpdate(id, currentValue, std::nullopt, "  -> Created new shield overlay",
                   [&] { return UnitOverlay::shield(maxValue, shieldId, currentValue, unitId, *clock_); });
}

void UnitOverlayController::updateBuffOverlay(const std::string& buffId, std::string_view category,
                                              std::int64_t maxStacks, std::int64_t stacks,
                                              const std::string& unitId) {
    updateBuffOverlay(UnitOverlay::makeId(unitId, UnitOverlayType::buff, buffId), buffId, category, maxStacks, stacks,
                      unitId);
}

void UnitOverlayController::updateBuffOverlay(const std::string& id, const std::string& buffId,
                                              std::string_view category, std::int64_t maxStacks, std::int64_t stacks,
                                              const std::string& unitId) {
    logLazy(onLog, [&] {
        return joinLine({"updateBuffOverlay: unit=", unitId, ", buff=", buffId, ", stacks=", std::to_string(stacks)});
    });
    // The category matters only to the maker, so a later call with another category leaves the
    // existing badge's look alone.
    createOrUpdate(id, stacks, std::nullopt, "  -> Created new buff overlay",
                   [&] { return UnitOverlay::buff(buffId, category, maxStacks, stacks, unitId, *clock_); });
}

void UnitOverlayController::updateDebuffOverlay(std::string_view category, const std::string& debuffId,
                                                std::int64_t maxStacks, std::int64_t stacks,
                                                const std::string& unitId, bool hasDot) {
    // Debuffs are filed under the type status, so removeOverlay must be given status to find one.
    updateDebuffOverlay(UnitOverlay::makeId(unitId, UnitOverlayType::status, debuffId), category, debuffId, maxStacks,
                        stacks, unitId, hasDot);
}

void UnitOverlayController::updateDebuffOverlay(const std::string& id, std::string_view category,
                                                const std::string& debuffId, std::int64_t maxStacks,
                                                std::int64_t stacks, const std::string& unitId, bool hasDot) {
    logLazy(onLog, [&] {
        return joinLine({"updateDebuffOverlay: unit=", unitId, ", debuff=", debuffId, ", stacks=",
                         std::to_string(stacks), ", dot=", boolText(hasDot)});
    });
    // hasDot is fixed at creation like the category; a later call with a different flag logs it
    // without changing the overlay.
    createOrUpdate(id, stacks, std::nullopt, "  -> Created new debuff overlay", [&] {
        return UnitOverlay::debuff(category, debuffId, hasDot, maxStacks, stacks, unitId, *clock_);
    });
}

void UnitOverlayController::updateKillStackOverlay(const std::string& itemCardId, std::int64_t maxStacks,
                                                   std::int64_t stacks, const UnitOnBoard& unit,
                                                   const std::optional<Position>& sourcePosition) {
    const std::string id = UnitOverlay::makeId(unit.id, UnitOverlayType::killStack, itemCardId);
    logLazy(onLog, [&] {
        // The parentheses are needed: the inner sum yields a std::string to which the prefix can
        // be added, while two plain character pointers cannot be added. The unit's card must not
        // be null when this line is built.
        return kLogPrefix + ("updateKillStackOverlay: unit=" + unit.card->name + ", item=" + itemCardId +
                             ", stacks=" + std::to_string(stacks) + "/" + std::to_string(maxStacks));
    });
    createOrUpdate(id, stacks, sourcePosition, "  -> Created new overlay", [&] {
        // The look is chosen once, at creation, from the item's card id.
        const auto& config = itemCardId == kShadowBladeItemId ? KillStackOverlayConfig::shadowBlade()
                                                              : KillStackOverlayConfig::defaultPreset();
        return UnitOverlay::killStack(config, itemCardId, maxStacks, sourcePosition, stacks, unit.id, *clock_);
    });
}

void UnitOverlayController::removeOverlay(const std::string& unitId, const std::string& sourceId,
                                          UnitOverlayType type) {
    const std::string id = UnitOverlay::makeId(unitId, type, sourceId);
    logLazy(onLog, [&] { return kLogPrefix + ("removeOverlay: key=" + id); });
    auto it = overlays_.find(id);
    // An unknown id ends here, with neither an event nor a changed signal.
    if (it == overlays_.end()) return;
    // Moved out before the erase, which destroys the map entry, because the event still has to
    // carry the overlay.
    UnitOverlay removed = std::move(it.value());
    overlays_.erase(it);
    log("  -> Removed");
    events_.emitWith([&] { return UnitOverlayEvent{UnitOverlayEventType::removed, std::move(removed)}; });
    Q_EMIT changed();
}

void UnitOverlayController::removeKillStackOverlay(const std::string& unitId, const std::string& itemCardId) {
    removeOverlay(unitId, itemCardId, UnitOverlayType::killStack);
}

// Leaves the changed signal to the caller, so a batch sends it once. The answer depends on the
// list being non-empty, which fits callers that have just collected the ids from the map.
bool UnitOverlayController::removeIds(const std::vector<std::string>& ids, std::string_view linePrefix) {
    for (const auto& id : ids) {
        auto it = overlays_.find(id);
        if (it == overlays_.end()) continue;
        UnitOverlay removed = std::move(it.value());
        overlays_.erase(it);
        logLazy(onLog, [&] { return joinLine({linePrefix, id}); });
        events_.emitWith([&] { return UnitOverlayEvent{UnitOverlayEventType::removed, std::move(removed)}; });
    }
    return !ids.empty();
}

void UnitOverlayController::removeAllForUnit(const std::string& unitId) {
    logLazy(onLog, [&] { return kLogPrefix + ("removeAllForUnit: " + unitId); });
    // Ids are collected first, since erasing during the walk would disturb the iteration. Overlays
    // at 0 are included.
    std::vector<std::string> ids;
    for (const auto& [id, overlay] : overlays_) {
        if (overlay.unitId == unitId) ids.push_back(id);
    }
    if (removeIds(ids, "  -> Removed: ")) Q_EMIT changed();
}

// Works in two passes: the first updates each badge on the board and notes its id in seen, the
// second removes stored ids that were not noted. An empty list therefore clears the store.
void UnitOverlayController::syncWithGameState(const std::vector<std::shared_ptr<UnitOnBoard>>& units) {
    logLazy(onLog, [&] { return joinLine({"syncWithGameState: ", std::to_string(units.size()), " units"}); });
    OrderedSet<std::string> seen;
    for (const auto& unit : units) {
        // A null unit notes no ids, so overlays it might have had count as stale.
        if (!unit) continue;
        for (const auto& [slot, item] : unit->equippedItems) {
            // Skipping before the id is noted is what lets the second pass remove a badge whose
            // item is gone or whose stacks fell to 0.
            if (!item || !item->hasOnKillEffect() || item->killStacks <= 0) continue;
            // Two slots with the same card on one unit share an id, so the slot visited last sets
            // the value.
            seen.insert(UnitOverlay::makeId(unit->id, UnitOverlayType::killStack, item->card->id));
            updateKillStackOverlay(item->card->id, item->maxKillStacks(), item->killStacks, *unit);
        }
        // Each entry's id is made once, for the update and for the stale check.
        for (const auto& buff : unit->buffs) {
            // The reference points into seen and is used only until the next insert, which may
            // move the elements.
            const std::string& id = *seen.insert(UnitOverlay::makeId(unit->id, UnitOverlayType::buff, buff.id)).first;
            // A buff without a maximum uses its current stacks, so one created at 3 stacks gets 3
            // as its maximum.
            updateBuffOverlay(id, buff.id, valueName(buff.category), buff.maxStacks.value_or(buff.stacks),
                              buff.stacks, unit->id);
        }
        for (const auto& debuff : unit->debuffs) {
            const std::string& id =
                *seen.insert(UnitOverlay::makeId(unit->id, UnitOverlayType::status, debuff.id)).first;
            // A damage value that is present but below 1 counts as no damage over time.
            const bool hasDot = debuff.dotDamage.has_value() && *debuff.dotDamage >= 1;
            updateDebuffOverlay(id, valueName(debuff.category), debuff.id, debuff.maxStacks.value_or(debuff.stacks),
                                debuff.stacks, unit->id, hasDot);
        }
        for (const auto& shield : unit->shields) {
            // A used-up shield is not noted in seen, so its ring goes in the second pass.
            if (shield.currentValue <= 0) continue;
            const std::string& id =
                *seen.insert(UnitOverlay::makeId(unit->id, UnitOverlayType::shield, shield.id)).first;
            updateShieldOverlay(id, shield.maxValue, shield.id, shield.currentValue, unit->id);
        }
    }
    std::vector<std::string> stale;
    for (const auto& [id, overlay] : overlays_) {
        if (!seen.contains(id)) stale.push_back(id);
    }
    // One signal for all stale overlays together, on top of those the updates above have already
    // sent.
    if (removeIds(stale, "  -> Removed stale: ")) Q_EMIT changed();
}

}  // namespace veyra
