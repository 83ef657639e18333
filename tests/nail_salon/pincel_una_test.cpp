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
      px[static_cast<std::size_t>(y) * 16 + static_cast<std::size_t>(x)] =
          x < 8 ? Color32{255, 255, 255, 255} : Color32{};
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
    colores[3 * static_cast<std::size_t>(i)] = {1, 0, 0, 1};
    colores[3 * static_cast<std::size_t>(i) + 1] = {0, 1, 0, 0.5f};
    colores[3 * static_cast<std::size_t>(i) + 2] = {0, 0, static_cast<float>(i + 1) / 4, 1};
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

// The vector rows against the plain ones: the same dabs over the same varied layer (every alpha,
// transparent texels of any colour) give the same bytes, on the brush's layer and on odd sizes,
// with dabs across every edge, tiny and huge ones, in every mode and at several alphas.
TEST_F(PincelTest, VectorRowsPaintTheSameBytesAsThePlainOnes) {
  std::array<Color, 12> colores{};
  for (std::size_t i = 0; i < colores.size(); ++i)
    colores[i] = {static_cast<float>(i % 3) / 2, static_cast<float>(i) / 11, 1 - static_cast<float>(i) / 11, 1};
  PincelUna::PonerAuroras(colores);
  std::vector<Color32> brillos(32 * 32);
  for (std::size_t i = 0; i < brillos.size(); ++i)
    brillos[i] = {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13),
                  static_cast<unsigned char>(255 - i), static_cast<unsigned char>(i % 5 == 0 ? 0 : i * 29)};
  PincelUna::PonerPatron(platform::Sprite::FromTexture(platform::Texture::Create(32, 32, brillos), "brillos"));

  struct Trazo {
    Vec2 desde, hasta;
    float radio;
  };
  // Layer UV; the brush maps them through its own 256 x 393 whatever the layer's size.
  const std::array<Trazo, 9> trazos = {{
      {{0.5f, 0.5f}, {0.5f, 0.5f}, 30},                               // a tap
      {{-0.05f, -0.05f}, {1.05f, 1.05f}, 30},                         // corner to corner and beyond
      {{0.0f, 0.02f}, {1.0f, 0.03f}, 7.3f},                           // along the bottom edge
      {{0.998f, 0.0f}, {0.999f, 1.0f}, 11},                           // down the right edge
      {{0.01f, 0.995f}, {0.3f, 1.01f}, 4.6f},                         // along the top, partly beyond
      {{0.3f, 0.3f}, {0.31f, 0.32f}, 1},                              // dabs a texel or two wide
      {{0.2f, 0.6f}, {0.7f, 0.4f}, 0.6f},                             // smaller than a texel
      {{0.5f, 0.5f}, {0.52f, 0.5f}, 300},                             // wider than the layer
      {{13.5f / 256, 200.5f / 393}, {13.5f / 256, 200.5f / 393}, 3},  // a box of odd width
  }};
  const std::array<float, 4> alfas = {1, 0.8f, 0.3f, 0.004f};
  const std::array<std::pair<int, int>, 3> tamanos = {{{256, 393}, {255, 101}, {300, 37}}};

  std::uint32_t semilla = 12345;
  const auto azar = [&] { return semilla = semilla * 1664525u + 1013904223u; };
  for (const auto& [ancho, alto] : tamanos) {
    CapaUna vector(ancho, alto), plana(ancho, alto);
    for (const ModoPincel modo : {ModoPincel::Color, ModoPincel::Aurora, ModoPincel::Brillos, ModoPincel::Borrar})
      for (const float alfa : alfas) {
        // Every alpha, with opaque and transparent runs longer than a vector of texels.
        for (std::size_t i = 0; i < vector.pixeles.size(); ++i) {
          const std::uint32_t v = azar();
          const int zona = static_cast<int>(i / 24 % 4);
          const auto a = static_cast<unsigned char>(zona == 0 ? 0 : zona == 1 ? 255 : v >> 24);
          vector.pixeles[i] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                               static_cast<unsigned char>(v >> 16), a};
        }
        plana.pixeles = vector.pixeles;
        for (const Trazo& t : trazos) {
          const Color color{0.9f, 0.35f, 0.1f, alfa};
          PincelUna::UsarVectores(true);
          const bool tocoVector = PincelUna::Trazo(&vector, t.desde, t.hasta, t.radio, color, 2, modo);
          PincelUna::UsarVectores(false);
          const bool tocoPlana = PincelUna::Trazo(&plana, t.desde, t.hasta, t.radio, color, 2, modo);
          EXPECT_EQ(tocoVector, tocoPlana);
          for (std::size_t i = 0; i < vector.pixeles.size(); ++i)
            ASSERT_EQ(vector.pixeles[i], plana.pixeles[i])
                << ancho << "x" << alto << " mode " << static_cast<int>(modo) << " alpha " << alfa << " radius "
                << t.radio << " texel " << i % static_cast<std::size_t>(ancho) << ","
                << i / static_cast<std::size_t>(ancho);
        }
      }
  }
}

}  // namespace
}  // namespace Fenlora::Unas
