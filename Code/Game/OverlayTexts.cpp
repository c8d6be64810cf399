// Overlay texts and sprites on entities of the overlay list.
#include "Code/Game/OverlayTexts.h"

#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Common/UI/PC/UiMaterial.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/SpriteVisual.h"
#include "Technology/Code/Vandrel/TextVisual.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include <utility>

namespace {

// The two further font parameters of every score font.
constexpr float FONT_RESERVED = 0.5f;
constexpr float FONT_LINE_SPACING = 0.3f;

Vandrel::FontMetrics SquareCharacters(const float side) { return { side, side, FONT_RESERVED, FONT_LINE_SPACING }; }

// Takes a listed entity out of the list, and deletes it unless something else still holds it.
void DropEntity(Env& env, Entity* entity, bool listed)
{
    // A listed entity is deleted through the list. An unlisted one has no list to do that, so it
    // is released here, and only when its reference count shows no holder.
    if (listed)
        env.Remove(entity, true);
    else if (entity->GetRefCount() <= 0)
        entity->Release();
}

// The caller keeps the raw pointer and must later hand it to DropEntity with the same listed
// value, or the entity would be taken down the wrong way.
Entity* NewEntity(Env& env, const std::string& name, bool listed)
{
    Entity* const entity = new Entity;
    entity->SetName(name);
    if (listed)
        env.Add(entity);
    return entity;
}

} // namespace

TextLook MakeTextLook(Utility::Factory& factory, const std::string& fontTexture, const bool software)
{
    TextLook look;
    // Both fonts come from the same texture and differ only in the side of their square
    // characters. If a later step throws, the references already held in look are given back.
    look.mySmall = factory.CreateFont(fontTexture, SquareCharacters(OverlayTexts::SMALL), true);
    look.myLarge = factory.CreateFont(fontTexture, SquareCharacters(OverlayTexts::LARGE), true);
    // The texts' material is projected as the UI's is.
    look.myMaterial = Ui::MakeUiMaterial(factory, OverlayTexts::FONT_MATERIAL, fontTexture, true, software, true);
    return look;
}

// The number of texts is fixed here; each entry stays empty until Build.
OverlayTexts::OverlayTexts(Vandrel::Display& display, Env& env, std::string name, const int32_t count)
    : myDisplay(display), myEnv(env), myName(std::move(name)), myTexts(static_cast<size_t>(count))
{
}

OverlayTexts::~OverlayTexts() { Release(); }

void OverlayTexts::Build(const TextLook& look, const bool listed, const int32_t large, const Vandrel::Colour& colour)
{
    for (size_t i = 0; i < myTexts.size(); ++i) {
        Text& text = myTexts[i];
        // Makes a repeated Build fill only the empty entries; a text that has its entity keeps its
        // font, material and colour until Release.
        if (text.myEntity != nullptr)
            continue;
        text.myEntity = NewEntity(myEnv, myName, listed);
        // Remembered for each text, because Release must undo exactly what was done here.
        text.myListed = listed;
        text.myEntity->SetVisible(false);
        // The cast gives null both when no visual was made and when it is of another type. The
        // entity is kept even so: Place and SetShown still act on it, while SetText and Area do
        // nothing.
        text.myVisual = dynamic_cast<Vandrel::TextVisual*>(myDisplay.CreateVisual(text.myEntity, Vandrel::VISUAL_TEXT));
        if (text.myVisual == nullptr)
            continue;
        // With large at 1 the second text gets the 32-pixel font; with -1 no index matches and all
        // are small.
        text.myVisual->SetFont(static_cast<int32_t>(i) == large ? look.myLarge : look.mySmall);
        text.myVisual->SetMaterial(look.myMaterial);
        Vandrel::TextStyle style;
        style.myRed = colour.r;
        style.myGreen = colour.g;
        style.myBlue = colour.b;
        text.myVisual->AddStyle(style);
    }
}

void OverlayTexts::Release()
{
    for (Text& text : myTexts) {
        // The visual is released while its entity still exists. It came from the display, so it is
        // not deleted here, unlike the sprite in OverlaySprite, which that class creates itself.
        if (text.myVisual != nullptr)
            text.myVisual->Release();
        if (text.myEntity != nullptr)
            DropEntity(myEnv, text.myEntity, text.myListed);
        // Back to an empty entry, so a second Release finds nothing to do and Build can start
        // again.
        text = Text {};
    }
}

bool OverlayTexts::HasVisual(const int32_t index) const { return myTexts[static_cast<size_t>(index)].myVisual != nullptr; }

