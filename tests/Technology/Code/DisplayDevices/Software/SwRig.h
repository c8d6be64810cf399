// The parts of a software device over the real software layer, as its renderer, resources,
// queue, lines and texts need them, drawing into a 32-bit system-memory back buffer with a
// depth buffer; with the makers of meshes, materials and draws (RigMakers.h) and helpers that
// read pixels and save the frame.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"
#include "Technology/Code/DisplayDevices/Software/SwResourceTable.h"
#include "Technology/Code/DisplayDevices/Software/SwGlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Software/SwLineBatch.h"
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"
#include "tests/Technology/Code/DisplayDevices/RigMakers.h"

namespace SwRig {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;

using RigMakers::MeshVertex;

// Members are destroyed in reverse order, so the atlas, lines, renderer and table go before the
// device, and the device before the surfaces, Direct3D and DirectDraw. Keep that order when adding
// a member. The constructor reports failure through myReady alone.
struct Parts : RigMakers::Makers<Parts> {
    std::unique_ptr<DDraw7::IDirectDraw> myDirectDraw = DDraw7::MakeMemoryDirectDraw();
    std::unique_ptr<DDraw7::IDirect3D> myDirect3D;
    std::shared_ptr<DDraw7::ISurface> myBack;
    std::shared_ptr<DDraw7::ISurface> myDepth;
    std::unique_ptr<DDraw7::IDirect3DDevice> myDevice;
    DDraw7::DeviceDesc myRgbDevice;
    SwTextureFormats myFormats;
    SwContext myContext;
    SwResourceTable myTable;
    SoftwareStateCache myCache;
    // Built from myCache, which must therefore stay declared above it.
    SwRenderer myRenderer{myCache};
    DrawQueue myQueue;
    SwLineBatch myLines;
    SwGlyphAtlas myAtlas;
    QueuedText myTexts;
    uint32_t myWidth;
    uint32_t myHeight;
    // Stays false when the constructor returns early, leaving later parts unset, so a test has to
    // check it before using anything else.
    bool myReady = false;

    Parts(uint32_t width, uint32_t height) : myWidth(width), myHeight(height)
    {
        // The order of the conditions matters: MakeSurfaces asks myDirect3D for the depth formats,
        // so it may run only after GetDirect3D has succeeded.
        if (!myDirectDraw || DDraw7::Failed(myDirectDraw->GetDirect3D(myDirect3D)) || !MakeSurfaces())
            return;
        // Returning true keeps the enumeration going; the description of the RGB device is copied
        // on the way, for its capabilities are needed below.
        myDirect3D->EnumDevices([this](const DDraw7::DeviceDesc& device) {
            if (device.myId == DDraw7::DEVICE_RGB)
                myRgbDevice = device;
            return true;
        });
        // MakeSurfaces has already attached the depth buffer to myBack. Direct3D 7 expects that
        // before the device is created on the surface, or the device starts without depth.
        if (DDraw7::Failed(myDirect3D->CreateDevice(DDraw7::DEVICE_RGB, myBack, myDevice)) ||
            DDraw7::Failed(myDevice->SetRenderTarget(myBack, 0)))
            return;
        myFormats.Build(*myDevice, myRgbDevice);
        myTable.SetTextureFormats(myFormats);
        myTable.SetPlatform(myDirectDraw.get(), myDirect3D.get());
        // Has to agree with the depth and the colour masks that MakeSurfaces gives the back
        // buffer.
        myTable.SetBackBufferFormat(ChannelMasks{32, 0, 0xFF0000, 0xFF00, 0xFF});
        myContext = SwContext{myDevice.get(), myDirect3D.get(), true,
                              (myRgbDevice.myTriangleRasterCaps & DDraw7::PRASTERCAPS_FOGRANGE) != 0};
        // The device comes before the defaults, which are sent to it, and true matches the depth
        // buffer that is always attached here.
        myCache.SetDevice(myDevice.get());
        myCache.ApplyDefaults(true);
        myRenderer.Init();
        // Reached only when every earlier step has succeeded, so the line buffer decides the
        // result. The atlas is not set up here; a test that draws text has to call Init on it
        // first.
        myReady = myLines.CreateBuffer(*myDirect3D);
    }

    // Clears to black and far, draws and empties the queue, then the lines, as the device's
    // view does; the triangles drawn.
    int32_t RenderView(uint32_t clear = 0)
    {
        // Everything is drawn between BeginScene and EndScene. Lines follow the meshes so that the
        // finished depth buffer can hide them, and texts come last, on top of both.
        myDevice->BeginScene();
        myDevice->Clear(0, nullptr, DDraw7::CLEAR_TARGET | DDraw7::CLEAR_ZBUFFER, clear, 1.0f, 0);
        // Without this the returned count would add up over several views instead of covering this
        // one.
        myRenderer.ResetTriangles();
        while (const DrawItem* item = myQueue.Next())
            myRenderer.DrawMesh(myContext, *item, myTable);
        myQueue.Reset(false);
        myLines.Flush(myContext, myCache);
        DrawTexts();
        myDevice->EndScene();
        return myRenderer.GetTriangles();
    }

