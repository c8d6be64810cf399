// The entity's pose, channels, channel blend and visibility.
#include "Code/World/Entity.h"

namespace {

// Rotation, rows 0 to 2 scaled per axis, translation: the transform of one pose.
void ComposeMatrix(Matrix4& out, const Vector& position, const Quaternion& rotation, const Vector& scale)
{
    out.SetIdentity();
    out.SetRotation(rotation);
    const float factors[3] = { scale.x, scale.y, scale.z };
    // The translation sits in row 3, so scaling rows stretches along the entity's own axes before
    // the rotation applies: a scale of (2, 1, 1) doubles row 0 alone. Row 3 is left out so that
    // the scale never moves the position.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.m[row][column] *= factors[row];
    out.m[3][0] = position.x;
    out.m[3][1] = position.y;
    out.m[3][2] = position.z;
}

// How far from the first of a pair to the second: its share of the pair's weight, or halfway
// when the pair weighs nothing.
float PairShare(const float first, const float second)
{
    // Weights 1 and 3 give 0.75, nearer the second. The test for zero also catches weights that
    // cancel, such as 1 and -1.
    const float sum = first + second;
    return sum == 0.0f ? 0.5f : second / sum;
}

} // namespace

Entity::Entity() = default;

Entity::~Entity() = default;

void Entity::SetComponentType(const int32_t bits)
{
    // Bits are only ever added: 1 and then 2 gives 3. IsComponentType compares the whole word, so
    // such an entity no longer answers to 1 or to 2 alone.
    IElement::SetComponentType(GetComponentType() | bits);
}

Vector& Entity::GetPosition(Vector& out, uint32_t)
{
    return out = myPosition;
}

Quaternion& Entity::GetOrientation(Quaternion& out, uint32_t)
{
    return out = myRotation;
}

void Entity::GetMatrix(Matrix4& out, uint32_t)
{
    out = myWorldMatrix;
}

void Entity::GetLocalMatrix(Matrix4& out, uint32_t)
{
    // This uses the pose the plain setters left, not the channels, so it can differ from the blend
    // in WorldMatrix while animation is writing.
    ComposeMatrix(out, myPosition, myRotation, myScale);
}

bool Entity::Query(uint32_t)
{
    return true;
}

TransformChannel& Entity::WriteChannel(const uint32_t index, const float weight)
{
    // Channels skipped by the growth get the defaults: writing index 2 first leaves 0 and 1 at the
    // origin with unit scale and weight 1, and they join the blend.
    if (index >= myChannels.size())
        myChannels.resize(static_cast<size_t>(index) + 1);
    // After RefreshPose has reset the count, lower channels still hold their old values, so
    // writing only channel 1 brings the old channel 0 back into use.
    if (index >= myUsedChannels)
        myUsedChannels = index + 1;
    // The reference holds only until the table grows again.
    TransformChannel& channel = myChannels[index];
    // Position, rotation and scale share this weight, so the last writer of a channel decides it
    // for all three.
    channel.myWeight = weight;
    return channel;
}

void Entity::SetPositionChannel(const Vector& position, const uint32_t index, const float weight)
{
    WriteChannel(index, weight).myPosition = position;
}

void Entity::SetRotationChannel(const Quaternion& rotation, const uint32_t index, const float weight)
{
    WriteChannel(index, weight).myRotation = rotation;
}

void Entity::SetScaleChannel(const Vector& scale, const uint32_t index, const float weight)
{
    WriteChannel(index, weight).myScale = scale;
}

