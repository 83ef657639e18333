/*
 * Converts colours between RGB and HSV, and between RGB and HTML text. The functions share no
 * state beyond a constant table of names. Text without a leading # is looked up in that table;
 * text with one is read digit by digit and its length picks the format. Writing text goes through
 * Color32, so it keeps 8 bits a channel.
 */
#include "platform/core/color.h"

#include <cmath>
#include <cstdio>

namespace platform {

Color HsvToRgb(float h, float s, float v) {
  // Keeps the fraction only: 1.25 becomes 0.25 and -0.25 becomes 0.75.
  h = h - std::floor(h);
  s = Clamp01(s);
  float hh = h * 6.0f;
  // The sixth of the colour wheel. A tiny negative h can round up to exactly 1 above, making hh 6;
  // the remainder brings that back to sector 0.
  int i = static_cast<int>(std::floor(hh)) % 6;
  float f = hh - std::floor(hh);
  // For h 0.25 with s and v at 1, hh is 1.5, the sector 1 and f 0.5, so q is 0.5 and the result
  // (0.5, 1, 0).
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

Hsv RgbToHsv(Color c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  // Greys have no hue and keep h at 0; this also avoids dividing by zero.
  if (d > 0) {
    float h;
    if (mx == c.r)
      h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
      h = (c.b - c.r) / d + 2.0f;
    else
      h = (c.r - c.g) / d + 4.0f;
    out.h = h / 6.0f;
  }
  return out;
}

namespace {
int Hex(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  Color c;
};
// Names must be lower case here: the lookup lowers only the caller's text.
constexpr Named Names[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.f, 1}},
    {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
    {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
    {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.f, 0, 1}},
    {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
    {"maroon", {128 / 255.f, 0, 0, 1}},
    {"green", {0, 128 / 255.f, 0, 1}},
    {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
    {"navy", {0, 0, 128 / 255.f, 1}},
    {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};
}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] != '#') {
    for (const Named& n : Names) {
      std::string_view name = n.name;
      if (name.size() != text.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < name.size() && same; ++i) {
        char ch = text[i];
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        same = ch == name[i];
      }
      if (same) return n.c;
    }
    return std::nullopt;
  }
  std::string_view hex = text.substr(1);
  // Only the digits present are filled in; the switch on the length reads no further, and rejects
  // longer text.
  int v[8];
  for (std::size_t i = 0; i < hex.size() && i < 8; ++i)
    if ((v[i] = Hex(hex[i])) < 0) return std::nullopt;
  // Times 17 doubles the digit: 8 becomes 136, which is 0x88.
  auto one = [](int d) { return (d * 17) / 255.0f; };
  auto two = [](int hi, int lo) { return (hi * 16 + lo) / 255.0f; };
  switch (hex.size()) {
    case 3: return Color{one(v[0]), one(v[1]), one(v[2]), 1};
    case 4: return Color{one(v[0]), one(v[1]), one(v[2]), one(v[3])};
    case 6: return Color{two(v[0], v[1]), two(v[2], v[3]), two(v[4], v[5]), 1};
    case 8: return Color{two(v[0], v[1]), two(v[2], v[3]), two(v[4], v[5]), two(v[6], v[7])};
    default: return std::nullopt;
  }
}

std::string ToHtmlRgb(Color c) {
  Color32 q = ToColor32(c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", q.r, q.g, q.b);
  return buf;
}

std::string ToHtmlRgba(Color c) {
  Color32 q = ToColor32(c);
  char buf[10];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", q.r, q.g, q.b, q.a);
  return buf;
}

}  // namespace platform
