#pragma once

#include <optional>

#include "controller/game_mode_selection.h"
#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built; keeps the selection it was given.
class DebugGameplayScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    DebugGameplayScreen(const ScreenServices& services, std::optional<GameModeSelection> selection,
                        QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Debug gameplay"), QStringLiteral("/debug-gameplay"), parent),
          selection_(std::move(selection)) {}

    const std::optional<GameModeSelection>& selection() const { return selection_; }

private:
    std::optional<GameModeSelection> selection_;
};

}  // namespace veyra
