// One monkey run: a real host on a window of its own, on virtual time, and a
// seeded stream of clicks on what a person could click.
//
// A step lets virtual time run for 16 ms to about 1.5 s (in 16 ms frames,
// the event loop run after each), then clicks one thing:
//   - a control: a visible, enabled button, or a widget that shows the
//     pointing hand (hand cards, the dialogue box, popup buttons, ...), at its
//     centre or at a random point inside it;
//   - a board cell, usually one the board highlights, at its centre.
// A click goes where Qt would send a real one: to the deepest widget at that
// point of the window, so a control covered by another is never clicked.
// The controls that move the match on (END TURN, WAIT, a pass or continue,
// the story's dialogue, the close of an overlay, and the unit whose battle
// turn waits on the person) are drawn more often than the rest, and the ways
// to start the match again ("New Game", "Restart") are left alone while a
// match runs: a careless person still finishes matches, and a long run should
// reach their ends. In the story the ways back from an episode's page lead to
// the episode list the host holds, so a long run goes on into other
// episodes; its back arrow is taken only now and then.
//
// When a unit's battle turn newly waits on the person, the next step taps
// that unit's cell (once it can be reached): the tap must leave the unit's
// popup open, whatever was selected before, or the person has nothing to
// press.
//
// Watched at every frame and at every quiet point of the match:
//   - the headless invariants (units, leaders, HP, Flow, the dealt cards);
//   - a wait on the human (mulligan, set-up, main phase, a unit's battle turn,
//     a standby wait, priority in a response window) with nothing on screen
//     that could end it, for a virtual minute: stuck;
//   - a match that waits on no human and does not change for a virtual
//     minute: stuck;
//   - a tap on the unit whose battle turn waits on the person that leaves
//     no popup of that unit open: broken.
#include "monkey/monkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <unistd.h>

#include "ai/ai_personality_manager.h"
#include "base/log.h"
#include "chain/chain_system.h"
#include "controller/unified_game_controller.h"
#include "controller/unit_movement_animator.h"
#include "feedback/vfx_database.h"
#include "headless_match/match_invariants.h"
#include "match/card_activation_manager.h"
#include "match/game_manager.h"
#include "match/turn_manager.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "model/unit/unit_on_board.h"
#include "scenarios/scenario_library.h"
#include "services/animation_config.h"
#include "services/card_loader_service.h"
#include "services/database_helper.h"
#include "services/directory_asset_bundle.h"
#include "services/localization.h"
#include "services/preferences_store.h"
#include "services/ui_settings.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "story/story_state.h"
#include "ui/kit/layers/go_back.h"
#include "ui/match_screen/board/board_cells.h"
#include "ui/match_screen/board/game_board_widget.h"
#include "ui/screens/hosts/debug_gameplay_screen.h"
#include "ui/screens/mode_dialog/game_mode_dialog.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/match_screen/popups/selection_action_popup.h"
#include "ui/navigator.h"
#include "ui/screens/hosts/scenario_gameplay_screen.h"
#include "ui/screen_services.h"
#include "ui/screens/story/story_gameplay_screen.h"
#include "ui/screens/story/story_mode_screen.h"
#include "ui/screens/story/story_services.h"

namespace veyra::monkey {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

namespace {

constexpr Ms kFrame{16};
constexpr Ms kStuckAfter{60000};
// What a tap on a cell is given to take effect: the board reports the
// selected cell in a queued call, and the popup follows the next rebuild.
constexpr Ms kTapSettles{kFrame * 6};
// How often a step picks among the controls that move the match on (when
// any is on screen), and how often a click on the board goes to a cell the
// board highlights.
constexpr int kMoveOnPercent = 25;
constexpr int kLitCellPercent = 80;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kBoardSize = 15;
constexpr std::size_t kReportConsoleLines = 25;
const char* const kStoryEpisodes[] = {"ep_00_test", "ep_01_awakening"};
// How often a step may take an episode page's back arrow while something
// else is on offer: it stands beside every line of the dialogue, and taken
// as often as the dialogue it would end nearly every episode before its
// battle.
constexpr int kBackArrowPercent = 5;
const char* const kStoryEndContinue = "completionContinueButton";

// ---- crash context: kept in a fixed buffer the signal handler can write ----
char crashContext[160] = "CRASH before the first run\n";

void setCrashContext(std::uint64_t seed, HostKind host, int step) {
    std::snprintf(crashContext, sizeof crashContext, "CRASH seed %llu host %s step %d\n",
                  static_cast<unsigned long long>(seed), hostName(host), step);
}

extern "C" void onFatalSignal(int signal) {
    const ssize_t written = ::write(STDERR_FILENO, crashContext, std::strlen(crashContext));
    (void)written;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A small seeded source whose draws do not depend on the standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed * 0x9E3779B97F4A7C15ULL + 0x1234567ULL) {}
    // 0 .. n-1 (n > 0).
    std::uint64_t below(std::uint64_t n) { return engine_() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

private:
    std::mt19937_64 engine_;
};

std::uint64_t fnv(const std::vector<std::string>& lines) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const auto& line : lines) {
        for (const char c : line) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        hash = (hash ^ 0U) * 1099511628211ULL;
    }
    return hash;
}

bool textIsOneOf(const std::string& text, std::initializer_list<const char*> starts);

std::string widgetText(const QWidget* widget) {
    const QVariant text = widget->property("text");
    return text.isValid() ? text.toString().simplified().toStdString() : std::string();
}

