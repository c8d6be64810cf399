// The particle visual: emitter slots, the advance at its element's world pose, and release.
#include "Technology/Code/Vandrel/ParticleVisual.h"

#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ParticleSystemManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Vandrel;

// An emitter that starts switched on, so every advance that reaches it is recorded. It keeps all
// durations but only the latest pose, and can report its own deletion through a flag that must
// outlive it.
class TestEmitter : public ParticleEmitter {
public:
    explicit TestEmitter(bool* deleted = nullptr) : myDeleted(deleted) { SetActive(true); }
    ~TestEmitter() override
    {
        if (myDeleted)
            *myDeleted = true;
    }
    // Stores the manager handed over by AddEmitter, so the test can check that the visual passes
    // on its own.
    void SetManager(ParticleSystemManager* manager) override { myManager = manager; }
    void Emit(const float duration, const Vector& position, const Quaternion& orientation) override
    {
        myDurations.push_back(duration);
        myPosition = position;
        myOrientation = orientation;
    }

    ParticleSystemManager* myManager = nullptr;
    std::vector<float> myDurations;
    Vector myPosition;
    Quaternion myOrientation;

private:
    bool* myDeleted;
};

// An element whose world matrix and own pose are set apart, to tell Render from Update.
class PosedElement : public BaseElement {
public:
    // Remembers the time it was asked for, which shows whether the visual passes its own update
    // time on to the element.
    Vector& GetPosition(Vector& out, uint32_t time) override
    {
        myAskedTime = time;
        return out = myPosition;
    }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    void GetMatrix(Matrix4& out, uint32_t) override { out = myWorld; }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
    Quaternion myOrientation;
    Matrix4 myWorld;
    uint32_t myAskedTime = 0;
};

// A visual with one active emitter in slot 0, attached to an element. The visual owns the emitter,
// so the raw emitter pointer is valid only until that slot is removed or the visual is released.
struct Fixture {
    Support::RecordingDevice device;
    ParticleSystemManager manager;
    PosedElement element;
    ParticleVisual* visual = new ParticleVisual(&manager);
    TestEmitter* emitter = new TestEmitter;

    Fixture()
    {
        visual->Init(&device, &element);
        // The element is told about its component by hand, giving Release something to detach
        // from.
        element.SetComponentType(COMPONENT_VISUAL);
        element.SetComponent(visual);
        visual->AddEmitter(std::unique_ptr<ParticleEmitter>(emitter));
    }
    // The destructor body runs before the members are destroyed, so the element, manager and
    // device are still alive while the visual releases itself.
    ~Fixture() { visual->Release(); }
};

RenderInfo At(const uint32_t time)
{
    RenderInfo info;
    info.myTime = time;
    return info;
}

TEST(ParticleVisual, RenderAdvancesEmittersAtTheWorldPoseWithoutScale)
{
    Fixture f;
    EXPECT_EQ(f.visual->GetVisualType(), VISUAL_PARTICLE);
    EXPECT_EQ(f.visual->GetShadowMeshCount(), 0);
    EXPECT_EQ(f.emitter->myManager, &f.manager);
    // A quarter turn about z, scaled by 3, at (4, 5, 6).
    Matrix4& w = f.element.myWorld;
    // Rows hold the images of the axes: x goes to (0, 3, 0) and y to (-3, 0, 0), a quarter turn
    // about z with scale 3. The last row is the translation.
    w.m[0][0] = 0; w.m[0][1] = 3;
    w.m[1][0] = -3; w.m[1][1] = 0;
    w.m[2][2] = 3;
    w.m[3][0] = 4; w.m[3][1] = 5; w.m[3][2] = 6;

    f.visual->Render(At(1000));
    // The visual measures time from its own previous render; the manager is never updated here.
    // The first render gives 0 and the second 1040 - 1000 = 40.
    f.visual->Render(At(1040));
    EXPECT_EQ(f.emitter->myDurations, (std::vector<float> { 0.0f, 40.0f }));
    EXPECT_EQ(f.emitter->myPosition, Vector(4, 5, 6));
    // This is the quaternion of the pure turn: w and z are both the square root of one half, so
    // the scale of 3 must have been divided out of the matrix first.
    EXPECT_NEAR(f.emitter->myOrientation.w, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.emitter->myOrientation.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.emitter->myOrientation.x, 0.0f, 1e-4f);
}

