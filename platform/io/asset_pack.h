// The asset pack index: textures, sprites, atlases, clips and data records looked up by name.
//
// A pack is a folder with an index.json and the files it names:
//   {"version": 1,
//    "textures": {NAME: {"file": "textures/x.png", "filter": "bilinear"|"point", "wrap": "clamp"|"repeat"}},
//    "sprites":  {PATH: {"texture": NAME, "rect": [x, y, w, h] (pixels, y from the TOP),
//                        "pivot": [px, py] (default 0.5, 0.5), "border": [l, b, r, t] (default 0), "ppu": 100,
//                        "trim": [l, b, r, t] (default 0)}},
//    "atlases":  {PATH: {"texture": NAME, "sprites": [PATH, ...]}},
//    "clips":    {PATH: {"file": "audio/x.ogg", "stream": false}},
//    "data":     {PATH: {"file": "data/x.json"}}}
// "trim" gives the transparent margins the packer cut off each side of the picture (pixels, not
// negative); the untrimmed picture is the rect grown by them, and the pivot, still normalised in the
// rect, may then lie in a cut margin (outside 0..1). Files are relative to the pack folder and may not leave it. Names
// are case-sensitive. Several packs may be mounted; for every kind of asset a later pack's name wins. Main thread.
// Lookups return copies, so a descriptor stays valid after Unmount. A missing name gives nullopt
// and no log line: the caller knows what the name was for and logs it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class TextureFilter { Bilinear, Point };
enum class AssetKind { Texture, Sprite, Atlas, Clip, Data };
enum class TextureWrap { Clamp, Repeat };

struct TextureInfo {
  std::string name{};
  std::string file{};  // absolute path of the PNG
  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Clamp;
  int width = 0, height = 0;  // pixels, from the PNG header at mount; 0 when it could not be read
};

struct SpriteInfo {
  std::string path{};      // the lookup name ("fondos-pantalla/fondo-1")
  std::string name{};      // its last segment ("fondo-1")
  std::string texture{};   // texture name
  Rect rect{};             // pixels, origin at the texture's BOTTOM left (engine convention)
  Rect rectFromTop{};      // the same rect as the index states it, y from the top of the image
  Vec2 pivot{0.5f, 0.5f};  // normalised inside rect, (0, 0) = bottom left
  Vec4 border{};           // 9-slice borders in pixels: x left, y bottom, z right, w top
  Vec4 trim{};             // margins cut off by the packer in pixels: x left, y bottom, z right, w top
  float pixelsPerUnit = 100;
};

struct AtlasInfo {
  std::string path{};
  std::string texture{};
  std::vector<std::string> sprites{};  // sprite lookup names, in the atlas's order
};

struct ClipInfo {
  std::string path{};
  std::string file{};  // absolute path of the WAV or OGG
  bool stream = false;
};

struct DataInfo {
  std::string path{};
  std::string file{};  // absolute path of the JSON record
};

class AssetPack {
 public:
  // Reads folder/index.json and adds the pack on top of those mounted (mounting a folder again
  // re-reads it and moves it to the top). An index that cannot be read or parsed, or whose top level
  // is wrong, logs an error, mounts nothing and gives false; a broken entry is skipped with a warning.
  [[nodiscard]] static bool Mount(const std::string& folder);
  // Removes one pack; false when it was not mounted.
  static bool Unmount(const std::string& folder);
  // Removes every pack.
  static void Reset();
  // Absolute folders of the mounted packs, oldest first.
  [[nodiscard]] static std::vector<std::string> MountedFolders();

  [[nodiscard]] static std::optional<TextureInfo> Texture(std::string_view name);
  [[nodiscard]] static std::optional<SpriteInfo> Sprite(std::string_view path);
  [[nodiscard]] static std::optional<AtlasInfo> Atlas(std::string_view path);
  // Every sprite of an atlas in order, resolved in the atlas's own pack; empty when there is no such atlas.
  [[nodiscard]] static std::vector<SpriteInfo> AtlasSprites(std::string_view path);
  [[nodiscard]] static std::optional<ClipInfo> Clip(std::string_view path);
  [[nodiscard]] static std::optional<DataInfo> Data(std::string_view path);
  // The names of one kind inside folder ("juegos/comun" lists "juegos/comun/x" and
  // "juegos/comun/a/y", not "juegos/comunes/z") over every mounted pack, sorted, each once.
  [[nodiscard]] static std::vector<std::string> List(AssetKind kind, std::string_view folder);
  // The text of a data record; nullopt for a missing name, or an error line when its file cannot be read.
  [[nodiscard]] static std::optional<std::string> ReadData(std::string_view path);
};

}  // namespace platform
