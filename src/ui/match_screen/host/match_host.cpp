/*
 * Runs the life of a match controller for a page: picks its services and seed, creates and
 * initialises it, passes its signals to the page and tears it down. A start goes through
 * startController, which calls makeController, fetches the cards and awaits initialize; stop may
 * come during that wait, so the lifetime token and the owned pointer are checked afterwards. The
 * page to show is worked out afresh from the loading flag, the start error and the controller's
 * state. Call stop before making another controller.
 */
#include "ui/match_screen/host/match_host.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

#include "base/log.h"
#include "base/stack_trace.h"
#include "model/match/game_state.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/layers/transient_notice.h"
#include "ui/screen_lifetime.h"

namespace veyra {

namespace {

// Holds the override in a function-local static, created on first use and shared by current() and
// ScopedOverride.
std::optional<MatchHostServices>& installedOverride() {
    static std::optional<MatchHostServices> installed;
    return installed;
}

}  // namespace

// ---- services ----

DatabaseHelper& MatchHostServices::databaseHelper() const { return database ? *database : DatabaseHelper::instance(); }

// Returns a copy, so a host keeps the services it was made with after the override ends; the
// objects they point to must still outlive the host.
MatchHostServices MatchHostServices::current() {
    if (installedOverride()) return *installedOverride();
    return MatchHostServices{};
}

MatchHostServices::ScopedOverride::ScopedOverride(MatchHostServices services) {
    // The earlier override is copied before the next line overwrites it; a null previous_ means
    // there was none, and the destructor then clears the slot.
    if (installedOverride()) previous_ = std::make_unique<MatchHostServices>(*installedOverride());
    installedOverride() = std::move(services);
}

MatchHostServices::ScopedOverride::~ScopedOverride() {
    if (previous_) {
        installedOverride() = *previous_;
    } else {
        installedOverride().reset();
    }
}

// ---- page choice ----

HostPageInputs hostPageInputs(bool loading, bool hasStartError, UnifiedGameController* controller) {
    HostPageInputs inputs;
    inputs.loading = loading;
    inputs.hasStartError = hasStartError;
    inputs.hasController = controller != nullptr;
    if (!controller) return inputs;
    inputs.controllerLoading = controller->isLoading();
    inputs.hasControllerError = controller->errorMessage().has_value();
    inputs.hasWinner = controller->course().winnerName.has_value();
    // The game is not read while the controller is loading, so phaseIsGameOver stays false until
    // then.
    const GameState* game = controller->isLoading() ? nullptr : controller->view().game();
    inputs.phaseIsGameOver = game && game->phase == GamePhase::gameOver;
    return inputs;
}

// The order matters: a controller error hides a finished match, and a host that has finished
// loading but has no controller still shows the loading page.
HostPage chooseHostPage(const HostPageInputs& inputs) {
    if (inputs.loading) return HostPage::loading;
    if (inputs.hasStartError) return HostPage::error;
    if (!inputs.hasController || inputs.controllerLoading) return HostPage::loading;
    if (inputs.hasControllerError) return HostPage::error;
    if (inputs.hasWinner || inputs.phaseIsGameOver) return HostPage::gameOver;
    return HostPage::match;
}

bool humanWon(UnifiedGameController& controller) {
    const Player human = controller.selection().humanPlayer;
    // Once a winner is named, the name alone decides; winnerOf is not consulted even if the names
    // differ.
    if (controller.course().winnerName) return *controller.course().winnerName == controller.view().playerName(human);
    const GameState* game = controller.view().game();
    return game && winnerOf(*game) == human;
}

void YieldToEventLoop::await_suspend(std::coroutine_handle<> handle) const {
    // Queued, so the coroutine resumes from the event loop and never inside await_suspend.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

// ---- the host ----

MatchHost::MatchHost(QWidget* page, MatchHostServices services) : MatchHost(page, nullptr, std::move(services)) {}

MatchHost::MatchHost(QWidget* page, std::function<void()> refreshPage, MatchHostServices services)
    : page_(page),
      refreshPage_(std::move(refreshPage)),
      services_(std::move(services)),
      screenLifetime_(new ScreenLifetime(page)) {
    // The first controller's seed is drawn here, before random() can be used for the host's own
    // choices, so it depends on the configured seed alone and not on how many choices come first.
    if (services_.controller.seed) {
        random_ = RandomSource(*services_.controller.seed);
        nextControllerSeed_ = random_.nextU64();
    }
}

MatchHost::~MatchHost() { stop(nullptr); }

// The page is tested first, so the screen lifetime is not touched once the page is gone.
bool MatchHost::isShown() const { return page_ && screenLifetime_->isShown(); }

std::shared_ptr<const CardCatalogue> MatchHost::loadCatalogue(bool clearExisting) {
    CardLoaderService loader(services_.databaseHelper(), services_.cardVersionStore);
    loader.loadAllCards(clearExisting);
    catalogue_ = std::make_shared<const CardCatalogue>(loader.catalogue());
    return catalogue_;
}

UnifiedGameController& MatchHost::makeController(GameModeConfig config) {
    ControllerServices controllerServices = services_.controller;
    // The first controller takes the stored draw and empties it. Later ones draw from random_ at
    // this point, so their seeds also depend on the choices made in between. Without a configured
    // seed, the services' seed passes through unset.
    if (nextControllerSeed_) {
        controllerServices.seed = *nextControllerSeed_;
        nextControllerSeed_.reset();
    } else if (services_.controller.seed) {
        controllerServices.seed = random_.nextU64();
    }
    // Assigning here would destroy a controller still held at once, without the deferred deletion
    // that stop gives it.
    controller_ = std::make_unique<UnifiedGameController>(std::move(config), controllerServices);
    UnifiedGameController& made = *controller_;
    // The one wire from the controller's changes to the page, and the one
    // from its refusals to the page's notice.
    QObject::connect(&made, &UnifiedGameController::changed, page_.data(), [this] {
        if (isShown()) refresh();
    });
    QObject::connect(&made, &UnifiedGameController::error, page_.data(),
                     [this](const std::string& text) { showNotice(QString::fromStdString(text)); });
    return made;
}

QCoro::Task<UnifiedGameController*> MatchHost::startController(GameModeConfig config, CardSource cards,
                                                               LifetimeToken token, MadeController onMade) {
    UnifiedGameController& made = makeController(std::move(config));
    QPointer<UnifiedGameController> controller(&made);
    // If fetching the cards or initialising throws after this, the controller stays owned by the
    // host until stop.
    if (onMade) onMade(made);
    // Held across initialize's waits, which read it.
    const std::shared_ptr<const CardCatalogue> catalogue = cards();
    co_await made.initialize(*catalogue);
    // After a stop both pointers can be null and compare equal, so the token is needed as well.
    // The QPointer guards against a controller deleted during the wait; one that still exists is
    // disposed here, possibly for the second time after stop.
    if (!token.isAlive() || controller_.get() != controller.data()) {
        if (controller) controller->dispose();
        co_return nullptr;
    }
    co_return controller.data();
}

void MatchHost::refresh() {
    ++refreshes_;
    if (refreshPage_) refreshPage_();
}

UnifiedGameController* MatchHost::controller() const {
    return controller_ && !controller_->isDisposed() ? controller_.get() : nullptr;
}

void MatchHost::stop(QWidget* matchBody) {
    // Ended first, so a start resumed later finds its token dead.
    lifetime_.reset();
    if (controller_) {
        controller_->dispose();
        // Comes after dispose, so signals sent by dispose itself can still reach the page. If the
        // page is gone the pointer is null, which Qt takes to mean every receiver.
        controller_->disconnect(page_.data());
    }
    // Hidden at once because deleteLater leaves the body alive until the event loop gets to it.
    if (matchBody) {
        matchBody->hide();
        matchBody->deleteLater();
    }
    // Deleted after the body: the body may still refer to it until then.
    if (controller_) controller_.release()->deleteLater();
}

void MatchHost::showNotice(const QString& text, std::chrono::milliseconds duration) {
    if (!isShown()) return;
    TransientNotice::of(page_, services_.pacer()).showMessage(text, kNoticeFill, palette::white, duration);
}

std::function<void()> MatchHost::onController(void (UnifiedGameController::*member)()) {
    // The controller is looked up on each call, so the same callback works after a restart and
    // does nothing while there is none. It captures the host and must not outlive it.
    return [this, member] {
        if (UnifiedGameController* c = controller()) (c->*member)();
    };
}

std::optional<QString> MatchHost::reportStartFailure(std::exception_ptr failure, const std::string& prefix,
                                                     const LifetimeToken& token) {
    const std::string error = describeError(failure);
    if (!token.isAlive()) return std::nullopt;
    Log::print(prefix + error);
    Log::forward(LogLevel::error, prefix + error);
    return QString::fromStdString(error);
}

bool HostStartState::fail(MatchHost& host, std::exception_ptr failure, const std::string& prefix,
                          const LifetimeToken& token) {
    std::optional<QString> text = host.reportStartFailure(std::move(failure), prefix, token);
    // A stopped start must not write here: a newer start may already have called begin() on this
    // same state.
    if (!text) return false;
    loading = false;
    error = std::move(text);
    return true;
}

void MatchHost::queue(std::function<void()> command) {
    if (!page_) return;
    // Only the page's existence is checked when the command runs, not whether it is still shown.
    QMetaObject::invokeMethod(
        page_.data(),
        [guard = page_, command = std::move(command)] {
            if (guard) command();
        },
        Qt::QueuedConnection);
}

void MatchHost::goBack() {
    // Qualified to reach the free function; the plain name would find this method.
    if (page_) veyra::goBack(page_);
}

}  // namespace veyra
