// The power-up item, its icon and the kinds' files.
#include "Code/Actors/PowerUp.h"

#include "Code/World/DirtyRects.h"
#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"

#include <array>

namespace {

// Ties each power-up kind to its model and icon and builds the item from them. The constructor
// fixes both paths and loads the icon hidden, while the item's own model waits for Load, so an
// arena without visuals can keep the item as a mere kind and position. The dirty-rectangle methods
// then cover what item and icon draw.
struct KindFiles {
    const char* myModel;
    const char* myIcon;
};

// Looked up by kind, so the rows must keep the order of the PowerUpKind constants: THIEF is 5 and
// takes the sixth row. A missing row would compile and leave null names.
constexpr std::array<KindFiles, PowerUpKind::COUNT> KIND_FILES { {
    { "speedup.extracted.visual", "speedupicon.tga" },
    { "stun.extracted.visual", "stunicon.tga" },
    { "magnetic.extracted.visual", "magneticicon.tga" },
    { "strong.extracted.visual", "strongicon.tga" },
    { "multiplier.extracted.visual", "multipliericon.tga" },
    { "thief.extracted.visual", "thieficon.tga" },
    { "power.extracted.visual", "powericon.tga" },
} };

constexpr float ITEM_SCALE = 0.025f;

} // namespace

// at() throws for a kind outside the table, NONE included, since -1 becomes a huge index.
const char* PowerUpKind::ModelFile(const int16_t kind) { return KIND_FILES.at(kind).myModel; }
const char* PowerUpKind::IconFile(const int16_t kind) { return KIND_FILES.at(kind).myIcon; }

PowerUp::PowerUp(const int16_t kind)
    : myKind(kind)
    , myIcon(std::make_unique<Thing>())
{
    myIsNetworked = true;
    myModelPath = std::string(PowerUpKind::FOLDER) + PowerUpKind::ModelFile(kind);
    myIcon->myIsSprite = true;
    myIcon->mySpriteFlag = true;
    myIcon->myHasShadow = false;
    myIcon->myModelPath = std::string(PowerUpKind::FOLDER) + PowerUpKind::IconFile(kind);
    myIcon->Load();
    myIcon->ForceVisible(false);
}

PowerUp::~PowerUp() = default;

void PowerUp::Load()
{
    Thing::Load();
    SetScale(Vector(ITEM_SCALE, ITEM_SCALE, ITEM_SCALE));
}

// The software renderer's dirty rectangles need a projection the actors cannot reach yet.
void PowerUp::AddDirtyRects()
{
    if (GetModelEntity() == nullptr)
        return;
    const float size = PhysicsSizes::PowerUpPickupDistance() * 2.0f * SCENE_SCALE;
    AddEntityDirtyRect(GetModelEntity(), size + 1.0f);
    AddEntityDirtyRect(GetShadowEntity(), size + 0.5f);
}

void PowerUp::AddIconDirtyRect()
{
    // The icon floats over the player who holds the power-up.
    if (myIcon->IsVisible())
        AddEntityDirtyRect(myIcon->GetModelEntity(), ICON_RECT_RADIUS);
}
