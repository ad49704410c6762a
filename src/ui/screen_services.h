#pragma once

#include <functional>
#include <optional>

#include <QCoroTask>

#include "controller/game_mode_selection.h"

class QWidget;

namespace veyra {

class Clock;
class Pacer;
class UISettings;

// What a screen needs from outside: the settings, the pacer its delayed steps
// wait on, the clock its animations read, and the opener of the game-mode
// dialog (by default the dialog itself, following these settings). The app builds one set; tests build theirs over a manual pacer, a
// fake clock and a temporary settings store. Every screen takes them in its
// constructor and keeps a copy; the referenced services outlive the screens.
struct ScreenServices {
    // Opens the game-mode dialog over `parent`; answers the player's choice,
    // or none when the dialog was dismissed.
    using GameModeOpener = std::function<QCoro::Task<std::optional<GameModeSelection>>(QWidget* parent, bool isDemo)>;

    // The process-wide instances, and the game-mode dialog as the opener.
    ScreenServices();
    ScreenServices(UISettings& settings, const Pacer& pacer, const Clock& clock,
                   GameModeOpener openGameModeDialog = {});  // empty: the game-mode dialog

    UISettings& settings;
    const Pacer& pacer;
    const Clock& clock;
    GameModeOpener openGameModeDialog;

    // Stands in for the dialog where a test does not want it: answers the
    // all-random selection at once.
    static QCoro::Task<std::optional<GameModeSelection>> allRandomGameMode(QWidget* parent, bool isDemo);
};

}  // namespace veyra
