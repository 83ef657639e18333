#include "tests/games/ejemplo/juego_ejemplo.h"

namespace Fenlora::Ejemplo {

void JuegoEjemplo::Definir() {
  Vistas["inicio"] = [this](const Juegos::Datos&) {
    FondoDegradado({Hex("#BFE3FF"), Hex("#E9DCFF")});
    Casita();
    platform::RectTransform* j = Juego();  // the design rectangle: one per view
    Texto(j, "Toca la palomita", Diseno.x / 2, 300, 90);
    Pieza(j, "Estrella", Diseno.x / 2, 650, 300, 300);
    Palomita(j, Diseno.x / 2, Diseno.y / 2, 400, [this] { Ir("fin"); });
  };
  Vistas["fin"] = [this](const Juegos::Datos&) {
    Casita();
    Regresar([this] { Ir("inicio"); });
    Texto(Juego(), "Muy bien", Diseno.x / 2, Diseno.y / 2, 120);
    SonarFestejo();
    Confeti();
  };
}

}  // namespace Fenlora::Ejemplo
