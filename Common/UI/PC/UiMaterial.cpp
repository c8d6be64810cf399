// The UI's material building.
#include "Common/UI/PC/UiMaterial.h"

#include "Common/UI/PC/Manager.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"

namespace Ui {

// Creates a material through the given factory with at most one texture entry and sets the UI's
// orthographic projection on it; a separate helper asks the manager's device whether mip-maps are
// to be skipped.
Vandrel::RefPtr<Vandrel::Material> MakeUiMaterial(Utility::Factory& factory, const std::string& path,
    const std::string& texture, const bool sprite, const bool noMip, const bool loadTextures)
{
    Utility::Factory::TextureEntries entries;
    // With an empty name the list stays empty, so the factory gets no entry at all.
    if (!texture.empty())
        entries.push_back(Utility::Factory::TextureEntry { texture, 0, sprite, noMip });
    Vandrel::RefPtr<Vandrel::Material> material = factory.CreateMaterial(path, entries, loadTextures);
    material->SetOrthographic(UI_PROJECTION);
    return material;
}

bool SkipsMipMaps(const Manager& manager) { return !manager.GetDisplay()->GetDevice()->IsHardware(); }

} // namespace Ui
