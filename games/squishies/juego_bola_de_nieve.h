// The snow-globe squishies: a collection of twelve soft toys. A toy is picked from the collection,
// coloured part by part, given a background and squeezed; finishing it stores it in the
// collection, which then shows it popping in its colours with a face. Views: "coleccion" (start),
// "colorear", "fondo", "jugar". Stored: the finished toys under the preference Clave.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/frame/juego_maqueta.h"
#include "games/squishies/deformar_squishy.h"
#include "games/squishies/malla_squishy.h"
#include "games/squishies/pintura_squishy.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace platform {
class Text;
class Button;
}  // namespace platform

namespace Fenlora::BolasDeNieve {

inline constexpr std::string_view Clave = "bola-de-nieve-squishies";
inline constexpr std::string_view Cuerpo = "cuerpo";
inline constexpr std::array<std::string_view, 12> Squishies = {"bola",      "muneco",   "copo",    "osito",
                                                               "pinguino",  "zorro",    "foca",    "reno",
                                                               "unicornio", "estrella", "corazon", "corona"};
inline constexpr std::array<std::string_view, 3> Fijo = {"pinguino", "reno", "unicornio"};
inline constexpr std::array<std::string_view, 4> Caras = {"feliz", "sorprendido", "dormido", "risa"};

// A body in the 900 x 900 box: its size, and the face's centre (fractions of the body from its
// top-left corner) and width (fraction of the body's width).
struct ArteCuerpo {
  std::string_view id;
  float w, h, fx, fy, fw;
};
inline constexpr std::array<ArteCuerpo, 11> ArteDe = {{
    {"bola", 900, 900, 0.5f, 0.56f, 0.52f},
    {"copo", 808, 900, 0.5f, 0.5f, 0.36f},
    {"osito", 900, 813, 0.5f, 0.56f, 0.58f},
    {"pinguino", 900, 823, 0.5f, 0.36f, 0.52f},
    {"zorro", 900, 799, 0.5f, 0.52f, 0.46f},
    {"foca", 900, 536, 0.33f, 0.47f, 0.36f},
    {"reno", 845, 900, 0.5f, 0.7f, 0.74f},
    {"unicornio", 763, 900, 0.5f, 0.66f, 0.5f},
    {"estrella", 900, 851, 0.5f, 0.56f, 0.4f},
    {"corazon", 900, 772, 0.5f, 0.42f, 0.46f},
    {"corona", 900, 765, 0.5f, 0.66f, 0.46f},
}};

// The snowman's paintable parts in drawing order: size and centre in the 900 x 900 box (y down).
struct ParteMuneco {
  std::string_view parte;
  float w, h, x, y;
  std::string_view es, en, pt;
};
inline constexpr std::array<ParteMuneco, 4> Muneco = {{
    {"cuerpo", 424, 420, 450, 700, "Cuerpo", "Body", "Corpo"},
    {"cabeza", 286, 280, 450, 385, "Cabeza", "Head", "Cabeça"},
    {"bufanda", 335, 264, 450, 565, "Bufanda", "Scarf", "Cachecol"},
    {"sombrero", 360, 308, 450, 140, "Sombrero", "Hat", "Chapéu"},
}};

using Paleta = std::array<std::string_view, 10>;
inline constexpr std::array<Paleta, 6> Grupos = {{
    {"#FF4F4F", "#FFC83D", "#38C6F4", "#9B4DE0", "#FFFFFF", "#FF8A3D", "#4CD97B", "#2E4FD1", "#2F2F3A", "#FF8FB6"},
    {"#FF8FB6", "#FF6B9D", "#FFC1D9", "#F7A1C4", "#FF4F8B", "#FFB3C7", "#E05297", "#FFD6E5", "#C2185B", "#FF80AB"},
    {"#8FD0FF", "#5FA8FF", "#BFE3FF", "#7FD6E6", "#3E7CF0", "#A7F0FF", "#2B5BD7", "#64B5F6", "#1E3A8A", "#00BCD4"},
    {"#9BE7A8", "#5FCB86", "#C8F3C9", "#7FD6B5", "#3FAF6A", "#B8F5D0", "#2E8B57", "#A5D66F", "#1B5E20", "#00C853"},
    {"#C9A6FF", "#A88BF7", "#E2D2FF", "#B68CF0", "#8A63E6", "#D7C2FF", "#6A3FC9", "#BA68C8", "#4A148C", "#E040FB"},
    {"#FFE07A", "#FFD34D", "#FFF0B3", "#FFC266", "#F7B923", "#FFE9A8", "#FF9F1C", "#FFD180", "#E65100", "#FFF59D"},
}};

// A background: its names and the colours of a vertical gradient (top first); none: tiled clouds.
struct FondoSquishy {
  std::string_view es, en, pt;
  std::array<std::string_view, 3> colores;
  int n;  // colours used
};
inline constexpr std::array<FondoSquishy, 6> Fondos = {{
    {"Hielo", "Ice", "Gelo", {"#BFE3FF", "#EEF7FF", ""}, 2},
    {"Nubes", "Clouds", "Nuvens", {"", "", ""}, 0},
    {"Aurora", "Aurora", "Aurora", {"#8AF0E4", "#B6A2FF", "#FFB0DA"}, 3},
    {"Atardecer", "Sunset", "Pôr do sol", {"#FFC2A8", "#FFB0DA", ""}, 2},
    {"Noche", "Night", "Noite", {"#2B2F6B", "#6A5ACD", ""}, 2},
    {"Menta", "Mint", "Menta", {"#BFF3E4", "#EAFFF8", ""}, 2},
}};

// One finished toy as stored.
struct Hecho {
  std::string id;
  std::vector<std::string> partes;  // one paint text per part, in PartesDe order
  int fondo = 0;
};
// The stored collection.
struct Guardado {
  std::vector<Hecho> hechos;
};
// The collection read from its stored text: a text that is no JSON object with a list "hechos"
// starts empty; a record of the wrong shape is skipped and the others kept.
[[nodiscard]] Guardado LeerGuardado(std::string_view texto);
// The compact JSON of the collection, keys in record order.
[[nodiscard]] std::string EscribirGuardado(const Guardado& g);

using Pinturas = std::map<std::string, std::shared_ptr<PinturaSquishy>, std::less<>>;

// One toy on screen.
struct Armado {
  platform::RectTransform* caja = nullptr;
  DeformarSquishy* deformar = nullptr;
  MallaSquishy* cara = nullptr;
  std::vector<std::pair<std::string, MallaSquishy*>> partes;  // insertion order
  [[nodiscard]] MallaSquishy* Parte(std::string_view nombre) const;
};

class JuegoBolaDeNieve : public Juegos::JuegoMaqueta {
 public:
  // Scene data: the paint material template (the game's shader when empty at wake).
  platform::Material materialPintura;

