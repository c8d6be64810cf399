// The base of every placed game object: its model and blob shadow in the world list, its pose in
// game space, its collision model, and its state record in game messages.
#pragma once
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/AnimManager/AnimMeshMemory.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <string>

class Entity;
class IArena;
class GameMessage;
namespace AnimSystem {
class ListController;
}
namespace Vandrel {
class Visual;
}

// Made by its owner, given a model path, flags and its arena, loaded, then placed. Until placed it
// stands at NOT_PLACED on every axis, out of sight.
class Thing {
public:
    static constexpr float NOT_PLACED = -12345678.0f;
    // Position, then orientation w, x, y, z, as 32-bit floats.
    static constexpr int32_t STATE_RECORD_SIZE = 28;

    Thing();
    virtual ~Thing();

    // The "Thing" block's float factor: items float at the item size times it above the ground.
    static float FloatFactor();
    // The ids of the messages that carry state records: 126 and its lone form 16.
    static bool CarriesStateRecord(int32_t messageId);
    // Each component a number, none infinite.
    static bool IsFiniteVector(const Vector& v);
    Thing(const Thing&) = delete;
    Thing& operator=(const Thing&) = delete;

    // Builds the model (an animated mesh with its animation list, a visual resource, or a
    // textured square for a sprite) and the shadow, then
    // re-applies the pose with the position at NOT_PLACED. Nothing while models are switched off.
    virtual void Load();
    // Subclasses refresh their looks here.
    virtual void UpdateVisual() {}
    // Writes this thing's state record into the writer of state messages (126 and its lone form 16).
    virtual void Simulate(int32_t messageId, GameMessage& message);
    // Reads the record: a client-side arena moves the thing, the server side drops it. A record
    // cut short is not applied and the rest of the message is skipped; values that are not
    // finite are dropped.
    virtual void ApplyMessage(int32_t messageId, GameMessage& message);

    void SetPosition(const Vector& position);
    const Vector& GetPosition() const { return myPosition; }
    void SetOrientation(const Quaternion& orientation);
    const Quaternion& GetOrientation() const { return myOrientation; }
    // Nothing when scale equals the stored scale.
    void SetScale(const Vector& scale);
    const Vector& GetScale() const { return myScale; }
    // On the land below, raised by the height items float at.
    void PlaceOnGround(float limit);
    void SetHeightAboveGround(float height);
    void SetVisible(bool visible);
    bool IsVisible() const { return myVisible; }
    // false hides the thing and keeps SetVisible from showing it until ForceVisible (true).
    void ForceVisible(bool visible);
    // The thing is present: nothing has forced it out of sight.
    bool IsShowAllowed() const { return myShowAllowed; }
    void SetAnimationPaused(bool paused);
    bool IsAnimationPaused() const { return myAnimationPaused; }
    // The texture on the first pass of the material of the model visual's mesh entry meshIndex.
    void SetTexture(const std::string& textureName, int32_t meshIndex);
    // The model beside the model path, named with ".model", turned half about x; loaded on the
    // first call only, so that a missing file throws once and later calls answer an empty model.
    Vandrel::Model& LoadCollisionModel();
    const Geometry::AABox& GetCollisionBox();
    // The higher the thing above its shadow, the smaller the shadow.
    void UpdateShadowScale();

    Entity* GetModelEntity() const { return myModelEntity; }
    Entity* GetShadowEntity() const { return myShadowEntity; }
    Vandrel::Visual* GetModelVisual() const { return myModelVisual; }
    Vandrel::Visual* GetShadowVisual() const { return myShadowVisual; }
    AnimSystem::ListController* GetListController() const { return myListController.Get(); }
    const Vector& GetShadowGround() const { return myShadowGround; }
    bool IsTransparent() const { return myIsTransparent; }

    // Set by the creator before Load. Added in scene space to the model's position.
    Vector myModelOffset;
    // The model is a square textured with the model path.
    bool myIsSprite = false;
    // A visual resource path, a sprite's texture path, or an animated mesh's folder; also the
    // model entity's name.
    std::string myModelPath;
    bool myHasShadow = true;
    // The sprite's alpha test.
    bool mySpriteFlag = false;
    bool myIsAnimatedMesh = false;
    // The materials are adjusted for level scenery.
    bool myIsSceneryVisual = false;
    bool myIsNetworked = false;
    // Its land answers the ground queries.
    const IArena* myArena = nullptr;
    float myShadowSize = 1.0f;

private:
    void LoadModel();
    void LoadVisualResource();
    void LoadAnimatedMesh();
    void LoadShadow();
    void PlaceShadow(const Vector& position);
    bool ReadRecord(GameMessage& message, float (&values)[7]);

    Vandrel::Visual* myModelVisual = nullptr;
    Entity* myModelEntity = nullptr;
    Vandrel::Visual* myShadowVisual = nullptr;
    Entity* myShadowEntity = nullptr;
    Vector myScale { 1.0f, 1.0f, 1.0f };
    bool myIsTransparent = false;
    Vandrel::RefPtr<AnimSystem::ListController> myListController;
    bool myAnimationPaused = false;
    AnimMeshMemory myMeshMemory;
    bool myVisible = true;
    bool myShowAllowed = true;
    Geometry::AABox myCollisionBox;
    Vandrel::Model myCollisionModel;
    bool myCollisionModelLoaded = false;
    Vector myShadowGround { NOT_PLACED, NOT_PLACED, NOT_PLACED };
    Vector myPosition { NOT_PLACED, NOT_PLACED, NOT_PLACED };
    Quaternion myOrientation;
};

// The "Debug" block's animation switch; on where no such block is registered.
bool AnimationsOn();

// A square of side 60 on entity, textured from texturePath: facing the camera when billboard,
// blended by its alpha when alphaBlend, alpha-tested at 0.5 when alphaTest.
Vandrel::Visual* CreateQuadVisual(Entity* entity, bool billboard, bool alphaBlend, bool alphaTest, const std::string& texturePath);
