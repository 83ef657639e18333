/*
 * Plays a list of songs through one audio source and shows them in a window that can be opened and
 * closed without touching playback. Every song change goes through Tocar, which resets the pass
 * counters that ContarVueltas then watches each update to tell a loop from an ending. Sound on or
 * off belongs to MusicaGlobal, and its change event drives the source and the play button. The
 * song, pass and position outlive the scene in statics and MusicaDelMenu, so a later player can
 * resume them. Layout is redone only when a size or the banner changes.
 */
#include "shell/home/reproductor_musica.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/io/preferences.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "shell/ads/anuncios.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/core/pantalla_carga.h"
#include "shell/home/espacio_banner.h"

namespace Fenlora::Main {

namespace {

using platform::Vec2;

constexpr float SegundosCambio = 0.25f;
constexpr float PortadaCambio = 0.94f;
// Panel scale at which opening begins and closing ends.
constexpr float PanelCerrado = 0.85f;
constexpr float SegundosAbrir = 0.28f;
constexpr float SegundosFondoAbrir = 0.2f;
constexpr float SegundosCerrar = 0.16f;
// The top margin of a cover that would reach under the close button.
constexpr float ArribaBajoCerrar = 201;
// The rail's fill starts this far in from either end.
constexpr float BordeRelleno = 9;
// Sizes used when a button is missing.
constexpr Vec2 AleatorioSinBoton{150, 150};
constexpr float PlaySinBoton = 330;
// The two time texts: their size and how far each sits from the centre.
constexpr Vec2 TamanoTiempo{300, 70};
constexpr float XTiempo = 250;

platform::RectTransform* Rt(const platform::Ref<platform::Object>& o) {
  platform::Object* obj = o.Get();
  return obj ? &platform::EnsureRectTransform(*obj) : nullptr;
}

// Places a rectangle by its centre, measured down from the top centre of its parent, whatever
// its pivot.
void Poner(platform::RectTransform& rt, float x, float yCentro, Vec2 tamano) {
  // Both anchors on one point make the size delta the real size. The pivot terms then shift the
  // position: a 100 by 60 rectangle with pivot (0, 0) and its centre wanted at x 0, y 200 goes to
  // (-50, -230).
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});
  rt.SetSizeDelta(tamano);
  const Vec2 p = rt.pivot();
  rt.SetAnchoredPosition({x + (p.x - 0.5f) * tamano.x, -yCentro + (p.y - 0.5f) * tamano.y});
}

void PonerBoton(BotonMusica* b, float x, float yCentro) {
  if (b) Poner(platform::EnsureRectTransform(b->object()), x, yCentro, b->Medida());
}

bool Igual(Vec2 a, Vec2 b) { return platform::Approximately(a.x, b.x) && platform::Approximately(a.y, b.y); }

}  // namespace

// No song has index -1, so the next player starts fresh instead of resuming, and its waking resets
// the stored choices.
void ReproductorMusica::Reiniciar() {
  cancionGuardada = -1;
  vueltaGuardada = 0;
  yaArranco = false;
}

