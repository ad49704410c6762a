/*
 * Expands a 64-bit seed into four state words, steps them in nextU64 and derives the other draws
 * from its output. The draws share that state, so the order of calls is part of what a seed
 * reproduces.
 */
#include "base/random_source.h"

#include <chrono>
#include <random>

namespace veyra {
namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// k must be 1 to 63; 0 would shift right by 64, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t osSeed() {
    std::random_device rd;
    std::uint64_t hi = rd();
    std::uint64_t lo = rd();
    auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ((hi << 32) | lo) ^ t;
}

}  // namespace

RandomSource::RandomSource() : RandomSource(osSeed()) {}

RandomSource::RandomSource(std::uint64_t seed) : seed_(seed) {
    std::uint64_t x = seed;
    // x advances on each call, so the four words differ and cannot all be zero, a state the
    // generator would never leave.
    for (auto& word : s_) word = splitMix64(x);
}

// xoshiro256**
std::uint64_t RandomSource::nextU64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::int64_t RandomSource::nextInt(std::int64_t bound) {
    // Draws nothing, so the sequence stays where it was.
    if (bound <= 1) return 0;
    const auto b = static_cast<std::uint64_t>(bound);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % b);
    std::uint64_t v;
    // For bound 10 the limit is 18446744073709551610, so the top six values are drawn again.
    do {
        v = nextU64();
    } while (v >= limit);
    return static_cast<std::int64_t>(v % b);
}

double RandomSource::nextDouble() {
    // The top 53 bits times 2^-53: the largest result is 1 - 2^-53, never 1.0.
    return static_cast<double>(nextU64() >> 11) * (1.0 / 9007199254740992.0);
}

bool RandomSource::nextBool() { return (nextU64() >> 63) != 0; }

}  // namespace veyra
