// The display facade on the recording device: opening and closing, visuals and lights made and
// attached, scene views with their queue and clear modes, a whole frame, and the forwarders.
#include "Technology/Code/Vandrel/Display.h"

#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Debug/DebugPrint.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/Vandrel/ConsoleVisual.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/IconVisual.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/ParticleVisual.h"
#include "Technology/Code/Vandrel/SpriteVisual.h"
#include "Technology/Code/Vandrel/TextVisual.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include "tests/Support/SceneFixtures.h"
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;
using Support::ListEnvirons;
using Support::PosedElement;



// A software-like device whose buffer operations answer textures.
class BufferDevice : public Support::RecordingDevice {
public:
    BufferDevice() : RecordingDevice(DEVICE_KIND_SOFTWARE) { }
    // Each operation ignores its rectangle, if it has one, and answers its own id from 71 to 76,
    // so a display method that forwarded to the wrong operation would show up as a wrong handle.
    TextureHandle CopyBackBufferRect(int32_t, int32_t, int32_t, int32_t) override { return TextureHandle(71); }
    TextureHandle CopyBackBuffer() override { return TextureHandle(72); }
    TextureHandle GetBackBufferTexture() override { return TextureHandle(73); }
    TextureHandle CopyDepthBufferRect(int32_t, int32_t, int32_t, int32_t) override { return TextureHandle(74); }
    TextureHandle CopyDepthBuffer() override { return TextureHandle(75); }
    TextureHandle GetDepthBufferTexture() override { return TextureHandle(76); }
};

// A display needs a window: a hidden one of 640 x 480 pixels, on the offscreen video driver in
// the tests (the recording device does not look at it).
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame extents are added on both axes so that the client area, not the outer window,
        // comes to 640 x 480.
        myWindow = Platform::Win32::CreateWindow("Sorvanto", Platform::Win32::WS_OVERLAPPED, 0, 0,
            640 + Platform::Win32::FRAME_LEFT + Platform::Win32::FRAME_RIGHT,
            480 + Platform::Win32::FRAME_TOP + Platform::Win32::FRAME_BOTTOM);
        // A fatal failure here skips the test's body, but the framework still runs TearDown.
        ASSERT_NE(myWindow, nullptr);
        ASSERT_TRUE(myDisplay.Open(myWindow, DEVICE_KIND_HARDWARE, false));
    }
    void TearDown() override
    {
        // The display closes first because its device was opened on this window. A test that has
        // already closed the display gets a second Close here.
        myDisplay.Close();
        Platform::Win32::DestroyWindow(myWindow);
    }

    // The newest device made through myKinds, whichever display opened it. The answer therefore
    // moves as soon as another open makes a device, and a test that still needs the earlier one
    // must take a reference to it beforehand. At least one device must have been made, which SetUp
    // sees to.
    Support::RecordingDevice& Device() { return *myKinds.myMade.back(); }
    // The id of the last object the device made under the call name ("CreateDrawObject", ...).
    std::string LastMade(const std::string& name)
    {
        // A recorded call reads as its name, a space, the id, and perhaps more arguments. For
        // "CreateMesh 12 0" the id starts at 10 + 1 = 11 and the next space is at 13, so two
        // characters are taken. When nothing follows the id, find answers npos and substr stops at
        // the end of the text. There must be at least one call of that name, since back() of an
        // empty vector is undefined.
        const std::vector<std::string> made = Device().CallsNamed(name);
        const std::string& call = made.back();
        const size_t start = name.size() + 1;
        return call.substr(start, call.find(' ', start) - start);
    }

    // Declared before the display, and so destroyed after it: the record of devices outlives the
    // display that uses them.
    Support::RecordingDeviceKinds myKinds;
    Display myDisplay;
    WindowHandle myWindow = nullptr;
};

TEST_F(DisplayTest, OpenMakesTheDeviceOfTheKindOnTheWindow)
{
    EXPECT_EQ(myKinds.myMade.size(), 1u);
    EXPECT_EQ(myDisplay.GetDevice(), &Device());
    // The two numbers follow the arguments of Open: hardware with false records 0 0, and software
    // with true records 1 1 further down.
    EXPECT_EQ(Device().myCalls.front(), "Initialise 0 0");
    EXPECT_EQ(myDisplay.GetParticleSystemManager()->GetDevice(), &Device());

    // Opening again closes the device held first.
    bool alive = true;
    // After the reopen Device() names the new device, so this local flag is how the test sees that
    // the first one has gone.
    Device().myAliveFlag = &alive;
    EXPECT_TRUE(myDisplay.Open(myWindow, DEVICE_KIND_SOFTWARE, true));
    EXPECT_FALSE(alive);
    EXPECT_EQ(Device().myCalls.front(), "Initialise 1 1");
    EXPECT_FALSE(myDisplay.GetDevice()->IsHardware());
}

