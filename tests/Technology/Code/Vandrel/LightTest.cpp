// Lights: the device light and the shadow pass's device objects made at Init, the pose that Apply
// sends, the shadow colour, and what destruction releases.
#include "Technology/Code/Vandrel/Light.h"

#include "Technology/Code/Vandrel/Element.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

class PosedElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t time) override
    {
        // Kept so that a test can check that the time given to Apply reaches the element.
        myAskedTime = time;
        return out = myPosition;
    }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
    Quaternion myOrientation;
    uint32_t myAskedTime = 0;
};

// Compares every field of a pass.
void ExpectPass(const PassSettings& a, const PassSettings& e, const std::string& label)
{
    // The two arrays must list the same fields in the same order. A failure reports only the
    // index, so that is counted along these lines: 0 is myTextureCoordIndex.
    const int32_t actual[] = { a.myTextureCoordIndex, a.myPassType, a.mySrcBlend, a.myDestBlend, a.myColourBlend,
        a.myAlphaTestEnabled, a.myAlphaFunc, a.myFillMode, a.myShadeMode, a.myCullMode, a.myLightMode, a.myDepthWrite,
        a.myDepthTest, a.myStencilEnabled, a.myStencilFail, a.myStencilDepthFail, a.myStencilPass, a.myStencilFunc,
        a.myStencilRef, a.myStencilMask, a.myStencilWriteMask, a.myMagFilter, a.myMinFilter, a.myMipmapFilter,
        a.myMaxMipLevel, a.myTextureAddressingU, a.myTextureAddressingV, a.myWrapCoordinates,
        a.myTextureCoordSource, a.myTextureTransformFlags };
    const int32_t expected[] = { e.myTextureCoordIndex, e.myPassType, e.mySrcBlend, e.myDestBlend, e.myColourBlend,
        e.myAlphaTestEnabled, e.myAlphaFunc, e.myFillMode, e.myShadeMode, e.myCullMode, e.myLightMode, e.myDepthWrite,
        e.myDepthTest, e.myStencilEnabled, e.myStencilFail, e.myStencilDepthFail, e.myStencilPass, e.myStencilFunc,
        e.myStencilRef, e.myStencilMask, e.myStencilWriteMask, e.myMagFilter, e.myMinFilter, e.myMipmapFilter,
        e.myMaxMipLevel, e.myTextureAddressingU, e.myTextureAddressingV, e.myWrapCoordinates,
        e.myTextureCoordSource, e.myTextureTransformFlags };
    for (size_t i = 0; i < std::size(actual); ++i)
        EXPECT_EQ(actual[i], expected[i]) << label << ": integer field " << i;
    // The float fields are compared exactly because they are stored constants, not results of
    // arithmetic.
    EXPECT_EQ(a.myAlphaRef, e.myAlphaRef) << label;
    EXPECT_EQ(a.myZBias, e.myZBias) << label;
    EXPECT_EQ(a.myMipmapLodBias, e.myMipmapLodBias) << label;
    // The matrix is checked against the identity, not against the expected pass, so a matrix set
    // in e would have no effect.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(a.myTextureMatrix.m[row][column], row == column ? 1.0f : 0.0f) << label;
}

// The volume passes: no colour change, no depth write, depth test greater, stencil counting.
PassSettings VolumePass(const int32_t cull, const int32_t depthFail)
{
    // Each field is set here, apart from the texture matrix, so the expectation does not shift
    // with the defaults of PassSettings. Only the cull mode and the stencil action on depth
    // failure differ between callers.
    PassSettings p;
    p.myTextureCoordIndex = 0;
    p.myPassType = 0;
    p.mySrcBlend = 0;
    p.myDestBlend = 1;
    p.myColourBlend = 1;
    p.myAlphaTestEnabled = false;
    p.myAlphaFunc = 3;
    p.myAlphaRef = 0.5f;
    p.myFillMode = 2;
    p.myShadeMode = 0;
    p.myCullMode = cull;
    p.myLightMode = 1;
    p.myDepthWrite = false;
    p.myDepthTest = 4;
    p.myZBias = 0.1f;
    p.myStencilEnabled = 1;
    p.myStencilFail = 0;
    p.myStencilDepthFail = depthFail;
    p.myStencilPass = 0;
    p.myStencilFunc = 7;
    p.myStencilRef = 0;
    // As a signed value, -1 has all 32 bits set, so neither mask hides a stencil bit.
    p.myStencilMask = -1;
    p.myStencilWriteMask = -1;
    p.myMagFilter = 1;
    p.myMinFilter = 1;
    p.myMipmapFilter = 0;
    p.myMipmapLodBias = 0.0f;
    p.myMaxMipLevel = 0;
    p.myTextureAddressingU = 0;
    p.myTextureAddressingV = 0;
    p.myWrapCoordinates = false;
    p.myTextureCoordSource = 0;
    p.myTextureTransformFlags = 0;
    return p;
}

