/*
 * Joins a symbol to other symbols and to connector networks by casting rays along the board, and
 * shows the outcome. A registry keyed by grid direction holds, for each side, whether it was
 * checked and which symbol it is joined to. CheckConnections searches the open sides, a found
 * partner searches back, and the arms' states then decide what is shown. When something moves, the
 * records are undone and the tiles queued for another check. The keys are world directions, so the
 * registry must be filled before a search and rebuilt after a rotation.
 */
#include "game/symbols/FeatureSymbolScript.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/FeatureLasers.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MathHelper.h"
#include "game/core/UtilHelper.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/SymbolJoinerMesh.h"
#include "game/symbols/ConnectionStateDisplay.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/symbols/SymbolFillScript.h"
#include "game/symbols/SymbolGlowPillarsContainer.h"
#include "game/symbols/SymbolGlowScript.h"
#include "game/symbols/SymbolMesh.h"
#include "game/symbols/SymbolNames.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr float kLaserMaxSearchDistance = 100;
constexpr int kSymbolTypeCount = 10;

// Compares rounded directions, so small float errors need not count as a turn. Callers treat
// symbols that face differently as standing on perpendicular faces.
bool SameFacing(const engine::Transform& a, const engine::Transform& b) {
  return MathHelper::CompareVectorsRoundTo(a.forward(), b.forward(), 1);
}

// The symbol on the object that a "FeatureSymbol" collider hangs below.
FeatureSymbolScript* SymbolOfCollider(const engine::RaycastHit& hit) {
  engine::Transform* parent = hit.transform().parent();
  return parent ? parent->gameObject().GetComponent<FeatureSymbolScript>() : nullptr;
}

template <class T>
std::vector<engine::Ref<T>> RefsOf(const std::vector<T*>& in) {
  return std::vector<engine::Ref<T>>(in.begin(), in.end());
}

}  // namespace

void FeatureSymbolScript::Awake() {
  // Has to run before the meshes are set to OFF below, which goes through the list made here.
  FindSymbolMeshes();
  connectedCascadeLines.clear();

  symbolGlowPillarsContainer = GetComponentInChildren<SymbolGlowPillarsContainer>();
  symbolGlow = GetComponentInChildren<SymbolGlowScript>();
  if (symbolGlow) symbolGlow->SetSpriteBySymbolType(symbolType);

  // The tile sits two levels up, above a holder. FindTileTwistScript reads TileParent, so it can
  // only follow this.
  engine::Transform* holder = transform().parent();
  engine::Transform* tile = holder ? holder->parent() : nullptr;
  TileParent = tile ? tile->gameObject().GetComponent<TileScript>() : nullptr;
  FindTileTwistScript();

  tileCheckedConnectorStateDictionary.Clear();
  symbolFill = GetComponentInChildren<SymbolFillScript>();

  SetSymbolMeshesState(EHighlightState::OFF);

  symbolConnectors = RefsOf(GetComponentsInChildren<SymbolConnectorScript>());
  // For a laser the registry is built from these containers, so they are collected before it is
  // filled.
  laserBeamContainers = RefsOf(GetComponentsInChildren<LaserBeamContainer>());

  FillTileCheckedConnectorStateDictionary();
  if (IsLasers()) maxSearchDistance = kLaserMaxSearchDistance;
}

void FeatureSymbolScript::Start() {
  symbolMesh = GetComponentInChildren<SymbolMesh>();
}

// Non-laser symbols get a record for all four sides. A laser gets one only where a beam container
// sits one grid step away: a container at offset (0, 1, 0) opens the side whose direction is (0,
// 1, 0). A side without a record is never searched.
void FeatureSymbolScript::FillTileCheckedConnectorStateDictionary() {
  const engine::Transform& t = transform();
  const Vector3Int directions[4] = {
      MathHelper::ToGridPosition(t.up()), MathHelper::ToGridPosition(-t.up()),
      MathHelper::ToGridPosition(t.right()), MathHelper::ToGridPosition(-t.right())};
  if (!IsLasers()) {
    for (const Vector3Int& d : directions)
      tileCheckedConnectorStateDictionary.Insert(d, TileCheckedConnectorState(nullptr, false));
    return;
  }
  for (const auto& container : laserBeamContainers) {
    if (!container) continue;
    Vector3Int offset =
        MathHelper::ToGridPosition(container->transform().position() - t.position());
    for (const Vector3Int& d : directions) {
      if (offset == d)
        tileCheckedConnectorStateDictionary.Insert(d, TileCheckedConnectorState(nullptr, false));
    }
  }
}

