// The unicorn-care game: a menu with the unicorn on a rug and four activity cards (bath, food,
// dress-up, dentist); each activity ends in a done view with confetti and stars, and the card of
// a finished activity shows a small star. Nothing is stored: the progress lives on the game
// object and goes with the scene.
//
// Design coordinates: pieces go into the frame's design rectangle j (1182 x 2128), placed by
// their centre from its top-left corner, y down. The game's own tweens, the figures' idle life
// and the dentist's blink run on the game clock; the frame's delayed actions and builders run on
// real time (the app never changes the time scale, so both advance alike).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "games/frame/juego_maqueta.h"
#include "games/unicorn/unicornio_piezas.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
}  // namespace platform

namespace Fenlora::Unicornio {

// One activity of the menu.
struct Actividad {
  std::string_view id, es, en, pt, fondo;
};

// A draggable care tool brought out of the tray.
struct Herramienta {
  platform::Ref<platform::Image> img;
  Vec2 casa{591, 1935};   // home on the tray
  Vec2 punta{};           // from the tool's centre to its working tip, design units, y down
  bool lista = false;     // put away: it no longer reacts
  bool agarrada = false;  // held by a finger now
  Vec2 previo{};          // the last held position of its centre
  std::function<void(Vec2 punta, float distancia)> alFrotar;
  std::function<void(Vec2 punta)> alSoltar;
  std::function<void()> alAgarrar;
};

// A rectangle in design units: left, top, width, height (y down).
struct Zona {
  float x = 0, y = 0, w = 0, h = 0;
};

// ---- per-view state (one per visit, replaced when the view is built again) ----

struct EstadoBano {
  bool adentro = false;
  platform::Ref<UnicornioPiezas> u;
  platform::Ref<platform::Object> j, dedo, pista;
  platform::Ref<platform::Object> capaUnicornio, delante, capaEspuma, capaEfectos;
  platform::Ref<platform::Image> agua, frente, chorro;
  std::vector<platform::Ref<platform::Image>> lodo, espuma, gotas;
  float espumaDesde = 0;
  std::function<void(float)> barrita;
  int paso = 0;  // 0: into the tub; 1..6 the tools; 7 done
  float hecho = 0, burbuja = 0, gota = 0, aire = 0, brillo = 0;
  int total = 1;
  bool frotando = false;
  std::shared_ptr<Herramienta> herramienta;
};

struct Comida {
  platform::Ref<platform::Image> img;
  Vec2 casa{};
  bool comido = false;
  float movido = 0;
  Vec2 previo{};
};

struct EstadoComer {
  platform::Ref<UnicornioPiezas> u;
  Vec2 boca{};
  std::vector<Comida> comidas;
  std::vector<platform::Ref<platform::Image>> corazones;
};

struct EstadoPastel {
  platform::Ref<UnicornioPiezas> u;
  platform::Ref<platform::Object> pastelito, pista;
  Vec2 boca{};
  Vec2 casa{591, 1640};
  int mordidas = 0;
  bool ocupado = false;
};

struct EstadoDentista {
  platform::Ref<platform::Object> j, capaDientes, capaCosas, capaEfectos, bote, anillo, pista, flojo;
  std::vector<platform::Ref<platform::Image>> dientes;
  std::map<int, platform::Ref<platform::Image>> manchas;
  std::vector<platform::Ref<platform::Image>> comida;
  std::map<int, platform::Ref<platform::Image>> pasta;
  std::array<float, 12> limpio{};
  std::vector<ImagenMitad*> ojos;
  platform::Ref<platform::Object> ojoIzq, ojoDer;
  std::string ojosQuieto = "abiertos";
  std::function<void(float)> barrita;
  int paso = 0;
  int total = 1;
  bool boteVisible = false;
  platform::Ref<platform::Image> llevado;  // the food bit held by the tweezers
  bool agarrado = false;                   // the wobbly tooth is gripped
  bool fuera = false;                      // the wobbly tooth is out
  Vec2 lugar{}, desde{};
  float gota = 0;
  std::set<int> brillan;
  std::shared_ptr<Herramienta> herramienta;
};

class JuegoUnicornio : public Juegos::JuegoMaqueta {
 public:
  static const std::array<Actividad, 4> Actividades;
  static const std::array<std::string_view, 4> Categorias;
  static constexpr std::string_view Prefijo = UnicornioPiezas::Prefijo;
  static constexpr float AlzaHerramienta = 110;  // the held tool sits this far above the finger

  // ---- progress (lost with the scene) ----
  std::set<std::string> estrellas;
  UnicornioPiezas::Puesto puesto;
  int corazones = 0;
  std::optional<std::string> glaseado;
  bool chispas = false, fresa = false, vela = false;

  // ---- per-view state, for the views and the tests ----
  std::shared_ptr<EstadoBano> bano;
  std::shared_ptr<EstadoComer> comer;
  std::shared_ptr<EstadoPastel> pastel;
  std::shared_ptr<EstadoDentista> dentista;
  platform::Ref<UnicornioPiezas> figura;  // the unicorn of the current view

  // Told of every named sound the game plays (name, volume); may be empty.
  std::function<void(std::string_view, float)> alSonar;

