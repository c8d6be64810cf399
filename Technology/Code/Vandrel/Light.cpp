// The light: its device light, the stencil materials and quad of its shadow pass, and its pose.
#include "Technology/Code/Vandrel/Light.h"

#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ShadowVolume.h"

#include <algorithm>
#include <cstring>

namespace Vandrel {

namespace {

// Blend factors, comparisons and stencil operations, as the device numbers them.
constexpr int32_t BLEND_SOURCE_COLOUR = 2;
constexpr int32_t BLEND_DEST_COLOUR = 6;
constexpr int32_t COLOUR_FROM_MATERIAL = 0;
constexpr int32_t COLOUR_FROM_TEXTURE = 1;
constexpr int32_t COMPARE_LESS = 1;
constexpr int32_t COMPARE_GREATER = 4;
constexpr int32_t COMPARE_ALWAYS = 7;
constexpr int32_t STENCIL_REPLACE = 2;
constexpr int32_t STENCIL_INCREMENT_WRAP = 6;
constexpr int32_t STENCIL_DECREMENT_WRAP = 7;
constexpr int32_t CULL_NONE = 0;
constexpr int32_t CULL_FRONT = 1;
constexpr int32_t CULL_BACK = 2;
constexpr int32_t SHADE_FLAT = 0;
constexpr int32_t ADDRESS_CLAMP = 2;
// The stencil value of a pixel outside every volume; above it a pixel is in shadow.
constexpr int32_t STENCIL_UNSHADOWED = 128;
constexpr uint32_t QUAD_FORMAT = VERTEX_TEXTURE1;
constexpr uint16_t QUAD_INDICES[6] = { 0, 1, 3, 3, 1, 2 };
constexpr uint32_t VOLUME_FORMAT = VERTEX_TEXTURE1;
// Volumes are drawn this much towards the viewer, so they do not fight the casters' own faces.
constexpr float VOLUME_PULL = 0.01f;

// Unlit black, drawn in order, otherwise the defaults: the properties of the shadow materials.
MaterialDesc ShadowProperties()
{
    MaterialDesc properties;
    const Colour black(0.0f, 0.0f, 0.0f, 0.0f);
    properties.myAmbient = black;
    properties.myDiffuse = black;
    properties.myEmissive = black;
    properties.mySpecular = black;
    properties.mySpecularEnabled = false;
    properties.mySharpness = 0.5f;
    properties.myDrawInOrder = 1;
    return properties;
}

// A flat, untextured pass that leaves the colour as it is, writes no depth and keeps the stencil:
// the common ground of the volume and quad passes.
PassSettings StencilPass()
{
    PassSettings pass;
    pass.mySrcBlend = BLEND_ZERO;
    pass.myDestBlend = BLEND_ONE;
    pass.myColourBlend = COLOUR_FROM_TEXTURE;
    pass.myShadeMode = SHADE_FLAT;
    pass.myDepthWrite = false;
    pass.myDepthTest = COMPARE_GREATER;
    pass.myZBias = 0.1f;
    pass.myStencilEnabled = 1;
    pass.myStencilFunc = COMPARE_ALWAYS;
    pass.myStencilRef = 0;
    pass.myStencilMask = -1;
    pass.myStencilWriteMask = -1;
    pass.myMipmapFilter = 0;
    return pass;
}

// Counts volume faces in front of the scene: front faces add one, back faces take one off.
PassSettings VolumePass(const int32_t cullMode, const int32_t depthFailOperation)
{
    PassSettings pass = StencilPass();
    pass.myCullMode = cullMode;
    pass.myStencilDepthFail = depthFailOperation;
    return pass;
}

// Multiplies the frame by the material's colour where the count is above STENCIL_UNSHADOWED,
// and puts the count back to it everywhere it covers.
PassSettings QuadPass()
{
    PassSettings pass = StencilPass();
    pass.mySrcBlend = BLEND_DEST_COLOUR;
    pass.myDestBlend = BLEND_ZERO;
    pass.myColourBlend = COLOUR_FROM_MATERIAL;
    pass.myCullMode = CULL_NONE;
    pass.myDepthTest = COMPARE_ALWAYS;
    pass.myZBias = 0.0f;
    pass.myStencilFail = STENCIL_REPLACE;
    pass.myStencilPass = STENCIL_REPLACE;
    pass.myStencilFunc = COMPARE_LESS;
    pass.myStencilRef = STENCIL_UNSHADOWED;
    return pass;
}

// Adds the caster's colour onto the frame, textured and clamped, without writing depth.
PassSettings CasterPass()
{
    PassSettings pass;
    pass.myStencilMask = 0;
    pass.myStencilWriteMask = 0;
    pass.myMipmapFilter = 0;
    pass.mySrcBlend = BLEND_SOURCE_COLOUR;
    pass.myDestBlend = BLEND_ONE;
    pass.myColourBlend = COLOUR_FROM_TEXTURE;
    pass.myDepthWrite = false;
    pass.myTextureAddressingU = ADDRESS_CLAMP;
    pass.myTextureAddressingV = ADDRESS_CLAMP;
    return pass;
}

// 1 - (0.5 diffuse + 0.1 ambient) / 2 per channel: what a shadowed pixel is multiplied by.
float ShadowChannel(const float diffuse, const float ambient)
{
    return 1.0f - (0.5f * diffuse + 0.1f * ambient) * 0.5f;
}

// The triangle data of the caster's shadow mesh entry; null when the entry has no mesh, no such
// surface or no triangle data.
MeshTriangleData* ShadowTriangles(IVisual& caster, const int32_t entry)
{
    RefPtr<Mesh> mesh;
    caster.GetShadowMesh(mesh, entry);
    const int32_t surface = caster.GetShadowSurface(entry);
    if (!mesh || surface < 0 || static_cast<uint32_t>(surface) >= mesh->GetSurfaceCount())
        return nullptr;
    // The caster keeps the mesh, and with it the data, after this reference goes.
    return mesh->GetTriangleData(static_cast<uint32_t>(surface));
}

// The light's direction in the frame of a caster turned by orientation, of unit length unless zero.
Vector DirectionInFrame(const Vector& direction, const Quaternion& orientation)
{
    Vector local = direction;
    local.RotateByQuaternion(Quaternion(orientation.w, -orientation.x, -orientation.y, -orientation.z));
    const float length = local.Length();
    if (length > 0.0f)
        local = local / length;
    return local;
}

void WritePosition(uint8_t* const vertex, const float x, const float y, const float z)
{
    const float position[3] = { x, y, z };
    std::memcpy(vertex, position, sizeof(position));
}

Colour ShadowColour(const LightDesc& desc)
{
    const Colour& d = desc.myDiffuse;
    const Colour& a = desc.myAmbient;
    return Colour(ShadowChannel(d.r, a.r), ShadowChannel(d.g, a.g), ShadowChannel(d.b, a.b), ShadowChannel(d.a, a.a));
}

} // namespace

bool Light::Init(IDevice* const device, IElement* const element, const LightDesc& desc)
{
    myElement = element;
    myDevice = device;

    myVolumeMaterial = device->CreateMaterialFromDesc(ShadowProperties());
    const TextureHandle none;
    device->AddMaterialPass(myVolumeMaterial, DevicePass(none, VolumePass(CULL_BACK, STENCIL_INCREMENT_WRAP)));
    device->AddMaterialPass(myVolumeMaterial, DevicePass(none, VolumePass(CULL_FRONT, STENCIL_DECREMENT_WRAP)));

    myDesc = desc;
    myDeviceLight = device->CreateLight(myDesc);

    MeshDesc quad;
    quad.myHasDrawRecords = false;
    quad.myVertexFormat = QUAD_FORMAT;
    quad.myVertexCount = 4;
    quad.myFrameCount = 1;
    quad.myVertexUsage = MESH_USAGE_STATIC;
    quad.myIndexCount = 6;
    quad.myIndexUsage = MESH_USAGE_STATIC;
    myQuadMesh = device->CreateMesh(quad);

    MaterialDesc quadProperties = ShadowProperties();
    quadProperties.myEmissive = ShadowColour(myDesc);
    myQuadMaterial = device->CreateMaterialFromDesc(quadProperties);
    device->AddMaterialPass(myQuadMaterial, DevicePass(none, QuadPass()));

    myQuadDrawObject = device->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    device->SetDrawObjectMesh(myQuadDrawObject, myQuadMesh);
    device->SetDrawObjectMaterial(myQuadDrawObject, myQuadMaterial);

    const uint32_t vertexSize = VertexSizeForFormat(&QUAD_FORMAT) & ~3u;
    myQuadVertices.assign(4 * vertexSize, 0);
    device->SetMeshIndices(myQuadMesh, 6, QUAD_INDICES);

    MaterialDesc casterProperties = ShadowProperties();
    casterProperties.myDrawInOrder = 0;
    myCasterMaterial = device->CreateMaterialFromDesc(casterProperties);
    device->AddMaterialPass(myCasterMaterial, DevicePass(none, CasterPass()));
    return true;
}

uint32_t Light::CountDeviceObjects() const
{
    const auto made = [](const auto handle) { return static_cast<bool>(handle) ? 1u : 0u; };
    uint32_t count = made(myDeviceLight) + made(myVolumeMaterial) + made(myQuadMaterial) + made(myQuadMesh) +
                     made(myQuadDrawObject) + made(myCasterMaterial);
    for (const ShadowCasterRecord& record : myShadowRecords)
        count += made(record.mySecondDrawObject) + made(record.myMesh) +
                 (record.myVolumeDrawObject ? made(*record.myVolumeDrawObject) : 0u);
    return count;
}

void Light::Apply(const uint32_t time)
{
    if (!myDevice)
        return;
    if (myElement) {
        myElement->GetPosition(myDesc.myPosition, time);
        Quaternion orientation;
        myElement->GetOrientation(orientation, time);
        myDesc.myDirection.Set(0.0f, 0.0f, 1.0f).RotateByQuaternion(orientation);
    }
    myDevice->SetLight(myDeviceLight, myDesc);
}

void Light::RenderShadows(const RenderInfo& info)
{
    if (myCasters.empty())
        return;
    RenderInfo pass;
    pass.myTime = info.myTime;
    pass.myCamera = info.myCamera;
    // Only a directional light has volumes to build; the others submit what the records hold.
    if (myDesc.myKind == 0)
        for (size_t caster = 0; caster < myCasters.size(); ++caster)
            BuildShadowVolume(caster, pass.myTime);
    SubmitVolumes(pass);
    SubmitShadowQuad(pass);
}

bool Light::AddShadowCaster(IVisual* const caster)
{
    if (!myDevice || !caster || std::find(myCasters.begin(), myCasters.end(), caster) != myCasters.end())
        return false;
    ShadowCasterRecord record;
    record.myOwnedVolumeDrawObject = std::make_unique<DrawObjectHandle>(myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE));
    record.myVolumeDrawObject = record.myOwnedVolumeDrawObject.get();
    record.mySecondDrawObject = myDevice->CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
    myCasters.push_back(caster);
    myShadowRecords.push_back(std::move(record));
    return true;
}