// Forgets the networks only; the side records and the state flags stay.
void FeatureSymbolScript::ResetState() {
  connectedCascadeLines.clear();
}

// Sides that are still marked as checked are not searched again. Their arms keep the state they
// show, and CheckAndSetConnectionSymbol recovers the flags from those arms, so clearing the flags
// here does not lose a standing connection.
void FeatureSymbolScript::CheckConnections(bool& connected) {
  // Stored before the flags are cleared: one pair tells whether the state is new for the sound,
  // the other is put back when a connector line is unlit.
  IsOKBeforeSFX = isOk;
  IsOkBeforeCascadeLine = isOk;
  IsConflictBeforeSFX = isConflict;
  IsConflictBeforeCascadeLine = isConflict;

  isOk = false;
  isConflict = false;
  positiveConnection = false;

  const engine::Transform& t = transform();
  RaycastForConnectionNew(t.up(), false);
  RaycastForConnectionNew(-t.up(), false);
  RaycastForConnectionNew(t.right(), false);
  RaycastForConnectionNew(-t.right(), false);

  // The caller's flag is only ever raised, so one symbol without a connection does not undo
  // another's result.
  if (!connected) connected = positiveConnection;

  CheckAndSetConnectionSymbol();
}

// The group is three levels up. Two symbols without a group both give null and compare as equal,
// so the search does not join them.
engine::Transform* FeatureSymbolScript::TileGroupObject() const {
  engine::Transform* holder = transform().parent();
  engine::Transform* tile = holder ? holder->parent() : nullptr;
  return tile ? tile->parent() : nullptr;
}

// Finds the first hit that ends the search from one side, without changing any state. Hits that do
// not qualify are passed by, so the ray goes on to what lies behind them. Whether two symbols
// match is not decided here: a different symbol type ends the search too and becomes a conflict
// later.
FeatureSymbolScript::SearchStop FeatureSymbolScript::FindSearchStop(Vector3Int key) const {
  const Vector3Int backKey = -key;
  SearchStop stop;
  bool metNode = false;
  // Nearest hits first: a beam's search walks no farther along the board than its stop.
  auto isStop = [&](const engine::RaycastHit& hit) {
    if (!hit.collider) return false;
    const std::string_view tag = hit.collider->tag();  // lengths first, then the letters
    engine::Transform* hitParent = hit.transform().parent();
    const bool inReach = hit.distance <= maxSearchDistance;

    // A wall collider directly below this symbol's own object is ignored, or it would stop the
    // symbol's own search.
    if (tag == LayersAndTags::Tag::WALL_ON_TILE_COLLIDER && hitParent != &transform() && inReach) {
      stop = {SearchStop::Kind::WALL, hit, nullptr, nullptr};
      return true;
    }

    if (tag == LayersAndTags::Tag::CONNECTOR_NODE && inReach) {
      // Noted even when the node has no line and the search goes on, because KeptSearch must not
      // keep a result that depends on a network.
      metNode = true;
      if (std::shared_ptr<ConnectorCascadeLine> line = LineOfNode(hit)) {
        stop = {SearchStop::Kind::NETWORK, hit, nullptr, std::move(line)};
        return true;
      }
    }

    if (tag != LayersAndTags::Tag::FEATURE_SYMBOL || hitParent == &transform() || !inReach)
      return false;
    FeatureSymbolScript* other = SymbolOfCollider(hit);
    // Lasers pair only with lasers, and other symbols only with non-lasers.
    if (!other || other == this || IsLasers() != other->IsLasers()) return false;
    // Symbols of the same tile group are passed by, so a group does not connect to itself.
    if (other->TileGroupObject() == TileGroupObject()) return false;
    // For a ray along (1, 0, 0), a laser with a side at (-1, 0, 0) is a partner. One that has only
    // (1, 0, 0) blocks, and one that has only (0, 1, 0) is passed by.
    if (IsLasers() && !other->tileCheckedConnectorStateDictionary.ContainsKey(backKey)) {
      // A laser side facing our way blocks the beam; any other laser is passed by.
      if (!other->tileCheckedConnectorStateDictionary.ContainsKey(key)) return false;
      stop = {SearchStop::Kind::BLOCKED, hit, nullptr, nullptr};
      return true;
    }
    stop = {SearchStop::Kind::SYMBOL, hit, other, nullptr};
    return true;
  };
  // Nothing in `isStop` casts a ray.
  engine::Physics::RaycastNearestFirst(engine::Ray(transform().position(), key.ToVector3()),
                                       maxSearchDistance, isStop);
  stop.metNode = metNode;
  return stop;
}

