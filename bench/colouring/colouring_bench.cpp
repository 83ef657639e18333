// The colouring game's pixel work on a 768 x 1398 canvas, each beside the same work done by
// OpenCV on one thread. Two pictures: a drawn castle (thick soft lines, a few dozen zones) and a
// synthetic lattice of thin lines (thousands of small zones, the labelling's worst case).
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "colouring/mapa_zonas.h"
#include "colouring/pintura.h"
#include "platform/io/data_folder.h"

namespace {

using Fenlora::Colorear::Herramienta;
using Fenlora::Colorear::MapaZonas;
using Fenlora::Colorear::Pintura;
using Fenlora::Colorear::RectEntero;
using platform::Color32;
using platform::PixelBuffer;

// Draws two line pictures in memory, turns them into zone maps on one fixed canvas, and times each
// painting step twice, once through MapaZonas or Pintura and once through OpenCV calls that do the
// equivalent work. Pictures and maps are built on first use and then shared, so benchmarks that
// change a map work on a copy. Argument 0 picks the castle and 1 the lattice, except in the stroke
// benchmarks, where it is the tool number. Setup stays before the timed loops, and main limits
// OpenCV to one thread before anything runs.
constexpr int Ancho = 768, Alto = 1398;
// Keeps the proportions of the 1024 x 1600 pictures (761 * 1600 / 1024 is about 1189). It must lie
// wholly inside the canvas, because the OpenCV versions use it as a view into an Ancho x Alto
// matrix.
constexpr RectEntero Cuadro{3, 209, 761, 1189};  // the drawing rectangle of a 1242 x 2688 screen

// ---- the pictures ----

struct Trazo {
  float x0, y0, x1, y1;
};

// Soft round-capped strokes of width grosor rasterised into alpha, like an exported line drawing.
PixelBuffer Rasterizar(int w, int h, const std::vector<Trazo>& trazos, float grosor) {
  std::vector<float> d(static_cast<std::size_t>(w) * h, 1e9f);
  // One pixel more than half the width, so the box around a stroke takes in its whole soft edge,
  // which ends half a pixel beyond that half width.
  const float radio = grosor / 2 + 1;
  for (const Trazo& t : trazos) {
    const int xa = std::max(0, static_cast<int>(std::min(t.x0, t.x1) - radio));
    const int xb = std::min(w - 1, static_cast<int>(std::max(t.x0, t.x1) + radio));
    const int ya = std::max(0, static_cast<int>(std::min(t.y0, t.y1) - radio));
    const int yb = std::min(h - 1, static_cast<int>(std::max(t.y0, t.y1) + radio));
    // The floor on the squared length avoids a division by zero: a stroke whose two ends coincide
    // becomes a round dot.
    const float vx = t.x1 - t.x0, vy = t.y1 - t.y0, l2 = std::max(vx * vx + vy * vy, 1e-6f);
    for (int y = ya; y <= yb; ++y)
      for (int x = xa; x <= xb; ++x) {
        const float px = x + 0.5f - t.x0, py = y + 0.5f - t.y0;
        // k is the position along the stroke of the point nearest to the pixel's centre. Clamping
        // it to 0..1 makes pixels past an end measure to that end, which rounds the caps.
        const float k = std::clamp((px * vx + py * vy) / l2, 0.0f, 1.0f);
        const float dx = px - k * vx, dy = py - k * vy;
        float& o = d[static_cast<std::size_t>(y) * w + x];
        o = std::min(o, std::sqrt(dx * dx + dy * dy));
      }
  }
  PixelBuffer b{w, h, std::vector<Color32>(d.size())};
  for (std::size_t i = 0; i < d.size(); ++i) {
    const float a = std::clamp(grosor / 2 + 0.5f - d[i], 0.0f, 1.0f);
    b.pixels[i] = {20, 16, 30, static_cast<unsigned char>(a * 255)};
  }
  return b;
}

// Adds one stroke between each pair of neighbouring points, and one from the last back to the
// first when cerrar is true. Pass false where another line of the drawing closes the shape. A
// closed shape needs at least one point.
void Poligono(std::vector<Trazo>& t, std::initializer_list<std::pair<float, float>> pts, bool cerrar = true) {
  std::vector<std::pair<float, float>> v(pts);
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    t.push_back({v[i].first, v[i].second, v[i + 1].first, v[i + 1].second});
  if (cerrar) t.push_back({v.back().first, v.back().second, v.front().first, v.front().second});
}

// Approximates the circle with lados chords whose ends lie on it. Neighbouring chords compute
// their shared corner from the same angle, so the outline has no gap through which a zone could
// leak.
void Circulo(std::vector<Trazo>& t, float cx, float cy, float r, int lados = 48) {
  for (int i = 0; i < lados; ++i) {
    const float a0 = 6.2831853f * i / lados, a1 = 6.2831853f * (i + 1) / lados;
    t.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)});
  }
}

