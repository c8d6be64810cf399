// The drawing set-up every effect shares: one entity that never moves in the world list, a mesh
// visual on it, and one dynamic mesh that the display asks the effect to fill at each draw.
#pragma once
#include "Code/Effects/EffectManager.h"
#include "Code/Effects/EffectQuads.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"

#include <cstdint>
#include <string>

class Entity;
namespace Vandrel {
class Material;
class Mesh;
class Visual;
} // namespace Vandrel

// How an effect's material differs from the additive, unlit, depth-tested default.
struct EffectLook {
    std::string myTexture;
    uint32_t myVertexFormat = EffectQuads::FORMAT_COLOURED;
    bool myUseVertexColours = true;
    // Emissive and specular; the ambient and diffuse stay white.
    Vandrel::Colour myGlow { 1.0f, 1.0f, 1.0f, 1.0f };
    int32_t mySrcBlend = 1;  // one
    int32_t myDestBlend = 1; // one
    int32_t myColourBlend = 2; // modulate
    int32_t myCullMode = 2;    // back
    float myZBias = 0.0f;
    int32_t myAddressingU = 2; // clamp
    float myMipmapLodBias = -1.0f;
};

class QuadEffect : public Effect, public Vandrel::MeshCallbackHolder {
public:
    // Without a display the effect only keeps its records (a side that draws nothing).
    explicit QuadEffect(const EffectLook& look);
    ~QuadEffect() override;
    QuadEffect(const QuadEffect&) = delete;
    QuadEffect& operator=(const QuadEffect&) = delete;

    void ReaddEntity() override;
    // Indices for quads; effects of another shape write their own.
    void OnDrawIndices(uint16_t* destination, uint32_t indexCount, uint32_t time) override;

    // What the mesh was last told to draw.
    int32_t GetVertexCount() const { return myVertexCount; }
    int32_t GetIndexCount() const { return myIndexCount; }
    Entity* GetEntity() const { return myEntity; }
    const Vandrel::RefPtr<Vandrel::Material>& GetMaterial() const { return myMaterial; }
    uint32_t GetVertexFormat() const { return myVertexFormat; }

protected:
    // Four vertices and six indices a quad.
    void SetQuadCount(int32_t quads);
    void SetCounts(int32_t vertices, int32_t indices);

private:
    void CreateVisual(const EffectLook& look);

    Entity* myEntity = nullptr;
    Vandrel::Visual* myVisual = nullptr;
    Vandrel::RefPtr<Vandrel::Mesh> myMesh;
    Vandrel::RefPtr<Vandrel::Material> myMaterial;
    uint32_t myVertexFormat;
    int32_t myVertexCount = 0;
    int32_t myIndexCount = 0;
};
