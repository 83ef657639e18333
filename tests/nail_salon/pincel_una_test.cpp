#include "nail_salon/pincel_una.h"

#include <gtest/gtest.h>

#include <array>

#include "nail_salon/diseno_una.h"
#include "tests/nail_salon/unas_test_support.h"

namespace Fenlora::Unas {
namespace {

using platform::Color;
using platform::Color32;
using platform::Vec2;

class PincelTest : public Testing::UnasTest {};

// Texels of the layer that are not the clear colour.
int Pintados(const CapaUna& c) {
  int n = 0;
  for (const Color32& p : c.pixeles) n += p.a > 0;
  return n;
}

struct CasoPuntos {
  Vec2 desde, hasta;
  float radio;
  int puntos;
};

TEST_F(PincelTest, DabCountsFollowTheSpacingItsFloorAndTheCap) {
  const std::array<CasoPuntos, 6> casos = {{
      {{0.5f, 0.5f}, {0.5f, 0.5f}, 30, 1},                // a tap
      {{0, 0.5f}, {105.0f / 256, 0.5f}, 30, 11},          // spacing 10.5: ceil(10) + 1
      {{0, 0.2f}, {0, 0.2f + 600.0f / 393}, 30, 48},      // 600 texels, capped
      {{0, 0.5f}, {3.0f / 256, 0.5f}, 2, 3},              // radius 2: floor 1.5 -> ceil(2) + 1
      {{0, 0.5f}, {10.6f / 256, 0.5f}, 30, 3},            // just past one spacing
      {{0.1f, 0.1f}, {0.1f, 0.1f + 21.0f / 393}, 30, 3},  // vertical: the height counts in 393ths
  }};
  for (const CasoPuntos& c : casos)
    EXPECT_EQ(PincelUna::Puntos(c.desde, c.hasta, c.radio), c.puntos) << c.hasta.x << "," << c.hasta.y;
  EXPECT_FLOAT_EQ(PincelUna::Paso(30), 10.5f);
  EXPECT_FLOAT_EQ(PincelUna::Paso(2), 1.5f);
  EXPECT_EQ(PincelUna::Puntos({0, 0}, {INFINITY, 0}, 30), 1);
}

TEST_F(PincelTest, ATapPaintsOneDiscCentredOnThePointWithUvOriginAtTheBottomLeft) {
  Capa capa = PincelUna::Crear();
  ASSERT_EQ(capa->Ancho(), 256);
  ASSERT_EQ(capa->Alto(), 393);
  for (const Color32& p : capa->pixeles) ASSERT_EQ(p, CapaUna::Vacio);
  // Near the tip (top) and to the left.
  const Vec2 uv{0.25f, 0.9f};
  EXPECT_TRUE(PincelUna::Trazo(capa.get(), uv, uv, 10, {1, 0, 0, 1}, -1, ModoPincel::Color));
  const int cx = 64, cy = static_cast<int>(0.9f * 393);
  EXPECT_EQ(capa->En(cx, cy), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(capa->En(cx + 8, cy), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(capa->En(cx + 12, cy), CapaUna::Vacio);
  EXPECT_EQ(capa->En(cx, cy - 12), CapaUna::Vacio);
  // Row 0 is the bottom: nothing low on the layer.
  EXPECT_EQ(capa->En(cx, 393 - cy), CapaUna::Vacio);
  const int n = Pintados(*capa);
  EXPECT_GT(n, 250);  // about pi x 10^2
  EXPECT_LT(n, 380);
}

TEST_F(PincelTest, EveryModePaintsItsOwnColourAndTheEraserGoesBackToTransparent) {
  std::array<Color, 12> colores{};
  colores[0] = {1, 0, 0, 1};  // gradient 0 top
  colores[1] = {0, 1, 0, 1};
  colores[2] = {0, 0, 1, 1};  // bottom
  PincelUna::PonerAuroras(colores);
  // A glitter picture: left half white, right half transparent.
  std::vector<Color32> px(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      px[static_cast<std::size_t>(y * 16 + x)] = x < 8 ? Color32{255, 255, 255, 255} : Color32{};
  PincelUna::PonerPatron(platform::Sprite::FromTexture(platform::Texture::Create(16, 16, px), "brillos"));

  Capa capa = PincelUna::Crear();
  // Aurora down the whole nail: red at the top, blue at the bottom.
  EXPECT_TRUE(PincelUna::Trazo(capa.get(), {0.5f, 0.0f}, {0.5f, 1.0f}, 30, Color::White(), 0, ModoPincel::Aurora));
  const Color32 arriba = capa->En(128, 390), abajo = capa->En(128, 2),
                medio = capa->En(128, static_cast<int>(393 * 0.45f));
  EXPECT_GT(arriba.r, 240);
  EXPECT_LT(arriba.b, 20);
  EXPECT_GT(abajo.b, 240);
  EXPECT_LT(abajo.r, 20);
  EXPECT_GT(medio.g, 240);
  // An out-of-range gradient paints the plain colour.
  PincelUna::Limpiar(capa.get());
  PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, 20, {0, 1, 1, 1}, 7, ModoPincel::Aurora);
  EXPECT_EQ(capa->En(128, 196), (Color32{0, 255, 255, 255}));

  // Glitter paints only where the pattern is: the pattern's left half of every 256 texels.
  PincelUna::Limpiar(capa.get());
  PincelUna::Trazo(capa.get(), {0.0f, 0.5f}, {1.0f, 0.5f}, 30, {1, 0.5f, 0, 1}, -1, ModoPincel::Brillos);
  EXPECT_EQ(capa->En(60, 196), (Color32{255, 128, 0, 255}));
  EXPECT_EQ(capa->En(200, 196), CapaUna::Vacio);

  // Half-transparent polish over it blends straight alpha.
  PincelUna::Trazo(capa.get(), {60.5f / 256, 196.5f / 393}, {60.5f / 256, 196.5f / 393}, 5, {0, 0, 1, 0.5f}, -1,
                   ModoPincel::Color);
  const Color32 mezcla = capa->En(60, 196);
  EXPECT_EQ(mezcla.a, 255);
  EXPECT_NEAR(mezcla.r, 127, 2);
  EXPECT_NEAR(mezcla.b, 128, 2);
  // ... and over the clear layer keeps the colour with half the alpha.
  PincelUna::Trazo(capa.get(), {200.5f / 256, 196.5f / 393}, {200.5f / 256, 196.5f / 393}, 5, {0, 0, 1, 0.5f}, -1,
                   ModoPincel::Color);
  EXPECT_EQ(capa->En(200, 196), (Color32{0, 0, 255, 128}));

  // The eraser over everything leaves the clear colour exactly.
  EXPECT_TRUE(PincelUna::Trazo(capa.get(), {0.0f, 0.5f}, {1.0f, 0.5f}, 36, Color::White(), -1, ModoPincel::Borrar));
  for (int x = 0; x < 256; ++x) ASSERT_EQ(capa->En(x, 196), CapaUna::Vacio) << x;
  EXPECT_EQ(Pintados(*capa), 0);
}

TEST_F(PincelTest, DabsBesideTheLayerAreClippedAndReportNothingCovered) {
  Capa capa = PincelUna::Crear();
  // Centre 20 texels left of the layer, radius 30: the right edge of the dab reaches it.
  EXPECT_TRUE(PincelUna::Trazo(capa.get(), {-20.0f / 256, 0.5f}, {-20.0f / 256, 0.5f}, 30, Color::White(), -1,
                               ModoPincel::Color));
  EXPECT_NE(capa->En(0, 196), CapaUna::Vacio);
  EXPECT_EQ(capa->En(12, 196), CapaUna::Vacio);
  PincelUna::Limpiar(capa.get());
  // Wholly beyond: nothing covered, nothing written.
  EXPECT_FALSE(PincelUna::Trazo(capa.get(), {-0.2f, -0.2f}, {-0.2f, 1.2f}, 30, Color::White(), -1, ModoPincel::Color));
  EXPECT_FALSE(PincelUna::Trazo(capa.get(), {1.2f, 0.5f}, {1.24f, 0.5f}, 30, Color::White(), -1, ModoPincel::Color));
  EXPECT_EQ(Pintados(*capa), 0);
}

TEST_F(PincelTest, WithoutTheDabProfileNothingPaints) {
  PincelUna::Liberar();
  Capa capa = PincelUna::Crear();
  EXPECT_FALSE(PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, 30, Color::White(), -1, ModoPincel::Color));
  EXPECT_EQ(Pintados(*capa), 0);
  EXPECT_FALSE(PincelUna::Trazo(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, 30, Color::White(), -1, ModoPincel::Color));
  PincelUna::Iniciar(platform::Texture{});  // a missing profile changes nothing
  EXPECT_FALSE(PincelUna::Listo());
  PincelUna::Iniciar(Testing::PerfilDisco());
  EXPECT_TRUE(PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, 30, Color::White(), -1, ModoPincel::Color));
}

TEST_F(PincelTest, GradientsHaveSixtyFourRowsSplitAtFiftyFivePerCentWithTheTopColourInRowZero) {
  EXPECT_EQ(PincelUna::Degradado(0), platform::Texture::White());  // before PonerAuroras
  std::array<Color, 12> colores{};
  for (int i = 0; i < 4; ++i) {
    colores[static_cast<std::size_t>(3 * i)] = {1, 0, 0, 1};
    colores[static_cast<std::size_t>(3 * i + 1)] = {0, 1, 0, 0.5f};
    colores[static_cast<std::size_t>(3 * i + 2)] = {0, 0, static_cast<float>(i + 1) / 4, 1};
  }
  PincelUna::PonerAuroras(colores);
  for (int a = 0; a < 4; ++a) {
    const platform::Texture t = PincelUna::Degradado(a);
    ASSERT_NE(t, platform::Texture::White());
    EXPECT_EQ(t.name(), "aurora-" + std::to_string(a + 1));
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.height(), 64);
    const platform::PixelBuffer px = t.ReadPixels();
    EXPECT_EQ(px.At(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(px.At(0, 63), (Color32{0, 0, static_cast<unsigned char>(std::lround((a + 1) / 4.0 * 255)), 255}));
    // Row 35 is t = 0.5556, just past the split: the middle colour almost alone.
    const Color32 r34 = px.At(0, 34), r35 = px.At(0, 35);
    EXPECT_GT(r34.r, 0);  // t = 0.5397 < 0.55: still on the top half's blend
    EXPECT_EQ(r35.r, 0);  // past the split: middle to bottom
    EXPECT_GT(r35.g, 240);
    EXPECT_LT(r35.a, 135);
  }
  EXPECT_EQ(PincelUna::Degradado(4), platform::Texture::White());
  EXPECT_EQ(PincelUna::Aurora(-1), platform::Texture::White());
}

TEST_F(PincelTest, TheGlitterPatternIsBakedAtTheFirstGlitterStrokeAndAgainAfterANewPicture) {
  std::vector<Color32> blanco(4 * 4, Color32{255, 255, 255, 255});
  PincelUna::PonerPatron(platform::Sprite::FromTexture(platform::Texture::Create(4, 4, blanco), "brillos"));
  EXPECT_FALSE(PincelUna::HayPatron());
  EXPECT_EQ(PincelUna::Horneados(), 0);
  Capa capa = PincelUna::Crear();
  PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, 30, Color::White(), -1, ModoPincel::Color);
  EXPECT_EQ(PincelUna::Horneados(), 0);  // only glitter bakes
  PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.6f, 0.5f}, 30, Color::White(), -1, ModoPincel::Brillos);
  PincelUna::Trazo(capa.get(), {0.6f, 0.5f}, {0.7f, 0.5f}, 30, Color::White(), -1, ModoPincel::Brillos);
  EXPECT_EQ(PincelUna::Horneados(), 1);
  EXPECT_EQ(PincelUna::Patron(200, 10), (Color32{255, 255, 255, 255}));
  std::vector<Color32> rojo(4 * 4, Color32{255, 0, 0, 255});
  PincelUna::PonerPatron(platform::Sprite::FromTexture(platform::Texture::Create(4, 4, rojo), "brillos-2"));
  EXPECT_FALSE(PincelUna::HayPatron());
  PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, 30, Color::White(), -1, ModoPincel::Brillos);
  EXPECT_EQ(PincelUna::Horneados(), 2);
  EXPECT_EQ(PincelUna::Patron(3, 250), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(capa->En(128, 196), (Color32{255, 0, 0, 255}));
}

TEST_F(PincelTest, TheChangedBoxGoesUpOncePerFrameAsOneRectangle) {
  Capa capa = PincelUna::Crear();
  (void)capa->Subir();
  EXPECT_FALSE(capa->Sucio());
  PincelUna::Trazo(capa.get(), {0.5f, 0.5f}, {0.6f, 0.5f}, 10, {0, 1, 0, 1}, -1, ModoPincel::Color);
  EXPECT_TRUE(capa->Sucio());
  h.Frames(1);  // the layout step uploads it
  EXPECT_FALSE(capa->Sucio());
  const platform::PixelBuffer px = capa->Textura().ReadPixels();
  ASSERT_EQ(px.width, 256);
  EXPECT_EQ(px.At(140, 196), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(px.At(10, 10), CapaUna::Vacio);
}

}  // namespace
}  // namespace Fenlora::Unas
