// Things: loading their models and shadows, placing them in game space, their state records.
#include "Code/World/Thing.h"

#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Code/Preferences/Preferences.h"
#include "Code/Preferences/SetupInfo.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/UtilityExtensions/VandrelGetter.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/SceneBuilder.h"
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/Path.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives a game object its scene entities and keeps them in step with the pose, scale and
// visibility stored in the object. Loading builds the model and then the shadow, and afterwards
// pushes the stored state through the ordinary setters. The setters store their value even when no
// entity exists, so an object without a model still has a pose. Each move also places the shadow
// on the arena's land and rescales it by height. State messages carry the pose as seven floats,
// and reading one ends in the same setters.
[[maybe_unused]] const int theThingBlock = GetPreferences().RegisterBlock(__FILE__, "Thing");
float* const theFloatFactor = RegisterFloat(0.0f);
bool* const theShadowsOn = RegisterBool(false);
bool* const theModelsOn = RegisterBool(false);
float* const theShadowOnTriangle = RegisterFloat(0.0f);
int* const theBlendCount = RegisterInt(0);
float* const theShadowShrink = RegisterFloat(0.0f);

constexpr float PI = 3.1415927f;
// 36 degrees, used for every slope past the threshold.
constexpr float SHADOW_TILT = PI * 0.2f;
// A normal this close to straight up leaves the shadow flat.
constexpr float TILT_THRESHOLD = 0.01f;
constexpr float SHADOW_LIFT = 0.1f;
constexpr float QUAD_SIDE = 60.0f;
constexpr float UNSET_SCALE = -999.0f;
// An animated mesh's model units against a game unit.
constexpr float MESH_SCALE = 1.1111112f;
constexpr float MESH_SCALE_FACTOR = 6.0f;
const char* const HARDWARE_SHADOW = "assets/textures/AlphaBlendedShadow.png";
const char* const SOFTWARE_SHADOW = "assets/textures/SphereShadow.png";
// Three position and four orientation floats; at 4 bytes each they make the 28 of
// STATE_RECORD_SIZE. The header's ReadRecord declaration spells out the same 7, so they change
// together.
constexpr int RECORD_FLOATS = 7;

// The half turn about x that the product of half turns about y and z makes: (x, -y, -z).
constexpr Quaternion HALF_TURN_ABOUT_X { 0.0f, 1.0f, 0.0f, 0.0f };

constexpr int DEBUG_ANIMATION_OPTION = 6;

bool IsHardware()
{
    return SetupInfo::Instance().IsHardware();
}

// The axis lies flat and at right angles to the normal; only its direction follows the slope, not
// the angle. A normal of (0.28, 0, 0.96) gives the axis (0, -0.28, 0), scaled to (0, -1, 0), and
// the full 36 degree tilt, though the ground itself leans only about 16.
Quaternion ShadowTilt(const Vector& normal)
{
    Vector axis(normal.y, -normal.x, 0.0f);
    if (std::fabs(axis.x) <= TILT_THRESHOLD && std::fabs(axis.y) <= TILT_THRESHOLD)
        return Quaternion::IDENTITY;
    const float length = axis.Length();
    if (length > 0.0f)
        axis = axis / length;
    return Quaternion().FromAxisAngle(axis, SHADOW_TILT);
}

Entity* NewWorldEntity(const std::string& name)
{
    Entity* const entity = new Entity;
    WorldEnv().Add(entity);
    entity->SetName(name);
    return entity;
}

