// An actor's picture on the overlay: a sprite entity over a texture loaded through the getter.
#pragma once
#include "Code/Actors/ArenaHost.h"
#include "Code/Game/OverlayTexts.h"

class VandrelGetter;

class OverlayPicture : public IOverlayPicture {
public:
    static constexpr const char* ENTITY_NAME = "overlaypicture";

    // Hidden, on an entity added to env; the display, the getter and the list outlive it. An
    // image that cannot be read throws.
    OverlayPicture(Vandrel::Display& display, VandrelGetter& getter, Env& env, const OverlayPictureDesc& desc);

    void SetShown(bool shown) override { mySprite.SetShown(shown); }
    bool IsShown() const override { return mySprite.IsShown(); }
    Entity* GetEntity() const { return mySprite.GetEntity(); }

private:
    OverlaySprite mySprite;
};
