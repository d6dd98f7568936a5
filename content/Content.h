// Start-up registration of everything the game loads by resource path or builds from level
// files. Each part of the content registers its own; RegisterAll calls them in order.
#pragma once

namespace content {

// Tile structure templates, the level loader's base builders and the scene chain.
void RegisterTileContent();
// Symbol, laser and wall feature builders and the laser templates ("Prefabs/...").
void RegisterSymbolContent();
// Rotator, plane-rotator-button and other input-side feature builders.
void RegisterInputContent();
// Procedural meshes, the material table and the sprites.
void RegisterAssets();

// All of the above, once per process (safe to call again after engine::Runtime::ResetAll).
void RegisterAll();

}  // namespace content
