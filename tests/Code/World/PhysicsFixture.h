// A small land of quads for the sphere sweep and the physics step: the server-side arena's land
// and players, the physics options set for the test, the clocks and the sound tags.
#pragma once
#include "Code/World/ArenaLand.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/WorldClock.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WorldTests {

// The players' bodies, the spell and the power-up times the physics reads of its arena.
class PhysicsArena : public FakeArena {
public:
    std::vector<PhysicsBody*> GetPlayerBodies() const override { return myBodies; }
    int32_t GetActiveSpell() const override { return mySpell; }
    float GetStrongHitSeconds() const override { return myStrongHitSeconds; }
    float GetSquashSeconds() const override { return mySquashSeconds; }

    std::vector<PhysicsBody*> myBodies;
    int32_t mySpell = -1;
    float myStrongHitSeconds = 0.0f;
    float mySquashSeconds = 0.0f;
};

// Every option that the physics reads is 0 unless a test sets it, but for a body radius of 12, a
// floor threshold of 0.7 and the sub-steps.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float RADIUS = 12.0f;
    // Ids of the sound tags the step may choose; other tags are missing.
    inline static const std::map<std::string, int> SOUND_IDS = {
        { "SFX_HIT_SPRINGBOARD", 1 }, { "SFX_HIT_BUMPER", 2 }, { "SFX_WARP", 3 }, { "SFX_GUB_HIT_WALL", 4 },
        { "SFX_GUB_THIEF_HIT", 5 }, { "SFX_GUB_STRONG_HIT", 6 }, { "SFX_GUB_LANDING", 7 }, { "SFX_GUB_RISING", 8 },
        { "SFX_GUB_FALLING", 9 }, { "SFX_GUB_LANDING_MUD", 10 }, { "SFX_GUB_LANDING_WATER", 11 },
    };
    // A tag the tag list lacks, as the sound manager answers it.
    inline static std::string theMissingTag;
    static int SoundId(const std::string& tag)
    {
        const auto found = SOUND_IDS.find(tag);
        return found == SOUND_IDS.end() || tag == theMissingTag ? -1 : found->second;
    }
    inline static double theGameTime = 0.0;
    static double GameTime() { return theGameTime; }

    void SetUp() override
    {
        ZeroBlock("PhysicsConsts_Gub", 29, { 15, 17, 24, 26, 29 });
        ZeroBlock("PhysicsConsts_LandTypes", 19, { 17 });
        ZeroBlock("PhysicsConsts_Sizes", 11, {});
        myOptions.SetFloat("PhysicsConsts_Sizes", 2, RADIUS);
        myOptions.SetFloat("PhysicsConsts_Gub", 27, 0.7f);
        // Sub-steps of 0.01 s, at most 0.1 s caught up, moving by the velocity.
        myOptions.SetFloat("PhysicsConsts_Gub", 18, 0.01f);
        myOptions.SetFloat("PhysicsConsts_Gub", 19, 0.1f);
        myOptions.SetFloat("PhysicsConsts_Gub", 20, 1.0f);
        myOptions.SetFloat("Land", 1, 1.0f);
        myOptions.SetInt("Land", 2, 2);
        myOptions.SetInt("Land", 3, 4);
        myBounds = LevelBounds;
        LevelBounds = Geometry::AABox(Vector(-1000, -1000, -100), Vector(1000, 1000, 400));
        myClock = GetPhysicsClock();
        theGameTime = 0.0;
        theMissingTag.clear();
        SetGameTimeSource(&GameTime);
        Physics::SetSoundIdSource(&SoundId);
    }
    void TearDown() override
    {
        SetArenaLand(nullptr);
        Physics::SetSoundIdSource(nullptr);
        SetGameTimeSource(nullptr);
        SetPhysicsClock(myClock);
        LevelBounds = myBounds;
    }

    // A flat quad, its corners in turn clockwise as seen from the side it faces, with the surface's
    // land-type properties; the record stays where it is, so its pointer can be compared.
    SurfaceProperties& AddQuad(const std::vector<Vector>& corners, const std::vector<PropertyRecord>& properties = {})
    {
        Vandrel::Model model;
        Vandrel::Model::Surface& surface = *model.AddSurface();
        surface.SetVertexFormat(0);
        surface.AddFrame();
        std::vector<float> data;
        // The land turns model heights over.
        for (const Vector& p : corners)
            data.insert(data.end(), { p.x, p.y, -p.z });
        surface.SetFrameVertices(0, static_cast<uint32_t>(corners.size()), data.data());
        const uint16_t indices[] = { 0, 1, 2, 0, 2, 3 };
        surface.SetIndices(6, indices);
        SurfaceProperties record;
        record.myProperties = properties;
        myRecords.push_back({ record });
        myLand->AddSurfaces("fixture", model, 0, myRecords.back());
        return myRecords.back().front();
    }
    // A square floor of half-size half around (x, y) at height z, facing up.
    SurfaceProperties& AddFloor(const float z, const std::vector<PropertyRecord>& properties = {}, const float x = 0.0f,
        const float y = 0.0f, const float half = 500.0f)
    {
        return AddQuad({ { x - half, y - half, z }, { x - half, y + half, z }, { x + half, y + half, z },
            { x + half, y - half, z } }, properties);
    }
    // The land's octree, and the land made the server-side arena's.
    void Finish()
    {
        myLand->BuildOctree();
        SetArenaLand(myLand.get());
    }
    // An empty land in place of the last one.
    void NewLand()
    {
        SetArenaLand(nullptr);
        myLand = std::make_unique<Land>(&myArena);
        myRecords.clear();
    }
    LandCandidates AllTriangles() const
    {
        LandCandidates all;
        for (const LandTriangle& triangle : myLand->GetTriangles())
            all.push_back(&triangle);
        return all;
    }

    // A body at rest at position whose physics stands at the clock.
    static PhysicsBody Body(const Vector& position)
    {
        PhysicsBody body;
        body.myPosition = position;
        body.myPreviousPosition = position;
        body.myLastStepTime = 100.0;
        SetPhysicsClock(body.myLastStepTime);
        return body;
    }
    // The clock moved on by half a sub-step less than n, so that the step runs n sub-steps.
    static uint8_t Step(PhysicsBody& body, const int n = 1)
    {
        SetPhysicsClock(body.myLastStepTime + (n - 0.5) * 0.01);
        uint8_t sound = 0;
        Physics::Step(body, sound);
        return sound;
    }

    static PropertyRecord Property(const int32_t code, const float a = 1.0f, const float b = -999.0f, const float c = 1.0f)
    {
        PropertyRecord record;
        record.myCode = code;
        record.myA = a;
        record.myB = b;
        record.myC = c;
        return record;
    }

    OptionScope myOptions;
    PhysicsArena myArena;
    std::unique_ptr<Land> myLand = std::make_unique<Land>(&myArena);

private:
    // Options 1 to count of the block to 0 or false, from the test's own copy of the types.
    void ZeroBlock(const std::string& block, const int count, const std::vector<int>& bools)
    {
        for (int i = 1; i <= count; ++i) {
            if (std::find(bools.begin(), bools.end(), i) != bools.end())
                myOptions.SetBool(block, i, false);
            else
                myOptions.SetFloat(block, i, 0.0f);
        }
    }

    // Stable: the land points into them.
    std::list<std::vector<SurfaceProperties>> myRecords;
    Geometry::AABox myBounds;
    double myClock = 0.0;
};

} // namespace WorldTests
