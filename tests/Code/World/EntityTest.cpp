// Entities: the channel table, the channel blend, the cached world matrix, the plain setters,
// the component word and visibility.
#include "Code/World/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Builds entities, alone or in small trees, writes their channels or their plain pose, and
// compares the results with matrices worked out by hand. A write stores into a channel and raises
// the used count where needed; WorldMatrix blends the used channels, multiplies by the parent's
// world and keeps the result until MarkTreeDirty asks for a new one. The plain setters write the
// current pose and channel 0 together, so they mix with direct channel writes. The class below is
// the smallest tree node that is not an entity, needed to show where a change of visibility stops.
class PlainElement : public Vandrel::BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = Vector(); }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = Quaternion(); }
    // An entity answers true to the ids tried below; this element answers false.
    bool Query(uint32_t) override { return false; }
};

// The rotation by angle radians about z, as a quaternion.
Quaternion AboutZ(const float angle)
{
    // A quaternion holds half the angle, w first: a quarter turn gives (0.7071, 0, 0, 0.7071).
    return Quaternion(std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f));
}

const float QUARTER = std::numbers::pi_v<float> / 2.0f;

// The matrix of a turn by angle about z with a uniform scale and a translation, written out:
// row 0 is the image of x, (cos, sin, 0); row 1 the image of y, (-sin, cos, 0).
Matrix4 ExpectedMatrix(const float angle, const float scale, const Vector& translation)
{
    // A new Matrix4 is the identity, so the entries not set here are already right, m[3][3] = 1
    // among them. The translation is in row 3 because points are row vectors.
    Matrix4 m;
    const float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    m.m[2][2] = scale;
    m.m[3][0] = translation.x;
    m.m[3][1] = translation.y;
    m.m[3][2] = translation.z;
    return m;
}

// The tolerance is absolute, which suits the small numbers used here; the results pass through
// sines and cosines and are rarely exact.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected, const std::string& label)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-4f)
                << label << ": row " << row << " column " << column;
}

// What one channel gets. The channel's index is not stored: it is the place in the case's list.
struct ChannelWrite {
    Vector myPosition;
    Quaternion myRotation;
    Vector myScale;
    float myWeight;
};

struct BlendCase {
    const char* myLabel;
    std::vector<ChannelWrite> myChannels;
    Matrix4 myExpected;
};

