#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace platform {

void InstallTweens() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // After the engine's own delayed timers, which run first in the Tweens phase.
  Engine::AddPhaseHook(FramePhase::Tweens, [] { Tweens::Update(Time::UnscaledDeltaTime(), Time::DeltaTime()); });
  Engine::AddStartHook("Tweens", [] { Tweens::Reset(); });
  Object::onDestroyRequested().SubscribeForever([](Object* o) { Tweens::KillLinked(o); });
}

}  // namespace platform