void Entity::SetChannelFromMatrix(const Matrix4& matrix, const uint32_t index, const float weight)
{
    TransformChannel& channel = WriteChannel(index, weight);
    channel.myPosition.Set(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    float lengths[3];
    Matrix4 rotation;
    for (int row = 0; row < 3; ++row) {
        const Vector axis(matrix.m[row][0], matrix.m[row][1], matrix.m[row][2]);
        // A row (0, 3, 0) gives scale 3 and the rotation row (0, 1, 0).
        lengths[row] = axis.Length();
        // A degenerate row stays zero rather than becoming infinite.
        const float reciprocal = lengths[row] > 0.0f ? 1.0f / lengths[row] : 0.0f;
        for (int column = 0; column < 3; ++column)
            rotation.m[row][column] = matrix.m[row][column] * reciprocal;
    }
    channel.myScale.Set(lengths[0], lengths[1], lengths[2]);
    channel.myRotation.SetFromMatrix(rotation);
}

void Entity::BlendChannels(Vector& position, Quaternion& rotation, Vector& scale) const
{
    // The count must be 1 to 4, which WorldMatrix checks first; with 0 there might be no channel 0
    // to read.
    const TransformChannel* const c = myChannels.data();
    const uint32_t count = myUsedChannels;
    // A single channel is copied whole and its weight ignored: x = 10 at weight 0.5 stays 10.
    if (count == 1) {
        position = c[0].myPosition;
        rotation = c[0].myRotation;
        scale = c[0].myScale;
        return;
    }
    // The weights are not normalised: positions and scales are plain weighted sums.
    position.Clear();
    scale.Clear();
    // Positions 2 and 6 at weights 0.5 each give 4, but at weights 1 each they give 8 and the
    // scales add up too.
    for (uint32_t k = 0; k < count; ++k) {
        position += c[k].myPosition * c[k].myWeight;
        scale += c[k].myScale * c[k].myWeight;
    }
    const float w0 = c[0].myWeight, w1 = c[1].myWeight;
    if (count == 2) {
        // The second weight is itself the fraction of the way, so the first has no say in the
        // rotation.
        rotation.Slerp(c[0].myRotation, c[1].myRotation, w1);
        return;
    }
    Quaternion firstPair;
    firstPair.Slerp(c[0].myRotation, c[1].myRotation, PairShare(w0, w1));
    const float w2 = c[2].myWeight;
    if (count == 3) {
        // Three weightless channels would divide 0 by 0: the third then adds nothing.
        const float sum = w0 + w1 + w2;
        // Weights 1, 1 and 2 go halfway between the first two, then 2 / 4 of the way on to the
        // third.
        rotation.Slerp(firstPair, c[2].myRotation, sum == 0.0f ? 0.0f : w2 / sum);
        return;
    }
    const float w3 = c[3].myWeight;
    Quaternion secondPair;
    secondPair.Slerp(c[2].myRotation, c[3].myRotation, PairShare(w2, w3));
    // The sum of the second pair's weights is its true share when all four add up to 1: 0.1, 0.2,
    // 0.3 and 0.4 give 0.7.
    rotation.Slerp(firstPair, secondPair, w2 + w3);
}

const Matrix4* Entity::WorldMatrix()
{
    // A clean entity returns its cache without asking its parent, so a parent's move reaches it
    // only once it is marked dirty itself.
    if (!myIsDirty)
        return &myWorldMatrix;
    Matrix4 local;
    if (myUsedChannels >= 1 && myUsedChannels <= MAX_BLENDED_CHANNELS) {
        Vector position, scale;
        Quaternion rotation;
        BlendChannels(position, rotation, scale);
        ComposeMatrix(local, position, rotation, scale);
    }
    // The local transform comes first in the product and the parent's second. Asking the parent
    // for its world matrix recomputes any dirty ancestors on the way up.
    if (myParent)
        myWorldMatrix.Multiply(local, *myParent->WorldMatrix());
    else
        myWorldMatrix = local;
    myIsDirty = false;
    return &myWorldMatrix;
}

void Entity::SetPosition(const float x, const float y, const float z)
{
    SetPosition(Vector(x, y, z));
}

void Entity::SetPosition(const Vector& position)
{
    // Both stores are needed: the channel feeds the blend, while myPosition feeds GetPosition,
    // GetLocalMatrix and RefreshPose.
    SetPositionChannel(position, 0, 1.0f);
    myPosition = position;
}

void Entity::SetPositionAndInitial(const Vector& position)
{
    SetPosition(position);
    myInitialPosition = position;
}

void Entity::SetRotationAxisAngle(const Vector& axis, const float angle)
{
    Quaternion rotation;
    rotation.FromAxisAngle(axis, angle);
    SetRotationChannel(rotation, 0, 1.0f);
    myRotation = rotation;
}

void Entity::SetRotation(const Quaternion& rotation)
{
    SetRotationChannel(rotation, 0, 1.0f);
    myRotation = rotation;
}

Vector& Entity::GetScale(Vector& out) const
{
    return out = myScale;
}

void Entity::SetRotationAndInitial(const Quaternion& rotation)
{
    SetRotation(rotation);
    myInitialRotation = rotation;
}

bool Entity::IsComponentType(const int32_t value) const
{
    return GetComponentType() == value;
}

void Entity::SetClearChannelsOnRefresh(const bool clear)
{
    myClearChannelsOnRefresh = clear;
}

void Entity::SetVisible(const bool visible)
{
    myIsVisible = visible;
    // A child's own setting is overwritten, so showing a parent also shows a child hidden
    // separately. An Entity below a skipped element keeps its flag.
    for (BaseElement* const child : myChildren)
        if (Entity* const entity = dynamic_cast<Entity*>(child))
            entity->SetVisible(visible);
}

void Entity::RefreshPose()
{
    myInitialPosition = myPosition;
    myInitialRotation = myRotation;
    myInitialScale = myScale;
    // Only the count is reset, the table stays. A plain setter's channel 0 drops out as well, so
    // it must be written again before the next blend.
    if (myClearChannelsOnRefresh)
        myUsedChannels = 0;
}
