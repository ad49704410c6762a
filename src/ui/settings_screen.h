#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class SettingsScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit SettingsScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Settings"), QStringLiteral("/settings"), parent) {}
};

}  // namespace veyra
