/*
 * Turns the JSON text of a skeleton into SkeletonData that many skeletons can share, and keeps the
 * result by path. Load fetches the text, Parse checks it and SkeletonParser fills the data in the
 * order bones, slots with their attachments, animations, since each part names entries of the ones
 * before. Names become indexes here, so posing a frame needs no lookups by name. Curve samples and
 * attachment corners are also worked out at this point. A malformed record is refused whole with a
 * logged reason, while a missing image costs only a warning.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/core/log.h"
#include "platform/io/json.h"
#include "platform/resources/resources.h"

namespace platform {

// The index returned is what slot poses and attachment keys store; -1 means no such name.
int SlotData::FindAttachment(std::string_view attachmentName) const {
  for (std::size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == attachmentName) return static_cast<int>(i);
  return -1;
}

namespace {

// One coordinate of a cubic Bézier whose ends are fixed at 0 and 1, so the term for the start
// drops out. With a = 0 and b = 1, t = 0.5 gives 0.375 + 0.125 = 0.5.
float BezierAt(float t, float a, float b) {
  float u = 1 - t;
  return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

// The derivative of BezierAt by t, which the Newton step divides by. At t = 0 it is 3a, so a curve
// with a = 0 starts flat.
float BezierSlope(float t, float a, float b) {
  float u = 1 - t;
  return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

}  // namespace

// Tabulates x at even steps of t. It has to run after cx1 and cx2 are set, and again if they
// change. The last sample is 1, which is how Apply recognises a prepared curve.
void Curve::Prepare() {
  for (int i = 0; i <= Samples; ++i) xs[i] = BezierAt(static_cast<float>(i) / Samples, cx1, cx2);
}

// Takes the share of time passed between two keys and returns the share of the value change. The
// ends are exact, but between them a Bézier may go below 0 or above 1 when its y controls do.
float Curve::Apply(float p) const {
  if (p <= 0) return 0;
  // Holds the earlier key's value right up to the next key.
  if (kind == Kind::Stepped) return p >= 1 ? 1.f : 0.f;
  if (p >= 1) return 1;
  if (kind == Kind::Linear) return p;
  // x(t) rises from 0 to 1 (the control x values are kept in 0..1): find the sample interval,
  // start in proportion inside it, then refine with a Newton step that stays inside it (within 2e-4 of the exact
  // curve). A curve never prepared searches the whole span.
  const bool prepared = xs[Samples] > 0;
  int i = 0;
  if (prepared) {
    int hiIndex = Samples;  // xs[i] <= p < xs[hiIndex]
    while (hiIndex - i > 1) {
      int mid = (i + hiIndex) / 2;
      if (xs[mid] <= p)
        i = mid;
      else
        hiIndex = mid;
    }
  }
  float lo = prepared ? static_cast<float>(i) / Samples : 0.f,
        hi = prepared ? static_cast<float>(i + 1) / Samples : 1.f;
  float span = prepared ? xs[i + 1] - xs[i] : 0.f;
  // A p a quarter of the way between two samples starts t a quarter of the way through that
  // interval. Unprepared, the span is 0 and t starts at p itself.
  float t = span > 0 ? lo + (p - xs[i]) / span / Samples : p;
  // The table puts the start close enough for one step; without it up to twelve are taken.
  for (int k = 0; k < (prepared ? 1 : 12); ++k) {
    float x = BezierAt(t, cx1, cx2) - p;
    if (std::fabs(x) < 1e-7f) break;
    float slope = BezierSlope(t, cx1, cx2);
    // Dividing by a nearly flat slope would throw t far off, so the current guess stands. The
    // negated test also stops on NaN.
    if (!(slope > 1e-6f)) break;
    t = std::clamp(t - x / slope, lo, hi);
  }
  // The t found for x gives the answer on the y curve.
  return BezierAt(t, cy1, cy2);
}

// Works out the quad in the bone's space once, so a frame only applies the bone's transform. Size,
// offset, rotation and sprite must be set before the call.
void AttachmentData::Prepare() {
  float x0 = -width * 0.5f, x1 = width * 0.5f, y0 = -height * 0.5f, y1 = height * 0.5f;
  if (sprite) {
    const Edges& trim = sprite.trim();
    Vec2 full = sprite.originalSize();
    // Width and height describe the untrimmed image, so the quad shrinks by the trimmed share of
    // each side. At width 50, an original width of 100 with 10 trimmed on the left moves the left
    // edge from -25 to -20.
    if (!trim.IsZero() && full.x > 0 && full.y > 0) {
      x0 += width * trim.left / full.x;
      x1 -= width * trim.right / full.x;
      y0 += height * trim.bottom / full.y;
      y1 -= height * trim.top / full.y;
    }
    uv = sprite.outerUV();
  }
  float r = rotation * std::numbers::pi_v<float> / 180.f;
  float cs = std::cos(r), sn = std::sin(r);
  const Vec2 local[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  // Turns about the centre of the untrimmed image, then moves that centre to (x, y). The corner
  // order is the one AttachmentCorners promises.
  for (int i = 0; i < 4; ++i)
    corners[i] = {cs * local[i].x - sn * local[i].y + x, sn * local[i].x + cs * local[i].y + y};
}

// Reads one record into a SkeletonData. Failures travel up as false with the reason in error,
// which is not reset, so a parser serves one record.
struct SkeletonParser {
  std::string name;
  std::string error;

  // Keeps the first reason, the one closest to the cause. Returning false lets callers write
  // "return Fail(...)".
  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  // Reads six or eight hex digits: "FF8000" gives 1, 0.502, 0 and full alpha. A null leaves out at
  // the default it came with, and so does a failure.
  static bool ParseColor(const Json& j, Color& out) {
    if (j.IsNull()) return true;
    std::string s = j.AsString();
    if (s.size() != 8 && s.size() != 6) return false;
    unsigned v[4] = {255, 255, 255, 255};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
      char* end = nullptr;
      std::string byte = s.substr(i * 2, 2);
      v[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
      // strtoul stops at the first character it cannot read, so "1G" ends one short and is
      // refused.
      if (end != byte.c_str() + 2) return false;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
  }

  bool ParseCurve(const Json& key, Curve& out) {
    Json c = key.Get("curve");
    // Without a curve the key keeps the one it was built with; "linear" below does the same.
    if (c.IsNull()) return true;
    if (c.IsArray()) {
      if (c.Size() != 4) return Fail("a Bézier curve needs four numbers");
      out.kind = Curve::Kind::Bezier;
      // Control x values within 0..1 keep x(t) from turning back, so Apply finds a single t for
      // each time. The y values stay free, which allows overshoot.
      out.cx1 = std::clamp(c.At(0).AsFloat(), 0.f, 1.f);
      out.cy1 = c.At(1).AsFloat();
      out.cx2 = std::clamp(c.At(2).AsFloat(), 0.f, 1.f);
      out.cy2 = c.At(3).AsFloat();
      out.Prepare();
      return true;
    }
    std::string s = c.AsString();
    if (s == "linear") return true;
    if (s == "stepped") {
      out.kind = Curve::Kind::Stepped;
      return true;
    }
    return Fail("unknown curve \"" + s + "\"");
  }

  // Reads the part common to every timeline, the times and their order; read fills in the rest of
  // a key and calls Fail itself when it refuses one.
  template <typename K>
  bool Keys(const Json& list, std::vector<K>& out, const std::string& where, auto&& read) {
    // Sampling takes keys[i] and front() without checking, so an empty list must not get through.
    if (!list.IsArray() || list.Size() == 0) return Fail(where + ": keys must be a non-empty list");
    for (std::size_t i = 0; i < list.Size(); ++i) {
      Json k = list.At(i);
      K key;
      key.time = k.GetFloat("time");
      if (!std::isfinite(key.time) || key.time < 0) return Fail(where + ": a key time must be 0 or more");
      if (!read(k, key)) return false;
      // The binary searches in skeleton.cpp need this order. Equal times are allowed and make a
      // jump, since the later key wins from that moment on.
      if (!out.empty() && key.time < out.back().time) return Fail(where + ": keys out of time order");
      out.push_back(std::move(key));
    }
    return true;
  }

  // On failure d is left partly filled, and Parse throws it away.
  bool Run(const Json& root, const Atlas* given, SkeletonData& d) {
    if (!root.IsObject()) return Fail("not a JSON object");
    d.name_ = root.GetString("name", name);
    if (root.Has("bounds")) {
      Json b = root.Get("bounds");
      if (!b.IsArray() || b.Size() != 4) return Fail("bounds must be [x, y, width, height]");
      d.bounds_ = Rect{b.At(0).AsFloat(), b.At(1).AsFloat(), b.At(2).AsFloat(), b.At(3).AsFloat()};
    }
    // Declared out here because atlas may point to it until the slots are read. An atlas passed by
    // the caller wins over the one the record names.
    Atlas loaded;
    const Atlas* atlas = given;
    if (!atlas && root.Has("atlas")) {
      loaded = Resources::LoadAtlas(root.GetString("atlas"));
      atlas = &loaded;
    }

    Json bones = root.Get("bones");
    if (!bones.IsArray() || bones.Size() == 0) return Fail("no bones");
    for (std::size_t i = 0; i < bones.Size(); ++i) {
      Json b = bones.At(i);
      BoneData bone;
      bone.name = b.GetString("name");
      if (bone.name.empty()) return Fail("a bone without a name");
      if (d.FindBone(bone.name) >= 0) return Fail("bone \"" + bone.name + "\" twice");
      if (b.Has("parent")) {
        // Only bones already stored can be found, so a parent comes before its children, and a
        // bone naming itself or a later one is refused. UpdateWorldTransform depends on this
        // order.
        bone.parent = d.FindBone(b.GetString("parent"));
        if (bone.parent < 0)
          return Fail("bone \"" + bone.name + "\": unknown parent \"" + b.GetString("parent") + "\"");
      } else if (i > 0) {
        return Fail("bone \"" + bone.name + "\" has no parent; only the first bone is the root");
      }
      bone.x = b.GetFloat("x");
      bone.y = b.GetFloat("y");
      bone.rotation = b.GetFloat("rotation");
      bone.scaleX = b.GetFloat("scaleX", 1);
      bone.scaleY = b.GetFloat("scaleY", 1);
      d.bones_.push_back(std::move(bone));
    }

    Json slots = root.Get("slots");
    Json attachments = root.Get("attachments");
    for (std::size_t i = 0; i < slots.Size(); ++i) {
      Json s = slots.At(i);
      SlotData slot;
      slot.name = s.GetString("name");
      if (slot.name.empty()) return Fail("a slot without a name");
      if (d.FindSlot(slot.name) >= 0) return Fail("slot \"" + slot.name + "\" twice");
      slot.bone = d.FindBone(s.GetString("bone"));
      if (slot.bone < 0) return Fail("slot \"" + slot.name + "\": unknown bone \"" + s.GetString("bone") + "\"");
      if (!ParseColor(s.Get("color"), slot.color)) return Fail("slot \"" + slot.name + "\": bad colour");
      Json own = attachments.Get(slot.name);
      for (const std::string& an : own.Keys()) {
        Json a = own.Get(an);
        AttachmentData att;
        att.name = an;
        // The image name defaults to the attachment's own name, so it is needed only when the two
        // differ.
        att.image = a.GetString("image", an);
        att.x = a.GetFloat("x");
        att.y = a.GetFloat("y");
        att.rotation = a.GetFloat("rotation");
        att.width = a.GetFloat("width");
        att.height = a.GetFloat("height");
        if (!ParseColor(a.Get("color"), att.color)) return Fail("attachment \"" + an + "\": bad colour");
        if (atlas) att.sprite = atlas->Find(att.image);
        att.Prepare();
        // Not an error: the attachment keeps its place so that names and keys still resolve to it,
        // and AttachmentCorners reports it as not shown.
        if (!att.sprite)
          LogWarning("[Esqueleto] \"" + name + "\": no image \"" + att.image + "\" for slot \"" + slot.name +
                     "\"; it draws nothing");
        slot.attachments.push_back(std::move(att));
      }
      // Comes after the attachments are read, because the name is looked up among them.
      if (s.Has("attachment") && !s.Get("attachment").IsNull()) {
        slot.attachment = slot.FindAttachment(s.GetString("attachment"));
        if (slot.attachment < 0)
          return Fail("slot \"" + slot.name + "\": unknown attachment \"" + s.GetString("attachment") + "\"");
      }
      d.slots_.push_back(std::move(slot));
    }
    // The loop above asks only for the names of existing slots, so a misspelled slot name here
    // would otherwise go unnoticed.
    for (const std::string& sn : attachments.Keys())
      if (d.FindSlot(sn) < 0) return Fail("attachments for unknown slot \"" + sn + "\"");

    Json anims = root.Get("animations");
    for (const std::string& an : anims.Keys()) {
      Json a = anims.Get(an);
      AnimationData anim;
      anim.name = an;
      // Taken as written, not from the keys: with a duration of 1 and keys up to 2, playback wraps
      // or holds at 1.
      anim.duration = a.GetFloat("duration");
      if (!std::isfinite(anim.duration) || anim.duration < 0) return Fail("animation \"" + an + "\": bad duration");
      Json bt = a.Get("bones");
      for (const std::string& bn : bt.Keys()) {
        int bone = d.FindBone(bn);
        if (bone < 0) return Fail("animation \"" + an + "\": unknown bone \"" + bn + "\"");
        Json lines = bt.Get(bn);
        for (const std::string& kind : lines.Keys()) {
          BoneTimeline tl;
          tl.bone = bone;
          std::string where = "animation \"" + an + "\", bone \"" + bn + "\", " + kind;
          if (kind == "rotate") {
            tl.kind = BoneTimeline::Kind::Rotate;
          } else if (kind == "translate") {
            tl.kind = BoneTimeline::Kind::Translate;
          } else if (kind == "scale") {
            tl.kind = BoneTimeline::Kind::Scale;
          } else {
            return Fail(where + ": unknown timeline");
          }
          // An axis left out of a key must change nothing: 1 for scale, which multiplies the setup
          // value, and 0 for translation, which is added to it.
          float dx = tl.kind == BoneTimeline::Kind::Scale ? 1.f : 0.f;
          bool ok = Keys(lines.Get(kind), tl.keys, where, [&](const Json& k, VectorKey& key) {
            if (tl.kind == BoneTimeline::Kind::Rotate) {
              // The angle travels in x, where ApplyAnimation reads it; y is not used for rotation.
              key.x = k.GetFloat("angle");
            } else {
              key.x = k.GetFloat("x", dx);
              key.y = k.GetFloat("y", dx);
            }
            return ParseCurve(k, key.curve);
          });
          if (!ok) return false;
          anim.bones.push_back(std::move(tl));
        }
      }
      Json st = a.Get("slots");
      for (const std::string& sn : st.Keys()) {
        int slot = d.FindSlot(sn);
        if (slot < 0) return Fail("animation \"" + an + "\": unknown slot \"" + sn + "\"");
        // The reference stays valid because no slot is added once animations are being read.
        const SlotData& sd = d.slots_[static_cast<std::size_t>(slot)];
        Json lines = st.Get(sn);
        for (const std::string& kind : lines.Keys()) {
          std::string where = "animation \"" + an + "\", slot \"" + sn + "\", " + kind;
          if (kind == "attachment") {
            AttachmentTimeline tl;
            tl.slot = slot;
            bool ok = Keys(lines.Get(kind), tl.keys, where, [&](const Json& k, AttachmentKey& key) {
              Json n = k.Get("name");
              // A null name is a valid key that refers to no attachment, so it skips the lookup.
              if (n.IsNull()) return true;
              key.attachment = sd.FindAttachment(n.AsString());
              return key.attachment >= 0 || Fail(where + ": unknown attachment \"" + n.AsString() + "\"");
            });
            if (!ok) return false;
            anim.attachments.push_back(std::move(tl));
          } else if (kind == "color") {
            ColorTimeline tl;
            tl.slot = slot;
            bool ok = Keys(lines.Get(kind), tl.keys, where, [&](const Json& k, ColorKey& key) {
              if (!ParseColor(k.Get("color"), key.color)) return Fail(where + ": bad colour");
              return ParseCurve(k, key.curve);
            });
            if (!ok) return false;
            anim.colors.push_back(std::move(tl));
          } else {
            return Fail(where + ": unknown timeline");
          }
        }
      }
      d.animations_.push_back(std::move(anim));
    }
    return true;
  }
};

namespace {

// The text is kept beside its result so that Load can tell whether the record has changed.
struct CachedRecord {
  std::string text;
  SkeletonDataRef data;
};

std::map<std::string, CachedRecord, std::less<>>& Cache() {
  static std::map<std::string, CachedRecord, std::less<>> cache;
  return cache;
}

}  // namespace

// Gives null after logging when the text is not JSON or breaks a rule of the format. The result is
// not cached here; only Load does that.
SkeletonDataRef SkeletonData::Parse(std::string_view text, std::string_view name, const Atlas* atlas) {
  std::string why;
  auto root = ParseJson(text, &why);
  if (!root) {
    LogError("[Esqueleto] Bad skeleton \"" + std::string(name) + "\": " + why);
    return nullptr;
  }
  SkeletonParser parser{std::string(name), {}};
  auto data = std::make_shared<SkeletonData>();
  if (!parser.Run(*root, atlas, *data)) {
    LogError("[Esqueleto] Bad skeleton \"" + std::string(name) + "\": " + parser.error);
    return nullptr;
  }
  return data;
}

SkeletonDataRef SkeletonData::Load(std::string_view path) {
  auto text = Resources::LoadData(path);
  if (!text) {
    LogError("[Esqueleto] No skeleton \"" + std::string(path) + "\"");
    return nullptr;
  }
  auto& cache = Cache();
  // Comparing the text means that a path which yields different content, for example after an
  // unload and another mount, is parsed anew. Skeletons built on the earlier data keep it through
  // their own reference.
  if (auto it = cache.find(path); it != cache.end() && it->second.text == *text) return it->second.data;
  SkeletonDataRef data = Parse(*text, path);
  // A failed parse is not stored, so the next Load tries again and logs again.
  if (data) cache[std::string(path)] = {std::move(*text), data};
  return data;
}

// Drops the cache's references only; data still used by a skeleton lives on. Until both are gone,
// the sprites in the attachments count as held outside the resource store, so ReleaseUnused keeps
// their textures.
void SkeletonData::UnloadAll() { Cache().clear(); }

// A linear search, -1 when absent. While a record is being read it sees only the bones stored so
// far.
int SkeletonData::FindBone(std::string_view boneName) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == boneName) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == slotName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into this object's own list, so the caller must keep the data alive while
// using it.
const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const AnimationData& a : animations_)
    if (a.name == animationName) return &a;
  return nullptr;
}

}  // namespace platform