TEST_F(DisplayTest, OpenFailsWithoutAWindowOrADevice)
{
    // A second display, so that the failures do not touch the one the fixture holds open.
    Display display;
    EXPECT_FALSE(display.Open(nullptr, DEVICE_KIND_HARDWARE, false));
    EXPECT_FALSE(display.OpenForEnumeration(nullptr, DEVICE_KIND_HARDWARE));
    // Still the fixture's device alone: a null window is turned down before a device is made.
    EXPECT_EQ(myKinds.myMade.size(), 1u);
    EXPECT_FALSE(display.Open(myWindow, 2, false));
    // From here the kind is known and the window is good, but the device itself reports failure.
    // The display must then hold no device, rather than keep one that did not start.
    myKinds.myInitialiseResult = false;
    EXPECT_FALSE(display.Open(myWindow, DEVICE_KIND_SOFTWARE, false));
    EXPECT_EQ(display.GetDevice(), nullptr);
    myKinds.myEnumerateResult = false;
    EXPECT_FALSE(display.OpenForEnumeration(myWindow, DEVICE_KIND_SOFTWARE));
    EXPECT_EQ(display.GetDevice(), nullptr);
}

TEST_F(DisplayTest, ANullWindowLeavesTheOpenDeviceWorking)
{
    Support::RecordingDevice& first = Device();
    bool alive = true;
    first.myAliveFlag = &alive;
    // The window is checked before the device held is given up. In the other order a bad argument
    // would cost the caller a working display.
    EXPECT_FALSE(myDisplay.Open(nullptr, DEVICE_KIND_SOFTWARE, false));
    EXPECT_FALSE(myDisplay.OpenForEnumeration(nullptr, DEVICE_KIND_SOFTWARE));
    EXPECT_TRUE(alive);
    EXPECT_EQ(myDisplay.GetDevice(), &first);
    EXPECT_EQ(myKinds.myMade.size(), 1u);
    EXPECT_TRUE(myDisplay.BeginFrame());
    EXPECT_TRUE(myDisplay.EndFrame());
    EXPECT_EQ(first.CallsNamed("EndFrame").size(), 1u);
}

// Each kind of resource made on the open device refuses a reopen while it lives (the device
// stays and works); once it is released the reopen goes ahead. Lights that only the display
// keeps go with the old device.
TEST_F(DisplayTest, AReopenIsRefusedWhileResourcesOfTheOldDeviceLive)
{
    // 4 x 4 pixels of one 32-bit word each. The descriptor takes a bare pointer, so the vector has
    // to outlive the cases that create the texture.
    const std::vector<uint32_t> pixels(16, 0xFFFFFFFF);
    TextureDesc textureDesc { 4, 4 };
    textureDesc.myPixels = pixels.data();
    Model box;
    box.MakeBox(1, 1, 1, 1);
    std::vector<ColourEntry> entries(PALETTE_SIZE);
    // One slot for each kind of resource; a case fills one and leaves the others empty. The visual
    // is a raw pointer because it is given back with Release, not by a counted reference.
    struct Held {
        RefPtr<TextureResource> myTexture;
        RefPtr<Material> myMaterial;
        RefPtr<Mesh> myMesh;
        RefPtr<Palette> myPalette;
        RefPtr<Light> myLight;
        IVisual* myVisual = nullptr;
    };
    PosedElement element;
    // The functions run later, inside the loop, so each resource is made on the device that is
    // open in that round, not on the one open while the table is built.
    const std::vector<std::pair<const char*, std::function<void(Held&)>>> cases = {
        { "texture", [&](Held& held) { held.myTexture = myDisplay.CreateTexture(textureDesc, ""); } },
        { "material", [&](Held& held) { held.myMaterial = myDisplay.GetMaterial(MaterialDesc {}, "plain"); } },
        { "material copy",
            [&](Held& held) { held.myMaterial = myDisplay.CreateMaterial(myDisplay.GetMaterial(MaterialDesc {}, "")); } },
        { "mesh", [&](Held& held) { held.myMesh = myDisplay.GetMeshFromModel(box, 0, 0, "box", false); } },
        { "palette", [&](Held& held) { held.myPalette = myDisplay.CreatePalette(PaletteDesc { entries.data() }); } },
        { "light also held elsewhere",
            [&](Held& held) {
                // Two references: one in the display's list and one in held. The outside one is
                // what must stop the reopen, as a light known to the display alone does not.
                held.myLight = myDisplay.CreateLight(nullptr, LightDesc {});
                myDisplay.AddLight(held.myLight);
            } },
        { "visual", [&](Held& held) { held.myVisual = myDisplay.CreateVisual(&element, VISUAL_CONSOLE); } },
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Fetched anew each round, because the previous round ended by opening another device.
        Support::RecordingDevice& first = Device();
        bool alive = true;
        first.myAliveFlag = &alive;
        Held held;
        make(held);
        // Without a live resource a refusal would prove nothing, so the test first makes sure that
        // the case really left something on the device.
        ASSERT_GT(first.CountLiveResources(), 0u);
        EXPECT_FALSE(myDisplay.Open(myWindow, DEVICE_KIND_SOFTWARE, false));
        EXPECT_FALSE(myDisplay.OpenForEnumeration(myWindow, DEVICE_KIND_SOFTWARE));
        EXPECT_TRUE(alive);
        EXPECT_EQ(myDisplay.GetDevice(), &first);
        // A refused reopen must leave more than the pointer intact: the old device still has to
        // take a whole frame.
        EXPECT_TRUE(myDisplay.BeginFrame());
        EXPECT_TRUE(myDisplay.EndFrame());

        // This comes before held is emptied, since assigning over the raw pointer would lose the
        // visual without releasing it, and the reopen below would stay refused.
        if (held.myVisual)
            held.myVisual->Release();
        // Assigning an empty Held drops the counted references, and with them the test's hold on
        // the old device's resources.
        held = Held {};
        // A light only the display keeps does not hold the reopen back.
        myDisplay.AddLight(myDisplay.CreateLight(nullptr, LightDesc {}));
        // Fatal on failure, because the next round relies on a fresh device with no resources left
        // from this one.
        ASSERT_TRUE(myDisplay.Open(myWindow, DEVICE_KIND_HARDWARE, false));
        EXPECT_FALSE(alive);
    }
}

