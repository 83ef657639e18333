// Tweens: values animated over time through getter/setter pairs, sequences of them, and
// delayed calls. One manager, stepped at the engine's Tweens phase (after delayed timers).
//
// Timing rules (one step = one Tweens::Update):
// - A tween plays from creation; nothing is read or written until the first step after it was
//   made, which advances it by that frame's delta (a tween made in OnUpdate moves in the same
//   frame). Tweens made during a step (from a callback) first move at the next step.
// - Clock: game time by default, or real (unscaled) time with SetTimeKind / SetRealTime.
//   Delayed calls default to real time.
// - The delay runs once, before the first loop. When it is over the start value is read from
//   the getter (unless From gave one), OnStart fires, and the rest of that step's delta is used.
// - A From value is written through the setter at once, before any delay.
// - Ease: out-quad unless set (sequences: linear). Loops: 1 by default, -1 endless.
//   Yoyo plays odd loops backwards in time; incremental adds the change once per finished loop.
// - Callbacks of one step fire in the order OnStart, OnUpdate, OnStepComplete (once per finished
//   loop), OnComplete, OnKill. A killed tween never fires OnComplete; Kill(true) and Complete()
//   jump to the end and fire it. Finished tweens are killed (OnKill fires) unless SetAutoKill(false).
// - Handles are generation checked: they read as dead (IsActive false, every call a no-op) once
//   the tween was killed or completed and killed.
// - A tween whose target (a HandleOwner) or linked object is destroyed is killed before it
//   writes again; tweens linked to an object die the moment its destruction is asked for.
//
// Adding shortcuts for another module (the UI's rect transforms, images, texts, ...): wrap the
// generic constructors and set the target, e.g.
//   Tween MoveAnchored(RectTransform& rt, Vec2 to, float seconds) {
//     return Tweens::To([&rt] { return rt.anchoredPosition(); }, [&rt](Vec2 v) { rt.SetAnchoredPosition(v); },
//                       to, seconds).SetTarget(&rt);
//   }
// A getter and setter with up to 88 bytes of captures together live in the pooled slot (no allocation).
// Target transform tweens by the Transform* (it maps to its Object) and component tweens by the
// component, so that Tweens::Kill(target) finds them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/tween/ease.h"

