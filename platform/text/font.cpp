/*
 * Loads a font face with its fallbacks and serves metrics, kerning and distance-field glyphs by
 * character, working each out on first request and caching it. A character is first resolved to a
 * face and glyph index; drawing it then has FreeType render a distance field, which is packed into
 * a shelf of an atlas page and marks that region dirty. Asking for the page's texture afterwards
 * uploads what changed. Measurements are in ems, so a caller multiplies by its font size. The
 * caches are filled without a lock, so a font must be used by one thread at a time.
 */
#include "platform/text/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "platform/io/json.h"
#include "platform/render/texture.h"
#include "platform/text/gpos_kerning.h"

namespace platform {
namespace {

// FreeType returns null here when it was built without its error strings, hence the numeric form.
std::string FtErrorText(FT_Error error) {
  const char* s = FT_Error_String(error);
  return s ? std::string(s) : "FreeType error " + std::to_string(error);
}

std::atomic<std::uint64_t> nextFontId{1};

// Horizontal shelves: glyph cells of similar height share a row.
struct Shelf {
  // height includes the gutter and x is the next free column. Cells are only appended to the right
  // and are not given back.
  int y = 0, height = 0, x = 0;
};

struct Page {
  AtlasPage data;
  std::vector<Shelf> shelves;
  // First row below the last shelf, where the next shelf would start.
  int nextShelfY = 0;
};

// 0xA0, the no-break space, is left out on purpose: Resolve treats it as a character.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

struct FontAsset::Impl {
  struct Face {
    FT_Face face = nullptr;
    std::string file;
    float unitsPerEm = 1;
    bool kernTable = false;
    Detail::GposKerning gpos;
  };

  FT_Library library = nullptr;
  // Index 0 is the main face and the fallbacks follow in order of preference. Cached metrics store
  // these indices, so the order must not change after loading.
  std::vector<Face> faces;
  std::uint64_t id = 0;
  int samplingSize = 64;
  int padding = 8;
  int pageSize = 1024;
  int maxPages = 8;
  float ascender = 0, descender = 0, lineHeight = 0;
  std::unordered_map<char32_t, GlyphMetrics> metrics;  // node-based: references stay valid
  // Shortcut past the hash lookup for code points below 256; the entries point into metrics and
  // are null until first asked for.
  const GlyphMetrics* latin[256] = {};
  std::unordered_map<std::uint64_t, float> kerning;
  std::unordered_map<char32_t, AtlasGlyph> glyphs;
  std::vector<Page> pages;
  std::vector<Texture> textures;  // one per page, made on first request
  int uploads = 0;
  int rendered = 0;
  bool fullLogged = false;

  ~Impl() {
    // Faces must be closed before the library, because closing the library frees the faces it
    // still holds. The library is null when FreeType failed to start.
    textures.clear();
    for (Face& f : faces) FT_Done_Face(f.face);
    if (library) FT_Done_FreeType(library);
  }