// A castle on a hill with towers, windows, flags, a door, clouds, a sun and stars (1024 x 1600,
// row 0 at the bottom), the size of the pack's colouring pages.
PixelBuffer Castillo() {
  std::vector<Trazo> t;
  Poligono(t, {{0, 300}, {300, 380}, {700, 360}, {1024, 280}}, false);   // hill
  Poligono(t, {{250, 360}, {250, 900}, {774, 900}, {774, 360}}, false);  // keep walls
  for (int i = 0; i < 7; ++i) {                                          // battlements
    // 74.857 is the wall's width of 524 (250 to 774) divided by 7. The shapes are left open below
    // because the keep's top line at 900 closes them.
    const float x = 250 + i * 74.857f;
    Poligono(t, {{x, 900}, {x, 960}, {x + 37, 960}, {x + 37, 900}}, false);
  }
  for (float cx : {170.0f, 854.0f}) {  // towers with roofs
    Poligono(t, {{cx - 90, 330}, {cx - 90, 1100}, {cx + 90, 1100}, {cx + 90, 330}}, false);
    Poligono(t, {{cx - 110, 1100}, {cx, 1350}, {cx + 110, 1100}});
    t.push_back({cx, 1350, cx, 1460});
    Poligono(t, {{cx, 1460}, {cx + 80, 1430}, {cx, 1400}}, false);  // flag
    Poligono(t, {{cx - 35, 800}, {cx - 35, 900}, {cx + 35, 900}, {cx + 35, 800}});
    Circulo(t, cx, 650, 30, 24);
  }
  // The feet start at 360, under the hill line (about 373 at x 440 and 366 at x 584), so they
  // cross it and the door is sealed off from the ground.
  Poligono(t, {{440, 360}, {440, 560}, {584, 560}, {584, 360}}, false);  // door
  Circulo(t, 512, 560, 72, 32);
  for (float x : {330.0f, 610.0f}) Poligono(t, {{x, 650}, {x, 780}, {x + 80, 780}, {x + 80, 650}});
  Circulo(t, 880, 1460, 70);  // sun
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * i / 8;
    t.push_back({880 + 90 * std::cos(a), 1460 + 90 * std::sin(a), 880 + 130 * std::cos(a), 1460 + 130 * std::sin(a)});
  }
  for (auto [cx, cy] : {std::pair{420.0f, 1300.0f}, std::pair{620.0f, 1420.0f}}) {  // clouds
    Circulo(t, cx, cy, 50, 32);
    Circulo(t, cx + 60, cy + 20, 60, 32);
    Circulo(t, cx + 125, cy, 45, 32);
  }
  for (auto [cx, cy] : {std::pair{100.0f, 1500.0f}, std::pair{330.0f, 1520.0f}, std::pair{520.0f, 1180.0f}}) {
    Poligono(t, {{cx, cy + 40},
                 {cx + 12, cy + 12},
                 {cx + 40, cy},
                 {cx + 12, cy - 12},
                 {cx, cy - 40},
                 {cx - 12, cy - 12},
                 {cx - 40, cy},
                 {cx - 12, cy + 12}});
  }
  for (int i = 0; i < 5; ++i) Circulo(t, 120.0f + i * 190, 160, 40, 20);  // flowers
  // A width of 9 shrinks to about 6.7 pixels when the picture is scaled to the 761-pixel
  // rectangle.
  return Rasterizar(1024, 1600, t, 9);
}

