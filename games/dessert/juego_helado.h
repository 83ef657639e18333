// The frozen-dessert maker: the child prepares a base, cuts fruit, runs the machine with a
// flavour, fills the mould, freezes it, serves scoops onto a cone, picks the cone, adds toppings,
// eats the dessert and may start again. Every step is a view of the frame on a common step screen
// (a step bar and a Next button that lights up when the step is done but can always be pressed).
// Nothing is stored: the state lives on the game object and goes with the scene.
//
// Design coordinates: every step draws into the layer "Camara", the size of the design rectangle
// (1182 x 2128); points are centres from its top-left corner, y growing downwards.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/frame/juego_maqueta.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
}  // namespace platform

namespace Fenlora::Helados {

using platform::Vec2;

// One topping placed on a scoop.
struct Top {
  int bola = 0;       // scoop index, bottom first
  Vec2 offset{};      // from that scoop's centre, design units
  std::string pieza;  // piece sprite (without "pieza-")
  float angulo = 0;   // degrees
};

// The assembled dessert: stand, cone, scoops and their toppings.
struct Copa {
  platform::Ref<platform::Object> raiz;  // its own layer "Copa"
  platform::Ref<platform::Image> soporte, cono;
  std::vector<platform::Ref<platform::Image>> bolas;              // bottom to top
  std::vector<std::vector<platform::Ref<platform::Image>>> tops;  // one list per scoop
  float x = 0;
  float arribaCono = 0;  // y of the cone's top
};

// The machine of the machine and mould steps.
struct Maquina {
  platform::Ref<platform::Image> cuerpo, mezcla, manivela;
};

// Per-view state of the steps; one set per visit, replaced when the view is built again.
struct EstadoBase {
  bool ocupado = false;
  int echados = 0;
  float borde = 0;
  Vec2 ts{};
  platform::Ref<platform::Image> liquido, bat;
  float batido = 0;
  bool apretado = false;
  bool mezclando = false;  // the mixer's first mixing frame has passed
  float gotaT = 0;
  std::function<void(float)> prog;
};

struct EstadoFruta {
  std::vector<platform::Ref<platform::Image>> frutas;
  platform::Ref<platform::Image> enTabla, cuchillo;
  int cual = -1;
  int cortes = 0;
  bool cortando = false;
  Vec2 descanso{};
  std::vector<platform::Ref<platform::Image>> pedazos;
  int hechas = 0;
};

struct EstadoMaquina {
  bool ocupado = false, girando = false;
  Vec2 cae{};
  Maquina maq;
  Vec2 ms{};
  float avance = 0;
  bool apretado = false;
  float sonidoT = 0;
  std::function<void(float)> prog;
  std::vector<platform::Ref<platform::Image>> imgs;
};

struct EstadoMolde {
  std::string s;
  platform::Ref<platform::Image> molde, lleno;
  Vec2 mt{};
  Maquina maq;
  Vec2 ms{};
  bool volteada = false;
};

struct EstadoCongelador {
  platform::Ref<platform::Image> abierto, cerrado, hueco, mio, flecha;
  Vec2 cs{};
  float izq = 0, arriba = 0, dentroIzq = 0, dentroDer = 0;
  std::array<float, 3> pisos{};
  float tw = 0, th = 0;
  std::vector<platform::Ref<platform::Image>> adentro;
  Vec2 libre{};
  Vec2 tm{};
};

struct EstadoComer {
  std::vector<std::pair<platform::Ref<platform::Image>, std::vector<platform::Ref<platform::Image>>>> partes;
  int parte = 0;
  int mordida = 0;
  bool fin = false;
};

class JuegoHelado : public Juegos::JuegoMaqueta {
 public:
  static constexpr float K = 1.35f;
  static constexpr float BolaAlto = 321.3f;
  static constexpr float BolaSepara = 185;
  static constexpr int MaxBolas = 5;

  static const std::array<std::string_view, 8> PasosId;
  static const std::array<std::string_view, 7> Sabores;
  static const std::array<std::pair<std::string_view, std::string_view>, 7> ColorSabor;
  static const std::array<std::pair<std::string_view, std::string_view>, 7> Toppings;
  static const std::array<std::string_view, 3> Conos;
  static const std::array<float, 3> SoportesConos;

  // The colour of a flavour's mix (white for an unknown flavour).
  [[nodiscard]] static platform::Color ColorDe(std::string_view sabor);

