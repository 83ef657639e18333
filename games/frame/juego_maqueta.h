// The game frame of the framed mini-games: a component whose subclass is a set of named views,
// each a builder that draws the whole screen in code into a fresh root. The frame owns the game's
// canvas and its layers, its sounds and loops, its music, the delayed actions and routines of the
// current view, a table of art and sounds by name (ignoring case), and the builders of images,
// buttons, texts, backgrounds and effects that every view uses.
//
// Coordinates: pieces go into the design rectangle returned by Juego() (1182 x 2128 design units),
// placed by their centre measured from its top-left corner with y growing downward (Colocar). The
// navigation buttons sit in the view root in canvas units. Effects use the effects layer's own
// coordinates: origin at its centre, y growing upward (Local).
//
// Lifetime: every builder returns raw pointers valid for the current call; keep a platform::Ref to
// anything used later. Everything built into a view dies at the next Ir; backgrounds stay until
// replaced; toasts, snowflakes and confetti remove themselves.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "games/frame/datos.h"
#include "games/frame/escala_juego.h"
#include "games/frame/toque.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "shell/core/diseno.h"

namespace platform {
class Button;
class FontAsset;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace Fenlora::Juegos {

// One picker button of a tray (Bandeja).
struct ElementoBandeja {
  std::string arte{};  // art name; empty: none (a white rounded button named "Elemento")
  float w = 0, h = 0;  // design units, before the tray's shrink factor
  // Runs on click with the button's own rectangle; may be empty.
  std::function<void(platform::RectTransform&)> tocar{};
};

// Options of a tray; the defaults are the usual bottom tray.
struct OpcionesBandeja {
  std::string fondoArte{};              // art of the tray's background; empty or missing: a plain white panel
  bool tarjetas = false;                // each button sits on a card panel and takes 80 % of it
  std::optional<std::string> sonido{};  // click sound by name; nullopt: the tap sound, "": silent
  std::function<bool(int)> marcado{};   // entry index -> card highlighted (#FFF3C4); may be empty
  float y = 1940;                       // centre line, design units
  float hueco = 26;                     // gap between buttons, design units
};

class JuegoMaqueta;
// Fills a game's tables from the asset pack (games/frame/carga_juego.h).
void CargarDelPaquete(JuegoMaqueta& juego, std::string_view carpeta);

class JuegoMaqueta : public platform::Component {
  friend void CargarDelPaquete(JuegoMaqueta& juego, std::string_view carpeta);  // logs as the game

 public:
  // ---- constants, the same for every game ----
  static constexpr float AnchoLienzo = UI::AnchoDiseno;          // canvas reference width
  static constexpr float AltoReferencia = UI::AltoDiseno;        // canvas reference height
  static constexpr platform::Vec2 Diseno = EscalaJuego::Diseno;  // the design rectangle
  static constexpr float ArribaJuego = 520;                      // top margin of the game area (navigation buttons)
  static constexpr float LadosJuego = 30;
  static constexpr float AbajoJuego = 40;
  static constexpr platform::Vec2 CentroNav{210, 420};  // nav centre: in from the side, below the top
  static constexpr platform::Color Tinta{47 / 255.f, 53 / 255.f, 102 / 255.f, 1};  // #2F3566
  static constexpr platform::Color ColorFondo{233 / 255.f, 220 / 255.f, 1, 1};     // #E9DCFF
  static constexpr float VolumenMusica = 0.45f;

  // A view's builder: draws the view into Escena() from the data handed to Ir.
  using Vista = std::function<void(const Datos&)>;

  // ---- set with the game's scene object, before it wakes (CargarDelPaquete fills them from the
  // game's pack folder and the shared set: games/frame/carga_juego.h) ----
  std::vector<platform::Sprite> arte;       // found by their own names, ignoring case
  std::vector<std::string> nombresSonidos;  // parallel to sonidos
  std::vector<platform::SharedClip> sonidos;
  platform::FontAsset* letra = nullptr;  // font of every text; null: the default font
  platform::Sprite casita, regresar, siguiente, palomita;
  platform::SharedClip sonidoCasita, sonidoRegresar, sonidoSiguiente;
  platform::SharedClip sonidoPaso, sonidoFestejo, sonidoAparece;
  platform::SharedClip musica;  // the game's own music; null: none
  bool musicaDelMain = true;    // without own music, keep the home screen's song playing

  // ---- read-only state ----
  // The name of the view last opened by Ir (also when it had no builder).
  [[nodiscard]] const std::string& VistaActual() const { return vistaActual; }
  // The canvas's root rectangle ("UI"); null before the game woke or once it is gone.
  [[nodiscard]] platform::RectTransform* Raiz() const;
  // The current view's root ("Vista"); null before the first Ir.
  [[nodiscard]] platform::RectTransform* Escena() const;
  // The canvas height in canvas units (2688 without a root); the width is always 1242.
  [[nodiscard]] float AltoLienzo() const;
  // The music source of the game's own music; null without one.
  [[nodiscard]] platform::AudioSource* FuenteMusica() const { return fuenteMusica.Get(); }