// A lattice of 3-pixel lines every 16 pixels with diagonal hatching, at the pages' 1024 x 1600:
// thousands of small zones, the labelling's worst case.
PixelBuffer Rejilla() {
  const int w = 1024, h = 1600;
  PixelBuffer b{w, h, std::vector<Color32>(static_cast<std::size_t>(w) * h, Color32{0, 0, 0, 0})};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The straight lines leave squares of 13 x 13 pixels, 64 across and 100 down, or 6,400
      // before the hatching. The diagonals are drawn only in alternate 64-pixel blocks, like a
      // chessboard, and cut some of those squares further.
      const bool linea = x % 16 < 3 || y % 16 < 3 || ((x + y) % 32 < 2 && (x / 64 + y / 64) % 2 == 0);
      if (linea) b.pixels[static_cast<std::size_t>(y) * w + x].a = 255;
    }
  return b;
}

// Both pictures are built at the first call, whichever is asked for, and live until the program
// ends. That lets the cv::Mat headers below point at their pixels. Any number but 0 gives the
// lattice.
const PixelBuffer& Dibujo(int cual) {
  static const PixelBuffer castillo = Castillo(), rejilla = Rejilla();
  return cual == 0 ? castillo : rejilla;
}

// Builds each map once and returns a reference to the stored one; std::map keeps that reference
// valid when the other map is added later. Copy the map before calling anything that changes it.
const MapaZonas& Mapa(int cual) {
  static std::map<int, MapaZonas> mapas;
  auto it = mapas.find(cual);
  if (it == mapas.end()) {
    const PixelBuffer& d = Dibujo(cual);
    it = mapas.emplace(cual, MapaZonas::Desde(d.pixels, d.width, d.height, Ancho, Alto, Cuadro)).first;
  }
  return it->second;
}

const char* Nombre(int cual) { return cual == 0 ? "castillo" : "rejilla"; }

// ---- zone map ----