std::string describeWidget(const QWidget* widget) {
    std::string out = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) out += "#" + widget->objectName().toStdString();
    if (const std::string text = widgetText(widget); !text.empty()) out += " \"" + text + "\"";
    return out;
}

// The ways out of the host (back to the menu or the scenario list, leaving
// the story): the host would close, and with it what the run is watching.
// Also the story's aids that decide its battle by decree.
bool leavesTheHost(QWidget* widget) {
    if (widget->objectName() == kBackButtonName || widget->objectName() == "exitStoryButton") return true;
    // The end of a story episode goes back to the story list.
    if (widget->objectName() == kStoryEndContinue) return true;
    // The story's debug aids that decide the battle at once: the run is
    // there for the battle itself.
    if (widget->objectName() == "debugWinButton" || widget->objectName() == "debugLoseButton") return true;
    const std::string text = QString::fromStdString(widgetText(widget)).toLower().toStdString();
    return text == "back" || text.rfind("back to", 0) == 0;
}

// The ways from an episode's page back to the episode list under it: its
// back arrow (the error view's Back too) and the Continue at the episode's
// end. The story host holds the list, so they stay inside it. "Exit Story"
// in the battle's panel stays left alone: it would give up the battle the
// run is there for.
bool backToTheEpisodeList(QWidget* widget) {
    return widget->objectName() == kBackButtonName || widget->objectName() == kStoryEndContinue;
}

// `onEpisodePage`: an episode's page is on show above the story host's list.
bool isControl(QWidget* widget, bool onEpisodePage) {
    if (qobject_cast<GameBoardWidget*>(widget) || qobject_cast<QComboBox*>(widget)) return false;
    if (leavesTheHost(widget) && !(onEpisodePage && backToTheEpisodeList(widget))) return false;
    if (qobject_cast<QAbstractButton*>(widget)) return true;
    return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
}

// The deepest widget a real click at `point` of `widget` would reach.
QWidget* receiverAt(QWidget* widget, QPoint point) {
    QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, point);
    QWidget* deepest = top->childAt(inTop);
    return deepest ? deepest : top;
}

bool reachable(QWidget* widget, QPoint point) {
    if (!widget->rect().contains(point)) return false;
    QWidget* receiver = receiverAt(widget, point);
    return receiver == widget || widget->isAncestorOf(receiver);
}

void settle() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void clickAt(QWidget* widget, QPoint point) {
    QWidget* receiver = receiverAt(widget, point);
    const QPoint local = receiver->mapFrom(widget->window(), widget->mapTo(widget->window(), point));
    QTest::mouseClick(receiver, Qt::LeftButton, Qt::NoModifier, local);
}

// The waits of the match loop that only the human can end.
// freePlay: a main phase of the person's with no loop running. A scenario
// that starts in its main phase stands so only until its loop picks up (a
// tenth of a second); for longer nothing could ever end that phase.
enum class PersonWait { none, mulligan, setup, mainPhase, battleTurn, standby, priority, freePlay };

const char* waitName(PersonWait wait) {
    switch (wait) {
        case PersonWait::none: return "none";
        case PersonWait::mulligan: return "the mulligan";
        case PersonWait::setup: return "the set-up placement";
        case PersonWait::mainPhase: return "the human's main phase";
        case PersonWait::battleTurn: return "the human unit's battle turn";
        case PersonWait::standby: return "a standby wait";
        case PersonWait::priority: return "the human's priority in a response window";
        case PersonWait::freePlay: return "the human's main phase outside the turn loop";
    }
    return "?";
}

bool textIsOneOf(const std::string& text, std::initializer_list<const char*> starts) {
    const std::string lower = QString::fromStdString(text).toLower().toStdString();
    for (const char* start : starts) {
        if (lower.rfind(start, 0) == 0) return true;
    }
    return false;
}

// Whether the widget names a way to pass or go on (its text or its name).
bool isPassControl(QWidget* widget) {
    const std::string name = widget->objectName().toLower().toStdString();
    if (name.find("pass") != std::string::npos || name.find("continue") != std::string::npos) return true;
    return textIsOneOf(widgetText(widget), {"pass", "continue", "skip", "done"});
}

bool isEndTurnControl(QWidget* widget) {
    return widget->objectName() == "endTurnButton" || textIsOneOf(widgetText(widget), {"end turn"});
}

// The ways to throw the running match away and deal a new one.
bool restartsTheMatch(QWidget* widget) {
    return widget->objectName() == "newGameButton" || widget->objectName() == "restartButton";
}

// The controls that move the match on: the ends of a phase, a turn or a
// wait, the story's dialogue (a story battle's beat covers part of the
// board until it is read on), and the closes of what covers the board (the
// layout editor, the scrap pile, a card's details, the socket slots).
bool movesTheMatchOn(QWidget* widget) {
    if (isEndTurnControl(widget) || isPassControl(widget)) return true;
    if (textIsOneOf(widgetText(widget), {"wait", "keep hand"})) return true;
    const QString name = widget->objectName();
    return name == "dialogueBox" || name.endsWith("Close") || name == "socketSlotCancel";
}

}  // namespace

const char* hostName(HostKind host) {
    switch (host) {
        case HostKind::debug: return "debug";
        case HostKind::scenario: return "scenario";
        case HostKind::story: return "story";
    }
    return "?";
}

const char* outcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::clean: return "clean";
        case RunOutcome::stuck: return "stuck";
        case RunOutcome::broken: return "broken";
    }
    return "?";
}

