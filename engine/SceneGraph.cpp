/*
 * Keeps the tree of objects in each scene and runs the life of their components from Awake to
 * OnDestroy. A scene owns its objects and an object owns its components, while parent, child and
 * root links are plain pointers that must be updated together with that ownership. The world's
 * SceneRegistry holds the shared state: the component list that drives Start and Update, the
 * queues for delayed Awake and Destroy, and the epochs that tell caches when they are stale.
 * Changes to a transform mark its subtree dirty, and world values are worked out again on the next
 * read.
 */
#include "engine/SceneGraph.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/Internal.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

using internal::SceneRegistry;

namespace {

// Parents come before their children and siblings keep their order; the OnDestroy calls below rely
// on this for hierarchy order.
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (Transform* c : g->transform().children()) CollectSubtree(&c->gameObject(), out);
}

// A false return from `visit` ends the whole walk, not just this branch. An inactive child is
// skipped with everything below it, but the active state of `g` itself is not tested, so callers
// check it first.
bool VisitRec(const GameObject& g, bool includeInactive,
              const std::function<bool(const GameObject&)>& visit) {
  if (!visit(g)) return false;
  for (Transform* c : g.transform().children()) {
    const GameObject& child = c->gameObject();
    if (!includeInactive && !child.activeSelf()) continue;
    if (!VisitRec(child, includeInactive, visit)) return false;
  }
  return true;
}
}  // namespace

