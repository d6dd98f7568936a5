/*
 * Casts a ray along each of the four in-plane sides, compares the pictures of the joiners it
 * meets, and shows the result on arms and pieces. A check enters at CheckConnections; a search
 * that finds a partner makes it search back, so that both ends record the pairing. The wasChecked
 * marks in the registries are shared by these nested searches and keep them from running in
 * circles. A move releases the partners and queues their tiles; a turn re-keys the registry and
 * opens its sides again.
 */
#include "game/networks/FeatureSymbolJoiner.h"

#include <algorithm>
#include <string>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/networks/SymbolJoinerNode.h"
#include "game/symbols/ConnectionStateDisplay.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;
using engine::Vector3Int;

namespace {

// The joiner on the object that a "FeatureSymbolJoiner" collider hangs below.
FeatureSymbolJoiner* JoinerOfCollider(const engine::RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<FeatureSymbolJoiner>() : nullptr;
}

// The tile group's object carrying a joiner's tile: joiners of one group never pair.
const engine::Transform* TileGroupObject(const engine::Transform& joiner) {
  // Climbs from joiner to holder, tile and group. A chain that is too short gives null, and as the
  // search compares these results for equality, two joiners without a group never pair.
  const engine::Transform* holder = joiner.parent();
  const engine::Transform* tile = holder ? holder->parent() : nullptr;
  return tile ? tile->parent() : nullptr;
}

// Every hit of the main camera's ray through a world point, as the ray query reports them;
// physics' own list, valid until the next ray is cast.
const std::vector<engine::RaycastHit>& CameraRayHitsThrough(Vector3 world) {
  static const std::vector<engine::RaycastHit> none;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return none;
  return engine::Physics::RaycastAllView(
      camera->ScreenPointToRay(camera->WorldToScreenPoint(world)));
}

// A joiner's side's arm, record and partner fields cleared.
void ClearRecord(TileJoinerCheckedConnectorState* record) {
  if (!record) return;
  record->wasChecked = false;
  record->connectedTile = nullptr;
}

}  // namespace

void FeatureSymbolJoiner::Awake() {
  symbolMeshes.clear();
  for (SymbolJoinerMesh* m : GetComponentsInChildren<SymbolJoinerMesh>())
    symbolMeshes.emplace_back(m);
  ResetDictionary();
  const engine::Transform* holder = transform().parent();
  const engine::Transform* tile = holder ? holder->parent() : nullptr;
  TileParent = tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;
  symbolConnectors.clear();
  for (SymbolConnectorScript* arm : GetComponentsInChildren<SymbolConnectorScript>())
    symbolConnectors.emplace_back(arm);
  joinerNodes.clear();
  for (SymbolJoinerNode* node : GetComponentsInChildren<SymbolJoinerNode>())
    joinerNodes.emplace_back(node);
}

void FeatureSymbolJoiner::Start() {
  ConnectionStateDisplay::FindTileTwistScript(TileParent.get(), tileTwistScript);
}

// ResetTileVectorsAfterRotation matches old records to new sides by index, so this order must stay
// the same in both uses.
std::vector<Vector3> FeatureSymbolJoiner::CurrentDirections() const {
  const engine::Transform& t = transform();
  return {t.up(), -t.up(), t.right(), -t.right()};
}

void FeatureSymbolJoiner::ResetDictionary() {
  tileCheckedConnectorStateDictionary.Clear();
  for (const Vector3& d : CurrentDirections())
    tileCheckedConnectorStateDictionary.Insert(MathHelper::ToGridPosition(d),
                                               TileJoinerCheckedConnectorState(nullptr, false));
}

void FeatureSymbolJoiner::CheckConnections(bool& connected) {
  // Saved before the flags are cleared, since IsNewState compares against them to decide whether a
  // sound is due.
  IsOKBeforeSFX = isOk;
  IsConflictBeforeSFX = isConflict;
  isOk = false;
  isConflict = false;
  positiveConnection = false;

  for (const Vector3& d : CurrentDirections()) RaycastForConnectionNew(d, false);

  // Can only be raised here: a true passed in by the caller stays true.
  if (!connected) connected = positiveConnection;
  CheckAndSetConnectionSymbol();
}

// Gives one entry per collider hit, including the joiner being asked about when the ray crosses
// it; the search therefore takes a size of 2 or more as a stack.
std::vector<FeatureSymbolJoiner*> FeatureSymbolJoiner::GetJoinerGroupsAt(Vector3 positionIn) {
  std::vector<FeatureSymbolJoiner*> stack;
  for (const engine::RaycastHit& hit : CameraRayHitsThrough(positionIn)) {
    if (!hit.collider || hit.collider->tag() != LayersAndTags::Tag::FEATURE_SYMBOL_JOINER) continue;
    if (FeatureSymbolJoiner* joiner = JoinerOfCollider(hit)) stack.push_back(joiner);
  }
  return stack;
}

