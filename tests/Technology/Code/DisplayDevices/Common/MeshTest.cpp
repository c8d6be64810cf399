// Device meshes on both recording layers: the vertex-format table, buffer reuse and growth,
// the refusals, and the progressive levels of detail with their checks.
#include "Technology/Code/DisplayDevices/Common/DeviceMesh.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstring>
#include "Rigs.h"

namespace {

using namespace Vandrel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

MeshDesc Desc(uint32_t format, uint32_t frames = 1, bool progressive = false)
{
    MeshDesc desc;
    desc.myVertexFormat = format;
    desc.myFrameCount = frames;
    desc.myHasDrawRecords = progressive;
    return desc;
}

// The drawable vertex formats: engine flags, platform code, bytes per vertex.
const struct {
    uint32_t myFormat, myCode, myStride;
} FORMATS[] = {
    {0x0, 0x002, 12},        {0x10, 0x012, 24},       {0x20, 0x042, 16},       {0x30, 0x052, 28},
    {0x70, 0x0D2, 32},       {0x10000, 0x102, 20},    {0x10010, 0x112, 32},    {0x10011, 0x118, 40},
    {0x10012, 0x11A, 44},    {0x10014, 0x11C, 48},    {0x10018, 0x11E, 52},    {0x10020, 0x142, 24},
    {0x10030, 0x152, 36},    {0x10070, 0x1D2, 40},    {0x20010, 0x212, 40},    {0x20011, 0x218, 48},
    {0x20012, 0x21A, 52},    {0x20014, 0x21C, 56},    {0x20018, 0x21E, 60},    {0x20020, 0x242, 32},
    {0x20030, 0x252, 44},    {0x20070, 0x2D2, 48},    {0x20072, 0x2DA, 60},    {0x40010, 0x312, 48},
    {0x40030, 0x352, 52},    {0x40070, 0x3D2, 56},    {0x10010000, 0x104, 24}, {0x10010020, 0x144, 28},
    {0x20010010, 0x116, 36}, {0x20020010, 0x216, 44},
};

TEST(MeshTest, EveryVertexFormatMakesBuffersOfItsCodeAndStride)
{
    std::vector<uint8_t> vertices(3 * 60, 0x5A);
    for (const auto& f : FORMATS) {
        Rigs::Hardware hw;
        const MeshHandle hwMesh = hw.myTable.CreateMesh(Desc(f.myFormat));
        ASSERT_TRUE(hw.myTable.SetMeshVertices(hwMesh, 3, vertices.data(), 0)) << std::hex << f.myFormat;
        EXPECT_THAT(hw.Calls("CreateVertexBuffer"),
                    ElementsAre("CreateVertexBuffer " + std::to_string(3 * f.myStride) + " 8 " +
                                std::to_string(f.myCode) + " 1")) // write-only, managed
            << std::hex << f.myFormat;
        EXPECT_EQ(hw.myTable.FindMesh(hwMesh)->GetStride(), f.myStride);

        Rigs::Software sw;
        const MeshHandle swMesh = sw.myTable.CreateMesh(Desc(f.myFormat));
        ASSERT_TRUE(sw.myTable.SetMeshVertices(swMesh, 3, vertices.data(), 0)) << std::hex << f.myFormat;
        EXPECT_THAT(sw.Calls("CreateVertexBuffer"),
                    ElementsAre("CreateVertexBuffer 67584 " + std::to_string(f.myCode) + " 3 0")) // system memory, write-only
            << std::hex << f.myFormat;
        EXPECT_THAT(sw.Calls("VertexBuffer.Lock"), ElementsAre(::testing::EndsWith(" 4128"))); // NOOVERWRITE | WRITEONLY
    }
    // Any other format has no stride and takes no vertices.
    for (const uint32_t format : {0x11u, 0x40u, 0x30000u, 0x10000010u}) {
        Rigs::Hardware hw;
        const MeshHandle mesh = hw.myTable.CreateMesh(Desc(format));
        EXPECT_FALSE(hw.myTable.SetMeshVertices(mesh, 3, vertices.data(), 0)) << std::hex << format;
        EXPECT_THAT(hw.Calls("CreateVertexBuffer"), IsEmpty());
    }
}

TEST(MeshTest, VertexBuffersAreReusedUntilTooSmall)
{
    Rigs::Hardware rig;
    const MeshHandle mesh = rig.myTable.CreateMesh(Desc(0x10010, 2));
    std::vector<float> data(120 * 8);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(i);
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 100, data.data(), 0));
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 60, data.data() + 8, 0));
    EXPECT_EQ(rig.Calls("CreateVertexBuffer").size(), 1u);
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetVertexCount(), 60u);
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 120, data.data(), 0));
    EXPECT_THAT(rig.Calls("CreateVertexBuffer"), ElementsAre(::testing::StartsWith("CreateVertexBuffer 3200 "),
                                                             ::testing::StartsWith("CreateVertexBuffer 3840 ")));
    // Each frame has its own buffer and its own size: frame 1 of 100 vertices grows for 110.
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 100, data.data(), 1));
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 110, data.data(), 1));
    EXPECT_EQ(rig.Calls("CreateVertexBuffer").size(), 4u);
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetVertexCapacity(1), 110u);
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetVertexCapacity(), 110u);

    // What was copied is in the frame's buffer.
    void* bits = nullptr;
    rig.myTable.LockMeshVertices(mesh, &bits, 1);
    ASSERT_TRUE(bits);
    EXPECT_EQ(std::memcmp(bits, data.data(), 110 * 32), 0);
    rig.myTable.UnlockMeshVertices(mesh, 1);
    rig.myTable.LockMeshVertices(mesh, &bits, 2);
    EXPECT_FALSE(bits);
}

