// A font: the glyph table of a 16 x 16 glyph-grid image and the texture made from it.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <string>
#include <vector>

namespace Vandrel {

class IDevice;
class ResourceManager;

// One character's rectangle in texture coordinates 0..1 and its width as a fraction of a cell.
struct Glyph {
    float myLeft = 0.0f;
    float myTop = 0.0f;
    float myRight = 0.0f;
    float myBottom = 0.0f;
    float myWidth = 0.0f;
};

// The four numbers a font is made with; the game uses 16, 16, 0.5, 0.3 and 32, 32, 0.5, 0.3.
struct FontMetrics {
    // Pixels of advance per unit of glyph width.
    float myWidthScale = 0.0f;
    // Character height in pixels.
    float myCharacterHeight = 0.0f;
    // Given with the others; the engine does not read it.
    float myReserved = 0.0f;
    // Line spacing as a fraction of the character height.
    float myLineSpacing = 0.0f;
};

class Font : public RefCounted {
public:
    static constexpr int GRID = 16;
    static constexpr int GLYPH_COUNT = GRID * GRID;

    // An empty font: no glyphs, no texture, narrowest 1.0.
    Font(ResourceManager* manager, IDevice* device, const FontMetrics& metrics);
    // Leaves the manager's cache and releases the texture.
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Builds the 256 glyphs from the image (character c in column c % 16, row c / 16), each
    // spanning the first lit run of its cell's top pixel row (the whole cell when that row is
    // dark), and takes the texture cached under name, making it from the image when there is
    // none. False, with no glyphs and no texture, for an image of fewer than 16 x 16 pixels or of
    // a format whose pixel size is unknown (block-compressed or palettised); false without a
    // texture when the texture cannot be made or the font's manager is gone.
    bool BuildFromImage(const TextureDesc& desc, const std::string& name);

    // Empty until built, else exactly GLYPH_COUNT entries indexed by character code.
    const std::vector<Glyph>& GetGlyphs() const { return myGlyphs; }
    const FontMetrics& GetMetrics() const { return myMetrics; }
    // The smallest glyph width of the font.
    float GetNarrowest() const { return myNarrowest; }
    const RefPtr<TextureResource>& GetTexture() const { return myTexture; }
    // Replaces the glyph texture (the software device draws fonts from an alpha-indexed copy).
    void SetTexture(const RefPtr<TextureResource>& texture) { myTexture = texture; }
    IDevice* GetDevice() const { return myDevice; }

private:
    friend class ResourceManager;

    ResourceManager* myManager;
    // Set while the manager's cache holds this font.
    bool myIsCached = false;
    IDevice* myDevice;
    RefPtr<TextureResource> myTexture;
    std::vector<Glyph> myGlyphs;
    FontMetrics myMetrics;
    float myNarrowest = 1.0f;
};

} // namespace Vandrel
