// UI-internal plumbing shared by the module's .cpp files. Not for use outside platform/ui.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
class Transform;
class RectTransform;
class Graphic;
class Component;
class Object;
}  // namespace platform

namespace platform::Detail {

// What a change can invalidate in its canvas. Layout implies geometry; order implies both.
enum UiChange : int { ChangeGeometry = 1, ChangeLayout = 2, ChangeOrder = 4 };

// Flags the root canvas above t (nothing outside canvases). O(depth).
void MarkCanvas(const Transform& t, int changes);
// While a canvas runs its own layout its flags are already set: marks are skipped.
bool& MarksSuppressed();
// Bumps on any reparenting, enabling or disabling of UI parts (graphics cache their canvas on it).
std::uint32_t& HierarchyStamp();

struct UiAccess {
  // A root canvas drives its rect transform from the screen and its scaler.
  static void ApplyScreen(Canvas& canvas);
  static Canvas* DrivingCanvas(const RectTransform& rt);
  static void Mark(Canvas& canvas, int changes);
  static void AnnounceSizes(RectTransform& root);
  static void RebuildIfNeeded(Graphic& g);
  static void SetDepth(Graphic& g, int depth);
  // True when the canvas above t has a layout (or a re-batch) still to run this frame; true outside canvases.
  static bool LayoutPending(const Transform& t);
  static bool GeometryPending(const Transform& t);
  // Counts every change flagged on the canvas above t and every layout it ran (0 outside canvases).
  static std::uint64_t ChangeCount(const Transform& t);
};

// Runs layout groups and fitters of the subtree (horizontal pass, then vertical). In layout.cpp.
void RunLayout(RectTransform& root);
// The same over controllers already collected in draw order (see CollectLayoutControllers).
void RunLayout(const std::vector<Component*>& controllers);
// Appends o's enabled fitters, then its enabled layout groups.
void CollectLayoutControllers(Object& o, std::vector<Component*>& out);

}  // namespace platform::Detail
