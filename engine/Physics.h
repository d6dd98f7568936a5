// Box colliders and ray queries.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // normalised by the constructor
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An oriented box on its object's world transform (rotation and scale applied). The collider's
// tag is its object's tag. Disabled colliders and colliders of inactive objects are skipped.
// Queries see transform changes at once; a change of `center` or `size` alone is seen from the
// next frame or the next change of the collider's transform on, whichever comes first.
class BoxCollider : public Component {
 public:
  Vector3 center;         // local
  Vector3 size{1, 1, 1};  // local
  BoxCollider();
  ~BoxCollider() override;
  const std::string& tag() const;
  // World-space corners' bounds, for the broadphase and for tools.
  void GetWorldBounds(Vector3& min, Vector3& max) const;
  bool ContainsPoint(Vector3 worldPoint) const;
  uint64_t creationOrder() const { return creationOrder_; }

 private:
  friend struct detail::PhysicsWorld;
  uint64_t creationOrder_;
  Transform* watched_ = nullptr;  // once the broadphase knows it: its moves reach it
  uint32_t entry_ = 0;            // its place in the broadphase
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  BoxCollider* collider = nullptr;  // valid until the end of the frame
  Transform& transform() const { return collider->transform(); }
  GameObject& gameObject() const { return collider->gameObject(); }
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // One hit per collider at the ray's entry point. A collider whose box contains the origin is
  // not reported. Unsorted: ordered by collider creation. Hits farther than `maxDistance` are
  // left out, and the search stops there: callers that know their reach should give it.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                            float maxDistance = kInfinity);
  // The same hits without a copy, in a list physics keeps: valid until the next query. With
  // `nearestFirst` they come by distance (equal distances in creation order, NaN last), sorted
  // once for every time the same ray is asked.
  static const std::vector<RaycastHit>& RaycastAllView(const Ray& ray,
                                                       float maxDistance = kInfinity,
                                                       bool nearestFirst = false);
  // The hits RaycastAllView(ray, maxDistance, true) lists, offered in that order until `visit`
  // returns true (then true); the search goes only as far as the hits offered. `visit` must
  // cast no ray.
  static bool RaycastNearestFirst(const Ray& ray, float maxDistance,
                                  const std::function<bool(const RaycastHit&)>& visit);
  // Nearest first, stable, NaN distances last.
  static void SortNearestFirst(std::vector<RaycastHit>& hits);
  // The nearest hit, if any.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
  // Changes whenever a query could answer otherwise: a collider came, went, moved, changed its
  // box, or an object or collider was switched on or off. Callers keep what they found under it.
  static uint64_t stateVersion();
  static int colliderCount();
};

}  // namespace engine
