// Small value types shared by every module: vectors, colours, rectangles and a 4x4 matrix.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// Float equality with the system's tolerance: equal when the difference is below
// the larger of a millionth of the larger magnitude and eight times the smallest positive float.
[[nodiscard]] inline bool Approximately(float a, float b) {
  // The comparison below is strict, so without the second term Approximately(0, 0) would be false.
  // The tolerance is relative: about 0.001 at 1000, but only 1e-16 between 0 and 1e-10, which
  // therefore count as different.
  float tol = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tol;
}

[[nodiscard]] inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Values of t outside 0 to 1 stop at the ends: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped
// gives 25.
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 instead of dividing by zero. Reversed ends work too: InverseLerp(10, 0, 2.5)
// is -7.5 / -10 = 0.75.
[[nodiscard]] inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
// Repeats t in [0, length).
[[nodiscard]] inline float Repeat(float t, float length) {
  // floor rounds down, so negative values wrap upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp
  // catches results that rounding pushes out of range. length must be above zero, being both
  // divisor and upper bound.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
[[nodiscard]] inline float PingPong(float t, float length) {
  // One full swing is twice the length. PingPong(4, 3) keeps t at 4 within the period of 6 and
  // gives 3 - |4 - 3| = 2, on the way back down.
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}
[[nodiscard]] inline float MoveTowards(float cur, float target, float maxDelta) {
  // Lands exactly on the target once it is within maxDelta, so a step does not overshoot: 9
  // towards 10 by 3 gives 10. A negative maxDelta moves away from the target.
  return std::fabs(target - cur) <= maxDelta ? target : cur + (target > cur ? maxDelta : -maxDelta);
}

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares the components exactly; use Approximately on each where rounding matters.
  constexpr bool operator==(const Vec2&) const = default;
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root, so compare it with a squared distance: (3, 4) gives 25 where Length
  // gives 5.
  [[nodiscard]] constexpr float SqrLength() const { return x * x + y * y; }
  [[nodiscard]] Vec2 Normalized() const {
    float l = Length();
    // Vectors no longer than 1e-5 give zero instead of a division by almost nothing, so callers
    // must expect a result without a direction.
    return l > 1e-5f ? *this / l : Vec2{};
  }
  // Multiplies component by component: (2, 3) and (4, 5) give (8, 15).
  [[nodiscard]] static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  [[nodiscard]] static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  [[nodiscard]] static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  [[nodiscard]] static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
  }
  [[nodiscard]] static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is wanted, such as to MultiplyPoint, and
  // lands at z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
  [[nodiscard]] static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  [[nodiscard]] static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // The neutral scale for TRS. A default Vec3 is zero, which as a scale would flatten everything
  // to a point.
  static constexpr Vec3 One() { return {1, 1, 1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA colour with float channels in [0, 1] (not clamped by operations).
struct Color {
  // Defaults to opaque white, which leaves another colour unchanged when multiplied; a default
  // Color32 is transparent black instead.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour channels; WithAlpha changes alpha alone.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // With t outside 0 to 1 the channels may leave their range; ToColor32 clamps them in the end.
  [[nodiscard]] static Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
  [[nodiscard]] static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// 8-bit RGBA, the pixel format of textures and PNG files.
struct Color32 {
  unsigned char r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
};
// Clamps and rounds to the nearest step. A byte sent through FromColor32 and back comes out the
// same, while a float colour loses what lies between steps.
[[nodiscard]] Color32 ToColor32(Color c);
[[nodiscard]] Color FromColor32(Color32 c);

// Axis-aligned rectangle: position is the minimum corner (bottom left, y up).
struct Rect {
  // Sizes are not checked. With a negative width or height Contains is false for every point.
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  [[nodiscard]] constexpr float xMin() const { return x; }
  [[nodiscard]] constexpr float yMin() const { return y; }
  [[nodiscard]] constexpr float xMax() const { return x + width; }
  [[nodiscard]] constexpr float yMax() const { return y + height; }
  [[nodiscard]] constexpr Vec2 min() const { return {x, y}; }
  [[nodiscard]] constexpr Vec2 max() const { return {x + width, y + height}; }
  [[nodiscard]] constexpr Vec2 size() const { return {width, height}; }
  [[nodiscard]] constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges inclusive.
  [[nodiscard]] constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
    // Strict, unlike Contains: rectangles spanning x 0 to 10 and 10 to 20 share an edge but do not
    // overlap.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  // Takes two corners, not a size. The first must be the lower left one, or the size comes out
  // negative.
  static constexpr Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
};

// Column-major 4x4 matrix (m[col][row]), points are column vectors.
struct Mat4 {
  // The inner lists are columns. The builders rely on this identity start.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  // Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
  static Mat4 RotateEuler(Vec3 degrees);
  static Mat4 TRS(Vec3 t, Vec3 eulerDegrees, Vec3 s);
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  Mat4 operator*(const Mat4& o) const;
  [[nodiscard]] Vec3 MultiplyPoint(Vec3 p) const;
  // For directions and offsets: turns and scales them but ignores translation and the w divide.
  [[nodiscard]] Vec3 MultiplyVector(Vec3 v) const;
  // General inverse; returns identity for a singular matrix.
  [[nodiscard]] Mat4 Inverse() const;
  // Tells a real inverse from the identity that Inverse falls back to. It computes all the
  // cofactors again, so it costs about as much as Inverse.
  [[nodiscard]] bool IsInvertible() const;
  // Sixteen consecutive floats, column after column; the pointer is good only while this matrix
  // lives.
  [[nodiscard]] const float* data() const { return &m[0][0]; }
};

}  // namespace platform
