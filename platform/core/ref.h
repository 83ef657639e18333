// Generation-checked handles. Objects and components own a slot in one table; a Ref holds
// the slot index and generation, so it reads as null the moment its target is destroyed
// (Destroy bumps the generation at once, before the memory goes at the end of the frame).
#pragma once
#include <cstdint>

namespace platform {

class HandleOwner;

namespace Detail {
struct HandleId {
  std::uint32_t index = 0;  // 0 is never a live slot
  std::uint32_t generation = 0;
  constexpr bool operator==(const HandleId&) const = default;
};
HandleId AllocateHandle(HandleOwner* owner);
// Makes every handle to the slot dead; the slot stays reserved until ReleaseHandle.
void KillHandle(HandleId id);
void ReleaseHandle(HandleId id);
HandleOwner* ResolveHandle(HandleId id);
// Number of reserved slots (for tests and benchmarks).
std::uint32_t LiveHandleCount();
}  // namespace Detail

// Base of everything reachable by Ref. Not copyable, not movable: handles point at it.
class HandleOwner {
 public:
  HandleOwner();
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  virtual ~HandleOwner();
  [[nodiscard]] Detail::HandleId handleId() const { return id_; }
  // False once destruction was asked for, even while the memory is still there.
  [[nodiscard]] bool isAlive() const { return Detail::ResolveHandle(id_) == this; }

 protected:
  void KillHandles() { Detail::KillHandle(id_); }

 private:
  Detail::HandleId id_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) {  // NOLINT(google-explicit-constructor): a raw pointer is the usual source
    if (target) id_ = target->handleId();
  }
  // Null when the target was destroyed (or never set).
  [[nodiscard]] T* Get() const { return static_cast<T*>(Detail::ResolveHandle(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  [[nodiscard]] bool isAlive() const { return Get() != nullptr; }
  void Reset() { id_ = {}; }
  // Same target, alive or not.
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return p ? id_ == p->handleId() : !isAlive(); }

 private:
  Detail::HandleId id_;
};

}  // namespace platform
