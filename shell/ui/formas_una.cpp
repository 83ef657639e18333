#include "shell/ui/formas_una.h"

#include <cmath>
#include <string>
#include <vector>

namespace Fenlora::Unas {

const platform::Sprite& FormasUna::Redondo() {
  if (redondo) return redondo;
  // A disc of radius 64 with a one-pixel soft edge: alpha is 64 minus the distance from the
  // pixel's centre to the texture's centre, clamped to 0..1.
  std::vector<platform::Color32> pixeles(static_cast<std::size_t>(Lado * Lado));
  const float centro = Lado / 2.f;
  // Only the one-pixel rim needs the square root: inside it alpha is 1, outside 0, exactly.
  const float dentro = (centro - 1) * (centro - 1), fuera = centro * centro;
  for (int y = 0; y < Lado; ++y) {
    for (int x = 0; x < Lado; ++x) {
      float dx = x + 0.5f - centro, dy = y + 0.5f - centro;
      const float d2 = dx * dx + dy * dy;
      unsigned char a = 0;
      if (d2 <= dentro) {
        a = 255;
      } else if (d2 < fuera) {
        a = static_cast<unsigned char>(std::lround(platform::Clamp01(centro - std::sqrt(d2)) * 255.0f));
      }
      pixeles[static_cast<std::size_t>(y) * Lado + x] = {255, 255, 255, a};
    }
  }
  platform::TextureOptions opciones;
  opciones.filter = platform::FilterMode::Bilinear;
  opciones.wrap = platform::WrapMode::Clamp;
  opciones.mipmaps = false;
  opciones.name = std::string(Nombre);
  platform::SpriteDef def;
  def.texture = platform::Texture::Create(Lado, Lado, pixeles, opciones);
  def.rect = {0, 0, static_cast<float>(Lado), static_cast<float>(Lado)};
  def.pivot = {0.5f, 0.5f};
  def.pixelsPerUnit = 100;
  def.border = {Borde, Borde, Borde, Borde};
  def.name = std::string(Nombre);
  redondo = platform::Sprite::Create(std::move(def));
  return redondo;
}

}  // namespace Fenlora::Unas
