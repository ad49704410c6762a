#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "async/match_lifetime.h"
#include "base/random_source.h"
#include "controller/unified_game_controller.h"
#include "model/card/card_catalogue.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

class DatabaseHelper;
class PreferencesStore;
class ScreenLifetime;

// What a match host takes from outside: the database its card loader reads,
// the store of the loaded card version, and the services of its controllers
// (seed, pacer, ids, clock, personalities; the host reads its own lists of
// opponents from the same personalities). The process-wide instances by
// default; tests install their own for hosts that the route table builds.
//
// With a seed, the host's own random choices (opponent, side) come from a
// source seeded with it, and each controller's seed is drawn from that
// source, so one seed repeats the choices and the match.
struct MatchHostServices {
    // Null: the process-wide DatabaseHelper, looked up only when cards load,
    // so making a host touches no database.
    DatabaseHelper* database = nullptr;
    // Null: the application's preferences store.
    PreferencesStore* cardVersionStore = nullptr;
    ControllerServices controller{};

    DatabaseHelper& databaseHelper() const;
    AIPersonalityManager& personalities() const { return *controller.personalities; }
    const Pacer& pacer() const { return *controller.pacer; }

    // The installed override, else the process-wide services.
    static MatchHostServices current();

    // Hosts made while it lives take `services`; the one installed before
    // comes back when it ends. Nest them as scopes, never across each other.
    class ScopedOverride {
    public:
        explicit ScopedOverride(MatchHostServices services);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        // The one installed before, if any.
        std::unique_ptr<MatchHostServices> previous_;
    };
};

// The pages a host shows, chosen by the first rule that holds. Only a host
// that sets its match up on a page of its own (AI vs AI) shows `setup`.
enum class HostPage { loading, setup, error, gameOver, match };

// What the page choice reads: the host's own flags and the controller's.
struct HostPageInputs {
    bool loading = true;
    bool hasStartError = false;
    bool hasController = false;
    bool controllerLoading = true;
    bool hasControllerError = false;
    bool hasWinner = false;
    // A match whose phase says it is over shows its end even when nobody
    // named a winner (a phase set directly, a human's winning blow).
    bool phaseIsGameOver = false;
};
HostPageInputs hostPageInputs(bool loading, bool hasStartError, UnifiedGameController* controller);
HostPage chooseHostPage(const HostPageInputs& inputs);

// Whether the human side won a finished match: the named winner is the
// human side's player name; without a name, by winnerOf over the state.
bool humanWon(UnifiedGameController& controller);

// Resumes a coroutine once the event loop has run, so what was set up before
// it (a loading page) is painted before slow synchronous work.
struct YieldToEventLoop {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};

// What every host of a controller shares. It owns the controller, the card
// catalogue of the running start (held until initialize has returned, which
// reads it across its waits) and a lifetime of its own for its start
// sequences, and it shows the page's notice and leads the way back.
//
// It is the one place where a controller's changes reach the page: each
// change of a controller it made runs the page's refresh once, while the
// page is shown.
//
// Stopping a match (closing the page, "New Game", "Retry", "Restart") goes in
// one order: the start sequence's generation ends, so it stops at its next
// await; the controller is disposed, which stops its turn loop, AI, animator
// and waits; then the match body and the controller are deleted later, never
// inside the click or signal that asked for it.
class MatchHost {
public:
    static constexpr std::chrono::milliseconds kNoticeDuration{4000};
    static constexpr std::uint32_t kNoticeFill = palette::red;

    // `page` is the host's page: the notice shows at its foot, the way back
    // starts from it, and the host's screen lifetime is the page's. The pacer
    // of `services` counts the notice.
    explicit MatchHost(QWidget* page, MatchHostServices services = MatchHostServices::current());
    // `refreshPage` is the page's refresh: refresh() runs it, and so does
    // every change of a controller the host makes.
    MatchHost(QWidget* page, std::function<void()> refreshPage,
              MatchHostServices services = MatchHostServices::current());
    // Stops the match as above.
    ~MatchHost();
    MatchHost(const MatchHost&) = delete;
    MatchHost& operator=(const MatchHost&) = delete;