std::vector<std::pair<engine::Ref<SymbolJoinerNode>, int>>
FeatureSymbolJoiner::GetJoinerNodesCountDictionary(bool refreshList) {
  if (refreshList) {
    joinerNodes.clear();
    for (FeatureSymbolJoiner* member : GetJoinerGroupsAt(transform().position())) {
      for (SymbolJoinerNode* node : member->GetComponentsInChildren<SymbolJoinerNode>()) {
        const bool listed =
            std::any_of(joinerNodes.begin(), joinerNodes.end(),
                        [node](const engine::Ref<SymbolJoinerNode>& n) { return n == node; });
        if (!listed) joinerNodes.emplace_back(node);
      }
    }
  }
  std::vector<std::pair<engine::Ref<SymbolJoinerNode>, int>> counts;
  for (const engine::Ref<SymbolJoinerNode>& node : joinerNodes) {
    if (!node) continue;
    // Starts at 1 for the node itself, whose own collider is skipped below, so it counts once
    // whether or not the ray hits it. Two nodes at one screen point, both hit, count 2 each.
    int count = 1;
    for (const engine::RaycastHit& hit : CameraRayHitsThrough(node->transform().position())) {
      if (hit.collider && hit.collider->tag() == LayersAndTags::Tag::SYMBOL_JOINER_NODE &&
          &hit.gameObject() != &node->gameObject())
        ++count;
    }
    counts.emplace_back(node, count);
  }
  return counts;
}

// Counts this stack's nodes, lays the other stack on top, counts the same nodes again and expects
// each count to have doubled. A node seen once must then be seen twice; one that the other picture
// lacks stays at 1 and fails. Extra nodes of the other stack that fall on none of these go
// unnoticed, hence the question the other way round. With no nodes here the answer is true.
bool FeatureSymbolJoiner::CheckJoinersTheSame(FeatureSymbolJoiner* secondJoiner) {
  if (!secondJoiner) return false;
  const auto first = GetJoinerNodesCountDictionary(true);

  // The other stack is laid over this joiner for the count and put back at once; its local
  // positions come back exactly, so repeated checks never drift.
  const std::vector<FeatureSymbolJoiner*> secondStack =
      GetJoinerGroupsAt(secondJoiner->transform().position());
  std::vector<Vector3> localPositions;
  for (FeatureSymbolJoiner* member : secondStack)
    localPositions.push_back(member->transform().localPosition());
  const Vector3 here = transform().position();
  for (FeatureSymbolJoiner* member : secondStack) member->transform().SetPosition(here);

  // No refresh here: the camera's ray would now also cross the laid-over joiners, and their nodes
  // would end up in joinerNodes.
  const auto second = GetJoinerNodesCountDictionary(false);
  bool same = true;
  for (const auto& entry : first) {
    // A named copy, not a structured binding: clang 14 cannot capture those.
    const auto& node = entry.first;
    const auto it = std::find_if(second.begin(), second.end(),
                                 [&node](const auto& other) { return other.first == node; });
    if (it == second.end() || it->second != entry.second * 2) {
      same = false;
      // Leaves only the loop, not the method, so the other stack is put back after a mismatch too.
      break;
    }
  }

  for (size_t i = 0; i < secondStack.size(); ++i)
    secondStack[i]->transform().SetLocalPosition(localPositions[i]);
  return same;
}

