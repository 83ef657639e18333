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
      float w = LerpUnclamped(std::log2(rx), std::log2(ry), matchWidthOrHeight);
      return std::pow(2.0f, w);
    }
    case ScreenMatchMode::Expand: return std::min(rx, ry);
    case ScreenMatchMode::Shrink: return std::max(rx, ry);
  }
  return 1;
}

void CanvasScaler::OnEnable() { detail::MarkCanvas(transform(), detail::ChangeLayout); }
void CanvasScaler::OnDisable() { detail::MarkCanvas(transform(), detail::ChangeLayout); }

// ---- Canvas ----

Canvas::~Canvas() { std::erase(Registry().enabled, this); }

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
  if (options.raycaster) o->AddComponent<GraphicRaycaster>();
  return canvas;
}

void Canvas::SetSortOrder(int order) { sortOrder_ = order; }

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
  detail::UiAccess::ApplyScreen(*root);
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
  auto& list = Registry().enabled;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  RectTransform& rt = rectTransform();
  if (isRootCanvas()) {
    detail::UiAccess::Mark(*this, detail::ChangeOrder);
    rt.rootCanvas_ = this;
    appliedScreen_ = {-1, -1};
    appliedScale_ = -1;
    rt.dirty_ = true;
  }
  ++detail::HierarchyStamp();
}

void Canvas::OnDisable() {
  std::erase(Registry().enabled, this);
  RectTransform& rt = rectTransform();
  if (rt.rootCanvas_ == this) rt.rootCanvas_ = nullptr;
  for (Graphic* g : graphics_) detail::UiAccess::SetDepth(*g, -1);
  graphics_.clear();
  drawList_.Clear();
  ++detail::HierarchyStamp();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry().enabled)
    if (c->isActiveAndEnabled() && c->rectTransform().rootCanvas_ == c) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder_ != b->sortOrder_ ? a->sortOrder_ < b->sortOrder_ : a->serial_ < b->serial_;
  });
  return out;
}

const std::vector<Graphic*>& Canvas::graphicsInOrder() const {
  if (orderDirty_) const_cast<Canvas*>(this)->UpdateNow();
  return graphics_;
}

void Canvas::UpdateNow() {
  Canvas* root = rootCanvas();
  if (root != this) {
    root->UpdateNow();
    return;
  }
  if (!isActiveAndEnabled()) return;
  RectTransform& rt = rectTransform();
  detail::UiAccess::ApplyScreen(*this);
  for (int pass = 0; pass < 3 && layoutDirty_; ++pass) {
    detail::RunLayout(rt);
    ++layoutRuns_;
    // Changes made by the layout itself are its results; only size listeners can ask for another pass.
    layoutDirty_ = false;
    geometryDirty_ = true;
    detail::UiAccess::AnnounceSizes(rt);
  }
  if (geometryDirty_ || orderDirty_) {
    geometryDirty_ = false;
    orderDirty_ = false;
    Rebatch();
  }
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) c->UpdateNow();
}

void Canvas::RenderAll() {
  if (!Renderer::InFrame()) return;
  for (Canvas* c : RootCanvases())
    if (!c->drawList_.commands.empty()) Renderer::Submit(c->drawList_);
}

namespace {

struct WalkContext {
  float alpha = 1;
  bool scissor = false;
  Rect clip;
  int stencil = 0;
};

class Batcher {
 public:
  Batcher(DrawList& list, std::vector<Graphic*>& graphics) : list_(list), graphics_(graphics) {}