// Saves repeated rays: a side's last stop is reused while the physics state version and the
// symbol's position are both unchanged. There is at most one entry per direction.
FeatureSymbolScript::SearchStop FeatureSymbolScript::KeptSearch(Vector3Int key) {
  const uint64_t version = engine::Physics::stateVersion();
  const Vector3 origin = transform().position();
  KeptSearchStop* kept = nullptr;
  for (KeptSearchStop& k : keptSearchStops)
    if (k.key == key) kept = &k;
  if (kept && kept->physicsVersion == version && kept->origin == origin) return kept->stop;
  // The `kept` pointer survives this call, since FindSearchStop is const and adds nothing to the
  // list.
  SearchStop stop = FindSearchStop(key);
  // A connector line can change without the physics version changing, so such a result is returned
  // but not kept. Version 0 marks an older entry as outdated, which works as long as the real
  // version is not 0.
  if (stop.metNode) {
    if (kept) kept->physicsVersion = 0;
    return stop;
  }
  if (!kept) kept = &keptSearchStops.emplace_back();
  *kept = {key, version, origin, stop};
  return stop;
}

// Searches one side and joins it to what it finds. `checkBack` is true when a partner calls this
// to search back; that pass sets its own flags and arm but leaves the beam and the first symbol's
// record alone.
void FeatureSymbolScript::RaycastForConnectionNew(Vector3 directionInV3, bool checkBack) {
  const Vector3Int key = MathHelper::ToGridPosition(directionInV3);
  const Vector3Int backKey = -key;
  TileCheckedConnectorState* record = tileCheckedConnectorStateDictionary.Get(key);
  if (!record || record->wasChecked) return;
  // Set before the search so that the recursion ends: when the partner searches back and finds
  // this symbol, it sees the side as checked and does not call again.
  record->wasChecked = true;

  const SearchStop stop = KeptSearch(key);
  bool found = false;
  switch (stop.kind) {
    case SearchStop::Kind::WALL:
      // The side stays open for the next check, because the wall may move. It still counts as
      // found, so a stored partner is not cleared here.
      record->wasChecked = false;
      found = true;
      break;
    case SearchStop::Kind::NETWORK:
      ConnectThroughConnectorNetwork(stop.hit, stop.line, key, *record);
      found = true;
      break;
    case SearchStop::Kind::SYMBOL: {
      FeatureSymbolScript* other = stop.other;
      const bool isPerpendicular = !SameFacing(transform(), other->transform());
      // A zero vector tells the direction calculation that both symbols face the same way and no
      // turn is needed.
      const Vector3 firstPerpendicular = isPerpendicular ? transform().forward() : Vector3::zero();
      const EHighlightState state =
          symbolType == other->symbolType ? EHighlightState::GOOD : EHighlightState::ERROR;

      LaserBeamContainer* container = GetLaserBeamContainerByDirection(key.ToVector3());
      if (SymbolConnectorScript* arm = GetSymbolConnectorByDirection(key.ToVector3()))
        arm->AnimateConnected(state, stop.hit.distance, isPerpendicular);

      // Opens the partner's side again and takes away its old beam, so that it searches afresh
      // even if it was checked before. This is limited to the first pass: if the search back did
      // it too, the two lasers would keep reopening each other without end.
      if (!checkBack && IsLasers()) {
        if (TileCheckedConnectorState* otherRecord =
                other->tileCheckedConnectorStateDictionary.Get(backKey)) {
          otherRecord->wasChecked = false;
          if (container) {
            if (LaserBeamContainer* otherContainer =
                    other->GetLaserBeamContainerByDirection(backKey.ToVector3()))
              otherContainer->AnimateNextOut(false);
          }
        }
      }

      Vector3Int back;
      // Also fills `back` with the partner's direction towards this symbol, turned if the partner
      // stands on another face. The partner refreshes its display at once, as its own check may
      // not run in this round.
      if (!other->WasCheckedInDirection(backKey, back, firstPerpendicular)) {
        other->RaycastForConnectionNew(back.ToVector3(), true);
        other->CheckAndSetConnectionSymbol();
      }

      if (state == EHighlightState::GOOD) isOk = true;
      if (state == EHighlightState::ERROR) isConflict = true;

      if (container) {
        // Only the first pass creates the beam, so one connection does not get a beam from both
        // ends. The length is cut to whole units: a distance of 3.7 gives 3.
        if (!checkBack) {
          const int d = static_cast<int>(stop.hit.distance);
          container->CreateBeam(state, d, container->transform().position(), d, true);
        }
        container->AnimatePodkladka(state);
      }

      // Stored for a conflict as well, so that a later move can release the partner in either
      // case.
      record->connectedTile = other;
      found = true;
      break;
    }
    case SearchStop::Kind::BLOCKED:
    case SearchStop::Kind::NOTHING:
      break;
  }

  if (!found) {
    // An empty or blocked side is opened again, so that the next check searches it anew.
    record->wasChecked = false;
    record->connectedTile = nullptr;
  }
  if (!positiveConnection) positiveConnection = found;
}

