// The tween manager's by-key index: the first tween of each target or linked object (internal to
// the tween module). Open addressing on pointer keys with linear probing and deletion by
// backward shift, so no tombstones pile up: once the table has grown to the busiest set of keys,
// tweens that come and go on new targets every frame insert and erase without allocating.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::Detail {

class KeyHeads {
 public:
  // The value of key, or null. Valid until the next insert.
  [[nodiscard]] std::uint32_t* Find(const void* key) {
    if (size_ == 0) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask()) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (!slots_[i].key) return nullptr;
    }
  }
  [[nodiscard]] const std::uint32_t* Find(const void* key) const { return const_cast<KeyHeads*>(this)->Find(key); }

  // Key's value, set to value when key was absent (then second is true). key must not be null.
  std::pair<std::uint32_t*, bool> TryEmplace(const void* key, std::uint32_t value) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(key);
    for (; slots_[i].key; i = (i + 1) & mask())
      if (slots_[i].key == key) return {&slots_[i].value, false};
    slots_[i] = {key, value};
    ++size_;
    return {&slots_[i].value, true};
  }

  void Erase(const void* key) {
    if (size_ == 0) return;
    std::size_t hole = Home(key);
    for (;; hole = (hole + 1) & mask()) {
      if (!slots_[hole].key) return;
      if (slots_[hole].key == key) break;
    }
    // Pull back every later entry of the run that may sit at the hole without passing its home.
    for (std::size_t j = (hole + 1) & mask(); slots_[j].key; j = (j + 1) & mask()) {
      const std::size_t home = Home(slots_[j].key);
      if (((j - home) & mask()) >= ((j - hole) & mask())) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = {};
    --size_;
  }

  // Empty, keeping the table.
  void Clear() {
    for (Slot& s : slots_) s = {};
    size_ = 0;
  }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] std::size_t capacity() const { return slots_.size(); }

 private:
  struct Slot {
    const void* key = nullptr;
    std::uint32_t value = 0;
  };

  [[nodiscard]] std::size_t mask() const { return slots_.size() - 1; }
  [[nodiscard]] std::size_t Home(const void* key) const {
    // Fibonacci hashing: objects are aligned, so the low bits alone would crowd.
    const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32) & mask();
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    for (const Slot& s : old)
      if (s.key) (void)TryEmplace(s.key, s.value);
  }

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::size_t size_ = 0;
};

}  // namespace platform::Detail
