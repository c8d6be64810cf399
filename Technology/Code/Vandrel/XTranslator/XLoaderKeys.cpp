// Reading AnimationKey objects into key sets, with matrix keys optionally split into rotation,
// position and scale.
#include "Platform/XFile/XFileCursor.h"
#include "Technology/Code/Base/Geometry/FastSqrt.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

using Platform::XFile::DataCursor;
using Platform::XFile::DataObject;

namespace {

// Key times count this many ticks to the second.
constexpr float SECONDS_PER_TICK = 1.0f / 4800.0f;

// The values each record of a key type carries; 0 for a type the loader does not know.
size_t ValuesOf(const uint32_t keyType)
{
    // The largest value count, 16, is also the size of the record array in ReadKeys, so a type
    // with more values would need a larger array there.
    switch (keyType) {
    case XFile::KEY_ROTATION: return 4;
    case XFile::KEY_POSITION: case XFile::KEY_SCALE: return 3;
    case XFile::KEY_MATRIX: return 16;
    default: return 0;
    }
}

// One record: its time in seconds and its first values. A record with fewer values than its
// type carries cannot be read; one with more has the rest passed over.
float ReadRecord(DataCursor& data, float* values, const size_t count)
{
    // A stored time of 2400 ticks becomes 0.5 seconds.
    const float time = static_cast<float>(data.ReadDword()) * SECONDS_PER_TICK;
    const uint32_t stored = data.ReadCount(sizeof(float));
    // The values stay unfilled on this path. The loops in ReadKeys run on and raise afterwards,
    // when they ask data.Failed(), so such a record never reaches the animation.
    if (stored < count) {
        data.Fail();
        return time;
    }
    for (size_t i = 0; i < count; ++i)
        values[i] = data.ReadFloat();
    // Puts the cursor on the next record's time. A position record that stores 4 values has its
    // first 3 read and 4 bytes skipped; without this the fourth would be taken for a time.
    data.Skip((stored - count) * sizeof(float));
    return time;
}

// A zero length gives the factor 0, so the axis stays a zero vector instead of filling with
// infinities or NaNs.
float Reciprocal(const float length)
{
    return length == 0.0f ? 0.0f : 1.0f / length;
}

// Rotation, position and scale of one matrix key. Axes of zero length give the identity
// rotation.
void Decompose(const float time, const float* m, XFile::XQuatKey& rotation, XFile::XVector3Key& position, XFile::XVector3Key& scale)
{
    // The matrix is stored row by row: the axes are the first three values of rows 0 to 2, and the
    // translation is in m[12] to m[14]. For a matrix with 2, 3, 4 on its diagonal the scale is
    // about (2, 3, 4), and a and b come out as the x and y unit axes.
    const Vector row0(m[0], m[1], m[2]);
    const Vector row1(m[4], m[5], m[6]);
    const Vector row2(m[8], m[9], m[10]);
    const float s0 = FastSqrt(row0.LengthSquared());
    const float s1 = FastSqrt(row1.LengthSquared());
    const float s2 = FastSqrt(row2.LengthSquared());
    const Vector a = row0 * Reciprocal(s0);
    const Vector b = row1 * Reciprocal(s1);
    Vector c;
    // Only the first two axes steer the rotation; row 2 gives nothing but its length. The third
    // axis is rebuilt as the cross product, and the second is then rebuilt from that, so the three
    // are at right angles even when the rows were not.
    c.Cross(a, b);
    Vector bPrime;
    bPrime.Cross(c, a);
    Quaternion q;
    // The cross product is also zero when the first two axes are parallel, so that case keeps the
    // default quaternion too.
    if (c.LengthSquared() != 0.0f) {
        Matrix4 rotationMatrix;
        const Vector rows[3] = {a, bPrime, c};
        for (int r = 0; r < 3; ++r) {
            rotationMatrix.m[r][0] = rows[r].x;
            rotationMatrix.m[r][1] = rows[r].y;
            rotationMatrix.m[r][2] = rows[r].z;
            rotationMatrix.m[r][3] = 0.0f;
        }
        rotationMatrix.m[3][0] = m[12];
        rotationMatrix.m[3][1] = m[13];
        rotationMatrix.m[3][2] = m[14];
        rotationMatrix.m[3][3] = 1.0f;
        q.FromMatrix(rotationMatrix);
    }
    rotation = {time, q.w, q.x, q.y, q.z};
    position = {time, m[12], m[13], m[14]};
    scale = {time, s0, s1, s2};
}

} // namespace

