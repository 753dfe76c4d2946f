#pragma once
#include <cstdint>

namespace engine {

// The engine-wide generator; seed it (--seed) for reproducible runs.
class Random {
public:
    static void InitState(uint64_t seed);
    // Inclusive of both ends.
    static float Range(float minInclusive, float maxInclusive);
    // Max exclusive; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    static float value();  // [0, 1]
    static uint64_t NextBits();
};

// A separate generator with its own state (the game manager keeps one seeded from the clock).
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed);
    uint64_t Next();
    int Next(int minInclusive, int maxExclusive);
    double NextDouble();  // [0, 1)

private:
    uint64_t s_[4];
};

}  // namespace engine