void installCrashReport() {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onFatalSignal);
    std::set_terminate([] {
        const ssize_t written = ::write(STDERR_FILENO, crashContext, std::strlen(crashContext));
        (void)written;
        std::abort();
    });
}

World::World() {
    bundle = std::make_shared<DirectoryAssetBundle>();
    bundle->mount("assets/", VEYRA_SOURCE_DIR "/assets");
    bundle->mount("lib/data/migrations/", VEYRA_SOURCE_DIR "/data/migrations");
    AssetBundle::setGame(bundle);
    LogCapture quiet;
    database = std::make_unique<DatabaseHelper>(dir.filePath("databases").toStdString(), *bundle, clock);
    cardVersions = std::make_unique<PreferencesStore>(dir.filePath("cards.ini"));
    personalities = std::make_unique<AIPersonalityManager>(*bundle);
    // The bundle answers at once: both tasks finish inside these calls.
    auto loading = personalities->loadAll();
    auto effects = VfxDatabase::instance().initialize();
    stories = std::make_unique<StoryLoaderService>(*bundle);
    // The game's texts, as the game loads them at start-up: the episode list
    // shows some.
    if (!Localization::instance().isInitialized()) Localization::instance().initialize(*bundle);
    // Every card once, so the story battles (which read the stored catalogue)
    // and each host's first start find them all.
    CardLoaderService(*database, cardVersions.get()).loadAllCards();
}

World::~World() = default;

namespace {

// What the match holds to at its quiet points, on one controller.
struct Watch {
    QPointer<UnifiedGameController> controller;
    headless::MatchInvariants invariants;
    std::optional<std::string> broken;
};

class Run {
public:
    Run(const RunOptions& options, World& world)
        : options_(options), world_(world), dice_(options.seed) {
        pacer_.bindClock(&clock_);
        const QString path = settingsDir_.filePath("preferences.ini");
        settings_.setStoreOpener([path] { return std::make_unique<PreferencesStore>(path); });
        settings_.setPacer(pacer_);
        hostServices_.database = world.database.get();
        hostServices_.cardVersionStore = world.cardVersions.get();
        hostServices_.controller.seed = options.seed;
        hostServices_.controller.pacer = &pacer_;
        hostServices_.controller.ids = &ids_;
        hostServices_.controller.clock = &clock_;
        hostServices_.controller.personalities = world.personalities.get();
        override_ = std::make_unique<MatchHostServices::ScopedOverride>(hostServices_);
        progress_ = std::make_unique<StoryProgressService>(*world.database, pacer_, clock_);
        pacer_.setWaitObserver([this] { checkInvariants(); });
    }

    ~Run() {
        pacer_.setWaitObserver(nullptr);
        watch_.reset();
        delete window_.data();
        settle();
        progress_.reset();
        override_.reset();
        settle();
        pacer_.bindClock(nullptr);
    }

    RunReport play() {
        setCrashContext(options_.seed, options_.host, 0);
        // The animation speed is the program's own (the debug section's
        // slider sets it): each run starts from the game's default.
        AnimationConfig::instance().setSpeedMultiplier(1.0);
        window_ = new QWidget;
        window_->setObjectName("monkeyWindow");
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        window_->resize(kWindowWidth, kWindowHeight);
        window_->show();
        settle();
        if (!openHost()) return finish();
        for (step_ = 1; step_ <= options_.steps && !failed(); ++step_) {
            setCrashContext(options_.seed, options_.host, step_);
            const Ms span = kFrame * static_cast<int>(1 + dice_.below(95));
            if (!advance(span)) break;
            if (!tapBattleUnit(span)) clickSomething(span);
            settle();
            observe();
        }
        return finish();
    }

private:
    bool failed() const { return report_.outcome != RunOutcome::clean; }

    RunReport finish() {
        report_.digest = fnv(report_.clicks);
        return std::move(report_);
    }

    void fail(RunOutcome outcome, const std::string& what) {
        if (failed()) return;
        report_.outcome = outcome;
        std::string text = "seed " + std::to_string(options_.seed) + " host " + hostName(options_.host) + " (" +
                           report_.hostDetail + ") step " + std::to_string(step_) + ", virtual " +
                           std::to_string(pacer_.virtualNow().count()) + " ms: " + what;
        text += "\nthe match: " + describeMatch();
        text += "\non screen:";
        for (QWidget* control : visibleControls()) {
            text += "\n  " + describeWidget(control) + (reachable(control, control->rect().center()) ? "" : " (covered)");
        }
        text += "\nlast console lines:";
        const auto& lines = console_.lines();
        const std::size_t from = lines.size() > kReportConsoleLines ? lines.size() - kReportConsoleLines : 0;
        for (std::size_t i = from; i < lines.size(); ++i) text += "\n  " + lines[i];
        report_.report = std::move(text);
    }

    // ---- the host ----
    bool openHost() {
        switch (options_.host) {
            case HostKind::debug: return openDebug();
            case HostKind::scenario: {
                const auto& scenarios = ScenarioLibrary::scenarios();
                const ScenarioPtr scenario = scenarios[(options_.seed - 1) % scenarios.size()];
                report_.hostDetail = scenario->id;
                place(new ScenarioGameplayScreen(scenario, services_));
                return true;
            }
            case HostKind::story: return openStory();
        }
        return false;
    }

