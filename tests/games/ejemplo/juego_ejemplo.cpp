#include "tests/games/ejemplo/juego_ejemplo.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Fenlora::Ejemplo {

void JuegoEjemplo::Definir() {
  // "inicio": pick a star on the tray; the next button shows once one is picked.
  Vistas["inicio"] = [this](const Juegos::Datos&) {
    FondoDegradado({Hex("#BFE3FF"), Hex("#E9DCFF")});
    Casita();
    platform::RectTransform* j = Juego();  // the design rectangle: one per view
    Texto(j, T("Elige una estrella", "Pick a star", "Escolha uma estrela"), Diseno.x / 2, 300, 90);
    platform::Image* estrella = Pieza(j, "Estrella", Diseno.x / 2, 900, 500, 500);
    estrella->object().SetActive(elegida >= 0);
    platform::Button* siguiente = Siguiente([this] { Ir("fin"); });
    siguiente->object().SetActive(elegida >= 0);
    std::vector<Juegos::ElementoBandeja> estrellas;
    estrellas.reserve(3);
    for (int i = 0; i < 3; ++i)
      estrellas.push_back({"Estrella", 240, 240, [this, i, estrella, siguiente](platform::RectTransform&) {
                             elegida = i;
                             estrella->object().SetActive(true);
                             if (!siguiente->object().activeSelf()) SonarAparece();
                             siguiente->object().SetActive(true);
                           }});
    Bandeja(j, estrellas, {.fondoArte = "JUEGOS-bandeja", .tarjetas = true});
  };
  // "fin": the check mark celebrates; back returns to the tray.
  Vistas["fin"] = [this](const Juegos::Datos&) {
    Regresar([this] { Ir("inicio"); });
    platform::RectTransform* j = Juego();
    Pieza(j, "Estrella", Diseno.x / 2, 900, 500, 500);
    Palomita(j, Diseno.x / 2, 1700, 400, [this, j] {
      Texto(j, T("Muy bien", "Well done", "Muito bem"), Diseno.x / 2, 300, 120);
      Confeti();
    });
  };
}

}  // namespace Fenlora::Ejemplo