// Gives null when the node component or the manager is absent, or when the manager returns no line
// for the node's group. FindSearchStop then looks past the node.
std::shared_ptr<ConnectorCascadeLine> FeatureSymbolScript::LineOfNode(
    const engine::RaycastHit& hit) const {
  ConnectorNodeScript* node = hit.gameObject().GetComponent<ConnectorNodeScript>();
  GameManagerScript* manager = GameManagerScript::Get();
  if (!node || !manager) return nullptr;
  return manager->GetConnectorCascadeLineByConnectorGroup(node->connectorGroupParent.get());
}

// Needs a hit that LineOfNode has accepted, which is why the node is used without a null check.
// The symbol takes over the line's state instead of comparing symbol types itself.
void FeatureSymbolScript::ConnectThroughConnectorNetwork(
    const engine::RaycastHit& hit, const std::shared_ptr<ConnectorCascadeLine>& line,
    Vector3Int key, TileCheckedConnectorState& record) {
  ConnectorNodeScript* node = hit.gameObject().GetComponent<ConnectorNodeScript>();
  const bool isPerpendicular = node->connectorGroupParent &&
                               !SameFacing(transform(), node->connectorGroupParent->transform());
  SymbolConnectorScript* arm = GetSymbolConnectorByDirection(key.ToVector3());
  if (line->IsOK) {
    isOk = true;
    if (arm) arm->AnimateConnected(EHighlightState::GOOD, hit.distance, isPerpendicular);
  }
  // Comes after the OK case, so a line with both flags set leaves the arm in ERROR.
  if (line->IsConflict) {
    isConflict = true;
    if (arm) arm->AnimateConnected(EHighlightState::ERROR, hit.distance, isPerpendicular);
  }
  // An unlit line decides nothing, so the flags go back to their values from before this check.
  // The arm's OFF_BUT_CONNECT then lets the display rule clear them, unless another arm shows GOOD
  // or ERROR.
  if (!line->IsOK && !line->IsConflict) {
    isOk = IsOkBeforeCascadeLine;
    isConflict = IsConflictBeforeCascadeLine;
    if (arm) arm->AnimateConnected(EHighlightState::OFF_BUT_CONNECT, hit.distance, isPerpendicular);
  }
  // A node without a symbol leaves the recorded partner as it was.
  if (node->connectedSymbol) record.connectedTile = node->connectedSymbol;
  connectedCascadeLines.push_back(line);
}