  // Adds a face only on success, so faces has no gaps and a skipped fallback shifts the later ones
  // down. The required flag only chooses between an error and a warning; stopping is up to the
  // caller.
  bool OpenFace(const std::string& file, bool required) {
    FT_Face face = nullptr;
    if (FT_Error e = FT_New_Face(library, file.c_str(), 0, &face)) {
      (required ? LogError : LogWarning)("[Text] Could not open font face " + file + ": " + FtErrorText(e));
      return false;
    }
    if (!FT_IS_SCALABLE(face)) {
      LogWarning("[Text] Font face " + file + " has no outlines; distance fields need them");
      FT_Done_Face(face);
      return false;
    }
    // One em becomes samplingSize pixels, which is why Render divides pixel measures by
    // samplingSize to get back to ems.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(samplingSize));
    Face f;
    f.face = face;
    f.file = file;
    f.unitsPerEm = static_cast<float>(face->units_per_EM);
    f.kernTable = FT_HAS_KERNING(face);
    // GPOS is read only when FreeType reports no kerning of its own. The first call, without a
    // buffer, asks for the table's length and the second fills it; if either fails, the face
    // simply has no kerning.
    if (!f.kernTable) {
      FT_ULong length = 0;
      if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0) {
        std::vector<std::uint8_t> table(length);
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &length) == 0)
          f.gpos = Detail::GposKerning(std::move(table));
      }
    }
    faces.push_back(std::move(f));
    return true;
  }

  // A faceIndex of -1 means no face has the character: the main face is measured, but -1 is kept
  // in the result so that Kerning leaves it alone. When the glyph fails to load, the result holds
  // only the face and glyph index.
  GlyphMetrics Measure(int faceIndex, FT_UInt glyph) {
    GlyphMetrics m;
    m.face = faceIndex;
    m.glyphIndex = glyph;
    const Face& f = faces[static_cast<std::size_t>(faceIndex < 0 ? 0 : faceIndex)];
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return m;
    const FT_GlyphSlot slot = f.face->glyph;
    // Without scaling FreeType reports font units, so an advance of 1024 in a face of 2048 units
    // per em becomes 0.5.
    const float k = 1.0f / f.unitsPerEm;
    m.advance = static_cast<float>(slot->metrics.horiAdvance) * k;
    m.inkLeft = static_cast<float>(slot->metrics.horiBearingX) * k;
    m.inkTop = static_cast<float>(slot->metrics.horiBearingY) * k;
    m.inkRight = m.inkLeft + static_cast<float>(slot->metrics.width) * k;
    // Heights grow upwards from the baseline, so a descending letter ends below zero: a top of 0.5
    // and a height of 0.7 give -0.2.
    m.inkBottom = m.inkTop - static_cast<float>(slot->metrics.height) * k;
    // A space has an advance but no contours; this flag lets Render skip it without using atlas
    // room.
    m.hasOutline = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0;
    return m;
  }

  // The first face in order that has the character wins. The special cases after the loop apply
  // only when no face has a glyph for them, and anything else falls back to glyph 0 of the main
  // face, the missing-character glyph.
  GlyphMetrics Resolve(char32_t c) {
    if (IsControl(c)) {
      GlyphMetrics m;
      m.face = 0;
      // A tab is a fixed four spaces wide, with no regard to tab stops.
      if (c == U'\t') m.advance = 4 * MetricsOf(U' ').advance;
      return m;
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (FT_UInt g = FT_Get_Char_Index(faces[i].face, static_cast<FT_ULong>(c)))
        return Measure(static_cast<int>(i), g);
    if (c == 0xA0) {  // a no-break space looks like a space
      GlyphMetrics m = MetricsOf(U' ');
      return m;
    }
    if (c == 0x200B || c == 0xFEFF) {  // zero-width space and byte-order mark take no room
      GlyphMetrics m;
      m.face = 0;
      return m;
    }
    return Measure(-1, 0);
  }

  const GlyphMetrics& MetricsOf(char32_t c) {
    if (c < 256 && latin[c]) return *latin[c];
    auto it = metrics.find(c);
    // Resolve may call back here for the space and grow the map. Its result is complete before
    // emplace starts and the iterator is assigned anew, so that inner insertion does not disturb
    // this one.
    if (it == metrics.end()) it = metrics.emplace(c, Resolve(c)).first;
    if (c < 256) latin[c] = &it->second;
    return it->second;
  }

  // Finds room for a w x h cell; false when every page is full.
  bool Allocate(int w, int h, int& pageIndex, int& x, int& y) {
    // Sizes checked before any sum, so no shelf sum below can pass INT_MAX.
    if (w <= 0 || h <= 0 || w >= pageSize || h >= pageSize) return false;
    // The check above leaves room for the gutter: on a 1024 page the largest accepted side is
    // 1023, and the cell is 1024.
    const int cw = w + 1, ch = h + 1;  // one-pixel gutter against bilinear bleeding
    for (std::size_t p = 0; p < pages.size(); ++p) {
      Page& page = pages[p];
      for (Shelf& s : page.shelves) {
        // Accepts a shelf up to about a third taller than needed, so small glyphs do not waste
        // tall rows: a cell 30 high fits shelves of 30 to 42.
        if (s.height >= ch && s.height <= ch + ch / 3 + 2 && s.x + cw <= pageSize) {
          pageIndex = static_cast<int>(p), x = s.x, y = s.y;
          s.x += cw;
          return true;
        }
      }
      // A new shelf on this page is tried before the next page, so earlier pages fill up first.
      if (page.nextShelfY + ch <= pageSize) {
        page.shelves.push_back({page.nextShelfY, ch, cw});
        pageIndex = static_cast<int>(p), x = 0, y = page.nextShelfY;
        page.nextShelfY += ch;
        return true;
      }
    }
    if (static_cast<int>(pages.size()) >= maxPages) return false;
    Page page;
    page.data.width = page.data.height = pageSize;
    // Zero is the far outside of a distance field, so gutters and unused space draw as empty.
    page.data.pixels.assign(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize), 0);
    page.shelves.push_back({0, ch, cw});
    page.nextShelfY = ch;
    pages.push_back(std::move(page));
    pageIndex = static_cast<int>(pages.size()) - 1, x = 0, y = 0;
    return true;
  }

  // Every failure returns the default glyph, which Glyph caches like a success, so a character
  // that could not be drawn is not tried again.
  AtlasGlyph Render(const GlyphMetrics& m) {
    AtlasGlyph g;
    if (!m.hasOutline) return g;
    const Face& f = faces[static_cast<std::size_t>(m.face < 0 ? 0 : m.face)];
    // Loaded again at the pixel size set in OpenFace, since Measure works unscaled. Hinting stays
    // off in both, so the shape keeps the proportions of its metrics.
    if (FT_Load_Glyph(f.face, m.glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    // Coverage bitmap first, then FreeType's bitmap-to-distance pass: the same field as its
    // outline SDF renderer to the eye, at well under half the cost per glyph.
    FT_Error e = FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL);
    // The slot now holds a bitmap, so FreeType's bsdf module does this pass, using the spread set
    // in Load. The field is larger by that spread on each side: 40 pixels wide with padding 8
    // becomes 56.
    if (!e) e = FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_SDF);
    if (e) {
      LogWarning("[Text] Could not render glyph " + std::to_string(m.glyphIndex) + " of " + f.file + ": " +
                 FtErrorText(e));
      return g;
    }
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    if (w <= 0 || h <= 0 || bmp.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    int p = 0, x = 0, y = 0;
    if (!Allocate(w, h, p, x, y)) {
      if (!fullLogged)
        LogWarning("[Text] Glyph atlas of " + faces[0].file + " is full; further characters are not drawn");
      fullLogged = true;
      return g;
    }
    AtlasPage& page = pages[static_cast<std::size_t>(p)].data;
    for (int row = 0; row < h; ++row) {
      // Source rows lie pitch bytes apart, which need not equal w, so the copy goes row by row.
      const std::uint8_t* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
      std::memcpy(&page.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(page.width) +
                               static_cast<std::size_t>(x)],
                  src, static_cast<std::size_t>(w));
    }
    AtlasRegion r{x, y, w, h};
    if (page.dirty.Empty()) {
      page.dirty = r;
    } else {
      // The dirty area is one box around all changes since the last upload. Regions {0, 0, 10, 10}
      // and {50, 20, 10, 10} merge into {0, 0, 60, 30}, including the unchanged pixels between
      // them.
      const int x0 = std::min(page.dirty.x, r.x), y0 = std::min(page.dirty.y, r.y);
      const int x1 = std::max(page.dirty.x + page.dirty.width, r.x + r.width);
      const int y1 = std::max(page.dirty.y + page.dirty.height, r.y + r.height);
      page.dirty = {x0, y0, x1 - x0, y1 - y0};
    }
    ++page.revision;
    ++rendered;
    const float s = 1.0f / static_cast<float>(samplingSize);
    const float inv = 1.0f / static_cast<float>(pageSize);
    g.page = p;
    g.u0 = static_cast<float>(x) * inv;
    // v0 belongs to the glyph's top edge, because the bitmap's rows are stored from the top down.
    g.v0 = static_cast<float>(y) * inv;
    g.u1 = static_cast<float>(x + w) * inv;
    g.v1 = static_cast<float>(y + h) * inv;
    // The offsets already include the spread, so the quad is wider than the ink: a bitmap_left of
    // -8 at sampling size 64 gives -0.125 em.
    g.left = static_cast<float>(slot->bitmap_left) * s;
    g.top = static_cast<float>(slot->bitmap_top) * s;
    g.right = g.left + static_cast<float>(w) * s;
    g.bottom = g.top - static_cast<float>(h) * s;
    return g;
  }
};