TEST(MeshTest, RefusedUploadsLeaveTheMeshAsItWas)
{
    Rigs::Hardware rig;
    const float data[64] = {};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    MeshDesc dynamic = Desc(0x10010);
    dynamic.myVertexUsage = MESH_USAGE_DYNAMIC;
    dynamic.myIndexUsage = MESH_USAGE_DYNAMIC;
    const MeshHandle fed = rig.myTable.CreateMesh(dynamic);
    EXPECT_FALSE(rig.myTable.SetMeshVertices(fed, 2, data, 0));
    EXPECT_FALSE(rig.myTable.SetMeshIndices(fed, 6, indices));
    // Dynamic meshes may be given any count to draw.
    rig.myTable.SetMeshVertexCount(fed, 500);
    rig.myTable.SetMeshIndexCount(fed, 900);
    EXPECT_EQ(rig.myTable.FindMesh(fed)->GetVertexCount(), 500u);
    EXPECT_EQ(rig.myTable.FindMesh(fed)->GetTriangleCount(), 300u);

    const MeshHandle mesh = rig.myTable.CreateMesh(Desc(0x10010));
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 2, data, 0));
    ASSERT_TRUE(rig.myTable.SetMeshIndices(mesh, 6, indices));
    EXPECT_FALSE(rig.myTable.SetMeshVertices(mesh, 2, data, 1)); // one frame only
    EXPECT_FALSE(rig.myTable.SetMeshVertices(mesh, -1, data, 0));
    EXPECT_FALSE(rig.myTable.SetMeshVertices(mesh, 2, nullptr, 0));
    EXPECT_FALSE(rig.myTable.SetMeshVertices(MeshHandle(), 2, data, 0));
    rig.myTable.SetMeshVertexCount(mesh, 3); // more than the buffer holds
    rig.myTable.SetMeshIndexCount(mesh, 9);
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetVertexCount(), 2u);
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetTriangleCount(), 2u);
    rig.myTable.SetMeshIndexCount(mesh, 3);
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetTriangleCount(), 1u);
    EXPECT_THAT(rig.Calls("CreateIndexBuffer"), ElementsAre("CreateIndexBuffer 12 8 101 1")); // 16-bit, managed

    // A buffer that cannot be made fails the upload.
    rig.myTables->myFailCalls["CreateVertexBuffer"] = 1;
    EXPECT_FALSE(rig.myTable.SetMeshVertices(mesh, 10, data, 0));
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetVertexCount(), 2u);
    ASSERT_TRUE(rig.myTable.SetMeshVertices(mesh, 0, data, 0));
    EXPECT_EQ(rig.myTable.FindMesh(mesh)->GetVertexCount(), 0u);
}

// A progressive mesh of ten records: at level k it draws k + 1 triangles and k + 3 vertices;
// triangle 0 is (0, 1, k + 1) and record k appends triangle (k, k + 1, k + 2).
std::vector<Model::DrawRecord> Records()
{
    std::vector<Model::DrawRecord> records(10);
    records[0].myVerticesAdded = 3;
    records[0].myTrianglesAdded = 1;
    for (uint16_t k = 1; k < 10; ++k) {
        Model::DrawRecord& record = records[k];
        record.myVerticesAdded = 1;
        record.myTrianglesAdded = 1;
        record.myIndexChanges.push_back({0, {0, 1, k}, {0, 1, static_cast<uint16_t>(k + 1)}});
        record.myNewTriangles.push_back({{k, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 2)}});
    }
    return records;
}

std::vector<uint16_t> FullDetail()
{
    std::vector<uint16_t> indices = {0, 1, 10};
    for (uint16_t j = 1; j < 10; ++j)
        indices.insert(indices.end(), {j, static_cast<uint16_t>(j + 1), static_cast<uint16_t>(j + 2)});
    return indices;
}

template <class Rig>
std::vector<uint16_t> Indices(Rig& rig, MeshHandle mesh)
{
    uint16_t* bits = nullptr;
    rig.myTable.LockMeshIndices(mesh, &bits);
    EXPECT_TRUE(bits);
    std::vector<uint16_t> indices(bits, bits + rig.myTable.FindMesh(mesh)->GetIndexCapacity());
    rig.myTable.UnlockMeshIndices(mesh);
    return indices;
}

