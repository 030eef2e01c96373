/*
 * Every draw advances one shared generator, so the order of calls decides the values each caller
 * gets. Repeating a seed and the same calls repeats the results.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast, and the same on every platform.
struct Generator {
  uint64_t s[4];
  explicit Generator(uint64_t seed) { Reseed(seed); }
  void Reseed(uint64_t seed) {
    // The four words come from distinct inputs to a one-to-one mix, so they cannot all be zero, a
    // state xoshiro would never leave.
    for (auto& v : s) {
      seed += 0x9e3779b97f4a7c15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      v = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& Gen() {
  static Generator g(0x5eed5eedull);
  return g;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().Reseed(seed); }

uint64_t Random::NextBits() { return Gen().Next(); }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the full int32_t range would overflow a 32-bit subtraction.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw unbiased.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // The limit is a multiple of span, so each remainder is equally likely; draws at or above it are
  // repeated.
  uint64_t v;
  do v = Gen().Next();
  while (v >= limit);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::Value() {
  // Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216.
  return static_cast<float>(Gen().Next() >> 40) / static_cast<float>(1 << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
