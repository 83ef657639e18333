/*
 * Keeps the object tree and drives component hooks from wake to destroy. The shared lists and
 * queues sit in one World, used without a lock. An enabled component passes through
 * firstFrameQueue into updateList, which both update passes walk. Destroy only marks, kills
 * handles and queues; ProcessDestroys later runs the hooks and frees the memory. While a scene is
 * being built, new objects collect in held and their hooks wait for ReleaseHeldWakes.
 */
#include <algorithm>

#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform {
namespace {

// Differs from ordinary scene ids, so clearing a scene by its id passes kept objects by.
constexpr int KeptSceneId = -1;

// Holds Refs, not pointers, because the target may be destroyed by other means before its time
// comes.
struct TimedDestroy {
  Ref<Object> object;
  Ref<Component> component;
  // A point in game time, not a remaining delay: a delay of 2.5 asked at 10 stores 12.5.
  double at = 0;
};

struct World {
  std::vector<Object*> roots;  // every root, creation order
  // Refs again, since a component may die between being enabled and its first frame.
  std::vector<Ref<Component>> firstFrameQueue;
  std::vector<Component*> updateList;  // started components; null where destroyed
  // Number of nulls in updateList; at zero, CompactUpdateList has nothing to do.
  std::size_t updateHoles = 0;
  std::vector<Object*> pendingObjects;
  std::vector<Component*> pendingComponents;
  std::vector<TimedDestroy> timed;
  std::vector<Object*> held;  // created while a scene was being built
  int currentSceneId = 1;
};

World& W() {
  static World w;
  return w;
}

Event<Object*>& DestroyRequestedEvent() {
  static Event<Object*> e;
  return e;
}

}  // namespace

// ---------- Component ----------

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

// woken_ counts too, so a component whose wake is still held back reports false.
bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy_ && woken_; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Here only the flag is stored, and Activate reads it later. woken_ is tested first because
  // object_ is set on attach, before any wake.
  if (!woken_ || !object_->activeInHierarchy_ || destroyRequested_) return;
  if (on)
    Lifecycle::EnableComponent(this);
  else
    Lifecycle::DisableComponent(this);
}

// ---------- Object ----------

Object::Object(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

Object::~Object() {
  // A parent owns its children. Nothing here unlinks this object from its own parent, so that must
  // be done before the delete.
  for (Object* c : children_) delete c;
}

Object* Object::Create(std::string name, Object* parent) {
  auto* o = new Object(std::move(name));
  World& w = W();
  if (parent) {
    o->parent_ = parent;
    o->sceneId_ = parent->sceneId_;
    parent->children_.push_back(o);
    // Copies the parent's state without running hooks, as there are no components yet.
    o->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->transform_->OnChildrenChanged();
  } else {
    o->sceneId_ = w.currentSceneId;
    w.roots.push_back(o);
  }
  o->transform_->OnParentChanged();
  if (Scenes::Building()) w.held.push_back(o);
  return o;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  // A component added to a doomed object gets the marks its siblings already have. It is not
  // woken, so OnDestroy will not run for it either.
  if (destroyRequested_) {
    raw->destroyRequested_ = true;
    raw->KillHandles();
    return;
  }
  if (activeInHierarchy_ && !Scenes::Building()) {
    // Set before the hook, so that an Activate reached from inside OnWake does not wake it twice.
    raw->woken_ = true;
    raw->OnWake();
    // OnWake may have disabled the component, deactivated the object or asked for destruction, so
    // everything is tested again.
    if (raw->enabled_ && activeInHierarchy_ && !raw->destroyRequested_) Lifecycle::EnableComponent(raw);
  }
}

void Object::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  bool now = on && parentActive;
  // Under an inactive parent only activeSelf_ changes; Activate picks it up when the parent comes
  // back.
  if (now == activeInHierarchy_) return;
  if (now) {
    // Must be set before the call, because Activate stops as soon as it finds the flag off.
    // Deactivate clears it itself.
    activeInHierarchy_ = true;
    Lifecycle::Activate(this);
  } else {
    Lifecycle::Deactivate(this);
  }
}

