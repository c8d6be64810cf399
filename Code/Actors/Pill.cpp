// The pellet's looks and the registration of the blocks "Pill" and "Pills".
#include "Code/Actors/Pill.h"

#include "Code/Preferences/Preferences.h"

namespace {

// Registers the two pellet option blocks and turns a pellet's size step and owner slot into its
// scale and texture. Each option getter registers its block on the first call and afterwards
// returns the same pointers, through which the current values are read.
constexpr float BASE_SCALE = 0.01f;
constexpr float GROWTH_PER_STEP = 0.5f;

} // namespace

const PillOptions& GetPillOptions()
{
    static const PillOptions theOptions = [] {
        GetPreferences().RegisterBlock(__FILE__, "Pill");
        PillOptions options {};
        options.myLoadModels = RegisterBool(false);
        options.myUnused = RegisterBool(false);
        return options;
    }();
    return theOptions;
}

const PillsOptions& GetPillsOptions()
{
    static const PillsOptions theOptions = [] {
        GetPreferences().RegisterBlock(__FILE__, "Pills");
        PillsOptions options {};
        options.myGrowWithFlowers = RegisterBool(false);
        options.myRingSpeed = RegisterFloat(0.0f);
        return options;
    }();
    return theOptions;
}

namespace {
// Calls both getters during static initialisation, which fixes the order: "Pill" before "Pills".
[[maybe_unused]] const bool theRegistered = (GetPillOptions(), GetPillsOptions(), true);
}

Pill::Pill(const bool withShadow)
{
    myIsSprite = true;
    mySpriteFlag = true;
    myModelPath = TEXTURE;
    myHasShadow = withShadow;
}

void Pill::Load()
{
    if (*GetPillOptions().myLoadModels)
        Thing::Load();
}

void Pill::UpdateVisual()
{
    // Growth is linear on the base scale: sizes 1, 2 and 3 give 0.01, 0.015 and 0.02.
    const float scale = BASE_SCALE * (1.0f + static_cast<float>(mySize - 1) * GROWTH_PER_STEP);
    SetScale(Vector(scale, scale, scale));
}

std::string Pill::TextureFor(const int32_t slot)
{
    if (slot == NO_OWNER)
        return TEXTURE;
    // Slots count from 0 and the file names from 1, so slot 0 uses pillForPlayer1.tga.
    return "assets/Billboards/pillForPlayer" + std::to_string(slot + 1) + ".tga";
}

void Pill::SetOwner(const int32_t slot)
{
    SetTexture(TextureFor(slot), 0);
    myPaintOwner = slot;
}