// Positions and scales are sums of value times weight, not divided by the total: two full weights
// double a unit scale. A single channel is the exception and is taken as it is. Rotations are
// blended in pairs, with parameters drawn from the weights.
TEST(Entity, ChannelBlendTable)
{
    const Vector unit(1.0f, 1.0f, 1.0f);
    const float pi = std::numbers::pi_v<float>;
    // With two channels the second one's weight is the rotation parameter: 0.5 stops at 45
    // degrees, 1 reaches the full 90. In the three halves case each position adds 0.5 x 2 = 1 on
    // its axis and the scale is 3 x 0.5 = 1.5. Four channels are the most that are blended; a
    // fifth makes the whole result the identity.
    const std::vector<BlendCase> cases = {
        { "no channel: identity", {}, Matrix4() },
        { "one channel: the channel itself, whatever its weight",
            { { Vector(1, 2, 3), AboutZ(QUARTER), Vector(2, 2, 2), 0.25f } },
            ExpectedMatrix(QUARTER, 2.0f, Vector(1, 2, 3)) },
        { "two halves: mean position and scale, halfway rotation",
            { { Vector(2, 0, 0), Quaternion(), unit, 0.5f }, { Vector(0, 4, 0), AboutZ(QUARTER), unit, 0.5f } },
            ExpectedMatrix(QUARTER / 2.0f, 1.0f, Vector(1, 2, 0)) },
        { "two full weights: sums, and the second rotation at parameter 1",
            { { Vector(2, 0, 0), Quaternion(), unit, 1.0f }, { Vector(0, 4, 0), AboutZ(QUARTER), unit, 1.0f } },
            ExpectedMatrix(QUARTER, 2.0f, Vector(2, 4, 0)) },
        // Pair at 1/2 gives 45 degrees; then a third of the way to 135 degrees gives 75.
        { "three halves: the pair halfway, then a third of the way to the third",
            { { Vector(2, 0, 0), Quaternion(), unit, 0.5f }, { Vector(0, 2, 0), AboutZ(QUARTER), unit, 0.5f },
                { Vector(0, 0, 2), AboutZ(3.0f * pi / 4.0f), unit, 0.5f } },
            ExpectedMatrix(5.0f * pi / 12.0f, 1.5f, Vector(1, 1, 1)) },
        // The weightless first pair meets at 45 degrees; the second pair is the identity; the
        // last parameter is the raw weight sum 0.5: 22.5 degrees.
        { "four, first pair weightless: that pair at one half",
            { { Vector(8, 8, 8), Quaternion(), unit, 0.0f }, { Vector(8, 8, 8), AboutZ(QUARTER), unit, 0.0f },
                { Vector(4, 0, 0), Quaternion(), unit, 0.25f }, { Vector(0, 4, 0), Quaternion(), unit, 0.25f } },
            ExpectedMatrix(pi / 8.0f, 0.5f, Vector(1, 1, 0)) },
        { "five channels: identity",
            { { Vector(1, 0, 0), AboutZ(QUARTER), unit, 1.0f }, { Vector(1, 0, 0), AboutZ(QUARTER), unit, 1.0f },
                { Vector(1, 0, 0), AboutZ(QUARTER), unit, 1.0f }, { Vector(1, 0, 0), AboutZ(QUARTER), unit, 1.0f },
                { Vector(1, 0, 0), AboutZ(QUARTER), unit, 1.0f } },
            Matrix4() },
    };
    for (const BlendCase& c : cases) {
        // A new entity for each case, since the used count would otherwise stay at the highest
        // index written before. It also starts dirty, so WorldMatrix blends without being told to.
        Entity entity;
        for (size_t i = 0; i < c.myChannels.size(); ++i) {
            const ChannelWrite& write = c.myChannels[i];
            const uint32_t index = static_cast<uint32_t>(i);
            // Each of the three setters also stores the weight, so all must pass the same one; the
            // last would win.
            entity.SetPositionChannel(write.myPosition, index, write.myWeight);
            entity.SetRotationChannel(write.myRotation, index, write.myWeight);
            entity.SetScaleChannel(write.myScale, index, write.myWeight);
        }
        ExpectMatrixNear(*entity.WorldMatrix(), c.myExpected, c.myLabel);
    }
}

TEST(Entity, ThreeWeightlessChannelsGiveAFiniteMatrix)
{
    // The third rotation's share is its weight over the sum of all three, here 0 / 0. That must
    // not get into the matrix as a NaN, which would spread to the children through their parent's
    // world.
    Entity entity;
    entity.SetRotationChannel(Quaternion(), 0, 0.0f);
    entity.SetRotationChannel(AboutZ(QUARTER), 1, 0.0f);
    entity.SetRotationChannel(AboutZ(-QUARTER), 2, 0.0f);
    const Matrix4& world = *entity.WorldMatrix();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_TRUE(std::isfinite(world.m[row][column])) << row << " " << column;
    // Weightless scales sum to zero; the position too.
    EXPECT_EQ(world.m[0][0], 0.0f);
    EXPECT_EQ(world.m[3][3], 1.0f);
}

TEST(Entity, StartsVisibleEmptyAndAtTheIdentity)
{
    Entity entity;
    EXPECT_TRUE(entity.IsVisible());
    EXPECT_EQ(entity.GetComponentType(), 0);
    EXPECT_EQ(entity.GetComponent(), nullptr);
    EXPECT_EQ(entity.GetUsedChannelCount(), 0u);
    EXPECT_TRUE(entity.GetChannels().empty());
    // Filled with values that are not defaults, so that a getter which left its output alone would
    // be caught.
    Vector position(9, 9, 9), scale;
    Quaternion rotation(0, 1, 0, 0);
    // No channel exists yet, but the pose can be read: it is kept beside the table. The second
    // argument, 77 here, makes no difference.
    EXPECT_EQ(entity.GetPosition(position, 77), Vector::ZERO);
    EXPECT_EQ(entity.GetOrientation(rotation, 77), Quaternion::IDENTITY);
    EXPECT_EQ(entity.GetScale(scale), Vector(1, 1, 1));
    EXPECT_EQ(entity.GetInitialScale(), Vector(1, 1, 1));
    // Dirty from the start, so the first WorldMatrix call works out a matrix without a
    // MarkTreeDirty.
    EXPECT_TRUE(entity.myIsDirty);
    EXPECT_TRUE(entity.Query(0));
    EXPECT_TRUE(entity.Query(12345));
}

