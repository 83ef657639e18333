// Objects and components. See platform/README.md for the lifecycle rules and the frame order.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace platform {

class Object;

// Base of every behaviour. Hooks run on the main thread; none may destroy memory directly
// (use Object::Destroy, which is deferred to the end of the frame).
class Component : public HandleOwner {
 public:
  ~Component() override;

  [[nodiscard]] Object& object() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] bool enabled() const { return enabled_; }
  // Runs OnEnable/OnDisable at once when the object is active in the hierarchy.
  void SetEnabled(bool on);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool woken() const { return woken_; }
  [[nodiscard]] bool started() const { return started_; }

  template <typename T>
  [[nodiscard]] T* GetComponent() const;

  // Runs the routine synchronously up to its first wait. The routine stops when this
  // component is destroyed or its object is deactivated. Refused (warning, dead handle)
  // while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  Component() = default;
  // Once, when the object is first active in the hierarchy (or at once on creation when it is).
  virtual void OnWake() {}
  // Every time it becomes active and enabled.
  virtual void OnEnable() {}
  // Once, before the first OnUpdate, at the first-frame step of the frame after it was enabled.
  virtual void OnFirstFrame() {}
  // Every frame while active and enabled.
  virtual void OnUpdate() {}
  // Every frame after routines (layout fitters).
  virtual void OnAfterUpdate() {}
  // When it stops being active and enabled (also before destruction).
  virtual void OnDisable() {}
  // Once, at the end of the frame Destroy was asked in. Must not create objects.
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend struct Lifecycle;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool inUpdateList_ = false;
  bool destroyRequested_ = false;
  std::uint32_t updateIndex_ = 0;
};

// Marks a component type that needs others: `using Requires = RequiredComponents<A, B>;`
template <typename... Ts>
struct RequiredComponents {};

class Object final : public HandleOwner {
 public:
  // Creates an object under parent (null: a root of the current scene), active by default.
  // Components added to an active object wake and enable before AddComponent returns.
  static Object* Create(std::string name, Object* parent = nullptr);
  // Deferred to the end of the frame (or after delay seconds of game time). Idempotent.
  static void Destroy(Object* obj, float delaySeconds = 0);
  static void Destroy(Component* component);
  // Keeps a root object (and its subtree) across scene changes.
  static void KeepAcrossScenes(Object* obj);
  // Root objects of every loaded scene and the kept ones, in creation order.
  [[nodiscard]] static std::vector<Object*> Roots();
  // First object with this name among the roots of every scene, then their descendants (breadth first).
  [[nodiscard]] static Object* FindAnywhere(std::string_view name);
  // Raised for every object of a subtree the moment its destruction is asked for (not at the end of the frame).
  static Event<Object*>& onDestroyRequested();

  ~Object() override;

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation wakes and enables the whole newly active subtree before returning;
  // deactivation disables it at once and stops its routines.
  void SetActive(bool on);
  [[nodiscard]] int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  [[nodiscard]] bool destroyRequested() const { return destroyRequested_; }
  [[nodiscard]] bool keptAcrossScenes() const;
  // The scene the object belongs to ("" for kept objects).
  [[nodiscard]] const std::string& sceneName() const;

  [[nodiscard]] Object* parent() const { return parent_; }
  // Raw reparenting (the transform keeps its local values). Use Transform::SetParent to keep world placement.
  void SetParent(Object* newParent, int index = -1);
  [[nodiscard]] const std::vector<Object*>& children() const { return children_; }
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Object* child(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  [[nodiscard]] int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  [[nodiscard]] bool IsChildOf(const Object* ancestor) const;  // true for itself
  // Direct child by name (first match), or null.
  [[nodiscard]] Object* FindChild(std::string_view name) const;
  // Descendant by a "/"-separated path of names, or null.
  [[nodiscard]] Object* Find(std::string_view path) const;
  // "Root/Child/Grandchild".
  [[nodiscard]] std::string Path() const;

  [[nodiscard]] Transform& transform() const { return *transform_; }
  // Installs a transform subclass, copying the local values of the old one.
  void ReplaceTransform(std::unique_ptr<Transform> t);

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  [[nodiscard]] T* GetComponent() const;
  template <typename T>
  T* GetOrAddComponent();
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first. Skips inactive objects unless asked.
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] T* GetComponentInParent() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Component;
  friend struct Lifecycle;
  explicit Object(std::string name);
  void AttachComponent(std::unique_ptr<Component> c);
  template <typename... Ts>
  void AddRequired(RequiredComponents<Ts...>*);

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool destroyHooksRun_ = false;
  int layer_ = 0;
  int sceneId_ = 0;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<Transform> transform_;
};

// ---- templates ----

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <typename... Ts>
void Object::AddRequired(RequiredComponents<Ts...>*) {
  (GetOrAddComponent<Ts>(), ...);
}

template <typename T, typename... Args>
T* Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (requires { typename T::Requires; }) { AddRequired(static_cast<typename T::Requires*>(nullptr)); }
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

template <typename T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyRequested_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
T* Object::GetOrAddComponent() {
  if (T* t = GetComponent<T>()) return t;
  return AddComponent<T>();
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyRequested_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto walk = [&](auto& self, const Object* o) -> void {
    if (!includeInactive && !o->activeInHierarchy_) return;
    for (const auto& c : o->components_)
      if (!c->destroyRequested_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const Object* ch : o->children_) self(self, ch);
  };
  walk(walk, this);
  return out;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <typename T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace platform
