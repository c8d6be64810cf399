// The icon visual: screen-space pictures at their element's position, one sprite visual per frame.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/SpriteVisual.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vandrel {

// One picture of an icon: a texel rectangle of a texture, drawn 1:1 at an offset in pixels
// (y down) from the icon's corner.
struct IconFrame {
    int32_t myX = 0;
    int32_t myY = 0;
    RefPtr<TextureResource> myTexture;
    PixelRect myTexelRect;
};

// Made by the display as visual type 3. Its element's position is read as pixels from the
// screen centre with y up; the icon is centred there by its width and height.
class IconVisual : public IVisual {
public:
    IconVisual();
    // Releases the material and the frames' textures and detaches; the inner sprite visuals'
    // device sprite sets are Release's.
    ~IconVisual() override;

    // Stores both; one all-zero frame and one sprite visual of one row and one sprite.
    bool Init(IDevice* device, IElement* element) override;
    // Releases and deletes the inner sprite visuals, then deletes the icon.
    void Release() override;
    // Draws every frame through its sprite visual, alpha-tested when the material blends.
    void Render(const RenderInfo& info) override;

    // Keeps the material; when its first pass has a texture, that whole texture becomes the one
    // frame (the first frame's offsets kept), otherwise the frames stay as they are.
    virtual void SetMaterial(const RefPtr<Material>& material);
    virtual RefPtr<Material>& GetMaterial(RefPtr<Material>& out) const;
    virtual void SetWidth(float width);
    virtual float GetWidth() const;
    virtual void SetHeight(float height);
    virtual float GetHeight() const;
    // Accepted and ignored: the icon is drawn in its textures' own colours, whole.
    virtual void SetTint(float red, float green, float blue, float alpha);
    virtual void SetTextureWindow(float left, float top, float right, float bottom);

    // Replaces the frames by copies of frames[0 .. count - 1], each with its own new sprite visual.
    void SetFrames(int32_t count, const IconFrame* frames);

private:
    // Gives back and deletes every inner sprite visual, makes count new ones (one row, one
    // sprite each) and attaches the icon to its element again (deleting a sprite visual
    // detaches the element it was given).
    void RebuildSprites(size_t count);
    void DrawFrame(const IconFrame& frame, SpriteVisual& sprites, float x, float y, const RenderInfo& info);

    std::vector<std::unique_ptr<SpriteVisual>> mySprites;
    std::vector<IconFrame> myFrames;
    RefPtr<Material> myMaterial;
    float myWidth = 1.0f;
    float myHeight = 1.0f;
};

} // namespace Vandrel
