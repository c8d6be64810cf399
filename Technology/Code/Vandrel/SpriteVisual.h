// The sprite visual: rows of screen-space sprites, each row one device sprite set with its texture.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/IntArray.h"
#include "Technology/Code/Vandrel/Palette.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <vector>

namespace Vandrel {

// One sprite: a texel rectangle of its row's texture drawn on a screen rectangle (pixels from the
// viewport's corner, y down).
struct Sprite {
    PixelRect myTexelRect;
    PixelRect myScreenRect;
    // The sort depth of the row's sprite set (the device reads the first sprite's).
    float myDepth = 0.0f;
    // SPRITE_MIRROR_LEFT_RIGHT, SPRITE_MIRROR_TOP_BOTTOM.
    int32_t myFlags = 0;
    // The entry of the row's colour table that tints the sprite (no table: opaque white).
    int32_t myColourIndex = 0;
};

// Made by its owner (not by the display's visual factory), which calls Init, sets rows and
// sprites, and renders it or lets its owning visual render it. Row and sprite indices are the
// caller's to keep below the row count and the row's sprite count.
class SpriteVisual : public IVisual {
public:
    // No device, no element, no rows.
    SpriteVisual() = default;
    // Detaches only: the owner calls Release first to give back the device sprite sets.
    ~SpriteVisual() override;

    // Frees every row's device sprite set, references and sprites, leaving no rows; the visual
    // itself stays (its owner deletes it).
    void Release() override;
    // Pushes every sprite of every textured row to the device and submits the row, in screen
    // space (detail 1, no placement); a row without a texture is skipped.
    void Render(const RenderInfo& info) override;

    // Replaces every row by count new ones, each with a new device sprite set and no texture,
    // palette, colour table or sprites.
    virtual void SetRowCount(int32_t count);
    virtual int32_t GetRowCount() const;
    // count sprites in use: growing past the capacity replaces every sprite by a zeroed one;
    // otherwise the rectangles and colour indices stay. The depth and flags of the sprites in use
    // go back to 0 either way. Returns row.
    virtual int32_t SetSpriteCount(int32_t row, int32_t count);
    virtual int32_t GetSpriteCount(int32_t row) const;
    // Kept; the device is given it at render time.
    virtual void SetRowTexture(int32_t row, const RefPtr<TextureResource>& texture);
    virtual RefPtr<TextureResource>& GetRowTexture(RefPtr<TextureResource>& out, int32_t row) const;
    virtual void SetSpriteDepth(int32_t row, int32_t sprite, float depth);
    virtual float GetSpriteDepth(int32_t row, int32_t sprite) const;
    virtual void SetSpriteTexelRect(int32_t row, int32_t sprite, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual PixelRect& GetSpriteTexelRect(PixelRect& out, int32_t row, int32_t sprite) const;
    virtual void SetSpriteScreenRect(int32_t row, int32_t sprite, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    virtual PixelRect& GetSpriteScreenRect(PixelRect& out, int32_t row, int32_t sprite) const;
    virtual void SetSpriteFlags(int32_t row, int32_t sprite, int32_t flags);
    virtual int32_t GetSpriteFlags(int32_t row, int32_t sprite) const;
    // Moves every sprite of the row so that its first sprite's screen corner lands at (x, y);
    // nothing for a row without sprites.
    virtual void MoveRowTo(int32_t row, int32_t x, int32_t y);
    // Moves every sprite in use by (dx, dy).
    virtual void OffsetRow(int32_t row, int32_t dx, int32_t dy);
    // Kept, and given to the row's sprite set at once.
    virtual void SetRowPalette(int32_t row, const RefPtr<Palette>& palette);
    virtual RefPtr<Palette>& GetRowPalette(RefPtr<Palette>& out, int32_t row) const;
    virtual void SetSpriteColourIndex(int32_t row, int32_t sprite, int32_t index);
    virtual int32_t GetSpriteColourIndex(int32_t row, int32_t sprite) const;

    // Kept, and given to the row's sprite set at once.
    void SetRowColourTable(int32_t row, const RefPtr<IntArray>& table);

private:
    struct Row {
        DrawObjectHandle mySpriteSet;
        RefPtr<TextureResource> myTexture;
        RefPtr<Palette> myPalette;
        RefPtr<IntArray> myColourTable;
        // Only grows: its size is the capacity.
        std::vector<Sprite> mySprites;
        int32_t myCount = 0;
    };

    // Gives back every row's sprite set and drops the rows.
    void ReleaseRows();
    void SubmitRow(Row& row, const RenderInfo& info);

    std::vector<Row> myRows;
};

} // namespace Vandrel
