/*
 * Resolves the kern features of a GPOS table once, at construction, into a list of pair subtable
 * offsets, and then answers each glyph-pair query by searching the raw table bytes at those
 * offsets. A query takes the listed subtables in order: the left glyph must be in a subtable's
 * coverage, then the pair is found either by glyph or by class. The stored offsets mean nothing
 * without the bytes they index, so the table is kept unchanged beside them.
 */
#include "platform/text/gpos_kerning.h"

#include <algorithm>
#include <bit>

namespace platform::Detail {
namespace {

// Offsets are summed and multiplied from 16- and 32-bit fields of the table, so they are kept in
// 64 bits, where no sum or product of those fields can wrap (the largest is far below 2^50).
using Offset = std::uint64_t;

// Bounds-checked big-endian reads: out of range reads give 0, so a broken table kerns nothing.
struct Reader {
  const std::vector<std::uint8_t>& d;
  [[nodiscard]] std::uint32_t U16(Offset at) const {
    // The size is compared first because the unsigned subtraction would wrap for an offset past
    // the end. With 10 bytes, offset 9 leaves one byte and reads as 0.
    return at < d.size() && d.size() - at >= 2 ? (std::uint32_t{d[at]} << 8) | d[at + 1] : 0;
  }
  // The 16-bit cast restores the sign: 0xFFCE becomes -50.
  [[nodiscard]] std::int32_t S16(Offset at) const { return static_cast<std::int16_t>(U16(at)); }
  [[nodiscard]] std::uint32_t U32(Offset at) const { return (U16(at) << 16) | U16(at + 2); }
};

// Bounds on the work a table can ask for: real fonts use a few dozen pair subtables, and each
// one is tried for every glyph pair laid out. Anything past them is not read.
constexpr std::size_t MaxLookupReferences = 1 << 16;
constexpr std::size_t MaxSubtables = 1024;

// Packed in the order U32 reads the tag's four bytes, so the two compare directly.
constexpr std::uint32_t KernTag = ('k' << 24) | ('e' << 16) | ('r' << 8) | 'n';
constexpr std::uint32_t PairAdjustment = 2;
constexpr std::uint32_t Extension = 9;

// Index of glyph in a coverage table, or -1.
int CoverageIndex(const Reader& r, Offset at, std::uint32_t glyph) {
  // Both formats are binary searches that rely on ascending glyph ids. Unsorted data can miss a
  // glyph, but the interval shrinks at each step, so the loop still ends.
  const std::uint32_t format = r.U16(at);
  const std::uint32_t count = r.U16(at + 2);
  if (format == 1) {
    std::uint32_t lo = 0, hi = count;
    while (lo < hi) {
      std::uint32_t mid = (lo + hi) / 2;
      std::uint32_t g = r.U16(at + 4 + Offset{mid} * 2);
      if (g == glyph) return static_cast<int>(mid);
      if (g < glyph)
        lo = mid + 1;
      else
        hi = mid;
    }
  } else if (format == 2) {
    std::uint32_t lo = 0, hi = count;
    while (lo < hi) {
      std::uint32_t mid = (lo + hi) / 2;
      // Each record holds first glyph, last glyph and the coverage index of the first. For a range
      // 10..20 starting at index 5, glyph 12 gives 5 + 12 - 10 = 7.
      const Offset rec = at + 4 + Offset{mid} * 6;
      if (glyph < r.U16(rec))
        hi = mid;
      else if (glyph > r.U16(rec + 2))
        lo = mid + 1;
      else
        return static_cast<int>(r.U16(rec + 4) + glyph - r.U16(rec));
    }
  }
  return -1;
}

// An unlisted glyph gets class 0, which is a real class with its own records and not a failure.
std::uint32_t GlyphClass(const Reader& r, Offset at, std::uint32_t glyph) {
  const std::uint32_t format = r.U16(at);
  if (format == 1) {
    std::uint32_t start = r.U16(at + 2), count = r.U16(at + 4);
    return glyph >= start && glyph - start < count ? r.U16(at + 6 + Offset{glyph - start} * 2) : 0;
  }
  if (format == 2) {
    std::uint32_t lo = 0, hi = r.U16(at + 2);
    while (lo < hi) {
      std::uint32_t mid = (lo + hi) / 2;
      const Offset rec = at + 4 + Offset{mid} * 6;
      if (glyph < r.U16(rec))
        hi = mid;
      else if (glyph > r.U16(rec + 2))
        lo = mid + 1;
      else
        return r.U16(rec + 4);
    }
  }
  return 0;
}

// Each set bit in the low byte stands for one 2-byte field, so format 0x5 takes 4 bytes.
std::uint32_t ValueSize(std::uint32_t format) { return static_cast<std::uint32_t>(std::popcount(format & 0xFF)) * 2; }

// XAdvance of a value record (0 when the format has none).
int XAdvance(const Reader& r, Offset at, std::uint32_t format) {
  if (!(format & 0x4)) return 0;
  // Only the fields present before the advance are skipped: format 0x5 skips 2 bytes, format 0x4
  // none.
  return r.S16(at + static_cast<Offset>(std::popcount(format & 0x3)) * 2);
}

// Applies one PairPos subtable; false when it does not cover the pair.
bool ApplyPair(const Reader& r, Offset at, std::uint32_t left, std::uint32_t right, int& out) {
  const std::uint32_t format = r.U16(at);
  const int coverage = CoverageIndex(r, at + r.U16(at + 2), left);
  if (coverage < 0) return false;
  const std::uint32_t vf1 = r.U16(at + 4), vf2 = r.U16(at + 6);
  // The second glyph's value is never applied, but its size counts towards the distance between
  // records.
  const std::uint32_t recordSize = ValueSize(vf1) + ValueSize(vf2);
  if (format == 1) {
    if (static_cast<std::uint32_t>(coverage) >= r.U16(at + 8)) return false;
    const Offset set = at + r.U16(at + 10 + static_cast<Offset>(coverage) * 2);
    std::uint32_t lo = 0, hi = r.U16(set);
    const Offset stride = 2 + recordSize;
    while (lo < hi) {
      std::uint32_t mid = (lo + hi) / 2;
      const Offset rec = set + 2 + Offset{mid} * stride;
      std::uint32_t g = r.U16(rec);
      if (g == right) {
        // A listed pair counts as applied even when its value is 0, which keeps later subtables of
        // the same lookup from adjusting it.
        out = XAdvance(r, rec + 2, vf1);
        return true;
      }
      if (g < right)
        lo = mid + 1;
      else
        hi = mid;
    }
    return false;
  }
  if (format == 2) {
    const std::uint32_t c1 = GlyphClass(r, at + r.U16(at + 8), left);
    const std::uint32_t c2 = GlyphClass(r, at + r.U16(at + 10), right);
    const std::uint32_t count1 = r.U16(at + 12), count2 = r.U16(at + 14);
    if (c1 >= count1 || c2 >= count2) return false;
    // Records form a grid with one row per left class. With 3 right classes and 2-byte records,
    // classes 1 and 2 land (1 * 3 + 2) * 2 = 10 bytes into it.
    out = XAdvance(r, at + 16 + (Offset{c1} * count2 + c2) * recordSize, vf1);
    return true;
  }
  return false;
}

}  // namespace

GposKerning::GposKerning(std::vector<std::uint8_t> table) : data_(std::move(table)) {
  const Reader r{data_};
  if (data_.size() < 10 || r.U16(0) != 1) return;
  const Offset features = r.U16(6);
  const Offset lookups = r.U16(8);
  std::vector<std::uint32_t> lookupIndices;
  const std::uint32_t featureCount = r.U16(features);
  std::size_t references = 0;
  for (std::uint32_t i = 0; i < featureCount && references < MaxLookupReferences; ++i) {
    const Offset rec = features + 2 + Offset{i} * 6;
    if (r.U32(rec) != KernTag) continue;
    const Offset feature = features + r.U16(rec + 4);
    const std::uint32_t n = r.U16(feature + 2);
    for (std::uint32_t k = 0; k < n && references < MaxLookupReferences; ++k, ++references)
      lookupIndices.push_back(r.U16(feature + 4 + Offset{k} * 2));
  }
  // Kerning remembers only the last lookup applied, so the subtables of one lookup must be
  // adjacent. Sorting and removing repeats ensures that when several features share a lookup: 4,
  // 2, 4 becomes 2, 4.
  std::sort(lookupIndices.begin(), lookupIndices.end());
  lookupIndices.erase(std::unique(lookupIndices.begin(), lookupIndices.end()), lookupIndices.end());
  const std::uint32_t lookupCount = r.U16(lookups);
  std::size_t visited = 0;
  for (std::uint32_t index : lookupIndices) {
    if (index >= lookupCount) continue;
    if (visited >= MaxLookupReferences || subtables_.size() >= MaxSubtables) break;
    const Offset lookup = lookups + r.U16(lookups + 2 + Offset{index} * 2);
    const std::uint32_t type = r.U16(lookup);
    const std::uint32_t subCount = r.U16(lookup + 4);
    for (std::uint32_t s = 0; s < subCount && subtables_.size() < MaxSubtables && visited < MaxLookupReferences;
         ++s, ++visited) {
      Offset sub = lookup + r.U16(lookup + 6 + Offset{s} * 2);
      std::uint32_t subType = type;
      if (type == Extension) {
        subType = r.U16(sub + 2);
        // The 32-bit offset counts from the extension subtable itself, so the real type is read
        // before sub moves.
        sub += r.U32(sub + 4);
      }
      if (subType == PairAdjustment && sub < data_.size()) subtables_.push_back({sub, static_cast<int>(index)});
    }
  }
}

int GposKerning::Kerning(std::uint32_t left, std::uint32_t right) const {
  const Reader r{data_};
  int total = 0;
  // Lookup indices are 16-bit values, so -1 matches none of them.
  int doneLookup = -1;
  for (const Subtable& s : subtables_) {
    if (s.lookup == doneLookup) continue;
    int value = 0;
    if (ApplyPair(r, s.offset, left, right, value)) {
      total += value;
      doneLookup = s.lookup;
    }
  }
  return total;
}

}  // namespace platform::Detail
