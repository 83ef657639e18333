/*
 * A two-word xorshift state, filled from one 64-bit seed, feeds the float and integer draws, and
 * the static calls share one generator whose fixed starting seed gives the same sequence on each
 * run unless reseeded.
 */
#include "platform/core/random.h"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Rng::Seed(std::uint64_t seed) {
  // SplitMix advances seed between the calls, so the two words differ and the state is never all
  // zero, which xorshift could not leave.
  s_[0] = SplitMix(seed);
  s_[1] = SplitMix(seed);
}

// xorshift128+
std::uint32_t Rng::NextU32() {
  std::uint64_t s1 = s_[0];
  const std::uint64_t s0 = s_[1];
  s_[0] = s0;
  s1 ^= s1 << 23;
  s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<std::uint32_t>((s_[1] + s0) >> 32);
}

float Rng::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

int Rng::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Range(3, 7) has span 4, so a draw of 10 gives 3 + 10 % 4 = 5.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return min + static_cast<int>(NextU32() % span);
}

Rng& Random::Global() {
  static Rng rng(12345);
  return rng;
}
void Random::Seed(std::uint64_t seed) { Global().Seed(seed); }
float Random::Value() { return Global().Value(); }
float Random::Range(float min, float max) { return Global().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return Global().Range(min, maxExclusive); }

}  // namespace platform
