// The visual interface's defaults: storing its device and element, no shadow casters, detach on release.
#include "Technology/Code/Vandrel/ComponentVisual.h"

#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using namespace Vandrel;

// A visual that overrides nothing but the drawing is given a device and an element, so whatever
// the test reads back from it comes from the base class. It is then hooked into the element by
// hand and released, and the element must end up with no component.
class PlainElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = Vector(); }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = Quaternion(); }
    bool Query(uint32_t) override { return true; }
};

class TestVisual : public IVisual {
public:
    // The flag belongs to the caller and is written by the destructor, so it must outlive the
    // visual.
    explicit TestVisual(bool* released) : myReleased(released) {}
    ~TestVisual() override { *myReleased = true; }
    void Render(const RenderInfo&) override { }

private:
    bool* myReleased;
};

TEST(ComponentVisual, DefaultsCastNoShadowAndReleaseDetaches)
{
    Support::RecordingDevice device;
    ResourceManager manager;
    PlainElement element;
    bool released = false;
    TestVisual* const visual = new TestVisual(&released);
    ASSERT_TRUE(visual->Init(&device, &element));
    element.SetComponentType(COMPONENT_VISUAL);
    element.SetComponent(visual);
    EXPECT_EQ(visual->GetDevice(), &device);
    EXPECT_EQ(visual->GetElement(), &element);
    EXPECT_EQ(visual->GetVisualType(), VISUAL_MESH);

    EXPECT_EQ(visual->GetShadowMeshCount(), 0);
    EXPECT_EQ(visual->GetShadowSurface(0), 0);
    Model box;
    box.MakeBox(1, 1, 1, 1);
    RefPtr<Mesh> mesh = manager.GetMeshFromModel(&device, box, 0, 0, "", false);
    EXPECT_FALSE(visual->GetShadowMesh(mesh, 0));

    // The draw hooks take writable buffers; the defaults must leave the bytes as they were.
    uint8_t bytes[4] = { 1, 2, 3, 4 };
    visual->OnDrawMesh(bytes, 0x10, 1, 0);
    visual->OnDrawIndices(reinterpret_cast<uint16_t*>(bytes), 2, 0);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);

    // The visual is gone after this call, so only the flag and the element are read from here on.
    visual->Release();
    EXPECT_TRUE(released);
    EXPECT_EQ(element.GetComponentType(), COMPONENT_NONE);
    EXPECT_EQ(element.GetComponent(), nullptr);
}

} // namespace
