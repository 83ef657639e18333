// Trimmed sprites end to end: a picture and its trimmed copy in an atlas (the cut margins in the
// pack index, as tools/assets writes them) go through the pack, the resource store and the game's
// loader, and draw pixel for pixel alike through the frame's pieces at any size and in the
// background, with TamArte giving the untrimmed size.
#include <cstdlib>
#include <string>
#include <vector>

#include "games/frame/carga_juego.h"
#include "tests/games/frame/paquete_test_support.h"
#include "tests/games/frame/pixeles_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::Color32;
using platform::PixelBuffer;
using platform::Vec2;

// The picture: 40 x 30 with fully transparent margins (left 5, bottom 3, right 7, top 6) round a
// soft-edged, many-coloured shape, so that any shift or filtering difference shows.
constexpr int W = 40, H = 30, L = 5, B = 3, R = 7, T = 6;
// The cut margins keep one transparent pixel round the shape, as the packer does.
constexpr int TL = L - 1, TB = B - 1, TR = R - 1, TT = T - 1;

PixelBuffer Dibujo() {
  PixelBuffer px{W, H, std::vector<Color32>(W * H, Color32{0, 0, 0, 0})};
  for (int y = B; y < H - T; ++y)
    for (int x = L; x < W - R; ++x) {
      const bool borde = x == L || y == B || x == W - R - 1 || y == H - T - 1;
      px.Set(x, y,
             {static_cast<std::uint8_t>(40 + x * 6), static_cast<std::uint8_t>(250 - y * 7),
              static_cast<std::uint8_t>((x * y * 13) % 256), static_cast<std::uint8_t>(borde ? 90 : 255)});
    }
  return px;
}

// An atlas texture holding the trimmed picture at (3, 2) from the top-left, its edges extruded by
// two pixels and other sprites' opaque pixels beyond, as the packer lays it out.
PixelBuffer AtlasRecortado() {
  const PixelBuffer dibujo = Dibujo();
  const int cw = W - TL - TR, ch = H - TB - TT;
  PixelBuffer px{48, 36, std::vector<Color32>(48 * 36, Color32{10, 200, 30, 255})};
  const int x0 = 3, yTop = 2, y0 = 36 - yTop - ch;  // bottom row of the cut rect, rows bottom first
  for (int y = -2; y < ch + 2; ++y)
    for (int x = -2; x < cw + 2; ++x) {
      const int sx = std::clamp(x, 0, cw - 1) + TL, sy = std::clamp(y, 0, ch - 1) + TB;
      px.Set(x0 + x, y0 + y, dibujo.At(sx, sy));
    }
  return px;
}

class RecorteTest : public MaquetaPixelesTest {
 protected:
  RecorteTest() : paquete(dir / "paquete") {
    paquete.Comun();
    // Bilinear, as the pack's art: the cut edge must blend with transparency as the whole picture does.
    paquete.Atlas("juegos/recorte/entero", Dibujo(), {{"juegos/recorte/entero/Entero", 0, 0, W, H}}, "bilinear");
    paquete.Atlas("juegos/recorte/piezas", AtlasRecortado(),
                  {{"juegos/recorte/piezas/Recortado", 3, 2, W - TL - TR, H - TB - TT,
                    "\"trim\": [" + std::to_string(TL) + ", " + std::to_string(TB) + ", " + std::to_string(TR) + ", " +
                        std::to_string(TT) + "]"}},
                  "bilinear");
    paquete.Montar();
    definir = [this](JuegoDePrueba& g) {
      g.Vistas["inicio"] = [this, &g](const Datos& d) { Dibujar(g, JuegoDePrueba::Dato(d, "arte", std::string())); };
    };
  }
  void ArmarEscena() override {
    JuegoDePrueba* j = ConstruirJuego<JuegoDePrueba>("Juego", "juegos/recorte");
    j->definir = definir;
    juego = j;
  }

  // One view of the art: pieces at several sizes and places, kept aspect in odd boxes, as a button.
  void Dibujar(JuegoDePrueba& g, const std::string& arte) {
    if (arte.empty()) return;
    g.Fondo(arte, JuegoDePrueba::Hex("#223344"));
    platform::RectTransform* j = g.Juego();
    g.PiezaA(j, arte, 150, 150, 1);
    g.PiezaA(j, arte, 420.5f, 180.25f, 2);
    g.PiezaA(j, arte, 850.3f, 260.7f, 7.37f);
    g.PiezaA(j, arte, 200.7f, 620.2f, 0.63f);
    g.Pieza(j, arte, 591, 900, 900, 200);   // kept aspect in a wide box
    g.Pieza(j, arte, 300, 1400, 250, 600);  // and in a tall one
    g.Pieza(j, arte, 850, 1400, 330, 170, false);
    g.Boton(j, arte, 591, 1850, 400, 260, [] {});
  }

  PixelBuffer Captura(const std::string& arte) {
    juego->Ir("inicio", JuegoDePrueba::D("arte", arte));
    h.Frames(2);
    return platform::Testing::DrawCanvases();
  }

  Paquete paquete;
};

TEST_F(RecorteTest, TheTrimmedCopyKeepsTheUntrimmedSizeAndDrawsPixelForPixelAlike) {
  JuegoDePrueba& g = Empezar();
  platform::Sprite recortado = g.Arte("Recortado");
  ASSERT_TRUE(recortado);
  EXPECT_EQ(recortado.rect().size(), (Vec2{W - TL - TR, H - TB - TT}));
  EXPECT_EQ(recortado.trim(), (platform::Edges{TL, TB, TR, TT}));
  EXPECT_EQ(g.TamArte("Recortado", {0, 0}), (Vec2{W, H}));
  EXPECT_EQ(g.TamArte("Recortado", {0, 0}), g.TamArte("Entero", {0, 0}));

  const PixelBuffer entero = Captura("Entero");
  const PixelBuffer cortado = Captura("Recortado");
  if (const char* ruta = std::getenv("FENLORA_TRIM_SCREENSHOT")) (void)cortado.SavePng(ruta);
  ASSERT_EQ(entero.width, cortado.width);
  ASSERT_EQ(entero.height, cortado.height);
  int distintos = 0, peor = 0, dibujados = 0;
  const Color32 fondo{0x22, 0x33, 0x44, 255};
  for (int y = 0; y < entero.height; ++y)
    for (int x = 0; x < entero.width; ++x) {
      Color32 a = entero.At(x, y), b = cortado.At(x, y);
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      peor = std::max(peor, d);
      if (d > 0) ++distintos;
      if (!(a == fondo)) ++dibujados;
    }
  EXPECT_GT(dibujados, 50000);  // the pictures really cover the screen (the background art envelopes it)
  // Interpolated texture coordinates may round a hair apart; nothing more.
  EXPECT_LE(peor, 1);
  EXPECT_LE(distintos, entero.width * entero.height / 1000);
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