TEST(ParticleVisual, DisabledDoesNothingAndAPausedManagerStopsTheAdvance)
{
    Fixture f;
    f.visual->SetEnabled(false);
    f.visual->Render(At(500));
    EXPECT_TRUE(f.emitter->myDurations.empty());
    f.visual->SetEnabled(true);
    f.manager.SetPaused(true);
    f.visual->Render(At(600)); // the first render records the time
    // Nothing is emitted while paused, but the time is stored on each render.
    f.visual->Render(At(650));
    EXPECT_TRUE(f.emitter->myDurations.empty());
    f.manager.SetPaused(false);
    f.visual->Render(At(700));
    // 700 - 650 = 50, measured from the last paused render and not from 600, where the pause was
    // first seen.
    EXPECT_EQ(f.emitter->myDurations, (std::vector<float> { 50.0f }));
}

TEST(ParticleVisual, UpdateUsesTheElementsOwnPoseAndIgnoresEnabledAndPause)
{
    Fixture f;
    // Only the element's own pose is set and its matrix is left alone, so these values can reach
    // the emitter only through GetPosition and GetOrientation.
    f.element.myPosition.Set(7, 8, 9);
    f.element.myOrientation = Quaternion(0, 0, 1, 0);
    f.visual->SetEnabled(false);
    f.manager.SetPaused(true);
    // Update runs although the visual is disabled and the manager paused, so it emits 0 and then
    // 25 - 20 = 5.
    f.visual->Update(20);
    f.visual->Update(25);
    EXPECT_EQ(f.emitter->myDurations, (std::vector<float> { 0.0f, 5.0f }));
    EXPECT_EQ(f.emitter->myPosition, Vector(7, 8, 9));
    EXPECT_EQ(f.emitter->myOrientation, Quaternion(0, 0, 1, 0));
    EXPECT_EQ(f.element.myAskedTime, 25u);
}

TEST(ParticleVisual, RemovedSlotsAreReusedAndIndicesStayValid)
{
    Fixture f;
    bool thirdDeleted = false;
    TestEmitter* const second = new TestEmitter;
    EXPECT_EQ(f.visual->AddEmitter(std::unique_ptr<ParticleEmitter>(second)), 1);
    // This deletes the fixture's emitter, so f.emitter must not be used from here on. The slot
    // stays in the list as null, which keeps the second emitter at index 1 and the count at 2.
    f.visual->RemoveEmitter(0);
    EXPECT_EQ(f.visual->GetEmitter(0), nullptr);
    EXPECT_EQ(f.visual->GetEmitter(1), second);
    EXPECT_EQ(f.visual->GetEmitterCount(), 2);
    // Rendering has to step over the empty slot 0 to reach the emitter behind it.
    f.visual->Render(At(1));
    f.visual->Render(At(3));
    EXPECT_EQ(second->myDurations, (std::vector<float> { 0.0f, 2.0f }));

    TestEmitter* const third = new TestEmitter(&thirdDeleted);
    // The first free slot is filled before the list grows, hence index 0 and, below, a count that
    // is still 2.
    EXPECT_EQ(f.visual->AddEmitter(std::unique_ptr<ParticleEmitter>(third)), 0);
    EXPECT_EQ(f.visual->GetEmitter(0), third);
    // Indices outside the list are refused.
    f.visual->RemoveEmitter(2);
    f.visual->RemoveEmitter(-1);
    EXPECT_EQ(f.visual->GetEmitter(5), nullptr);
    EXPECT_EQ(f.visual->GetEmitterCount(), 2);
    EXPECT_FALSE(thirdDeleted);
    // The emitter is deleted at once, not when the visual is released, and while the flag it
    // writes to is still in scope.
    f.visual->RemoveEmitter(0);
    EXPECT_TRUE(thirdDeleted);
}

TEST(ParticleVisual, ReleaseDeletesTheEmittersAndDetaches)
{
    ParticleSystemManager manager;
    PosedElement element;
    bool deleted = false;
    // The shared fixture is not used because its destructor calls Release, and here the test makes
    // that call itself. The visual pointer must not be used afterwards.
    ParticleVisual* const visual = new ParticleVisual(&manager);
    visual->Init(nullptr, &element);
    element.SetComponentType(COMPONENT_VISUAL);
    element.SetComponent(visual);
    visual->AddEmitter(std::make_unique<TestEmitter>(&deleted));
    visual->Release();
    EXPECT_TRUE(deleted);
    // Both the pointer and the type are cleared, so the element is not left claiming a visual it
    // no longer has.
    EXPECT_EQ(element.GetComponent(), nullptr);
    EXPECT_EQ(element.GetComponentType(), COMPONENT_NONE);
}

} // namespace
