/*
 * Builds the nail salon's object tree in code and starts it. CargarArte collects pictures, sounds
 * and JSON data into one ArteUnas. Armar then builds the hand, painting, photo and album screens
 * from it under an inactive root, gives the UnasJuego controller its pointers to them, and
 * activates the root last, which wakes the components with their fields set. Order matters:
 * objects made later under a parent are drawn over earlier ones, and fields must be filled before
 * that activation. The photo and album screens and the controller reach each other through
 * callbacks set in ArmarFotos.
 */
#include "nail_salon/escena_unas.h"

#include <optional>

#include "nail_salon/album_fotos.h"
#include "nail_salon/album_unas.h"
#include "nail_salon/catalogo_unas.h"
#include "nail_salon/foto_unas.h"
#include "nail_salon/manita_guia.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/orilla.h"
#include "nail_salon/pintar_una.h"
#include "nail_salon/sonidos_unas.h"
#include "nail_salon/unas_juego.h"
#include "nail_salon/vista_una.h"
#include "platform/core/log.h"
#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "shell/home/espacio_banner.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/armado.h"
#include "shell/ui/escalar_diseno.h"
#include "shell/ui/safe_area_fitter.h"

namespace Fenlora::Unas {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Resources;
using platform::Sprite;
using platform::Vec2;

namespace {

// ---- layout of the scene data (design units) ----
constexpr Vec2 TamanoContenido{1242, 2413};
// The nail's design size; Una multiplies it by its escala. At EscalaGrande 2.6 the nail to paint
// is 525.2 x 806, and on the tray at 0.55 it is 111.1 x 170.5.
constexpr float AnchoUna = 202, AltoUna = 310;
constexpr Color UnaNatural{1, 0.87f, 0.85f, 1};
constexpr float LadoCasa = 232, LadoSiguiente = 250;
// Casa and Regresar are both placed here, so only one of them should be visible at a time.
constexpr Vec2 PosCasa{-471, 1056};
constexpr Vec2 PosSiguiente{471, -560};
constexpr float YTira = -930;
// Tray nails stand at 2100, 2290, 2480, 2670 and 2860 along the strip, and the tray picture is
// centred at 2480. The content reaches 621 units either side of its centre, so the tray lies
// outside it until the strip is moved.
constexpr float XBandeja = 2100, PasoBandeja = 190;
constexpr float EscalaBandeja = 0.55f;
constexpr Vec2 PosDedo{0, -330};
constexpr float EscalaGrande = 2.6f;
constexpr float YUnaEnDedo = 185;
// Tools run downward in steps of 190: 700, 510, 320, 130, -60, -250. With buttons of 170 that
// leaves 20 between them; the option rows keep the same gap with 150 in steps of 170.
constexpr float XHerramientas = -500, YHerramienta0 = 700, PasoHerramienta = 190, LadoHerramienta = 170;
constexpr float YOpciones = -1010, AltoOpciones = 230, LadoOpcion = 150, PasoOpcion = 170;

RectTransform& Rt(Object* o) { return platform::EnsureRectTransform(*o); }

Object* Nuevo(std::string nombre, Object* padre) { return UI::NuevoUi(std::move(nombre), padre); }

Object* Lleno(std::string nombre, Object* padre) {
  Object* o = Nuevo(std::move(nombre), padre);
  UI::Estirar(Rt(o));
  return o;
}

void Colocar(RectTransform& r, Vec2 ancla, Vec2 pos, Vec2 tam) {
  r.SetAnchors(ancla, ancla);
  r.SetPivot({0.5f, 0.5f});
  r.SetSizeDelta(tam);
  r.SetAnchoredPosition(pos);
}

// A missing picture becomes a plain rectangle in siFalta, so the part still has a shape on screen;
// with a picture the colour is left alone. Pictures with a border are drawn sliced, which keeps
// their corners from stretching. Hit-testing starts off, and callers that want presses, such as
// Boton, switch it on.
Image* Img(const Sprite& s, std::string nombre, Object* padre, Vec2 pos, Vec2 tam, Color siFalta = Color::White()) {
  Object* o = Nuevo(std::move(nombre), padre);
  auto* img = o->AddComponent<Image>();
  img->SetRaycastTarget(false);
  if (s) {
    img->SetSprite(s);
    if (s.hasBorder()) img->SetType(Image::Type::Sliced);
  } else {
    img->SetColor(siFalta);
  }
  Colocar(img->rectTransform(), {0.5f, 0.5f}, pos, tam);
  return img;
}

platform::Button* Boton(const Sprite& s, std::string nombre, Object* padre, Vec2 pos, float lado) {
  Image* img = Img(s, std::move(nombre), padre, pos, {lado, lado}, {1, 0.6f, 0.8f, 1});
  img->SetRaycastTarget(true);
  img->SetPreserveAspect(true);
  return img->object().AddComponent<platform::Button>();
}

// A nail view of 202 x 310 (its parts inside the mask), inactive-safe: the caller sets its place.
// A nail view of the nail's proportions (202 x 310, the layer's), escala times that size.
VistaUna* Una(const ArteUnas& arte, std::string nombre, Object* padre, bool interactiva, float escala) {
  // The order of the children is the order of drawing: masked paint, stamp and pieces first, then
  // the gloss, the long tip and the touch surface on top. Paint, stamp and pieces are children of
  // the mask and are cut to the nail's outline; gloss and tip lie outside it.
  Object* o = Nuevo(std::move(nombre), padre);
  Colocar(Rt(o), {0.5f, 0.5f}, {0, 0}, {AnchoUna * escala, AltoUna * escala});
  Object* m = Lleno("Mascara", o);
  auto* mascara = m->AddComponent<Image>();
  mascara->SetRaycastTarget(false);
  if (Sprite s = arte.Pieza("una-mascara")) mascara->SetSprite(s);
  mascara->SetColor(UnaNatural);
  // The mask's own picture stays visible because it is also the bare nail: its natural colour
  // shows wherever no paint covers it.
  m->AddComponent<platform::Mask>()->SetShowMaskGraphic(true);
  Object* p = Lleno("Pintura", m);
  auto* pintura = p->AddComponent<platform::RawImage>();
  pintura->SetRaycastTarget(false);
  // Off while there is nothing to show; an image without a picture would cover the nail as a plain
  // block.
  pintura->SetEnabled(false);
  Object* se = Lleno("Sello", m);
  auto* sello = se->AddComponent<Image>();
  sello->SetRaycastTarget(false);
  sello->SetEnabled(false);
  Object* pegotes = Lleno("Pegotes", m);
  Object* e = Lleno("Encima", o);
  auto* encima = e->AddComponent<Image>();
  encima->SetRaycastTarget(false);
  if (Sprite s = arte.Pieza("una-brillo"))
    encima->SetSprite(s);
  else
    encima->SetColor({1, 1, 1, 0});
  Object* l = Nuevo("Larga", o);
  RectTransform& rl = Rt(l);
  rl.SetAnchors({0.5f, 1}, {0.5f, 1});
  // Pivot at the bottom, anchor at the nail's top: the tip is 200 high and starts 40 below that
  // edge, so 160 stand out above it, each times escala. At 2.6 it is 520 high with 104
  // overlapping.
  rl.SetPivot({0.5f, 0});
  rl.SetSizeDelta({AnchoUna * escala, 200 * escala});
  rl.SetAnchoredPosition({0, -40 * escala});
  auto* larga = l->AddComponent<Image>();
  larga->SetRaycastTarget(false);
  if (Sprite s = arte.Pieza("una-larga"))
    larga->SetSprite(s);
  else
    larga->SetColor({1, 0.97f, 0.94f, 0.9f});
  l->SetActive(false);
  Object* t = Lleno("Toque", o);
  auto* toque = t->AddComponent<Image>();
  toque->SetColor({1, 1, 1, 0});
  // The fields are filled after the component is added. This relies on the tree being inactive;
  // otherwise the view would wake before it has its parts.
  auto* v = o->AddComponent<VistaUna>();
  v->mascara = mascara;
  v->pintura = pintura;
  v->sello = sello;
  v->pegotes = pegotes;
  v->encima = encima;
  v->larga = larga;
  v->toque = toque;
  v->interactiva = interactiva;
  return v;
}

// ---- the hand screen ----

ManoUnas* ArmarMano(const ArteUnas& arte, Object* contenido, UnasJuego* juego) {
  // The touch zone is made first and lies under the hand. The hand's picture takes no presses, so
  // rubbing over it reaches the zone.
  Object* pantalla = Lleno("Mano", contenido);
  Object* zona = Lleno("ZonaMano", pantalla);
  auto* zimg = zona->AddComponent<Image>();
  zimg->SetColor({1, 1, 1, 0});
  auto* zonaMano = zona->AddComponent<ZonaFrotar>();

  Image* mano = Img(arte.mano, "Mano", pantalla, ManoUnas::PosicionNormal, {720, 1120}, {0.96f, 0.78f, 0.66f, 1});
  std::vector<platform::Ref<VistaUna>> unas;
  for (int i = 0; i < ManoUnas::Unas; ++i) {
    const LugarUna& l = arte.lugares[static_cast<std::size_t>(i)];
    VistaUna* v = Una(arte, "Una-" + std::to_string(i + 1), &mano->object(), false, l.escala);
    // The nails are children of the hand, so places from the record count from its centre and the
    // nails follow when it moves.
    Rt(&v->object()).SetAnchoredPosition({l.x, l.y});
    v->transform().SetLocalEulerAngles({0, 0, l.giro});
    unas.emplace_back(v);
  }
  Object* efectos = Lleno("Efectos", pantalla);

  // The strip: tools on the left of the tray (their part comes later), the tray's five nails.
  Object* tira = Nuevo("Tira", pantalla);
  Colocar(Rt(tira), {0.5f, 0.5f}, {0, YTira}, {100, 300});
  Img(arte.Pieza("bandeja"), "Bandeja", tira, {XBandeja + 2 * PasoBandeja, 0}, {1040, 300}, {1, 0.85f, 0.93f, 1});
  // One slot for each element of the strip. The painting step's slots, from Desde[PasoPintar] on,
  // take the tray's cells in the loop below, and the same array then goes to ArmarHerramientas
  // with the strip.
  std::vector<platform::Ref<Object>> elementos(ManoUnas::Elementos);
  std::vector<platform::Ref<VistaUna>> bandeja;
  for (int i = 0; i < ManoUnas::Unas; ++i) {
    Object* e = Nuevo("BandejaUna-" + std::to_string(i + 1), tira);
    Colocar(Rt(e), {0.5f, 0.5f}, {XBandeja + PasoBandeja * static_cast<float>(i), 0}, {170, 230});
    e->AddComponent<Image>()->SetColor({1, 1, 1, 0});
    VistaUna* v = Una(arte, "Una", e, false, EscalaBandeja);
    bandeja.emplace_back(v);
    elementos[static_cast<std::size_t>(ManoUnas::Desde[ManoUnas::PasoPintar]) + static_cast<std::size_t>(i)] = e;
  }
  const std::vector<platform::Ref<HerramientaUna>> herramientas = ArmarHerramientas(tira, elementos);
  Object* marcas = Nuevo("Pasos", pantalla);
  Colocar(Rt(marcas), {0.5f, 0.5f}, {0, 1060}, {800, 100});
  std::vector<platform::Ref<Image>> pasos;
  pasos.reserve(ManoUnas::Pasos);
  // The 2.5 centres a row of six marks 120 apart: they stand at -300, -180, -60, 60, 180 and 300.
  for (int i = 0; i < ManoUnas::Pasos; ++i)
    pasos.emplace_back(Img(arte.Pieza("paso-vacio"), "Paso-" + std::to_string(i + 1), marcas,
                           {(static_cast<float>(i) - 2.5f) * 120, 0}, {80, 80}, {1, 0.85f, 0.93f, 1}));
  Object* arrastre = Nuevo("Arrastre", pantalla);
  Colocar(Rt(arrastre), {0.5f, 0.5f}, {0, 0}, {10, 10});
  Image* arrastreImg = Img({}, "Imagen", arrastre, {0, 0}, {200, 200});
  arrastre->SetActive(false);

  auto* m = pantalla->AddComponent<ManoUnas>();
  m->juego = juego;
  m->contenido = pantalla;
  m->mano = &mano->object();
  m->unas = unas;
  m->efectos = efectos;
  m->arrastre = arrastre;
  m->arrastreImagen = arrastreImg;
  m->tira = tira;
  m->elementos = elementos;
  m->unasBandeja = bandeja;
  m->pasos = pasos;
  m->pasoVacio = arte.Pieza("paso-vacio");
  m->pasoHecho = arte.Pieza("paso-hecho");
  m->zonaMano = zonaMano;
  m->herramientas = herramientas;
  // The tools were made before the hand component existed, so their way back to it is filled in
  // now, still before waking.
  for (const auto& h : herramientas) h->mano = m;
  return m;
}

// ---- the painting screen ----

Object* FilaDeOpciones(const ArteUnas& arte, PintarUna* pintar, Object* contenido, HerramientaPintar h, int n,
                       const auto& dibujar) {
  // Options are measured from the row's left edge, each centred in a step of 170 with 10 spare at
  // both ends. With 8 options the row is 8 * 170 + 20 = 1380 wide, the first centre is at 95 and
  // the last at 1285. With none it is an empty row 20 wide, so the groups keep their order.
  Object* fila = Nuevo("Fila-" + std::to_string(static_cast<int>(h)), contenido);
  RectTransform& r = Rt(fila);
  r.SetAnchors({0, 0.5f}, {0, 0.5f});
  r.SetPivot({0, 0.5f});
  r.SetSizeDelta({PasoOpcion * static_cast<float>(n) + 20, AltoOpciones});
  r.SetAnchoredPosition({0, 0});
  for (int i = 0; i < n; ++i) {
    Object* o = Nuevo("Opcion-" + std::to_string(i + 1), fila);
    RectTransform& ro = Rt(o);
    ro.SetAnchors({0, 0.5f}, {0, 0.5f});
    ro.SetPivot({0.5f, 0.5f});
    ro.SetSizeDelta({LadoOpcion, LadoOpcion});
    ro.SetAnchoredPosition({10 + PasoOpcion * (static_cast<float>(i) + 0.5f), 0});
    auto* img = o->AddComponent<Image>();
    img->SetPreserveAspect(true);
    dibujar(img, i);
    auto* op = o->AddComponent<OpcionUna>();
    op->pintar = pintar;
    op->herramienta = h;
    op->indice = i;
  }
  (void)arte;
  fila->SetActive(false);
  return fila;
}

SliderUna* Slider(const ArteUnas& arte, std::string nombre, Object* padre, Vec2 pos, std::string_view perilla) {
  Image* riel = Img(arte.Pieza("slider-riel"), std::move(nombre), padre, pos, {90, 640}, {1, 0.8f, 0.9f, 1});
  // The rail takes the presses, and the knob, left without hit-testing by Img, lets them through,
  // so SliderUna on the rail receives a press on either.
  riel->SetRaycastTarget(true);
  Image* k = Img(arte.Pieza(perilla), "Perilla", &riel->object(), {0, 0}, {130, 130}, {1, 1, 1, 1});
  k->SetPreserveAspect(true);
  auto* s = riel->object().AddComponent<SliderUna>();
  s->perilla = &k->object();
  riel->object().SetActive(false);
  return s;
}

PintarUna* ArmarPintar(const ArteUnas& arte, Object* contenido, UnasJuego* juego) {
  Object* pantalla = Lleno("Una", contenido);
  pantalla->SetActive(false);
  Image* dedo = Img(arte.dedo, "Dedo", pantalla, PosDedo, {760, 1500}, {0.96f, 0.78f, 0.66f, 1});
  // The zone lies under the nail's pieces: a press on a piece reaches the piece.
  Object* z = Nuevo("Zona", &dedo->object());
  // Half as large again as the nail, 787.8 x 1209, so strokes may begin or end beyond its edge.
  Colocar(Rt(z), {0.5f, 0.5f}, {0, YUnaEnDedo}, {AnchoUna * EscalaGrande * 1.5f, AltoUna * EscalaGrande * 1.5f});
  z->AddComponent<Image>()->SetColor({1, 1, 1, 0});
  auto* zona = z->AddComponent<ZonaFrotar>();
  VistaUna* grande = Una(arte, "Grande", &dedo->object(), true, EscalaGrande);
  Rt(&grande->object()).SetAnchoredPosition({0, YUnaEnDedo});

  auto* pintar = pantalla->AddComponent<PintarUna>();
  pintar->juego = juego;
  pintar->contenido = pantalla;
  pintar->grande = grande;
  pintar->zona = zona;
  pintar->dedo = &dedo->object();

  // The tool column on the left edge, the ring behind the chosen tool.
  Object* columna = Nuevo("Herramientas", pantalla);
  Colocar(Rt(columna), {0.5f, 0.5f}, {XHerramientas, 0}, {200, 1400});
  columna->AddComponent<AOrilla>()->lado = -1;
  columna->GetComponent<AOrilla>()->margen = 130;
  Image* resalte =
      Img(arte.Pieza("resalte"), "Resalte", columna, {0, YHerramienta0}, {230, 230}, {1, 0.9f, 0.4f, 0.6f});
  constexpr std::array<const char*, 6> Iconos = {"herramienta-barniz", "herramienta-brillos",  "herramienta-aurora",
                                                 "herramienta-sellos", "herramienta-stickers", "herramienta-gemas"};
  // botones holds the six tools in the order of Iconos, and the eraser is appended after them as
  // index 6. The option groups further down are added in the same order for the six tools, with
  // none for the eraser. Keep both lists in step when adding a tool.
  for (int i = 0; i < 6; ++i)
    pintar->botones.emplace_back(Boton(arte.Pieza(Iconos[static_cast<std::size_t>(i)]),
                                       std::string("Herramienta-") + std::to_string(i + 1), columna,
                                       {0, YHerramienta0 - PasoHerramienta * static_cast<float>(i)}, LadoHerramienta));
  // The eraser and the wand on the right edge.
  Object* derecha = Nuevo("Derecha", pantalla);
  Colocar(Rt(derecha), {0.5f, 0.5f}, {500, 0}, {240, 1400});
  derecha->AddComponent<AOrilla>()->margen = 130;
  Image* panelGoma = Img(arte.Pieza("panel-goma"), "Goma", derecha, {0, 500}, {210, 210}, {1, 1, 1, 1});
  panelGoma->SetRaycastTarget(true);
  panelGoma->SetPreserveAspect(true);
  pintar->botones.emplace_back(panelGoma->object().AddComponent<platform::Button>());
  platform::Button* varita = Boton(arte.Pieza("varita"), "Varita", derecha, {0, 250}, 220);
  pintar->botonVarita = varita;
  pintar->panelGoma = panelGoma;
  pintar->resalte = &resalte->object();
  pintar->ocultables = {columna, derecha};

  // The option rows in a horizontal scroll view at the bottom.
  Object* vista = Nuevo("Opciones", pantalla);
  Colocar(Rt(vista), {0.5f, 0.5f}, {0, YOpciones}, {1242, AltoOpciones + 60});
  auto* fondoOpciones = vista->AddComponent<Image>();
  fondoOpciones->SetColor({1, 1, 1, 0.55f});
  vista->AddComponent<platform::RectMask2D>();
  auto* scroll = vista->AddComponent<platform::ScrollRect>();
  // The bar scrolls sideways. The scroll view is built without a content: the rows are its
  // children, start hidden and are handed to PintarUna in grupos.
  scroll->vertical = false;
  pintar->opciones = scroll;
  const Sprite disco = arte.Pieza("muestra-barniz-10");
  // A stamp, sticker or gem is a child drawn over the shared disc, so disc and icon can have
  // different sizes. The lambda holds references to locals, which works because FilaDeOpciones
  // calls it at once and does not store it.
  const auto conIcono = [&](Image* img, const Sprite& icono, Vec2 tam) {
    if (disco) img->SetSprite(disco);
    if (icono) {
      Image* c = Img(icono, "Icono", &img->object(), {0, 0}, tam);
      c->SetPreserveAspect(true);
    }
  };
  // Makes the drawing function for numbered samples: option 0 with the prefix "muestra-barniz-"
  // uses muestra-barniz-1, and a missing sample gets the fallback colour. The prefix is kept as a
  // view, so pass a literal or text that lives until the row is built.
  const auto serie = [&](std::string_view prefijo, std::size_t n, Color respaldo) {
    return [&arte, prefijo, n, respaldo](Image* img, int i) {
      const Sprite s = arte.Pieza(std::string(prefijo) + std::to_string(i + 1));
      if (s)
        img->SetSprite(s);
      else
        img->SetColor(respaldo);
      (void)n;
    };
  };
  // Counts come from the colour lists and not from the pictures, so a colour without a sample
  // picture still gets an option with its own index.
  const int nBarnices = static_cast<int>(arte.barnices.size());
  const int nBrillos = static_cast<int>(arte.coloresBrillos.size());
  // Armar fills the catalogue from the same Sellos and Serie calls, so option i here and entry i
  // there are the same picture. CatalogoUnas::Pegote numbers gems after stickers: with 10
  // stickers, gem option 2 is piece 12.
  const std::vector<Sprite> sellos = arte.Sellos();
  const std::vector<Sprite> stickers = arte.Serie("sticker-");
  const std::vector<Sprite> gemas = arte.Serie("gema-");
  pintar->grupos.emplace_back(FilaDeOpciones(arte, pintar, vista, HerramientaPintar::Barniz, nBarnices,
                                             serie("muestra-barniz-", arte.barnices.size(), {1, 0.4f, 0.6f, 1})));
  pintar->grupos.emplace_back(
      FilaDeOpciones(arte, pintar, vista, HerramientaPintar::Brillos, nBrillos,
                     serie("muestra-brillos-", arte.coloresBrillos.size(), {1, 0.85f, 0.3f, 1})));
  // Three colours make one aurora: 12 entries give 4 options, and a remainder of one or two is
  // dropped by the integer division.
  pintar->grupos.emplace_back(FilaDeOpciones(arte, pintar, vista, HerramientaPintar::Aurora,
                                             static_cast<int>(arte.auroras.size() / 3),
                                             serie("muestra-aurora-", 4, {0.7f, 0.6f, 1, 1})));
  pintar->grupos.emplace_back(FilaDeOpciones(arte, pintar, vista, HerramientaPintar::Sellos,
                                             static_cast<int>(sellos.size()), [&](Image* img, int i) {
                                               conIcono(img, sellos[static_cast<std::size_t>(i)], {78, 120});
                                             }));
  pintar->grupos.emplace_back(FilaDeOpciones(arte, pintar, vista, HerramientaPintar::Stickers,
                                             static_cast<int>(stickers.size()), [&](Image* img, int i) {
                                               conIcono(img, stickers[static_cast<std::size_t>(i)], {104, 104});
                                             }));
  pintar->grupos.emplace_back(FilaDeOpciones(arte, pintar, vista, HerramientaPintar::Gemas,
                                             static_cast<int>(gemas.size()), [&](Image* img, int i) {
                                               conIcono(img, gemas[static_cast<std::size_t>(i)], {96, 96});
                                             }));

  // The sliders stand where the tool columns are, at x -500 and 500, and start hidden. The columns
  // are listed in ocultables, so they can make way for them.
  pintar->sliderTamano = Slider(arte, "SliderTamano", pantalla, {XHerramientas, 250}, "slider-tamano");
  pintar->sliderGiro = Slider(arte, "SliderGiro", pantalla, {-XHerramientas, 250}, "slider-giro");
  pintar->sliderTamano->object().AddComponent<AOrilla>()->lado = -1;
  pintar->sliderTamano->object().GetComponent<AOrilla>()->margen = 130;
  pintar->sliderGiro->object().AddComponent<AOrilla>()->margen = 130;
  platform::Button* ok = Boton(arte.Pieza("boton-ok"), "Ok", pantalla, {470, 880}, 180);
  ok->object().AddComponent<AOrilla>()->margen = 150;
  pintar->botonOk = ok;
  pintar->efectos = Lleno("Efectos", pantalla);
  return pintar;
}

// An entry with fewer than three numbers is skipped, so later colours move up one index, and in
// the aurora list that shifts the groups of three. Three numbers give an opaque colour: [1, 0.5,
// 0] becomes (1, 0.5, 0, 1).
std::vector<Color> Colores(const platform::Json& lista) {
  std::vector<Color> out;
  for (std::size_t i = 0; i < lista.Size(); ++i) {
    const platform::Json c = lista.At(i);
    if (c.Size() < 3) continue;
    out.push_back({c.At(0).AsFloat(1), c.At(1).AsFloat(1), c.At(2).AsFloat(1), c.Size() > 3 ? c.At(3).AsFloat(1) : 1});
  }
  return out;
}

}  // namespace

// An unknown name gives an empty sprite and no error, so callers have to test the result before
// relying on it.
Sprite ArteUnas::Pieza(std::string_view nombre) const {
  auto it = piezas.find(nombre);
  return it == piezas.end() ? Sprite{} : it->second;
}

std::vector<Sprite> ArteUnas::Sellos() const {
  std::vector<Sprite> out;
  // Missing stamps are left out, so an index counts the stamps found and not the places in
  // NombresSellos. If the second of three is missing, the third becomes index 1.
  for (std::string_view n : NombresSellos)
    if (Sprite s = Pieza(n)) out.push_back(std::move(s));
  return out;
}

std::vector<Sprite> ArteUnas::Serie(std::string_view prefijo) const {
  std::vector<Sprite> out;
  // Numbers start at 1 and stop at the first gap: with gema-1, gema-2 and gema-4 loaded the result
  // has two gems, and gema-4 is not reached.
  for (int i = 1;; ++i) {
    Sprite s = Pieza(std::string(prefijo) + std::to_string(i));
    if (!s) break;
    out.push_back(std::move(s));
  }
  return out;
}

void LeerColores(std::string_view texto, ArteUnas& arte) {
  std::string error;
  std::optional<platform::Json> j = platform::ParseJson(std::string(texto), &error);
  if (!j || !j->IsObject()) {
    platform::LogWarning("[Unas] The salon's colours cannot be read: " + (j ? std::string("not an object") : error));
    return;
  }
  arte.barnices = Colores(j->Get("barnices"));
  arte.coloresBrillos = Colores(j->Get("coloresBrillos"));
  arte.auroras = Colores(j->Get("auroras"));
}

void LeerMano(std::string_view texto, ArteUnas& arte) {
  std::optional<platform::Json> j = platform::ParseJson(std::string(texto));
  if (!j || !j->IsObject()) {
    platform::LogWarning("[Unas] The nails' places on the hand cannot be read");
    return;
  }
  const platform::Json unas = j->Get("unas");
  // Entries beyond the places in lugares are ignored, and with fewer entries the remaining nails
  // keep the row CargarArte gave them. That row must therefore be set before this runs.
  for (std::size_t i = 0; i < unas.Size() && i < arte.lugares.size(); ++i) {
    const platform::Json u = unas.At(i);
    const platform::Json pos = u.Get("pos");
    arte.lugares[i] = {pos.At(0).AsFloat(0), pos.At(1).AsFloat(0), u.Get("escala").AsFloat(0.35f),
                       u.Get("giro").AsFloat(0)};
  }
}

// Where Resources is used directly, Exists is asked first, so a missing resource leaves its field
// empty and loading goes on with the next.
ArteUnas CargarArte() {
  ArteUnas arte;
  // Without the record the nails stand in a row where the fingers would be.
  for (std::size_t i = 0; i < arte.lugares.size(); ++i)
    arte.lugares[i] = {(static_cast<float>(i) - 2) * 90, 380, 0.35f, 0};
  if (Resources::Exists(AtlasPiezas))
    for (const Sprite& s : Resources::LoadAtlas(AtlasPiezas).sprites) {
      // Names are stored without the folder, so Pieza("una-mascara") finds its sprite. If two
      // sprites end up with one name, the later one replaces the earlier.
      std::string n = s.name();
      if (n.starts_with(CarpetaPiezas)) n.erase(0, CarpetaPiezas.size());
      arte.piezas.insert_or_assign(std::move(n), s);
    }
  arte.mano = UI::SpriteSiHay(SpriteMano);
  arte.dedo = UI::SpriteSiHay(SpriteDedo);
  arte.fondo = UI::SpriteSiHay(SpriteFondo);
  arte.brillos = UI::SpriteSiHay(SpriteBrillos);
  if (Resources::Exists(TexturaPincel)) arte.pincel = Resources::LoadTexture(TexturaPincel);
  for (std::string_view n : NombresSonidos) {
    const std::string ruta = std::string(CarpetaSonidos) + std::string(n);
    if (Resources::Exists(ruta)) arte.sonidos.insert_or_assign(std::string(n), Resources::LoadClip(ruta));
  }
  const std::string musica = std::string(CarpetaSonidos) + "musica";
  if (Resources::Exists(musica)) arte.musica = Resources::LoadClip(musica);
  if (Resources::Exists(DatoColores))
    if (auto t = Resources::LoadData(DatoColores)) LeerColores(*t, arte);
  if (Resources::Exists(DatoMano))
    if (auto t = Resources::LoadData(DatoMano)) LeerMano(*t, arte);
  return arte;
}

// The photo and album screens, and the salon's hooks to them.
void ArmarFotos(const ArteUnas& arte, Object* contenido, UnasJuego* juego) {
  ArteFoto af;
  af.mano = arte.mano;
  for (const LugarUna& l : arte.lugares) af.lugares.push_back({{l.x, l.y}, l.escala, l.giro});
  af.destellos = arte.Serie("destello-");
  if (Resources::Exists(SpriteBotonAlbum)) af.botonAlbum = Resources::LoadSprite(SpriteBotonAlbum);
  if (Resources::Exists(SpriteBotonOtraVez)) af.botonOtraVez = Resources::LoadSprite(SpriteBotonOtraVez);
  FotoUnas* foto = ConstruirFoto(contenido, af);
  std::vector<platform::Ref<VistaUna>> vistas;
  // The photo's nails only show: the camera takes no touches.
  for (const auto& l : foto->lugaresUnas) {
    VistaUna* v = Una(arte, "Una", l.Get(), false, 1);
    v->PonerToque(false);
    vistas.emplace_back(v);
  }
  // The callbacks hold Refs and not plain pointers, and ask them on each call, so one that runs
  // after its target is gone does nothing or returns false.
  const platform::Ref<UnasJuego> j = juego;
  foto->mostrarDisenos = [j, vistas] {
    UnasJuego* g = j.Get();
    if (!g) return;
    for (std::size_t i = 0; i < vistas.size() && i < g->Disenos().size(); ++i)
      if (VistaUna* v = vistas[i].Get()) {
        v->Iniciar(g->Disenos()[i]);
        v->PonerToque(false);
      }
  };
  foto->fotoGuardada = [j] {
    if (UnasJuego* g = j.Get()) g->FotoGuardada();
  };
  foto->otraVez = [j] {
    if (UnasJuego* g = j.Get()) g->OtraVez();
  };
  foto->abrirAlbum = [j] {
    if (UnasJuego* g = j.Get()) g->AbrirAlbum();
  };

  platform::Sprite marco;
  if (Resources::Exists(SpriteMarco)) marco = Resources::LoadSprite(SpriteMarco);
  // Without readable frame data the hole stays at size 0, which AlbumUnas treats as no frame and
  // shows the whole photo.
  Vec2 huecoPos{}, huecoTam{};
  if (Resources::Exists(DatoMarco))
    if (auto t = Resources::LoadData(DatoMarco))
      if (auto d = platform::ParseJson(*t)) {
        huecoPos = {d->Get("huecoPos").At(0).AsFloat(0), d->Get("huecoPos").At(1).AsFloat(0)};
        huecoTam = {d->Get("huecoTam").At(0).AsFloat(0), d->Get("huecoTam").At(1).AsFloat(0)};
      }
  AlbumUnas* album = ConstruirAlbum(contenido, nullptr, marco, huecoPos, huecoTam);
  album->actividad = [j] {
    if (UnasJuego* g = j.Get()) g->Actividad();
  };
  album->nuevaMano = [j] {
    if (UnasJuego* g = j.Get()) g->NuevaMano();
  };

  const platform::Ref<FotoUnas> f = foto;
  const platform::Ref<AlbumUnas> a = album;
  UnasJuego::Fotos& h = juego->fotos;
  h.foto = &foto->object();
  h.album = &album->object();
  h.abrirFoto = [f](bool tomar) {
    if (FotoUnas* x = f.Get()) x->Abrir(tomar);
  };
  h.cerrarFoto = [f] {
    if (FotoUnas* x = f.Get()) x->Cerrar();
  };
  h.tomando = [f] { return f.Get() && f.Get()->Tomando(); };
  h.abrirAlbum = [a] {
    if (AlbumUnas* x = a.Get()) x->Abrir();
  };
  h.cerrarAlbum = [a] {
    if (AlbumUnas* x = a.Get()) x->Cerrar();
  };
  h.cerrarVisor = [a] { return a.Get() && a.Get()->CerrarVisor(); };
  h.hayFotos = [] { return !AlbumFotos::Lista().empty(); };
}

void Armar(const ArteUnas& arte) {
  // Built inactive so every component has its data before it wakes.
  Object* raiz = Object::Create(std::string(NombreEscena));
  raiz->SetActive(false);
  auto* sonidos = raiz->AddComponent<SonidosUnas>();
  // Name i belongs to clip i, so both lists must grow together.
  for (const auto& [n, c] : arte.sonidos) {
    sonidos->nombres.push_back(n);
    sonidos->clips.push_back(c);
  }
  // On waking the catalogue hands auroras and brillos to the brush, so those must be set before
  // the root is activated.
  auto* cat = raiz->AddComponent<CatalogoUnas>();
  cat->manchas = arte.Serie("mancha-");
  cat->espumas = arte.Serie("espuma-");
  cat->burbujas = arte.Serie("burbuja-");
  cat->gotas = arte.Serie("gota-");
  cat->cremas = arte.Serie("crema-");
  cat->destellos = arte.Serie("destello-");
  cat->polvito = arte.Pieza("polvito");
  cat->pedacito = arte.Pieza("pedacito");
  cat->stickers = arte.Serie("sticker-");
  cat->gemas = arte.Serie("gema-");
  cat->sellos = arte.Sellos();
  cat->brillos = arte.brillos;
  cat->barnices = arte.barnices;
  cat->coloresBrillos = arte.coloresBrillos;
  cat->auroras = arte.auroras;
  auto* juego = raiz->AddComponent<UnasJuego>();
  juego->pincel = arte.pincel;
  juego->musica = arte.musica;

  platform::Canvas* canvas = platform::Canvas::Create({.name = "Canvas",
                                                       .parent = raiz,
                                                       .scaleMode = platform::ScaleMode::ScaleWithScreenSize,
                                                       .referenceResolution = {1242, 2688},
                                                       .screenMatchMode = platform::ScreenMatchMode::Expand});
  canvas->object().SetLayer(platform::UiLayer);
  if (!platform::EventSystem::Current()) platform::EventSystem::EnsureExists();
  Object* fondo = Lleno("Fondo", &canvas->object());
  auto* imgFondo = fondo->AddComponent<Image>();
  imgFondo->SetRaycastTarget(false);
  if (arte.fondo)
    imgFondo->SetSprite(arte.fondo);
  else
    imgFondo->SetColor({1, 0.9f, 0.95f, 1});
  Object* zona = Lleno("ZonaSegura", &canvas->object());
  zona->AddComponent<UI::SafeAreaFitter>();
  // The content starts under the ad banner, whatever its height in canvas units on this screen.
  Object* jugar = Lleno("Juego", zona);
  jugar->AddComponent<Main::EspacioBanner>();
  Object* contenido = Nuevo("Contenido", jugar);
  Colocar(Rt(contenido), {0.5f, 0.5f}, {0, 0}, TamanoContenido);
  auto* escalar = contenido->AddComponent<UI::EscalarDiseno>();
  escalar->tamanoDiseno = TamanoContenido;
  escalar->escalaMaxima = 1;

  // The screens come first and the shared buttons after them, so the buttons lie over whichever
  // screen is showing.
  ManoUnas* mano = ArmarMano(arte, contenido, juego);
  PintarUna* pintar = ArmarPintar(arte, contenido, juego);
  ArmarFotos(arte, contenido, juego);
  platform::Button* casa = Boton(arte.Pieza("boton-casa"), "Casa", contenido, PosCasa, LadoCasa);
  casa->object().AddComponent<AOrilla>()->lado = -1;
  casa->object().GetComponent<AOrilla>()->margen = 150;
  platform::Button* regresar = Boton(arte.Pieza("boton-regresar"), "Regresar", contenido, PosCasa, LadoCasa);
  regresar->object().AddComponent<AOrilla>()->lado = -1;
  regresar->object().GetComponent<AOrilla>()->margen = 150;
  platform::Button* siguiente =
      Boton(arte.Pieza("boton-siguiente"), "Siguiente", contenido, PosSiguiente, LadoSiguiente);
  siguiente->object().AddComponent<AOrilla>()->margen = 160;

  // The guide hand above everything, hidden until a hint shows it.
  Object* manita = Nuevo("Manita", zona);
  Colocar(Rt(manita), {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* guia = manita->AddComponent<ManitaGuia>();
  // Without its skeleton the guide still exists and is still given to juego, with esqueleto left
  // unset.
  if (auto datos = platform::SkeletonData::Load(Manita))
    guia->esqueleto = platform::SkeletonGraphic::Create(manita, datos);
  manita->SetActive(false);

  juego->mano = mano;
  juego->pintar = pintar;
  juego->botonCasa = casa;
  juego->botonRegresar = regresar;
  juego->botonSiguiente = siguiente;
  juego->manita = guia;

  EscenaMinijuego::Crear(casa);
  // This single activation wakes the tree. What a component reads on waking, including the
  // references in juego and the album, has to be assigned above this line.
  raiz->SetActive(true);
}

void ConstruirEscena() { Armar(CargarArte()); }

}  // namespace Fenlora::Unas
