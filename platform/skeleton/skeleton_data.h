// Skeleton data: bones, slots, image attachments and animations of one 2D character, read from a
// JSON record of the asset pack and the atlas it names. Immutable once loaded and shared by handle.
//
// The record (units are skeleton units, y up, angles in degrees counter-clockwise):
//   {"name": "nina", "atlas": "personajes/atlas-personajes",
//    "bounds": [x, y, width, height],                      // optional, the setup pose's box
//    "bones": [{"name": "root"}, {"name": "torso", "parent": "root", "x": 0, "y": 400,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}],   // parents before children
//    "slots": [{"name": "cuerpo", "bone": "torso", "attachment": "cuerpo", "color": "ffffffff"}],
//    "attachments": {SLOT: {NAME: {"image": SPRITE, "x": 0, "y": 0, "rotation": 0,
//                                  "width": 100, "height": 100, "color": "ffffffff"}}},
//    "animations": {NAME: {"duration": 2,
//        "bones": {BONE: {"rotate": [{"time": 0, "angle": 10, "curve": CURVE}],
//                         "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [{"time": 0, "x": 1, "y": 1}]}},
//        "slots": {SLOT: {"attachment": [{"time": 0, "name": "boca-abierta" | null}],
//                         "color": [{"time": 0, "color": "ffffffff"}]}}}}}
// CURVE is "linear" (the default), "stepped" or a cubic Bézier [cx1, cy1, cx2, cy2] over the key's
// segment (time and value both 0..1). Rotation keys add to the bone's setup rotation, translation
// keys add to its setup position, scale keys multiply its setup scale; slot keys replace.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace platform {

struct BoneData {
  std::string name{};
  int parent = -1;  // index of an earlier bone; -1 for the root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
  std::string name{};
  std::string image{};  // sprite name in the data's atlas
  Sprite sprite{};      // empty when the atlas lacks the image: draws nothing
  float x = 0, y = 0, rotation = 0, width = 0, height = 0;
  Color color = Color::White();
  // Worked out at load: the quad's corners in bone space (bottom-left, top-left, top-right,
  // bottom-right; a trimmed sprite covers only its kept part) and the sprite's texture rectangle.
  Vec2 corners[4]{};
  Rect uv{0, 0, 1, 1};
  void Prepare();
};

struct SlotData {
  std::string name{};
  int bone = 0;
  int attachment = -1;  // setup attachment, an index into attachments; -1 for none
  Color color = Color::White();
  std::vector<AttachmentData> attachments{};
  [[nodiscard]] int FindAttachment(std::string_view attachmentName) const;
};

struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
  // The eased fraction of a segment at fraction p (0..1) of its time.
  [[nodiscard]] float Apply(float p) const;
  // Samples the Bézier's time axis once, so Apply needs only a short search and two refinements.
  void Prepare();

  static constexpr int Samples = 16;
  float xs[Samples + 1]{};  // x at t = i / Samples
};

struct VectorKey {
  float time = 0;
  float x = 0, y = 0;  // rotate keys use x only
  Curve curve{};
};

struct ColorKey {
  float time = 0;
  Color color = Color::White();
  Curve curve{};
};

struct AttachmentKey {
  float time = 0;
  int attachment = -1;  // index into the slot's attachments; -1 hides the slot
};

struct BoneTimeline {
  enum class Kind { Rotate, Translate, Scale };
  Kind kind = Kind::Rotate;
  int bone = 0;
  std::vector<VectorKey> keys{};  // by time
};

struct ColorTimeline {
  int slot = 0;
  std::vector<ColorKey> keys{};
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys{};
};

struct AnimationData {
  std::string name{};
  float duration = 0;
  std::vector<BoneTimeline> bones{};
  std::vector<ColorTimeline> colors{};
  std::vector<AttachmentTimeline> attachments{};
};

class SkeletonData;
using SkeletonDataRef = std::shared_ptr<const SkeletonData>;

class SkeletonData {
 public:
  // The record at a pack path through the resource store, cached while its text stays the same.
  // A missing or bad record logs an error and gives null.
  [[nodiscard]] static SkeletonDataRef Load(std::string_view path);
  // Reads a record's text. Images come from `atlas` when given, else from the atlas the record
  // names (loaded through the resource store). A bad record logs an error and gives null.
  [[nodiscard]] static SkeletonDataRef Parse(std::string_view text, std::string_view name,
                                             const Atlas* atlas = nullptr);
  // Forgets every cached record (handles already given out stay valid).
  static void UnloadAll();

  [[nodiscard]] const std::string& name() const { return name_; }
  // The setup pose's box (x, y the bottom left), when the record gives one.
  [[nodiscard]] const std::optional<Rect>& bounds() const { return bounds_; }
  [[nodiscard]] const std::vector<BoneData>& bones() const { return bones_; }
  [[nodiscard]] const std::vector<SlotData>& slots() const { return slots_; }
  [[nodiscard]] const std::vector<AnimationData>& animations() const { return animations_; }

  [[nodiscard]] int FindBone(std::string_view boneName) const;
  [[nodiscard]] int FindSlot(std::string_view slotName) const;
  [[nodiscard]] const AnimationData* FindAnimation(std::string_view animationName) const;

 private:
  friend struct SkeletonParser;
  std::string name_;
  std::optional<Rect> bounds_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<AnimationData> animations_;
};

}  // namespace platform
