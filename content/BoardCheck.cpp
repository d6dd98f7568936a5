/*
 * Answers two questions about the loaded board: does anything still move, and what is wrong with
 * it at rest. The motion query stops at the first sign of movement, while the check gathers a line
 * for each fault it meets and carries on, tiles first, then what actions left behind. Both start
 * from the level manager. Without one the motion query says false and the check reports the
 * missing manager, so a loop that waits for rest ends and the failure still shows.
 */
#include "content/BoardCheck.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/UtilHelper.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// A tile shares its cell's centre with the place under it; anything further is a move that
// stopped between cells (the game's own query still finds a place up to 0.75 away).
constexpr float kOnPlaceTolerance = 0.05f;

std::string TileLabel(const game::TileScript* tile) {
  const std::string& name = tile->gameObject().name();
  return tile->TileGroupParent ? tile->TileGroupParent->gameObject().name() + "/" + name : name;
}

// The board's name comes from the grandparent, as the direct parent is passed over; a place
// without a grandparent is labelled by its own name alone.
std::string PlaceLabel(const game::MovePlaceTile* place) {
  const engine::Transform* places = place->transform().parent();
  const engine::Transform* board = places ? places->parent() : nullptr;
  return (board ? board->gameObject().name() + "/" : std::string()) + place->gameObject().name();
}

std::string Fmt(Vector3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(engine::Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// rfind from position 0 is a prefix test: "rotation ghost 2" matches, "old rotation ghost" does
// not. "pivot" must match in full.
bool IsLeftover(const std::string& name) {
  return name.rfind("rotation ghost", 0) == 0 || name == "pivot";
}

// Each tile is judged against the place its own query finds under it, and one tile can yield
// several lines. Blocker positions are gathered beforehand, so the scene is walked once for them
// and not once per tile.
void CheckTiles(std::vector<std::string>& out) {
  std::vector<Vector3> blockers;
  GameObject::VisitAll(false, [&](const GameObject& g) {
    if (g.CompareTag(game::LayersAndTags::Tag::COLLISION_COLLIDER))
      blockers.push_back(g.transform().position());
    return true;
  });
  std::map<game::MovePlaceTile*, std::string> taken;
  for (game::TileScript* tile : GameObject::FindObjectsOfType<game::TileScript>()) {
    const std::string name = TileLabel(tile);
    const Vector3 at = tile->transform().position();
    // Comparisons with NaN are false, so a NaN position would slip through the distance tests
    // below without a word.
    if (!Finite(at)) continue;  // reported with the transforms
    game::MovePlaceTile* place = tile->GetMoveTileUnder();
    if (!place) {
      out.push_back(name + " stands on no place (off every board) at " + Fmt(at));
      continue;
    }
    const std::string where = PlaceLabel(place);
    if (!game::UtilHelper::IsTheSamePlane(&place->transform(), &tile->transform()))
      out.push_back(name + " stands on a place facing another way: " + where);
    const float off = Vector3::Distance(place->transform().position(), at);
    if (off > kOnPlaceTolerance)
      out.push_back(name + " stands " + std::to_string(off) + " off the centre of " + where);
    // Measured from the place and not the tile, so a tile that stopped short of the centre is
    // still matched with the blocker there.
    for (const Vector3& b : blockers)
      if (Vector3::Distance(b, place->transform().position()) < kOnPlaceTolerance)
        out.push_back(name + " stands on a blocker's place: " + where);
    // emplace keeps the first tile: with A, B and C on one place, B and C each get a line and both
    // name A.
    auto [it, fresh] = taken.emplace(place, name);
    if (!fresh) out.push_back(name + " shares its place " + where + " with " + it->second);
  }
}

void CheckMotionAndLeftovers(game::GameManagerScript& manager, std::vector<std::string>& out) {
  // A finished level keeps the input for good, on purpose.
  if (manager.isTileDrag && !manager.IsLevelAnimation) out.push_back("an action is still open");
  // A count below zero is reported here too, whereas the motion query takes just a positive count
  // as movement.
  if (manager.rotatingPivotAreasCounter != 0)
    out.push_back("pivot areas still counted as turning: " +
                  std::to_string(manager.rotatingPivotAreasCounter));
  for (game::TileGroupScript* group : GameObject::FindObjectsOfType<game::TileGroupScript>()) {
    const std::string& name = group->gameObject().name();
    if (group->isAnimating) out.push_back(name + " is still moving");
    if (!group->tileGroupGhostsNew.empty())
      out.push_back(name + " keeps " + std::to_string(group->tileGroupGhostsNew.size()) +
                    " roll ghosts");
  }
  for (game::TileGroupGhost* ghost : GameObject::FindObjectsOfType<game::TileGroupGhost>(true))
    out.push_back("a ghost is left in the scene: " + ghost->gameObject().name());
  GameObject::VisitAll(true, [&](const GameObject& g) {
    const std::string& n = g.name();
    // Ghost objects are reported above; their own pivots and the turn pivot here.
    if (IsLeftover(n) && !g.GetComponent<game::TileGroupGhost>())
      out.push_back("left in the scene: " + n);
    const engine::Transform& t = g.transform();
    // Local values are tested, so the line names the object holding the bad number and not the
    // children that inherit it.
    if (!Finite(t.localPosition()) || !Finite(t.localRotation()) || !Finite(t.localScale()))
      out.push_back("not a number in the transform of " + n);
    return true;
  });
  if (!manager.PossibleMovePlaceTiles.empty())
    out.push_back(std::to_string(manager.PossibleMovePlaceTiles.size()) +
                  " places still marked as move targets");
}

}  // namespace

bool BoardInMotion(bool countOpenAction) {
  game::GameManagerScript* gm = game::GameManagerScript::Get();
  if (!gm) return false;
  if (gm->rotatingPivotAreasCounter > 0) return true;
  if (countOpenAction && gm->isTileDrag) return true;
  // A rotator's turn and a plane's turn are tweens that raise no flag. Asked every frame of a
  // move: the groups and planes come from the manager's registry, not a scene-wide search.
  for (const engine::Ref<game::TileScript>& t : gm->Tiles) {
    // Empty references are passed over, and a tile without a group still goes on to the plane
    // test.
    const game::TileGroupScript* g = t ? t->TileGroupParent.get() : nullptr;
    if (g && (g->isAnimating || g->isRotating || engine::tween::IsTweening(&g->transform())))
      return true;
    const game::PlaneAreaScript* p = t ? t->GetComponentInParent<game::PlaneAreaScript>() : nullptr;
    if (p && engine::tween::IsTweening(&p->transform())) return true;
  }
  // A plane that carries none of the manager's tiles is reached only here.
  for (const engine::Ref<game::PlaneAreaScript>& p : gm->planeAreas)
    if (p && engine::tween::IsTweening(&p->transform())) return true;
  return false;
}

std::vector<std::string> CheckBoard() {
  std::vector<std::string> out;
  game::GameManagerScript* manager = game::GameManagerScript::Get();
  if (!manager) {
    out.push_back("no level manager");
    return out;
  }
  CheckTiles(out);
  CheckMotionAndLeftovers(*manager, out);
  return out;
}

}  // namespace content
