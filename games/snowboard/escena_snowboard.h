// The scene "Snowboard": the snowboard game filled from its pack folder by the game frame's loader
// (games/frame/carga_juego.h), and the mini-game scene controller that takes the child back home.
#pragma once
#include <array>
#include <string_view>

namespace Fenlora::Snowboard {

// The game's pack folder: its atlases, clips and music "musica".
inline constexpr std::string_view Carpeta = "juegos/snowboard";

// The game's sprites, as the run and the result panel look them up.
inline constexpr std::array<std::string_view, 15> NombresArte = {
    "SNOWGAME-muneco",          "SNOWGAME-pino",         "SNOWGAME-roca-hielo",  "SNOWGAME-hoyo-hielo",
    "SNOWGAME-avalancha",       "SNOWGAME-paraguas",     "SNOWGAME-princesa",    "SNOWGAME-princesa-saltando",
    "SNOWGAME-moneda",          "SNOWGAME-copo",         "SNOWGAME-estrella",    "SNOWGAME-plataforma",
    "PATINGAME-banda-montanas", "PATINGAME-banda-pinos", "PATINGAME-banda-suelo"};
// The game's sounds by name.
inline constexpr std::array<std::string_view, 14> NombresSonidos = {
    "deslizar",  "planear", "avalancha", "estrella-poder", "saltar", "bajar",  "paraguas",
    "aterrizar", "copo",    "estrella",  "romper",         "chocar", "perder", "record"};

}  // namespace Fenlora::Snowboard