    void DrawTexts()
    {
        // The queued texts are handed to the atlas one by one with the position and colour they
        // were queued with.
        myTexts.Flush([this](float x, float y, uint32_t colour, const std::string& text) {
            myAtlas.DrawText(myContext, myCache, x, y, colour, text);
        });
    }

    // The back buffer's pixels, rows top first, alpha dropped.
    std::vector<uint32_t> Frame()
    {
        // Sized and zeroed before the lock, so a failed lock yields a black frame of the usual
        // size and Pixel still has something to index.
        std::vector<uint32_t> pixels(static_cast<size_t>(myWidth) * myHeight);
        DDraw7::SurfaceDesc locked;
        if (DDraw7::Failed(myBack->Lock(nullptr, locked, DDraw7::LOCK_WAIT)))
            return pixels;
        // Rows are copied one at a time because the pitch may be larger than width * 4, while the
        // result is packed.
        for (uint32_t row = 0; row < myHeight; ++row)
            std::memcpy(pixels.data() + static_cast<size_t>(row) * myWidth,
                        static_cast<const uint8_t*>(locked.mySurface) + static_cast<ptrdiff_t>(row) * locked.myPitch,
                        size_t{myWidth} * 4);
        myBack->Unlock(nullptr);
        // The surface has no alpha mask, so its top byte carries no meaning. Masking it lets tests
        // compare with plain 0xRRGGBB values.
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }
    // Copies the whole frame for one pixel, so take Frame() once when many are needed. x and y
    // must lie inside the frame, as they are not checked.
    uint32_t Pixel(uint32_t x, uint32_t y) { return Frame()[static_cast<size_t>(y) * myWidth + x]; }

    // Writes the frame to SwFrames/<suite>.<test>.png.
    void SaveFrame()
    {
        // GoogleTest returns null when no test is running; the picture is then called "frame".
        const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
        // The names of parameterised tests contain slashes, which would be taken for directories:
        // "Sizes/Frame.Draws/0" becomes "Sizes_Frame.Draws_0".
        for (char& c : name)
            if (c == '/')
                c = '_';
        Image image;
        image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
        image.myWidth = myWidth;
        image.myHeight = myHeight;
        // Splits each pixel into bytes with red first, as the image format above asks: 0x112233 is
        // stored as 0x11, 0x22, 0x33.
        for (const uint32_t pixel : Frame())
            for (const int shift : {16, 8, 0})
                image.myPixels.push_back(static_cast<uint8_t>(pixel >> shift));
        // Relative to the working directory of the test run; an existing directory is left as it
        // is.
        std::filesystem::create_directories("SwFrames");
        PNGFormat().Save(image, "SwFrames/" + name + ".png");
    }

private:
    // Makes the back buffer first, then a depth buffer of the same size, and attaches the second
    // to the first. Any failure returns false and the constructor stops there.
    bool MakeSurfaces()
    {
        DDraw7::SurfaceDesc back;
        back.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT | DDraw7::SD_PIXELFORMAT;
        // The 3DDEVICE capability is what allows the surface to be a render target.
        back.myCaps = DDraw7::SCAPS_OFFSCREENPLAIN | DDraw7::SCAPS_SYSTEMMEMORY | DDraw7::SCAPS_3DDEVICE;
        back.myWidth = myWidth;
        back.myHeight = myHeight;
        back.myPixelFormat.myFlags = DDraw7::PF_RGB;
        back.myPixelFormat.myBitCount = 32;
        back.myPixelFormat.myRedMask = 0xFF0000;
        back.myPixelFormat.myGreenMask = 0xFF00;
        back.myPixelFormat.myBlueMask = 0xFF;
        if (DDraw7::Failed(myDirectDraw->CreateSurface(back, myBack)))
            return false;
        DDraw7::PixelFormat depthFormat;
        // Returning false ends the enumeration, so the first 16-bit format wins. If there is none,
        // the last one offered remains. The depth copy tests read the buffer as 16-bit values and
        // rely on this choice.
        myDirect3D->EnumZBufferFormats(DDraw7::DEVICE_RGB, [&](const DDraw7::PixelFormat& format) {
            depthFormat = format;
            return format.myBitCount != 16;
        });
        DDraw7::SurfaceDesc depth;
        depth.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT | DDraw7::SD_PIXELFORMAT;
        depth.myCaps = DDraw7::SCAPS_ZBUFFER | DDraw7::SCAPS_SYSTEMMEMORY;
        depth.myWidth = myWidth;
        depth.myHeight = myHeight;
        depth.myPixelFormat = depthFormat;
        return DDraw7::Succeeded(myDirectDraw->CreateSurface(depth, myDepth)) &&
               DDraw7::Succeeded(myBack->AddAttachedSurface(myDepth));
    }
};

} // namespace SwRig
