/*
 * Turns one finger's touches into strokes and shows the painted pixels on a raw image. Pointer
 * events are mapped to canvas pixels by APixel and passed to Pintura, which holds the pixels.
 * Subir then sends the changed rows to the texture after the frame's update, or earlier when
 * Guardar asks for it. Abrir has to produce pixels before there is a texture to upload to.
 */
#include "colouring/lienzo_pintura.h"

#include <algorithm>

#include "platform/core/device.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Colorear {

using platform::Texture;
using platform::Vec2;

LienzoPintura::~LienzoPintura() = default;

void LienzoPintura::OnWake() {
  imagen = GetComponent<platform::RawImage>();
  // A lost release must never block painting: pausing or losing focus ends the stroke.
  pausa_ = platform::Device::onPause().Subscribe([this](bool pausada) {
    if (pausada) TerminarTrazo();
  });
  foco_ = platform::Device::onFocus().Subscribe([this](bool conFoco) {
    if (!conFoco) TerminarTrazo();
  });
}

void LienzoPintura::OnDisable() { TerminarTrazo(); }

void LienzoPintura::OnDestroy() {
  // Both callbacks capture this, so the subscriptions must not outlive the component.
  pausa_.Reset();
  foco_.Reset();
  textura.Release();
}

void LienzoPintura::Puntas(const Texture& suave, const Texture& crayon, int lado) {
  const platform::PixelBuffer s = suave ? suave.ReadPixels() : platform::PixelBuffer{};
  const platform::PixelBuffer c = crayon ? crayon.ReadPixels() : platform::PixelBuffer{};
  Pintura::Puntas(s.empty() ? nullptr : &s, c.empty() ? nullptr : &c, lado);
}

void LienzoPintura::Abrir(const Texture& dibujo, std::string claveDibujo, int ancho, int alto, RectEntero dondeDibujo) {
  Pintura::Abrir(dibujo ? dibujo.ReadPixels() : platform::PixelBuffer{}, std::move(claveDibujo), ancho, alto,
                 dondeDibujo);
  if (pixeles.empty()) return;
  // A texture of the same size is kept and not written here: the new pixels reach it only through
  // Subir, which does nothing unless sucio is set.
  if (!textura || textura.released() || textura.width() != Ancho() || textura.height() != Alto()) {
    textura.Release();
    textura = Texture::Create(Ancho(), Alto(), pixeles,
                              {.filter = platform::FilterMode::Bilinear,
                               .wrap = platform::WrapMode::Clamp,
                               .mipmaps = false,
                               .name = "lienzo-pintura"});
  }
  if (auto* img = imagen.Get()) img->SetTexture(textura);
}

void LienzoPintura::Subir() {
  if (!sucio || !textura || textura.released() || pixeles.empty()) return;
  // Rows 10 to 12 of a canvas 1000 wide give desde 10000 and cuantos 3000. The empty range set
  // below clamps to y0 = Alto() - 1 and y1 = 0, so on a canvas taller than one row nothing is
  // uploaded.
  const int y0 = std::clamp(filaSuciaMin, 0, Alto() - 1);
  const int y1 = std::clamp(filaSuciaMax, 0, Alto() - 1);
  if (y0 <= y1) {
    const std::size_t desde = static_cast<std::size_t>(y0) * static_cast<std::size_t>(Ancho());
    const std::size_t cuantos = static_cast<std::size_t>(y1 - y0 + 1) * static_cast<std::size_t>(Ancho());
    // Whole rows are contiguous in pixeles, so the changed band goes up without a copy.
    (void)textura.Upload(0, y0, Ancho(), y1 - y0 + 1, std::span(pixeles).subspan(desde, cuantos));
  }
  sucio = false;
  filaSuciaMin = std::numeric_limits<int>::max();
  filaSuciaMax = -1;
}

void LienzoPintura::OnAfterUpdate() { Subir(); }

bool LienzoPintura::Guardar() {
  Subir();
  return Pintura::Guardar();
}

std::optional<Texture> LienzoPintura::CargarMiniatura(std::string_view claveDibujo) {
  auto px = LeerMiniatura(claveDibujo);
  if (!px) return std::nullopt;
  return Texture::Create(*px, {.filter = platform::FilterMode::Bilinear,
                               .wrap = platform::WrapMode::Clamp,
                               .mipmaps = false,
                               .name = std::string(claveDibujo) + "-mini"});
}

bool LienzoPintura::APixel(Vec2 pantalla, Vec2& p) const {
  const platform::RectTransform* rt = platform::RectOf(&object());
  if (!rt) return false;
  Vec2 local;
  if (!platform::RectUtility::ScreenPointToLocalPoint(*rt, pantalla, local)) return false;
  const platform::Rect r = rt->rect();
  // Written as negated comparisons so that a NaN size is rejected too, before the divisions.
  if (!(r.width > 0) || !(r.height > 0)) return false;
  const Vec2 n{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
  if (n.x < -0.05f || n.x > 1.05f || n.y < -0.05f || n.y > 1.05f) return false;
  // Points in the 5 % margin snap to the edge. The 0.9999 keeps the result below the canvas size:
  // on a width of 1000, n.x = 1.03 gives 999.9, still inside column 999.
  p = {std::clamp(n.x, 0.0f, 0.9999f) * static_cast<float>(Ancho()),
       std::clamp(n.y, 0.0f, 0.9999f) * static_cast<float>(Alto())};
  return true;
}

void LienzoPintura::OnPointerDown(platform::PointerEventData& e) {
  // While a stroke runs, further fingers are ignored.
  if (!mapa || Trazando()) return;
  Vec2 p;
  if (!APixel(e.position, p)) return;
  Presionar(p, e.pointerId, e.position);
}

void LienzoPintura::OnInitializePotentialDrag(platform::PointerEventData& e) {
  // Strokes follow the finger from its first pixel of movement.
  e.useDragThreshold = false;
}

void LienzoPintura::OnDrag(platform::PointerEventData& e) {
  if (!Trazando() || e.pointerId != dedo) return;
  Vec2 p;
  // A point too far outside is skipped without ending the stroke, which goes on when the finger
  // returns.
  if (!APixel(e.position, p)) return;
  Arrastrar(p, e.pointerId);
}

// Also reached on a touch cancel, which the event system delivers as a release.
void LienzoPintura::OnPointerUp(platform::PointerEventData& e) { Soltar(e.pointerId); }

}  // namespace Fenlora::Colorear
