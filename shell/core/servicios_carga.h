// The scene change's template and engine-start resets: the loading screen and the menu song.
#pragma once

namespace platform {
class Object;
}

namespace Fenlora {

// What the app's build puts in the loading screen's template.
struct PlantillaCarga {
  bool muneco = false;  // the waving doll ("PantallaCarga/muneco-*") instead of the drawing
};

// Registers the window template "PantallaCarga" with platform::Templates and the engine-start
// resets of PantallaCarga and MusicaDelMenu (no song, at 0 s, volume 1). A later call replaces
// the template. Call at boot, before Engine::Start.
void InstalarCarga(const PlantillaCarga& plantilla = {});

// The template's builder: the object "PantallaCarga" under padre (null: a root) with the
// component's settings from the asset pack: the star, the loading sound and, with muneco, the
// doll. Missing art is logged by the resource store and left out.
platform::Object* ArmarPlantillaCarga(platform::Object* padre, const PlantillaCarga& plantilla);

}  // namespace Fenlora
