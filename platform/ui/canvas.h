// Canvases: screen-space overlay roots that own the layout and drawing of their subtree.
//
// A root canvas's rect transform is driven by the screen: its size is the screen size divided by
// the scale factor, its scale is the scale factor and its lower-left corner sits on the screen's
// lower-left pixel, so world units under an overlay canvas are screen pixels (bottom-left origin).
// NOTE: a canvas's non-UI ancestors are assumed to sit at the origin unrotated (overlays ignore them).
//
// Each frame at the layout step every root canvas whose subtree changed runs its layout (groups
// and fitters), announces size changes, rebuilds the meshes of dirty graphics and re-batches its
// draw list; an unchanged canvas does nothing. At the render step canvases are drawn by sort order.
//
// A root canvas can draw into a render target instead of the screen (a camera rendering into a
// texture): it is scaled from the target's size, cleared and drawn into the target before any
// screen canvas every frame while it is enabled, so a raw image showing the target's texture shows
// this frame's picture. Its masks use the target's own stencil; it takes no pointer input.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_target.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Graphic;
class Mask;
class RectMask2D;
class CanvasGroup;
class CanvasScaler;

namespace Detail {
// One object of a canvas's subtree in draw order, with its UI parts (rebuilt on hierarchy changes).
struct CanvasNode {
  Object* object = nullptr;
  Graphic* graphic = nullptr;
  Mask* mask = nullptr;
  RectMask2D* rectMask = nullptr;
  std::vector<CanvasGroup*> groups;
  int parent = -1;
  int end = 0;  // one past the last node of the subtree
};
}  // namespace Detail

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// MatchWidthOrHeight blends log2 of the width and height ratios by `match` (0 width, 1 height);
// Expand takes the smaller ratio (the whole reference area fits); Shrink the larger.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Turns the screen size into the canvas scale factor.
class CanvasScaler : public Component {
 public:
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;               // ConstantPixelSize
  Vec2 referenceResolution{800, 600};  // ScaleWithScreenSize, canvas units
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;  // sprite pixels per canvas unit at ppu 100

  // The scale factor for a screen of this many pixels (positive sizes).
  [[nodiscard]] float ComputeScale(Vec2 screenPixels) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Creation options of a canvas made in code.
struct CanvasOptions {
  std::string name = "Canvas";
  Object* parent = nullptr;
  int sortOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1242, 2688};
  // When set, used instead of referenceResolution if the screen is wider than tall at creation.
  std::optional<Vec2> landscapeReferenceResolution = std::nullopt;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize
  bool raycaster = true;  // adds a GraphicRaycaster so the canvas receives pointer input
  // When set, the canvas draws into this target (see above) and the reference resolution is
  // matched against the target's size.
  RenderTarget target{};
  Color targetClear = Color::Clear();
};

class Canvas : public Component {
 public:
  ~Canvas() override;

  // A new UI object with a canvas, a scaler and (optionally) a raycaster.
  static Canvas* Create(const CanvasOptions& options = {});

  [[nodiscard]] int sortOrder() const { return sortOrder_; }
  void SetSortOrder(int order);
  // The render target this canvas draws into (empty: the screen). The handle is shared: once the
  // target is released the canvas draws nothing until it gets another one.
  [[nodiscard]] const RenderTarget& target() const { return target_; }
  void SetTarget(RenderTarget target, Color clearColor = Color::Clear());
  [[nodiscard]] Color targetClear() const { return targetClear_; }
  // True when the canvas draws into a target (it is then never hit by pointer input).
  [[nodiscard]] bool drawsToTarget() const;
  // The pixel size the canvas is scaled from: its target's size, else the screen's.
  [[nodiscard]] Vec2 surfaceSize() const;
  // Screen pixels per canvas unit.
  [[nodiscard]] float scaleFactor() const;
  // Pixels per unit that images use for a sprite of 100 ppu (the scaler's reference, 100 without one).
  [[nodiscard]] float referencePixelsPerUnit() const;
  [[nodiscard]] RectTransform& rectTransform() const { return EnsureRectTransform(object()); }
  // Canvas size in canvas units.
  [[nodiscard]] Vec2 size() const { return rectTransform().rect().size(); }
  // True when no enabled canvas is above this one.
  [[nodiscard]] bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when root).
  [[nodiscard]] Canvas* rootCanvas() const;

  // Draw order: graphics in depth order as of the last update (bottom first).
  [[nodiscard]] const std::vector<Graphic*>& graphicsInOrder() const;
  // The batched triangles as of the last update (world units = screen pixels).
  [[nodiscard]] const DrawList& drawList() const { return drawList_; }
  // How often the layout and the draw list were rebuilt (tests and benchmarks).
  [[nodiscard]] std::uint64_t layoutRuns() const { return layoutRuns_; }
  [[nodiscard]] std::uint64_t batchBuilds() const { return batchBuilds_; }

  // Brings this canvas up to date now: layout, size notifications, meshes, draw list.
  void UpdateNow();
  // Every enabled root canvas, sorted by sort order (ties: creation order).
  [[nodiscard]] static std::vector<Canvas*> RootCanvases();
  // The same into out (cleared first; its capacity reused).
  static void RootCanvases(std::vector<Canvas*>& out);
  // Whether any root canvas is enabled (without building the list).
  [[nodiscard]] static bool HasRootCanvas();
  // Brings every canvas up to date now ("force layout now").
  static void ForceUpdateCanvases();
  // Draws every target canvas into its target (cleared first), then submits every screen canvas
  // by sort order (the render step; needs a frame).
  static void RenderAll();

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct Detail::UiAccess;
  friend class CanvasScaler;
  void Rebatch();
  void BuildNodes();
  static bool IsDrawnRoot(const Canvas* c);
  static bool DrawnBefore(const Canvas* a, const Canvas* b);
  // RootCanvases into a vector kept between calls (valid until the next call).
  static const std::vector<Canvas*>& RootCanvasesScratch();

  int sortOrder_ = 0;
  RenderTarget target_;
  Color targetClear_ = Color::Clear();
  std::uint64_t serial_ = 0;
  Vec2 appliedScreen_{-1, -1};
  float appliedScale_ = -1;
  bool layoutDirty_ = true, geometryDirty_ = true, orderDirty_ = true;
  std::uint64_t changeCount_ = 1;
  std::uint64_t layoutRuns_ = 0, batchBuilds_ = 0;
  mutable std::vector<Graphic*> graphics_;
  std::vector<Detail::CanvasNode> nodes_;
  std::uint32_t nodesStamp_ = 0;
  std::vector<Mat4> worlds_;
  std::vector<Component*> layoutControllers_;
  CanvasScaler* scaler_ = nullptr;
  DrawList drawList_;
};

// Lets a canvas receive pointer input (hit tests of its graphics).
class GraphicRaycaster : public Component {
 public:
  // Graphics of canvases without an enabled raycaster are never hit.
  bool ignoreReversedGraphics = false;
};

// Multiplies the alpha of its subtree and switches interaction and hit tests for it.
class CanvasGroup : public Component {
 public:
  [[nodiscard]] float alpha() const { return alpha_; }
  void SetAlpha(float a);
  [[nodiscard]] bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  [[nodiscard]] bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // Stops the effect of groups above this one.
  [[nodiscard]] bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on);

  // The product of the alphas of the enabled groups from obj up (stopping at ignoreParentGroups).
  [[nodiscard]] static float AlphaOf(const Object& obj);
  // False when an enabled group from obj up is not interactable.
  [[nodiscard]] static bool InteractableOf(const Object& obj);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace platform
