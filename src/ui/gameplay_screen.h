#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class GameplayScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit GameplayScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Gameplay"), QStringLiteral("/gameplay"), parent) {}
};

}  // namespace veyra
