/*
 * Builds the child from the parent downwards: the object first, then its Image, whose type changes
 * to Sliced only when the options ask for it and the sprite is non-empty and has a border.
 */
#include "shell/ui/imagen_hija.h"

#include <utility>

#include "platform/ui/rect_transform.h"

namespace Fenlora::UI {

platform::Image* ImagenHija(std::string nombre, platform::Object* padre, const platform::Sprite& sprite,
                            const OpcionesImagen& opciones) {
  platform::Object* obj = platform::CreateUiObject(std::move(nombre), padre);
  auto* img = obj->AddComponent<platform::Image>();
  img->SetSprite(sprite);
  img->SetRaycastTarget(opciones.toques);
  if (opciones.rebanar && sprite && sprite.hasBorder()) img->SetType(platform::Image::Type::Sliced);
  return img;
}

}  // namespace Fenlora::UI
