// The geometry contract of level scenes: where every collider sits and how big it is, in the
// local frame of its tile or place (x, y in the board's plane, z along the board's forward,
// into the block). Every distance the game's queries test is built on these numbers; the table
// with the distances is in docs/levels.md.
//
// Why these sizes: in the plane the colliders span their cell (1.0; a tile's touch colliders
// its drawn footprint), so a ray from a tile's centre meets the next cell at 0.5, the one
// after at 1.5. Across the plane they are thin (at most 0.5): a camera ray through a cell's
// centre then stays inside that cell's slab and never grazes the diagonal neighbour's collider
// (that needs a thickness below 0.8 for the default view).
//
// Faces of a block: the block is made of unit cubes centred on whole-number points, and a
// face's tiles and places sit on the centres of its cubes' outer faces, kFaceOut from the cube
// centres. Two faces meet at an edge of the block; their cells by it are neighbours across it,
// each kFaceOut from the edge (0.71 apart). A ray along one face from its cell by the edge
// runs level with the outer side of the other face's cell there.
#pragma once

#include "content/MeshBuilder.h"
#include "engine/Math.h"
#include "game/tiles/TileScript.h"

namespace content::geometry {

constexpr float kCell = 1.0f;
constexpr float kSlab = 0.5f;
constexpr float kFaceOut = 0.5f * kCell;

// The tile's visible body in the tile frame (the meshes are y-up: model y = kTileFace is the
// face at z = -kTileFace): 0.92 across, from the face at z = -0.1 to the back at z = 0.42.
constexpr float kTileFaceZ = -kTileFace;
constexpr float kTileBackZ = -kTileBack;

// Touch collider ("TouchCollider"): presses and the neighbour queries. A movable tile's
// collider wins a press at once, so the camera must not see it through another tile: it
// spans the drawn footprint and starts at the face, nothing of it in the air over the tile.
// It reaches just past the plane hands grip in (0.1 behind the centre); anything deeper hides
// behind the neighbour nearer the camera. What does hide is a band 0.17 wide along that
// neighbour's back edge (0.12 on side faces), well away from its centre. In the plane the
// next tile's collider is met at 0.54, the one after at 1.54: the move search rounds the
// extra 0.04 away.
constexpr float kGripDepth = game::TileScript::handGripDepth;
constexpr float kTouchColliderFarZ = kGripDepth + 0.005f;
constexpr engine::Vector3 kTouchColliderSize{2 * kTileHalf, 2 * kTileHalf,
                                             kTouchColliderFarZ - kTileFaceZ};
constexpr engine::Vector3 kTouchColliderCenter{0, 0, (kTouchColliderFarZ + kTileFaceZ) / 2};
// Real touch collider ("RealTouchCollider"): the visible body, face to back.
constexpr engine::Vector3 kRealTouchColliderSize{2 * kTileHalf, 2 * kTileHalf,
                                                 kTileBackZ - kTileFaceZ};
constexpr engine::Vector3 kRealTouchColliderCenter{0, 0, (kTileBackZ + kTileFaceZ) / 2};

// Place parts. The collider shares its cell with the tile standing on it (distance 0, well
// below the 0.75 of the place-under-tile test). Its near side is level with the face, like
// the touch collider's: a camera ray meets a tile and its place at one distance, so a tile is
// never taken to lie behind its own place. The visible mesh lies behind the tile, on the
// block's cube centres. Where two faces meet, each plate by the edge ends on the edge of that
// inner block (kFaceOut short of its cell's edge), so the plates of the two faces meet there.
constexpr float kPlaceColliderFarZ = kSlab / 2;
constexpr engine::Vector3 kPlaceColliderSize{kCell, kCell, kPlaceColliderFarZ - kTileFaceZ};
constexpr engine::Vector3 kPlaceColliderCenter{0, 0, (kPlaceColliderFarZ + kTileFaceZ) / 2};
constexpr engine::Vector3 kPlaceMeshOffset{0.0f, 0.0f, kFaceOut};

// Symbol collider (child of the symbol object, centred on the tile). It reaches 0.05 over the
// tile's edge: a neighbour's symbol is met at 0.45 (within 0.6) and a connector end that
// starts 0.2 inside its own tile meets it at 0.15 (within 0.2, with room for rounding). It is
// a sheet across the plane (0.1): a symbol on the other face of an edge is then met at 0.45
// as well, after the walls on either side of that edge (0.25 and 0.4).
constexpr engine::Vector3 kSymbolColliderSize{1.1f, 1.1f, 0.1f};
// Joiner collider: as the symbol's, a sheet 1.1 across: a neighbour is met at 0.45, the cell
// after at 1.45 (beyond the joiner's reach of 1.3), the joiner across an edge at 0.45 too. The
// camera's ray through the tile's centre stays inside it and never reaches a neighbour's.
constexpr engine::Vector3 kJoinerColliderSize{1.1f, 1.1f, 0.1f};

// Symbol arms start at the symbol's outline, 0.22 from the centre along their side, and reach
// the tile's edge at full length; hidden, they rest inside the tile.
constexpr float kArmStart = 0.22f;
// A joiner's arms start beyond its picture (pieces reach 0.35 from the centre): shown, they
// reach over the gap, where the neighbour's arm lies over the same stretch.
constexpr float kJoinerArmStart = 0.36f;
constexpr float kArmHiddenZ = 0.2f;
// An arm's line start bridges the gap to the neighbouring tile (it reaches 0.58 from the
// centre); its bend sits on the tile's edge, level with the board, and curves from the face
// round the block's edge where the partner is on the other face.
constexpr float kLineStartOffset = 0.42f;
constexpr float kArmBendOffset = 0.5f;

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

// Joiner nodes: the points of a joiner piece's picture, inside the tile (0.3 from the centre at
// most), on the face. Small and flat: the camera's ray through one node, slanting through the
// face, meets a node of another piece only where that node stands at the same point (nodes of
// one picture are at least 0.06 apart).
constexpr engine::Vector3 kJoinerNodeColliderSize{0.04f, 0.04f, 0.01f};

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
