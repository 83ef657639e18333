// The scene "Colorear": its builder creates the colouring controller with its scene data from
// the asset pack, and the mini-game scene controller that takes the child back home.
//
// Objects: "Colorear" (ColorearJuego, its four audio sources and the overlay canvas "Canvas" with
// the layers Elegir, Pintar and Ventanas) and "EscenaMinijuego".
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "colouring/colorear_juego.h"

namespace Fenlora::Colorear {

// Pack names (see the asset list of the colouring game).
inline constexpr std::string_view DatoDibujos = "colorear/dibujos";  // optional {"dibujos": [keys]}
inline constexpr std::string_view CarpetaDibujos = "colorear/dibujos/";
inline constexpr std::string_view CarpetaPatrones = "colorear/patrones/patron-";
inline constexpr std::string_view CarpetaPiezas = "colorear/piezas/";
inline constexpr std::string_view CarpetaFondo = "colorear/fondo/";
inline constexpr std::string_view AtlasPiezas = "colorear/piezas";  // optional atlases of the same sprites
inline constexpr std::string_view AtlasFondo = "colorear/fondo";
inline constexpr std::string_view CarpetaSonidos = "colorear/sonidos/";
inline constexpr int CantidadPatrones = 10;

// The pictures in card order when the pack gives no list.
inline constexpr std::array<std::string_view, 12> DibujosPorDefecto = {
    "castillo", "unicornio", "muneco-de-nieve", "princesa", "helado", "mariposa", "gatito", "pastel", "flor",
    "pez",      "casa",      "cohete"};

// The picture keys in card order: the pack's list when it has one, else the default.
[[nodiscard]] std::vector<std::string> ClavesDeDibujos();
// Fills the controller's scene data from the mounted packs; what is missing stays empty.
void CargarDatos(ColorearJuego& juego);
// The scene builder: creates the scene's objects in the current scene.
void ConstruirEscena();

}  // namespace Fenlora::Colorear
