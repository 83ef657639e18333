// The colouring screens on real pixels through the headless GL backend: a picture painted with
// fills, a pattern and a stroke, then the picker with its card showing the saved thumbnail.
// FENLORA_COLOREAR_CAPTURAS=<folder> keeps both screenshots as PNG files.
#include <cstdlib>
#include <filesystem>

#include "platform/render/render.h"
#include "platform/resources/resources.h"
#include "shell/core/escenas.h"
#include "tests/colouring/juego_prueba.h"

namespace Fenlora::Colorear {
namespace {

using platform::Color32;
using platform::Vec2;
using platform::Testing::Near;
namespace UiTesting = platform::UiTesting;

constexpr int AnchoArte = 320, AltoArte = 500;

// A snowman: three circles and a hat brim, soft dark lines 6 pixels wide, transparent elsewhere.
platform::Texture Muneco() {
  std::vector<Color32> px(static_cast<std::size_t>(AnchoArte) * AltoArte);
  struct Circulo {
    float x, y, r;
  };
  const Circulo c[] = {{160, 140, 110}, {160, 300, 72}, {160, 410, 50}};
  for (int y = 0; y < AltoArte; ++y)
    for (int x = 0; x < AnchoArte; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      float d = 1e9f;
      for (const Circulo& k : c) d = std::min(d, std::fabs(std::hypot(fx - k.x, fy - k.y) - k.r));
      if (std::fabs(fx - 160) < 70) d = std::min(d, std::fabs(fy - 455));  // the hat's brim
      const float a = std::clamp(3.5f - d, 0.0f, 1.0f);
      px[static_cast<std::size_t>(y) * AnchoArte + x] = {30, 24, 44, static_cast<unsigned char>(a * 255)};
    }
  return platform::Texture::Create(AnchoArte, AltoArte, px, {.name = "muneco-de-nieve"});
}

class PantallasPixeles : public Testing::JuegoTest {
 protected:
  static platform::PixelBuffer Dibujar() {
    platform::Canvas::ForceUpdateCanvases();
    platform::Renderer::BeginFrame(platform::Color::Black());
    platform::Canvas::RenderAll();
    platform::Renderer::EndFrame();
    return platform::Renderer::ReadScreen();
  }
  static void Guardar(const platform::PixelBuffer& px, const char* nombre) {
    if (const char* carpeta = std::getenv("FENLORA_COLOREAR_CAPTURAS"))
      (void)px.SavePng((std::filesystem::path(carpeta) / nombre).string());
  }
  // A point of the line art (its own pixels) on the screen.
  [[nodiscard]] Vec2 DelArte(float u, float v) const {
    const RectEntero q = juego->lienzo->cuadro;
    return PantallaDePixel({q.xMin + u / AnchoArte * q.width, q.yMin + v / AltoArte * q.height});
  }
  void Cubeta(int color, float u, float v) {
    juego->ElegirHerramienta(Herramienta::Cubeta, false);
    juego->ElegirColor(color, false);
    UiTesting::Tap(DelArte(u, v));
  }
};

TEST_F(PantallasPixeles, PaintedPictureAndThePickerWithItsThumbnail) {
  Empezar();
  juego->dibujos[0] = Muneco();
  juego->patrones[0] = Testing::Cuadros({0, 0, 255, 255}, {255, 255, 0, 255}, "patron-1", 12);
  juego->RefrescarTarjeta(0);
  Abrir(0);
  Cubeta(13, 160, 140);              // bottom ball light blue
  Cubeta(IndiceArcoiris, 160, 410);  // head in rainbow bands
  Cubeta(11, 20, 20);                // the sky around the snowman pale yellow
  juego->ElegirPatron(0, false);     // the middle ball with the blue and yellow checks
  UiTesting::Tap(DelArte(160, 300));
  juego->ElegirHerramienta(Herramienta::Plumon, false);
  juego->ElegirColor(1, false);  // a red scarf stroke across the bottom ball
  UiTesting::DragAlong({DelArte(90, 200), DelArte(130, 210), DelArte(190, 210), DelArte(230, 200)});
  h.Advance(1);  // the bursts are gone

  const platform::PixelBuffer pintura = Dibujar();
  Guardar(pintura, "colorear-pintura.png");
  auto en = [&](float u, float v) {
    const Vec2 s = DelArte(u, v);
    return pintura.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_TRUE(Near(en(160, 80), Colores[13], 6));
  EXPECT_TRUE(Near(en(20, 20), Colores[11], 6));
  EXPECT_TRUE(Near(en(160, 212), {0xED, 0x1C, 0x24, 255}, 6));
  EXPECT_TRUE(Near(en(160, 30), {30, 24, 44, 255}, 40));  // on the bottom line
  // The middle ball shows both colours of the checks.
  int azules = 0, amarillos = 0;
  for (float u = 120; u <= 200; u += 4) {
    azules += Near(en(u, 300), {0, 0, 255, 255}, 10) ? 1 : 0;
    amarillos += Near(en(u, 300), {255, 255, 0, 255}, 10) ? 1 : 0;
  }
  EXPECT_GT(azules, 0);
  EXPECT_GT(amarillos, 0);

  h.PressBack();
  h.Advance(2.5);  // the sparkles are over
  const platform::PixelBuffer elegir = Dibujar();
  Guardar(elegir, "colorear-elegir.png");
  // The first card shows the thumbnail: the light blue ball below its centre.
  const auto carta = UiTesting::RectInCanvas(*juego->tarjetas[0].imagen->object().parent());
  const Vec2 dibujo = UiTesting::ScreenCenter(juego->tarjetas[0].imagen->object());
  const auto d = UiTesting::RectInCanvas(juego->tarjetas[0].imagen->object());
  const float escala = static_cast<float>(AnchoPantalla) / 1242;
  EXPECT_GT(carta.size.x, 0);
  EXPECT_TRUE(Near(elegir.At(static_cast<int>(dibujo.x), static_cast<int>(dibujo.y - d.size.y * escala * 0.36f)),
                   Colores[13], 8));
  // The second card shows the bare line art over the white card.
  const Vec2 otra = UiTesting::ScreenCenter(juego->tarjetas[1].imagen->object());
  EXPECT_TRUE(Near(elegir.At(static_cast<int>(otra.x) - 5, static_cast<int>(otra.y) + 5), {255, 255, 255, 255}, 4));
}

// The shipped pack's art: the picker with its twelve cards and a painted castle.
TEST_F(PantallasPixeles, ShippedArtOnThePickerAndAPaintedCastle) {
  if (!platform::Resources::MountDefault() || !platform::Resources::Exists("colorear/dibujos/castillo"))
    GTEST_SKIP() << "the asset pack has no colouring art";
  platform::Scenes::Register(std::string(Escenas::Colorear), [] {
    AdmobManager::Place();
    ConstruirEscena();
  });
  h.LoadScene(std::string(Escenas::Colorear));
  h.Advance(3);  // past the scroll hint
  juego = UiTesting::FindByPath("Colorear")->GetComponent<ColorearJuego>();
  ASSERT_NE(juego, nullptr);
  ASSERT_EQ(juego->tarjetas.size(), 12u);
  const platform::PixelBuffer elegir = Dibujar();
  Guardar(elegir, "colorear-elegir-paquete.png");
  // The first card is white around its picture.
  const auto carta = UiTesting::RectInCanvas(*juego->tarjetas[0].rect);
  EXPECT_GT(carta.size.x, 500);
  const int indice = [&] {
    for (int i = 0; i < 12; ++i)
      if (ColorearJuego::ClaveDibujo(juego->dibujos[static_cast<std::size_t>(i)]) == "castillo") return i;
    return -1;
  }();
  ASSERT_GE(indice, 0);
  juego->TocarTarjeta(indice);
  ASSERT_EQ(juego->dibujoAbierto, indice);
  h.Frames(2);
  // Fill the margin pale blue and a few inner zones with colours, a pattern and the rainbow.
  const RectEntero q = juego->lienzo->cuadro;
  auto tocar = [&](float u, float v) {
    UiTesting::Tap(PantallaDePixel({q.xMin + u * q.width, q.yMin + v * q.height}));
  };
  juego->ElegirHerramienta(Herramienta::Cubeta, false);
  juego->ElegirColor(13, false);
  tocar(0.02f, 0.98f);
  juego->ElegirColor(IndiceArcoiris, false);
  tocar(0.5f, 0.5f);
  juego->ElegirPatron(2, false);
  tocar(0.3f, 0.3f);
  juego->ElegirColor(6, false);
  tocar(0.7f, 0.3f);
  juego->ElegirHerramienta(Herramienta::Brillantina, false);
  juego->ElegirColor(3, false);
  UiTesting::DragAlong({PantallaDePixel({q.xMin + 0.2f * q.width, q.yMin + 0.1f * q.height}),
                        PantallaDePixel({q.xMin + 0.5f * q.width, q.yMin + 0.12f * q.height}),
                        PantallaDePixel({q.xMin + 0.8f * q.width, q.yMin + 0.1f * q.height})});
  h.Advance(1);
  const platform::PixelBuffer pintura = Dibujar();
  Guardar(pintura, "colorear-pintura-paquete.png");
  juego->AlternarColores();
  h.Advance(0.5);
  Guardar(Dibujar(), "colorear-panel-paquete.png");
  // The margin took the light blue.
  const Vec2 esquina = PantallaDePixel({q.xMin + 0.01f * q.width, q.yMin + 0.99f * q.height});
  EXPECT_TRUE(Near(pintura.At(static_cast<int>(esquina.x), static_cast<int>(esquina.y)), Colores[13], 8));
}

}  // namespace
}  // namespace Fenlora::Colorear