namespace platform {

class Object;
class Transform;

enum class LoopKind { Restart, Yoyo, Incremental };

// What a linked object's state does to the tween. Every kind kills it on destroy.
enum class LinkBehaviour { KillOnDestroy, PauseWhileInactive, KillOnDisable };

// Punch: a decaying oscillation that ends exactly at the start value.
struct PunchOptions {
  int vibrato = 10;      // oscillations per second
  float elasticity = 1;  // 0: never swings past the start, 1: swings back as far as it went out
};

// Shake: random offsets around the start value, ending exactly at it.
struct ShakeOptions {
  int vibrato = 10;       // shakes per second
  float randomness = 90;  // degrees of random turn between shakes (0: back and forth on a line)
  bool fadeOut = true;    // shakes shrink to nothing and grow longer towards the end
};

namespace Detail {

struct TweenId {
  std::uint32_t index = 0;  // 0 is never a tween
  std::uint32_t generation = 0;
  constexpr bool operator==(const TweenId&) const = default;
};

// Value kinds a tween can animate, as up to four floats.
template <typename T>
struct TweenValue;
template <>
struct TweenValue<float> {
  static constexpr int Count = 1;
  static void Pack(float v, float* o) { o[0] = v; }
  static float Unpack(const float* i) { return i[0]; }
};
template <>
struct TweenValue<Vec2> {
  static constexpr int Count = 2;
  static void Pack(Vec2 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
  }
  static Vec2 Unpack(const float* i) { return {i[0], i[1]}; }
};
template <>
struct TweenValue<Vec3> {
  static constexpr int Count = 3;
  static void Pack(Vec3 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.z;
  }
  static Vec3 Unpack(const float* i) { return {i[0], i[1], i[2]}; }
};
template <>
struct TweenValue<Color> {
  static constexpr int Count = 4;
  static void Pack(Color v, float* o) {
    o[0] = v.r;
    o[1] = v.g;
    o[2] = v.b;
    o[3] = v.a;
  }
  static Color Unpack(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

template <typename G>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<G&>>;

// The type-erased getter/setter pair of a tween.
class Accessor {
 public:
  virtual ~Accessor() = default;
  virtual void Get(float* out) = 0;
  virtual void Set(const float* in) = 0;
};

template <typename T, typename G, typename S>
class AccessorOf final : public Accessor {
 public:
  template <typename G2, typename S2>
  AccessorOf(G2&& g, S2&& s) : get_(std::forward<G2>(g)), set_(std::forward<S2>(s)) {}
  void Get(float* out) override { TweenValue<T>::Pack(static_cast<T>(get_()), out); }
  void Set(const float* in) override { set_(TweenValue<T>::Unpack(in)); }

 private:
  G get_;
  S set_;
};

// Animates only the alpha of a colour property (the other channels are read back each write).
template <typename G, typename S>
class AlphaAccessor final : public Accessor {
 public:
  template <typename G2, typename S2>
  AlphaAccessor(G2&& g, S2&& s) : get_(std::forward<G2>(g)), set_(std::forward<S2>(s)) {}
  void Get(float* out) override { out[0] = static_cast<Color>(get_()).a; }
  void Set(const float* in) override {
    Color c = get_();
    c.a = in[0];
    set_(c);
  }

 private:
  G get_;
  S set_;
};

enum class Shape : std::uint8_t { Lerp, Punch, Shake, Jump };

struct TweenerSpec {
  Shape shape = Shape::Lerp;
  int count = 1;
  float end[4] = {0, 0, 0, 0};  // end value (Lerp, Jump), punch or shake strength (x, y, z)
  float duration = 0;
  PunchOptions punch;
  ShakeOptions shake;
  float jumpPower = 0;
  int jumps = 1;
};

struct Reservation {
  TweenId id;
  void* storage = nullptr;
};
// Reserves a pooled tween slot and storage for its accessor (inside the slot when it fits).
Reservation ReserveTweener(std::size_t size, std::size_t align);
TweenId FinishTweener(Reservation r, Accessor* accessor, const TweenerSpec& spec);

template <typename A, typename G, typename S>
TweenId MakeTweener(G&& g, S&& s, const TweenerSpec& spec) {
  Reservation r = ReserveTweener(sizeof(A), alignof(A));
  A* a = ::new (r.storage) A(std::forward<G>(g), std::forward<S>(s));
  return FinishTweener(r, a, spec);
}

void SetFromPacked(TweenId id, const float* value, int count, bool relative);

// Options and control shared by tweens and sequences. Setters return the handle for chaining.
template <typename Self>
class TweenOptions {
 public:
  // Seconds before the first loop; runs once. Set before the tween starts.
  Self& SetDelay(float seconds);
  Self& SetEase(Ease ease, float overshootOrAmplitude = DefaultOvershoot, float period = 0);
  // A custom ease: normalised time in [0, 1] to eased progress (1 should map to 1).
  Self& SetEase(std::function<float(float)> curve);
  // A keyframe ease, sampled over [0, its last key's time].
  Self& SetEase(const EaseCurve& curve);
  // count: -1 endless. Incremental on a sequence plays like restart.
  Self& SetLoops(int count, LoopKind kind = LoopKind::Restart);
  // The end value is an offset from the start value read when the tween starts. Tweeners only.
  Self& SetRelative(bool on = true);
  Self& SetTimeKind(TimeKind clock);
  Self& SetRealTime(bool on = true) { return SetTimeKind(on ? TimeKind::Real : TimeKind::Game); }
  // Target key for Tweens::Kill/Complete/...(target); a HandleOwner is also watched: its tween
  // is killed once it is destroyed. A Transform maps to its Object.
  Self& SetTarget(const HandleOwner* target);
  Self& SetTarget(const Transform* target);
  Self& SetTarget(const void* key);  // plain key, not watched
  // Ties the tween to an object's life (killed the moment its destruction is asked for).
  Self& SetLink(const Object* object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
  // false: a finished tween stays (paused at its end) until killed, and can Restart.
  Self& SetAutoKill(bool on);
  // The end value passed at creation becomes the start, the current value the end; written at once.
  Self& From();
  // Starts from this value (an offset from the current one when relative), written at once.
  template <typename T>
  Self& From(T value, bool relative = false) {
    float v[4] = {0, 0, 0, 0};
    TweenValue<T>::Pack(value, v);
    SetFromPacked(id_, v, TweenValue<T>::Count, relative);
    return static_cast<Self&>(*this);
  }

  // Callbacks (each replaces the previous one). They may create, kill or complete any tween.
  Self& OnStart(std::function<void()> fn);         // once, when the delay is over
  Self& OnUpdate(std::function<void()> fn);        // every step that moved it
  Self& OnStepComplete(std::function<void()> fn);  // every finished loop
  Self& OnComplete(std::function<void()> fn);      // once, at the end (never on Kill(false))
  Self& OnKill(std::function<void()> fn);          // once, when it goes (after OnComplete)

  // Control. Tweens inside a sequence are driven by it: these warn and do nothing on them.
  void Play();
  void Pause();
  void TogglePause();
  // Back to the start (values rewound), playing; includeDelay: the delay runs again.
  void Restart(bool includeDelay = true);
  // Back to the start (values rewound), paused.
  void Rewind(bool includeDelay = true);
  // Jumps to the end and fires OnComplete (and OnKill when auto-killed).
  // NOTE: endless tweens cannot complete; Complete does nothing to them.
  void Complete();
  // complete: Complete() first. OnKill fires; OnComplete only when completing.
  void Kill(bool complete = false);
  // Moves to `seconds` after the delay (loops included), then plays or pauses.
  void Goto(float seconds, bool andPlay = false);

  [[nodiscard]] bool IsActive() const;   // not killed
  [[nodiscard]] bool isPlaying() const;  // active, not paused and not finished
  [[nodiscard]] bool IsComplete() const;
  // Seconds played after the delay; includeLoops false: within the current loop.
  [[nodiscard]] float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (-1 when endless). Delay not included.
  [[nodiscard]] float Duration(bool includeLoops = true) const;
  [[nodiscard]] float ElapsedPercentage(bool includeLoops = true) const;
  [[nodiscard]] int CompletedLoops() const;
  [[nodiscard]] float Delay() const;

  [[nodiscard]] TweenId id() const { return id_; }
  bool operator==(const TweenOptions&) const = default;

 protected:
  TweenId id_;
};

}  // namespace Detail

// Handle to a tween. Copyable; reads as dead after kill.
class Tween : public Detail::TweenOptions<Tween> {
 public:
  Tween() = default;
  explicit Tween(Detail::TweenId id) { id_ = id; }
};

// Handle to a sequence: a timeline of tweens, intervals and callbacks driven as one tween.
// Children must be fresh (not started, in no other sequence) and are added before it starts;
// set a child's delay and loops before adding it (its length on the timeline is fixed then).
// They read their start values when the sequence reaches them, update in insertion order
// (the last writer wins where they overlap), and go with the sequence (a killed sequence fires
// its children's OnKill, then its own).
class Sequence : public Detail::TweenOptions<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(Detail::TweenId id) { id_ = id; }
  operator Tween() const { return Tween(id_); }  // NOLINT(google-explicit-constructor)

  // At the end of the timeline (a child's own delay and loops count in its length).
  Sequence& Append(Tween t);
  // At the start time of the last child, interval or callback added.
  Sequence& Join(Tween t);
  Sequence& Insert(float atSeconds, Tween t);
  // At 0, pushing everything else later by its length; it updates first.
  Sequence& Prepend(Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  // Callbacks fire when the timeline passes their time going forwards.
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);
};

extern template class Detail::TweenOptions<Tween>;
extern template class Detail::TweenOptions<Sequence>;

// The tween manager.
class Tweens {
 public:
  // ---- generic constructors: getter () -> T and setter (T), T one of float, Vec2, Vec3, Color ----