FontAsset::FontAsset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// These are defaulted here because destroying the unique_ptr needs the complete Impl. A moved-from
// font holds no Impl and may only be assigned to or destroyed.
FontAsset::FontAsset(FontAsset&&) noexcept = default;
FontAsset& FontAsset::operator=(FontAsset&&) noexcept = default;
FontAsset::~FontAsset() = default;

std::optional<FontAsset> FontAsset::Load(const FontAssetOptions& options) {
  auto impl = std::make_unique<Impl>();
  if (FT_Error e = FT_Init_FreeType(&impl->library)) {
    LogError("[Text] Could not start FreeType for " + options.faceFile + ": " + FtErrorText(e));
    return std::nullopt;
  }
  impl->samplingSize = std::clamp(options.samplingSize, 8, 256);
  // FreeType accepts a spread of 2 to 32 pixels, so padding is held to that range.
  impl->padding = std::clamp(options.padding, 2, 32);
  impl->pageSize = std::max(options.pageSize, 64);
  impl->maxPages = std::max(options.maxPages, 1);
  FT_Int spread = impl->padding;
  // Set before any glyph is rendered, on both the outline and the bitmap renderer, so the field's
  // reach matches the padding.
  FT_Property_Set(impl->library, "sdf", "spread", &spread);
  FT_Property_Set(impl->library, "bsdf", "spread", &spread);
  // Must be opened first to become faces[0], which supplies the line metrics below. Returning
  // early lets Impl's destructor close whatever was opened.
  if (!impl->OpenFace(options.faceFile, true)) return std::nullopt;
  for (const std::string& file : options.fallbackFiles) (void)impl->OpenFace(file, false);
  const FT_Face main = impl->faces[0].face;
  const float k = 1.0f / impl->faces[0].unitsPerEm;
  impl->ascender = static_cast<float>(main->ascender) * k;
  impl->descender = static_cast<float>(main->descender) * k;
  impl->lineHeight = static_cast<float>(main->height) * k;
  // The descender is negative below the baseline, so subtracting adds it: 0.8 and -0.2 give a line
  // of 1.0.
  if (impl->lineHeight <= 0) impl->lineHeight = impl->ascender - impl->descender;
  impl->id = nextFontId.fetch_add(1);
  return FontAsset(std::move(impl));
}