Vandrel::PassDesc QuadPass(const bool alphaBlend, const bool alphaTest, const std::string& texturePath)
{
    Vandrel::PassDesc pass;
    pass.myTextureName = texturePath;
    pass.myTexture = theGetter->LoadTexture(texturePath, true);
    pass.myPassType = Vandrel::PASS_TYPE_NORMAL;
    pass.mySrcBlend = alphaBlend ? 4 : Vandrel::BLEND_ONE; // srcalpha
    pass.myDestBlend = alphaBlend ? 5 : Vandrel::BLEND_ZERO; // invsrcalpha
    // A blended quad leaves the depth buffer alone, so its see-through parts do not hide what is
    // drawn behind it later.
    pass.myDepthWrite = !alphaBlend;
    pass.myColourBlend = 1; // texture
    pass.myAlphaTestEnabled = alphaTest;
    pass.myAlphaFunc = 6; // >=
    pass.myAlphaRef = 0.5f;
    pass.myFillMode = 2; // solid
    pass.myShadeMode = 1; // gouraud
    pass.myCullMode = 0; // none
    pass.myLightMode = 0; // none
    pass.myDepthTest = 3; // <=
    pass.myZBias = 0.0f;
    const int32_t filter = IsHardware() ? 2 : 1; // linear, point
    pass.myMagFilter = filter;
    pass.myMinFilter = filter;
    pass.myMipmapFilter = 1; // point
    pass.myTextureAddressingU = 0; // wrap
    pass.myTextureAddressingV = 0;
    return pass;
}

} // namespace

// Returns null when the display makes no visual. Otherwise the caller holds the visual and must
// release it, as the destructor of Thing does.
Vandrel::Visual* CreateQuadVisual(Entity* const entity, const bool billboard, const bool alphaBlend, const bool alphaTest,
    const std::string& texturePath)
{
    Vandrel::Model model;
    model.MakeQuad(QUAD_SIDE, 1);
    Vandrel::MaterialDesc properties;
    properties.myBillboard.myEnabled = billboard;
    const Vandrel::RefPtr<Vandrel::Material> material = theDisplay->GetMaterial(properties, std::string());
    material->AddPass(QuadPass(alphaBlend, alphaTest, texturePath));
    const Vandrel::RefPtr<Vandrel::Mesh> mesh = theDisplay->GetMeshFromModel(model, Vandrel::MESH_USAGE_STATIC, Vandrel::MESH_USAGE_STATIC, std::string(), false);
    auto* const visual = static_cast<Vandrel::Visual*>(theDisplay->CreateVisual(entity, Vandrel::VISUAL_MESH));
    if (!visual)
        return nullptr;
    const int32_t entry = visual->AddMesh(mesh, 0, 0);
    visual->SetMaterial(entry, material);
    return visual;
}

Thing::Thing() = default;

Thing::~Thing()
{
    // Teardown runs from user to used: the controller leaves the registry before the entity it
    // drives goes, and each visual is released before its entity. The mesh memory comes last
    // because it keeps what the animated mesh's entities need.
    if (myListController)
        AnimRegistry::Instance().RemoveListController(myListController.Get());
    if (myModelVisual)
        myModelVisual->Release();
    // The children go too, since an animated mesh has one entity per frame under this root.
    if (myModelEntity)
        WorldEnv().RemoveWithChildren(myModelEntity, true);
    if (myShadowVisual)
        myShadowVisual->Release();
    if (myShadowEntity)
        WorldEnv().Remove(myShadowEntity, true);
    myMeshMemory.ReleaseMeshCallbacks();
    myMeshMemory.ReleaseObjects();
}

void Thing::Load()
{
    if (!*theModelsOn)
        return;
    if (!myModelPath.empty()) {
        LoadModel();
        LoadShadow();
    }
    // SetScale ignores a scale equal to the stored one, so the stored value is first swapped for
    // one no thing uses. Without that, the new entities would never receive their scale.
    const Vector scale = myScale;
    myScale = Vector(UNSET_SCALE, UNSET_SCALE, UNSET_SCALE);
    SetScale(scale);
    SetOrientation(myOrientation);
    const Vector notPlaced(NOT_PLACED, NOT_PLACED, NOT_PLACED);
    myPosition = notPlaced;
    SetPosition(notPlaced);
    // This also sets myVisible to the allow flag, so an earlier SetVisible does not carry over
    // into the loaded thing.
    ForceVisible(myShowAllowed);
    UpdateVisual();
}