TEST(Entity, WritingChannelThreeGrowsTheTableToFourDefaults)
{
    Entity entity;
    entity.SetPositionChannel(Vector(1, 2, 3), 3, 0.5f);
    // ASSERT, not EXPECT, because the lines below index the table up to 3.
    ASSERT_EQ(entity.GetChannels().size(), 4u);
    EXPECT_EQ(entity.GetUsedChannelCount(), 4u);
    for (int k = 0; k < 3; ++k) {
        const TransformChannel& channel = entity.GetChannels()[k];
        EXPECT_EQ(channel.myPosition, Vector::ZERO);
        EXPECT_EQ(channel.myRotation, Quaternion::IDENTITY);
        EXPECT_EQ(channel.myScale, Vector(1, 1, 1));
        // The channels filled in on the way have full weight, so they are not neutral in a blend:
        // with channel 3 at 0.5 the unit scales would add up to 3.5.
        EXPECT_EQ(channel.myWeight, 1.0f);
    }
    EXPECT_EQ(entity.GetChannels()[3].myPosition, Vector(1, 2, 3));
    EXPECT_EQ(entity.GetChannels()[3].myWeight, 0.5f);

    // A lower channel raises nothing; each write sets only its part, and the weight of the last.
    entity.SetRotationChannel(AboutZ(QUARTER), 1, 0.25f);
    // The second write leaves the rotation alone but replaces the weight 0.25 by 0.75, as a
    // channel has one weight for all its parts.
    entity.SetPositionChannel(Vector(4, 5, 6), 1, 0.75f);
    EXPECT_EQ(entity.GetUsedChannelCount(), 4u);
    EXPECT_EQ(entity.GetChannels()[1].myRotation, AboutZ(QUARTER));
    EXPECT_EQ(entity.GetChannels()[1].myPosition, Vector(4, 5, 6));
    EXPECT_EQ(entity.GetChannels()[1].myWeight, 0.75f);
}

TEST(Entity, RefreshClearsTheUsedCountOnlyWhenAsked)
{
    Entity kept, cleared;
    cleared.SetClearChannelsOnRefresh(true);
    for (Entity* entity : { &kept, &cleared }) {
        entity->SetPositionChannel(Vector(1, 0, 0), 0, 1.0f);
        entity->SetPositionChannel(Vector(2, 0, 0), 1, 1.0f);
        // Overwrites channel 0, written two lines up, since the plain setter goes there too.
        entity->SetPosition(Vector(7, 8, 9));
        // Makes the current position the initial one and, only if the entity was asked to, sets
        // the used count to 0. The table itself is not emptied.
        entity->RefreshPose();
        EXPECT_EQ(entity->GetInitialPosition(), Vector(7, 8, 9));
    }
    EXPECT_EQ(kept.GetUsedChannelCount(), 2u);
    EXPECT_EQ(cleared.GetUsedChannelCount(), 0u);

    // Only channel 1 is written this frame: two channels take part, channel 0 as it last was.
    cleared.SetPositionChannel(Vector(0, 4, 0), 1, 1.0f);
    EXPECT_EQ(cleared.GetUsedChannelCount(), 2u);
    // Channel 0 was not written after the refresh, but index 1 raises the count to 2 and so brings
    // its old value back into the blend. A caller who clears on refresh must write all channels
    // below the highest one it uses.
    EXPECT_EQ(cleared.GetChannels()[0].myPosition, Vector(7, 8, 9));
    EXPECT_EQ(cleared.GetChannels().size(), 2u);
}

