// Doll dress-up: the child dresses a doll in three steps (one garment per category), sees a short
// celebration, and the finished doll joins a gallery of at most nine saved dolls. Views: "paso"
// (a dressing step), "final" (the celebration, which saves the doll), "galeria" (the saved dolls
// and a card for a new one), "ver" (one saved doll, with a delete button). Stored: the saved dolls
// under the preference Clave, as text.
//
// Geometry: garments are placed in the body art's pixel space (768 x 1477, origin top-left, y
// down); a Lugar maps that space into the design rectangle.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "games/frame/juego_maqueta.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"

namespace platform {
class Image;
class ScrollRect;
}  // namespace platform

namespace Fenlora::Vestir {

// A doll: category to item number, at most one item per category.
using Ropa = std::map<std::string, int, std::less<>>;

// One dressing step: whether the doll is shown zoomed on its face, and its three tabs.
struct PasoVestir {
  bool zoom;
  std::array<std::string_view, 3> cats;
};
inline constexpr std::array<PasoVestir, 3> Pasos = {{
    {false, {"blusas", "faldas", "vestidos"}},
    {true, {"gorros", "aretes", "collares"}},
    {false, {"bolsos", "alas", "zapatos"}},
}};

inline constexpr std::array<std::string_view, 9> Categorias = {"blusas",   "faldas", "vestidos", "gorros", "aretes",
                                                               "collares", "bolsos", "alas",     "zapatos"};
// Drawing order, back to front; "princesa" is the body.
inline constexpr std::array<std::string_view, 10> Capas = {"alas",     "princesa", "zapatos", "faldas", "blusas",
                                                           "vestidos", "collares", "aretes",  "gorros", "bolsos"};
// The accessories: they sound and sparkle differently when put on.
inline constexpr std::array<std::string_view, 5> Brillan = {"gorros", "aretes", "collares", "bolsos", "alas"};

// One garment in body-art pixels: centre x, top edge and drawn width (the height follows the art's
// aspect); par, when not empty, lists the positions (centre x, top edge) of a pair drawn twice.
struct Prenda {
  float x = 0, arriba = 0, ancho = 0;
  std::vector<platform::Vec2> par{};
};

// Where the body art lies in the design rectangle: left and top edges, design units per pixel.
struct Lugar {
  float izq = 0, arriba = 0, k = 1;
};

class JuegoVestir : public Juegos::JuegoMaqueta {
 public:
  // ---- the model ----
  static constexpr float AnchoArte = 768, AltoArte = 1477;  // the body art's pixel space
  static constexpr float PrincesaX = 591, PiesY = 1470, AltoCuerpo = 1430;
  static constexpr float CaraX = 591, CaraY = 700, AltoZoom = 2600;
  static constexpr std::string_view Clave = "vestir-munecas";
  static constexpr int MaxMunecas = 9;
  static constexpr platform::Vec2 PuntoCara{382, 230}, PuntoPecho{382, 600};  // body-art pixels

  // ---- the step screen ----
  static constexpr std::string_view Celeste = "#8A5CC9", CelesteClaro = "#B48CE6", Columna = "#C9AAF0";
  static constexpr std::string_view Dorado = "#FFD34D", Elegida = "#8AF0E4", Puesta = "#FFF3C4";
  static constexpr float PanelX = 591, PanelY = 1835, PanelW = 1162, PanelH = 510, PestY = 110;
  static constexpr float BandejaY = 390, BandejaH = 240, FilaW = 1100, FilaH = 210, HuecoPrenda = 250;
  static constexpr float PalomitaX = 1040;

  // Key to geometry of every garment ("blusas-2").
  static const std::map<std::string, Prenda, std::less<>> Prendas;

  // The doll's place at full size or zoomed on the face.
  [[nodiscard]] static Lugar Medida(bool zoom);
  // The positions a garment is drawn at: its pair, or its single (x, arriba).
  [[nodiscard]] static std::vector<platform::Vec2> LugaresDe(const Prenda& d);
  // How many consecutive items the category has from 1 on.
  [[nodiscard]] static int CuantasPrendas(std::string_view categoria);
  // A new empty rectangle on the user-interface layer, without parent.
  static platform::RectTransform* Nuevo(std::string nombre);
  // The saved dolls as read from the preference; at most MaxMunecas, bad pairs dropped.
  [[nodiscard]] static std::vector<Ropa> Guardadas();
  // Reads a stored text by the rules of Guardadas.
  [[nodiscard]] static std::vector<Ropa> Leer(std::string_view texto);
  // The stored text of a list of dolls.
  [[nodiscard]] static std::string Escribir(const std::vector<Ropa>& lista);
  // Stores the list and saves the preferences at once.
  static void Guardar(const std::vector<Ropa>& lista);

