/*
 * Writes the live board as a text key, copies it into a snapshot and puts a snapshot back. The key
 * is a sorted list of lines, one or none per object, so boards are compared as strings; the
 * snapshot holds references to the live objects beside copies of their fields. Capture refuses a
 * moving board, because tweens and half-done moves are not saved. Restore checks that the objects
 * are still there, ends the open action, then sets the poses before the fields and the symbols'
 * display, which reads directions and distances from the poses.
 */
#include "session/BoardState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/BoardCheck.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"
#include "engine/Tween.h"
#include "game/core/Enums.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/flow/LevelAnimationManager.h"
#include "game/input/TileTouchCollider.h"
#include "game/input/TouchManager.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/FeatureSymbolJoiner.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/networks/PivotAreaPointScript.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "game/tiles/TileTwistTest.h"

namespace session {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::Vector3Int;
using game::EHighlightState;
using game::FeatureSymbolJoiner;
using game::FeatureSymbolScript;
using game::TileGroupScript;
using game::TileScript;

// Serves for kinds that GatherBoard does not list, such as the touch managers.
template <class T>
std::vector<T*> All() {
  return GameObject::FindObjectsOfType<T>();
}

// The pivot areas the boards hang under, each once: no scene-wide search of their own.
std::vector<game::PivotAreaPointScript*> PivotAreasOf(
    const std::vector<game::PlaneAreaScript*>& planes) {
  // Areas keep the order in which the planes first name them, and a plane without an area adds
  // nothing.
  std::vector<game::PivotAreaPointScript*> out;
  for (game::PlaneAreaScript* p : planes)
    if (game::PivotAreaPointScript* a = p->pivotAreaPointScript.get())
      if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
  return out;
}

// ---- Names and numbers of the key ---------------------------------------------------------

// Rounded to `digits` decimals, without "-0". The key is made for every board a search meets:
// no stream here.
std::string Num(float f, int digits) {
  // One digit means tenths; any other value means hundredths. Num(0.26, 1) goes 2.6, 3, "0.3", and
  // Num(0.996, 2) goes 99.6, 100, "1".
  const float scale = digits == 1 ? 10.0f : 100.0f;
  float v = std::round(f * scale) / scale;
  // Not a no-op: negative zero compares equal to zero, so this replaces it. Without it -0.004 at
  // two digits would print as "-0" and two equal boards would get different keys.
  if (v == 0.0f) v = 0.0f;
  char text[32];
  // Gives the shortest text that reads back as the same float, whatever the locale, which fits
  // easily in 32 characters.
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

std::string Vec(Vector3 v, int digits) {
  return "(" + Num(v.x, digits) + "," + Num(v.y, digits) + "," + Num(v.z, digits) + ")";
}

std::string Grid(Vector3Int v) {
  return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}

// A tile keeps its name within the group it was made in, wherever it goes later.
std::string TileId(const TileScript* t) {
  // A tile named T made in group A and now held by group B is still "A/T"; its present group is
  // written separately in the tile's own line.
  if (!t) return "-";
  const TileGroupScript* made = t->OriginalTileGroupParent.get();
  return (made ? made->gameObject().name() : std::string("-")) + "/" + t->gameObject().name();
}

// A symbol or joiner by its tile.
template <class Feature>
std::string FeatureId(const Feature* f) {
  return f ? TileId(f->TileParent.get()) : "-";
}

std::string GroupName(const TileGroupScript* g) {
  return g ? g->gameObject().name() : "-";
}

// A parent by its own and its parent's names ("Top/Tiles").
std::string ParentName(const Transform& t) {
  // An object at the scene's root gives "-", and one directly under a root gives just the root's
  // name.
  const Transform* p = t.parent();
  if (!p) return "-";
  const Transform* pp = p->parent();
  return (pp ? pp->gameObject().name() + "/" : std::string()) + p->gameObject().name();
}

std::string Pose(const Transform& t) {
  // Forward and up together fix the rotation. The rounding hides the small drift that moves leave
  // behind: a position of 0.4999 reads as 0.5, so the same place gives the same text.
  return "at=" + Vec(t.position(), 2) + " f=" + Vec(t.forward(), 1) + " u=" + Vec(t.up(), 1);
}

// Registry order is state: a turn re-keys the records by it.
template <class Feature>
std::string RecordsText(const Feature& f) {
  std::string text;
  for (const auto& [key, record] : f.tileCheckedConnectorStateDictionary)
    text += Grid(key) + ":" + FeatureId(record->connectedTile.get()) + ":" +
            std::to_string(record->wasChecked) + ";";
  return text;
}

// An arm is named by the grid direction it points in now, so an arm along +x in state 2 gives
// "(1,0,0)=2;". Sorting keeps the order of the connector list out of the key, unlike the records,
// whose order counts.
std::string ArmsText(const std::vector<Ref<game::SymbolConnectorScript>>& symbolConnectors) {
  std::vector<std::string> arms;
  for (const auto& arm : symbolConnectors)
    if (arm)
      arms.push_back(Grid(game::MathHelper::ToGridPosition(arm->transform().right())) + "=" +
                     std::to_string(static_cast<int>(arm->symbolState)));
  std::sort(arms.begin(), arms.end());
  std::string text;
  for (const std::string& a : arms) text += a + ";";
  return text;
}

std::string Flag(bool b) {
  return b ? "1" : "0";
}

template <class Feature>
std::string FeatureLine(const char* kind, const Feature& f) {
  // The sound and line flags that a snapshot also saves are left out, so boards that differ in
  // those alone share a key.
  return std::string(kind) + " " + FeatureId(&f) + " ok=" + Flag(f.isOk) +
         " conflict=" + Flag(f.isConflict) + " records=" + RecordsText(f) +
         " arms=" + ArmsText(f.symbolConnectors);
}

// A segment end by its tile, segment and place in the segment.
std::string ConnectorEndId(const game::ConnectorNodeScript& n) {
  const game::ConnectorGroupScript* g = n.connectorGroupParent.get();
  return TileId(n.tileParent.get()) + "/" + (g ? g->gameObject().name() : std::string("-")) + "/" +
         n.gameObject().name();
}

// The mechanisms an end has found stay attached to it for the rest of the level.
std::string ConnectorEndLine(const game::ConnectorNodeScript& n) {
  const auto name = [](const engine::Component* c) {
    return c ? c->gameObject().name() : std::string("-");
  };
  return "connector-end " + ConnectorEndId(n) + " rotator=" + name(n.GetMultiPlaneRotator()) + ":" +
         std::to_string(n.isMultiPlaneConnectorTerminator) +
         " rail=" + name(n.GetMovablePlaneRail()) + ":" +
         std::to_string(n.isMovablePlaneRailTerminator);
}

// An end that has found nothing writes no line. No state is lost by that, since the line appears
// as soon as one of the four fields is set.
bool HasMechanism(const game::ConnectorNodeScript& n) {
  return n.multiPlaneRotator || n.movablePlaneRail || n.isMultiPlaneConnectorTerminator ||
         n.isMovablePlaneRailTerminator;
}

// What a board is made of, each kind in hierarchy order, as scene-wide look-ups list them.
struct BoardObjects {
  // Raw pointers, good for the call that gathered them; whatever must last longer is stored in
  // Board through Ref.
  std::vector<game::PlaneAreaScript*> planes;
  std::vector<TileGroupScript*> groups;
  std::vector<TileScript*> tiles;
  std::vector<game::HandScript*> hands;
  std::vector<FeatureSymbolScript*> symbols;
  std::vector<FeatureSymbolJoiner*> joiners;
  std::vector<game::MultiPlaneRotatorConnector*> rotators;
  std::vector<game::MovablePlaneRail*> rails;
  std::vector<game::ConnectorNodeScript*> connectorEnds;
};

template <class T>
void Collect(engine::Component* c, std::vector<T*>& out) {
  if (T* t = engine::ComponentAs<T>(c)) out.push_back(t);
}

// The key, the capture and the restore each look at the board many times: one walk of the
// level's scene (the board's only home; the menu lives elsewhere) instead of one per kind.
BoardObjects GatherBoard() {
  BoardObjects out;
  const game::GameManagerScript* gm = game::GameManagerScript::Get();
  engine::Scene* level = gm ? gm->gameObject().scene() : nullptr;
  // Without a manager or its scene the lists stay empty, and the loops over them do nothing.
  if (!level) return out;
  for (GameObject* root : level->GetRootGameObjects()) {
    // An inactive root is passed over together with everything under it.
    if (!root->activeSelf()) continue;
    root->VisitDescendants(false, [&](const GameObject& g) {
      for (const std::unique_ptr<engine::Component>& owned : g.components()) {
        engine::Component* c = owned.get();
        Collect(c, out.planes);
        Collect(c, out.groups);
        Collect(c, out.tiles);
        Collect(c, out.hands);
        Collect(c, out.symbols);
        Collect(c, out.joiners);
        Collect(c, out.rotators);
        Collect(c, out.rails);
        Collect(c, out.connectorEnds);
      }
      return true;
    });
  }
  return out;
}

}  // namespace

// Each line starts with the kind of its object, so a group and a plane of the same name cannot be
// confused. Without a game manager the key simply lacks the manager line.
std::string BoardKey() {
  const BoardObjects board = GatherBoard();
  std::vector<std::string> lines;
  if (game::GameManagerScript* gm = game::GameManagerScript::Get()) {
    std::string m = "manager animating=" + Flag(gm->IsLevelAnimation) +
                    " drag=" + Flag(gm->isTileDrag) +
                    " pivots=" + std::to_string(gm->rotatingPivotAreasCounter) + " queued=";
    // The queue is written in its own order, so the same tiles queued differently make another
    // key.
    for (const auto& t : gm->tileScriptsToCheckConnections) m += TileId(t.get()) + ";";
    lines.push_back(std::move(m));
  }
  // A moving board: where it stands and the rotation it turns to.
  for (game::PivotAreaPointScript* p : PivotAreasOf(board.planes))
    lines.push_back("pivot-area " + p->gameObject().name() + " " + Pose(p->transform()) +
                    " turning=" + std::to_string(p->isRotating) +
                    " to=" + Vec(p->currentRotation * Vector3::forward(), 1) +
                    Vec(p->currentRotation * Vector3::up(), 1));
  for (game::PlaneAreaScript* p : board.planes) {
    std::string buttons;
    for (const auto& t : p->tilesWithRotators) buttons += TileId(t.get()) + ";";
    lines.push_back("plane " + p->gameObject().name() + " in=" + ParentName(p->transform()) + " " +
                    Pose(p->transform()) + " buttons=" + buttons);
  }
  for (TileGroupScript* g : board.groups) {
    std::string line = "group " + GroupName(g) + " in=" + ParentName(g->transform()) +
                       " single=" + Flag(g->isOnSinglePlane) + " tiles=";
    // Tiles[0] is the group's reference tile: the order is state.
    for (const auto& t : g->Tiles) line += TileId(t.get()) + ";";
    // Links are sorted, unlike the tiles above: gripping group A and then B leaves the same links
    // as B and then A, and both must give the same key.
    std::vector<std::string> linked;
    for (const auto& other : g->connectedGroups) linked.push_back(GroupName(other.get()));
    std::sort(linked.begin(), linked.end());
    line += " linked=";
    for (const std::string& l : linked) line += l + ";";
    lines.push_back(std::move(line));
  }
  for (TileScript* t : board.tiles) {
    std::string line = "tile " + TileId(t) + " group=" + GroupName(t->TileGroupParent.get()) + " " +
                       Pose(t->transform()) +
                       " facing=" + std::to_string(static_cast<int>(t->facingDirection)) +
                       " hands=" + Flag(t->isHandsConnected);
    // A tile without a touch collider writes neither field, which differs from having both at
    // zero. Whether the box is enabled is saved in a snapshot but is not part of the key.
    if (const game::TileTouchCollider* c = t->tileTouchCollider.get())
      line +=
          " unmovable=" + Flag(c->isUnmovable) + " held=" + std::to_string(c->handConnectedCounter);
    lines.push_back(std::move(line));
  }
  // A grip is undone by what each hand holds, not by where the hand points now.
  for (game::HandScript* h : board.hands) {
    std::vector<std::string> held;
    for (const auto& g : h->heldGroups) held.push_back(GroupName(g.get()));
    // The prefix keeps a tile that was made draggable from reading like a held group.
    for (const auto& c : h->madeDraggable)
      held.push_back("drag:" + TileId(c ? c->TileParent.get() : nullptr));
    std::sort(held.begin(), held.end());
    std::string line = "hand " + TileId(h->GetComponentInParent<TileScript>()) + "/" +
                       ParentName(h->transform()) + " connected=" + Flag(h->isConnected) +
                       " holds=";
    for (const std::string& g : held) line += g + ";";
    lines.push_back(std::move(line));
  }
  for (FeatureSymbolScript* s : board.symbols) lines.push_back(FeatureLine("symbol", *s));
  for (FeatureSymbolJoiner* j : board.joiners) lines.push_back(FeatureLine("joiner", *j));
  // A mechanism acts on a change of its power only: what it last did carries over.
  for (game::MultiPlaneRotatorConnector* r : board.rotators)
    lines.push_back("rotator " + r->gameObject().name() + " turned=" + Flag(r->isRotated));
  for (game::MovablePlaneRail* r : board.rails)
    lines.push_back("rail " + r->gameObject().name() + " moved=" + Flag(r->isMoved));
  for (game::ConnectorNodeScript* n : board.connectorEnds)
    if (HasMechanism(*n)) lines.push_back(ConnectorEndLine(*n));
  // Moves reparent groups and so can change the order in which the walk meets them. Sorting takes
  // that order out, and boards that stand alike compare equal however they were reached.
  std::sort(lines.begin(), lines.end());
  size_t size = 0;
  // One extra for each newline: lines of 3 and 5 characters need 10, so the string is allocated
  // once.
  for (const std::string& l : lines) size += l.size() + 1;
  std::string key;
  key.reserve(size);
  for (const std::string& l : lines) (key += l) += '\n';
  return key;
}

namespace {

// ---- Capture ------------------------------------------------------------------------------

struct SavedPose {
  Ref<Transform> transform;
  // Null for an object at the scene's root. The local values below are relative to this parent and
  // mean nothing under another.
  Ref<Transform> parent;
  // Kept because the look-ups list objects in hierarchy order; losing it would change the order in
  // which later searches meet them.
  int sibling = 0;
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale;
};

// Fields that matter only during a move, such as isDrag or possibleMoveTiles, are not here:
// CancelOpenAction clears them instead.
struct SavedGroup {
  Ref<TileGroupScript> group;
  std::vector<Ref<TileScript>> tiles;
  std::vector<Ref<TileGroupScript>> connected;
  bool isOnSinglePlane = true;
  bool isOnlyClick = false;
  Vector3 originalLocalPosition;
  Ref<Transform> superOriginalParent;
  Ref<TileScript> tileToMoveWith;
};

// The group reference is kept apart from the transform's parent, which belongs to the tile's
// SavedPose; a restore needs both to agree.
struct SavedTile {
  Ref<TileScript> tile;
  Ref<TileGroupScript> groupParent;
  game::EDirection facing = game::EDirection::BEHIND;
  Vector3 currentUp;
  bool isHandsConnected = false;
  // Its touch collider.
  bool isUnmovable = false;
  int32_t handConnectedCounter = 0;
  bool colliderEnabled = true;
};

// Both lists are needed to let go after a restore: the groups to unlink and the colliders the grip
// made draggable.
struct SavedHand {
  Ref<game::HandScript> hand;
  bool isConnected = false;
  std::vector<Ref<TileGroupScript>> heldGroups;
  std::vector<Ref<game::TileTouchCollider>> madeDraggable;
};

template <class Feature>
struct SavedRecord {
  Vector3Int key;
  // May be the feature itself, which marks a connection through a network; PartnerOf sorts that
  // case out.
  Ref<Feature> partner;
  bool wasChecked = false;
};

// Keeps the arm's shown state together with the connector it is joined to, as the second can
// differ while the first is the same.
struct SavedArm {
  Ref<game::SymbolConnectorScript> arm;
  EHighlightState state = EHighlightState::OFF;
  Ref<game::SymbolConnectorScript> connected;
};

// Records just whether a beam was drawn. Its length and state are worked out again from the
// partner when it is restored.
struct SavedBeam {
  Ref<game::LaserBeamContainer> container;
  bool shown = false;
};

struct SavedSymbol {
  Ref<FeatureSymbolScript> symbol;
  bool isOk = false, isConflict = false, positiveConnection = false;
  bool okBeforeLine = false, conflictBeforeLine = false, okBeforeSound = false,
       conflictBeforeSound = false, refreshSound = false;
  std::vector<SavedRecord<FeatureSymbolScript>> records;
  std::vector<SavedArm> arms;
  std::vector<SavedBeam> beams;
};

struct SavedJoiner {
  Ref<FeatureSymbolJoiner> joiner;
  bool isOk = false, isConflict = false, positiveConnection = false;
  bool okBeforeSound = false, conflictBeforeSound = false, refreshSound = false;
  std::vector<SavedRecord<FeatureSymbolJoiner>> records;
  std::vector<SavedArm> arms;
};

// Both references may be null, for an end that had found no mechanism when the snapshot was taken.
struct SavedConnectorEnd {
  Ref<game::ConnectorNodeScript> node;
  Ref<game::MultiPlaneRotatorConnector> rotator;
  Ref<game::MovablePlaneRail> rail;
  bool rotatorEnd = false, railEnd = false;
};

struct SavedPlane {
  Ref<game::PlaneAreaScript> plane;
  std::vector<Ref<TileScript>> withRotators;
};

// One form for two mechanisms: `on` holds isRotated for a rotator and isMoved for a rail.
template <class Mechanism>
struct SavedPower {
  Ref<Mechanism> mechanism;
  bool on = false;
};

struct SavedPivotArea {
  Ref<game::PivotAreaPointScript> area;
  // The rotation the area turns to, held apart from its transform. Restoring the pose alone would
  // leave the two in disagreement.
  Quaternion currentRotation;
};

// The concrete snapshot behind BoardState; RestoreBoard casts back to it. It owns no game object,
// and its references let a restore notice what has gone.
struct Board final : BoardState {
  // Ties the snapshot to one loaded level: RestoreBoard compares it with the current manager.
  Ref<game::GameManagerScript> manager;
  int32_t rotatingPivotAreas = 0;
  std::vector<Ref<TileScript>> queued;
  // Pivot areas, planes, groups, tiles, then rotators and rails: parents before the children
  // that may hang under them.
  std::vector<SavedPose> poses;
  std::vector<SavedPivotArea> pivotAreas;
  std::vector<SavedPlane> planes;
  std::vector<SavedGroup> groups;
  std::vector<SavedTile> tiles;
  std::vector<SavedHand> hands;
  std::vector<SavedSymbol> symbols;
  std::vector<SavedPower<game::MultiPlaneRotatorConnector>> rotators;
  std::vector<SavedPower<game::MovablePlaneRail>> rails;
  std::vector<SavedJoiner> joiners;
  std::vector<SavedConnectorEnd> connectorEnds;
};

// Local values are taken, not world ones, so a child comes out right once its parent has been
// restored too, wherever that parent stood in between.
SavedPose PoseOf(Transform& t) {
  return {
      &t, t.parent(), t.GetSiblingIndex(), t.localPosition(), t.localRotation(), t.localScale()};
}

// Records are copied in dictionary order so that they can be inserted again in the same order.
// Empty arm slots are skipped here, so a null arm found at restore means that the arm has gone
// since.
template <class Feature, class Saved>
void CaptureRecordsAndArms(const Feature& f, Saved& out) {
  for (const auto& [key, record] : f.tileCheckedConnectorStateDictionary)
    out.records.push_back({key, record->connectedTile, record->wasChecked});
  for (const auto& arm : f.symbolConnectors)
    if (arm) out.arms.push_back({arm, arm->symbolState, arm->connectedConnector});
}

SavedSymbol SymbolOf(FeatureSymbolScript& s) {
  SavedSymbol out;
  out.symbol = &s;
  out.isOk = s.isOk;
  out.isConflict = s.isConflict;
  out.positiveConnection = s.positiveConnection;
  out.okBeforeLine = s.IsOkBeforeCascadeLine;
  out.conflictBeforeLine = s.IsConflictBeforeCascadeLine;
  out.okBeforeSound = s.IsOKBeforeSFX;
  out.conflictBeforeSound = s.IsConflictBeforeSFX;
  out.refreshSound = s.refreshSFX;
  CaptureRecordsAndArms(s, out);
  // A container counts as showing a beam while it has at least one animator.
  for (const auto& c : s.laserBeamContainers)
    if (c) out.beams.push_back({c, !c->laserBeamAnimators.empty()});
  return out;
}

SavedJoiner JoinerOf(FeatureSymbolJoiner& j) {
  SavedJoiner out;
  out.joiner = &j;
  out.isOk = j.isOk;
  out.isConflict = j.isConflict;
  out.positiveConnection = j.positiveConnection;
  out.okBeforeSound = j.IsOKBeforeSFX;
  out.conflictBeforeSound = j.IsConflictBeforeSFX;
  out.refreshSound = j.refreshSFX;
  CaptureRecordsAndArms(j, out);
  return out;
}

// ---- Restore ------------------------------------------------------------------------------

// Ends whatever the player or a move left open, as if the action had never begun.
void CancelOpenAction(game::GameManagerScript& gm) {
  // The pointer's state and the touched collider go first, so that no press begun on the old board
  // carries on over the restored one.
  engine::Input::Reset();
  for (game::TouchManager* touch : All<game::TouchManager>()) {
    touch->touchedTileCollider.reset();
    touch->isTouch = false;
  }
  // Gathered before the loop changes parents, so the walk does not run over a hierarchy that is
  // being rearranged.
  const BoardObjects board = GatherBoard();
  for (TileGroupScript* g : board.groups) {
    // Stopped before any pose is written, as a running tween would move the group away from its
    // restored place.
    engine::tween::Kill(&g->transform());
    // A turning move hangs the group under a pivot of its own, which goes with it.
    if (Transform* pivot = g->transform().parent()) engine::tween::Kill(pivot);
    // Has to follow the pivot's kill above: the pivot is found through the group's present parent,
    // which this call may change.
    g->TryRevertParent();
    g->RemoveRotationGhostTiles();
    if (g->cooldownRoutine) g->StopRoutine(g->cooldownRoutine);
    g->cooldownRoutine = {};
    // None of the flags from here on is in the snapshot. It is taken at rest, where no move is
    // under way, so they are cleared and not restored.
    g->isAnimating = false;
    g->isDrag = false;
    g->handleMouseUpAfterAnimation = false;
    g->isRotating = false;
    g->isFirstDrag = false;
    g->startedSearchForDirection = false;
    g->wasAddedToCascade = false;
    g->lastDragDirection = Vector3::zero();
    g->draggedTile.reset();
    g->possibleMoveTiles.clear();
  }
  for (game::PlaneAreaScript* p : board.planes) engine::tween::Kill(&p->transform());
  // A board's motion stops where it is; the poses follow.
  for (game::PivotAreaPointScript* p : PivotAreasOf(board.planes)) p->CancelMotion();
  for (TileScript* t : board.tiles) {
    engine::tween::Kill(&t->transform());
    if (game::TileTouchCollider* c = t->tileTouchCollider.get()) {
      // This tween is held by its own handle in the collider, so it is stopped through that as
      // well as through the tile's transform.
      c->rotationTween.Kill();
      c->rotationTween = {};
      c->currentMPT.reset();
      c->didMoveGlobal = false;
    }
  }
  gm.DisableHighlightMovePositions(false);
  gm.isTileDrag = false;
  if (gm.IsLevelAnimation) {
    // The finish's way out to the next level is called off.
    gm.StopAllRoutines();
    if (game::LevelAnimationManager* animation = game::LevelAnimationManager::Get())
      animation->CancelLevelOut();
    gm.IsLevelAnimation = false;
  }
}

void RestorePose(const SavedPose& p) {
  Transform* t = p.transform.get();
  // The parent comes first, because the sibling index counts among its children and the local
  // values are measured from it. With false the world pose is not kept, which would be wasted work
  // as the local values follow at once.
  t->SetParent(p.parent.get(), false);
  t->SetSiblingIndex(p.sibling);
  t->SetLocalPosition(p.localPosition);
  t->SetLocalRotation(p.localRotation);
  t->SetLocalScale(p.localScale);
}

void RestoreGroup(const SavedGroup& s) {
  TileGroupScript& g = *s.group;
  // The order comes back as well, and with it Tiles[0], the reference tile of the group.
  g.Tiles = s.tiles;
  g.connectedGroups = s.connected;
  g.isOnSinglePlane = s.isOnSinglePlane;
  g.isOnlyClick = s.isOnlyClick;
  g.originalLocalPosition = s.originalLocalPosition;
  g.superOriginalParent = s.superOriginalParent;
  g.tileToMoveWith = s.tileToMoveWith;
  // RestorePose has already put the group under its saved parent, so no older parent may stay
  // noted for a later revert.
  g.originalParent.reset();
}

// A hand whose grip changes shows its new pose at once; one that keeps its grip goes on with
// what it is doing.
void RestoreHand(const SavedHand& s) {
  game::HandScript& h = *s.hand;
  // Compared before the field is overwritten; afterwards the difference could no longer be seen.
  const bool changes = h.isConnected != s.isConnected;
  h.isConnected = s.isConnected;
  h.heldGroups = s.heldGroups;
  h.madeDraggable = s.madeDraggable;
  if (changes) h.ShowRestingPose();
}

// The body shows the grip it has: swollen or not, at once where that changes.
void RestoreBody(TileScript& t) {
  game::TileTwistTest* body = t.tileTwistTest.get();
  if (!body) return;
  game::HandScript* first = t.hands.empty() ? nullptr : t.hands.front().get();
  // A set flag without a first hand counts as not gripped, since there would be no direction to
  // turn the body to.
  const bool gripped = t.isHandsConnected && first;
  if (body->isChwytakEngaged != gripped) body->ShowAtRest(gripped, first);
}

void RestoreTile(const SavedTile& s) {
  TileScript& t = *s.tile;
  // Sets the logical link alone; the transform's parent was set with the poses.
  t.TileGroupParent = s.groupParent;
  t.facingDirection = s.facing;
  t.currentUp = s.currentUp;
  t.isHandsConnected = s.isHandsConnected;
  if (game::TileTouchCollider* c = t.tileTouchCollider.get()) {
    c->isUnmovable = s.isUnmovable;
    c->handConnectedCounter = s.handConnectedCounter;
    engine::BoxCollider* box = c->collider.get();
    // The field may be unset, so the component is looked up. The capture uses the same fallback,
    // so the state is read from and written to the same box.
    if (!box) box = c->GetComponent<engine::BoxCollider>();
    if (box) box->SetEnabled(s.colliderEnabled);
  }
}

bool SameFacing(const Transform& a, const Transform& b) {
  return game::MathHelper::CompareVectorsRoundTo(a.forward(), b.forward(), 1);
}

// The partner a side is paired with, apart from a connection through a network (itself).
template <class Feature>
Feature* PartnerOf(const std::vector<SavedRecord<Feature>>& records, const Feature& self,
                   Vector3 direction) {
  // Rounded in the same way as the record keys, so a direction of (0.999, 0, 0.001) still finds
  // the record under (1,0,0).
  const Vector3Int key = game::MathHelper::ToGridPosition(direction);
  for (const SavedRecord<Feature>& r : records) {
    if (r.key != key) continue;
    Feature* partner = r.partner.get();
    // Null means three things here: no record for that side, a record without a partner, or one
    // that points back at the feature. Callers treat them alike, as a side with nobody opposite.
    return partner == &self ? nullptr : partner;
  }
  return nullptr;
}

// The records come back as they were; an arm is shown anew only where what it shows differs,
// through the game's own animation.
template <class Feature, class Record>
void RestoreRecordsAndArms(Feature& f, const std::vector<SavedRecord<Feature>>& records,
                           const std::vector<SavedArm>& arms) {
  // Emptied and filled again in saved order. Changing entries in place would keep the present
  // order, and that order is part of the board's state.
  f.tileCheckedConnectorStateDictionary.Clear();
  for (const SavedRecord<Feature>& r : records)
    f.tileCheckedConnectorStateDictionary.Insert(r.key, Record(r.partner.get(), r.wasChecked));
  for (const SavedArm& a : arms) {
    game::SymbolConnectorScript& arm = *a.arm;
    // Set even when the shown state is the same, because the arm may have been joined to another
    // connector since.
    arm.connectedConnector = a.connected;
    if (arm.symbolState == a.state) continue;
    // Reads the arm's direction from its transform, so the poses must be back before this runs.
    Feature* partner = PartnerOf(records, f, arm.transform().right());
    // The last argument is true when a partner exists and faces another way: with forwards (0,1,0)
    // and (1,0,0) it is true, with two of (0,1,0) it is false, and without a partner it is false.
    arm.AnimateConnected(a.state, 0, partner && !SameFacing(f.transform(), partner->transform()));
  }
}

// Whole cells between a laser side and its partner, as the search that drew the beam measured.
int BeamCells(FeatureSymbolScript& from, FeatureSymbolScript& to, Vector3 direction) {
  // Hits are matched by identity and not by order, so other symbols on the ray are passed over
  // until the partner turns up.
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(from.transform().position(), direction)) {
    if (!hit.collider ||
        !hit.collider->gameObject().CompareTag(game::LayersAndTags::Tag::FEATURE_SYMBOL))
      continue;
    // The symbol is looked for on the parent of the hit object. The distance is then cut to a
    // whole number, so a hit at 2.5 gives 2 cells; a partner the ray does not meet gives 0.
    const Transform* parent = hit.transform().parent();
    if (parent && parent->gameObject().GetComponent<FeatureSymbolScript>() == &to)
      return static_cast<int>(hit.distance);
  }
  return 0;
}

// The records and flags come back as they were; the arms and beams are shown anew only where
// what they show differs, through the game's own animations.
void RestoreSymbol(const SavedSymbol& s) {
  FeatureSymbolScript& symbol = *s.symbol;
  // Taken before RestoreRecordsAndArms replaces the records, as the present partners could not be
  // read afterwards. Entry i belongs to s.beams[i].
  std::vector<Ref<FeatureSymbolScript>> partnersNow;
  for (const SavedBeam& b : s.beams) {
    const auto* record = symbol.tileCheckedConnectorStateDictionary.Get(
        game::MathHelper::ToGridPosition(b.container->transform().forward()));
    // The entry is added even when no record exists, so that the two lists stay the same length.
    partnersNow.push_back(record ? record->connectedTile : nullptr);
  }

  symbol.isOk = s.isOk;
  symbol.isConflict = s.isConflict;
  symbol.positiveConnection = s.positiveConnection;
  symbol.IsOkBeforeCascadeLine = s.okBeforeLine;
  symbol.IsConflictBeforeCascadeLine = s.conflictBeforeLine;
  symbol.IsOKBeforeSFX = s.okBeforeSound;
  symbol.IsConflictBeforeSFX = s.conflictBeforeSound;
  symbol.refreshSFX = s.refreshSound;
  RestoreRecordsAndArms<FeatureSymbolScript, game::TileCheckedConnectorState>(symbol, s.records,
                                                                              s.arms);

  for (size_t i = 0; i < s.beams.size(); ++i) {
    game::LaserBeamContainer& c = *s.beams[i].container;
    const Vector3 direction = c.transform().forward();
    FeatureSymbolScript* partner = PartnerOf(s.records, symbol, direction);
    const bool shown = !c.laserBeamAnimators.empty();
    // A beam is left alone when it is shown or hidden as before and leads to the same partner, so
    // restoring a nearby board does not restart beams that did not change.
    if (shown == s.beams[i].shown && partnersNow[i] == partner) continue;
    c.AnimateNextOut(false);
    // No partner gives OFF, a partner of the same symbol type GOOD, and one of another type ERROR.
    // The state is derived and not saved, since the restored records decide it.
    const EHighlightState state = !partner ? EHighlightState::OFF
                                  : partner->symbolType == symbol.symbolType
                                      ? EHighlightState::GOOD
                                      : EHighlightState::ERROR;
    c.AnimatePodkladka(state);
    // A beam needs both: one that was shown but has no partner to measure to gets the state above
    // and no beam.
    if (s.beams[i].shown && partner) {
      const int cells = BeamCells(symbol, *partner, direction);
      c.CreateBeam(state, cells, c.transform().position(), cells, true);
    }
  }
}

// Like RestoreSymbol but without beams and cascade line flags, which joiners do not save. The
// record type is named in the call because joiners use their own.
void RestoreJoiner(const SavedJoiner& s) {
  FeatureSymbolJoiner& joiner = *s.joiner;
  joiner.isOk = s.isOk;
  joiner.isConflict = s.isConflict;
  joiner.positiveConnection = s.positiveConnection;
  joiner.IsOKBeforeSFX = s.okBeforeSound;
  joiner.IsConflictBeforeSFX = s.conflictBeforeSound;
  joiner.refreshSFX = s.refreshSound;
  RestoreRecordsAndArms<FeatureSymbolJoiner, game::TileJoinerCheckedConnectorState>(
      joiner, s.records, s.arms);
}

}  // namespace

