/*
 * Loads folders of assets described by an index.json and answers lookups by name from them. Mount
 * parses and checks an index into a Pack of its own, and adds it to the static list once the whole
 * index has been accepted. Lookups walk that list from the newest pack to the oldest, so a later
 * mount overrides equal names of earlier ones. The pack holds descriptions of assets: apart from
 * the size of each texture, file contents are not read at mount, and ReadData opens its file when
 * asked.
 */
#include "platform/io/asset_pack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/io/detail/files.h"
#include "platform/io/detail/json_depth.h"
#include "platform/io/png.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace platform {
namespace {

// The is_transparent tag, together with equal_to<>, lets find take a string_view without building
// a std::string for each lookup.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using NameMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

struct Pack {
  fs::path folder;
  NameMap<TextureInfo> textures;
  NameMap<SpriteInfo> sprites;
  NameMap<AtlasInfo> atlases;
  NameMap<ClipInfo> clips;
  NameMap<DataInfo> data;
};

// Kept in mount order, oldest first; Find depends on it for overriding.
std::vector<std::unique_ptr<Pack>>& Packs() {
  static std::vector<std::unique_ptr<Pack>> packs;
  return packs;
}

// Gives one spelling per folder, because Unmount compares paths for equality. "packs/a/../b/"
// becomes the absolute path ending in "packs/b": a trailing slash leaves an empty file name, so
// the parent is taken, except at the root. The work is on the text of the path, so symbolic links
// are not resolved.
fs::path NormalFolder(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::absolute(folder, ec).lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// The member pointer picks which map of each pack to search. The result points into that map and
// lasts until its pack is unmounted, which is why the public lookups hand out copies. When owner
// is given, it receives the pack the entry was found in, and is left alone if nothing is found.
template <typename T>
const T* Find(std::string_view name, NameMap<T> Pack::*map, const Pack** owner = nullptr) {
  auto& packs = Packs();
  for (auto it = packs.rbegin(); it != packs.rend(); ++it) {
    const auto& m = (**it).*map;
    if (auto found = m.find(name); found != m.end()) {
      if (owner) *owner = it->get();
      return &found->second;
    }
  }
  return nullptr;
}

// Reads one index into a Pack. Returns the problem that stops the whole index (its top level),
// or an empty string. A broken entry is only skipped, with a warning naming it.
class IndexReader {
 public:
  IndexReader(Pack& pack, std::string indexPath) : pack_(pack), indexPath_(std::move(indexPath)) {}

  std::string Read(const json& doc) {
    if (!doc.is_object()) return "the top level is not an object";
    const json* version = Member(doc, "version");
    // The number must be written as an integer: 1.0 parses as a floating-point value and is
    // refused.
    if (!version || !version->is_number_integer() || version->get<std::int64_t>() != 1) {
      return "\"version\" must be 1";
    }
    // The order matters. Sprites and atlases look their texture up among those already read, and
    // sprites need its height; atlases in turn keep just the sprites already stored.
    if (!Section(doc, "textures", [&](const std::string& n, const json& v) { return ReadTexture(n, v); }) ||
        !Section(doc, "sprites", [&](const std::string& n, const json& v) { return ReadSprite(n, v); }) ||
        !Section(doc, "atlases", [&](const std::string& n, const json& v) { return ReadAtlas(n, v); }) ||
        !Section(doc, "clips", [&](const std::string& n, const json& v) { return ReadClip(n, v); }) ||
        !Section(doc, "data", [&](const std::string& n, const json& v) { return ReadData(n, v); })) {
      return problem_;
    }
    return {};
  }

 private:
  static const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // Returns false so that a reader can record the problem and give up in one statement.
  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // A missing section counts as empty. False comes back just when the section itself is not an
  // object, which ends the whole read; a broken entry inside it does not.
  template <typename Fn>
  bool Section(const json& doc, const char* key, Fn readEntry) {
    const json* section = Member(doc, key);
    if (!section) return true;
    if (!section->is_object()) return Fail("\"" + std::string(key) + "\" is not an object");
    for (const auto& [name, value] : section->items()) {
      where_ = std::string(key) + " \"" + name + "\"";
      // A reader returning true has stored its entry. Both a value that is not an object and a
      // reader that failed land on the warning below with problem_ filled in.
      if (value.is_object() ? readEntry(name, value) : Fail(where_ + " is not an object")) continue;
      LogWarning("[Pack] Skipped a broken entry of " + indexPath_ + ": " + problem_ + ".");
      problem_.clear();
    }
    return true;
  }

  // A file named inside the pack, as an absolute path.
  bool FileField(const json& entry, std::string& out) {
    const json* file = Member(entry, "file");
    if (!file || !file->is_string()) return Fail(where_ + ": \"file\" must be a text");
    const auto& name = file->get_ref<const std::string&>();
    if (!DataFolder::IsValidName(name)) return Fail(where_ + ": \"file\" must be a relative path inside the pack");
    out = (pack_.folder / name).string();
    return true;
  }

  // Leaves out untouched when the key is absent, so the caller must fill in defaults first or
  // check that the key exists. A failure may come after some elements were written; callers then
  // drop the entry.
  bool Numbers(const json& entry, const char* key, std::size_t count, float* out) {
    const json* v = Member(entry, key);
    if (!v) return true;  // defaults stay
    if (!v->is_array() || v->size() != count) {
      return Fail(where_ + ": \"" + key + "\" must be " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
      // A value that is not a number becomes NAN, which fails the comparison below just as one
      // beyond 1e9 does. The test is written as a negated <= for that reason.
      const double d = (*v)[i].is_number() ? (*v)[i].get<double>() : NAN;
      // A double past the float range does not convert; such a rect or border means nothing anyway.
      if (!(std::abs(d) <= 1e9))
        return Fail(where_ + ": \"" + key + "\" must be " + std::to_string(count) + " numbers");
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  bool TextureName(const json& entry, std::string& out) {
    const json* t = Member(entry, "texture");
    if (!t || !t->is_string()) return Fail(where_ + ": \"texture\" must be a text");
    out = t->get<std::string>();
    // Only this pack's textures count; a texture of another mounted pack is not found here.
    if (!pack_.textures.contains(out)) return Fail(where_ + ": unknown texture \"" + out + "\"");
    return true;
  }

  bool ReadTexture(const std::string& name, const json& entry) {
    TextureInfo info;
    info.name = name;
    if (!FileField(entry, info.file)) return false;
    if (const json* f = Member(entry, "filter")) {
      // Comparing with a text is also fine for a number or null: it is unequal to both choices and
      // ends in the Fail.
      if (*f == "bilinear") {
        info.filter = TextureFilter::Bilinear;
      } else if (*f == "point") {
        info.filter = TextureFilter::Point;
      } else {
        return Fail(where_ + ": \"filter\" must be \"bilinear\" or \"point\"");
      }
    }
    if (const json* w = Member(entry, "wrap")) {
      if (*w == "clamp") {
        info.wrap = TextureWrap::Clamp;
      } else if (*w == "repeat") {
        info.wrap = TextureWrap::Repeat;
      } else {
        return Fail(where_ + ": \"wrap\" must be \"clamp\" or \"repeat\"");
      }
    }
    // The height turns the index's top-origin rects into the engine's bottom-origin ones.
    if (auto size = ReadPngSize(info.file)) {
      info.width = size->width;
      info.height = size->height;
    } else {
      LogWarning("[Pack] Cannot read the size of texture \"" + name + "\" from " + info.file +
                 "; its sprites keep rects from the top.");
    }
    pack_.textures.insert_or_assign(name, std::move(info));
    return true;
  }

  bool ReadSprite(const std::string& path, const json& entry) {
    SpriteInfo info;
    info.path = path;
    // The name is the part after the last slash: "ui/icons/star" gives "star", and a path without
    // a slash is used whole.
    info.name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (!TextureName(entry, info.texture)) return false;
    float rect[4];
    // Numbers accepts a missing key, and rect has no defaults, so its presence is tested here.
    if (!Member(entry, "rect")) return Fail(where_ + ": \"rect\" is missing");
    if (!Numbers(entry, "rect", 4, rect)) return false;
    if (rect[2] < 0 || rect[3] < 0) return Fail(where_ + ": \"rect\" has a negative size");
    float pivot[2] = {0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};
    float trim[4] = {0, 0, 0, 0};
    if (!Numbers(entry, "pivot", 2, pivot) || !Numbers(entry, "border", 4, border) || !Numbers(entry, "trim", 4, trim))
      return false;
    if (std::any_of(std::begin(trim), std::end(trim), [](float t) { return !(t >= 0); }))
      return Fail(where_ + ": \"trim\" must not be negative");
    if (const json* ppu = Member(entry, "ppu")) {
      const double d = ppu->is_number() ? ppu->get<double>() : NAN;
      // NAN fails the first comparison, so a "ppu" that is not a number is refused along with zero
      // and negative ones.
      if (!(d > 0 && d <= 1e9)) return Fail(where_ + ": \"ppu\" must be a positive number");
      info.pixelsPerUnit = static_cast<float>(d);
    }
    // The lookup cannot throw, as TextureName has just confirmed the texture.
    const TextureInfo& texture = pack_.textures.at(info.texture);
    info.rectFromTop = {rect[0], rect[1], rect[2], rect[3]};
    // In a texture 256 high, a rect 32 high that starts 16 from the top starts 256 - 16 - 32 = 208
    // from the bottom. Without a known height the value from the top is used as it is.
    const float fromBottom = texture.height > 0 ? static_cast<float>(texture.height) - rect[1] - rect[3] : rect[1];
    info.rect = {rect[0], fromBottom, rect[2], rect[3]};
    // This gives a warning and still stores the sprite. It is skipped when the texture size is
    // unknown.
    if (texture.height > 0 && (rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > static_cast<float>(texture.width) ||
                               rect[1] + rect[3] > static_cast<float>(texture.height))) {
      LogWarning("[Pack] Sprite \"" + path + "\" reaches outside its texture \"" + info.texture + "\" (" +
                 std::to_string(texture.width) + " x " + std::to_string(texture.height) + ").");
    }
    info.pivot = {pivot[0], pivot[1]};
    info.border = {border[0], border[1], border[2], border[3]};
    info.trim = {trim[0], trim[1], trim[2], trim[3]};
    pack_.sprites.insert_or_assign(path, std::move(info));
    return true;
  }

  bool ReadAtlas(const std::string& path, const json& entry) {
    AtlasInfo info;
    info.path = path;
    if (!TextureName(entry, info.texture)) return false;
    const json* list = Member(entry, "sprites");
    if (!list || !list->is_array()) return Fail(where_ + ": \"sprites\" must be a list of sprite names");
    // All types are checked before any name is looked up, so a list refused for its types logs no
    // warnings about unknown sprites first.
    for (const json& s : *list) {
      if (!s.is_string()) return Fail(where_ + ": \"sprites\" must be a list of sprite names");
    }
    for (const json& s : *list) {
      const auto& name = s.get_ref<const std::string&>();
      // Every name stored here exists among this pack's sprites. AtlasSprites relies on that when
      // it fetches them with at().
      if (pack_.sprites.contains(name)) {
        info.sprites.push_back(name);
      } else {
        // Most often a sprite skipped as broken: the atlas keeps the others.
        LogWarning("[Pack] " + where_ + " in " + indexPath_ + " leaves out the unknown sprite \"" + name + "\".");
      }
    }
    pack_.atlases.insert_or_assign(path, std::move(info));
    return true;
  }

  bool ReadClip(const std::string& path, const json& entry) {
    ClipInfo info;
    info.path = path;
    if (!FileField(entry, info.file)) return false;
    // Without the key, the default of ClipInfo stays.
    if (const json* stream = Member(entry, "stream")) {
      if (!stream->is_boolean()) return Fail(where_ + ": \"stream\" must be true or false");
      info.stream = stream->get<bool>();
    }
    pack_.clips.insert_or_assign(path, std::move(info));
    return true;
  }

  bool ReadData(const std::string& path, const json& entry) {
    DataInfo info;
    info.path = path;
    if (!FileField(entry, info.file)) return false;
    pack_.data.insert_or_assign(path, std::move(info));
    return true;
  }

  Pack& pack_;
  std::string indexPath_;
  // Section sets this before each entry, for example to sprites "ui/star", and the readers begin
  // their messages with it.
  std::string where_;
  std::string problem_;
};

}  // namespace

// The new pack is filled apart from the list, so a failure at any step leaves the mounted packs as
// they were, including an earlier mount of the same folder. Broken entries alone do not make it
// fail; they are missing from the mounted pack.
bool AssetPack::Mount(const std::string& folder) {
  auto pack = std::make_unique<Pack>();
  pack->folder = NormalFolder(folder);
  const fs::path indexPath = pack->folder / "index.json";
  FileError error;
  auto bytes = ReadFile(indexPath, &error);
  if (!bytes) {
    LogError("[Pack] Cannot read " + indexPath.string() + ": " + error.message + "; nothing mounted.");
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Nesting is measured on the raw text, before the parser builds a document of that depth.
  if (Detail::NestsDeeperThan(text, Detail::MaxJsonDepth)) {
    LogError("[Pack] Broken index " + indexPath.string() + ": nested deeper than " +
             std::to_string(Detail::MaxJsonDepth) + " levels; nothing mounted.");
    return false;
  }
  // With exceptions off, bad syntax gives a discarded value, which is tested next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    LogError("[Pack] Broken index " + indexPath.string() + ": not valid JSON; nothing mounted.");
    return false;
  }
  // The temporary reader writes straight into *pack. If it reports a problem, the partly filled
  // pack goes away with its unique_ptr on return.
  if (std::string problem = IndexReader(*pack, indexPath.string()).Read(doc); !problem.empty()) {
    LogError("[Pack] Broken index " + indexPath.string() + ": " + problem + "; nothing mounted.");
    return false;
  }
  // Mounting a folder again replaces its old pack and moves it to the end of the list, so it then
  // overrides the others. This waits until the new index has been accepted.
  Unmount(pack->folder.string());
  Packs().push_back(std::move(pack));
  return true;
}

// Returns false when no pack of that folder was mounted. The folder may be spelled differently
// than at Mount, as long as both normalise to the same path.
bool AssetPack::Unmount(const std::string& folder) {
  const fs::path normal = NormalFolder(folder);
  auto& packs = Packs();
  const auto removed = std::erase_if(packs, [&](const std::unique_ptr<Pack>& p) { return p->folder == normal; });
  return removed > 0;
}

void AssetPack::Reset() { Packs().clear(); }

// Listed in mount order: for a name found in several packs, the last folder wins.
std::vector<std::string> AssetPack::MountedFolders() {
  std::vector<std::string> folders;
  for (const auto& p : Packs()) folders.push_back(p->folder.string());
  return folders;
}

std::optional<TextureInfo> AssetPack::Texture(std::string_view name) {
  const TextureInfo* t = Find(name, &Pack::textures);
  return t ? std::optional(*t) : std::nullopt;
}

std::optional<SpriteInfo> AssetPack::Sprite(std::string_view path) {
  const SpriteInfo* s = Find(path, &Pack::sprites);
  return s ? std::optional(*s) : std::nullopt;
}

std::optional<AtlasInfo> AssetPack::Atlas(std::string_view path) {
  const AtlasInfo* a = Find(path, &Pack::atlases);
  return a ? std::optional(*a) : std::nullopt;
}

std::vector<SpriteInfo> AssetPack::AtlasSprites(std::string_view path) {
  std::vector<SpriteInfo> sprites;
  const Pack* owner = nullptr;
  const AtlasInfo* a = Find(path, &Pack::atlases, &owner);
  if (!a) return sprites;
  // Sprites come from the atlas's own pack, in the order of its list. If a newer pack has a sprite
  // of the same path, Sprite() returns that one while this still returns the atlas's own.
  for (const std::string& name : a->sprites) sprites.push_back(owner->sprites.at(name));
  return sprites;
}

std::optional<ClipInfo> AssetPack::Clip(std::string_view path) {
  const ClipInfo* c = Find(path, &Pack::clips);
  return c ? std::optional(*c) : std::nullopt;
}

std::optional<DataInfo> AssetPack::Data(std::string_view path) {
  const DataInfo* d = Find(path, &Pack::data);
  return d ? std::optional(*d) : std::nullopt;
}

// The folder is matched as a whole path part: "ui" becomes "ui/", which takes "ui/a" and
// "ui/icons/b" but not "uix/a". An empty folder lists every non-empty name of that kind.
std::vector<std::string> AssetPack::List(AssetKind kind, std::string_view folder) {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> names;
  // A generic lambda, because each map holds a different value type.
  auto collect = [&](const auto& map) {
    for (const auto& [name, info] : map)
      if (name.size() > prefix.size() && name.starts_with(prefix)) names.push_back(name);
  };
  for (const auto& p : Packs()) {
    switch (kind) {
      case AssetKind::Texture: collect(p->textures); break;
      case AssetKind::Sprite: collect(p->sprites); break;
      case AssetKind::Atlas: collect(p->atlases); break;
      case AssetKind::Clip: collect(p->clips); break;
      case AssetKind::Data: collect(p->data); break;
    }
  }
  // The maps have no order and several packs may share a name. Sorting puts equal names side by
  // side, which std::unique needs to drop the repeats.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// An empty result means either an unknown name, which is not logged, or a file that could not be
// read, which is. The file is read anew on each call. If the newest pack's file fails, older packs
// with the same name are not tried.
std::optional<std::string> AssetPack::ReadData(std::string_view path) {
  const DataInfo* d = Find(path, &Pack::data);
  if (!d) return std::nullopt;
  FileError error;
  auto text = ReadTextFile(d->file, &error);
  if (!text) LogError("[Pack] Cannot read data \"" + std::string(path) + "\" from " + d->file + ": " + error.message);
  return text;
}

}  // namespace platform