// Gives the side on which a partner on another face looks back. The first step is perpendicular to
// the ray and to the first symbol's forward, so the second comes out along that forward's axis.
// For a ray along x and a forward along z, the first step lies along y and the result along z.
Vector3Int FeatureSymbolScript::CalculatePerpendicularDirectionVector(
    Vector3Int directionIn, Vector3 firstPerpendicularVector) {
  if (firstPerpendicularVector == Vector3::zero()) return directionIn;
  const Vector3 v = -directionIn.ToVector3();
  const Vector3 p1 = MathHelper::GetPerpendicularVectorTo(v, firstPerpendicularVector);
  const Vector3 p2 = MathHelper::GetPerpendicularVectorTo(v, p1);
  return MathHelper::ToGridPosition(p2);
}

bool FeatureSymbolScript::WasCheckedInDirection(Vector3Int directionIn,
                                                Vector3Int& secondTileDirectionVector,
                                                Vector3 firstPerpendicularVector) {
  secondTileDirectionVector =
      CalculatePerpendicularDirectionVector(directionIn, firstPerpendicularVector);
  const TileCheckedConnectorState* record =
      tileCheckedConnectorStateDictionary.Get(secondTileDirectionVector);
  // A side without a record counts as checked, so the caller does not start a search back from a
  // side the partner lacks.
  return record ? record->wasChecked : true;
}

SymbolConnectorScript* FeatureSymbolScript::GetSymbolConnectorByDirection(Vector3 directionIn,
                                                                          bool debug) const {
  (void)debug;
  return SymbolConnectorScript::FindByDirection(symbolConnectors, directionIn);
}

// Matches by the container's forward, while the registry places it by its offset. A container
// therefore has to point away from the symbol on the side where it sits, or the two lookups
// disagree.
LaserBeamContainer* FeatureSymbolScript::GetLaserBeamContainerByDirection(Vector3 directionIn,
                                                                          bool debug) const {
  (void)debug;
  for (const auto& container : laserBeamContainers) {
    if (container &&
        MathHelper::CompareVectorsRoundTo(container->transform().forward(), directionIn, 1))
      return container.get();
  }
  return nullptr;
}

// Passes the flags by reference while SetConnectionState writes the same members, so Apply sees
// those changes as it goes on.
void FeatureSymbolScript::CheckAndSetConnectionSymbol() {
  ConnectionStateDisplay::Apply(
      symbolConnectors, isOk, isConflict,
      {.setConnectionState = [this](EHighlightState s) { SetConnectionState(s); },
       .blinkBackground = [this] { BlinkBackgroundOK(); },
       .playStateSound = [this](float pitch) { PlayStateSound(pitch); }});
}

// Compares with the flags stored when CheckConnections began; `refreshSFX` makes the state count
// as new even if they are equal.
bool FeatureSymbolScript::IsNewState() const {
  return IsConflictBeforeSFX != isConflict || IsOKBeforeSFX != isOk || refreshSFX;
}

void FeatureSymbolScript::PlayStateSound(float pitch) {
  if (!IsNewState()) return;
  // Used up only when the cues are played, so one request leads to one repeat.
  refreshSFX = false;
  ConnectionStateDisplay::PlayStateCues(TileParent.get(), pitch);
}

