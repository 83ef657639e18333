#include "platform/resources/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <set>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/jobs.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/asset_pack.h"

namespace platform {
namespace {

struct Cache {
  std::map<std::string, Texture, std::less<>> textures;
  std::map<std::string, Sprite, std::less<>> sprites;
  std::map<std::string, SharedClip, std::less<>> clips;
  // Clips loading on worker threads (DecodeAhead), taken by the LoadClip that asks for them.
  std::map<std::string, std::future<std::optional<AudioClip>>, std::less<>> clipsAhead;
  std::map<std::string, std::string, std::less<>> data;
  // Textures that failed to load: tried and logged once, not again for every sprite on them.
  std::set<std::string, std::less<>> brokenTextures;
  // Read-only pictures drawn at most covering the screen (MarkScreenPicture): texture name -> the
  // rectangles drawn from it, in texture pixels.
  std::map<std::string, std::vector<Vec2>, std::less<>> pictures;
};

Cache& C() {
  static Cache c;
  return c;
}

void WarnMissing(std::string_view kind, std::string_view path) {
  LogWarning("[Recursos] Missing " + std::string(kind) + " \"" + std::string(path) + "\"");
}

// Each job finishes with what it was given before its entry goes.
void ForgetClipsAhead(Cache& c) {
  for (auto& [path, clip] : c.clipsAhead) clip.wait();
  c.clipsAhead.clear();
}

// Stores a marked picture no larger than covering the largest screen of the run needs; as the
// file is while that is unknown (headless: every pixel kept).
void BoundPicture(std::string_view name, Texture& texture) {
  const auto it = C().pictures.find(name);
  const Vec2 largest = Device::LargestScreen();
  if (it == C().pictures.end() || largest.x <= 0 || largest.y <= 0 || texture.decoded()) return;
  double scale = 0;
  for (const Vec2 drawn : it->second)
    scale = std::max({scale, static_cast<double>(largest.x) / drawn.x, static_cast<double>(largest.y) / drawn.y});
  if (scale >= 1) return;
  (void)texture.StoreWithin(static_cast<int>(std::ceil(texture.width() * scale)),
                            static_cast<int>(std::ceil(texture.height() * scale)));
}

Texture TextureByName(std::string_view name) {
  Cache& c = C();
  if (auto it = c.textures.find(name); it != c.textures.end()) return it->second;
  if (c.brokenTextures.contains(name)) return {};
  auto info = AssetPack::Texture(name);
  if (!info) {
    WarnMissing("texture", name);
    return {};
  }
  TextureOptions options;
  options.filter = info->filter == TextureFilter::Point ? FilterMode::Point : FilterMode::Bilinear;
  options.wrap = info->wrap == TextureWrap::Repeat ? WrapMode::Repeat : WrapMode::Clamp;
  options.name = info->name;
  // Decoded at first draw: art a screen builds but does not show yet costs nothing until then.
  auto tex = Texture::OpenPng(info->file, options);
  if (!tex) {  // the loader logged the path and the reason
    c.brokenTextures.emplace(name);
    return {};
  }
  BoundPicture(name, *tex);
  c.textures.emplace(std::string(name), *tex);
  return *tex;
}

Sprite MakeSprite(const SpriteInfo& info) {
  Texture tex = TextureByName(info.texture);
  if (!tex) return {};
  SpriteDef def;
  def.texture = tex;
  def.rect = info.rect;
  def.pivot = info.pivot;
  def.pixelsPerUnit = info.pixelsPerUnit;
  def.border = {info.border.x, info.border.y, info.border.z, info.border.w};
  def.trim = {info.trim.x, info.trim.y, info.trim.z, info.trim.w};
  def.name = info.name;
  return Sprite::Create(std::move(def));
}

}  // namespace

bool Resources::Mount(const std::string& packFolder) { return AssetPack::Mount(packFolder); }

std::string Resources::SourcePack() { return FENLORA_SOURCE_PACK; }

bool Resources::MountDefault() {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("FENLORA_ASSETS"); env && *env) candidates.emplace_back(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The build tree keeps a copy next to the app; the source tree has the committed pack.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
      candidates.push_back(p / "assets" / "pack");
    }
  }
  candidates.push_back(fs::current_path(ec) / "assets" / "pack");
  candidates.emplace_back(FENLORA_SOURCE_PACK);  // the committed pack of the tree this was built from
  for (const fs::path& p : candidates)
    if (fs::exists(p / "index.json", ec)) return AssetPack::Mount(p.string());
  LogWarning(
      "[Recursos] No asset pack found (set FENLORA_ASSETS); art and sounds fall back to plain shapes and silence");
  return false;
}