void Light::RemoveShadowCaster(IVisual* const caster)
{
    const auto found = std::find(myCasters.begin(), myCasters.end(), caster);
    if (found == myCasters.end())
        return;
    const auto index = found - myCasters.begin();
    ReleaseShadowRecord(myShadowRecords[static_cast<size_t>(index)]);
    myShadowRecords.erase(myShadowRecords.begin() + index);
    myCasters.erase(found);
}

void Light::BuildShadowVolume(const size_t index, const uint32_t time)
{
    IVisual& caster = *myCasters[index];
    if (caster.GetShadowMeshCount() == 0)
        return;
    Vector position;
    Quaternion orientation;
    caster.GetPose(position, orientation, time);
    const Vector light = DirectionInFrame(myDesc.myDirection, orientation);

    uint32_t total = 0;
    for (int32_t entry = 0; entry < caster.GetShadowMeshCount(); ++entry)
        if (MeshTriangleData* const data = ShadowTriangles(caster, entry)) {
            total += data->GetTriangleCount();
            ShadowVolume::ComputeFacing(*data, light);
        }
    // A caster past the limit could address vertices that 16-bit indices cannot: it gets an empty
    // volume instead of a wrong one.
    const bool fits = total <= ShadowVolume::MAX_CASTER_TRIANGLES;
    const uint32_t built = fits ? total : 0;

    ShadowCasterRecord& record = myShadowRecords[index];
    record.myIndices.resize(static_cast<size_t>(built) * ShadowVolume::MAX_INDICES_PER_TRIANGLE, 0);
    const uint32_t need = built * ShadowVolume::MAX_VERTICES_PER_TRIANGLE;
    // No triangles leave the previous storage as it is.
    if (built > 0 && ShadowVolume::NeedsNewStorage(need, record.myVertexCapacity))
        ReplaceVolumeStorage(record, ShadowVolume::CapacityFor(need));

    ShadowVolume::Output out;
    out.myVertices = record.myVertices.get();
    out.myIndices = record.myIndices.data();
    if (built > 0) {
        const Vector extrusion = light * myExtrusionLength;
        for (int32_t entry = 0; entry < caster.GetShadowMeshCount(); ++entry)
            if (MeshTriangleData* const data = ShadowTriangles(caster, entry))
                ShadowVolume::AppendMesh(*data, extrusion, out);
    }
    myDevice->SetMeshVertices(record.myMesh, static_cast<int32_t>(out.myVertexCount), record.myVertices.get(), 0);
    myDevice->SetMeshIndices(record.myMesh, static_cast<int32_t>(out.myIndexCount), record.myIndices.data());
}

