// One care tool on the hand screen's strip: a press counts as activity (and an inactive tool
// shakes), a drag from it carries the tool over the hand (Part of the hand screen, ManoUnas).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace Fenlora::Unas {

class ManoUnas;

// The care tools, with the tilt of the dragged tool image.
enum class Herramienta : std::int32_t {
  Jabon = 0,
  Esponja = 1,
  Toalla = 2,
  Cortaunas = 3,
  Lima = 4,
  Crema = 5,
  Varita = 6,
  Secador = 7
};

// Degrees the dragged image is turned by (0 for any other value).
[[nodiscard]] float Inclinacion(Herramienta h);

class HerramientaUna : public platform::Component,
                       public platform::PointerDownHandler,
                       public platform::BeginDragHandler,
                       public platform::DragHandler,
                       public platform::EndDragHandler {
 public:
  Herramienta tipo = Herramienta::Jabon;
  platform::Ref<ManoUnas> mano;
  int lugar = 0;  // its element index on the strip

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnEndDrag(platform::PointerEventData& e) override;
};

// Puts the eight care tools on the strip's elements 0..6 and 12 (made under tira, left of the tray),
// with their pictures from the pack ("unas/album/herramienta-*"), and returns them in tool order.
std::vector<platform::Ref<HerramientaUna>> ArmarHerramientas(platform::Object* tira,
                                                             std::vector<platform::Ref<platform::Object>>& elementos);

}  // namespace Fenlora::Unas