// Other states, such as OFF_BUT_CONNECT, leave meshes and flags alone but still reach the glow,
// the tile and the pillars. GOOD does not clear `isConflict`, because Apply asks for it only when
// there is no conflict.
void FeatureSymbolScript::SetConnectionState(EHighlightState stateIn) {
  if (symbolGlow) symbolGlow->SetConnectionState(stateIn);
  switch (stateIn) {
    case EHighlightState::GOOD:
      SetSymbolMeshesState(stateIn);
      isOk = true;
      break;
    case EHighlightState::ERROR:
      SetSymbolMeshesState(stateIn);
      isConflict = true;
      isOk = false;
      break;
    case EHighlightState::OFF:
      SetSymbolMeshesState(stateIn);
      isConflict = false;
      isOk = false;
      break;
    default:
      break;
  }
  AnimateTileTwistConnectionState(stateIn);
  if (symbolGlowPillarsContainer) symbolGlowPillarsContainer->AnimateConnection(stateIn);
}

void FeatureSymbolScript::QueueTileForCheck(TileScript* tileIn) const {
  if (!tileIn) return;
  if (GameManagerScript* manager = GameManagerScript::Get())
    manager->AddTileToCheckConnections(tileIn);
}

// Undoes the connections on both ends before the tile moves on: arms first, then the recorded
// partners, then the beams. The affected tiles are queued, not checked here, so the search runs
// later.
void FeatureSymbolScript::BreakConnectionsOnMove(bool includeWallsCheck) {
  (void)includeWallsCheck;
  SetSymbolMeshesState(EHighlightState::OFF);

  for (const auto& arm : symbolConnectors)
    if (arm) QueueTileForCheck(arm->ReleaseOnMove());

  for (const auto& [key, record] : tileCheckedConnectorStateDictionary) {
    FeatureSymbolScript* partner = record->connectedTile.get();
    if (!partner) continue;
    // A symbol recorded as its own partner is joined through a connector network. There is no
    // other end to release, so only its own tile is queued.
    if (partner == this) {
      record->wasChecked = false;
      record->connectedTile = nullptr;
      QueueTileForCheck(TileParent.get());
      continue;
    }
    // Changes the partner's registry and not the one this loop runs over.
    ReleasePartner(key, partner);
    record->connectedTile = nullptr;
    record->wasChecked = false;
  }

  for (const auto& container : laserBeamContainers) {
    if (!container) continue;
    // Done for all containers, whether or not their side had a partner.
    container->AnimateNextOut(false);
    container->AnimatePodkladka(EHighlightState::OFF);
  }
}

// Clears the partner's end only; the caller clears its own record. The direction back is worked
// out as in the search, so the same side of the partner is found again.
void FeatureSymbolScript::ReleasePartner(Vector3Int key, FeatureSymbolScript* partner) const {
  const bool isPerpendicular = !SameFacing(transform(), partner->transform());
  const Vector3 firstPerpendicular = isPerpendicular ? transform().forward() : Vector3::zero();
  const Vector3Int back = CalculatePerpendicularDirectionVector(-key, firstPerpendicular);
  if (SymbolConnectorScript* arm = partner->GetSymbolConnectorByDirection(back.ToVector3()))
    arm->AnimateConnected(EHighlightState::OFF, 0, isPerpendicular);
  // Lasers pair only when the partner has a side at exactly the opposite direction, so the beam is
  // looked up by -key and not by the turned direction.
  if (LaserBeamContainer* container = partner->GetLaserBeamContainerByDirection(-key.ToVector3())) {
    container->AnimateNextOut(false);
    container->AnimatePodkladka(EHighlightState::OFF);
  }
  QueueTileForCheck(partner->TileParent.get());
  if (TileCheckedConnectorState* partnerRecord =
          partner->tileCheckedConnectorStateDictionary.Get(back)) {
    partnerRecord->connectedTile = nullptr;
    partnerRecord->wasChecked = false;
  }
}