TEST(Entity, GetMatrixIsTheCacheUntilMarkedAndUpdated)
{
    Entity entity;
    entity.SetPosition(1, 2, 3);
    Matrix4 copied;
    // GetMatrix copies the cached matrix and does no work of its own: the entity is dirty, yet the
    // copy is still the identity.
    entity.GetMatrix(copied, 0);
    ExpectMatrixNear(copied, Matrix4(), "before the first update");
    EXPECT_EQ(entity.WorldMatrix()->m[3][0], 1.0f);

    entity.SetPosition(4, 5, 6);
    entity.GetMatrix(copied, 0);
    EXPECT_EQ(copied.m[3][0], 1.0f);
    EXPECT_EQ(entity.WorldMatrix()->m[3][0], 1.0f) << "a write does not mark the entity dirty";
    // Needed after a write before the new pose shows: until here both calls give the old x of 1.
    entity.MarkTreeDirty();
    EXPECT_EQ(entity.WorldMatrix()->m[3][1], 5.0f);
    entity.GetMatrix(copied, 0);
    EXPECT_EQ(copied.m[3][2], 6.0f);
}

TEST(Entity, ChildWorldIsItsBlendTimesTheParentsWorld)
{
    Entity parent;
    parent.SetPosition(0, 0, 5);
    Quaternion quarterAboutY;
    quarterAboutY.FromAxisAngle(Vector(0, 1, 0), QUARTER);
    parent.SetRotation(quarterAboutY);
    Entity* const child = new Entity;
    child->SetPosition(1, 0, 0);
    parent.AddChild(child);
    // (1, 0, 0) turned a quarter about y is (0, 0, -1); then moved to (0, 0, 5).
    const Matrix4& world = *child->WorldMatrix();
    EXPECT_NEAR(world.m[3][0], 0.0f, 1e-4f);
    EXPECT_NEAR(world.m[3][1], 0.0f, 1e-4f);
    EXPECT_NEAR(world.m[3][2], 4.0f, 1e-4f);
    // Asking the child also brought the parent up to date, so there is no need to call WorldMatrix
    // from the root down.
    EXPECT_FALSE(parent.myIsDirty);
}

TEST(Entity, ChannelFromMatrixTakesTranslationRowLengthsAndRotation)
{
    // A quarter turn about z, scaled (2, 3, 4) by rows, moved to (1, 2, 3).
    Matrix4 m;
    // The rows are (0, 2, 0), (-3, 0, 0) and (0, 0, 4), so their lengths are the scales 2, 3 and
    // 4. Divided by these they leave (0, 1, 0), (-1, 0, 0) and (0, 0, 1), the quarter turn.
    m.m[0][0] = 0; m.m[0][1] = 2;
    m.m[1][0] = -3; m.m[1][1] = 0;
    m.m[2][2] = 4;
    m.m[3][0] = 1; m.m[3][1] = 2; m.m[3][2] = 3;
    Entity entity;
    entity.SetChannelFromMatrix(m, 1, 0.5f);
    EXPECT_EQ(entity.GetUsedChannelCount(), 2u);
    const TransformChannel& channel = entity.GetChannels()[1];
    EXPECT_EQ(channel.myPosition, Vector(1, 2, 3));
    EXPECT_NEAR(channel.myScale.x, 2.0f, 1e-4f);
    EXPECT_NEAR(channel.myScale.y, 3.0f, 1e-4f);
    EXPECT_NEAR(channel.myScale.z, 4.0f, 1e-4f);
    const Quaternion expected = AboutZ(QUARTER);
    EXPECT_NEAR(channel.myRotation.w, expected.w, 1e-4f);
    EXPECT_NEAR(channel.myRotation.x, 0.0f, 1e-4f);
    EXPECT_NEAR(channel.myRotation.y, 0.0f, 1e-4f);
    EXPECT_NEAR(channel.myRotation.z, expected.z, 1e-4f);
    EXPECT_EQ(channel.myWeight, 0.5f);

    // A collapsed row gives a zero scale there and a finite rotation.
    Matrix4 flat;
    // Row 2 is now all zero, so its length is 0, and dividing by it would put NaN into the
    // rotation.
    flat.m[2][2] = 0.0f;
    entity.SetChannelFromMatrix(flat, 0, 1.0f);
    const TransformChannel& collapsed = entity.GetChannels()[0];
    EXPECT_EQ(collapsed.myScale.z, 0.0f);
    EXPECT_TRUE(std::isfinite(collapsed.myRotation.w) && std::isfinite(collapsed.myRotation.x) &&
                std::isfinite(collapsed.myRotation.y) && std::isfinite(collapsed.myRotation.z));
}

