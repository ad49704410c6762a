#pragma once

#include <QCoroTask>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "async/pacer.h"
#include "base/log_sink.h"
#include "model/board/board_enums.h"
#include "model/board/position.h"
#include "model/card/card_model.h"
#include "model/match/card_activation.h"
#include "model/match/game_state.h"
#include "model/unit/unit_on_board.h"

namespace veyra {

// The per-match queue of card plays: one current play on display, the
// others waiting first in, first out behind it.
class CardActivationManager {
public:
    static constexpr std::chrono::milliseconds kDisplayTimeout{5000};
    static constexpr const char* kDisplayTimedOut = "[CardActivationManager] waitForDisplayComplete timed out after 5s";

    explicit CardActivationManager(const Pacer& pacer = Pacer::global()) : pacer_(pacer) {}
    CardActivationManager(const CardActivationManager&) = delete;
    CardActivationManager& operator=(const CardActivationManager&) = delete;

    CardActivationPtr currentActivation;
    std::deque<CardActivationPtr> pendingActivations;
    // The display signal of the current play: made new for every play that
    // becomes current, completed when its display ends (completeDisplay), when
    // the play is resolved or by reset, so no waiter outlives the display.
    std::shared_ptr<OneShot<>> displayCompleter;
    // Runs once the play has become current.
    std::function<void(const CardActivation&)> onActivationStarted;
    // Runs while the resolved play is still current.
    std::function<void(const CardActivation&)> onActivationResolved;
    // Receives the timeout line; empty: the line is printed to the console.
    LogSink onLog;

    CardActivationPtr startActivation(Player player, CardPtr card, std::optional<Position> targetPosition,
                                      UnitPtr targetUnit, std::optional<std::vector<UnitPtr>> tributeUnits,
                                      CardActivationType type, bool fromSocket = false);
    void resolveCurrentActivation();
    // Back to idle without calling either callback; every display waiter wakes.
    void reset();
    // The host has shown the current play: its display waiters wake. Nothing
    // happens when the signal was already completed or there is none.
    void completeDisplay();
    // The AI's pause between announcing a play and resolving it: waits for the
    // display signal. The 5 s limit (paced) guards against a host that never
    // ends the display; it logs a line and never fails.
    QCoro::Task<> waitForDisplayComplete(LifetimeToken lifetime = {});
    // Judged from the viewer's side (player 1 unless told otherwise). No
    // viewer (a spectator's view without fog) sees every target.
    std::optional<CardActivationDisplayInfo> getDisplayInfo(const GameState& state,
                                                            std::optional<Player> viewer = Player::player1) const;

    bool isIdle() const { return !currentActivation; }

private:
    const Pacer& pacer_;
};

}  // namespace veyra
