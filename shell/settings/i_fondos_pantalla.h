// What the settings window needs from the wallpapers: the current choice, the thumbnails while it
// shows them, and a way to choose. The home screen's wallpaper service implements it.
#pragma once
#include <optional>
#include <vector>

#include "platform/render/sprite.h"

namespace Fenlora::Config {

class IFondosPantalla {
 public:
  virtual ~IFondosPantalla() = default;
  // The chosen wallpaper, 1 to 6.
  [[nodiscard]] virtual int Actual() const = 0;
  // One thumbnail per wallpaper in wallpaper order, held until DescargarMiniaturas; none when any is missing.
  [[nodiscard]] virtual std::optional<std::vector<platform::Sprite>> CargarMiniaturas() = 0;
  // Lets go of the thumbnails (their shared atlas).
  virtual void DescargarMiniaturas() = 0;
  // Chooses wallpaper numero (1 to 6; anything else is ignored).
  virtual void Elegir(int numero) = 0;
};

}  // namespace Fenlora::Config
