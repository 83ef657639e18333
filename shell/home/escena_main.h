// The home scene "Main": a phone-like home screen with the chosen wallpaper, falling snow, a grid
// of nine app icons, a dock with the phone, the music player and the settings, and the top of
// the screen free for the ad banner. Everything is built by ConstruirMain, the scene's builder.
//
// Objects (under the root canvas "Lienzo", reference 1242 x 2688 in portrait and 2688 x 1242 in
// a landscape window, width matched):
//   Fondo                       the wallpaper (FondoPantalla)
//   Nieve                       the snow layer (CoposCayendo)
//   Telefono                    the phone's screen, a centred column 1242 units wide
//     ZonaSegura/Inicio         the safe area below the banner (EspacioBanner, AcomodarMain)
//       Icono<Nombre>/Dibujo    the nine grid icons (IconoApp) and their pictures
//       Dock/Icono<Nombre>      the dock and its three icons
//       Escarcha                the frost on the dock
//     Efectos                   where the icons' snowflake bursts appear
//     ReproductorMusica         the music player and its window
// and the root "Main" with MenuMain, IconosMain and the voice of the entrance notes.
#pragma once
#include <array>
#include <string_view>

#include "shell/core/escenas.h"

namespace Fenlora::Main {

// One home-screen icon: its object name, its picture in the pack and the scene it opens
// (empty: the dock's music and settings icons, which open windows).
struct AppDelMenu {
  std::string_view nombre;
  std::string_view dibujo;
  std::string_view escena;
};

// The grid, row by row, and the dock, in screen order. The games register scenes of these names
// (tests/app/escenas_test.cpp checks the list against the scenes app/boot.cpp registers).
inline constexpr std::array<AppDelMenu, 9> AppsDelMenu = {{
    {"Chat", "MAINSCENE-icono-chat", Escenas::Chat},
    {"Unas", "MAINSCENE-icono-unas", Escenas::Unas},
    {"Unicornio", "MAINSCENE-icono-unicornio", Escenas::Unicornio},
    {"Instrumentos", "MAINSCENE-icono-instrumentos", Escenas::Instrumentos},
    {"Helados", "MAINSCENE-icono-helados", Escenas::Helados},
    {"Vestir", "MAINSCENE-icono-vestir", Escenas::Vestir},
    {"Snowboard", "MAINSCENE-icono-snowboard", Escenas::Snowboard},
    {"BolasDeNieve", "MAINSCENE-icono-bolas-de-nieve", Escenas::BolasDeNieve},
    {"Colorear", "MAINSCENE-icono-colorear", Escenas::Colorear},
}};
inline constexpr std::array<AppDelMenu, 3> AppsDelDock = {{
    {"Telefono", "MAINSCENE-icono-telefono", Escenas::Telefono},
    {"Musica", "MAINSCENE-icono-musica", ""},
    {"Configuracion", "MAINSCENE-icono-configuracion", ""},
}};

// Pack names of the home screen's art and sounds.
inline constexpr std::string_view SpriteCopo = "MAINSCENE-copo";
inline constexpr std::string_view SpriteDock = "MAINSCENE-dock";
inline constexpr std::string_view SpriteEscarcha = "MAINSCENE-escarcha";
inline constexpr std::string_view ClipNota = "MAINSCENE-nota-icono";
inline constexpr std::string_view ClipFinal = "MAINSCENE-final";

// The scene builder of "Main": creates every object of the home screen in the current scene.
// Missing art or sounds are logged by the resource store and left out.
void ConstruirMain();
// The scene's prefetch: the wallpaper, the atlas and the sounds its first frame needs, decoding
// on worker threads.
void AdelantarMain();

}  // namespace Fenlora::Main