std::string ReproductorMusica::Reloj(double segundos) {
  // Non-finite and negative times read 0:00, and the cap below keeps the cast within 64 bits. 65.9
  // s gives 1:05; minutes do not roll into hours, so 3600 s gives 60:00.
  if (!std::isfinite(segundos) || segundos < 0) segundos = 0;
  const auto total = static_cast<std::int64_t>(std::floor(std::min(segundos, 1e15)));
  const std::int64_t s = total % 60;
  return std::to_string(total / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// ---- life ----

void ReproductorMusica::OnWake() {
  fuente = GetComponent<platform::AudioSource>();
  if (platform::AudioSource* f = Fuente()) {
    f->SetPlayOnWake(false);
    f->Stop();
    f->SetLoop(false);
    f->SetVolume(volumen);
  }
  // Kept before any fade changes it, because opening fades from 0 back to this value.
  if (platform::Image* img = fondo.Get()) alfaFondo = img->color().a;

  // Only the first player to wake in a run does this: the run begins with the first song, shuffle
  // off and music on. It must come before the preferences are read below; later players find the
  // choices made during the run.
  if (!yaArranco) {
    yaArranco = true;
    platform::Preferences::SetInt(ClaveCancion, 0);
    platform::Preferences::SetInt(ClaveAleatorio, 0);
    MusicaGlobal::Apagar(false);
    (void)platform::Preferences::Save();  // a failure is logged by the preferences
  }
  const int n = static_cast<int>(canciones.size());
  // The stored index may lie beyond the present list, so it is brought into range; an empty list
  // uses 0.
  actual = n > 0 ? std::clamp(platform::Preferences::GetInt(ClaveCancion, 0), 0, n - 1) : 0;
  aleatorio = platform::Preferences::GetInt(ClaveAleatorio, 0) == 1;

  auto oir = [this](const platform::Ref<BotonMusica>& b, void (ReproductorMusica::*accion)()) {
    if (BotonMusica* boton = b.Get())
      botones_.push_back(boton->alTocar.Subscribe([this, accion] { (this->*accion)(); }));
  };
  oir(botonCerrar, &ReproductorMusica::Cerrar);
  oir(botonPlay, &ReproductorMusica::PrenderOApagar);
  oir(botonAnterior, &ReproductorMusica::Anterior);
  oir(botonSiguiente, &ReproductorMusica::Siguiente);
  oir(botonAleatorio, &ReproductorMusica::CambiarAleatorio);
  alMusica_ = MusicaGlobal::alCambiar.Subscribe([this](bool apagada) { AlCambiarMusica(apagada); });
  alIdioma_ = Idioma::alCambiar.Subscribe([this] { PintarCancion(); });
  enPausaDeApp = platform::Device::Paused();
  alPausa_ = platform::Device::onPause().Subscribe([this](bool pausa) { enPausaDeApp = pausa; });
  alFoco_ = platform::Device::onFocus().Subscribe([this](bool foco) { conFoco = foco; });
  if (platform::Object* v = ventana.Get()) v->SetActive(false);
}

void ReproductorMusica::OnFirstFrame() {
  if (canciones.empty()) return;
  const Cancion& c = canciones[static_cast<std::size_t>(actual)];
  // Back from a game that carried this song on: resume where the game left it.
  if (actual == cancionGuardada && c.clip && c.clip == Main::MusicaDelMenu::CancionDelMenu() &&
      Main::MusicaDelMenu::TiempoDelMenu() < c.clip->length() - MargenReanudar) {
    // Tocar sets the pass count to 0 and the loop from a fresh start, so both are restored after
    // it. With three passes and 2 saved, the loop stays off because this is the last one.
    Tocar(actual, Main::MusicaDelMenu::TiempoDelMenu());
    vuelta = vueltaGuardada;
    if (platform::AudioSource* f = Fuente()) f->SetLoop(vueltaGuardada < c.vueltas - 1);
    return;
  }
  Tocar(actual, 0);
}

void ReproductorMusica::OnUpdate() {
  if (abierta && !cerrando && platform::Input::BackPressedThisFrame()) Cerrar();
  // Runs before the check for an open window, so songs keep advancing while it is closed.
  ContarVueltas();
  if (!abierta) return;
  AcomodarVentana();
  if (platform::RectTransform* rt = Rt(panel); rt && !Igual(rt->rect().size(), panelVisto)) Acomodar();
  PintarAvance();
}

void ReproductorMusica::OnDestroy() {
  botones_.clear();
  alMusica_.Reset();
  alIdioma_.Reset();
  alPausa_.Reset();
  alFoco_.Reset();
  // Saves the last position read by ContarVueltas or set by Tocar, without asking the source
  // during destruction.
  if (conClip_) {
    cancionGuardada = actual;
    vueltaGuardada = vuelta;
    Main::MusicaDelMenu::SiguioEn(static_cast<float>(posicion_));
  }
  DetenerTweens();
}

// ---- songs ----

void ReproductorMusica::ContarVueltas() {
  // The source loops until its last pass and then ends by itself. With three passes vuelta goes 0,
  // 1, 2; on reaching 2 the loop is switched off, and when that pass stops the next song begins.
  platform::AudioSource* f = Fuente();
  if (!f || !f->clip()) return;
  posicion_ = f->time();
  // A source silenced by the music switch, an app pause or lost focus may also report that it is
  // not playing, and that must not count as the song's end.
  if (MusicaGlobal::Apagada() || enPausaDeApp || !conFoco) return;
  if (f->isPlaying()) {
    // Requires a frame later than the one that called Tocar, so a song that has not been seen
    // playing is never treated as finished.
    if (platform::Time::FrameCount() > cuadroTocar_) seVioSonar_ = true;
    const double t = f->time();
    if (tiempoAnterior - t > MargenReanudar) {  // wrapped round to the start
      ++vuelta;
      const int vueltas = canciones[static_cast<std::size_t>(actual)].vueltas;
      if (vuelta >= vueltas - 1) {
        f->SetLoop(false);  // this pass is the last
        // NOTE: a voice that ended a pass exactly on a mix boundary has not wrapped yet and would
        // stop at once without its loop; seeking to where it reads puts it inside the new pass.
        f->SetTime(t);
      }
    }
    tiempoAnterior = t;
  } else if (seVioSonar_) {
    Avanzar();
  }
}

void ReproductorMusica::Tocar(int cual, double desde) {
  // Wraps the index both ways: with five songs, -1 becomes 4 and 5 becomes 0. Only the preference
  // value is set here; CambiarA does the saving.
  const int n = static_cast<int>(canciones.size());
  if (n == 0) return;
  vuelta = 0;
  actual = ((cual % n) + n) % n;
  platform::Preferences::SetInt(ClaveCancion, actual);
  const Cancion& c = canciones[static_cast<std::size_t>(actual)];
  platform::AudioSource* f = Fuente();
  if (f) {
    f->Stop();
    f->SetClip(c.clip);
    f->SetLoop(c.vueltas > 1);
  }
  // Starts the comparison at the new position; otherwise the drop from the old song's time would
  // count as a finished pass.
  tiempoAnterior = desde;
  seVioSonar_ = false;
  cuadroTocar_ = platform::Time::FrameCount();
  conClip_ = f && c.clip;
  if (conClip_) {
    Main::MusicaDelMenu::Recordar(c.clip, volumen);
    const double pos = std::clamp(desde, 0.0, std::max(0.0, c.clip->length() - MargenFinal));
    f->SetTime(pos);
    posicion_ = pos;
    // With the music off the clip is still loaded and positioned, so AlCambiarMusica only has to
    // play it later.
    if (!MusicaGlobal::Apagada()) f->Play();
  }
  PintarCancion();
}

void ReproductorMusica::Avanzar() {
  const int n = static_cast<int>(canciones.size());
  if (n == 0) return;
  // The song being left goes on the history before the change, and the oldest entry drops out past
  // the limit.
  historial.push_back(actual);
  if (historial.size() > MaximoHistorial) historial.pop_front();
  int siguiente = actual + 1;
  if (aleatorio && n > 1) {
    // Any other song, each as likely.
    siguiente = platform::Random::Range(0, n - 1);
    // Stepping over the current song keeps the odds even: with five songs and actual 2, draws 0
    // and 1 stay, while 2 and 3 become 3 and 4.
    if (siguiente >= actual) ++siguiente;
  }
  CambiarA(siguiente);
}

void ReproductorMusica::CambiarA(int cual) {
  Tocar(cual, 0);
  (void)platform::Preferences::Save();
  // With the window closed there is nothing to animate; Tocar has already updated the texts and
  // cover.
  if (!abierta) return;
  for (platform::Graphic* g :
       {static_cast<platform::Graphic*>(portada.Get()), static_cast<platform::Graphic*>(nombre.Get()),
        static_cast<platform::Graphic*>(tiempoActual.Get()), static_cast<platform::Graphic*>(tiempoTotal.Get())}) {
    if (!g) continue;
    // A quick second change would otherwise leave two fades running on the same graphic.
    platform::Tweens::Kill(g);
    platform::UiTweens::Fade(*g, 1, SegundosCambio).From(0.f).SetRealTime();
  }
  if (platform::Image* p = portada.Get()) {
    platform::Tweens::Kill(&p->transform());
    platform::Tweens::Scale(p->transform(), 1, SegundosCambio)
        .From(platform::Vec3{PortadaCambio, PortadaCambio, 1})
        .SetEase(platform::Ease::OutBack)
        .SetRealTime();
  }
}

void ReproductorMusica::Anterior() {
  if (canciones.empty()) return;
  Efecto(sonidoCambiar);
  platform::AudioSource* f = Fuente();
  // Well into a song, the button restarts it and keeps the pass count. tiempoAnterior goes to 0
  // along with the position so that ContarVueltas does not see a wrap.
  if (f && f->clip() && f->time() > SegundosParaReiniciar) {
    f->SetTime(0);
    tiempoAnterior = 0;
    PintarAvance();
    return;
  }
  int destino = actual - 1;
  // Shuffle returns to the song really heard before; in list order it is the previous index, and
  // Tocar turns -1 into the last song. The history loses an entry in both modes, so it stays in
  // step.
  if (aleatorio && !historial.empty()) destino = historial.back();
  if (!historial.empty()) historial.pop_back();
  CambiarA(destino);
}

void ReproductorMusica::Siguiente() {
  Efecto(sonidoCambiar);
  Avanzar();
}

void ReproductorMusica::PrenderOApagar() {
  Efecto(sonidoPlay);
  // Flips the shared switch only; the source and the button are handled in AlCambiarMusica through
  // the subscription made on waking.
  MusicaGlobal::Apagar(!MusicaGlobal::Apagada());
}

void ReproductorMusica::AlCambiarMusica(bool apagada) {
  platform::AudioSource* f = Fuente();
  if (f && f->clip()) {
    if (apagada)
      f->Pause();
    else if (!f->isPlaying())
      f->Play();
  }
  PintarBotones();
}

void ReproductorMusica::CambiarAleatorio() {
  Efecto(sonidoAleatorio);
  aleatorio = !aleatorio;
  // The songs noted under the previous mode are dropped, so going back in shuffle starts from an
  // empty history.
  historial.clear();
  platform::Preferences::SetInt(ClaveAleatorio, aleatorio ? 1 : 0);
  (void)platform::Preferences::Save();
  PintarBotones();
}

void ReproductorMusica::Efecto(const platform::SharedClip& clip) {
  if (platform::AudioSource* e = efectos.Get(); e && clip) e->PlayOneShot(clip);
}

// ---- painting ----

void ReproductorMusica::PintarBotones() {
  // The button shows what a tap will do: the play picture while the music is off, the pause
  // picture while it is on.
  if (BotonMusica* b = botonPlay.Get()) b->Poner(MusicaGlobal::Apagada() ? play : pausa, {});
  if (BotonMusica* b = botonAleatorio.Get()) b->Poner(aleatorio ? aleatorioPrendido : aleatorioApagado, {});
}

void ReproductorMusica::PintarCancion() {
  if (canciones.empty()) return;
  const Cancion& c = canciones[static_cast<std::size_t>(actual)];
  if (platform::Image* p = portada.Get()) p->SetSprite(c.portada);
  if (platform::Text* t = nombre.Get()) t->SetText(Idioma::T(c.nombreEspanol, c.nombreIngles, c.nombrePortugues));
  if (platform::Text* t = tiempoTotal.Get()) t->SetText(Reloj(c.clip ? c.clip->length() : 0));
  // Forgetting the last text makes PintarAvance write the time again even if it reads the same.
  tiempoVisto.clear();
  PintarAvance();
}

void ReproductorMusica::PintarAvance() {
  const platform::AudioSource* f = Fuente();
  const bool conClip = f && f->clip();
  const double largo = conClip ? f->clip()->length() : 0;
  // Without a clip, or with one of zero length, the fraction stays 0 and no division takes place.
  const double pasado = conClip ? std::clamp(f->time(), 0.0, largo) : 0;
  const auto fraccion = static_cast<float>(largo > 0 ? pasado / largo : 0);
  if (platform::RectTransform* r = Rt(riel)) {
    const float ancho = r->rect().width;
    if (platform::RectTransform* rr = Rt(relleno)) {
      const float alto = rr->rect().height;
      // The fill is never narrower than it is high. On a rail 818 wide the usable length is 800,
      // so half a song fills 400.
      const float w = std::max(alto, fraccion * (ancho - 2 * BordeRelleno));
      rr->SetAnchors({0, 0.5f}, {0, 0.5f});
      rr->SetSizeDelta({w, alto});
      rr->SetAnchoredPosition({BordeRelleno + rr->pivot().x * w, rr->anchoredPosition().y});
    }
    if (platform::RectTransform* rp = Rt(perilla)) {
      rp->SetAnchors({0, 0.5f}, {0, 0.5f});
      // The pivot term puts the knob's centre, not its pivot, at the played fraction of the rail.
      rp->SetAnchoredPosition({fraccion * ancho + (rp->pivot().x - 0.5f) * rp->rect().width, rp->anchoredPosition().y});
    }
  }
  std::string texto = Reloj(pasado);
  // Runs every frame while the window is open, but the text changes only when the displayed second
  // does.
  if (texto != tiempoVisto) {
    if (platform::Text* t = tiempoActual.Get()) t->SetText(texto);
    tiempoVisto = std::move(texto);
  }
}

// ---- window ----

void ReproductorMusica::Abrir() {
  platform::Object* v = ventana.Get();
  // abierta stays true until a closing animation ends, so a tap during it is ignored as well.
  if (abierta || !v || UI::PantallaCarga::Pasando()) return;
  abierta = true;
  cerrando = false;
  DetenerTweens();
  v->SetActive(true);
  // No parent has this size, so AcomodarVentana cannot take its early return. The canvas update
  // that follows comes before Acomodar because that method reads the panel's resulting rectangle.
  padreVisto = {-1, -1};
  AcomodarVentana();
  platform::Canvas::ForceUpdateCanvases();
  Acomodar();
  PintarCancion();
  PintarBotones();
  PintarAvance();
  Efecto(sonidoAbrir);
  if (platform::RectTransform* rt = Rt(panel)) {
    platform::Tweens::Scale(*rt, 1, SegundosAbrir)
        .From(platform::Vec3{PanelCerrado, PanelCerrado, 1})
        .SetEase(platform::Ease::OutBack)
        .SetRealTime();
  }
  if (platform::Image* f = fondo.Get())
    platform::UiTweens::Fade(*f, alfaFondo, SegundosFondoAbrir).From(0.f).SetRealTime();
}

void ReproductorMusica::Cerrar() {
  if (!abierta || cerrando) return;
  Efecto(sonidoCerrar);
  cerrando = true;
  // Stops an opening still in progress where it is; the fade and scale below have no starting
  // value, so they continue from there.
  DetenerTweens();
  if (platform::Image* f = fondo.Get()) platform::UiTweens::Fade(*f, 0, SegundosCerrar).SetRealTime();
  platform::RectTransform* rt = Rt(panel);
  // Without a panel there is no animation whose end could finish the closing, so it is finished at
  // once.
  if (!rt) {
    Cerrada();
    return;
  }
  platform::Ref<ReproductorMusica> yo(this);
  platform::Tweens::Scale(*rt, PanelCerrado, SegundosCerrar)
      .SetEase(platform::Ease::InBack)
      .SetRealTime()
      .OnComplete([yo] {
        // The tween holds a Ref instead of this, and does nothing if the player can no longer be
        // found.
        if (ReproductorMusica* r = yo.Get()) r->Cerrada();
      });
}

void ReproductorMusica::Cerrada() {
  DetenerTweens();
  if (platform::Object* v = ventana.Get()) v->SetActive(false);
  // Closing leaves the panel shrunk; it returns to full scale once hidden.
  if (platform::RectTransform* rt = Rt(panel)) rt->SetLocalScale({1, 1, 1});
  abierta = false;
  cerrando = false;
}

void ReproductorMusica::DetenerTweens() {
  if (platform::RectTransform* rt = Rt(panel)) platform::Tweens::Kill(static_cast<platform::Transform*>(rt));
  if (platform::Image* f = fondo.Get()) platform::Tweens::Kill(f);
  for (platform::Graphic* g :
       {static_cast<platform::Graphic*>(portada.Get()), static_cast<platform::Graphic*>(nombre.Get()),
        static_cast<platform::Graphic*>(tiempoActual.Get()), static_cast<platform::Graphic*>(tiempoTotal.Get())}) {
    if (!g) continue;
    platform::Tweens::Kill(g);
    // A fade cut short would leave the graphic half transparent, so it goes back to full alpha.
    // The panel's scale and the backdrop's alpha are left as they are for the caller.
    g->SetAlpha(1);
  }
  if (platform::Image* p = portada.Get()) {
    platform::Tweens::Kill(&p->transform());
    p->transform().SetLocalScale({1, 1, 1});
  }
}

void ReproductorMusica::AcomodarVentana() {
  platform::RectTransform* rt = Rt(panel);
  platform::RectTransform* padre = rt ? rt->parentRect() : nullptr;
  if (!padre) return;
  const Vec2 p = padre->rect().size();
  // The panel stays below the ad banner: no control (the close button least of all) under it.
  const bool querido = Anuncios::BannerQuerido();
  // Called every update while open, so it goes on only when the parent's size or the wish for a
  // banner has changed.
  if (Igual(p, padreVisto) && querido == bannerQueridoVisto) return;
  padreVisto = p;
  bannerQueridoVisto = querido;
  float banner = 0;
  if (querido) {
    float anchoCanvas = EspacioBanner::AnchoSinLienzo;
    if (const platform::Canvas* lienzo = object().GetComponentInParent<platform::Canvas>())
      anchoCanvas = lienzo->rootCanvas()->size().x;
    const float alto = EspacioBanner::AltoBanner(anchoCanvas);
    if (alto > 0) banner = alto + EspacioBanner::Aire;
  }
  // Centred as before when that clears the banner; otherwise moved down just enough.
  const float h = std::max(0.f, std::min(p.y - std::max(banner, MargenVentana) - MargenVentana, AltoMaximo));
  // A 1600 panel in a parent 2000 high has 200 above it; a banner of 260 moves it down by 60. The
  // height was limited beforehand so that MargenVentana still remains below.
  const float arriba = (p.y - h) / 2;
  const float bajar = std::max(0.f, banner - arriba);
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, -bajar});
  rt->SetSizeDelta({std::max(0.f, p.x - 2 * MargenVentana), h});
}

