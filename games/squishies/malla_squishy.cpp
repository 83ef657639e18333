/*
 * Draws one piece of a toy as a grid of vertices that can bend, tinted by up to four colour layers
 * stacked from bottom to top. Pintable gives the piece its own copy of the shared material and
 * ties it to a paint object; OnUpdate then advances that paint and sends changes to the copy.
 * Separately, OnPopulateMesh fits the sprite into its rectangle and shifts each vertex by what the
 * deformer reports.
 */
#include "games/squishies/malla_squishy.h"

#include <optional>
#include <vector>

#include "games/squishies/deformar_squishy.h"
#include "games/squishies/pintura_squishy.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace Fenlora::BolasDeNieve {

namespace {

// Colour = texture x layer x vertex colour. The fill axis runs up the sprite's full rectangle
// (0 at its bottom, 1 at its top); a layer covers from its edge up with a soft border.
constexpr const char* FragmentoPintura = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
uniform sampler2D u_mainTex;
uniform float u_alphaClip;
uniform vec4 _UVRect;
uniform vec4 _C0;
uniform vec4 _C1;
uniform vec4 _C2;
uniform vec4 _C3;
uniform float _E1;
uniform float _E2;
uniform float _E3;
void main() {
  float alto = max(_UVRect.w - _UVRect.y, 1e-6);
  float t = (v_uv.y - _UVRect.y) / alto;
  const float borde = 0.01;
  vec4 capa = _C0;
  capa = mix(capa, _C1, smoothstep(_E1 - borde, _E1 + borde, t));
  capa = mix(capa, _C2, smoothstep(_E2 - borde, _E2 + borde, t));
  capa = mix(capa, _C3, smoothstep(_E3 - borde, _E3 + borde, t));
  vec4 c = texture(u_mainTex, v_uv) * capa * v_color;
  if (c.a <= u_alphaClip) discard;
  fragColor = c;
}
)";

}  // namespace

// The shader is compiled once, on the first call, and the result is kept even if it failed. An
// empty material then makes Pintable do nothing, so pieces show their plain sprites.
platform::Material MaterialPintura() {
  static const platform::Material molde = []() -> platform::Material {
    std::optional<platform::Shader> s =
        platform::Shader::Create(ShaderPintura, {{platform::Shader::StandardVertexSource(), FragmentoPintura}});
    if (!s) {
      platform::LogError("[JuegoBolaDeNieve] El shader de pintura no compila; los squishies se ven sin pintar");
      return {};
    }
    platform::Material m = platform::Material::Create(*s, ShaderPintura);
    // Treats the whole texture as the sprite until a piece writes its own rectangle.
    m.SetVector("_UVRect", {0, 0, 1, 1});
    return m;
  }();
  return molde;
}

// The copy keeps one piece's colours from showing on another. Current paint is applied before the
// material is set, so stored colours are there from the start.
void MallaSquishy::Pintable(const platform::Material& molde, std::shared_ptr<PinturaSquishy> p) {
  if (!molde) return;
  pintura = std::move(p);
  propio = molde.Clone();
  if (sprite) {
    const auto uv = UVCompleto(sprite);
    propio.SetVector("_UVRect", {uv[0], uv[1], uv[2], uv[3]});
  }
  if (pintura) pintura->Aplicar(propio);
  SetMaterial(propio);
}

void MallaSquishy::PonerSprite(platform::Sprite s) {
  sprite = std::move(s);
  // The new sprite may lie elsewhere in the atlas, and an old rectangle would put the colour edges
  // at the wrong height.
  if (propio && sprite) {
    const auto uv = UVCompleto(sprite);
    propio.SetVector("_UVRect", {uv[0], uv[1], uv[2], uv[3]});
  }
  SetAllDirty();
}

// Extends the trimmed sprite's texture rectangle to its untrimmed size, so that layer heights
// refer to the full picture. With height 100, trims of 10 below and 20 above, and v from 0.2 to
// 0.55, kv is 0.35 / 70 = 0.005 and the result runs from 0.15 to 0.65.
std::array<float, 4> MallaSquishy::UVCompleto(const platform::Sprite& s) {
  const platform::Rect u = s.outerUV();
  const std::array<float, 4> fuera{u.xMin(), u.yMin(), u.xMax(), u.yMax()};
  const platform::Edges& p = s.trim();
  const platform::Vec2 tam = s.originalSize();
  const float a = tam.x - p.left - p.right, b = tam.y - p.bottom - p.top;
  // With nothing left after trimming, the scale would divide by zero.
  if (a <= 0 || b <= 0) return fuera;
  const float ku = u.width / a, kv = u.height / b;
  return {u.xMin() - p.left * ku, u.yMin() - p.bottom * kv, u.xMax() + p.right * ku, u.yMax() + p.top * kv};
}

