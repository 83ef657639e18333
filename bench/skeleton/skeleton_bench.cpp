// The skeletal runtime per frame: a character of 30 bones and 30 slots posed (and meshed), 100 of
// them on one canvas, and heap allocations per warm frame (the targets: under 5 µs a character,
// under 0.5 ms for the canvas, no allocation). Side by side, when built with it, Cal3D posing the
// same bone tree with the same key times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/ui.h"

#ifdef FENLORA_CAL3D
#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>
#endif

namespace {

using namespace platform;

// Writes one synthetic skeleton as JSON text, parses it once, and times three loads on it: posing
// alone, posing with meshing, and a hundred graphics on one canvas. Record makes the text, Fixture
// parses it, and the benchmarks reach that shared data through F while keeping playback state of
// their own. Each one warms up for ten steps, reads gAllocations, runs its loop, and lets Report
// turn the counter's growth into a per-iteration figure. The optional Cal3D character is built
// from the parsed data, so both runtimes pose the same tree.
constexpr int Bones = 30;
constexpr float Frame = 1.0f / 60.0f;
// Record writes the animation's length and its other key times as literals up to 2, so a change
// here moves only the rotate keys and Cal3D's duration; keep them in step.
constexpr float Duration = 2.0f;
// Must be at least 2, because the key spacing divides by RotateKeys - 1: five keys fall at 0, 0.5,
// 1, 1.5 and 2 s.
constexpr int RotateKeys = 5;

// A binary tree of bones, one slot and image per bone, every bone turning on Bézier keys, every
// third one moving, every fifth one scaling, and colour and image keys on a few slots.
std::string Record() {
  std::string bones, slots, atts, tl, sl;
  for (int i = 0; i < Bones; ++i) {
    std::string n = "b" + std::to_string(i);
    // The parent is (i - 1) / 2, as in a binary heap, so a parent is listed before its children.
    // Bone 5 hangs from b2 with y 10 and rotation 35; bone 0 is the root and gets no offset.
    bones += std::string(i ? "," : "") + "{\"name\": \"" + n + "\"" +
             (i ? ", \"parent\": \"b" + std::to_string((i - 1) / 2) + "\", \"x\": 12, \"y\": " +
                      std::to_string(5 * (i % 3)) + ", \"rotation\": " + std::to_string(7 * i)
                : std::string()) +
             "}";
    slots += std::string(i ? "," : "") + "{\"name\": \"" + n + "\", \"bone\": \"" + n + "\", \"attachment\": \"a\"}";
    // Both attachments name the same image, so swapping a for b changes the quad but needs no
    // second texture.
    atts += std::string(i ? "," : "") + "\"" + n +
            "\": {\"a\": {\"image\": \"img\", \"x\": 6, \"width\": 20, \"height\": 10}," +
            "\"b\": {\"image\": \"img\", \"width\": 10, \"height\": 10}}";
    std::string keys;
    // Angles alternate around the bone's index: bone 3 gets -7, 23, -7, 23, -7. An odd key count
    // makes first and last equal, so the loop closes without a jump.
    for (int k = 0; k < RotateKeys; ++k)
      keys += std::string(k ? "," : "") + "{\"time\": " + std::to_string(Duration * k / (RotateKeys - 1)) +
              ", \"angle\": " + std::to_string((k % 2 ? 20 : -10) + i) + ", \"curve\": [0.25, 0.1, 0.25, 1]}";
    tl += std::string(i ? "," : "") + "\"" + n + "\": {\"rotate\": [" + keys + "]";
    if (i % 3 == 0)
      tl +=
          ", \"translate\": [{\"time\": 0, \"x\": 0, \"y\": 0}, {\"time\": 1, \"x\": 4, \"y\": 2}, {\"time\": 2, "
          "\"x\": 0, \"y\": 0}]";
    if (i % 5 == 0)
      tl +=
          ", \"scale\": [{\"time\": 0, \"x\": 1, \"y\": 1, \"curve\": \"stepped\"}, {\"time\": 1, \"x\": 1.1, \"y\": "
          "0.9}, {\"time\": 2, \"x\": 1, \"y\": 1}]";
    tl += "}";
    // Slots 0, 6, 12, 18 and 24 get these keys. The comma depends on sl being empty, not on i, so
    // the condition can change without breaking the JSON.
    if (i % 6 == 0)
      sl += std::string(sl.empty() ? "" : ",") + "\"" + n +
            "\": {\"color\": [{\"time\": 0, \"color\": \"ffffffff\"}, {\"time\": 2, \"color\": \"ff8080c0\"}]" +
            ", \"attachment\": [{\"time\": 0, \"name\": \"a\"}, {\"time\": 1, \"name\": \"b\"}]}";
  }
  return "{\"name\": \"banco\", \"bones\": [" + bones + "], \"slots\": [" + slots + "], \"attachments\": {" + atts +
         "}, \"animations\": {\"anim\": {\"duration\": 2, \"bones\": {" + tl + "}, \"slots\": {" + sl + "}}}}";
}

// The sprite must be in the atlas before Parse, since the record refers to it by the name img. The
// atlas is declared before data, so it is destroyed after it.
struct Fixture {
  Fixture() {
    SetLogToStderr(false);
    InstallUi();
    std::vector<Color32> px(64, Color32{255, 255, 255, 255});
    SpriteDef d;
    d.texture = Texture::Create(8, 8, px);
    d.name = "img";
    atlas.sprites.push_back(Sprite::Create(d));
    data = SkeletonData::Parse(Record(), "banco", &atlas);
  }
  Atlas atlas;
  SkeletonDataRef data;
};

// Built on the first call. The benchmarks make that call before reading gAllocations, so parsing
// is not counted.
Fixture& F() {
  static Fixture f;
  return f;
}

// Call it straight after the loop, as later allocations would be counted too. The right-hand side
// is evaluated before the counter entry is inserted, which keeps that insertion out of the figure.
void Report(benchmark::State& state, long long before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}

// Track, setup pose, animation and world transforms.
void BM_Pose30(benchmark::State& state) {
  Skeleton skeleton(F().data);
  AnimationState track(F().data);
  track.SetAnimation("anim", true);
  for (int i = 0; i < 10; ++i) track.Update(Frame);
  long long before = gAllocations.load();
  for (auto _ : state) {
    // The order matters: advance the time, write the local pose, then derive world transforms from
    // it. The last bone is read because its result depends on a whole chain: 29, 14, 6, 2, 0.
    track.Update(Frame);
    track.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    benchmark::DoNotOptimize(skeleton.bones().back().worldX);
  }
  Report(state, before);
}
BENCHMARK(BM_Pose30);

// The same and the graphic's mesh: 30 quads.
void BM_PoseAndMesh30(benchmark::State& state) {
  Canvas* canvas = Canvas::Create({.name = "C", .scaleMode = ScaleMode::ConstantPixelSize});
  auto* g = SkeletonGraphic::Create(&canvas->object(), F().data);
  g->animationState()->SetAnimation("anim", true);
  for (int i = 0; i < 10; ++i) {
    g->animationState()->Update(Frame);
    g->RebuildMesh();
  }
  long long before = gAllocations.load();
  for (auto _ : state) {
    g->animationState()->Update(Frame);
    g->RebuildMesh();
    benchmark::DoNotOptimize(g->mesh().vertices().data());
  }
  Report(state, before);
  // Four vertices make a quad, so 30 visible slots give 120 / 4 = 30. It is read before the
  // canvas, and the graphic under it, are destroyed.
  const auto quads = g->mesh().vertexCount() / 4;
  state.counters["quads"] = static_cast<double>(quads);
  Object::Destroy(&canvas->object());
}
BENCHMARK(BM_PoseAndMesh30);

// 100 characters on one canvas: each advanced and marked, then the canvas's meshes and draw list.
void BM_HundredOnACanvas(benchmark::State& state) {
  Canvas* canvas = Canvas::Create({.name = "C", .scaleMode = ScaleMode::ConstantPixelSize});
  std::vector<SkeletonGraphic*> gs;
  for (int i = 0; i < 100; ++i) {
    auto* g = SkeletonGraphic::Create(&canvas->object(), F().data);
    const int row = i / 10;
    // Ten to a row, 60 units apart: character 37 stands at (420, 180).
    g->rectTransform().SetAnchoredPosition({static_cast<float>(i % 10) * 60, static_cast<float>(row) * 60});
    g->animationState()->SetAnimation("anim", true);
    // Staggers the start times from 0 to about 1.29 s, so the characters are not all in the same
    // pose and some are already past the image swap at 1 s.
    g->animationState()->Update(0.013f * static_cast<float>(i));
    gs.push_back(g);
  }
  auto frame = [&] {
    for (SkeletonGraphic* g : gs) {
      g->animationState()->Update(Frame);
      g->SetVerticesDirty();
    }
    // One update after all hundred are marked, so the canvas's work is paid once per frame.
    canvas->UpdateNow();
  };
  for (int i = 0; i < 10; ++i) frame();
  long long before = gAllocations.load();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(canvas->drawList().vertices.data());
  }
  Report(state, before);
  state.counters["draw_commands"] = static_cast<double>(canvas->drawList().commands.size());
  Object::Destroy(&canvas->object());
}
BENCHMARK(BM_HundredOnACanvas)->Unit(benchmark::kMicrosecond);

