/*
 * Sizes and places UI rects from layout inputs and layout controllers. Detail::RunLayout takes
 * controllers listed parents first and runs them over the horizontal axis, then over the vertical
 * one. A group gathers its children, asks Properties for their min, preferred and flexible sizes,
 * stores its own totals, then writes anchors, sizes and positions to the children. The global
 * gPass and gQueryDepth are shared by these steps so that a group reached by several queries
 * computes its totals once per axis. Setters only mark the canvas or set a dirty flag, and the
 * OnAfterUpdate methods catch changes that no setter reports.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/detail/ui_internal.h"

namespace platform {

namespace {

// Layout inputs are computed at most once per pass; a pass starts at every top-level query and
// at each axis of a layout run.
std::uint64_t gPass = 1;
// Number of QueryScope objects and axis runs now open. Only a query that finds it at 0 starts a
// new pass.
int gQueryDepth = 0;

// Opens a pass for the outermost query. Queries made while it is alive see a depth above 0 and
// keep the same gPass, so totals computed by one of them serve the others.
struct QueryScope {
  QueryScope() {
    if (gQueryDepth++ == 0) ++gPass;
  }
  ~QueryScope() { --gQueryDepth; }
};

// The min, preferred (at least min) and flexible sizes of a rect along an axis, from one scan of
// its active layout inputs: the highest layout priority wins; among equal priorities the largest
// size; a negative size is no answer; no answer gives 0.
struct Sizes {
  float min = 0, preferred = 0, flexible = 0;
};

// Each of the three sizes is decided on its own. With a priority 1 input giving min 50 and
// preferred -1, and a priority 0 input giving min 80 and preferred 120, the result is min 50 and
// preferred 120: the negative value is skipped before maxPriority is raised, so the lower priority
// can still answer.
Sizes Properties(const RectTransform& rect, int axis) {
  float best[3] = {0, 0, 0};
  int maxPriority[3] = {INT_MIN, INT_MIN, INT_MIN};
  for (const auto& c : rect.object().components()) {
    auto* e = dynamic_cast<LayoutInput*>(c.get());
    if (!e || !c->isActiveAndEnabled()) continue;
    // The input must be calculated before its sizes are read below, as a group fills its totals in
    // this call.
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
    int priority = e->layoutPriority();
    float v[3] = {axis == 0 ? e->minWidth() : e->minHeight(), axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                  axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
    for (int k = 0; k < 3; ++k) {
      if (priority < maxPriority[k] || v[k] < 0) continue;
      if (priority > maxPriority[k]) {
        best[k] = v[k];
        maxPriority[k] = priority;
      } else if (v[k] > best[k]) {
        best[k] = v[k];
      }
    }
  }
  // Preferred is raised to min here, so min 100 with preferred 60 gives 100 for both. Callers that
  // interpolate from min to preferred rely on this order.
  return {best[0], std::max(best[0], best[1]), best[2]};
}

float Get(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float f) { (axis == 0 ? v.x : v.y) = f; }

// Below min gives min, else above max gives max (also when min > max).
float ClampMinFirst(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// For changed values only. The set of controllers stays the same, so the hierarchy stamp is not
// touched, unlike in MarkControllers.
void MarkLayout(const Component& c) { Detail::MarkCanvas(c.object().transform(), Detail::ChangeLayout); }

// Layout controllers are listed in the canvas's cached nodes: coming and going changes the order.
void MarkControllers(const Component& c) {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(c.object().transform(), Detail::ChangeOrder);
}

}  // namespace

// ---- LayoutUtility ----

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, Axis axis) {
  QueryScope scope;
  return Properties(rect, static_cast<int>(axis)).min;
}
float GetPreferredSize(const RectTransform& rect, Axis axis) {
  QueryScope scope;
  return Properties(rect, static_cast<int>(axis)).preferred;
}
float GetFlexibleSize(const RectTransform& rect, Axis axis) {
  QueryScope scope;
  return Properties(rect, static_cast<int>(axis)).flexible;
}
}  // namespace LayoutUtility

// ---- layout run ----

namespace Detail {

// Lists one object's enabled controllers, fitters before groups whatever their component order, so
// that a group on the same object places its children in the size the fitter has just set. Whether
// the object is active is not tested here; RunLayout below tests it before calling.
void CollectLayoutControllers(Object& o, std::vector<Component*>& out) {
  for (const auto& c : o.components())
    if (c->enabled() && (dynamic_cast<ContentSizeFitter*>(c.get()) || dynamic_cast<AspectRatioFitter*>(c.get())))
      out.push_back(c.get());
  for (const auto& c : o.components())
    if (c->enabled() && dynamic_cast<LayoutGroup*>(c.get())) out.push_back(c.get());
}

void RunLayout(RectTransform& root) {
  std::vector<Component*> controllers;
  // Visits parents before children, as a child group needs the size its parent gives it before it
  // can share that size out. An inactive object or one about to be destroyed cuts off its whole
  // subtree.
  auto collect = [&](auto& self, Object& o) -> void {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    CollectLayoutControllers(o, controllers);
    for (Object* child : o.children()) self(self, *child);
  };
  collect(collect, root.object());
  RunLayout(controllers);
}

// Runs a ready list in the order given, which should have parents before children. The list holds
// plain pointers, so every controller in it has to outlive the call.
void RunLayout(const std::vector<Component*>& controllers) {
  if (controllers.empty()) return;
  // The whole horizontal axis is finished before the vertical one starts, because heights can
  // depend on widths: a flexible grid counts its rows from the width it was given.
  for (int axis = 0; axis < 2; ++axis) {
    ++gPass;
    // Holding the depth above 0 stops each QueryScope opened below from raising gPass, which would
    // throw away the cached totals at every controller.
    ++gQueryDepth;  // one pass for the whole axis
    for (Component* c : controllers) {
      if (auto* g = dynamic_cast<LayoutGroup*>(c)) {
        axis == 0 ? g->SetLayoutHorizontal() : g->SetLayoutVertical();
      } else if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) {
        axis == 0 ? f->SetLayoutHorizontal() : f->SetLayoutVertical();
      } else if (auto* a = dynamic_cast<AspectRatioFitter*>(c); a && axis == 0) {
        a->UpdateRect();
      }
    }
    // Has to balance the increment above. A depth left above 0 would keep later queries in this
    // pass, where they would be given old totals.
    --gQueryDepth;
  }
}

}  // namespace Detail

// Walks up from the rect to the nearest RectTransform that has a driving canvas and updates that
// whole canvas at once, not just the rect. Plain transforms on the way are passed over.
void ForceLayoutNow(RectTransform& rect) {
  for (const Transform* t = &rect; t; t = t->parent())
    if (auto* rt = dynamic_cast<const RectTransform*>(t))
      if (Canvas* c = Detail::UiAccess::DrivingCanvas(*rt)) {
        // The mark comes before UpdateNow so that the update finds layout work pending.
        Detail::UiAccess::Mark(*c, Detail::ChangeLayout);
        c->UpdateNow();
        return;
      }
  Detail::RunLayout(rect);  // outside any canvas: just this subtree
}

// ---- LayoutElement ----

void LayoutElement::Changed() { MarkLayout(*this); }
void LayoutElement::SetIgnoreLayout(bool on) {
  if (on != ignoreLayout_) {
    ignoreLayout_ = on;
    Changed();
  }
}
// Like the other setters of this class, it marks the canvas only when the value differs, so
// writing the same value every frame asks for no layout run.
void LayoutElement::SetMinWidth(float v) {
  if (v != minWidth_) {
    minWidth_ = v;
    Changed();
  }
}
void LayoutElement::SetMinHeight(float v) {
  if (v != minHeight_) {
    minHeight_ = v;
    Changed();
  }
}
void LayoutElement::SetPreferredWidth(float v) {
  if (v != preferredWidth_) {
    preferredWidth_ = v;
    Changed();
  }
}
void LayoutElement::SetPreferredHeight(float v) {
  if (v != preferredHeight_) {
    preferredHeight_ = v;
    Changed();
  }
}
void LayoutElement::SetFlexibleWidth(float v) {
  if (v != flexibleWidth_) {
    flexibleWidth_ = v;
    Changed();
  }
}
void LayoutElement::SetFlexibleHeight(float v) {
  if (v != flexibleHeight_) {
    flexibleHeight_ = v;
    Changed();
  }
}
void LayoutElement::SetLayoutPriority(int p) {
  if (p != priority_) {
    priority_ = p;
    Changed();
  }
}
void LayoutElement::OnEnable() { Changed(); }
void LayoutElement::OnDisable() { Changed(); }

// ---- LayoutGroup ----

void LayoutGroup::SetPadding(RectOffset p) {
  if (p == padding_) return;
  padding_ = p;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
  if (a == childAlignment_) return;
  childAlignment_ = a;
  SetDirty();
}

void LayoutGroup::SetDirty() { MarkLayout(*this); }

// Rebuilds the list of children to lay out, in sibling order. Inactive children, children about to
// be destroyed and children without a RectTransform are left out. One enabled LayoutElement with
// ignoreLayout is enough to exclude a child, even if it carries others without it.
void LayoutGroup::CollectChildren() {
  rectChildren_.clear();
  for (Object* child : object().children()) {
    if (!child->activeInHierarchy() || child->destroyRequested()) continue;
    RectTransform* rt = RectOf(child);
    if (!rt) continue;
    bool ignore = false;
    for (const auto& c : child->components())
      if (auto* le = dynamic_cast<LayoutElement*>(c.get()); le && le->enabled() && le->ignoreLayout()) ignore = true;
    if (!ignore) rectChildren_.push_back(rt);
  }
}

// Does the work once per pass and returns early after that. The scope has to open before the
// comparison: at top level it raises gPass, so a direct call outside a layout run recomputes
// instead of trusting an old pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  QueryScope scope;
  if (calcPass_[0] == gPass) return;
  calcPass_[0] = gPass;
  CollectChildren();
  CalcInput(0);
}

void LayoutGroup::CalculateLayoutInputVertical() {
  QueryScope scope;
  if (calcPass_[1] == gPass) return;
  calcPass_[1] = gPass;
  // Collected again, as the two axes have separate pass marks and this one can be asked for
  // without the other.
  CollectChildren();
  CalcInput(1);
}

// Turns the anchor into a fraction, 0 for left or top, 0.5 for the middle and 1 for right or
// bottom. Value 5 gives column 2 and row 1, so 1.0 across and 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment_);
  const int row = a / 3;  // alignments run left to right, then top to bottom
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(row) * 0.5f;
}

// Distance from the left or top edge to the content. The argument excludes padding, which is added
// here. With size 200, padding 10 on both sides, content 100 and centre alignment, surplus is 80
// and the offset 10 + 40 = 50. Content that is too large gives a negative surplus, so centred
// content spills over equally on both sides and end-aligned content spills over at the start.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float requiredSpace = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
  float available = Get(rectTransform().rect().size(), axis);
  float surplus = available - requiredSpace;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

// Moves the child and keeps its size. The pos argument runs right or down from the parent's
// top-left corner, to which both anchors are set.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
  child.SetAnchors({0, 1}, {0, 1});
  Vec2 ap = child.anchoredPosition();
  float size = Get(child.sizeDelta(), axis);
  float piv = Get(child.pivot(), axis);
  // Anchored positions refer to the pivot and y grows upwards, hence the pivot term and the minus
  // signs. For pos 10, size 100, pivot 0.5 and scale 1 this gives 60 on x and -60 on y.
  Put(ap, axis, axis == 0 ? pos + size * piv * scaleFactor : -pos - size * (1 - piv) * scaleFactor);
  child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
  child.SetAnchors({0, 1}, {0, 1});
  Vec2 sd = child.sizeDelta();
  // With both anchors on one point, sizeDelta is the size itself, so the value can be written
  // straight in. The other axis keeps its value.
  Put(sd, axis, size);
  child.SetSizeDelta(sd);
  Vec2 ap = child.anchoredPosition();
  float piv = Get(child.pivot(), axis);
  Put(ap, axis, axis == 0 ? pos + size * piv * scaleFactor : -pos - size * (1 - piv) * scaleFactor);
  child.SetAnchoredPosition(ap);
}

void LayoutGroup::OnEnable() { MarkControllers(*this); }
void LayoutGroup::OnDisable() { MarkControllers(*this); }

void LayoutGroup::OnAfterUpdate() {
  // Children switched on or off do not reach the canvas by themselves: watch the laid-out set.
  std::uint64_t sig = 1469598103934665603ull;
  for (Object* child : object().children()) {
    if (!child->activeInHierarchy()) continue;
    // Multiplying after each xor makes the result depend on order, so moving a child among its
    // siblings marks the layout as well as adding or removing one.
    sig = (sig ^ reinterpret_cast<std::uintptr_t>(child)) * 1099511628211ull;
  }
  if (sig != childSignature_) {
    childSignature_ = sig;
    SetDirty();
  }
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  if (s != spacing_) {
    spacing_ = s;
    SetDirty();
  }
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool w, bool h) {
  if (w != forceExpand_[0] || h != forceExpand_[1]) {
    forceExpand_[0] = w;
    forceExpand_[1] = h;
    SetDirty();
  }
}
void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool w, bool h) {
  if (w != control_[0] || h != control_[1]) {
    control_[0] = w;
    control_[1] = h;
    SetDirty();
  }
}
void HorizontalOrVerticalLayoutGroup::SetChildScale(bool w, bool h) {
  if (w != scale_[0] || h != scale_[1]) {
    scale_[0] = w;
    scale_[1] = h;
    SetDirty();
  }
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool on) {
  if (on != reverse_) {
    reverse_ = on;
    SetDirty();
  }
}

// A child whose size is not controlled reports its present sizeDelta as both min and preferred and
// does not grow. Force expand then lifts flexible to at least 1, even for such a child, so its
// cell can be larger than the child itself.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    min = Get(child.sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    const Sizes sizes = Properties(child, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Totals along the group's own direction are sums; across it they are the largest child. Example
// for the sum: padding 20, spacing 10 and child minimums 30 and 50 give 20 + 40 + 60 - 10 = 110.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding_.horizontal() : padding_.vertical();
  bool controlSize = control_[axis];
  bool useScale = scale_[axis];
  bool forceExpand = forceExpand_[axis];
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis is not the one children are lined up on: x for a vertical group, y for a
  // horizontal one.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : rectChildren_) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      float s = axis == 0 ? child->localScale().x : child->localScale().y;
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // The loop added one spacing per child, but there is one gap fewer than children. An empty group
  // added none, so nothing is taken off.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children from the totals computed for the same axis. Across the group's direction
// each child is handled alone; along it a running position carries on from child to child.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  // Refreshes rectChildren_ and the totals used below. Within a layout run this costs nothing when
  // a parent has already asked for them in the same pass.
  axis == 0 ? CalculateLayoutInputHorizontal() : CalculateLayoutInputVertical();
  float size = Get(rectTransform().rect().size(), axis);
  bool controlSize = control_[axis];
  bool useScale = scale_[axis];
  bool forceExpand = forceExpand_[axis];
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  int count = static_cast<int>(rectChildren_.size());
  // Reversing changes only the order of placement: with three children, step 0 takes index 2. The
  // totals are the same either way.
  auto childAt = [&](int i) -> RectTransform& {
    return *rectChildren_[static_cast<std::size_t>(reverse_ ? count - 1 - i : i)];
  };
  auto scaleOf = [&](const RectTransform& c) {
    return useScale ? (axis == 0 ? c.localScale().x : c.localScale().y) : 1.0f;
  };
  if (alongOtherAxis) {
    float innerSize = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
    for (int i = 0; i < count; ++i) {
      RectTransform& child = childAt(i);
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      float scaleFactor = scaleOf(child);
      // With inner size 180, min 50 and preferred 120, a flexible child gets 180 and a fixed one
      // 120. With inner size 40 both get 50, since min wins and the child overflows.
      float requiredSpace = ClampMinFirst(innerSize, min, flexible > 0 ? size : preferred);
      float startOffset = GetStartOffset(axis, requiredSpace * scaleFactor);
      if (controlSize) {
        SetChildAlongAxis(child, axis, startOffset, requiredSpace, scaleFactor);
      } else {
        // The child keeps its size, so it is aligned inside the cell it would otherwise have
        // filled.
        float offsetInCell = (requiredSpace - Get(child.sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, startOffset + offsetInCell, scaleFactor);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding_.left : padding_.top;
  float itemFlexibleMultiplier = 0;
  float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
  float totalMin = axis == 0 ? minWidth() : minHeight();
  float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
  float surplus = size - totalPreferred;
  if (surplus > 0) {
    // Spare space goes to flexible children if there are any; otherwise the children move together
    // as a block by the alignment. Padding is taken off the total because GetStartOffset adds it
    // again. For example, size 300, preferred 200 and a flexible total of 4 give 25 units per
    // flexible unit.
    if (totalFlexible == 0)
      pos = GetStartOffset(axis, totalPreferred - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
    else if (totalFlexible > 0)
      itemFlexibleMultiplier = surplus / totalFlexible;
  }
  float minMaxLerp = 0;
  // How far the children can grow from min to preferred. With min 100, preferred 200 and size 150
  // it is 0.5, so each child gets half of its own difference. The test avoids dividing by zero
  // when the two totals are equal.
  if (totalMin != totalPreferred) minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (int i = 0; i < count; ++i) {
    RectTransform& child = childAt(i);
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float scaleFactor = scaleOf(child);
    float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scaleFactor);
    } else {
      float offsetInCell = (childSize - Get(child.sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, scaleFactor);
    }
    // The size is scaled here because CalcAlongAxis scaled the totals too; without it the children
    // would not fill the space measured for them.
    pos += childSize * scaleFactor + spacing_;
  }
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::SetCellSize(Vec2 s) {
  if (!(s == cellSize_)) {
    cellSize_ = s;
    SetDirty();
  }
}
void GridLayoutGroup::SetSpacing(Vec2 s) {
  if (!(s == spacing_)) {
    spacing_ = s;
    SetDirty();
  }
}
void GridLayoutGroup::SetStartCorner(Corner c) {
  if (c != startCorner_) {
    startCorner_ = c;
    SetDirty();
  }
}
void GridLayoutGroup::SetStartAxis(StartAxis a) {
  if (a != startAxis_) {
    startAxis_ = a;
    SetDirty();
  }
}
void GridLayoutGroup::SetConstraint(Constraint c) {
  if (c != constraint_) {
    constraint_ = c;
    SetDirty();
  }
}
void GridLayoutGroup::SetConstraintCount(int n) {
  // The count is used as a divisor in CalcInput and SetCellsAlongAxis, so it must be at least 1.
  n = std::max(1, n);
  if (n != constraintCount_) {
    constraintCount_ = n;
    SetDirty();
  }
}

// Works out the space needed from the cell count; cell sizes are fixed and the children's own
// sizes are not asked for. Flexible size is stored as -1, which Properties reads as no answer.
void GridLayoutGroup::CalcInput(int axis) {
  int count = static_cast<int>(rectChildren_.size());
  if (axis == 0) {
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      // Subtracting 0.001 keeps a rounding error just above a whole number from adding a column: 6
      // children in 3 rows give 2 columns, 7 give 3.
      minColumns = preferredColumns =
          static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else {
      minColumns = 1;
      // Prefers a roughly square block: 10 children give 4 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    SetLayoutInputForAxis(padding_.horizontal() + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          padding_.horizontal() + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
    return;
  }
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    // Reads the width already set, so the horizontal axis must be laid out first for the row count
    // to be right.
    float width = rectTransform().rect().width;
    // One spacing is added to the space because n cells have only n - 1 gaps. Width 320 without
    // padding, cell 100 and spacing 10 give 330 / 110 = 3 columns. The small extra term keeps an
    // exact fit from being rounded down.
    int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                             (cellSize_.x + spacing_.x))));
    minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
  }
  float minSpace = padding_.vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  axis == 0 ? CalculateLayoutInputHorizontal() : CalculateLayoutInputVertical();
  int count = static_cast<int>(rectChildren_.size());
  if (axis == 0) {
    // Sizes only along x; positions are set with the y pass, when both sizes are known.
    for (RectTransform* rt : rectChildren_) {
      rt->SetAnchors({0, 1}, {0, 1});
      rt->SetSizeDelta(cellSize_);
    }
    return;
  }
  Vec2 size = rectTransform().rect().size();
  int cellCountX = 1, cellCountY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    // Rounds up in whole numbers: 7 children in 3 columns take 2 full rows and 1 more, so 3.
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // A step of zero or less would break the division, so the number of cells is treated as
    // unlimited. The clamps below bring it back to what the children need.
    if (cellSize_.x + spacing_.x <= 0)
      cellCountX = INT_MAX;
    else
      cellCountX = std::max(1, static_cast<int>(std::floor((size.x - padding_.horizontal() + spacing_.x + 0.001f) /
                                                           (cellSize_.x + spacing_.x))));
    if (cellSize_.y + spacing_.y <= 0)
      cellCountY = INT_MAX;
    else
      cellCountY = std::max(1, static_cast<int>(std::floor((size.y - padding_.vertical() + spacing_.y + 0.001f) /
                                                           (cellSize_.y + spacing_.y))));
  }
  // The corner value is split into two flags: an odd value starts from the right, a value of 2 or
  // more from the bottom.
  int cornerX = static_cast<int>(startCorner_) % 2;
  int cornerY = static_cast<int>(startCorner_) / 2;
  int cellsPerMainAxis, actualX, actualY;
  int safeCount = std::max(count, 1);
  if (startAxis_ == StartAxis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Limits the block to cells in use, so alignment is worked out from what is visible: 3
    // children with room for 4 columns are aligned as a block of 3.
    actualX = std::clamp(cellCountX, 1, safeCount);
    actualY = std::clamp(cellCountY, 1,
                         std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis)))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, safeCount);
    actualX = std::clamp(cellCountX, 1,
                         std::max(1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis)))));
  }
  Vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x, actualY * cellSize_.y + (actualY - 1) * spacing_.y};
  Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis_ == StartAxis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors the index within the cells in use, so in a block of 3 columns index 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    RectTransform& rt = *rectChildren_[static_cast<std::size_t>(i)];
    // Both axes are placed in this pass, since the start offsets need the final width and height.
    SetChildAlongAxis(rt, 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x, 1);
    SetChildAlongAxis(rt, 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y, 1);
  }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  if (m != fit_[0]) {
    fit_[0] = m;
    MarkLayout(*this);
  }
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
  if (m != fit_[1]) {
    fit_[1] = m;
    MarkLayout(*this);
  }
}

// Sets the rect to its own min or preferred size on one axis. Inside a layout run the query shares
// the run's pass; outside one it starts its own.
void ContentSizeFitter::Fit(int axis) {
  if (fit_[axis] == FitMode::Unconstrained) return;
  RectTransform& rt = EnsureRectTransform(object());
  Axis ax = axis == 0 ? Axis::Horizontal : Axis::Vertical;
  float target =
      fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, ax) : LayoutUtility::GetPreferredSize(rt, ax);
  float current = Get(rt.rect().size(), axis);
  // Leaves the rect untouched when it already fits, so repeated runs settle.
  if (Approximately(current, target)) return;
  rt.SetSizeWithCurrentAnchors(ax, target);
}

void ContentSizeFitter::OnEnable() {
  // Makes the next OnAfterUpdate fit once, even if the canvas has no layout pending.
  fitted_ = false;
  MarkControllers(*this);
}
void ContentSizeFitter::OnDisable() { MarkControllers(*this); }

void ContentSizeFitter::OnAfterUpdate() {
  // Nothing it watches can have changed while its canvas has no layout pending.
  if (fitted_ && !Detail::UiAccess::LayoutPending(transform())) return;
  fitted_ = true;
  // Width goes first, as the height asked for next may depend on it.
  Fit(0);
  Fit(1);
}

// ---- AspectRatioFitter ----

void AspectRatioFitter::SetAspectMode(AspectMode m) {
  if (m != mode_) {
    mode_ = m;
    // Unlike the size fitter's setters this does not mark the canvas; OnAfterUpdate picks up the
    // flag.
    dirty_ = true;
  }
}
void AspectRatioFitter::SetAspectRatio(float r) {
  if (!Approximately(r, ratio_)) {
    ratio_ = r;
    dirty_ = true;
  }
}

// Applies the mode and records the parent size and the resulting own size, which OnAfterUpdate
// compares with later. Without a parent rect the parent size counts as zero and the two parent
// modes change nothing.
void AspectRatioFitter::UpdateRect() {
  RectTransform& rt = EnsureRectTransform(object());
  RectTransform* parent = rt.parentRect();
  Vec2 parentSize = parent ? parent->rect().size() : Vec2{};
  seenParent_ = parentSize;
  dirty_ = false;
  switch (mode_) {
    case AspectMode::None: break;
    case AspectMode::HeightControlsWidth:
      rt.SetSizeWithCurrentAnchors(Axis::Horizontal, rt.rect().height * ratio_);
      break;
    case AspectMode::WidthControlsHeight: rt.SetSizeWithCurrentAnchors(Axis::Vertical, rt.rect().width / ratio_); break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      if (!parent) break;
      // The anchors span the parent, so sizeDelta is the difference from the parent's size and 0
      // means equal to it.
      rt.SetAnchors({0, 0}, {1, 1});
      rt.SetAnchoredPosition({0, 0});
      Vec2 sizeDelta;
      // Chooses which dimension departs from the parent's. For a 200 by 100 parent and ratio 1,
      // fitting takes 100 off the width and gives 100 by 100, while enveloping adds 100 to the
      // height and gives 200 by 200.
      if ((parentSize.y * ratio_ < parentSize.x) ^ (mode_ == AspectMode::FitInParent))
        sizeDelta.y = parentSize.x / ratio_ - parentSize.y;
      else
        sizeDelta.x = parentSize.y * ratio_ - parentSize.x;
      rt.SetSizeDelta(sizeDelta);
      break;
    }
  }
  // Read after the change, so that the fitter's own resize does not count as a new one in the next
  // OnAfterUpdate.
  seenSize_ = rt.rect().size();
}

void AspectRatioFitter::OnEnable() {
  dirty_ = true;
  MarkControllers(*this);
}
void AspectRatioFitter::OnDisable() { MarkControllers(*this); }

void AspectRatioFitter::OnAfterUpdate() {
  RectTransform& rt = EnsureRectTransform(object());
  RectTransform* parent = rt.parentRect();
  Vec2 parentSize = parent ? parent->rect().size() : Vec2{};
  Vec2 size = rt.rect().size();
  auto same = [](Vec2 a, Vec2 b) { return Approximately(a.x, b.x) && Approximately(a.y, b.y); };
  // Polls both sizes, so a resize made by other code is corrected too. The approximate comparison
  // keeps tiny rounding differences from causing an update every time.
  if (dirty_ || !same(parentSize, seenParent_) || !same(size, seenSize_)) UpdateRect();
}

}  // namespace platform