// Compares the recorded laser connections with what the rays meet now, after other tiles have
// moved. It searches through KeptSearch, so while the physics state is unchanged a kept stop costs
// no new ray.
void FeatureSymbolScript::ReleaseOutdatedBeams() {
  if (!IsLasers()) return;
  bool searchAgain = false;
  for (const auto& [key, record] : tileCheckedConnectorStateDictionary) {
    FeatureSymbolScript* partner = record->connectedTile.get();
    // A connection through a connector network is the network's to keep.
    if (partner == this) continue;
    const SearchStop stop = KeptSearch(key);
    if (!partner) {
      // A side that found nothing may see a partner now that a tile has moved off its beam.
      if (!record->wasChecked &&
          (stop.kind == SearchStop::Kind::SYMBOL || stop.kind == SearchStop::Kind::NETWORK))
        searchAgain = true;
      continue;
    }
    // The recorded partner is still the first stop, so the beam stays untouched and does not
    // restart.
    if (stop.kind == SearchStop::Kind::SYMBOL && stop.other == partner) continue;
    // Something now stands in the beam: neither end keeps the connection.
    ReleasePartner(key, partner);
    if (SymbolConnectorScript* arm = GetSymbolConnectorByDirection(key.ToVector3()))
      arm->AnimateConnected(EHighlightState::OFF, 0, false);
    if (LaserBeamContainer* container = GetLaserBeamContainerByDirection(key.ToVector3())) {
      container->AnimateNextOut(false);
      container->AnimatePodkladka(EHighlightState::OFF);
    }
    record->connectedTile = nullptr;
    record->wasChecked = false;
    searchAgain = true;
  }
  // Queued once after the loop, however many sides have changed.
  if (searchAgain) QueueTileForCheck(TileParent.get());
}

// Opens a single side and queues this symbol's tile. The partner's record is not touched, unlike
// in BreakConnectionsOnMove.
void FeatureSymbolScript::BreakConnectorConnectionOnMove(Vector3 directionIn) {
  const Vector3Int key = MathHelper::ToGridPosition(directionIn);
  if (SymbolConnectorScript* arm = GetSymbolConnectorByDirection(key.ToVector3()))
    arm->AnimateConnected(EHighlightState::OFF, 0.5f, false);
  if (TileCheckedConnectorState* record = tileCheckedConnectorStateDictionary.Get(key)) {
    record->wasChecked = false;
    record->connectedTile = nullptr;
  }
  QueueTileForCheck(TileParent.get());
}

// `directionIn` points towards the symbol: (1, 0, 0) stops the container that faces (-1, 0, 0).
// Only the beam's display changes, and the record stays as it is.
void FeatureSymbolScript::BreakLaserConnectionsAfterWallMove(Vector3 directionIn) {
  if (LaserBeamContainer* container = GetLaserBeamContainerByDirection(-directionIn)) {
    container->AnimateNextOut(false);
    container->AnimatePodkladka(EHighlightState::OFF);
  }
}

// A rotation changes the world directions that serve as keys, so the old keys no longer name the
// right sides. A laser starts again without partners, and its containers must already have turned
// with it.
void FeatureSymbolScript::ResetTileVectorsAfterRotation() {
  if (IsLasers()) {
    tileCheckedConnectorStateDictionary.Clear();
    FillTileCheckedConnectorStateDictionary();
    return;
  }
  // Partners are carried over by order: up, down, right, left, the order in which the registry was
  // filled. If up turns from (0, 1, 0) to (-1, 0, 0), its partner moves to that key. This relies
  // on the registry being walked in insertion order.
  std::vector<engine::Ref<FeatureSymbolScript>> partners;
  for (const auto& entry : tileCheckedConnectorStateDictionary)
    partners.push_back(entry.second->connectedTile);
  tileCheckedConnectorStateDictionary.Clear();

  const engine::Transform& t = transform();
  const Vector3 directions[4] = {t.up(), -t.up(), t.right(), -t.right()};
  for (size_t i = 0; i < partners.size() && i < 4; ++i) {
    // Inserted as unchecked, so the next check searches these sides again although the partner is
    // known.
    tileCheckedConnectorStateDictionary.Insert(MathHelper::ToGridPosition(directions[i]),
                                               TileCheckedConnectorState(partners[i].get(), false));
  }
}

