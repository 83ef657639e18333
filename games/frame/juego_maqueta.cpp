// The frame's life: creation and start steps, the canvas, views, timers, art and sounds.
#include "games/frame/juego_maqueta.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/color.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/ui/safe_area_fitter.h"

namespace Fenlora::Juegos {

using platform::Object;
using platform::RectTransform;

namespace {

// Names of art and sounds compare ignoring case: ASCII and the Latin-1 letters of UTF-8.
std::string Plegar(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // The letters À to Þ are the bytes C3 80 to C3 9E in UTF-8 and their small forms lie 0x20
      // higher: Ñ (C3 91) becomes ñ (C3 B1). C3 97 is the multiplication sign, which has no small
      // form.
      auto d = static_cast<unsigned char>(out[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string JuegoMaqueta::NombreClase() const {
  // typeid of *this names the subclass that is running, not this base class.
  const char* crudo = typeid(*this).name();
  int estado = 0;
  // __cxa_demangle allocates its result with malloc, so std::free must release it; on failure the
  // raw name is used.
  std::unique_ptr<char, void (*)(void*)> limpio(abi::__cxa_demangle(crudo, nullptr, nullptr, &estado), std::free);
  std::string nombre = (estado == 0 && limpio) ? limpio.get() : crudo;
  if (auto p = nombre.rfind("::"); p != std::string::npos) nombre = nombre.substr(p + 2);
  return nombre;
}

RectTransform* JuegoMaqueta::Capa(const platform::Ref<Object>& capa) const {
  Object* o = capa.Get();
  return o ? platform::RectOf(o) : nullptr;
}

RectTransform* JuegoMaqueta::Raiz() const { return Capa(raiz); }
RectTransform* JuegoMaqueta::Escena() const { return Capa(escena); }

float JuegoMaqueta::AltoLienzo() const {
  RectTransform* r = Raiz();
  return r ? r->rect().height : AltoReferencia;
}

// ---- creation and start ----

void JuegoMaqueta::OnWake() {
  for (const platform::Sprite& s : arte)
    if (s) porNombre[Plegar(s.name())] = s;  // a later sprite of the same name wins
  std::size_t n = std::min(nombresSonidos.size(), sonidos.size());
  for (std::size_t i = 0; i < n; ++i)
    if (sonidos[i]) sonidoPorNombre[Plegar(nombresSonidos[i])] = sonidos[i];
  ArmarLienzo();
  auto* f = object().AddComponent<platform::AudioSource>();
  f->SetPlayOnWake(false);
  fuente = f;
}

void JuegoMaqueta::ArmarLienzo() {
  // A match of 0 scales by width alone: the canvas is AnchoLienzo wide on every screen and its
  // height varies, hence AltoLienzo().
  platform::Canvas* lienzo = platform::Canvas::Create({.name = "UI",
                                                       .referenceResolution = {AnchoLienzo, AltoReferencia},
                                                       .screenMatchMode = platform::ScreenMatchMode::MatchWidthOrHeight,
                                                       .matchWidthOrHeight = 0,
                                                       .raycaster = true});
  Object* ui = &lienzo->object();
  raiz = ui;
  RectTransform* r = platform::RectOf(ui);

  // Creation order is drawing order: background, then the safe area that holds the views, then
  // effects on top. Only the middle one gets the fitter, so backgrounds and effects span the whole
  // canvas.
  RectTransform* capa = Estirado("Fondo", r);
  capaFondo = &capa->object();
  auto* img = capa->object().AddComponent<platform::Image>();
  img->SetColor(ColorFondo);
  img->SetRaycastTarget(false);
  fondo = img;

  RectTransform* zona = Estirado("ZonaSegura", r);
  zona->object().AddComponent<UI::SafeAreaFitter>();
  segura = &zona->object();

  RectTransform* efectos = Estirado("Efectos", r);
  efectos->object().SetAsLastSibling();
  capaEfectos = &efectos->object();
}

void JuegoMaqueta::OnFirstFrame() {
  if (musica) {
    auto* m = object().AddComponent<platform::AudioSource>();
    m->SetPlayOnWake(false);
    m->SetClip(musica);
    m->SetLoop(true);
    m->SetVolume(VolumenMusica);
    fuenteMusica = m;
    MusicaGlobal::Registrar(m);
    m->Play();
  } else if (musicaDelMain) {
    Main::MusicaDelMenu::Poner(&object());
  }
  // Definir must fill Vistas before Ir looks up the first view in it.
  Definir();
  Ir(VistaInicial());
}

// ---- views ----

void JuegoMaqueta::Ir(std::string vista, Datos datos) {
  // A change asked for while one runs (from a builder or an end callback) waits for it to finish.
  pendiente.emplace(std::move(vista), std::move(datos));
  // The outer call's loop opens the stored request. There is one slot, so of several requests made
  // during one change only the last is opened.
  if (yendo) return;
  yendo = true;
  while (pendiente) {
    auto [v, d] = std::move(*pendiente);
    // Emptied before Cambiar runs, so that a request made inside it is kept for the next turn of
    // the loop.
    pendiente.reset();
    Cambiar(v, d);
  }
  yendo = false;
}

// Order matters: the old view's tweens, routines and loops end before the new root is made and its
// builder runs. Otherwise the new view's own actions would be stopped along with the old ones.
void JuegoMaqueta::Cambiar(const std::string& vista, const Datos& datos) {
  // End callbacks of the old root's tweens run first: whatever they schedule is cleared below.
  if (Object* vieja = escena.Get()) {
    platform::Tweens::Kill(vieja, true);
    // The component pointers are copied first, since an end callback may add components to the
    // root while the loop runs.
    std::vector<platform::Component*> partes;
    for (const auto& c : vieja->components()) partes.push_back(c.get());
    for (platform::Component* c : partes) platform::Tweens::Kill(c, true);
  }
  // The old view goes quiet before its actions are cleared, so whatever its pieces schedule while
  // they are switched off (disable hooks, kill callbacks of their tweens) is cleared too.
  if (Object* vieja = escena.Get()) {
    // Fetched from the Ref a second time because the callbacks above may have destroyed the root.
    vieja->SetActive(false);  // no touch reaches the old view from now on
    Object::Destroy(vieja);
  }
  // The list is moved out before the loop, so a change to enVista while routines stop cannot upset
  // the iteration.
  std::vector<platform::RoutineHandle> corriendo = std::move(enVista);
  enVista.clear();
  for (platform::RoutineHandle h : corriendo) StopRoutine(h);
  CallarBucles();

  RectTransform* nueva = Estirado("Vista", Capa(segura));
  // Set before the lookup, so an unknown view still leaves a valid, empty root and its name in
  // VistaActual().
  escena = &nueva->object();
  vistaActual = vista;
  auto it = Vistas.find(vista);
  if (it == Vistas.end()) {
    platform::LogError("[" + NombreClase() + "] No existe la vista " + vista + ".");
    return;
  }
  Vista constructor = it->second;  // the builder may change Vistas
  if (constructor) constructor(datos);
}

// ---- timers and routines ----

platform::Routine JuegoMaqueta::Esperar(float segundos, std::function<void()> accion) {
  // Both parameters are taken by value: the coroutine keeps its own copies, which outlive the call
  // that started it.
  co_await platform::WaitSeconds(segundos);
  if (accion) accion();
}

void JuegoMaqueta::Despues(float segundos, std::function<void()> accion) {
  Correr(Esperar(segundos, std::move(accion)));
}

platform::RoutineHandle JuegoMaqueta::Correr(platform::Routine rutina) {
  platform::RoutineHandle h = StartRoutine(std::move(rutina));
  // A routine that finished at once needs no stopping. The others stay listed, even after they
  // end, until the next view change.
  if (h.Running()) enVista.push_back(h);
  return h;
}

// ---- art and sounds ----

platform::Sprite JuegoMaqueta::Arte(std::string_view nombre) {
  if (nombre.empty()) return {};
  std::string clave = Plegar(nombre);
  auto it = porNombre.find(clave);
  if (it != porNombre.end()) return it->second;
  platform::LogWarning("[" + NombreClase() + "] Falta el arte " + std::string(nombre) + ".");
  porNombre.emplace(std::move(clave), platform::Sprite{});  // warned once per name
  return {};
}

platform::Vec2 JuegoMaqueta::TamArte(std::string_view nombre, platform::Vec2 porDefecto) {
  platform::Sprite s = Arte(nombre);
  return s ? s.originalSize() : porDefecto;  // the untrimmed picture
}

platform::SharedClip JuegoMaqueta::Clip(std::string_view nombre) const {
  if (nombre.empty()) return nullptr;
  auto it = sonidoPorNombre.find(Plegar(nombre));
  return it == sonidoPorNombre.end() ? nullptr : it->second;
}

void JuegoMaqueta::Sonar(std::string_view nombre, float volumen) { Sonar(Clip(nombre), volumen); }

void JuegoMaqueta::Sonar(const platform::SharedClip& c, float volumen) {
  if (!c) return;
  if (platform::AudioSource* f = fuente.Get()) f->PlayOneShot(c, volumen);
}

void JuegoMaqueta::SonarPaso() { Sonar(sonidoPaso, 1); }
void JuegoMaqueta::SonarFestejo() { Sonar(sonidoFestejo, 1); }
void JuegoMaqueta::SonarAparece() { Sonar(sonidoAparece, 0.8f); }

void JuegoMaqueta::Bucle(const std::string& nombre, bool prendido, float volumen) {
  auto it = bucles.find(nombre);
  if (it != bucles.end()) {
    if (platform::AudioSource* s = it->second.Get()) {
      // The volume is applied even to a loop that already plays, and such a loop is not restarted,
      // so repeated calls do not cut the sound.
      s->SetVolume(volumen);
      if (!prendido) {
        if (s->isPlaying()) s->Stop();
      } else if (!s->isPlaying()) {
        s->Play();
      }
      return;
    }
  }
  // Reached when the loop has no live source: switching it off needs nothing, switching it on
  // makes a source and replaces a dead entry in bucles.
  if (!prendido) return;
  platform::SharedClip c = Clip(nombre);
  if (!c) return;
  auto* s = object().AddComponent<platform::AudioSource>();
  s->SetPlayOnWake(false);
  s->SetClip(std::move(c));
  s->SetLoop(true);
  s->SetVolume(volumen);
  bucles[nombre] = s;
  s->Play();
}

void JuegoMaqueta::CallarBucles() {
  for (auto& [nombre, ref] : bucles)
    if (platform::AudioSource* s = ref.Get()) s->Stop();
}

// ---- the game area ----

RectTransform* JuegoMaqueta::Juego() {
  RectTransform* vista = Escena();
  PLATFORM_ASSERT(vista != nullptr, "Juego() needs a view: call it from a view's builder");
  if (!vista) return nullptr;
  RectTransform* area = Estirado("Area", vista);
  // The margins match the design rectangle: with the whole 1242 x 2688 canvas available, 1242 - 2
  // x 30 = 1182 and 2688 - 520 - 40 = 2128, so the scale is exactly 1.
  area->SetOffsetMin({LadosJuego, AbajoJuego});
  area->SetOffsetMax({-LadosJuego, -ArribaJuego});
  Object* juego = platform::CreateUiObject("Juego", &area->object());
  RectTransform& j = platform::EnsureRectTransform(*juego);
  j.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  j.SetPivot({0.5f, 0.5f});
  j.SetSizeDelta(Diseno);
  j.SetAnchoredPosition({0, 0});
  // Added once the object hangs under Area, because it reads the parent's size as soon as it is
  // enabled.
  juego->AddComponent<EscalaJuego>();
  return &j;
}

// ---- other ----

platform::Color JuegoMaqueta::Hex(std::string_view hex) {
  return platform::ParseHtmlColor(hex).value_or(platform::Color::White());
}

std::string JuegoMaqueta::T(std::string_view es, std::string_view en, std::string_view pt) {
  return Idioma::T(es, en, pt);
}

}  // namespace Fenlora::Juegos
