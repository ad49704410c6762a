// Time to the first picture, as a player meets it: from starting the game's
// process to the first frame it paints into its window (the splash screen's
// sky), against the same for a bare Qt Widgets window (bench/bare_window)
// started the same way, in turns within one run. The X server reports both
// moments: the mapping of the first top-level window, and the first drawing
// into it (through the DAMAGE extension, which every X server has). Each
// start gets a fresh home folder ("FreshHome": the first run of the game,
// which creates its database) or a home the game has already started in once
// ("SecondRun"). Needs an X display, e.g.
//   xvfb-run -a ./build-bench/veyra_bench --benchmark_filter=StartToFirstFrame
// Counters (medians): bare_ms and game_ms to the first painted frame, ratio
// game_ms / bare_ms; bare_map_ms and game_map_ms to the window's mapping.
// VEYRA_START_GAME names another game program to time (an older build, say).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QTemporaryDir>

extern char** environ;

namespace veyra {
namespace {

using StartClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kStartLimit{60};

// The DAMAGE extension, spoken through the core library's raw requests (its
// own client library is one more package to install for two requests).
xcb_extension_t damageExtension = {"DAMAGE", 0};
constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kDamageReportNonEmpty = 3;

unsigned sendDamageRequest(xcb_connection_t* connection, std::uint8_t opcode, void* body, std::size_t size,
                           bool reply) {
    iovec parts[4];
    parts[2].iov_base = body;
    parts[2].iov_len = size;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_protocol_request_t request = {1, &damageExtension, opcode, static_cast<std::uint8_t>(reply ? 0 : 1)};
    return xcb_send_request(connection, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &request);
}

// A client of the X server that sees every top-level window being mapped and
// first drawn into.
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
            return;
        }
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &damageExtension);
        if (!damage || !damage->present) {
            problem_ = "the X server has no DAMAGE extension";
            return;
        }
        damageEvent_ = damage->first_event;
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t clientMajor, clientMinor;
        } version = {0, kDamageQueryVersion, 0, 1, 1};
        const unsigned sequence = sendDamageRequest(connection_, kDamageQueryVersion, &version, sizeof version, true);
        xcb_generic_error_t* error = nullptr;
        std::free(xcb_wait_for_reply(connection_, sequence, &error));
        if (error) {
            problem_ = "the DAMAGE extension answered with X error " + std::to_string(error->error_code);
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

    struct Moments {
        StartClock::time_point mapped;
        StartClock::time_point painted;
    };

    // Waits until a top-level window is mapped and drawn into; none when that
    // did not happen by `until`. Every new top-level window is watched for
    // drawing from its creation, long before it can be painted.
    std::optional<Moments> waitForFirstPaint(StartClock::time_point until) {
        const int fd = xcb_get_file_descriptor(connection_);
        std::optional<StartClock::time_point> mapped;
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto now = StartClock::now();
                const int type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    if (created->parent == root_) watchDrawing(created->window);
                } else if (type == XCB_MAP_NOTIFY) {
                    if (reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root_ && !mapped) mapped = now;
                } else if (type == damageEvent_ && mapped) {
                    std::free(event);
                    return Moments{*mapped, now};
                }
                std::free(event);
            }
            if (xcb_connection_has_error(connection_)) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - StartClock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd poller{fd, POLLIN, 0};
            ::poll(&poller, 1, static_cast<int>(left.count()));
        }
    }

private:
    void watchDrawing(xcb_window_t window) {
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t damage, drawable;
            std::uint8_t level, pad[3];
        } create = {0, kDamageCreate, 0, xcb_generate_id(connection_), window, kDamageReportNonEmpty, {0, 0, 0}};
        sendDamageRequest(connection_, kDamageCreate, &create, sizeof create, false);
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    int damageEvent_ = -1;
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

struct StartTimes {
    double mapMs = -1;
    double paintMs = -1;
};

// Starts `program` with `home`, waits for its first painted window and ends
// it. Answers the milliseconds from the start to the mapping and to the first
// paint, negative when the program failed to paint a window.
StartTimes timeToFirstFrame(MapWatch& watch, const char* program, const QString& home) {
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
    if (failed) return {};
    const std::optional<MapWatch::Moments> moments = watch.waitForFirstPaint(start + kStartLimit);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!moments) return {};
    const auto since = [start](StartClock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    return {since(moments->mapped), since(moments->painted)};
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

void BM_StartToFirstFrame(benchmark::State& state, bool secondRun) {
    MapWatch& watch = mapWatch();
    if (!watch.problem().empty()) {
        state.SkipWithError((watch.problem() + "; run under xvfb-run").c_str());
        return;
    }
    std::vector<double> bare;
    std::vector<double> game;
    std::vector<double> bareMap;
    std::vector<double> gameMap;
    for (auto _ : state) {
        QTemporaryDir bareHome;
        QTemporaryDir gameHome;
        if (secondRun && timeToFirstFrame(watch, gameProgram(), gameHome.path()).paintMs < 0) {
            state.SkipWithError("the game painted no window");
            return;
        }
        const StartTimes bareTimes = timeToFirstFrame(watch, VEYRA_BARE_WINDOW_PROGRAM, bareHome.path());
        const StartTimes gameTimes = timeToFirstFrame(watch, gameProgram(), gameHome.path());
        if (bareTimes.paintMs < 0 || gameTimes.paintMs < 0) {
            state.SkipWithError("a program painted no window");
            return;
        }
        state.SetIterationTime(gameTimes.paintMs / 1000.0);
        bare.push_back(bareTimes.paintMs);
        game.push_back(gameTimes.paintMs);
        bareMap.push_back(bareTimes.mapMs);
        gameMap.push_back(gameTimes.mapMs);
    }
    const double bareMedian = median(bare);
    const double gameMedian = median(game);
    state.counters["bare_ms"] = bareMedian;
    state.counters["game_ms"] = gameMedian;
    state.counters["ratio"] = gameMedian / bareMedian;
    state.counters["bare_map_ms"] = median(bareMap);
    state.counters["game_map_ms"] = median(gameMap);
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, FreshHome, false)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, SecondRun, true)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veyra