void Ours_LineMask(benchmark::State& st) {
  const PixelBuffer& d = Dibujo(static_cast<int>(st.range(0)));
  MapaZonas m(Ancho, Alto);
  for (auto _ : st) {
    m.MarcarLinea(d.pixels, d.width, d.height, Cuadro);
    benchmark::DoNotOptimize(m.linea.data());
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

// Takes the alpha channel, scales it to the drawing rectangle and marks as line every pixel whose
// alpha is above 109. The margin around the rectangle stays 0, that is, not line.
void OpenCv_LineMask(benchmark::State& st) {
  const PixelBuffer& d = Dibujo(static_cast<int>(st.range(0)));
  // The matrix borrows the picture's pixels without copying. The const_cast is there because
  // cv::Mat takes a non-const pointer; the picture is only read.
  cv::Mat rgba(d.height, d.width, CV_8UC4, const_cast<Color32*>(d.pixels.data()));
  cv::Mat alfa, grande, linea(Alto, Ancho, CV_8U);
  for (auto _ : st) {
    linea.setTo(0);
    cv::extractChannel(rgba, alfa, 3);
    cv::resize(alfa, grande, cv::Size(Cuadro.width, Cuadro.height), 0, 0, cv::INTER_LINEAR);
    // The view has the size and type of the scaled picture, so the result is written straight into
    // that part of linea.
    cv::threshold(grande, linea(cv::Rect(Cuadro.xMin, Cuadro.yMin, Cuadro.width, Cuadro.height)), 109, 1,
                  cv::THRESH_BINARY);
    benchmark::DoNotOptimize(linea.data);
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

void Ours_Labelling(benchmark::State& st) {
  // A copy, because labelling rewrites zona and the stored map is shared with other benchmarks.
  MapaZonas m = Mapa(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    m.Etiquetar();
    benchmark::DoNotOptimize(m.zona.data());
  }
  st.counters["zones"] = m.Zonas();
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

// Inverts the line mask to 1 on free pixels and 0 on lines, since connectedComponents labels the
// non-zero ones. The single index works because a newly created matrix has no gaps between its
// rows.
cv::Mat LibreDe(const MapaZonas& m) {
  cv::Mat libre(Alto, Ancho, CV_8U);
  for (int i = 0; i < Ancho * Alto; ++i) libre.data[i] = m.linea[static_cast<std::size_t>(i)] ? 0 : 1;
  return libre;
}

void OpenCv_Labelling(benchmark::State& st) {
  cv::Mat libre = LibreDe(Mapa(static_cast<int>(st.range(0)))), etiquetas;
  int n = 0;
  for (auto _ : st) {
    // With 4 neighbours a zone can't slip diagonally between two line pixels that touch only at
    // their corners.
    n = cv::connectedComponents(libre, etiquetas, 4, CV_32S);
    benchmark::DoNotOptimize(etiquetas.data);
  }
  // OpenCV counts the background, here the lines, as label 0, so one is taken off.
  st.counters["zones"] = n - 1;
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

void Ours_NearestZone(benchmark::State& st) {
  MapaZonas base = Mapa(static_cast<int>(st.range(0)));
  // Labels again to get zona as it stands before the nearest-zone step. That step overwrites zona,
  // so every pass restores it from base with the clock paused; otherwise later passes would start
  // from finished work.
  base.Etiquetar();
  MapaZonas m = base;
  for (auto _ : st) {
    st.PauseTiming();
    m.zona = base.zona;
    st.ResumeTiming();
    m.LineaALaZonaCercana();
    benchmark::DoNotOptimize(m.zona.data());
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

void OpenCv_NearestZone(benchmark::State& st) {
  cv::Mat libre = LibreDe(Mapa(static_cast<int>(st.range(0))));
  // distanceTransform looks for the nearest zero pixel, hence the inversion. With DIST_LABEL_CCOMP
  // each line pixel gets the label of the connected group of zeros closest to it, which is its
  // nearest zone.
  cv::Mat fuente = 1 - libre, distancia, etiquetas;  // zero on the zones' pixels
  for (auto _ : st) {
    cv::distanceTransform(fuente, distancia, etiquetas, cv::DIST_L1, 3, cv::DIST_LABEL_CCOMP);
    benchmark::DoNotOptimize(etiquetas.data);
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

void Ours_ZoneMap(benchmark::State& st) {
  const PixelBuffer& d = Dibujo(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    MapaZonas m = MapaZonas::Desde(d.pixels, d.width, d.height, Ancho, Alto, Cuadro);
    benchmark::DoNotOptimize(m.zona.data());
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

// Chains the mask, labelling and nearest-zone steps. The inverted threshold yields free pixels
// directly, so LibreDe isn't needed, and libre is created at 1 in each pass so that the margin
// counts as free.
void OpenCv_ZoneMap(benchmark::State& st) {
  const PixelBuffer& d = Dibujo(static_cast<int>(st.range(0)));
  cv::Mat rgba(d.height, d.width, CV_8UC4, const_cast<Color32*>(d.pixels.data()));
  cv::Mat alfa, grande, etiquetas, distancia, cercano;
  for (auto _ : st) {
    cv::Mat libre(Alto, Ancho, CV_8U, cv::Scalar(1));
    cv::extractChannel(rgba, alfa, 3);
    cv::resize(alfa, grande, cv::Size(Cuadro.width, Cuadro.height), 0, 0, cv::INTER_LINEAR);
    cv::threshold(grande, libre(cv::Rect(Cuadro.xMin, Cuadro.yMin, Cuadro.width, Cuadro.height)), 109, 1,
                  cv::THRESH_BINARY_INV);
    cv::connectedComponents(libre, etiquetas, 4, CV_32S);
    cv::distanceTransform(1 - libre, distancia, cercano, cv::DIST_L1, 3, cv::DIST_LABEL_CCOMP);
    benchmark::DoNotOptimize(cercano.data);
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

// ---- painting ----

int ZonaMayor(const MapaZonas& m) {
  std::vector<int> cuenta(static_cast<std::size_t>(m.Zonas()), 0);
  for (int z : m.zona) ++cuenta[static_cast<std::size_t>(z)];
  return static_cast<int>(std::max_element(cuenta.begin(), cuenta.end()) - cuenta.begin());
}

// A canvas with the castle open (no key: nothing touches the disk).
struct Lienzo {
  Pintura p;
  explicit Lienzo(int cual = 0) {
    const PixelBuffer& d = Dibujo(cual);
    p.Abrir(d, "", Ancho, Alto, Cuadro);
  }
};

void Ours_BucketFill(benchmark::State& st) {
  Lienzo l(static_cast<int>(st.range(0)));
  // The largest zone gives the fill the most pixels to write.
  const int z = ZonaMayor(*l.p.mapa);
  for (auto _ : st) {
    l.p.Rellenar(z);
    benchmark::DoNotOptimize(l.p.pixeles.data());
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

void OpenCv_BucketFill(benchmark::State& st) {
  const MapaZonas& m = Mapa(static_cast<int>(st.range(0)));
  const int z = ZonaMayor(m);
  // The zone as the only fillable pixels of the mask (1 pixel border, as floodFill wants).
  cv::Mat borde(Alto + 2, Ancho + 2, CV_8U, cv::Scalar(1)), mascara;
  int semilla = -1;
  for (int i = 0; i < Ancho * Alto; ++i)
    if (m.zona[static_cast<std::size_t>(i)] == z) {
      // The mask is one pixel larger on each side, hence the + 1. Index 1000 is column 232 of row
      // 1 on the canvas, so it clears row 2, column 233 of the mask.
      borde.at<unsigned char>(i / Ancho + 1, i % Ancho + 1) = 0;
      if (semilla < 0) semilla = i;
    }
  // Three channels, unlike the other canvases, because floodFill accepts only one or three.
  cv::Mat lienzo(Alto, Ancho, CV_8UC3, cv::Scalar(255, 255, 255)), copia;
  for (auto _ : st) {
    st.PauseTiming();
    // floodFill marks what it fills in the mask, so each pass needs a new copy or it would find
    // nothing left to fill.
    borde.copyTo(mascara);
    st.ResumeTiming();
    lienzo.copyTo(copia);  // the undo snapshot
    // The tolerance of 255 accepts any colour, so only the mask limits the fill. The canvas can
    // therefore stay painted from one pass to the next.
    cv::floodFill(lienzo, mascara, cv::Point(semilla % Ancho, semilla / Ancho), cv::Scalar(36, 28, 237), nullptr,
                  cv::Scalar(255, 255, 255), cv::Scalar(255, 255, 255), 4);
    benchmark::DoNotOptimize(lienzo.data);
  }
  st.SetLabel(Nombre(static_cast<int>(st.range(0))));
}

// 100 pixels of stroke across the castle's wall and windows, as ten drag moves of ten pixels.
constexpr float TrazoX = 300, TrazoY = 209 + 700;

void Ours_Stroke(benchmark::State& st) {
  Lienzo l;
  l.p.herramienta = static_cast<Herramienta>(st.range(0));
  for (auto _ : st) {
    l.p.Presionar({TrazoX, TrazoY}, 0);
    // Each move is 10 across and 2 up, about 10.2 pixels long. The canvas isn't reset, so later
    // passes paint over the same stroke.
    for (int k = 1; k <= 10; ++k) l.p.Arrastrar({TrazoX + 10.0f * k, TrazoY + 2.0f * k}, 0);
    l.p.Soltar(0);
    benchmark::DoNotOptimize(l.p.pixeles.data());
  }
}

// The same dabs as tip-weighted blends of the zone's pixels in the dab's box.
void OpenCv_Stroke(benchmark::State& st) {
  // The dab centres, the scaled tip and the starting zone are worked out once before the loop,
  // leaving the snapshot and the blends as the timed work.
  const auto h = static_cast<Herramienta>(st.range(0));
  const MapaZonas& m = Mapa(0);
  const cv::Mat zonas(Alto, Ancho, CV_32S, const_cast<int*>(m.zona.data()));
  const float r = Fenlora::Colorear::RadioDe(h);
  // Distance between dabs, as a share of the tool's radius and at least one pixel. A radius of 20
  // gives 3.6 for Pincel and 5.6 for the others.
  const float s = std::max(1.0f, r * (h == Herramienta::Pincel ? 0.18f : 0.28f));
  std::vector<cv::Point2f> centros{{TrazoX, TrazoY}};
  cv::Point2f ultimo{TrazoX, TrazoY};
  for (int k = 1; k <= 10; ++k) {
    const cv::Point2f p{TrazoX + 10.0f * k, TrazoY + 2.0f * k};
    const float d = std::hypot(p.x - ultimo.x, p.y - ultimo.y);
    // A move under half the spacing adds no dab and leaves ultimo where it was, so short moves add
    // up until they are long enough.
    if (d < s / 2) continue;
    // Rounding up keeps the gaps no wider than s and puts the last dab exactly on p. A move of
    // 10.2 with s at 5.6 gives 2 dabs, 5.1 apart.
    const int n = static_cast<int>(std::ceil(d / s));
    for (int i = 1; i <= n; ++i) centros.push_back(ultimo + (p - ultimo) * (static_cast<float>(i) / n));
    ultimo = p;
  }
  // An odd side gives the box a middle pixel for the dab's centre: a radius of 20 makes 41, with
  // 20 pixels on each side.
  const int lado = 2 * static_cast<int>(std::ceil(r)) + 1;
  cv::Mat punta(64, 64, CV_32F);
  const auto circulo = Pintura::PuntaCirculo(64);
  std::memcpy(punta.data, circulo.data(), circulo.size() * sizeof(float));
  cv::Mat puntaGrande;
  cv::resize(punta, puntaGrande, cv::Size(lado, lado), 0, 0, cv::INTER_NEAREST);
  // Each Pincel dab covers at most 16% of what lies below, so overlapping dabs build up the
  // colour.
  if (h == Herramienta::Pincel) puntaGrande *= 0.16f;
  cv::Mat lienzo(Alto, Ancho, CV_8UC4, cv::Scalar(255, 255, 255, 255)), copia;
  const int z = m.ZonaEn(static_cast<int>(TrazoX), static_cast<int>(TrazoY));
  cv::Mat enZona, pesos, inverso, color(lado, lado, CV_8UC4, cv::Scalar(36, 28, 237, 255));
  for (auto _ : st) {
    lienzo.copyTo(copia);  // the undo snapshot
    for (const cv::Point2f& c : centros) {
      const cv::Rect caja = cv::Rect(static_cast<int>(c.x) - lado / 2, static_cast<int>(c.y) - lado / 2, lado, lado) &
                            cv::Rect(0, 0, Ancho, Alto);
      cv::compare(zonas(caja), z, enZona, cv::CMP_EQ);
      puntaGrande(cv::Rect(0, 0, caja.width, caja.height)).copyTo(pesos);
      // Pixels outside the zone where the stroke began get no weight, so the paint stops at its
      // border even when the tip reaches across.
      pesos.setTo(0, enZona == 0);
      // The two weights of a pixel add up to 1, which keeps the blend's brightness right. roi is a
      // view, so the result lands in lienzo.
      inverso = 1.0f - pesos;
      cv::Mat roi = lienzo(caja);
      cv::blendLinear(roi, color(cv::Rect(0, 0, caja.width, caja.height)), inverso, pesos, roi);
    }
    benchmark::DoNotOptimize(lienzo.data);
  }
  st.counters["dabs"] = static_cast<double>(centros.size());
}

// A whole-page step (the clear) and its undo.
void Ours_Undo(benchmark::State& st) {
  Lienzo l;
  for (auto _ : st) {
    l.p.Borrar();
    l.p.Deshacer();
    benchmark::DoNotOptimize(l.p.pixeles.data());
  }
}

void OpenCv_Undo(benchmark::State& st) {
  cv::Mat lienzo(Alto, Ancho, CV_8UC4, cv::Scalar(255, 255, 255, 255)), copia;
  for (auto _ : st) {
    lienzo.copyTo(copia);
    lienzo.setTo(cv::Scalar(255, 255, 255, 255));
    copia.copyTo(lienzo);
    benchmark::DoNotOptimize(lienzo.data);
  }
}

// A painted castle: zones filled with colours, the rainbow and a pattern, and strokes of each tool.
Pintura& Pintado(const std::string& clave) {
  static Pintura p;
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    p.Abrir(Dibujo(0), clave, Ancho, Alto, Cuadro);
    p.herramienta = Herramienta::Cubeta;
    for (int i = 0; i < 12; ++i) {
      p.relleno.color = Pintura::Arcoiris(i / 12.0f);
      p.relleno.arcoiris = i == 5;
      // The twelve presses climb diagonally from (20, 250) to (680, 1240) to reach different parts
      // of the drawing. The sixth uses the rainbow fill.
      p.Presionar({60.0f * i + 20, 250.0f + 90 * i}, 0);
    }
    p.relleno.arcoiris = false;
    // Four pixels for a 2 x 2 tile, yellow and white in a chequered pattern. The list's length
    // must match patronAncho times patronAlto.
    p.relleno.patron = {{255, 200, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 200, 0, 255}};
    p.relleno.patronAncho = p.relleno.patronAlto = 2;
    p.Presionar({512, 900}, 0);
    p.relleno.patron.clear();
    for (int t = 0; t < 7; ++t) {
      // Tool 4 is left out here, as it is in the argument ranges of the stroke benchmarks.
      if (t == 4) continue;
      p.herramienta = static_cast<Herramienta>(t);
      p.Presionar({100.0f + 80 * t, 1000}, 0);
      for (int k = 1; k <= 20; ++k) p.Arrastrar({100.0f + 80 * t + 3 * k, 1000.0f + 15 * k}, 0);
      p.Soltar(0);
    }
  }
  return p;
}

void Ours_Save(benchmark::State& st) {
  const auto dir = std::filesystem::temp_directory_path() / "fenlora_bench_colorear";
  // Set before Pintado, so the painting is opened and saved under the temp folder. The whole
  // folder is removed at the end, after the file sizes have been read.
  platform::DataFolder::SetRoot(dir.string());
  Pintura& p = Pintado("castillo");
  std::size_t bytes = 0;
  for (auto _ : st) {
    p.Presionar({2, 2}, 0);  // a dab in the margin so there is something to save
    p.Soltar(0);
    if (!p.Guardar()) st.SkipWithError("save failed");
  }
  std::error_code ec;
  bytes = std::filesystem::file_size(dir / "colorear" / "castillo.png", ec) +
          std::filesystem::file_size(dir / "colorear" / "castillo-mini.png", ec);
  st.counters["bytes"] = static_cast<double>(bytes);
  std::filesystem::remove_all(dir, ec);
}

void OpenCv_Save(benchmark::State& st) {
  Pintura& p = Pintado("castillo");
  const auto dir = std::filesystem::temp_directory_path() / "fenlora_bench_colorear_cv";
  std::filesystem::create_directories(dir);
  // Both matrices borrow their pixels, so p and mini must stay alive and unchanged in size through
  // the loop. The thumbnail is made once here and its scaling isn't timed, only its encoding and
  // writing.
  cv::Mat lienzo(Alto, Ancho, CV_8UC4, p.pixeles.data());
  const PixelBuffer mini = p.Miniatura(256, 400);
  cv::Mat miniatura(400, 256, CV_8UC4, const_cast<Color32*>(mini.pixels.data()));
  std::vector<std::uint8_t> png, pngMini;
  cv::Mat derecho, bgra;
  for (auto _ : st) {
    // Row 0 of the canvas is the bottom one while a PNG starts at the top, so the rows are turned
    // over first. The channels are swapped next because imencode expects blue first.
    cv::flip(lienzo, derecho, 0);
    cv::cvtColor(derecho, bgra, cv::COLOR_RGBA2BGRA);
    cv::imencode(".png", bgra, png);
    cv::flip(miniatura, derecho, 0);
    cv::cvtColor(derecho, bgra, cv::COLOR_RGBA2BGRA);
    cv::imencode(".png", bgra, pngMini);
    // The stream is a temporary that closes at the end of the statement, so each pass pays for
    // opening, writing and closing the file.
    std::ofstream(dir / "castillo.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(dir / "castillo-mini.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(pngMini.data()), static_cast<std::streamsize>(pngMini.size()));
  }
  st.counters["bytes"] = static_cast<double>(png.size() + pngMini.size());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK(Ours_LineMask)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCv_LineMask)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Labelling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCv_Labelling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_NearestZone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCv_NearestZone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_ZoneMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCv_ZoneMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_BucketFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCv_BucketFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The argument is cast to Herramienta. Keep both stroke lines on the same ranges so that every
// tool has its counterpart.
BENCHMARK(Ours_Stroke)->DenseRange(0, 3)->DenseRange(5, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenCv_Stroke)->DenseRange(0, 3)->DenseRange(5, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ours_Undo)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenCv_Undo)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ours_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCv_Save)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the thread limit has to be set before the
// benchmarks run. An argument the library doesn't know ends the program with 1 and nothing
// measured.
int main(int argc, char** argv) {
  cv::setNumThreads(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
