#include "ui/kit/paint/alpha_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace veyra {
namespace {

// Adds `weight` times `from` to `into`, n values. A plain loop the compiler
// turns into vector code; it never fuses the multiply and the add (the build
// targets the baseline instruction set), so each sum rounds as a scalar one.
void addScaled(float* __restrict into, const float* __restrict from, float weight, int n) {
    for (int i = 0; i < n; ++i) into[i] += from[i] * weight;
}

}  // namespace

void blurAlpha(QImage& alpha, double sigma) {
    if (sigma <= 0 || alpha.isNull() || alpha.format() != QImage::Format_Alpha8) return;
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const float k = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
        kernel[static_cast<std::size_t>(i + reach)] = k;
        sum += k;
    }
    for (float& k : kernel) k /= sum;

    const int w = alpha.width();
    const int h = alpha.height();
    // The ink's bounds: outside them every term of a sum is zero, and adding
    // zero leaves a sum as it is.
    int top = h;
    int bottom = -1;
    int left = w;
    int right = -1;
    for (int y = 0; y < h; ++y) {
        const uchar* line = alpha.constScanLine(y);
        int first = 0;
        while (first < w && line[first] == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (line[last] == 0) --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) return;

    // Columns the row pass can reach, and the rows it works on (the inked ones).
    const int x0 = std::max(0, left - reach);
    const int x1 = std::min(w - 1, right + reach);
    const int cw = x1 - x0 + 1;
    const int rows = bottom - top + 1;

    // Along the rows: each inked row, zero-padded by the reach on both sides
    // (outside the image a term is left out, which is the same as adding zero).
    std::vector<float> padded(static_cast<std::size_t>(cw + 2 * reach), 0.0f);
    std::vector<float> across(static_cast<std::size_t>(rows) * cw, 0.0f);
    for (int r = 0; r < rows; ++r) {
        const uchar* line = alpha.constScanLine(top + r);
        // padded[j] holds column x0 - reach + j.
        for (int j = 0; j < cw + 2 * reach; ++j) {
            const int x = x0 - reach + j;
            padded[static_cast<std::size_t>(j)] = (x >= 0 && x < w) ? static_cast<float>(line[x]) : 0.0f;
        }
        float* out = &across[static_cast<std::size_t>(r) * cw];
        for (int i = -reach; i <= reach; ++i)
            addScaled(out, &padded[static_cast<std::size_t>(reach + i)], kernel[static_cast<std::size_t>(i + reach)], cw);
    }

    // Down the columns: every row within reach of the ink, from the inked rows only.
    const int y0 = std::max(0, top - reach);
    const int y1 = std::min(h - 1, bottom + reach);
    std::vector<float> acc(static_cast<std::size_t>(cw));
    for (int y = y0; y <= y1; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const int from = std::max(-reach, top - y);
        const int to = std::min(reach, bottom - y);
        for (int i = from; i <= to; ++i)
            addScaled(acc.data(), &across[static_cast<std::size_t>(y + i - top) * cw],
                      kernel[static_cast<std::size_t>(i + reach)], cw);
        uchar* line = alpha.scanLine(y);
        for (int c = 0; c < cw; ++c) line[x0 + c] = static_cast<uchar>(std::clamp(std::lround(acc[static_cast<std::size_t>(c)]), 0L, 255L));
    }
}

}  // namespace veyra
