// The geometry contract of level scenes: where every collider sits and how big it is, in the
// local frame of its tile or place (x, y in the board's plane, z along the board's forward,
// into the block). Every distance the game's queries test is built on these numbers; the table
// with the distances is in docs/levels.md.
//
// Why these sizes: in the plane every collider spans its whole cell (1.0), so a ray from a
// tile's centre meets the next cell at 0.5, the one after at 1.5. Across the plane they are
// thin (0.5): a camera ray through a cell's centre then stays inside that cell's slab and
// never grazes the diagonal neighbour's collider (that needs a thickness below 0.8 for the
// default view).
#pragma once

#include "engine/Math.h"

namespace content::geometry {

constexpr float kCell = 1.0f;
constexpr float kSlab = 0.5f;

// Tile parts, centred on the tile.
constexpr engine::Vector3 kTouchColliderSize{1.0f, 1.0f, kSlab};
// Follows the visible block, which leaves a small gap to its neighbours.
constexpr engine::Vector3 kRealTouchColliderSize{0.96f, 0.96f, kSlab};

// Place parts. The collider shares its cell with the tile standing on it (distance 0, well
// below the 0.75 of the place-under-tile test); the visible mesh lies behind the tile.
constexpr engine::Vector3 kPlaceColliderSize{1.0f, 1.0f, kSlab};
constexpr engine::Vector3 kPlaceMeshOffset{0.0f, 0.0f, 0.5f};

// Symbol collider (child of the symbol object, centred on the tile). It reaches 0.05 over the
// tile's edge: a neighbour's symbol is met at 0.45 (within 0.6) and a connector end that
// starts 0.2 inside its own tile meets it at 0.15 (within 0.2, with room for rounding).
constexpr engine::Vector3 kSymbolColliderSize{1.1f, 1.1f, kSlab};
// Joiner collider: as the symbol's; a neighbour is met at 0.45, the cell after at 1.45
// (beyond the joiner's reach of 1.3).
constexpr engine::Vector3 kJoinerColliderSize{1.1f, 1.1f, kSlab};

// Symbol arms start at the symbol's outline, 0.22 from the centre along their side, and reach
// the tile's edge at full length; hidden, they rest inside the tile.
constexpr float kArmStart = 0.22f;
constexpr float kArmHiddenZ = 0.2f;

// Walls: the wall object (its rays start there) stands 0.4 from the tile's centre along its
// side, inside its own tile; a ray must not start inside the neighbour's symbol collider,
// which reaches 0.05 over the edge, so that collider is met at 0.05 (a symbol d cells away
// at d - 0.95). The collider sits on the edge, 0.5 from the centre, 0.2 thick across it:
// either tile's symbol meets the wall at 0.4, before the neighbour's symbol collider at 0.45.
constexpr float kWallOriginOffset = 0.4f;
constexpr float kWallEdgeOffset = 0.5f;
constexpr engine::Vector3 kWallColliderSize{1.0f, 0.2f, kSlab};  // local x along the edge

// Connector nodes sit on the tile edge (0.5 from the centre along the segment's right
// vector); two nodes of neighbouring tiles meet at 0 (below 0.2) and a neighbour's touch
// collider object lies 0.5 away (below 0.6).
constexpr float kConnectorNodeEdgeOffset = 0.5f;
constexpr engine::Vector3 kConnectorNodeColliderSize{0.1f, 0.1f, 0.1f};

// Joiner nodes: like connector nodes, on the edge.
constexpr float kJoinerNodeEdgeOffset = 0.5f;
constexpr engine::Vector3 kJoinerNodeColliderSize{0.1f, 0.1f, 0.1f};

// Laser sides (the beam containers) stand 0.55 from the symbol along their shooting side,
// forward out of it: the offset rounds to the side's direction (more than 0.5, less than
// 1.5). Beams run at z = -0.15, just over the tile's face (z = -0.1).
constexpr float kLaserContainerOffset = 0.55f;
constexpr float kLaserBeamHeight = -0.15f;

// Mechanism colliders (multi-plane rotators, plane rails) fill the cell they stand in; a
// segment end on the neighbouring tile meets them at 0.2, within 0.75.
constexpr engine::Vector3 kMechanismColliderSize{1.0f, 1.0f, kSlab};

// A solid blocker ("CollisionCollider") fills its cell like a tile.
constexpr engine::Vector3 kBlockerColliderSize{1.0f, 1.0f, kSlab};

}  // namespace content::geometry
