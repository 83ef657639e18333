// The instruments' screens on real pixels through the headless GL backend, with the shipped art:
// the picker's cards, a piano key pressed darker than its neighbours, the xylophone's rainbow and
// the guitar's halo while its loop is on. FENLORA_INSTRUMENTOS_CAPTURAS=<folder> keeps the screenshots.
#include <cstdlib>
#include <filesystem>

#include "instruments/guitarra_juguete.h"
#include "instruments/piano_juguete.h"
#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "tests/instruments/escena_prueba.h"

namespace Fenlora::Instrumentos {
namespace {

using platform::Color32;
using platform::Object;
namespace UiTesting = platform::UiTesting;

class PantallasPixeles : public Testing::EscenaDe<platform::Testing::GlTest> {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    backend->SetScreenSize(414, 896);
    arte = CargarArte();  // the shipped pictures, notes and songs
  }
  static platform::PixelBuffer Dibujar(const char* nombre) {
    platform::Canvas::ForceUpdateCanvases();
    platform::Renderer::BeginFrame(platform::Color::Black());
    platform::Canvas::RenderAll();
    platform::Renderer::EndFrame();
    platform::PixelBuffer px = platform::Renderer::ReadScreen();
    if (const char* carpeta = std::getenv("FENLORA_INSTRUMENTOS_CAPTURAS"))
      (void)px.SavePng((std::filesystem::path(carpeta) / nombre).string());
    return px;
  }
  // The pixel under an object's centre (screen pixels, bottom-left origin).
  static Color32 En(const platform::PixelBuffer& px, const Object& o, platform::Vec2 desvio = {}) {
    const platform::Vec2 c = UiTesting::ScreenCenter(o) + desvio;
    return px.At(static_cast<int>(c.x), static_cast<int>(c.y));
  }
  static int Luz(Color32 c) { return c.r + c.g + c.b; }
};

TEST_F(PantallasPixeles, PickerPianoXylophoneAndGuitarShowTheirArtAndLooks) {
  Empezar();
  const platform::PixelBuffer picker = Dibujar("picker.png");
  // The cards' gradients: pink piano, orange xylophone, blue recorder, green guitar (at their tops).
  auto tarjeta = [&](const char* n) {
    return En(picker, *Buscar(std::string("Canvas/ZonaSegura/Menu/Boton-") + n), {0, 60});
  };
  const Color32 piano = tarjeta("piano"), xilo = tarjeta("xilofono"), soplo = tarjeta("soplo"),
                guitarra = tarjeta("guitarra");
  EXPECT_GT(piano.r, piano.g + 40);
  EXPECT_GT(xilo.r, xilo.b + 80);
  EXPECT_GT(soplo.b, soplo.r + 40);
  EXPECT_GT(guitarra.g, guitarra.b + 40);

  Abrir(0);
  auto* p = Pantalla("Piano")->GetComponent<PianoJuguete>();
  p->Hundir(3, 5);
  h.Frames(1);
  const platform::PixelBuffer teclas = Dibujar("piano.png");
  const Color32 hundida = En(teclas, p->teclas[3].tecla->object(), {0, -20});
  const Color32 vecina = En(teclas, p->teclas[4].tecla->object(), {0, -20});
  EXPECT_GT(Luz(vecina), 720);  // a white key
  EXPECT_NEAR(Luz(hundida), Luz(vecina) * 0.72, 20);
  h.PressBack();

  Abrir(1);
  const platform::PixelBuffer xilofono = Dibujar("xilofono.png");
  const Color32 roja = En(xilofono, *Pantalla("Xilofono")->Find("Hueco/Dibujo/Barra-1"), {6, 0});
  const Color32 azul = En(xilofono, *Pantalla("Xilofono")->Find("Hueco/Dibujo/Barra-6"), {6, 0});
  EXPECT_GT(roja.r, roja.b + 60);
  EXPECT_GT(azul.b, azul.r + 60);
  h.PressBack();

  Abrir(3);
  auto* g = Pantalla("Guitarra")->GetComponent<GuitarraJuguete>();
  const platform::PixelBuffer apagada = Dibujar("guitarra.png");
  Object& halo = g->percusiones[0].estela->object();
  // Just outside the button's disc, inside the halo's glow (screen pixels).
  const Color32 antes = En(apagada, *g->percusiones[0].boton, {0, 41});
  g->Percutir(0);
  h.Advance(0.6);
  EXPECT_TRUE(halo.activeSelf());
  const platform::PixelBuffer prendida = Dibujar("guitarra-tambor.png");
  const Color32 despues = En(prendida, *g->percusiones[0].boton, {0, 41});
  EXPECT_LT(despues.b + 12, antes.b);  // the warm glow over the pale background
  EXPECT_GE(despues.r + 4, antes.r);
}

}  // namespace
}  // namespace Fenlora::Instrumentos
