#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class SplashScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit SplashScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Splash"), QStringLiteral("/splash"), parent) {}
};

}  // namespace veyra
