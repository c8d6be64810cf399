// The icon visual: its frames, their sprite visuals and their screen placement.
#include "Technology/Code/Vandrel/IconVisual.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Element.h"

#include <algorithm>

namespace Vandrel {

IconVisual::IconVisual()
{
    myVisualType = VISUAL_ICON;
}

IconVisual::~IconVisual() = default;

bool IconVisual::Init(IDevice* const device, IElement* const element)
{
    // The base call comes first because RebuildSprites hands the stored device and element to each
    // inner sprite visual.
    IVisual::Init(device, element);
    myFrames.assign(1, IconFrame {});
    RebuildSprites(1);
    return true;
}

void IconVisual::Release()
{
    // The device side is given back while the sprite visuals still exist; clearing the vector then
    // deletes them through their owning pointers.
    for (const std::unique_ptr<SpriteVisual>& sprites : mySprites)
        sprites->Release();
    mySprites.clear();
    // The icon must have been made with new, and nobody may use it after this call.
    delete this;
}

void IconVisual::RebuildSprites(const size_t count)
{
    for (const std::unique_ptr<SpriteVisual>& sprites : mySprites)
        sprites->Release();
    mySprites.clear();
    for (size_t i = 0; i < count; ++i) {
        auto sprites = std::make_unique<SpriteVisual>();
        sprites->Init(myDevice, myElement);
        sprites->SetRowCount(1);
        sprites->SetSpriteCount(0, 1);
        mySprites.push_back(std::move(sprites));
    }
    // This has to come after the old sprite visuals are deleted, or their detaching would undo it.
    if (myElement) {
        myElement->SetComponentType(COMPONENT_VISUAL);
        myElement->SetComponent(this);
    }
}

void IconVisual::SetMaterial(const RefPtr<Material>& material)
{
    // The material is stored even when it has no texture, since DrawFrame still reads its
    // blending.
    myMaterial = material;
    const RefPtr<TextureResource> texture = material ? material->GetPassTexture(0) : RefPtr<TextureResource>();
    if (!texture)
        return;
    RebuildSprites(1);
    // Shrinking keeps the first frame and its offsets; after SetFrames with a count of 0 there is
    // none, so a new frame with zero offsets is made.
    myFrames.resize(1);
    IconFrame& frame = myFrames[0];
    frame.myTexture = texture;
    frame.myTexelRect = PixelRect { 0, 0, texture->GetWidth(), texture->GetHeight() };
}

RefPtr<Material>& IconVisual::GetMaterial(RefPtr<Material>& out) const
{
    return out = myMaterial;
}

void IconVisual::SetWidth(const float width)
{
    myWidth = width;
}

float IconVisual::GetWidth() const
{
    return myWidth;
}

void IconVisual::SetHeight(const float height)
{
    myHeight = height;
}

float IconVisual::GetHeight() const
{
    return myHeight;
}

void IconVisual::SetTint(float, float, float, float) { }

void IconVisual::SetTextureWindow(float, float, float, float) { }

void IconVisual::SetFrames(const int32_t count, const IconFrame* const frames)
{
    // A negative count is treated as 0, which leaves the icon with nothing to draw.
    const size_t size = static_cast<size_t>(std::max(count, 0));
    RebuildSprites(size);
    // The source must not lie inside myFrames, because assign overwrites the vector while reading
    // from it.
    myFrames.assign(frames, frames + size);
}

void IconVisual::Render(const RenderInfo& info)
{
    Vector position;
    if (myElement)
        myElement->GetPosition(position, info.myTime);
    const size_t count = std::min(myFrames.size(), mySprites.size());
    for (size_t i = 0; i < count; ++i)
        DrawFrame(myFrames[i], *mySprites[i], position.x, position.y, info);
}

void IconVisual::DrawFrame(const IconFrame& frame, SpriteVisual& sprites, const float x, const float y,
    const RenderInfo& info)
{
    // The flag belongs to the texture, which others may share, so it is set again before each
    // draw: 1 for a blending material, 0 for an opaque one or none.
    if (frame.myTexture)
        frame.myTexture->SetFlag(myMaterial && myMaterial->IsBlended() ? 1 : 0);
    sprites.SetRowTexture(0, frame.myTexture);
    const float screenWidth = static_cast<float>(myDevice->GetWidth());
    const float screenHeight = static_cast<float>(myDevice->GetHeight());
    // Pixels are truncated before the frame's whole-pixel offset is added. On a 640 x 480 screen,
    // a 64 x 32 icon at (100, 50) gets x0 = 100 + 320 - 32 = 388 and y0 = 240 - 50 - 16 = 174;
    // subtracting y turns y-up into y-down.
    const int32_t x0 = static_cast<int32_t>(x + screenWidth / 2.0f - myWidth / 2.0f) + frame.myX;
    const int32_t y0 = frame.myY + static_cast<int32_t>(screenHeight / 2.0f - y - myHeight / 2.0f);
    const PixelRect& texels = frame.myTexelRect;
    // The drawn size comes from the texel rectangle, so myWidth and myHeight only shift the corner
    // and never scale the picture.
    sprites.SetSpriteScreenRect(0, 0, x0, y0, x0 + (texels.myRight - texels.myLeft),
        y0 + (texels.myBottom - texels.myTop));
    sprites.SetSpriteTexelRect(0, 0, texels.myLeft, texels.myTop, texels.myRight, texels.myBottom);
    sprites.Render(info);
}

} // namespace Vandrel
