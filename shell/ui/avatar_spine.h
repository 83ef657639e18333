// A contact's picture replaced by an animated character: its bust, looping an animation, inside
// a circular mask over a coloured disc and framed by a ring. Quitar gives the picture back.
#pragma once
#include <string_view>

#include "platform/render/material.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/image.h"

namespace Fenlora::UI {

class AvatarSpine {
 public:
  // Name of the avatar's root object under the picture.
  static constexpr std::string_view Nombre = "AvatarSpine";
  // Side the character is scaled for when the picture is not laid out yet.
  static constexpr float LadoSinMedida = 276;

  // The skeletal graphic, or null (no picture; or no data, the plain picture then shows).
  // yAbajo and yArriba are the bust's bottom and top in the character's units.
  static platform::SkeletonGraphic* Poner(platform::Image* foto, const platform::SkeletonDataRef& datos,
                                          platform::Material material, platform::Color fondo,
                                          platform::Color colorContorno, float yAbajo, float yArriba,
                                          std::string_view animacion = "idle");
  static void Quitar(platform::Image* foto);

  // The 256 x 256 white disc and ring, made once per run.
  static const platform::Sprite& Circulo();
  static const platform::Sprite& Anillo();
  // Alpha of a pixel (row i, column j) of a round sprite of thickness g (0: the filled disc).
  [[nodiscard]] static float AlfaRedondo(int i, int j, float g);

 private:
  static platform::Sprite Redondo(float g);
};

}  // namespace Fenlora::UI
