/*
 * Helpers for building screens in code, which ArmarLienzo combines into a whole canvas. The asset
 * lookups test for existence before loading and hand back an empty value otherwise, which
 * ArmarLienzo accepts for its backdrop by falling back to a flat colour. The zone it returns is a
 * sibling of the backdrop, so fitting the zone to the safe area does not shrink the backdrop.
 */
#include "shell/ui/armado.h"

#include <cctype>
#include <utility>

#include "platform/resources/resources.h"
#include "platform/text/letters.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"
#include "shell/core/diseno.h"
#include "shell/ui/imagen_hija.h"
#include "shell/ui/safe_area_fitter.h"

namespace Fenlora::UI {

platform::Sprite SpriteSiHay(std::string_view ruta) {
  return platform::Resources::Exists(ruta) ? platform::Resources::LoadSprite(ruta) : platform::Sprite{};
}

platform::SharedClip ClipSiHay(std::string_view ruta) {
  return !ruta.empty() && platform::Resources::Exists(ruta) ? platform::Resources::LoadClip(ruta) : nullptr;
}

platform::Sprite SpriteDe(const platform::Object* o) {
  auto* img = o ? o->GetComponent<platform::Image>() : nullptr;
  return img ? img->sprite() : platform::Sprite{};
}

platform::Object* NuevoUi(std::string nombre, platform::Object* padre) {
  platform::Object* o = platform::CreateUiObject(std::move(nombre), padre);
  o->SetLayer(platform::UiLayer);
  return o;
}

void Estirar(platform::RectTransform& r, platform::Vec2 min, platform::Vec2 max) {
  r.SetAnchors({0, 0}, {1, 1});
  // max is added to the top right corner, so a margin of 20 on every side takes min {20, 20} and
  // max {-20, -20}.
  r.SetOffsetMin(min);
  r.SetOffsetMax(max);
}

void CopiarRect(platform::RectTransform& a, const platform::RectTransform& de) {
  a.SetAnchors(de.anchorMin(), de.anchorMax());
  a.SetPivot(de.pivot());
  a.SetSizeDelta(de.sizeDelta());
  a.SetAnchoredPosition(de.anchoredPosition());
}

std::string NombreRenglon(std::string_view ingles) {
  std::string s = "contacto-";
  // The cast keeps std::isspace defined for bytes above 127, which a signed char would pass as
  // negatives. Blanks are not merged: "Pet Shop" gives "contacto-pet-shop", and two blanks would
  // give two dashes.
  for (char c : platform::ToLower(ingles)) s += std::isspace(static_cast<unsigned char>(c)) ? '-' : c;
  return s;
}

platform::Object* ArmarLienzo(platform::Object* raiz, const platform::Sprite& fondo, platform::Color sinFondo) {
  platform::Canvas* canvas = platform::Canvas::Create({.name = "Canvas",
                                                       .parent = raiz,
                                                       .scaleMode = platform::ScaleMode::ScaleWithScreenSize,
                                                       .referenceResolution = {AnchoDiseno, AltoDiseno},
                                                       .screenMatchMode = platform::ScreenMatchMode::MatchWidthOrHeight,
                                                       .matchWidthOrHeight = 0});
  canvas->object().SetLayer(platform::UiLayer);
  if (!platform::EventSystem::Current()) platform::EventSystem::EnsureExists();
  platform::Image* img = ImagenHija("Fondo", &canvas->object(), fondo);
  // White leaves the sprite's own colours untinted.
  img->SetColor(fondo ? platform::Color::White() : sinFondo);
  Estirar(img->rectTransform());
  // Made after the backdrop, so its content is drawn on top.
  platform::Object* zona = NuevoUi("ZonaSegura", &canvas->object());
  Estirar(platform::EnsureRectTransform(*zona));
  zona->AddComponent<SafeAreaFitter>();
  return zona;
}

}  // namespace Fenlora::UI
