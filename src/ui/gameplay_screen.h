#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class GameplayScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit GameplayScreen(QWidget* parent = nullptr) : PlaceholderScreen(QStringLiteral("Gameplay"), QStringLiteral("/gameplay"), parent) {}
};

}  // namespace veyra