  void Walk(Object& o, const Mat4& parentWorld, WalkContext ctx) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    Mat4 world = parentWorld * o.transform().LocalMatrix();
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
        ctx.alpha = g->ignoreParentGroups() ? g->alpha() : ctx.alpha * g->alpha();
    }
    if (auto* rm = EnabledComponent<RectMask2D>(o)) {
      Rect r = rm->WorldClipRect();
      if (ctx.scissor)
        Intersect(ctx.clip, r, ctx.clip);
      else
        ctx.clip = r;
      ctx.scissor = true;
    }
    Graphic* graphic = EnabledComponent<Graphic>(o);
    Mask* mask = graphic ? EnabledComponent<Mask>(o) : nullptr;
    if (graphic) {
      detail::UiAccess::SetDepth(*graphic, static_cast<int>(graphics_.size()));
      graphics_.push_back(graphic);
      detail::UiAccess::RebuildIfNeeded(*graphic);
      ClipState clip{ctx.scissor, ctx.clip, ctx.stencil, StencilOp::Keep, true};
      if (mask) {
        clip.stencilOp = StencilOp::Increment;
        clip.colorWrite = mask->showMaskGraphic();
        Emit(*graphic, world, ctx, clip, true);
      } else if (ctx.alpha > 0) {
        Emit(*graphic, world, ctx, clip, false);
      }
    }
    WalkContext inner = ctx;
    if (mask) ++inner.stencil;
    for (Object* child : o.children()) Walk(*child, world, inner);
    if (mask) {
      ClipState clip{ctx.scissor, ctx.clip, ctx.stencil + 1, StencilOp::Decrement, false};
      Emit(*graphic, world, ctx, clip, true);
    }
  }

 private:
  void Emit(Graphic& g, const Mat4& world, const WalkContext& ctx, const ClipState& clip, bool always) {
    const VertexHelper& mesh = g.mesh();
    if (mesh.indexCount() == 0) return;
    auto base = static_cast<std::uint32_t>(list_.vertices.size());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex& v : mesh.vertices()) {
      Vertex w = v;
      w.position = world.MultiplyPoint(v.position);
      if (ctx.alpha < 1) w.color.a = static_cast<unsigned char>(std::lround(v.color.a * ctx.alpha));
      x0 = std::min(x0, w.position.x);
      y0 = std::min(y0, w.position.y);
      x1 = std::max(x1, w.position.x);
      y1 = std::max(y1, w.position.y);
      list_.vertices.push_back(w);
    }
    if (!always && ctx.scissor) {
      Rect bounds = Rect::MinMax(x0, y0, x1, y1);
      Rect unused;
      if (!Intersect(bounds, ctx.clip, unused) && !(bounds.width == 0 || bounds.height == 0)) {
        list_.vertices.resize(base);  // wholly clipped: culled
        return;
      }
    }
    Texture mainTex = g.mainTexture();
    for (const VertexHelper::Section& s : mesh.Sections()) {
      DrawState state{s.ownTexture ? s.texture : mainTex, g.material(), g.materialPass(), g.blendMode(), clip};
      auto first = static_cast<std::uint32_t>(list_.indices.size());
      for (std::uint32_t i = 0; i < s.indexCount; ++i) list_.indices.push_back(base + mesh.indices()[s.firstIndex + i]);
      if (!list_.commands.empty() && list_.commands.back().state == state &&
          list_.commands.back().firstIndex + list_.commands.back().indexCount == first) {
        list_.commands.back().indexCount += s.indexCount;
      } else {
        list_.commands.push_back({state, first, s.indexCount});
      }
    }
  }

  DrawList& list_;
  std::vector<Graphic*>& graphics_;
};

}  // namespace

void Canvas::Rebatch() {
  ++batchBuilds_;
  for (Graphic* g : graphics_) detail::UiAccess::SetDepth(*g, -1);
  graphics_.clear();
  drawList_.vertices.clear();
  drawList_.indices.clear();
  drawList_.commands.clear();
  Batcher batcher(drawList_, graphics_);
  batcher.Walk(object(), Mat4::Identity(), {});
}

// ---- CanvasGroup ----

void CanvasGroup::SetAlpha(float a) {
  if (a == alpha_) return;
  alpha_ = a;
  detail::MarkCanvas(transform(), detail::ChangeGeometry);
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  if (on == ignoreParentGroups_) return;
  ignoreParentGroups_ = on;
  detail::MarkCanvas(transform(), detail::ChangeGeometry);
}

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

void CanvasGroup::OnEnable() { detail::MarkCanvas(transform(), detail::ChangeGeometry); }
void CanvasGroup::OnDisable() { detail::MarkCanvas(transform(), detail::ChangeGeometry); }

// ---- internals ----

namespace detail {

void UiAccess::Mark(Canvas& c, int changes) {
  if (changes & ChangeOrder) c.orderDirty_ = true;
  if (changes & (ChangeOrder | ChangeLayout)) c.layoutDirty_ = true;
  c.geometryDirty_ = true;
}

void UiAccess::ApplyScreen(Canvas& c) {
  if (!c.enabled()) return;
  RectTransform& rt = static_cast<RectTransform&>(c.object().transform());
  if (rt.rootCanvas_ != &c) return;
  Vec2 screen = Device::ScreenSize();
  screen = {std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
  auto* scaler = EnabledComponent<CanvasScaler>(c.object());
  float scale = scaler ? scaler->ComputeScale(screen) : 1.0f;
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
        rt->announcedSize_ = s;
        rt->onSizeChanged_.Raise();
      }
    }
    // Listeners may add children: index, do not iterate.
    for (std::size_t i = 0; i < o.children().size(); ++i) self(self, *o.children()[i]);
  };
  walk(walk, root.object());
}

}  // namespace detail

}  // namespace platform
