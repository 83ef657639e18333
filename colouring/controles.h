// The painting controls' fixed tables: the 24 colours of the colour panel (one of them the
// rainbow), the tools in panel order and their names (which also name their sprites and sounds).
#pragma once
#include <array>
#include <string_view>

#include "colouring/pintura.h"

namespace Fenlora::Colorear {

// The colour panel's cells, in three rows of eight; index 7 holds no colour and stands for the rainbow.
inline constexpr int IndiceArcoiris = 7;
inline constexpr std::array<Pixel, 24> Colores = {{
    {0x22, 0x22, 0x22, 255}, {0xED, 0x1C, 0x24, 255}, {0xFF, 0x7F, 0x27, 255}, {0xFF, 0xD8, 0x00, 255},
    {0x22, 0xB1, 0x4C, 255}, {0x1E, 0x6F, 0xE0, 255}, {0xFF, 0x4F, 0xA0, 255}, {0, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 255}, {0xFF, 0xB3, 0xD1, 255}, {0xFF, 0xC6, 0x9A, 255}, {0xFF, 0xF3, 0xA0, 255},
    {0xA8, 0xE6, 0xA1, 255}, {0x9B, 0xDC, 0xFF, 255}, {0xD9, 0xB8, 0xFF, 255}, {0x8B, 0x5A, 0x2B, 255},
    {0x9E, 0x9E, 0x9E, 255}, {0xA0, 0x15, 0x3E, 255}, {0xE0, 0xA1, 0x00, 255}, {0x0B, 0x7A, 0x3E, 255},
    {0x1B, 0x2A, 0x80, 255}, {0x7B, 0x2F, 0xBE, 255}, {0xF2, 0xC2, 0x9B, 255}, {0x18, 0xC3, 0xC3, 255},
}};

// The tool panel's order (the Herramienta values 0 to 6).
inline constexpr std::array<Herramienta, 7> OrdenHerramientas = {
    Herramienta::Plumon, Herramienta::Brillantina, Herramienta::Rodillo, Herramienta::Pincel,
    Herramienta::Cubeta, Herramienta::Crayon,      Herramienta::Borrador};

// "plumon", "brillantina", ...; "borrador" for the eraser and any unknown value.
[[nodiscard]] constexpr std::string_view Nombre(Herramienta h) {
  switch (h) {
    case Herramienta::Plumon: return "plumon";
    case Herramienta::Brillantina: return "brillantina";
    case Herramienta::Rodillo: return "rodillo";
    case Herramienta::Pincel: return "pincel";
    case Herramienta::Cubeta: return "cubeta";
    case Herramienta::Crayon: return "crayon";
    default: return "borrador";
  }
}

// Layout of the colour panel for a safe-area width (canvas units): colour side s, pattern side a,
// panel height, and the centre of each cell (colours from the panel's top centre, patterns from
// its bottom centre).
struct DisenoColores {
  float s = 0, a = 0, alto = 0;
  [[nodiscard]] static DisenoColores Para(float anchoPantalla);
  [[nodiscard]] platform::Vec2 Celda(int i) const;
  [[nodiscard]] platform::Vec2 Patron(int j) const;
};

// Average colour of a pattern: every (count div 4096)-th pixel from index 0; alpha 1.
[[nodiscard]] platform::Color Promedio(const platform::PixelBuffer& px);

}  // namespace Fenlora::Colorear