bool Object::keptAcrossScenes() const { return sceneId_ == KeptSceneId; }

const std::string& Object::sceneName() const {
  // Static because the function returns a reference.
  static const std::string empty;
  return sceneId_ == KeptSceneId ? empty : Scenes::Current();
}

void Object::SetParent(Object* newParent, int index) {
  // Path, IsChildOf and other walks follow parent_ until null, so a cycle would keep them going
  // forever.
  PLATFORM_ASSERT(newParent != this && !(newParent && newParent->IsChildOf(this)), "SetParent would make a cycle");
  World& w = W();
  bool wasActive = activeInHierarchy_;
  Object* old = parent_;
  if (old) {
    std::erase(old->children_, this);
    old->transform_->OnChildrenChanged();
  } else {
    std::erase(w.roots, this);
  }
  parent_ = newParent;
  if (newParent) {
    auto& ch = newParent->children_;
    // The index counts the list after this object was taken out: moving A in [A, B, C] to 2 gives
    // [B, C, A]. A negative or too large index appends.
    if (index < 0 || index > static_cast<int>(ch.size())) index = static_cast<int>(ch.size());
    ch.insert(ch.begin() + index, this);
    // The whole subtree takes the new parent's scene id, so moving it under a kept object keeps it
    // as well. The lambda receives itself in order to recurse.
    auto setScene = [](auto& self, Object* o, int id) -> void {
      o->sceneId_ = id;
      for (Object* c : o->children_) self(self, c, id);
    };
    setScene(setScene, this, newParent->sceneId_);
    newParent->transform_->OnChildrenChanged();
  } else {
    // A new root goes last, whatever the index, and keeps the scene id it had.
    w.roots.push_back(this);
  }
  transform_->OnParentChanged();
  bool nowActive = activeSelf_ && (!newParent || newParent->activeInHierarchy_);
  // Hooks run only when the move changes the active state; moving between two active parents
  // causes neither disable nor enable.
  if (nowActive != wasActive && !destroyRequested_) {
    if (nowActive) {
      activeInHierarchy_ = true;
      Lifecycle::Activate(this);
    } else {
      Lifecycle::Deactivate(this);
    }
  }
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : W().roots;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : W().roots;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the size itself is a valid place and means last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  if (parent_) parent_->transform_->OnChildrenChanged();
}

void Object::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : W().roots;
  // This is one past the last place, as the object is still in the list; SetSiblingIndex clamps
  // it. With three siblings, 3 becomes 2.
  SetSiblingIndex(static_cast<int>(list.size()));
}

// An object counts as its own child here, which SetParent's check relies on. A null ancestor gives
// false.
bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Object* Object::FindChild(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "/a//b" means "a/b", and an empty path gives this object. A name
    // not found makes cur null and ends the loop.
    if (!part.empty()) cur = cur->FindChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Object*>(cur);
}

std::string Object::Path() const {
  // Sized once and filled from the end, instead of a new string per ancestor.
  std::size_t size = 0;
  // Counts one separator per name, which is one too many: "a" under "root" gives 7 for the 6
  // characters of "root/a".
  for (const Object* o = this; o; o = o->parent_) size += o->name_.size() + 1;
  // Filled with slashes, so only the names need writing and the separators are stepped over.
  std::string p(size - 1, '/');
  std::size_t end = p.size();
  for (const Object* o = this; o; o = o->parent_) {
    end -= o->name_.size();
    p.replace(end, o->name_.size(), o->name_);
    // After the root's name end is already 0, and a further step would wrap the unsigned value.
    if (end > 0) --end;
  }
  return p;
}

void Object::ReplaceTransform(std::unique_ptr<Transform> t) {
  // Must come before the assignment, which frees the old transform. References to the old one are
  // invalid afterwards.
  t->CopyLocalFrom(*transform_);
  transform_ = std::move(t);
  transform_->OnParentChanged();
}

// Returns a copy, so callers can create or destroy roots while looping over it.
std::vector<Object*> Object::Roots() {
  std::vector<Object*> out;
  for (Object* r : W().roots)
    if (!r->destroyRequested_) out.push_back(r);
  return out;
}

