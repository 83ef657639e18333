// The zone map of a colouring picture: for every canvas pixel, the region of the line art it
// belongs to. Strokes paint only the zone they began in and the bucket fills one zone, so every
// pixel (lines and margin included) ends up in exactly one zone.
//
// Arrays are row-major with row 0 at the BOTTOM (index x + y * ancho), like the canvas pixels.
#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace Fenlora::Colorear {

// An integer rectangle in canvas pixels: lower-left corner and size.
struct RectEntero {
  int xMin = 0, yMin = 0, width = 0, height = 0;
  constexpr bool operator==(const RectEntero&) const = default;
};

class MapaZonas {
 public:
  // Alpha at or above this (0..255 scale, inclusive) marks a line pixel.
  static constexpr float Umbral = 110.0f;

  // A map of ancho x alto with every zone 0 and no line pixel.
  MapaZonas(int ancho, int alto);

  // Builds the map of a line art (only alpha is read; row 0 at the bottom) stretched bilinearly
  // over cuadro, which is clamped to the canvas. An empty or short line art counts as no lines.
  [[nodiscard]] static MapaZonas Desde(std::span<const platform::Color32> contorno, int anchoContorno, int altoContorno,
                                       int ancho, int alto, RectEntero cuadro);

  // The zone of pixel (x, y); -1 outside the canvas.
  [[nodiscard]] int ZonaEn(int x, int y) const {
    if (x < 0 || y < 0 || x >= ancho || y >= alto) return -1;
    return zona[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho)];
  }
  // x + y * ancho, unchecked.
  [[nodiscard]] int Indice(int x, int y) const { return x + y * ancho; }
  // Indices of every pixel of zone z, ascending.
  [[nodiscard]] std::vector<int> PixelesDe(int z) const;
  // Zones found by the labelling; never less than 1.
  [[nodiscard]] int Zonas() const { return zonas_; }
  // The lowest and highest row holding a pixel of zone z ({0, -1} for none), so a fill of a
  // small zone scans only its rows.
  [[nodiscard]] std::pair<int, int> FilasDe(int z) const {
    if (z < 0 || static_cast<std::size_t>(z) >= filaMin_.size()) return {0, -1};
    return {filaMin_[static_cast<std::size_t>(z)], filaMax_[static_cast<std::size_t>(z)]};
  }

  // One row's stretch of a zone: the index of its first pixel and its length.
  struct Tramo {
    std::int32_t inicio = 0, largo = 0;
  };
  // Zone z's pixels as stretches in index order, so a fill writes only them; empty when the
  // stretches were not indexed (IndexarTramos) or z is no zone.
  [[nodiscard]] std::span<const Tramo> TramosDe(int z) const {
    if (z < 0 || static_cast<std::size_t>(z) + 1 >= primerTramo_.size()) return {};
    return {tramos_.data() + primerTramo_[static_cast<std::size_t>(z)],
            tramos_.data() + primerTramo_[static_cast<std::size_t>(z) + 1]};
  }
  [[nodiscard]] bool Indexada() const { return !primerTramo_.empty(); }

  int ancho = 0;
  int alto = 0;
  std::vector<std::int32_t> zona;   // after a build, every entry is 0 or more
  std::vector<std::uint8_t> linea;  // 1 where the line art covers the pixel

  // The build steps, in the order Desde runs them (public for the benchmarks).
  void MarcarLinea(std::span<const platform::Color32> contorno, int anchoContorno, int altoContorno, RectEntero cuadro);
  void Etiquetar();
  void LineaALaZonaCercana();
  // Indexes the zones' stretches from zona as it stands; a later change to zona needs it again.
  void IndexarTramos();

 private:
  int zonas_ = 1;
  std::vector<int> filaMin_, filaMax_;
  std::vector<std::int32_t> primerTramo_;  // zone z's stretches are [primerTramo_[z], primerTramo_[z + 1])
  std::vector<Tramo> tramos_;
};

// The rectangle cut to the canvas 0..ancho x 0..alto (empty when they do not meet).
[[nodiscard]] RectEntero RecortarAlLienzo(RectEntero r, int ancho, int alto);

}  // namespace Fenlora::Colorear
