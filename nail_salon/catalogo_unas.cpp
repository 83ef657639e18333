/*
 * Publishes the living catalogue through a static reference, supplies the brush on waking and
 * resolves combined piece numbers.
 */
#include "nail_salon/catalogo_unas.h"

#include "nail_salon/pincel_una.h"

namespace Fenlora::Unas {

void CatalogoUnas::OnWake() {
  actual = platform::Ref<CatalogoUnas>(this);
  PincelUna::PonerAuroras(auroras);
  PincelUna::PonerPatron(brillos);
}

void CatalogoUnas::OnDestroy() {
  // A newer catalogue may already hold the reference and must keep it.
  if (actual == this) actual = {};
}

platform::Sprite CatalogoUnas::Pegote(int i) const {
  if (i < 0) return {};
  const auto n = static_cast<int>(stickers.size());
  if (i < n) return stickers[static_cast<std::size_t>(i)];
  // With 10 stickers, piece 12 is gem 2.
  if (i - n < static_cast<int>(gemas.size())) return gemas[static_cast<std::size_t>(i - n)];
  return {};
}

float CatalogoUnas::AnchoPegote(int i) const { return i < static_cast<int>(stickers.size()) ? 0.6f : 0.42f; }

}  // namespace Fenlora::Unas
