// Two small layout components of the salon: AOrilla pins an element to the visible left or right
// edge of the design-scaled content, and PanelRedondo gives an image the shared rounded corners.
#pragma once
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Unas {

class AOrilla : public platform::Component {
 public:
  int lado = 1;       // -1 left edge, 1 right edge
  float margen = 80;  // from the element's centre to the edge, design units

  [[nodiscard]] float AnchoVisto() const { return anchoVisto_; }

 protected:
  void OnWake() override;
  void OnEnable() override { anchoVisto_ = -1; }
  void OnAfterUpdate() override;

 private:
  platform::RectTransform* rect_ = nullptr;  // its own
  platform::Ref<platform::Object> contenido_, juego_;
  float anchoVisto_ = -1;
};

class PanelRedondo : public platform::Component {
 public:
  float radio = 0;  // corner radius; 0 gives the standard 62

 protected:
  void OnWake() override;
};

}  // namespace Fenlora::Unas
