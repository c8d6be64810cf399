// The sprite visual: rows of device sprite sets and the sprite values pushed at every render.
#include "Technology/Code/Vandrel/SpriteVisual.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"

#include <algorithm>

namespace Vandrel {

// Keeps rows of screen-space sprites, each row tied to one device sprite set, and draws them by
// handing the stored values to the device. Sprite counts, palettes and colour tables reach the
// device as soon as they are set; textures, rectangles, depths, flags and colour indices wait in
// the row until Render. SetRowCount has to make the rows and SetSpriteCount their sprites before
// the other calls can name them, since indices are used unchecked. Release gives the sets back
// through the same device that made them.
SpriteVisual::~SpriteVisual() = default;

void SpriteVisual::Release()
{
    ReleaseRows();
}

void SpriteVisual::ReleaseRows()
{
    // The handles go back before the rows are cleared, because the rows are where they are kept.
    // Once cleared, a second call finds nothing to release.
    for (Row& row : myRows)
        myDevice->ReleaseDrawObject(row.mySpriteSet);
    myRows.clear();
}

void SpriteVisual::SetRowCount(const int32_t count)
{
    // Every row is made anew even when the count stays the same, so textures, palettes, colour
    // tables and sprites must be set again afterwards. A negative count gives no rows.
    ReleaseRows();
    myRows.resize(static_cast<size_t>(std::max(count, 0)));
    for (Row& row : myRows)
        row.mySpriteSet = myDevice->CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
}

int32_t SpriteVisual::GetRowCount() const
{
    return static_cast<int32_t>(myRows.size());
}

int32_t SpriteVisual::SetSpriteCount(const int32_t row, const int32_t count)
{
    Row& target = myRows[row];
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    // Storage only grows, and growing resets all of the row's sprites, not just the added ones.
    // Otherwise rectangles and colour indices survive: after counts of 10 and then 4, a count of 8
    // brings sprites 4 to 7 back with their old rectangles. Depth and flags are cleared below in
    // either case.
    if (target.mySprites.size() < wanted)
        target.mySprites.assign(wanted, Sprite {});
    target.myCount = static_cast<int32_t>(wanted);
    myDevice->SetSpriteCount(target.mySpriteSet, target.myCount);
    for (size_t i = 0; i < wanted; ++i) {
        target.mySprites[i].myDepth = 0.0f;
        target.mySprites[i].myFlags = 0;
    }
    return row;
}

int32_t SpriteVisual::GetSpriteCount(const int32_t row) const
{
    return myRows[row].myCount;
}

void SpriteVisual::SetRowTexture(const int32_t row, const RefPtr<TextureResource>& texture)
{
    // A row whose texture is null is skipped by Render but keeps its other values.
    myRows[row].myTexture = texture;
}

RefPtr<TextureResource>& SpriteVisual::GetRowTexture(RefPtr<TextureResource>& out, const int32_t row) const
{
    // The result is written to the caller's out, and the reference returned is to out, not to the
    // row's own member.
    return out = myRows[row].myTexture;
}

void SpriteVisual::SetSpriteDepth(const int32_t row, const int32_t sprite, const float depth)
{
    myRows[row].mySprites[sprite].myDepth = depth;
}

float SpriteVisual::GetSpriteDepth(const int32_t row, const int32_t sprite) const
{
    return myRows[row].mySprites[sprite].myDepth;
}

void SpriteVisual::SetSpriteTexelRect(const int32_t row, const int32_t sprite, const int32_t x0, const int32_t y0,
    const int32_t x1, const int32_t y1)
{
    myRows[row].mySprites[sprite].myTexelRect = PixelRect { x0, y0, x1, y1 };
}

PixelRect& SpriteVisual::GetSpriteTexelRect(PixelRect& out, const int32_t row, const int32_t sprite) const
{
    return out = myRows[row].mySprites[sprite].myTexelRect;
}

void SpriteVisual::SetSpriteScreenRect(const int32_t row, const int32_t sprite, const int32_t x0, const int32_t y0,
    const int32_t x1, const int32_t y1)
{
    myRows[row].mySprites[sprite].myScreenRect = PixelRect { x0, y0, x1, y1 };
}

PixelRect& SpriteVisual::GetSpriteScreenRect(PixelRect& out, const int32_t row, const int32_t sprite) const
{
    return out = myRows[row].mySprites[sprite].myScreenRect;
}

void SpriteVisual::SetSpriteFlags(const int32_t row, const int32_t sprite, const int32_t flags)
{
    myRows[row].mySprites[sprite].myFlags = flags;
}

int32_t SpriteVisual::GetSpriteFlags(const int32_t row, const int32_t sprite) const
{
    return myRows[row].mySprites[sprite].myFlags;
}

void SpriteVisual::MoveRowTo(const int32_t row, const int32_t x, const int32_t y)
{
    const Row& target = myRows[row];
    // A row without sprites has no first rectangle to measure the move from.
    if (target.myCount == 0)
        return;
    const PixelRect& first = target.mySprites[0].myScreenRect;
    // The first sprite's top left corner lands on (x, y) and the others keep their distance to it.
    // With the first at (10, 20), a move to (100, 50) shifts the row by (90, 30), so a sprite at
    // (26, 20) goes to (116, 50).
    OffsetRow(row, x - first.myLeft, y - first.myTop);
}

void SpriteVisual::OffsetRow(const int32_t row, const int32_t dx, const int32_t dy)
{
    Row& target = myRows[row];
    // Only the sprites counted now are moved; spare ones left from a larger count keep their old
    // place. Shifting both sides alike preserves each rectangle's size.
    for (int32_t i = 0; i < target.myCount; ++i) {
        PixelRect& rect = target.mySprites[i].myScreenRect;
        rect.myLeft += dx;
        rect.myRight += dx;
        rect.myTop += dy;
        rect.myBottom += dy;
    }
}

void SpriteVisual::SetRowPalette(const int32_t row, const RefPtr<Palette>& palette)
{
    Row& target = myRows[row];
    target.myPalette = palette;
    // The row keeps its reference while the set uses the handle; a null palette passes a default
    // handle instead.
    myDevice->SetDrawObjectPalette(target.mySpriteSet, palette ? palette->GetHandle() : PaletteHandle());
}

RefPtr<Palette>& SpriteVisual::GetRowPalette(RefPtr<Palette>& out, const int32_t row) const
{
    return out = myRows[row].myPalette;
}

void SpriteVisual::SetSpriteColourIndex(const int32_t row, const int32_t sprite, const int32_t index)
{
    myRows[row].mySprites[sprite].myColourIndex = index;
}

int32_t SpriteVisual::GetSpriteColourIndex(const int32_t row, const int32_t sprite) const
{
    return myRows[row].mySprites[sprite].myColourIndex;
}

void SpriteVisual::SetRowColourTable(const int32_t row, const RefPtr<IntArray>& table)
{
    Row& target = myRows[row];
    target.myColourTable = table;
    // As with the palette, a null table passes a default handle, and the change does not wait for
    // Render.
    myDevice->SetSpriteColourTable(target.mySpriteSet, table ? table->GetHandle() : ColourTableHandle());
}

void SpriteVisual::Render(const RenderInfo& info)
{
    if (myRows.empty())
        return;
    // Sprites are placed in screen space only.
    RenderInfo local = info;
    // Detail and transform are replaced in a copy, so the caller's info stays as it was for
    // whatever it draws next, while its remaining values are passed on.
    local.myDetail = 1.0f;
    local.myTransform = DrawModifiers {};
    for (Row& row : myRows)
        if (row.myTexture)
            SubmitRow(row, local);
}

void SpriteVisual::SubmitRow(Row& row, const RenderInfo& info)
{
    const DrawObjectHandle set = row.mySpriteSet;
    // The texture is used without a test here, so a caller must have checked it as Render does.
    myDevice->SetSpriteTexture(set, row.myTexture->GetHandle());
    // Runs to myCount rather than the size of mySprites, which may be larger; it is the same count
    // that SetSpriteCount gave the device.
    for (int32_t j = 0; j < row.myCount; ++j) {
        const Sprite& sprite = row.mySprites[j];
        const PixelRect& texels = sprite.myTexelRect;
        const PixelRect& screen = sprite.myScreenRect;
        myDevice->SetSpriteDepth(set, j, sprite.myDepth);
        myDevice->SetSpriteSourceRect(set, j, texels.myLeft, texels.myTop, texels.myRight, texels.myBottom);
        myDevice->SetSpriteDestRect(set, j, screen.myLeft, screen.myTop, screen.myRight, screen.myBottom);
        myDevice->SetSpriteFlags(set, j, sprite.myFlags);
        myDevice->SetSpriteColourIndex(set, j, sprite.myColourIndex);
    }
    // Comes last so that the set holds this render's values when it is submitted.
    myDevice->SubmitDrawObject(set, info);
}

} // namespace Vandrel
