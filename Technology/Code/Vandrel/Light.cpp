// The light: its device light, the stencil materials and quad of its shadow pass, and its pose.
#include "Technology/Code/Vandrel/Light.h"

#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/Vandrel/Element.h"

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

void Light::RenderShadows(const RenderInfo&)
{
    // No caster is ever added to a light, so there is no volume to build and no quad to draw.
    if (myCasters.empty())
        return;
}

Light::~Light()
{
    if (myDevice) {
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
    // The records and the caster list go with the members; the component's destructor detaches.
}

} // namespace Vandrel