  // From the value read at start to endValue over duration seconds.
  template <typename G, typename S, typename T = Detail::GetterValue<G>>
  static Tween To(G&& getter, S&& setter, std::type_identity_t<T> endValue, float duration) {
    Detail::TweenerSpec spec;
    spec.count = Detail::TweenValue<T>::Count;
    spec.duration = duration;
    Detail::TweenValue<T>::Pack(endValue, spec.end);
    return Tween(Detail::MakeTweener<Detail::AccessorOf<T, std::decay_t<G>, std::decay_t<S>>>(
        std::forward<G>(getter), std::forward<S>(setter), spec));
  }
  // Only the alpha of a colour property.
  template <typename G, typename S>
  static Tween ToAlpha(G&& getter, S&& setter, float endAlpha, float duration) {
    Detail::TweenerSpec spec;
    spec.duration = duration;
    spec.end[0] = endAlpha;
    return Tween(Detail::MakeTweener<Detail::AlphaAccessor<std::decay_t<G>, std::decay_t<S>>>(
        std::forward<G>(getter), std::forward<S>(setter), spec));
  }
  // A decaying oscillation towards start + punch and back; T: float, Vec2 or Vec3.
  template <typename G, typename S, typename T = Detail::GetterValue<G>>
  static Tween Punch(G&& getter, S&& setter, std::type_identity_t<T> punch, float duration, PunchOptions options = {}) {
    Detail::TweenerSpec spec;
    spec.shape = Detail::Shape::Punch;
    spec.count = Detail::TweenValue<T>::Count;
    spec.duration = duration;
    spec.punch = options;
    Detail::TweenValue<T>::Pack(punch, spec.end);
    return Tween(Detail::MakeTweener<Detail::AccessorOf<T, std::decay_t<G>, std::decay_t<S>>>(
        std::forward<G>(getter), std::forward<S>(setter), spec));
  }
  // Random offsets up to strength per axis; T: float, Vec2 or Vec3. Uses the shake generator.
  template <typename G, typename S, typename T = Detail::GetterValue<G>>
  static Tween Shake(G&& getter, S&& setter, float duration, std::type_identity_t<T> strength,
                     ShakeOptions options = {}) {
    Detail::TweenerSpec spec;
    spec.shape = Detail::Shape::Shake;
    spec.count = Detail::TweenValue<T>::Count;
    spec.duration = duration;
    spec.shake = options;
    Detail::TweenValue<T>::Pack(strength, spec.end);
    return Tween(Detail::MakeTweener<Detail::AccessorOf<T, std::decay_t<G>, std::decay_t<S>>>(
        std::forward<G>(getter), std::forward<S>(setter), spec));
  }
  // Hops to endValue: numJumps arcs of jumpPower height (along y) over duration; T: Vec2 or Vec3.
  // The ease (out-quad by default) shapes the whole jump, each arc is out-quad up and down.
  template <typename G, typename S, typename T = Detail::GetterValue<G>>
  static Tween Jump(G&& getter, S&& setter, std::type_identity_t<T> endValue, float jumpPower, int numJumps,
                    float duration) {
    static_assert(Detail::TweenValue<T>::Count >= 2, "jumps need a 2D or 3D position");
    Detail::TweenerSpec spec;
    spec.shape = Detail::Shape::Jump;
    spec.count = Detail::TweenValue<T>::Count;
    spec.duration = duration;
    spec.jumpPower = jumpPower;
    spec.jumps = numJumps;
    Detail::TweenValue<T>::Pack(endValue, spec.end);
    return Tween(Detail::MakeTweener<Detail::AccessorOf<T, std::decay_t<G>, std::decay_t<S>>>(
        std::forward<G>(getter), std::forward<S>(setter), spec));
  }

