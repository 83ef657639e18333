// The home screen's registration: called once from the table in app/boot.cpp, after the settings
// window's.
#pragma once

namespace Fenlora::Main {

// Registers the scene "Main" (the home screen, with the ad manager placed beside it) and the
// engine-start hooks of the wallpapers (the last of which hands the wallpaper adapter to the
// settings window), the music player and the icons. Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::Main
