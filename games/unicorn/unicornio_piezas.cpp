/*
 * Builds a layered figure from separate pictures and then animates it by turning, scaling and
 * swapping what was built. Armar keeps the picture finder and scale k, then creates a body group
 * and a head group over it; creation order is drawing order. Vivir advances the figure's own
 * clock, tiempo, against which blinks and chewing are timed. Ojos and Boca change the resting face
 * between frames, and both need Armar to have stored the finder first.
 */
#include "games/unicorn/unicornio_piezas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/ui/imagen_hija.h"

namespace Fenlora::Unicornio {

using platform::Image;
using platform::Object;
using platform::RectTransform;

const std::array<FilaPieza, 4> UnicornioPiezas::Cuerpo = {{
    {"cola", 666, 855, 0.83f, false, 0},
    {"pata-trasera", 108, 960, 1, false, 0},
    {"pata-trasera", 612, 960, 1, true, 0},
    {"cuerpo", 350, 890, 1, false, 0},
}};
// Kept apart from the body table because Armar puts the cape between the two: over the torso,
// under the front legs.
const std::array<FilaPieza, 2> UnicornioPiezas::Delanteras = {{
    {"pata-delantera", 272, 915, 0.93f, true, 0},
    {"pata-delantera", 440, 915, 0.93f, false, 0},
}};
// The ears come first so the head covers their bases. Positive degrees turn counter-clockwise, so
// -12 on the right ear and 12 on the left tilt both outwards.
const std::array<FilaPieza, 4> UnicornioPiezas::Cabeza = {{
    {"oreja", 627, 262, 0.9f, false, -12},
    {"oreja", 82, 262, 0.9f, true, 12},
    {"cabeza", 382, 460, 1.07f, false, 0},
    {"cuerno", 366, 139, 0.93f, false, 0},
}};
// PonerRopa uses the row it finds without checking, so each category Armar dresses needs an entry
// here.
const std::map<std::string, AnclaRopa, std::less<>> UnicornioPiezas::Ropa = {
    {"capa", {355, 860, 430}},   {"zapato", {ZapatoIzqX, 1030, 130}}, {"collar", {355, 790, 290}},
    {"lentes", {370, 545, 520}}, {"mono", {545, 300, 170}},           {"corona", {372, 250, 250}},
};

namespace {

constexpr std::string_view NombreCerrados = "UNICORNGAME-ojos-cerrados";
constexpr std::string_view NombreAbierta = "UNICORNGAME-boca-abierta";
constexpr std::string_view NombreMasticando = "UNICORNGAME-boca-masticando";

std::string ConPrefijo(std::string_view a, std::string_view b = {}) {
  std::string s(UnicornioPiezas::Prefijo);
  s += a;
  s += b;
  return s;
}

}  // namespace

// ---- the half graphic ----

ImagenMitad* ImagenMitad::Crear(std::string nombre, RectTransform* padre, bool izquierda) {
  Object* o = platform::CreateUiObject(std::move(nombre), padre ? &padre->object() : nullptr);
  RectTransform& r = platform::EnsureRectTransform(*o);
  r.SetPivot({0.5f, 0.5f});
  auto* m = o->AddComponent<ImagenMitad>();
  m->izquierda = izquierda;
  m->SetRaycastTarget(false);
  return m;
}

platform::Texture ImagenMitad::mainTexture() const { return sprite ? sprite.texture() : platform::Texture{}; }

void ImagenMitad::OnPopulateMesh(platform::VertexHelper& vh) {
  vh.Clear();
  if (!sprite) return;
  const platform::Rect R = rectTransform().rect();
  const platform::Rect U = sprite.outerUV();
  const float uMin = U.xMin(), vMin = U.yMin(), uMax = U.xMax(), vMax = U.yMax();
  const platform::Edges& m = sprite.trim();
  const Vec2 tam = sprite.originalSize();
  const float W = tam.x, H = tam.y;
  if (W <= 0 || H <= 0) return;
  const float desde = izquierda ? 0 : W / 2, hasta = desde + W / 2;
  // Clips the half to the untrimmed pixels. With W 200, left trim 30 and right trim 10, the left
  // half spans 30 to 100 and the right half 100 to 190; a half lying wholly in the margin draws
  // nothing.
  const float x0 = std::max(desde, m.left), x1 = std::min(hasta, W - m.right);
  if (x1 <= x0) return;
  const float y0 = m.bottom, y1 = H - m.top;
  if (y0 >= y1) return;
  auto pos = [&](float x, float y) {
    return platform::Vec3(R.xMin() + R.width * (x - desde) / (W / 2), R.yMin() + R.height * y / H, 0);
  };
  // The atlas holds just the trimmed picture, so u runs over W minus both margins. In the 200-wide
  // example the seam at x 100 gives 70 / 160 = 0.4375 for both halves, so they meet without a gap.
  auto uv = [&](float x, float y) {
    const float u = std::clamp((x - m.left) / std::max(1.f, W - m.left - m.right), 0.f, 1.f);
    const float v = std::clamp((y - m.bottom) / std::max(1.f, H - m.bottom - m.top), 0.f, 1.f);
    return Vec2{uMin + (uMax - uMin) * u, vMin + (vMax - vMin) * v};
  };
  const platform::Color32 c = VertexColor();
  vh.AddVertex(pos(x0, y0), c, uv(x0, y0));
  vh.AddVertex(pos(x0, y1), c, uv(x0, y1));
  vh.AddVertex(pos(x1, y1), c, uv(x1, y1));
  vh.AddVertex(pos(x1, y0), c, uv(x1, y0));
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

// ---- the figure ----

RectTransform& UnicornioPiezas::Rect() const { return platform::EnsureRectTransform(object()); }

platform::Sprite UnicornioPiezas::Buscar(std::string_view nombre) const {
  return arte ? arte(nombre) : platform::Sprite{};
}

// Measures from the rectangle's top-left corner and ignores the head's sway. At k 0.5 with a
// centred pivot the rectangle is 411.5 x 536, so art point (360, 690) becomes (-25.75, -77).
Vec2 UnicornioPiezas::PuntoLocal(float x, float y) const {
  const platform::Rect r = Rect().rect();
  return {r.xMin() + k * x, r.yMax() - k * y};
}

namespace {

// A new empty rectangle under padre, stretched over it, pivoted at an art point: it turns and
// scales about that point.
RectTransform* Estirado(std::string nombre, Object& padre, Vec2 pivote) {
  Object* o = platform::CreateUiObject(std::move(nombre), &padre);
  RectTransform* r = &platform::EnsureRectTransform(*o);
  r->SetAnchors({0, 0}, {1, 1});
  // Pivots are fractions measured from the bottom, hence the flipped y: the neck (382, 760)
  // becomes about (0.464, 0.291). With zero offsets the group still covers its parent, so Lugar
  // works unchanged inside it.
  r->SetPivot({pivote.x / UnicornioPiezas::AnchoPng, 1 - pivote.y / UnicornioPiezas::AltoPng});
  r->SetOffsetMin({0, 0});
  r->SetOffsetMax({0, 0});
  r->SetAnchoredPosition({0, 0});
  return r;
}

}  // namespace

RectTransform* UnicornioPiezas::Grupo(std::string nombre, Vec2 pivote) {
  return Estirado(std::move(nombre), object(), pivote);
}

void UnicornioPiezas::Envolver(Image* pieza, Vec2 pivote) {
  Object& padre = *pieza->object().parent();
  const auto& hijos = padre.children();
  // The slot is read before the wrapper joins the same list; the wrapper then takes it, which
  // keeps the picture's place in the drawing order.
  const int lugar = static_cast<int>(std::find(hijos.begin(), hijos.end(), &pieza->object()) - hijos.begin());
  RectTransform* r = Estirado("Giro-" + pieza->object().name(), padre, pivote);
  r->object().SetSiblingIndex(lugar);
  pieza->rectTransform().SetParent(r, true);  // the wrapper covers the same rectangle: it stays put
  cola = r;
}

Image* UnicornioPiezas::Pieza(RectTransform* padre, const FilaPieza& f) {
  platform::Sprite s = Buscar(ConPrefijo(f.p));
  Image* img = UI::ImagenHija(std::string(f.p), &padre->object(), s, {.rebanar = false});
  RectTransform& r = img->rectTransform();
  r.SetAnchors({0, 1}, {0, 1});
  r.SetPivot({0.5f, 0.5f});
  // A missing picture still gets an object, 100 units square and transparent, so the mouth can
  // receive a sprite later.
  const Vec2 tam = s ? s.originalSize() : Vec2{100, 100};
  r.SetSizeDelta(tam * (f.s * k));
  r.SetAnchoredPosition(Lugar(f.x, f.y));
  r.SetLocalScale({f.flip ? -1.f : 1.f, 1, 1});
  r.SetLocalEulerAngles({0, 0, f.giro});
  if (!s) img->SetColor({1, 1, 1, 0});
  return img;
}

void UnicornioPiezas::RopaEn(RectTransform* padre, const std::string& nombre, float x, float y, float ancho,
                             bool flip) {
  platform::Sprite s = Buscar(ConPrefijo(nombre));
  if (!s || s.originalSize().x <= 0) return;
  // Turns the wanted width into a scale: a picture 260 wide with ancho 130 gets 0.5, and Pieza
  // then applies k. Height follows in proportion.
  Pieza(padre, {nombre, x, y, ancho / s.originalSize().x, flip, 0});
}

void UnicornioPiezas::PonerRopa(RectTransform* padre, std::string_view categoria) {
  if (!ropa) return;
  auto it = ropa->find(std::string(categoria));
  if (it == ropa->end()) return;
  const AnclaRopa& a = Ropa.find(categoria)->second;
  // Item 2 of "capa" gives "capa-2"; RopaEn adds the prefix.
  const std::string nombre = std::string(categoria) + "-" + std::to_string(it->second);
  if (categoria == "zapato") {
    // The shoes are mirrored opposite to the front legs: the leg at 272 is, its shoe is not.
    RopaEn(padre, nombre, ZapatoIzqX, a.y, a.ancho, false);
    RopaEn(padre, nombre, ZapatoDerX, a.y, a.ancho, true);
  } else {
    RopaEn(padre, nombre, a.x, a.y, a.ancho, false);
  }
}

// Creates the eye without sprite or size; PonerOjos fills in both for the eyes listed in ojosImg,
// so it has to run afterwards.
void UnicornioPiezas::Ojo(std::string nombre, bool izquierda, Vec2 en) {
  ImagenMitad* m = ImagenMitad::Crear(std::move(nombre), grupoCabeza, izquierda);
  RectTransform& r = m->rectTransform();
  r.SetAnchors({0, 1}, {0, 1});
  r.SetAnchoredPosition(Lugar(en.x, en.y));
  ojosImg.push_back(m);
}

void UnicornioPiezas::PonerOjos(std::string_view cuales) { PonerOjos(cuales, Buscar(ConPrefijo("ojos-", cuales))); }

void UnicornioPiezas::PonerOjos(std::string_view cuales, const platform::Sprite& s) {
  if (!s) return;  // a missing picture leaves the eyes as they are
  if (ojosAhora != cuales) ojosAhora.assign(cuales);
  const Vec2 tam = s.originalSize();
  for (ImagenMitad* o : ojosImg) {
    o->sprite = s;
    // Each eye shows half the picture, hence the 0.5 on the width alone. A 200 x 100 picture at k
    // 0.5 gives 102.5 x 102.5 per eye.
    o->rectTransform().SetSizeDelta({tam.x * EscalaOjos * k * 0.5f, tam.y * EscalaOjos * k});
    // The sprite is a plain field, so assigning it does not rebuild the mesh; two pictures of
    // equal size would otherwise leave the old one showing.
    o->SetVerticesDirty();
  }
}

void UnicornioPiezas::MostrarBoca(const platform::Sprite& s) {
  if (!s || !bocaImg) return;
  bocaImg->SetSprite(s);
  // Undoes the transparency Pieza sets when the first mouth picture was missing.
  bocaImg->SetColor(platform::Color::White());
  bocaImg->rectTransform().SetSizeDelta(s.originalSize() * k);
}

// Call once per figure: nothing is cleared, so a second call would add new groups and eyes beside
// the old ones.
void UnicornioPiezas::Armar(Buscador buscar, float escala, const Puesto* puesto) {
  arte = std::move(buscar);
  k = escala;
  ropa = puesto;
  grupoCuerpo = Grupo("Cuerpo", BaseCola);
  for (const FilaPieza& f : Cuerpo) {
    Image* img = Pieza(grupoCuerpo, f);
    if (f.p == "cola") Envolver(img, BaseCola);
  }
  PonerRopa(grupoCuerpo, "capa");
  for (const FilaPieza& f : Delanteras) Pieza(grupoCuerpo, f);
  PonerRopa(grupoCuerpo, "zapato");
  grupoCabeza = Grupo("Cabeza", Cuello);
  PonerRopa(grupoCabeza, "collar");
  for (const FilaPieza& f : Cabeza) Pieza(grupoCabeza, f);
  Ojo("OjoIzq", true, OjoIzq);
  Ojo("OjoDer", false, OjoDer);
  ojosQuietoSprite = Buscar(ConPrefijo("ojos-", ojosQuieto));
  ojosCerrados = Buscar(NombreCerrados);
  PonerOjos("abiertos", ojosQuietoSprite);
  bocaImg = Pieza(grupoCabeza, {"boca-sonrisa", LugarBoca.x, LugarBoca.y, 1, false, 0});
  PonerRopa(grupoCabeza, "lentes");
  PonerRopa(grupoCabeza, "mono");
  PonerRopa(grupoCabeza, "corona");
  // The clothes map belongs to the caller and is not read after this point; later changes to it do
  // not reach a built figure.
  ropa = nullptr;
  siguienteParpadeo = platform::Random::Range(1.5f, 3.5f);
}

void UnicornioPiezas::Ojos(std::string_view cuales) {
  ojosQuieto.assign(cuales);
  // A negative value means no blink is running.
  finParpadeo = -1;
  ojosQuietoSprite = Buscar(ConPrefijo("ojos-", cuales));
  PonerOjos(cuales, ojosQuietoSprite);
}

void UnicornioPiezas::Boca(std::string_view cual) {
  masticando = false;
  if (!bocaImg) return;
  MostrarBoca(Buscar(ConPrefijo("boca-", cual)));
}

// Boca clears masticando, so the flag is set after that call. Both chewing pictures are fetched
// here so Vivir needs no lookup per frame.
void UnicornioPiezas::Masticar(float segundos) {
  Boca("abierta");
  bocaAbierta = Buscar(NombreAbierta);
  bocaMasticando = Buscar(NombreMasticando);
  masticando = true;
  finMasticar = tiempo + segundos;
}

void UnicornioPiezas::OnUpdate() { Vivir(platform::Time::DeltaTime()); }

void UnicornioPiezas::Vivir(float dt) {
  if (!armado()) return;
  tiempo += dt;
  const float t = tiempo;
  // One breath lasts about 2.9 s; the body widens to 1.008 while it flattens to 0.988. The head is
  // a sibling group, so it sways without being scaled.
  const float respira = std::sin(2.2f * t);
  grupoCuerpo->SetLocalScale({1 + 0.008f * respira, 1 - 0.012f * respira, 1});
  grupoCabeza->SetLocalEulerAngles({0, 0, 2.5f * std::sin(1.3f * t)});
  if (cola) cola->SetLocalEulerAngles({0, 0, 6 * std::sin(3.1f * t)});
  if (finParpadeo > 0 && finParpadeo <= t) {
    finParpadeo = -1;
    PonerOjos(ojosQuieto, ojosQuietoSprite);
  }
  // Only the "abiertos" eyes blink. The due time stands still while other eyes rest, so a blink
  // may come as soon as the open ones return.
  if (ojosQuieto == "abiertos" && finParpadeo < 0 && t >= siguienteParpadeo) {
    PonerOjos("cerrados", ojosCerrados);
    finParpadeo = t + 0.13f;
    // Counted from the start of this blink: at t 3 the eyes reopen from 3.13 and the next blink
    // falls between 5.2 and 7.5, so two cannot overlap.
    siguienteParpadeo = t + platform::Random::Range(2.2f, 4.5f);
  }
  if (masticando) {
    if (t >= finMasticar) {
      // Boca also clears masticando, which ends the chewing.
      Boca("sonrisa");
    } else {
      // Swaps the picture seven times a second: t 10.0 gives 70, even, the chewing mouth; t 10.2
      // gives 71, odd, the open one.
      const bool impar = static_cast<long>(std::floor(7 * t)) % 2 != 0;
      const platform::Sprite& s = impar ? bocaAbierta : bocaMasticando;
      if (s && bocaImg && !(bocaImg->sprite() == s)) MostrarBoca(s);
    }
  }
}

}  // namespace Fenlora::Unicornio