 protected:
  // The creation step: indexes art and sounds, builds the canvas, adds the one-shot source.
  void OnWake() override;
  // The start step: music, Definir, then the first view. An override calls this one last.
  void OnFirstFrame() override;

  // The game adds each view name with its builder to Vistas.
  virtual void Definir() = 0;
  // The name of the view opened on the first frame.
  [[nodiscard]] virtual std::string VistaInicial() const = 0;

  // View name (exact, case-sensitive) to builder.
  std::map<std::string, Vista> Vistas;

  // Goes to a view: the old view's root tweens complete (their end callbacks run), its routines,
  // delayed actions and loops stop, its root stops taking touches and goes; then a fresh root is
  // built by the view's builder. Called again from a builder or a callback, the new change runs
  // right after the current one.
  void Ir(std::string vista, Datos datos = {});

  // View data from alternating text keys and values; a later duplicate key wins, a trailing key
  // without value is ignored. Non-text keys do not compile.
  template <typename... A>
  requires ParesConClave<A...>
  static Datos D(A&&... pares) {
    Datos d;
    Detail::Llenar(d, std::forward<A>(pares)...);
    return d;
  }
  // The value under clave when d exists, holds it and it is of porDefecto's (normal) type;
  // otherwise porDefecto (also for a stored none). Texts come back as std::string.
  template <typename T>
  [[nodiscard]] static Detail::LeidoDe<T> Dato(const Datos* d, std::string_view clave, const T& porDefecto) {
    if (d)
      if (auto v = d->Leer<T>(clave)) return *std::move(v);
    return Detail::LeidoDe<T>(porDefecto);
  }
  template <typename T>
  [[nodiscard]] static Detail::LeidoDe<T> Dato(const Datos& d, std::string_view clave, const T& porDefecto) {
    return Dato(&d, clave, porDefecto);
  }

  // Runs accion once after segundos of real time, unless the view changes first.
  void Despues(float segundos, std::function<void()> accion);
  // Starts a routine on the game's component, stopped by the next view change.
  platform::RoutineHandle Correr(platform::Routine rutina);

  // The sprite of that name (ignoring case), or none. An unknown name warns once per run.
  [[nodiscard]] platform::Sprite Arte(std::string_view nombre);
  // The named sprite's pixel size before packing trimmed it, or porDefecto when it is missing.
  [[nodiscard]] platform::Vec2 TamArte(std::string_view nombre, platform::Vec2 porDefecto);
  // Plays the named clip once on the one-shot source; silent for an empty or unknown name.
  void Sonar(std::string_view nombre, float volumen = 1);
  // Plays c once on the one-shot source; nothing for a null clip.
  void Sonar(const platform::SharedClip& c, float volumen = 1);
  // The named clip (ignoring case), or null.
  [[nodiscard]] platform::SharedClip Clip(std::string_view nombre) const;
  // Switches the looping sound nombre (exact name) on or off at volumen; its source is made on
  // first use and reused. Loops are sound effects, not music.
  void Bucle(const std::string& nombre, bool prendido, float volumen = 0.8f);
  void SonarPaso();
  void SonarFestejo();
  void SonarAparece();
  // Creates the current view's game area and returns its design rectangle (1182 x 2128, scaled
  // to fit, centred). Call once in each view that shows a play area.
  platform::RectTransform* Juego();

  // ---- primitives ----
  // A new image named nombre showing s under padre (null: no parent); it takes no touches.
  static platform::Image* NuevaImagen(std::string nombre, platform::RectTransform* padre, const platform::Sprite& s);
  // A new empty rectangle named nombre under padre, stretched over it.
  static platform::RectTransform* Estirado(std::string nombre, platform::RectTransform* padre);
  // Anchors (0, 0) to (1, 1), both offsets zero.
  static void Llenar(platform::RectTransform* r);
  // Puts r's centre x right of and y below padre's top-left corner, w x h, scale 1. Returns r.
  static platform::RectTransform* Colocar(platform::RectTransform* r, platform::RectTransform* padre, float x, float y,
                                          float w, float h);
  // Sets the pivot without moving the piece on screen.
  static void Pivote(platform::RectTransform* r, platform::Vec2 pivote);

  // ---- pieces and shapes ----
  // An image of the art nombre (named after it, "Pieza" for an empty name) placed with Colocar;
  // contener keeps the art's aspect. Missing art: transparent, so the layout holds.
  platform::Image* Pieza(platform::RectTransform* padre, std::string_view nombre, float x, float y, float w, float h,
                         bool contener = true);
  // Pieza at the art's pixel size times k (300 x 300 times k when missing), aspect kept.
  platform::Image* PiezaA(platform::RectTransform* padre, std::string_view nombre, float x, float y, float k);
  // A rounded panel "Panel" in color; corners of radio (0: 62).
  platform::Image* Panel(platform::RectTransform* padre, float x, float y, float w, float h, platform::Color color,
                         float radio = 0);
  // A filled circle of diameter d.
  platform::Image* Circulo(platform::RectTransform* padre, float x, float y, float d, platform::Color color);

