// The loading picture: its four tiles around the middle of the screen as overlay sprites, their
// release, and the game object showing and hiding it.
#include "Code/Game/LoadingScreen.h"
#include "Code/Shell/Simulation.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Vandrel/SpriteVisual.h"
#include "tests/Code/Game/GameSessionFixture.h"
#include "tests/Support/PngFiles.h"

#include <algorithm>

namespace {

// The cast is unchecked: it holds only while the display passed in runs on a RecordingDevice.
Support::RecordingDevice& DeviceOf(const Vandrel::Display& display)
{
    return *static_cast<Support::RecordingDevice*>(display.GetDevice());
}

// The four tile images in the current folder and a screen of the fixture's size, the screen
// size put back afterwards.
class LoadingTiles {
public:
    // The old screen size is read in the initialiser list, before the body overwrites it. The
    // folder must outlive nothing here, as it is used only while the images are written.
    LoadingTiles(const Support::TempDir& folder, const uint32_t width, const uint32_t height)
        : myWidth(ScreenWidth()), myHeight(ScreenHeight())
    {
        std::filesystem::create_directories(folder.Path() / "assets/textures");
        // Each tile gets a colour of its own, from 0xFF102030 for tile 0 to 0xFF102033 for tile 3.
        for (int32_t tile = 0; tile < LoadingScreen::TILES; ++tile)
            Support::WriteSolidPng((folder.Path() / LoadingScreen::TilePath(tile)).string(), 256, 256,
                0xFF102030u + static_cast<uint32_t>(tile));
        ScreenWidth() = width;
        ScreenHeight() = height;
    }
    ~LoadingTiles()
    {
        ScreenWidth() = myWidth;
        ScreenHeight() = myHeight;
    }
    // A copy would write the saved screen size back a second time when it is destroyed, so copying
    // is ruled out.
    LoadingTiles(const LoadingTiles&) = delete;
    LoadingTiles& operator=(const LoadingTiles&) = delete;

private:
    const uint32_t myWidth;
    const uint32_t myHeight;
};

class LoadingScreenTest : public GameTest {
protected:
    Support::RecordingDevice& Device() { return DeviceOf(myDisplay); }
    // Looks for the entity among the visuals the overlay collects, by comparing pointers. This is
    // a narrower question than GetCount: a tile that is hidden but still held by a screen is not
    // found here.
    static bool Listed(const Entity* entity)
    {
        Vandrel::ElementList shown;
        OverlayEnv().Collect(Vandrel::COMPONENT_VISUAL, shown);
        return std::find(shown.begin(), shown.end(), entity) != shown.end();
    }

