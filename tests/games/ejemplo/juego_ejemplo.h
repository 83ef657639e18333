// The example of CONTRIBUTING.md ("Adding a game"): the smallest framed game, laid out as a game
// folder is (the game, its registration, its test), and built and played by CI so it never rots.
// Two views: "inicio" has the home button and a tray of stars, and the next button once a star is
// picked; "fin" has the back button and the check mark, which celebrates.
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

 private:
  int elegida = -1;  // the tray's star last picked; lives with the scene
};

}  // namespace Fenlora::Ejemplo
