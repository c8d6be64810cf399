// The extended materials of a .x mesh, from its ExMaterialList object: ready material
// descriptions, one per shader slot.
#pragma once
#include "Platform/XFile/XFileData.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/Vandrel/MaterialPass.h"

#include <memory>
#include <string>
#include <vector>

// One slot's material: its properties, its one pass, its texture list and the folder its
// textures are found in.
struct XExMaterial {
    Vandrel::MaterialDesc myMaterial;
    std::vector<Vandrel::PassDesc> myPasses;
    std::vector<std::string> myTextures;
    std::string myFolder;
};

class XExMaterialArray {
public:
    // Stores the folder and gives it to every entry already present.
    void SetDirectory(const std::string& directory);
    // Reads the object's slots: a D3DSimpleShader child fills the next slot, a TerrainShader
    // child leaves it empty, other children take none. Throws Exception on short data and on
    // reference children.
    void Load(const Platform::XFile::DataObject& object);
    void LoadSimpleShader(const Platform::XFile::DataObject& object, size_t slot);
    // The texture file name with its folders dropped, joined to the directory.
    std::string ReadTextureName(const Platform::XFile::DataObject& object) const;

    size_t GetCount() const { return myEntries.size(); }
    // Null for a slot that a TerrainShader held or that no shader filled.
    const XExMaterial* GetEntry(const size_t index) const { return myEntries[index].get(); }

private:
    std::vector<std::unique_ptr<XExMaterial>> myEntries;
    std::string myDirectory;
};
