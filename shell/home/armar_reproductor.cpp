// The music player's objects as the home scene places them, with their art from the pack.
#include <array>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "platform/text/text.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/diseno.h"
#include "shell/home/reproductor_musica.h"
#include "shell/ui/imagen_hija.h"

namespace Fenlora::Main {

namespace {

using platform::Object;
using platform::Vec2;

// Read by both AdelantarReproductor and LeerCanciones, so the clips decoded ahead are the ones the
// player gets.
constexpr const char* Canciones = "reproductor/canciones";

Object* Hijo(const char* nombre, Object* padre) { return platform::CreateUiObject(nombre, padre); }

// Anchors on opposite corners with zero offsets make the object fill its parent and follow its
// size.
void Estirar(Object* o) {
  platform::RectTransform& rt = platform::EnsureRectTransform(*o);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

// An empty path skips the store and gives an empty sprite, for a picture that is chosen later,
// such as the cover.
platform::Image* Imagen(const char* nombre, Object* padre, const char* sprite, bool toques = false) {
  return UI::ImagenHija(nombre, padre, *sprite ? platform::Resources::LoadSprite(sprite) : platform::Sprite{},
                        {.toques = toques});
}

// The pressed face is found by name: "reproductor/anterior" also loads
// "reproductor/anterior-presionado", so a new button needs both pictures in the pack.
BotonMusica* Boton(const char* nombre, Object* padre, const std::string& cara) {
  Object* o = Hijo(nombre, padre);
  auto* b = o->AddComponent<BotonMusica>();
  b->normal = platform::Resources::LoadSprite(cara);
  b->presionado = platform::Resources::LoadSprite(cara + "-presionado");
  // Painted at once because the faces were set after the component was added; this gives the
  // button its sprite and size before it wakes.
  b->Pintar();
  return b;
}

// A text that shrinks to fit its rectangle, on two lines at most when it may wrap.
platform::Text* Letrero(const char* nombre, Object* padre, float tamano, platform::TextAlignment alineado,
                        bool envolver = false) {
  Object* o = Hijo(nombre, padre);
  auto* t = o->AddComponent<platform::Text>();
  // Edits a copy of the current settings and hands it back whole, so fields not named here keep
  // their values.
  platform::TextSettings s = t->settings();
  s.fontSize = tamano;
  // The size may fall to half of tamano, so the song's name runs from 64 down to 32. Text that is
  // still too long at the smallest size ends in an ellipsis.
  s.autoSize = true;
  s.minFontSize = tamano * 0.5f;
  s.maxFontSize = tamano;
  s.alignment = alineado;
  s.wrap = envolver;
  s.overflow = platform::TextOverflow::Ellipsis;
  t->SetSettings(s);
  t->SetColor(UI::Ciruela);
  return t;
}

// The songs record: {"volumen", "canciones": [{clip, nombreEspanol, nombreIngles,
// nombrePortugues, portada, vueltas}]}; clips and covers are pack paths.
// The player's own sounds: open, close, play, change, shuffle.
constexpr std::array<const char*, 5> SonidosDelReproductor = {
    "reproductor/abrir", "reproductor/cerrar", "reproductor/play", "reproductor/cambiar", "reproductor/aleatorio"};

// Appends the songs in the record's order. A record that is absent or is not a JSON object leaves
// the player's volume and songs as they were, and the window is still built.
void LeerCanciones(ReproductorMusica& r) {
  std::optional<std::string> texto = platform::Resources::LoadData(Canciones);
  if (!texto) return;  // the store warned
  std::string error;
  std::optional<platform::Json> j = platform::ParseJson(*texto, &error);
  if (!j || !j->IsObject()) {
    platform::LogError(std::string("[Main] No pude leer ") + Canciones + ": " + error);
    return;
  }
  // Without the key the player keeps its own volume; a value such as 1.4 is cut to 1.
  r.volumen = platform::Clamp01(j->GetFloat("volumen", r.volumen));
  const platform::Json lista = j->Get("canciones");
  for (std::size_t i = 0; i < lista.Size(); ++i) {
    const platform::Json c = lista.At(i);
    ReproductorMusica::Cancion cancion;
    const std::string clip = c.GetString("clip");
    // A song without a clip or cover is still added, so positions in the list match those in the
    // record.
    if (!clip.empty()) cancion.clip = platform::Resources::LoadClip(clip);
    cancion.nombreEspanol = c.GetString("nombreEspanol");
    cancion.nombreIngles = c.GetString("nombreIngles");
    cancion.nombrePortugues = c.GetString("nombrePortugues");
    const std::string portada = c.GetString("portada");
    if (!portada.empty()) cancion.portada = platform::Resources::LoadSprite(portada);
    // At least one round: a missing value, 0 or a negative number all become 1.
    cancion.vueltas = std::max(1, c.GetInt("vueltas", 1));
    r.canciones.push_back(std::move(cancion));
  }
}

}  // namespace

// Needs no player object, so it can run well before the window is built. ArmarReproductor calls it
// too, which covers the case where nobody did.
void AdelantarReproductor() {
  for (const char* sonido : SonidosDelReproductor) platform::Resources::DecodeAhead(sonido);
  // Each song's stream opens (for its length) on a worker thread; a broken record is left to the
  // builder to report.
  std::optional<std::string> texto = platform::Resources::LoadData(Canciones);
  std::optional<platform::Json> j = texto ? platform::ParseJson(*texto) : std::nullopt;
  if (!j || !j->IsObject()) return;
  const platform::Json lista = j->Get("canciones");
  for (std::size_t i = 0; i < lista.Size(); ++i) platform::Resources::DecodeAhead(lista.At(i).GetString("clip"));
}

// Builds the objects from the outside in, adds the player component last and hands it every part.
// The caller gets the component; the object tree belongs to padre.
ReproductorMusica* ArmarReproductor(Object* padre) {
  Object* raiz = Hijo("ReproductorMusica", padre);
  Estirar(raiz);
  // Held inactive while it is put together, so the player wakes with every field set.
  raiz->SetActive(false);
  // Started before the objects are made, so decoding can progress while they are put together; the
  // clips themselves are requested near the end.
  AdelantarReproductor();

  // Holds everything visible. The sound source is its sibling under the root, so switching off the
  // window alone leaves the source active.
  Object* ventana = Hijo("Ventana", raiz);
  Estirar(ventana);
  platform::Image* fondo = Imagen("Fondo", ventana, "reproductor/fondo", true);
  Estirar(&fondo->object());
  // Black at 60 % opacity over the whole window area, dimming what lies behind the panel.
  fondo->SetColor({0, 0, 0, 0.6f});
  platform::Image* panel = Imagen("Panel", ventana, "reproductor/panel", true);
  // The cover, texts, rail and all buttons but the close one hang from this object, so they can be
  // moved and scaled as one column.
  Object* contenido = Hijo("Contenido", &panel->object());
  platform::Image* portada = Imagen("Portada", contenido, "");
  // Covers differ from song to song; this keeps each one's proportions inside the same rectangle.
  portada->SetPreserveAspect(true);
  platform::Text* nombre = Letrero("Nombre", contenido, 64, platform::TextAlignment::Left(), true);
  BotonMusica* aleatorio = Boton("Aleatorio", contenido, "reproductor/aleatorio-apagado");
  // The fill and the knob are children of the rail, so their positions are relative to it and they
  // move with it.
  platform::Image* riel = Imagen("Riel", contenido, "reproductor/riel");
  platform::Image* relleno = Imagen("Relleno", &riel->object(), "reproductor/relleno");
  platform::EnsureRectTransform(relleno->object()).SetSizeDelta({28, 28});
  platform::Image* perilla = Imagen("Perilla", &riel->object(), "reproductor/perilla");
  platform::EnsureRectTransform(perilla->object())
      .SetSizeDelta({ReproductorMusica::AltoPerilla, ReproductorMusica::AltoPerilla});
  platform::Text* tiempoActual = Letrero("TiempoActual", contenido, 48, platform::TextAlignment::Center());
  platform::Text* tiempoTotal = Letrero("TiempoTotal", contenido, 48, platform::TextAlignment::Center());
  BotonMusica* anterior = Boton("Anterior", contenido, "reproductor/anterior");
  // Starts on the pause face. The play and pause sprites are both given to the player further
  // down.
  BotonMusica* play = Boton("Play", contenido, "reproductor/pausa");
  BotonMusica* siguiente = Boton("Siguiente", contenido, "reproductor/siguiente");
  // The close button sits in the panel's top-right corner, outside the scaled column.
  BotonMusica* cerrar = Boton("Cerrar", &panel->object(), "reproductor/cerrar");
  platform::RectTransform& rc = platform::EnsureRectTransform(cerrar->object());
  rc.SetAnchors({1, 1}, {1, 1});
  // The position is that of the button's centre, so half its side is added to the margin to keep
  // the margin clear between its edges and the panel's.
  rc.SetAnchoredPosition({-(ReproductorMusica::MargenCerrar + ReproductorMusica::LadoCerrar / 2),
                          -(ReproductorMusica::MargenCerrar + ReproductorMusica::LadoCerrar / 2)});
  // Boton has already painted at the sprite's own size, so the width takes effect only with
  // another Pintar.
  cerrar->ancho = ReproductorMusica::LadoCerrar;
  cerrar->Pintar();

  Object* sonidos = Hijo("Efectos", raiz);
  auto* efectos = sonidos->AddComponent<platform::AudioSource>();
  // Set while the tree is inactive, before activation can wake the source.
  efectos->SetPlayOnWake(false);

  auto* r = raiz->AddComponent<ReproductorMusica>();
  // Fills volume and songs while the root is still inactive, so they are in place when the player
  // wakes.
  LeerCanciones(*r);
  r->ventana = ventana;
  r->fondo = fondo;
  r->panel = &panel->object();
  r->contenido = contenido;
  r->portada = portada;
  r->nombre = nombre;
  r->tiempoActual = tiempoActual;
  r->tiempoTotal = tiempoTotal;
  r->riel = &riel->object();
  r->relleno = &relleno->object();
  r->perilla = &perilla->object();
  r->botonPlay = play;
  r->botonAnterior = anterior;
  r->botonSiguiente = siguiente;
  r->botonAleatorio = aleatorio;
  r->botonCerrar = cerrar;
  r->play = platform::Resources::LoadSprite("reproductor/play");
  r->pausa = platform::Resources::LoadSprite("reproductor/pausa");
  r->aleatorioPrendido = platform::Resources::LoadSprite("reproductor/aleatorio-prendido");
  r->aleatorioApagado = platform::Resources::LoadSprite("reproductor/aleatorio-apagado");
  r->efectos = efectos;
  // These indices depend on the order of SonidosDelReproductor: open, close, play, change,
  // shuffle. Reordering that array swaps the sounds without any error.
  r->sonidoAbrir = platform::Resources::LoadClip(SonidosDelReproductor[0]);
  r->sonidoCerrar = platform::Resources::LoadClip(SonidosDelReproductor[1]);
  r->sonidoPlay = platform::Resources::LoadClip(SonidosDelReproductor[2]);
  r->sonidoCambiar = platform::Resources::LoadClip(SonidosDelReproductor[3]);
  r->sonidoAleatorio = platform::Resources::LoadClip(SonidosDelReproductor[4]);
  // Must stay after the last assignment: activation wakes the player and the buttons, which
  // repaint themselves from the faces and widths set above.
  raiz->SetActive(true);
  return r;
}

}  // namespace Fenlora::Main
