// The one way screens put a picture under a parent: a new UI object with an Image of the sprite.
#pragma once
#include <string>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace Fenlora::UI {

struct OpcionesImagen {
  bool toques = false;  // the picture catches touches (its raycast target)
  bool rebanar = true;  // a sprite with a border draws sliced (9-slice)
};

// The object nombre under padre (null: a root) with an Image of sprite (empty: none, a plain
// white rectangle). Returns the image.
platform::Image* ImagenHija(std::string nombre, platform::Object* padre, const platform::Sprite& sprite,
                            const OpcionesImagen& opciones = {});

}  // namespace Fenlora::UI