    const MatchHostServices& services() const { return services_; }
    RandomSource& random() { return random_; }
    // The running start sequence's token: it ends when the match is stopped.
    LifetimeToken token() const { return lifetime_.token(); }

    // Loads the card files into the database (only ids not yet stored,
    // unless the card version changed; with `clearExisting`, every stored
    // card is deleted and loaded again) and keeps the catalogue they give.
    // Throws what the loader throws.
    std::shared_ptr<const CardCatalogue> loadCatalogue(bool clearExisting = false);
    const std::shared_ptr<const CardCatalogue>& catalogue() const { return catalogue_; }

    // A new controller for `config`, owned by the host: its refusals show as
    // the notice, and each of its changes refreshes the page once while the
    // page is shown. Replaces nothing: stop the running match first.
    UnifiedGameController& makeController(GameModeConfig config);
    // The cards a start initialises its controller with, read once the
    // controller exists.
    using CardSource = std::function<std::shared_ptr<const CardCatalogue>()>;
    // Told of the controller a start has just made, before its cards load.
    using MadeController = std::function<void(UnifiedGameController&)>;
    // The start of a match: makeController, `made`, the cards from `cards`,
    // then initialize. Answers the controller, or null when this start was
    // stopped meanwhile (`token` ended or the host made or dropped another
    // controller); that controller is then disposed. Throws what `cards` and
    // initialize throw.
    QCoro::Task<UnifiedGameController*> startController(GameModeConfig config, CardSource cards, LifetimeToken token,
                                                        MadeController made = nullptr);
    // The controller while it exists and is not disposed.
    UnifiedGameController* controller() const;
    // The controller whatever its state (tests arrange states through it).
    UnifiedGameController* ownedController() const { return controller_.get(); }

    // Ends the generation, disposes the controller, and deletes `matchBody`
    // (may be null) and then the controller on a later event-loop turn.
    void stop(QWidget* matchBody);

    // The red notice at the foot of the page for 4 s unless told; a new one
    // replaces it.
    void showNotice(const QString& text, std::chrono::milliseconds duration = kNoticeDuration);
    // A side panel's command: runs `member` on the controller while one runs.
    std::function<void()> onController(void (UnifiedGameController::*member)());
    // A failed start sequence: the failure's text, printed and forwarded at
    // error after `prefix`. None when the host has already stopped that
    // start, which then leaves the page alone and logs nothing.
    std::optional<QString> reportStartFailure(std::exception_ptr failure, const std::string& prefix,
                                              const LifetimeToken& token);
    // Runs `command` on a later event-loop turn, if the page still exists.
    void queue(std::function<void()> command);
    // Pops the page, or replaces it with the main menu when it is the only one.
    void goBack();

    // Runs the page's refresh and counts it.
    void refresh();
    // How many times the page has been refreshed through the host.
    int refreshCount() const { return refreshes_; }

    // "Still shown": the page's screen lifetime has not ended.
    bool isShown() const;
    ScreenLifetime& screenLifetime() const { return *screenLifetime_; }

private:
    QPointer<QWidget> page_;
    std::function<void()> refreshPage_;
    int refreshes_ = 0;
    MatchHostServices services_;
    RandomSource random_;
    MatchLifetime lifetime_;
    std::unique_ptr<UnifiedGameController> controller_;
    std::shared_ptr<const CardCatalogue> catalogue_;
    ScreenLifetime* screenLifetime_;
    // The source's first draw, kept for the first controller; later ones
    // draw when they are made.
    std::optional<std::uint64_t> nextControllerSeed_;
};

// Whether a host's match is still starting or why it could not start, kept
// between a host's start coroutine and its pages.
struct HostStartState {
    bool loading = true;
    std::optional<QString> error;

    void begin() {
        loading = true;
        error.reset();
    }
    void started() { loading = false; }
    // A start that threw: keeps the failure's text (MatchHost reports it) and
    // returns true, or returns false when the host had already stopped that
    // start, which then leaves the state alone.
    bool fail(MatchHost& host, std::exception_ptr failure, const std::string& prefix, const LifetimeToken& token);
    HostPage page(UnifiedGameController* controller) const {
        return chooseHostPage(hostPageInputs(loading, error.has_value(), controller));
    }
};

}  // namespace veyra