// Searches one side and settles the pairing at both ends. With checkBack false, the outer search,
// the other joiners of this stack are sent searching too; an answering search, with true, leaves
// that out, so stacks do not set each other off in turn.
void FeatureSymbolJoiner::RaycastForConnectionNew(Vector3 directionInV3, bool checkBack) {
  const Vector3Int dir = MathHelper::ToGridPosition(directionInV3);
  TileJoinerCheckedConnectorState* record = tileCheckedConnectorStateDictionary.Get(dir);
  if (!record || record->wasChecked) return;
  // Set before the cast, because a partner found below searches back towards this joiner and must
  // see this side as taken; otherwise the two would keep calling each other.
  record->wasChecked = true;

  // A list of its own, since the comparisons and nested searches below cast more rays while it is
  // being read.
  const std::vector<engine::RaycastHit> hits = UtilHelper::GetSortedListFromArray(
      engine::Physics::RaycastAll(transform().position(), dir.ToVector3(), maxSearchDistance));
  bool found = false;
  // Every partner in reach is handled in turn: the record ends with the farthest.
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider || hit.collider->tag() != LayersAndTags::Tag::FEATURE_SYMBOL_JOINER) continue;
    if (hit.transform().parent() == &transform()) continue;
    FeatureSymbolJoiner* partner = JoinerOfCollider(hit);
    if (!partner) continue;
    if (TileGroupObject(partner->transform()) == TileGroupObject(transform())) continue;
    if (hit.distance > maxSearchDistance) continue;

    const std::vector<FeatureSymbolJoiner*> stack = GetJoinerGroupsAt(transform().position());
    // In a stack the partner's mark is lifted, so that WasCheckedInDirection below reports that
    // side as open and the partner compares again.
    if (!checkBack && stack.size() >= 2)
      ClearRecord(partner->tileCheckedConnectorStateDictionary.Get(-dir));

    const bool isPerpendicular = !UtilHelper::IsTheSamePlane(&transform(), &partner->transform());
    const Vector3 firstPerpendicular = isPerpendicular ? transform().forward() : Vector3::zero();
    const bool match = CheckJoinersTheSame(partner) && partner->CheckJoinersTheSame(this);

    if (SymbolConnectorScript* arm = GetSymbolConnectorByDirection(dir.ToVector3()))
      arm->AnimateConnected(match ? EHighlightState::GOOD : EHighlightState::ERROR, hit.distance,
                            isPerpendicular);
    if (checkBack) CheckAndSetConnectionSymbol();

    Vector3Int back;
    if (!partner->WasCheckedInDirection(-dir, back, firstPerpendicular)) {
      partner->RaycastForConnectionNew(back.ToVector3(), true);
      partner->CheckAndSetConnectionSymbol();
    }

    if (match)
      isOk = true;
    else
      isConflict = true;

    if (!checkBack) {
      for (FeatureSymbolJoiner* member : stack) {
        if (member == this) continue;
        // The partner's direction seen from the member: (1, 0, 0) for a member at the origin and a
        // partner at (1, 0, 0). A member without such a side is left out.
        const Vector3Int key = MathHelper::ToGridPosition(
            (partner->transform().position() - member->transform().position()).normalized());
        TileJoinerCheckedConnectorState* memberRecord =
            member->tileCheckedConnectorStateDictionary.Get(key);
        if (!memberRecord) continue;
        // Cleared first, or the mark of an earlier search would make the next call return at once.
        ClearRecord(memberRecord);
        member->RaycastForConnectionNew(key.ToVector3(), true);
      }
    }

    record->connectedTile = partner;
    found = true;
  }

  // An empty side goes back to unchecked, so a joiner that arrives there later can still be found.
  if (!found) ClearRecord(record);
  positiveConnection = positiveConnection || found;
}

SymbolConnectorScript* FeatureSymbolJoiner::GetSymbolConnectorByDirection(Vector3 directionIn,
                                                                          bool debug) const {
  (void)debug;
  return SymbolConnectorScript::FindByDirection(symbolConnectors, directionIn);
}

bool FeatureSymbolJoiner::WasCheckedInDirection(Vector3Int directionIn,
                                                Vector3Int& secondTileDirectionVector,
                                                Vector3 firstPerpendicularVector) {
  secondTileDirectionVector = FeatureSymbolScript::CalculatePerpendicularDirectionVector(
      directionIn, firstPerpendicularVector);
  const TileJoinerCheckedConnectorState* record =
      tileCheckedConnectorStateDictionary.Get(secondTileDirectionVector);
  return record ? record->wasChecked : true;
}

void FeatureSymbolJoiner::CheckAndSetConnectionSymbol() {
  ConnectionStateDisplay::Apply(
      symbolConnectors, isOk, isConflict,
      {.setConnectionState = [this](EHighlightState s) { SetConnectionState(s); },
       .blinkBackground = [] { ConnectionStateDisplay::BlinkBackgroundOK(); },
       .playStateSound = [this](float pitch) { PlayStateSound(pitch); }});
}

// The earlier flags are not updated here, so a real change keeps answering true until the next
// CheckConnections saves new ones; only a forced sound is used up by one call.
bool FeatureSymbolJoiner::IsNewState() {
  const bool isNew = IsConflictBeforeSFX != isConflict || IsOKBeforeSFX != isOk || refreshSFX;
  if (isNew) refreshSFX = false;
  return isNew;
}

void FeatureSymbolJoiner::PlayStateSound(float pitch) {
  if (!IsNewState()) return;
  ConnectionStateDisplay::PlayStateCues(TileParent.get(), pitch);
}

