// The joiner feature: a flat picture made of pieces on its tile's face, which must match the
// picture of a joiner next to it as the camera sees it. A joiner next to one with another
// picture is in conflict. It searches its four in-plane sides, records each partner in its
// direction registry and keeps a pairing until its tile or the partner's moves or turns.
//
// Two pictures are compared by the nodes of their pieces: with the other joiner's stack laid
// over this one's, the camera must see each node of this stack twice as often as before.
#pragma once

#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/DirectionRegistry.h"
#include "game/core/Enums.h"
#include "game/core/IFeature.h"
#include "game/networks/TileJoinerCheckedConnectorState.h"

namespace game {

class SymbolConnectorScript;
class SymbolJoinerMesh;
class SymbolJoinerNode;
class TileScript;
class TileTwistTest;

class FeatureSymbolJoiner : public engine::Component, public IFeature {
 public:
  static constexpr float kDefaultMaxSearchDistance = 1.3f;

  // A neighbour in reach has a different picture.
  bool isConflict = false;
  // A neighbour in reach has the same picture.
  bool isOk = false;
  // Some direction met a joiner in reach in the current check.
  bool positiveConnection = false;
  // Always the four keys of the current sides, in the order up, down, right, left.
  DirectionRegistry<TileJoinerCheckedConnectorState> tileCheckedConnectorStateDictionary;
  engine::Ref<TileScript> TileParent;
  // Per-level: how far a partner may be (a partner exactly this far counts).
  float maxSearchDistance = kDefaultMaxSearchDistance;
  bool IsOKBeforeSFX = false;
  bool IsConflictBeforeSFX = false;
  // Forces the next state sound.
  bool refreshSFX = false;
  std::vector<engine::Ref<SymbolConnectorScript>> symbolConnectors;
  // The joiner's own active nodes at first; after a comparison the nodes of its stack.
  std::vector<engine::Ref<SymbolJoinerNode>> joinerNodes;
  std::vector<engine::Ref<SymbolJoinerMesh>> symbolMeshes;
  engine::Ref<TileTwistTest> tileTwistScript;

  void Awake() override;
  void Start() override;

  // IFeature.
  bool IsOk() const override { return isOk; }
  bool IsConflict() const override { return isConflict; }
  void ResetState() override {}
  void CheckConnections(bool& connected) override;
  void BreakConnectionsOnMove(bool includeWallsCheck) override;
  void ResetTileVectorsAfterRotation() override;

  // Search.
  void RaycastForConnectionNew(engine::Vector3 directionInV3, bool checkBack);
  SymbolConnectorScript* GetSymbolConnectorByDirection(engine::Vector3 directionIn,
                                                       bool debug = false) const;
  // The side of this joiner that faces back towards a joiner searching along −directionIn,
  // and whether that side was searched already (true when there is no such side).
  bool WasCheckedInDirection(engine::Vector3Int directionIn,
                             engine::Vector3Int& secondTileDirectionVector,
                             engine::Vector3 firstPerpendicularVector);
  // Every joiner whose collider the camera's ray through `positionIn` crosses, in the order the
  // ray query reports them.
  static std::vector<FeatureSymbolJoiner*> GetJoinerGroupsAt(engine::Vector3 positionIn);
  // Per node of `joinerNodes` (refreshed to this joiner's stack when asked), in list order: how
  // many active nodes the camera sees at its point.
  std::vector<std::pair<engine::Ref<SymbolJoinerNode>, int>> GetJoinerNodesCountDictionary(
      bool refreshList);
  // Whether `secondJoiner`'s stack, laid over this joiner's, covers every node of it as many
  // times as this stack does. Not symmetric: the search asks it both ways.
  bool CheckJoinersTheSame(FeatureSymbolJoiner* secondJoiner);
  const std::vector<engine::Ref<SymbolJoinerNode>>& GetJoinerNodes() const { return joinerNodes; }
  void AddNewJoinerGroupInEditor() {}

  // State.
  void CheckAndSetConnectionSymbol();
  void SetConnectionState(EHighlightState stateIn);
  // The state differs from the one at the start of the check (or a sound is forced); clears
  // the force when true.
  bool IsNewState();
  // The four current sides with fresh records.
  void ResetDictionary();
  void BlinkOnce(float delay, float delay2, float calculatedPitch);
  void BlinkOnLevelFinish(float delay, float delay2, float calculatedPitch);

 private:
  // Up, down, right, left of the current orientation.
  std::vector<engine::Vector3> CurrentDirections() const;
  void PlayStateSound(float pitch);
  void QueueTileForCheck(TileScript* tileIn) const;
};

}  // namespace game