void OverlayTexts::SetText(const int32_t index, const std::string& text, const float width, const float height,
    const int32_t alignment)
{
    const Text& slot = myTexts[static_cast<size_t>(index)];
    if (slot.myVisual == nullptr)
        return;
    // The size is set before the paragraph is added, because the text is laid out within it, and
    // the old lines are cleared first so that the new text replaces them.
    slot.myVisual->SetWidth(width);
    slot.myVisual->SetHeight(height);
    slot.myVisual->ResetLines();
    Vandrel::Paragraph paragraph;
    paragraph.Append(text, 0);
    paragraph.myAlignment = alignment;
    slot.myVisual->AddParagraph(paragraph, 0, 0);
    // Setting a text also shows it, so a slot hidden earlier reappears; to change one unseen, hide
    // it again afterwards.
    slot.myEntity->SetVisible(true);
}

void OverlayTexts::Place(const int32_t index, const float x, const float y)
{
    Entity* const entity = GetEntity(index);
    if (entity != nullptr)
        entity->SetPosition(x, y, 0.0f);
}

void OverlayTexts::SetShown(const int32_t index, const bool shown)
{
    Entity* const entity = GetEntity(index);
    if (entity != nullptr)
        entity->SetVisible(shown);
}

bool OverlayTexts::IsShown(const int32_t index) const
{
    const Entity* const entity = GetEntity(index);
    return entity != nullptr && entity->IsVisible();
}

// Covers the box given to the last SetText, not just the characters in it, so shorter text still
// marks the full box.
DirtyRect OverlayTexts::Area(const int32_t index, const int32_t screenWidth, const int32_t screenHeight) const
{
    const Text& text = myTexts[static_cast<size_t>(index)];
    if (text.myVisual == nullptr)
        return DirtyRect {};
    Vector position;
    text.myEntity->GetPosition(position, 0);
    return OverlayRect(position.x, position.y, text.myVisual->GetWidth(), text.myVisual->GetHeight(), screenWidth,
        screenHeight);
}

void OverlaySprite::Build(Utility::Factory& factory, const std::string& texture, const std::string& name,
    const int32_t left, const int32_t top, const int32_t side, const bool listed, const bool software, const bool shown)
{
    // The old sprite goes before the new texture is requested, so if that request throws, nothing
    // is left built.
    Release();
    const Vandrel::RefPtr<Vandrel::TextureResource> image = factory.CreateTexture(texture, true, software);
    // The panel's pictures are round on clear squares: the key keeps the software device's
    // blitter from copying the clear (black in the display's format) over the lines beside them,
    // as the alpha test keeps the hardware device from it.
    if (image)
        image->SetFlag(1);
    // The whole image is stretched or shrunk onto the square: a 64-pixel image with side 32 is
    // drawn at half size. With left 10 and top 20 that square runs to (42, 52). Without an image,
    // side stands in for its size.
    const int32_t width = image ? static_cast<int32_t>(image->GetWidth()) : side;
    const int32_t height = image ? static_cast<int32_t>(image->GetHeight()) : side;
    Build(image, name, width, height, DirtyRect { left, top, left + side, top + side }, 0.0f, listed, shown);
}

void OverlaySprite::Build(const Vandrel::RefPtr<Vandrel::TextureResource>& texture, const std::string& name,
    const int32_t texelWidth, const int32_t texelHeight, const DirtyRect& screen, const float depth, const bool listed,
    const bool shown)
{
    // Does nothing after the other overload, which has already released, but is needed by callers
    // that come here directly with a texture.
    Release();
    myEntity = NewEntity(myEnv, name, listed);
    myListed = listed;
    myEntity->SetVisible(shown);
    mySprite = new Vandrel::SpriteVisual;
    // A sprite that could not be attached is simply deleted, without the Release an attached one
    // gets. The entity remains, so IsBuilt and IsShown can be true with nothing drawn.
    if (!myDisplay.AttachComponent(myEntity, mySprite)) {
        delete mySprite;
        mySprite = nullptr;
        return;
    }
    // One row holding one sprite; the calls below address it as row 0, sprite 0, so these counts
    // come first.
    mySprite->SetRowCount(1);
    mySprite->SetSpriteCount(0, 1);
    mySprite->SetRowTexture(0, texture);
    mySprite->SetSpriteTexelRect(0, 0, 0, 0, texelWidth, texelHeight);
    mySprite->SetSpriteScreenRect(0, 0, screen.myLeft, screen.myTop, screen.myRight, screen.myBottom);
    mySprite->SetSpriteDepth(0, 0, depth);
}

void OverlaySprite::Release()
{
    // The sprite is released from the display before it is deleted, and both happen before its
    // entity goes.
    if (mySprite != nullptr) {
        mySprite->Release();
        delete mySprite;
        mySprite = nullptr;
    }
    if (myEntity != nullptr)
        DropEntity(myEnv, myEntity, myListed);
    // Makes IsBuilt false and a repeated Release harmless, as when the destructor follows an
    // explicit one.
    myEntity = nullptr;
}

void OverlaySprite::SetShown(const bool shown)
{
    if (myEntity != nullptr)
        myEntity->SetVisible(shown);
}

bool OverlaySprite::IsShown() const { return myEntity != nullptr && myEntity->IsVisible(); }
