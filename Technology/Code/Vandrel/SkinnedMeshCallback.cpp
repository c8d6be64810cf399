// Software skinning: per-draw bone matrices, then one loop per blend layout.
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"
#include "Technology/Code/Base/Geometry/VertexFormat.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>

namespace Vandrel {

namespace {

// Skins a surface's vertices on the processor and writes them out afresh at each draw. OnDrawMesh
// has UpdateBones combine every bone's offset with its source, points two tables of 256 entries at
// the resulting matrices, and picks from BLEND_LOOPS the Blend made for the format's bone count
// and normals. That loop reads the stored vertices, which it leaves unchanged, and writes shorter
// ones without weights and index word. Bone records may be added or bound between draws, but each
// bound source matrix must still exist when a draw reads it.
constexpr uint32_t BLEND_ONE_BONE = VERTEX_EXTRA2;
constexpr uint32_t BLEND_TWO_BONES = 0x1;
constexpr uint32_t BLEND_THREE_BONES = 0x2;
constexpr uint32_t BLEND_FOUR_BONES = 0x4;
constexpr uint32_t MAX_BONES_PER_VERTEX = 4;
constexpr uint32_t POSITION_BYTES = 12;
constexpr uint32_t NORMAL_BYTES = 12;
// Bone indices are bytes.
constexpr size_t BONE_INDICES = 256;

const Matrix4 IDENTITY;

// 1 to 4 by the first blend bit that is set; 0 for none.
uint32_t BonesPerVertex(const uint32_t format)
{
    // The order of the tests decides when several bits are set: a format with both 0x1 and 0x4
    // counts as two bones, not four.
    if ((format & BLEND_ONE_BONE) != 0)
        return 1;
    if ((format & BLEND_TWO_BONES) != 0)
        return 2;
    if ((format & BLEND_THREE_BONES) != 0)
        return 3;
    if ((format & BLEND_FOUR_BONES) != 0)
        return 4;
    return 0;
}

// normal := the cofactor matrix of skin's upper 3x3 (det(skin) times its inverse transpose),
// with zero translation, zero fourth column and 1 in the corner.
void SetCofactors(const Matrix4& skin, Matrix4& normal)
{
    // Cofactors keep normals perpendicular to a surface under uneven scale and need no division,
    // so a flattened matrix with determinant 0 raises no special case. A scale of (2, 1, 1) gives
    // the diagonal (1, 2, 2): the normal shrinks along x relative to y and z. The length comes out
    // wrong, which Blend corrects by normalising.
    const auto& a = skin.m;
    normal.SetIdentity();
    normal.m[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    normal.m[0][1] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    normal.m[0][2] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    normal.m[1][0] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
    normal.m[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    normal.m[1][2] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    normal.m[2][0] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    normal.m[2][1] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    normal.m[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
}

// The matrices that each bone index byte selects.
struct BoneTables {
    // The entries point into the bone records, so the tables hold only as long as those records
    // stay where they are; OnDrawMesh builds them anew for each draw.
    std::array<const Matrix4*, BONE_INDICES> mySkins;
    std::array<const Matrix4*, BONE_INDICES> myNormals;
};

struct BlendJob {
    const uint8_t* mySource = nullptr;
    uint8_t* myDestination = nullptr;
    uint32_t myCount = 0;
    uint32_t mySourceStride = 0;
    uint32_t myDestinationStride = 0;
    // What follows the position and normal, copied as it is.
    uint32_t myRestBytes = 0;
};

float LoadFloat(const uint8_t* const at)
{
    // Copying the bytes avoids any demand on the alignment of the vertex data and any aliasing of
    // bytes as floats.
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

Vector LoadVector(const uint8_t* const at)
{
    return Vector(LoadFloat(at), LoadFloat(at + 4), LoadFloat(at + 8));
}

void StoreVector(uint8_t* const at, const Vector& v)
{
    const float values[3] = { v.x, v.y, v.z };
    std::memcpy(at, values, sizeof values);
}

// p x skin as a row vector, each coordinate multiplied by the fourth column's h.
struct SkinPoint {
    Vector operator()(const Vector& p, const Matrix4& s) const
    {
        const float h = p.x * s.m[0][3] + p.y * s.m[1][3] + p.z * s.m[2][3] + s.m[3][3];
        return Vector((p.x * s.m[0][0] + p.y * s.m[1][0] + p.z * s.m[2][0] + s.m[3][0]) * h,
            (p.x * s.m[0][1] + p.y * s.m[1][1] + p.z * s.m[2][1] + s.m[3][1]) * h,
            (p.x * s.m[0][2] + p.y * s.m[1][2] + p.z * s.m[2][2] + s.m[3][2]) * h);
    }
};

// n x m without translation.
struct SkinDirection {
    Vector operator()(const Vector& n, const Matrix4& m) const
    {
        return Vector(n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0],
            n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
            n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]);
    }
};

// The weighted sum over the vertex's bones of value transformed by each bone's matrix; the
// first term alone is the single bone's value, unweighted (its weight is exactly 1).
template <int BONES, typename Transform>
Vector Blended(const Vector& value, const float (&weights)[BONES], const uint32_t indices,
    const std::array<const Matrix4*, BONE_INDICES>& matrices, const Transform& transform)
{
    // The lowest byte of the index word goes with the first weight. With two bones, 0x00000302
    // takes matrix 2 with weights[0] and matrix 3 with weights[1]; the upper two bytes are not
    // looked at.
    Vector sum = transform(value, *matrices[indices & 0xFFu]) * weights[0];
    for (int k = 1; k < BONES; ++k)
        sum += transform(value, *matrices[(indices >> (8 * k)) & 0xFFu]) * weights[k];
    return sum;
}

template <int BONES, bool NORMALS>
void Blend(const BlendJob& job, const BoneTables& tables)
{
    // All offsets are fixed at compile time from the two template arguments. For three bones with
    // normals, two weights lie at 12 and 16, the index word at 20, the normal at 24 and the rest
    // at 36; in the output the normal moves up to 12 and the rest to 24.
    constexpr int STORED_WEIGHTS = BONES - 1;
    constexpr uint32_t INDEX_AT = POSITION_BYTES + 4 * STORED_WEIGHTS;
    constexpr uint32_t NORMAL_AT = INDEX_AT + 4;
    constexpr uint32_t REST_AT = NORMAL_AT + (NORMALS ? NORMAL_BYTES : 0);
    constexpr uint32_t REST_OUT_AT = POSITION_BYTES + (NORMALS ? NORMAL_BYTES : 0);
    for (uint32_t i = 0; i < job.myCount; ++i) {
        const uint8_t* const in = job.mySource + static_cast<size_t>(i) * job.mySourceStride;
        uint8_t* const out = job.myDestination + static_cast<size_t>(i) * job.myDestinationStride;

        float weights[BONES];
        float stored = 0.0f;
        for (int k = 0; k < STORED_WEIGHTS; ++k) {
            weights[k] = LoadFloat(in + POSITION_BYTES + 4 * k);
            stored += weights[k];
        }
        // Deriving the last weight makes the sum one without storing it: 0.5 and 0.3 leave 0.2.
        // With one bone the loop above runs zero times and the weight is 1.
        weights[BONES - 1] = 1.0f - stored;
        uint32_t indices;
        std::memcpy(&indices, in + INDEX_AT, sizeof indices);

        StoreVector(out, Blended<BONES>(LoadVector(in), weights, indices, tables.mySkins, SkinPoint()));
        if constexpr (NORMALS) {
            Vector normal = Blended<BONES>(LoadVector(in + NORMAL_AT), weights, indices, tables.myNormals, SkinDirection());
            // Neither the cofactor matrices nor a weighted sum keeps unit length. A sum of zero
            // length is stored as it is, since dividing by it would give no number.
            const float length = normal.Length();
            if (length > 0.0f)
                normal = normal / length;
            StoreVector(out + POSITION_BYTES, normal);
        }
        std::memcpy(out + REST_OUT_AT, in + REST_AT, job.myRestBytes);
    }
}

using BlendLoop = void (*)(const BlendJob&, const BoneTables&);
// By bones per vertex less one, then without and with normals.
constexpr BlendLoop BLEND_LOOPS[MAX_BONES_PER_VERTEX][2] = {
    { &Blend<1, false>, &Blend<1, true> },
    { &Blend<2, false>, &Blend<2, true> },
    { &Blend<3, false>, &Blend<3, true> },
    { &Blend<4, false>, &Blend<4, true> },
};

} // namespace

SkinnedMeshCallback::SkinnedMeshCallback(std::vector<float> sourceVertices, const uint32_t* const format)
    : mySourceVertices(std::move(sourceVertices))
    , myFormat(*format)
{
    // A stride of 0 would divide by zero below, so such a format leaves the vertex count at 0.
    const uint32_t stride = VertexSizeForFormat(&myFormat);
    if (stride != 0) {
        // The division drops an incomplete last vertex: 20 floats are 80 bytes, which at a stride
        // of 36 make 2 vertices.
        const size_t count = mySourceVertices.size() * sizeof(float) / stride;
        myVertexCount = static_cast<uint32_t>(std::min<size_t>(count, std::numeric_limits<uint32_t>::max()));
    }
}

SkinnedMeshCallback::~SkinnedMeshCallback() = default;

void SkinnedMeshCallback::AddBone(const std::string& name)
{
    Bone bone;
    bone.myName = name;
    myBones.push_back(std::move(bone));
}

void SkinnedMeshCallback::SetBoneOffset(const uint32_t index, const Matrix4& offset)
{
    assert(index < myBones.size());
    myBones[index].myOffset = offset;
}

void SkinnedMeshCallback::SetBoneMatrixSource(const uint32_t index, const Matrix4* const source)
{
    assert(index < myBones.size());
    // Only the pointer is kept, so changes to the matrix show at the next draw without another
    // call.
    myBones[index].mySource = source;
}

void SkinnedMeshCallback::SetBoneCount(const uint32_t count)
{
    // The records themselves are not made until OnDrawMesh, so GetBoneCount can report fewer than
    // this until then.
    myBoneCount = count;
}

uint32_t SkinnedMeshCallback::GetBoneCount() const
{
    return static_cast<uint32_t>(myBones.size());
}

const std::string& SkinnedMeshCallback::GetBoneName(const uint32_t index) const
{
    assert(index < myBones.size());
    return myBones[index].myName;
}

void SkinnedMeshCallback::UpdateBones(const bool withNormals)
{
    // Vertices are row vectors, so the product offset x source applies the offset first. Without
    // normals myNormal is left out of date, which does no harm because the loops for that case
    // never read it.
    for (Bone& bone : myBones) {
        if (bone.mySource != nullptr)
            bone.mySkin.Multiply(bone.myOffset, *bone.mySource);
        else
            bone.mySkin.SetIdentity();
        if (withNormals)
            SetCofactors(bone.mySkin, bone.myNormal);
    }
}

void SkinnedMeshCallback::OnDrawMesh(void* const destination, uint32_t, const uint32_t vertexCount, uint32_t)
{
    // Records are added but never removed here, so a smaller count keeps the existing bones. This
    // has to come before the tables are filled, because resizing may move the records they point
    // at.
    if (myBones.size() < myBoneCount)
        myBones.resize(myBoneCount);
    const uint32_t bones = BonesPerVertex(myFormat);
    if (bones == 0)
        return;
    const bool withNormals = (myFormat & VERTEX_NORMAL) != 0;
    const uint32_t stride = VertexSizeForFormat(&myFormat);
    // One less weight than bones, plus the index word, all of 4 bytes: two bones take 4 + 4 = 8.
    const uint32_t blendBytes = 4 * bones;
    const uint32_t fixedBytes = POSITION_BYTES + blendBytes + (withNormals ? NORMAL_BYTES : 0);
    // Keeps the unsigned subtractions below from wrapping round to huge sizes; the destination is
    // then left untouched.
    if (stride < fixedBytes)
        return;
    UpdateBones(withNormals);

    BoneTables tables;
    // Every value a byte can have gets an entry, so the blend loops can look up matrices without a
    // range check. Records from 256 on cannot be reached by an index byte.
    for (size_t i = 0; i < BONE_INDICES; ++i) {
        const bool named = i < myBones.size();
        tables.mySkins[i] = named ? &myBones[i].mySkin : &IDENTITY;
        tables.myNormals[i] = named ? &myBones[i].myNormal : &IDENTITY;
    }
    BlendJob job;
    job.mySource = reinterpret_cast<const uint8_t*>(mySourceVertices.data());
    job.myDestination = static_cast<uint8_t*>(destination);
    job.myCount = std::min(vertexCount, myVertexCount);
    job.mySourceStride = stride;
    // With a stride of 44, two bones and normals, each output vertex takes 44 - 8 = 36 bytes, of
    // which 44 - 32 = 12 are copied as the rest.
    job.myDestinationStride = stride - blendBytes;
    job.myRestBytes = stride - fixedBytes;
    BLEND_LOOPS[bones - 1][withNormals ? 1 : 0](job, tables);
}

void SkinnedMeshCallback::OnDrawIndices(uint16_t*, uint32_t, uint32_t)
{
}

} // namespace Vandrel
