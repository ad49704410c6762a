#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace veyra {

// Seedable source of all randomness in the game. The generator and the
// derivations are written out here (no standard distributions), so one seed
// gives the same sequence with every compiler and library.
class RandomSource {
public:
    // A random seed from the operating system.
    RandomSource();
    explicit RandomSource(std::uint64_t seed);

    std::uint64_t seed() const { return seed_; }

    // A whole number in [0, bound); bound must be at least 1 (0 is returned otherwise).
    std::int64_t nextInt(std::int64_t bound);
    // A real number in [0, 1).
    double nextDouble();
    bool nextBool();
    std::uint64_t nextU64();

    // Fisher-Yates from the back: for n = size down to 2, swap element n-1 with nextInt(n).
    template <class T>
    void shuffle(std::vector<T>& items) {
        auto n = static_cast<std::int64_t>(items.size());
        while (n > 1) {
            auto pos = nextInt(n);
            --n;
            using std::swap;
            swap(items[static_cast<std::size_t>(n)], items[static_cast<std::size_t>(pos)]);
        }
    }

private:
    std::uint64_t seed_;
    std::uint64_t s_[4];
};

}  // namespace veyra
