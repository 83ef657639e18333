// The small kit of screens built in code: pack pictures and sounds that may be missing, UI
// objects, stretched and copied rectangles, and a scene's canvas with its backdrop and safe zone.
#pragma once
#include <string>
#include <string_view>

#include "platform/audio/clip.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::UI {

// The pack's sprite or clip at ruta; empty (null) when the pack has none, so a screen draws a plain
// fallback instead of logging a failed load.
[[nodiscard]] platform::Sprite SpriteSiHay(std::string_view ruta);
[[nodiscard]] platform::SharedClip ClipSiHay(std::string_view ruta);
// The sprite of an object's image; empty without one.
[[nodiscard]] platform::Sprite SpriteDe(const platform::Object* o);

// A new UI object nombre under padre, on the UI layer.
platform::Object* NuevoUi(std::string nombre, platform::Object* padre);
// Stretches r over its parent, its corners offset by min (bottom left) and max (top right).
void Estirar(platform::RectTransform& r, platform::Vec2 min = {0, 0}, platform::Vec2 max = {0, 0});
// a takes the anchors, pivot, size and anchored position of de.
void CopiarRect(platform::RectTransform& a, const platform::RectTransform& de);

// The object name of a contact's row: "contacto-" and the English name in lower case (beyond
// ASCII too, never by the device's locale), each blank as "-".
[[nodiscard]] std::string NombreRenglon(std::string_view ingles);

// Under raiz: the overlay canvas "Canvas" scaled from 1242 x 2688 by the screen's width, the
// backdrop "Fondo" over all of it (the sprite; sinFondo when there is none) and "ZonaSegura",
// kept in the safe area, which it returns. Makes the event system when the scene has none.
platform::Object* ArmarLienzo(platform::Object* raiz, const platform::Sprite& fondo, platform::Color sinFondo);

}  // namespace Fenlora::UI
