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

// One source row shrunk along x: four sums (value * 4096) per output pixel.
template <typename Value>
void FilterRow(const Value* row, const std::vector<Span>& spans, std::uint32_t* out) {
  for (const Span& s : spans) {
    const std::uint32_t* w = s.data();
    const Value* p = row + static_cast<std::ptrdiff_t>(s.first) * 4;
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
    for (int k = 0; k < s.count; ++k, p += 4) {
      r += w[k] * p[0];
      g += w[k] * p[1];
      b += w[k] * p[2];
      a += w[k] * p[3];
    }
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
    out += 4;
  }
}

// A row with its colours multiplied by alpha, kept whole (up to 255 * 255); alpha as it is.
void Premultiply(const std::uint8_t* row, int width, std::uint16_t* out) {
  for (int x = 0; x < width; ++x, row += 4, out += 4) {
    const auto a = static_cast<std::uint16_t>(row[3]);
    out[0] = static_cast<std::uint16_t>(row[0] * a);
    out[1] = static_cast<std::uint16_t>(row[1] * a);
    out[2] = static_cast<std::uint16_t>(row[2] * a);
    out[3] = a;
  }
}

// Opaque: 8-bit values, 32-bit sums. With alpha: premultiplied 16-bit values, 64-bit sums, so
// faint colours keep their precision and a plain colour comes out exactly itself.
template <bool Opaque>
void Shrink(const std::uint8_t* src, int width, int height, std::uint8_t* dst, int toWidth, int toHeight) {
  using Sum = std::conditional_t<Opaque, std::uint32_t, std::uint64_t>;
  const std::vector<Span> xs = AxisSpans(width, toWidth);
  const std::vector<Span> ys = AxisSpans(height, toHeight);
  const auto rowValues = static_cast<std::size_t>(width) * 4;
  const auto outValues = static_cast<std::size_t>(toWidth) * 4;
  std::vector<std::uint16_t> premultiplied(Opaque ? 0 : rowValues);
  // The source row shared by two output rows is filtered once: `shared` keeps it.
  std::vector<std::uint32_t> filtered(outValues), shared(outValues);
  std::vector<Sum> sums(outValues);
  int sharedRow = -1;
  std::uint8_t* out = dst;
  for (const Span& s : ys) {
    std::fill(sums.begin(), sums.end(), Sum{0});
    const std::uint32_t* w = s.data();
    for (int k = 0; k < s.count; ++k) {
      const int y = s.first + k;
      const std::uint32_t* h = nullptr;
      if (y == sharedRow) {
        h = shared.data();
      } else {
        const std::uint8_t* row = src + static_cast<std::size_t>(y) * rowValues;
        // The span's last row may start the next span too: keep it.
        std::uint32_t* into = k == s.count - 1 ? shared.data() : filtered.data();
        if constexpr (Opaque) {
          FilterRow(row, xs, into);
        } else {
          Premultiply(row, width, premultiplied.data());
          FilterRow(premultiplied.data(), xs, into);
        }
        if (k == s.count - 1) sharedRow = y;
        h = into;
      }
      const Sum wk = w[k];
      for (std::size_t i = 0; i < outValues; ++i) sums[i] += wk * h[i];
    }
    constexpr Sum Half = Sum{1} << 23;
    for (std::size_t i = 0; i < outValues; i += 4) {
      if constexpr (Opaque) {
        out[i] = static_cast<std::uint8_t>((sums[i] + Half) >> 24);
        out[i + 1] = static_cast<std::uint8_t>((sums[i + 1] + Half) >> 24);
        out[i + 2] = static_cast<std::uint8_t>((sums[i + 2] + Half) >> 24);
        out[i + 3] = 255;
      } else {
        const Sum a = sums[i + 3];
        out[i + 3] = static_cast<std::uint8_t>((a + Half) >> 24);
        // Back to straight alpha: the colour sums are (colour * alpha) sums over the same weights.
        for (std::size_t c = 0; c < 3; ++c)
          out[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min<Sum>(255, (sums[i + c] + a / 2) / a));
      }
    }
    out += outValues;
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
  PixelBuffer out{toWidth, toHeight, std::vector<Color32>(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight))};
  const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 255; });
  static_assert(sizeof(Color32) == 4);
  Detail::AreaDownscale(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height,
                        reinterpret_cast<std::uint8_t*>(out.pixels.data()), toWidth, toHeight, opaque);
  return out;
}

}  // namespace platform
