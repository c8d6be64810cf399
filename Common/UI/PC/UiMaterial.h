// How the UI builds its materials: projected orthographically, sprites without mip-maps on the
// software device.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Material.h"

#include <string>

namespace Utility {
class Factory;
}

namespace Ui {

class Manager;

// The orthographic projection of every material the UI builds.
constexpr Vandrel::OrthographicBlock UI_PROJECTION { true, 1.0f, 0.75f, 1.0f, 100.0f };

// The material of path with texture (none when empty) on its first pass, projected for the UI;
// the factory's exception when it cannot be made.
Vandrel::RefPtr<Vandrel::Material> MakeUiMaterial(Utility::Factory& factory, const std::string& path,
    const std::string& texture, bool sprite, bool noMip, bool loadTextures);

// Sprites skip mip-maps exactly on a device that is not the hardware one.
bool SkipsMipMaps(const Manager& manager);

} // namespace Ui
