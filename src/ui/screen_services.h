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
// dialog. The app builds one set, with the dialog itself as the opener
// (GameModeDialog::opener); tests build theirs over a manual pacer, a fake
// clock and a temporary settings store, the screen fixtures with the dialog
// too. Every screen takes them in its constructor and keeps a copy; the
// referenced services outlive the screens.
struct ScreenServices {
    // Opens the game-mode dialog over `parent`; answers the player's choice,
    // or none when the dialog was dismissed.
    using GameModeOpener = std::function<QCoro::Task<std::optional<GameModeSelection>>(QWidget* parent, bool isDemo)>;

    // The process-wide instances, without an opener.
    ScreenServices();
    // Without an opener (empty) the game-mode dialog does not open.
    ScreenServices(UISettings& settings, const Pacer& pacer, const Clock& clock,
                   GameModeOpener openGameModeDialog = {});

    UISettings& settings;
    const Pacer& pacer;
    const Clock& clock;
    GameModeOpener openGameModeDialog;

    // Stands in for the dialog where a test does not want it: answers the
    // all-random selection at once.
    static QCoro::Task<std::optional<GameModeSelection>> allRandomGameMode(QWidget* parent, bool isDemo);
};

}  // namespace veyra
