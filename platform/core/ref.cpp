/*
 * Handles resolve through one shared table, matched by slot index and generation. A HandleOwner
 * holds a slot from construction to destruction, and KillHandle can make its handles read as null
 * before that. Released slots are reused, so the generation tells an old handle from a new one.
 */
#include "platform/core/ref.h"

#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace Detail {
namespace {

struct Slot {
  HandleOwner* owner = nullptr;
  std::uint32_t generation = 1;
  bool live = false;
};

struct Table {
  std::vector<Slot> slots{1};  // slot 0 stays empty
  std::vector<std::uint32_t> freeList;
  std::uint32_t reserved = 0;
};

Table& T() {
  static Table t;
  return t;
}

}  // namespace

HandleId AllocateHandle(HandleOwner* owner) {
  Table& t = T();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.owner = owner;
  s.live = true;
  ++t.reserved;
  return {index, s.generation};
}

void KillHandle(HandleId id) {
  Table& t = T();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation || !s.live) return;
  // The generation stays as it is, so the later ReleaseHandle still matches and can free the slot.
  s.live = false;
}

void ReleaseHandle(HandleId id) {
  Table& t = T();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation) return;
  s.owner = nullptr;
  s.live = false;
  // Slot 5 released at generation 1 is reused as {5, 2}, so an old {5, 1} resolves to null and a
  // second release of it returns early.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.freeList.push_back(id.index);
  --t.reserved;
}

HandleOwner* ResolveHandle(HandleId id) {
  Table& t = T();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return (s.generation == id.generation && s.live) ? s.owner : nullptr;
}

// Includes killed slots until they are released.
std::uint32_t LiveHandleCount() { return T().reserved; }

}  // namespace Detail

HandleOwner::HandleOwner() : id_(Detail::AllocateHandle(this)) {}
HandleOwner::~HandleOwner() { Detail::ReleaseHandle(id_); }

}  // namespace platform
