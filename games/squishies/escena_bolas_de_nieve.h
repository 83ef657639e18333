// The scene "BolasDeNieve": the snow-globe squishies filled from their pack folder by the game
// frame's loader (games/frame/carga_juego.h), with the mini-game scene controller that takes the
// child back home. The game has no music of its own: the home screen's song goes on.
#pragma once
#include <array>
#include <string_view>

namespace Fenlora::BolasDeNieve {

// The game's pack folder: its atlas and clips.
inline constexpr std::string_view Carpeta = "juegos/squishies";

// The game's sounds by name.
inline constexpr std::array<std::string_view, 5> NombresSonidos = {"elegir-squishy", "pintar-squishy", "elegir-fondo",
                                                                   "apretar", "soltar"};

}  // namespace Fenlora::BolasDeNieve
