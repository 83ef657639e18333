// Loading a framed game from the asset pack: its atlases, its clips, its music and the art and
// sounds every framed game shares. A game's registration names its pack folder and nothing else:
//
//   Juegos::RegistrarJuego<JuegoUnicornio>(Escenas::Unicornio, "juegos/unicornio");
//
// A game's folder holds any number of atlases (their sprites are found by their own names, the
// last segment of the path), its clips (found by their own names too) and, optionally, the clip
// "<folder>/musica": the game's own music; without it the home screen's song goes on. The shared
// set lives in "juegos/comun" (see assets/src/juegos-nombres.json).
#pragma once
#include <concepts>
#include <string>
#include <string_view>

#include "games/frame/juego_maqueta.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace Fenlora::Juegos {

// Pack names of the shared set.
namespace Comun {
inline constexpr std::string_view Atlas = "juegos/comun";
// Sprites of the shared atlas that fill the frame's fields; the atlas's other sprites (the tray
// "JUEGOS-bandeja") join every game's art list.
inline constexpr std::string_view Casita = "juegos/comun/casita";
inline constexpr std::string_view Regresar = "juegos/comun/regresar";
inline constexpr std::string_view Siguiente = "juegos/comun/siguiente";
inline constexpr std::string_view Palomita = "juegos/comun/palomita";
// The snowflake of the bursts, shared with the home screen's atlas.
inline constexpr std::string_view Copo = "MAINSCENE-copo";
// Clips: the three navigation taps, a step done, a celebration, something appearing.
inline constexpr std::string_view SonidoCasita = "juegos/comun/casita";
inline constexpr std::string_view SonidoRegresar = "juegos/comun/regresar";
inline constexpr std::string_view SonidoSiguiente = "juegos/comun/siguiente";
inline constexpr std::string_view SonidoPaso = "juegos/comun/paso";
inline constexpr std::string_view SonidoFestejo = "juegos/comun/festejo";
inline constexpr std::string_view SonidoAparece = "juegos/comun/aparece";
}  // namespace Comun

// The clip of a game folder that is its music rather than one of its sounds.
inline constexpr std::string_view NombreMusica = "musica";

// Fills juego's art and sound tables, its navigation sprites and clips and its music from the
// mounted packs; call it before the game wakes. Art: the shared atlas, the snowflake, then every
// atlas in carpeta (a later sprite of one name wins, so a game's own art wins over the shared).
// What is missing follows the frame's rules: no atlas in carpeta, or no shared atlas, logs
// "[<game class>] Falta el atlas ..." once; a missing navigation or check-mark sprite logs
// "[<game class>] Falta el arte ..." once and its button draws plain; a missing art name warns when
// a view asks for it; a missing clip is silence without a message.
void CargarDelPaquete(JuegoMaqueta& juego, std::string_view carpeta);

namespace Detail {
// Completes a game object built inactive: loads it from carpeta, adds the mini-game scene
// controller and activates the game.
void ArmarJuego(platform::Object& objeto, JuegoMaqueta& juego, std::string_view carpeta);
}  // namespace Detail

// Builds the game T into the current scene: an object named nombre with the game filled from
// carpeta, and the mini-game scene controller "EscenaMinijuego". Returns the game.
template <typename T>
requires std::derived_from<T, JuegoMaqueta> T* ConstruirJuego(std::string nombre, std::string_view carpeta) {
  platform::Object* o = platform::Object::Create(std::move(nombre));
  o->SetActive(false);  // the tables are in place before the game wakes
  T* juego = o->template AddComponent<T>();
  Detail::ArmarJuego(*o, *juego, carpeta);
  return juego;
}

// Registers the scene escena: ConstruirJuego<T> with the scene's name and the pack folder carpeta.
template <typename T>
requires std::derived_from<T, JuegoMaqueta>
void RegistrarJuego(std::string_view escena, std::string carpeta) {
  platform::Scenes::Register(std::string(escena), [nombre = std::string(escena), carpeta = std::move(carpeta)] {
    (void)ConstruirJuego<T>(nombre, carpeta);
  });
}

}  // namespace Fenlora::Juegos
