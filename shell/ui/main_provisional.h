// A stand-in for the home scene "Main" until the home screen is built: a title in the current
// language and a button that squashes and sounds on tap, inside the safe area.
#pragma once

namespace Fenlora::UI {

// Scene builder: creates the stand-in's objects in the current scene.
void ConstruirMainProvisional();

}  // namespace Fenlora::UI
