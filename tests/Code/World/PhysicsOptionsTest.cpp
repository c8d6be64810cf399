// The physics step's option blocks: their options' types in order, and each read from its position.
#include "Code/World/PhysicsOptions.h"

#include "Code/Preferences/Preferences.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WorldTests::OptionScope;

// 'f' a float, 'b' a bool, in the blocks' order.
const std::string GUB_TYPES = "ffffffffffffffbfbffffffbfbffb";
// Nineteen options, with the single bool at position 17. The readers' list in the next test has
// its null at the same place.
const std::string LAND_TYPES_TYPES = "ffffffffffffffffbff";

// Spells out a block's option types as letters. Options lie in one flat list, and a block runs
// from its first option up to the first one of the block after it. An unknown block name gives an
// empty string, which fails the comparison.
std::string RegisteredTypes(const std::string& block)
{
    const Preferences& registry = Preferences::Instance();
    const std::vector<Preferences::Block>& blocks = registry.GetBlocks();
    std::string types;
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].myName != block)
            continue;
        // The last block has no successor to end it, so the total number of options does.
        const int end = b + 1 < blocks.size() ? blocks[b + 1].myFirstOption : registry.GetOptionCount();
        // A type other than bool or float becomes '?', which neither expected string contains, so
        // it shows up as a mismatch.
        for (int i = blocks[b].myFirstOption; i < end; ++i)
            types += registry.Get(i)->GetType() == Option::BOOL ? 'b' : registry.Get(i)->GetType() == Option::FLOAT ? 'f' : '?';
    }
    return types;
}

TEST(PhysicsOptions, TheBlocksHoldTheirOptionsInOrder)
{
    EXPECT_EQ(RegisteredTypes("PhysicsConsts_Gub"), GUB_TYPES);
    EXPECT_EQ(RegisteredTypes("PhysicsConsts_LandTypes"), LAND_TYPES_TYPES);
}

TEST(PhysicsOptions, EachReadsItsOwnPosition)
{
    using Read = float (*)();
    using ReadBool = bool (*)();
    // A reader's index plus one is its option's position. A null marks a bool, here at positions
    // 15, 17, 24, 26 and 29, whose readers stand in the list below in the same order.
    const std::vector<Read> gub = { GubPhysics::ContactBounce, GubPhysics::Thrust, GubPhysics::BaseFriction,
        GubPhysics::BrakeFriction, GubPhysics::FloorDrag, GubPhysics::AirDrag, GubPhysics::FloorGrip, GubPhysics::AirGrip,
        GubPhysics::TopSpeed, GubPhysics::AirThrust, GubPhysics::UpdraftThrust, GubPhysics::TurnRate,
        GubPhysics::TurnDamping, GubPhysics::SlopeDriveFactor, nullptr, GubPhysics::StunnedTurnFactor, nullptr,
        GubPhysics::SubStepLength, GubPhysics::MostCatchUp, GubPhysics::SubStepDisplacement, GubPhysics::FallSoundDelay,
        GubPhysics::WallHitSpeed, GubPhysics::WallStopSpeed, nullptr, GubPhysics::PruneMargin, nullptr,
        GubPhysics::FloorThreshold, GubPhysics::JumpTopAnimSpeed, nullptr };
    const std::vector<ReadBool> gubBools = { GubPhysics::AnalogThrust, GubPhysics::PushOutAfterSweep,
        GubPhysics::DebugDrawing, GubPhysics::PruneCandidates, GubPhysics::ContactsAlwaysTriple };
    const std::vector<Read> landTypes = { LandTypePhysics::Ice, LandTypePhysics::Glue, LandTypePhysics::Mud,
        LandTypePhysics::Snow, LandTypePhysics::Springboard, LandTypePhysics::Push, LandTypePhysics::SpeedScale,
        LandTypePhysics::PitDelay, LandTypePhysics::JumpTopSpeed, LandTypePhysics::ModelTurn, LandTypePhysics::LandingHold,
        LandTypePhysics::LandingAnimSpeed, LandTypePhysics::AfterLandingAnimSpeed, LandTypePhysics::UpdraftLift,
        LandTypePhysics::UpdraftVertical, LandTypePhysics::UpdraftHorizontal, nullptr, LandTypePhysics::LiftRise,
        LandTypePhysics::WarpTrigger };
    const std::vector<ReadBool> landTypesBools = { LandTypePhysics::UpdraftByHeight };

    // The vectors are held by reference, so they have to outlive the loop over the blocks.
    struct Block {
        std::string myName;
        const std::vector<Read>& myFloats;
        const std::vector<ReadBool>& myBools;
    };
    for (const Block& block : { Block { "PhysicsConsts_Gub", gub, gubBools }, Block { "PhysicsConsts_LandTypes", landTypes, landTypesBools } }) {
        SCOPED_TRACE(block.myName);
        OptionScope options;
        size_t nextBool = 0;
        for (size_t i = 0; i < block.myFloats.size(); ++i) {
            const int position = static_cast<int>(i) + 1;
            if (block.myFloats[i] == nullptr) {
                // Each bool on alone, so that the wrong one cannot answer for it.
                options.SetBool(block.myName, position, true);
                EXPECT_TRUE(block.myBools[nextBool]()) << position;
                options.SetBool(block.myName, position, false);
                // The index moves on just after the second read, so that both checks ask the same
                // reader.
                EXPECT_FALSE(block.myBools[nextBool++]()) << position;
            } else {
                // The value written is the position itself, so SubStepLength must answer 18, and a
                // reader bound to a neighbour's position gives itself away. Whole numbers this
                // small are exact in a float, which allows a plain equality.
                options.SetFloat(block.myName, position, static_cast<float>(position));
                EXPECT_EQ(block.myFloats[i](), static_cast<float>(position));
            }
        }
        // Catches a bool reader that was listed without a null to match it, and which the loop
        // therefore never called.
        EXPECT_EQ(nextBool, block.myBools.size());
    }
}

} // namespace
