// Clocks. Game time advances by the scaled delta, real time by the unscaled one.
// The headless backend drives them from a fixed step; the window backend from the
// monotonic clock with the game delta capped at MaxGameDelta (the real delta is not capped).
#pragma once
#include <cstdint>

namespace platform {

enum class TimeKind { Real, Game };

class Time {
 public:
  static constexpr float MaxGameDelta = 1.0f / 3.0f;
  // Waits count as over within this much of their end: fixed steps do not sum exactly.
  static constexpr double Epsilon = 1e-7;

  [[nodiscard]] static float DeltaTime();          // game seconds of this frame
  [[nodiscard]] static double GameTime();          // game seconds since the engine started
  [[nodiscard]] static float UnscaledDeltaTime();  // real seconds of this frame
  [[nodiscard]] static double RealTime();          // real seconds since the engine started
  [[nodiscard]] static std::int64_t FrameCount();
  [[nodiscard]] static float TimeScale();
  static void SetTimeScale(float scale);
  [[nodiscard]] static double Now(TimeKind kind) { return kind == TimeKind::Real ? RealTime() : GameTime(); }
  [[nodiscard]] static float Delta(TimeKind kind) { return kind == TimeKind::Real ? UnscaledDeltaTime() : DeltaTime(); }

  // Engine use: starts a frame of realDelta seconds; gameDeltaCap limits the game delta (0: none).
  static void Advance(double realDelta, float gameDeltaCap);
  static void Reset();
};

}  // namespace platform
