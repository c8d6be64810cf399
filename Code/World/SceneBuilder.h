// How a thing's animated mesh becomes entities: the game's .x scene builder installs itself here.
#pragma once
#include <string>

class AnimMeshMemory;
class Entity;

// Builds the .x scene of meshFile with one entity per frame, each added to the world list, and
// returns the root; what the entities need is kept in memory. Failures throw.
using SceneBuilder = Entity* (*)(const std::string& meshFile, AnimMeshMemory& memory);

// Until a builder is installed, animated meshes load no model.
void SetSceneBuilder(SceneBuilder builder);
SceneBuilder GetSceneBuilder();