  // An empty sequence, playing (it starts at the next step).
  static Sequence NewSequence();
  // Calls fn after seconds (on real time unless told): a tween with only OnComplete, so it is
  // killed, completed or tied to an object like any other.
  static Tween DelayedCall(float seconds, std::function<void()> fn, TimeKind clock = TimeKind::Real);
  // A value of its own from `from` to `to`, handed to onValue at every step (counters, custom drawing).
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);

  // ---- transform shortcuts (target: the transform's object) ----
  static Tween MoveLocal(Transform& t, Vec3 to, float duration);
  static Tween Move(Transform& t, Vec3 worldTo, float duration);  // world position
  static Tween Scale(Transform& t, Vec3 to, float duration);
  static Tween Scale(Transform& t, float uniform, float duration);
  // Local z angle in degrees, not wrapped: 540 turns one and a half times.
  static Tween RotateZ(Transform& t, float degrees, float duration);
  static Tween PunchPosition(Transform& t, Vec3 punch, float duration, PunchOptions options = {});
  static Tween PunchScale(Transform& t, Vec3 punch, float duration, PunchOptions options = {});
  static Tween PunchRotation(Transform& t, Vec3 degrees, float duration, PunchOptions options = {});
  static Tween ShakePosition(Transform& t, float duration, Vec3 strength, ShakeOptions options = {});
  static Tween ShakeScale(Transform& t, float duration, Vec3 strength, ShakeOptions options = {});
  // Strength in degrees per axis; (0, 0, s) shakes the z angle only.
  // NOTE: shakes along z come from the random turn alone, so (0, 0, s) needs randomness > 0.
  static Tween ShakeRotation(Transform& t, float duration, Vec3 degrees, ShakeOptions options = {});
  static Tween JumpLocal(Transform& t, Vec3 to, float jumpPower, int numJumps, float duration);
  static Tween JumpWorld(Transform& t, Vec3 worldTo, float jumpPower, int numJumps, float duration);