void Thing::LoadModel()
{
    // This path sets no model visual, so SetTexture has no effect on an animated mesh.
    if (myIsAnimatedMesh) {
        LoadAnimatedMesh();
        return;
    }
    myModelEntity = NewWorldEntity(myModelPath);
    if (myIsSprite) {
        myIsTransparent = false;
        myModelVisual = CreateQuadVisual(myModelEntity, true, false, mySpriteFlag, myModelPath);
    } else {
        LoadVisualResource();
    }
}

// The mesh file is found beside its animations, which the registry's directory points at.
void Thing::LoadAnimatedMesh()
{
    const SceneBuilder build = GetSceneBuilder();
    if (!build)
        return;
    std::string meshFile;
    FindFileContaining(meshFile, myModelPath, "Mesh");
    // The directory is one shared setting, overwritten for each animated mesh, so it must be set
    // before the scene and the list are loaded.
    AnimRegistry::Instance().myDirectory = myModelPath;
    // If the builder throws, the model entity stays null and no controller has been registered
    // yet.
    myModelEntity = build(meshFile, myMeshMemory);
    AnimSystem::AnimList list;
    list.Load(myModelPath + "/animlist.animlist");
    myListController = Vandrel::RefPtr<AnimSystem::ListController>(new AnimSystem::ListController(list, myModelEntity));
    // A negative count is raised to 0 before the cast; -1 would otherwise become 4294967295.
    myListController->SetBlendCount(static_cast<uint32_t>(std::max(*theBlendCount, 0)));
    AnimRegistry::Instance().AddListController(myListController.Get());
    // Pauses the controller directly and leaves myAnimationPaused as it was, so IsAnimationPaused
    // reports only what SetAnimationPaused was given.
    if (!AnimationsOn())
        myListController->Pause(true);
}

void Thing::LoadVisualResource()
{
    myModelVisual = theFactory->CreateVisual(myModelPath, 0, myModelEntity);
    for (int32_t entry = 0; entry < myModelVisual->GetMeshCount(); ++entry) {
        Vandrel::RefPtr<Vandrel::Material> material;
        myModelVisual->GetMaterial(material, entry);
        if (!material)
            continue;
        for (int32_t i = 0; i < material->GetPassCount(); ++i) {
            // The pass is a copy, so the changes take effect only through SetPass below.
            Vandrel::PassDesc pass = material->GetPass(i);
            pass.myMipmapFilter = 1; // point
            if (myIsSceneryVisual) {
                pass.myColourBlend = 1; // texture
                pass.myLightMode = 0; // none
            }
            material->SetPass(i, pass);
        }
        const Vandrel::PassDesc& first = material->GetPass(0);
        if (material->GetPassCount() > 0 && (first.mySrcBlend != Vandrel::BLEND_ONE || first.myDestBlend != Vandrel::BLEND_ZERO))
            myIsTransparent = true;
    }
}

void Thing::LoadShadow()
{
    if (!myHasShadow || !*theShadowsOn)
        return;
    myShadowEntity = NewWorldEntity(myModelPath + " shadow");
    // Hardware blends the shadow's soft edge; the software renderer gets a cut-out by alpha test
    // instead, which needs no blending.
    if (IsHardware())
        myShadowVisual = CreateQuadVisual(myShadowEntity, false, true, false, HARDWARE_SHADOW);
    else
        myShadowVisual = CreateQuadVisual(myShadowEntity, false, false, true, SOFTWARE_SHADOW);
}

// The position is stored first because PlaceShadow ends in UpdateShadowScale, which reads the
// height from it.
void Thing::SetPosition(const Vector& position)
{
    myPosition = position;
    if (myModelEntity)
        myModelEntity->SetPosition(GameToScene(position) + myModelOffset);
    if (myShadowEntity && myArena && myArena->GetLand())
        PlaceShadow(position);
}

