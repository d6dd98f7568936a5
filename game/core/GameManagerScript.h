// The spine of a level: gathers the tiles, places and connector networks when the level starts,
// runs the connection check after every action, decides when the level is finished and moves
// between level scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/SceneGraph.h"

namespace game {

class TileScript;
class FeatureConnectorScript;
class MovePlaceTile;
class ConnectorGroupScript;
class ConnectorCascadeLine;
class PlaneAreaScript;

class GameManagerScript : public engine::Component {
 public:
  // Per-level: the board has depth (facing and drag rules differ).
  bool is3D = false;
  // Gathered once when the level starts.
  std::vector<engine::Ref<TileScript>> Tiles;
  std::vector<engine::Ref<FeatureConnectorScript>> featureConnectors;
  std::vector<engine::Ref<MovePlaceTile>> MovePlaceTiles;
  // Places highlighted as targets of the gesture in progress.
  std::vector<engine::Ref<MovePlaceTile>> PossibleMovePlaceTiles;
  bool randomizeNumbers = false;
  // Per-level: tile groups destroyed at random when the level starts.
  int32_t tileToDeleteCount = 0;
  // A drag or rotation gesture owns the input.
  bool isTileDrag = false;
  // The level animates in or out; touches are refused and the finish test waits.
  bool IsLevelAnimation = false;
  bool isConstantMoveDetection = true;
  bool isMultiPlaneRotatorConnectionsLevel = false;
  bool forceMultiPlaneRotatorConnections = false;
  bool isJoinersLevel = false;
  bool isIceLevel = false;
  // Pivot areas in motion; every check waits while it is above 0.
  int32_t rotatingPivotAreasCounter = 0;
  std::vector<engine::Ref<ConnectorGroupScript>> connectorGroups;
  // Rebuilt by every check.
  std::vector<std::shared_ptr<ConnectorCascadeLine>> connectorCascadeLines;
  // Tiles whose connections a move broke; searched again, no duplicates.
  std::vector<engine::Ref<TileScript>> tileScriptsToCheckConnections;
  std::vector<engine::Ref<PlaneAreaScript>> planeAreas;
  bool isIconScene = false;
  bool FORCE_NO_LEVEL_OUT_ANIMATION = false;
  bool removeMPTonLOW_END = false;
  bool overrideLevelInAnimation = false;
  bool TRANSPARENT_MPT_BRIGHTER = false;

  // The manager of the loaded level, cached; found again once the cached one is gone.
  static GameManagerScript* Get();

  void Awake() override;
  void Start() override;

  void CheckConnections(bool includeTilesConnections);
  void CheckConnectionsOfDisconnectingTiles();
  void AddTileToCheckConnections(TileScript* tileScriptIn);
  void CheckLevelFinished(bool forceFinish);
  // The finish test without its effects: every registered tile passes. A tile passes when its
  // feature is satisfied and not in conflict; a tile without a feature has nothing to satisfy.
  bool AreAllTilesSatisfied() const;
  static bool IsTileSatisfied(const TileScript& tile);
  void TryCheckConnectionsWithMultiPlaneRotators();
  void CheckConnectionsAfterMultiPlaneRotation();
  void IncrementRotatingPivotAreas();
  void DecrementRotatingPivotAreas();
  bool IsRotatingPivotAreasComplete() const;
  void SetIsTileDrag(bool stateIn);
  bool AddConnectorCascadeLine(std::shared_ptr<ConnectorCascadeLine> connectorCascadeLineIn);
  std::shared_ptr<ConnectorCascadeLine> GetConnectorCascadeLineByConnectorGroup(
      ConnectorGroupScript* connectorGroupIn);
  void RemoveConnectorCascadeLineByConnectorGroup(ConnectorGroupScript* connectorGroupIn);
  void AddPossibleMovePlaceTile(MovePlaceTile* mptIn);
  void ClearPossibleMovePlaceTiles();
  void DisableHighlightMovePositions(bool fullAnimation);
  void ResetJoinerColliders();
  void NextScene();
  void PrevScene();
  void ResetScene();
  engine::Routine StartNextSceneCO();

 private:
  // Level start, one step each where the step reaches the presentation and menu code.
  bool IsBootObjectPresent() const;
  void RefreshBackgroundGradient();
  void ShowLevelNumber(int levelNumber);
  void TryShowRateDialog();
  void RandomTileDeletion();
  void GatherRegistry();
  void RefreshMenuOnLevelStart();
  bool HasMultiPlaneRotatorConnector() const;

  // Steps of the connection check that reach the connector networks and the progress display.
  void CheckConnectorGroups();
  void CheckConnectorFeatures();
  void HighlightCascadeLines();
  void DriveCascadeLineMechanisms();
  void AnimateLevelProgress();

  // Finish.
  void HideMenuButtonOnFinish();
  void StartLevelOutAnimation();
  // Every scene change pauses time and drops all tweens first.
  static void StopTimeAndTweens();
};

}  // namespace game