Object* Object::FindAnywhere(std::string_view name) {
  // Searches level by level, so the match nearest a root wins. Doomed objects are skipped along
  // with everything below them.
  std::vector<Object*> level = Roots();
  while (!level.empty()) {
    std::vector<Object*> next;
    for (Object* o : level) {
      if (o->destroyRequested_) continue;
      if (o->name_ == name) return o;
      next.insert(next.end(), o->children_.begin(), o->children_.end());
    }
    level.swap(next);
  }
  return nullptr;
}

Event<Object*>& Object::onDestroyRequested() { return DestroyRequestedEvent(); }

void Lifecycle::KillSubtreeHandles(Object* o) {
  if (!o->destroyRequested_) {
    o->destroyRequested_ = true;
    o->KillHandles();
    for (auto& c : o->components_) {
      c->destroyRequested_ = true;
      c->KillHandles();
    }
  }
  // Goes on below an object that was already marked, since children may have been added to it
  // afterwards.
  for (Object* c : o->children_) KillSubtreeHandles(c);
}

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->destroyRequested_) return;
  World& w = W();
  if (delaySeconds > 0) {
    // Nothing is marked yet: the object stays fully alive until ProcessTimedDestroys finds it due.
    w.timed.push_back({obj, {}, Time::GameTime() + delaySeconds});
    return;
  }
  // Listeners (tweens linked to objects) hear of every object of the subtree at once.
  std::vector<Object*> subtree;
  auto collect = [&](auto& self, Object* o) -> void {
    if (o->destroyRequested_) return;
    subtree.push_back(o);
    for (Object* c : o->children_) self(self, c);
  };
  // Must run before KillSubtreeHandles, because collect skips marked objects and would then find
  // none. The same skip keeps an object from being announced twice.
  collect(collect, obj);
  Lifecycle::KillSubtreeHandles(obj);
  w.pendingObjects.push_back(obj);
  // Raised after marking and queueing, so a listener that calls Destroy on the same object again
  // has no effect.
  for (Object* o : subtree) DestroyRequestedEvent().Raise(o);
}

void Object::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  // From here the update passes skip the component; its OnDisable and OnDestroy wait for
  // ProcessDestroys.
  component->destroyRequested_ = true;
  component->KillHandles();
  W().pendingComponents.push_back(component);
}

void Object::KeepAcrossScenes(Object* obj) {
  if (!obj) return;
  // DestroySceneRoots looks only at roots, so marking just a child would still let it go with its
  // root.
  Object* root = obj;
  while (root->parent_) root = root->parent_;
  auto mark = [](auto& self, Object* o) -> void {
    o->sceneId_ = KeptSceneId;
    for (Object* c : o->children_) self(self, c);
  };
  mark(mark, root);
}

// ---------- lifecycle ----------

void Lifecycle::EnableComponent(Component* c) {
  // enableCalled_ pairs the two hooks: OnEnable does not repeat without an OnDisable between, and
  // DisableComponent does nothing without an earlier enable.
  if (c->enableCalled_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  // Turning a component off and on before its first frame queues it twice; RunFirstFrames skips
  // the second entry by started_.
  if (!c->started_) W().firstFrameQueue.push_back(c);
}

void Lifecycle::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void Lifecycle::Activate(Object* o) {
  // During a build only the flags travel down the tree.
  if (Scenes::Building()) {
    for (Object* ch : o->children_)
      if (ch->activeSelf_ && !ch->activeInHierarchy_) {
        ch->activeInHierarchy_ = true;
        Activate(ch);
      }
    return;
  }
  // Components can be added by hooks; index loops see them.
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->destroyRequested_) continue;
    if (!c->woken_) {
      c->woken_ = true;
      c->OnWake();
      // The hook may have switched off or doomed the object. A later Activate picks up the rest,
      // passing over what is already woken.
      if (!o->activeInHierarchy_ || o->destroyRequested_) return;
    }
    if (c->enabled_ && !c->destroyRequested_) EnableComponent(c);
    if (!o->activeInHierarchy_ || o->destroyRequested_) return;
  }
  // Children already marked active (built while wakes were held) still have hooks to run;
  // for the others, wake and enable are idempotent.
  for (std::size_t i = 0; i < o->children_.size(); ++i) {
    Object* ch = o->children_[i];
    if (ch->activeSelf_ && !ch->destroyRequested_) {
      ch->activeInHierarchy_ = true;
      Activate(ch);
    }
    if (!o->activeInHierarchy_) return;
  }
}