    // The episode list on a navigator of its own, as the game shows it, and
    // the seed's episode opened from it straight at its battle: the monkey
    // is there for the match first. The ways back from the episode's page
    // lead to the list, and from there into any episode.
    bool openStory() {
        const std::string episodeId = kStoryEpisodes[(options_.seed - 1) % std::size(kStoryEpisodes)];
        report_.hostDetail = episodeId;
        // The list shows the progress stored by the runs before: each run
        // starts as a new player, so a seed repeats its clicks.
        progress_->initialize();
        progress_->updateState(StoryState::initial(clock_));
        progress_->flush();
        StoryServices story(*world_.stories, *progress_, StoryServices::storedCatalogue(hostServices_),
                            hostServices_);
        // No route leads out of the host: the way back from the list (to the
        // main menu) answers nothing.
        auto* navigator = new Navigator([](const std::string&, const RouteArgument&) -> QWidget* { return nullptr; });
        navigator->setTimeSources(clock_, pacer_);
        auto* list = new StoryModeScreen(services_, story);
        navigator->push(list, StoryModeScreen::kRoute);
        place(navigator);
        StoryEpisodePtr episode;
        if (const auto& listed = list->episodes()) {
            for (const StoryEpisodePtr& candidate : *listed) {
                if (candidate->id == episodeId) episode = candidate;
            }
        }
        if (!episode) {
            fail(RunOutcome::broken, "the episode list does not offer " + episodeId);
            return false;
        }
        list->playEpisode(*episode, true);
        settle();
        return true;
    }

    // The page the run watches: the host's own, or the story navigator's top.
    QWidget* page() const {
        if (auto* navigator = qobject_cast<Navigator*>(host_)) return navigator->currentWidget();
        return host_;
    }

    void place(QWidget* page) {
        host_ = page;
        window_->layout()->addWidget(page);
        settle();
    }

