// The wizard's hat and spells: the banner's and end icon's pictures, their places and blinking,
// the 15 seconds and the wear-off, the earthquake, hiccups and even-the-odds, and where and when
// the hat jumps.
#include "tests/Code/Actors/ArenaFixture.h"

#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/ZanwickSpells.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <cmath>

namespace {

using ActorsTests::ArenaTest;
using ActorsTests::RecordingPanel;

class SpellsTest : public ArenaTest {
protected:
    ~SpellsTest() override { LevelBounds = mySavedBounds; }

    // A client arena (a local player) or the server side, with its level made.
    std::unique_ptr<Arena> MakeArena(const bool client)
    {
        auto arena = std::make_unique<Arena>(myHost);
        if (client)
            arena->SetLocalPlayer(0);
        arena->SetVisualsEnabled(false);
        arena->CreateLevel();
        return arena;
    }

    void Update(Arena& arena, const double time, GameMessage* out = nullptr)
    {
        myHost.myGameTime = time;
        GameMessage message;
        arena.GetSpells().Update(out ? *out : message, arena.IsServerSide());
    }

    RecordingPanel& Panel(Arena& arena, const int32_t slot) { return static_cast<RecordingPanel&>(*arena.GetScorePanel(slot)); }

    // The last picture made of texture; fails the test when there is none.
    const ActorsTests::PictureRecord& Picture(const std::string& texture) const
    {
        for (auto it = myHost.myPictures.rbegin(); it != myHost.myPictures.rend(); ++it)
            if ((*it)->myDesc.myTexture == texture)
                return **it;
        ADD_FAILURE() << "no picture of " << texture;
        static const ActorsTests::PictureRecord none;
        return none;
    }
    const ActorsTests::PictureRecord& EndIcon() const { return Picture(ZanwickSpells::END_ICON); }

