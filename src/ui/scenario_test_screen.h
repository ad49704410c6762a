#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class ScenarioTestScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit ScenarioTestScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Scenario test"), QStringLiteral("/scenario-test"), parent) {}
};

}  // namespace veyra
