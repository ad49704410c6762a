#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class AIvsAIUnifiedScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AIvsAIUnifiedScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("AI vs AI"), QStringLiteral("/ai-vs-ai"), parent) {}
};

}  // namespace veyra
