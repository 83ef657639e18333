// Engine-internal bookkeeping of objects and components. Not for app code.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace platform {

struct Lifecycle {
  // Runs wake/enable for a subtree that just became active in the hierarchy.
  static void Activate(Object* o);
  // Runs disable for a subtree that just stopped being active; stops its routines.
  static void Deactivate(Object* o);
  static void EnableComponent(Component* c);
  static void DisableComponent(Component* c);
  static void RunFirstFrames();
  static void RunUpdates();
  static void RunAfterUpdates();
  // Destroys everything whose destruction is due (loops until nothing more is pending).
  static void ProcessDestroys();
  static void ProcessTimedDestroys();
  // Requests destruction of every non-kept root of the given scene id.
  static void DestroySceneRoots(int sceneId);
  static void DestroyAll();
  // Wakes everything held back while a scene was being built.
  static void ReleaseHeldWakes();
  static int CurrentSceneId();
  static void SetCurrentSceneId(int id);
  static void StopRoutinesOf(Component* c);
  static void KillSubtreeHandles(Object* o);
  static void RunDestroyHooks(Object* o);
  static void Unlist(Component* c);
  static void CompactUpdateList();
  static void Reset();
};

}  // namespace platform