template <class Rig>
class ProgressiveMeshTest : public ::testing::Test {
protected:
    ProgressiveMeshTest()
    {
        const std::vector<float> vertices(12 * 8);
        const auto indices = FullDetail();
        const auto records = Records();
        myMesh = myRig.myTable.CreateMesh(Desc(0x10010, 1, true));
        myRig.myTable.SetMeshVertices(myMesh, 12, vertices.data(), 0);
        myRig.myTable.SetMeshIndices(myMesh, static_cast<int32_t>(indices.size()), indices.data());
        myRig.myTable.SetMeshDrawRecords(myMesh, 10, records.data());
    }
    DeviceMesh& Mesh() { return *myRig.myTable.FindMesh(myMesh); }

    Rig myRig;
    MeshHandle myMesh;
};

using Rigs_ = ::testing::Types<Rigs::Hardware, Rigs::Software>;
TYPED_TEST_SUITE(ProgressiveMeshTest, Rigs_);

TYPED_TEST(ProgressiveMeshTest, DetailStepsOneRecordAtATime)
{
    DeviceMesh& mesh = this->Mesh();
    ASSERT_EQ(mesh.GetDrawRecordCount(), 10u);
    EXPECT_EQ(mesh.GetCurrentDrawRecord(), 9);
    this->myRig.myTables->myCalls.clear();

    // 0.55 of ten records is level 5: four records coarsened, one lock each.
    mesh.SelectDetail(0.55f);
    EXPECT_EQ(mesh.GetCurrentDrawRecord(), 5);
    EXPECT_EQ(mesh.GetTriangleCount(), 6u);
    EXPECT_EQ(mesh.GetVertexCount(), 8u);
    if constexpr (std::is_same_v<TypeParam, Rigs::Hardware>) {
        const auto locks = this->myRig.Calls("IndexBuffer.Lock");
        ASSERT_EQ(locks.size(), 4u);
        EXPECT_THAT(locks[0], ::testing::EndsWith(" 0 54 0")); // bytes of (10 - 1) x 3 indices
        EXPECT_THAT(locks[3], ::testing::EndsWith(" 0 36 0")); // bytes of (7 - 1) x 3
    }
    auto expected = FullDetail();
    expected[2] = 6;
    EXPECT_EQ(Indices(this->myRig, this->myMesh), expected);

    mesh.SelectDetail(0.0f);
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
    EXPECT_EQ(mesh.GetVertexCount(), 3u);
    EXPECT_EQ(Indices(this->myRig, this->myMesh)[2], 1);

    // Full detail refines back to the last record: the indices are as uploaded.
    mesh.SelectDetail(1.0f);
    EXPECT_EQ(mesh.GetCurrentDrawRecord(), 9);
    EXPECT_EQ(mesh.GetTriangleCount(), 10u);
    EXPECT_EQ(mesh.GetVertexCount(), 12u);
    EXPECT_EQ(Indices(this->myRig, this->myMesh), FullDetail());

    // Out-of-range details go to the nearest level; counts are not set on a progressive mesh.
    mesh.SelectDetail(-3.0f);
    EXPECT_EQ(mesh.GetCurrentDrawRecord(), 0);
    mesh.SelectDetail(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mesh.GetCurrentDrawRecord(), 0);
    mesh.SelectDetail(7.0f);
    EXPECT_EQ(mesh.GetCurrentDrawRecord(), 9);
    this->myRig.myTable.SetMeshIndexCount(this->myMesh, 3);
    this->myRig.myTable.SetMeshVertexCount(this->myMesh, 3);
    EXPECT_EQ(mesh.GetTriangleCount(), 10u);
    EXPECT_EQ(mesh.GetVertexCount(), 12u);
}

TYPED_TEST(ProgressiveMeshTest, RecordsThatWouldWriteOutsideTheIndicesAreRefused)
{
    DeviceMesh& mesh = this->Mesh();
    const auto cases = {
        // A change to a triangle past those the level locks.
        +[](std::vector<Model::DrawRecord>& r) { r[4].myIndexChanges[0].myTriangle = 5; },
        // More triangles appended than the buffer holds.
        +[](std::vector<Model::DrawRecord>& r) { r[9].myNewTriangles.resize(3); },
        // More triangles removed than there are.
        +[](std::vector<Model::DrawRecord>& r) {
            r[2].myNewTriangles.resize(12);
            r[2].myTrianglesAdded = 12;
        },
    };
    for (const auto& breakRecords : cases) {
        auto records = Records();
        breakRecords(records);
        EXPECT_FALSE(mesh.SetDrawRecords(10, records.data()));
        EXPECT_EQ(mesh.GetDrawRecordCount(), 10u);
    }
    EXPECT_FALSE(mesh.SetDrawRecords(3, nullptr));
    // The mesh keeps its records and still steps through them.
    mesh.SelectDetail(0.0f);
    EXPECT_EQ(mesh.GetTriangleCount(), 1u);
    // A mesh without indices takes no records that change any.
    Model::DrawRecord record;
    record.myIndexChanges.push_back({});
    const MeshHandle bare = this->myRig.myTable.CreateMesh(Desc(0x10010, 1, true));
    EXPECT_FALSE(this->myRig.myTable.FindMesh(bare)->SetDrawRecords(2, std::vector<Model::DrawRecord>(2, record).data()));
}

} // namespace
