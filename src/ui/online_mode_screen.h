#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class OnlineModeScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit OnlineModeScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Online mode"), QStringLiteral("/online-mode"), parent) {}
};

}  // namespace veyra