Sprite Resources::LoadSprite(std::string_view path) {
  Cache& c = C();
  if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
  auto info = AssetPack::Sprite(path);
  if (!info) {
    WarnMissing("sprite", path);
    return {};
  }
  Sprite s = MakeSprite(*info);
  if (s) c.sprites.emplace(std::string(path), s);
  return s;
}

Atlas Resources::LoadAtlas(std::string_view path) {
  Atlas atlas;
  atlas.name = std::string(path);
  auto sprites = AssetPack::AtlasSprites(path);
  if (sprites.empty() && !AssetPack::Atlas(path)) {
    WarnMissing("atlas", path);
    return atlas;
  }
  Cache& c = C();
  for (const SpriteInfo& info : sprites) {
    auto it = c.sprites.find(info.path);
    Sprite s = it != c.sprites.end() ? it->second : MakeSprite(info);
    if (!s) continue;
    c.sprites.emplace(info.path, s);
    atlas.sprites.push_back(s);
  }
  return atlas;
}

Texture Resources::LoadTexture(std::string_view path) { return TextureByName(path); }

void Resources::DecodeAhead(std::string_view path) {
  std::string texture;
  if (auto clip = AssetPack::Clip(path)) {
    Cache& c = C();
    if (c.clips.contains(path) || c.clipsAhead.contains(path)) return;
    c.clipsAhead.emplace(std::string(path), Jobs::Run([file = clip->file, stream = clip->stream] {
                           return LoadAudioClip(file, {.stream = stream});
                         }));
    return;
  }
  if (auto sprite = AssetPack::Sprite(path)) {
    texture = sprite->texture;
  } else if (auto atlas = AssetPack::Atlas(path)) {
    texture = atlas->texture;
  } else if (AssetPack::Texture(path)) {
    texture = std::string(path);
  } else {
    return;  // the load that shows it warns
  }
  TextureByName(texture).DecodeAhead();
}

void Resources::MarkScreenPicture(std::string_view path) {
  std::vector<std::pair<std::string, Rect>> drawn;
  if (auto sprite = AssetPack::Sprite(path)) {
    drawn.emplace_back(sprite->texture, sprite->rect);
  } else if (AssetPack::Atlas(path)) {
    for (const SpriteInfo& info : AssetPack::AtlasSprites(path)) drawn.emplace_back(info.texture, info.rect);
  } else if (auto texture = AssetPack::Texture(path)) {
    drawn.emplace_back(texture->name,
                       Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)});
  }
  Cache& c = C();
  for (const auto& [texture, rect] : drawn) {
    if (rect.width <= 0 || rect.height <= 0) continue;
    auto& rects = c.pictures[texture];
    if (std::find(rects.begin(), rects.end(), Vec2{rect.width, rect.height}) == rects.end())
      rects.push_back({rect.width, rect.height});
    // Already opened but not decoded: the bound still applies.
    if (auto it = c.textures.find(texture); it != c.textures.end()) BoundPicture(texture, it->second);
  }
}

