// The symbol feature: a shape on a tile face whose arms must meet a symbol of the same shape
// (or a satisfied connector network). Laser symbols reach along beams instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"
#include "game/core/IFeature.h"
#include "game/symbols/TileCheckedConnectorStateDictionary.h"

namespace game {

class SymbolMesh;
class SymbolConnectorScript;
class LaserBeamContainer;
class TileScript;
class FeatureLasers;
class SymbolFillScript;
class TileTwistTest;
class SymbolGlowPillarsContainer;
class SymbolGlowScript;
class SymbolJoinerMesh;
class ConnectorCascadeLine;

class FeatureSymbolScript : public engine::Component, public IFeature {
 public:
  engine::Ref<SymbolMesh> symbolMesh;
  // Per-level: the shape that must match.
  ESymbolType symbolType = ESymbolType::NONE;
  bool wasRandomized = false;
  bool isConflict = false;
  bool isOk = false;
  // Some direction found something in the current check.
  bool positiveConnection = false;
  std::vector<engine::Ref<SymbolConnectorScript>> symbolConnectors;
  std::vector<engine::Ref<LaserBeamContainer>> laserBeamContainers;
  TileCheckedConnectorStateDictionary tileCheckedConnectorStateDictionary;
  engine::Ref<TileScript> TileParent;
  // Per-level: present exactly on laser symbols.
  engine::Ref<FeatureLasers> featureLasers;
  float maxSearchDistance = 0.6f;
  float maxNodeSearchDistance = 0.3f;
  engine::Ref<SymbolFillScript> symbolFill;
  engine::Ref<TileTwistTest> tileTwistScript;
  engine::Ref<SymbolGlowPillarsContainer> symbolGlowPillarsContainer;
  // The state as it was when the current check of this symbol began.
  bool IsOkBeforeCascadeLine = false;
  bool IsConflictBeforeCascadeLine = false;
  bool IsOKBeforeSFX = false;
  bool IsConflictBeforeSFX = false;
  // Forces the next state sound.
  bool refreshSFX = false;
  engine::Ref<SymbolGlowScript> symbolGlow;
  std::vector<engine::Ref<SymbolJoinerMesh>> symbolMeshes;
  std::vector<std::shared_ptr<ConnectorCascadeLine>> connectedCascadeLines;

  void Awake() override;
  void Start() override;

  // IFeature.
  bool IsOk() const override { return isOk; }
  bool IsConflict() const override { return isConflict; }
  void ResetState() override;
  void CheckConnections(bool& connected) override;
  void BreakConnectionsOnMove(bool includeWallsCheck) override;
  void ResetTileVectorsAfterRotation() override;

  // Search.
  void RaycastForConnectionNew(engine::Vector3 directionInV3, bool checkBack);
  static engine::Vector3Int CalculatePerpendicularDirectionVector(
      engine::Vector3Int directionIn, engine::Vector3 firstPerpendicularVector);
  bool WasCheckedInDirection(engine::Vector3Int directionIn,
                             engine::Vector3Int& secondTileDirectionVector,
                             engine::Vector3 firstPerpendicularVector);
  SymbolConnectorScript* GetSymbolConnectorByDirection(engine::Vector3 directionIn,
                                                       bool debug = false) const;
  LaserBeamContainer* GetLaserBeamContainerByDirection(engine::Vector3 directionIn,
                                                       bool debug = false) const;
  bool IsLasers() const { return static_cast<bool>(featureLasers); }
  ESymbolType GetSymbolType() const { return symbolType; }