void XLoader::ReadKeys(const DataObject& object, XFile::XAnimation& animation)
{
    DataCursor data(object);
    const uint32_t keyType = data.ReadDword();
    const uint32_t keyCount = data.ReadDword();
    if (data.Failed())
        THROW_EXCEPTION("TypeAnimationKey GetData Failed");
    const size_t values = ValuesOf(keyType);
    if (values == 0)
        THROW_EXCEPTION("TypeAnimationKey dwKeyType invalid");
    // A record is its time, its value count and its values.
    if (keyCount > data.Remaining() / (2 * sizeof(uint32_t) + values * sizeof(float)))
        THROW_EXCEPTION("TypeAnimationKey GetData Failed");
    const int count = static_cast<int>(keyCount);
    float record[16];
    if (keyType == XFile::KEY_ROTATION) {
        auto keys = std::make_unique<XFile::XQuatKeySet>(XFile::KEY_ROTATION, count);
        for (int i = 0; i < count; ++i) {
            const float time = ReadRecord(data, record, values);
            // Rotation values stand in the file with w first, the order Decompose also uses to
            // fill its key.
            keys->GetKeys().push_back({time, record[0], record[1], record[2], record[3]});
        }
        // Failure is asked for once, after the loop, and the set is handed over only then, so an
        // exception leaves the animation without a half-read set. The other branches keep the same
        // order.
        if (data.Failed())
            THROW_EXCEPTION("TypeAnimationKey GetData Failed");
        animation.AddKeySet(std::move(keys));
    } else if (keyType == XFile::KEY_POSITION || keyType == XFile::KEY_SCALE) {
        auto keys = std::make_unique<XFile::XVector3KeySet>(static_cast<int>(keyType), count);
        for (int i = 0; i < count; ++i) {
            const float time = ReadRecord(data, record, values);
            keys->GetKeys().push_back({time, record[0], record[1], record[2]});
        }
        if (data.Failed())
            THROW_EXCEPTION("TypeAnimationKey GetData Failed");
        animation.AddKeySet(std::move(keys));
    } else if (!DecomposeMatrixKeys) {
        auto keys = std::make_unique<XFile::XMatrix4KeySet>(XFile::KEY_MATRIX, count);
        for (int i = 0; i < count; ++i) {
            XFile::XMatrix4Key key;
            key.myTime = ReadRecord(data, key.myMatrix, values);
            keys->GetKeys().push_back(key);
        }
        if (data.Failed())
            THROW_EXCEPTION("TypeAnimationKey GetData Failed");
        animation.AddKeySet(std::move(keys));
    } else {
        // Each matrix key adds one key to all three sets at the same time value, so the sets have
        // equal length and matching times.
        auto rotations = std::make_unique<XFile::XQuatKeySet>(XFile::KEY_ROTATION, count);
        auto positions = std::make_unique<XFile::XVector3KeySet>(XFile::KEY_POSITION, count);
        auto scales = std::make_unique<XFile::XVector3KeySet>(XFile::KEY_SCALE, count);
        for (int i = 0; i < count; ++i) {
            const float time = ReadRecord(data, record, values);
            XFile::XQuatKey rotation;
            XFile::XVector3Key position;
            XFile::XVector3Key scale;
            Decompose(time, record, rotation, position, scale);
            rotations->GetKeys().push_back(rotation);
            positions->GetKeys().push_back(position);
            scales->GetKeys().push_back(scale);
        }
        if (data.Failed())
            THROW_EXCEPTION("TypeAnimationKey GetData Failed");
        animation.AddKeySet(std::move(rotations));
        animation.AddKeySet(std::move(positions));
        animation.AddKeySet(std::move(scales));
    }
}