    // A member of the derived fixture is built after the base's folder and destroyed before it, so
    // the folder exists when the images are written.
    LoadingTiles myTiles{myFolder, WIDTH, HEIGHT};
};

// The tiles run clockwise from the top left and meet at the middle of the screen. For 640 x 480
// the middle is (320, 240), so tile 0 starts at 320 - 256 = 64 and 240 - 256 = -16. For 1023 x 767
// the middle is (511, 383), which puts tile 0 at (255, 127).
TEST_F(LoadingScreenTest, TheTilesAreTheFourQuartersOfAPictureCentredOnTheScreen)
{
    const struct {
        uint32_t myWidth;
        uint32_t myHeight;
        int32_t myCorners[4][2];
    } cases[] = {
        // The picture is larger than the screen and reaches past its top and bottom edges.
        {640, 480, {{64, -16}, {320, -16}, {320, 240}, {64, 240}}},
        {800, 600, {{144, 44}, {400, 44}, {400, 300}, {144, 300}}},
        // The middle is halved with integer division.
        {1023, 767, {{255, 127}, {511, 127}, {511, 383}, {255, 383}}},
    };
    for (const auto& c : cases) {
        ScreenWidth() = c.myWidth;
        ScreenHeight() = c.myHeight;
        // The overlay list is shared, so the test compares against the count before the show and
        // not against zero.
        const uint32_t listedBefore = OverlayEnv().GetCount();
        LoadingScreen screen;
        screen.Show();
        EXPECT_EQ(OverlayEnv().GetCount(), listedBefore + 4);
        // Each texture is told that its sprites test no alpha.
        EXPECT_EQ(Device().CallsNamed("SetTextureColourKey").size(), 4u);
        // The recorded calls are dropped so that the next screen size counts only its own four.
        Device().myCalls.clear();
        for (int32_t tile = 0; tile < LoadingScreen::TILES; ++tile) {
            const std::string at = std::to_string(c.myWidth) + " tile " + std::to_string(tile);
            const Vandrel::SpriteVisual* const visual = screen.GetVisual(tile);
            // The assertions end the test here, because the lines below use the visual and its
            // first sprite.
            ASSERT_NE(visual, nullptr) << at;
            ASSERT_EQ(visual->GetRowCount(), 1) << at;
            ASSERT_EQ(visual->GetSpriteCount(0), 1) << at;
            Vandrel::PixelRect rect;
            visual->GetSpriteTexelRect(rect, 0, 0);
            EXPECT_EQ(rect, (Vandrel::PixelRect{0, 0, 256, 256})) << at;
            visual->GetSpriteScreenRect(rect, 0, 0);
            const int32_t x = c.myCorners[tile][0];
            const int32_t y = c.myCorners[tile][1];
            // Right and bottom are the corner plus 256, one past the last pixel, so neighbouring
            // tiles share an edge value without a gap or an overlap.
            EXPECT_EQ(rect, (Vandrel::PixelRect{x, y, x + 256, y + 256})) << at;
            EXPECT_EQ(visual->GetSpriteDepth(0, 0), 4.0f) << at;
            Vandrel::RefPtr<Vandrel::TextureResource> texture;
            visual->GetRowTexture(texture, 0);
            ASSERT_TRUE(texture) << at;
            EXPECT_EQ(texture->GetName(), "assets/textures/loading_screen" + std::to_string(tile) + ".png") << at;
            // The sprite must draw with the very texture object the screen holds, not with a
            // second one loaded under the same name.
            EXPECT_EQ(texture.Get(), screen.GetTexture(tile).Get()) << at;
            EXPECT_FALSE(Device().myTextures.at(texture->GetHandle().Id()).myHasColourKey) << at;
            EXPECT_TRUE(Listed(screen.GetEntity(tile))) << at;
        }
        screen.Release();
        EXPECT_EQ(OverlayEnv().GetCount(), listedBefore);
        for (int32_t tile = 0; tile < LoadingScreen::TILES; ++tile) {
            EXPECT_EQ(screen.GetVisual(tile), nullptr);
            EXPECT_EQ(screen.GetEntity(tile), nullptr);
        }
    }
}

// Hiding and releasing are allowed before the first show, when there are no entities to act on,
// and must leave the overlay list as it was.
TEST_F(LoadingScreenTest, HiddenTilesAreNotDrawnAndAScreenNeverBuiltReleasesNothing)
{
    LoadingScreen screen;
    const uint32_t listedBefore = OverlayEnv().GetCount();
    screen.SetVisible(false);
    screen.Release();
    EXPECT_EQ(OverlayEnv().GetCount(), listedBefore);

    screen.Show();
    screen.SetVisible(false);
    for (int32_t tile = 0; tile < LoadingScreen::TILES; ++tile)
        EXPECT_FALSE(Listed(screen.GetEntity(tile))) << tile;
    screen.SetVisible(true);
    for (int32_t tile = 0; tile < LoadingScreen::TILES; ++tile)
        EXPECT_TRUE(Listed(screen.GetEntity(tile))) << tile;
}

// A show that throws partway must leave no tile behind. The count is read after the inner block
// closes, so tiles taken off by the screen's destructor count as cleaned up too.
TEST_F(LoadingScreenTest, AMissingTileImageFailsTheShow)
{
    std::filesystem::remove(myFolder.Path() / LoadingScreen::TilePath(2));
    const uint32_t listedBefore = OverlayEnv().GetCount();
    {
        LoadingScreen screen;
        EXPECT_ANY_THROW(screen.Show());
    }
    EXPECT_EQ(OverlayEnv().GetCount(), listedBefore);
}

TEST_F(LoadingScreenTest, TheInstallationHoldsTheFourTilesAtTheirSize)
{
    // The tile paths are relative, so this change of folder makes the show load the installation's
    // images in place of the plain ones the fixture wrote. It has to come before Show.
    const Support::CurrentDir installation(SORVANTO_INSTALL);
    LoadingScreen screen;
    screen.Show();
    for (int32_t tile = 0; tile < LoadingScreen::TILES; ++tile) {
        ASSERT_TRUE(screen.GetTexture(tile)) << tile;
        EXPECT_EQ(screen.GetTexture(tile)->GetWidth(), 256) << tile;
        EXPECT_EQ(screen.GetTexture(tile)->GetHeight(), 256) << tile;
    }
}

class GameLoadingTest : public GameSessionTest {
protected:
    Support::RecordingDevice& Device() { return DeviceOf(myDisplay); }