  // ---- game state (lost with the scene) ----
  int paso = 0;
  std::optional<std::string> sabor;
  std::string cono = "cono";
  std::vector<std::string> bolas;
  std::vector<Top> tops;
  std::function<void()> listo;

  // ---- per-view state, for the views and the tests ----
  std::shared_ptr<EstadoBase> base;
  std::shared_ptr<EstadoFruta> fruta;
  std::shared_ptr<EstadoMaquina> maquina;
  std::shared_ptr<EstadoMolde> molde;
  std::shared_ptr<EstadoCongelador> congelador;
  std::shared_ptr<EstadoComer> comer;
  std::shared_ptr<Copa> copa;  // the cup of "servir", "cono", "toppings" and "comer"

  // Told of every named sound the game plays (name, volume); may be empty.
  std::function<void(std::string_view, float)> alSonar;

  // ---- shared mechanics ----
  platform::Image* Arte(platform::RectTransform* padre, std::string_view nombre, float x, float y, float f);
  platform::Image* Arte(platform::RectTransform* padre, std::string_view nombre, Vec2 p, float f) {
    return Arte(padre, nombre, p.x, p.y, f);
  }
  // Design point of a rectangle placed by Colocar, and back.
  [[nodiscard]] static Vec2 P(const platform::RectTransform& r);
  [[nodiscard]] static Vec2 A(Vec2 p) { return {p.x, -p.y}; }
  // A screen point as a design point of cam.
  [[nodiscard]] static Vec2 EnCam(const platform::RectTransform& cam, Vec2 pantalla);

  platform::RectTransform* Marco(std::string_view fondo);
  void BarraPasos(platform::RectTransform* j);
  void Arrastrable(platform::RectTransform* cam, platform::Image* img, std::function<bool(Vec2)> soltar);
  void Sacar(platform::RectTransform* cam, platform::Image* fuente, std::function<platform::Image*(Vec2)> crear,
             std::function<bool(Vec2, platform::Image*)> soltar);
  void Verter(platform::RectTransform* cam, platform::Image* cosa, Vec2 boca, float giro, Vec2 cae, float alto,
              platform::Color color, float dura, std::string sonido, std::function<void()> alCaer,
              std::function<void()> alFinal, bool irse);
  // Where the container's centre goes so that its mouth, turned by giro, is alto above cae.
  [[nodiscard]] static Vec2 PosVerter(Vec2 boca, float giro, Vec2 cae, float alto);
  platform::Image* Gota(platform::RectTransform* cam, Vec2 de, platform::Color color);
  std::vector<platform::Image*> Columna(platform::RectTransform* cam, const std::vector<std::string>& artes, float f,
                                        float separa, float x);
  // Items a column holds for n names at separa: the smallest multiple of n covering its height
  // and two more items.
  [[nodiscard]] static int CuentaColumna(int n, float separa);
  [[nodiscard]] static Vec2 PosBola(const Copa& c, int i);
  std::shared_ptr<Copa> ArmarCopa(platform::RectTransform* cam, float x, float soporteY);
  platform::Image* AgregarBola(Copa& c, const std::string& s, bool animar);
  Maquina ArmarMaquina(platform::RectTransform* cam, float x, float y, float f, platform::Color colorMezcla);

  // The design rectangle of the current view ("Camara" in the steps), for the tests.
  [[nodiscard]] platform::RectTransform* Camara() const;

 protected:
  void Definir() override;
  [[nodiscard]] std::string VistaInicial() const override { return "base"; }

 private:
  void Base(const Juegos::Datos&);
  void Fruta(const Juegos::Datos&);
  void MaquinaVista(const Juegos::Datos&);
  void Molde(const Juegos::Datos&);
  void Congelador(const Juegos::Datos&);
  void Servir(const Juegos::Datos&);
  void Cono(const Juegos::Datos&);
  void ToppingsVista(const Juegos::Datos&);
  void Comer(const Juegos::Datos&);
  void Otra(const Juegos::Datos&);

  void Sonido(std::string_view nombre, float volumen = 1);
  void Cortar();
  void FrutaLista();
  void CerrarCongelador();
  void Morder();
  platform::Routine Columnas(std::vector<platform::Ref<platform::Image>> items, float separa, float total);
  platform::Routine Mezclar();
  platform::Routine Manivela();

  platform::Ref<platform::Object> camara;
};

}  // namespace Fenlora::Helados
