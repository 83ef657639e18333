// The scene "Snowboard": the snowboard game with its art, sounds and music from the asset pack,
// and the mini-game scene controller that takes the child back home.
//
// Objects: "Snowboard" (JuegoSnowboard, its sound sources and the canvas "UI") and "EscenaMinijuego".
#pragma once
#include <array>
#include <string_view>

#include "games/snowboard/juego_snowboard.h"

namespace Fenlora::Snowboard {

// The game's sprites, as the run and the result panel look them up.
inline constexpr std::array<std::string_view, 15> NombresArte = {
    "SNOWGAME-muneco",        "SNOWGAME-pino",         "SNOWGAME-roca-hielo",        "SNOWGAME-hoyo-hielo",
    "SNOWGAME-avalancha",     "SNOWGAME-paraguas",     "SNOWGAME-princesa",          "SNOWGAME-princesa-saltando",
    "SNOWGAME-moneda",        "SNOWGAME-copo",         "SNOWGAME-estrella",          "SNOWGAME-plataforma",
    "PATINGAME-banda-montanas", "PATINGAME-banda-pinos", "PATINGAME-banda-suelo"};
// The game's sounds by name; their clips are CarpetaSonidos + name.
inline constexpr std::array<std::string_view, 14> NombresSonidos = {
    "deslizar", "planear", "avalancha", "estrella-poder", "saltar", "bajar",  "paraguas", "aterrizar",
    "copo",     "estrella", "romper",   "chocar",         "perder", "record"};
inline constexpr std::string_view CarpetaSonidos = "snowboard/sonidos/";
inline constexpr std::string_view ClipMusica = "snowboard/sonidos/musica";

// Fills the game's art, sounds, navigation look and music from the mounted packs; what is missing
// stays empty (the game draws its fallbacks).
void CargarDatos(JuegoSnowboard& juego);
// The scene builder: creates the scene's objects in the current scene.
void ConstruirEscena();

}  // namespace Fenlora::Snowboard
