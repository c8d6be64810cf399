// Building entity trees from loaded .x files: the "Animation" block's material levels and
// hierarchy switch, one alpha-tested material per used material, and static or skinned meshes.
#include "Code/XConstructLoader/XConstructLoader.h"

#include "Code/Preferences/Preferences.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/UtilityExtensions/VandrelGetter.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Vandrel/AnimManager/AnimMeshMemory.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Mesh.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"
#include "Technology/Code/Vandrel/XTranslator/XModelBuild.h"

#include <cstring>
#include <utility>

namespace {

// Turns the frames of a loaded .x file into game entities with mesh visuals. Build checks the
// meshes, makes two holder entities and lets BuildFrameUnder and BuildMesh fill the tree beneath
// them; visuals and callbacks collect in a staged memory that reaches the caller's keeper only
// once the whole tree is built. A throw during the build goes through Discard, which undoes
// staging, world listing and tree. The registered preferences set the material levels and, through
// theHierarchy, whether names, transforms, child frames and skinning are built at all.
[[maybe_unused]] const int theAnimationBlock = GetPreferences().RegisterBlock(__FILE__, "Animation");
// Initialisers in one source file run from top to bottom, so the block above is registered before
// these values.
float* const theAmbient = RegisterFloat(0.0f);
float* const theDiffuse = RegisterFloat(0.0f);
float* const theSpecular = RegisterFloat(0.0f);
float* const theEmissive = RegisterFloat(0.0f);
float* const theSharpness = RegisterFloat(0.0f);
bool* const theHierarchy = RegisterBool(false);

constexpr const char* WHITE_TEXTURE = "assets/textures/white.png";
constexpr int32_t ALPHA_GREATER_EQUAL = 6;
constexpr int32_t CULL_NONE = 0;
constexpr int32_t FILTER_POINT = 1;
constexpr int32_t FILTER_LINEAR = 2;

Vandrel::Colour Grey(const float level)
{
    return Vandrel::Colour { level, level, level, 1.0f };
}


std::string TexturePath(const std::string& textureName)
{
    // A material without a texture still gets one, so the pass always has a name to load. For the
    // others the registry's myDirectory is read here, at build time, and must already be set for
    // this model.
    if (textureName.empty())
        return WHITE_TEXTURE;
    std::string file;
    Os::GetFileName(textureName, file, true);
    return AnimRegistry::Instance().myDirectory + "/" + file;
}

Vandrel::RefPtr<Vandrel::Material> MakeMaterial(Vandrel::Display& display, const XFile::XMesh& mesh,
    const XFile::XMesh::MaterialRecord& record)
{
    Vandrel::MaterialDesc desc;
    desc.myUseVertexColours = mesh.HasVertexColours();
    desc.myAmbient = Grey(*theAmbient);
    desc.myDiffuse = Grey(*theDiffuse);
    desc.mySpecular = Grey(*theSpecular);
    desc.myEmissive = Grey(*theEmissive);
    desc.mySharpness = *theSharpness;
    // Both levels must be above zero: a sharpness of 20 with a specular of 0 leaves highlights
    // off, as do the defaults.
    desc.mySpecularEnabled = *theSharpness > 0.0f && *theSpecular > 0.0f;
    const Vandrel::RefPtr<Vandrel::Material> material = display.GetMaterial(desc, std::string());
    // The null goes back to BuildMesh, which then leaves that surface without a material.
    if (!material)
        return material;
    Vandrel::PassDesc pass;
    pass.myAlphaTestEnabled = true;
    pass.myAlphaFunc = ALPHA_GREATER_EQUAL;
    // With culling off, triangles show from both sides.
    pass.myCullMode = CULL_NONE;
    pass.myMagFilter = FILTER_LINEAR;
    pass.myMinFilter = FILTER_LINEAR;
    pass.myMipmapFilter = FILTER_POINT;
    pass.myTextureName = TexturePath(record.myTextureName);
    pass.myTexture = theGetter->LoadTexture(pass.myTextureName, true);
    material->AddPass(pass);
    return material;
}

Matrix4 ToMatrix(const float values[16])
{
    Matrix4 matrix;
    // The array parameter is really a pointer, so its length is not checked: the caller must
    // supply as many floats as matrix.m holds.
    std::memcpy(matrix.m, values, sizeof(matrix.m));
    return matrix;
}

} // namespace

