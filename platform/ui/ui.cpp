/*
 * Hooks event processing, canvas layout and canvas drawing into the engine's frame phases, once
 * per process.
 */
#include "platform/ui/ui.h"

#include "platform/core/engine.h"

namespace platform {

void InstallUi() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::AddPhaseHook(FramePhase::Input, [] {
    // Without a root canvas no event system is created.
    if (!EventSystem::Current() && Canvas::HasRootCanvas()) EventSystem::EnsureExists();
    if (EventSystem* es = EventSystem::Current()) es->Process();
  });
  Engine::AddPhaseHook(FramePhase::Layout, [] { Canvas::ForceUpdateCanvases(); });
  Engine::AddPhaseHook(FramePhase::Render, [] { Canvas::RenderAll(); });
}

}  // namespace platform