// Returns null and sets `error` when the board cannot be saved, and otherwise leaves `error` as it
// was. A caller that already has the board's key can pass it to spare a second walk; it is stored
// without a check, so it must belong to the board as it stands now.
std::shared_ptr<const BoardState> CaptureBoard(std::string& error, const std::string& key) {
  game::GameManagerScript* gm = game::GameManagerScript::Get();
  if (!gm) {
    error = "no level is loaded";
    return nullptr;
  }
  // Before the manager has started, or during a level animation, the objects are not at their
  // places and their poses would be saved half way.
  if (!gm->started() || gm->IsLevelAnimation) {
    error = "the level is animating in or out";
    return nullptr;
  }
  if (content::BoardInMotion(true)) {
    error = "an action is open or the board is moving";
    return nullptr;
  }
  // Gathered once after the checks; the loops below then fill `poses` in the order a restore has
  // to follow.
  const BoardObjects objects = GatherBoard();
  auto board = std::make_shared<Board>();
  board->manager = gm;
  board->rotatingPivotAreas = gm->rotatingPivotAreasCounter;
  board->queued = gm->tileScriptsToCheckConnections;
  for (game::PivotAreaPointScript* p : PivotAreasOf(objects.planes)) {
    board->poses.push_back(PoseOf(p->transform()));
    board->pivotAreas.push_back({p, p->currentRotation});
  }
  for (game::PlaneAreaScript* p : objects.planes) {
    board->poses.push_back(PoseOf(p->transform()));
    board->planes.push_back({p, p->tilesWithRotators});
  }
  for (TileGroupScript* g : objects.groups) {
    board->poses.push_back(PoseOf(g->transform()));
    board->groups.push_back({g, g->Tiles, g->connectedGroups, g->isOnSinglePlane, g->isOnlyClick,
                             g->originalLocalPosition, g->superOriginalParent, g->tileToMoveWith});
  }
  for (TileScript* t : objects.tiles) {
    board->poses.push_back(PoseOf(t->transform()));
    // The three collider fields keep their defaults here, and a tile without a touch collider is
    // saved with those.
    SavedTile s{t, t->TileGroupParent, t->facingDirection, t->currentUp, t->isHandsConnected};
    if (const game::TileTouchCollider* c = t->tileTouchCollider.get()) {
      s.isUnmovable = c->isUnmovable;
      s.handConnectedCounter = c->handConnectedCounter;
      const engine::BoxCollider* box = c->collider.get();
      if (!box) box = c->GetComponent<engine::BoxCollider>();
      // No box at all counts as enabled, which does no harm because RestoreTile then finds none to
      // set either.
      s.colliderEnabled = !box || box->enabled();
    }
    board->tiles.push_back(s);
  }
  for (game::HandScript* h : objects.hands)
    board->hands.push_back({h, h->isConnected, h->heldGroups, h->madeDraggable});
  for (FeatureSymbolScript* s : objects.symbols) board->symbols.push_back(SymbolOf(*s));
  // Their poses too: a restore during their entrance puts them home.
  for (game::MultiPlaneRotatorConnector* r : objects.rotators) {
    board->poses.push_back(PoseOf(r->transform()));
    board->rotators.push_back({r, r->isRotated});
  }
  for (game::MovablePlaneRail* r : objects.rails) {
    board->poses.push_back(PoseOf(r->transform()));
    board->rails.push_back({r, r->isMoved});
  }
  for (FeatureSymbolJoiner* j : objects.joiners) board->joiners.push_back(JoinerOf(*j));
  for (game::ConnectorNodeScript* n : objects.connectorEnds)
    board->connectorEnds.push_back({n, n->multiPlaneRotator, n->movablePlaneRail,
                                    n->isMultiPlaneConnectorTerminator,
                                    n->isMovablePlaneRailTerminator});
  board->key = key.empty() ? BoardKey() : key;
  return board;
}