#ifdef FENLORA_CAL3D
// Cal3D posing the same tree: the same setup transforms, and one track per bone keyed at the
// rotate keys' times (its keys interpolate linearly; it has no Bézier curves, slots or images).
struct Cal3dCharacter {
  Cal3dCharacter() : core("banco") {
    const SkeletonData& d = *F().data;
    auto* skeleton = new CalCoreSkeleton();
    for (int i = 0; i < Bones; ++i) {
      const BoneData& b = d.bones()[static_cast<std::size_t>(i)];
      auto* bone = new CalCoreBone(b.name);
      bone->setParentId(b.parent);
      bone->setTranslation(CalVector(b.x, b.y, 0));
      bone->setRotation(Z(b.rotation));
      bone->setCoreSkeleton(skeleton);
      int id = skeleton->addCoreBone(bone);
      // The parent was added in an earlier pass, so it can be looked up here. Bones go in by
      // index, which keeps Cal3D's ids equal to the parent indices in the data.
      if (b.parent >= 0) skeleton->getCoreBone(b.parent)->addChildId(id);
    }
    skeleton->calculateState();
    core.setCoreSkeleton(skeleton);
    auto* anim = new CalCoreAnimation();
    anim->setDuration(Duration);
    const AnimationData& a = d.animations().front();
    for (int i = 0; i < Bones; ++i) {
      const BoneData& b = d.bones()[static_cast<std::size_t>(i)];
      auto* track = new CalCoreTrack();
      track->create();
      track->setCoreBoneId(i);
      for (const BoneTimeline& tl : a.bones) {
        if (tl.bone != i || tl.kind != BoneTimeline::Kind::Rotate) continue;
        for (const VectorKey& k : tl.keys) {
          auto* key = new CalCoreKeyframe();
          key->create();
          key->setTime(k.time);
          key->setTranslation(CalVector(b.x, b.y, 0));
          // The keyed angle is an offset from the setup rotation, while a Cal3D key holds the full
          // local rotation, hence the sum: bone 3's second key is 21 + 23 = 44 degrees. The setup
          // translation is repeated for the same reason.
          key->setRotation(Z(b.rotation + k.x));
          track->addCoreKeyframe(key);
        }
      }
      anim->addCoreTrack(track);
    }
    id = core.addCoreAnimation(anim);
    model = std::make_unique<CalModel>(&core);
    // Full weight with no fade-in, so the first update already poses at full strength.
    model->getMixer()->blendCycle(id, 1, 0);
  }
  // A turn about the z axis as a quaternion, which takes half the angle, hence 360: 90 degrees
  // gives (0, 0, 0.707, 0.707).
  static CalQuaternion Z(float degrees) {
    float h = degrees * 3.14159265f / 360.f;
    return CalQuaternion(0, 0, std::sin(h), std::cos(h));
  }
  // The model keeps a pointer to core, so core is declared first and outlives it, and the struct
  // must not be moved.
  CalCoreModel core;
  std::unique_ptr<CalModel> model;
  int id = -1;
};

void BM_Cal3dPose30(benchmark::State& state) {
  Cal3dCharacter c;
  for (int i = 0; i < 10; ++i) c.model->update(Frame);
  long long before = gAllocations.load();
  for (auto _ : state) {
    // Calls the mixer's two steps instead of the model's update, leaving only advancing the
    // animation and posing the bones in the timing.
    c.model->getMixer()->updateAnimation(Frame);
    c.model->getMixer()->updateSkeleton();
    benchmark::DoNotOptimize(c.model->getSkeleton());
  }
  Report(state, before);
}
BENCHMARK(BM_Cal3dPose30);
#endif

}  // namespace

BENCHMARK_MAIN();
