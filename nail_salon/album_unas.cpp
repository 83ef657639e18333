/*
 * Shows the saved nail photos as cards and one of them large at a time. ConstruirAlbum wires the
 * objects while the root is inactive, and waking it runs OnWake, which sizes the viewer, adds its
 * buttons and makes the title. Abrir reads the folder through AlbumFotos and fills the cards; a
 * tap passes the card's index to Ver, which loads the full picture and keeps its path in verRuta
 * for PedirBorrar and Borrar. Textures are owned here and must be released by hand: thumbnails by
 * Soltar, the large picture by CerrarVisor, Ver or OnDestroy.
 */
#include "nail_salon/album_unas.h"

#include <algorithm>
#include <cmath>

#include "nail_salon/album_fotos.h"
#include "nail_salon/sonidos_unas.h"
#include "nail_salon/vista_una.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/events.h"
#include "platform/ui/mask.h"
#include "shell/core/idioma.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/ventana_borrar.h"

namespace Fenlora::Unas {

namespace {

using platform::Color;
using platform::Object;
using platform::RectTransform;
using platform::Tweens;
using platform::Vec2;

constexpr Color Blanco{1, 1, 1, 1};
constexpr Color Rosa{251 / 255.f, 227 / 255.f, 240 / 255.f, 1};
constexpr Color Morado{124 / 255.f, 77 / 255.f, 216 / 255.f, 1};
constexpr Color Borde{168 / 255.f, 46 / 255.f, 106 / 255.f, 1};
constexpr Vec2 PosFoto{0, 100};
constexpr Vec2 PosBorrar{0, -850}, TamBorrar{240, 240};
constexpr Vec2 PosCerrar{515.925f, 852.725f}, TamCerrar{170, 170};
// Three rows need this much: the last card's centre is 1078 below the top and its half height is
// 200, so it ends at 1278 with 34 to spare. ConstruirAlbum repeats the number as a literal.
constexpr float AltoLista = 1312;

RectTransform& Centrado(Object& o, Vec2 pos, Vec2 tam) {
  RectTransform& rt = platform::EnsureRectTransform(o);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(tam);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// A rounded shape: the shared rounded sprite drawn sliced with corners of radio, no hit-testing.
platform::Image* Redondo(std::string nombre, Object* padre, Vec2 pos, Vec2 tam, Color color, float radio) {
  Object* o = platform::CreateUiObject(std::move(nombre), padre);
  Centrado(*o, pos, tam);
  auto* img = o->AddComponent<platform::Image>();
  img->SetSprite(FormasUna::Redondo());
  img->SetType(platform::Image::Type::Sliced);
  img->SetPixelsPerUnitMultiplier(FormasUna::Multiplicador(radio));
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

// A tap on a card, through the salon's tap relay (a click: a drag of the scroll view under it is not one).
void AlTocar(Object& o, std::function<void()> fn) {
  // A relay already on the object is reused, but each call adds one more listener that is not
  // taken off, so call this once per object.
  auto* t = o.GetComponent<ToqueUna>();
  if (!t) t = o.AddComponent<ToqueUna>();
  t->alTocar.SubscribeForever(std::move(fn));
}

void Estirar(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

}  // namespace

// Columns run -1, 0, 1 around the list's centre and rows go down from its top. Slot 5 has row 1
// and column 1: x = 340 + 24 = 364, y = -(424 + 230) = -654. This is the card's centre, so row 0
// starts 30 units below the top.
Vec2 AlbumUnas::Lugar(int i) {
  const int fila = i / 3;
  return {static_cast<float>(i % 3 - 1) * (Ancho + Hueco), -(static_cast<float>(fila) * (Alto + Hueco) + 230)};
}

void AlbumUnas::Actividad() {
  if (actividad) actividad();
}

bool AlbumUnas::VisorAbierto() const {
  Object* v = visor.Get();
  return v && v->activeSelf();
}

// ---- building ----

void AlbumUnas::OnWake() {
  Object& yo = object();
  if (auto* b = visorBorrar.Get()) {
    auto* boton = b->object().GetComponent<platform::Button>();
    if (!boton) boton = b->object().AddComponent<platform::Button>();
    boton->onClick().AddListener([this] { PedirBorrar(); });
  }
  if (auto* c = visorCerrar.Get()) c->onClick().AddListener([this] { CerrarVisor(); });
  if (auto* c = visorConfirmar.Get()) c->SetActive(false);
  if (Object* panel = yo.FindChild("Panel")) panel->SetActive(false);
  Vec2 posTitulo = TituloPorDefecto;
  if (Object* icono = yo.FindChild("Icono")) {
    if (auto* rt = platform::RectOf(icono)) posTitulo = rt->anchoredPosition();
    icono->SetActive(false);
  }
  Titulo(posTitulo);

  if (auto* b = visorBorrar.Get()) {
    if (platform::Sprite icono = UI::VentanaBorrar::Icono()) {
      b->SetSprite(icono);
      b->SetPreserveAspect(true);
    }
    b->SetRaycastTarget(true);
    Centrado(b->object(), PosBorrar, TamBorrar);
  }

  if (auto* foto = visorFoto.Get()) {
    RectTransform& rt = Centrado(foto->object(), PosFoto, LienzoMarco * Marco);
    rt.SetLocalScale({1, 1, 1});
    foto->SetRaycastTarget(false);
    // Without a frame picture, or with a hole of 1 unit or less, the whole photo stays at full
    // size and unframed.
    if (marco && huecoTam.x > 1 && huecoTam.y > 1) {
      // Only the frame's hole shows the photo; the frame lies where the whole photo would.
      const Vec2 esquina = (huecoPos - huecoTam * 0.5f + LienzoMarco * 0.5f);
      // The corner is the hole's lower left measured from the canvas's lower left; dividing by the
      // canvas gives fractions of the photo. A hole of 300.5 x 428.5 centred at (0, 0) has its
      // corner at (150.25, 214.25), so the rect is 0.25, 0.25, 0.5, 0.5.
      foto->SetUvRect({esquina.x / LienzoMarco.x, esquina.y / LienzoMarco.y, huecoTam.x / LienzoMarco.x,
                       huecoTam.y / LienzoMarco.y});
      rt.SetSizeDelta(huecoTam * Marco);
      rt.SetAnchoredPosition(huecoPos * Marco + PosFoto);
      Object* m = platform::CreateUiObject("Marco", &foto->object());
      // The photo now sits at the hole's centre, so its child moves back by the same offset to
      // keep the frame centred on PosFoto. As a child it also grows with the photo in Ver.
      Centrado(*m, huecoPos * -Marco, LienzoMarco * Marco);
      auto* img = m->AddComponent<platform::Image>();
      img->SetSprite(marco);
      img->SetRaycastTarget(false);
    }
  }

  if (Object* v = visor.Get()) {
    Object* o = platform::CreateUiObject("BotonCerrar", v);
    Centrado(*o, PosCerrar, TamCerrar);
    auto* img = o->AddComponent<platform::Image>();
    if (platform::Sprite s = platform::Resources::LoadSprite("ventana-borrar/cancelar")) img->SetSprite(s);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(true);
    auto* boton = o->AddComponent<platform::Button>();  // no colour transition: buttons have none
    boton->onClick().AddListener([this] {
      SonidosUnas::Tocar("siguiente");
      CerrarVisor();
    });
    botonCerrar = o;
    v->SetActive(false);
  }
}

void AlbumUnas::Titulo(Vec2 posicion) {
  Object* o = platform::CreateUiObject("Titulo", &object());
  Centrado(*o, posicion, {1000, 180});
  auto* t = o->AddComponent<platform::Text>();
  if (letra) t->SetFont(letra);
  platform::TextSettings ajustes = t->settings();
  ajustes.fontSize = 110;
  ajustes.autoSize = false;
  ajustes.alignment = platform::TextAlignment::Center();
  ajustes.wrap = false;
  t->SetSettings(ajustes);
  t->SetColor(Blanco);
  t->SetOutline(0.22f, Borde);
  t->SetRaycastTarget(false);
  t->SetText(Idioma::T("Mis uñas", "My nails", "Minhas unhas"));
  titulo = o;
}

// ---- listing ----

void AlbumUnas::Soltar(Carta& c) {
  // The image lets go first, so it does not draw a released texture. The empty path makes Ver
  // ignore the card, and a second call on the same card changes nothing more.
  if (auto* m = c.mini.Get()) m->SetTexture({});
  if (c.textura) c.textura.Release();
  c.textura = {};
  c.ruta.clear();
}

void AlbumUnas::NuevaCarta() {
  Object* padre = lista.Get();
  if (!padre) return;
  platform::Image* tarjeta = Redondo("tarjeta", padre, {}, {Ancho, Alto}, Blanco, 46);
  RectTransform& rt = *platform::RectOf(&tarjeta->object());
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});
  tarjeta->SetRaycastTarget(true);
  // The handler keeps the index and not a pointer, because push_back may move the cards in memory.
  // It stays right as long as cards are added at the end and not removed or reordered.
  const int k = static_cast<int>(cartas.size());
  AlTocar(tarjeta->object(), [this, k] { Ver(k); });
  Redondo("Adentro", &tarjeta->object(), {}, {318, 378}, Rosa, 38);
  Object* m = platform::CreateUiObject("miniatura", &tarjeta->object());
  // The 240 x 222 thumbnail times 1.25, so it is not distorted.
  Centrado(*m, {}, {300, 277.5f});
  auto* raw = m->AddComponent<platform::RawImage>();
  raw->SetRaycastTarget(false);
  cartas.push_back({&tarjeta->object(), raw, {}, {}});
}

void AlbumUnas::Entrar(RectTransform& r, int i) {
  // A reused card may still be growing from the last listing, so that tween is stopped before a
  // new one starts. Slot 0 begins after 0.05 s and slot 8 after 0.45 s, which fills the grid one
  // card after another.
  Tweens::Kill(&r);
  r.SetLocalScale({0, 0, 1});
  Tweens::Scale(r, 1.0f, 0.35f)
      .SetEase(platform::Ease::OutBack)
      .SetDelay(0.05f + 0.05f * static_cast<float>(i))
      .SetRealTime()
      .SetLink(&r.object());
}

Object* AlbumUnas::TarjetaNueva(int slot) {
  Object* padre = lista.Get();
  if (!padre) return nullptr;
  platform::Image* nueva = Redondo("Nueva", padre, Lugar(slot), {Ancho, Alto}, {1, 1, 1, 0.6f}, 46);
  platform::RectOf(&nueva->object())->SetAnchors({0.5f, 1}, {0.5f, 1});
  nueva->SetRaycastTarget(true);
  AlTocar(nueva->object(), [this] {
    SonidosUnas::Tocar("siguiente");
    if (nuevaMano) nuevaMano();
  });
  platform::Image* mas = Redondo("Mas", &nueva->object(), {}, {190, 190}, Morado, 95);
  Redondo("H", &mas->object(), {}, {110, 30}, Blanco, 15);
  Redondo("V", &mas->object(), {}, {30, 110}, Blanco, 15);
  // The pulse runs on the plus disc and not on the card, whose own scale Entrar resets and
  // animates. It has no end of its own and is tied to the disc's life.
  Tweens::Scale(mas->transform(), 1.08f, 0.6f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(&mas->object());
  return &nueva->object();
}

Object* AlbumUnas::Vacia(int slot) {
  Object* padre = lista.Get();
  if (!padre) return nullptr;
  platform::Image* vacia = Redondo("Vacia", padre, Lugar(slot), {Ancho, Alto}, {1, 1, 1, 0.25f}, 46);
  platform::RectOf(&vacia->object())->SetAnchors({0.5f, 1}, {0.5f, 1});
  return &vacia->object();
}

void AlbumUnas::Abrir() {
  for (Carta& c : cartas) Soltar(c);
  for (auto& e : extras)
    if (Object* o = e.Get()) Object::Destroy(o);
  extras.clear();

  const std::vector<std::string> fotos = AlbumFotos::Lista();
  // The loop below also asks for the list because NuevaCarta adds nothing without it, and the
  // count would never reach n. Cards past n are kept but hidden.
  const int n = std::min(static_cast<int>(fotos.size()), AlbumFotos::Maximo);
  while (static_cast<int>(cartas.size()) < n && lista.Get()) NuevaCarta();
  for (int k = 0; k < static_cast<int>(cartas.size()); ++k) {
    Carta& c = cartas[static_cast<std::size_t>(k)];
    Object* raiz = c.raiz.Get();
    if (!raiz) continue;
    raiz->SetActive(k < n);
    if (k >= n) continue;
    c.ruta = fotos[static_cast<std::size_t>(k)];
    RectTransform& rt = *platform::RectOf(raiz);
    rt.SetAnchoredPosition(Lugar(k));
    // A thumbnail that cannot be loaded leaves its picture transparent over the pink panel. The
    // card keeps its path, so a tap can still open the full photo.
    if (auto t = AlbumFotos::Cargar(AlbumFotos::MiniDe(c.ruta))) c.textura = std::move(*t);
    if (auto* m = c.mini.Get()) {
      m->SetTexture(c.textura);
      m->SetColor(c.textura ? Blanco : Color{1, 1, 1, 0});
    }
    Entrar(rt, k);
  }
  for (int k = n; k < AlbumFotos::Maximo; ++k) {
    // The first free slot gets the new-hand card: with 4 photos that is slot 4, and 5 to 8 are
    // empty. With nine photos the loop does not run, so there is no such card.
    Object* o = k == static_cast<int>(fotos.size()) ? TarjetaNueva(k) : Vacia(k);
    if (!o) continue;
    extras.emplace_back(o);
    Entrar(*platform::RectOf(o), k);
  }
  if (RectTransform* l = platform::RectOf(lista.Get())) {
    l->SetSizeDelta({l->sizeDelta().x, AltoLista});
    l->SetAnchoredPosition({0, 0});
  }
  if (auto* d = desliza.Get()) {
    d->StopMovement();
    d->SetVerticalNormalizedPosition(1);
  }
  // Hides the viewer without releasing the large picture, clearing verRuta or bringing the title
  // back. CerrarVisor does those, and Borrar runs it before listing again.
  if (Object* v = visor.Get()) v->SetActive(false);
}

// ---- viewer ----

void AlbumUnas::Ver(int k) {
  Actividad();
  if (k < 0 || k >= static_cast<int>(cartas.size())) return;
  const std::string ruta = cartas[static_cast<std::size_t>(k)].ruta;
  if (ruta.empty()) return;
  // Loaded before the old picture is released, so a photo that cannot be read leaves the viewer,
  // grande and verRuta as they were.
  auto foto = AlbumFotos::Cargar(ruta);
  if (!foto) return;
  if (grande) grande.Release();
  grande = std::move(*foto);
  verRuta = ruta;
  auto* imagen = visorFoto.Get();
  if (imagen) imagen->SetTexture(grande);
  if (Object* v = visor.Get()) v->SetActive(true);
  if (Object* t = titulo.Get()) t->SetActive(false);
  if (imagen) {
    platform::Transform& tr = imagen->transform();
    Tweens::Kill(&tr);
    tr.SetLocalScale({0.85f, 0.85f, 1});
    Tweens::Scale(tr, 1.0f, 0.3f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(&imagen->object());
  }
  SonidosUnas::Tocar("album-abrir");
}

bool AlbumUnas::CerrarVisor() {
  if (!VisorAbierto()) return false;
  visor.Get()->SetActive(false);
  if (Object* t = titulo.Get()) t->SetActive(true);
  if (auto* imagen = visorFoto.Get()) imagen->SetTexture({});
  if (grande) grande.Release();
  grande = {};
  verRuta.clear();
  return true;
}

void AlbumUnas::PedirBorrar() {
  Actividad();
  if (verRuta.empty() || !VisorAbierto()) return;
  if (auto* b = visorBorrar.Get()) {
    platform::Transform& tr = b->transform();
    // Finishes a punch still running, so quick taps start from the rest scale and the button does
    // not drift in size.
    Tweens::Complete(&tr);
    Tweens::PunchScale(tr, {0.2f, 0.2f, 0.2f}, 0.3f, {.vibrato = 6, .elasticity = 0.5f})
        .SetRealTime()
        .SetLink(&b->object());
  }
  platform::Ref<AlbumUnas> yo(this);
  UI::VentanaBorrar::Abrir(&transform(), [yo] {
    if (AlbumUnas* a = yo.Get()) a->Borrar();
  });
}

void AlbumUnas::Borrar() {
  // The path is checked again because the viewer may have closed while the dialog was up. The
  // files are deleted before CerrarVisor, which clears verRuta.
  if (verRuta.empty()) return;
  AlbumFotos::Borrar(verRuta);
  SonidosUnas::Tocar("album-borrar");
  CerrarVisor();
  Abrir();
}

void AlbumUnas::Cerrar() {
  // The cards stay with empty paths, so Abrir must run before they can show or open anything
  // again.
  CerrarVisor();
  for (Carta& c : cartas) Soltar(c);
}

void AlbumUnas::OnDestroy() {
  for (Carta& c : cartas) Soltar(c);
  if (grande) grande.Release();
  grande = {};
}

// ---- the screen built in code ----

AlbumUnas* ConstruirAlbum(Object* padre, platform::FontAsset* letra, platform::Sprite marco, Vec2 huecoPos,
                          Vec2 huecoTam) {
  Object* raiz = platform::CreateUiObject("Album", padre);
  Estirar(platform::EnsureRectTransform(*raiz));
  // Held back until every field is set: the component builds its parts when it wakes.
  raiz->SetActive(false);

  // The scroll view: a viewport over the grid's width, the list as its content.
  Object* vista = platform::CreateUiObject("Desliza", raiz);
  RectTransform& rv = Centrado(*vista, {0, -60}, {3 * AlbumUnas::Ancho + 2 * AlbumUnas::Hueco + 40, 1480});
  (void)rv;
  auto* fondoVista = vista->AddComponent<platform::Image>();
  // Invisible but hit-testable, so a drag that starts in a gap between cards still moves the list.
  fondoVista->SetColor({1, 1, 1, 0});
  fondoVista->SetRaycastTarget(true);
  vista->AddComponent<platform::RectMask2D>();
  auto* scroll = vista->AddComponent<platform::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  Object* contenido = platform::CreateUiObject("Lista", vista);
  RectTransform& rl = platform::EnsureRectTransform(*contenido);
  rl.SetAnchors({0, 1}, {1, 1});
  rl.SetPivot({0.5f, 1});
  rl.SetSizeDelta({0, 1312});
  rl.SetAnchoredPosition({0, 0});
  scroll->SetContent(&rl);
  scroll->SetViewport(platform::RectOf(vista));

  // The viewer: a dimmed backdrop, the photo and the delete button.
  Object* visor = platform::CreateUiObject("Visor", raiz);
  Estirar(platform::EnsureRectTransform(*visor));
  auto* velo = visor->AddComponent<platform::Image>();
  velo->SetColor({0.16f, 0.05f, 0.2f, 0.82f});
  velo->SetRaycastTarget(true);  // the grid under it takes no taps while a photo is open
  Object* foto = platform::CreateUiObject("Foto", visor);
  auto* raw = foto->AddComponent<platform::RawImage>();
  Object* borrar = platform::CreateUiObject("Borrar", visor);
  auto* imgBorrar = borrar->AddComponent<platform::Image>();

  auto* album = raiz->AddComponent<AlbumUnas>();
  album->desliza = scroll;
  album->lista = contenido;
  album->visor = visor;
  album->visorFoto = raw;
  album->visorBorrar = imgBorrar;
  album->letra = letra;
  album->marco = std::move(marco);
  album->huecoPos = huecoPos;
  album->huecoTam = huecoTam;
  // Under a parent that is still inactive, as in Armar, OnWake waits for that parent, which leaves
  // time to set actividad and nuevaMano.
  raiz->SetActive(true);
  return album;
}

}  // namespace Fenlora::Unas
