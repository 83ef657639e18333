/*
 * Lays out, batches and submits trees of UI objects, one retained draw list per root canvas.
 * Change marks set dirty flags on the canvas that drives a tree; UpdateNow then runs layout,
 * announces new sizes and rebuilds the draw list, and skips that work when no flag is set.
 * BuildNodes flattens the tree into a parent-before-child array that Rebatch walks with inherited
 * alpha, clip and stencil. RenderAll submits the lists as they stand, so updating has to come
 * first. A hierarchy stamp tells each canvas when its array is stale.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/device.h"
#include "platform/ui/detail/ui_internal.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"

namespace platform {

namespace {

struct CanvasRegistry {
  std::vector<Canvas*> enabled;
  std::uint64_t nextSerial = 1;
};

CanvasRegistry& Registry() {
  static CanvasRegistry r;
  return r;
}

template <typename T>
T* EnabledComponent(const Object& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !o.destroyRequested()) return t;
  return nullptr;
}

// All edges are computed before out is written, so out may alias a or b. Without overlap out
// becomes zero-size: x spans 0..10 and 20..30 store 20..20 and return false.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  out = Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
  return x1 > x0 && y1 > y0;
}

}  // namespace

// ---- CanvasScaler ----

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      if (matchWidthOrHeight <= 0) return rx;  // exact at the ends; the log blend otherwise
      if (matchWidthOrHeight >= 1) return ry;
      // Logarithms make doubling and halving equal steps: rx = 2 and ry = 0.5 at match 0.5 give w
      // = 0 and scale 1; a plain average would give 1.25.
      float w = LerpUnclamped(std::log2(rx), std::log2(ry), matchWidthOrHeight);
      return std::pow(2.0f, w);
    }
    // With ratios 2 and 1.5 (1600x900 over 800x600), Expand takes 1.5 and the canvas, about
    // 1067x600, holds the whole reference; Shrink takes 2 and gives 800x450.
    case ScreenMatchMode::Expand: return std::min(rx, ry);
    case ScreenMatchMode::Shrink: return std::max(rx, ry);
  }
  return 1;
}

void CanvasScaler::OnEnable() {
  if (Canvas* c = GetComponent<Canvas>()) c->scaler_ = this;
  Detail::MarkCanvas(transform(), Detail::ChangeLayout);
}
void CanvasScaler::OnDisable() {
  if (Canvas* c = GetComponent<Canvas>(); c && c->scaler_ == this) c->scaler_ = nullptr;
  Detail::MarkCanvas(transform(), Detail::ChangeLayout);
}

// ---- Canvas ----

Canvas::~Canvas() { std::erase(Registry().enabled, this); }

// The scaler goes on first because Canvas::OnEnable looks for it. The landscape reference is
// chosen once, from the device screen at creation.
Canvas* Canvas::Create(const CanvasOptions& options) {
  Object* o = CreateUiObject(options.name, options.parent);
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->scaleMode = options.scaleMode;
  scaler->scaleFactor = options.scaleFactor;
  Vec2 screen = Device::ScreenSize();
  scaler->referenceResolution = (options.landscapeReferenceResolution && screen.x > screen.y)
                                    ? *options.landscapeReferenceResolution
                                    : options.referenceResolution;
  scaler->screenMatchMode = options.screenMatchMode;
  scaler->matchWidthOrHeight = options.matchWidthOrHeight;
  auto* canvas = o->AddComponent<Canvas>();
  canvas->SetSortOrder(options.sortOrder);
  if (options.target) canvas->SetTarget(options.target, options.targetClear);
  if (options.raycaster) o->AddComponent<GraphicRaycaster>();
  return canvas;
}

void Canvas::SetSortOrder(int order) { sortOrder_ = order; }

void Canvas::SetTarget(RenderTarget target, Color clearColor) {
  target_ = std::move(target);
  targetClear_ = clearColor;
  // The scale follows the new surface at the next layout.
  appliedScreen_ = {-1, -1};
  // Applied sizes are at least 1 and scales positive, so -1 forces ApplyScreen to reapply them.
  appliedScale_ = -1;
  Detail::UiAccess::Mark(*this, Detail::ChangeLayout);
}

bool Canvas::drawsToTarget() const { return static_cast<bool>(target_); }

Vec2 Canvas::surfaceSize() const { return target_ ? target_.size() : Device::ScreenSize(); }

bool Canvas::isRootCanvas() const {
  for (const Object* o = object().parent(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const Object* o = object().parent(); o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  Detail::UiAccess::ApplyScreen(*root);
  return appliedScale_ > 0 ? appliedScale_ : 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
  Canvas* root = rootCanvas();
  if (auto* s = EnabledComponent<CanvasScaler>(root->object())) return s->referencePixelsPerUnit;
  return 100;
}

void Canvas::OnWake() {
  EnsureRectTransform(object());
  serial_ = Registry().nextSerial++;
}

void Canvas::OnEnable() {
  scaler_ = nullptr;
  for (CanvasScaler* s : object().GetComponents<CanvasScaler>())
    if (s->isActiveAndEnabled()) scaler_ = s;
  auto& list = Registry().enabled;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  RectTransform& rt = rectTransform();
  // Only a root drives its rectangle: IsDrawnRoot and ApplyScreen test rootCanvas_, and the -1
  // values make the next update size it anew.
  if (isRootCanvas()) {
    Detail::UiAccess::Mark(*this, Detail::ChangeOrder);
    rt.rootCanvas_ = this;
    appliedScreen_ = {-1, -1};
    appliedScale_ = -1;
    rt.dirty_ = true;
  }
  ++Detail::HierarchyStamp();
}

void Canvas::OnDisable() {
  std::erase(Registry().enabled, this);
  RectTransform& rt = rectTransform();
  if (rt.rootCanvas_ == this) rt.rootCanvas_ = nullptr;
  // Raw pointers into the tree must not outlive this call, as their objects may go while the
  // canvas is off.
  graphics_.clear();
  nodes_.clear();
  layoutControllers_.clear();
  drawList_.Clear();
  ++Detail::HierarchyStamp();
}

namespace {
// The enabled root canvases by sort order into out (its capacity reused: warm frames allocate nothing).
void FillRootCanvases(std::vector<Canvas*>& out, const std::vector<Canvas*>& enabled, bool (*isRoot)(const Canvas*),
                      bool (*before)(const Canvas*, const Canvas*)) {
  out.clear();
  for (Canvas* c : enabled)
    if (isRoot(c)) out.push_back(c);
  // Serials are unique, so the order is total: a plain sort (no merge buffer) gives the stable one.
  std::sort(out.begin(), out.end(), before);
}
}  // namespace

bool Canvas::IsDrawnRoot(const Canvas* c) { return c->isActiveAndEnabled() && c->rectTransform().rootCanvas_ == c; }
// Lower sort orders come first and so lie underneath; equal orders fall back to wake order.
// Serials 3, 1 and 5 with orders 0, 0 and -1 sort as 5, 1, 3.
bool Canvas::DrawnBefore(const Canvas* a, const Canvas* b) {
  return a->sortOrder_ != b->sortOrder_ ? a->sortOrder_ < b->sortOrder_ : a->serial_ < b->serial_;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  FillRootCanvases(out, Registry().enabled, IsDrawnRoot, DrawnBefore);
  return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
  FillRootCanvases(out, Registry().enabled, IsDrawnRoot, DrawnBefore);
}

bool Canvas::HasRootCanvas() { return std::ranges::any_of(Registry().enabled, IsDrawnRoot); }

// Refilled by the next call, so a caller whose loop may trigger one copies it first.
const std::vector<Canvas*>& Canvas::RootCanvasesScratch() {
  static std::vector<Canvas*> scratch;  // main thread only
  FillRootCanvases(scratch, Registry().enabled, IsDrawnRoot, DrawnBefore);
  return scratch;
}

const std::vector<Graphic*>& Canvas::graphicsInOrder() const {
  if (orderDirty_) const_cast<Canvas*>(this)->UpdateNow();
  return graphics_;
}

void Canvas::UpdateNow() {
  Canvas* root = rootCanvas();
  // The root's node walk covers nested canvases too, so a nested one hands the whole update over.
  if (root != this) {
    root->UpdateNow();
    return;
  }
  if (!isActiveAndEnabled()) return;
  RectTransform& rt = rectTransform();
  // May set layoutDirty_, so it runs before the loop tests it.
  Detail::UiAccess::ApplyScreen(*this);
  // At most three passes, since a size listener that marks layout on every announcement would
  // otherwise loop forever. A flag still set afterwards waits for the next update.
  for (int pass = 0; pass < 3 && layoutDirty_; ++pass) {
    if (orderDirty_ || nodesStamp_ != Detail::HierarchyStamp() || nodes_.empty()) BuildNodes();
    Detail::MarksSuppressed() = true;
    Detail::RunLayout(layoutControllers_);
    Detail::MarksSuppressed() = false;
    ++changeCount_;
    ++layoutRuns_;
    // Changes made by the layout itself are its results; only size listeners can ask for another pass.
    layoutDirty_ = false;
    geometryDirty_ = true;
    // Runs after layoutDirty_ is cleared, so a mark made by a listener survives and starts another
    // pass.
    Detail::UiAccess::AnnounceSizes(rt);
  }
  if (geometryDirty_ || orderDirty_) {
    geometryDirty_ = false;
    orderDirty_ = false;
    Rebatch();
  }
}

void Canvas::ForceUpdateCanvases() {
  // A copy: updating may enable or disable canvases. Kept between frames so a warm frame
  // allocates nothing; a nested call (a size listener forcing layout) takes its own.
  static std::vector<Canvas*> roots;
  static int depth = 0;
  if (depth > 0) {
    for (Canvas* c : RootCanvases()) c->UpdateNow();
    return;
  }
  ++depth;
  roots = RootCanvasesScratch();
  for (Canvas* c : roots) c->UpdateNow();
  --depth;
}

void Canvas::RenderAll() {
  if (!Renderer::InFrame()) return;
  static std::vector<Canvas*> roots;  // main thread only; kept so a warm frame allocates nothing
  roots = RootCanvasesScratch();
  // Targets first: a screen canvas showing a target's texture then shows this frame's picture.
  for (Canvas* c : roots) {
    // A released target draws nothing (the canvas must not fall back onto the screen).
    if (!c->drawsToTarget() || c->target_.texture().released()) continue;
    Renderer::BeginTarget(c->target_);
    // Cleared even with nothing to submit, so an emptied canvas does not leave its last picture
    // behind.
    Renderer::Clear(c->targetClear_);
    if (!c->drawList_.commands.empty()) Renderer::Submit(c->drawList_);
    Renderer::EndTarget();
  }
  for (Canvas* c : roots)
    if (!c->drawsToTarget() && !c->drawList_.commands.empty()) Renderer::Submit(c->drawList_);
}

namespace {

// What a node passes down to its children: combined group alpha, the clip rectangle (meaningful
// only when scissor is set) and the number of image masks open around them. Each node gets its own
// copy, so siblings do not affect each other.
struct WalkContext {
  float alpha = 1;
  bool scissor = false;
  Rect clip;
  int stencil = 0;
};

// Appends the graphic's mesh in world space, extending the last draw command or adding one. With
// always set, culling is skipped: a mask's increment and decrement must both be drawn, or the
// stencil stays raised for what follows. An empty mesh returns early in both passes, which keeps
// them paired.
void EmitGraphic(DrawList& list, Graphic& g, const Mat4& world, const WalkContext& ctx, const ClipState& clip,
                 bool always) {
  const VertexHelper& mesh = g.mesh();
  if (mesh.indexCount() == 0) return;
  if (!always && ctx.scissor) {
    // Cull by the graphic's world bounds before touching the vertices.
    Rect r = g.CullRect();
    // All four corners are needed because rotation can make any of them the extreme.
    Vec3 c[4] = {world.MultiplyPoint({r.xMin(), r.yMin(), 0}), world.MultiplyPoint({r.xMin(), r.yMax(), 0}),
                 world.MultiplyPoint({r.xMax(), r.yMax(), 0}), world.MultiplyPoint({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec3& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    if (x1 < ctx.clip.xMin() || x0 > ctx.clip.xMax() || y1 < ctx.clip.yMin() || y0 > ctx.clip.yMax()) return;
  }
  // Index of this mesh's first vertex in the shared list, added to the mesh's own indices below:
  // index 2 with base 100 becomes 102.
  auto base = static_cast<std::uint32_t>(list.vertices.size());
  const auto& src = mesh.vertices();
  list.vertices.resize(base + src.size());
  Vertex* out = list.vertices.data() + base;
  const auto& m = world.m;
  // UI matrices are affine: skip the projective divide of MultiplyPoint on every vertex.
  const bool affine = m[0][3] == 0 && m[1][3] == 0 && m[2][3] == 0 && m[3][3] == 1;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const Vertex& v = src[i];
    Vertex& w = out[i];
    w = v;
    if (affine) {
      const Vec3 p = v.position;
      w.position = {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                    m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                    m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    } else {
      w.position = world.MultiplyPoint(v.position);
    }
    // Group alpha is baked into the vertex copy, so it does not split draw commands: 255 at 0.5 is
    // 127.5, rounded to 128.
    if (ctx.alpha < 1) w.color.a = static_cast<unsigned char>(std::lround(v.color.a * ctx.alpha));
  }
  auto add = [&](const Texture& tex, std::uint32_t firstIndex, std::uint32_t count) {
    auto first = static_cast<std::uint32_t>(list.indices.size());
    const auto& idx = mesh.indices();
    list.indices.resize(first + count);
    std::uint32_t* dst = list.indices.data() + first;
    for (std::uint32_t i = 0; i < count; ++i) dst[i] = base + idx[firstIndex + i];
    if (!list.commands.empty()) {
      DrawCommand& last = list.commands.back();
      const DrawState& st = last.state;
      // Only the last command is tested, which keeps the painting order: textures A, A, B, A with
      // otherwise equal state give three commands, not two.
      if (st.texture == tex && st.material == g.material() && st.pass == g.materialPass() &&
          st.blend == g.blendMode() && st.clip == clip && last.firstIndex + last.indexCount == first) {
        last.indexCount += count;
        return;
      }
    }
    list.commands.push_back({DrawState{tex, g.material(), g.materialPass(), g.blendMode(), clip}, first, count});
  };
  Texture mainTex = g.mainTexture();
  if (mesh.hasSections()) {
    for (const VertexHelper::Section& s : mesh.Sections())
      add(s.ownTexture ? s.texture : mainTex, s.firstIndex, s.indexCount);
  } else {
    add(mainTex, 0, static_cast<std::uint32_t>(mesh.indexCount()));
  }
}

}  // namespace

// Flattens the active tree depth first, so a parent comes before its children and a subtree is the
// range from its node up to end. A root with child A, A's child A1, then child B gives indices 0,
// 1, 2, 3 with ends 4, 3, 3, 4. It also refills the layout controllers and the graphics' depths.
void Canvas::BuildNodes() {
  nodes_.clear();
  layoutControllers_.clear();
  nodesStamp_ = Detail::HierarchyStamp();
  auto walk = [&](auto& self, Object& o, int parent) -> void {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    Detail::CanvasNode n;
    n.object = &o;
    n.parent = parent;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      Component* comp = c.get();
      if (!n.graphic)
        if (auto* g = dynamic_cast<Graphic*>(comp)) n.graphic = g;
      if (!n.mask)
        if (auto* m = dynamic_cast<Mask*>(comp)) n.mask = m;
      if (!n.rectMask)
        if (auto* r = dynamic_cast<RectMask2D*>(comp)) n.rectMask = r;
      if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) n.groups.push_back(cg);
    }
    if (!n.graphic) n.mask = nullptr;  // an image mask needs its graphic
    Detail::CollectLayoutControllers(o, layoutControllers_);
    int index = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(n));
    for (Object* child : o.children()) self(self, *child, index);
    // Set through the index because pushes made for the children may have moved the array.
    nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(nodes_.size());
  };
  walk(walk, object(), -1);
  // Graphics that left were set to -1 when disabled; the old list may hold destroyed ones.
  graphics_.clear();
  for (const auto& n : nodes_)
    if (n.graphic) {
      Detail::UiAccess::SetDepth(*n.graphic, static_cast<int>(graphics_.size()));
      graphics_.push_back(n.graphic);
    }
}

void Canvas::Rebatch() {
  ++batchBuilds_;
  // Checked again here because size listeners may have changed the hierarchy, and a geometry-only
  // update skips the layout loop.
  if (orderDirty_ || nodesStamp_ != Detail::HierarchyStamp() || nodes_.empty()) BuildNodes();
  drawList_.vertices.clear();
  drawList_.indices.clear();
  drawList_.commands.clear();
  std::size_t count = nodes_.size();
  worlds_.resize(count);
  // Scratch kept between rebuilds so a warm frame allocates nothing (main thread only).
  static std::vector<WalkContext> childCtx;
  static std::vector<int> openMasks;
  childCtx.assign(count, WalkContext{});
  openMasks.clear();
  // Emits the undoing pass for each open mask whose subtree ends at or before node upTo. The stack
  // closes inner masks first: with nested masks at nodes 1 and 2, both ending at 4, reaching node
  // 4 decrements level 2, then level 1.
  auto closeMasks = [&](std::size_t upTo) {
    while (!openMasks.empty() &&
           static_cast<std::size_t>(nodes_[static_cast<std::size_t>(openMasks.back())].end) <= upTo) {
      auto m = static_cast<std::size_t>(openMasks.back());
      openMasks.pop_back();
      const WalkContext& c = childCtx[m];
      ClipState clip{c.scissor, c.clip, c.stencil, StencilOp::Decrement, false};
      EmitGraphic(drawList_, *nodes_[m].graphic, worlds_[m], c, clip, true);
    }
  };
  for (std::size_t i = 0; i < count; ++i) {
    // Must come before this node is drawn, or a graphic after a mask's subtree would meet the
    // raised stencil.
    closeMasks(i);
    const Detail::CanvasNode& n = nodes_[i];
    WalkContext ctx = n.parent < 0 ? WalkContext{} : childCtx[static_cast<std::size_t>(n.parent)];
    Mat4 local = n.object->transform().LocalMatrix();
    worlds_[i] = n.parent < 0 ? local : worlds_[static_cast<std::size_t>(n.parent)] * local;
    // A group that ignores its parents replaces the inherited alpha: under 0.5, a group of 0.4
    // gives 0.2 normally and 0.4 when ignoring.
    for (CanvasGroup* g : n.groups) ctx.alpha = g->ignoreParentGroups() ? g->alpha() : ctx.alpha * g->alpha();
    if (n.rectMask) {
      Rect r = n.rectMask->WorldClipRect();
      // Nested rect masks can only shrink the clip; without overlap it becomes zero-size while
      // scissor stays on.
      if (ctx.scissor)
        Intersect(ctx.clip, r, ctx.clip);
      else
        ctx.clip = r;
      ctx.scissor = true;
    }
    if (n.graphic) {
      Detail::UiAccess::RebuildIfNeeded(*n.graphic);
      ClipState clip{ctx.scissor, ctx.clip, ctx.stencil, StencilOp::Keep, true};
      // A mask is drawn even at alpha 0, because its children depend on the stencil it writes;
      // hiding its graphic only turns colour writes off.
      if (n.mask) {
        clip.stencilOp = StencilOp::Increment;
        clip.colorWrite = n.mask->showMaskGraphic();
        EmitGraphic(drawList_, *n.graphic, worlds_[i], ctx, clip, true);
      } else if (ctx.alpha > 0) {
        EmitGraphic(drawList_, *n.graphic, worlds_[i], ctx, clip, false);
      }
    }
    childCtx[i] = ctx;
    if (n.mask) {
      openMasks.push_back(static_cast<int>(i));
      // The decrement pass runs at the mask's own level + 1 with the mask's clip.
      childCtx[i].stencil = ctx.stencil + 1;
    }
  }
  closeMasks(count);
}

// ---- CanvasGroup ----

void CanvasGroup::SetAlpha(float a) {
  // Alpha is baked into vertices, so a change needs new geometry but no layout.
  if (a == alpha_) return;
  alpha_ = a;
  Detail::MarkCanvas(transform(), Detail::ChangeGeometry);
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (on == ignoreParentGroups_) return;
  ignoreParentGroups_ = on;
  Detail::MarkCanvas(transform(), Detail::ChangeGeometry);
}

// Multiplies the active groups from the object upwards. A group that ignores its parents still
// counts but ends the climb: 0.5 with the flag under 0.2 gives 0.5, without it 0.1.
float CanvasGroup::AlphaOf(const Object& obj) {
  float a = 1;
  for (const Object* o = &obj; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      a *= g->alpha_;
      stop = stop || g->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return a;
}

// One non-interactable group forbids it, unless a nearer group that ignores its parents ended the
// climb first.
bool CanvasGroup::InteractableOf(const Object& obj) {
  for (const Object* o = &obj; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!g->interactable_) return false;
      stop = stop || g->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return true;
}

// Groups are listed in the canvas's cached nodes: coming and going changes the order.
void CanvasGroup::OnEnable() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(transform(), Detail::ChangeOrder);
}
void CanvasGroup::OnDisable() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(transform(), Detail::ChangeOrder);
}

// ---- internals ----

namespace Detail {

// Changes cascade: order implies layout, and each mark implies geometry. The count rises even when
// the flags were already set.
void UiAccess::Mark(Canvas& c, int changes) {
  ++c.changeCount_;
  if (changes & ChangeOrder) c.orderDirty_ = true;
  if (changes & (ChangeOrder | ChangeLayout)) c.layoutDirty_ = true;
  c.geometryDirty_ = true;
}

namespace {
Canvas* DrivingCanvasAbove(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    if (auto* rt = dynamic_cast<const RectTransform*>(p))
      if (Canvas* c = UiAccess::DrivingCanvas(*rt)) return c;
  return nullptr;
}
}  // namespace

bool UiAccess::LayoutPending(const Transform& t) {
  Canvas* c = DrivingCanvasAbove(t);
  // Applied first, so a surface resize counts as pending before the next update. Without a driving
  // canvas the answer is true.
  if (c) ApplyScreen(*c);
  return !c || c->layoutDirty_;
}

bool UiAccess::GeometryPending(const Transform& t) {
  Canvas* c = DrivingCanvasAbove(t);
  if (c) ApplyScreen(*c);
  return !c || c->layoutDirty_ || c->geometryDirty_;
}

std::uint64_t UiAccess::ChangeCount(const Transform& t) {
  Canvas* c = DrivingCanvasAbove(t);
  return c ? c->changeCount_ : 0;
}

// Makes the root rectangle cover the surface in canvas units: 1920x1080 at scale 2 gives size
// 960x540, position (960, 540) and local scale 2. Unchanged values return early, so frequent calls
// do not mark the canvas dirty.
void UiAccess::ApplyScreen(Canvas& c) {
  if (!c.enabled()) return;
  RectTransform& rt = static_cast<RectTransform&>(c.object().transform());
  if (rt.rootCanvas_ != &c) return;
  Vec2 screen = c.surfaceSize();
  screen = {std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
  CanvasScaler* scaler = c.scaler_;
  float scale = scaler ? scaler->ComputeScale(screen) : 1.0f;
  // Written this way round so that NaN, which fails the comparison, also becomes 1.
  if (!(scale > 0)) scale = 1;
  if (screen == c.appliedScreen_ && scale == c.appliedScale_) return;
  c.appliedScreen_ = screen;
  c.appliedScale_ = scale;
  rt.anchorMin_ = rt.anchorMax_ = {0, 0};
  rt.pivot_ = {0.5f, 0.5f};
  rt.sizeDelta_ = screen / scale;
  rt.anchoredPosition_ = screen * 0.5f;
  rt.localScale_ = {scale, scale, 1};
  rt.localEuler_ = {};
  rt.dirty_ = true;
  Mark(c, ChangeLayout);
}

void UiAccess::AnnounceSizes(RectTransform& root) {
  auto walk = [](auto& self, Object& o) -> void {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (RectTransform* rt = RectOf(&o)) {
      Vec2 s = rt->rect().size();
      if (!(s == rt->announcedSize_)) {
        // Stored before raising, so a listener that causes another walk does not get the same size
        // announced again.
        rt->announcedSize_ = s;
        rt->onSizeChanged_.Raise();
      }
    }
    // Listeners may add children: index, do not iterate.
    for (std::size_t i = 0; i < o.children().size(); ++i) self(self, *o.children()[i]);
  };
  walk(walk, root.object());
}

}  // namespace Detail

}  // namespace platform