    Geometry::AABox mySavedBounds = LevelBounds;
};

// Seen from 0 to 1 s and from 2 to 3 s after the cast, hidden from 3 s on: the sign and its
// picture on the overlay alike.
TEST_F(SpellsTest, TheBannerBlinksTwiceWhileTheRoundIsPlayed)
{
    auto arena = MakeArena(true);
    const ActorsTests::PictureRecord& banner = Picture("assets/textures/zanwick_bouncybouncy.tga");
    EXPECT_FALSE(banner.myShown);
    arena->GetSpells().Cast(ZanwickSpells::BOUNCY);
    const std::pair<double, bool> shown[] = { { 0.0, true }, { 0.5, true }, { 0.99, true }, { 1.0, false }, { 1.5, false },
        { 2.0, true }, { 2.9, true }, { 3.0, false }, { 3.5, false }, { 4.0, false }, { 6.0, false } };
    for (const auto& [time, visible] : shown) {
        Update(*arena, time);
        EXPECT_EQ(arena->GetSpells().GetBanner().myShown, visible) << time;
        EXPECT_EQ(banner.myShown, visible) << time;
    }
    EXPECT_FALSE(arena->GetSpells().GetBanner().myBlinking);
    // A second cast shows it again; leaving play hides it at the next update.
    arena->GetSpells().Cast(ZanwickSpells::STICKY);
    Update(*arena, 6.5);
    EXPECT_TRUE(arena->GetSpells().GetBanner().myShown);
    EXPECT_TRUE(banner.myShown);
    myHost.myState = 11;
    Update(*arena, 6.6);
    EXPECT_FALSE(arena->GetSpells().GetBanner().myShown);
    EXPECT_FALSE(banner.myShown);
    EXPECT_FALSE(arena->GetSpells().GetBanner().myBlinking);
    // The level's end deletes both pictures.
    arena->Teardown();
    EXPECT_TRUE(banner.myDeleted);
    EXPECT_TRUE(EndIcon().myDeleted);
}

// The end icon blinks as the banner does, from the wear-off at 15 s.
TEST_F(SpellsTest, TheEndIconBlinksTwiceAfterTheWearOff)
{
    auto arena = MakeArena(true);
    arena->GetSpells().Cast(ZanwickSpells::HICCUPS);
    const std::pair<double, bool> shown[] = { { 14.9, false }, { 15.0, true }, { 15.9, true }, { 16.0, false },
        { 17.0, true }, { 17.99, true }, { 18.0, false }, { 19.0, false }, { 21.0, false } };
    for (const auto& [time, visible] : shown) {
        Update(*arena, time);
        EXPECT_EQ(arena->GetSpells().GetEndIcon().myShown, visible) << time;
        EXPECT_EQ(EndIcon().myShown, visible) << time;
    }
    arena->Teardown();
}

// Both signs centred across the screen (its width halved first), 0.14 of its height from the
// top, each edge truncated after the size is added; sort depth 4.
TEST(SpellSigns, TheirPlacesOnTheScreen)
{
    struct Case {
        int32_t myWidth;
        int32_t myHeight;
        int32_t mySide;
        int32_t mySignHeight;
        int32_t myLeft;
        int32_t myTop;
        int32_t myRight;
        int32_t myBottom;
    };
    // 0.14 x 480 = 67.2, x 600 = 84, x 767 = 107.38.
    const Case cases[] = { { 640, 480, 128, 32, 256, 67, 384, 99 }, { 640, 480, 64, 64, 288, 67, 352, 131 },
        { 800, 600, 128, 32, 336, 84, 464, 116 }, { 1023, 767, 128, 32, 447, 107, 575, 139 },
        { 1023, 767, 64, 64, 479, 107, 543, 171 } };
    for (const Case& c : cases) {
        const OverlayPictureDesc desc = ZanwickSpells::SignPlace("x.tga", c.mySide, c.mySignHeight, c.myWidth, c.myHeight);
        EXPECT_EQ(desc.myTexture, "x.tga");
        EXPECT_EQ(desc.myTexelWidth, c.mySide);
        EXPECT_EQ(desc.myTexelHeight, c.mySignHeight);
        EXPECT_EQ(desc.myLeft, c.myLeft) << c.myWidth << " " << c.mySide;
        EXPECT_EQ(desc.myTop, c.myTop) << c.myHeight << " " << c.mySide;
        EXPECT_EQ(desc.myRight, c.myRight) << c.myWidth << " " << c.mySide;
        EXPECT_EQ(desc.myBottom, c.myBottom) << c.myHeight << " " << c.mySide;
        EXPECT_EQ(desc.myDepth, 4.0f);
    }
}

// Every arena makes both signs, hidden, the banner of the hat's spell: the game's pick in the
// wizard's level, else the level's; a spell outside the table has no banner picture but still
// runs its clock.
TEST_F(SpellsTest, EachArenaMakesTheHatSpellsBannerAndTheEndIcon)
{
    struct Case {
        int myType;
        int32_t myPick;
        const char* myBanner;
    };
    const Case cases[] = { { LevelType::TIMED, 5, "assets/textures/zanwick_bouncybouncy.tga" },
        { LevelType::WIZARD, 3, "assets/textures/zanwick_supergrip.tga" },
        { LevelType::WIZARD, 6, "assets/textures/zanwick_earthquake.tga" }, { LevelType::WIZARD, 9, nullptr } };
    for (const Case& c : cases) {
        for (const bool client : { true, false }) {
            LevelType::Set(c.myType);
            myHost.myWizardPick = c.myPick;
            myHost.myPictures.clear();
            myHost.myGameTime = 0.0;
            auto arena = MakeArena(client);
            ASSERT_EQ(myHost.myPictures.size(), c.myBanner ? 2u : 1u) << c.myPick;
            const ActorsTests::PictureRecord& icon = EndIcon();
            EXPECT_EQ(icon.myDesc.myLeft, 288);
            EXPECT_EQ(icon.myDesc.myBottom, 131);
            EXPECT_FALSE(icon.myShown);
            if (c.myBanner) {
                const ActorsTests::PictureRecord& banner = Picture(c.myBanner);
                EXPECT_EQ(banner.myDesc.myTexelWidth, 128);
                EXPECT_EQ(banner.myDesc.myLeft, 256);
                EXPECT_EQ(banner.myDesc.myTop, 67);
                EXPECT_FALSE(banner.myShown);
            }
            arena->GetSpells().Cast(c.myPick);
            EXPECT_TRUE(arena->GetSpells().GetBanner().myShown);
            Update(*arena, 15.0);
            EXPECT_EQ(arena->GetActiveSpell(), ZanwickSpells::NO_SPELL);
            arena->Teardown();
        }
    }
}

// A spell lasts 15 s; only those that act while they last end with the icon and its sound.
TEST_F(SpellsTest, SpellsEndAfter15SecondsAndTheOnceOnlyOnesSilently)
{
    struct Case {
        int mySpell;
        bool myIcon;
    };
    const Case cases[] = { { ZanwickSpells::BOUNCY, true }, { ZanwickSpells::SCORE_BOOSTER, true },
        { ZanwickSpells::EARTHQUAKE, false }, { ZanwickSpells::EVEN_THE_ODDS, false } };
    for (const Case& c : cases) {
        auto arena = MakeArena(true);
        myHost.mySounds.clear();
        myHost.myGameTime = 100.0;
        arena->GetSpells().Cast(c.mySpell);
        Update(*arena, 114.9);
        EXPECT_EQ(arena->GetActiveSpell(), c.mySpell);
        Update(*arena, 115.0);
        EXPECT_EQ(arena->GetActiveSpell(), ZanwickSpells::NO_SPELL) << c.mySpell;
        EXPECT_EQ(arena->GetSpells().GetEndIcon().myShown, c.myIcon) << c.mySpell;
        EXPECT_EQ(myHost.mySounds, c.myIcon ? std::vector<std::string> { "SFX_ZANWICK_WEARS_OFF" } : std::vector<std::string> {})
            << c.mySpell;
        arena->Teardown();
    }
    // The server side ends the spell too, with neither icon nor sound of its own.
    auto server = MakeArena(false);
    myHost.mySounds.clear();
    myHost.myGameTime = 0.0;
    server->GetSpells().Cast(ZanwickSpells::BOUNCY);
    Update(*server, 15.0);
    EXPECT_EQ(server->GetActiveSpell(), ZanwickSpells::NO_SPELL);
    EXPECT_FALSE(server->GetSpells().GetEndIcon().myShown);
    EXPECT_TRUE(myHost.mySounds.empty());
    server->Teardown();
}

// The leader loses a fifth of its round points, truncated, from both its round and its total;
// the lead mark then goes to whoever leads.
TEST_F(SpellsTest, EvenTheOddsTakesAFifthFromTheLeader)
{
    struct Case {
        int32_t myLeader;
        int32_t mySecond;
        int32_t myLeft;
        int32_t myMarked;
    };
    const Case cases[] = { { 14, 0, 12, 0 }, { 4, 0, 4, 0 }, { 5, 0, 4, 0 }, { 14, 13, 12, 1 } };
    for (const Case& c : cases) {
        auto arena = MakeArena(true);
        arena->CreatePlayer(0, 0, false);
        arena->CreatePlayer(1, 0, false);
        Panel(*arena, 0).SetPoints(c.myLeader, 100);
        Panel(*arena, 1).SetPoints(c.mySecond, 100);
        arena->GetSpells().Cast(ZanwickSpells::EVEN_THE_ODDS);
        EXPECT_EQ(Panel(*arena, 0).myScore, c.myLeft) << c.myLeader;
        EXPECT_EQ(Panel(*arena, 0).myTotal, 100 - (c.myLeader - c.myLeft)) << c.myLeader;
        EXPECT_EQ(Panel(*arena, 1).myScore, c.mySecond);
        EXPECT_EQ(Panel(*arena, c.myMarked).myLeading, true) << c.myLeader << " " << c.mySecond;
        EXPECT_EQ(Panel(*arena, 1 - c.myMarked).myLeading, false);
        arena->Teardown();
    }
}

// Each body is thrown 3 to 5.97 a second on each axis, x and y of a drawn sign, z upwards,
// drawn in the order x value, x sign, y value, y sign, z value; empty slots draw nothing.
TEST_F(SpellsTest, TheEarthquakeThrowsEveryPlayerInTheDrawsOrder)
{
    auto arena = MakeArena(true);
    arena->CreatePlayer(0, 0, false);
    arena->CreatePlayer(2, 0, false);
    Maths::CSRand(7);
    std::vector<Vector> expected;
    for (int player = 0; player < 2; ++player) {
        float v[3];
        for (int axis = 0; axis < 3; ++axis) {
            v[axis] = (static_cast<float>(Maths::CRand() % 100) * 0.01f + 1.0f) * 3.0f;
            if (axis < 2 && Maths::CRand() % 2 != 0)
                v[axis] = -v[axis];
        }
        expected.emplace_back(v[0], v[1], v[2]);
    }
    Maths::CSRand(7);
    arena->GetSpells().Cast(ZanwickSpells::EARTHQUAKE);
    const int32_t slots[] = { 0, 2 };
    for (int i = 0; i < 2; ++i) {
        const Vector& velocity = arena->GetPlayer(slots[i])->GetBody().myVelocity;
        EXPECT_FLOAT_EQ(velocity.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(velocity.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(velocity.z, expected[i].z) << i;
        EXPECT_GE(std::abs(velocity.x), 3.0f);
        EXPECT_LE(std::abs(velocity.x), 5.97f + 1e-4f);
    }
    arena->Teardown();
}

// The first update kicks; every later kick comes at the first update more than 2 s after it.
TEST_F(SpellsTest, HiccupsKickEveryTwoSeconds)
{
    auto arena = MakeArena(true);
    arena->CreatePlayer(1, 0, false);
    Gub& player = *arena->GetPlayer(1);
    myHost.myGameTime = 100.0;
    arena->GetSpells().Cast(ZanwickSpells::HICCUPS);
    const std::pair<double, bool> kicks[] = { { 100.0, true }, { 101.0, false }, { 102.0, false }, { 102.01, true },
        { 104.0, false }, { 104.02, true } };
    size_t sounds = 0;
    for (const auto& [time, kicked] : kicks) {
        player.GetBody().myVelocity.z = 0.0f;
        Update(*arena, time);
        const float z = player.GetBody().myVelocity.z;
        if (kicked) {
            ++sounds;
            EXPECT_GE(z, 2.0f) << time;
            EXPECT_LE(z, 3.98f + 1e-4f) << time;
        } else {
            EXPECT_EQ(z, 0.0f) << time;
        }
    }
    EXPECT_EQ(myHost.mySounds, std::vector<std::string>(sounds, "SFX_ZANWICK_SPELL_4"));
    arena->Teardown();
}

TEST_F(SpellsTest, WhereTheHatJumps)
{
    LevelBounds = Geometry::AABox(Vector(0.0f, 0.0f, 0.0f), Vector(900.0f, 900.0f, 100.0f));
    Maths::CSRand(3);
    for (int i = 0; i < 500; ++i) {
        int16_t x = 0;
        int16_t y = 0;
        ASSERT_TRUE(ZanwickSpells::JumpTarget(ZanwickSpells::CENTRED_JUMP_LEVEL, x, y));
        EXPECT_LE(std::abs(x - 450), 149) << x;
        EXPECT_LE(std::abs(y - 450), 149) << y;
        ASSERT_TRUE(ZanwickSpells::JumpTarget(3, x, y));
        EXPECT_GE(x, 50);
        EXPECT_LE(x, 849);
        EXPECT_GE(y, 50);
        EXPECT_LE(y, 849);
    }
    // A box under 1 leaves nothing to draw in; a far box is held at 16 bits, not wrapped.
    int16_t x = 0;
    int16_t y = 0;
    LevelBounds = Geometry::AABox(Vector(0.0f, 0.0f, 0.0f), Vector(0.5f, 900.0f, 100.0f));
    EXPECT_FALSE(ZanwickSpells::JumpTarget(3, x, y));
    LevelBounds = Geometry::AABox(Vector(40000.0f, -40000.0f, 0.0f), Vector(40900.0f, 900.0f, 100.0f));
    ASSERT_TRUE(ZanwickSpells::JumpTarget(3, x, y));
    EXPECT_EQ(x, 32767);
    EXPECT_EQ(y, 50);
}

// The server side moves a shown hat every 5 s and sends the place; never in the wizard's
// level nor in Grab-a-Hat; a client side never decides a jump.
TEST_F(SpellsTest, TheHatJumpsEveryFiveSecondsOnTheServerSideOnly)
{
    struct Case {
        int myType;
        bool myServer;
        int32_t myItems;
    };
    const Case cases[] = { { LevelType::TIMED, true, 2 }, { LevelType::WIZARD, true, 0 }, { LevelType::GRAB_A_HAT, true, 0 },
        { LevelType::TIMED, false, 0 } };
    for (const Case& c : cases) {
        LevelType::Set(c.myType);
        auto arena = MakeArena(!c.myServer);
        myHost.myGameTime = 10.0;
        arena->GetSpells().ShowHat();
        ASSERT_TRUE(arena->GetSpells().GetHat()->IsShowAllowed());
        GameMessage message;
        for (const double time : { 14.9, 15.0, 19.0, 20.0 })
            Update(*arena, time, &message);
        EXPECT_EQ(message.GetItemCount(), c.myItems) << c.myType << " " << c.myServer;
        if (c.myItems > 0) {
            const Vector& hat = arena->GetSpells().GetHat()->GetPosition();
            EXPECT_GE(hat.x, 50.0f);
            EXPECT_GE(hat.y, 50.0f);
        }
        arena->Teardown();
    }
}

} // namespace
