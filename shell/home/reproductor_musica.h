// The home screen's pretend music app and its background music: a list of songs, each played a
// set number of times before the next, with previous, next and shuffle, and a window with the
// cover, the name in the current language, a progress bar with times and the buttons. Its play
// button is the app's music switch (MusicaGlobal), not a local pause. Every song it starts
// becomes the menu song carried into games (MusicaDelMenu), and coming back it resumes it.
//
// The choice of song and shuffle lives in the preferences "musica-cancion" and
// "musica-aleatorio" for the run: the first wake in each run sets both to 0 and music on.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/text/text.h"
#include "platform/ui/image.h"
#include "shell/home/boton_musica.h"

namespace Fenlora::Main {

class ReproductorMusica : public platform::Component {
 public:
  using Requires = platform::RequiredComponents<platform::AudioSource>;

  // One song, set with the scene.
  struct Cancion {
    platform::SharedClip clip;
    std::string nombreEspanol, nombreIngles, nombrePortugues;
    platform::Sprite portada;
    int vueltas = 1;  // times it plays before the next song
  };

  // Layout, canvas units.
  static constexpr float MargenVentana = 20;
  static constexpr float AltoMaximo = 1700;
  static constexpr float Margen = 60;
  static constexpr float PortadaBase = 860;
  static constexpr float PortadaMinima = 420;
  static constexpr float AnchoBarra = 800;
  static constexpr float AltoBarra = 46;
  static constexpr float AltoPerilla = 120;
  static constexpr float AltoTiempos = 70;
  static constexpr float HuecoMinimo = 24;
  static constexpr float SeparacionBotones = 300;
  static constexpr float LadoCerrar = 167;
  static constexpr float MargenCerrar = 24;
  // Preference keys (integers).
  static constexpr std::string_view ClaveCancion = "musica-cancion";
  static constexpr std::string_view ClaveAleatorio = "musica-aleatorio";
  // History of songs left by advancing, at most this many.
  static constexpr std::size_t MaximoHistorial = 50;
  // Previous restarts the song once it is further in than this (seconds).
  static constexpr double SegundosParaReiniciar = 3;
  // A carried song resumes only with more than this left (seconds).
  static constexpr double MargenReanudar = 0.5;
  // A start never lands closer than this to the clip's end (seconds).
  static constexpr double MargenFinal = 0.05;

  // The song, the name of the current language and the times as m:ss (see Reloj).
  // Times: whole seconds rounded down; negative, infinite or not a number count as 0.
  [[nodiscard]] static std::string Reloj(double segundos);

  // The window is open (also while it closes).
  [[nodiscard]] bool Abierta() const { return abierta; }
  // Opens the window; ignored when open, without ventana, or while a scene change runs.
  void Abrir();
  // Closes it (shrink and fade, then switched off); ignored when not open or closing.
  void Cerrar();
  // Lays the window's content out for the panel's current size.
  void Acomodar();

  // The buttons' actions.
  void Anterior();
  void Siguiente();
  void PrenderOApagar();
  void CambiarAleatorio();

  // Engine start: the player has not woken in this run.
  static void Reiniciar();

  // ---- set with the scene ----
  std::vector<Cancion> canciones;
  float volumen = 0.5f;  // 0..1
  // Everything switched on while the window shows: the backdrop and the panel.
  platform::Ref<platform::Object> ventana;
  platform::Ref<platform::Image> fondo;  // dark backdrop over the phone's screen (blocks the icons)
  platform::Ref<platform::Object> panel;
  platform::Ref<platform::Object> contenido;  // the column with everything but the close button
  platform::Ref<platform::Image> portada;
  platform::Ref<platform::Text> nombre, tiempoActual, tiempoTotal;
  // The progress rail; relleno and perilla are its children and move along it.
  platform::Ref<platform::Object> riel, relleno, perilla;
  platform::Ref<BotonMusica> botonPlay, botonAnterior, botonSiguiente, botonAleatorio, botonCerrar;
  platform::Sprite play, pausa;                          // the play button while music is off / on
  platform::Sprite aleatorioPrendido, aleatorioApagado;  // the shuffle button on / off
  platform::Ref<platform::AudioSource> efectos;          // plays the interface sounds
  platform::SharedClip sonidoAbrir, sonidoCerrar, sonidoPlay, sonidoCambiar, sonidoAleatorio;

  // ---- read-only state ----
  int actual = 0;  // index of the current song
  int vuelta = 0;  // completed passes of it
  bool aleatorio = false;
  bool abierta = false;
  bool cerrando = false;
  bool enPausaDeApp = false;  // the system paused the app
  bool conFoco = true;        // the app has the focus
  float alfaFondo = 0.6f;     // the backdrop's alpha when open
  std::deque<int> historial;  // songs left by advancing, oldest first
  std::string tiempoVisto;    // elapsed-time text last shown
  double tiempoAnterior = 0;  // play position seen last frame
  platform::Vec2 panelVisto{-1, -1}, padreVisto{-1, -1};
  bool bannerQueridoVisto = false;  // whether room was kept for the ad banner when the panel was placed

  // Shared across visits of the home scene in one run.
  inline static int cancionGuardada = -1;
  inline static int vueltaGuardada = 0;
  inline static bool yaArranco = false;

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Tocar(int cual, double desde);
  void Avanzar();
  void CambiarA(int cual);
  void AlCambiarMusica(bool apagada);
  void PintarBotones();
  void PintarCancion();
  void PintarAvance();
  void AcomodarVentana();
  void Cerrada();
  void Efecto(const platform::SharedClip& clip);
  void ContarVueltas();
  void DetenerTweens();
  [[nodiscard]] platform::AudioSource* Fuente() const { return fuente.Get(); }

  platform::Ref<platform::AudioSource> fuente;
  // The position read every frame: the source rewinds when it is disabled, before OnDestroy.
  double posicion_ = 0;
  bool conClip_ = false;
  // A song advances at its end only once it was seen playing after the frame it started in,
  // so a clip that cannot play (empty, undecodable) does not skip and save every frame.
  bool seVioSonar_ = false;
  std::int64_t cuadroTocar_ = 0;
  platform::Subscription alMusica_, alIdioma_, alPausa_, alFoco_;
  std::vector<platform::Subscription> botones_;
};

// Builds the player under padre (a rectangle covering the phone's screen; null: a root) from the
// asset pack: the songs and their volume from the record "reproductor/canciones", the window's art
// and the interface sounds under "reproductor/". The window starts switched off. Missing art or
// songs are logged by the resource store and left out.
ReproductorMusica* ArmarReproductor(platform::Object* padre);
// Starts loading the player's songs and sounds on worker threads (the home screen's prefetch).
void AdelantarReproductor();

}  // namespace Fenlora::Main
