// Images: a sprite drawn simple, sliced (9-slice), tiled or filled in the rect; raw images: a
// texture with a UV rectangle. An image without a sprite draws a plain white rectangle in its colour.
//
// Units: a sprite of p pixels per unit covers (pixels / (p / 100 x pixelsPerUnitMultiplier)) canvas
// units; borders of sliced and tiled images use the same ratio and shrink in proportion when the
// rect is smaller than the two borders together.
#pragma once
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
  // Radial180 0 bottom, 1 left, 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.
  [[nodiscard]] const Sprite& sprite() const { return sprite_; }
  void SetSprite(Sprite s);
  [[nodiscard]] Type type() const { return type_; }
  void SetType(Type t);
  [[nodiscard]] bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  [[nodiscard]] bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on);
  [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  [[nodiscard]] int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  [[nodiscard]] bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on);
  // 0..1 (clamped).
  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  [[nodiscard]] float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m);
  // Accepted for the sprite's tight outline mesh; drawn as a quad (sprites carry no outline mesh).
  [[nodiscard]] bool useSpriteMesh() const { return useSpriteMesh_; }
  void SetUseSpriteMesh(bool on) { useSpriteMesh_ = on; }

  // Sprite pixels per canvas unit: sprite ppu / the canvas's reference ppu (100).
  [[nodiscard]] float pixelsPerUnit() const;
  [[nodiscard]] float multipliedPixelsPerUnit() const { return pixelsPerUnit() * ppuMultiplier_; }
  // The sprite's size in canvas units (its pixel size for a sliced or tiled image's borders).
  void SetNativeSize();

  [[nodiscard]] Texture mainTexture() const override;
  [[nodiscard]] float minWidth() const override { return 0; }
  [[nodiscard]] float minHeight() const override { return 0; }
  [[nodiscard]] float preferredWidth() const override;
  [[nodiscard]] float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Simple(VertexHelper& vh, bool keepAspect) const;
  void Sliced(VertexHelper& vh) const;
  void Tiled(VertexHelper& vh) const;
  void Filled(VertexHelper& vh) const;
  [[nodiscard]] Vec4 DrawingDimensions(bool keepAspect) const;
  [[nodiscard]] Vec4 AdjustedBorders(Vec4 border, const Rect& rect) const;

  Sprite sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  float ppuMultiplier_ = 1;
  bool useSpriteMesh_ = false;
};

class RawImage : public Graphic {
 public:
  [[nodiscard]] const Texture& texture() const { return texture_; }
  void SetTexture(Texture t);
  // Normalised texture rectangle shown over the rect; beyond 0..1 a repeat texture tiles.
  [[nodiscard]] Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);
  // The texture's pixel size in canvas units.
  void SetNativeSize();

  [[nodiscard]] Texture mainTexture() const override { return texture_; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Texture texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace platform
