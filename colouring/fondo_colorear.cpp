/*
 * Builds the game's animated backdrop, fits the card grid to the width it has, and draws the star
 * sprite pixel by pixel. FondoColorear::Crear makes a root that fills its parent and has Construir
 * add the layers from back to front; OnUpdate then moves the flakes stored in copos, placing them
 * through Colocar. RejillaColorear keeps the measures given to Configurar and works out the
 * columns and cell size again whenever it is enabled or resized. TexturasToque computes the star
 * from its distance to the outline and wraps the pixels in a sprite.
 */
#include "colouring/fondo_colorear.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "shell/core/diseno.h"
#include "shell/ui/imagen_hija.h"

namespace Fenlora::Colorear {

using platform::Color;
using platform::Color32;
using platform::Object;
using platform::RectTransform;
using platform::Sprite;
using platform::Vec2;

namespace {

// An absent name and an empty sprite both give null, so callers need one check. The pointer leads
// into the index itself and must not outlive it.
const Sprite* Buscar(const IndiceSprites& piezas, std::string_view nombre) {
  auto it = piezas.find(nombre);
  return it != piezas.end() && it->second ? &it->second : nullptr;
}

Vec2 TamanoPropio(const Sprite& s) { return s.rect().size(); }

// With anchor and pivot on the same point, the anchored position is the gap between that point of
// the parent and the same point of the sprite.
void Anclar(RectTransform& rt, Vec2 punto) {
  rt.SetAnchors(punto, punto);
  rt.SetPivot(punto);
}

}  // namespace

// ---- background ----

Color FondoColorear::ColorCielo(int i) {
  // Row 0 has a = 1 and is the palest, (244, 251, 255); row 63 has a = 0 and is (159, 212, 255).
  // Both ramps meet at (207, 235, 255) when a is 0.6, so no step shows.
  const float a = 1.0f - static_cast<float>(i) / 63.0f;
  if (a < 0.6f) return {(159 + 48 * a / 0.6f) / 255, (212 + 23 * a / 0.6f) / 255, 1, 1};
  return {(207 + 37 * (a - 0.6f) / 0.4f) / 255, (235 + 16 * (a - 0.6f) / 0.4f) / 255, 1, 1};
}

FondoColorear* FondoColorear::Crear(Object* padre, const IndiceSprites& piezas) {
  Object* raiz = platform::CreateUiObject("Fondo", padre);
  raiz->SetLayer(platform::UiLayer);
  // Puts the backdrop behind its siblings, whenever it is created.
  raiz->SetAsFirstSibling();
  RectTransform& rt = platform::EnsureRectTransform(*raiz);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
  auto* fondo = raiz->AddComponent<FondoColorear>();
  fondo->Construir(raiz, piezas);
  return fondo;
}

// Child order is drawing order, so the order of these blocks matters: sky, castle, hills, frost,
// flakes. A piece absent from the index is skipped and the rest still appear.
void FondoColorear::Construir(Object* raiz, const IndiceSprites& piezas) {
  area = raiz;
  // Sky: a 1 x 64 gradient stretched by the filtering.
  std::vector<Color32> filas(64);
  for (int i = 0; i < 64; ++i) filas[static_cast<std::size_t>(i)] = platform::ToColor32(ColorCielo(i));
  // The component owns this texture, so the former one is let go before it is replaced.
  cielo.Release();
  cielo = platform::Texture::Create(1, 64, filas,
                                    {.filter = platform::FilterMode::Bilinear,
                                     .wrap = platform::WrapMode::Clamp,
                                     .mipmaps = false,
                                     .name = "cielo-colorear"});
  auto* sky = Nuevo<platform::RawImage>("Cielo", raiz);
  sky->SetTexture(cielo);
  RectTransform& rs = sky->rectTransform();
  rs.SetAnchors({0, 0}, {1, 1});
  rs.SetOffsetMin({0, 0});
  rs.SetOffsetMax({0, 0});

  if (const Sprite* s = Buscar(piezas, "castillo")) {
    platform::Image* img = UI::ImagenHija("Castillo", raiz, *s, {.rebanar = false});
    img->SetUseSpriteMesh(true);
    RectTransform& r = img->rectTransform();
    Anclar(r, {0.5f, 0});
    r.SetSizeDelta(TamanoPropio(*s));
    r.SetAnchoredPosition({0, 150});
  }
  // colina-2 stands higher and comes first, so colina-1 is drawn over it.
  for (auto [nombre, altura] : {std::pair{"colina-2", 175.0f}, std::pair{"colina-1", 0.0f}}) {
    const Sprite* s = Buscar(piezas, nombre);
    if (!s) continue;
    platform::Image* img = UI::ImagenHija("Colina", raiz, *s, {.rebanar = false});
    img->SetType(platform::Image::Type::Simple);
    RectTransform& r = img->rectTransform();
    r.SetAnchors({0, 0}, {1, 0});
    r.SetPivot({0.5f, 0});
    const Vec2 t = TamanoPropio(*s);
    // The width follows the parent, but the height comes from the design width: a sprite half as
    // tall as it is wide is AnchoDiseno / 2 high on any screen. A sprite of zero width gets height
    // 0 instead of a division by zero.
    r.SetSizeDelta({0, t.x > 0 ? t.y * UI::AnchoDiseno / t.x : 0});
    r.SetAnchoredPosition({0, altura});
  }
  for (auto [nombre, esquina] : {std::pair{"escarcha-izq", Vec2{0, 1}}, std::pair{"escarcha-der", Vec2{1, 1}}}) {
    const Sprite* s = Buscar(piezas, nombre);
    if (!s) continue;
    platform::Image* img = UI::ImagenHija("Escarcha", raiz, *s, {.rebanar = false});
    img->SetUseSpriteMesh(true);
    RectTransform& r = img->rectTransform();
    Anclar(r, esquina);
    r.SetSizeDelta(TamanoPropio(*s));
    r.SetAnchoredPosition({0, 0});
  }
  copos.clear();
  for (int i = 0; i < CantidadCopos; ++i) {
    // The three drawings take turns: flakes 1, 4 and 7 use copo-1.
    const Sprite* s = Buscar(piezas, "copo-" + std::to_string(i % 3 + 1));
    if (!s) continue;
    platform::Image* img = UI::ImagenHija("Copo-" + std::to_string(i + 1), raiz, *s, {.rebanar = false});
    img->SetUseSpriteMesh(true);
    img->SetColor({1, 1, 1, 0.9f});
    RectTransform& r = img->rectTransform();
    r.SetAnchors({0, 1}, {0, 1});
    r.SetPivot({0.5f, 0.5f});
    const float escala = platform::Random::Range(0.28f, 0.6f);
    r.SetSizeDelta(TamanoPropio(*s) * escala);
    Copo c;
    c.rect = &img->object();
    // The results run from about 62 to 204 units a second.
    c.velocidad = (escala + 0.6f) * platform::Random::Range(70.0f, 170.0f);  // larger flakes fall faster
    c.vaiven = platform::Random::Range(20.0f, 60.0f);
    c.fase = platform::Random::Range(0.0f, 6.28f);
    c.giro = platform::Random::Range(-40.0f, 40.0f);
    // A fraction of the width, not a position, so the flakes spread again when the area changes
    // size.
    c.x = platform::Random::Range(0.0f, 1.0f);
    // Random starting depths fill the sky from the first frame.
    Colocar(c, platform::Random::Range(0.0f, UI::AltoDiseno));
    copos.push_back(c);
  }
}

// The flakes are anchored at the top left, so a depth becomes a negative y. The sway is computed
// from real time and not accumulated, with a period of about 7.9 s; fase keeps the flakes out of
// step.
void FondoColorear::Colocar(const Copo& copo, float desdeArriba) const {
  Object* o = copo.rect.Get();
  RectTransform* r = o ? platform::RectOf(o) : nullptr;
  if (!r) return;
  const RectTransform* a = area ? platform::RectOf(area.Get()) : nullptr;
  const float w = a ? a->rect().width : UI::AnchoDiseno;
  const float t = static_cast<float>(platform::Time::RealTime());
  r->SetAnchoredPosition({w * copo.x + copo.vaiven * std::sin(t * 0.8f + copo.fase), -desdeArriba});
}

void FondoColorear::OnUpdate() {
  const RectTransform* a = area ? platform::RectOf(area.Get()) : nullptr;
  if (!a) return;
  const float h = a->rect().height;
  const float dt = platform::Time::UnscaledDeltaTime();
  for (Copo& c : copos) {
    RectTransform* r = c.rect ? platform::RectOf(c.rect.Get()) : nullptr;
    if (!r) continue;
    // The depth is not stored in Copo but read back from the position Colocar last set, so nothing
    // else should move a flake vertically.
    float profundidad = -r->anchoredPosition().y + c.velocidad * dt;
    // An area 1920 high recycles flakes at 2120; one lower than 1000 still waits until 1200.
    if (profundidad > std::max(h, 1000.0f) + 200) {
      // Back in 150 above the top edge at a new place.
      c.x = platform::Random::Range(0.0f, 1.0f);
      profundidad = -150;
    }
    Colocar(c, profundidad);
    platform::Vec3 giro = r->localEulerAngles();
    giro.z += c.giro * dt;
    r->SetLocalEulerAngles(giro);
  }
}

void FondoColorear::OnDestroy() { cielo.Release(); }

// ---- card grid ----

void RejillaColorear::Configurar(platform::GridLayoutGroup* destino, Vec2 tamanoTarjeta, int columnasMinimas,
                                 int columnasMaximas, float margenLados, float entreTarjetas, float margenArriba,
                                 float margenAbajo) {
  rejilla = destino;
  tarjeta = tamanoTarjeta;
  minimoColumnas = columnasMinimas;
  maximoColumnas = columnasMaximas;
  lados = margenLados;
  separacion = entreTarjetas;
  arriba = margenArriba;
  abajo = margenAbajo;
  // OnEnable may have run before there was a grid to lay out, so the new measures are applied at
  // once.
  Refrescar();
}

// n cards and their gaps take n * (card + gap) - gap, hence the added gap. With ancho 1080, lados
// 40, separacion 20 and cards 300 wide, 1020 / 320 = 3.19 gives 3 columns.
int RejillaColorear::ColumnasPara(float ancho) const {
  const float util = ancho - 2 * lados;
  const float columnas = std::nearbyint((separacion + util) / (separacion + tarjeta.x));  // halves to even
  return std::clamp(static_cast<int>(columnas), minimoColumnas, maximoColumnas);
}

// Leaves the grid untouched while there is no width yet; the size event brings it back here later.
void RejillaColorear::Refrescar() {
  platform::GridLayoutGroup* g = rejilla.Get();
  const RectTransform* propio = platform::RectOf(&object());
  if (!g || !propio) return;
  const float ancho = propio->rect().width;
  if (!(ancho > 0)) return;
  const float util = ancho - 2 * lados;
  const int columnas = ColumnasPara(ancho);
  // Cards stretch or shrink to fill the row: three columns in 1000 with gaps of 20 give cells of
  // 320. Rounding down keeps the row from exceeding the usable width.
  const float celda = std::floor((util - separacion * static_cast<float>(columnas - 1)) / static_cast<float>(columnas));
  const float alto = std::floor(celda * tarjeta.y / tarjeta.x);
  g->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
  g->SetConstraintCount(columnas);
  g->SetCellSize({celda, alto});
  g->SetSpacing({separacion, separacion});
  g->SetChildAlignment(platform::TextAnchor::UpperCenter);
  g->SetPadding({std::nearbyint(lados), std::nearbyint(lados), std::nearbyint(arriba), std::nearbyint(abajo)});
}

void RejillaColorear::OnEnable() {
  // The callback captures this, so the subscription lasts only while enabled; the call below
  // catches any resize missed meanwhile.
  if (RectTransform* r = platform::RectOf(&object())) tamano_ = r->onSizeChanged().Subscribe([this] { Refrescar(); });
  Refrescar();
}

void RejillaColorear::OnDisable() { tamano_.Reset(); }

// ---- star sprite ----

std::vector<Color32> TexturasToque::PixelesEstrella(int tam) {
  std::vector<Color32> px(static_cast<std::size_t>(std::max(tam, 0)) * static_cast<std::size_t>(std::max(tam, 0)));
  const float t = static_cast<float>(tam), c = t / 2;
  // The corners alternate between outer and inner radius, starting at 90 degrees: 44.16 and 22.08
  // for a size of 96.
  Vec2 v[10];
  for (int k = 0; k < 10; ++k) {
    const float angulo = static_cast<float>(k) * platform::Pi / 5 + platform::Pi / 2;
    const float radio = (k % 2 == 0 ? 0.46f : 0.23f) * t;
    v[k] = {c + radio * std::cos(angulo), c + radio * std::sin(angulo)};
  }
  // The outline straddles the star's edge, A inward and B outward. At size 96 that is 3.9 and 2.1,
  // 6 pixels in all.
  const float A = t / 16 * 0.65f, B = t / 16 * 0.35f;
  for (int i = 0; i < tam; ++i)
    for (int j = 0; j < tam; ++j) {
      const Vec2 p{static_cast<float>(j) + 0.5f, static_cast<float>(i) + 0.5f};
      float dist = 1e30f;
      bool dentro = false;
      for (int k = 0; k < 10; ++k) {
        const Vec2 a = v[k], b = v[(k + 1) % 10];
        const Vec2 ab = b - a;
        const float l2 = ab.SqrLength();
        // Clamping u keeps the nearest point on the segment, which rounds the outline at the tips.
        const float u = l2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0;
        dist = std::min(dist, (p - (a + ab * u)).Length());
        // Each edge crossed to the right of p flips dentro. The first test also rules out level
        // edges, so ab.y is never 0 in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y) dentro = !dentro;
      }
      const float sd = dentro ? -dist : dist;
      // Both ramps are one pixel wide to smooth the edges: at size 96 the white is full from 4.4
      // inside, and alpha drops to 0 at 2.6 outside.
      const float relleno = std::clamp(0.5f - (A + sd), 0.0f, 1.0f);
      const float alfa = std::clamp(B - sd + 0.5f, 0.0f, 1.0f);
      auto canal = [&](unsigned char o) {
        return static_cast<unsigned char>(static_cast<float>(o) + (255.0f - static_cast<float>(o)) * relleno);
      };
      px[static_cast<std::size_t>(i) * static_cast<std::size_t>(tam) + static_cast<std::size_t>(j)] = {
          canal(Contorno.r), canal(Contorno.g), canal(Contorno.b), static_cast<unsigned char>(alfa * 255)};
    }
  return px;
}

// Creates a new texture on each call, so callers should keep the sprite.
Sprite TexturasToque::Estrella(int tam) { return Hacer(PixelesEstrella(tam), tam, tam, "estrella"); }

Sprite TexturasToque::Hacer(const std::vector<Color32>& px, int ancho, int alto, std::string nombre) {
  platform::Texture tex = platform::Texture::Create(
      std::max(ancho, 1), std::max(alto, 1), px,
      {.filter = platform::FilterMode::Bilinear, .wrap = platform::WrapMode::Clamp, .mipmaps = false, .name = nombre});
  return Sprite::Create({.texture = tex,
                         .rect = {0, 0, static_cast<float>(ancho), static_cast<float>(alto)},
                         .pivot = {0.5f, 0.5f},
                         .pixelsPerUnit = 100.0f,
                         .name = std::move(nombre)});
}

}  // namespace Fenlora::Colorear
