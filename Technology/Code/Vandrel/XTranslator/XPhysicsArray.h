// The per-face physics type codes of a .x mesh, from its PerFacePhysics object.
#pragma once
#include "Platform/XFile/XFileData.h"

#include <cstdint>
#include <vector>

class XPhysicsArray {
public:
    // Replaces the codes with the object's; throws "TypeExMaterialList GetData Failed" when its
    // data is short.
    void Load(const Platform::XFile::DataObject& object);
    const std::vector<uint32_t>& GetTypes() const { return myTypes; }

private:
    std::vector<uint32_t> myTypes;
};