void Light::ReplaceVolumeStorage(ShadowCasterRecord& record, const uint32_t capacity)
{
    if (record.myMesh)
        myDevice->ReleaseMesh(record.myMesh);
    record.myVertices.reset();
    record.myVertexCapacity = capacity;

    MeshDesc desc;
    desc.myHasDrawRecords = false;
    desc.myVertexFormat = VOLUME_FORMAT;
    desc.myVertexCount = capacity;
    desc.myFrameCount = 1;
    desc.myVertexUsage = MESH_USAGE_STATIC;
    desc.myIndexCount = 0;
    desc.myIndexUsage = MESH_USAGE_STATIC;
    record.myMesh = myDevice->CreateMesh(desc);
    const size_t vertexSize = VertexSizeForFormat(&VOLUME_FORMAT) & ~3u;
    record.myVertices = std::make_unique<uint8_t[]>(vertexSize * capacity);

    myDevice->SetDrawObjectMesh(*record.myVolumeDrawObject, record.myMesh);
    myDevice->SetDrawObjectMaterial(*record.myVolumeDrawObject, myVolumeMaterial);
    myDevice->SetDrawObjectMesh(record.mySecondDrawObject, record.myMesh);
    myDevice->SetDrawObjectMaterial(record.mySecondDrawObject, myCasterMaterial);
}

