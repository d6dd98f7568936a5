// Start-up of the content: the catalogue of level-file elements (content/Catalogue.h) and what
// each engine world needs before a level is built.
#pragma once

namespace content {

// Into the current world: the procedural meshes, the material table and the sprites.
void RegisterAssets();

// Into the current world: the procedural meshes, the material table and the sprites, every
// part's resources (templates, ...) and the scene chain. Once per world; safe to call again
// after engine::Runtime::ResetAll.
void RegisterAll();

}  // namespace content