std::optional<FontAsset> FontAsset::LoadDefault(int samplingSize, int padding) {
  std::optional<std::string> main = FindFontFile("Andika", {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf"});
  std::optional<std::string> fallback =
      FindFontFile("DejaVu Sans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  FontAssetOptions options;
  options.samplingSize = samplingSize;
  options.padding = padding;
  if (main) {
    options.faceFile = *main;
    // DejaVu Sans then serves only the characters that Andika lacks.
    if (fallback) options.fallbackFiles.push_back(*fallback);
  } else if (fallback) {
    LogWarning("[Text] Andika not found (Debian package fonts-sil-andika); using DejaVu Sans");
    options.faceFile = *fallback;
  } else {
    LogError("[Text] Neither Andika nor DejaVu Sans found (Debian packages fonts-sil-andika, fonts-dejavu-core)");
    return std::nullopt;
  }
  return Load(options);
}

std::optional<FontAsset> FontAsset::LoadFromRecord(std::string_view json, std::string_view name) {
  std::string error;
  std::optional<Json> record = ParseJson(json, &error);
  if (!record || !record->IsObject()) {
    LogError("[Text] Font asset " + std::string(name) + " is not a JSON object: " + (record ? "wrong type" : error));
    return std::nullopt;
  }
  FontAssetOptions options;
  const std::string family = record->GetString("family");
  const std::string file = record->GetString("file");
  std::vector<std::string> paths;
  if (!file.empty()) paths.push_back(file);
  // The family is tried first; the file counts only when the family is empty or not installed.
  std::optional<std::string> face = FindFontFile(family, paths);
  if (!face) {
    LogError("[Text] Font asset " + std::string(name) + " names no face installed here (family \"" + family +
             "\", file \"" + file + "\")");
    return std::nullopt;
  }
  options.faceFile = *face;
  const Json fallbacks = record->Get("fallbacks");
  for (std::size_t i = 0; i < fallbacks.Size(); ++i) {
    const std::string f = fallbacks.At(i).AsString();
    // An entry may be a family name or a file path, so the same text is tried as both.
    if (std::optional<std::string> path = FindFontFile(f, {f}))
      options.fallbackFiles.push_back(*path);
    else
      LogWarning("[Text] Font asset " + std::string(name) + ": fallback \"" + f + "\" is not installed; skipped");
  }
  // Fields left out of the record keep the option defaults; Load clamps the values either way.
  options.samplingSize = record->GetInt("samplingSize", options.samplingSize);
  options.padding = record->GetInt("padding", options.padding);
  return Load(options);
}

std::uint64_t FontAsset::id() const { return impl_->id; }
int FontAsset::samplingSize() const { return impl_->samplingSize; }
int FontAsset::padding() const { return impl_->padding; }
float FontAsset::ascender() const { return impl_->ascender; }
float FontAsset::descender() const { return impl_->descender; }
float FontAsset::lineHeight() const { return impl_->lineHeight; }
int FontAsset::faceCount() const { return static_cast<int>(impl_->faces.size()); }
const std::string& FontAsset::faceFile(int face) const { return impl_->faces.at(static_cast<std::size_t>(face)).file; }

// The reference stays valid for the font's lifetime, since entries are not removed or replaced.
const GlyphMetrics& FontAsset::Metrics(char32_t c) { return impl_->MetricsOf(c); }

float FontAsset::Kerning(const GlyphMetrics& left, const GlyphMetrics& right) {
  // Kerning exists only between two real glyphs of one face; glyph 0 is the missing-character
  // glyph.
  if (left.face < 0 || left.face != right.face || left.glyphIndex == 0 || right.glyphIndex == 0) return 0;
  // Packs the pair into one key with 24 bits for each glyph index and the face above them: face 1,
  // left 2, right 3 gives (1 << 48) | (2 << 24) | 3. An index beyond 24 bits would run into its
  // neighbour.
  const std::uint64_t key = (static_cast<std::uint64_t>(left.face) << 48) |
                            (static_cast<std::uint64_t>(left.glyphIndex) << 24) |
                            static_cast<std::uint64_t>(right.glyphIndex);
  auto it = impl_->kerning.find(key);
  if (it != impl_->kerning.end()) return it->second;
  const Impl::Face& f = impl_->faces[static_cast<std::size_t>(left.face)];
  float value = 0;
  if (f.kernTable) {
    FT_Vector v{};
    if (FT_Get_Kerning(f.face, left.glyphIndex, right.glyphIndex, FT_KERNING_UNSCALED, &v) == 0)
      value = static_cast<float>(v.x) / f.unitsPerEm;
  } else if (!f.gpos.Empty()) {
    value = static_cast<float>(f.gpos.Kerning(left.glyphIndex, right.glyphIndex)) / f.unitsPerEm;
  }
  // Zero is stored too, so pairs without kerning, the common case, are looked up in the font just
  // once.
  impl_->kerning.emplace(key, value);
  return value;
}

// The first request may write to a page, so a frame should ask for its glyphs before it takes the
// page textures.
const AtlasGlyph& FontAsset::Glyph(char32_t c) {
  auto it = impl_->glyphs.find(c);
  if (it == impl_->glyphs.end()) it = impl_->glyphs.emplace(c, impl_->Render(impl_->MetricsOf(c))).first;
  return it->second;
}

int FontAsset::pageCount() const { return static_cast<int>(impl_->pages.size()); }
const AtlasPage& FontAsset::page(int index) const { return impl_->pages.at(static_cast<std::size_t>(index)).data; }
// For callers that copy pages themselves. Clearing here also hides the change from PageTexture
// once that page has a texture.
void FontAsset::ClearDirty(int index) { impl_->pages.at(static_cast<std::size_t>(index)).data.dirty = {}; }
int FontAsset::renderedGlyphCount() const { return impl_->rendered; }

const Texture& FontAsset::PageTexture(int index) {
  AtlasPage& page = impl_->pages.at(static_cast<std::size_t>(index)).data;
  // Growing this vector can move its textures, so a returned reference may not outlive a later
  // call made after a page was added.
  if (impl_->textures.size() < impl_->pages.size()) impl_->textures.resize(impl_->pages.size());
  Texture& texture = impl_->textures[static_cast<std::size_t>(index)];
  // Atlas row r goes to texture row r, so the atlas v coordinates are texture coordinates as they are.
  auto expand = [&](AtlasRegion r) {
    std::vector<Color32> px(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    for (int y = 0; y < r.height; ++y) {
      const std::uint8_t* src = &page.pixels[static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(page.width) +
                                             static_cast<std::size_t>(r.x)];
      Color32* dst = &px[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)];
      // The distance goes into alpha over plain white, which leaves the colour to whatever tints
      // the quad.
      for (int x = 0; x < r.width; ++x) dst[x] = {255, 255, 255, src[x]};
    }
    return px;
  };
  if (!texture) {
    const AtlasRegion all{0, 0, page.width, page.height};
    texture = Texture::Create(page.width, page.height, expand(all),
                              {.filter = FilterMode::Bilinear,
                               .wrap = WrapMode::Clamp,
                               .mipmaps = false,
                               .name = "font atlas " + std::to_string(impl_->id) + "/" + std::to_string(index),
                               .alphaOnlyWhenPlain = true});
    // The whole page was just copied, so earlier changes need no second upload.
    page.dirty = {};
    ++impl_->uploads;
  } else if (!page.dirty.Empty()) {
    const AtlasRegion r = page.dirty;
    if (!texture.Upload(r.x, r.y, r.width, r.height, expand(r)))
      LogError("[Text] Could not upload the glyph atlas page " + std::to_string(index) + " of " + impl_->faces[0].file);
    page.dirty = {};
    ++impl_->uploads;
  }
  return texture;
}

int FontAsset::textureUploadCount() const { return impl_->uploads; }

std::optional<std::string> FindFontFile(std::string_view family, const std::vector<std::string>& debianPaths) {
  std::optional<std::string> found;
  if (family.empty()) {
    // Only the given paths.
  } else if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    // Asking for the regular style keeps a bold or italic file of the family from being chosen by
    // chance.
    const std::string query = std::string(family) + ":style=Regular";
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()))) {
      // fontconfig expects both substitutions before matching; they apply the system's rules and
      // fill in unset properties.
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        // fontconfig always answers with something; only an exact family counts.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(std::string(family).c_str())) == 0)
          found = reinterpret_cast<const char*>(file);
        // The file name belongs to match, so it had to be copied into found before this.
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
  }
  if (found) return found;
  std::error_code ec;
  // With the error code, a missing or unreadable path counts as not found instead of throwing, and
  // the next one is tried.
  for (const std::string& path : debianPaths)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return std::nullopt;
}

FontAsset* DefaultFont() {
  // Loaded on the first call and kept until the program ends. A failed load is kept as well, so
  // later calls return null without searching again.
  static std::optional<FontAsset> font = FontAsset::LoadDefault();
  return font ? &*font : nullptr;
}

}  // namespace platform
