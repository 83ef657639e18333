/*
 * Converts colours to and from bytes and does the 4x4 matrix work. Each builder starts from a
 * default matrix, which is identity, and writes only the cells that differ; TRS then chains three
 * of them by multiplication. Points are column vectors, so in a product the right-hand matrix acts
 * first. Inverse and IsInvertible share one cofactor routine and judge its determinant by the same
 * exact test against zero.
 */
#include "platform/core/math.h"

namespace platform {

Color32 ToColor32(Color c) {
  // Clamping first keeps the rounded value within a byte: 1.7 gives 255, and 0.5 gives 127.5,
  // which lround takes up to 128.
  auto q = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Color FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  // The offset sits in column 3, which MultiplyPoint adds and MultiplyVector leaves out.
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Mat4 Mat4::RotateEuler(Vec3 d) {
  // A positive angle turns y towards z here, z towards x in ry, and x towards y in rz.
  auto rx = [](float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
  };
  auto ry = [](float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
  };
  auto rz = [](float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
  };
  // With no x or y turn the other two factors are identity, so a flat rotation skips two matrix
  // products.
  if (d.x == 0 && d.y == 0) return rz(d.z * Deg2Rad);
  return ry(d.y * Deg2Rad) * rx(d.x * Deg2Rad) * rz(d.z * Deg2Rad);
}

// Scale acts first and translation last. With scale 2, a z turn of 90 degrees and offset (5, 0,
// 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) { return Translate(t) * RotateEuler(e) * Scale(s); }

// Maps the box to -1..1 on each axis. For l = 0 and r = 200, x = 50 becomes 50 * 0.01 - 1 = -0.5.
// The z sign flips: z = -n lands on -1 and z = -f on 1. Opposite bounds must differ, as their
// difference is a divisor.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m[0][0] = 2.0f / (r - l);
  o.m[1][1] = 2.0f / (t - b);
  o.m[2][2] = -2.0f / (f - n);
  o.m[3][0] = -(r + l) / (r - l);
  o.m[3][1] = -(t + b) / (t - b);
  o.m[3][2] = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
  float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
  float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // Affine matrices keep w at 1 and skip the division; a w of 0 returns the undivided values.
  if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

namespace {
// Inverse by cofactors; returns the determinant.
float Invert(const float* a, float* inv) {
  // Fills inv with undivided cofactors; the caller divides by the determinant. Row or column order
  // makes no difference as long as input and output use the same one.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Reuses four of the cofactors above to expand the determinant along a[0] to a[3].
  return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}
}  // namespace

Mat4 Mat4::Inverse() const {
  Mat4 r;
  float inv[16];
  float det = Invert(&m[0][0], inv);
  // A zero scale on one axis, as in Scale({1, 1, 0}), ends here. A tiny determinant that is not
  // zero still goes on to the division.
  if (det == 0.0f) return Mat4{};
  float* out = &r.m[0][0];
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
  return r;
}

bool Mat4::IsInvertible() const {
  float inv[16];
  return Invert(&m[0][0], inv) != 0.0f;
}

}  // namespace platform