XConstructLoader::XConstructLoader(Vandrel::Display* const display, AnimMeshMemory* const keeper)
    : myDisplay(display)
    , myKeeper(keeper)
{
}

// The recursion follows the hierarchy switch, so a bad mesh in a child frame stops the build only
// when that child would be built.
void XConstructLoader::CheckFrame(const XFile::XFrame& frame, const bool recurse) const
{
    if (frame.GetMesh())
        XFile::CheckModel(*frame.GetMesh());
    if (recurse)
        for (int i = 0; i < frame.GetChildCount(); ++i)
            CheckFrame(*frame.GetChild(i), true);
}

Entity* XConstructLoader::MakeEntity(const char* const name, const bool addToEnv)
{
    Entity* const entity = new Entity;
    entity->SetName(name);
    if (addToEnv) {
        WorldEnv().Add(entity);
        myListed.push_back(entity);
    }
    return entity;
}

void XConstructLoader::Discard(Entity* const root, AnimMeshMemory& staged)
{
    staged.ReleaseMeshCallbacks();
    staged.ReleaseObjects();
    // Unlisting comes before the tree is freed, so the world list keeps no pointers to entities
    // that are gone. The root may be null here, when the throw came before it was made.
    for (Entity* const entity : myListed)
        WorldEnv().Remove(entity, false);
    myListed.clear();
    // Its children go with it.
    if (root && root->GetRefCount() <= 0)
        root->Release();
}

Entity* XConstructLoader::Build(const bool addToEnv)
{
    // This runs before the keeper is swapped and before any entity exists, so a throw here needs
    // no clean-up.
    for (size_t i = 0; i < GetRootFrameCount(); ++i)
        CheckFrame(*GetRootFrame(i), *theHierarchy);
    // What the build keeps is staged until the whole tree stands.
    AnimMeshMemory staged;
    // staged is a local, so both ways out must put the caller's keeper back, or myKeeper would
    // point at a dead object.
    AnimMeshMemory* const keeper = std::exchange(myKeeper, &staged);
    myListed.clear();
    Entity* root = nullptr;
    try {
        root = MakeEntity("xconstructloader root", addToEnv);
        Entity* const root2 = MakeEntity("xconstructloader root2", addToEnv);
        root->AddChild(root2);
        for (size_t i = 0; i < GetRootFrameCount(); ++i)
            BuildFrameUnder(root2, *GetRootFrame(i), addToEnv);
    } catch (...) {
        myKeeper = keeper;
        Discard(root, staged);
        throw;
    }
    myKeeper = keeper;
    myListed.clear();
    // The keeper is dereferenced without a test, so Build needs a loader constructed with one.
    staged.MoveTo(*keeper);
    return root;
}

Entity* XConstructLoader::BuildFrame(const XFile::XFrame& frame, const bool addToEnv)
{
    // Called directly, this has no staging: what the frame keeps goes straight to the keeper given
    // to the constructor.
    return BuildFrameUnder(nullptr, frame, addToEnv);
}

Entity* XConstructLoader::BuildFrameUnder(Entity* const parent, const XFile::XFrame& frame, const bool addToEnv)
{
    // Passed false because listing waits until the mesh is built. The children are built after
    // that, so a frame A with child B is listed as A, then B.
    Entity* const entity = MakeEntity(frame.GetMesh() ? "xconstructloader construct" : "xconstructloader construct 2", false);
    if (parent)
        parent->AddChild(entity);
    if (frame.GetMesh())
        BuildMesh(*entity, *frame.GetMesh());
    if (addToEnv) {
        WorldEnv().Add(entity);
        myListed.push_back(entity);
    }
    // Without the hierarchy the entity keeps its general name, gets no transform, and the child
    // frames are ignored.
    if (!*theHierarchy)
        return entity;
    entity->SetClearChannelsOnRefresh(true);
    entity->SetName(frame.GetName());
    float transform[16];
    frame.GetMatrix(transform);
    entity->SetChannelFromMatrix(ToMatrix(transform), 0, 1.0f);
    for (int i = 0; i < frame.GetChildCount(); ++i)
        BuildFrameUnder(entity, *frame.GetChild(i), addToEnv);
    return entity;
}