void ExpectShadowProperties(const MaterialDesc& d, const Colour& emissive, const int32_t drawInOrder,
                            const std::string& label)
{
    // Ambient, diffuse and specular are all black, so the emissive colour is the only one that can
    // carry a shadow's shade. It is a parameter for that reason, along with the draw order flag,
    // which also differs between the three materials.
    const Colour black(0, 0, 0, 0);
    EXPECT_FALSE(d.myUseVertexColours) << label;
    EXPECT_EQ(d.myAmbient, black) << label;
    EXPECT_EQ(d.myDiffuse, black) << label;
    EXPECT_EQ(d.mySpecular, black) << label;
    EXPECT_EQ(d.myEmissive, emissive) << label;
    EXPECT_FALSE(d.mySpecularEnabled) << label;
    EXPECT_EQ(d.mySharpness, 0.5f) << label;
    EXPECT_EQ(d.myDrawInOrder, drawInOrder) << label;
    EXPECT_FALSE(d.myOrthographic.myEnabled) << label;
    EXPECT_EQ(d.myOrthographic.myWidth, 1.0f) << label;
    EXPECT_EQ(d.myOrthographic.myHeight, 0.75f) << label;
    EXPECT_EQ(d.myOrthographic.myNear, 1.0f) << label;
    EXPECT_EQ(d.myOrthographic.myFar, 100.0f) << label;
    EXPECT_EQ(d.myDepthOffset, 0.0f) << label;
    EXPECT_FALSE(d.myBillboard.myEnabled) << label;
    EXPECT_EQ(d.myFogEnabled, 0) << label;
    EXPECT_EQ(d.myFogFactor, 1.0f) << label;
}

TEST(Light, DefaultDescriptionIsADirectionalLightFromAbove)
{
    const Light light;
    EXPECT_EQ(light.GetDesc().myKind, 0);
    EXPECT_EQ(light.GetDesc().myPosition, Vector(0, 100, 0));
    EXPECT_EQ(light.GetDesc().myDirection, Vector(0, -1, 0));
    EXPECT_EQ(light.GetDesc().myRange, 100.0f);
    // The extrusion length of a default light equals its range of 100.
    EXPECT_EQ(light.GetExtrusionLength(), 100.0f);
    // Constructing a light makes nothing on a device; the handle stays empty until Init.
    EXPECT_FALSE(light.GetDeviceLight());
}

