// What every tile feature answers, so checks, moves and turns treat all features alike.
#pragma once

namespace game {

class IFeature {
 public:
  virtual ~IFeature() = default;
  virtual bool IsOk() const = 0;
  virtual bool IsConflict() const = 0;
  // Start of every full check, before any search.
  virtual void ResetState() = 0;
  // May set `connected` to true, never to false.
  virtual void CheckConnections(bool& connected) = 0;
  // The tile is about to move or has turned: release partners, show off, queue them.
  virtual void BreakConnectionsOnMove(bool includeWallsCheck) = 0;
  virtual void ResetTileVectorsAfterRotation() = 0;
};

}  // namespace game