void FeatureSymbolJoiner::SetConnectionState(EHighlightState stateIn) {
  const bool shown = stateIn == EHighlightState::GOOD || stateIn == EHighlightState::ERROR ||
                     stateIn == EHighlightState::OFF;
  if (shown) {
    for (const auto& piece : symbolMeshes)
      if (piece) piece->SetConnectionState(stateIn);
  }
  // GOOD leaves isConflict as it is, while ERROR clears isOk. States outside these three change
  // neither pieces nor flags but still reach the tile twist below.
  switch (stateIn) {
    case EHighlightState::GOOD:
      isOk = true;
      break;
    case EHighlightState::ERROR:
      isConflict = true;
      isOk = false;
      break;
    case EHighlightState::OFF:
      isConflict = false;
      isOk = false;
      break;
    default:
      break;
  }
  ConnectionStateDisplay::AnimateTileTwist(tileTwistScript, stateIn);
}

void FeatureSymbolJoiner::QueueTileForCheck(TileScript* tileIn) const {
  if (!tileIn) return;
  if (GameManagerScript* manager = GameManagerScript::Get())
    manager->AddTileToCheckConnections(tileIn);
}

void FeatureSymbolJoiner::BreakConnectionsOnMove(bool includeWallsCheck) {
  (void)includeWallsCheck;
  joinerNodes.clear();
  for (const auto& arm : symbolConnectors)
    if (arm) QueueTileForCheck(arm->ReleaseOnMove());

  std::vector<FeatureSymbolJoiner*> resetList;
  for (const auto& [key, record] : tileCheckedConnectorStateDictionary) {
    FeatureSymbolJoiner* partner = record->connectedTile.get();
    if (!partner) continue;
    const bool isPerpendicular = !UtilHelper::IsTheSamePlane(&transform(), &partner->transform());
    const Vector3 firstPerpendicular = isPerpendicular ? transform().forward() : Vector3::zero();
    const Vector3Int back =
        FeatureSymbolScript::CalculatePerpendicularDirectionVector(-key, firstPerpendicular);
    if (SymbolConnectorScript* arm = partner->GetSymbolConnectorByDirection(back.ToVector3()))
      arm->AnimateConnected(EHighlightState::OFF, 0, isPerpendicular);

    // Both stacks let go of the pairing and search again.
    std::vector<FeatureSymbolJoiner*> others = GetJoinerGroupsAt(partner->transform().position());
    for (FeatureSymbolJoiner* j : GetJoinerGroupsAt(transform().position())) others.push_back(j);
    for (FeatureSymbolJoiner* other : others) {
      // The partner is kept out of the full reset, as just one of its sides is affected; its
      // record for that side is cleared below.
      if (other == partner) continue;
      if (SymbolConnectorScript* arm = other->GetSymbolConnectorByDirection(back.ToVector3()))
        arm->AnimateConnected(EHighlightState::OFF, 0, isPerpendicular);
      resetList.push_back(other);
      QueueTileForCheck(other->TileParent.get());
    }

    QueueTileForCheck(partner->TileParent.get());
    ClearRecord(partner->tileCheckedConnectorStateDictionary.Get(back));
    ClearRecord(record.get());
  }
  // Waits until the loop is done: the list can include this joiner, and ResetDictionary clears the
  // registry that the loop walks.
  for (FeatureSymbolJoiner* joiner : resetList) joiner->ResetDictionary();
}

// Carries each partner over to the side that turned with it. If up turns from (0, 1, 0) to (1, 0,
// 0), the partner stored under the first key goes under the second. The marks are all false
// afterwards, so the next check searches every side again.
void FeatureSymbolJoiner::ResetTileVectorsAfterRotation() {
  std::vector<engine::Ref<FeatureSymbolJoiner>> partners;
  for (const auto& entry : tileCheckedConnectorStateDictionary)
    partners.push_back(entry.second->connectedTile);
  tileCheckedConnectorStateDictionary.Clear();
  const std::vector<Vector3> directions = CurrentDirections();
  for (size_t i = 0; i < partners.size() && i < directions.size(); ++i)
    tileCheckedConnectorStateDictionary.Insert(
        MathHelper::ToGridPosition(directions[i]),
        TileJoinerCheckedConnectorState(partners[i].get(), false));
}

void FeatureSymbolJoiner::BlinkOnce(float delay, float delay2, float calculatedPitch) {
  for (const auto& piece : symbolMeshes)
    if (piece) piece->BlinkOnce(delay, delay2, calculatedPitch);
}

void FeatureSymbolJoiner::BlinkOnLevelFinish(float delay, float delay2, float calculatedPitch) {
  for (const auto& piece : symbolMeshes)
    if (piece) piece->BlinkOnLevelFinish(delay, delay2, calculatedPitch);
}

}  // namespace game