  // ---- control by target (top-level tweens and sequences only, not children of sequences) ----
  // Each returns how many tweens it touched.
  static int Kill(const void* target, bool complete = false);
  static int Kill(const HandleOwner* target, bool complete = false);
  static int Kill(const Transform* target, bool complete = false);
  static int Complete(const void* target);
  static int Complete(const HandleOwner* target);
  static int Complete(const Transform* target);
  static int Pause(const void* target);
  static int Pause(const HandleOwner* target);
  static int Pause(const Transform* target);
  static int Play(const void* target);
  static int Play(const HandleOwner* target);
  static int Play(const Transform* target);
  // True when a live tween has this target (playing or paused).
  [[nodiscard]] static bool IsTweening(const void* target);
  [[nodiscard]] static bool IsTweening(const HandleOwner* target);
  [[nodiscard]] static bool IsTweening(const Transform* target);
  static int KillAll(bool complete = false);
  // Kills the tweens linked to obj and those whose target is obj or one of its components.
  // The engine calls it the moment obj's destruction is asked for (InstallTweens subscribes it).
  static void KillLinked(const Object* obj);

  // Seeds the generator of shakes (tests; Reset reseeds with a fixed seed).
  static void SetShakeSeed(std::uint32_t seed);
  // Live top-level tweens and sequences.
  [[nodiscard]] static int ActiveCount();
  // Pooled slots ever made (live or free).
  [[nodiscard]] static int PoolSize();

  // One step: real (unscaled) and game seconds since the last one. Engine use and tests.
  static void Update(float realDelta, float gameDelta);
  // Drops every tween without firing callbacks (engine start).
  static void Reset();
};

// Registers the manager with the engine: the Tweens phase step, the start-hook reset and the
// destroy-request listener. Idempotent.
void InstallTweens();

}  // namespace platform
