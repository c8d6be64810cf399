// The effects' entity, visual, dynamic mesh and material, their counts and their teardown.
#include "Code/Effects/QuadEffect.h"

#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/UtilityExtensions/VandrelGetter.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Mesh.h"
#include "Technology/Code/Vandrel/MeshVisual.h"

namespace {

// Gives an effect its place in the world and a mesh that is refilled through callbacks. The
// constructor makes the entity and, where there is a display, CreateVisual builds the visual, an
// empty one-surface mesh and a material whose properties and single pass come from the EffectLook.
// From then on derived classes only set counts, and the mesh calls back into the effect for the
// contents. The destructor cuts that callback before it lets go of the rest.
Vandrel::MaterialDesc LookProperties(const EffectLook& look)
{
    const Vandrel::Colour white { 1.0f, 1.0f, 1.0f, 1.0f };
    Vandrel::MaterialDesc desc;
    desc.myUseVertexColours = look.myUseVertexColours;
    desc.myAmbient = white;
    desc.myDiffuse = white;
    desc.myEmissive = look.myGlow;
    desc.mySpecular = look.myGlow;
    desc.mySpecularEnabled = false;
    desc.mySharpness = 1.0f;
    desc.myDepthOffset = 0.0f;
    desc.myBillboard = Vandrel::MaterialParams { false, false, Vector(0.0f, 1.0f, 0.0f) };
    desc.myFogEnabled = 1;
    desc.myFogFactor = 1.0f;
    return desc;
}

Vandrel::PassDesc LookPass(const EffectLook& look)
{
    Vandrel::PassDesc pass;
    pass.myTextureName = look.myTexture;
    // An installation without the file still plays: the effect then draws its quads untextured.
    try {
        pass.myTexture = theGetter ? theGetter->LoadTexture(look.myTexture, true) : Vandrel::RefPtr<Vandrel::TextureResource>();
    } catch (const Exception&) {
        pass.myTexture = nullptr;
    }
    pass.myPassType = Vandrel::PASS_TYPE_NORMAL;
    pass.mySrcBlend = look.mySrcBlend;
    pass.myDestBlend = look.myDestBlend;
    pass.myColourBlend = look.myColourBlend;
    pass.myAlphaTestEnabled = false;
    pass.myFillMode = 2;  // solid
    pass.myShadeMode = 1; // gouraud
    pass.myCullMode = look.myCullMode;
    pass.myLightMode = 0; // none
    // Tested against depth but not written to it, so nearer solid things hide the quads while
    // overlapping quads of one effect do not cut holes in each other.
    pass.myDepthWrite = false;
    pass.myDepthTest = 3; // <=
    pass.myZBias = look.myZBias;
    pass.myMagFilter = 2; // linear
    pass.myMinFilter = 2;
    pass.myMipmapFilter = 1; // point
    pass.myMipmapLodBias = look.myMipmapLodBias;
    pass.myMaxMipLevel = 0;
    pass.myTextureAddressingU = look.myAddressingU;
    pass.myTextureAddressingV = 2; // clamp
    pass.myTextureCoordSource = 0; // the vertices' own
    return pass;
}

} // namespace

QuadEffect::QuadEffect(const EffectLook& look)
    : myVertexFormat(look.myVertexFormat)
{
    myEntity = new Entity;
    myEntity->SetName("effect");
    WorldEnv().Add(myEntity);
    // Without a display the effect still has its entity and its counts; myMesh stays null, which
    // the other methods check for.
    if (theDisplay)
        CreateVisual(look);
    SetCounts(0, 0);
}

QuadEffect::~QuadEffect()
{
    // The mesh may outlive the visual's release: it must not call back into an effect that is gone.
    if (myMesh)
        myMesh->SetSurfaceCallback(0, nullptr);
    if (myVisual)
        myVisual->Release();
    // Passes true because the entity is finished with, where ReaddEntity passes false and goes on
    // using the same pointer.
    WorldEnv().Remove(myEntity, true);
    myMesh = nullptr;
}

void QuadEffect::CreateVisual(const EffectLook& look)
{
    myVisual = static_cast<Vandrel::Visual*>(theDisplay->CreateVisual(myEntity, Vandrel::VISUAL_MESH));
    // One surface with no vertices and no indices: the effect sets the counts and fills both.
    Vandrel::Model model;
    Vandrel::Model::Surface& surface = *model.AddSurface();
    surface.AddFrame();
    surface.SetVertexFormat(myVertexFormat);
    // Dynamic for both vertices and indices, since the counts change as records come and go.
    myMesh = theDisplay->GetMeshFromModel(model, Vandrel::MESH_USAGE_DYNAMIC, Vandrel::MESH_USAGE_DYNAMIC, std::string(), false);
    myMaterial = theDisplay->GetMaterial(LookProperties(look), std::string());
    if (myMaterial)
        myMaterial->AddPass(LookPass(look));
    // The material is set on what AddMesh returns, so this needs the visual and the mesh.
    if (myVisual && myMesh)
        myVisual->SetMaterial(myVisual->AddMesh(myMesh, 0, false), myMaterial);
    if (myMesh)
        myMesh->SetSurfaceCallback(0, this);
}

// Takes the same entity out and puts it back, leaving the visual, mesh and counts untouched.
void QuadEffect::ReaddEntity()
{
    WorldEnv().Remove(myEntity, false);
    WorldEnv().Add(myEntity);
}

// The index layout for effects made of separate quads; one with another layout, such as
// PillWaveEffect, overrides it.
void QuadEffect::OnDrawIndices(uint16_t* const destination, const uint32_t indexCount, uint32_t)
{
    if (destination)
        EffectQuads::WriteQuadIndices(destination, indexCount);
}

// Two triangles share four corners: 3 quads take 12 vertices and 18 indices.
void QuadEffect::SetQuadCount(const int32_t quads) { SetCounts(4 * quads, 6 * quads); }

void QuadEffect::SetCounts(const int32_t vertices, const int32_t indices)
{
    // Stored before the mesh check, so the counts are right even when there is no mesh to pass
    // them to.
    myVertexCount = vertices;
    myIndexCount = indices;
    if (!myMesh)
        return;
    myMesh->SetSurfaceVertexCount(0, vertices);
    myMesh->SetSurfaceIndexCount(0, indices);
}
