// The end cap of a connector segment end: shown where the end is open.
#pragma once

#include "game/networks/ConnectorEndPiece.h"

namespace game {

class ConnectorMeshTerminator : public ConnectorEndPiece {};

}  // namespace game
