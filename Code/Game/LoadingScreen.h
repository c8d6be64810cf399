// The picture shown while a level loads: four 256-pixel tiles drawn as overlay sprites around
// the middle of the screen.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Entity;
namespace Vandrel {
class SpriteVisual;
}

// Main thread only; the display and the resource getter must exist while tiles are built.
class LoadingScreen {
public:
    static constexpr int32_t TILES = 4;
    static constexpr int32_t TILE_SIZE = 256;
    // The sort depth of the tiles' sprites.
    static constexpr float SPRITE_DEPTH = 4.0f;

    // Tile i's image: TILE_PREFIX + i + ".png".
    static std::string TilePath(int32_t tile);
    // The screen pixel (y down) of tile i's top-left corner around the middle (cx, cy): the
    // top-left, top-right, bottom-right and bottom-left quarters in turn.
    static void TileCorner(int32_t tile, int32_t cx, int32_t cy, int32_t& x, int32_t& y);

    // Nothing built.
    LoadingScreen();
    // Releases what is still built, then gives back the textures.
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Builds the four tiles in the overlay list for the screen size, shown. A missing image
    // fails as its texture load does.
    void Show();
    void SetVisible(bool visible);
    // Each built tile's visual released and deleted, its entity unlisted and deleted; nothing
    // for tiles never built.
    void Release();

    // Null for a tile not built.
    const Vandrel::SpriteVisual* GetVisual(int32_t tile) const { return myVisuals[tile].get(); }
    const Entity* GetEntity(int32_t tile) const { return myEntities[tile]; }
    const Vandrel::RefPtr<Vandrel::TextureResource>& GetTexture(int32_t tile) const { return myTextures[tile]; }

private:
    void BuildTile(int32_t tile, int32_t cx, int32_t cy);

    std::array<std::unique_ptr<Vandrel::SpriteVisual>, TILES> myVisuals;
    std::array<Vandrel::RefPtr<Vandrel::TextureResource>, TILES> myTextures;
    // Listed in the overlay while they exist.
    std::array<Entity*, TILES> myEntities{};
};
