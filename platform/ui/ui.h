// The UI canvas module: include this one header. Call InstallUi() once before the first frame.
//
// Frame steps the module plugs into (see platform/core/engine.h):
//   Input       the event system turns raw pointer input into UI events (one is created in the
//               current scene when a canvas exists and there is none)
//   AfterUpdate fitters and scroll views (component hooks)
//   Layout      every changed canvas: layout groups and fitters, size notifications, meshes, draw list
//   Render      canvases submitted to the renderer by sort order
#pragma once
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

// Registers the UI's frame hooks. Idempotent; the hooks survive Engine::Start.
void InstallUi();

}  // namespace platform
