// Random numbers: a global generator tests can seed, and local seeded generators.
// Float ranges include both ends; integer ranges exclude the maximum.
#pragma once
#include <cstdint>

namespace platform {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(std::uint64_t seed);
  [[nodiscard]] std::uint32_t NextU32();
  // [0, 1] inclusive.
  [[nodiscard]] float Value();
  // [min, max] inclusive.
  [[nodiscard]] float Range(float min, float max);
  // [min, maxExclusive); returns min when the range is empty.
  [[nodiscard]] int Range(int min, int maxExclusive);

 private:
  std::uint64_t s_[2];
};

class Random {
 public:
  static void Seed(std::uint64_t seed);
  [[nodiscard]] static float Value();
  [[nodiscard]] static float Range(float min, float max);
  [[nodiscard]] static int Range(int min, int maxExclusive);
  [[nodiscard]] static Rng& Global();
};

}  // namespace platform
