// Scene graph: objects, transforms, components, weak handles and scenes.
//
// The scene owns every object and every component. Everything else holds `Ref<T>`, a weak
// handle that reads as none once its target is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Scene;
namespace detail {
struct TweenState;
struct TweenIndex;
struct PhysicsWorld;
}  // namespace detail
class World;
namespace internal {
class SceneRegistry;
// A small number for each concrete component type (from 1), the same in every thread.
uint32_t ComponentTypeNumber(const std::type_info& type);
}  // namespace internal

// Anything a weak handle may point at: scene objects, transforms, components, resources.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<const int> lifeToken() const { return life_; }
  uint64_t instanceId() const { return id_; }
  // The world that was current when it was made.
  World& world() const { return *homeWorld_; }

 private:
  friend struct detail::TweenIndex;
  World* homeWorld_;
  std::shared_ptr<const int> life_;
  uint64_t id_;
  // The tweens on this object, oldest first: stopping them by target costs what it stops.
  detail::TweenState* firstTween_ = nullptr;
  detail::TweenState* lastTween_ = nullptr;
};

// Weak handle. `T` may be an interface implemented by a component (cross-cast through Object).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = ObjectOf(p)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static const Object* ObjectOf(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(p);
    } else {
      return dynamic_cast<const Object*>(p);
    }
  }
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

enum class Space { WORLD, SELF };

class Transform final : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 lossyScale() const;  // product of the scales up the chain

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(Vector3 u) {
    SetRotation(Quaternion::FromToRotation(Vector3::up(), u) * Quaternion::identity());
  }

  void Rotate(Vector3 eulerDeg, Space relativeTo = Space::SELF);
  void Rotate(Vector3 axis, float deg, Space relativeTo = Space::SELF);
  void RotateAround(Vector3 point, Vector3 axis, float deg);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const;  // rotation only
  Vector3 InverseTransformDirection(Vector3 d) const;
  Vector3 TransformVector(Vector3 v) const;  // rotation and scale
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose unless `worldPositionStays` is false. Refuses cycles.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view childName) const;  // direct children only
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // Bumped on every change of this transform or any ancestor; lets caches revalidate.
  uint64_t version() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class internal::SceneRegistry;
  friend struct detail::PhysicsWorld;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  void MarkDirty();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable Matrix4x4 world_;
  mutable Quaternion worldRotation_;
  mutable bool worldDirty_ = true;
  mutable bool rotationDirty_ = true;  // checks ask every tile's facing many times a move
  uint64_t localVersion_ = 0;
  mutable uint64_t cachedVersion_ = 0;
  uint32_t colliders_ = 0;  // box colliders on this transform: physics hears of its moves
};

class Component : public Object {
 public:
  ~Component() override;
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  // Lifecycle. Awake once when created (for objects built together, all Awake in hierarchy
  // order first); Start once before the first Update; Update each frame while active and
  // enabled; OnDestroy when destroyed.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Runs `action` after `seconds` of scaled time, unless this component is gone by then.
  RoutineHandle Invoke(float seconds, std::function<void()> action);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

  // internal::ComponentTypeNumber of this component's concrete type, learnt on first use.
  uint32_t typeNumber() const {
    if (typeNumber_ == 0) typeNumber_ = internal::ComponentTypeNumber(typeid(*this));
    return typeNumber_;
  }

 private:
  friend class GameObject;
  friend class internal::SceneRegistry;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool updates_ = true;  // overrides Update: the frame loop calls it
  bool destroyRequested_ = false;
  bool dying_ = false;  // OnDestroy has run or is running
  uint64_t order_ = 0;  // creation order: update order and deterministic scans
  size_t slot_ = 0;     // place in the world's update list
  mutable uint32_t typeNumber_ = 0;
};

// `c` is a T. A failed dynamic_cast compares type names level by level, and scene-wide
// look-ups make thousands of them per move: each concrete type's answer is learned once, and
// found again by the type's number.
template <class T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  // By type number: 0 not yet asked, 1 a T, 2 not a T.
  static thread_local std::vector<uint8_t> known;
  const uint32_t type = c->typeNumber();
  if (type >= known.size()) known.resize(type + 1, 0);
  uint8_t& answer = known[type];
  if (answer == 0) answer = dynamic_cast<T*>(c) ? 1 : 2;
  if (answer == 2) return nullptr;
  // An interface beside Component needs the cross cast.
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // Creates an object in the active scene (or under `parent`, in the parent's scene).
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool a);  // a first activation runs the pending Awake calls

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool isDestroyed() const { return destroyRequested_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // One that keeps Component's empty Update is left out of the frame's update loop.
    c->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then depth first in sibling order; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDescendants(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitDescendants(includeInactive, [&](const GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then its parent, and so on up.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy()) continue;
      if (T* c = g.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy()) continue;
      for (T* c : g.GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene-wide look-ups over all loaded scenes (the persistent one included), in hierarchy
  // order; inactive objects only when asked.
  static GameObject* Find(std::string_view name);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    VisitAll(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    VisitAll(includeInactive, [&](const GameObject& g) {
      // Straight into the result: no list per object (the solver asks this very often).
      for (auto& c : g.components_)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }

  // Visit in hierarchy order; the visitor returns false to stop.
  void VisitDescendants(bool includeInactive,
                        const std::function<bool(const GameObject&)>& visit) const;
  static void VisitAll(bool includeInactive, const std::function<bool(const GameObject&)>& visit);

 private:
  friend class Scene;
  friend class internal::SceneRegistry;
  friend class Component;
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> c);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyRequested_ = false;
  bool dying_ = false;  // being torn down right now
  // activeInHierarchy as of the world's activation epoch (asked for by every raycast hit).
  mutable bool activeInHierarchy_ = false;
  mutable uint64_t activeEpoch_ = 0;
  Scene* scene_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys at the end of the current frame (at once when no frame runs). Children go too.
void Destroy(GameObject* obj);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
// Moves a root object into the persistent scene that survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

// While a scope is open, Awake calls of new components wait; closing the outermost scope
// runs them in hierarchy order. Scene builders and template instantiation open one.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in creation order (sibling order of the roots).
  std::vector<GameObject*> GetRootGameObjects() const;
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

 private:
  friend class internal::SceneRegistry;
  friend class GameObject;
  friend class Transform;
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owns every object of the scene
  std::vector<Transform*> roots_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