  // ---- buttons ----
  // A button of the art nombre (a white rounded rectangle when missing) with squash and sound:
  // sonido nullopt plays the tap sound at 0.8, a name plays that sound ("" is silent); then alTocar.
  platform::Button* Boton(platform::RectTransform* padre, std::string_view nombre, float x, float y, float w, float h,
                          std::function<void()> alTocar, std::optional<std::string> sonido = std::nullopt,
                          bool contener = true);
  // The pulsing check-mark button, lado x lado; sounds sonidoPaso, then alTocar.
  platform::Button* Palomita(platform::RectTransform* padre, float x, float y, float lado,
                             std::function<void()> alTocar);
  // The home button (top left of the view): leaves through the scene controller when there is one.
  platform::Button* Casita();
  // The back button, in the home button's place.
  platform::Button* Regresar(std::function<void()> alTocar);
  // The next button (top right of the view), pulsing when latiendo.
  platform::Button* Siguiente(std::function<void()> alTocar, bool latiendo = true);

  // ---- texts and trays ----
  // A centred one-line text ancho x (tamano x 1.6), shrunk down to half its size to fit; color
  // nullopt is Tinta. Takes no touches.
  platform::Text* Texto(platform::RectTransform* padre, std::string_view texto, float x, float y, float tamano,
                        std::optional<platform::Color> color = std::nullopt, float ancho = 1100);
  // A row of picker buttons on a tray across the design rectangle j, shrunk as a whole to fit
  // 1110 units and centred; returns the buttons in entry order.
  std::vector<platform::Button*> Bandeja(platform::RectTransform* j, const std::vector<ElementoBandeja>& elementos,
                                         const OpcionesBandeja& opciones = {});
  // A progress bar w x 50 at (x, y); the setter takes 0..1 (0 or less hides the fill, any
  // progress shows at least a 50-wide pill). The setter does nothing once the bar is gone.
  std::function<void(float)> Progreso(platform::RectTransform* padre, float x, float y, float w);

  // ---- backgrounds (they stay across views until replaced) ----
  // The plain colour (nullopt: #E9DCFF), with the art nombreArte covering the screen when given and found.
  void Fondo(std::string_view nombreArte = {}, std::optional<platform::Color> color = std::nullopt);
  // A vertical gradient through colores, the first at the top; an empty list draws the plain background.
  void FondoDegradado(const std::vector<platform::Color>& colores);
  // The plain colour with the art tiled over it, each tile lado units wide.
  void FondoMosaico(std::string_view nombreArte, platform::Color color, float lado);

  // ---- messages and effects (effects layer; they survive view changes and remove themselves) ----
  // A dark rounded message in the screen's centre for segundos seconds.
  void Toast(std::string_view texto, float segundos = 1.6f);
  // Endless pulse: scale 1.1 and back, 0.5 s each way, real time, until t's object goes.
  static platform::Tween Latir(platform::Transform* t);
  static platform::Tween Latir(platform::Component* c);
  // n snowflakes bursting out of de's centre.
  void Copitos(platform::RectTransform* de, int n = 5);
  // n pieces of confetti falling over the whole screen, then the celebration sound.
  void Confeti(int n = 60);
  // de's centre in the effects layer's coordinates (origin at its centre, y up).
  [[nodiscard]] platform::Vec2 Local(const platform::RectTransform* de) const;

  // ---- other ----
  // An HTML colour text ("#RGB", "#RRGGBB", "#RRGGBBAA", a colour name); opaque white otherwise.
  [[nodiscard]] static platform::Color Hex(std::string_view hex);
  // The text of the current language.
  [[nodiscard]] static std::string T(std::string_view es, std::string_view en, std::string_view pt);
  // Makes g take touches and gives its object a new pointer relay.
  static Toque* Tocable(platform::Graphic* g);

  // The game's class name, as its log lines start ("[JuegoUnicornio] ...").
  [[nodiscard]] std::string NombreClase() const;

 private:
  void ArmarLienzo();
  void Cambiar(const std::string& vista, const Datos& datos);
  void CallarBucles();
  void VaciarFondo();
  static platform::Routine Esperar(float segundos, std::function<void()> accion);
  platform::Button* Nav(const platform::Sprite& s, std::string nombre, float x, float ancho,
                        platform::SharedClip sonido, std::function<void()> alTocar);
  [[nodiscard]] platform::RectTransform* Capa(const platform::Ref<platform::Object>& capa) const;

  std::string vistaActual;
  platform::Ref<platform::Object> raiz, escena, capaFondo, segura, capaEfectos;
  platform::Ref<platform::Image> fondo;
  std::unordered_map<std::string, platform::Sprite> porNombre;  // keys folded to lower case
  std::unordered_map<std::string, platform::SharedClip> sonidoPorNombre;
  platform::Ref<platform::AudioSource> fuente, fuenteMusica;
  std::vector<platform::RoutineHandle> enVista;
  std::map<std::string, platform::Ref<platform::AudioSource>> bucles;
  bool yendo = false;  // a view change runs
  std::optional<std::pair<std::string, Datos>> pendiente;
};

}  // namespace Fenlora::Juegos