TEST(Light, InitMakesTheDeviceLightAndTheShadowPassObjects)
{
    Support::RecordingDevice device;
    PosedElement element;
    Light light;
    LightDesc desc;
    // Kind and range are set away from their defaults, so the checks below show that the given
    // description reached the device.
    desc.myKind = LIGHT_KIND_POINT;
    desc.myRange = 500.0f;
    EXPECT_TRUE(light.Init(&device, &element, desc));
    EXPECT_EQ(light.GetElement(), &element);
    EXPECT_EQ(light.GetDevice(), &device);

    ASSERT_EQ(device.myLights.size(), 1u);
    // The handle's id is the key of the device's record, which lets the tests look up what was
    // sent for a light.
    EXPECT_EQ(device.myLights.begin()->first, light.GetDeviceLight().Id());
    EXPECT_EQ(device.myLights.begin()->second.myRange, 500.0f);
    EXPECT_EQ(device.myLights.begin()->second.myKind, LIGHT_KIND_POINT);

    // Made in order: the volume material, the quad material, the caster material.
    ASSERT_EQ(device.myMaterials.size(), 3u);
    // The device numbers its materials from 1 in order of creation, so these keys also fix the
    // order in which Init makes them.
    const auto& volume = device.myMaterials.at(1);
    const auto& quad = device.myMaterials.at(2);
    const auto& caster = device.myMaterials.at(3);
    ExpectShadowProperties(volume.myDesc, Colour(0, 0, 0, 0), 1, "volume");
    ASSERT_EQ(volume.myPasses.size(), 2u);
    // The two passes share all settings but the cull mode and the depth-failure action. Each
    // facing needs its own pass because the stencil has to count front and back faces differently.
    ExpectPass(volume.myPasses[0], VolumePass(2, 6), "front faces");
    ExpectPass(volume.myPasses[1], VolumePass(1, 7), "back faces");
    EXPECT_FALSE(volume.myPasses[0].myTexture);

    // With diffuse 0.5 and ambient 0.1 the shadow colour is 1 - (0.25 + 0.01) / 2 = 0.87.
    ExpectShadowProperties(quad.myDesc, Colour(0.87f, 0.87f, 0.87f, 0.87f), 1, "quad");
    ASSERT_EQ(quad.myPasses.size(), 1u);
    // The quad starts from the volume settings, and the lines below list only what differs: it
    // changes colour where the stencil test passes, while the volume passes only count.
    PassSettings quadPass = VolumePass(0, 0);
    quadPass.mySrcBlend = 6;
    quadPass.myDestBlend = 0;
    quadPass.myColourBlend = 0;
    quadPass.myDepthTest = 7;
    quadPass.myZBias = 0.0f;
    quadPass.myStencilFail = 2;
    quadPass.myStencilPass = 2;
    quadPass.myStencilFunc = 1;
    quadPass.myStencilRef = 128;
    ExpectPass(quad.myPasses[0], quadPass, "quad");

    ExpectShadowProperties(caster.myDesc, Colour(0, 0, 0, 0), 0, "caster");
    ASSERT_EQ(caster.myPasses.size(), 1u);
    // The caster starts from the defaults of PassSettings, unlike the other two. A field not set
    // below is therefore expected to keep its default, and a changed default would show up in this
    // comparison.
    PassSettings casterPass;
    casterPass.mySrcBlend = 2;
    casterPass.myDestBlend = 1;
    casterPass.myColourBlend = 1;
    casterPass.myAlphaFunc = 3;
    casterPass.myShadeMode = 1;
    casterPass.myCullMode = 2;
    casterPass.myDepthWrite = false;
    casterPass.myDepthTest = 3;
    casterPass.myStencilEnabled = 0;
    casterPass.myStencilFunc = 3;
    casterPass.myStencilRef = 127;
    casterPass.myStencilMask = 0;
    casterPass.myStencilWriteMask = 0;
    casterPass.myMipmapFilter = 0;
    casterPass.myTextureAddressingU = 2;
    casterPass.myTextureAddressingV = 2;
    ExpectPass(caster.myPasses[0], casterPass, "caster");

    // The quad: a four-vertex mesh of 20-byte vertices with two triangles, drawn with its material.
    ASSERT_EQ(device.myMeshes.size(), 1u);
    const auto& mesh = device.myMeshes.begin()->second;
    EXPECT_FALSE(mesh.myDesc.myHasDrawRecords);
    EXPECT_EQ(mesh.myDesc.myVertexFormat, 0x10000u);
    EXPECT_EQ(mesh.myDesc.myVertexCount, 4u);
    EXPECT_EQ(mesh.myDesc.myFrameCount, 1u);
    EXPECT_EQ(mesh.myDesc.myVertexUsage, 0);
    EXPECT_EQ(mesh.myDesc.myIndexCount, 6u);
    EXPECT_EQ(mesh.myDesc.myIndexUsage, 0);
    // The triangles 0 1 3 and 3 1 2 share the edge between 1 and 3 and cross it in opposite
    // directions, so both wind the same way. No index exceeds 3, the last of the four vertices.
    EXPECT_EQ(mesh.myIndices, (std::vector<uint16_t> { 0, 1, 3, 3, 1, 2 }));
    ASSERT_EQ(device.myDrawObjects.size(), 1u);
    const auto& quadObject = device.myDrawObjects.begin()->second;
    EXPECT_EQ(quadObject.myKind, 0);
    EXPECT_EQ(quadObject.myMesh.Id(), device.myMeshes.begin()->first);
    // Material 2 is the quad's own, made second. The volume and caster materials have no draw
    // object yet after Init.
    EXPECT_EQ(quadObject.myMaterial.Id(), 2u);
}