// A false return leaves the board untouched, since both checks come before the first change. After
// them no step can fail, so the board is never left half restored by an error.
bool RestoreBoard(const BoardState& base, std::string& error) {
  const Board* board = dynamic_cast<const Board*>(&base);
  game::GameManagerScript* gm = game::GameManagerScript::Get();
  // A level loaded again has a new manager, so a snapshot from the earlier load is refused even
  // though the level is the same.
  if (!board || !board->manager || board->manager.get() != gm) {
    error = "the level it was taken on is no longer loaded";
    return false;
  }
  // Nothing of a board at rest goes away while its level stays loaded; should something have,
  // the snapshot is not applied at all rather than in part.
  const bool whole =
      std::all_of(board->poses.begin(), board->poses.end(),
                  [](const SavedPose& p) { return p.transform.get(); }) &&
      std::all_of(board->symbols.begin(), board->symbols.end(),
                  [](const SavedSymbol& s) {
                    return s.symbol &&
                           std::all_of(s.arms.begin(), s.arms.end(),
                                       [](const SavedArm& a) { return a.arm.get(); }) &&
                           std::all_of(s.beams.begin(), s.beams.end(),
                                       [](const SavedBeam& b) { return b.container.get(); });
                  }) &&
      std::all_of(board->joiners.begin(), board->joiners.end(), [](const SavedJoiner& j) {
        return j.joiner && std::all_of(j.arms.begin(), j.arms.end(),
                                       [](const SavedArm& a) { return a.arm.get(); });
      });
  // The check covers what the steps below use without a test of their own: poses, symbols and
  // joiners with their arms and beams. Hands and connector ends are tested one by one, and one
  // that has gone is skipped.
  if (!whole) {
    error = "objects of the board are gone since the snapshot";
    return false;
  }

  CancelOpenAction(*gm);
  // Poses come before everything that reads the scene: arm directions, beam directions and the
  // rays that measure beams would otherwise still see the old board.
  for (const SavedPose& p : board->poses) RestorePose(p);
  for (const SavedPivotArea& p : board->pivotAreas)
    if (p.area) p.area->currentRotation = p.currentRotation;
  for (const SavedPlane& p : board->planes)
    if (p.plane) p.plane->tilesWithRotators = p.withRotators;
  for (const SavedGroup& g : board->groups)
    if (g.group) RestoreGroup(g);
  for (const SavedTile& t : board->tiles)
    if (t.tile) RestoreTile(t);
  for (const SavedHand& h : board->hands)
    if (h.hand) RestoreHand(h);
  // A second pass over the tiles, because a body turns by its first hand's reach direction and the
  // hands are restored only in the loop before.
  for (const SavedTile& t : board->tiles)
    if (t.tile) RestoreBody(*t.tile);
  // Not guarded like the loops around it, as the check above has already made sure of each symbol,
  // arm and beam container.
  for (const SavedSymbol& s : board->symbols) RestoreSymbol(s);
  for (const auto& r : board->rotators)
    if (r.mechanism) r.mechanism->isRotated = r.on;
  for (const auto& r : board->rails)
    if (r.mechanism) r.mechanism->isMoved = r.on;
  for (const SavedJoiner& j : board->joiners) RestoreJoiner(j);
  for (const SavedConnectorEnd& e : board->connectorEnds) {
    if (!e.node) continue;
    // Null is written back as well, so an end that found its mechanism after the snapshot is free
    // of it again.
    e.node->multiPlaneRotator = e.rotator;
    e.node->movablePlaneRail = e.rail;
    e.node->isMultiPlaneConnectorTerminator = e.rotatorEnd;
    e.node->isMovablePlaneRailTerminator = e.railEnd;
  }
  // Written after CancelOpenAction has stopped the turning areas, so the saved count is the one
  // that stays.
  gm->rotatingPivotAreasCounter = board->rotatingPivotAreas;
  gm->tileScriptsToCheckConnections = board->queued;
  // Comes last so that it works on the complete board, with the saved queue already in place; any
  // earlier it would see old and restored objects mixed.
  gm->CheckConnections(true);
  return true;
}

}  // namespace session