  // A garment's drawn size at scale k: its width from the table, its height from the art's aspect
  // (100 x 100 when the art is missing).
  [[nodiscard]] platform::Vec2 TamPrenda(std::string_view nombre, const Prenda& d, float k);
  // Draws a doll's body and garments into dentro at scale k; the images by category.
  std::map<std::string, std::vector<platform::Image*>, std::less<>> PonerCapas(platform::RectTransform* dentro, float k,
                                                                               const Ropa& ropa);
  // A still doll alto high, centred on x, its top at arriba, in padre (the gallery's cards).
  platform::RectTransform* Muneca(platform::RectTransform* padre, float x, float arriba, float alto, const Ropa& ropa);

 protected:
  // Paints the background and its stripes, then the frame's start step.
  void OnFirstFrame() override;
  void Definir() override;
  // "galeria" when a doll is saved, else "paso".
  [[nodiscard]] std::string VistaInicial() const override;

  // ---- the doll ----
  void Princesa(bool zoom);
  std::map<std::string, std::vector<platform::Image*>, std::less<>> RehacerCapas();
  // The dressing rule: a dress takes off the blouse and skirt, either of those the dress; the
  // item replaces any of its category. Returns the new layers.
  std::map<std::string, std::vector<platform::Image*>, std::less<>> Poner(std::string_view categoria, int n);
  [[nodiscard]] bool AlgunaDelPaso() const;
  [[nodiscard]] platform::Vec2 Cara() const;
  [[nodiscard]] platform::Vec2 Pecho() const;
  // Saves the finished doll once per visit of "final", while at most eight are saved.
  void GuardarTerminada();
  // Removes saved doll i when it still exists.
  static void Borrar(int i);

  // ---- views ----
  void Franjas(platform::Color color, float ancho);
  void Paso(const Juegos::Datos& d);
  void Final(const Juegos::Datos& d);
  void Galeria(const Juegos::Datos& d);
  void Ver(const Juegos::Datos& d);
  // The back button of "paso".
  void Atras();
  void Tarima();
  void ArmarPanel(const std::array<std::string_view, 3>& cats);
  void PintarPestanas();
  void ArmarLista(float espera);
  void MarcarPuestas();
  void Categoria(int n);
  void Elegir(const std::string& categoria, int n, platform::RectTransform& boton);
  [[nodiscard]] platform::Vec2 EnDiseno(const platform::RectTransform& r) const;
  void Ponerse(const std::string& categoria, int n, const std::vector<platform::Ref<platform::Object>>& voladoras,
               const std::vector<platform::Vec2>& destinos);
  void MostrarPalomita();
  void TerminarPaso();
  void Mensaje();
  platform::Text* Letrero(platform::RectTransform* padre, std::string_view texto, float x, float y, float tamano,
                          float ancho);
  platform::Button* Pastilla(platform::RectTransform* padre, std::string_view texto, float x, float y, float w, float h,
                             platform::Color color, std::function<void()> alTocar);

  // Draws img (a button without art) as a rounded rectangle of that corner radius.
  static void Redondo(platform::Image* img, float radio);

  // ---- effects (points in design units of juego) ----
  void Destellos(platform::Vec2 c, float radio);
  void Corazones(platform::Vec2 c, int n, float radio);
  void Corazoncitos(platform::Vec2 c, int n, float tam);
  void Contenta();
  // A white veil over the whole canvas: fades in, runs enMedio, fades out. Outlives view changes.
  void Fundido(std::function<void()> enMedio);
  [[nodiscard]] bool Velado() const { return fundido.isAlive(); }
  // The current view's design rectangle, or null once it is gone.
  [[nodiscard]] platform::RectTransform* Zona() const;

  // ---- state ----
  int paso = 0;
  int cat = 0;
  Ropa puesto;
  Lugar lugar;
  bool guardada = false;
  bool terminando = false;
  bool volando = false;
  // Pieces of the current view (gone with it); juego is its design rectangle (read with Zona()).
  platform::Ref<platform::Object> juego, princesa, cuerpo, panel, vista, contenido, colgante;
  platform::Ref<platform::ScrollRect> scroll;
  std::array<platform::Ref<platform::Image>, 3> pestanaRelleno, pestanaBrillo;
  std::vector<platform::Ref<platform::Image>> casillas;
  platform::Tween brinco;
  platform::Ref<platform::Object> fundido;
};

}  // namespace Fenlora::Vestir