    // The game-mode dialog over the window: a few random choices of deck,
    // opponent and side, then START GAME; its answer opens the debug screen.
    bool openDebug() {
        report_.hostDetail = "game-mode dialog";
        // The answer lands in a shared slot: the task may outlive this call.
        auto answer = std::make_shared<std::optional<GameModeDialog::Answer>>();
        dialogTask_ = [](QWidget* parent, UISettings& settings,
                         std::shared_ptr<std::optional<GameModeDialog::Answer>> out) -> QCoro::Task<> {
            *out = co_await GameModeDialog::show(parent, false, settings);
        }(window_, settings_, answer);
        QWidget* start = nullptr;
        for (int frame = 0; frame < 600 && !start; ++frame) {
            pacer_.advance(kFrame);
            settle();
            for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled() && widgetText(button) == "START GAME") start = button;
            }
        }
        if (!start) {
            fail(RunOutcome::stuck, "the game-mode dialog never offered START GAME");
            return false;
        }
        auto* dialog = start->window() == window_ ? window_->findChild<GameModeDialog*>() : nullptr;
        const int choices = static_cast<int>(dice_.below(4));
        for (int i = 0; i < choices && dialog; ++i) {
            std::vector<QWidget*> tiles;
            for (QWidget* widget : dialog->findChildren<QWidget*>()) {
                const std::string kind = widget->metaObject()->className();
                if ((kind == "veyra::Chip" || kind == "veyra::RadioTile") && widget->isVisible() &&
                    widget->isEnabled() && reachable(widget, widget->rect().center())) {
                    tiles.push_back(widget);
                }
            }
            if (tiles.empty()) break;
            QWidget* tile = tiles[dice_.below(tiles.size())];
            record("dialog " + describeWidget(tile));
            clickAt(tile, tile->rect().center());
            settle();
        }
        record("dialog START GAME");
        clickAt(start, start->rect().center());
        for (int frame = 0; frame < 120 && !*answer; ++frame) {
            pacer_.advance(kFrame);
            settle();
        }
        if (!*answer || !**answer) {
            fail(RunOutcome::stuck, "START GAME gave no selection");
            return false;
        }
        place(new DebugGameplayScreen(services_, ***answer));
        return true;
    }

    UnifiedGameController* controller() const {
        QWidget* shown = page();
        if (!shown) return nullptr;
        if (auto* debug = qobject_cast<DebugGameplayScreen*>(shown)) return debug->controller();
        if (auto* scenario = qobject_cast<ScenarioGameplayScreen*>(shown)) return scenario->controller();
        if (auto* story = qobject_cast<StoryGameplayScreen*>(shown)) {
            UnifiedGameController* c = story->inBattle() ? story->gameController() : nullptr;
            return c && !c->isDisposed() ? c : nullptr;
        }
        return nullptr;
    }

    // The host shows a running match (not its loading, error or end page).
    bool matchOnShow(UnifiedGameController* c) const {
        if (!c || c->isLoading() || c->errorMessage() || !c->gameManagerForTesting().gameState()) return false;
        QWidget* shown = page();
        if (auto* debug = qobject_cast<DebugGameplayScreen*>(shown)) return debug->page() == HostPage::match;
        if (auto* scenario = qobject_cast<ScenarioGameplayScreen*>(shown)) return scenario->page() == HostPage::match;
        if (auto* story = qobject_cast<StoryGameplayScreen*>(shown)) return story->inBattle() && !story->battleCompleted();
        return false;
    }

    // ---- time ----
    // Runs `span` of virtual time frame by frame, watching after each frame.
    bool advance(Ms span) {
        for (Ms done{0}; done < span && !failed(); done += kFrame) {
            pacer_.advance(kFrame);
            settle();
            observe();
        }
        return !failed();
    }

    // ---- invariants ----
    void attachIfNew() {
        UnifiedGameController* c = controller();
        if (!matchOnShow(c) || (watch_ && watch_->controller == c)) return;
        watch_ = std::make_shared<Watch>();
        watch_->controller = c;
        watch_->invariants.recordSetUp(*c->gameManagerForTesting().gameState());
        std::weak_ptr<Watch> weak = watch_;
        GameManager& gm = c->gameManagerForTesting();
        TurnManager& turns = gm.turnManager();
        auto phaseChanged = turns.onPhaseChanged;
        turns.onPhaseChanged = [weak, &gm, phaseChanged](GamePhase phase) {
            if (auto watch = weak.lock(); watch && gm.responseManager().hasActiveWindow() && !watch->broken) {
                watch->broken = "a response window is open as phase " + std::string(valueName(phase)) + " begins";
            }
            if (phaseChanged) phaseChanged(phase);
        };
        auto turnStart = turns.onPlayerTurnStart;
        turns.onPlayerTurnStart = [weak, &gm, turnStart](Player player) {
            if (auto watch = weak.lock(); watch && !watch->broken && gm.gameState()) {
                watch->broken = headless::MatchInvariants::checkTurnStartFlow(*gm.gameState(), player);
            }
            if (turnStart) turnStart(player);
        };
        auto resolved = gm.activationManager().onActivationResolved;
        gm.activationManager().onActivationResolved = [weak, resolved](const CardActivation& activation) {
            if (auto watch = weak.lock(); watch && activation.tributeUnits) {
                for (const auto& unit : *activation.tributeUnits) {
                    if (unit) watch->invariants.recordTributed(unit->card);
                }
            }
            if (resolved) resolved(activation);
        };
        ++matches_;
    }

    void checkInvariants() {
        if (failed() || !watch_ || !watch_->controller || watch_->controller->isDisposed()) return;
        UnifiedGameController& c = *watch_->controller;
        if (!c.gameManagerForTesting().gameState()) return;
        if (!watch_->broken) {
            // A summoned card waiting for the person to pick its cell has left
            // the hand and is not on the board yet: it counts as placed.
            headless::MatchInvariants withPending = watch_->invariants;
            for (const auto& pending : c.pendingPlacements()) withPending.recordTributed(pending.card);
            watch_->broken = withPending.check(*c.gameManagerForTesting().gameState(), c.gameManagerForTesting().activationManager());
        }
        if (watch_->broken) fail(RunOutcome::broken, "invariant broken: " + *watch_->broken);
    }

    // ---- the watch for a match that stopped moving ----
    void observe() {
        attachIfNew();
        checkInvariants();
        if (failed()) return;
        UnifiedGameController* c = controller();
        const Ms now = pacer_.virtualNow();
        countEnds(c);
        if (!matchOnShow(c) || c->gameManagerForTesting().gameState()->phase == GamePhase::gameOver) {
            noWaySince_.reset();
            quietSince_.reset();
            return;
        }
        const PersonWait wait = personWait(*c);
        if (wait != PersonWait::none) {
            quietSince_.reset();
            if (wayForward(*c, wait)) {
                noWaySince_.reset();
            } else {
                if (!noWaySince_) noWaySince_ = now;
                if (now - *noWaySince_ >= kStuckAfter) {
                    fail(RunOutcome::stuck, std::string("the loop waits on ") + waitName(wait) +
                                                " and nothing on screen can end it");
                }
            }
            return;
        }
        noWaySince_.reset();
        const std::string digest = matchDigest(*c);
        if (!quietSince_ || digest != lastDigest_) {
            lastDigest_ = digest;
            quietSince_ = now;
        } else if (now - *quietSince_ >= kStuckAfter) {
            fail(RunOutcome::stuck, "the match waits on no human and has not moved for a virtual minute");
        }
    }

    // A match counts as ended when its phase turns to game over (once), and
    // the page after it when it first comes up.
    void countEnds(UnifiedGameController* c) {
        if (c && !c->isLoading() && c->gameManagerForTesting().gameState()) {
            const bool over = c->gameManagerForTesting().gameState()->phase == GamePhase::gameOver;
            if (over && !endCounted_) ++report_.matchesEnded;
            endCounted_ = over;
        }
        bool endPage = false;
        QWidget* shown = page();
        if (auto* debug = qobject_cast<DebugGameplayScreen*>(shown)) {
            endPage = debug->page() == HostPage::gameOver;
        } else if (auto* scenario = qobject_cast<ScenarioGameplayScreen*>(shown)) {
            endPage = scenario->page() == HostPage::gameOver;
        } else if (auto* story = qobject_cast<StoryGameplayScreen*>(shown)) {
            // The story takes the battle's result and goes on once the
            // battle has wound down. Each episode's page has its own battle.
            if (story != storyPage_) storyBattleDone_ = false;
            storyPage_ = story;
            if (story->inBattle()) storyBattleDone_ = story->battleCompleted();
            endPage = storyBattleDone_ && !story->inBattle();
        }
        if (endPage && !onEndPage_) ++report_.gameOverPages;
        onEndPage_ = endPage;
    }

    PersonWait personWait(UnifiedGameController& c) const {
        GameManager& gm = c.gameManagerForTesting();
        const GameState& state = *gm.gameState();
        const Player human = c.selection().humanPlayer;
        const bool humanSide =
            human == Player::player1 ? c.config.player1Human() : c.config.player2Human();
        if (!humanSide) return PersonWait::none;
        TurnManager& turns = gm.turnManager();
        if (state.phase == GamePhase::mulligan) return PersonWait::mulligan;
        if (state.phase == GamePhase::setup && !c.turnProcessingStarted()) return PersonWait::setup;
        if (const auto& window = gm.responseManager().chainManager.currentWindow;
            window && window->priorityPlayer == human) {
            return PersonWait::priority;
        }
        if (turns.waitingForStandby()) return PersonWait::standby;
        if (turns.waitingForMainPhaseEnd() && state.currentPlayer == human) return PersonWait::mainPhase;
        if (turns.waitingForBattleAction() && c.currentBattleUnit() && c.currentBattleUnit()->owner == human) {
            return PersonWait::battleTurn;
        }
        if (!turns.isProcessing() && state.phase == GamePhase::mainPhase && state.currentPlayer == human) {
            return PersonWait::freePlay;
        }
        return PersonWait::none;
    }

    // Whether something on screen could end the wait. A control under an
    // overlay the person opened (the layout editor, the scrap pile) counts:
    // the person can close the overlay first.
    bool wayForward(UnifiedGameController& c, PersonWait wait) {
        const auto controls = visibleControls();
        const auto anyControl = [&](const std::function<bool(QWidget*)>& ends) {
            return std::any_of(controls.begin(), controls.end(), ends);
        };
        switch (wait) {
            case PersonWait::none:
                return true;
            case PersonWait::mulligan:
                return anyControl([](QWidget* w) { return textIsOneOf(widgetText(w), {"keep hand", "mulligan"}); });
            case PersonWait::setup:
                return anyCell([](const BoardCell& cell) { return cell.highlight == CellHighlight::placement; });
            case PersonWait::mainPhase:
                return anyControl([](QWidget* w) { return isEndTurnControl(w) || isPassControl(w); });
            case PersonWait::battleTurn: {
                // Tapping the unit offers its battle menu; a pass or end control also ends the turn.
                const UnitPtr unit = c.currentBattleUnit();
                return anyControl([](QWidget* w) { return isEndTurnControl(w) || isPassControl(w); }) ||
                       anyCell([&unit](const BoardCell& cell) { return cell.unit == unit; });
            }
            case PersonWait::standby:
            case PersonWait::priority:
                return anyControl([](QWidget* w) { return isPassControl(w); });
            case PersonWait::freePlay:
                return false;
        }
        return false;
    }

    bool anyCell(const std::function<bool(const BoardCell&)>& wanted) const {
        for (GameBoardWidget* board : window_->findChildren<GameBoardWidget*>()) {
            if (!board->isVisible() || !board->isEnabled()) continue;
            for (std::int64_t row = 0; row < kBoardSize; ++row) {
                for (std::int64_t col = 0; col < kBoardSize; ++col) {
                    const Position cell(row, col);
                    if (wanted(board->cellAtPosition(cell))) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // What the match is at: it changes whenever the match moves.
    static std::string matchDigest(UnifiedGameController& c) {
        GameManager& gm = c.gameManagerForTesting();
        const GameState& state = *gm.gameState();
        TurnManager& turns = gm.turnManager();
        std::string out = std::string(valueName(state.phase)) + "|" + std::to_string(state.turnNumber) + "|" +
                          std::to_string(static_cast<int>(state.currentPlayer)) + "|" +
                          std::to_string(turns.currentBattleIndex()) + "|" +
                          (c.currentBattleUnit() ? c.currentBattleUnit()->id : std::string("-")) + "|" +
                          std::to_string(state.gameLog.size()) + "|" + (c.course().announcedPhase ? "a" : "") +
                          (c.course().isActivationShowing ? "s" : "") + (c.showingPreBattleIntro() ? "i" : "") +
                          (c.course().drawNotification ? "d" : "") + (gm.responseManager().hasActiveWindow() ? "w" : "") +
                          (turns.waitingForMainPhaseEnd() ? "m" : "") + (turns.waitingForBattleAction() ? "b" : "");
        for (const auto& [cell, unit] : state.units) {
            out += ";" + unit->id + "@" + cell.toString() + ":" + std::to_string(unit->currentHp);
        }
        for (Player side : {Player::player1, Player::player2}) {
            const PlayerState& player = state.playerState(side);
            out += "|" + std::to_string(player.flow) + "," + std::to_string(player.hand.size()) + "," +
                   std::to_string(player.deck.size()) + "," + std::to_string(player.graveyard.size());
        }
        return out;
    }

    std::string describeMatch() {
        UnifiedGameController* c = controller();
        if (!c) return "no match running";
        if (!c->gameManagerForTesting().gameState()) return "no state";
        const GameState& state = *c->gameManagerForTesting().gameState();
        TurnManager& turns = c->gameManagerForTesting().turnManager();
        std::string out = "phase " + std::string(valueName(state.phase)) + ", cycle " +
                          std::to_string(state.turnNumber) + ", current player " +
                          std::string(valueName(state.currentPlayer)) + ", human " +
                          std::string(valueName(c->selection().humanPlayer)) + ", waits: main phase " +
                          (turns.waitingForMainPhaseEnd() ? "yes" : "no") + ", battle action " +
                          (turns.waitingForBattleAction() ? "yes" : "no") + ", standby " +
                          (turns.waitingForStandby() ? "yes" : "no") + ", response window " +
                          (c->gameManagerForTesting().responseManager().hasActiveWindow() ? "open" : "none") +
                          ", loop running " + (turns.isProcessing() ? "yes" : "no");
        if (c->currentBattleUnit()) {
            out += ", battle unit " + c->currentBattleUnit()->card->name + " of " +
                   std::string(valueName(c->currentBattleUnit()->owner)) + " at " +
                   c->currentBattleUnit()->position.toString();
        }
        return out;
    }

    // ---- clicks ----
    // The visible, enabled controls of the window (or of a modal window above
    // it), in a fixed order.
    std::vector<QWidget*> visibleControls() const {
        std::vector<QWidget*> out;
        QWidget* root = QApplication::activeModalWidget();
        if (!root) root = window_;
        if (!root) return out;
        const bool matchRuns = matchOnShow(controller());
        const bool onEpisodePage = qobject_cast<Navigator*>(host_) && qobject_cast<StoryGameplayScreen*>(page());
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->isEnabled() && !widget->rect().isEmpty() &&
                isControl(widget, onEpisodePage) &&
                !(matchRuns && restartsTheMatch(widget))) {
                out.push_back(widget);
            }
        }
        return out;
    }

    // A click's line names the match as it stood before it (a digest of the
    // state), so a repeat that drifts shows where the match itself differed.
    void record(const std::string& what) {
        std::string line = "step " + std::to_string(step_) + ": " + what;
        if (UnifiedGameController* c = controller(); c && c->gameManagerForTesting().gameState()) {
            char digest[24];
            std::snprintf(digest, sizeof digest, " [match %08llx]",
                          static_cast<unsigned long long>(fnv({matchDigest(*c)}) & 0xffffffffULL));
            line += digest;
            if (std::getenv("MONKEY_DUMP")) line += "\n    " + matchDigest(*c);
        }
        if (options_.trace) std::fprintf(stderr, "  %s\n", line.c_str());
        report_.clicks.push_back(std::move(line));
    }

    GameBoardWidget* shownBoard() const {
        GameBoardWidget* board = nullptr;
        for (GameBoardWidget* candidate : window_->findChildren<GameBoardWidget*>()) {
            if (candidate->isVisible() && candidate->isEnabled()) board = candidate;
        }
        return board;
    }

    // ---- the tap on the unit whose battle turn waits on the person ----
    static std::string battleTurnKey(UnifiedGameController& c) {
        const GameState& state = *c.gameManagerForTesting().gameState();
        return std::to_string(state.turnNumber) + "|" + std::to_string(static_cast<int>(state.currentPlayer)) + "|" +
               std::to_string(c.gameManagerForTesting().turnManager().currentBattleIndex()) + "|" +
               c.currentBattleUnit()->id;
    }

    // Nothing else claims the tap: no announcement or intro on show, no
    // response window, no unit on its way, no card or ability choosing its
    // target and no tribute being picked (there a tap on the unit means
    // something else).
    static bool tapSelectsAUnit(UnifiedGameController& c) {
        const MatchCourse& course = c.course();
        const MatchSelection& selection = c.selection();
        return !course.announcedPhase && !course.announcedShift && !course.isActivationShowing &&
               !course.drawNotification && !c.showingPreBattleIntro() &&
               !c.gameManagerForTesting().responseManager().hasActiveWindow() &&
               !(c.movementAnimator() && c.movementAnimator()->isAnimating()) && !selection.spellTargetingCard &&
               !selection.battleAbilityUnit && !selection.tributeCard && !selection.isSpectatorMode;
    }

    // The unit is the selected one and a selection popup is on screen.
    bool popupShownFor(UnifiedGameController& c, const UnitPtr& unit) const {
        const UnitPtr selected = c.selection().selectedUnit();
        if (!selected || selected->id != unit->id || c.selection().isEnemySelected) return false;
        for (SelectionPopupLayer* layer : window_->findChildren<SelectionPopupLayer*>()) {
            if (layer->isVisible() && layer->popup() && layer->popup()->isVisible()) return true;
        }
        return false;
    }

    // The cell of the unit whose battle turn waits on the person, where a
    // tap on the board reaches it; none outside such a wait.
    std::optional<Position> actingUnitCell(UnifiedGameController* c, GameBoardWidget* board) const {
        if (!board || !matchOnShow(c) || c->gameManagerForTesting().gameState()->phase == GamePhase::gameOver ||
            personWait(*c) != PersonWait::battleTurn) {
            return std::nullopt;
        }
        const UnitPtr unit = c->currentBattleUnit();
        for (std::int64_t row = 0; row < kBoardSize; ++row) {
            for (std::int64_t col = 0; col < kBoardSize; ++col) {
                if (board->cellAtPosition({row, col}).unit != unit) continue;
                if (!reachable(board, board->cellCenter({row, col}).toPoint())) return std::nullopt;
                return Position(row, col);
            }
        }
        return std::nullopt;
    }

    // Takes the step when a unit's battle turn has newly begun to wait on
    // the person: taps the unit's cell (unless its popup is open already)
    // and fails the run when no popup of the unit is open once the tap has
    // settled. A turn whose unit cannot be reached yet is taken up later.
    bool tapBattleUnit(Ms waited) {
        UnifiedGameController* c = controller();
        GameBoardWidget* board = shownBoard();
        const std::optional<Position> cell = actingUnitCell(c, board);
        if (!cell) return false;
        const std::string turn = battleTurnKey(*c);
        if (turn == checkedBattleTurn_ || !tapSelectsAUnit(*c)) return false;
        checkedBattleTurn_ = turn;
        const UnitPtr unit = c->currentBattleUnit();
        if (popupShownFor(*c, unit)) return false;
        record("+" + std::to_string(waited.count()) + " ms battle turn of " + unit->card->name + ": cell " +
               cell->toString());
        clickAt(board, board->cellCenter(*cell).toPoint());
        settle();
        if (!advance(kTapSettles)) return true;
        c = controller();
        if (!matchOnShow(c) || personWait(*c) != PersonWait::battleTurn || battleTurnKey(*c) != turn) return true;
        if (!popupShownFor(*c, unit)) {
            fail(RunOutcome::broken, "the battle turn of " + unit->card->name + " at " + unit->position.toString() +
                                         " waits on the human, and a tap on the unit opened no popup");
        }
        return true;
    }

    void clickSomething(Ms waited) {
        std::vector<QWidget*> controls;
        for (QWidget* control : visibleControls()) {
            if (reachable(control, control->rect().center())) controls.push_back(control);
        }
        // An episode page's back arrow: taken now and then, or when nothing
        // else is on offer (the dice are not asked where it is not shown).
        const auto backArrow = std::find_if(controls.begin(), controls.end(), [](QWidget* w) {
            return w->objectName() == kBackButtonName;
        });
        if (backArrow != controls.end() && controls.size() > 1 && !dice_.chance(kBackArrowPercent)) {
            controls.erase(backArrow);
        }
        GameBoardWidget* board = shownBoard();
        const std::string after = "+" + std::to_string(waited.count()) + " ms ";
        // The ways on: the controls that move the match on and, in a battle
        // turn that waits on the person, the acting unit (its popup offers
        // the turn's actions).
        std::vector<QWidget*> forward;
        std::copy_if(controls.begin(), controls.end(), std::back_inserter(forward), movesTheMatchOn);
        const std::optional<Position> acting = actingUnitCell(controller(), board);
        const std::size_t ways = forward.size() + (acting ? 1 : 0);
        bool movingOn = false;
        if (ways > 0 && dice_.chance(kMoveOnPercent)) {
            const std::size_t way = dice_.below(ways);
            if (way == forward.size()) {
                record(after + "cell " + acting->toString());
                clickAt(board, board->cellCenter(*acting).toPoint());
                return;
            }
            controls = {forward[way]};
            movingOn = true;
        }
        const bool onBoard = board && !movingOn && (controls.empty() || dice_.chance(50));
        if (onBoard) {
            std::vector<Position> lit;
            for (std::int64_t row = 0; row < kBoardSize; ++row) {
                for (std::int64_t col = 0; col < kBoardSize; ++col) {
                    if (board->cellAtPosition({row, col}).highlight != CellHighlight::none) lit.emplace_back(row, col);
                }
            }
            const Position cell = !lit.empty() && dice_.chance(kLitCellPercent)
                                      ? lit[dice_.below(lit.size())]
                                      : Position(static_cast<std::int64_t>(dice_.below(kBoardSize)),
                                                 static_cast<std::int64_t>(dice_.below(kBoardSize)));
            const QPoint point = board->cellCenter(cell).toPoint();
            if (!reachable(board, point)) {
                record(after + "cell " + cell.toString() + " is covered: no click");
                return;
            }
            record(after + "cell " + cell.toString());
            clickAt(board, point);
            return;
        }
        if (controls.empty()) {
            record(after + "nothing to click");
            ++report_.idleSteps;
            return;
        }
        QWidget* control = controls[dice_.below(controls.size())];
        QPoint point = control->rect().center();
        if (dice_.chance(50)) {
            const QPoint inside(static_cast<int>(dice_.below(static_cast<std::uint64_t>(control->width()))),
                                static_cast<int>(dice_.below(static_cast<std::uint64_t>(control->height()))));
            if (reachable(control, inside)) point = inside;
        }
        record(after + describeWidget(control) + " at " + std::to_string(point.x()) + "," + std::to_string(point.y()));
        clickAt(control, point);
    }

    RunOptions options_;
    World& world_;
    Dice dice_;
    LogCapture console_;
    FakeClock clock_;
    Pacer pacer_{Pacer::Mode::manual};
    IdGenerator ids_{clock_};
    QTemporaryDir settingsDir_;
    UISettings settings_;
    ScreenServices services_{settings_, pacer_, clock_, GameModeDialog::opener(settings_)};
    MatchHostServices hostServices_;
    std::unique_ptr<MatchHostServices::ScopedOverride> override_;
    std::unique_ptr<StoryProgressService> progress_;
    QPointer<QWidget> window_;
    QPointer<QWidget> host_;
    std::shared_ptr<Watch> watch_;
    std::optional<QCoro::Task<>> dialogTask_;
    int step_ = 0;
    int matches_ = 0;
    bool endCounted_ = false;
    bool onEndPage_ = false;
    bool storyBattleDone_ = false;
    // The episode page storyBattleDone_ is about.
    QPointer<StoryGameplayScreen> storyPage_;
    // The battle turn the tap check last took up (cycle, side, index, unit).
    std::string checkedBattleTurn_;
    std::optional<Ms> noWaySince_;
    std::optional<Ms> quietSince_;
    std::string lastDigest_;
    RunReport report_;
};

}  // namespace

RunReport runMonkey(const RunOptions& options, World& world) {
    Run run(options, world);
    return run.play();
}

}  // namespace veyra::monkey
