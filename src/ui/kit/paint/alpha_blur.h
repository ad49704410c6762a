#pragma once

#include <QImage>

namespace veyra {

// Blurs the alpha of an Alpha8 image in place with a separable Gaussian of
// `sigma` whose kernel reaches 3 sigma; every glow and soft shadow of the game
// is such a mask. Each pixel's sum takes the kernel's taps in order, so the
// result does not depend on how the work is split: only the rows and columns
// the mask's ink can reach are worked on, and each tap is added across a whole
// row at once.
void blurAlpha(QImage& alpha, double sigma);

}  // namespace veyra
