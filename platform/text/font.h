// Fonts for SDF text: FreeType faces (a main face and fallbacks) whose glyphs are rendered
// once as signed distance fields into a CPU-side atlas of 8-bit pages. The renderer uploads
// the pages' dirty regions; layout reads metrics in ems and never rasterises to measure.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Texture;

// Creation options of a font asset.
struct FontAssetOptions {
  std::string faceFile{};                    // TTF or OTF file of the main face
  std::vector<std::string> fallbackFiles{};  // faces tried in order for characters the main face lacks
  int samplingSize = 64;                     // pixels per em of the distance fields
  int padding = 8;                           // spread: distance-field pixels on each side of the outline (2..32)
  int pageSize = 1024;                       // width and height of one atlas page, pixels
  int maxPages = 8;                          // a full atlas stops taking glyphs (logged once)
};

// How one character sits on the pen, in ems (multiply by the point size).
struct GlyphMetrics {
  int face = -1;  // 0 the main face, 1.. the fallbacks; -1 missing everywhere (main face's box)
  std::uint32_t glyphIndex = 0;
  float advance = 0;                                           // pen movement
  float inkLeft = 0, inkBottom = 0, inkRight = 0, inkTop = 0;  // outline box from the pen on the baseline
  bool hasOutline = false;                                     // false for spaces and controls
};

// A character's distance field in the atlas and its quad around the pen, in ems (padding included).
struct AtlasGlyph {
  int page = -1;                         // -1: nothing to draw
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the quad's top edge (page rows run top-down)
  float left = 0, bottom = 0, right = 0, top = 0;
};

// A rectangle of atlas pixels.
struct AtlasRegion {
  int x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const AtlasRegion&) const = default;
};

// One atlas page: single-channel distance values, 128 on the outline, higher inside.
struct AtlasPage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // row-major, top row first, width bytes a row
  AtlasRegion dirty;                 // union of the regions written since the last ClearDirty
  std::uint32_t revision = 0;        // bumps on every write
};

class FontAsset {
 public:
  // Opens the faces; null when the main face cannot be opened (logged). Missing fallbacks are logged and skipped.
  [[nodiscard]] static std::optional<FontAsset> Load(const FontAssetOptions& options);
  // Andika with DejaVu Sans as the fallback, found through fontconfig or their Debian paths.
  [[nodiscard]] static std::optional<FontAsset> LoadDefault(int samplingSize = 64, int padding = 8);
  // A font asset record of the resource store (JSON): {"family": "Andika", "file": "/path.ttf",
  // "fallbacks": ["DejaVu Sans"], "samplingSize": 64, "padding": 8}. The family is looked up
  // through fontconfig, "file" is the Debian path tried after it (or the face when no family is
  // given). Null (logged with `name`) when the record does not parse or names no face found here.
  [[nodiscard]] static std::optional<FontAsset> LoadFromRecord(std::string_view json, std::string_view name);

  FontAsset(FontAsset&&) noexcept;
  FontAsset& operator=(FontAsset&&) noexcept;
  FontAsset(const FontAsset&) = delete;
  FontAsset& operator=(const FontAsset&) = delete;
  ~FontAsset();

  // Unique per loaded font, never reused in a run (layout caches key on it).
  [[nodiscard]] std::uint64_t id() const;
  [[nodiscard]] int samplingSize() const;
  [[nodiscard]] int padding() const;
  // Line metrics of the main face in ems: ascender above the baseline, descender below (negative),
  // line height from baseline to baseline.
  [[nodiscard]] float ascender() const;
  [[nodiscard]] float descender() const;
  [[nodiscard]] float lineHeight() const;
  [[nodiscard]] int faceCount() const;
  [[nodiscard]] const std::string& faceFile(int face) const;

  // Metrics of a character, from the first face that has it. Cached; never rasterises.
  // The reference stays valid for the life of the font.
  [[nodiscard]] const GlyphMetrics& Metrics(char32_t c);
  // Kerning between two neighbours in ems (kern table or GPOS pair adjustments); 0 across faces.
  [[nodiscard]] float Kerning(const GlyphMetrics& left, const GlyphMetrics& right);
  // The character's distance field, rendered into the atlas on first use. The reference stays valid.
  [[nodiscard]] const AtlasGlyph& Glyph(char32_t c);

  [[nodiscard]] int pageCount() const;
  [[nodiscard]] const AtlasPage& page(int index) const;
  // Marks a page's pixels as uploaded.
  void ClearDirty(int index);
  // Number of distance fields rendered so far (for tests and benchmarks).
  [[nodiscard]] int renderedGlyphCount() const;

  // The page as a GPU texture (RGBA8, white with the distance in alpha; bilinear), its dirty
  // region uploaded first. The handle lives as long as the font. Main thread only.
  [[nodiscard]] const Texture& PageTexture(int index);
  // Texture uploads so far, creations included (steady frames should add none).
  [[nodiscard]] int textureUploadCount() const;

 private:
  struct Impl;
  explicit FontAsset(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The file of a font family through fontconfig, else the first existing Debian path; null when none.
// An empty family tries the paths only.
[[nodiscard]] std::optional<std::string> FindFontFile(std::string_view family,
                                                      const std::vector<std::string>& debianPaths);

// The app-wide default font (Andika, DejaVu fallback), loaded on first use and kept for the run.
// Null when no face can be found (logged once); text then lays out nothing.
[[nodiscard]] FontAsset* DefaultFont();

}  // namespace platform