// With the triangle option above 0 the shadow takes the height and tilt of the triangle below, or
// stays at the thing's own height when none is found. Otherwise it takes the ground height and is
// not tilted.
void Thing::PlaceShadow(const Vector& p)
{
    const ILand& land = *myArena->GetLand();
    float height = p.z;
    Quaternion rotation;
    if (*theShadowOnTriangle > 0.0f) {
        float found = 0.0f;
        Vector normal;
        if (land.TriangleBelow(p, false, false, found, normal)) {
            height = found;
            rotation = ShadowTilt(normal);
        }
    } else {
        height = land.GroundHeight(p, p.z);
    }
    myShadowEntity->SetRotation(rotation);
    // Stored before the scale update, which measures the thing's height from this point.
    myShadowGround = Vector(p.x, p.y, height);
    myShadowEntity->SetPosition(GameToScene(myShadowGround) - Vector(0.0f, 0.0f, SHADOW_LIFT));
    UpdateShadowScale();
}

void Thing::SetOrientation(const Quaternion& orientation)
{
    myOrientation = orientation;
    if (myModelEntity)
        myModelEntity->SetRotation(orientation);
}

void Thing::SetScale(const Vector& scale)
{
    if (scale == myScale)
        return;
    myScale = scale;
    if (myModelEntity) {
        if (myIsAnimatedMesh) {
            // Mesh units need their own factor: a scale of 1.5 becomes 1.5 * 1.1111112 * 6, about
            // 10, divided by SCENE_SCALE.
            const auto meshScale = [](const float s) { return s / SCENE_SCALE * MESH_SCALE * MESH_SCALE_FACTOR; };
            myModelEntity->SetScaleChannel(Vector(meshScale(scale.x), meshScale(scale.y), meshScale(scale.z)), 0, 1.0f);
        } else {
            myModelEntity->SetScaleChannel(scale, 0, 1.0f);
        }
    }
    UpdateShadowScale();
}

// A thing whose centre is one body radius above its shadow has k = 1 and a full-size shadow. With
// a shrink of 0.01, 100 units higher gives k = 2 and half the size; a shrink of 0 keeps the size
// constant.
void Thing::UpdateShadowScale()
{
    if (!myShadowEntity)
        return;
    const float k = (myPosition.z - PhysicsSizes::BodyRadius() - myShadowGround.z) * *theShadowShrink + 1.0f;
    myShadowEntity->SetScaleChannel(myScale * myShadowSize / k, 0, 1.0f);
}

void Thing::PlaceOnGround(const float limit)
{
    if (!myArena || !myArena->GetLand())
        return;
    Vector p = myPosition;
    p.z = myArena->GetLand()->GroundHeight(p, limit) + PhysicsSizes::ItemSize() * *theFloatFactor;
    SetPosition(p);
}

// Unlike PlaceOnGround, this adds no item lift and passes a fixed, very large limit to the ground
// query.
void Thing::SetHeightAboveGround(const float height)
{
    if (!myArena || !myArena->GetLand())
        return;
    Vector p = myPosition;
    p.z = myArena->GetLand()->GroundHeight(p, 1000000.0f) + height;
    SetPosition(p);
}

void Thing::SetVisible(const bool visible)
{
    // Recorded even while showing is not allowed, so IsVisible can answer true for a thing that is
    // hidden.
    myVisible = visible;
    if (!myShowAllowed)
        return;
    if (myModelEntity)
        myModelEntity->SetVisible(visible);
    if (myShadowEntity)
        myShadowEntity->SetVisible(visible);
}

void Thing::ForceVisible(const bool visible)
{
    // The flag is raised for the call because SetVisible would otherwise return before reaching
    // the entities. After ForceVisible(false) the entities are hidden and the flag is false, so a
    // later SetVisible(true) changes only myVisible.
    myShowAllowed = true;
    SetVisible(visible);
    myShowAllowed = visible;
}

void Thing::SetAnimationPaused(const bool paused)
{
    if (myListController)
        myListController->Pause(paused);
    myAnimationPaused = paused;
}

