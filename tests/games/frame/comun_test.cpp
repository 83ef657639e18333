// The test game on the shipped pack: the loader finds the whole shared set (no fallback line), and
// its views show the home, back and next buttons, the check mark and the tray on real pixels.
// FENLORA_COMUN_SCREENSHOT names a PNG prefix to keep the two pictures ("-inicio.png", "-paso.png").
#include <cstdlib>
#include <string>

#include "games/frame/carga_juego.h"
#include "tests/games/frame/paquete_test_support.h"
#include "tests/games/frame/pixeles_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::Color32;
using platform::PixelBuffer;
using platform::Testing::Near;

class ComunTest : public MaquetaPixelesTest {
 protected:
  ComunTest() {
    definir = [](JuegoDePrueba& g) {
      g.Vistas["inicio"] = [&g](const Datos&) {
        g.Casita();
        g.Siguiente([&g] { g.Ir("paso"); });
        platform::RectTransform* j = g.Juego();
        g.Texto(j, "Fenlora", 591, 300, 120);
        g.Palomita(j, 591, 1000, 300, [] {});
        g.Bandeja(j, {{"", 240, 240, nullptr}, {"", 240, 240, nullptr}, {"", 240, 240, nullptr}},
                  {.fondoArte = "JUEGOS-bandeja", .tarjetas = true, .marcado = [](int i) { return i == 1; }});
      };
      g.Vistas["paso"] = [&g](const Datos&) {
        g.Regresar([&g] { g.Ir("inicio"); });
        g.Siguiente([] {}, false);
        platform::RectTransform* j = g.Juego();
        g.Palomita(j, 591, 1000, 300, [] {});
      };
    };
  }
  void ArmarEscena() override {
    JuegoDePrueba* j = ConstruirJuego<JuegoDePrueba>("Juego", "juegos/prueba");
    j->definir = definir;
    juego = j;
  }
  // The pixel under the centre of a view object (path from the view root), shifted in screen pixels.
  static Color32 En(const PixelBuffer& px, platform::Object* o, platform::Vec2 mover = {}) {
    EXPECT_NE(o, nullptr);
    platform::Vec2 c = o ? platform::UiTesting::ScreenCenter(*o) + mover : platform::Vec2{};
    return px.At(static_cast<int>(c.x), static_cast<int>(c.y));
  }
  void Guardar(const PixelBuffer& px, const char* vista) {
    if (const char* ruta = std::getenv("FENLORA_COMUN_SCREENSHOT"))
      (void)px.SavePng(std::string(ruta) + "-" + vista + ".png");
  }
};

TEST_F(ComunTest, TheShippedSharedSetDrawsEveryFramePiece) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  // The game's own folder: one small atlas, mounted over the shipped pack.
  Paquete(dir / "paquete")
      .Atlas("juegos/prueba/piezas", {4, 4, std::vector<Color32>(16, Color32{255, 0, 0, 255})},
             {{"juegos/prueba/piezas/Punto", 0, 0, 4, 4}})
      .Montar();
  JuegoDePrueba& g = Empezar();
  h.Advance(0.5);
  for (const auto& l : h.Log())
    EXPECT_FALSE(l.text.starts_with("[JuegoDePrueba]") || l.text.starts_with("[Recursos]")) << l.text;
  EXPECT_TRUE(g.Arte("JUEGOS-bandeja"));
  EXPECT_TRUE(g.Arte("MAINSCENE-copo"));
  for (const platform::SharedClip& c :
       {g.sonidoCasita, g.sonidoRegresar, g.sonidoSiguiente, g.sonidoPaso, g.sonidoFestejo, g.sonidoAparece})
    EXPECT_NE(c, nullptr);

  PixelBuffer inicio = platform::Testing::DrawCanvases();
  Guardar(inicio, "inicio");
  // Home: orange disc with a white house; next: pink disc; check mark: green disc; the tray's
  // lilac rim below its white shelf; the marked card's yellow.
  Color32 casa = En(inicio, EnVista("Casita"), {-25, 0});
  EXPECT_GT(casa.r, 230);
  EXPECT_LT(casa.b, 140);
  Color32 siguiente = En(inicio, EnVista("Siguiente"), {0, -40});
  EXPECT_GT(siguiente.r, 230);
  EXPECT_GT(siguiente.b, 120);
  EXPECT_LT(siguiente.g, 190);
  Color32 palomita = En(inicio, EnVista("Area/Juego/Palomita"), {0, -55});
  EXPECT_GT(palomita.g, 170);
  EXPECT_LT(palomita.r, 150);
  platform::Object* bandeja = EnVista("Area/Juego/Bandeja");
  ASSERT_NE(bandeja, nullptr);
  EXPECT_EQ(bandeja->GetComponent<platform::Image>()->sprite(), g.Arte("JUEGOS-bandeja"));
  platform::Vec2 tam = platform::UiTesting::RectInCanvas(*bandeja).size * 0.5f;  // canvas units to pixels
  float alto = tam.y;
  EXPECT_TRUE(Near(En(inicio, bandeja, {-tam.x * 0.44f, 0}), {255, 255, 255, 255}, 12));
  Color32 labio = En(inicio, bandeja, {0, -alto * 0.47f});
  EXPECT_GT(labio.b, labio.g + 20);  // lilac

  ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Siguiente")));
  h.Advance(0.5);
  ASSERT_EQ(g.VistaActual(), "paso");
  PixelBuffer paso = platform::Testing::DrawCanvases();
  Guardar(paso, "paso");
  Color32 atras = En(paso, EnVista("Regresar"), {0, 30});
  EXPECT_GT(atras.b, 200);
  EXPECT_LT(atras.r, 170);
  platform::Resources::Reset();
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