TEST(Light, ShadowColourComesFromTheDiffuseAndAmbientColours)
{
    struct Case {
        Colour myDiffuse, myAmbient;
        float myShadow;
    };
    // 1 - (0.5 d + 0.1 a) / 2.
    const Case cases[] = {
        { Colour(0.5f, 0.5f, 0.5f, 0.5f), Colour(0.1f, 0.1f, 0.1f, 0.1f), 0.87f },
        { Colour(0.8f, 0.8f, 0.8f, 0.8f), Colour(0.1f, 0.1f, 0.1f, 0.1f), 0.795f },
        { Colour(1, 1, 1, 1), Colour(0, 0, 0, 0), 0.75f },
    };
    for (const Case& c : cases) {
        // A fresh device restarts the numbering, so the quad material is number 2 in each case.
        Support::RecordingDevice device;
        Light light;
        LightDesc desc;
        desc.myDiffuse = c.myDiffuse;
        desc.myAmbient = c.myAmbient;
        // Init accepts a null element; the shadow colour needs only the description.
        light.Init(&device, nullptr, desc);
        const Colour& emissive = device.myMaterials.at(2).myDesc.myEmissive;
        // Alpha follows the same formula as the colour channels, so all four have to match.
        for (const float channel : { emissive.r, emissive.g, emissive.b, emissive.a })
            EXPECT_NEAR(channel, c.myShadow, 1e-6f);
    }
}

TEST(Light, ApplySendsTheElementsPositionAndItsForwardAxis)
{
    Support::RecordingDevice device;
    PosedElement element;
    element.myPosition.Set(1, 2, 3);
    Light light;
    // The default description has its position at (0, 100, 0) and points down, so the values
    // checked below can only have come from the element.
    light.Init(&device, &element, LightDesc());
    light.Apply(42);
    EXPECT_EQ(element.myAskedTime, 42u);
    const LightDesc& sent = device.myLights.at(light.GetDeviceLight().Id());
    EXPECT_EQ(sent.myPosition, Vector(1, 2, 3));
    // Without a turn the light looks along +z. The element's orientation replaces the
    // description's direction.
    EXPECT_EQ(sent.myDirection, Vector(0, 0, 1));

    // A quarter turn about y takes +z to +x.
    element.myOrientation = Quaternion(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0);
    light.Apply(43);
    // The record is looked up again after the second Apply, so the check does not depend on
    // whether the device updates or replaces its entry.
    const LightDesc& turned = device.myLights.at(light.GetDeviceLight().Id());
    EXPECT_NEAR(turned.myDirection.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.myDirection.z, 0.0f, 1e-6f);
    // One call for each Apply. The list was not cleared after Init, so this also shows that Init
    // passes its description at creation and sends no SetLight.
    EXPECT_EQ(device.CallsNamed("SetLight").size(), 2u);

    // Without an element the description's own pose goes out.
    Light fixed;
    LightDesc desc;
    desc.myPosition.Set(5, 6, 7);
    // This is a second light on the same device, so its record has to be found through its own
    // handle. With no element to ask, the default direction (0, -1, 0) goes out unchanged.
    fixed.Init(&device, nullptr, desc);
    fixed.Apply(0);
    EXPECT_EQ(device.myLights.at(fixed.GetDeviceLight().Id()).myPosition, Vector(5, 6, 7));
    EXPECT_EQ(device.myLights.at(fixed.GetDeviceLight().Id()).myDirection, Vector(0, -1, 0));
}

TEST(Light, LastReferenceReleasesEveryDeviceObjectAndDetaches)
{
    Support::RecordingDevice device;
    PosedElement element;
    // The light comes from the heap because its last Release deletes it; the pointers below hold
    // the only counted references.
    Light* const light = new Light;
    light->Init(&device, &element, LightDesc());
    element.SetComponentType(COMPONENT_LIGHT);
    // Init tells the light about its element but not the reverse, so the test attaches it to have
    // a link for the destructor to clear.
    element.SetComponent(light);
    RefPtr<Light> first(light);
    RefPtr<Light> second = first;
    first.Reset();
    // One reference is left after the first Reset, so the light must still be alive and attached.
    // Attaching takes no reference: the next Reset destroys the light.
    EXPECT_EQ(element.GetComponent(), light);
    second.Reset();

    // Each kind is checked because Init made three materials, a mesh, a draw object and a light,
    // and the light must return them all.
    EXPECT_TRUE(device.myMaterials.empty());
    EXPECT_TRUE(device.myMeshes.empty());
    EXPECT_TRUE(device.myDrawObjects.empty());
    EXPECT_TRUE(device.myLights.empty());
    EXPECT_EQ(element.GetComponent(), nullptr);
    EXPECT_EQ(element.GetComponentType(), COMPONENT_NONE);
}

TEST(Light, ALightNeverInitialisedHasNothingToMoveOrRelease)
{
    Light light;
    // With neither device nor element, both calls have to return early. The destructor that
    // follows has no handle to release either.
    light.Apply(0);
    light.RenderShadows(RenderInfo());
    EXPECT_EQ(light.GetElement(), nullptr);
}

} // namespace
