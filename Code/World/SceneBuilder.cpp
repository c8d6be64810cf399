// The installed scene builder.
#include "Code/World/SceneBuilder.h"

namespace {
// Keeps one shared function pointer, null at first, which each set replaces.
SceneBuilder theBuilder = nullptr;
}

void SetSceneBuilder(const SceneBuilder builder)
{
    theBuilder = builder;
}

SceneBuilder GetSceneBuilder()
{
    return theBuilder;
}
