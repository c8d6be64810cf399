// Draw objects and sprite sets.
#include "Technology/Code/DisplayDevices/Common/DrawObject.h"
#include <algorithm>

namespace Vandrel {

// Gives checked casts from a draw object to its two kinds and carries out the edits of a sprite
// set. The casts rest on the kind fixed at construction, so a class must pass the kind that
// matches it. The sprite setters reach their record through Sprite, and a change to the quads ends
// in OnSpritesChanged, which a derived set can override.
MeshInstance* DrawObject::AsMeshInstance()
{
    return myKind == DRAW_OBJECT_MESH_INSTANCE ? static_cast<MeshInstance*>(this) : nullptr;
}

const MeshInstance* DrawObject::AsMeshInstance() const
{
    return myKind == DRAW_OBJECT_MESH_INSTANCE ? static_cast<const MeshInstance*>(this) : nullptr;
}

SpriteSet* DrawObject::AsSpriteSet()
{
    return myKind == DRAW_OBJECT_SPRITE_SET ? static_cast<SpriteSet*>(this) : nullptr;
}

const SpriteSet* DrawObject::AsSpriteSet() const
{
    return myKind == DRAW_OBJECT_SPRITE_SET ? static_cast<const SpriteSet*>(this) : nullptr;
}

void SpriteSet::SetCount(const int32_t count)
{
    const int32_t clamped = std::clamp(count, 0, MAX_SPRITES);
    // Compared after clamping: asking for 20000 twice gives 16383 sprites once, and the second
    // call changes nothing.
    if (clamped == GetCount())
        return;
    // Replaces the old records too: going from 4 sprites to 6 zeroes the first four, so callers
    // must fill the set again.
    mySprites.assign(static_cast<size_t>(clamped), SpriteRecord());
    OnSpritesChanged();
}

SpriteRecord* SpriteSet::Sprite(const int32_t index)
{
    return index >= 0 && index < GetCount() ? &mySprites[index] : nullptr;
}

void SpriteSet::SetDepth(const int32_t index, const float depth)
{
    // Does not call OnSpritesChanged, since the depth is no part of the quads; GetSortDepth reads
    // it from the record.
    if (SpriteRecord* const sprite = Sprite(index))
        sprite->myDepth = depth;
}

void SpriteSet::SetSourceRect(const int32_t index, const PixelRect& rect)
{
    if (SpriteRecord* const sprite = Sprite(index)) {
        sprite->mySource = rect;
        OnSpritesChanged();
    }
}

void SpriteSet::SetDestRect(const int32_t index, const PixelRect& rect)
{
    if (SpriteRecord* const sprite = Sprite(index)) {
        sprite->myDestination = rect;
        OnSpritesChanged();
    }
}

void SpriteSet::SetFlags(const int32_t index, const int32_t flags)
{
    if (SpriteRecord* const sprite = Sprite(index)) {
        sprite->myFlags = flags;
        OnSpritesChanged();
    }
}

void SpriteSet::SetSpriteColourIndex(const int32_t index, const int32_t colourIndex)
{
    if (SpriteRecord* const sprite = Sprite(index)) {
        sprite->myColourIndex = colourIndex;
        OnSpritesChanged();
    }
}

int32_t SpriteSet::GetSpriteColourIndex(const int32_t index) const
{
    // Answers 0 outside the set, as a mesh instance does.
    return index >= 0 && index < GetCount() ? mySprites[index].myColourIndex : 0;
}

void SpriteSet::SetTexture(const TextureHandle texture)
{
    myTexture = texture;
    OnSpritesChanged();
}

void SpriteSet::SetColourTable(const ColourTableHandle table)
{
    myColourTable = table;
    OnSpritesChanged();
}

} // namespace Vandrel