  // ---- shared operations ----
  // A new figure "Unicornio" centred at (x, y) in padre, 600 esc wide, wearing puesto.
  UnicornioPiezas* Unicornio(platform::RectTransform* padre, float x, float y, float esc);
  // The happy reaction: happy eyes, open mouth, a neigh when sonido, a punch; the resting face
  // comes back 1.1 s later.
  void Feliz(UnicornioPiezas* u, bool sonido = true);
  // The activity's background over #E9DCFF.
  void FondoDe(std::string_view id);
  // A screen point / a world point as a design point of j.
  [[nodiscard]] static Vec2 EnJ(const platform::RectTransform& j, Vec2 pantalla);
  [[nodiscard]] static Vec2 Abajo(const platform::RectTransform& j, platform::Vec3 mundo);
  // The centre of r's rectangle / r's bounds in design units of j.
  [[nodiscard]] static Vec2 CentroEnJ(const platform::RectTransform& j, const platform::RectTransform& r);
  [[nodiscard]] static Zona RectEnJ(const platform::RectTransform& j, const platform::RectTransform& r);
  // True when p lies strictly inside r grown by margen on every side.
  [[nodiscard]] static bool Dentro(const Zona& r, Vec2 p, float margen = 0);
  // The pink progress gauge at the left of j; the setter takes 0..1.
  std::function<void(float)> Barrita(platform::RectTransform* j);
  // A care tool of the picture arte, alto tall, at its home on the tray.
  std::shared_ptr<Herramienta> SacarHerramienta(platform::RectTransform* j, std::string_view arte, float alto,
                                                Vec2 punta);
  // Puts a tool away once (it flies home and shrinks), then runs despues.
  void Guardar(const std::shared_ptr<Herramienta>& h, std::function<void()> despues);
  // A one-shot particle of the picture arte at en, tam across, moving by mover in duracion.
  void Particula(platform::RectTransform* capa, std::string_view arte, Vec2 en, float tam, Vec2 mover, float duracion,
                 float giro = 0);
  // Adds the activity's star and opens the done view.
  void Terminar(std::string_view id);
  // The figure's mouth in design units when its centre is at (cx, cy).
  [[nodiscard]] static Vec2 BocaEnJ(const UnicornioPiezas& u, float cx, float cy);
  // The cupcake with the chosen decorations, centred at (x, y), 600 k x 760 k.
  platform::RectTransform* Pastelito(platform::RectTransform* padre, float x, float y, float k);

  // A design point of the current view's game rectangle in screen pixels (tests, scripts).
  [[nodiscard]] Vec2 Pantalla(Vec2 diseno) const;
  // The rectangle of a kept object, or null once it is gone.
  [[nodiscard]] static platform::RectTransform* RectDe(const platform::Ref<platform::Object>& o);
  // The current view's game rectangle; null in a view without one.
  [[nodiscard]] platform::RectTransform* J() const;

 protected:
  void Definir() override;
  [[nodiscard]] std::string VistaInicial() const override { return "menu"; }

 private:
  void Menu(const Juegos::Datos&);
  void Banar(const Juegos::Datos&);
  void Comer(const Juegos::Datos&);
  void Postre(const Juegos::Datos&);
  void ComerPastel(const Juegos::Datos&);
  void Vestir(const Juegos::Datos&);
  void Dentista(const Juegos::Datos&);
  void Listo(const Juegos::Datos&);

  void Sonido(std::string_view nombre, float volumen = 1);
  platform::RectTransform* Area();
  void UnicornioTocable(platform::RectTransform* j, UnicornioPiezas* u, float w, float h, int copos);
  // Puts the last tool away, then the happy ending: feliz, confetti, and the done view 1.4 s later.
  void Celebrar(const std::shared_ptr<Herramienta>& h, std::function<void()> feliz, std::string id);
  platform::Image* Transparente(platform::RectTransform* padre, float x, float y, float w, float h);
  [[nodiscard]] std::string N(std::string_view nombre) const;

  // The bath's steps.
  void Frotando(EstadoBano& b, bool si);
  void AlTina(const std::shared_ptr<EstadoBano>& b);
  void PasoBano(const std::shared_ptr<EstadoBano>& b, int paso);
  void PonerEspuma(EstadoBano& b, Vec2 p);
  void Secar(const std::shared_ptr<EstadoBano>& b);
  [[nodiscard]] Zona ZonaUnicornio(const EstadoBano& b) const;
  // Eating one food of the feeding view.
  void Comerse(const std::shared_ptr<EstadoComer>& c, std::size_t i);
  void Morder(const std::shared_ptr<EstadoPastel>& p);
  // The dentist's steps.
  void PasoDentista(const std::shared_ptr<EstadoDentista>& d, int paso);
  void Feli(const std::shared_ptr<EstadoDentista>& d);
  void OjosDentista(EstadoDentista& d, std::string_view estado);
  void MostrarBote(EstadoDentista& d, bool si);
  platform::Routine Parpadeo(std::shared_ptr<EstadoDentista> d);

  platform::Ref<platform::Object> area;
};

}  // namespace Fenlora::Unicornio
