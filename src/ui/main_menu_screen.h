#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class MainMenuScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit MainMenuScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Main menu"), QStringLiteral("/main-menu"), parent) {}
};

}  // namespace veyra