  // State.
  void CheckAndSetConnectionSymbol();
  void SetConnectionState(EHighlightState stateIn);
  bool IsNewState() const;
  void ResetSFXState() { refreshSFX = true; }
  void BreakConnectorConnectionOnMove(engine::Vector3 directionIn);
  void BreakLaserConnectionsAfterWallMove(engine::Vector3 directionIn);
  // After tiles have moved or turned, a laser's records must say what its beams meet now: a
  // connection whose beam meets something else first is released on both sides, and the
  // symbol is queued for a new search when a side is released or finds a partner again.
  void ReleaseOutdatedBeams();
  void BlinkOnLevelFinish(float delay, float delay2, float calculatedPitch);
  bool IsOnlySelfConnected() const;
  void TryDisconnectConnectorCascadeLines(
      const std::shared_ptr<ConnectorCascadeLine>& cascadeLineIn = nullptr) {
    (void)cascadeLineIn;
  }
  void TryDisconnectConnectorCascadeLinesByCascadeLine(
      const std::shared_ptr<ConnectorCascadeLine>& cascadeLineIn) {
    (void)cascadeLineIn;
  }
  ESymbolType Randomize();
  void SetSymbolTypeAndActivate(ESymbolType symbolTypeIn) { symbolType = symbolTypeIn; }
  bool WasRandomized() const { return wasRandomized; }
  int GetSymbolPointsCount() const { return static_cast<int>(symbolType); }
  void ActivateSymbol() {}
  void AddLasers() {}
  void ActivateSymbolInEditor();

  // Diagnostic dump of the registry; changes nothing.
  void DebugTileCheckedConnectorDictionary(engine::Vector3Int directionIn) const;

 private:
  // Up, down, right, left records; for lasers only the sides with a container.
  void FillTileCheckedConnectorStateDictionary();
  // The tile group's object that carries this symbol's tile (symbols of one group never pair).
  engine::Transform* TileGroupObject() const;
  // What a search along `key` meets first, without changing anything: the walk of
  // RaycastForConnectionNew.
  struct SearchStop {
    enum class Kind { NOTHING, WALL, NETWORK, SYMBOL, BLOCKED };
    Kind kind = Kind::NOTHING;
    engine::RaycastHit hit;
    FeatureSymbolScript* other = nullptr;        // SYMBOL: the partner that faces back
    std::shared_ptr<ConnectorCascadeLine> line;  // NETWORK: the line at the node
    bool metNode = false;  // a connector node was in reach: the answer depends on the check's lines
  };
  SearchStop FindSearchStop(engine::Vector3Int key) const;
  // The last walk along each side, good while nothing a ray meets has changed and the symbol
  // stands where it stood: a board at rest is not walked again at every check.
  struct KeptSearchStop {
    engine::Vector3Int key;
    uint64_t physicsVersion = 0;
    engine::Vector3 origin;
    SearchStop stop;
  };
  std::vector<KeptSearchStop> keptSearchStops;
  // FindSearchStop along `key`, from keptSearchStops where it still holds.
  SearchStop KeptSearch(engine::Vector3Int key);
  // The cascade line of the connector node hit, if the current check has one.
  std::shared_ptr<ConnectorCascadeLine> LineOfNode(const engine::RaycastHit& hit) const;
  void ConnectThroughConnectorNetwork(const engine::RaycastHit& hit,
                                      const std::shared_ptr<ConnectorCascadeLine>& line,
                                      engine::Vector3Int key, TileCheckedConnectorState& record);
  // Tells the partner met along `key` that the connection is gone: its arm and beam facing
  // this symbol go off, its record is cleared and its tile is queued for a new search.
  void ReleasePartner(engine::Vector3Int key, FeatureSymbolScript* partner) const;
  void PlayStateSound(float pitch);
  void QueueTileForCheck(TileScript* tileIn) const;

  // Piece meshes, the tile's motion animator and the background blink live with other parts
  // of the game; each call is one place to wire them in.
  void FindSymbolMeshes();
  void SetSymbolMeshesState(EHighlightState stateIn);
  void BlinkSymbolMeshesOnLevelFinish(float delay, float delay2, float calculatedPitch);
  void FindTileTwistScript();
  void AnimateTileTwistConnectionState(EHighlightState stateIn);
  void BlinkBackgroundOK();
};

}  // namespace game