// Fits the sprite into the rectangle, centred and with its proportions kept. A square sprite in a
// 200 x 100 box is drawn 100 wide and moved 50 to the right.
platform::Rect MallaSquishy::Dibujo() const {
  platform::Rect r = rectTransform().rect();
  if (!sprite || r.height <= 0) return r;
  const platform::Vec2 tam = sprite.originalSize();
  if (tam.y <= 0) return r;
  const float a = tam.x / tam.y;
  if (r.width / r.height > a) {
    const float w = r.height * a;
    r.x += (r.width - w) / 2;
    r.width = w;
  } else {
    const float h = r.width / a;
    r.y += (r.height - h) / 2;
    r.height = h;
  }
  return r;
}

platform::Texture MallaSquishy::mainTexture() const { return sprite ? sprite.texture() : platform::Texture{}; }

void MallaSquishy::OnPopulateMesh(platform::VertexHelper& vh) {
  vh.Clear();
  if (!sprite) return;
  const platform::Rect R = Dibujo();
  const platform::Edges& P = sprite.trim();
  const platform::Vec2 tam = sprite.originalSize();
  const platform::Rect U = sprite.outerUV();
  const float sx = tam.x > 0 ? R.width / tam.x : 0, sy = tam.y > 0 ? R.height / tam.y : 0;
  const platform::Color32 c = VertexColor();
  DeformarSquishy* d = deformar.Get();
  std::optional<DeformarSquishy::Cambio> cambio;
  // At rest with no force the deformer is not asked, and the grid stays flat.
  if (d && !(d->Quieto() && d->Fuerza() == 0)) cambio = d->CambioDe(rectTransform());
  // Insets the grid by the scaled trims, so the visible part sits where it would in the untrimmed
  // picture.
  const float x0 = R.x + P.left * sx, y0 = R.y + P.bottom * sy;
  const float w = R.width - (P.left + P.right) * sx, h = R.height - (P.bottom + P.top) * sy;
  vh.vertices().reserve(Lado * Lado);
  for (int i = 0; i < Lado; ++i) {
    const float t = static_cast<float>(i) / Divisiones;
    for (int j = 0; j < Lado; ++j) {
      const float s = static_cast<float>(j) / Divisiones;
      platform::Vec2 p{x0 + w * s, y0 + h * t};
      // Just the position moves; the texture coordinates keep their even spacing, so the picture
      // stretches with the grid.
      if (cambio) p += d->Desplazamiento(*cambio, p);
      vh.AddVertex({p.x, p.y, 0}, c, {U.xMin() + U.width * s, U.yMin() + U.height * t});
    }
  }
  // Every grid has the same triangles: copied from one table.
  static const std::vector<std::uint32_t> triangulos = [] {
    std::vector<std::uint32_t> t;
    t.reserve(Divisiones * Divisiones * 6);
    for (int i = 0; i < Divisiones; ++i)
      for (int j = 0; j < Divisiones; ++j) {
        // k is the cell's lower-left vertex and k + Lado the one above it. The two triangles share
        // the diagonal from k to k + Lado + 1.
        const auto k = static_cast<std::uint32_t>(i * Lado + j);
        t.insert(t.end(), {k, k + Lado, k + Lado + 1, k, k + Lado + 1, k + 1});
      }
    return t;
  }();
  vh.indices().assign(triangulos.begin(), triangulos.end());
}

void MallaSquishy::Pintar(float dt) {
  if (!pintura || !propio) return;
  pintura->Avanzar(dt);
  // Uniforms are rewritten when the paint reports a change, not on each frame.
  if (pintura->Cambio()) pintura->Aplicar(propio);
}

void MallaSquishy::OnUpdate() { Pintar(platform::Time::DeltaTime()); }

void MallaSquishy::OnDestroy() {
  platform::Graphic::OnDestroy();
  propio = {};
}

}  // namespace Fenlora::BolasDeNieve
