// Time to the first window, as a player meets it: from starting the game's
// process to the X server mapping its first window, against the same for a
// bare Qt Widgets window (bench/bare_window) started the same way, in turns
// within one run. Each start gets a fresh home folder ("FreshHome": the first
// run of the game, which creates its database) or a home the game has
// already started in once ("SecondRun"). Needs an X display, e.g.
//   xvfb-run -a ./build-bench/veyra_bench --benchmark_filter=StartToFirstWindow
// Counters: bare_ms and game_ms are medians, ratio is game_ms / bare_ms.
// VEYRA_START_GAME names another game program to time (an older build, say).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>

extern char** environ;

namespace veyra {
namespace {

using StartClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStartLimit{60};

// A client of the X server that sees every top-level window being mapped.
class MapWatch {
public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (const int error = xcb_connection_has_error(connection_)) {
            problem_ = "cannot connect to the X display (xcb error " + std::to_string(error) + ")";
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            problem_ = "cannot watch the root window (X error " + std::to_string(error->error_code) + ")";
            std::free(error);
        }
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // Empty when the watch works; else what went wrong.
    const std::string& problem() const { return problem_; }

    // Drops what earlier processes left (their unmaps and destroys).
    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // Waits until a top-level window is mapped; false when none was by `until`.
    bool waitForMap(StartClock::time_point until) {
        const int fd = xcb_get_file_descriptor(connection_);
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root_;
                std::free(event);
                if (mapped) return true;
            }
            if (xcb_connection_has_error(connection_)) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - StartClock::now());
            if (left.count() <= 0) return false;
            pollfd poller{fd, POLLIN, 0};
            ::poll(&poller, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::string problem_;
};

// The caller's environment with `home` as the home folder (the data and
// configuration folders follow it) and the X platform of Qt.
std::vector<std::string> environmentWithHome(const QString& home) {
    const auto replaced = [](const std::string& entry) {
        for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "QT_QPA_PLATFORM="})
            if (entry.rfind(name, 0) == 0) return true;
        return false;
    };
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry)) out.emplace_back(*entry);
    out.push_back("HOME=" + home.toStdString());
    out.push_back("QT_QPA_PLATFORM=xcb");
    return out;
}

// Starts `program` with `home`, waits for its first window and ends it.
// Answers the milliseconds from the start to the mapping, or a negative
// number when the program failed to show a window.
double timeToFirstWindow(MapWatch& watch, const char* program, const QString& home) {
    std::vector<std::string> environment = environmentWithHome(home);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    watch.drain();
    const auto start = StartClock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    const bool mapped = watch.waitForMap(start + kStartLimit);
    const auto end = StartClock::now();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!mapped) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* gameProgram() {
    const char* other = std::getenv("VEYRA_START_GAME");
    return other && *other ? other : VEYRA_GAME_PROGRAM;
}

// One watch for the whole program: a new client per benchmark may find the
// X server still busy with the programs just ended.
MapWatch& mapWatch() {
    static MapWatch watch;
    return watch;
}

void BM_StartToFirstWindow(benchmark::State& state, bool secondRun) {
    MapWatch& watch = mapWatch();
    if (!watch.problem().empty()) {
        state.SkipWithError((watch.problem() + "; run under xvfb-run").c_str());
        return;
    }
    std::vector<double> bare;
    std::vector<double> game;
    for (auto _ : state) {
        QTemporaryDir bareHome;
        QTemporaryDir gameHome;
        if (secondRun && timeToFirstWindow(watch, gameProgram(), gameHome.path()) < 0) {
            state.SkipWithError("the game showed no window");
            return;
        }
        const double bareMs = timeToFirstWindow(watch, VEYRA_BARE_WINDOW_PROGRAM, bareHome.path());
        const double gameMs = timeToFirstWindow(watch, gameProgram(), gameHome.path());
        if (bareMs < 0 || gameMs < 0) {
            state.SkipWithError("a program showed no window");
            return;
        }
        state.SetIterationTime(gameMs / 1000.0);
        bare.push_back(bareMs);
        game.push_back(gameMs);
    }
    const double bareMedian = median(bare);
    const double gameMedian = median(game);
    state.counters["bare_ms"] = bareMedian;
    state.counters["game_ms"] = gameMedian;
    state.counters["ratio"] = gameMedian / bareMedian;
}
BENCHMARK_CAPTURE(BM_StartToFirstWindow, FreshHome, false)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstWindow, SecondRun, true)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
