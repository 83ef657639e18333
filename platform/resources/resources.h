// The resource store: the app's art, sounds and data looked up by path in the mounted asset packs,
// loaded once and cached until unloaded. A missing resource logs one warning and gives none.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/clip.h"
#include "platform/render/sprite.h"

namespace platform {

class Resources {
 public:
  // Mounts the pack folder (its index.json); later mounts win on equal names.
  [[nodiscard]] static bool Mount(const std::string& packFolder);
  // The pack shipped with the app: FENLORA_ASSETS, else "assets/pack" next to the executable's
  // build tree or the working folder. Returns false (and warns) when none is found.
  static bool MountDefault();
  // The committed pack of the source tree this was built from (tests and benches that need the
  // shipped art whatever the working folder).
  [[nodiscard]] static std::string SourcePack();

  // A sprite by path; an empty sprite and a warning when missing. Needs a GL context for textures.
  [[nodiscard]] static Sprite LoadSprite(std::string_view path);
  // Every sprite of an atlas, in order; empty and a warning when missing.
  [[nodiscard]] static Atlas LoadAtlas(std::string_view path);
  [[nodiscard]] static Texture LoadTexture(std::string_view path);
  // For a screen about to use it: starts decoding a clip, or the texture of a sprite, atlas or
  // texture path (Texture::DecodeAhead), on a worker thread, so the decoding runs while the rest
  // of the screen is built; the load that asks for it then waits for what is left. Nothing, and
  // no warning, when the path names none of them or the clip is already loaded.
  static void DecodeAhead(std::string_view path);
  // Marks the texture of a sprite, atlas or texture path as a read-only picture drawn at most
  // covering the app's screen (aspect-filled, as a wallpaper is). In a run that knows its largest
  // screen (Device::LargestScreen, a window) its pixels are then stored no larger than covering
  // that screen needs (Texture::StoreWithin), so a resize never needs them decoded again;
  // headless, every pixel is kept. Mark before the first load or DecodeAhead; the mark lasts
  // until Reset. Nothing for a path that names none.
  static void MarkScreenPicture(std::string_view path);
  // An audio clip; null and a warning when missing.
  [[nodiscard]] static SharedClip LoadClip(std::string_view path);
  // The text of a data record (JSON); nullopt and a warning when missing.
  [[nodiscard]] static std::optional<std::string> LoadData(std::string_view path);
  // True when the path names any resource (no warning, no load).
  [[nodiscard]] static bool Exists(std::string_view path);

  // Forgets every cached texture that nothing outside the store holds (no image, sprite or
  // material), with the cached sprites cut from it, and every clip decoded ahead that no load
  // took. Runs after every scene change once InstallResources ran, so a scene's art goes with it.
  static void ReleaseUnused();
  // Forgets the cached resource; sprites and clips still held elsewhere stay valid.
  static void Unload(std::string_view path);
  static void UnloadAll();
  // Unmounts every pack and empties the cache.
  static void Reset();
};

// Engine start hook: the store releases unused textures after every scene change. Idempotent.
void InstallResources();

}  // namespace platform
