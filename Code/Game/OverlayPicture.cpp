// An actor's overlay picture built on its sprite.
#include "Code/Game/OverlayPicture.h"

#include "Code/UtilityExtensions/VandrelGetter.h"

// Loads the picture through the getter and builds a sprite from it that is listed on the overlay
// but hidden, so nothing appears until SetShown(true); the sprite member takes everything down on
// destruction.
OverlayPicture::OverlayPicture(Vandrel::Display& display, VandrelGetter& getter, Env& env, const OverlayPictureDesc& desc)
    : mySprite(display, env)
{
    const Vandrel::RefPtr<Vandrel::TextureResource> texture = getter.LoadTexture(desc.myTexture, true);
    if (texture)
        texture->SetFlag(false);
    mySprite.Build(texture, ENTITY_NAME, desc.myTexelWidth, desc.myTexelHeight,
        DirtyRect { desc.myLeft, desc.myTop, desc.myRight, desc.myBottom }, desc.myDepth, true, false);
}
