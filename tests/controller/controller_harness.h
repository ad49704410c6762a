/*
 * Runs a real controller under test control, with a manual pacer, a fake clock, seeded randomness
 * and a small card pool. Handlers that are coroutines are started and kept in the harness, settle
 * lets them run up to their next wait, and advance moves the simulated time that releases those
 * waits. Signals are recorded as a notification count and a list of error texts.
 */
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_personality_manager.h"
#include "async/pacer.h"
#include "base/clock.h"
#include "base/id_generator.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "controller_fixture.h"
#include "model/card/card_catalogue.h"
#include "services/directory_asset_bundle.h"

namespace veyra::controllertest {

using namespace std::chrono_literals;

// The shipped personalities, read once per test run.
inline AIPersonalityManager& shippedPersonalities() {
    // Allocated once and never deleted, so the bundle outlives the static manager built on it.
    static DirectoryAssetBundle* bundle = [] {
        auto* b = new DirectoryAssetBundle();
        b->mount("assets/", std::string(VEYRA_SOURCE_DIR) + "/assets");
        return b;
    }();
    static AIPersonalityManager manager(*bundle);
    return manager;
}

// The flag is what makes this card a hero or a castle; its type remains "unit" like any other.
inline CardPtr leader(const std::string& id, bool hero) {
    auto card = makeCard(id, "unit", 30);
    (hero ? card->stats->isHeroUnit : card->stats->isCastle) = true;
    return card;
}

// A small pool: two heroes, one castle, a few units and spells, one token.
inline CardCatalogue smallCatalogue(int heroes = 2, bool castle = true) {
    CardCatalogue catalogue;
    for (int i = 0; i < heroes; ++i) catalogue.add(leader("hero" + std::to_string(i), true));
    if (castle) catalogue.add(leader("keep", false));
    for (int i = 0; i < 6; ++i) catalogue.add(makeCard("unit" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) catalogue.add(makeCard("spell" + std::to_string(i), "spell"));
    // Marked by rarity alone, otherwise it is an ordinary unit card.
    auto token = makeCard("wisp");
    token->rarity = "token";
    catalogue.add(token);
    return catalogue;
}

// One controller on a manual pacer with fixed ids, its console captured.
struct ControllerHarness {
    LogCapture capture;
    Pacer pacer{Pacer::Mode::manual};
    FakeClock clock;
    IdGenerator ids{clock};
    CardCatalogue catalogue;
    std::unique_ptr<UnifiedGameController> controller;
    int notifications = 0;
    std::vector<std::string> errors;

    // The controller goes first, while the pacer, clock and id generator it was given still exist.
    // Settling afterwards runs whatever its destruction left in the event queue.
    ~ControllerHarness() {
        controller.reset();
        settle();
    }

    // The services hold pointers to this object's members and the signal handlers capture this, so
    // a harness must stay where it was built.
    explicit ControllerHarness(GameModeConfig config, std::uint64_t seed = 7, CardCatalogue pool = smallCatalogue())
        : catalogue(std::move(pool)) {
        ControllerServices services;
        services.seed = seed;
        services.pacer = &pacer;
        services.ids = &ids;
        services.clock = &clock;
        services.personalities = &shippedPersonalities();
        controller = std::make_unique<UnifiedGameController>(std::move(config), services);
        QObject::connect(controller.get(), &UnifiedGameController::changed, [this] { ++notifications; });
        QObject::connect(controller.get(), &UnifiedGameController::error,
                         [this](const std::string& text) { errors.push_back(text); });
    }

    UnifiedGameController& c() { return *controller; }
    GameState& game() { return *controller->gameManagerForTesting().gameState(); }

    // Keeps the handle of each started coroutine; finished ones are not removed.
    std::vector<QCoro::Task<>> tasks;

    // Does not await the task; it relies on settling to carry the controller through its start.
    void initialize() {
        tasks.push_back(controller->initialize(catalogue));
        settle();
    }
    // Starts a hook's coroutine and keeps it until the harness ends.
    void start(QCoro::Task<> task) { tasks.push_back(std::move(task)); }
    // Runs a fixed 30 rounds, since a resumed coroutine can queue more events. No simulated time
    // passes.
    void settle() {
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    }
    // Settles first so that coroutines reach their waits before time moves, and again so that the
    // ones released run on before the caller checks anything.
    void advance(std::chrono::milliseconds span) {
        settle();
        pacer.advance(span);
        settle();
    }
};

// Coroutine helpers take everything as parameters: a capturing lambda
// coroutine would read its captures from a temporary that is gone once the
// coroutine first suspends.
inline QCoro::Task<> moveAndRecord(UnifiedGameController* controller, UnitPtr unit, Position target,
                                   std::optional<std::optional<std::string>>* result = nullptr) {
    // The outer optional of result stays empty until the move has finished, which tells "not done
    // yet" from "done, returned nothing".
    auto moved = co_await controller->moveUnitAnimated(std::move(unit), target);
    if (result) *result = moved;
}

// The flag is set after the task has completed, so done must stay valid until then.
inline QCoro::Task<> runAndFlag(QCoro::Task<> task, bool* done) {
    co_await task;
    *done = true;
}

inline GameModeConfig humanOnPlayer1() { return GameModeConfig::debugGameplay(nullptr, true); }

}  // namespace veyra::controllertest
