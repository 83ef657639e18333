/*
 * Turns a sprite or a plain texture into quads inside the element's rectangle. Setters store a
 * changed value and mark the element dirty; the next mesh build calls OnPopulateMesh, which picks
 * one of four layouts by type, or a plain rectangle when there is no sprite. The simple and filled
 * layouts share DrawingDimensions, which places the trimmed sprite and can keep its aspect; the
 * sliced and tiled ones share AdjustedBorders, which shrinks borders that do not fit. Positions
 * and UVs are cut by the same fractions throughout, so a partial image is cropped rather than
 * squeezed.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/ui/canvas.h"

namespace platform {

namespace {

// Lets AdjustedBorders treat both axes alike: for a border, index 0 is left, 1 bottom, 2 right and
// 3 top, so an axis and axis + 2 are opposite sides.
float& At(Vec4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }

void AddQuad(VertexHelper& vh, Vec2 posMin, Vec2 posMax, Color32 color, Vec2 uvMin, Vec2 uvMax) {
  // Indices count from the vertices already in the mesh, so quads can be appended one after
  // another.
  auto s = static_cast<std::uint32_t>(vh.vertexCount());
  vh.AddVertex({posMin.x, posMin.y, 0}, color, {uvMin.x, uvMin.y});
  vh.AddVertex({posMin.x, posMax.y, 0}, color, {uvMin.x, uvMax.y});
  vh.AddVertex({posMax.x, posMax.y, 0}, color, {uvMax.x, uvMax.y});
  vh.AddVertex({posMax.x, posMin.y, 0}, color, {uvMax.x, uvMin.y});
  vh.AddTriangle(s, s + 1, s + 2);
  vh.AddTriangle(s + 2, s + 3, s);
}

void AddQuad(VertexHelper& vh, const Vec2 (&xy)[4], Color32 color, const Vec2 (&uv)[4]) {
  auto s = static_cast<std::uint32_t>(vh.vertexCount());
  for (int i = 0; i < 4; ++i) vh.AddVertex({xy[i].x, xy[i].y, 0}, color, uv[i]);
  vh.AddTriangle(s, s + 1, s + 2);
  vh.AddTriangle(s + 2, s + 3, s);
}

// Cuts one corner quad along the fill angle (cos, sin of the angle from the corner's first edge).
void RadialCut(Vec2 (&xy)[4], float cos, float sin, bool invert, int corner) {
  // i0 is the corner the cut turns around, and the others follow in the quad's order of
  // bottom-left, top-left, top-right, bottom-right. A cut can put two corners on the same point,
  // which leaves a triangle.
  int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
  // From an odd corner i1 lies along x and i3 along y; from an even corner it is the other way
  // round. The two branches therefore do the same work with those two points swapped.
  if ((corner & 1) == 1) {
    if (sin > cos) {
      cos /= sin;
      sin = 1;
      if (invert) {
        xy[i1].x = Lerp(xy[i0].x, xy[i2].x, cos);
        xy[i2].x = xy[i1].x;
      }
    } else if (cos > sin) {
      sin /= cos;
      cos = 1;
      if (!invert) {
        xy[i2].y = Lerp(xy[i0].y, xy[i2].y, sin);
        xy[i3].y = xy[i2].y;
      }
    } else {
      cos = 1;
      sin = 1;
    }
    if (!invert)
      xy[i3].x = Lerp(xy[i0].x, xy[i2].x, cos);
    else
      xy[i1].y = Lerp(xy[i0].y, xy[i2].y, sin);
  } else {
    // Dividing by the larger of the two pushes the ray's end out to the side of the quad. At 67.5
    // degrees (0.38, 0.92) becomes (0.41, 1), so the ray leaves through the far horizontal side,
    // 41% of the way along.
    if (cos > sin) {
      sin /= cos;
      cos = 1;
      if (!invert) {
        xy[i1].y = Lerp(xy[i0].y, xy[i2].y, sin);
        xy[i2].y = xy[i1].y;
      }
    } else if (sin > cos) {
      cos /= sin;
      sin = 1;
      if (invert) {
        xy[i2].x = Lerp(xy[i0].x, xy[i2].x, cos);
        xy[i3].x = xy[i2].x;
      }
    } else {
      cos = 1;
      sin = 1;
    }
    if (invert)
      xy[i3].y = Lerp(xy[i0].y, xy[i2].y, sin);
    else
      xy[i1].x = Lerp(xy[i0].x, xy[i2].x, cos);
  }
}

bool RadialCut(Vec2 (&xy)[4], Vec2 (&uv)[4], float fill, bool invert, int corner) {
  // False means there is nothing to draw, and the callers then skip the quad.
  if (fill < 0.001f) return false;
  // Neighbouring corners are mirror images, so the flip keeps the same turning direction on screen
  // for all four corners.
  if ((corner & 1) == 1) invert = !invert;
  if (!invert && fill > 0.999f) return true;
  float angle = Clamp01(fill);
  // The angle is measured from the horizontal side, so an inverted fill, which grows from the
  // vertical side, uses the remainder: a fill of 0.25 gives 0.75 of 90 degrees, or 67.5.
  if (invert) angle = 1 - angle;
  angle *= 90.0f * Deg2Rad;
  float c = std::cos(angle), s = std::sin(angle);
  RadialCut(xy, c, s, invert, corner);
  // The UVs get the identical cut, which keeps each texture point at its place on the quad.
  RadialCut(uv, c, s, invert, corner);
  return true;
}

}  // namespace

// ---- Image ----

void Image::SetSprite(Sprite s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  // A sprite also decides the preferred size, so the layout is marked along with the mesh.
  SetAllDirty();
}
void Image::SetType(Type t) {
  if (t != type_) {
    type_ = t;
    SetAllDirty();
  }
}
void Image::SetPreserveAspect(bool on) {
  if (on != preserveAspect_) {
    preserveAspect_ = on;
    SetVerticesDirty();
  }
}
void Image::SetFillCenter(bool on) {
  if (on != fillCenter_) {
    fillCenter_ = on;
    SetVerticesDirty();
  }
}
void Image::SetFillMethod(FillMethod m) {
  if (m != fillMethod_) {
    fillMethod_ = m;
    // The origin's meaning depends on the method (a side for one, a corner for another), so a
    // change of method resets it. Set the method first and the origin afterwards.
    fillOrigin_ = 0;
    SetVerticesDirty();
  }
}
void Image::SetFillOrigin(int o) {
  if (o != fillOrigin_) {
    fillOrigin_ = o;
    SetVerticesDirty();
  }
}
void Image::SetFillClockwise(bool on) {
  if (on != fillClockwise_) {
    fillClockwise_ = on;
    SetVerticesDirty();
  }
}
void Image::SetFillAmount(float a) {
  // Clamping before the comparison means that a value of 1.5 on an already full image marks
  // nothing dirty.
  a = Clamp01(a);
  if (a != fillAmount_) {
    fillAmount_ = a;
    SetVerticesDirty();
  }
}
void Image::SetPixelsPerUnitMultiplier(float m) {
  m = std::max(0.01f, m);
  if (m != ppuMultiplier_) {
    ppuMultiplier_ = m;
    SetAllDirty();
  }
}

float Image::pixelsPerUnit() const {
  // Gives sprite pixels per canvas unit: a sprite at 200 on a canvas with a reference of 100 gives
  // 2. Without a sprite or a canvas, 100 stands in for the absent value.
  float spritePpu = sprite_ ? sprite_.pixelsPerUnit() : 100.0f;
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  return spritePpu / reference;
}

Texture Image::mainTexture() const { return sprite_ ? sprite_.texture() : Texture{}; }

float Image::preferredWidth() const {
  if (!sprite_) return 0;
  // Sliced and tiled images can shrink until only their borders are left, so they ask for no more
  // than that: borders of 12 and 12 at 2 pixels per unit give 12.
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (sprite_.border().left + sprite_.border().right) / multipliedPixelsPerUnit();
  return sprite_.originalSize().x / multipliedPixelsPerUnit();
}

float Image::preferredHeight() const {
  if (!sprite_) return 0;
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (sprite_.border().bottom + sprite_.border().top) / multipliedPixelsPerUnit();
  return sprite_.originalSize().y / multipliedPixelsPerUnit();
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform& rt = rectTransform();
  Vec2 size = sprite_.originalSize() / multipliedPixelsPerUnit();
  // The anchors are brought together first so that the size delta alone gives the size, with no
  // share of the parent's size added.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(size);
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  // The layouts below read the sprite without testing it, so an image without one must leave here.
  if (!sprite_) {
    Graphic::OnPopulateMesh(vh);
    return;
  }
  switch (type_) {
    case Type::Simple: Simple(vh, preserveAspect_); break;
    case Type::Sliced: Sliced(vh); break;
    case Type::Tiled: Tiled(vh); break;
    case Type::Filled: Filled(vh); break;
  }
}

Vec4 Image::DrawingDimensions(bool keepAspect) const {
  const Edges& pad = sprite_.trim();
  Vec2 size = sprite_.originalSize();
  Rect r = rectTransform().rect();
  float w = std::round(size.x), h = std::round(size.y);
  // Fractions of the untrimmed size at which the visible part starts and ends. With 10 pixels
  // trimmed from the left of a 100-pixel sprite, drawing starts at 0.1 of the width, or 20 units
  // into a rectangle 200 wide.
  Vec4 v{pad.left / w, pad.bottom / h, (w - pad.right) / w, (h - pad.top) / h};
  if (keepAspect && size.SqrLength() > 0) {
    float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
    Vec2 pivot = rectTransform().pivot();
    // The sprite is relatively wider than the rectangle, so the width stays and the height
    // shrinks, with the spare space split by the pivot. A 2:1 sprite in a 100 by 100 rectangle
    // becomes 50 high and, with a pivot of 0.5, moves up by 25.
    if (spriteRatio > rectRatio) {
      float oldHeight = r.height;
      r.height = r.width * (1.0f / spriteRatio);
      r.y += (oldHeight - r.height) * pivot.y;
    } else {
      float oldWidth = r.width;
      r.width = r.height * spriteRatio;
      r.x += (oldWidth - r.width) * pivot.x;
    }
  }
  // x and y hold the lower-left corner, z and w the upper-right one.
  return {r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w};
}

Vec4 Image::AdjustedBorders(Vec4 border, const Rect& rect) const {
  for (int axis = 0; axis <= 1; ++axis) {
    float size = axis == 0 ? rect.width : rect.height;
    float combined = At(border, axis) + At(border, axis + 2);
    // Opposite borders that overlap are scaled together and keep their proportion: 30 and 30 in a
    // width of 40 become 20 and 20. The zero test protects the division.
    if (size < combined && combined != 0) {
      float ratio = size / combined;
      At(border, axis) *= ratio;
      At(border, axis + 2) *= ratio;
    }
  }
  return border;
}

void Image::Simple(VertexHelper& vh, bool keepAspect) const {
  Vec4 v = DrawingDimensions(keepAspect);
  Rect uv = sprite_.outerUV();
  Color32 c = VertexColor();
  vh.AddVertex({v.x, v.y, 0}, c, {uv.xMin(), uv.yMin()});
  vh.AddVertex({v.x, v.w, 0}, c, {uv.xMin(), uv.yMax()});
  vh.AddVertex({v.z, v.w, 0}, c, {uv.xMax(), uv.yMax()});
  vh.AddVertex({v.z, v.y, 0}, c, {uv.xMax(), uv.yMin()});
  // The fixed indices need an empty mesh, which RebuildMesh provides by clearing it before
  // populating.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Image::Sliced(VertexHelper& vh) const {
  if (!sprite_.hasBorder()) {
    Simple(vh, false);
    return;
  }
  Rect outer = sprite_.outerUV(), inner = sprite_.innerUV();
  const Edges& b = sprite_.border();
  const Edges& t = sprite_.trim();
  float ppu = multipliedPixelsPerUnit();
  Rect rect = rectTransform().rect();
  Vec4 border = AdjustedBorders(Vec4{b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu}, rect);
  Vec4 padding{t.left / ppu, t.bottom / ppu, t.right / ppu, t.top / ppu};
  // Four points on the diagonal of a 4 by 4 grid: outer edge, inner edge, inner edge, outer edge.
  // The loops take x from one point and y from another to reach every grid crossing.
  Vec2 vert[4] = {{padding.x, padding.y},
                  {border.x, border.y},
                  {rect.width - border.z, rect.height - border.w},
                  {rect.width - padding.z, rect.height - padding.w}};
  for (Vec2& p : vert) p += rect.min();
  Vec2 uv[4] = {{outer.xMin(), outer.yMin()},
                {inner.xMin(), inner.yMin()},
                {inner.xMax(), inner.yMax()},
                {outer.xMax(), outer.yMax()}};
  Color32 c = VertexColor();
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      // Cell (1, 1) is the centre; leaving it out gives a frame of eight quads.
      if (!fillCenter_ && x == 1 && y == 1) continue;
      AddQuad(vh, {vert[x].x, vert[y].y}, {vert[x + 1].x, vert[y + 1].y}, c, {uv[x].x, uv[y].y},
              {uv[x + 1].x, uv[y + 1].y});
    }
}

void Image::Tiled(VertexHelper& vh) const {
  Rect outerR = sprite_.outerUV(), innerR = sprite_.innerUV();
  Vec4 outer{outerR.xMin(), outerR.yMin(), outerR.xMax(), outerR.yMax()};
  const Edges& b = sprite_.border();
  Vec2 spriteSize = sprite_.rect().size();
  float ppu = multipliedPixelsPerUnit();
  Rect rect = rectTransform().rect();
  float tileWidth = (spriteSize.x - b.left - b.right) / ppu;
  float tileHeight = (spriteSize.y - b.bottom - b.top) / ppu;
  Vec4 border = AdjustedBorders(Vec4{b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu}, rect);
  Vec2 uvMin{innerR.xMin(), innerR.yMin()}, uvMax{innerR.xMax(), innerR.yMax()};
  float xMin = border.x, xMax = rect.width - border.z, yMin = border.y, yMax = rect.height - border.w;
  Vec2 clipped = uvMax;
  // Borders that use up the whole sprite leave no middle to repeat, so a single tile spans the
  // space and the divisions below avoid a zero tile size.
  if (tileWidth <= 0) tileWidth = xMax - xMin;
  if (tileHeight <= 0) tileHeight = yMax - yMin;
  Color32 c = VertexColor();
  Vec2 origin = rect.min();
  const Texture& tex = sprite_.texture();
  // A sprite that covers only part of its texture cannot use texture repeat, because UVs beyond
  // its area would show its neighbours.
  bool packed = !(sprite_.rect() == Rect{0, 0, tex.size().x, tex.size().y});
  bool hasBorder = sprite_.hasBorder();
  if (hasBorder || packed || tex.wrap() != WrapMode::Repeat) {
    // No texture repeat to lean on: one quad per tile, the last ones cut with their UVs.
    long nW = 0, nH = 0;
    if (fillCenter_) {
      // Rounding up counts the partial last tile: a width of 250 with tiles of 100 gives 3
      // columns, the last one half wide.
      nW = static_cast<long>(std::ceil((xMax - xMin) / tileWidth));
      nH = static_cast<long>(std::ceil((yMax - yMin) / tileHeight));
      double nVertices = hasBorder ? (nW + 2.0) * (nH + 2.0) * 4.0 : nW * nH * 4.0;
      if (nVertices > 65000.0) {
        // Too many tiles: grow them so the mesh stays bounded.
        double maxTiles = 65000.0 / 4.0;
        // Example without borders: 200 by 100 tiles need 80000 vertices. With 16250 tiles and a
        // ratio of 2, th is about 90.1 and tw about 180.3, so 180 by 90 tiles are used, or 64800
        // vertices.
        double ratio = hasBorder ? (nW + 2.0) / (nH + 2.0) : static_cast<double>(nW) / static_cast<double>(nH);
        // ratio is columns over rows: rows = sqrt(tiles / ratio), columns = rows * ratio.
        double th = std::sqrt(maxTiles / ratio), tw = th * ratio;
        if (hasBorder) {
          tw -= 2;
          th -= 2;
        }
        nW = std::max(1L, static_cast<long>(std::floor(tw)));
        nH = std::max(1L, static_cast<long>(std::floor(th)));
        // The enlarged tiles divide the space evenly, so the whole tile image is stretched over a
        // larger area.
        tileWidth = (xMax - xMin) / static_cast<float>(nW);
        tileHeight = (yMax - yMin) / static_cast<float>(nH);
      }
    } else if (hasBorder) {
      // With the centre off, the counts are still needed to lay tiles along the borders.
      nW = static_cast<long>(std::ceil((xMax - xMin) / tileWidth));
      nH = static_cast<long>(std::ceil((yMax - yMin) / tileHeight));
    }
    if (fillCenter_) {
      for (long j = 0; j < nH; ++j) {
        float y1 = yMin + static_cast<float>(j) * tileHeight, y2 = yMin + static_cast<float>(j + 1) * tileHeight;
        if (y2 > yMax) {
          // The UV is cut by the same share as the tile: a row from 200 to 300 stopped at 250
          // keeps half of the UV span.
          clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
          y2 = yMax;
        }
        // The last column of the previous row may have cut the horizontal UV, so each row starts
        // again from the full tile.
        clipped.x = uvMax.x;
        for (long i = 0; i < nW; ++i) {
          float x1 = xMin + static_cast<float>(i) * tileWidth, x2 = xMin + static_cast<float>(i + 1) * tileWidth;
          if (x2 > xMax) {
            clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
            x2 = xMax;
          }
          AddQuad(vh, Vec2{x1, y1} + origin, Vec2{x2, y2} + origin, c, uvMin, clipped);
        }
      }
    }
    if (hasBorder) {
      // The centre loops may have left cut UVs behind, and the side strips must start from a full
      // tile.
      clipped = uvMax;
      for (long j = 0; j < nH; ++j) {
        float y1 = yMin + static_cast<float>(j) * tileHeight, y2 = yMin + static_cast<float>(j + 1) * tileHeight;
        if (y2 > yMax) {
          clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
          y2 = yMax;
        }
        // The left and right strips repeat along the height only; across, they run from the
        // sprite's outer edge to its inner one.
        AddQuad(vh, Vec2{0, y1} + origin, Vec2{xMin, y2} + origin, c, {outer.x, uvMin.y}, {uvMin.x, clipped.y});
        AddQuad(vh, Vec2{xMax, y1} + origin, Vec2{rect.width, y2} + origin, c, {uvMax.x, uvMin.y},
                {outer.z, clipped.y});
      }
      clipped = uvMax;
      for (long i = 0; i < nW; ++i) {
        float x1 = xMin + static_cast<float>(i) * tileWidth, x2 = xMin + static_cast<float>(i + 1) * tileWidth;
        if (x2 > xMax) {
          clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
          x2 = xMax;
        }
        AddQuad(vh, Vec2{x1, 0} + origin, Vec2{x2, yMin} + origin, c, {uvMin.x, outer.y}, {clipped.x, uvMin.y});
        AddQuad(vh, Vec2{x1, yMax} + origin, Vec2{x2, rect.height} + origin, c, {uvMin.x, uvMax.y},
                {clipped.x, outer.w});
      }
      // The four corners are drawn once each and never repeated.
      AddQuad(vh, Vec2{0, 0} + origin, Vec2{xMin, yMin} + origin, c, {outer.x, outer.y}, {uvMin.x, uvMin.y});
      AddQuad(vh, Vec2{xMax, 0} + origin, Vec2{rect.width, yMin} + origin, c, {uvMax.x, outer.y}, {outer.z, uvMin.y});
      AddQuad(vh, Vec2{0, yMax} + origin, Vec2{xMin, rect.height} + origin, c, {outer.x, uvMax.y}, {uvMin.x, outer.w});
      AddQuad(vh, Vec2{xMax, yMax} + origin, Vec2{rect.width, rect.height} + origin, c, {uvMax.x, uvMax.y},
              {outer.z, outer.w});
    }
  } else {
    // A whole repeat texture without borders: one quad, the texture repeats through the UVs.
    Vec2 uvScale{(xMax - xMin) / tileWidth, (yMax - yMin) / tileHeight};
    if (fillCenter_)
      AddQuad(vh, Vec2{xMin, yMin} + origin, Vec2{xMax, yMax} + origin, c, Vec2::Scale(uvMin, uvScale),
              Vec2::Scale(uvMax, uvScale));
  }
}

void Image::Filled(VertexHelper& vh) const {
  if (fillAmount_ < 0.001f) return;
  Vec4 v = DrawingDimensions(preserveAspect_);
  Rect o = sprite_.outerUV();
  float tx0 = o.xMin(), ty0 = o.yMin(), tx1 = o.xMax(), ty1 = o.yMax();
  if (fillMethod_ == FillMethod::Horizontal) {
    float fill = (tx1 - tx0) * fillAmount_;
    // Origin 1 keeps the right edge fixed and any other value the left. Over 0 to 200 with an
    // amount of 0.25, origin 1 draws from 150 to 200 with the last quarter of the UVs.
    if (fillOrigin_ == 1) {
      v.x = v.z - (v.z - v.x) * fillAmount_;
      tx0 = tx1 - fill;
    } else {
      v.z = v.x + (v.z - v.x) * fillAmount_;
      tx1 = tx0 + fill;
    }
  } else if (fillMethod_ == FillMethod::Vertical) {
    float fill = (ty1 - ty0) * fillAmount_;
    if (fillOrigin_ == 1) {
      v.y = v.w - (v.w - v.y) * fillAmount_;
      ty0 = ty1 - fill;
    } else {
      v.w = v.y + (v.w - v.y) * fillAmount_;
      ty1 = ty0 + fill;
    }
  }
  // RadialCut relies on this corner order, for positions and UVs alike.
  Vec2 xy[4] = {{v.x, v.y}, {v.x, v.w}, {v.z, v.w}, {v.z, v.y}};
  Vec2 uv[4] = {{tx0, ty0}, {tx0, ty1}, {tx1, ty1}, {tx1, ty0}};
  Color32 c = VertexColor();
  bool radial = fillMethod_ != FillMethod::Horizontal && fillMethod_ != FillMethod::Vertical;
  // Horizontal and vertical fills are already cropped at this point, and a full radial fill needs
  // no cut, so one quad is enough.
  if (!(fillAmount_ < 1 && radial)) {
    AddQuad(vh, xy, c, uv);
    return;
  }
  // Sets both quads to a fraction of the full area. RadialCut changes them in place, so they are
  // rebuilt from v and the UV limits before each part.
  auto setPart = [&](float fx0, float fx1, float fy0, float fy1) {
    xy[0].x = Lerp(v.x, v.z, fx0);
    xy[1].x = xy[0].x;
    xy[2].x = Lerp(v.x, v.z, fx1);
    xy[3].x = xy[2].x;
    xy[0].y = Lerp(v.y, v.w, fy0);
    xy[1].y = Lerp(v.y, v.w, fy1);
    xy[2].y = xy[1].y;
    xy[3].y = xy[0].y;
    uv[0].x = Lerp(tx0, tx1, fx0);
    uv[1].x = uv[0].x;
    uv[2].x = Lerp(tx0, tx1, fx1);
    uv[3].x = uv[2].x;
    uv[0].y = Lerp(ty0, ty1, fy0);
    uv[1].y = Lerp(ty0, ty1, fy1);
    uv[2].y = uv[1].y;
    uv[3].y = uv[0].y;
  };
  if (fillMethod_ == FillMethod::Radial90) {
    if (RadialCut(xy, uv, fillAmount_, fillClockwise_, fillOrigin_)) AddQuad(vh, xy, c, uv);
  } else if (fillMethod_ == FillMethod::Radial180) {
    for (int side = 0; side < 2; ++side) {
      float fx0, fx1, fy0, fy1;
      // Origins 0 and 2 split the image into left and right halves, the others into top and
      // bottom. For origins 2 and 3 the halves trade places, so that side 0 stays the first to
      // fill clockwise.
      int even = fillOrigin_ > 1 ? 1 : 0;
      if (fillOrigin_ == 0 || fillOrigin_ == 2) {
        fy0 = 0;
        fy1 = 1;
        if (side == even) {
          fx0 = 0;
          fx1 = 0.5f;
        } else {
          fx0 = 0.5f;
          fx1 = 1;
        }
      } else {
        fx0 = 0;
        fx1 = 1;
        if (side == even) {
          fy0 = 0.5f;
          fy1 = 1;
        } else {
          fy0 = 0;
          fy1 = 0.5f;
        }
      }
      setPart(fx0, fx1, fy0, fy1);
      // Each half takes its share in turn: 0.75 clockwise gives 1.5 for side 0, clamped to full,
      // and 0.5 for side 1. Counterclockwise, side 1 goes first.
      float val =
          fillClockwise_ ? fillAmount_ * 2 - static_cast<float>(side) : fillAmount_ * 2 - static_cast<float>(1 - side);
      // The corner chosen is the one both halves share in the middle of the origin's side: for
      // origin 0, the bottom-right of the left half and the bottom-left of the right half.
      if (RadialCut(xy, uv, Clamp01(val), fillClockwise_, (side + fillOrigin_ + 3) % 4)) AddQuad(vh, xy, c, uv);
    }
  } else {
    for (int corner = 0; corner < 4; ++corner) {
      float fx0 = corner < 2 ? 0.f : 0.5f, fx1 = corner < 2 ? 0.5f : 1.f;
      float fy0 = (corner == 0 || corner == 3) ? 0.f : 0.5f, fy1 = (corner == 0 || corner == 3) ? 0.5f : 1.f;
      setPart(fx0, fx1, fy0, fy1);
      // k is the quadrant's clockwise turn after the origin. An amount of 0.6 gives 2.4 quadrants:
      // k of 0 and 1 are full, 2 gets 0.4, and 3 falls below zero and is skipped.
      int k = (corner + fillOrigin_) % 4;
      float val =
          fillClockwise_ ? fillAmount_ * 4 - static_cast<float>(k) : fillAmount_ * 4 - static_cast<float>(3 - k);
      // The opposite corner of each quadrant is the centre of the image, so all four cuts turn
      // around the same point.
      if (RadialCut(xy, uv, Clamp01(val), fillClockwise_, (corner + 2) % 4)) AddQuad(vh, xy, c, uv);
    }
  }
}

// ---- RawImage ----

void RawImage::SetTexture(Texture t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  SetVerticesDirty();
  SetMaterialDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  if (!texture_) return;
  RectTransform& rt = rectTransform();
  rt.SetAnchorMax(rt.anchorMin());
  // Sized to the part of the texture that is shown: a texture 256 wide with a UV width of 0.5
  // gives 128.
  rt.SetSizeDelta({texture_.size().x * uvRect_.width, texture_.size().y * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  Rect r = rectTransform().rect();
  Color32 c = VertexColor();
  vh.AddVertex({r.xMin(), r.yMin(), 0}, c, {uvRect_.xMin(), uvRect_.yMin()});
  vh.AddVertex({r.xMin(), r.yMax(), 0}, c, {uvRect_.xMin(), uvRect_.yMax()});
  vh.AddVertex({r.xMax(), r.yMax(), 0}, c, {uvRect_.xMax(), uvRect_.yMax()});
  vh.AddVertex({r.xMax(), r.yMin(), 0}, c, {uvRect_.xMax(), uvRect_.yMin()});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace platform
