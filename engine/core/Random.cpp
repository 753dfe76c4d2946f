/*
 * Produces pseudo-random numbers from a four-word state that SplitMix expands from one seed. The
 * static Random calls share the single generator inside Global, so a draw by one caller shifts
 * what the next caller gets; a separate RandomGenerator has a sequence of its own.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
RandomGenerator& Global() {
    static RandomGenerator g(0x5eed);
    return g;
}
}  // namespace

RandomGenerator::RandomGenerator(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomGenerator::Next() {  // xoshiro256**
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double RandomGenerator::NextDouble() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

int RandomGenerator::Next(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns before drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

void Random::InitState(uint64_t seed) { Global() = RandomGenerator(seed); }
uint64_t Random::NextBits() { return Global().Next(); }
// The top 24 bits over 2^24 - 1: the largest draw, 16777215, gives exactly 1, so the upper end can
// occur.
float Random::value() { return static_cast<float>(Global().Next() >> 40) / static_cast<float>((1u << 24) - 1); }
float Random::Range(float a, float b) { return a + (b - a) * value(); }
int Random::Range(int a, int b) { return Global().Next(a, b); }

}  // namespace engine
