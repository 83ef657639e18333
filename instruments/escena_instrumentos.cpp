/*
 * Builds the whole instruments scene in code: a picker with four buttons, one screen for each
 * instrument and the home and back buttons. CargarArte collects sprites, clips and song books by
 * name, and Armar hands them to one builder per instrument. Art that was not found becomes a plain
 * coloured shape or a null clip, so the scene is still complete. Everything hangs from a root kept
 * inactive until the end, because the components read their data when they wake. The picker links
 * names, buttons and screens by index, so their order must agree.
 */
#include "instruments/escena_instrumentos.h"

#include <array>

#include "instruments/ajuste_al_hueco.h"
#include "instruments/boton_squish.h"
#include "instruments/cancionero.h"
#include "instruments/entrada_de_botones.h"
#include "instruments/guitarra_juguete.h"
#include "instruments/instrumento_de_soplo.h"
#include "instruments/menu_instrumentos.h"
#include "instruments/piano_juguete.h"
#include "instruments/xilofono_juguete.h"
#include "platform/core/color.h"
#include "platform/core/log.h"
#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "platform/text/text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/safe_area_fitter.h"

namespace Fenlora::Instrumentos {

using platform::Color;
using platform::Object;
using platform::RectTransform;
using platform::Resources;
using platform::Sprite;
using platform::Vec2;

namespace {

// ---- names and layout of the scene data ----
constexpr float Banner = 275;
constexpr float LadoCasa = 232;
// The home button's top left corner, from the top left of the safe area. Half of LadoCasa is added
// for the centre, which gives {210, -420}.
constexpr Vec2 EsquinaCasa{94, -304};
constexpr float LadoBotonMenu = 470;
constexpr float LadoCancion = 210;
// Height of the song row's centre above the bottom edge; its buttons reach from 195 to 405.
constexpr float AbajoCanciones = 300;
constexpr Color Tinta{0.36f, 0.16f, 0.45f, 1};
constexpr Color TintaSombra{1, 1, 1, 0.85f};

// One instrument's key, which completes object and art names such as "boton-piano", and its label
// in three languages.
struct Nombres {
  const char* clave;
  const char* es;
  const char* en;
  const char* pt;
};
// The order must match the screens array in Armar, which pairs the two by index.
constexpr std::array<Nombres, 4> NombresInstrumentos = {{
    {"piano", "Piano", "Piano", "Piano"},
    {"xilofono", "Xilófono", "Xylophone", "Xilofone"},
    {"soplo", "Flauta", "Recorder", "Flauta"},
    {"guitarra", "Guitarra", "Guitar", "Violão"},
}};
constexpr std::array<const char*, Acordes> LetrasAcordes = {"C", "G", "Am", "F"};
// Must have a name for each of Percusiones: a larger count would leave null entries, which
// ArmarGuitarra turns into strings.
constexpr std::array<const char*, Percusiones> NombresPercusion = {"tambor", "maracas", "pandero"};

RectTransform& Rt(Object* o) { return platform::EnsureRectTransform(*o); }

Object* Nuevo(std::string nombre, Object* padre) {
  Object* o = platform::CreateUiObject(std::move(nombre), padre);
  o->SetLayer(platform::UiLayer);
  return o;
}

void Estirar(RectTransform& r) {
  // Anchors in opposite corners with zero offsets make the element follow its parent's size.
  r.SetAnchors({0, 0}, {1, 1});
  r.SetOffsetMin({0, 0});
  r.SetOffsetMax({0, 0});
}

Object* Lleno(std::string nombre, Object* padre) {
  Object* o = Nuevo(std::move(nombre), padre);
  Estirar(Rt(o));
  return o;
}

// An element of size tam at pos from the anchor ancla (its pivot at its centre).
void Colocar(RectTransform& r, Vec2 ancla, Vec2 pos, Vec2 tam) {
  // With both anchors on one point the size delta is the size itself, whatever the parent
  // measures.
  r.SetAnchors(ancla, ancla);
  r.SetPivot({0.5f, 0.5f});
  r.SetSizeDelta(tam);
  r.SetAnchoredPosition(pos);
}

// An image of the named piece; a missing piece draws a plain rectangle of fallback colour.
platform::Image* Img(const ArteInstrumentos& arte, std::string nombre, Object* padre, std::string_view pieza,
                     Vec2 ancla, Vec2 pos, Vec2 tam, Color siFalta = Color::White()) {
  Object* o = Nuevo(std::move(nombre), padre);
  auto* img = o->AddComponent<platform::Image>();
  // Pictures let touches through to what lies beneath; Tocable turns this back on for parts that
  // are played or pressed.
  img->SetRaycastTarget(false);
  const Sprite s = arte.Pieza(pieza);
  if (s) {
    img->SetSprite(s);
    // A sprite with a border is drawn in slices, so its edges keep their thickness when the piece
    // is stretched.
    if (s.hasBorder()) img->SetType(platform::Image::Type::Sliced);
  } else {
    // The colour is used only in place of a missing piece; a sprite that was found is not tinted.
    img->SetColor(siFalta);
  }
  Colocar(img->rectTransform(), ancla, pos, tam);
  return img;
}

// A touchable image (its own raycast target).
platform::Image* Tocable(const ArteInstrumentos& arte, std::string nombre, Object* padre, std::string_view pieza,
                         Vec2 ancla, Vec2 pos, Vec2 tam, Color siFalta = Color::White()) {
  platform::Image* img = Img(arte, std::move(nombre), padre, pieza, ancla, pos, tam, siFalta);
  img->SetRaycastTarget(true);
  return img;
}

platform::Text* Letrero(std::string nombre, Object* padre, float tamano, Color color, Vec2 ancla, Vec2 pos, Vec2 tam) {
  Object* o = Nuevo(std::move(nombre), padre);
  auto* t = o->AddComponent<platform::Text>();
  platform::TextSettings s = t->settings();
  s.fontSize = tamano;
  // The text may shrink from tamano to half of it, so 96 can go down to 48 before a long name no
  // longer fits its box.
  s.autoSize = true;
  s.minFontSize = tamano * 0.5f;
  s.maxFontSize = tamano;
  s.alignment = {platform::HorizontalAlignment::Center, platform::VerticalAlignment::Middle};
  t->SetSettings(s);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  Colocar(t->rectTransform(), ancla, pos, tam);
  return t;
}

platform::Button* Boton(const ArteInstrumentos& arte, std::string nombre, Object* padre, std::string_view pieza,
                        Vec2 ancla, Vec2 pos, float lado) {
  platform::Image* img = Tocable(arte, std::move(nombre), padre, pieza, ancla, pos, {lado, lado}, {1, 0.8f, 0.9f, 1});
  // The box is square, but a piece of another shape keeps its proportions inside it.
  img->SetPreserveAspect(true);
  return img->object().AddComponent<platform::Button>();
}

// The free area of an instrument screen between the top buttons and the song row.
Object* Hueco(Object* pantalla, float abajo) {
  Object* h = Lleno("Hueco", pantalla);
  Rt(h).SetOffsetMin({0, abajo});
  // 275 + 232 + 60 keeps the top 567 units free. The home button ends at 304 + 232 = 536, so 31
  // units remain below it.
  Rt(h).SetOffsetMax({0, -(Banner + LadoCasa + 60)});
  return h;
}

// The song row with its halo behind the buttons.
void LibroDeCanciones(const ArteInstrumentos& arte, Object* pantalla, std::string_view clave) {
  auto* libro = pantalla->AddComponent<Cancionero>();
  Object* fila = Nuevo("Canciones", pantalla);
  Colocar(Rt(fila), {0.5f, 0}, {0, AbajoCanciones}, {1100, LadoCancion + 120});
  // Created before the buttons, because later siblings are drawn over earlier ones.
  libro->estela = Img(arte, "Estela", fila, "estela", {0.5f, 0.5f}, {0, 0}, {LadoCancion * 1.45f, LadoCancion * 1.45f},
                      {1, 1, 0.6f, 0.5f});
  auto it = arte.canciones.find(clave);
  // An instrument without songs keeps its Cancionero and an empty row.
  if (it == arte.canciones.end()) return;
  const int n = static_cast<int>(it->second.size());
  for (int i = 0; i < n; ++i) {
    // Spreads the buttons evenly about the middle: three songs stand at -260, 0 and 260, and four
    // take up 990 of the row's 1100 units.
    const float x = (static_cast<float>(i) - (n - 1) / 2.0f) * (LadoCancion + 50);
    // There are four button pictures, so the fifth song uses the first one again.
    platform::Image* b = Tocable(arte, "Cancion-" + std::to_string(i + 1), fila, "cancion-" + std::to_string(i % 4 + 1),
                                 {0.5f, 0.5f}, {x, 0}, {LadoCancion, LadoCancion}, {1, 0.85f, 0.4f, 1});
    b->SetPreserveAspect(true);
    libro->canciones.push_back(
        {&b->object(), it->second[static_cast<std::size_t>(i)].nombre, it->second[static_cast<std::size_t>(i)].notas});
  }
}

// ---- the instruments ----

Object* ArmarPiano(const ArteInstrumentos& arte, Object* pantallas, platform::AudioSource* fuente) {
  Object* p = Lleno("Piano", pantallas);
  // The free area starts at 300 + 210 = 510, above the song buttons, whose top edge is at 405.
  Object* hueco = Hueco(p, AbajoCanciones + LadoCancion);
  platform::Image* dibujo =
      Img(arte, "Dibujo", hueco, "piano", {0.5f, 0.5f}, {0, 0}, {1000, 720}, {0.95f, 0.35f, 0.55f, 1});
  auto* ajuste = dibujo->object().AddComponent<AjusteAlHueco>();
  // The order is left, bottom, right, top. In an area 1242 wide and 1611 high the upright drawing
  // can grow to min(1162 / 1000, 1571 / 720), about 1.16.
  ajuste->margen = {40, 20, 40, 20};
  LibroDeCanciones(arte, p, "piano");
  // The components wake with their data: the screen is inactive until the picker opens it.
  auto* piano = p->AddComponent<PianoJuguete>();
  piano->piano = &dibujo->object();
  piano->ajuste = ajuste;
  piano->audioFuente = fuente;
  constexpr float AnchoTecla = 112, AltoTecla = 520;
  for (int i = 0; i < Teclas; ++i) {
    // Subtracting half of Teclas - 1 centres the row on the drawing for any number of keys;
    // neighbours are 112 + 4 = 116 apart.
    const float x = (static_cast<float>(i) - (Teclas - 1) / 2.0f) * (AnchoTecla + 4);
    platform::Image* t = Tocable(arte, "Tecla-" + std::to_string(i + 1), &dibujo->object(), "tecla", {0.5f, 0.5f},
                                 {x, -80}, {AnchoTecla, AltoTecla});
    // Keys count from 0 here and clips from 1. A key whose clip is missing is still added with a
    // null clip, so the indices stay aligned.
    piano->teclas.push_back({t, arte.Sonido("piano-" + std::to_string(i + 1))});
  }
  // The low-mode button at the top right, its halo behind it.
  constexpr Vec2 Grave{-190, -(Banner + 150)};
  // Halo and button share one position, 190 left of and 425 below the top right corner. The halo
  // comes first so that the button is drawn over it.
  piano->estelaGrave = Img(arte, "EstelaGrave", p, "estela", {1, 1}, Grave, {330, 330}, {1, 0.9f, 0.4f, 0.5f});
  platform::Image* grave = Tocable(arte, "Grave", p, "boton-grave", {1, 1}, Grave, {230, 230}, {0.4f, 0.5f, 0.9f, 1});
  grave->SetPreserveAspect(true);
  piano->botonGrave = &grave->object();
  return p;
}

Object* ArmarXilofono(const ArteInstrumentos& arte, Object* pantallas, platform::AudioSource* fuente) {
  Object* p = Lleno("Xilofono", pantallas);
  Object* hueco = Hueco(p, AbajoCanciones + LadoCancion);
  platform::Image* dibujo =
      Img(arte, "Dibujo", hueco, "xilofono", {0.5f, 0.5f}, {0, 0}, {1100, 1040}, {0.55f, 0.35f, 0.2f, 1});
  LibroDeCanciones(arte, p, "xilofono");
  auto* x = p->AddComponent<XilofonoJuguete>();
  x->xilofono = &dibujo->object();
  x->audioFuente = fuente;
  constexpr float AnchoBarra = 112;
  for (int i = 0; i < Teclas; ++i) {
    // Bars get shorter as their number rises: 940, 892, 844 and so on.
    const float alto = 940 - 48.0f * static_cast<float>(i);
    const float px = (static_cast<float>(i) - (Teclas - 1) / 2.0f) * (AnchoBarra + 16);
    // Without pictures the bars divide the colour wheel by Teclas, so each has its own hue and the
    // last does not return to the first.
    platform::Image* b =
        Tocable(arte, "Barra-" + std::to_string(i + 1), &dibujo->object(), "barra-" + std::to_string(i + 1),
                {0.5f, 0.5f}, {px, 0}, {AnchoBarra, alto}, platform::HsvToRgb(static_cast<float>(i) / Teclas, 0.7f, 1));
    x->barras.push_back({&b->object(), arte.Sonido("xilofono-" + std::to_string(i + 1))});
  }
  return p;
}

Object* ArmarSoplo(const ArteInstrumentos& arte, Object* pantallas, platform::AudioSource* fuente) {
  Object* p = Lleno("Soplo", pantallas);
  Object* hueco = Hueco(p, AbajoCanciones + LadoCancion);
  platform::Image* dibujo = Img(arte, "Dibujo", hueco, "soplo", {0.5f, 0.5f}, {0, 0}, {420, 1900}, {0.6f, 0.85f, 1, 1});
  auto* ajuste = dibujo->object().AddComponent<AjusteAlHueco>();
  ajuste->margen = {40, 20, 40, 20};
  // Lowers the default limit of 3 for this slim drawing. Upright in an area 1242 by 1611, the
  // height decides: 1571 / 1900, about 0.83.
  ajuste->escalaMaxima = 1.4f;
  LibroDeCanciones(arte, p, "soplo");
  auto* s = p->AddComponent<InstrumentoDeSoplo>();
  s->instrumento = &dibujo->object();
  s->ajuste = ajuste;
  s->audioFuente = fuente;
  // The lowest note at the bottom, as on a recorder.
  for (int i = 0; i < Teclas; ++i) {
    // Centres lie 168 apart and each key is 150 high, which leaves a gap of 18.
    const float y = -640 + 168.0f * static_cast<float>(i);
    platform::Image* l = Tocable(arte, "Llave-" + std::to_string(i + 1), &dibujo->object(), "llave", {0.5f, 0.5f},
                                 {0, y}, {150, 150}, {0.3f, 0.3f, 0.5f, 1});
    s->llaves.push_back({l, arte.Sonido("soplo-" + std::to_string(i + 1))});
  }
  return p;
}

Object* ArmarGuitarra(const ArteInstrumentos& arte, Object* pantallas, platform::AudioSource* fuente) {
  Object* p = Lleno("Guitarra", pantallas);
  // There is no song row on this screen, so the free area reaches down to 120.
  Object* hueco = Hueco(p, 120);
  platform::Image* dibujo =
      Img(arte, "Dibujo", hueco, "guitarra", {0.5f, 0.5f}, {0, 0}, {640, 1760}, {0.85f, 0.5f, 0.25f, 1});
  auto* g = p->AddComponent<GuitarraJuguete>();
  g->guitarra = &dibujo->object();
  g->audioFuente = fuente;
  constexpr float Separacion = 40;
  for (int i = 0; i < Cuerdas; ++i) {
    const float x = (static_cast<float>(i) - (Cuerdas - 1) / 2.0f) * Separacion;
    // Each string is one unit thinner than the one before, starting at 11. They are made with Img
    // and take no touches themselves.
    platform::Image* c = Img(arte, "Cuerda-" + std::to_string(i + 1), &dibujo->object(), "cuerda", {0.5f, 0.5f},
                             {x, 60}, {11.0f - static_cast<float>(i), 1500}, {0.95f, 0.85f, 0.55f, 1});
    g->cuerdas.push_back({&c->object(), arte.Sonido("guitarra-cuerda-" + std::to_string(i + 1))});
  }
  // The strumming zone over the strings on the body.
  Object* zona = Nuevo("Rasgueo", &dibujo->object());
  // In the drawing's own units the zone covers x from -210 to 210 and y from -700 to -60. As a
  // child of the drawing it moves and scales with it.
  Colocar(Rt(zona), {0.5f, 0.5f}, {0, -380}, {420, 640});
  auto* toma = zona->AddComponent<platform::Image>();
  // Fully transparent: the image draws nothing and is there to give the zone a surface that can be
  // touched.
  toma->SetColor({1, 1, 1, 0});
  auto* rasgueo = zona->AddComponent<RasgueoCuerdas>();
  rasgueo->guitarra = g;

  // Looked up once and shared by every chord button.
  const Sprite normal = arte.Pieza("acorde"), presionado = arte.Pieza("acorde-presionado");
  for (int i = 0; i < Acordes; ++i) {
    // Chords run down the left edge at 520, 220, -80 and onwards; the percussion does the same on
    // the right from 370.
    const Vec2 pos{160, 520 - 300.0f * static_cast<float>(i)};
    platform::Image* b = Tocable(arte, "Acorde-" + std::to_string(i + 1), p, "acorde", {0, 0.5f}, pos, {240, 240},
                                 {0.5f, 0.8f, 0.4f, 1});
    b->SetPreserveAspect(true);
    Letrero("Letra", &b->object(), 96, Color::White(), {0.5f, 0.5f}, {0, 4}, {200, 140})
        ->SetText(LetrasAcordes[static_cast<std::size_t>(i)]);
    g->notas.push_back({b, normal, presionado, arte.Sonido("guitarra-acorde-" + std::to_string(i + 1))});
  }
  for (int i = 0; i < Percusiones; ++i) {
    const std::string nombre = NombresPercusion[static_cast<std::size_t>(i)];
    const Vec2 pos{-160, 370 - 300.0f * static_cast<float>(i)};
    // Made before its button so that it is drawn behind it.
    platform::Image* e = Img(arte, "Estela-" + nombre, p, "estela", {1, 0.5f}, pos, {330, 330}, {1, 0.9f, 0.4f, 0.5f});
    platform::Image* b = Tocable(arte, "Percusion-" + nombre, p, "percusion-" + nombre, {1, 0.5f}, pos, {240, 240},
                                 {0.9f, 0.4f, 0.4f, 1});
    b->SetPreserveAspect(true);
    // Each percussion has two clips, one named "golpe" and one "pista", and starts switched off
    // without a source.
    g->percusiones.push_back({.boton = &b->object(),
                              .sonido = arte.Sonido("percusion-golpe-" + std::to_string(i + 1)),
                              .pista = arte.Sonido("percusion-pista-" + std::to_string(i + 1)),
                              .estela = e,
                              .fuente = {},
                              .prendida = false});
  }
  return p;
}

}  // namespace

Sprite ArteInstrumentos::Pieza(std::string_view nombre) const {
  auto it = piezas.find(nombre);
  // The empty sprite is what Img and Armar test to choose a plain colour instead.
  return it == piezas.end() ? Sprite{} : it->second;
}

platform::SharedClip ArteInstrumentos::Sonido(std::string_view nombre) const {
  auto it = sonidos.find(nombre);
  return it == sonidos.end() ? nullptr : it->second;
}

// Reads a JSON object with one list of songs per instrument. Text that cannot be parsed, or that
// is not an object, logs a warning and gives an empty map, so the scene is built without songs.
std::map<std::string, std::vector<CancionDeLibro>, std::less<>> LeerCanciones(std::string_view texto) {
  std::map<std::string, std::vector<CancionDeLibro>, std::less<>> libros;
  std::string error;
  std::optional<platform::Json> j = platform::ParseJson(std::string(texto), &error);
  if (!j || !j->IsObject()) {
    platform::LogWarning("[Instrumentos] The song books cannot be read: " + (j ? std::string("not an object") : error));
    return libros;
  }
  // Only the instruments that have a song row are read; other keys are ignored.
  for (const char* clave : {"piano", "xilofono", "soplo"}) {
    const platform::Json lista = j->Get(clave);
    std::vector<CancionDeLibro> canciones;
    for (std::size_t i = 0; i < lista.Size(); ++i) {
      const platform::Json c = lista.At(i);
      canciones.push_back({c.Get("nombre").AsString(), c.Get("notas").AsString()});
    }
    // An empty list is not stored, so LibroDeCanciones treats it like a missing one.
    if (!canciones.empty()) libros.emplace(clave, std::move(canciones));
  }
  return libros;
}

ArteInstrumentos CargarArte() {
  ArteInstrumentos arte;
  // Each resource is checked before it is loaded, so one that does not exist merely leaves its
  // entry out.
  if (Resources::Exists(AtlasPiezas))
    for (const Sprite& s : Resources::LoadAtlas(AtlasPiezas).sprites) {
      std::string n = s.name();
      // Pieces are looked up by bare name, so the folder prefix is cut off. If two sprites end up
      // with the same name, the later one wins.
      if (n.starts_with(CarpetaPiezas)) n.erase(0, CarpetaPiezas.size());
      arte.piezas.insert_or_assign(std::move(n), s);
    }
  auto clip = [&arte](const std::string& nombre) {
    const std::string ruta = std::string(CarpetaSonidos) + nombre;
    if (Resources::Exists(ruta)) arte.sonidos.insert_or_assign(nombre, Resources::LoadClip(ruta));
  };
  // The numbers start at 1 and must match the i + 1 that the builders use when they ask for a
  // clip.
  for (int i = 1; i <= Teclas; ++i)
    for (const char* ins : {"piano-", "xilofono-", "soplo-"}) clip(ins + std::to_string(i));
  for (int i = 1; i <= Cuerdas; ++i) clip("guitarra-cuerda-" + std::to_string(i));
  for (int i = 1; i <= Acordes; ++i) clip("guitarra-acorde-" + std::to_string(i));
  for (int i = 1; i <= Percusiones; ++i) {
    clip("percusion-golpe-" + std::to_string(i));
    clip("percusion-pista-" + std::to_string(i));
  }
  clip("pop");
  if (Resources::Exists(DatoCanciones))
    if (auto texto = Resources::LoadData(DatoCanciones)) arte.canciones = LeerCanciones(*texto);
  return arte;
}

void Armar(const ArteInstrumentos& arte) {
  // Built inactive so every component has its data before it wakes, inside or outside a build.
  Object* raiz = Object::Create(std::string(NombreEscena));
  raiz->SetActive(false);
  // One source for the scene: the picker's pop and all four instruments receive this same pointer.
  auto* fuente = raiz->AddComponent<platform::AudioSource>();
  fuente->SetPlayOnWake(false);
  auto* menu = raiz->AddComponent<MenuInstrumentos>();
  menu->musicaEn = raiz;

  platform::Canvas* canvas = platform::Canvas::Create({.name = "Canvas",
                                                       .parent = raiz,
                                                       .scaleMode = platform::ScaleMode::ScaleWithScreenSize,
                                                       .referenceResolution = {1242, 2688},
                                                       .screenMatchMode = platform::ScreenMatchMode::Expand});
  canvas->object().SetLayer(platform::UiLayer);
  // An event system that already exists is kept, so the scene does not add a second one.
  if (!platform::EventSystem::Current()) platform::EventSystem::EnsureExists();
  // The background hangs from the canvas and not from the safe area, so it also fills the screen's
  // edges. It is created first and lies behind everything else.
  Object* fondo = Lleno("Fondo", &canvas->object());
  auto* imgFondo = fondo->AddComponent<platform::Image>();
  imgFondo->SetRaycastTarget(false);
  if (const Sprite s = arte.Pieza("fondo"))
    imgFondo->SetSprite(s);
  else
    imgFondo->SetColor({0.99f, 0.88f, 0.93f, 1});
  Object* zona = Lleno("ZonaSegura", &canvas->object());
  zona->AddComponent<UI::SafeAreaFitter>();

  // The picker: four buttons in two rows, each with its name and the name's shadow.
  Object* elegir = Lleno("Menu", zona);
  auto* entrada = elegir->AddComponent<EntradaDeBotones>();
  entrada->soloLaPrimeraVez = true;
  entrada->audioFuente = fuente;
  entrada->sonido = arte.Sonido("pop");
  entrada->notas = {0, 4, 7, 12};
  entrada->volumen = 0.7f;
  Object* pantallas = Lleno("Pantallas", zona);
  // Keep this order the same as in NombresInstrumentos, or a button would open another
  // instrument's screen.
  const std::array<Object*, 4> screens = {ArmarPiano(arte, pantallas, fuente), ArmarXilofono(arte, pantallas, fuente),
                                          ArmarSoplo(arte, pantallas, fuente), ArmarGuitarra(arte, pantallas, fuente)};
  for (std::size_t i = 0; i < NombresInstrumentos.size(); ++i) {
    const Nombres& n = NombresInstrumentos[i];
    // Even indices go left and odd ones right, the first two above: {-290, 380}, {290, 380},
    // {-290, -420}, {290, -420}.
    const Vec2 pos{(i % 2 ? 1 : -1) * 290.0f, i < 2 ? 380.0f : -420.0f};
    platform::Button* b = Boton(arte, std::string("Boton-") + n.clave, elegir, std::string("boton-") + n.clave,
                                {0.5f, 0.5f}, pos, LadoBotonMenu);
    auto* squish = b->object().AddComponent<BotonSquish>();
    // The loops start 0.18 s apart, so the four buttons do not squash in step.
    squish->retraso = 0.18f * static_cast<float>(i);
    entrada->botones.emplace_back(&b->object());
    // The label's centre is 70 below the button's lower edge: for the upper row 380 - 235 - 70 =
    // 75.
    const Vec2 bajo{pos.x, pos.y - LadoBotonMenu / 2 - 70};
    // The shadow sits 8 units lower and is created before the name, so the name is drawn on top.
    platform::Text* sombra = Letrero(std::string("Sombra-") + n.clave, elegir, 96, TintaSombra, {0.5f, 0.5f},
                                     {bajo.x, bajo.y - 8}, {560, 130});
    platform::Text* nombre =
        Letrero(std::string("Nombre-") + n.clave, elegir, 96, Tinta, {0.5f, 0.5f}, bajo, {560, 130});
    menu->instrumentos.push_back({n.es, n.en, n.pt, b, nombre, sombra, screens[i]});
  }
  menu->menu = elegir;

  // Home and back occupy exactly the same place, and the menu receives both.
  platform::Button* casa = Boton(arte, "Casa", zona, "boton-casa", {0, 1},
                                 {EsquinaCasa.x + LadoCasa / 2, EsquinaCasa.y - LadoCasa / 2}, LadoCasa);
  platform::Button* regresar = Boton(arte, "Regresar", zona, "boton-regresar", {0, 1},
                                     {EsquinaCasa.x + LadoCasa / 2, EsquinaCasa.y - LadoCasa / 2}, LadoCasa);
  menu->botonCasa = casa;
  menu->botonRegresar = regresar;

  // The home button is the scene controller's: it leaves for the home screen.
  EscenaMinijuego::Crear(casa);
  // Must stay last. Cancionero, for example, connects on wake only the song buttons already in its
  // list.
  raiz->SetActive(true);
}

// Since Armar takes the art as an argument, it can also build the scene from an empty
// ArteInstrumentos, in plain colours and without clips.
void ConstruirEscena() { Armar(CargarArte()); }

}  // namespace Fenlora::Instrumentos