SharedClip Resources::LoadClip(std::string_view path) {
  Cache& c = C();
  if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
  auto info = AssetPack::Clip(path);
  if (!info) {
    WarnMissing("clip", path);
    return nullptr;
  }
  std::optional<AudioClip> clip;
  if (auto ahead = c.clipsAhead.find(path); ahead != c.clipsAhead.end()) {
    clip = ahead->second.get();
    c.clipsAhead.erase(ahead);
  } else {
    clip = LoadAudioClip(info->file, {.stream = info->stream});
  }
  if (!clip) return nullptr;  // the loader logged the path and the reason
  SharedClip shared = Share(std::move(*clip));
  c.clips.emplace(std::string(path), shared);
  return shared;
}

std::optional<std::string> Resources::LoadData(std::string_view path) {
  Cache& c = C();
  if (auto it = c.data.find(path); it != c.data.end()) return it->second;
  if (!AssetPack::Data(path)) {
    WarnMissing("data record", path);
    return std::nullopt;
  }
  auto text = AssetPack::ReadData(path);
  if (!text) return std::nullopt;
  c.data.emplace(std::string(path), *text);
  return text;
}

bool Resources::Exists(std::string_view path) {
  return AssetPack::Sprite(path) || AssetPack::Atlas(path) || AssetPack::Clip(path) || AssetPack::Data(path) ||
         AssetPack::Texture(path);
}

void Resources::Unload(std::string_view path) {
  Cache& c = C();
  auto erase = [&](auto& map) {
    if (auto it = map.find(path); it != map.end()) map.erase(it);
  };
  erase(c.textures);
  erase(c.sprites);
  erase(c.clips);
  if (auto it = c.clipsAhead.find(path); it != c.clipsAhead.end()) {
    it->second.wait();  // the job is done with what it was given before its entry goes
    c.clipsAhead.erase(it);
  }
  erase(c.data);
  erase(c.brokenTextures);  // a later load tries again
  // An atlas unloads its sprites too.
  for (const SpriteInfo& info : AssetPack::AtlasSprites(path)) {
    if (auto it = c.sprites.find(info.path); it != c.sprites.end()) c.sprites.erase(it);
  }
}

void Resources::ReleaseUnused() {
  Cache& c = C();
  // A texture is unused when every handle on it is the store's own: its entry, and one inside
  // each cached sprite cut from it that nothing else holds.
  std::map<const void*, long> storeHandles;
  std::map<const void*, bool> heldOutside;
  for (const auto& [path, texture] : c.textures) storeHandles[texture.data()] += 1;
  for (const auto& [path, sprite] : c.sprites) {
    const void* t = sprite.texture().data();
    if (!t) continue;
    storeHandles[t] += 1;
    if (sprite.useCount() > 1) heldOutside[t] = true;
  }
  auto unused = [&](const Texture& t) {
    return t.data() && !heldOutside[t.data()] && t.useCount() == storeHandles[t.data()];
  };
  std::map<const void*, bool> drop;
  for (const auto& [path, texture] : c.textures) drop[texture.data()] = unused(texture);
  std::erase_if(c.sprites, [&](const auto& e) { return drop[e.second.texture().data()]; });
  std::erase_if(c.textures, [&](const auto& e) { return drop[e.second.data()]; });
  // Clips decoded ahead for a screen that was built without them are not kept for later.
  ForgetClipsAhead(c);
}

void InstallResources() {
  Engine::AddStartHook("resources", [] {
    static auto* afterSceneChange = new Subscription();  // never destroyed: the scene event may go first at exit
    *afterSceneChange = Scenes::onLoaded().Subscribe([](const std::string&) { Resources::ReleaseUnused(); });
  });
}

void Resources::UnloadAll() {
  Cache& c = C();
  c.textures.clear();
  c.sprites.clear();
  c.clips.clear();
  ForgetClipsAhead(c);
  c.data.clear();
  c.brokenTextures.clear();
}

void Resources::Reset() {
  UnloadAll();
  C().pictures.clear();
  AssetPack::Reset();
}

}  // namespace platform
