// The dress-up view: a column of category discs, a tray of the chosen category's items; a tapped
// item is worn at once and stays on every later unicorn of the game.
#include "games/unicorn/juego_unicornio.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"

namespace Fenlora::Unicornio {

using platform::RectTransform;

void JuegoUnicornio::Vestir(const Juegos::Datos& d) {
  const std::string cat = Dato(d, "cat", std::string("corona"));
  FondoDe("vestir");
  Regresar([this] { Ir("menu"); });
  RectTransform* j = Area();
  // The figure could draw a cape and shoes, but this game never puts them on.
  puesto.erase("capa");
  puesto.erase("zapato");
  UnicornioPiezas* u = Unicornio(j, 465, 900, 1.45f);
  if (Dato(d, "puso", false)) Feliz(u, false);
  Pieza(j, "UNICORNGAME-columna-ropa", 1040, 795, 270, 1040, false);
  for (std::size_t i = 0; i < Categorias.size(); ++i) {
    const std::string c(Categorias[i]);
    const float y = 420 + 250 * static_cast<float>(i);
    Circulo(j, 1040, y, 230, c == cat ? Hex("#FFF3C4") : platform::Color::White())->object().SetName("Disco-" + c);
    Boton(j, N(c + "-1"), 1040, y, 175, 175, [this, c] { Ir("vestir", D("cat", c)); })
        ->object()
        .SetName("Categoria-" + c);
  }
  std::vector<Juegos::ElementoBandeja> items;
  for (int k = 1; k <= 4; ++k)
    items.push_back({N(cat + "-" + std::to_string(k)), 200, 220, [this, cat, k](RectTransform&) {
                       Sonido("ponerse-ropa", 1);
                       puesto[cat] = k;
                       Ir("vestir", D("cat", cat, "puso", true));
                     }});
  Juegos::OpcionesBandeja o;
  o.fondoArte = "UNICORNGAME-bandeja";
  o.tarjetas = true;
  o.marcado = [this, cat](int i) {
    auto it = puesto.find(cat);
    return it != puesto.end() && it->second == i + 1;
  };
  Bandeja(j, items, o);
  if (!puesto.empty()) Siguiente([this] { Terminar("vestir"); });
}

}  // namespace Fenlora::Unicornio
