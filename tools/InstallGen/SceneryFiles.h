// Scenery objects' files for the installation: the material and the visual over a model whose
// surfaces each draw with a texture of their own.
#pragma once
#include "Technology/Code/Vandrel/MaterialPass.h"

#include <string>
#include <vector>

namespace InstallGen {

// Writes root/relativePath (folders made) as a material of one pass with the given settings.
void WriteMaterial(const std::string& root, const std::string& relativePath, const Vandrel::PassDesc& pass);

// Writes folder/stem.extracted.visual under root: one visual block whose surface i draws surface i
// of stem.extracted.model with the material and textures[i], all named from the visual's folder.
void WriteSceneryVisual(const std::string& root, const std::string& folder, const std::string& stem,
    const std::string& material, const std::vector<std::string>& textures, const std::string& comment);

} // namespace InstallGen
