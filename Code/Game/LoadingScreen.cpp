// The loading picture's tiles built, shown and released.
#include "Code/Game/LoadingScreen.h"

#include "Code/Shell/Simulation.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/UtilityExtensions/VandrelGetter.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/SpriteVisual.h"

namespace {

// Shows a 512 x 512 picture as four overlay sprites that meet at the middle of the screen. Show
// finds the middle and has BuildTile make each tile's entity, sprite and texture, which are kept
// in arrays under the tile's number. A null visual marks a tile as not built, and Release goes by
// that. BuildTile overwrites its entries without looking at them, so Release has to come between
// two calls of Show.
constexpr const char* TILE_PREFIX = "assets/textures/loading_screen";

} // namespace

std::string LoadingScreen::TilePath(const int32_t tile) { return TILE_PREFIX + std::to_string(tile) + ".png"; }

// On an 800 x 600 screen the middle is (400, 300): tile 0 starts at (144, 44) and tile 2 at (400,
// 300). On a screen smaller than the picture the corners become negative.
void LoadingScreen::TileCorner(const int32_t tile, const int32_t cx, const int32_t cy, int32_t& x, int32_t& y)
{
    const bool right = tile == 1 || tile == 2;
    const bool lower = tile == 2 || tile == 3;
    x = right ? cx : cx - TILE_SIZE;
    y = lower ? cy : cy - TILE_SIZE;
}

LoadingScreen::LoadingScreen() = default;

// Released first, so that no tile outlives the screen in the overlay list.
LoadingScreen::~LoadingScreen() { Release(); }

void LoadingScreen::Show()
{
    const int32_t cx = static_cast<int32_t>(ScreenWidth() / 2);
    const int32_t cy = static_cast<int32_t>(ScreenHeight() / 2);
    for (int32_t tile = 0; tile < TILES; ++tile)
        BuildTile(tile, cx, cy);
}

void LoadingScreen::BuildTile(const int32_t tile, const int32_t cx, const int32_t cy)
{
    Entity* const entity = new Entity;
    myEntities[tile] = entity;
    OverlayEnv().Add(entity);
    myVisuals[tile] = std::make_unique<Vandrel::SpriteVisual>();
    Vandrel::SpriteVisual& visual = *myVisuals[tile];
    theDisplay->AttachComponent(entity, &visual);
    visual.SetRowCount(1);
    visual.SetSpriteCount(0, 1);
    int32_t x = 0;
    int32_t y = 0;
    TileCorner(tile, cx, cy, x, y);
    visual.SetSpriteTexelRect(0, 0, 0, 0, TILE_SIZE, TILE_SIZE);
    visual.SetSpriteScreenRect(0, 0, x, y, x + TILE_SIZE, y + TILE_SIZE);
    visual.SetSpriteDepth(0, 0, SPRITE_DEPTH);
    // The entity and visual are already stored by now, so Release can clear the tile away even if
    // this load throws.
    myTextures[tile] = LoadTexture(TilePath(tile));
    visual.SetRowTexture(0, myTextures[tile]);
    if (myTextures[tile])
        myTextures[tile]->SetFlag(false);
    entity->SetVisible(true);
}

void LoadingScreen::SetVisible(const bool visible)
{
    for (Entity* const entity : myEntities)
        if (entity != nullptr)
            entity->SetVisible(visible);
}

void LoadingScreen::Release()
{
    for (int32_t tile = 0; tile < TILES; ++tile) {
        // Tiles already released are skipped, which lets the destructor follow an explicit
        // Release.
        if (!myVisuals[tile])
            continue;
        // The visual goes before the entity it is attached to. The texture reference stays until a
        // later Show replaces it or the screen is destroyed.
        myVisuals[tile]->Release();
        myVisuals[tile].reset();
        OverlayEnv().Remove(myEntities[tile], true);
        myEntities[tile] = nullptr;
    }
}
