// Area-filter downscaling of RGBA8 images, for pictures stored at the size they are drawn at.
//
// Every output pixel is the average of the source area it covers, each source pixel weighed by
// the part of it inside that area (exact for any ratio, not only whole ones). The average is
// taken in the stored 8-bit values, as the GPU's own filtering does, so a shrunk picture samples
// like the full one; colours are weighed by alpha, so see-through pixels lend no colour to the
// edges. Fixed point: each axis's weights sum to exactly 4096, so for an opaque image a 32-bit
// accumulator holds 255 * 4096 * 4096 without overflow.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_internal.h"

namespace platform {
namespace Detail {
namespace {

constexpr std::uint32_t WeightOne = 4096;

// The source pixels one output pixel covers along an axis: from `first`, `count` weights.
struct Span {
  int first = 0, count = 0;
  std::uint32_t weights[8]{};  // enough for shrinking by up to 6: more goes through `wide`
  std::vector<std::uint32_t> wide{};
  [[nodiscard]] const std::uint32_t* data() const { return wide.empty() ? weights : wide.data(); }
};

// Output pixel o covers [o * from, (o + 1) * from) and source pixel i covers [i * to, (i + 1) * to),
// both in units of 1 / (from * to) of a source pixel: every overlap is a whole number.
std::vector<Span> AxisSpans(int from, int to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  const std::int64_t f = from, t = to;
  for (std::int64_t o = 0; o < t; ++o) {
    const std::int64_t lo = o * f, hi = (o + 1) * f;
    const auto first = static_cast<int>(lo / t);
    const auto last = static_cast<int>((hi - 1) / t);
    Span& s = spans[static_cast<std::size_t>(o)];
    s.first = first;
    s.count = last - first + 1;
    if (s.count > 8) s.wide.resize(static_cast<std::size_t>(s.count));
    auto* w = s.count > 8 ? s.wide.data() : s.weights;
    std::uint32_t sum = 0;
    int heaviest = 0;
    for (int k = 0; k < s.count; ++k) {
      const std::int64_t i = first + k;
      const std::int64_t overlap = std::min(hi, (i + 1) * t) - std::max(lo, i * t);
      w[k] = static_cast<std::uint32_t>((overlap * WeightOne + f / 2) / f);
      sum += w[k];
      if (w[k] > w[heaviest]) heaviest = k;
    }
    w[heaviest] += WeightOne - sum;  // rounding's remainder: the weights sum to exactly one
  }
  return spans;
}

// A row with its colours multiplied by alpha, kept whole (up to 255 * 255); alpha as it is.
void Premultiply(const std::uint8_t* row, std::size_t values, std::uint16_t* out) {
  for (std::size_t i = 0; i < values; i += 4) {
    const auto a = static_cast<std::uint16_t>(row[i + 3]);
    out[i] = static_cast<std::uint16_t>(row[i] * a);
    out[i + 1] = static_cast<std::uint16_t>(row[i + 1] * a);
    out[i + 2] = static_cast<std::uint16_t>(row[i + 2] * a);
    out[i + 3] = a;
  }
}

// Rows first (whole rows at a time, which vectorises), then along each summed row. Opaque: 8-bit
// values, 32-bit sums. With alpha: premultiplied 16-bit values and 64-bit sums, so faint colours
// keep their precision and a plain colour comes out exactly itself.
template <bool Opaque>
void Shrink(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int toWidth, int toHeight) {
  using Sum = std::conditional_t<Opaque, std::uint32_t, std::uint64_t>;
  const std::vector<Span> xs = AxisSpans(width, toWidth);
  const std::vector<Span> ys = AxisSpans(height, toHeight);
  const auto rowValues = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint16_t> premultiplied(Opaque ? 0 : rowValues);
  std::vector<std::uint32_t> columns(rowValues);  // one output row's weighted sum of source rows
  std::uint8_t* out = dst;
  for (const Span& s : ys) {
    const std::uint32_t* w = s.data();
    for (int k = 0; k < s.count; ++k) {
      const std::uint8_t* bytes = src + static_cast<std::size_t>(s.first + k) * rowValues;
      const std::uint32_t wk = w[k];
      auto add = [&](const auto* row) {
        if (k == 0) {
          for (std::size_t i = 0; i < rowValues; ++i) columns[i] = wk * row[i];
        } else {
          for (std::size_t i = 0; i < rowValues; ++i) columns[i] += wk * row[i];
        }
      };
      if constexpr (Opaque) {
        add(bytes);
      } else {
        Premultiply(bytes, rowValues, premultiplied.data());
        add(premultiplied.data());
      }
    }
    constexpr Sum Half = Sum{1} << 23;
    for (const Span& x : xs) {
      const std::uint32_t* wx = x.data();
      const std::uint32_t* c = columns.data() + static_cast<std::ptrdiff_t>(x.first) * 4;
      Sum r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < x.count; ++k, c += 4) {
        const Sum wk = wx[k];
        r += wk * c[0];
        g += wk * c[1];
        b += wk * c[2];
        if constexpr (!Opaque) a += wk * c[3];
      }
      if constexpr (Opaque) {
        out[0] = static_cast<std::uint8_t>((r + Half) >> 24);
        out[1] = static_cast<std::uint8_t>((g + Half) >> 24);
        out[2] = static_cast<std::uint8_t>((b + Half) >> 24);
        out[3] = 255;
      } else {
        out[3] = static_cast<std::uint8_t>((a + Half) >> 24);
        // Back to straight alpha: the colour sums are (colour * alpha) sums over the same weights.
        auto straight = [a](Sum v) {
          return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<Sum>(255, (v + a / 2) / a));
        };
        out[0] = straight(r);
        out[1] = straight(g);
        out[2] = straight(b);
      }
      out += 4;
    }
  }
}

}  // namespace

void AreaDownscale(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int toWidth, int toHeight,
                   bool opaque) {
  if (opaque) {
    Shrink<true>(src, width, height, dst, toWidth, toHeight);
  } else {
    Shrink<false>(src, width, height, dst, toWidth, toHeight);
  }
}

}  // namespace Detail

PixelBuffer PixelBuffer::Downscaled(int toWidth, int toHeight) const {
  if (empty() || toWidth <= 0 || toHeight <= 0 || toWidth > width || toHeight > height ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    LogError("[Render] Cannot shrink a " + std::to_string(width) + " x " + std::to_string(height) + " image to " +
             std::to_string(toWidth) + " x " + std::to_string(toHeight));
    return {};
  }
  PixelBuffer out{toWidth, toHeight,
                  std::vector<Color32>(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight))};
  const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 255; });
  static_assert(sizeof(Color32) == 4);
  Detail::AreaDownscale(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height,
                        reinterpret_cast<std::uint8_t*>(out.pixels.data()), toWidth, toHeight, opaque);
  return out;
}

}  // namespace platform
