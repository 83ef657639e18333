// The frame's builders: primitives, pieces, panels, buttons, navigation, texts, trays, progress bars.
#include <algorithm>

#include "games/frame/juego_maqueta.h"
#include "platform/core/log.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/boton_rebote.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/imagen_hija.h"
#include "shell/ui/sonido_boton.h"

namespace Fenlora::Juegos {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

namespace {

// Measured downward from the top edge; Nav negates it because anchored y grows upward.
constexpr float NavArriba = JuegoMaqueta::CentroNav.y;
constexpr float NavLado = JuegoMaqueta::CentroNav.x;

// Takes touches, clicks without colour transition and squashes when pressed.
platform::Button* HacerBoton(Image* img) {
  img->SetRaycastTarget(true);
  auto* b = img->object().AddComponent<platform::Button>();
  img->object().AddComponent<UI::BotonRebote>();
  return b;
}

void Redondear(Image* img, float radio) {
  img->SetSprite(Unas::FormasUna::Redondo());
  img->SetType(Image::Type::Sliced);
  img->SetPixelsPerUnitMultiplier(Unas::FormasUna::Multiplicador(radio));
}

}  // namespace

// ---- primitives ----

Image* JuegoMaqueta::NuevaImagen(std::string nombre, RectTransform* padre, const platform::Sprite& s) {
  return UI::ImagenHija(std::move(nombre), padre ? &padre->object() : nullptr, s, {.rebanar = false});
}

RectTransform* JuegoMaqueta::Estirado(std::string nombre, RectTransform* padre) {
  Object* o = platform::CreateUiObject(std::move(nombre), padre ? &padre->object() : nullptr);
  RectTransform* r = &platform::EnsureRectTransform(*o);
  Llenar(r);
  return r;
}

// Anchors on opposite corners with no offsets make the rectangle follow its parent when that
// changes size.
void JuegoMaqueta::Llenar(RectTransform* r) {
  r->SetAnchors({0, 0}, {1, 1});
  r->SetOffsetMin({0, 0});
  r->SetOffsetMax({0, 0});
}

// Places r by its centre, measured from the parent's top left corner with y downward: (100, 50)
// becomes an anchored position of (100, -50). It also resets pivot and scale, so Pivote and any
// starting scale have to come after it.
RectTransform* JuegoMaqueta::Colocar(RectTransform* r, RectTransform* padre, float x, float y, float w, float h) {
  if (padre && r->parent() != padre) r->SetParent(padre, false);
  r->SetAnchors({0, 1}, {0, 1});
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta({w, h});
  r->SetAnchoredPosition({x, -y});
  r->SetLocalScale({1, 1, 1});
  return r;
}

// Moves the pivot without moving the rectangle on screen. Going from the centre to the top of a
// piece 560 tall adds 0.5 * 560 = 280 to its y. The shift ignores scale and rotation, so call it
// before changing those and once the size is set.
void JuegoMaqueta::Pivote(RectTransform* r, Vec2 pivote) {
  Vec2 antes = r->pivot();
  Vec2 tam = r->rect().size();
  r->SetPivot(pivote);
  r->SetAnchoredPosition(r->anchoredPosition() + Vec2::Scale(pivote - antes, tam));
}

// ---- pieces and shapes ----

Image* JuegoMaqueta::Pieza(RectTransform* padre, std::string_view nombre, float x, float y, float w, float h,
                           bool contener) {
  platform::Sprite s = Arte(nombre);
  Image* img = NuevaImagen(nombre.empty() ? std::string("Pieza") : std::string(nombre), padre, s);
  Colocar(&img->rectTransform(), padre, x, y, w, h);
  img->SetPreserveAspect(contener);
  // An image without a sprite would draw as a white block. It is made clear instead, and keeps its
  // place and size in the layout.
  if (!s) img->SetColor({1, 1, 1, 0});
  return img;
}

// Sizes the piece from its art times k, so proportions hold; 300 by 300 stands in when the art has
// no size, which gives 150 by 150 for k = 0.5.
Image* JuegoMaqueta::PiezaA(RectTransform* padre, std::string_view nombre, float x, float y, float k) {
  Vec2 tam = TamArte(nombre, {300, 300}) * k;
  return Pieza(padre, nombre, x, y, tam.x, tam.y, true);
}

Image* JuegoMaqueta::Panel(RectTransform* padre, float x, float y, float w, float h, platform::Color color,
                           float radio) {
  Image* img = NuevaImagen("Panel", padre, {});
  Redondear(img, radio);
  img->SetColor(color);
  Colocar(&img->rectTransform(), padre, x, y, w, h);
  return img;
}

// A square panel whose corner radius is half its side is a circle.
Image* JuegoMaqueta::Circulo(RectTransform* padre, float x, float y, float d, platform::Color color) {
  return Panel(padre, x, y, d, d, color, d / 2);
}

// ---- buttons ----

platform::Button* JuegoMaqueta::Boton(RectTransform* padre, std::string_view nombre, float x, float y, float w, float h,
                                      std::function<void()> alTocar, std::optional<std::string> sonido, bool contener) {
  Image* img = Pieza(padre, nombre, x, y, w, h, contener);
  // Without art, Pieza leaves the image clear, so the button is made a visible white shape that
  // can still be pressed. ArmarPanel passes an empty name on purpose and restyles the result.
  if (!img->sprite()) {
    Redondear(img, 0);
    img->SetColor(platform::Color::White());
    img->SetPreserveAspect(false);
  }
  platform::Button* b = HacerBoton(img);
  // No sound name means the common tap at 0.8 volume; a name is played through the game. The game
  // is held weakly, so if it is gone its sound is skipped but alTocar still runs.
  b->onClick().AddListener(
      [yo = platform::Ref<JuegoMaqueta>(this), sonido = std::move(sonido), alTocar = std::move(alTocar)] {
        if (!sonido) {
          UI::SonidoBoton::Tocar(0.8f);
        } else if (JuegoMaqueta* j = yo.Get()) {
          j->Sonar(*sonido, 1);
        }
        if (alTocar) alTocar();
      });
  return b;
}

// Keep the object's name: TerminarPaso finds the mark by it to stop the beat started here. The
// step sound plays before the action.
platform::Button* JuegoMaqueta::Palomita(RectTransform* padre, float x, float y, float lado,
                                         std::function<void()> alTocar) {
  Image* img = NuevaImagen("Palomita", padre, palomita);
  Colocar(&img->rectTransform(), padre, x, y, lado, lado);
  img->SetPreserveAspect(true);
  platform::Button* b = HacerBoton(img);
  Latir(&img->transform());
  b->onClick().AddListener([yo = platform::Ref<JuegoMaqueta>(this), alTocar = std::move(alTocar)] {
    if (JuegoMaqueta* j = yo.Get()) j->SonarPaso();
    if (alTocar) alTocar();
  });
  return b;
}

platform::Button* JuegoMaqueta::Nav(const platform::Sprite& s, std::string nombre, float x, float ancho,
                                    platform::SharedClip sonido, std::function<void()> alTocar) {
  RectTransform* vista = Escena();
  PLATFORM_ASSERT(vista != nullptr, "navigation buttons need a view: build them from a view's builder");
  Image* img = NuevaImagen(std::move(nombre), vista, s);
  RectTransform& rt = img->rectTransform();
  // The sign of x picks the corner: zero or more hangs from the top left, negative from the top
  // right, so Siguiente mirrors the others by passing -NavLado.
  Vec2 ancla = x >= 0 ? Vec2{0, 1} : Vec2{1, 1};
  rt.SetAnchors(ancla, ancla);
  rt.SetPivot({0.5f, 0.5f});
  Vec2 tam = s ? s.originalSize() : Vec2{};
  // The height follows the art's proportions: at a width of 232, art of 200 by 100 gives 116.
  // Without art the button is square.
  float alto = tam.x > 0 ? ancho * tam.y / tam.x : ancho;
  rt.SetSizeDelta({ancho, alto});
  rt.SetAnchoredPosition({x, -NavArriba});
  platform::Button* b = HacerBoton(img);
  b->onClick().AddListener(
      [yo = platform::Ref<JuegoMaqueta>(this), sonido = std::move(sonido), alTocar = std::move(alTocar)] {
        if (JuegoMaqueta* j = yo.Get()) j->Sonar(sonido, 1);
        if (alTocar) alTocar();
      });
  return b;
}

platform::Button* JuegoMaqueta::Casita() {
  // The scene controller is looked up when the button is tapped, not when it is built, so nothing
  // is held between the two.
  return Nav(casita, "Casita", NavLado, 232, sonidoCasita, [] {
    if (EscenaMinijuego* e = EscenaMinijuego::Actual()) e->Regresar();
  });
}

platform::Button* JuegoMaqueta::Regresar(std::function<void()> alTocar) {
  return Nav(regresar, "Regresar", NavLado, 290, sonidoRegresar, std::move(alTocar));
}

platform::Button* JuegoMaqueta::Siguiente(std::function<void()> alTocar, bool latiendo) {
  platform::Button* b = Nav(siguiente, "Siguiente", -NavLado, 290, sonidoSiguiente, std::move(alTocar));
  if (latiendo) Latir(&b->transform());
  return b;
}

// ---- texts and trays ----

platform::Text* JuegoMaqueta::Texto(RectTransform* padre, std::string_view texto, float x, float y, float tamano,
                                    std::optional<platform::Color> color, float ancho) {
  Object* o = platform::CreateUiObject("Texto", padre ? &padre->object() : nullptr);
  auto* t = o->AddComponent<platform::Text>();
  // The box is 1.6 times the letter size in height, leaving room above and below the line.
  Colocar(&platform::EnsureRectTransform(*o), padre, x, y, ancho, tamano * 1.6f);
  if (letra) t->SetFont(letra);
  platform::TextSettings ajustes = t->settings();
  ajustes.fontSize = tamano;
  // The text stays on one line, so a long one shrinks to fit ancho, down to half of tamano at the
  // smallest.
  ajustes.autoSize = true;
  ajustes.minFontSize = tamano * 0.5f;
  ajustes.maxFontSize = tamano;
  ajustes.alignment = platform::TextAlignment::Center();
  ajustes.wrap = false;
  t->SetSettings(ajustes);
  t->SetColor(color.value_or(Tinta));
  t->SetRaycastTarget(false);
  t->SetText(texto);
  return t;
}

// Lays the elements in one centred row, shrinking them together when they don't fit but never
// enlarging them. The buttons come back in the order of elementos.
std::vector<platform::Button*> JuegoMaqueta::Bandeja(RectTransform* j, const std::vector<ElementoBandeja>& elementos,
                                                     const OpcionesBandeja& o) {
  constexpr float Centro = 591, Ancho = 1162, Alto = 320, Cabe = 1110;
  Image* fondoBandeja = nullptr;
  if (!o.fondoArte.empty() && Arte(o.fondoArte)) {
    fondoBandeja = Pieza(j, o.fondoArte, Centro, o.y, Ancho, Alto, false);
  } else {
    fondoBandeja = Panel(j, Centro, o.y, Ancho, Alto, {1, 1, 1, 0.6f}, 0);
  }
  fondoBandeja->object().SetName("Bandeja");

  float total = 0;
  for (const ElementoBandeja& e : elementos) total += e.w;
  // There is one gap fewer than elements; the signed cast and the max keep an empty list at 0 gaps
  // instead of wrapping around.
  total += static_cast<float>(std::max<int>(static_cast<int>(elementos.size()) - 1, 0)) * o.hueco;
  // Three elements of 400 with gaps of 30 total 1260, so k is 1110 / 1260, about 0.88, and the row
  // starts at 591 - 555 = 36. The inner max avoids dividing by zero for an empty row.
  float k = std::min(Cabe / std::max(total, 1.f), 1.f);
  float borde = Centro - total * k / 2;

  std::vector<platform::Button*> botones;
  botones.reserve(elementos.size());
  for (std::size_t i = 0; i < elementos.size(); ++i) {
    const ElementoBandeja& e = elementos[i];
    float w = k * e.w, h = k * e.h;
    float cx = borde + w / 2;
    float bw = w, bh = h;
    if (o.tarjetas) {
      // Asked once while building, so a later change of selection shows only when the tray is
      // built again.
      bool marcada = o.marcado && o.marcado(static_cast<int>(i));
      Panel(j, cx, o.y, w, h, marcada ? Hex("#FFF3C4") : platform::Color::White(), 40);
      // The art takes 80% of the card, which is created first and so lies behind it. The card
      // keeps the full w, and the spacing does not change.
      bw *= 0.8f;
      bh *= 0.8f;
    }
    platform::Button* b = nullptr;
    b = Boton(j, e.arte, cx, o.y, bw, bh, nullptr, o.sonido, true);
    // Added after Boton returns because tocar receives the button's own rectangle. An element
    // without tocar still sounds and squashes but does nothing else.
    b->onClick().AddListener([tocar = e.tocar, r = platform::Ref<Object>(&b->object())] {
      if (!tocar) return;
      if (Object* obj = r.Get())
        if (RectTransform* rt = platform::RectOf(obj)) tocar(*rt);
    });
    b->object().SetName(e.arte.empty() ? std::string("Elemento") : e.arte);
    botones.push_back(b);
    borde += k * (e.w + o.hueco);
  }
  return botones;
}

// Returns the function that sets the bar, with v from 0 to 1. It holds the fill weakly, so calling
// it after the view is gone does nothing.
std::function<void(float)> JuegoMaqueta::Progreso(RectTransform* padre, float x, float y, float w) {
  Image* barra = Panel(padre, x, y, w, 50, {1, 1, 1, 0.85f}, 25);
  barra->object().SetName("Progreso");
  Image* relleno = Panel(&barra->rectTransform(), 0, 25, 0, 50, Hex("#FF6B9D"), 25);
  // With the pivot on the left edge the fill grows only to the right. Its width is still 0 here,
  // so the change of pivot does not shift it.
  Pivote(&relleno->rectTransform(), {0, 0.5f});
  return [r = platform::Ref<Object>(&relleno->object()), w](float v) {
    Object* obj = r.Get();
    if (!obj) return;
    // Anything above zero starts at 50, the bar's height, so the rounded ends keep their shape.
    // For w = 500, v = 0.5 gives 50 + 225 = 275 and v = 1 gives 500; zero or less hides the fill.
    float ancho = v <= 0 ? 0 : 50 + std::clamp(v, 0.f, 1.f) * (w - 50);
    platform::EnsureRectTransform(*obj).SetSizeDelta({ancho, 50});
  };
}

}  // namespace Fenlora::Juegos
