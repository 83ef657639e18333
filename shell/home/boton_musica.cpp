/*
 * Runs a press-and-hold button for one pointer at a time. A press records the pointer, repaints,
 * squashes the button and then raises its event; only that pointer's release undoes it. Pintar
 * derives sprite and size from the held state, so each state change is followed by a call to it.
 * All scale tweens are tied to the transform, and each new motion first kills the previous one.
 */
#include "shell/home/boton_musica.h"

#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Main {

namespace {

// A sprite's size in canvas units as an image shows it at its native size.
platform::Vec2 TamanoDe(const platform::Sprite& s, const platform::Image& img) {
  const float ppu = img.pixelsPerUnit() > 0 ? img.pixelsPerUnit() : 1.f;
  return s.rect().size() / ppu;
}

}  // namespace

void BotonMusica::OnWake() { Pintar(); }

void BotonMusica::Poner(platform::Sprite nuevoNormal, platform::Sprite nuevoPresionado) {
  normal = std::move(nuevoNormal);
  presionado = std::move(nuevoPresionado);
  Pintar();
}

// The scale comes from the normal face and serves both: with ancho 250 and a normal face 200 wide
// it is 1.25, so a pressed face 190 wide shows at 237.5.
float BotonMusica::Factor() const {
  const platform::Image* img = GetComponent<platform::Image>();
  if (ancho <= 0 || !normal || !img) return 1;
  const float w = TamanoDe(normal, *img).x;
  return w > 0 ? ancho / w : 1.f;
}

platform::Vec2 BotonMusica::Medida() const {
  const platform::Image* img = GetComponent<platform::Image>();
  if (!normal || !img) return platform::EnsureRectTransform(object()).rect().size();
  return TamanoDe(normal, *img) * Factor();
}

void BotonMusica::Pintar() {
  platform::Image* img = GetComponent<platform::Image>();
  const platform::Sprite& cara = abajo && presionado ? presionado : normal;
  if (!img || !cara) return;
  img->SetSprite(cara);
  platform::EnsureRectTransform(object()).SetSizeDelta(TamanoDe(cara, *img) * Factor());
}

void BotonMusica::OnPointerDown(platform::PointerEventData& e) {
  // A second finger on a held button is ignored.
  if (e.button != platform::PointerButton::Left || abajo) return;
  abajo = true;
  dedo = e.pointerId;
  Pintar();
  platform::Tweens::Kill(&transform());
  platform::Tweens::Scale(transform(), EscalaApretado, SegundosApretar).SetEase(platform::Ease::OutQuad).SetRealTime();
  // Raised last, so a listener that changes the faces or hides the button finds the press already
  // recorded.
  alTocar.Raise();
}

void BotonMusica::OnPointerUp(platform::PointerEventData& e) {
  if (!abajo || e.pointerId != dedo) return;
  abajo = false;
  dedo = SinDedo;
  Pintar();
  platform::Tweens::Kill(&transform());
  // The target lets a later Kill on the transform stop the whole sequence.
  platform::Tweens::NewSequence()
      .Append(platform::Tweens::Scale(transform(), EscalaRebote, SegundosRebote).SetEase(platform::Ease::OutQuad))
      .Append(platform::Tweens::Scale(transform(), 1, SegundosVolver).SetEase(platform::Ease::OutBack))
      .SetTarget(&transform())
      .SetRealTime();
}

void BotonMusica::OnDisable() {
  abajo = false;
  dedo = SinDedo;
  // Killed before the scale is reset, or a running tween would overwrite it.
  platform::Tweens::Kill(&transform());
  transform().SetLocalScale({1, 1, 1});
  Pintar();
}

}  // namespace Fenlora::Main
