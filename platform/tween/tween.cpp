/*
 * Runs tweens and sequences from one pool of nodes in a global manager. A handle is a slot index
 * plus a generation, and calls on it resolve that pair first, so a stale handle does nothing.
 * Update steps the top-level nodes: link and target checks, delay, startup, then a move to an
 * absolute elapsed time, which writes a value or drives a sequence's children and then fires
 * callbacks. A kill just marks the node; its slot is freed by the compaction that ends Update, so
 * indices stay valid while callbacks run. Nothing here is locked, so calls must not overlap
 * between threads.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/tween/detail/key_heads.h"
#include "platform/tween/shapes.h"

namespace platform {
namespace Detail {
namespace {

constexpr std::uint32_t None = 0xFFFFFFFFu;
constexpr std::uint32_t ChunkShift = 8;
constexpr std::uint32_t ChunkSize = 1u << ChunkShift;
constexpr std::size_t InlineAccessorBytes = 96;
constexpr std::uint64_t DefaultShakeSeed = 0x5EED5EEDull;
// Lies below every child's start, since starts are clamped to 0 or more. Drive fires callbacks
// strictly after `from`, so a callback at 0 still counts as passed on the first run.
constexpr double Before = -1.0;  // sequence position before anything ran

enum class Kind : std::uint8_t { Tweener, Sequence };

// Membership of one key's intrusive list (by target or by linked object).
struct KeyLinks {
  // Null means the node is in no list. While it is set, a prev of None marks the head, which is
  // the one the table points to.
  const void* key = nullptr;
  std::uint32_t prev = None;
  std::uint32_t next = None;
};

struct Child {
  std::uint32_t node = None;  // None: a callback
  // Seconds from the start of the sequence's timeline; prepending a tween or an interval shifts
  // it.
  double start = 0;
  double span = 0;  // own delay plus all loops
  std::function<void()> callback;
};

// One pooled tween or sequence. The fields a step reads come first, the cold ones after.
struct Node {
  // Raised at each release and never 0, so ids handed out for an earlier use of the slot stop
  // matching.
  std::uint32_t generation = 1;
  bool used = false;
  // Dead to handles, but the slot is still held until Compact frees it.
  bool killed = false;
  // Driven by a parent sequence. Update, the by-target calls and the counts pass over it.
  bool nested = false;
  bool playing = true;
  bool delayDone = false;
  bool started = false;
  bool completed = false;
  bool autoKill = true;
  bool relative = false;
  bool hasFrom = false;
  // From() has already made the end absolute, so ReadStart must not add the start to it again.
  bool fromSwap = false;
  bool targetWatched = false;
  // Set on a nested tween whose target is gone. It stops writing but stays in place, so the rest
  // of the sequence plays on.
  bool deadTarget = false;
  bool accessorOnHeap = false;
  std::uint8_t callbacks = 0;  // bits of the callback slots that are set
  Kind kind = Kind::Tweener;
  Shape shape = Shape::Lerp;
  TimeKind clock = TimeKind::Game;
  LoopKind loopKind = LoopKind::Restart;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
  Ease ease = DefaultEase;
  int count = 0;
  int loops = 1;
  float delay = 0;
  float delayElapsed = 0;
  float overshoot = DefaultOvershoot;
  float period = 0;
  double duration = 0;
  double elapsed = 0;   // after the delay, loops included
  double position = 0;  // within the current loop
  std::int64_t completedLoops = 0;
  float start[4] = {0, 0, 0, 0};
  // For a punch or shake this holds the strength vector rather than an end value.
  float end[4] = {0, 0, 0, 0};
  float change[4] = {0, 0, 0, 0};
  Accessor* accessor = nullptr;
  KeyLinks byLink;
  // Resolved before the raw pointer in byLink.key is used, since the object may be gone by then.
  HandleId linkHandle;
  HandleId targetHandle;
  alignas(std::max_align_t) unsigned char storage[InlineAccessorBytes];
  // Cold.
  std::function<float(float)> customEase;
  std::size_t heapAlign = 0;
  PunchOptions punch;
  ShakeOptions shake;
  float jumpPower = 0;
  int jumps = 1;
  std::vector<Segment> segments;
  KeyLinks byTarget;
  // Sequences.
  std::vector<Child> children;
  double lastInsert = 0;
  // Timeline position the children were last driven to, within loop seqLoop. The next Drive starts
  // from here.
  double seqPrev = Before;
  std::int64_t seqLoop = 0;
  std::uint32_t parent = None;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

using Callback = std::function<void()> Node::*;

struct Manager {
  std::vector<std::unique_ptr<Node[]>> chunks;
  std::uint32_t slotCount = 1;  // slot 0 is never handed out
  std::vector<std::uint32_t> freeList;
  std::vector<std::uint32_t> active;  // top-level tweens in creation order (plus stale entries)
  KeyHeads targetHeads;
  KeyHeads linkHeads;
  // Children lists of released sequences: a new sequence takes one, so building a sequence in a
  // warm frame allocates nothing whichever slot it lands on.
  std::vector<std::vector<Child>> spareChildren;
  // Held by pointer, so a list in use stays put when a deeper call makes the outer vector grow.
  std::vector<std::unique_ptr<std::vector<TweenId>>> scratch;  // one per nesting level of by-target calls
  int scratchDepth = 0;
  Rng shakeRng{DefaultShakeSeed};
  bool inStep = false;
  int quiet = 0;  // > 0: callbacks are not fired (rewinds)
};

// A plain global at a fixed address (M() runs for every tween every step), constructed at start-up
// and never destroyed, so destroy listeners running at exit still find it.
alignas(Manager) unsigned char gManagerStorage[sizeof(Manager)];
[[maybe_unused]] Manager* const gManagerMade = ::new (gManagerStorage) Manager;
inline Manager& M() { return *std::launder(reinterpret_cast<Manager*>(gManagerStorage)); }

// Slot 600 is entry 88 of chunk 2, as 600 = 2 * 256 + 88. Chunks are not moved or freed, so a Node
// reference survives callbacks that create tweens. The index must be one already handed out.
Node& N(std::uint32_t i) { return M().chunks[i >> ChunkShift][i & (ChunkSize - 1)]; }

// Asked after anything that may run a callback, since the callback can kill the tween.
bool Alive(std::uint32_t i, std::uint32_t gen) {
  const Node& n = N(i);
  return n.used && n.generation == gen && !n.killed;
}

Node* Live(TweenId id) {
  Manager& m = M();
  // Index 0 is what no tween has, and the upper bound keeps N from reaching past the chunks.
  if (id.index == 0 || id.index >= m.slotCount) return nullptr;
  Node& n = N(id.index);
  return (n.used && n.generation == id.generation && !n.killed) ? &n : nullptr;
}

// Live and not driven by a sequence; warns about handles of sequence children.
Node* LiveTop(TweenId id, const char* what) {
  Node* n = Live(id);
  if (n && n->nested) {
    LogWarning(std::string("[Tweens] ") + what + " ignored: the tween is inside a sequence, which drives it.");
    return nullptr;
  }
  return n;
}

// ---- the by-key indexes ----

void Unlink(KeyHeads& heads, KeyLinks Node::*member, std::uint32_t i) {
  KeyLinks& l = N(i).*member;
  if (!l.key) return;
  // The table knows just the head of each list. It changes when the head leaves: a sole member
  // takes the key out, otherwise the next node becomes head.
  if (l.prev != None) {
    (N(l.prev).*member).next = l.next;
  } else if (l.next == None) {
    heads.Erase(l.key);
  } else {
    *heads.Find(l.key) = l.next;
  }
  if (l.next != None) (N(l.next).*member).prev = l.prev;
  l = KeyLinks{};
}

void LinkKey(KeyHeads& heads, KeyLinks Node::*member, std::uint32_t i, const void* key) {
  // Setting the same key again keeps the node's place in the list.
  if ((N(i).*member).key == key) return;
  Unlink(heads, member, i);
  if (!key) return;
  KeyLinks& l = N(i).*member;
  l.key = key;
  // New nodes go to the front, so a walk meets the latest one first. The head pointer is valid
  // until the next insert and is used up before that.
  auto [head, inserted] = heads.TryEmplace(key, i);
  if (!inserted) {
    l.next = *head;
    (N(*head).*member).prev = i;
    *head = i;
  }
}

// Scratch list of ids for by-key operations, safe against re-entry from callbacks.
class Scratch {
 public:
  // Each nesting depth has its own list. When an OnKill fired by one by-target call makes another
  // such call, the inner one does not clear the ids the outer one is walking. The lists are kept,
  // so later calls reuse their memory.
  Scratch() {
    Manager& m = M();
    if (m.scratch.size() <= static_cast<std::size_t>(m.scratchDepth))
      m.scratch.push_back(std::make_unique<std::vector<TweenId>>());
    list_ = m.scratch[static_cast<std::size_t>(m.scratchDepth++)].get();
    list_->clear();
  }
  ~Scratch() { --M().scratchDepth; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<TweenId>& list() { return *list_; }

 private:
  std::vector<TweenId>* list_;
};

// Copies ids out before anything is done to them, because callbacks may relink nodes in the middle
// of the walk. Callers must check each id with Live before acting on it. Collecting several keys
// into one list can add the same id twice.
void CollectKey(const KeyHeads& heads, KeyLinks Node::*member, const void* key, std::vector<TweenId>& out) {
  if (!key) return;
  const std::uint32_t* head = heads.Find(key);
  if (!head) return;
  for (std::uint32_t i = *head; i != None; i = (N(i).*member).next) {
    const Node& n = N(i);
    if (n.used && !n.killed && !n.nested) out.push_back({i, n.generation});
  }
}

// ---- slots ----

void DestroyAccessor(Node& n) {
  if (!n.accessor) return;
  // The accessor was built in raw storage, so its destructor is called by hand. Heap storage must
  // go back with the alignment it was allocated with.
  n.accessor->~Accessor();
  if (n.accessorOnHeap) ::operator delete(static_cast<void*>(n.accessor), std::align_val_t(n.heapAlign));
  n.accessor = nullptr;
  n.accessorOnHeap = false;
}

// Back to defaults, keeping the generation and the capacity of the vectors.
void Recycle(Node& n) {
  // The accessor must have been destroyed before this: the assignment below overwrites the inline
  // storage it may live in.
  std::uint32_t gen = n.generation;
  std::vector<Segment> segments = std::move(n.segments);
  std::vector<Child> children = std::move(n.children);
  segments.clear();
  children.clear();
  n = Node{};
  n.generation = gen;
  n.segments = std::move(segments);
  n.children = std::move(children);
}

std::uint32_t Allocate(Kind kind) {
  Manager& m = M();
  std::uint32_t i;
  if (!m.freeList.empty()) {
    i = m.freeList.back();
    m.freeList.pop_back();
  } else {
    // A chunk is added when the next slot falls beyond the last one: slot 256 is the first to need
    // chunk 1.
    if ((m.slotCount >> ChunkShift) >= m.chunks.size()) m.chunks.push_back(std::make_unique<Node[]>(ChunkSize));
    i = m.slotCount++;
  }
  Node& n = N(i);
  n.used = true;
  n.kind = kind;
  // A sequence's ease bends its whole timeline, so it starts out linear and children run at their
  // own speed.
  if (kind == Kind::Sequence) n.ease = Ease::Linear;
  m.active.push_back(i);
  return i;
}

void Release(std::uint32_t i) {
  Manager& m = M();
  Node& n = N(i);
  // Keeps a slot from entering the free list twice.
  if (!n.used) return;
  for (Child& c : n.children)
    if (c.node != None) Release(c.node);
  Unlink(m.targetHeads, &Node::byTarget, i);
  Unlink(m.linkHeads, &Node::byLink, i);
  DestroyAccessor(n);
  if (n.children.capacity() > 0) {
    n.children.clear();
    m.spareChildren.push_back(std::move(n.children));
    n.children = {};
  }
  Recycle(n);
  // After Recycle, which keeps the generation. On wrap-around 0 is skipped.
  if (++n.generation == 0) n.generation = 1;
  m.freeList.push_back(i);
}

// Drops stale entries of the active list and frees killed tweens, keeping creation order.
void Compact() {
  // Must run outside the stepping loop, which still works with these indices. Survivors move down
  // in place, as w never passes r.
  Manager& m = M();
  std::size_t w = 0;
  for (std::size_t r = 0; r < m.active.size(); ++r) {
    std::uint32_t i = m.active[r];
    Node& n = N(i);
    // A nested node leaves the active list here; from then on it is freed along with its sequence.
    if (!n.used || n.nested) continue;
    if (n.killed) {
      Release(i);
      continue;
    }
    m.active[w++] = i;
  }
  m.active.resize(w);
}

// ---- callbacks ----

// Fires a callback slot; the function is moved out while it runs so it may replace itself.
// Returns whether the tween is still alive.
constexpr std::uint8_t BitOf(Callback slot) {
  if (slot == &Node::onStart) return 1;
  if (slot == &Node::onUpdate) return 2;
  if (slot == &Node::onStepComplete) return 4;
  if (slot == &Node::onComplete) return 8;
  return 16;
}

// The result has to be checked before going on, as the callback may have killed the tween. Where
// nothing is fired, because the slot is unset or callbacks are quiet, the result still tells
// whether the tween is alive.
bool Fire(std::uint32_t i, std::uint32_t gen, Callback slot) {
  Node& n = N(i);
  std::uint8_t bit = BitOf(slot);
  // The slot is empty while its own callback runs (a re-entrant step of the same tween).
  if (!(n.callbacks & bit) || M().quiet > 0 || !(n.*slot)) return Alive(i, gen);
  std::function<void()> fn = std::move(n.*slot);
  n.*slot = nullptr;
  fn();
  // Put it back unless the callback set or cleared the slot meanwhile.
  Node& after = N(i);
  if (after.used && after.generation == gen && (after.callbacks & bit) && !(after.*slot)) after.*slot = std::move(fn);
  return Alive(i, gen);
}

void SetCallback(Node& n, Callback slot, std::function<void()> fn) {
  // The bit and the slot must change together, as Fire looks at the bit first. An empty function
  // clears both.
  std::uint8_t bit = BitOf(slot);
  n.callbacks = fn ? (n.callbacks | bit) : (n.callbacks & ~bit);
  n.*slot = std::move(fn);
}

void KillNode(std::uint32_t i);

void KillChildren(std::uint32_t i) {
  Node& n = N(i);
  for (std::size_t k = 0; k < n.children.size(); ++k) {
    std::uint32_t c = N(i).children[k].node;
    if (c == None || N(c).killed) continue;
    // Marked before the recursion and the callback, so OnKill already sees a dead handle and
    // cannot kill the child again. Grandchildren are reported before their parent.
    N(c).killed = true;
    KillChildren(c);
    Fire(c, N(c).generation, &Node::onKill);
  }
}

// Marks the tween dead (handles read dead at once), then fires OnKill of its children and its own.
void KillNode(std::uint32_t i) {
  Node& n = N(i);
  // A second kill ends here, so OnKill fires once. A kill made between updates keeps its slot
  // until the next Update compacts.
  if (!n.used || n.killed) return;
  n.killed = true;
  KillChildren(i);
  Fire(i, n.generation, &Node::onKill);
}

// ---- evaluation ----

float EaseOf(const Node& n, float t, double duration) {
  // The input of a custom curve is clamped but its result is not, so it may overshoot the end
  // value.
  if (n.customEase) return n.customEase(std::clamp(t, 0.f, 1.f));
  return EaseValue(n.ease, t, n.overshoot, n.period, static_cast<float>(duration));
}

// A plain pointer key is not watched and counts as alive.
bool TargetAlive(const Node& n) { return !n.targetWatched || ResolveHandle(n.targetHandle) != nullptr; }

// Offset of a punch or shake at `time` seconds into the loop; each leg has the tween's ease.
Vec3 SegmentOffset(const Node& n, float time) {
  const std::vector<Segment>& s = n.segments;
  if (s.empty()) return {};
  // With legs ending at 0.25 and 1, time 0.5 falls in the second, at u = 0.25 / 0.75, about 0.33.
  // A time past the last end stays on the last leg with u clamped to 1.
  std::size_t k = 0;
  while (k + 1 < s.size() && time > s[k].end) ++k;
  float legStart = k == 0 ? 0.f : s[k - 1].end;
  Vec3 from = k == 0 ? Vec3{} : s[k - 1].to;
  float length = s[k].end - legStart;
  float u = length > 0 ? std::clamp((time - legStart) / length, 0.f, 1.f) : 1.f;
  float e = EaseOf(n, u, length);
  return from + (s[k].to - from) * e;
}

// Whole-jump ease u: linear travel, numJumps out-quad arcs up and down, and the height
// difference eased out-quad over the whole jump.
void JumpValue(const Node& n, float u, float* v) {
  // An ease that overshoots cannot carry the jump beyond its two ends.
  u = std::clamp(u, 0.f, 1.f);
  if (u >= 1) {
    std::copy(n.end, n.end + n.count, v);
    return;
  }
  for (int c = 0; c < n.count; ++c) v[c] = n.start[c] * (1 - u) + n.end[c] * u;
  // Each jump is an upward and a downward half. With 2 jumps and u = 0.375, h is 1.5: half 1,
  // which goes down, at 0.5, so the arc is 0.75 of the jump power.
  float halves = 2.f * static_cast<float>(n.jumps);
  float h = u * halves;
  float k = std::floor(h);
  float local = h - k;
  // A point on a boundary counts as the end of the half before it: with one jump, u = 0.5 is the
  // first half at 1, the top of the arc.
  if (local <= 0 && k > 0) {
    k -= 1;
    local = 1;
  }
  bool down = static_cast<int>(k) % 2 != 0;
  float arc = EaseValue(Ease::OutQuad, down ? 1 - local : local);
  // Replaces the linear value written for component 1 above, the height.
  v[1] = n.start[1] + n.jumpPower * arc + (n.end[1] - n.start[1]) * EaseValue(Ease::OutQuad, u);
}

// Reads the start value and settles the end from it. False when the target is gone.
bool ReadStart(std::uint32_t i) {
  Node& n = N(i);
  // Delayed calls have no accessor and so nothing to read.
  if (!n.accessor) return true;
  if (!TargetAlive(n)) return false;
  float current[4] = {0, 0, 0, 0};
  n.accessor->Get(current);
  switch (n.shape) {
    case Shape::Lerp:
      if (!n.hasFrom) std::copy(current, current + 4, n.start);
      // A relative end becomes absolute here: start 3 and end 2 give end 5 and change 2. This must
      // happen once, which holds because `started` stays set through a restart.
      if (n.relative && !n.fromSwap)
        for (int c = 0; c < n.count; ++c) n.end[c] += n.start[c];
      for (int c = 0; c < n.count; ++c) n.change[c] = n.end[c] - n.start[c];
      break;
    case Shape::Punch:
      std::copy(current, current + 4, n.start);
      BuildPunch({n.end[0], n.end[1], n.end[2]}, static_cast<float>(n.duration), n.punch, n.segments);
      break;
    case Shape::Shake:
      std::copy(current, current + 4, n.start);
      // The legs are drawn once per tween, so loops and restarts repeat the same shake. The
      // generator is shared, so the order in which shakes start decides what each one gets.
      BuildShake({n.end[0], n.end[1], n.end[2]}, static_cast<float>(n.duration), n.shake, M().shakeRng, n.segments);
      break;
    case Shape::Jump:
      std::copy(current, current + 4, n.start);
      if (n.relative)
        for (int c = 0; c < n.count; ++c) n.end[c] += n.start[c];
      break;
  }
  return true;
}

// Startup once the delay is over: start values, then OnStart. Returns whether it is alive.
bool Startup(std::uint32_t i) {
  Node& n = N(i);
  std::uint32_t gen = n.generation;
  // Set before OnStart fires, so a callback that moves this tween does not start it a second time.
  n.started = true;
  n.delayDone = true;
  if (n.kind == Kind::Tweener && !ReadStart(i)) {
    // A nested tween must stay, as its sequence still refers to it; a top-level one can go.
    // Neither fires OnStart.
    if (n.nested)
      n.deadTarget = true;
    else
      KillNode(i);
    return Alive(i, gen);
  }
  return Fire(i, gen, &Node::onStart);
}

void GotoElapsed(std::uint32_t i, double elapsed);

// Writes the value at loop `loop` and normalised loop time u (already mirrored for yoyo).
void ApplyTweener(std::uint32_t i, std::int64_t loop, float u) {
  Node& n = N(i);
  if (!n.accessor || n.deadTarget) return;
  // Checked at every write, since the setter may reach into the target.
  if (!TargetAlive(n)) {
    if (n.nested)
      n.deadTarget = true;
    else
      KillNode(i);
    return;
  }
  float v[4] = {0, 0, 0, 0};
  switch (n.shape) {
    case Shape::Lerp: {
      float e = EaseOf(n, u, n.duration);
      // Each finished loop adds the whole change: start 0, change 10, loop 2 and e = 0.5 give 25.
      if (n.loopKind == LoopKind::Incremental) {
        float l = static_cast<float>(loop);
        for (int c = 0; c < n.count; ++c) v[c] = n.start[c] + n.change[c] * l + n.change[c] * e;
      } else if (e == 1.f) {
        // Copied rather than computed, so the tween lands on the exact end without rounding error.
        std::copy(n.end, n.end + 4, v);
      } else {
        for (int c = 0; c < n.count; ++c) v[c] = n.start[c] + n.change[c] * e;
      }
      break;
    }
    case Shape::Punch:
    case Shape::Shake: {
      // u is plain loop time here, because SegmentOffset applies the ease to each leg separately.
      Vec3 o = SegmentOffset(n, u * static_cast<float>(n.duration));
      const float offset[3] = {o.x, o.y, o.z};
      for (int c = 0; c < n.count; ++c) v[c] = n.start[c] + (c < 3 ? offset[c] : 0.f);
      break;
    }
    case Shape::Jump: JumpValue(n, EaseOf(n, u, n.duration), v); break;
  }
  n.accessor->Set(v);
}

// Brings a child to `local` seconds of its own span (its delay first).
void NestedGoto(std::uint32_t c, double local) {
  Node& ch = N(c);
  if (ch.deadTarget) return;
  // A child already started is being driven backwards and returns to its start value. One not yet
  // started is left alone, so it does not read its start value too early.
  if (local < ch.delay) {
    if (ch.started) GotoElapsed(c, 0);
    return;
  }
  // The start value is read when the timeline first reaches the child, so a second move in a row
  // begins where the first one ended.
  if (!ch.started && !Startup(c)) return;
  GotoElapsed(c, local - ch.delay);
}

// Moves a sequence's timeline from `from` to `to` (seconds), driving the children it touches:
// forwards in insertion order, backwards in reverse. Returns whether the sequence is alive.
bool Drive(std::uint32_t i, double from, double to) {
  std::uint32_t gen = N(i).generation;
  std::size_t count = N(i).children.size();
  if (to >= from) {
    for (std::size_t k = 0; k < count; ++k) {
      Child& c = N(i).children[k];
      if (c.node == None) {
        // The range leaves out `from` and includes `to`, so a callback at 0.5 fires in the step
        // from 0 to 0.5 and not again in the step from 0.5 to 1.
        if (from < c.start && c.start <= to && c.callback && M().quiet == 0) {
          std::function<void()> fn = std::move(c.callback);  // moved, not copied: no allocation
          fn();
          if (!Alive(i, gen)) return false;
          N(i).children[k].callback = std::move(fn);
        }
        continue;
      }
      if (to < c.start) continue;
      // A child that ended before this stretch is not written again; it would overwrite later
      // children on the same property.
      if (from >= c.start + c.span && N(c.node).started) continue;
      // Cut to the span, so a long step still lands on the child's exact end.
      NestedGoto(c.node, std::min(to - c.start, c.span));
      if (!Alive(i, gen)) return false;
    }
  } else {
    // In reverse order, the earliest child on a shared property writes last and brings back the
    // first value. Callbacks do not fire on the way back.
    for (std::size_t k = count; k-- > 0;) {
      Child& c = N(i).children[k];
      if (c.node == None) continue;
      if (from <= c.start) continue;
      if (to >= c.start + c.span) continue;
      NestedGoto(c.node, std::max(to - c.start, 0.0));
      if (!Alive(i, gen)) return false;
    }
  }
  return true;
}

// Rewinds every child to its start, as before the sequence first ran (callbacks silent).
bool RewindSequence(std::uint32_t i) {
  // A counter rather than a flag, because rewinding a sequence can rewind sequences nested in it.
  ++M().quiet;
  bool alive = Drive(i, N(i).seqPrev, Before);
  --M().quiet;
  if (alive) N(i).seqPrev = Before;
  return alive;
}

void ApplySequence(std::uint32_t i, std::int64_t loop, float u, double position) {
  double d = N(i).duration;
  bool yoyo = N(i).loopKind == LoopKind::Yoyo;
  // Loops are walked forwards alone, so a move to an earlier loop rewinds to the start and plays
  // up to it again.
  if (loop < N(i).seqLoop) {
    if (!RewindSequence(i)) return;
    N(i).seqLoop = 0;
  }
  // Finish each loop passed: play to its end, then rewind (restart) or turn round (yoyo).
  while (N(i).seqLoop < loop) {
    // In yoyo, odd loops run from the end back to 0 and the next loop goes on from there, so no
    // rewind is needed.
    bool backwards = yoyo && N(i).seqLoop % 2 != 0;
    double loopEnd = backwards ? 0.0 : d;
    if (!Drive(i, N(i).seqPrev, loopEnd)) return;
    N(i).seqPrev = loopEnd;
    if (!yoyo && !RewindSequence(i)) return;
    N(i).seqLoop += 1;
  }
  // Linear timelines use the position itself, so children land on exact times.
  const Node& n = N(i);
  double to = d <= 0 ? 0.0 : (n.ease == Ease::Linear && !n.customEase) ? position : d * EaseOf(n, u, d);
  // The position is saved just when the sequence survived its children's callbacks.
  if (Drive(i, N(i).seqPrev, to)) N(i).seqPrev = to;
}

// Moves a tween or sequence to `elapsed` seconds after its delay and fires what it passes.
void GotoElapsed(std::uint32_t i, double elapsed) {
  Node& n = N(i);
  std::uint32_t gen = n.generation;
  double d = n.duration;
  // A zero duration is never endless. It always takes the completing branch, which also keeps the
  // division by d below from seeing 0.
  bool endless = n.loops < 0 && d > 0;
  std::int64_t loops = n.loops < 1 ? 1 : n.loops;
  double e = std::max(0.0, elapsed);
  bool completing = !endless && e >= d * static_cast<double>(loops);
  std::int64_t loop;
  std::int64_t done;
  double p;
  if (completing) {
    // Cuts any excess, including the infinity CompleteNode passes, to the total length.
    e = d * static_cast<double>(loops);
    loop = loops - 1;
    done = loops;
    p = d;
  } else {
    // With d = 2 and e = 5, two loops are done and p = 1 in loop 2. With e = 4, p comes out as 0,
    // so the step below shows loop 1 at p = 2.
    done = static_cast<std::int64_t>(std::floor(e / d));
    loop = done;
    p = e - static_cast<double>(loop) * d;
    // On a loop boundary the value shows the end of the loop just finished.
    if (p <= 0 && loop > 0) {
      --loop;
      p = d;
    }
  }
  float u = d > 0 ? static_cast<float>(p / d) : 1.f;
  double mirrored = p;
  // Odd loops run backwards: with d = 2 and p = 0.5, u goes from 0.25 to 0.75 and a sequence gets
  // position 1.5.
  if (n.loopKind == LoopKind::Yoyo && loop % 2 != 0) {
    u = 1.f - u;
    mirrored = d - p;
  }
  std::int64_t before = n.completedLoops;
  // Stored before the value is written, so setters and callbacks that ask the handle see the new
  // time.
  n.elapsed = e;
  n.position = p;
  n.completedLoops = done;
  // Moving back, or passing through in a rewind, lets OnComplete fire again later.
  if (!completing || M().quiet > 0) n.completed = false;

  if (n.kind == Kind::Tweener)
    ApplyTweener(i, loop, u);
  else
    ApplySequence(i, loop, u, mirrored);
  if (!Alive(i, gen) || M().quiet > 0) return;

  if (!Fire(i, gen, &Node::onUpdate)) return;
  // Fires once per loop passed: a single step from 0 to 5 seconds with d = 2 fires twice. Moving
  // backwards fires none.
  for (std::int64_t k = before; k < done; ++k)
    if (!Fire(i, gen, &Node::onStepComplete)) return;
  Node& after = N(i);
  // A callback above may already have completed the tween; the flag keeps OnComplete to one call.
  if (completing && !after.completed) {
    after.completed = true;
    if (!Fire(i, gen, &Node::onComplete)) return;
    // A nested tween stays alive after its end, because the sequence may loop or rewind through
    // it.
    if (!N(i).nested) {
      if (N(i).autoKill)
        KillNode(i);
      else
        N(i).playing = false;
    }
  }
}

// Jumps a top-level tween to its end. False when it cannot (endless).
bool CompleteNode(std::uint32_t i) {
  Node& n = N(i);
  std::uint32_t gen = n.generation;
  if (n.loops < 0 && n.duration > 0) return false;
  if (n.completed) return true;
  // Start and end values must be settled before the jump. This also skips what is left of the
  // delay.
  if (!n.started && !Startup(i)) return true;
  if (!Alive(i, gen)) return true;
  GotoElapsed(i, std::numeric_limits<double>::infinity());
  return true;
}

void KillTop(std::uint32_t i, bool complete) {
  std::uint32_t gen = N(i).generation;
  if (complete) CompleteNode(i);
  // Completing may already have killed the tween through auto-kill. An endless one cannot complete
  // and is just killed.
  if (Alive(i, gen)) KillNode(i);
}

void RestartTop(std::uint32_t i, bool includeDelay) {
  Node& n = N(i);
  std::uint32_t gen = n.generation;
  // Puts the start values back without callbacks. A sequence is then rewound to before 0, so
  // callbacks at 0 fire again. A tween that has not started has nothing to put back.
  if (n.started) {
    ++M().quiet;
    GotoElapsed(i, 0);
    --M().quiet;
    if (!Alive(i, gen)) return;
    if (N(i).kind == Kind::Sequence) {
      if (!RewindSequence(i)) return;
      N(i).seqLoop = 0;
    }
  }
  Node& r = N(i);
  // `started` is not cleared: the start values of the first run are reused and OnStart does not
  // fire again.
  r.elapsed = 0;
  r.position = 0;
  r.completedLoops = 0;
  r.completed = false;
  r.playing = true;
  if (includeDelay) {
    r.delayElapsed = 0;
    r.delayDone = false;
  }
}

// One step of a top-level tween.
void StepTop(std::uint32_t i, float realDelta, float gameDelta) {
  Node& n = N(i);
  if (!n.used || n.killed || n.nested) return;
  std::uint32_t gen = n.generation;
  if (n.byLink.key) {
    // Comes before the cast below, as the key is a raw pointer that outlives its object.
    if (ResolveHandle(n.linkHandle) == nullptr) {
      KillNode(i);
      return;
    }
    const Object* link = static_cast<const Object*>(n.byLink.key);
    if (!link->activeInHierarchy()) {
      if (n.linkBehaviour == LinkBehaviour::KillOnDisable) {
        KillNode(i);
        return;
      }
      // Returns before the clock moves, so the delay waits too.
      if (n.linkBehaviour == LinkBehaviour::PauseWhileInactive) return;
    }
  }
  // Comes before the paused check, so a paused tween is also removed once its target is gone.
  if (!TargetAlive(n)) {
    KillNode(i);
    return;
  }
  if (!n.playing || n.completed) return;
  float dt = n.clock == TimeKind::Real ? realDelta : gameDelta;
  if (!n.delayDone) {
    n.delayElapsed += dt;
    if (n.delayElapsed < n.delay) return;
    // Time beyond the delay goes to the tween: with delay 1, 0.9 waited and a step of 0.3, it
    // starts 0.2 seconds in.
    dt = n.delayElapsed - n.delay;
    n.delayElapsed = n.delay;
    n.delayDone = true;
  }
  if (!n.started && !Startup(i)) return;
  if (!Alive(i, gen)) return;
  // Elapsed is read afresh, since OnStart may have moved the tween.
  GotoElapsed(i, N(i).elapsed + dt);
}

// Target keys are the address of the HandleOwner part. Registering and looking up must both go
// through here, because a derived pointer turned straight into a void pointer can hold another
// address.
const void* KeyOf(const HandleOwner* h) { return static_cast<const void*>(h); }
const void* KeyOf(const Transform* t) { return t ? KeyOf(static_cast<const HandleOwner*>(&t->object())) : nullptr; }

template <typename Fn>
int ForTarget(const void* key, Fn&& fn) {
  Scratch s;
  CollectKey(M().targetHeads, &Node::byTarget, key, s.list());
  int touched = 0;
  // A callback of an earlier entry may have killed this one, so it is checked again and not
  // counted.
  for (TweenId id : s.list())
    if (Live(id)) {
      fn(id.index);
      ++touched;
    }
  return touched;
}

// A sequence's children, given a spare list's storage when it has none.
std::vector<Child>& Kids(Node& seq) {
  Manager& m = M();
  if (seq.children.capacity() == 0 && !m.spareChildren.empty()) {
    seq.children = std::move(m.spareChildren.back());
    m.spareChildren.pop_back();
  }
  return seq.children;
}

void AddChild(std::uint32_t seq, std::uint32_t child, double at, bool front) {
  Node& c = N(child);
  if (c.loops < 0) {
    LogWarning("[Tweens] An endless tween inside a sequence plays one loop.");
    c.loops = 1;
  }
  // The node stays in the active list until the next Compact, and StepTop passes over it by this
  // flag.
  c.nested = true;
  c.parent = seq;
  // Delay 0.5 and three loops of 1 second span 3.5. The span is fixed here, so a child's delay and
  // loops must be set before it is added.
  double span = c.delay + c.duration * (c.loops < 1 ? 1 : c.loops);
  Child entry{child, at, span, {}};
  std::vector<Child>& kids = Kids(N(seq));
  if (front)
    kids.insert(kids.begin(), std::move(entry));
  else
    kids.push_back(std::move(entry));
}

// The sequence and child to build with, or null after asserting on misuse.
Node* Buildable(TweenId seq) {
  Node* s = Live(seq);
  if (!s) return nullptr;
  PLATFORM_ASSERT(!s->started, "children are added to a sequence before it starts");
  return s->started ? nullptr : s;
}

bool Adoptable(TweenId seq, TweenId child) {
  Node* c = Live(child);
  if (!c) {
    LogWarning("[Tweens] A dead tween was not added to the sequence.");
    return false;
  }
  // A started tween has already read its start value, and a nested one has a parent driving it.
  bool ok = !c->nested && !c->started && !(child == seq);
  PLATFORM_ASSERT(ok, "a sequence child must be a fresh tween that is in no sequence");
  if (!ok) return false;
  // A child's ancestors must not include the child itself.
  for (std::uint32_t p = seq.index; p != None; p = N(p).parent)
    if (p == child.index) {
      PLATFORM_ASSERT(false, "a sequence cannot contain itself");
      return false;
    }
  return true;
}

void ShiftChildren(Node& s, double by) {
  for (Child& c : s.children) c.start += by;
  s.lastInsert += by;
}

}  // namespace

// ---- construction ----

Reservation ReserveTweener(std::size_t size, std::size_t align) {
  // The first of two steps: the caller builds its accessor in the returned storage, then passes it
  // to FinishTweener, which hands it to the node.
  std::uint32_t i = Allocate(Kind::Tweener);
  Node& n = N(i);
  Reservation r{{i, n.generation}, nullptr};
  // Small accessors live inside the node and cost no allocation. Others go to the heap, with the
  // alignment kept for the release.
  if (size <= InlineAccessorBytes && align <= alignof(std::max_align_t)) {
    r.storage = n.storage;
  } else {
    r.storage = ::operator new(size, std::align_val_t(align));
    n.accessorOnHeap = true;
    n.heapAlign = align;
  }
  return r;
}

TweenId FinishTweener(Reservation r, Accessor* accessor, const TweenerSpec& spec) {
  Node& n = N(r.id.index);
  n.accessor = accessor;
  n.shape = spec.shape;
  n.count = spec.count;
  // A duration of zero completes at the first step after the delay.
  n.duration = std::max(0.f, spec.duration);
  std::copy(spec.end, spec.end + 4, n.end);
  n.punch = spec.punch;
  n.shake = spec.shake;
  n.jumpPower = spec.jumpPower;
  // At least one, as JumpValue splits the path into halves of jumps.
  n.jumps = std::max(1, spec.jumps);
  return r.id;
}

void SetFromPacked(TweenId id, const float* value, int count, bool relative) {
  Node* n = Live(id);
  if (!n) return;
  bool ok = n->kind == Kind::Tweener && n->shape == Shape::Lerp && n->accessor && count == n->count && !n->started;
  PLATFORM_ASSERT(ok, "From needs a fresh tween of the same value kind");
  if (!ok) return;
  float current[4] = {0, 0, 0, 0};
  if (relative) n->accessor->Get(current);
  // All four floats are copied whatever the count, so value must point to four.
  for (int c = 0; c < 4; ++c) n->start[c] = value[c] + (relative ? current[c] : 0.f);
  n->hasFrom = true;
  // Written at once, so the old value does not show until the tween starts.
  n->accessor->Set(n->start);
}

// ---- options ----

template <typename Self>
Self& TweenOptions<Self>::SetDelay(float seconds) {
  if (Node* n = Live(id_)) n->delay = std::max(0.f, seconds);
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Node* n = Live(id_)) {
    n->ease = ease;
    n->overshoot = overshootOrAmplitude;
    n->period = period;
    // EaseOf prefers a custom curve, so it must go for the new ease to take effect.
    n->customEase = nullptr;
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetEase(std::function<float(float)> curve) {
  // An empty function brings the enumerated ease back.
  if (Node* n = Live(id_)) n->customEase = std::move(curve);
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetEase(const EaseCurve& curve) {
  float length = curve.EndTime();
  // The lambda keeps its own copy of the curve. Normalised time is stretched to the curve's
  // length: with a last key at 2, t = 0.5 samples time 1.
  return SetEase(std::function<float(float)>([curve, length](float t) { return curve.Evaluate(t * length); }));
}

template <typename Self>
Self& TweenOptions<Self>::SetLoops(int count, LoopKind kind) {
  if (Node* n = Live(id_)) {
    // Zero counts as one loop, and any negative count becomes -1, endless.
    n->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
    n->loopKind = kind;
    if (n->nested && n->loops < 0) {
      LogWarning("[Tweens] An endless tween inside a sequence plays one loop.");
      n->loops = 1;
    }
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetRelative(bool on) {
  if (Node* n = Live(id_)) n->relative = on;
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetTimeKind(TimeKind clock) {
  if (Node* n = Live(id_)) n->clock = clock;
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetTarget(const HandleOwner* target) {
  if (Node* n = Live(id_)) {
    LinkKey(M().targetHeads, &Node::byTarget, id_.index, KeyOf(target));
    // A watched target's handle is checked at each step and write. Null takes the tween out of the
    // index and ends the watch.
    n->targetWatched = target != nullptr;
    n->targetHandle = target ? target->handleId() : HandleId{};
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetTarget(const Transform* target) {
  return SetTarget(target ? static_cast<const HandleOwner*>(&target->object()) : nullptr);
}

template <typename Self>
Self& TweenOptions<Self>::SetTarget(const void* key) {
  if (Node* n = Live(id_)) {
    LinkKey(M().targetHeads, &Node::byTarget, id_.index, key);
    // Nothing tells when a plain pointer dies, so the owner of such a key has to kill its tweens
    // itself.
    n->targetWatched = false;
    n->targetHandle = {};
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetLink(const Object* object, LinkBehaviour behaviour) {
  if (Node* n = Live(id_)) {
    // Keyed by the Object address itself, unlike targets, because StepTop casts the key back to
    // Object and KillLinked looks it up the same way.
    LinkKey(M().linkHeads, &Node::byLink, id_.index, static_cast<const void*>(object));
    n->linkHandle = object ? object->handleId() : HandleId{};
    n->linkBehaviour = behaviour;
  }
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::SetAutoKill(bool on) {
  // When off, a completed tween stays in its slot, stopped, and can be restarted until something
  // kills it.
  if (Node* n = Live(id_)) n->autoKill = on;
  return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenOptions<Self>::From() {
  Node* n = Live(id_);
  if (!n) return static_cast<Self&>(*this);
  bool ok = n->kind == Kind::Tweener && n->shape == Shape::Lerp && n->accessor && !n->started;
  PLATFORM_ASSERT(ok, "From needs a fresh value tween");
  if (!ok) return static_cast<Self&>(*this);
  float current[4] = {0, 0, 0, 0};
  n->accessor->Get(current);
  for (int c = 0; c < 4; ++c) {
    // With current 2 and end 5 the tween runs from 5 to 2; if relative, from 7 to 2. SetRelative
    // must therefore come before From.
    n->start[c] = n->end[c] + (n->relative ? current[c] : 0.f);
    n->end[c] = current[c];
  }
  n->hasFrom = true;
  n->fromSwap = true;
  n->accessor->Set(n->start);
  return static_cast<Self&>(*this);
}

#define PLATFORM_TWEEN_CALLBACK(Name, field)                               \
  template <typename Self>                                                 \
  Self& TweenOptions<Self>::Name(std::function<void()> fn) {               \
    if (Node* n = Live(id_)) SetCallback(*n, &Node::field, std::move(fn)); \
    return static_cast<Self&>(*this);                                      \
  }
PLATFORM_TWEEN_CALLBACK(OnStart, onStart)
PLATFORM_TWEEN_CALLBACK(OnUpdate, onUpdate)
PLATFORM_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
PLATFORM_TWEEN_CALLBACK(OnComplete, onComplete)
PLATFORM_TWEEN_CALLBACK(OnKill, onKill)
#undef PLATFORM_TWEEN_CALLBACK

// ---- control ----

template <typename Self>
void TweenOptions<Self>::Play() {
  // A completed tween stays still even so, as StepTop skips it until a restart or a move back.
  if (Node* n = LiveTop(id_, "Play")) n->playing = true;
}

template <typename Self>
void TweenOptions<Self>::Pause() {
  if (Node* n = LiveTop(id_, "Pause")) n->playing = false;
}

template <typename Self>
void TweenOptions<Self>::TogglePause() {
  if (Node* n = LiveTop(id_, "TogglePause")) n->playing = !n->playing;
}

template <typename Self>
void TweenOptions<Self>::Restart(bool includeDelay) {
  if (LiveTop(id_, "Restart")) RestartTop(id_.index, includeDelay);
}

template <typename Self>
void TweenOptions<Self>::Rewind(bool includeDelay) {
  if (!LiveTop(id_, "Rewind")) return;
  RestartTop(id_.index, includeDelay);
  // The restart writes values and may find the target gone, so the handle is resolved again.
  if (Node* n = Live(id_)) n->playing = false;
}

template <typename Self>
void TweenOptions<Self>::Complete() {
  if (LiveTop(id_, "Complete")) CompleteNode(id_.index);
}

template <typename Self>
void TweenOptions<Self>::Kill(bool complete) {
  if (LiveTop(id_, "Kill")) KillTop(id_.index, complete);
}

template <typename Self>
void TweenOptions<Self>::Goto(float seconds, bool andPlay) {
  if (!LiveTop(id_, "Goto")) return;
  std::uint32_t i = id_.index;
  // Starting here ends any delay, so the seconds given count from after it, loops included.
  if (!N(i).started && !Startup(i)) return;
  if (!Alive(i, id_.generation)) return;
  GotoElapsed(i, std::max(0.f, seconds));
  // Reaching the end may have killed the tween, or completed it, in which case there is nothing
  // left to play.
  if (Node* n = Live(id_)) n->playing = andPlay && !n->completed;
}

template <typename Self>
bool TweenOptions<Self>::IsActive() const {
  return Live(id_) != nullptr;
}

template <typename Self>
bool TweenOptions<Self>::isPlaying() const {
  const Node* n = Live(id_);
  if (!n) return false;
  while (n->nested) n = &N(n->parent);
  // For a nested tween this is the state of its outermost sequence, not whether the timeline has
  // reached it.
  return n->playing && !n->completed;
}

template <typename Self>
bool TweenOptions<Self>::IsComplete() const {
  const Node* n = Live(id_);
  return n && n->completed;
}

template <typename Self>
float TweenOptions<Self>::Elapsed(bool includeLoops) const {
  const Node* n = Live(id_);
  if (!n) return 0;
  return static_cast<float>(includeLoops ? n->elapsed : n->position);
}

template <typename Self>
float TweenOptions<Self>::Duration(bool includeLoops) const {
  const Node* n = Live(id_);
  if (!n) return 0;
  if (!includeLoops) return static_cast<float>(n->duration);
  // -1 stands for an endless total.
  if (n->loops < 0) return -1;
  return static_cast<float>(n->duration * n->loops);
}

template <typename Self>
float TweenOptions<Self>::ElapsedPercentage(bool includeLoops) const {
  const Node* n = Live(id_);
  if (!n) return 0;
  // Avoids dividing by zero: a zero-length tween goes straight from 0 to 1.
  if (n->duration <= 0) return n->completed ? 1.f : 0.f;
  if (!includeLoops || n->loops < 0) return static_cast<float>(n->position / n->duration);
  return static_cast<float>(n->elapsed / (n->duration * n->loops));
}

template <typename Self>
int TweenOptions<Self>::CompletedLoops() const {
  const Node* n = Live(id_);
  return n ? static_cast<int>(n->completedLoops) : 0;
}

template <typename Self>
float TweenOptions<Self>::Delay() const {
  const Node* n = Live(id_);
  return n ? n->delay : 0;
}

// The member bodies exist in this file alone, so a new handle type needs its own instantiation
// here.
template class TweenOptions<Tween>;
template class TweenOptions<Sequence>;

}  // namespace Detail

using Detail::N;

// ---- sequences ----

Sequence& Sequence::Append(Tween t) {
  Detail::Node* s = Detail::Buildable(id_);
  if (!s || !Detail::Adoptable(id_, t.id())) return *this;
  // Starts where the timeline ends now: at duration 2, a child of span 1.5 starts at 2 and the
  // sequence grows to 3.5.
  double at = s->duration;
  Detail::AddChild(id_.index, t.id().index, at, false);
  Detail::Node& seq = N(id_.index);
  seq.lastInsert = at;
  seq.duration = at + seq.children.back().span;
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  Detail::Node* s = Detail::Buildable(id_);
  if (!s || !Detail::Adoptable(id_, t.id())) return *this;
  // Starts together with the last item added. After AppendInterval that is the start of the
  // interval, not its end.
  double at = s->lastInsert;
  Detail::AddChild(id_.index, t.id().index, at, false);
  Detail::Node& seq = N(id_.index);
  // A shorter child does not shorten the sequence.
  seq.duration = std::max(seq.duration, at + seq.children.back().span);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
  Detail::Node* s = Detail::Buildable(id_);
  if (!s || !Detail::Adoptable(id_, t.id())) return *this;
  double at = std::max(0.f, atSeconds);
  Detail::AddChild(id_.index, t.id().index, at, false);
  Detail::Node& seq = N(id_.index);
  seq.lastInsert = at;
  seq.duration = std::max(seq.duration, at + seq.children.back().span);
  return *this;
}

Sequence& Sequence::Prepend(Tween t) {
  Detail::Node* s = Detail::Buildable(id_);
  if (!s || !Detail::Adoptable(id_, t.id())) return *this;
  Detail::AddChild(id_.index, t.id().index, 0, true);
  Detail::Node& seq = N(id_.index);
  double span = seq.children.front().span;
  // The new child sits at 0, and everything behind it, callbacks included, moves back by its span.
  for (std::size_t k = 1; k < seq.children.size(); ++k) seq.children[k].start += span;
  seq.lastInsert = 0;
  seq.duration += span;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Detail::Node* s = Detail::Buildable(id_)) {
    s->lastInsert = s->duration;
    s->duration += std::max(0.f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Detail::Node* s = Detail::Buildable(id_)) {
    double by = std::max(0.f, seconds);
    Detail::ShiftChildren(*s, by);
    // Replaces the shifted value, so a Join that follows starts at 0, alongside the interval.
    s->lastInsert = 0;
    s->duration += by;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Detail::Node* s = Detail::Buildable(id_)) InsertCallback(static_cast<float>(s->duration), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (Detail::Node* s = Detail::Buildable(id_)) {
    double at = std::max(0.f, atSeconds);
    // A node of None marks a callback; it has no span.
    Detail::Kids(*s).push_back({Detail::None, at, 0, std::move(fn)});
    s->lastInsert = at;
    s->duration = std::max(s->duration, at);
  }
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  if (Detail::Node* s = Detail::Buildable(id_)) {
    std::vector<Detail::Child>& kids = Detail::Kids(*s);
    // In front of the list, so it runs before other callbacks at 0. It takes no time, so nothing
    // shifts.
    kids.insert(kids.begin(), {Detail::None, 0, 0, std::move(fn)});
    s->lastInsert = 0;
  }
  return *this;
}

// ---- the manager ----

Sequence Tweens::NewSequence() {
  std::uint32_t i = Detail::Allocate(Detail::Kind::Sequence);
  return Sequence({i, N(i).generation});
}

namespace Detail {
namespace {
// The value of a virtual tween lives in its accessor.
class VirtualAccessor final : public Accessor {
 public:
  VirtualAccessor(float value, std::function<void(float)> fn) : value_(value), fn_(std::move(fn)) {}
  void Get(float* out) override { out[0] = value_; }
  void Set(const float* in) override {
    // Stored before the call, so the getter already gives the new value. Before the first write it
    // gives `from`, which startup reads as the start.
    value_ = in[0];
    if (fn_) fn_(value_);
  }

 private:
  float value_;
  std::function<void(float)> fn_;
};
}  // namespace
}  // namespace Detail

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  Detail::Reservation r = Detail::ReserveTweener(sizeof(Detail::VirtualAccessor), alignof(Detail::VirtualAccessor));
  auto* a = ::new (r.storage) Detail::VirtualAccessor(from, std::move(onValue));
  Detail::TweenerSpec spec;
  spec.duration = duration;
  spec.end[0] = to;
  return Tween(Detail::FinishTweener(r, a, spec));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, TimeKind clock) {
  std::uint32_t i = Detail::Allocate(Detail::Kind::Tweener);
  Detail::Node& n = N(i);
  // The wait is the duration of a tween without accessor, and the call is its OnComplete.
  // Completing it early makes the call at once; a plain kill drops it.
  n.duration = std::max(0.f, seconds);
  n.clock = clock;
  Detail::SetCallback(n, &Detail::Node::onComplete, std::move(fn));
  return Tween({i, n.generation});
}

int Tweens::Kill(const void* target, bool complete) {
  return Detail::ForTarget(target, [complete](std::uint32_t i) { Detail::KillTop(i, complete); });
}
int Tweens::Kill(const HandleOwner* target, bool complete) { return Kill(Detail::KeyOf(target), complete); }
int Tweens::Kill(const Transform* target, bool complete) { return Kill(Detail::KeyOf(target), complete); }

int Tweens::Complete(const void* target) {
  return Detail::ForTarget(target, [](std::uint32_t i) { Detail::CompleteNode(i); });
}
int Tweens::Complete(const HandleOwner* target) { return Complete(Detail::KeyOf(target)); }
int Tweens::Complete(const Transform* target) { return Complete(Detail::KeyOf(target)); }

int Tweens::Pause(const void* target) {
  return Detail::ForTarget(target, [](std::uint32_t i) { N(i).playing = false; });
}
int Tweens::Pause(const HandleOwner* target) { return Pause(Detail::KeyOf(target)); }
int Tweens::Pause(const Transform* target) { return Pause(Detail::KeyOf(target)); }

int Tweens::Play(const void* target) {
  return Detail::ForTarget(target, [](std::uint32_t i) { N(i).playing = true; });
}
int Tweens::Play(const HandleOwner* target) { return Play(Detail::KeyOf(target)); }
int Tweens::Play(const Transform* target) { return Play(Detail::KeyOf(target)); }

bool Tweens::IsTweening(const void* target) {
  // Paused tweens count, and so do completed ones kept with auto-kill off.
  Detail::Scratch s;
  Detail::CollectKey(Detail::M().targetHeads, &Detail::Node::byTarget, target, s.list());
  return !s.list().empty();
}
bool Tweens::IsTweening(const HandleOwner* target) { return IsTweening(Detail::KeyOf(target)); }
bool Tweens::IsTweening(const Transform* target) { return IsTweening(Detail::KeyOf(target)); }

int Tweens::KillAll(bool complete) {
  // Ids are copied first, because callbacks may add to the active list. Tweens they create survive
  // this call.
  Detail::Scratch s;
  for (std::uint32_t i : Detail::M().active) {
    const Detail::Node& n = N(i);
    if (n.used && !n.killed && !n.nested) s.list().push_back({i, n.generation});
  }
  int touched = 0;
  for (Detail::TweenId id : s.list())
    if (Detail::Live(id)) {
      Detail::KillTop(id.index, complete);
      ++touched;
    }
  return touched;
}

void Tweens::KillLinked(const Object* obj) {
  if (!obj) return;
  Detail::Manager& m = Detail::M();
  // Gathers everything linked to the object or targeting it or its components before the first
  // kill, so callbacks cannot disturb the search. A tween found twice fails the Live check the
  // second time.
  Detail::Scratch s;
  Detail::CollectKey(m.linkHeads, &Detail::Node::byLink, obj, s.list());
  Detail::CollectKey(m.targetHeads, &Detail::Node::byTarget, Detail::KeyOf(static_cast<const HandleOwner*>(obj)),
                     s.list());
  for (const auto& c : obj->components())
    Detail::CollectKey(m.targetHeads, &Detail::Node::byTarget, Detail::KeyOf(static_cast<const HandleOwner*>(c.get())),
                       s.list());
  for (Detail::TweenId id : s.list())
    if (Detail::Live(id)) Detail::KillNode(id.index);
}

void Tweens::SetShakeSeed(std::uint32_t seed) { Detail::M().shakeRng.Seed(seed); }

int Tweens::ActiveCount() {
  int count = 0;
  for (std::uint32_t i : Detail::M().active) {
    const Detail::Node& n = N(i);
    if (n.used && !n.killed && !n.nested) ++count;
  }
  return count;
}

// The most slots ever needed at once. Released slots still count.
int Tweens::PoolSize() { return static_cast<int>(Detail::M().slotCount - 1); }

void Tweens::Update(float realDelta, float gameDelta) {
  Detail::Manager& m = Detail::M();
  PLATFORM_ASSERT(!m.inStep, "Tweens::Update called from inside a tween step");
  if (m.inStep) return;
  m.inStep = true;
  // Negative steps count as zero, so tweens do not run backwards.
  realDelta = std::max(0.f, realDelta);
  gameDelta = std::max(0.f, gameDelta);
  // Tweens created during the step are appended past `count` and first move at the next one.
  std::size_t count = m.active.size();
  // Indexed afresh each round, as callbacks may make the active list grow and move.
  for (std::size_t k = 0; k < count; ++k) Detail::StepTop(m.active[k], realDelta, gameDelta);
  m.inStep = false;
  Detail::Compact();
}

void Tweens::Reset() {
  Detail::Manager& m = Detail::M();
  PLATFORM_ASSERT(!m.inStep, "Tweens::Reset called from inside a tween step");
  m.freeList.clear();
  // Rebuilds the free list from every slot, downwards, so slot 1 is handed out first. OnKill does
  // not fire here. Slots in use get a new generation, so handles from before read dead.
  for (std::uint32_t i = m.slotCount; i-- > 1;) {
    Detail::Node& n = N(i);
    if (n.used) {
      Detail::DestroyAccessor(n);
      Detail::Recycle(n);
      if (++n.generation == 0) n.generation = 1;
    }
    m.freeList.push_back(i);
  }
  m.active.clear();
  m.targetHeads.Clear();
  m.linkHeads.Clear();
  m.quiet = 0;
  // The same seed each time, so shakes repeat from one run to the next.
  m.shakeRng.Seed(Detail::DefaultShakeSeed);
}

}  // namespace platform
