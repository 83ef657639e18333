// The scene "Unicornio": the unicorn-care game filled from its pack folder by the game frame's
// loader (games/frame/carga_juego.h), and the mini-game scene controller that takes the child home.
#pragma once
#include <string_view>

namespace Fenlora::Unicornio {

// The game's pack folder: its atlases "UNICORNGAME" and "UNICORNGAME-fondos" and its clips. No
// music of its own: the home screen's song carries on.
inline constexpr std::string_view Carpeta = "juegos/unicornio";

}  // namespace Fenlora::Unicornio
