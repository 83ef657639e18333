// The guide hand: a skeletal pointing hand that shows a tap (looping "click" until the child acts)
// or a drag (three passes, then it hides itself) when the child has been idle.
#pragma once
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/tween/tween.h"

namespace Fenlora::Unas {

class ManitaGuia : public platform::Component {
 public:
  static constexpr int Pasadas = 3;
  static constexpr float Ida = 0.9f, Espera = 0.25f, Vuelta = 0.01f, Pausa = 0.15f;

  platform::Ref<platform::SkeletonGraphic> esqueleto;  // editor-set

  [[nodiscard]] bool Visible() const { return object().activeSelf(); }
  void Tocar(platform::Vec3 q);
  void Arrastrar(platform::Vec3 desde, platform::Vec3 hasta);
  void Preparar(platform::Vec3 q, std::string_view animacion);
  void Detener();
  void Ocultar();

 protected:
  void OnWake() override;
  void OnDestroy() override { Detener(); }

 private:
  platform::RectTransform* rect_ = nullptr;
  platform::Sequence secuencia_;
  bool haySecuencia_ = false;
};

}  // namespace Fenlora::Unas
