// The snowboard runner: an endless side-scrolling run. The rider stays at a fixed x while the
// world scrolls towards her and an avalanche follows from the left; a tap jumps, a hold glides
// under the umbrella, a swipe down drops fast or through a platform. Two views: "juego" (the run)
// and "fin" (the result panel). Stored: the best distance and whether the hints were seen.
//
// World units: x grows right from the world's left edge, y grows down from its top; the world is
// 1656 wide and (view height / 0.75) tall, drawn at scale 0.75 over the whole canvas width;
// 100 units are one metre.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "games/frame/juego_maqueta.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Fenlora::Snowboard {

// One world item: obstacle, coin or star.
struct Cosa {
  float x = 0, y = 0;  // coins and the star: centre; obstacles: y is the ground line they stand on
  float w = 0, h = 0;
  bool copo = false;      // a coin
  bool hecho = false;     // used up: collected, smashed, hit, or the star taken
  bool estrella = false;  // the power star
  bool iman = false;      // coin: held by the magnet; star: passed and counted as missed
  std::string arte;       // obstacle sprite name
  platform::Ref<platform::Image> img;
};

// One floating platform.
struct Plataforma {
  float x = 0;    // left edge
  float w = 0;    // width
  float top = 0;  // y of the surface the rider stands on
  platform::Ref<platform::Image> img;
};

// One parallax band.
struct Banda {
  float vel = 0;                                       // scroll speed as a fraction of the run's distance
  float w = 0;                                         // width of one tile
  std::vector<platform::Ref<platform::Image>> piezas;  // left to right; empty without art
};

// The run's shared state (one per run), read by the step, its helpers and the input handlers.
struct EstadoCarrera {
  bool fin = false;        // the avalanche caught her
  bool apretado = false;   // a press is held (cleared on release and by a swipe)
  platform::Vec2 y0{};     // screen position of the last press (pixels, bottom-left origin)
  float t0 = 0;            // real time of the last press
  float y = 0;             // board line (world y)
  float piso = 0;          // the floor under the rider this frame
  float vy = 0;            // vertical speed, positive down
  float escalaLienzo = 1;  // screen pixels per canvas unit
  float SUELO = 0;         // ground line
  // The level being dropped through: a flag with its top, so a level at y 0 or above the world's
  // top can be dropped through too.
  bool ignorando = false;
  float ignorar = 0;
  platform::Ref<platform::Object> capaCosas, capaPlats;
  platform::Sprite sCopo, sPlat, sEstrella;
  float dist = 0;  // distance run, world units
  float sigObs = 0, sigPlat = 0, sigCopo = 0;
  std::array<std::string, 4> obstaculos{};
  std::array<float, 4> anchoObs{};
  float Wm = 1656;
  std::deque<Cosa> cosas;  // spawn order; leave only from the front
  std::deque<Plataforma> plats;
  float t = 0;  // run time (sum of capped deltas)
  float ALTO = 0, ALTO2 = 0;
  float sigEstrella = 0;
  float poder = 0;  // seconds of power left
  // Whether she stood on a platform when the press began, and its top (the swipe drops through it).
  bool enPlataformaAlApretar = false;
  float pisoAlApretar = 0;
};

// The routine's locals kept across frames.
struct LocalesCarrera {
  float H = 0;
  platform::Ref<platform::Object> mundo;
  std::vector<Banda> bandas;
  platform::Ref<platform::Image> avalancha, paraguas, princesa;
  platform::Sprite sPrincesa, sSalta;
  platform::Ref<platform::Image> copoHud;
  platform::Ref<platform::Text> hud, metrosHud, pista;
  float golpe = 0;  // seconds of hit protection left
  bool planea = false, enAire = false;
  float vel = 650;  // world units per second
  float gap = 420;  // avalanche distance behind the rider
  int copos = 0;
  float sigFantasma = 0;
  bool conPistas = false;
  int metros = 0;
  bool nuevo = false;
  // What the texts last showed, so unchanged texts are not set again.
  int hudMostrado = -1, metrosMostrados = -1, pistaMostrada = -1;
};

class JuegoSnowboard : public Juegos::JuegoMaqueta {
 public:
  static constexpr float W = 1242;  // design width of the canvas
  static constexpr float PX = 380;  // the rider's fixed x, world units
  static constexpr std::string_view ClaveRecord = "snowboard-record";
  static constexpr std::string_view ClaveTutorial = "snowboard-tutorial-visto";
  static constexpr float AnchoMundo = 1656;  // = 1242 / 0.75
  static constexpr float EscalaMundo = 0.75f;
  static constexpr float Infinito = std::numeric_limits<float>::max();

  // The one source of every random draw of the run: uniform in [0, 1]. Empty: the game's own
  // seeded generator. Tests replace it with a fixed value or seed the generator.
  std::function<float()> azar;
  void SembrarAzar(std::uint64_t semilla) { generador.Seed(semilla); }
  [[nodiscard]] float Azar();

  // Told of every named sound the game plays (name, volume), before it sounds; may be empty.
  // "festejo" stands for the frame's celebration clip.
  std::function<void(std::string_view, float)> alSonar;

  // The current run's state and locals; null before the first run is built and after it is left.
  [[nodiscard]] EstadoCarrera* Estado() const { return corrida ? &corrida->e : nullptr; }
  [[nodiscard]] LocalesCarrera* Locales() const { return corrida ? &corrida->l : nullptr; }

  // The speed the run moves towards at run time t: 650 for 20 s, then 4 more per second up to
  // 1300; 2.2 times that with power.
  [[nodiscard]] static float VelocidadMeta(float t, bool conPoder);

  // Places img by its bottom centre at (x, yAbajo) in world coordinates, w x h. Returns its rectangle.
  static platform::RectTransform* Abajo(platform::Image* img, float x, float yAbajo, float w, float h);
  // A parallax band of the art nombre, alto high and at least ancho wide, its top at y.
  Banda ArmarBanda(platform::RectTransform* padre, std::string_view nombre, float vel, float y, float alto,
                   float ancho);
  // Flies a collected coin to the counter icon, then punches the icon and the count.
  void MonedaAlMarcador(platform::Image* moneda, platform::Image* marcador, platform::Text* numero);

 protected:
  void OnWake() override;
  void Definir() override;
  [[nodiscard]] std::string VistaInicial() const override { return "juego"; }

 private:
  struct Corrida {
    EstadoCarrera e;
    LocalesCarrera l;
  };

  void Jugar(const Juegos::Datos& d);
  void Fin(const Juegos::Datos& d);
  platform::Routine Carrera();
  void Armar(Corrida& c);
  void Apretar(Corrida& c, platform::Vec2 pos);
  void Mover(Corrida& c, platform::Vec2 pos);
  void Paso(Corrida& c);
  void Colisiones(Corrida& c, bool conPoder, float dt);
  void Poner(Corrida& c, bool conPoder);
  platform::Image* NuevaCosa(Corrida& c, const Cosa& cosa);
  [[nodiscard]] static bool EstrellaLibre(const EstadoCarrera& e, float x);
  [[nodiscard]] static float PisoAbajo(EstadoCarrera& e);
  void Terminar(Corrida& c);
  void Sonido(std::string_view nombre, float volumen = 1);

  std::shared_ptr<Corrida> corrida;
  platform::Rng generador;
};

}  // namespace Fenlora::Snowboard
