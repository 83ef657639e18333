// The scene "Vestir": the dress-up game filled from its pack folder by the game frame's loader
// (games/frame/carga_juego.h), with the mini-game scene controller that takes the child home. No
// music of its own: the home screen's song carries on.
#pragma once
#include <array>
#include <string_view>

namespace Fenlora::Vestir {

// The game's pack folder: its atlases and clips.
inline constexpr std::string_view Carpeta = "juegos/vestir";

// The game's sounds by name.
inline constexpr std::array<std::string_view, 3> NombresSonidos = {"accesorio", "poner-prenda", "corazon-final"};

}  // namespace Fenlora::Vestir
