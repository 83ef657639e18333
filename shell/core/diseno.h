// The design every screen of the app is drawn in: a portrait phone of 1242 x 2688 canvas units
// (2688 x 1242 in a landscape window), and the app's plum ink for texts on light panels.
#pragma once
#include "platform/core/color.h"
#include "platform/core/math.h"

namespace Fenlora::UI {

inline constexpr float AnchoDiseno = 1242, AltoDiseno = 2688;
inline constexpr platform::Vec2 ReferenciaVertical{AnchoDiseno, AltoDiseno};
inline constexpr platform::Vec2 ReferenciaHorizontal{AltoDiseno, AnchoDiseno};
inline constexpr platform::Color Ciruela{0x54 / 255.f, 0x0A / 255.f, 0x46 / 255.f, 1};  // #540A46

}  // namespace Fenlora::UI
