#include "app/boot.h"

#include "platform/core/scene.h"

namespace fenlora_app {

void Boot(const BootOptions&) {
  // Scenes, in the order the home screen lists them; "Main" is the first scene.
  platform::Scenes::Register(FirstScene, [] {});
}

}  // namespace fenlora_app