void Light::ReleaseShadowRecord(ShadowCasterRecord& record)
{
    if (record.myMesh)
        myDevice->ReleaseMesh(record.myMesh);
    if (*record.myVolumeDrawObject)
        myDevice->ReleaseDrawObject(*record.myVolumeDrawObject);
    if (record.mySecondDrawObject)
        myDevice->ReleaseDrawObject(record.mySecondDrawObject);
    record.myVertices.reset();
    record.myVertexCapacity = 0;
}

void Light::SubmitVolumes(RenderInfo& pass)
{
    DrawModifiers& transform = pass.myTransform;
    for (size_t index = 0; index < myCasters.size(); ++index) {
        IVisual& caster = *myCasters[index];
        if (caster.GetShadowMeshCount() == 0)
            continue;
        Vector position;
        Quaternion orientation;
        caster.GetPose(position, orientation, pass.myTime);
        transform.myPosition = position - pass.myCamera.myForward * VOLUME_PULL;
        transform.myAxisZ.Set(0.0f, 0.0f, 1.0f).RotateByQuaternion(orientation);
        transform.myAxisX.Set(1.0f, 0.0f, 0.0f).RotateByQuaternion(orientation);
        transform.myAxisY.Set(0.0f, 1.0f, 0.0f).RotateByQuaternion(orientation);
        myDevice->SubmitDrawObject(*myShadowRecords[index].myVolumeDrawObject, pass);
    }
}

void Light::SubmitShadowQuad(RenderInfo& pass)
{
    const Camera& camera = pass.myCamera;
    pass.myTransform.myPosition = camera.myPosition;
    pass.myTransform.myAxisZ = camera.myForward;
    pass.myTransform.myAxisX = camera.myRight * -1.0f;
    pass.myTransform.myAxisY = camera.myUp;
    // Across the whole view at twice the near distance.
    const float a = 2.0f * camera.myFovX;
    const float b = 2.0f * camera.myFovY;
    const float c = 2.0f * camera.myNearDistance;
    const size_t stride = myQuadVertices.size() / 4;
    WritePosition(&myQuadVertices[0], -a, b, c);
    WritePosition(&myQuadVertices[stride], -a, -b, c);
    WritePosition(&myQuadVertices[2 * stride], a, -b, c);
    WritePosition(&myQuadVertices[3 * stride], a, b, c);
    myDevice->SetMeshVertices(myQuadMesh, 4, myQuadVertices.data(), 0);
    myDevice->SubmitDrawObject(myQuadDrawObject, pass);
}

Light::~Light()
{
    if (myDevice) {
        for (ShadowCasterRecord& record : myShadowRecords)
            ReleaseShadowRecord(record);
        if (myVolumeMaterial)
            myDevice->ReleaseMaterial(myVolumeMaterial);
        if (myQuadMaterial)
            myDevice->ReleaseMaterial(myQuadMaterial);
        if (myQuadMesh)
            myDevice->ReleaseMesh(myQuadMesh);
        if (myQuadDrawObject)
            myDevice->ReleaseDrawObject(myQuadDrawObject);
        myQuadVertices.clear();
        if (myCasterMaterial)
            myDevice->ReleaseMaterial(myCasterMaterial);
        if (myDeviceLight)
            myDevice->ReleaseLight(myDeviceLight);
    }
    // The component's destructor detaches.
}

} // namespace Vandrel
