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
  for (int y = 0; y < Lado; ++y) {
    for (int x = 0; x < Lado; ++x) {
      float dx = x + 0.5f - centro, dy = y + 0.5f - centro;
      float alfa = platform::Clamp01(centro - std::sqrt(dx * dx + dy * dy));
      pixeles[static_cast<std::size_t>(y * Lado + x)] = platform::ToColor32({1, 1, 1, alfa});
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
