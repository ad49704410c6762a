#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class StoryModeScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit StoryModeScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Story mode"), QStringLiteral("/story-mode"), parent) {}
};

}  // namespace veyra
