/*
 * Builds and caches the mesh of a canvas element and tells its canvas which kind of change to
 * handle. Setters of drawn properties ignore an equal value and otherwise mark the element; the
 * later rebuild clears the mesh, lets the subclass fill it, runs the mesh effects over the result
 * and records the rectangle it was built for. The rect transform and canvas lookups are cached
 * against one shared hierarchy stamp, which enabling, disabling and destroying an element advance
 * to force a fresh search.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas.h"
#include "platform/ui/detail/ui_internal.h"

namespace platform {

// ---- VertexHelper ----

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
  sections_.clear();
}

void VertexHelper::AddVertex(Vec3 position, Color32 color, Vec2 uv) { vertices_.push_back({position, uv, color}); }

void VertexHelper::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void VertexHelper::AddQuad(Rect p, Rect uv, Color32 color) {
  auto start = static_cast<std::uint32_t>(vertices_.size());
  AddVertex({p.xMin(), p.yMin(), 0}, color, {uv.xMin(), uv.yMin()});
  AddVertex({p.xMin(), p.yMax(), 0}, color, {uv.xMin(), uv.yMax()});
  AddVertex({p.xMax(), p.yMax(), 0}, color, {uv.xMax(), uv.yMax()});
  AddVertex({p.xMax(), p.yMin(), 0}, color, {uv.xMax(), uv.yMin()});
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::BeginSection(Texture texture) {
  sections_.push_back({std::move(texture), static_cast<std::uint32_t>(indices_.size()), 0, true});
}

std::vector<VertexHelper::Section> VertexHelper::Sections() const {
  std::vector<Section> out;
  auto total = static_cast<std::uint32_t>(indices_.size());
  // Indices added before the first BeginSection, or without one, get a leading section that has no
  // texture of its own. With 6 indices before the first BeginSection and 12 after it, the result
  // covers indices 0 to 5 and 6 to 17.
  if (sections_.empty() || sections_.front().firstIndex > 0) out.push_back({{}, 0, 0, false});
  for (const Section& s : sections_) out.push_back(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint32_t end = i + 1 < out.size() ? out[i + 1].firstIndex : total;
    out[i].indexCount = end - out[i].firstIndex;
  }
  // A section is known to be empty only once its successor's first index has given its count, so
  // the removal comes last.
  std::erase_if(out, [](const Section& s) { return s.indexCount == 0; });
  return out;
}

// ---- MeshEffect ----

void MeshEffect::SetGraphicDirty() {
  if (Graphic* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

// ---- Graphic ----

Graphic::~Graphic() { ++Detail::HierarchyStamp(); }

RectTransform& Graphic::rectTransform() const {
  if (!rect_ || rectStamp_ != Detail::HierarchyStamp()) {
    rect_ = &EnsureRectTransform(object());
    rectStamp_ = Detail::HierarchyStamp();
  }
  return *rect_;
}

Canvas* Graphic::canvas() const {
  if (canvasStamp_ != Detail::HierarchyStamp()) {
    canvasStamp_ = Detail::HierarchyStamp();
    canvas_ = nullptr;
    // The walk continues to the root and keeps overwriting the result, so with nested canvases the
    // outermost active one wins.
    for (const Object* o = &object(); o; o = o->parent())
      for (Canvas* c : o->GetComponents<Canvas>())
        if (c->isActiveAndEnabled()) canvas_ = c;
  }
  return canvas_;
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }

void Graphic::SetRaycastTarget(bool on) { raycastTarget_ = on; }

void Graphic::SetMaterial(Material m) {
  if (m == material_) return;
  material_ = std::move(m);
  SetMaterialDirty();
}

void Graphic::SetMaterialPass(int pass) {
  if (pass == pass_) return;
  pass_ = pass;
  SetMaterialDirty();
}

void Graphic::SetBlendMode(BlendMode b) {
  if (b == blend_) return;
  blend_ = b;
  SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
  verticesDirty_ = true;
  Detail::MarkCanvas(object().transform(), Detail::ChangeGeometry);
}

// Marks the canvas but leaves verticesDirty_ alone, so a new material or blend mode does not by
// itself refill the mesh.
void Graphic::SetMaterialDirty() { Detail::MarkCanvas(object().transform(), Detail::ChangeGeometry); }

void Graphic::SetLayoutDirty() { Detail::MarkCanvas(object().transform(), Detail::ChangeLayout); }

void Graphic::SetAllDirty() {
  verticesDirty_ = true;
  Detail::MarkCanvas(object().transform(), Detail::ChangeLayout);
}

void Graphic::RebuildMesh() {
  mesh_.Clear();
  OnPopulateMesh(mesh_);
  for (const auto& c : object().components())
    if (auto* e = dynamic_cast<MeshEffect*>(c.get()); e && e->isActiveAndEnabled()) e->ModifyMesh(mesh_);
  // RebuildIfNeeded compares against this rectangle, so a resize causes a rebuild even when
  // nothing marked the vertices dirty.
  builtRect_ = rectTransform().rect();
  verticesDirty_ = false;
  ++buildCount_;
}

bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

void Graphic::OnPopulateMesh(VertexHelper& vh) { vh.AddQuad(rectTransform().rect(), {0, 0, 1, 1}, VertexColor()); }

void Graphic::OnEnable() {
  EnsureRectTransform(object());
  ++Detail::HierarchyStamp();
  verticesDirty_ = true;
  Detail::MarkCanvas(object().transform(), Detail::ChangeOrder);
}

void Graphic::OnDisable() {
  ++Detail::HierarchyStamp();
  depth_ = -1;
  Detail::MarkCanvas(object().transform(), Detail::ChangeOrder);
}

void Graphic::OnDestroy() { ++Detail::HierarchyStamp(); }

namespace Detail {
void UiAccess::RebuildIfNeeded(Graphic& g) {
  if (g.verticesDirty_ || !(g.rectTransform().rect() == g.builtRect_)) g.RebuildMesh();
}
void UiAccess::SetDepth(Graphic& g, int depth) { g.depth_ = depth; }
}  // namespace Detail

}  // namespace platform
