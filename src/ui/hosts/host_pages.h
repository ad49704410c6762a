#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "ui/kit/icons.h"

class QWidget;

namespace veyra {

class PaintedBox;
class PaintedButton;
class PlainLabel;

// The pieces the host screens build their loading, error and game-over pages
// from, so the hosts look alike.
namespace hostpage {

inline constexpr std::uint32_t kPageGround = 0xFF121212;
inline constexpr int kTitleBarHeight = 56;

// A centred plain label in the kit's sans face.
PlainLabel* label(const QString& text, double size, int weight, std::uint32_t color, QWidget* parent,
                  const char* name = nullptr);
// The bar across the top of a page ("titleBar") with its title ("pageTitle").
PaintedBox* titleBar(const QString& text, std::uint32_t fill, QWidget* page, PlainLabel** titleLabel = nullptr);
// A filled page button.
PaintedButton* button(const QString& text, std::optional<IconId> icon, std::uint32_t fill, const char* name,
                      QWidget* parent);
// The outlined way back ("backButton").
PaintedButton* backButton(const QString& text, QWidget* parent);

}  // namespace hostpage
}  // namespace veyra
