// Graphic: the base of everything a canvas draws (images, raw images, texts, skeletons, meshes made
// in code). A graphic fills a mesh in its rect transform's local space (canvas units, pivot at the
// origin) when marked dirty; the canvas keeps that mesh and only rebuilds it when the graphic is
// marked dirty or its rectangle changed. Colours are baked into the vertices by the graphic;
// canvas groups multiply alpha at draw time.
//
// Subclasses override OnPopulateMesh (and mainTexture / material when they have their own), call
// SetVerticesDirty when what they draw changes and SetLayoutDirty when their preferred size changes.
// A subclass that overrides OnEnable, OnDisable or OnDestroy must call the Graphic version.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/layout_input.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;

// Vertex and index lists of one graphic. Indices count from the graphic's first vertex.
// Triangles may be split into sections drawn with different textures (a text's atlas pages).
class VertexHelper {
 public:
  struct Section {
    Texture texture;               // empty: the graphic's mainTexture()
    std::uint32_t firstIndex = 0;  // into indices()
    std::uint32_t indexCount = 0;
    bool ownTexture = false;  // true when set by BeginSection
  };

  void Clear();
  [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices_.size()); }
  [[nodiscard]] int indexCount() const { return static_cast<int>(indices_.size()); }
  // position in local canvas units, uv in texture coordinates (0, 0 bottom left).
  void AddVertex(Vec3 position, Color32 color, Vec2 uv);
  void AddVertex(const Vertex& v) { vertices_.push_back(v); }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Four vertices (bottom-left, top-left, top-right, bottom-right) and two triangles.
  void AddQuad(Rect position, Rect uv, Color32 color);
  // Triangles added from now on use this texture (until the next BeginSection).
  void BeginSection(Texture texture);

  [[nodiscard]] std::vector<Vertex>& vertices() { return vertices_; }
  [[nodiscard]] const std::vector<Vertex>& vertices() const { return vertices_; }
  [[nodiscard]] std::vector<std::uint32_t>& indices() { return indices_; }
  [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Sections covering every index (one implicit section when BeginSection was never called).
  [[nodiscard]] std::vector<Section> Sections() const;
  [[nodiscard]] bool hasSections() const { return !sections_.empty(); }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Section> sections_;
};

// A component that changes the mesh of the graphic on its object after the graphic built it
// (vertex colours, offsets). Effects run in component order.
class MeshEffect : public Component {
 public:
  virtual void ModifyMesh(VertexHelper& mesh) = 0;
  // Marks the graphic on this object for a mesh rebuild (call when the effect's settings change).
  void SetGraphicDirty();

 protected:
  void OnEnable() override { SetGraphicDirty(); }
  void OnDisable() override { SetGraphicDirty(); }
};

class Graphic : public Component, public LayoutInput {
 public:
  ~Graphic() override;

  [[nodiscard]] RectTransform& rectTransform() const;
  // The root canvas this graphic draws in (null outside a canvas). Cached; refreshed on reparenting.
  [[nodiscard]] Canvas* canvas() const;

  [[nodiscard]] Color color() const { return color_; }
  void SetColor(Color c);
  // Alpha of the colour only (a fade).
  void SetAlpha(float a);
  // Touch-catching: only graphics with this flag are hit by pointer raycasts.
  [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);

  // Empty material: the default sprite material.
  [[nodiscard]] const Material& material() const { return material_; }
  void SetMaterial(Material m);
  [[nodiscard]] int materialPass() const { return pass_; }
  void SetMaterialPass(int pass);
  [[nodiscard]] BlendMode blendMode() const { return blend_; }
  void SetBlendMode(BlendMode b);
  // The texture drawn (empty: white). Subclasses return theirs.
  [[nodiscard]] virtual Texture mainTexture() const { return {}; }

  // Rebuild requests; cheap, take effect at the next layout step.
  void SetVerticesDirty();
  void SetMaterialDirty();
  void SetLayoutDirty();
  void SetAllDirty();
  [[nodiscard]] bool verticesDirty() const { return verticesDirty_; }

  // Builds the mesh now (populate, then the mesh effects). The layout step calls it when dirty.
  void RebuildMesh();
  // The mesh as last built, local canvas units.
  [[nodiscard]] const VertexHelper& mesh() const { return mesh_; }
  // Number of mesh builds so far (tests and benchmarks check that an unchanged screen builds nothing).
  [[nodiscard]] std::uint64_t meshBuildCount() const { return buildCount_; }
  // Position in its canvas's draw order (0 is drawn first); -1 when not drawn.
  [[nodiscard]] int depth() const { return depth_; }

  // The local area the mesh lies in, for culling against clip rectangles. The rect by default;
  // graphics that draw outside their rect (skeletons) give their mesh's box.
  [[nodiscard]] virtual Rect CullRect() const { return rectTransform().rect(); }
  // Extra hit test after the rectangle test (screen pixels); images use it for alpha thresholds.
  [[nodiscard]] virtual bool IsRaycastLocationValid(Vec2 screenPoint) const;

 protected:
  Graphic() = default;
  // Fills vh in local space. The default is the rect in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // The colour baked into the vertices.
  [[nodiscard]] Color32 VertexColor() const { return ToColor32(color_); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct Detail::UiAccess;
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  Material material_;
  int pass_ = 0;
  BlendMode blend_ = BlendMode::Alpha;
  bool verticesDirty_ = true;
  VertexHelper mesh_;
  Rect builtRect_{0, 0, -1, -1};
  std::uint64_t buildCount_ = 0;
  int depth_ = -1;
  mutable Canvas* canvas_ = nullptr;
  mutable std::uint32_t canvasStamp_ = 0;
  mutable RectTransform* rect_ = nullptr;
  mutable std::uint32_t rectStamp_ = 0;
};

}  // namespace platform