void XConstructLoader::BuildMesh(Entity& entity, const XFile::XMesh& mesh)
{
    XFile::XModelParts parts = XFile::BuildModel(mesh);
    auto* const visual = dynamic_cast<Vandrel::Visual*>(myDisplay->CreateVisual(&entity, Vandrel::VISUAL_MESH));
    // The cast gives null for a missing visual as well as for one of another type; the entity then
    // stays without a mesh.
    if (visual == nullptr)
        return;
    // Kept at once, so that a throw further down still finds the visual in the staged memory.
    myKeeper->KeepObject(visual);
    if (!mesh.HasMaterialList())
        return;
    std::vector<Vandrel::RefPtr<Vandrel::Material>> materials;
    // Unused materials are left out, so the list is indexed by surface, not by material. Surfaces
    // 0, -1 and 1 for three materials put the first at materials[0] and the third at materials[1];
    // this needs surface numbers that rise in material order. A null material is pushed too, to
    // keep the places aligned.
    for (size_t m = 0; m < mesh.GetMaterials().size(); ++m)
        if (parts.mySurfaceOfMaterial[m] >= 0)
            materials.push_back(MakeMaterial(*myDisplay, mesh, mesh.GetMaterials()[m]));
    // Bones are given by name, and only the hierarchy gives entities their frame names, so without
    // it a skinned mesh is built as a static one.
    const bool skinning = parts.IsSkinned() && *theHierarchy;
    const Vandrel::RefPtr<Vandrel::Mesh> deviceMesh = myDisplay->GetMeshFromModel(*parts.myModel,
        skinning ? Vandrel::MESH_USAGE_DYNAMIC : Vandrel::MESH_USAGE_STATIC, Vandrel::MESH_USAGE_STATIC, std::string(), false);
    if (!deviceMesh)
        return;
    for (size_t s = 0; s < parts.mySurfaces.size(); ++s) {
        XFile::XModelParts::SurfaceParts& surface = parts.mySurfaces[s];
        const auto index = static_cast<uint32_t>(s);
        if (skinning) {
            // The vertices are moved out, so surface.myVertices must not be read after this; the
            // counts used below are separate fields.
            auto* const skin = new Vandrel::SkinnedMeshCallback(std::move(surface.myVertices), &parts.myFormat);
            const std::vector<XFile::XMesh::Bone>& bones = mesh.GetBones();
            for (uint32_t bone = 0; bone < bones.size(); ++bone) {
                skin->AddBone(bones[bone].myName);
                skin->SetBoneOffset(bone, ToMatrix(bones[bone].myOffset));
            }
            skin->SetBoneCount(static_cast<uint32_t>(mesh.GetSkinHeader().myBoneCount));
            // Handed to the keeper before the mesh sees it, so Discard can release it if a later
            // call throws.
            myKeeper->KeepMeshCallback(skin);
            deviceMesh->SetSurfaceCallback(index, skin);
            deviceMesh->SetSurfaceVertexCount(index, static_cast<int32_t>(surface.myVertexCount));
            deviceMesh->SetSurfaceIndexCount(index, static_cast<int32_t>(surface.myIndexCount));
        }
        // A material the display could not make leaves its entry without one.
        const int32_t entry = visual->AddMesh(deviceMesh, static_cast<int32_t>(s), 0);
        if (materials[s])
            visual->SetMaterial(entry, materials[s]);
    }
}