TEST_F(DisplayTest, OpenForEnumerationGivesADeviceForQuestionsOnly)
{
    Display display;
    EXPECT_TRUE(display.OpenForEnumeration(myWindow, DEVICE_KIND_SOFTWARE));
    // The whole log is compared, so this also shows that Initialise was not called.
    EXPECT_EQ(Device().myCalls, std::vector<std::string> { "Enumerate 1 0" });
    // The particle manager is given no device in this state, unlike after a full Open.
    EXPECT_EQ(display.GetParticleSystemManager()->GetDevice(), nullptr);
    EXPECT_TRUE(display.CheckMode(true, 640, 480, PIXEL_R5G6B5, 0, false));
    EXPECT_EQ(display.GetMaxTextureWidth(), 256);
}

TEST_F(DisplayTest, DebugTextsGoToTheOpenDisplayUntilItCloses)
{
    DebugPrint("hello");
    EXPECT_EQ(Device().CallsNamed("QueueText"), std::vector<std::string> { "QueueText 0 100 \"hello\"" });
    // Kept now, because Device() will name the other display's device once that one opens.
    Support::RecordingDevice& first = Device();
    {
        Display other;
        ASSERT_TRUE(other.Open(myWindow, DEVICE_KIND_SOFTWARE, false));
        // The most recently opened display takes over the debug texts. A value is joined to its
        // label with a colon, so "lives" and 3 give "lives: 3".
        DebugPrintValue("lives", 3);
        EXPECT_EQ(Device().CallsNamed("QueueText"), std::vector<std::string> { "QueueText 0 100 \"lives: 3\"" });
        other.Close();
        EXPECT_EQ(other.GetDevice(), nullptr);
    }
    DebugPrint("dropped");
    // The count stays at 1: closing the newer display does not hand the debug texts back to the
    // one opened before it, although that one is still open, so "dropped" reaches no queue here.
    EXPECT_EQ(first.CallsNamed("QueueText").size(), 1u);
}