    LoadingTiles myTiles{myFolder, WIDTH, HEIGHT};
};

// The second show adds no tiles, since the count rises by 4 and not 8, but it does hide the
// client's players again, which gives two "client hidden" entries. A single hide then undoes both
// shows.
TEST_F(GameLoadingTest, InHardwareTheGameShowsThePictureOnItsColourSkipsTwoUpdatesAndHidesThePlayers)
{
    CommandLine::Set("Castle/Level1 2");
    Game game(false);
    game.StartSession();
    // Counted after the session has started, so anything the start puts on the overlay is not
    // taken for a tile.
    const uint32_t listedBefore = OverlayEnv().GetCount();
    game.ShowLoadingScreen();
    game.ShowLoadingScreen();
    ASSERT_NE(game.myLoadingScreen, nullptr);
    EXPECT_EQ(OverlayEnv().GetCount(), listedBefore + 4);
    EXPECT_EQ(game.myLoadingShown, 1);
    EXPECT_EQ(game.myFramesToSkip, 2);
    EXPECT_EQ(game.myRedrawAll, 0);
    EXPECT_EQ(game.myRecapture, 1);
    // The clear colour is 76, 77 and 149 in 256ths, and it goes back to black when the picture is
    // hidden.
    EXPECT_EQ(Device().myClearColour, (Vandrel::Colour{0.296875f, 0.30078125f, 0.58203125f, 1.0f}));
    EXPECT_EQ(Count("client hidden"), 2);
    EXPECT_EQ(Count("server hidden"), 0);

    game.HideLoadingScreen();
    EXPECT_EQ(game.myLoadingScreen, nullptr);
    EXPECT_EQ(OverlayEnv().GetCount(), listedBefore);
    EXPECT_EQ(Device().myClearColour, (Vandrel::Colour{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Count("client visible"), 1);

    // With nothing shown only the players come back; the clear colour stays.
    Device().myClearColour = Vandrel::Colour{1.0f, 1.0f, 1.0f, 1.0f};
    // A hide without a picture must not touch the clear colour. White is set first because black
    // would look the same whether or not the hide had reset it.
    game.HideLoadingScreen();
    EXPECT_EQ(Count("client visible"), 2);
    EXPECT_EQ(Device().myClearColour, (Vandrel::Colour{1.0f, 1.0f, 1.0f, 1.0f}));
}

// The capture flag is the only result that varies with the set-up. The other flags are the reverse
// of the hardware case: everything is redrawn (1, not 0) and no updates are skipped (0, not 2).
TEST_F(GameLoadingTest, InSoftwareOnlyAHostsFirstLevelOrRoundForSeveralPlayersKeepsTheCapture)
{
    const struct {
        GameSetUp mySetUp;
        uint8_t myRecapture;
    } cases[] = {
        {{1, 1, 0, 7, 1}, 1}, {{2, 0, 3, 0, 1}, 1}, {{2, -1, 0, 5, 1}, 1},
        {{0, 0, 0, 0, 1}, 0}, {{1, 1, 1, 0, 1}, 0}, {{1, 0, 0, 4, 1}, 0}, {{2, 1, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        // Each row gets a new game, so flags set by one show can't carry over into the next row.
        Game game(true);
        c.mySetUp.ApplyTo(game);
        game.ShowLoadingScreen();
        const std::string at = c.mySetUp.Describe();
        EXPECT_EQ(game.myRecapture, c.myRecapture) << at;
        EXPECT_EQ(game.myRedrawAll, 1) << at;
        EXPECT_EQ(game.myFramesToSkip, 0) << at;
        EXPECT_EQ(game.myLoadingShown, 1) << at;
    }
}

} // namespace
