// The app's scene names, once: the home icon table, the scene table in app/boot.cpp and each
// game's registration use these. "Main" is the first scene and the one every game goes back to.
#pragma once
#include <string_view>

namespace Fenlora::Escenas {

inline constexpr std::string_view Main = "Main", Chat = "Chat", Unas = "Unas", Unicornio = "Unicornio",
                                  Instrumentos = "Instrumentos", Helados = "Helados", Vestir = "Vestir",
                                  Snowboard = "Snowboard", BolasDeNieve = "BolasDeNieve", Colorear = "Colorear",
                                  Telefono = "Telefono";

}  // namespace Fenlora::Escenas
