/*
 * Turns a string into positioned glyph quads, character records and lines. Parse strips tags and
 * attaches metrics and kerning, BreakLines splits the characters into spans, and Layout places
 * them line by line, applying alignment, cutting and the ellipsis. With auto-size, AutoSize first
 * repeats the line breaking at trial sizes to pick one. Atlas glyphs are requested only for
 * visible characters and the ellipsis, after the size is settled. PreferredSize shares the parsing
 * and breaking steps but places nothing and leaves the cached result untouched.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <limits>

#include "platform/text/utf8.h"

namespace platform {
namespace {

// Line breaking and fitting work in ems so that one pass serves every point size; a size only
// changes the width limit (rect width / size). Fitting compares with a small relative slack so
// that a size found by the search still fits when laid out again.
constexpr float FitSlack = 1e-5f;
constexpr float NoLimit = std::numeric_limits<float>::infinity();
// Twenty halvings shrink a range of 18 to 72 points to about 0.00005 points.
constexpr int AutoSizeSteps = 20;

struct Char {
  char32_t c = 0;
  int index = 0;
  float alpha = 1;
  float kern = 0;  // kerning with the previous character, ems (not applied at a line start)
  const GlyphMetrics* m = nullptr;
};

struct Span {
  int begin = 0, end = 0;  // characters [begin, end), the ending line feed included
  float width = 0;         // ems, without trailing spaces
  int stretchableSpaces = 0;
  bool hardBreak = false;  // ends in a line feed (or is the last line)
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000; }
// The no-break space 0xA0 counts as a space for trailing width and justification, but a line may
// not break after it.
bool IsBreakAfter(char32_t c) {
  return (IsSpace(c) && c != 0xA0) || c == U'-' || c == 0x2013 || c == 0x2014 || c == 0x200B;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The word must be given in lower case, since only the text's letters are folded. at must not
// exceed text.size(), or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Reads a known tag at text[at] == '<'; returns its length (0: not a tag, shown as text).
std::size_t ReadTag(std::string_view text, std::size_t at, float& alpha) {
  // "<alpha=#" takes 8 bytes, so the digits sit at 8 and 9 and '>' at 10, 11 bytes in all.
  // "<alpha=#80>" gives 128 / 255, about 0.5.
  if (StartsWithNoCase(text, at, "<alpha=#") && text.size() - at >= 11 && text[at + 10] == '>') {
    const int hi = HexDigit(text[at + 8]), lo = HexDigit(text[at + 9]);
    if (hi < 0 || lo < 0) return 0;
    alpha = static_cast<float>(hi * 16 + lo) / 255.0f;
    return 11;
  }
  if (StartsWithNoCase(text, at, "</alpha>")) {
    alpha = 1;
    return 8;
  }
  return 0;
}

// Fills out with one Char per shown character, dropping tags and carriage returns. Each Char
// points at metrics owned by the font, so those must stay in place while the list is used.
void Parse(FontAsset& font, std::string_view text, bool rich, std::vector<Char>& out) {
  out.clear();
  float alpha = 1;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (rich && text[pos] == '<') {
      if (std::size_t n = ReadTag(text, pos, alpha)) {
        pos += n;
        continue;
      }
    }
    Char ch;
    // Taken before DecodeUtf8 moves pos past the character, so it is the offset of the first byte
    // in the source, tags included.
    ch.index = static_cast<int>(pos);
    ch.c = DecodeUtf8(text, pos);
    if (ch.c == U'\r') continue;
    ch.alpha = alpha;
    ch.m = &font.Metrics(ch.c);
    // The pair is formed with the last kept character, so a tag between two letters does not break
    // their kerning.
    if (!out.empty()) ch.kern = font.Kerning(*out.back().m, *ch.m);
    out.push_back(ch);
  }
}

// Width and space count are recorded at each non-space character, so trailing spaces add to
// neither. "a b  " measures up to the end of b with one stretchable space.
void MeasureSpan(const std::vector<Char>& cs, Span& s) {
  float pen = 0;
  int spaces = 0;
  s.width = 0;
  s.stretchableSpaces = 0;
  for (int j = s.begin; j < s.end; ++j) {
    const Char& ch = cs[static_cast<std::size_t>(j)];
    if (ch.c == U'\n') break;
    pen += (j > s.begin ? ch.kern : 0) + ch.m->advance;
    if (IsSpace(ch.c)) {
      ++spaces;
    } else {
      s.width = pen;
      s.stretchableSpaces = spaces;
    }
  }
}

// Splits characters into lines no wider than maxWidth ems (NoLimit: only line feeds break).
void BreakLines(const std::vector<Char>& cs, float maxWidth, std::vector<Span>& out) {
  out.clear();
  const int n = static_cast<int>(cs.size());
  const float limit = maxWidth + std::max(maxWidth, 1.0f) * FitSlack;
  int i = 0;
  while (i < n) {
    Span s;
    s.begin = i;
    s.end = n;
    s.hardBreak = true;
    float pen = 0;
    int lastBreak = -1;
    for (int j = i; j < n; ++j) {
      const Char& ch = cs[static_cast<std::size_t>(j)];
      if (ch.c == U'\n') {
        s.end = j + 1;
        break;
      }
      const float right = pen + (j > i ? ch.kern : 0) + ch.m->advance;
      // The first character of a line is accepted whatever its width, so every pass moves forward
      // even when the limit is zero. Spaces do not trigger a break; they hang past the edge.
      if (right > limit && j > i && !IsSpace(ch.c)) {
        // Break after the last opportunity, or in mid-word if the line has none. With characters
        // one em wide and a limit of 3, "ab cd" overflows at c and splits into "ab " and "cd".
        s.end = lastBreak >= i ? lastBreak + 1 : j;
        while (s.end < n && IsSpace(cs[static_cast<std::size_t>(s.end)].c)) ++s.end;  // spaces stay trailing
        // If the skipped spaces used up the text, this is the last line and must not be justified.
        s.hardBreak = s.end >= n;
        break;
      }
      pen = right;
      if (IsBreakAfter(ch.c)) lastBreak = j;
    }
    MeasureSpan(cs, s);
    out.push_back(s);
    i = s.end;
  }
  // An empty text, or one ending in a line feed, still has a (last, empty) line.
  if (n == 0 || cs.back().c == U'\n') out.push_back(Span{n, n, 0, 0, true});
}

struct LineMetrics {
  float ascender, descender, advance;  // ems
};

LineMetrics LineMetricsOf(FontAsset& font, const TextSettings& st) {
  return {font.ascender(), font.descender(), font.lineHeight() + st.lineSpacing * 0.01f};
}

// Height from the first line's ascender to the last line's descender, in ems. With ascender 0.8,
// descender -0.2 and advance 1.2, three lines take 1 + 2 * 1.2 = 3.4. Zero lines count as one.
float BlockHeight(const LineMetrics& lm, int lines) {
  return lm.ascender - lm.descender + static_cast<float>(std::max(lines, 1) - 1) * lm.advance;
}

// Tests one trial size, which must be above zero because the width is divided by it. The width
// check matters with wrapping too: a single character can be wider than the rect. spans is
// overwritten on each call.
bool Fits(const std::vector<Char>& cs, const LineMetrics& lm, bool wrap, float size, Vec2 rect,
          std::vector<Span>& spans) {
  BreakLines(cs, wrap ? rect.x / size : NoLimit, spans);
  float widest = 0;
  for (const Span& s : spans) widest = std::max(widest, s.width);
  const float slack = 1 + FitSlack;
  return widest * size <= rect.x * slack + 1e-4f &&
         BlockHeight(lm, static_cast<int>(spans.size())) * size <= rect.y * slack + 1e-4f;
}

// Largest size in [min, max] that fits: a bisection on measured advances, no glyph is rendered.
float AutoSize(const std::vector<Char>& cs, const LineMetrics& lm, const TextSettings& st, Vec2 rect,
               std::vector<Span>& spans) {
  // The floor keeps the size positive for the division in Fits, and a maximum below the minimum is
  // raised to it.
  float lo = std::max(st.minFontSize, 0.01f);
  float hi = std::max(st.maxFontSize, lo);
  if (Fits(cs, lm, st.wrap, hi, rect, spans)) return hi;
  // Nothing smaller is allowed, so the minimum is used even though the text overflows.
  if (!Fits(cs, lm, st.wrap, lo, rect, spans)) return lo;
  // Throughout the loop lo is a size that fitted and hi one that did not, which is why lo is
  // returned. Between 18 and 72 the first trial is 45.
  for (int i = 0; i < AutoSizeSteps; ++i) {
    const float mid = 0.5f * (lo + hi);
    (Fits(cs, lm, st.wrap, mid, rect, spans) ? lo : hi) = mid;
  }
  return lo;
}

// Layout's working buffers, kept per thread so their capacity is reused. Their contents mean
// nothing between calls.
thread_local std::vector<Char> scratchChars;
thread_local std::vector<Span> scratchSpans;

}  // namespace

const TextLayoutResult& TextLayout::Layout(FontAsset& font, std::string_view text, const TextSettings& st, Vec2 rect) {
  // The whole key must match; the text is compared last, after the cheaper fields.
  if (valid_ && fontId_ == font.id() && rectSize_ == rect && settings_ == st && text_ == text) return result_;
  valid_ = true;
  fontId_ = font.id();
  rectSize_ = rect;
  settings_ = st;
  text_.assign(text);
  ++layoutCount_;

  TextLayoutResult& r = result_;
  r.quads.clear();
  r.characters.clear();
  r.lines.clear();
  r.truncated = false;

  std::vector<Char>& cs = scratchChars;
  std::vector<Span>& spans = scratchSpans;
  Parse(font, text, st.richText, cs);
  const LineMetrics lm = LineMetricsOf(font, st);
  const float size = st.autoSize ? AutoSize(cs, lm, st, rect, spans) : std::max(st.fontSize, 0.0f);
  r.fontSize = size;
  // AutoSize leaves spans from its last trial, which may have failed, so the lines are broken
  // again at the chosen size. Size 0 skips the division and the wrapping.
  BreakLines(cs, st.wrap && size > 0 ? rect.x / size : NoLimit, spans);

  // Lines shown: with truncation, those whose descender stays inside the rect (at least one).
  const int lineCount = static_cast<int>(spans.size());
  int shown = lineCount;
  if (st.overflow != TextOverflow::Overflow) {
    shown = 1;
    while (shown < lineCount && BlockHeight(lm, shown + 1) * size <= rect.y * (1 + FitSlack) + 1e-4f) ++shown;
  }
  const bool cutLines = shown < lineCount;
  const float ascender = lm.ascender * size, descender = lm.descender * size, advance = lm.advance * size;
  const float blockHeight = BlockHeight(lm, shown) * size;
  // y of the block's upper edge. For a rect 100 high and a block of 40, top is 100, middle 70 and
  // bottom 40. Only shown lines count towards the block.
  float top = rect.y;
  if (st.alignment.vertical == VerticalAlignment::Middle)
    top = 0.5f * (rect.y + blockHeight);
  else if (st.alignment.vertical == VerticalAlignment::Bottom)
    top = blockHeight;
  const float firstBaseline = top - ascender;

  const GlyphMetrics& ellipsis = font.Metrics(0x2026);
  // Hidden characters get a record too, so indices here match those in cs and
  // GlyphQuad::character.
  r.characters.resize(cs.size());
  // The box starts inside out; if it is still so after the loop, nothing was drawn.
  float minX = NoLimit, minY = NoLimit, maxX = -NoLimit, maxY = -NoLimit;
  float widest = 0;
  for (int li = 0; li < lineCount; ++li) {
    Span& s = spans[static_cast<std::size_t>(li)];
    const bool lineShown = li < shown;
    const float baseline = firstBaseline - static_cast<float>(li) * advance;

    // Ellipsis: drop characters from the end until the line and "…" fit the width.
    int keepEnd = s.end;
    bool addEllipsis = false;
    if (lineShown && st.overflow == TextOverflow::Ellipsis &&
        ((cutLines && li == shown - 1) || s.width * size > rect.x * (1 + FitSlack))) {
      addEllipsis = true;
      const float limit = rect.x / std::max(size, 1e-6f);
      // Re-measures after each dropped character, because trailing spaces stop counting as the end
      // moves. A line feed is dropped as well. If nothing fits, the ellipsis stands alone, even if
      // it is too wide.
      while (keepEnd > s.begin) {
        Span trial{s.begin, keepEnd};
        MeasureSpan(cs, trial);
        const Char& last = cs[static_cast<std::size_t>(keepEnd - 1)];
        const float kern = trial.width > 0 ? font.Kerning(*last.m, ellipsis) : 0;
        if (trial.width + kern + ellipsis.advance <= limit * (1 + FitSlack) && last.c != U'\n') break;
        --keepEnd;
      }
      while (keepEnd > s.begin && IsSpace(cs[static_cast<std::size_t>(keepEnd - 1)].c)) --keepEnd;
      Span kept{s.begin, keepEnd};
      MeasureSpan(cs, kept);
      const Char* last = keepEnd > s.begin ? &cs[static_cast<std::size_t>(keepEnd - 1)] : nullptr;
      // The alignment below must see the width with the ellipsis, or a right-aligned line would
      // run past the edge. Clearing the space count also turns justification off for this line.
      s.width = kept.width + (last ? font.Kerning(*last->m, ellipsis) : 0) + ellipsis.advance;
      s.stretchableSpaces = 0;
      r.truncated = true;
    }

    const float width = s.width * size;
    float x = 0;
    float stretch = 0;
    switch (st.alignment.horizontal) {
      case HorizontalAlignment::Left: break;
      case HorizontalAlignment::Center: x = 0.5f * (rect.x - width); break;
      case HorizontalAlignment::Right: x = rect.x - width; break;
      case HorizontalAlignment::Justified:
        // Lines ending a paragraph and the last line before a cut keep their natural width.
        // Otherwise the gap is shared among the inner spaces: a rect of 100, a width of 88 and
        // three spaces give 4 each.
        if (!s.hardBreak && s.stretchableSpaces > 0 && width < rect.x && !(cutLines && li == shown - 1))
          stretch = (rect.x - width) / static_cast<float>(s.stretchableSpaces);
        break;
    }
    if (lineShown) {
      r.lines.push_back({s.begin, s.end - s.begin, x, stretch > 0 ? rect.x : width, baseline});
      widest = std::max(widest, stretch > 0 ? rect.x : width);
    }

    float pen = x;
    for (int j = s.begin; j < s.end; ++j) {
      const Char& ch = cs[static_cast<std::size_t>(j)];
      CharacterInfo& info = r.characters[static_cast<std::size_t>(j)];
      // Kerning is skipped at the line start as in MeasureSpan, so pen positions agree with the
      // width used for alignment.
      if (j > s.begin) pen += ch.kern * size;
      info.codepoint = ch.c;
      info.index = ch.index;
      info.line = li;
      info.origin = pen;
      pen += ch.m->advance * size;
      if (stretch > 0 && IsSpace(ch.c) && ch.c != U'\t') pen += stretch;
      info.xAdvance = pen;
      info.baseline = baseline;
      info.ascender = baseline + ascender;
      info.descender = baseline + descender;
      info.pointSize = size;
      info.alpha = ch.alpha;
      info.missing = ch.m->face < 0;
      info.visible = lineShown && j < keepEnd && ch.m->hasOutline;
      if (!lineShown || j >= keepEnd) r.truncated = true;
      // The record is complete by now, so spaces and cut characters still report a position, but
      // no atlas glyph is requested for them.
      if (!info.visible) continue;
      minX = std::min(minX, info.origin + ch.m->inkLeft * size);
      maxX = std::max(maxX, info.origin + ch.m->inkRight * size);
      minY = std::min(minY, baseline + ch.m->inkBottom * size);
      maxY = std::max(maxY, baseline + ch.m->inkTop * size);
      const AtlasGlyph& g = font.Glyph(ch.c);
      // No quad without an atlas page, though the ink box already counts towards the bounds.
      if (g.page < 0) continue;
      r.quads.push_back({{info.origin + g.left * size, baseline + g.bottom * size},
                         {info.origin + g.right * size, baseline + g.top * size},
                         {g.u0, g.v1},
                         {g.u1, g.v0},
                         g.page,
                         ch.alpha,
                         j});
    }
    if (addEllipsis) {
      const Char* last = keepEnd > s.begin ? &cs[static_cast<std::size_t>(keepEnd - 1)] : nullptr;
      float ex = x;
      if (last) {
        const CharacterInfo& li2 = r.characters[static_cast<std::size_t>(keepEnd - 1)];
        ex = li2.xAdvance + font.Kerning(*last->m, ellipsis) * size;
      }
      const AtlasGlyph& g = font.Glyph(0x2026);
      if (g.page >= 0) {
        // The ellipsis has no character record, so its quad is credited to the last kept
        // character, or to the line's first if none was kept.
        const int owner = std::max(keepEnd - 1, s.begin);
        r.quads.push_back({{ex + g.left * size, baseline + g.bottom * size},
                           {ex + g.right * size, baseline + g.top * size},
                           {g.u0, g.v1},
                           {g.u1, g.v0},
                           g.page,
                           last ? last->alpha : 1.0f,
                           owner});
        minX = std::min(minX, ex + ellipsis.inkLeft * size);
        maxX = std::max(maxX, ex + ellipsis.inkRight * size);
        minY = std::min(minY, baseline + ellipsis.inkBottom * size);
        maxY = std::max(maxY, baseline + ellipsis.inkTop * size);
      }
    }
  }
  if (minX > maxX) {
    const float x = r.lines.empty() ? 0 : r.lines.front().x;
    r.bounds = {x, firstBaseline, 0, 0};
  } else {
    r.bounds = Rect::MinMax(minX, minY, maxX, maxY);
  }
  r.textSize = {widest, blockHeight};
  return r;
}

// Uses its own vectors instead of the shared scratch ones. A within.x of 0 means no width limit,
// so lines then end only at line feeds.
Vec2 TextLayout::PreferredSize(FontAsset& font, std::string_view text, const TextSettings& st, Vec2 within) {
  std::vector<Char> cs;
  std::vector<Span> spans;
  Parse(font, text, st.richText, cs);
  const LineMetrics lm = LineMetricsOf(font, st);
  float size = std::max(st.fontSize, 0.0f);
  if (st.autoSize)
    size =
        within.x > 0 && within.y > 0 ? AutoSize(cs, lm, st, within, spans) : std::max(st.maxFontSize, st.minFontSize);
  BreakLines(cs, st.wrap && within.x > 0 && size > 0 ? within.x / size : NoLimit, spans);
  float widest = 0;
  for (const Span& s : spans) widest = std::max(widest, s.width);
  return {widest * size, BlockHeight(lm, static_cast<int>(spans.size())) * size};
}

}  // namespace platform