namespace internal {
// The table is shared by every world in the process, hence the lock. Numbers start at 1, and a
// type seen before keeps its number because try_emplace leaves an existing entry alone.
uint32_t ComponentTypeNumber(const std::type_info& type) {
  static std::mutex guard;
  static std::unordered_map<std::type_index, uint32_t> numbers;
  const std::lock_guard<std::mutex> lock(guard);
  return numbers.try_emplace(type, static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

void UpdateComponents() {
  Scenes().UpdateComponents();
}
void FlushDestroyQueue() {
  Scenes().FlushDestroyQueue();
}
}  // namespace internal

// ---- Object -----------------------------------------------------------------------------------

Object::Object()
    : homeWorld_(&World::Current()),
      life_(std::make_shared<const int>(0)),
      id_(homeWorld_->scenes().nextObjectId++) {}
Object::~Object() {
  if (firstTween_) internal::ForgetTweenTarget(*this);
}

// ---- Transform --------------------------------------------------------------------------------

void Transform::MarkDirty() {
  SceneRegistry& w = world().scenes();
  worldDirty_ = true;
  rotationDirty_ = true;
  // Each marked transform gets its own new number, so comparing versions shows whether it or an
  // ancestor has changed since.
  localVersion_ = ++w.transformEpoch;
  if (colliders_) internal::ColliderTransformMoved(*this);
  // Goes down even if this transform was already dirty: a child's cached world values depend on
  // each ancestor.
  for (Transform* c : children_) c->MarkDirty();
}

uint64_t Transform::version() const {
  return localVersion_;
}

// Rebuilt only when dirty. Asking the parent first refreshes the ancestors that need it, so a
// chain of clean parents costs one multiplication here.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
    cachedVersion_ = localVersion_;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  return localToWorldMatrix().inverse();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  // The translation of the world matrix sits under first index 3. A root has skipped this, as its
  // local position is already its world position.
  const Matrix4x4& m = localToWorldMatrix();
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Cached apart from the matrix and built from rotations alone, so that scale in the chain does not
// get into it.
Quaternion Transform::rotation() const {
  if (rotationDirty_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // Solves parent * local = q for the local rotation.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

// Multiplies the scales axis by axis up the chain and ignores rotations, so under a rotated parent
// with uneven scale it is only an approximation.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::SELF)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float deg, Space relativeTo) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  if (relativeTo == Space::SELF)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  // Turns the offset from the pivot, then adds the pivot back. With the pivot at (1,0,0), the
  // object at (2,0,0) and 180 degrees about y, the offset (1,0,0) becomes (-1,0,0) and the object
  // lands on (0,0,0).
  Vector3 p = point + q * (position() - point);
  SetPosition(p);
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  return localToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}
// Uses the rotation only, so the length is kept; TransformVector goes through the matrix and takes
// scale as well.
Vector3 Transform::TransformDirection(Vector3 d) const {
  return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
  return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(Vector3 v) const {
  return localToWorldMatrix().MultiplyVector(v);
}

// Unlinks the transform from the one list that holds it. The object stays owned by its scene and
// its `scene_` is unchanged, so the caller must link it to a new parent or root list afterwards,
// or delete it.
void SceneRegistry::DetachFromParentOrRoots(Transform& t) {
  std::vector<Transform*>* list = nullptr;
  if (t.parent_)
    list = &t.parent_->children_;
  else if (t.owner_->scene())
    list = &t.owner_->scene()->roots_;
  if (list) {
    auto it = std::find(list->begin(), list->end(), &t);
    if (it != list->end()) list->erase(it);
  }
  t.parent_ = nullptr;
  ++t.world().scenes().activationEpoch;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts the transform itself, so this also refuses making an object its own parent.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Warning("SetParent refused: the new parent is a descendant of '" + owner_->name() + "'");
    return;
  }
  // The world pose is read while the old parent is still linked; after the detach these calls
  // would give other values.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  SceneRegistry& w = world().scenes();
  SceneRegistry::DetachFromParentOrRoots(*this);
  if (newParent) {
    Scene* dst = newParent->owner_->scene();
    // The move comes after the detach, which finds a root's list through the object's current
    // scene.
    if (dst != owner_->scene()) w.MoveSubtreeToScene(owner_, dst);
    newParent->children_.push_back(this);
  } else if (owner_->scene()) {
    SceneRegistry::AddRoot(owner_->scene(), this);
  }
  parent_ = newParent;
  // The detach raised the epoch before the new parent was set, so it is raised again to make
  // active states cached in between stale.
  ++w.activationEpoch;

  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(wp);
      localRotation_ = Quaternion::Inverse(newParent->rotation()) * wr;
      // Divides out the parent's scale per axis: world scale 6 under a parent scale of 2 gives a
      // local 3. An axis where the parent has scale 0 cannot be divided and takes the world scale
      // as it is.
      Vector3 ps = newParent->lossyScale();
      localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                     ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // The local fields were written directly, and even unchanged ones now mean another world pose.
  MarkDirty();
  // Leaving an inactive parent can make the object active for the first time, so its delayed Awake
  // calls are due. The counter spares the walk when no component is waiting.
  if (w.unawoken > 0 && owner_->activeInHierarchy()) w.RequestAwake(owner_);
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->owner_->name() == childName) return c;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = SceneRegistry::SiblingsOf(*this);
  // An object that is in no list reports 0, the same as a first sibling.
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int i) {
  std::vector<Transform*>* list = SceneRegistry::SiblingsOf(*this);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // The count is taken after the removal: with three siblings, index 5 is clamped to 2, which is
  // the last place. Negative values go to the front.
  int n = static_cast<int>(list->size());
  i = std::clamp(i, 0, n);
  list->insert(list->begin() + i, this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// True for the transform itself too, and false for a null ancestor.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// ---- Component --------------------------------------------------------------------------------

Component::~Component() {
  // Routines are matched by the owner's address, so they are stopped while that address still
  // belongs to this component.
  internal::StopRoutinesOf(this);
  SceneRegistry& w = world().scenes();
  // A component that dies without having had its Awake is still in the count and must be taken
  // out, or the count would stay above zero.
  if (!awoken_) --w.unawoken;
  w.Unregister(this);
}

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // No callback runs here. The update loop sees the new state when it next reaches this component.
  ++world().scenes().activationEpoch;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// ---- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  // The list is emptied before any component is deleted, so a destructor that looks at the object
  // finds no half-deleted neighbours. The last attached component goes first.
  auto comps = std::move(components_);
  while (!comps.empty()) comps.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject().scene() : internal::Scenes().EnsureActiveScene();
  // A parent that belongs to no scene falls back to the active one.
  if (!scene) scene = internal::Scenes().EnsureActiveScene();
  return scene->CreateObject(std::move(name), parent);
}

// The result is cached until the world's activationEpoch moves on, so any code that changes an
// active flag or a parent link must raise that epoch. After a change each object works out its
// state again once, on its next query, asking its parent only if it is active itself.
bool GameObject::activeInHierarchy() const {
  const uint64_t epoch = world().scenes().activationEpoch;
  if (activeEpoch_ != epoch) {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = active_ && (!parent || parent->gameObject().activeInHierarchy());
    activeEpoch_ = epoch;
  }
  return activeInHierarchy_;
}

void GameObject::SetActive(bool a) {
  if (active_ == a) return;
  active_ = a;
  SceneRegistry& w = world().scenes();
  ++w.activationEpoch;
  // Switching on an object below an inactive ancestor wakes nothing yet; the later activation of
  // that ancestor walks down to it.
  if (a && w.unawoken > 0 && activeInHierarchy()) w.RequestAwake(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  SceneRegistry& w = world().scenes();
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  w.Register(raw);
  ++w.unawoken;
  // Inside a build scope Awake waits until the tree is complete. Outside one it runs before Attach
  // returns, or not yet if the object is inactive; the component then stays counted in `unawoken`.
  if (w.buildDepth > 0) {
    w.pendingAwake.emplace_back(this);
  } else if (!destroyRequested_ && activeInHierarchy()) {
    // Set before the call, so that an Awake which switches its own object off and on does not run
    // a second time.
    raw->awoken_ = true;
    --w.unawoken;
    raw->Awake();
  }
}

void GameObject::VisitDescendants(bool includeInactive,
                                  const std::function<bool(const GameObject&)>& visit) const {
  // Tests the whole chain above, so an object below an inactive ancestor yields no visits at all.
  if (!includeInactive && !activeInHierarchy()) return;
  VisitRec(*this, includeInactive, visit);
}

void GameObject::VisitAll(bool includeInactive,
                          const std::function<bool(const GameObject&)>& visit) {
  SceneRegistry& w = internal::Scenes();
  for (auto& s : w.scenes) {
    // A copy, because a visit may add or reorder roots while this loop runs.
    std::vector<Transform*> roots = s->roots_;
    for (Transform* r : roots) {
      if (!includeInactive && !r->gameObject().activeSelf()) continue;
      if (!VisitRec(r->gameObject(), includeInactive, visit)) return;
    }
  }
}

// Finds active objects only. With duplicate names the first in scene order, depth first, wins; the
// persistent scene stands first in that order.
GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  VisitAll(false, [&](const GameObject& g) {
    if (g.name() != name) return true;
    found = const_cast<GameObject*>(&g);
    return false;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitAll(false, [&](const GameObject& g) {
    if (g.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&g));
    return true;
  });
  return out;
}

// ---- Scene ------------------------------------------------------------------------------------

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(&t->gameObject());
  return out;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  // The parent decides the scene: a call on one scene with a parent in another is passed on, so
  // parent and child share an owner.
  if (parent && parent->gameObject().scene() && parent->gameObject().scene() != this)
    return parent->gameObject().scene()->CreateObject(std::move(name), parent);
  // A stale handle to an unloaded scene must not collect objects nobody will ever drop.
  if (!loaded_ && !parent)
    return internal::Scenes().EnsureActiveScene()->CreateObject(std::move(name));
  auto g = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
  GameObject* raw = g.get();
  objects_.push_back(std::move(g));
  Transform& t = raw->transform_;
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
  } else {
    roots_.push_back(&t);
  }
  // Gives the new transform its first version number.
  t.MarkDirty();
  return raw;
}

// ---- Destroy ----------------------------------------------------------------------------------

void Destroy(GameObject* obj) {
  if (!obj) return;
  // Between frames the object is gone when this returns. During a frame it is queued until
  // Runtime::Step flushes the queue, so the rest of the current Update can still use it.
  if (!Runtime::inFrame())
    DestroyImmediate(obj);
  else
    obj->world().scenes().RequestDestroy(obj);
}

void Destroy(Component* c) {
  if (!c) return;
  if (!Runtime::inFrame())
    DestroyImmediate(c);
  else
    c->world().scenes().RequestDestroy(c);
}

void SceneRegistry::RequestDestroy(GameObject* obj) {
  if (obj->destroyRequested_ || obj->dying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(obj, subtree);
  // The whole subtree is marked, which stops further Start and Update calls at once, but only the
  // top is queued since its destruction takes the rest along.
  for (GameObject* g : subtree) g->destroyRequested_ = true;
  destroyQueue.push_back({Ref<GameObject>(obj), {}});
}

void SceneRegistry::RequestDestroy(Component* c) {
  if (c->destroyRequested_ || c->dying_) return;
  c->destroyRequested_ = true;
  destroyQueue.push_back({{}, Ref<Component>(c)});
}

std::vector<Transform*>* SceneRegistry::SiblingsOf(const Transform& t) {
  if (t.parent_) return &t.parent_->children_;
  Scene* s = t.owner_->scene_;
  return s ? &s->roots_ : nullptr;
}

// Only appends: the caller must have detached the transform first and have moved the object to the
// scene `s`, or it would stand in two lists.
void SceneRegistry::AddRoot(Scene* s, Transform* t) {
  s->roots_.push_back(t);
}

void DestroyImmediate(GameObject* obj) {
  if (obj) obj->world().scenes().DestroyObjectNow(obj);
}

void DestroyImmediate(Component* c) {
  if (c) c->world().scenes().DestroyComponentNow(c);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* top = &obj->transform().root()->gameObject();
  if (top != obj) Log::Warning("DontDestroyOnLoad on a child object; its root is kept instead");
  SceneRegistry& w = top->world().scenes();
  Scene* dst = w.EnsurePersistentScene();
  if (top->scene() == dst) return;
  // The detach has to precede the move: it looks up the root list through the object's scene,
  // which the move changes.
  SceneRegistry::DetachFromParentOrRoots(top->transform());
  w.MoveSubtreeToScene(top, dst);
  SceneRegistry::AddRoot(dst, &top->transform());
}

// ---- BuildScope -------------------------------------------------------------------------------

BuildScope::BuildScope() {
  ++internal::Scenes().buildDepth;
}

BuildScope::~BuildScope() {
  SceneRegistry& w = internal::Scenes();
  // Only the end of the outermost scope wakes objects. The depth is already 0 by then, so
  // components attached by those Awake calls are woken at once instead of being queued again.
  if (--w.buildDepth == 0) w.FlushPendingAwake();
}

// ---- SceneRegistry ----------------------------------------------------------------------------

Scene* SceneRegistry::NewScene(const std::string& name, int buildIndex) {
  auto s = std::unique_ptr<Scene>(new Scene(name, buildIndex));
  Scene* raw = s.get();
  scenes.push_back(std::move(s));
  return raw;
}

Scene* SceneRegistry::EnsureActiveScene() {
  // Without an active scene the last one that is not persistent is taken, as the loop runs to the
  // end. The persistent scene is not eligible, so a new scene is made if it is the only one.
  if (!active) {
    for (auto& s : scenes)
      if (s.get() != persistent) active = s.get();
  }
  if (!active) active = NewScene("Untitled", -1);
  return active;
}

Scene* SceneRegistry::EnsurePersistentScene() {
  if (!persistent) {
    auto s = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", -1));
    persistent = s.get();
    // At the front, so that searches and the hierarchy order for Awake begin with the persistent
    // objects.
    scenes.insert(scenes.begin(), std::move(s));
  }
  return persistent;
}

void SceneRegistry::UnloadSceneNow(Scene* scene) {
  auto it = std::find_if(scenes.begin(), scenes.end(),
                         [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
  if (it == scenes.end()) return;

  // OnDestroy for everything first (hierarchy order), then delete.
  std::vector<GameObject*> all;
  for (Transform* r : scene->roots_) CollectSubtree(&r->gameObject(), all);
  // Everything is marked before the first OnDestroy, so a Destroy call made from there on any of
  // these objects is ignored.
  for (GameObject* g : all) g->dying_ = g->destroyRequested_ = true;
  for (GameObject* g : all) {
    // A copy, since OnDestroy may attach components and so grow the object's own list.
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->dying_) continue;
      c->dying_ = true;
      // OnDestroy pairs with Awake: a component that did not get the one does not get the other.
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Taken out of the scene first, so destructors that reach the scene find its lists empty rather
  // than partly deleted.
  auto objects = std::move(scene->objects_);
  scene->objects_.clear();
  scene->roots_.clear();
  // Children before parents.
  std::reverse(objects.begin(), objects.end());
  objects.clear();

  // Looked up again because OnDestroy and destructors may have added or removed scenes, which
  // makes the earlier iterator invalid.
  it = std::find_if(scenes.begin(), scenes.end(),
                    [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
  if (it == scenes.end()) return;
  scene->loaded_ = false;
  // The empty scene object is kept, so old pointers to it still work and CreateObject can see
  // `loaded_` is false. DestroyEverything frees it.
  unloaded.push_back(std::move(*it));
  scenes.erase(it);
  if (persistent == scene) persistent = nullptr;
  if (active == scene) {
    active = nullptr;
    for (auto& s : scenes)
      if (s.get() != persistent) active = s.get();
  }
}

void SceneRegistry::DestroyEverything() {
  // OnDestroy may create objects and with them a new scene, so unloading repeats until none is
  // left. The limit of 64 rounds ends a cycle that would otherwise go on forever; what remains is
  // then dropped below.
  for (int guard = 0; guard < 64 && !scenes.empty(); ++guard) {
    std::vector<Scene*> list;
    for (auto& s : scenes) list.push_back(s.get());
    for (Scene* s : list) UnloadSceneNow(s);
  }
  unloaded.clear();
  scenes.clear();
  persistent = active = nullptr;
  // The list and its counters start afresh, but activationEpoch, transformEpoch and nextObjectId
  // are left alone here, so values cached against them are not mistaken for current ones.
  components.clear();
  nullSlots = 0;
  nextOrder = 1;
  unawoken = 0;
  buildDepth = 0;
  pendingAwake.clear();
  destroyQueue.clear();
}

void SceneRegistry::Register(Component* c) {
  c->order_ = nextOrder++;
  // The component remembers its index, which lets Unregister clear it without a search. Compact
  // must keep this up to date.
  c->slot_ = components.size();
  components.push_back(c);
}

void SceneRegistry::Unregister(Component* c) {
  if (c->slot_ < components.size() && components[c->slot_] == c) {
    // The slot is blanked, not erased: UpdateComponents may be walking the list by index, and an
    // erase would make it skip a component.
    components[c->slot_] = nullptr;
    ++nullSlots;
  }
}

// Closes the gaps while keeping creation order. It shifts indices, so it must not run inside the
// update loops.
void SceneRegistry::Compact() {
  size_t j = 0;
  for (size_t i = 0; i < components.size(); ++i) {
    if (!components[i]) continue;
    components[i]->slot_ = j;
    components[j++] = components[i];
  }
  components.resize(j);
  nullSlots = 0;
}

void SceneRegistry::UpdateComponents() {
  // Compacts once more than 64 slots and more than a quarter of the list are empty: 100 of 300
  // qualifies (400 > 300), 65 of 1000 does not (260).
  if (nullSlots > 64 && nullSlots * 4 > components.size()) Compact();
  // Components made during this frame wait for the next one.
  const size_t n = components.size();
  // Asked again right before each call, because an earlier Start or Update in the same pass may
  // have disabled or destroyed the component.
  auto runnable = [](Component* c) {
    return c && c->awoken_ && !c->destroyRequested_ && !c->dying_ &&
           !c->gameObject_->destroyRequested_ && c->isActiveAndEnabled();
  };
  // The cheap tests first: most components started long ago, and many never update.
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    if (!c || c->started_ || !runnable(c)) continue;
    c->started_ = true;
    c->Start();
  }
  // A second pass, so that every Start of this frame has run before the first Update. A component
  // enabled too late for the first pass has no Start yet and waits a frame.
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    if (!c || !c->updates_ || !c->started_ || !runnable(c)) continue;
    c->Update();
  }
}

void SceneRegistry::RequestAwake(GameObject* g) {
  if (buildDepth > 0) {
    pendingAwake.emplace_back(g);
    return;
  }
  AwakeSubtree(g);
}

void SceneRegistry::AwakeSubtree(GameObject* top) {
  if (!top->activeInHierarchy()) return;
  // Objects first collected, so Awake calls that reshape the tree don't disturb the walk.
  std::vector<Ref<GameObject>> order;
  VisitRec(*top, false, [&](const GameObject& g) {
    order.emplace_back(const_cast<GameObject*>(&g));
    return true;
  });
  for (auto& ref : order) {
    GameObject* g = ref.get();
    if (!g || g->destroyRequested_ || g->dying_ || !g->activeInHierarchy()) continue;
    // By index and with the size read each time, as Awake may attach components and move the
    // list's storage.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_ || c->dying_) continue;
      c->awoken_ = true;
      --unawoken;
      c->Awake();
      // The Ref is tested first: if it gives null, the object is gone and `g` must not be read.
      if (!ref.get() || g->dying_) break;  // Awake destroyed its own object
    }
  }
}

namespace {
// Position of an object in the world's hierarchy order, for sorting: scene, then the sibling
// index at each level from the root down. Root indices come from a prepared map, as a scene
// may have many roots.
std::vector<size_t> HierarchyKey(GameObject* g, const SceneRegistry& w,
                                 const std::unordered_map<const Transform*, size_t>& rootIndex) {
  // Filled from the object upwards and then reversed. Sibling 2 under root 4 in scene 1 pushes 2,
  // 4, 1 and ends as 1, 4, 2. Keys compare from the left, so a parent, whose key is a prefix,
  // sorts before its children.
  std::vector<size_t> key;
  Transform* t = &g->transform();
  for (; t->parent(); t = t->parent()) key.push_back(static_cast<size_t>(t->GetSiblingIndex()));
  auto it = rootIndex.find(t);
  key.push_back(it == rootIndex.end() ? 0 : it->second);
  // An object whose scene is not in the list keeps this value and sorts after all others.
  size_t sceneIndex = w.scenes.size();
  for (size_t i = 0; i < w.scenes.size(); ++i)
    if (w.scenes[i].get() == g->scene()) sceneIndex = i;
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}
}  // namespace

void SceneRegistry::FlushPendingAwake() {
  for (int guard = 0; guard < 1000 && !pendingAwake.empty(); ++guard) {
    std::vector<Ref<GameObject>> pending;
    // The swap leaves an empty queue for requests made by the Awake calls of this round; the outer
    // loop takes those next, for at most 1000 rounds.
    pending.swap(pendingAwake);
    std::unordered_set<GameObject*> set;
    for (auto& r : pending)
      if (GameObject* g = r.get()) set.insert(g);
    // Only the top-most pending objects; their walks cover the rest.
    std::vector<GameObject*> tops;
    std::unordered_set<GameObject*> seen;
    for (auto& r : pending) {
      GameObject* g = r.get();
      // An object is queued once per component attached in the scope, so repeats are dropped here.
      if (!g || !seen.insert(g).second) continue;
      bool covered = false;
      for (Transform* p = g->transform().parent(); p && !covered; p = p->parent())
        covered = set.count(&p->gameObject()) > 0;
      // An inactive pending ancestor covers its descendants too: its walk does nothing, but they
      // cannot be active either.
      if (!covered) tops.push_back(g);
    }
    // Queue order follows the attach calls; sorting makes Awake follow the tree instead.
    if (tops.size() > 1) {
      std::unordered_map<const Transform*, size_t> rootIndex;
      for (auto& sc : scenes)
        for (size_t i = 0; i < sc->roots_.size(); ++i) rootIndex[sc->roots_[i]] = i;
      std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
      for (GameObject* g : tops) keyed.emplace_back(HierarchyKey(g, *this, rootIndex), g);
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (size_t i = 0; i < tops.size(); ++i) tops[i] = keyed[i].second;
    }
    // Held as Refs, because waking one top object may destroy another that is still to come.
    std::vector<Ref<GameObject>> topRefs(tops.begin(), tops.end());
    for (auto& r : topRefs)
      if (GameObject* g = r.get()) AwakeSubtree(g);
  }
}

void SceneRegistry::DestroyObjectNow(GameObject* g) {
  if (g->dying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(g, subtree);
  // Marked as a whole before any OnDestroy runs, so a nested request to destroy part of this
  // subtree returns early.
  for (GameObject* o : subtree) o->dying_ = o->destroyRequested_ = true;
  for (GameObject* o : subtree) {
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->dying_) continue;
      c->dying_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  // OnDestroy may have added children; they go too.
  subtree.clear();
  CollectSubtree(g, subtree);
  // Unlinked before deletion, so the parent or root list is not left with a pointer to a deleted
  // transform.
  DetachFromParentOrRoots(g->transform());
  Scene* scene = g->scene_;
  if (!scene) return;
  std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
  // Ownership moves here first and the scene's list is closed up in its old order. Destructors
  // then run with that list complete, and the latest entries are deleted first.
  std::vector<std::unique_ptr<GameObject>> removed;
  auto& objs = scene->objects_;
  size_t j = 0;
  for (size_t i = 0; i < objs.size(); ++i) {
    if (doomed.count(objs[i].get()))
      removed.push_back(std::move(objs[i]));
    else
      objs[j++] = std::move(objs[i]);
  }
  objs.resize(j);
  while (!removed.empty()) removed.pop_back();
}

void SceneRegistry::DestroyComponentNow(Component* c) {
  if (c->dying_) return;
  c->dying_ = true;
  c->destroyRequested_ = true;
  GameObject* g = c->gameObject_;
  if (c->awoken_) c->OnDestroy();
  if (g->dying_) return;  // goes with its object
  auto& comps = g->components_;
  // Searched only after OnDestroy, which may have changed the list.
  auto it = std::find_if(comps.begin(), comps.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it == comps.end()) return;
  // Held until the function returns, so the destructor runs when the object's list no longer
  // contains the component.
  std::unique_ptr<Component> doomed = std::move(*it);
  comps.erase(it);
}

void SceneRegistry::FlushDestroyQueue() {
  // OnDestroy may queue more requests, which are handled in the same flush. After 100 rounds the
  // remainder stays queued for the next one.
  for (int guard = 0; guard < 100 && !destroyQueue.empty(); ++guard) {
    std::vector<DestroyRequest> queue;
    queue.swap(destroyQueue);
    for (auto& r : queue) {
      if (Component* c = r.component.get()) DestroyComponentNow(c);
      if (GameObject* g = r.object.get()) DestroyObjectNow(g);
    }
  }
}

// Moves ownership and `scene_` for a whole subtree. Parent links and root lists are not touched;
// SetParent and DontDestroyOnLoad update those around this call.
void SceneRegistry::MoveSubtreeToScene(GameObject* top, Scene* dst) {
  Scene* src = top->scene_;
  if (src == dst) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(top, subtree);
  std::unordered_set<GameObject*> moving(subtree.begin(), subtree.end());
  for (GameObject* g : subtree) g->scene_ = dst;
  if (!src) return;
  auto& objs = src->objects_;
  size_t j = 0;
  // Both the moved and the remaining objects keep their relative order, which unloading later uses
  // in reverse.
  for (size_t i = 0; i < objs.size(); ++i) {
    if (moving.count(objs[i].get()))
      dst->objects_.push_back(std::move(objs[i]));
    else
      objs[j++] = std::move(objs[i]);
  }
  objs.resize(j);
}

}  // namespace engine