void ReproductorMusica::Acomodar() {
  platform::RectTransform* rPanel = Rt(panel);
  platform::RectTransform* rContenido = Rt(contenido);
  platform::Image* imgPortada = portada.Get();
  platform::RectTransform* rRiel = Rt(riel);
  if (!rPanel || !rContenido || !imgPortada || !rRiel) return;
  const Vec2 tam = rPanel->rect().size();
  const float W = tam.x, H = tam.y;
  if (W <= 0 || H <= 0) return;

  BotonMusica* bAleatorio = botonAleatorio.Get();
  BotonMusica* bPlay = botonPlay.Get();
  const Vec2 medidaA = bAleatorio ? bAleatorio->Medida() : AleatorioSinBoton;
  const float hA = medidaA.y, wA = medidaA.x;
  const float hP = bPlay ? bPlay->Medida().y : PlaySinBoton;
  // Heights that do not shrink with the cover: the name row, the knob, the times and the play
  // button. These and all the sizes below are in content units, which k turns into panel units.
  const float F = hA + AltoPerilla + AltoTiempos + hP;
  const float huecos = 6 * HuecoMinimo;  // the least room of the six gaps

  float k = std::min(1.f, (W - 2 * Margen) / PortadaBase);
  // The top margin for a cover of side s: lower when the centred cover would reach under the
  // close button.
  auto arriba = [&](float s) { return (W + s * k) / 2 > W - MargenCerrar - LadoCerrar ? ArribaBajoCerrar : Margen; };
  float s = PortadaBase;
  // What the full-size cover takes beyond the panel's height, in panel units. The cover gives way
  // first, down to PortadaMinima: at k 0.5 an excess of 60 takes 120 off its side. Only if that is
  // not enough is the whole content scaled down further.
  const float exceso = k * (F + PortadaBase + huecos) - (H - arriba(PortadaBase) - Margen);
  if (exceso > 0 && k > 0) {
    s = std::max(PortadaMinima, PortadaBase - exceso / k);
    if (k * (F + s + huecos) > H - arriba(s) - Margen) k = (H - arriba(s) - Margen) / (F + s + huecos);
  }
  // A panel too small for any layout: leave the content where it was.
  if (!(k > 0) || !std::isfinite(k)) return;
  // Recorded only once a layout is certain, so a panel turned away above is tried again on later
  // updates while the window is open.
  panelVisto = tam;

  rContenido->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rContenido->SetPivot({0.5f, 0.5f});
  rContenido->SetAnchoredPosition({0, 0});
  // Dividing by k before scaling by k makes the content cover the panel exactly: 900 wide at k 0.9
  // is laid out as 1000.
  rContenido->SetSizeDelta({W / k, H / k});
  rContenido->SetLocalScale({k, k, 1});

  const float T = arriba(s);
  // The spare height split into six gaps: one above the cover, one below it, one under the name
  // row, half under the rail, one and a half under the times, and the last below the buttons.
  const float g = ((H - T - Margen) / k - s - F) / 6;
  float y = T / k + g;
  Poner(platform::EnsureRectTransform(imgPortada->object()), 0, y + s / 2, {s, s});
  y += s + g;
  if (platform::Text* t = nombre.Get()) {
    // The name takes what the shuffle button leaves of the bar's width, less one minimum gap, and
    // starts at the bar's left edge.
    const float w = AnchoBarra - wA - HuecoMinimo;
    Poner(platform::EnsureRectTransform(t->object()), -AnchoBarra / 2 + w / 2, y + hA / 2, {w, hA});
  }
  PonerBoton(bAleatorio, AnchoBarra / 2 - wA / 2, y + hA / 2);
  y += hA + g;
  // The rail is thinner than its knob, so it is centred in a slot as tall as the knob.
  Poner(*rRiel, 0, y + AltoPerilla / 2, {AnchoBarra, AltoBarra});
  y += AltoPerilla + g / 2;
  if (platform::Text* t = tiempoActual.Get())
    Poner(platform::EnsureRectTransform(t->object()), -XTiempo, y + AltoTiempos / 2, TamanoTiempo);
  if (platform::Text* t = tiempoTotal.Get())
    Poner(platform::EnsureRectTransform(t->object()), XTiempo, y + AltoTiempos / 2, TamanoTiempo);
  y += AltoTiempos + 1.5f * g;
  PonerBoton(botonAnterior.Get(), -SeparacionBotones, y + hP / 2);
  PonerBoton(bPlay, 0, y + hP / 2);
  PonerBoton(botonSiguiente.Get(), SeparacionBotones, y + hP / 2);
  // The fill and knob depend on the rail's width, which may just have changed.
  PintarAvance();
}

}  // namespace Fenlora::Main