TEST_F(DisplayTest, CreateVisualMakesEachTypeAndAttachesIt)
{
    struct Case {
        int32_t type;
        // A plain function pointer is enough, as lambdas without captures convert to it.
        bool (*isRightClass)(IVisual*);
    };
    const Case cases[] = {
        { VISUAL_MESH, [](IVisual* v) { return dynamic_cast<Visual*>(v) != nullptr; } },
        { VISUAL_CONSOLE, [](IVisual* v) { return dynamic_cast<ConsoleVisual*>(v) != nullptr; } },
        { VISUAL_PARTICLE, [](IVisual* v) { return dynamic_cast<ParticleVisual*>(v) != nullptr; } },
        { VISUAL_ICON, [](IVisual* v) { return dynamic_cast<IconVisual*>(v) != nullptr; } },
        { VISUAL_TEXT, [](IVisual* v) { return dynamic_cast<TextVisual*>(v) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The element is declared before the visual is made, so it outlives the visual that is
        // attached to it.
        PosedElement element;
        IVisual* const visual = myDisplay.CreateVisual(&element, c.type);
        ASSERT_NE(visual, nullptr);
        EXPECT_TRUE(c.isRightClass(visual));
        EXPECT_EQ(visual->GetVisualType(), c.type);
        EXPECT_EQ(visual->GetDevice(), &Device());
        EXPECT_EQ(visual->GetElement(), &element);
        EXPECT_EQ(element.GetComponent(), visual);
        EXPECT_EQ(element.GetComponentType(), COMPONENT_VISUAL);
        // Release also detaches: the element must not keep a pointer to a visual that has been
        // given up.
        visual->Release();
        EXPECT_EQ(element.GetComponent(), nullptr);
    }
}

TEST_F(DisplayTest, CreateVisualRefusesOtherTypesAndVisualsThatRefuse)
{
    for (const int32_t type : { 5, -1, 99 }) {
        SCOPED_TRACE(type);
        PosedElement element;
        // Taken just before the call, so that equality afterwards shows that an unknown type is
        // turned down without the device being asked for anything.
        const size_t calls = Device().myCalls.size();
        EXPECT_EQ(myDisplay.CreateVisual(&element, type), nullptr);
        EXPECT_EQ(element.GetComponentType(), COMPONENT_NONE);
        EXPECT_EQ(element.GetComponent(), nullptr);
        EXPECT_EQ(Device().myCalls.size(), calls);
    }
    // Without a device the text visual refuses.
    Display closed;
    PosedElement element;
    // Here the type is valid and the visual itself refuses. The element must end as it began, with
    // neither a pointer nor a component type left from the attempt.
    EXPECT_EQ(closed.CreateVisual(&element, VISUAL_TEXT), nullptr);
    EXPECT_EQ(element.GetComponent(), nullptr);
    EXPECT_EQ(element.GetComponentType(), COMPONENT_NONE);
}

TEST_F(DisplayTest, AttachComponentInitialisesAndAttaches)
{
    PosedElement element;
    SpriteVisual sprites;
    EXPECT_TRUE(myDisplay.AttachComponent(&element, &sprites));
    EXPECT_EQ(element.GetComponent(), &sprites);
    EXPECT_EQ(element.GetComponentType(), COMPONENT_VISUAL);
    // Making a row needs a draw object from the device, so the recorded call shows that attaching
    // also initialised the visual with the display's device.
    sprites.SetRowCount(1);
    EXPECT_EQ(Device().CallsNamed("CreateDrawObject").size(), 1u);
    sprites.Release();

    Display closed;
    PosedElement other;
    TextVisual* const text = new TextVisual;
    // A refused component still belongs to the caller, which is why the test deletes it itself.
    EXPECT_FALSE(closed.AttachComponent(&other, text));
    EXPECT_EQ(other.GetComponent(), nullptr);
    delete text;
}

TEST_F(DisplayTest, LightsAreAttachedAsLightComponentsAndCloseLetsGoOfThem)
{
    PosedElement element;
    RefPtr<Light> light = myDisplay.CreateLight(&element, LightDesc {});
    ASSERT_TRUE(light);
    EXPECT_EQ(element.GetComponent(), light.Get());
    EXPECT_EQ(element.GetComponentType(), COMPONENT_LIGHT);
    EXPECT_EQ(Device().myLights.size(), 1u);
    {
        const RefPtr<Light> loose = myDisplay.CreateLight(nullptr, LightDesc {});
        ASSERT_TRUE(loose);
        EXPECT_EQ(loose->GetElement(), nullptr);
    }

    myDisplay.AddLight(light);
    // The two references are the local one and the display's. The element points at the light as
    // its component but adds nothing to the count.
    EXPECT_EQ(light->GetRefCount(), 2);
    myDisplay.ClearLights();
    EXPECT_EQ(light->GetRefCount(), 1);
    // A light only the display holds goes when the display closes, while the device is still there.
    myDisplay.AddLight(light);
    // With the local reference gone the display's is the last one, so Close is what ends the
    // light.
    light.Reset();
    bool alive = true;
    Device().myAliveFlag = &alive;
    myDisplay.Close();
    EXPECT_FALSE(alive);
    // The element outlives the light and must not be left pointing at it.
    EXPECT_EQ(element.GetComponent(), nullptr);
    EXPECT_EQ(myDisplay.GetDevice(), nullptr);
}

TEST_F(DisplayTest, RenderSceneSortsOnlyToClassifyAndClearsWhatTheClearModeSays)
{
    struct Case {
        int32_t queueMode;
        int32_t clearMode;
        std::vector<std::string> calls;
    };
    // RenderView's two numbers are the depth and stencil clears, so depth alone gives 1 0 and
    // stencil alone 0 1. SortQueues comes between the queue mode and the view for the classify
    // mode. The last row has values outside the named modes: queue mode 7 is passed on unsorted,
    // and clear mode 9 clears neither buffer.
    const Case cases[] = {
        { QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH_AND_STENCIL, { "SetQueueMode 1", "RenderView 1 1" } },
        { QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH, { "SetQueueMode 1", "RenderView 1 0" } },
        { QUEUE_MODE_IN_ORDER, VIEW_CLEAR_STENCIL, { "SetQueueMode 1", "RenderView 0 1" } },
        { QUEUE_MODE_IN_ORDER, VIEW_CLEAR_NONE, { "SetQueueMode 1", "RenderView 0 0" } },
        { QUEUE_MODE_CLASSIFY, VIEW_CLEAR_NONE, { "SetQueueMode 0", "SortQueues", "RenderView 0 0" } },
        { 7, 9, { "SetQueueMode 7", "RenderView 0 0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.front() + " / " + c.calls.back());
        Device().myCalls.clear();
        // A null scene is allowed: nothing is submitted, but the queue mode is still set and the
        // view still rendered.
        myDisplay.RenderScene(5, nullptr, c.queueMode, c.clearMode);
        EXPECT_EQ(Device().myCalls, c.calls);
    }
}

TEST_F(DisplayTest, AFrameWithAMeshAnIconATextAndAConsole)
{
    Support::RecordingDevice& device = Device();
    ListEnvirons scene;
    PosedElement lamp;
    const RefPtr<Light> light = myDisplay.CreateLight(&lamp, LightDesc {});
    // Ids are read straight after the object is made, because LastMade answers the newest one and
    // a later creation would hide it. They are kept as text, since the log they are compared with
    // is text.
    const std::string deviceLight = LastMade("CreateLight");
    scene.myLights.push_back(&lamp);

    // The mesh: one box surface with a plain material.
    PosedElement meshElement;
    Model box;
    box.MakeBox(1, 1, 1, 1);
    const RefPtr<Mesh> mesh = myDisplay.GetMeshFromModel(box, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "box", false);
    const RefPtr<Material> plain = myDisplay.GetMaterial(MaterialDesc {}, "plain");
    Visual* const meshVisual = dynamic_cast<Visual*>(myDisplay.CreateVisual(&meshElement, VISUAL_MESH));
    ASSERT_NE(meshVisual, nullptr);
    // AddMesh answers the index of the new entry, and the material is set on that entry.
    meshVisual->SetMaterial(meshVisual->AddMesh(mesh, 0, 0), plain);
    const std::string meshObject = LastMade("CreateDrawObject");
    const std::string boxMesh = std::to_string(mesh->GetSurfaceMesh(0).Id());

    // The icon: a 32 x 32 picture from its material, at the screen centre.
    PosedElement iconElement;
    TextureDesc pictureDesc;
    pictureDesc.myWidth = 32;
    pictureDesc.myHeight = 32;
    const RefPtr<TextureResource> picture = myDisplay.CreateTexture(pictureDesc, "picture");
    const RefPtr<Material> pictured = myDisplay.GetMaterial(MaterialDesc {}, "pictured");
    PassDesc pass;
    pass.myTexture = picture;
    pictured->AddPass(pass);
    IconVisual* const icon = dynamic_cast<IconVisual*>(myDisplay.CreateVisual(&iconElement, VISUAL_ICON));
    ASSERT_NE(icon, nullptr);
    icon->SetWidth(32);
    icon->SetHeight(32);
    icon->SetMaterial(pictured);
    const std::string iconSet = LastMade("CreateDrawObject");
    const std::string pictureTexture = std::to_string(picture->GetHandle().Id());

    // The text: "hi" in a 100 x 100 box at the centre, from a font whose glyphs fill their cells.
    PosedElement textElement;
    const RefPtr<Font> font = myDisplay.GetFont(FontMetrics { 10, 16, 0.5f, 0.3f }, "font");
    // The descriptor keeps a bare pointer to these pixels, so they must live until BuildFromImage
    // has returned.
    const std::vector<uint32_t> glyphPixels(64 * 64, 0);
    TextureDesc glyphDesc;
    glyphDesc.myWidth = 64;
    glyphDesc.myHeight = 64;
    glyphDesc.myPixels = glyphPixels.data();
    ASSERT_TRUE(font->BuildFromImage(glyphDesc, "glyphs"));
    const std::string fontTexture = std::to_string(font->GetTexture()->GetHandle().Id());
    TextVisual* const text = dynamic_cast<TextVisual*>(myDisplay.CreateVisual(&textElement, VISUAL_TEXT));
    ASSERT_NE(text, nullptr);
    // The text visual makes two sprite sets with consecutive ids, and LastMade gives the second.
    // If that is 5, the characters are drawn by 4. Both sets receive the colour table in the
    // expected calls, but the first is the one submitted.
    const std::string textSet = std::to_string(std::stoi(LastMade("CreateDrawObject")) - 1);
    text->SetFont(font);
    text->SetMaterial(plain);
    text->SetWidth(100);
    text->SetHeight(100);
    text->AddStyle(TextStyle {});
    Paragraph hi;
    hi.Append("hi", 0);
    text->AddParagraph(hi, 0, 0);

    // The console: one row of four cells saying "ok".
    PosedElement consoleElement;
    ConsoleVisual* const console
        = dynamic_cast<ConsoleVisual*>(myDisplay.CreateVisual(&consoleElement, VISUAL_CONSOLE));
    ASSERT_NE(console, nullptr);
    console->SetBackgroundMaterial(plain);
    console->SetTextMaterial(plain);
    console->SetTextGrid(1, 4);
    console->SetLine(0, "ok");
    const std::string background = LastMade("CreateDrawObject");
    const std::string backgroundMesh = LastMade("CreateMesh");
    // The grid's draw object and mesh do not exist until the first render, so their ids are
    // predicted as the next after the background's. That holds only while nothing else makes a
    // draw object or a mesh in between; a visual set up after the console would break it.
    const std::string consoleText = std::to_string(std::stoi(background) + 1);
    const std::string consoleMesh = std::to_string(std::stoi(backgroundMesh) + 1);
    // The order here is the order of the submissions expected below.
    scene.myVisuals = { &meshElement, &iconElement, &textElement, &consoleElement };

    // Drops the calls made by the setup, so the comparison covers this frame alone.
    device.myCalls.clear();
    myDisplay.SetClearMode(CLEAR_MODE_CLEAR);
    EXPECT_TRUE(myDisplay.BeginFrame());
    myDisplay.RenderScene(1234, &scene, QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH_AND_STENCIL);
    EXPECT_TRUE(myDisplay.EndFrame());

    const std::string plainMaterial = std::to_string(plain->GetHandle().Id());
    // Every submission carries the frame's time and the scene's one light.
    const std::string frame = " 1234 1";
    // A sprite takes five calls in a fixed order. Depth and flags are 0 for the sprites of this
    // frame, so just the rectangles and the colour index are passed in. Both rectangles are given
    // as left, top, right, bottom.
    const auto sprite = [](const std::string& set, const int32_t index, const std::string& texels,
                            const std::string& screen, const int32_t colour) {
        const std::string at = set + " " + std::to_string(index) + " ";
        return std::vector<std::string> { "SetSpriteDepth " + at + "0", "SetSpriteSourceRect " + at + texels,
            "SetSpriteDestRect " + at + screen, "SetSpriteFlags " + at + "0",
            "SetSpriteColourIndex " + at + std::to_string(colour) };
    };
    // The list is compared in order and in full, so an added, missing or moved call fails the test
    // even when the picture would be the same.
    std::vector<std::string> expected = {
        "SetClearMode 1", "BeginFrame", "SetQueueMode 1",
        // The light moves to its element.
        "SetLight " + deviceLight + " (0,0,0) (0,0,1)",
        // The mesh visual: its entry's material, surface mesh and parameters.
        "SetDrawObjectMaterial " + meshObject + " " + plainMaterial, "SetDrawObjectMesh " + meshObject + " " + boxMesh,
        "SetMeshInstanceFrame " + meshObject + " 0 0 1", "SubmitDrawObject " + meshObject + frame,
        // The icon: not alpha-tested (the material does not blend), centred: 320 - 16, 240 - 16.
        "SetTextureColourKey " + pictureTexture + " 0 0", "SetSpriteTexture " + iconSet + " " + pictureTexture,
    };
    const auto append = [&expected](const std::vector<std::string>& calls) {
        expected.insert(expected.end(), calls.begin(), calls.end());
    };
    // The source is the whole 32 x 32 picture, and the far corner on screen is 320 + 16, 240 + 16.
    append(sprite(iconSet, 0, "0 0 32 32", "304 224 336 256", 0));
    append({ "SubmitDrawObject " + iconSet + frame,
        // The text: its colour table, its sprites, then the characters from the box's top left
        // (320 - 50, 240 - 50); 'h' is glyph column 8, row 6 and 'i' column 9.
        "CreateColourTable 1 1", "SetSpriteColourTable " + textSet + " 1",
        "SetSpriteColourTable " + std::to_string(std::stoi(textSet) + 1) + " 1", "SetSpriteCount " + textSet + " 2",
        "SetTextureColourKey " + fontTexture + " 0 0", "SetSpriteTexture " + textSet + " " + fontTexture });
    // The 64 x 64 image has 16 cells of 4 texels each way. 'h' has code 104 = 6 x 16 + 8, so its
    // cell starts at (8 x 4, 6 x 4) = (32, 24). On screen it covers the font's 10 x 16 pixels from
    // (270, 190) to (280, 206).
    append(sprite(textSet, 0, "32 24 36 28", "270 190 280 206", 0));
    // The next character starts where 'h' ended, 10 pixels to the right, and its cell is the
    // neighbour in the same row.
    append(sprite(textSet, 1, "36 24 40 28", "280 190 290 206", 0));
    // The grid's mesh is sized for the whole row: 4 cells of 4 corners make 16 vertices, and 6
    // indices each make 24. "ok" fills two cells, so 8 vertices and 12 indices are sent.
    append({ "SubmitDrawObject " + textSet + frame,
        // The console: the background quad, then the grid's mesh, made at its first render.
        "SetDrawObjectMaterial " + background + " " + plainMaterial, "SetMeshVertices " + backgroundMesh + " 4 0",
        "SetDrawObjectMesh " + background + " " + backgroundMesh, "SubmitDrawObject " + background + frame,
        "CreateMesh " + consoleMesh + " 0 65552 16 1 0 24 0", "CreateDrawObject " + consoleText + " 0",
        "SetMeshVertices " + consoleMesh + " 8 0", "SetMeshIndices " + consoleMesh + " 12",
        "SetDrawObjectMesh " + consoleText + " " + consoleMesh,
        "SetDrawObjectMaterial " + consoleText + " " + plainMaterial, "SubmitDrawObject " + consoleText + frame,
        "RenderView 1 1", "EndFrame" });
    EXPECT_EQ(device.myCalls, expected);

    // The visuals are raw pointers that nothing here releases by itself. They go now, while their
    // elements exist and before TearDown closes the device.
    meshVisual->Release();
    icon->Release();
    text->Release();
    console->Release();
}

TEST_F(DisplayTest, BufferTexturesAreUncachedWrappersNamedForWhatTheyHold)
{
    // The recording device as it stands answers no texture for these operations, and the display
    // then gives an empty reference, not a wrapper around nothing.
    const RefPtr<TextureResource> none = myDisplay.CopyBackBuffer();
    EXPECT_FALSE(none);
    EXPECT_FALSE(myDisplay.GetDepthBuffer());

    BufferDevice* made = nullptr;
    // While kind lives, opening the software kind makes a BufferDevice. The device is handed on to
    // the opener, and made keeps its bare address for the comparison below.
    const ScopedDeviceKind kind(DEVICE_KIND_SOFTWARE, [&made] {
        auto device = std::make_unique<BufferDevice>();
        made = device.get();
        return device;
    });
    Display display;
    ASSERT_TRUE(display.Open(myWindow, DEVICE_KIND_SOFTWARE, false));
    struct Case {
        RefPtr<TextureResource> texture;
        uint32_t handle;
        const char* name;
    };
    // These references are declared after the display, so they are dropped before it is destroyed.
    const Case cases[] = {
        { display.CopyBackBufferRect(0, 0, 8, 8), 71, "BackBufferCopy" },
        { display.CopyBackBuffer(), 72, "BackBufferCopy" },
        { display.GetBackBuffer(), 73, "BackBufferHandle" },
        { display.CopyDepthBufferRect(0, 0, 8, 8), 74, "DepthBufferCopy" },
        { display.CopyDepthBuffer(), 75, "DepthBufferCopy" },
        { display.GetDepthBuffer(), 76, "DepthBufferHandle" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        ASSERT_TRUE(c.texture);
        EXPECT_EQ(c.texture->GetHandle().Id(), c.handle);
        EXPECT_EQ(c.texture->GetName(), c.name);
        EXPECT_EQ(c.texture->GetDevice(), made);
        // The copy of a rectangle and the copy of the whole buffer share a name, so a lookup by
        // name could not tell handle 71 from 72. The wrappers must therefore not be found that
        // way.
        EXPECT_FALSE(display.FindTexture(c.name));
    }
}

TEST_F(DisplayTest, ForwardersPassTheirArgumentsToTheDevice)
{
    Support::RecordingDevice& device = Device();
    const Vector a(1, 2, 3);
    const Vector b(4, 5, 6);
    const Colour c { 0.5f, 0.25f, 1.0f, 1.0f };
    myDisplay.AddLineOneColour(a, b, c);
    myDisplay.AddLine(a, b, c, c);
    const std::vector<std::string> lines = device.CallsNamed("AddLine");
    ASSERT_EQ(lines.size(), 2u);
    // A line in one colour is recorded exactly like a line given that colour at both ends.
    EXPECT_EQ(lines[0], lines[1]);

    device.myCalls.clear();
    myDisplay.SetClearColour(c);
    myDisplay.SetViewport(ViewportRect { 0, 1, 1, 0, 0.1f, 1 });
    myDisplay.QueueText(5, 6, "text");
    myDisplay.SetRenderOption(RENDER_OPTION_UNTEXTURED, true);
    myDisplay.SetVertexBatchLimit(100);
    myDisplay.SetIndexBatchLimit(300);
    EXPECT_TRUE(myDisplay.EndFrameNoPresent());
    const std::vector<std::string> expected = {
        "SetClearColour (0.5,0.25,1,1)", "SetViewport 0 1 1 0 0.1 1", "QueueText 5 6 \"text\"",
        "SetRenderOption 2 1", "SetVertexBatchLimit 100", "SetIndexBatchLimit 300", "EndFrameNoPresent",
    };
    // Compared before the getters below run, so the list needs to hold just the calls made since
    // the log was cleared.
    EXPECT_EQ(device.myCalls, expected);
    EXPECT_TRUE(myDisplay.GetRenderOption(RENDER_OPTION_UNTEXTURED));
    // The vertex limit of 100 does not show here: this getter is expected to answer 300, the same
    // as the index limit.
    EXPECT_EQ(myDisplay.GetBatchLimit(), 300);
    EXPECT_EQ(myDisplay.GetIndexBatchLimit(), 300);
    EXPECT_EQ(myDisplay.GetMaxTextureHeight(), 2048);
    EXPECT_EQ(myDisplay.GetBitsPerPixel(), 32);
    EXPECT_EQ(myDisplay.GetColourFormat(), PIXEL_X8R8G8B8);
    EXPECT_TRUE(myDisplay.IsTextureFormatSupported(PIXEL_A4R4G4B4));
    ChannelMasks masks;
    EXPECT_EQ(myDisplay.GetPixelFormat(masks).myRedMask, 0xFF0000u);
    // The new size matters further down, where the pixel conversion depends on it.
    EXPECT_TRUE(myDisplay.ChangeMode(true, 800, 600, PIXEL_X8R8G8B8, 0, false));
    EXPECT_EQ(device.GetWidth(), 800);
    GammaRamp ramp;
    // One marked entry in one channel is enough to show that the ramp comes back from the device
    // and is not a fresh one.
    ramp.myGreen[3] = 7;
    myDisplay.SetGammaRamp(ramp);
    GammaRamp out;
    // The getter fills the caller's ramp and returns a reference to that same object.
    EXPECT_EQ(&myDisplay.GetGammaRamp(out), &out);
    EXPECT_EQ(out.myGreen[3], 7);
    int32_t px = 0;
    int32_t py = 0;
    // The normalised origin is the centre of the screen: half of the 800 x 600 set by ChangeMode,
    // not half of the window's 640 x 480.
    myDisplay.NormalisedToPixel(0.0f, 0.0f, px, py);
    EXPECT_EQ(px, 400);
    EXPECT_EQ(py, 300);
}

TEST_F(DisplayTest, ProjectionsUseTheCurrentCameraAndUnprojectAnswersDirectionFirst)
{
    ViewDesc view;
    // The position alone is changed, and the view's default orientation looks along +z, which the
    // expected direction relies on.
    view.myPosition.Set(1, 2, 3);
    myDisplay.SetView(nullptr, view);
    Vector direction;
    Vector origin;
    // Both outputs are vectors, so swapped arguments would still compile. A camera away from the
    // world's origin makes the two results differ clearly.
    myDisplay.UnprojectFromScreen(0.0f, 0.0f, direction, origin);
    EXPECT_EQ(origin, Vector(1, 2, 3));
    EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
    // Both start at 1, away from the expected 0, so a call that wrote nothing would fail.
    float x = 1;
    float y = 1;
    float depth = 0;
    float radius = 0;
    // The point lies at (0, 0, 10) from the camera, straight ahead, so it must land on the
    // screen's centre. A projection that left out the camera's position would put it off centre.
    myDisplay.ProjectToScreen(Vector(1, 2, 13), 0.0f, x, y, depth, radius, false);
    EXPECT_NEAR(x, 0.0f, 1e-6f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);
}

} // namespace
