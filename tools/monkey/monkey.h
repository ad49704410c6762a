#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "base/clock.h"

namespace veyra {
class AIPersonalityManager;
class DatabaseHelper;
class DirectoryAssetBundle;
class PreferencesStore;
class StoryLoaderService;
}  // namespace veyra

namespace veyra::monkey {

// The hosts a run opens: the debug match through the game-mode dialog, one of
// the library's scenarios (chosen by the seed), or the story: its episode
// list, and the seed's episode opened from it straight at its battle.
enum class HostKind { debug, scenario, story };
const char* hostName(HostKind host);

// What outlives one run: the game's assets from the source tree (also the
// game bundle the views read), a temporary database with every card loaded,
// its card-version store, the personalities, the story episodes and the
// game's texts.
struct World {
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    FakeClock clock;
    QTemporaryDir dir;
    std::shared_ptr<DirectoryAssetBundle> bundle;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<PreferencesStore> cardVersions;
    std::unique_ptr<AIPersonalityManager> personalities;
    std::unique_ptr<StoryLoaderService> stories;
};

struct RunOptions {
    std::uint64_t seed = 1;
    HostKind host = HostKind::debug;
    int steps = 300;
    // Prints every click as it is made.
    bool trace = false;
};

// How a run ended. A crash ends the program: its signal handler names the
// seed, host and step (see setCrashContext).
enum class RunOutcome { clean, stuck, broken };
const char* outcomeName(RunOutcome outcome);

struct RunReport {
    RunOutcome outcome = RunOutcome::clean;
    // Empty for a clean run; else the seed, step, what went wrong, the screen
    // and the last console lines.
    std::string report;
    // One line per click ("step 12 +480 ms: button \"End Turn\" ..."), and an
    // FNV-1a digest of them: the same seed gives the same lines.
    std::vector<std::string> clicks;
    std::uint64_t digest = 0;
    // What the host was (the scenario's or episode's id), how many matches
    // reached their end during the run (a match dealt again by "New Game" or
    // "Restart" has not), and how many times the page after a match's end
    // came up: the game-over page of the debug and scenario hosts, the story
    // going on after its battle.
    std::string hostDetail;
    int matchesEnded = 0;
    int gameOverPages = 0;
    // The steps that found nothing on screen to click: a run that stands
    // idle for long has stopped testing anything.
    int idleSteps = 0;
};

// Opens the host on a window of its own at 1280x720 and clicks for
// options.steps steps (see monkey.cpp for what a step is).
RunReport runMonkey(const RunOptions& options, World& world);

// Writes "CRASH seed S host H step K" on a fatal signal or an uncaught
// exception, then lets the program die as it would.
void installCrashReport();

}  // namespace veyra::monkey
