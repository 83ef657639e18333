// The painting without a screen: strokes of each tool pixel by pixel, the bucket, undo and clear.
#include "colouring/pintura.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/colouring/fixtures.h"

namespace Fenlora::Colorear {
namespace {

using platform::Color32;
using platform::Vec2;
using Testing::Arte;

constexpr Color32 Rojo{237, 28, 36, 255};
constexpr Color32 Blanco{255, 255, 255, 255};

// A canvas of ancho x alto showing the line art over all of it, with no key (no files).
void AbrirSinArchivo(Pintura& p, const platform::PixelBuffer& arte, int ancho, int alto) {
  p.Abrir(arte, "", ancho, alto, {0, 0, ancho, alto});
}

// A line art of ancho x alto with one opaque vertical line at column linea.
platform::PixelBuffer ArteConLinea(int ancho, int alto, int linea) {
  platform::PixelBuffer b{ancho, alto, std::vector<Color32>(static_cast<std::size_t>(ancho) * alto)};
  for (int y = 0; y < alto; ++y) b.pixels[static_cast<std::size_t>(y) * ancho + linea] = {0, 0, 0, 255};
  return b;
}

// The stamp rule restated over the whole canvas: every pixel of the zone inside the disc whose
// tip weight passes 0.004 blends towards the colour of colorDe(x, y).
template <typename ColorDe>
std::vector<Color32> Sello(const Pintura& p, std::vector<Color32> antes, float cx, float cy, int zona,
                           const std::vector<float>& punta, float factor, ColorDe colorDe) {
  const float r = p.RadioActual();
  for (int y = 0; y < p.Alto(); ++y)
    for (int x = 0; x < p.Ancho(); ++x) {
      if (p.mapa->ZonaEn(x, y) != zona) continue;
      float dy = (y + 0.5f - cy) / r, dx = (x + 0.5f - cx) / r;
      if (dx * dx + dy * dy > 1) continue;
      int fila = std::clamp(static_cast<int>((dy * 0.5f + 0.5f) * 64), 0, 63);
      int col = std::clamp(static_cast<int>((dx * 0.5f + 0.5f) * 64), 0, 63);
      float w = factor * punta[fila * 64 + col];
      if (w <= 0.004f) continue;
      auto& px = antes[static_cast<std::size_t>(y) * p.Ancho() + x];
      px = Pintura::Mezclar(px, colorDe(x, y), w);
    }
  return antes;
}

TEST(Pintura, NoiseCheckValues) {
  EXPECT_EQ(Pintura::Ruido(0), 0.0f);
  EXPECT_EQ(Pintura::Ruido(1061223594u), 43048.0f / 65535.0f);
  EXPECT_EQ(Pintura::Ruido(374761393u), 29142.0f / 65535.0f);
  EXPECT_EQ(Pintura::Ruido(374761393u + 1061223594u), 3204.0f / 65535.0f);
  EXPECT_EQ(Pintura::Ruido(668265263u), 42021.0f / 65535.0f);
}

TEST(Pintura, BlendDarkenAndRainbowRules) {
  EXPECT_EQ(Pintura::Mezclar({0, 0, 0, 255}, {10, 20, 30, 7}, 1.0f), (Color32{10, 20, 30, 7}));  // alpha too
  EXPECT_EQ(Pintura::Mezclar({0, 0, 0, 0}, {255, 100, 9, 0}, 0.5f), (Color32{127, 50, 4, 255}));
  EXPECT_EQ(Pintura::Mezclar(Blanco, Rojo, 0.16f), (Color32{252, 218, 219, 255}));  // truncation, not rounding
  EXPECT_EQ(Pintura::Oscurecer({200, 101, 3, 9}, 0.5f), (Color32{100, 50, 1, 255}));
  EXPECT_EQ(Pintura::Arcoiris(0), (Color32{255, 38, 38, 255}));
  EXPECT_EQ(Pintura::Arcoiris(1), Pintura::Arcoiris(0));
  EXPECT_EQ(Pintura::Arcoiris(-0.5f), Pintura::Arcoiris(0.5f));
  EXPECT_EQ(Pintura::Arcoiris(1.0f / 3), (Color32{38, 255, 38, 255}));
  EXPECT_EQ(Pintura::Arcoiris(0.5f), (Color32{38, 255, 255, 255}));
}

TEST(Pintura, CircleTipHasASoftRim) {
  auto t = Pintura::PuntaCirculo(64);
  ASSERT_EQ(t.size(), 64u * 64u);
  EXPECT_EQ(t[32 * 64 + 32], 1.0f);
  EXPECT_EQ(t[0], 0.0f);
  // Column 61 of row 32 is 29.5 (and a bit) from the centre: 1; then the rim falls by 1 / 1.5 a pixel.
  EXPECT_EQ(t[32 * 64 + 61], 1.0f);
  EXPECT_NEAR(t[32 * 64 + 62], (32 - std::hypot(30.5f, 0.5f)) / 1.5f, 1e-6);
  EXPECT_NEAR(t[32 * 64 + 63], (32 - std::hypot(31.5f, 0.5f)) / 1.5f, 1e-6);
}

TEST(Pintura, TexturedTipReadsAlphaNearest) {
  platform::PixelBuffer img{2, 2, {{0, 0, 0, 0}, {0, 0, 0, 51}, {0, 0, 0, 102}, {0, 0, 0, 255}}};
  auto t = Pintura::LeerPunta(img, 4);
  EXPECT_EQ(t, (std::vector<float>{0, 0, 0.2f, 0.2f, 0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 1, 1, 0.4f, 0.4f, 1, 1}));
  Pintura p;
  p.Puntas(&img, nullptr, 4);
  EXPECT_EQ(p.puntaSuave, t);
  EXPECT_EQ(p.puntaCrayon, Pintura::PuntaCirculo(4));  // missing crayon tip: the circle
  EXPECT_EQ(p.puntaDura, Pintura::PuntaCirculo(4));
}

struct CasoHerramienta {
  Herramienta h;
  float radio;
  float factor;
};

class Herramientas : public ::testing::TestWithParam<CasoHerramienta> {};

// One press of each stroke tool, pixel by pixel, with a line the stamp crosses inside its radius.
TEST_P(Herramientas, PressStampsInsideItsZoneOnly) {
  const auto c = GetParam();
  Pintura p;
  // A crayon-like tip with holes, so the crayon's own tip shows.
  platform::PixelBuffer crayon{8, 8, {}};
  for (int i = 0; i < 64; ++i) crayon.pixels.push_back({0, 0, 0, static_cast<unsigned char>((i * 37) % 256)});
  p.Puntas(nullptr, &crayon, 64);
  AbrirSinArchivo(p, ArteConLinea(384, 60, 200), 384, 60);  // Escala 0.5
  p.herramienta = c.h;
  EXPECT_FLOAT_EQ(p.RadioActual(), c.radio * 0.5f);
  const int zona = p.mapa->ZonaEn(195, 30);
  const auto antes = p.pixeles;
  ASSERT_TRUE(p.Presionar({195.3f, 30.7f}, 0));
  const auto& punta = c.h == Herramienta::Pincel   ? p.puntaSuave
                      : c.h == Herramienta::Crayon ? p.puntaCrayon
                                                   : p.puntaDura;
  const Color32 color = c.h == Herramienta::Borrador ? Blanco : Rojo;
  auto esperado = Sello(p, antes, 195.3f, 30.7f, zona, punta, c.factor, [&](int x, int y) {
    if (c.h != Herramienta::Brillantina) return color;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    return Pintura::Ruido(h) > 0.93f ? Blanco
                                     : Pintura::Oscurecer(color, 0.78f + 0.22f * Pintura::Ruido(h + 1061223594u));
  });
  EXPECT_EQ(p.pixeles, esperado);
  // The far side of the line (column 201 on) is untouched; the line's own pixel is this zone's.
  for (int y = 0; y < 60; ++y)
    for (int x = 201; x < 384; ++x) ASSERT_EQ(p.pixeles[y * 384 + x], Blanco) << x << "," << y;
  EXPECT_EQ(p.mapa->ZonaEn(200, 30), zona);
  EXPECT_TRUE(p.HuboCambios());
  EXPECT_TRUE(p.sucio);
}

INSTANTIATE_TEST_SUITE_P(
    Todas, Herramientas,
    ::testing::Values(CasoHerramienta{Herramienta::Plumon, 15, 1}, CasoHerramienta{Herramienta::Brillantina, 18, 1},
                      CasoHerramienta{Herramienta::Rodillo, 34, 1}, CasoHerramienta{Herramienta::Pincel, 30, 0.16f},
                      CasoHerramienta{Herramienta::Crayon, 16, 1}, CasoHerramienta{Herramienta::Borrador, 26, 1},
                      CasoHerramienta{static_cast<Herramienta>(42), 15, 1}));

// A press on a line pixel paints the zone that pixel was given, reaching under the line only up
// to its middle: a three-wide line at columns 100-102 gives 100 and 101 to the left zone.
TEST(Pintura, PressOnALinePixelPaintsItsZoneUpToTheLinesMiddle) {
  struct Caso {
    float x;
    std::vector<int> rojas, blancas;  // columns of row 20
  };
  for (const Caso& c : {Caso{102.5f, {102, 103, 108}, {99, 100, 101}}, Caso{100.5f, {95, 100, 101}, {102, 103}},
                        Caso{101.2f, {96, 100, 101}, {102, 103}}}) {
    Pintura p;
    platform::PixelBuffer arte{384, 40, std::vector<Color32>(384 * 40)};
    for (int y = 0; y < 40; ++y)
      for (int x = 100; x <= 102; ++x) arte.pixels[static_cast<std::size_t>(y) * 384 + x] = {0, 0, 0, 255};
    AbrirSinArchivo(p, arte, 384, 40);  // Escala 0.5: marker radius 7.5
    ASSERT_TRUE(p.Presionar({c.x, 20}, 0));
    EXPECT_EQ(p.zonaTrazo, p.mapa->ZonaEn(static_cast<int>(c.x), 20));
    for (int x : c.rojas) EXPECT_EQ(p.pixeles[20 * 384 + x], Rojo) << c.x << " column " << x;
    for (int x : c.blancas) EXPECT_EQ(p.pixeles[20 * 384 + x], Blanco) << c.x << " column " << x;
  }
}

TEST(Pintura, MarkerReachesFullColourBrushDeepensGradually) {
  Pintura p;
  AbrirSinArchivo(p, platform::PixelBuffer{}, 768, 100);
  p.Presionar({100, 50}, 0);
  EXPECT_EQ(p.pixeles[50 * 768 + 100], Rojo);
  p.Soltar(0);
  p.herramienta = Herramienta::Pincel;
  p.Presionar({300, 50}, 0);
  EXPECT_EQ(p.pixeles[50 * 768 + 300], (Color32{252, 218, 219, 255}));
  p.Soltar(0);
  p.Presionar({300, 50}, 0);
  EXPECT_EQ(p.pixeles[50 * 768 + 300], Pintura::Mezclar({252, 218, 219, 255}, Rojo, 0.16f));
}

TEST(Pintura, GlitterSparklesStayPut) {
  Pintura p;
  AbrirSinArchivo(p, platform::PixelBuffer{}, 768, 80);
  p.herramienta = Herramienta::Brillantina;
  p.relleno.color = {200, 120, 40, 255};
  p.Presionar({40, 40}, 0);
  int destellos = 0, sombreados = 0;
  for (int y = 25; y < 55; ++y)
    for (int x = 25; x < 55; ++x) {
      const Color32 c = p.pixeles[y * 768 + x];
      if (c == Blanco)
        ++destellos;
      else {
        ++sombreados;
        EXPECT_GE(c.r, static_cast<int>(200 * 0.78f));
      }
    }
  EXPECT_GT(destellos, 0);
  EXPECT_GT(sombreados, destellos);
  const auto primera = p.pixeles;
  p.Soltar(0);
  p.Presionar({40, 40}, 0);  // inside the rim the hard tip paints fully: the same pixels sparkle
  for (int y = 27; y < 53; ++y)
    for (int x = 27; x < 53; ++x)
      if (std::hypot(x + 0.5f - 40, y + 0.5f - 40) < 16) { ASSERT_EQ(p.pixeles[y * 768 + x], primera[y * 768 + x]); }
}

TEST(Pintura, SecondFingerNeitherPaintsNorEnds) {
  Pintura p;
  AbrirSinArchivo(p, platform::PixelBuffer{}, 768, 100);
  std::vector<bool> trazos;
  auto sub = p.alTrazar.Subscribe([&](bool b) { trazos.push_back(b); });
  EXPECT_TRUE(p.Presionar({100, 50}, 3));
  const auto tras = p.pixeles;
  EXPECT_FALSE(p.Presionar({400, 50}, 4));
  p.Arrastrar({420, 50}, 4);
  p.Soltar(4);
  EXPECT_EQ(p.pixeles, tras);
  EXPECT_TRUE(p.Trazando());
  p.Arrastrar({130, 50}, 3);
  EXPECT_NE(p.pixeles, tras);
  p.Soltar(3);
  EXPECT_FALSE(p.Trazando());
  EXPECT_EQ(trazos, (std::vector<bool>{true, false}));
  EXPECT_EQ(p.zonaTrazo, -1);
}

TEST(Pintura, SegmentsStampEverySpacingAndHalfASpacingCounts) {
  Pintura p;
  AbrirSinArchivo(p, platform::PixelBuffer{}, 96, 40);  // Escala 1/8: marker radius 1.875, spacing 1
  p.Presionar({10, 10}, 0);
  EXPECT_EQ(p.recorrido, 0.0f);
  p.Arrastrar({10.49f, 10}, 0);  // shorter than half the spacing: nothing, the last point stays
  EXPECT_EQ(p.recorrido, 0.0f);
  EXPECT_EQ(p.ultimo, (Vec2{10, 10}));
  p.Arrastrar({10.5f, 10}, 0);  // exactly half: one stamp at the end
  EXPECT_EQ(p.recorrido, 0.5f);
  EXPECT_EQ(p.ultimo, (Vec2{10.5f, 10}));
  p.Arrastrar({13.5f, 14}, 0);  // 5 long: five stamps of 1
  EXPECT_FLOAT_EQ(p.recorrido, 5.5f);
  // Roller at Escala 1: spacing 34 x 0.28, so a 100-pixel segment is ceil(100 / 9.52) = 11 steps.
  Pintura q;
  AbrirSinArchivo(q, platform::PixelBuffer{}, 768, 200);
  q.herramienta = Herramienta::Rodillo;
  q.Presionar({100, 100}, 0);
  q.Arrastrar({200, 100}, 0);
  EXPECT_FLOAT_EQ(q.recorrido, 100.0f);
  for (int x = 100; x <= 200; ++x) EXPECT_EQ(q.pixeles[100 * 768 + x], Rojo) << x;
}

TEST(Pintura, StrokeNeverLeavesItsZone) {
  Pintura p;
  AbrirSinArchivo(p, ArteConLinea(768, 60, 300), 768, 60);
  p.herramienta = Herramienta::Rodillo;
  p.Presionar({250, 30}, 0);
  p.Arrastrar({700, 30}, 0);
  p.Arrastrar({700, 5}, 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 301; x < 768; ++x) ASSERT_EQ(p.pixeles[y * 768 + x], Blanco);
  EXPECT_EQ(p.pixeles[30 * 768 + 299], Rojo);
}

TEST(Pintura, RainbowStrokeFollowsItsLength) {
  Pintura p;
  AbrirSinArchivo(p, platform::PixelBuffer{}, 768, 100);
  p.relleno.arcoiris = true;
  p.Presionar({20, 50}, 0);
  EXPECT_EQ(p.pixeles[50 * 768 + 20], Pintura::Arcoiris(0));
  p.Arrastrar({150, 50}, 0);  // 130 pixels: the last stamp is half way round the hues
  EXPECT_EQ(p.pixeles[50 * 768 + 160], Pintura::Arcoiris(p.recorrido / 260.0f));
  EXPECT_FLOAT_EQ(p.recorrido, 130.0f);
}

// A 2 x 2 pattern; the red cell is half transparent and is drawn opaque.
Relleno Cuadros() {
  Relleno r;
  r.patron = {{0, 0, 255, 255}, {255, 0, 0, 128}, {0, 255, 0, 255}, {0, 0, 0, 255}};
  r.patronAncho = 2;
  r.patronAlto = 2;
  r.patronIndice = 3;
  return r;
}

TEST(Pintura, BucketFillsTheZoneWithPatternRainbowOrColour) {
  Pintura p;
  AbrirSinArchivo(p, ArteConLinea(384, 40, 100), 384, 40);  // Escala 0.5
  std::vector<Vec2> rellenos;
  auto sub = p.alRellenar.Subscribe([&](Vec2 v) { rellenos.push_back(v); });
  p.herramienta = Herramienta::Cubeta;
  p.relleno = Cuadros();
  p.relleno.arcoiris = true;  // the pattern wins
  EXPECT_TRUE(p.Presionar({10, 10}, 0, {77, 88}));
  EXPECT_FALSE(p.Trazando());
  EXPECT_EQ(rellenos, (std::vector<Vec2>{{77, 88}}));
  const int z = p.mapa->ZonaEn(10, 10);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 384; ++x) {
      const Color32 c = p.pixeles[y * 384 + x];
      if (p.mapa->ZonaEn(x, y) != z) {
        ASSERT_EQ(c, Blanco);
        continue;
      }
      // One pattern cell per Escala pixels: x / 0.5 = 2x, so columns alternate cells.
      const int col = (2 * x) % 2, fila = (2 * y) % 2;
      ASSERT_EQ(c, p.ColorPatron(x, y));
      ASSERT_EQ(col, 0);
      ASSERT_EQ(c, fila == 0 ? (Color32{0, 0, 255, 255}) : (Color32{0, 255, 0, 255}));
    }
  p.Arrastrar({60, 10}, 0);  // the bucket's drag paints nothing
  p.Soltar(0);
  EXPECT_EQ(p.PuedeDeshacer(), true);
  EXPECT_EQ(p.ColorPatron(1, 0), (Color32{0, 0, 255, 255}));
  // Escala 1 shows the half-transparent cell as opaque pink over the paper.
  Pintura q;
  AbrirSinArchivo(q, platform::PixelBuffer{}, 768, 10);
  q.relleno = Cuadros();
  EXPECT_EQ(q.ColorPatron(1, 0), Pintura::Mezclar(Blanco, {255, 0, 0, 255}, 128 / 255.0f));
  EXPECT_EQ(q.ColorPatron(1, 0).a, 255);
  // Rainbow: horizontal bands; plain colour.
  q.herramienta = Herramienta::Cubeta;
  q.relleno = Relleno{};
  q.relleno.arcoiris = true;
  q.Presionar({5, 5}, 0);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(q.pixeles[y * 768 + 400], Pintura::Arcoiris(y / 10.0f * 1.5f));
  q.relleno.arcoiris = false;
  q.Presionar({5, 5}, 0);
  EXPECT_EQ(q.pixeles[9 * 768 + 767], Rojo);
}

TEST(Pintura, EraserIsWhiteWhateverTheFill) {
  Pintura p;
  AbrirSinArchivo(p, platform::PixelBuffer{}, 768, 60);
  p.herramienta = Herramienta::Cubeta;
  p.Presionar({1, 1}, 0);
  p.herramienta = Herramienta::Borrador;
  p.relleno = Cuadros();
  p.relleno.arcoiris = true;
  p.Presionar({100, 30}, 0);
  EXPECT_EQ(p.pixeles[30 * 768 + 100], Blanco);
  EXPECT_EQ(p.pixeles[30 * 768 + 200], Rojo);
}

TEST(Pintura, SixUndoStepsAndTheirEvents) {
  Pintura p;
  int avisos = 0;
  auto sub = p.alCambiarDeshacer.Subscribe([&] { ++avisos; });
  AbrirSinArchivo(p, platform::PixelBuffer{}, 768, 20);
  EXPECT_EQ(avisos, 1);  // opening
  EXPECT_FALSE(p.PuedeDeshacer());
  std::vector<std::vector<Color32>> estados;
  for (int i = 0; i < 7; ++i) {
    estados.push_back(p.pixeles);
    p.relleno.color = {static_cast<unsigned char>(i * 30), 0, 0, 255};
    p.Presionar({10.0f + 100 * i, 10}, 0);
    p.Soltar(0);
  }
  EXPECT_EQ(avisos, 2);  // only empty -> one entry
  ASSERT_EQ(p.deshacer.size(), 6u);
  for (int i = 6; i >= 1; --i) {
    p.Deshacer();
    EXPECT_EQ(p.pixeles, estados[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(avisos, 8);
  EXPECT_FALSE(p.PuedeDeshacer());
  const auto resto = p.pixeles;
  p.Deshacer();  // a seventh does nothing
  EXPECT_EQ(p.pixeles, resto);
  EXPECT_EQ(avisos, 8);
  p.Borrar();
  EXPECT_EQ(avisos, 10);  // the snapshot (empty -> one) and the clear itself
  for (const auto& c : p.pixeles) ASSERT_EQ(c, Blanco);
  p.Deshacer();
  EXPECT_EQ(p.pixeles, resto);
}

// An undo step keeps only the rows that changed, yet undoing gives back exactly the page of the
// moment the step began, whatever changed after it.
TEST(Pintura, UndoStepsGiveBackWholePages) {
  Pintura p;
  AbrirSinArchivo(p, ArteConLinea(768, 300, 400), 768, 300);
  const auto blanco = p.pixeles;
  p.herramienta = Herramienta::Cubeta;
  p.Presionar({10, 10}, 0);
  const auto lleno = p.pixeles;
  p.herramienta = Herramienta::Rodillo;
  p.relleno.color = {0, 0, 255, 255};
  p.Presionar({100, 20}, 0);
  p.Arrastrar({700, 280}, 0);
  p.Soltar(0);
  const auto trazo = p.pixeles;
  p.zonaTrazo = p.mapa->ZonaEn(600, 150);
  const auto antesDelToque = p.pixeles;
  p.Estampar(600, 150);  // a dab outside any press still belongs to the newest step
  EXPECT_NE(p.pixeles, antesDelToque);
  p.Deshacer();
  EXPECT_EQ(p.pixeles, lleno);
  p.zonaTrazo = p.mapa->ZonaEn(50, 250);
  p.Estampar(50, 250);  // after an undo, the older step takes it
  EXPECT_NE(p.pixeles, lleno);
  p.Deshacer();
  EXPECT_EQ(p.pixeles, blanco);
  EXPECT_NE(trazo, lleno);
}

TEST(Pintura, PressesIgnoredBeforeOpeningAndOffTheCanvas) {
  Pintura p;
  EXPECT_FALSE(p.Presionar({1, 1}, 0));
  AbrirSinArchivo(p, platform::PixelBuffer{}, 20, 20);
  EXPECT_FALSE(p.Presionar({-1, 5}, 0));
  EXPECT_FALSE(p.Presionar({5, 20}, 0));
  EXPECT_FALSE(p.HuboCambios());
}

}  // namespace
}  // namespace Fenlora::Colorear
