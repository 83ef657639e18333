// The example of CONTRIBUTING.md ("Adding a game"): the smallest framed game, laid out as a game
// folder is (the game, its registration, its test), and built and played by CI so it never rots.
// Two views: "inicio" shows the star and asks for a tap on the check mark, "fin" celebrates;
// the home button leaves.
#pragma once
#include <string>
#include <string_view>

#include "games/frame/juego_maqueta.h"

namespace Fenlora::Ejemplo {

// The example's scene name. A real game's name lives in shell/core/escenas.h, beside its home icon.
inline constexpr std::string_view NombreEscena = "Ejemplo";
// Its pack folder, with its own art (the star "Estrella"); the frame adds the shared set. A real
// game's folder is made by tools/assets; the example's test writes a small one.
inline constexpr std::string_view Carpeta = "juegos/ejemplo";

class JuegoEjemplo : public Juegos::JuegoMaqueta {
 protected:
  void Definir() override;
  [[nodiscard]] std::string VistaInicial() const override { return "inicio"; }
};

}  // namespace Fenlora::Ejemplo
