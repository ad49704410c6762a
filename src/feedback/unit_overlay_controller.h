#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "async/event_stream.h"
#include "base/clock.h"
#include "base/log_sink.h"
#include "base/ordered.h"
#include "feedback/unit_overlay.h"
#include "model/board/position.h"

namespace veyra {

class UnitOnBoard;

// The status markers over the units of one match: kill stacks of items, one
// badge per buff and per debuff, one ring per shield. Game code reports single
// changes; syncWithGameState rebuilds the store from the board. Each change is
// logged, put on events() (delivered later, from the event loop) and notified
// at once through changed(). Nothing here fails or throws.
class UnitOverlayController : public QObject {
    Q_OBJECT
public:
    using Overlays = OrderedMap<std::string, UnitOverlay>;
    static constexpr const char* kLogPrefix = "[UnitOverlayController] ";

    // The clock stamps every overlay's lastUpdated and must outlive the controller.
    explicit UnitOverlayController(const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Receives "[UnitOverlayController] ..." lines; empty: silent.
    LogSink onLog;

    std::int64_t overlayCount() const { return static_cast<std::int64_t>(overlays_.size()); }
    // Every overlay in insertion order, those at 0 or below included (live).
    const Overlays& allOverlays() const { return overlays_; }
    // The unit's overlays whose value is above 0, in insertion order.
    std::vector<UnitOverlay> getOverlaysForUnit(const std::string& unitId) const;
    EventStream<UnitOverlayEvent>& events() { return events_; }

    void updateShieldOverlay(std::int64_t maxValue, const std::string& shieldId, std::int64_t currentValue,
                             const std::string& unitId);
    void updateBuffOverlay(const std::string& buffId, std::string_view category, std::int64_t maxStacks,
                           std::int64_t stacks, const std::string& unitId);
    void updateDebuffOverlay(std::string_view category, const std::string& debuffId, std::int64_t maxStacks,
                             std::int64_t stacks, const std::string& unitId, bool hasDot = false);
    // The item card "item_shadow_blade" gets its own look; every other item the default.
    void updateKillStackOverlay(const std::string& itemCardId, std::int64_t maxStacks, std::int64_t stacks,
                                const UnitOnBoard& unit, const std::optional<Position>& sourcePosition = std::nullopt);

    void removeOverlay(const std::string& unitId, const std::string& sourceId, UnitOverlayType type);
    void removeKillStackOverlay(const std::string& unitId, const std::string& itemCardId);
    // Every overlay whose unit is `unitId` (by the overlay's unit, not an id
    // prefix: one unit id may begin another's).
    void removeAllForUnit(const std::string& unitId);
    // Adds and refreshes the overlays of every unit given and drops the rest.
    void syncWithGameState(const std::vector<std::shared_ptr<UnitOnBoard>>& units);

Q_SIGNALS:
    void changed();

private:
    void log(std::string_view message) const { logWithPrefix(onLog, kLogPrefix, message); }
    template <class Make>
    void createOrUpdate(const std::string& id, std::int64_t value, const std::optional<Position>& sourcePosition,
                        const char* createdLine, Make make);
    // Removes and reports each id still held; answers whether any went.
    bool removeIds(const std::vector<std::string>& ids, std::string_view linePrefix);
    // The updates with the overlay's id already made (the board sync makes
    // each id once).
    void updateShieldOverlay(const std::string& id, std::int64_t maxValue, const std::string& shieldId,
                             std::int64_t currentValue, const std::string& unitId);
    void updateBuffOverlay(const std::string& id, const std::string& buffId, std::string_view category,
                           std::int64_t maxStacks, std::int64_t stacks, const std::string& unitId);
    void updateDebuffOverlay(const std::string& id, std::string_view category, const std::string& debuffId,
                             std::int64_t maxStacks, std::int64_t stacks, const std::string& unitId, bool hasDot);
    // The prefix and the parts in one string, sized once: a board sync logs
    // two lines for every badge on the board.
    static std::string joinLine(std::initializer_list<std::string_view> parts);

    const Clock* clock_;
    Overlays overlays_;
    EventStream<UnitOverlayEvent> events_;
};

}  // namespace veyra
