// A row of overlay texts (text visuals in the score fonts on named entities of the overlay list,
// shown, placed and hidden one by one) and an overlay sprite.
#pragma once
#include "Code/Game/OverlaySeams.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <string>
#include <vector>

class Entity;
class Env;
namespace Vandrel {
class Display;
class SpriteVisual;
class TextVisual;
} // namespace Vandrel
namespace Utility {
class Factory;
}

// The fonts and material every text of a row is drawn with.
struct TextLook {
    Vandrel::RefPtr<Vandrel::Font> mySmall;
    Vandrel::RefPtr<Vandrel::Font> myLarge;
    Vandrel::RefPtr<Vandrel::Material> myMaterial;
};

// The 16- and 32-pixel fonts of the glyph-grid texture and the font material with it as its
// layer; the factory's exception when one cannot be made.
TextLook MakeTextLook(Utility::Factory& factory, const std::string& fontTexture, bool software);

// Main thread only. Indices are below the count given at construction.
class OverlayTexts {
public:
    static constexpr const char* FONT_MATERIAL = "assets/font.material";
    static constexpr float SMALL = 16.0f;
    static constexpr float LARGE = 32.0f;

    // No entity and no visual yet; the display and the list outlive the row.
    OverlayTexts(Vandrel::Display& display, Env& env, std::string name, int32_t count);
    ~OverlayTexts();
    OverlayTexts(const OverlayTexts&) = delete;
    OverlayTexts& operator=(const OverlayTexts&) = delete;

    // Each text still without an entity gets one, named as the row and added to the list when
    // listed, carrying a hidden text visual with the look's material, the large font at index
    // large (none when -1) and the small one elsewhere, its characters in colour.
    void Build(const TextLook& look, bool listed, int32_t large, const Vandrel::Colour& colour);
    // Every visual released and every entity taken out of the list and deleted.
    void Release();

    bool HasVisual(int32_t index) const;
    // The visual sized width x height with text laid out in it, and shown; nothing without a visual.
    void SetText(int32_t index, const std::string& text, float width, float height, int32_t alignment);
    // Pixels from the screen centre, y up.
    void Place(int32_t index, float x, float y);
    void SetShown(int32_t index, bool shown);
    bool IsShown(int32_t index) const;
    // The screen area of the text's box; empty without a visual.
    DirtyRect Area(int32_t index, int32_t screenWidth, int32_t screenHeight) const;
    Entity* GetEntity(int32_t index) const { return myTexts[static_cast<size_t>(index)].myEntity; }

private:
    struct Text {
        Entity* myEntity = nullptr;
        Vandrel::TextVisual* myVisual = nullptr;
        bool myListed = false;
    };

    Vandrel::Display& myDisplay;
    Env& myEnv;
    std::string myName;
    std::vector<Text> myTexts;
};

// A sprite entity of the overlay: one texture drawn on a square of the screen.
class OverlaySprite {
public:
    OverlaySprite(Vandrel::Display& display, Env& env) : myDisplay(display), myEnv(env) {}
    ~OverlaySprite() { Release(); }
    OverlaySprite(const OverlaySprite&) = delete;
    OverlaySprite& operator=(const OverlaySprite&) = delete;

    // The texture (the factory's exception when it cannot be made), its black or clear pixels
    // left out, on a side x side sprite whose top left is (left, top) pixels from the screen's
    // top left, on an entity named name, added to the list when listed; shown as asked.
    void Build(Utility::Factory& factory, const std::string& texture, const std::string& name, int32_t left,
        int32_t top, int32_t side, bool listed, bool software, bool shown);
    // The top-left texelWidth x texelHeight of texture (drawing nothing when null) on the screen
    // rectangle, at the sort depth given.
    void Build(const Vandrel::RefPtr<Vandrel::TextureResource>& texture, const std::string& name, int32_t texelWidth,
        int32_t texelHeight, const DirtyRect& screen, float depth, bool listed, bool shown);
    void Release();
    bool IsBuilt() const { return myEntity != nullptr; }
    void SetShown(bool shown);
    bool IsShown() const;
    Entity* GetEntity() const { return myEntity; }

private:
    Vandrel::Display& myDisplay;
    Env& myEnv;
    Entity* myEntity = nullptr;
    Vandrel::SpriteVisual* mySprite = nullptr;
    bool myListed = false;
};
