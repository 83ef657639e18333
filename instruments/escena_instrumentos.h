// The scene "Instrumentos": its builder creates the picker and the four instrument screens (piano,
// xylophone, wind instrument, guitar) in code with their art, notes and song books from the pack,
// and the mini-game scene controller that takes the child back home.
//
// Objects: "Instrumentos" (MenuInstrumentos, the audio source "audioFuente" and the overlay canvas
// "Canvas" with "Fondo" and "ZonaSegura": "Menu", "Pantallas/Piano|Xilofono|Soplo|Guitarra",
// "Casa", "Regresar") and "EscenaMinijuego". Units are design units of the 1242 x 2688 canvas.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "shell/core/escenas.h"

namespace Fenlora::Instrumentos {

inline constexpr std::string_view NombreEscena = Escenas::Instrumentos;

// Pack names (see assets/src/instrumentos-nombres.json).
inline constexpr std::string_view AtlasPiezas = "instrumentos/piezas";
inline constexpr std::string_view CarpetaPiezas = "instrumentos/piezas/";
inline constexpr std::string_view CarpetaSonidos = "instrumentos/sonidos/";
inline constexpr std::string_view DatoCanciones = "instrumentos/canciones";
inline constexpr int Teclas = 8;
inline constexpr int Cuerdas = 6;
inline constexpr int Acordes = 4;
inline constexpr int Percusiones = 3;

// One song of a song book: its name and its text.
struct CancionDeLibro {
  std::string nombre, notas;
};

// What the scene shows and plays; anything may be missing (a plain fallback is drawn, nothing sounds).
struct ArteInstrumentos {
  std::map<std::string, platform::Sprite, std::less<>> piezas;       // by name without the folder
  std::map<std::string, platform::SharedClip, std::less<>> sonidos;  // by name without the folder
  // Song books of "piano", "xilofono" and "soplo".
  std::map<std::string, std::vector<CancionDeLibro>, std::less<>> canciones;
  [[nodiscard]] platform::Sprite Pieza(std::string_view nombre) const;
  [[nodiscard]] platform::SharedClip Sonido(std::string_view nombre) const;
};

// The song books of a record {"piano": [{"nombre", "notas"}], ...}; an unreadable text gives none.
[[nodiscard]] std::map<std::string, std::vector<CancionDeLibro>, std::less<>> LeerCanciones(std::string_view texto);
// The scene's art, notes and songs from the mounted packs.
[[nodiscard]] ArteInstrumentos CargarArte();
// Builds the scene's objects in the current scene from arte.
void Armar(const ArteInstrumentos& arte);
// The scene builder: CargarArte, then Armar.
void ConstruirEscena();

}  // namespace Fenlora::Instrumentos
