// The test game's sampler view, with every builder on it, drawn on real pixels through the
// headless GL backend. FENLORA_GAMES_SCREENSHOT names a PNG file to keep the picture.
#include <cstdlib>

#include "platform/core/random.h"
#include "platform/text/text.h"
#include "tests/games/frame/pixeles_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::Color32;
using platform::Testing::Near;

class CapturaTest : public MaquetaPixelesTest {
 protected:
  CapturaTest() {
    definir = [this](JuegoDePrueba& g) { g.Vistas["inicio"] = [this, &g](const Datos&) { Muestra(g); }; };
  }
  static platform::PixelBuffer Dibujar() { return platform::Testing::DrawCanvases(); }

  // Every builder of the frame on one view.
  void Muestra(JuegoDePrueba& g) {
    g.FondoMosaico("Ladrillo", JuegoDePrueba::Hex("#FFE0F0"), 60);
    g.FondoDegradado({JuegoDePrueba::Hex("#BDE7FF"), JuegoDePrueba::Hex("#E9DCFF"), JuegoDePrueba::Hex("#FFD6EC")});
    g.Casita();
    g.Siguiente([] {});
    platform::RectTransform* j = g.Juego();
    g.Texto(j, g.T("¡Hola, Fenlora!", "Hello, Fenlora!", "Olá, Fenlora!"), 591, 40, 110);
    platform::Image* sol = g.Pieza(j, "Sol", 620, 250, 400, 200);
    g.Tocable(sol);
    g.Latir(g.PiezaA(j, "Estrella", 180, 250, 2.5f));
    g.Pieza(j, "Luna", 1000, 250, 150, 150);  // missing: invisible, keeps its place
    platform::Image* panel = g.Panel(j, 591, 560, 1100, 300, {1, 1, 1, 0.85f}, 40);
    g.Circulo(&panel->rectTransform(), 150, 150, 200, JuegoDePrueba::Hex("#FF8FB6"));
    g.Texto(&panel->rectTransform(), "Panel", 550, 150, 90, JuegoDePrueba::Hex("#8A4FFF"), 500);
    g.Boton(&panel->rectTransform(), "Tarjeta", 950, 150, 220, 220, [] {});
    platform::Button* boton = g.Boton(j, "Nube", 400, 870, 560, 160, [] {});
    g.Texto(platform::RectOf(&boton->object()), g.T("Botón", "Button", "Botão"), 280, 80, 80, std::nullopt, 500);
    g.Palomita(j, 900, 870, 200, [] {});
    g.Progreso(j, 591, 1080, 1000)(0.6f);
    g.Bandeja(j,
              {{"Sol", 300, 150, nullptr},
               {"Estrella", 300, 300, nullptr},
               {"", 300, 300, nullptr},
               {"Tarjeta", 300, 300, nullptr}},
              {.tarjetas = true, .marcado = [](int i) { return i == 1; }});
    g.Toast(g.T("¡Muy bien!", "Well done!", "Muito bem!"), 5);
    g.Confeti(40);
    g.Despues(1.0f, [&g, sol = platform::Ref<platform::Image>(sol)] {
      if (sol) g.Copitos(&sol->rectTransform(), 8);
    });
  }
};

TEST_F(CapturaTest, SamplerViewShowsEveryBuilder) {
  platform::Random::Seed(7);
  JuegoDePrueba& g = Empezar();
  h.Advance(1.25);
  platform::PixelBuffer px = Dibujar();
  if (const char* ruta = std::getenv("FENLORA_GAMES_SCREENSHOT")) (void)px.SavePng(ruta);
  ASSERT_EQ(px.width, 621);
  ASSERT_EQ(px.height, 1344);
  auto en = [&](std::string_view ruta, platform::Vec2 desplazado = {}) {
    platform::Object* o = EnVista(ruta);
    EXPECT_NE(o, nullptr) << ruta;
    platform::Vec2 c = o ? platform::UiTesting::ScreenCenter(*o) + desplazado : platform::Vec2{};
    return px.At(static_cast<int>(c.x), static_cast<int>(c.y));
  };
  // The gradient: its first colour at the top edge, the last at the bottom edge (between tray and edge).
  // (Confetti may cross the top edge: most of five points along it show the colour.)
  int arriba = 0;
  for (int x : {3, 150, 310, 460, 617}) arriba += Near(px.At(x, 1342), {189, 231, 255, 255}, 6) ? 1 : 0;
  EXPECT_GE(arriba, 3);
  EXPECT_TRUE(Near(px.At(3, 2), {255, 214, 236, 255}, 6));
  EXPECT_TRUE(Near(en("Area/Juego/Sol"), {255, 200, 0, 255}, 3));
  EXPECT_TRUE(Near(en("Area/Juego/Nube", {-100, -30}), {255, 255, 255, 255}, 3));  // the white button without art
  EXPECT_TRUE(Near(en("Area/Juego/Panel/Tarjeta"), {80, 160, 255, 255}, 3));
  // The progress fill's pink near the bar's left end; the bar's white at its right end.
  platform::Object* barra = EnVista("Area/Juego/Progreso");
  ASSERT_NE(barra, nullptr);
  float ancho = platform::UiTesting::RectInCanvas(*barra).size.x * 0.5f;  // canvas units to pixels
  EXPECT_TRUE(Near(en("Area/Juego/Progreso", {-ancho * 0.45f, 0}), {255, 107, 157, 255}, 3));
  // The marked card shows its yellow around its button.
  int tarjetas = 0;
  for (platform::Object* o : EnVista("Area/Juego")->children())
    if (o->name() == "Panel" && o->GetComponent<platform::Image>()->color() == JuegoDePrueba::Hex("#FFF3C4")) {
      platform::Vec2 c = platform::UiTesting::ScreenCenter(*o);
      float lado = platform::UiTesting::RectInCanvas(*o).size.x * 0.5f;
      EXPECT_TRUE(Near(px.At(static_cast<int>(c.x), static_cast<int>(c.y - lado * 0.45f)), {255, 243, 196, 255}, 3));
      ++tarjetas;
    }
  EXPECT_EQ(tarjetas, 1);
  platform::Object* efectos = platform::UiTesting::FindByPath("UI/Efectos");
  EXPECT_EQ(Vivos(efectos, "Copito"), 8);
  EXPECT_EQ(Vivos(efectos, "Toast"), 1);
  EXPECT_GT(Vivos(efectos, "Confeti"), 0);
  EXPECT_EQ(g.VistaActual(), "inicio");
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
