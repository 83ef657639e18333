// Colour conversion: HSV to RGB and back, HTML colour text.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

// h, s, v in [0, 1] (h wraps); alpha 1.
[[nodiscard]] Color HsvToRgb(float h, float s, float v);
struct Hsv {
  float h = 0, s = 0, v = 0;
};
[[nodiscard]] Hsv RgbToHsv(Color c);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of any case), or one of the names:
// red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, gray,
// black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta. Anything else: nullopt.
[[nodiscard]] std::optional<Color> ParseHtmlColor(std::string_view text);
// "RRGGBB" and "RRGGBBAA", upper case, no "#".
[[nodiscard]] std::string ToHtmlRgb(Color c);
[[nodiscard]] std::string ToHtmlRgba(Color c);

}  // namespace platform
