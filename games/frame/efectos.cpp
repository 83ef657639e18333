// The frame's backgrounds, messages and effects: plain, gradient and tiled backgrounds, toasts, the
// pulse, snowflake bursts, confetti, and the touch relay helper.
#include <algorithm>
#include <array>
#include <cmath>

#include "games/frame/juego_maqueta.h"
#include "platform/core/random.h"
#include "platform/render/texture.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"
#include "shell/ui/formas_una.h"

namespace Fenlora::Juegos {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

namespace {

// FondoDegradado divides by this minus one, so it must stay at least 2.
constexpr int FilasDegradado = 64;

// Destroys o at the end of its motion (it may already be gone).
std::function<void()> Quitar(Object* o) {
  return [r = platform::Ref<Object>(o)] {
    if (Object* obj = r.Get()) Object::Destroy(obj);
  };
}

}  // namespace

// ---- backgrounds ----

void JuegoMaqueta::VaciarFondo() {
  Object* capa = capaFondo.Get();
  if (!capa) return;
  // A copy of the child list, so that switching off or destroying a child cannot disturb the loop.
  std::vector<Object*> hijos = capa->children();
  for (Object* h : hijos) {
    if (h->destroyRequested()) continue;
    h->SetActive(false);  // gone from this very frame's drawing
    Object::Destroy(h);
  }
}

void JuegoMaqueta::Fondo(std::string_view nombreArte, std::optional<Color> color) {
  platform::Sprite s = nombreArte.empty() ? platform::Sprite{} : Arte(nombreArte);
  VaciarFondo();
  // The base image belongs to the layer itself, not to a child, so VaciarFondo leaves it alone and
  // its old sprite and colour must be replaced here.
  if (Image* f = fondo.Get()) {
    f->SetSprite({});
    f->SetColor(color.value_or(ColorFondo));
  }
  if (!s) return;
  Image* img = NuevaImagen("Arte", Capa(capaFondo), s);
  auto* ajuste = img->object().AddComponent<platform::AspectRatioFitter>();
  Vec2 tam = s.originalSize();  // the picture as drawn, trimmed margins included
  // A 1000 x 2000 picture gives 0.5; a height of zero falls back to a square instead of dividing
  // by zero.
  ajuste->SetAspectRatio(tam.y > 0 ? tam.x / tam.y : 1.f);
  ajuste->SetAspectMode(platform::AspectRatioFitter::AspectMode::EnvelopeParent);
  ajuste->UpdateRect();
}

void JuegoMaqueta::FondoDegradado(const std::vector<Color>& colores) {
  if (colores.empty()) {
    Fondo();
    return;
  }
  VaciarFondo();
  if (Image* f = fondo.Get()) {
    f->SetSprite({});
    f->SetColor(colores.back());
  }
  // Row i (from the bottom) sits at f = (1 - i / 63) x (count - 1) along the list: the first colour on top.
  std::vector<platform::Color32> filas(FilasDegradado);
  const int ultimo = static_cast<int>(colores.size()) - 1;
  for (int i = 0; i < FilasDegradado; ++i) {
    // With three colours ultimo is 2: row 63 gives f = 0, the first colour; row 21 gives f = 1.33,
    // a third of the way from the second to the third; row 0 gives f = 2, where a and b are both
    // 2, the last colour.
    float f = (1.f - static_cast<float>(i) / (FilasDegradado - 1)) * static_cast<float>(ultimo);
    int a = std::clamp(static_cast<int>(std::floor(f)), 0, ultimo);
    int b = std::min(a + 1, ultimo);
    filas[static_cast<std::size_t>(i)] = platform::ToColor32(Color::LerpUnclamped(colores[a], colores[b], f - a));
  }
  // Clamp keeps the top and bottom rows from blending into each other at the edges.
  platform::Texture tex = platform::Texture::Create(1, FilasDegradado, filas,
                                                    {.filter = platform::FilterMode::Bilinear,
                                                     .wrap = platform::WrapMode::Clamp,
                                                     .mipmaps = false,
                                                     .name = "Degradado"});
  Object* o = platform::CreateUiObject("Degradado", capaFondo.Get());
  Llenar(&platform::EnsureRectTransform(*o));
  auto* raw = o->AddComponent<platform::RawImage>();
  raw->SetTexture(std::move(tex));
  raw->SetRaycastTarget(false);
}

void JuegoMaqueta::FondoMosaico(std::string_view nombreArte, Color color, float lado) {
  // Clears the old background and sets the colour first, so a missing tile art still leaves the
  // plain colour.
  Fondo({}, color);
  platform::Sprite s = Arte(nombreArte);
  if (!s) return;
  Image* img = NuevaImagen("Mosaico", Capa(capaFondo), s);
  img->SetType(Image::Type::Tiled);
  Llenar(&img->rectTransform());
  // Art 512 wide with lado 256 gives 2, which halves the tile; a lado of zero or less keeps 1.
  img->SetPixelsPerUnitMultiplier(lado > 0 ? s.originalSize().x / lado : 1.f);
}

// ---- messages and effects ----

void JuegoMaqueta::Toast(std::string_view texto, float segundos) {
  Image* t = NuevaImagen("Toast", Capa(capaEfectos), Unas::FormasUna::Redondo());
  t->SetType(Image::Type::Sliced);
  t->SetColor({0.18f, 0.2f, 0.4f, 0.9f});
  RectTransform& rt = t->rectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({1000, 160});
  rt.SetAnchoredPosition({0, 0});
  // Texto measures from the top-left corner, so (500, 80) is the middle of the 1000 x 160 box; 940
  // leaves 30 units free on each side.
  Texto(&rt, texto, 500, 80, 56, Color::White(), 940);
  Object::Destroy(&t->object(), segundos);  // game time; the app never changes the time scale
}

platform::Tween JuegoMaqueta::Latir(platform::Transform* t) {
  // With -1 loops the tween never finishes on its own; the link to t's object is what ends it.
  return platform::Tweens::Scale(*t, 1.1f, 0.5f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(&t->object());
}

platform::Tween JuegoMaqueta::Latir(platform::Component* c) { return Latir(&c->transform()); }

// Goes through screen space because de may sit under other parents and scales, such as the fitted
// game area. A null de, no effects layer or a failed conversion gives (0, 0), the layer's centre.
Vec2 JuegoMaqueta::Local(const RectTransform* de) const {
  RectTransform* efectos = Capa(capaEfectos);
  if (!de || !efectos) return {};
  platform::Vec3 mundo = de->TransformPoint(platform::Vec3(de->rect().center(), 0));
  Vec2 pantalla = platform::RectUtility::WorldToScreenPoint(mundo);
  Vec2 local;
  if (!platform::RectUtility::ScreenPointToLocalPoint(*efectos, pantalla, local)) return {};
  return local;
}

void JuegoMaqueta::Copitos(RectTransform* de, int n) {
  RectTransform* efectos = Capa(capaEfectos);
  if (!de || !efectos) return;
  platform::Sprite copo = Arte("MAINSCENE-copo");
  Vec2 c = Local(de);
  // Converts de's width into the layer's units by the ratio of the two scales, then takes three
  // quarters: 400 wide at a ratio of 0.9 gives 270. The 0.0001 floor avoids dividing by zero;
  // small results are raised to 160 below.
  float alcance = de->rect().width * de->lossyScale().x / std::max(efectos->lossyScale().x, 0.0001f) * 0.75f;
  alcance = std::max(alcance, 160.f);
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) {
    Image* f = NuevaImagen("Copito", efectos, copo);
    RectTransform& rt = f->rectTransform();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({80, 87});
    rt.SetAnchoredPosition(c);
    // Even steps round the circle, 72 degrees for five flakes, plus a random turn so bursts
    // differ.
    float angulo = static_cast<float>(i) / static_cast<float>(n) * 2 * platform::Pi + platform::Random::Value() * 0.6f;
    Vec2 destino = c + Vec2{std::cos(angulo), std::sin(angulo)} * alcance;
    platform::Sequence seq = platform::Tweens::NewSequence();
    seq.Append(platform::UiTweens::MoveAnchored(rt, destino, 0.6f).SetEase(platform::Ease::OutQuad));
    seq.Join(platform::Tweens::Scale(rt, 0.3f, 0.6f));
    seq.Join(platform::UiTweens::Fade(*f, 0, 0.6f).SetEase(platform::Ease::InQuad));
    // Ir does not clear the effects layer, so each flake removes itself; the link ends the
    // sequence if the flake goes earlier.
    seq.SetRealTime().SetLink(&f->object()).OnComplete(Quitar(&f->object()));
  }
}

void JuegoMaqueta::Confeti(int n) {
  static constexpr std::array<Color, 5> Colores{
      Color{1, 143 / 255.f, 182 / 255.f, 1}, Color{143 / 255.f, 208 / 255.f, 1, 1},
      Color{1, 211 / 255.f, 77 / 255.f, 1}, Color{182 / 255.f, 162 / 255.f, 1, 1},
      Color{138 / 255.f, 240 / 255.f, 228 / 255.f, 1}};
  RectTransform* efectos = Capa(capaEfectos);
  const float alto = AltoLienzo();
  for (int i = 0; efectos && i < n; ++i) {
    Image* p = NuevaImagen("Confeti", efectos, {});
    p->SetColor(Colores[static_cast<std::size_t>(i) % Colores.size()]);
    RectTransform& rt = p->rectTransform();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({24, 36});
    float x = platform::Random::Range(0.f, AnchoLienzo);
    float y = 60 + platform::Random::Range(0.f, 300.f);
    rt.SetAnchoredPosition({x, y});
    float giro = platform::Random::Range(0.f, 360.f);
    rt.SetLocalEulerAngles({0, 0, giro});
    float d = platform::Random::Range(1.6f, 2.2f);
    // y counts up from the top edge, so starts lie 60 to 360 above the screen. On a canvas 2688
    // high, a start at 60 ends at -3028 and one at 360 at -2728, both past the bottom edge, so the
    // piece is out of sight before it is destroyed.
    Vec2 destino{x + platform::Random::Range(-200.f, 200.f), y - 400 - alto};
    platform::Sequence seq = platform::Tweens::NewSequence();
    seq.Append(platform::UiTweens::MoveAnchored(rt, destino, d).SetEase(platform::Ease::InQuad));
    seq.Join(platform::Tweens::RotateZ(rt, giro + 720, d));
    seq.SetDelay(platform::Random::Range(0.f, 0.4f));
    seq.SetRealTime().SetLink(&p->object()).OnComplete(Quitar(&p->object()));
  }
  // Plays once as the pieces set off, also when n is zero or there is no effects layer.
  Sonar(sonidoFestejo, 1);
}

// ---- touch relay ----

Toque* JuegoMaqueta::Tocable(platform::Graphic* g) {
  // Each call adds another relay, so call it once for each graphic.
  auto* t = g->object().AddComponent<Toque>();
  g->SetRaycastTarget(true);
  return t;
}

}  // namespace Fenlora::Juegos
