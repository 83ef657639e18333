// UI-internal plumbing shared by the module's .cpp files. Not for use outside platform/ui.
#pragma once
#include <cstdint>

namespace platform {
class Canvas;
class Transform;
class RectTransform;
class Graphic;
}  // namespace platform

namespace platform::detail {

// What a change can invalidate in its canvas. Layout implies geometry; order implies both.
enum UiChange : int { ChangeGeometry = 1, ChangeLayout = 2, ChangeOrder = 4 };

// Flags the root canvas above t (nothing outside canvases). O(depth).
void MarkCanvas(const Transform& t, int changes);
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
};

// Runs layout groups and fitters of the subtree (horizontal pass, then vertical). In layout.cpp.
void RunLayout(RectTransform& root);

}  // namespace platform::detail