void FeatureSymbolScript::BlinkOnLevelFinish(float delay, float delay2, float calculatedPitch) {
  BlinkSymbolMeshesOnLevelFinish(delay, delay2, calculatedPitch);
}

// Sides without a partner do not count, so a symbol with no connection at all also gives true.
bool FeatureSymbolScript::IsOnlySelfConnected() const {
  bool onlySelf = true;
  for (const auto& entry : tileCheckedConnectorStateDictionary) {
    const FeatureSymbolScript* partner = entry.second->connectedTile.get();
    if (partner && partner != this) onlySelf = false;
  }
  engine::Log::Info(gameObject().name() + " IsOnlySelfConnected: " + (onlySelf ? "true" : "false"));
  return onlySelf;
}

ESymbolType FeatureSymbolScript::Randomize() {
  // Changes the stored type only; the shown mesh stays until ActivateSymbolInEditor loads another.
  symbolType = static_cast<ESymbolType>(engine::Random::Range(1, kSymbolTypeCount));
  return symbolType;
}

void FeatureSymbolScript::ActivateSymbolInEditor() {
  SymbolMesh* mesh = GetComponentInChildren<SymbolMesh>(true);
  if (!mesh) return;
  // If no mesh loads for the type, the present one stays in place.
  if (engine::Mesh* m = engine::Resources::LoadMesh("Models/symbol_" +
                                                    SymbolNames::LowerSymbolTypeName(symbolType)))
    mesh->SetMesh(m);
}

void FeatureSymbolScript::DebugTileCheckedConnectorDictionary(Vector3Int directionIn) const {
  // Serves the log text only. Where std::hash returns the integer itself, (1, 2, 3) gives 1 ^ 8 ^
  // 0 = 9.
  auto hashOf = [](Vector3Int v) {
    return std::hash<int32_t>{}(v.x) ^ (std::hash<int32_t>{}(v.y) << 2) ^
           (std::hash<int32_t>{}(v.z) >> 2);
  };
  auto text = [](Vector3Int v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
  };
  engine::Log::Info(gameObject().name() + " registry records: " +
                    std::to_string(tileCheckedConnectorStateDictionary.Count()));
  for (const auto& [key, record] : tileCheckedConnectorStateDictionary) {
    const FeatureSymbolScript* partner = record->connectedTile.get();
    engine::Log::Info(
        std::string("partner: ") + (partner ? partner->gameObject().name() : "none") +
        " wasChecked: " + (record->wasChecked ? "true" : "false") + " key: " + text(key) +
        " hash: " + std::to_string(hashOf(key)) + " direction: " + text(directionIn) +
        " hash: " + std::to_string(hashOf(directionIn)) + " equal: " +
        (MathHelper::CompareVectorsRoundTo(key.ToVector3(), directionIn.ToVector3(), 1) ? "true"
                                                                                        : "false"));
  }
}

void FeatureSymbolScript::FindSymbolMeshes() {
  symbolMeshes = RefsOf(GetComponentsInChildren<SymbolJoinerMesh>());
}
void FeatureSymbolScript::SetSymbolMeshesState(EHighlightState stateIn) {
  // The references are tested one by one, since a piece may be gone after Awake collected them.
  for (const auto& piece : symbolMeshes)
    if (piece) piece->SetConnectionState(stateIn);
}
void FeatureSymbolScript::BlinkSymbolMeshesOnLevelFinish(float delay, float delay2,
                                                         float calculatedPitch) {
  for (const auto& piece : symbolMeshes)
    if (piece) piece->BlinkOnLevelFinish(delay, delay2, calculatedPitch);
}
void FeatureSymbolScript::FindTileTwistScript() {
  ConnectionStateDisplay::FindTileTwistScript(TileParent.get(), tileTwistScript);
}
void FeatureSymbolScript::AnimateTileTwistConnectionState(EHighlightState stateIn) {
  ConnectionStateDisplay::AnimateTileTwist(tileTwistScript, stateIn);
}
void FeatureSymbolScript::BlinkBackgroundOK() {
  ConnectionStateDisplay::BlinkBackgroundOK();
}

}  // namespace game