  [[nodiscard]] static std::vector<std::string> PartesDe(std::string_view id);
  [[nodiscard]] static Pinturas PinturasDe(const Hecho* h, std::string_view id);
  [[nodiscard]] static bool Cerca(platform::Color a, platform::Color b);

  [[nodiscard]] const Hecho* Buscar(std::string_view id) const;
  [[nodiscard]] bool Pintado() const;

  // ---- state, read by tests ----
  [[nodiscard]] const Guardado& Coleccion() const { return guardado; }
  [[nodiscard]] int Actual() const { return actual; }
  [[nodiscard]] std::string_view Id() const { return Squishies[static_cast<std::size_t>(actual)]; }
  [[nodiscard]] int Grupo() const { return grupo; }
  [[nodiscard]] int FondoElegido() const { return fondo; }
  [[nodiscard]] const std::string& ParteActual() const { return parte; }
  [[nodiscard]] const Pinturas& PinturasActuales() const { return pinturas; }
  // The toy of the current view (the collection's last card toy, or the view's toy).
  [[nodiscard]] const Armado& Toy() const { return armado; }
  [[nodiscard]] const std::vector<Armado>& Tarjetas() const { return tarjetas; }

 protected:
  void OnWake() override;
  void Definir() override;
  [[nodiscard]] std::string VistaInicial() const override { return "coleccion"; }

 private:
  MallaSquishy* Malla(platform::RectTransform* caja, std::string_view arte, float x, float y, float w, float h);
  Armado Squishy(platform::RectTransform* padre, float x, float y, float tam, std::string_view id, const Pinturas* pint,
                 std::optional<std::string_view> cara);
  void PonerCara(const Armado& a, std::string_view cara);
  Juegos::Toque* Apachurrable(platform::RectTransform* j, const Armado& a, float x, float y, float tam,
                              std::function<void(platform::Vec2)> alApretar = {}, std::function<void()> alSoltar = {});
  void PonerFondo(int i);

  void VistaColeccion(const Juegos::Datos& d);
  void VistaColorear(const Juegos::Datos& d);
  void VistaFondo(const Juegos::Datos& d);
  void VistaJugar(const Juegos::Datos& d);
  void ElegirParte(const std::string& p);
  void Marcar();
  void Terminar();

  Guardado guardado;
  int actual = 0;
  int grupo = 0;
  int fondo = 0;
  std::string parte{Cuerpo};
  Pinturas pinturas;

  // The current view's pieces.
  Armado armado;
  std::vector<Armado> tarjetas;
  platform::Ref<platform::Text> etiqueta;
  platform::Ref<platform::Button> siguienteBoton;
  std::vector<std::pair<platform::Ref<platform::Object>, platform::Color>> anillos;
};

}  // namespace Fenlora::BolasDeNieve
