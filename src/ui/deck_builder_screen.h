#pragma once

#include "ui/placeholder_screen.h"

namespace veyra {

// Stands in for the screen until it is built.
class DeckBuilderScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit DeckBuilderScreen(const ScreenServices& services, QWidget* parent = nullptr)
        : PlaceholderScreen(services, QStringLiteral("Deck builder"), QStringLiteral("/deck-builder"), parent) {}
};

}  // namespace veyra