void Lifecycle::Deactivate(Object* o) {
  // Cleared first, so a hook that calls SetEnabled finds the object inactive and sets off no
  // further hooks.
  o->activeInHierarchy_ = false;
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    StopRoutinesOf(c);
    // The component keeps its place in updateList; the passes skip it while its object is
    // inactive.
    DisableComponent(c);
  }
  for (std::size_t i = 0; i < o->children_.size(); ++i) {
    Object* ch = o->children_[i];
    // The child's activeSelf_ is left alone, so a later Activate brings back the same children.
    if (ch->activeInHierarchy_) Deactivate(ch);
  }
}

void Lifecycle::RunFirstFrames() {
  World& w = W();
  std::vector<Ref<Component>> queue;
  // Swapped out, so components enabled by an OnFirstFrame hook wait for the next call.
  queue.swap(w.firstFrameQueue);
  for (Ref<Component>& r : queue) {
    Component* c = r.Get();
    // An inactive component is dropped from the queue; enabling it again requeues it, as started_
    // is still false.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->updateIndex_ = static_cast<std::uint32_t>(w.updateList.size());
    c->inUpdateList_ = true;
    w.updateList.push_back(c);
    c->OnFirstFrame();
  }
}

void Lifecycle::RunUpdates() {
  World& w = W();
  // The length is taken once, so anything appended during the pass waits for the next one.
  std::size_t n = w.updateList.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = w.updateList[i];
    // Tested just before each call, because an earlier OnUpdate in this pass may have disabled or
    // doomed the component.
    if (c && c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyRequested_) c->OnUpdate();
  }
}

void Lifecycle::RunAfterUpdates() {
  World& w = W();
  std::size_t n = w.updateList.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = w.updateList[i];
    if (c && c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyRequested_) c->OnAfterUpdate();
  }
}

void Lifecycle::Unlist(Component* c) {
  World& w = W();
  if (c->inUpdateList_) {
    // Leaves a null instead of erasing, which keeps the other components' updateIndex_ right.
    w.updateList[c->updateIndex_] = nullptr;
    c->inUpdateList_ = false;
    ++w.updateHoles;
  }
}

// Destroy hooks run children first; then the memory goes.
void Lifecycle::RunDestroyHooks(Object* o) {
  if (o->destroyHooksRun_) return;
  o->destroyHooksRun_ = true;
  for (std::size_t i = 0; i < o->children_.size(); ++i) RunDestroyHooks(o->children_[i]);
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    StopRoutinesOf(c);
    Unlist(c);
    // A component that was never woken gets no OnDestroy.
    if (c->woken_) {
      c->woken_ = false;
      c->OnDestroy();
    }
  }
}

void Lifecycle::CompactUpdateList() {
  World& w = W();
  if (w.updateHoles == 0) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < w.updateList.size(); ++i) {
    Component* c = w.updateList[i];
    if (!c) continue;
    // Unlist depends on this index. [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
    c->updateIndex_ = static_cast<std::uint32_t>(out);
    w.updateList[out++] = c;
  }
  w.updateList.resize(out);
  w.updateHoles = 0;
}

namespace {}  // namespace

