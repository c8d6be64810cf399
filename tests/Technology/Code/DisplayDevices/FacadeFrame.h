// The display facade's test frame, shared by both devices' tests: a lit mesh, an icon, a text
// and a console drawn through Vandrel::Display, read back, written to HwFrames/ and checked
// where each lands.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include "Technology/Code/Vandrel/ConsoleVisual.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/IconVisual.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/TextVisual.h"
#include "Technology/Code/Vandrel/Utility/FontCreation.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HardwareDeviceGlFrame.h"
#include "tests/Support/SceneFixtures.h"

namespace FacadeFrame {

using namespace Vandrel;
using namespace HwFrames;
using Support::ListEnvirons;
using Support::PosedElement;



constexpr uint32_t BOX_ARGB = 0xFFFF8000; // the box's diffuse colour
constexpr uint32_t HALF_LIT_BOX_ARGB = 0xFF804000;
constexpr uint32_t ICON_ARGB = 0xFF20C040;
constexpr uint32_t TEXT_STYLE_ARGB = 0xFFFFFF00;
constexpr uint32_t PANEL_ARGB = 0xFF0000FF; // the console's background, emissive
constexpr uint32_t CELL_ARGB = 0xFFFFFFFF;  // its lit glyph cells, emissive white

// A texture of one colour.
inline RefPtr<TextureResource> SolidTexture(Display& display, const uint32_t argb, const uint32_t side,
                                     const std::string& name)
{
    const std::vector<uint32_t> pixels(size_t{side} * side, argb);
    TextureDesc desc{side, side};
    desc.myPixels = pixels.data();
    return display.CreateTexture(desc, name);
}

// A pass of a white texture that culls nothing: a material's colours show as they are lit.
inline PassDesc WhitePass(Display& display)
{
    PassDesc pass;
    pass.myTexture = SolidTexture(display, 0xFFFFFFFF, 4, "white");
    pass.myCullMode = 0;
    return pass;
}

inline Colour ColourOf(const uint32_t argb)
{
    return Colour{static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                  static_cast<float>(argb & 0xFF) / 255.0f, 1.0f};
}

// Every pixel of the rectangle (right and bottom included) within tolerance of colour.
inline void ExpectFilled(const Frame& frame, const char* what, const uint32_t left, const uint32_t top,
                         const uint32_t right, const uint32_t bottom, const uint32_t colour, const int tolerance)
{
    int wrong = 0;
    for (uint32_t y = top; y <= bottom; ++y)
        for (uint32_t x = left; x <= right; ++x)
            if (!Near(frame.At(x, y), colour, tolerance) && ++wrong == 1)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << frame.At(x, y)
                              << ", not " << colour;
    EXPECT_EQ(wrong, 0) << what;
}

// The box's side face (x = 0.3, from z = 2.5 to 3.5: pixels 282 to 292) turns away from the
// light: its colour is the box's, half lit at the front edge and fading towards the back one.
// Inside it every pixel is that colour at some strength, never brighter than the pixel before
// it, and none of the front two thirds is dark.
inline void ExpectSideFace(const Frame& frame)
{
    int wrong = 0;
    for (uint32_t y = 200; y <= 280; ++y) {
        uint32_t before = 0xFF;
        for (uint32_t x = 282; x <= 289; ++x) {
            const uint32_t pixel = frame.At(x, y);
            const uint32_t red = (pixel >> 16) & 0xFF;
            const uint32_t green = (pixel >> 8) & 0xFF;
            const bool shade = (pixel & 0xFF) <= 2 && std::abs(static_cast<int>(red) - 2 * static_cast<int>(green)) <= 3 &&
                               red <= 0x82 && red <= before + 2 && red >= 0x10;
            if (!shade && ++wrong == 1)
                ADD_FAILURE() << "side face: pixel (" << x << ", " << y << ") is " << std::hex << pixel;
            before = red;
        }
    }
    EXPECT_EQ(wrong, 0) << "side face";
}

// The camera sits at the origin looking along +z (no turn: its right axis x shows on the
// left) with tan(horizontal field / 2) = 1 and tan(vertical field / 2) = 0.75, so a point
// (x, y, z) lands on pixel (320 - 320 x / z, 240 - 320 y / z).
// readBack gives the presented frame.
inline void DrawAndCheck(Display& display, const std::function<Frame(IDevice&)>& readBack)
{
    ViewDesc view;
    view.myFovX = 2.0f * std::atan(1.0f);
    view.myFovY = 2.0f * std::atan(0.75f);
    view.myNearDistance = 0.25f;
    display.SetView(nullptr, view);
    display.SetAmbientColour(Colour{0.0f, 0.0f, 0.0f, 0.0f});
    display.SetClearColour(Colour{0.0f, 0.0f, 0.0f, 1.0f});
    ListEnvirons scene;

    // A white light shining along +z, onto the faces that look at the camera.
    PosedElement lamp;
    LightDesc lightDesc;
    lightDesc.myDiffuse = Colour{1.0f, 1.0f, 1.0f, 1.0f};
    lightDesc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    const RefPtr<Light> light = display.CreateLight(&lamp, lightDesc);
    ASSERT_TRUE(light);
    scene.myLights.push_back(&lamp);

    // The mesh: a unit box at (0.8, 0, 3): its front face (z = 2.5) on pixels 154..282 x 176..304.
    // Its corner normals are its corners (length 0.87, a part of 0.5 towards the camera), so each
    // vertex of that face takes half the light: BOX_ARGB at half strength.
    PosedElement meshElement(Vector{0.8f, 0.0f, 3.0f});
    Model box;
    box.MakeBox(1, 1, 1, 1);
    const RefPtr<Mesh> mesh = display.GetMeshFromModel(box, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "box", false);
    MaterialDesc orange;
    orange.myDiffuse = ColourOf(BOX_ARGB);
    orange.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    const RefPtr<Material> boxMaterial = display.GetMaterial(orange, "orange");
    boxMaterial->AddPass(WhitePass(display));
    Visual* const meshVisual = dynamic_cast<Visual*>(display.CreateVisual(&meshElement, VISUAL_MESH));
    ASSERT_NE(meshVisual, nullptr);
    meshVisual->SetMaterial(meshVisual->AddMesh(mesh, 0, 0), boxMaterial);
    scene.myVisuals.push_back(&meshElement);

    // The icon: 32 x 32 pixels centred 200 right of and 150 above the screen centre: 504..536 x 74..106.
    PosedElement iconElement(Vector{200.0f, 150.0f, 0.0f});
    const RefPtr<Material> pictured = display.GetMaterial(MaterialDesc{}, "pictured");
    PassDesc picture;
    picture.myTexture = SolidTexture(display, ICON_ARGB, 32, "picture");
    pictured->AddPass(picture);
    IconVisual* const icon = dynamic_cast<IconVisual*>(display.CreateVisual(&iconElement, VISUAL_ICON));
    ASSERT_NE(icon, nullptr);
    icon->SetWidth(32);
    icon->SetHeight(32);
    icon->SetMaterial(pictured);
    scene.myVisuals.push_back(&iconElement);

    // The text: "hi" in yellow from a font whose glyphs fill their cells (10 x 16 pixels each)
    // but for their bottom texel rows, which are transparent, at the top left of a 100 x 100 box
    // centred 200 left of and 150 above the centre: 'h' on 70..80 x 40..56 and 'i' on 80..90,
    // each showing on rows 40..51 only. Its material blends, so transparent texels leave the frame as
    // it was: the hardware device tests their alpha, the software device keys index 0 out.
    PosedElement textElement(Vector{-200.0f, 150.0f, 0.0f});
    const RefPtr<Font> font = display.GetFont(FontMetrics{10, 16, 0.5f, 0.3f}, "font");
    std::vector<uint32_t> glyphPixels(64 * 64, 0xFFFFFFFF);
    for (size_t row = 3; row < 64; row += 4)
        std::fill_n(glyphPixels.begin() + static_cast<ptrdiff_t>(row * 64), 64, 0x00FFFFFFu);
    TextureDesc glyphDesc{64, 64};
    glyphDesc.myPixels = glyphPixels.data();
    ASSERT_TRUE(font->BuildFromImage(glyphDesc, "glyphs"));
    if (!display.GetDevice()->IsHardware()) {
        // As the resource factory makes fonts there: the software blitters tint only palette-index
        // sprites, so the font draws from the glyph image's alpha-indexed copy.
        const RefPtr<TextureResource> indexed = Utility::MakeAlphaIndexedTexture(display, glyphDesc);
        ASSERT_TRUE(indexed);
        font->SetTexture(indexed);
    }
    const RefPtr<Material> blended = display.GetMaterial(MaterialDesc{}, "blended");
    PassDesc overFrame;
    overFrame.mySrcBlend = 4;  // SRCALPHA
    overFrame.myDestBlend = 5; // INVSRCALPHA
    blended->AddPass(overFrame);
    TextVisual* const text = dynamic_cast<TextVisual*>(display.CreateVisual(&textElement, VISUAL_TEXT));
    ASSERT_NE(text, nullptr);
    text->SetFont(font);
    text->SetMaterial(blended);
    text->SetWidth(100);
    text->SetHeight(100);
    text->AddStyle(TextStyle{1.0f, 1.0f, 0.0f});
    Paragraph hi;
    hi.Append("hi", 0);
    text->AddParagraph(hi, 0, 0);
    scene.myVisuals.push_back(&textElement);

    // The console: a blue unit panel at (-0.8, -0.6, 3) (pixels 352..458 x 251..357), with one
    // row of four cells saying "ok" from a glyph grid in which only 'o' and 'k' are lit; seen
    // from behind its x axis runs to the left, so the two cells fill the panel's right half.
    PosedElement consoleElement(Vector{-0.8f, -0.6f, 3.0f});
    MaterialDesc blue;
    blue.myEmissive = ColourOf(PANEL_ARGB);
    blue.myDiffuse = blue.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    const RefPtr<Material> panel = display.GetMaterial(blue, "panel");
    panel->AddPass(WhitePass(display));
    std::vector<uint32_t> grid(64 * 64, 0xFF000000);
    for (const int c : {'o', 'k'})
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                grid[static_cast<size_t>((c / 16) * 4 + y) * 64 + (c % 16) * 4 + x] = 0xFFFFFFFF;
    TextureDesc gridDesc{64, 64};
    gridDesc.myPixels = grid.data();
    MaterialDesc white;
    white.myEmissive = ColourOf(CELL_ARGB);
    white.myDiffuse = white.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
    const RefPtr<Material> cells = display.GetMaterial(white, "cells");
    PassDesc glyphs;
    glyphs.myTexture = display.CreateTexture(gridDesc, "grid");
    glyphs.myCullMode = 0;
    cells->AddPass(glyphs);
    ConsoleVisual* const console =
        dynamic_cast<ConsoleVisual*>(display.CreateVisual(&consoleElement, VISUAL_CONSOLE));
    ASSERT_NE(console, nullptr);
    console->SetBackgroundMaterial(panel);
    console->SetTextMaterial(cells);
    console->SetTextGrid(1, 4);
    console->SetLine(0, "ok");
    scene.myVisuals.push_back(&consoleElement);

    display.SetClearMode(CLEAR_MODE_CLEAR);
    EXPECT_TRUE(display.BeginFrame());
    display.RenderScene(0, &scene, QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH_AND_STENCIL);
    EXPECT_TRUE(display.EndFrame());
    const Frame frame = readBack(*display.GetDevice());
    SavePng(frame);
    ASSERT_EQ(frame.myWidth, 640u);
    ASSERT_EQ(frame.myHeight, 480u);

    // Each element's interior, a pixel in from its edges: the box's front face (154..281 x
    // 176..303) and side face, the icon (504..535 x 74..105), the text's two glyphs side by side
    // (70..89 x 40..51), the console's panel (352..405 x 251..357) and its two cells (406..458),
    // across the seam between them at 432.
    ExpectFilled(frame, "front face", 155, 177, 280, 302, HALF_LIT_BOX_ARGB, 2);
    ExpectSideFace(frame);
    ExpectFilled(frame, "icon", 505, 75, 534, 104, ICON_ARGB, 0);
    // The software device's keyed blend gives an opaque texel 255/256 of its colour.
    ExpectFilled(frame, "text", 71, 41, 88, 50, TEXT_STYLE_ARGB, 1);
    ExpectFilled(frame, "console panel", 353, 252, 404, 356, PANEL_ARGB, 2);
    ExpectFilled(frame, "console cells", 407, 252, 457, 356, CELL_ARGB, 0);
    // And around them.
    EXPECT_EQ(frame.At(218, 170), 0xFF000000u);
    EXPECT_EQ(frame.At(540, 90), 0xFF000000u);
    EXPECT_EQ(frame.At(75, 54), 0xFF000000u);
    EXPECT_EQ(frame.At(95, 48), 0xFF000000u);
    EXPECT_EQ(frame.At(340, 310), 0xFF000000u);
    EXPECT_EQ(frame.At(420, 362), 0xFF000000u);

    meshVisual->Release();
    icon->Release();
    text->Release();
    console->Release();
}

} // namespace FacadeFrame
