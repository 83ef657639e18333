#include "nail_salon/foto_unas.h"

#include <cstring>

#include "nail_salon/album_fotos.h"
#include "platform/core/log.h"
#include "platform/io/png.h"
#include "platform/render/render.h"

namespace Fenlora::Unas {

namespace {

// Read-back pixels (bottom row first) as an upright PNG.
std::optional<std::vector<std::uint8_t>> PngDerecho(const platform::PixelBuffer& px) {
  if (px.empty() || px.pixels.size() != static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height))
    return std::nullopt;
  platform::PngImage img{px.width, px.height, {}};
  const std::size_t fila = static_cast<std::size_t>(px.width) * 4;
  img.rgba.resize(fila * static_cast<std::size_t>(px.height));
  for (int y = 0; y < px.height; ++y)
    std::memcpy(img.rgba.data() + static_cast<std::size_t>(px.height - 1 - y) * fila,
                px.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(px.width), fila);
  return platform::EncodePng(img);
}

}  // namespace

std::optional<FotoCodificada> CodificarFoto(const platform::RenderTarget& textura) {
  // ReadPixels and CopyTexture bind their own framebuffers and put the current one back, so the
  // target in use before the capture is in use after it, on failure too.
  if (!textura) return std::nullopt;
  auto grande = PngDerecho(textura.ReadPixels());
  if (!grande) return std::nullopt;
  FotoCodificada foto{std::move(*grande), {}};
  platform::RenderTarget mini = platform::RenderTarget::GetTemporary(
      AlbumFotos::AnchoMini, AlbumFotos::AltoMini, {.filter = platform::FilterMode::Bilinear, .stencil = false});
  if (mini) {
    platform::Renderer::CopyTexture(textura.texture(), mini, EscalaMini, DesplazaMini);
    if (auto png = PngDerecho(mini.ReadPixels())) foto.mini = std::move(*png);
    platform::RenderTarget::ReleaseTemporary(mini);
  }
  if (foto.mini.empty()) platform::LogWarning("[Unas] The photo's thumbnail could not be made; saved without it");
  return foto;
}

}  // namespace Fenlora::Unas