void Thing::SetTexture(const std::string& textureName, const int32_t meshIndex)
{
    if (!myModelVisual || meshIndex < 0 || meshIndex >= myModelVisual->GetMeshCount())
        return;
    Vandrel::RefPtr<Vandrel::Material> material;
    myModelVisual->GetMaterial(material, meshIndex);
    if (material)
        material->SetPassTexture(theGetter->LoadTexture(textureName, true), 0);
}

Vandrel::Model& Thing::LoadCollisionModel()
{
    if (myCollisionModelLoaded)
        return myCollisionModel;
    myCollisionModelLoaded = true;
    std::string folder;
    std::string name;
    std::string extension;
    // The extension is replaced: a model path of a/b.x reads a/b.model.
    Os::SplitPath(myModelPath, folder, name, extension);
    const std::unique_ptr<Os::StdioFile> file = FileServices::Instance().OpenFile(folder + "/" + name + ".model");
    myCollisionModel.Load(*file);
    // Turned before the box is measured, so the box fits the turned model; a point (1, 2, 3) ends
    // at (1, -2, -3).
    myCollisionModel.Rotate(HALF_TURN_ABOUT_X);
    myCollisionBox = Geometry::AABox();
    myCollisionModel.GetBoundingBox(myCollisionBox);
    return myCollisionModel;
}

const Geometry::AABox& Thing::GetCollisionBox()
{
    // Called for its effect: the first call fills the box.
    LoadCollisionModel();
    return myCollisionBox;
}

// The order and the conditions must match ApplyMessage. Records have no header, so a thing
// networked on one end only would shift every record after its own.
void Thing::Simulate(const int32_t messageId, GameMessage& message)
{
    if (!myIsNetworked || !CarriesStateRecord(messageId))
        return;
    NetMemoryPack& pack = message.GetWriter();
    for (const float value : { myPosition.x, myPosition.y, myPosition.z })
        pack.WriteFloat(value);
    for (const float value : { myOrientation.w, myOrientation.x, myOrientation.y, myOrientation.z })
        pack.WriteFloat(value);
}

bool Thing::ReadRecord(GameMessage& message, float (&values)[RECORD_FLOATS])
{
    NetMemoryReader* const source = message.GetSource();
    if (!source)
        return false;
    for (float& value : values) {
        if (!source->ReadFloat(value)) {
            // After a short record the remaining bytes no longer line up, so nothing later may
            // read them as its own record.
            message.SkipToEnd();
            return false;
        }
    }
    return true;
}

void Thing::ApplyMessage(const int32_t messageId, GameMessage& message)
{
    if (!myIsNetworked || !CarriesStateRecord(messageId))
        return;
    float values[RECORD_FLOATS] = {};
    // The record is read before the server check, so the server side still consumes its 28 bytes
    // and the next thing starts at the right place.
    if (!ReadRecord(message, values) || (myArena && myArena->IsServerSide()))
        return;
    const Vector position(values[0], values[1], values[2]);
    const Quaternion orientation(values[3], values[4], values[5], values[6]);
    // Position and orientation are judged separately: a NaN in x drops the whole position, while a
    // finite orientation is still applied.
    if (IsFiniteVector(position))
        SetPosition(position);
    if (std::isfinite(orientation.w) && IsFiniteVector(Vector(orientation.x, orientation.y, orientation.z)))
        SetOrientation(orientation);
}

bool AnimationsOn()
{
    const Preferences& registry = Preferences::Instance();
    const int first = registry.FindBlock("Debug");
    // The switch is found by its place in the block, counted from one: a block starting at 10
    // reads option 15. Adding or moving options ahead of it would change which one is read. A
    // missing or non-boolean option counts as on.
    const Option* const option = first < 0 ? nullptr : registry.Get(first + DEBUG_ANIMATION_OPTION - 1);
    return !option || option->GetType() != Option::BOOL || option->GetBool();
}

float Thing::FloatFactor() { return *theFloatFactor; }

bool Thing::CarriesStateRecord(const int32_t messageId)
{
    return messageId == MSG_STATE || messageId == MSG_STATE_SINGLE;
}

bool Thing::IsFiniteVector(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