void Lifecycle::ProcessDestroys() {
  World& w = W();
  // Repeats because OnDisable and OnDestroy hooks may ask for more destruction; the swaps below
  // leave empty lists to collect it.
  while (!w.pendingObjects.empty() || !w.pendingComponents.empty()) {
    std::vector<Component*> comps;
    comps.swap(w.pendingComponents);
    for (Component* c : comps) {
      Object* o = c->object_;
      if (o->destroyRequested_) continue;  // goes with its object
      StopRoutinesOf(c);
      DisableComponent(c);
      Unlist(c);
      if (c->woken_) {
        c->woken_ = false;
        c->OnDestroy();
      }
      auto& list = o->components_;
      // Looked up only after the hooks, which may have added components and moved the list.
      // Erasing the entry frees the component.
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<Object*> objs;
    objs.swap(w.pendingObjects);
    // A subtree's handles die with its root, so a requested parent means the parent is in this batch.
    std::vector<Object*> tops;
    // If a child and its parent were both requested, only the parent stays in tops; its destructor
    // deletes the child, which would otherwise be freed twice.
    for (Object* o : objs)
      if (!o->parent_ || !o->parent_->destroyRequested_) tops.push_back(o);
    for (Object* o : tops)
      if (o->activeInHierarchy_) Deactivate(o);
    for (Object* o : tops) RunDestroyHooks(o);
    bool rootsGone = false;
    for (Object* o : tops) {
      if (o->parent_) {
        // Unlinked before the delete, or the surviving parent would keep a dead pointer.
        std::erase(o->parent_->children_, o);
        o->parent_->transform_->OnChildrenChanged();
      } else {
        rootsGone = true;
      }
    }
    // Both flags are needed: a root doomed by a hook in this round has not run its own hooks yet
    // and must stay listed until the next.
    if (rootsGone) std::erase_if(w.roots, [](Object* r) { return r->destroyRequested_ && r->destroyHooksRun_; });
    // Deleted after all the hooks of the batch, so those hooks can still reach the other objects
    // in it.
    for (Object* o : tops) delete o;
  }
  CompactUpdateList();
}

void Lifecycle::ProcessTimedDestroys() {
  World& w = W();
  double now = Time::GameTime();
  // Collected first, since Destroy raises an event whose listeners may add to w.timed and upset
  // the iterator.
  std::vector<TimedDestroy> due;
  for (auto it = w.timed.begin(); it != w.timed.end();) {
    // The tolerance keeps a rounding error from holding a due object back for another pass.
    if (now >= it->at - Time::Epsilon) {
      due.push_back(*it);
      it = w.timed.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) {
    if (Object* o = d.object.Get()) Object::Destroy(o);
    if (Component* c = d.component.Get()) Object::Destroy(c);
  }
}

void Lifecycle::DestroySceneRoots(int sceneId) {
  for (Object* r : Object::Roots())
    if (r->sceneId_ == sceneId) Object::Destroy(r);
}

void Lifecycle::DestroyAll() {
  // Takes kept roots as well, unlike DestroySceneRoots.
  for (Object* r : Object::Roots()) Object::Destroy(r);
  ProcessDestroys();
}

void Lifecycle::ReleaseHeldWakes() {
  World& w = W();
  std::vector<Object*> held;
  held.swap(w.held);
  // Wake in scene order: each held root subtree in creation order.
  for (Object* o : held) {
    // An object that is inactive now wakes later, when SetActive turns it on.
    if (o->destroyRequested_ || !o->activeInHierarchy_) continue;
    // A held parent reaches this object through its own Activate. A new child under an older
    // parent has no such route and is activated directly.
    bool parentHeld = o->parent_ && std::find(held.begin(), held.end(), o->parent_) != held.end();
    if (parentHeld) continue;
    // Mark the subtree inactive-in-hierarchy flags as they are, then run the hooks.
    Activate(o);
  }
}

int Lifecycle::CurrentSceneId() { return W().currentSceneId; }
void Lifecycle::SetCurrentSceneId(int id) { W().currentSceneId = id; }

void Lifecycle::Reset() {
  // Must come before the clearing, because Unlist writes into updateList by index.
  DestroyAll();
  World& w = W();
  w.firstFrameQueue.clear();
  w.updateList.clear();
  w.updateHoles = 0;
  w.timed.clear();
  w.held.clear();
  w.currentSceneId = 1;
}

}  // namespace platform