TEST(Entity, PlainSettersWriteChannelZeroAndTheCurrentPose)
{
    Entity entity;
    // Written first so that three channels are in use: the plain setters must reach channel 0
    // without lowering the count or touching channel 2.
    entity.SetPositionChannel(Vector(), 2, 0.5f);
    entity.SetPosition(Vector(1, 2, 3));
    EXPECT_EQ(entity.GetChannels()[0].myPosition, Vector(1, 2, 3));
    EXPECT_EQ(entity.GetChannels()[0].myWeight, 1.0f);
    // The plain setter leaves the initial pose alone; only the setter that names it, used next,
    // changes it.
    EXPECT_EQ(entity.GetInitialPosition(), Vector::ZERO);
    entity.SetPositionAndInitial(Vector(4, 5, 6));
    EXPECT_EQ(entity.GetInitialPosition(), Vector(4, 5, 6));
    Vector position;
    EXPECT_EQ(entity.GetPosition(position, 0), Vector(4, 5, 6));

    entity.SetRotationAxisAngle(Vector(0, 0, 1), QUARTER);
    Quaternion rotation;
    entity.GetOrientation(rotation, 0);
    EXPECT_NEAR(rotation.w, std::cos(QUARTER / 2.0f), 1e-4f);
    EXPECT_NEAR(rotation.z, std::sin(QUARTER / 2.0f), 1e-4f);
    EXPECT_EQ(entity.GetChannels()[0].myRotation, rotation);
    EXPECT_EQ(entity.GetInitialRotation(), Quaternion::IDENTITY);
    entity.SetRotationAndInitial(AboutZ(1.0f));
    EXPECT_EQ(entity.GetInitialRotation(), AboutZ(1.0f));

    // The current pose as a matrix, with the unit scale.
    Matrix4 local;
    // Built from the current pose, not from the channels: a blend of the three channels would give
    // the scale 1 + 1 + 0.5 = 2.5 where 1 is expected.
    entity.GetLocalMatrix(local, 0);
    ExpectMatrixNear(local, ExpectedMatrix(1.0f, 1.0f, Vector(4, 5, 6)), "local");
    EXPECT_EQ(entity.GetUsedChannelCount(), 3u);
}

TEST(Entity, ComponentWordCombinesBits)
{
    Entity entity;
    entity.SetComponentType(Vandrel::COMPONENT_VISUAL);
    EXPECT_TRUE(entity.IsComponentType(Vandrel::COMPONENT_VISUAL));
    entity.SetComponentType(Vandrel::COMPONENT_LIGHT);
    // Setting a type adds its bits to the word and takes none away: visual and light together make
    // 3.
    EXPECT_EQ(entity.GetComponentType(), 3);
    // The test compares the whole word, not one bit, so an entity with both kinds answers false
    // for each of them.
    EXPECT_FALSE(entity.IsComponentType(Vandrel::COMPONENT_VISUAL));
    EXPECT_FALSE(entity.IsComponentType(Vandrel::COMPONENT_LIGHT));
    // A component's detach ORs in nothing: the word keeps its bits, the component goes.
    entity.SetComponentType(Vandrel::COMPONENT_NONE);
    entity.SetComponent(nullptr);
    EXPECT_EQ(entity.GetComponentType(), 3);
}

TEST(Entity, SetVisibleReachesEntityDescendantsOnly)
{
    Entity root;
    Entity* const entityChild = new Entity;
    Entity* const entityGrandchild = new Entity;
    PlainElement* const plainChild = new PlainElement;
    Entity* const belowPlain = new Entity;
    root.AddChild(entityChild);
    entityChild->AddChild(entityGrandchild);
    root.AddChild(plainChild);
    plainChild->AddChild(belowPlain);

    root.SetVisible(false);
    EXPECT_FALSE(root.IsVisible());
    EXPECT_FALSE(entityChild->IsVisible());
    EXPECT_FALSE(entityGrandchild->IsVisible());
    // The walk goes down through entities and stops at the plain element, so an entity hung below
    // one keeps its own flag and has to be hidden by itself.
    EXPECT_TRUE(belowPlain->IsVisible());
    root.SetVisible(true);
    EXPECT_TRUE(entityGrandchild->IsVisible());
}

} // namespace
