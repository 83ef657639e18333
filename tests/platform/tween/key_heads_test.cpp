// The tween manager's by-key index against a standard map: inserts, finds and erases in any order
// (runs that wrap around the table's end included), and churn that never grows the table.
#include "platform/tween/detail/key_heads.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

using Detail::KeyHeads;

TEST(KeyHeadsTest, AgreesWithAStandardMapThroughRandomInsertsAndErases) {
  // Keys a few bytes apart, as objects of one pool are, so runs form and wrap.
  std::vector<char> pool(4096);
  std::mt19937 rng(7);
  for (std::size_t keys : {3u, 40u, 500u}) {
    KeyHeads heads;
    std::unordered_map<const void*, std::uint32_t> model;
    std::uniform_int_distribution<std::size_t> pick(0, keys - 1);
    for (std::uint32_t step = 0; step < 20000; ++step) {
      const void* key = &pool[pick(rng) * 8];
      if (rng() % 3 == 0) {
        heads.Erase(key);
        model.erase(key);
      } else {
        auto [value, inserted] = heads.TryEmplace(key, step);
        auto [it, modelInserted] = model.try_emplace(key, step);
        ASSERT_EQ(inserted, modelInserted) << keys << " keys, step " << step;
        *value = step;
        it->second = step;
      }
      ASSERT_EQ(heads.size(), model.size());
    }
    for (std::size_t k = 0; k < keys; ++k) {
      const void* key = &pool[k * 8];
      auto it = model.find(key);
      const std::uint32_t* found = heads.Find(key);
      ASSERT_EQ(found != nullptr, it != model.end()) << k;
      if (found) { EXPECT_EQ(*found, it->second); }
    }
  }
}

TEST(KeyHeadsTest, KeysThatComeAndGoKeepTheTable) {
  std::vector<int> targets(64);
  KeyHeads heads;
  for (int& t : targets) (void)heads.TryEmplace(&t, 1);
  const std::size_t grown = heads.capacity();
  for (int round = 0; round < 100; ++round)
    for (int& t : targets) {
      heads.Erase(&t);
      EXPECT_EQ(heads.Find(&t), nullptr);
      (void)heads.TryEmplace(&t, static_cast<std::uint32_t>(round));
    }
  EXPECT_EQ(heads.capacity(), grown);
  EXPECT_EQ(heads.size(), targets.size());
  heads.Clear();
  EXPECT_EQ(heads.size(), 0u);
  EXPECT_EQ(heads.Find(&targets[0]), nullptr);
  EXPECT_EQ(heads.capacity(), grown);
}

}  // namespace
}  // namespace platform
