#include "colouring/mapa_zonas.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <queue>

#include "tests/colouring/fixtures.h"

namespace Fenlora::Colorear {
namespace {

using Testing::Arte;

MapaZonas MapaDe(const platform::PixelBuffer& arte) {
  return MapaZonas::Desde(arte.pixels, arte.width, arte.height, arte.width, arte.height,
                          {0, 0, arte.width, arte.height});
}

// Zones row by row, bottom row first, as digits.
std::vector<std::string> Filas(const MapaZonas& m) {
  std::vector<std::string> out;
  for (int y = 0; y < m.alto; ++y) {
    std::string f;
    for (int x = 0; x < m.ancho; ++x) f += static_cast<char>('0' + m.ZonaEn(x, y));
    out.push_back(f);
  }
  return out;
}

TEST(MapaZonas, FaintLineArtIsOneZoneMarginIncluded) {
  auto arte = Testing::ArteAlfa(2, 2, {109, 0, 50, 109});
  MapaZonas m = MapaZonas::Desde(arte.pixels, 2, 2, 6, 5, {1, 1, 3, 3});
  EXPECT_EQ(m.Zonas(), 1);
  EXPECT_EQ(std::count(m.linea.begin(), m.linea.end(), 1), 0);
  EXPECT_EQ(std::count(m.zona.begin(), m.zona.end(), 0), 30);
}

struct CasoMapa {
  const char* nombre;
  std::vector<std::string> arte;  // bottom row first
  int zonas;
  std::vector<std::string> esperado;  // bottom row first
};

class MapaCasos : public ::testing::TestWithParam<CasoMapa> {};

TEST_P(MapaCasos, ZonesAndLinePixels) {
  const CasoMapa& c = GetParam();
  MapaZonas m = MapaDe(Arte(c.arte));
  EXPECT_EQ(m.Zonas(), c.zonas);
  EXPECT_EQ(Filas(m), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MapaCasos,
    ::testing::Values(
        // The line goes to the zone on its left: the left pixel comes first in index order.
        CasoMapa{"DosZonasPorUnaLinea", {"..#..", "..#..", "..#.."}, 2, {"00011", "00011", "00011"}},
        // Corners do not connect; each line pixel takes the earliest bordering pixel's zone:
        // (1, 1) borders (1, 0) below and (0, 1) on its left, and the pixel below comes first.
        CasoMapa{"DiagonalSeparada", {"#.", ".#"}, 2, {"00", "10"}},
        // A three-wide line: each side takes its half, the middle column goes to the left zone.
        CasoMapa{"LineaAnchaPartidaEnMedio", {"..###..", "..###..", "..###.."}, 2, {"0000111", "0000111", "0000111"}},
        // A closed frame: outside and inside are separate zones; the frame splits between them,
        // each frame pixel going to the earliest seed beside it ((4, 2) to the inside pixel (3, 2)
        // before the outside pixel (5, 2); (4, 4) to (5, 4) of the first wave).
        CasoMapa{"MarcoCerrado",
                 {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"},
                 2,
                 {"000000", "000000", "001110", "001110", "001100", "000000"}},
        // A gap in the frame joins inside and outside.
        CasoMapa{"MarcoAbierto",
                 {"......", ".####.", ".#..#.", ".#....", ".####.", "......"},
                 1,
                 {"000000", "000000", "000000", "000000", "000000", "000000"}},
        // Nothing but lines: no zone starts, all is zone 0.
        CasoMapa{"TodoLinea", {"###", "###"}, 1, {"000", "000"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MapaZonas, ThresholdIs110Inclusive) {
  // One to one: the value is the alpha itself.
  MapaZonas uno = MapaDe(Testing::ArteAlfa(4, 1, {109, 110, 111, 255}));
  EXPECT_EQ(uno.linea, (std::vector<std::uint8_t>{0, 1, 1, 1}));
  // Stretched: alphas 100 and 120 over 3 columns sample exactly 110 in the middle column.
  auto dos = Testing::ArteAlfa(2, 1, {100, 120});
  MapaZonas m = MapaZonas::Desde(dos.pixels, 2, 1, 3, 1, {0, 0, 3, 1});
  EXPECT_EQ(m.linea, (std::vector<std::uint8_t>{0, 1, 1}));
  // 100 and 119: the middle samples 109.5, not a line.
  auto tres = Testing::ArteAlfa(2, 1, {100, 119});
  MapaZonas n = MapaZonas::Desde(tres.pixels, 2, 1, 3, 1, {0, 0, 3, 1});
  EXPECT_EQ(n.linea, (std::vector<std::uint8_t>{0, 0, 1}));
  // Stretched over 4 columns: weights clamp at the edges (100, 105, 115, 120).
  MapaZonas q = MapaZonas::Desde(dos.pixels, 2, 1, 4, 1, {0, 0, 4, 1});
  EXPECT_EQ(q.linea, (std::vector<std::uint8_t>{0, 0, 1, 1}));
}

// The line rule pixel by pixel, as written, for comparison with the optimised marking.
std::vector<std::uint8_t> LineaDeReferencia(const platform::PixelBuffer& arte, int W, int H, RectEntero q) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(W) * H, 0);
  for (int i = std::max(q.yMin, 0); i < std::min(q.yMin + q.height, H); ++i)
    for (int j = std::max(q.xMin, 0); j < std::min(q.xMin + q.width, W); ++j) {
      float v = (i - q.yMin + 0.5f) * arte.height / q.height - 0.5f;
      int r0 = std::clamp(static_cast<int>(std::floor(v)), 0, arte.height - 1);
      int r1 = std::min(r0 + 1, arte.height - 1);
      float fy = std::clamp(v - r0, 0.0f, 1.0f);
      float u = (j - q.xMin + 0.5f) * arte.width / q.width - 0.5f;
      int c0 = std::clamp(static_cast<int>(std::floor(u)), 0, arte.width - 1);
      int c1 = std::min(c0 + 1, arte.width - 1);
      float fx = std::clamp(u - c0, 0.0f, 1.0f);
      auto a = [&](int r, int c) {
        return static_cast<int>(arte.pixels[static_cast<std::size_t>(r) * arte.width + c].a);
      };
      float lower = a(r0, c0) + fx * (a(r0, c1) - a(r0, c0));
      float upper = a(r1, c0) + fx * (a(r1, c1) - a(r1, c0));
      float value = lower + fy * (upper - lower);
      out[static_cast<std::size_t>(i) * W + j] = value >= 110 ? 1 : 0;
    }
  return out;
}

TEST(MapaZonas, LineMarkingEqualsTheRuleExactly) {
  // Sparse rings, a dense lattice and alphas that hover around the threshold, stretched up,
  // down (also by more than two, past what eight columns' taps span together), one to one and
  // through a rectangle that leaves the canvas.
  auto anillos = Testing::ArteAnillos(90, 130);
  platform::PixelBuffer denso{64, 80, {}};
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 64; ++x)
      denso.pixels.push_back(
          {0, 0, 0, static_cast<unsigned char>((x % 5 < 2 || y % 7 == 0) ? 255 : 100 + (x * 7 + y * 3) % 21)});
  struct Caso {
    const platform::PixelBuffer* arte;
    int W, H;
    RectEntero q;
  };
  for (const Caso& c : {Caso{&anillos, 120, 170, {5, 9, 101, 157}}, Caso{&anillos, 70, 90, {1, 2, 67, 83}},
                        Caso{&anillos, 90, 130, {0, 0, 90, 130}}, Caso{&denso, 150, 190, {-7, 12, 171, 200}},
                        Caso{&denso, 40, 50, {3, 1, 33, 47}}, Caso{&denso, 64, 80, {0, 0, 64, 80}},
                        Caso{&denso, 24, 30, {2, 1, 20, 26}}}) {
    MapaZonas m(c.W, c.H);
    m.MarcarLinea(c.arte->pixels, c.arte->width, c.arte->height, c.q);
    EXPECT_EQ(m.linea, LineaDeReferencia(*c.arte, c.W, c.H, c.q)) << c.W << "x" << c.H;
  }
}

TEST(MapaZonas, OutsideTheCanvasIsMinusOne) {
  MapaZonas m(3, 2);
  EXPECT_EQ(m.ZonaEn(-1, 0), -1);
  EXPECT_EQ(m.ZonaEn(3, 0), -1);
  EXPECT_EQ(m.ZonaEn(0, 2), -1);
  EXPECT_EQ(m.ZonaEn(0, -1), -1);
  EXPECT_EQ(m.ZonaEn(2, 1), 0);
  EXPECT_EQ(m.Indice(2, 1), 5);
}

TEST(MapaZonas, PixelsOfAZoneAscending) {
  MapaZonas m = MapaDe(Arte({"..#..", "..#.."}));
  EXPECT_EQ(m.PixelesDe(1), (std::vector<int>{3, 4, 8, 9}));
  EXPECT_EQ(m.PixelesDe(0), (std::vector<int>{0, 1, 2, 5, 6, 7}));
  EXPECT_TRUE(m.PixelesDe(2).empty());
}

// The stretches a fill writes are exactly each zone's pixels, in index order, on a busy map.
TEST(MapaZonas, StretchesCoverEveryZoneExactly) {
  auto anillos = Testing::ArteAnillos(90, 130);
  const MapaZonas m = MapaZonas::Desde(anillos.pixels, anillos.width, anillos.height, 120, 170, {5, 9, 101, 157});
  ASSERT_TRUE(m.Indexada());
  ASSERT_GT(m.Zonas(), 3);
  for (int z = 0; z < m.Zonas(); ++z) {
    std::vector<int> dePedazos;
    for (const MapaZonas::Tramo& t : m.TramosDe(z)) {
      EXPECT_EQ(t.inicio / m.ancho, (t.inicio + t.largo - 1) / m.ancho) << "a stretch stays in its row";
      for (int k = 0; k < t.largo; ++k) dePedazos.push_back(t.inicio + k);
    }
    EXPECT_EQ(dePedazos, m.PixelesDe(z)) << "zone " << z;
  }
  EXPECT_TRUE(m.TramosDe(m.Zonas()).empty());
  EXPECT_TRUE(m.TramosDe(-1).empty());
  EXPECT_FALSE(MapaZonas(4, 3).Indexada());  // a bare map: fills scan its rows
}

TEST(MapaZonas, RectangleClampedAndEmptyArtSafe) {
  auto arte = Arte({"#.#", "###"});
  // A rectangle reaching past every edge: only the canvas part is marked, nothing crashes.
  MapaZonas m = MapaZonas::Desde(arte.pixels, 3, 2, 4, 4, {-2, -1, 9, 9});
  EXPECT_EQ(m.zona.size(), 16u);
  EXPECT_GE(m.Zonas(), 1);
  for (int z : m.zona) EXPECT_GE(z, 0);
  // Empty or short line art: no lines, one zone.
  MapaZonas vacio = MapaZonas::Desde({}, 0, 0, 5, 4, {0, 0, 5, 4});
  EXPECT_EQ(vacio.Zonas(), 1);
  EXPECT_EQ(std::count(vacio.zona.begin(), vacio.zona.end(), 0), 20);
  MapaZonas corto = MapaZonas::Desde(std::span(arte.pixels).first(2), 3, 2, 5, 4, {0, 0, 5, 4});
  EXPECT_EQ(corto.Zonas(), 1);
  // No pixels at all.
  MapaZonas nada = MapaZonas::Desde(arte.pixels, 3, 2, 0, 0, {0, 0, 0, 0});
  EXPECT_EQ(nada.Zonas(), 1);
  EXPECT_TRUE(nada.zona.empty());
}

TEST(MapaZonas, RebuildIsIdentical) {
  auto arte = Testing::ArteAnillos(61, 83);
  MapaZonas a = MapaZonas::Desde(arte.pixels, 61, 83, 90, 150, {7, 20, 76, 119});
  MapaZonas b = MapaZonas::Desde(arte.pixels, 61, 83, 90, 150, {7, 20, 76, 119});
  EXPECT_EQ(a.zona, b.zona);
  EXPECT_EQ(a.linea, b.linea);
  EXPECT_GT(a.Zonas(), 3);
  // Each zone's row range is exactly the rows its pixels lie in.
  std::vector<std::pair<int, int>> filas(static_cast<std::size_t>(a.Zonas()), {a.alto, -1});
  for (int i = 0; i < static_cast<int>(a.zona.size()); ++i) {
    auto& f = filas[static_cast<std::size_t>(a.zona[i])];
    f = {std::min(f.first, i / a.ancho), std::max(f.second, i / a.ancho)};
  }
  for (int z = 0; z < a.Zonas(); ++z) EXPECT_EQ(a.FilasDe(z), filas[static_cast<std::size_t>(z)]) << z;
  EXPECT_EQ(a.FilasDe(-1), (std::pair{0, -1}));
  EXPECT_EQ(MapaZonas(4, 3).FilasDe(0), (std::pair{0, 2}));
}

// The breadth-first labelling, pixel by pixel, as the zone numbering is defined.
std::vector<int> EtiquetasPorInundacion(const MapaZonas& m, int* zonas) {
  std::vector<int> z(m.zona.size(), -1);
  std::queue<int> q;
  int n = 0;
  for (int i = 0; i < static_cast<int>(z.size()); ++i) {
    if (m.linea[i] || z[i] >= 0) continue;
    z[i] = n;
    q.push(i);
    while (!q.empty()) {
      int p = q.front();
      q.pop();
      int x = p % m.ancho, y = p / m.ancho;
      auto visitar = [&](int v) {
        if (!m.linea[v] && z[v] < 0) {
          z[v] = n;
          q.push(v);
        }
      };
      if (x > 0) visitar(p - 1);
      if (x < m.ancho - 1) visitar(p + 1);
      if (y > 0) visitar(p - m.ancho);
      if (y < m.alto - 1) visitar(p + m.ancho);
    }
    ++n;
  }
  *zonas = n;
  return z;
}

TEST(MapaZonas, NumberingMatchesAFloodInIndexOrder) {
  // A maze-like art where runs merge late (spirals, combs) stresses the run joining.
  auto arte = Testing::ArteAnillos(97, 131);
  MapaZonas m(150, 230);
  m.MarcarLinea(arte.pixels, 97, 131, {11, 17, 120, 190});
  // Add combs open at the bottom so many runs join only at the top.
  for (int y = 30; y < 60; ++y)
    for (int x = 0; x < 150; x += 3) m.linea[m.Indice(x, y)] = 1;
  for (int x = 0; x < 150; ++x) m.linea[m.Indice(x, 60)] = (x % 7 == 0) ? 0 : 1;
  m.Etiquetar();
  int zonas = 0;
  auto esperado = EtiquetasPorInundacion(m, &zonas);
  EXPECT_EQ(m.zona, esperado);
  EXPECT_EQ(m.Zonas(), zonas);
}

// OpenCV as an independent reference: the same partition after relabelling by first appearance,
// and every line pixel given a zone at the least L1 distance.
TEST(MapaZonas, AgreesWithOpenCv) {
  const int W = 160, H = 250;
  auto arte = Testing::ArteAnillos(101, 157);
  const RectEntero cuadro{5, 30, 150, 200};
  MapaZonas m = MapaZonas::Desde(arte.pixels, 101, 157, W, H, cuadro);

  // Line mask: float bilinear resize of the alpha plane, threshold 110 (ties can round apart).
  cv::Mat alfa(157, 101, CV_32F);
  for (int i = 0; i < 157 * 101; ++i) alfa.at<float>(i / 101, i % 101) = arte.pixels[i].a;
  cv::Mat grande;
  cv::resize(alfa, grande, cv::Size(cuadro.width, cuadro.height), 0, 0, cv::INTER_LINEAR);
  int distintos = 0;
  for (int y = 0; y < cuadro.height; ++y)
    for (int x = 0; x < cuadro.width; ++x) {
      float v = grande.at<float>(y, x);
      bool suya = m.linea[m.Indice(x + cuadro.xMin, y + cuadro.yMin)] != 0;
      if (suya != (v >= 110.0f) && std::fabs(v - 110.0f) > 1e-2f) ++distintos;
    }
  EXPECT_EQ(distintos, 0);

  // Labels of the non-line pixels.
  cv::Mat libre(H, W, CV_8U), etiquetas;
  for (int i = 0; i < W * H; ++i) libre.at<unsigned char>(i / W, i % W) = m.linea[i] ? 0 : 255;
  const int n = cv::connectedComponents(libre, etiquetas, 4, CV_32S);
  std::vector<int> renumero(n, -1);
  int siguiente = 0;
  MapaZonas solo(W, H);
  solo.linea = m.linea;
  solo.Etiquetar();
  for (int i = 0; i < W * H; ++i) {
    if (m.linea[i]) continue;
    int e = etiquetas.at<int>(i / W, i % W);
    if (renumero[e] < 0) renumero[e] = siguiente++;
    ASSERT_EQ(solo.zona[i], renumero[e]) << "pixel " << i;
  }
  EXPECT_EQ(m.Zonas(), siguiente);

  // Nearest zone: a line pixel's zone is the zone of a neighbour one step nearer the zones.
  cv::Mat distancia, cercano;
  cv::distanceTransform(libre == 0, distancia, cercano, cv::DIST_L1, 3, cv::DIST_LABEL_PIXEL);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!m.linea[m.Indice(x, y)]) continue;
      const float d = distancia.at<float>(y, x);
      bool apoyado = false;
      const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
        if (std::fabs(distancia.at<float>(ny, nx) - (d - 1)) < 1e-3f && m.ZonaEn(nx, ny) == m.ZonaEn(x, y))
          apoyado = true;
      }
      ASSERT_TRUE(apoyado) << x << "," << y;
    }
}

}  // namespace
}  // namespace Fenlora::Colorear
