// The ghosts: start places, models, drone paths, the phase cycle, the chase rules, the state
// record and the wizard's casting and summoning.
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/WizardRecord.h"

#include "Code/Actors/Fireball.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"

namespace {

using ActorsTests::Apply;
using ActorsTests::ArenaTest;

constexpr float RATE = 20.0f;
constexpr float SPEED = 4.0f;
constexpr float RADIUS = 12.0f;
constexpr float RISE_SECONDS = 1.0f;
constexpr float CHARGE_WAIT = 2.0f;
constexpr float CAST_SECONDS = 4.0f;

// The level of this name is one floor over the whole 0 to 900 box at height 0. Its own name,
// since the scenery models are kept by path from level to level.
constexpr const char* FLOOR_LEVEL = "GhostFloor";

void WriteFloorLevel(const Support::TempDir& folder)
{
    const std::string base = std::string("assets/Levels/") + FLOOR_LEVEL + "/a.extracted.";
    folder.Write(base + "visual", "");
    folder.Write(base + "properties.txt", "");
    Vandrel::Model model;
    // The file's y is the game's y negated. A post in the far corner gives the level its height.
    const float squares[][12] = { { 0, 0, 0, 0, -900, 0, 900, -900, 0, 900, 0, 0 },
        { 890, -890, 100, 890, -900, 100, 900, -900, 100, 900, -890, 100 } };
    for (const auto& data : squares) {
        Vandrel::Model::Surface& surface = *model.AddSurface();
        surface.SetVertexFormat(0);
        surface.AddFrame();
        surface.SetFrameVertices(0, 4, data);
        const uint16_t corners[] = { 0, 1, 2, 0, 2, 3 };
        surface.SetIndices(6, corners);
    }
    Os::StdioFile file(folder / (base + "model"), "wb");
    model.Save(file);
}

class GhostTest : public ArenaTest {
protected:
    GhostTest()
    {
        WriteFloorLevel(myFolder);
        myHost.myLevelPath = FLOOR_LEVEL;
        myRate = GetFrameRate();
        SetFrameRate(RATE);
        myOptions.SetFloat("PhysicsConsts_Sizes", 1, 0.0f);
        myOptions.SetFloat("PhysicsConsts_Sizes", 8, RADIUS);
        myOptions.SetFloat("PhysicsConsts_Sizes", 11, 0.0f);
        myOptions.SetFloat("Ghost", 1, 10.0f);
        myOptions.SetFloat("Ghost", 2, SPEED);
        myOptions.SetFloat("Ghost", 4, CHARGE_WAIT);
        myOptions.SetFloat("Ghost", 5, 1.0f);
        myOptions.SetFloat("Ghost", 7, 1.0f);
        myOptions.SetFloat("Ghost", 8, RISE_SECONDS);
        myOptions.SetFloat("Ghost", 9, 30.0f);
        myOptions.SetFloat("Ghost", 14, 0.5f);
        myOptions.SetFloat("Ghost", 15, 1.0f);
        myOptions.SetFloat("Ghost", 16, 1.0f);
        myOptions.SetFloat("Ghost", 17, 1.5f);
        myOptions.SetFloat("Ghost", 19, CAST_SECONDS);
        myOptions.SetFloat("Ghost", 21, 0.5f);
        myOptions.SetFloat("Ghost", 22, 2.0f);
    }
    ~GhostTest() override
    {
        SetFrameRate(myRate);
        Ghost::SetWizardSession(nullptr);
    }

    // One server step of ghost at the given game time.
    void Step(Ghost& ghost, const double time)
    {
        myHost.myGameTime = time;
        GameMessage message;
        ghost.Simulate(126, message);
    }

    // A player at position that the ghosts may catch.
    Gub& AddPlayer(Arena& arena, const int32_t slot, const Vector& position, const int32_t powerUp = -1)
    {
        arena.CreatePlayer(slot, 0, false);
        Gub& player = *arena.GetPlayer(slot);
        player.SetPosition(position);
        player.GetBody().myPosition = position;
        player.myPowerUp = powerUp;
        return player;
    }

    // A ghost of kind already active at position.
    std::unique_ptr<Ghost> ActiveGhost(Arena& arena, const int32_t kind, const Vector& position)
    {
        auto ghost = std::make_unique<Ghost>(&arena, 0, kind);
        ghost->SetPosition(position);
        ghost->SetPhase(Ghost::ACTIVE);
        return ghost;
    }

    // The wizard's state record in phase from a sender at his start slot, applied at time
    // while the round is played.
    void ApplyWizardRecord(Arena& arena, Ghost& wizard, const double time, const int32_t phase)
    {
        ActorsTests::ApplyWizardRecord(myHost, arena, wizard, time, phase);
    }

    float myRate = 0.0f;
};

float FlatDistance(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(GhostTables, StartSlotsModelsPathsAndRadii)
{
    const float slots[][2] = { { 0.4f, 0.4f }, { 0.6f, 0.4f }, { 0.4f, 0.6f }, { 0.6f, 0.6f } };
    for (int32_t index = 0; index < 4; ++index) {
        float x = 0.0f;
        float y = 0.0f;
        Ghost::StartFractions(index, x, y);
        EXPECT_EQ(x, slots[index][0]) << index;
        EXPECT_EQ(y, slots[index][1]) << index;
    }
    const std::pair<int32_t, std::string> models[] = { { 0, "" }, { 1, "Skarvo" }, { 4, "Grumo" },
        { 5, "Drone_Ghosts/Castle_Drone_ghost" }, { 10, "Drone_Ghosts/ZanwicksLab_Drone_ghost" }, { 11, "Zanwick" },
        { 12, "" }, { -1, "" } };
    for (const auto& [kind, name] : models)
        EXPECT_EQ(Ghost::ModelName(kind), name) << kind;
    // Forward and backward, wrapping at both ends of four points.
    const int32_t steps[][4] = { { 0, 4, 0, 1 }, { 3, 4, 0, 0 }, { 0, 4, 1, 3 }, { 2, 4, 1, 1 }, { 0, 0, 0, 0 } };
    for (const auto& s : steps)
        EXPECT_EQ(Ghost::NextPathPoint(s[0], s[1], s[2] != 0), s[3]) << s[0] << " " << s[2];
    // A start outside 0 to 1 is clamped onto the path; an empty path starts at 0.
    const std::pair<float, int32_t> starts[] = { { 0.0f, 0 }, { 0.5f, 1 }, { 1.0f, 3 }, { -0.5f, 0 }, { 7.0f, 3 } };
    for (const auto& [fraction, point] : starts) {
        DronePath path;
        path.myProperty.myC = fraction;
        path.myPoints.assign(4, Vector::ZERO);
        EXPECT_EQ(Ghost::DroneStartPoint(path), point) << fraction;
    }
    EXPECT_EQ(Ghost::DroneStartPoint(DronePath {}), 0);
    EXPECT_EQ(Ghost::STATE_RECORD_SIZE, 29);
}

TEST_F(GhostTest, NamedGhostsStartAtTheirSlotsAndTheRadiusGrowsInTheWizardsLevel)
{
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    const Vector size = LevelBounds.myMax - LevelBounds.myMin;
    for (int32_t index = 0; index < 4; ++index) {
        Ghost ghost(&arena, index, Ghost::SKARVO + index);
        float fx = 0.0f;
        float fy = 0.0f;
        Ghost::StartFractions(index, fx, fy);
        EXPECT_FLOAT_EQ(ghost.GetPosition().x, LevelBounds.myMin.x + size.x * fx);
        EXPECT_FLOAT_EQ(ghost.GetPosition().y, LevelBounds.myMin.y + size.y * fy);
        EXPECT_EQ(ghost.GetHome(), ghost.GetPosition());
        EXPECT_EQ(ghost.GetPhase(), Ghost::WAITING);
        EXPECT_FALSE(ghost.IsShowAllowed());
        EXPECT_EQ(ghost.myModelPath, "assets/Characters/" + Ghost::ModelName(index + 1));
        EXPECT_FLOAT_EQ(ghost.GetRadius(), RADIUS);
    }
    LevelType::Set(LevelType::WIZARD);
    EXPECT_FLOAT_EQ(Ghost(&arena, 0, Ghost::WIZARD).GetRadius(), 1.5f * RADIUS);
    myOptions.SetBool("Ghost", 6, true);
    const Ghost temporary(&arena, 0, Ghost::SKARVO);
    EXPECT_EQ(temporary.myModelPath, Ghost::TEMPORARY_VISUAL);
    EXPECT_FALSE(temporary.myIsAnimatedMesh);
    arena.Teardown();
}

// What the players' contact and the computer players see of a ghost: its own radius with the
// level's factor, and present only while shown, not waiting below the floor or sunk as eyes.
TEST_F(GhostTest, PlayersMeetAGhostAtItsOwnRadiusAndOnlyWhileItIsShown)
{
    myOptions.SetFloat("Ghost", 16, 2.0f);
    struct Case {
        int myLevelType;
        float myRadius;
    };
    for (const Case c : { Case { LevelType::TIMED, RADIUS }, Case { LevelType::GHOST_GANG, 2.0f * RADIUS },
             Case { LevelType::WIZARD, 1.5f * RADIUS } }) {
        LevelType::Set(c.myLevelType);
        WriteLevel(2, 1, c.myLevelType);
        Arena arena(myHost);
        arena.SetVisualsEnabled(false);
        arena.CreateLevel();
        ASSERT_GT(arena.GetGhostCount(), 0) << c.myLevelType;
        GhostContact seen;
        ASSERT_TRUE(arena.GetGhost(0, seen));
        EXPECT_FLOAT_EQ(seen.myRadius, c.myRadius) << c.myLevelType;
        EXPECT_FALSE(seen.myPresent) << "waiting below the floor, level type " << c.myLevelType;
        arena.Teardown();
    }
    // A named ghost's record shows it as its phase says, and present follows.
    LevelType::Set(LevelType::GHOST_GANG);
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    Ghost& ghost = *arena.GetGhosts()[0];
    ASSERT_NE(ghost.GetKind(), Ghost::WIZARD);
    myHost.myState = 4;
    for (const auto& [phase, present] : { std::pair { Ghost::EMERGING, true }, std::pair { Ghost::ACTIVE, true },
             std::pair { Ghost::EATEN, false }, std::pair { Ghost::WAITING, false } }) {
        ghost.SetPhase(phase);
        GameMessage written;
        ghost.Simulate(126, written);
        GameMessage applied;
        applied.ReadFrom(written);
        ghost.ApplyMessage(126, applied);
        GhostContact seen;
        ASSERT_TRUE(arena.GetGhost(0, seen));
        EXPECT_EQ(seen.myPresent, present) << "phase " << phase;
    }
    arena.Teardown();
}

// Waiting, emerging for option 8 seconds, active; eaten sinks back home and waits there until
// the ghosts are marked again.
TEST_F(GhostTest, ThePhaseCycle)
{
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    Ghost ghost(&arena, 0, Ghost::GRUMO);
    struct Case {
        double myTime;
        int32_t myPhase;
    };
    const Case cycle[] = { { 0.0, Ghost::EMERGING }, { 0.5, Ghost::EMERGING }, { 1.0, Ghost::EMERGING },
        { 1.05, Ghost::ACTIVE }, { 5.0, Ghost::ACTIVE } };
    for (const Case& c : cycle) {
        Step(ghost, c.myTime);
        EXPECT_EQ(ghost.GetPhase(), c.myPhase) << c.myTime;
    }
    EXPECT_FALSE(ghost.myReleased);
    ghost.SetPhase(Ghost::EATEN);
    const Case eaten[] = { { 5.5, Ghost::EATEN }, { 6.0, Ghost::EATEN }, { 6.05, Ghost::WAITING }, { 60.0, Ghost::WAITING } };
    for (const Case& c : eaten) {
        Step(ghost, c.myTime);
        EXPECT_EQ(ghost.GetPhase(), c.myPhase) << c.myTime;
    }
    EXPECT_FLOAT_EQ(ghost.GetPosition().z, ghost.GetHome().z - 30.0f);
    arena.MarkGhosts();
    EXPECT_TRUE(arena.GetGhosts().empty() || arena.GetGhosts()[0]->myReleased);
    ghost.myReleased = true;
    Step(ghost, 61.0);
    EXPECT_EQ(ghost.GetPhase(), Ghost::EMERGING);
    // Outside play the ghost stands still and only writes its record.
    myHost.myState = 4;
    Step(ghost, 70.0);
    EXPECT_EQ(ghost.GetPhase(), Ghost::EMERGING);
    arena.Teardown();
}

TEST_F(GhostTest, TheStateRecordShowsThePhaseOnTheOtherSide)
{
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreateLevel();
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    Ghost sent(&server, 0, Ghost::MELBO);
    Ghost shown(&client, 0, Ghost::MELBO);
    struct Case {
        int32_t myPhase;
        bool myGhostShown;
        bool myEyesShown;
    };
    const Case cases[] = { { Ghost::WAITING, false, false }, { Ghost::EMERGING, true, false }, { Ghost::ACTIVE, true, false },
        { Ghost::EATEN, false, true }, { Ghost::WAITING, false, false } };
    for (const Case& c : cases) {
        sent.SetPhase(c.myPhase);
        myHost.myState = 4;
        GameMessage written;
        written.WriteOpcode(126);
        sent.Simulate(126, written);
        EXPECT_EQ(written.GetWriter().GetLength(), 1 + Ghost::STATE_RECORD_SIZE);
        GameMessage applied;
        applied.ReadFrom(written);
        uint8_t opcode = 0;
        ASSERT_TRUE(applied.ReadOpcode(opcode));
        shown.ApplyMessage(opcode, applied);
        EXPECT_EQ(shown.GetPhase(), c.myPhase);
        EXPECT_EQ(shown.IsShowAllowed(), c.myGhostShown) << c.myPhase;
        EXPECT_EQ(shown.GetEyes().IsShowAllowed(), c.myEyesShown) << c.myPhase;
    }
    client.Teardown();
    server.Teardown();
}

// While someone holds the power pellet only holders are candidates: the ghost flees the holder
// even with another player nearer.
TEST_F(GhostTest, ScaredGhostsFleeHoldersOnly)
{
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    const Vector middle = (LevelBounds.myMin + LevelBounds.myMax) * 0.5f;
    const Vector start(middle.x, middle.y, 0.0f);
    ASSERT_GT(LevelBounds.myMax.x - LevelBounds.myMin.x, 300.0f);
    AddPlayer(arena, 0, start + Vector(100.0f, 0.0f, 0.0f), Ghost::POWER_PILL);
    AddPlayer(arena, 1, start + Vector(0.0f, 30.0f, 0.0f));
    struct Case {
        int32_t myKind;
        Vector myMove;
    };
    // Half speed away from the holder on +x; the chaser towards the nearer when nobody is scared.
    const Case cases[] = { { Ghost::SKARVO, Vector(-SPEED * 0.5f, 0.0f, 0.0f) }, { Ghost::MELBO, Vector(-SPEED * 0.5f, 0.0f, 0.0f) } };
    for (const Case& c : cases) {
        auto ghost = ActiveGhost(arena, c.myKind, start);
        Step(*ghost, 1.0);
        EXPECT_NEAR(ghost->GetPosition().x - start.x, c.myMove.x, 1e-3f) << c.myKind;
        EXPECT_NEAR(ghost->GetPosition().y - start.y, c.myMove.y, 1e-3f) << c.myKind;
    }
    arena.GetPlayer(0)->myPowerUp = -1;
    auto chaser = ActiveGhost(arena, Ghost::SKARVO, start);
    Step(*chaser, 1.0);
    EXPECT_NEAR(chaser->GetPosition().y - start.y, SPEED, 1e-3f);
    arena.Teardown();
}

// The models are built standing on y and looking along +z: whichever way a ghost chases, and
// however gradually it turns, its model's y stays on the game's up (scene -z) and its +z comes
// round to the way it goes.
TEST_F(GhostTest, AChasingGhostStaysUprightAndFacesWhereItGoes)
{
    myOptions.SetFloat("Ghost", 7, 0.5f);
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    const Vector start(450.0f, 450.0f, 0.0f);
    const Vector ways[] = { { 1.0f, 0.0f, 0.0f }, { -1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { 0.0f, -1.0f, 0.0f } };
    for (const Vector& way : ways) {
        AddPlayer(arena, 0, start + way * 300.0f);
        auto ghost = ActiveGhost(arena, Ghost::SKARVO, start);
        for (int step = 1; step <= 30; ++step) {
            Step(*ghost, 1.0 + 0.05 * step);
            Vector up(0.0f, 1.0f, 0.0f);
            up.RotateByQuaternion(ghost->GetOrientation());
            EXPECT_NEAR(up.x, 0.0f, 1e-3f) << way.x << " " << way.y << " step " << step;
            EXPECT_NEAR(up.y, 0.0f, 1e-3f) << way.x << " " << way.y << " step " << step;
            EXPECT_NEAR(up.z, -1.0f, 1e-3f) << way.x << " " << way.y << " step " << step;
        }
        Vector face(0.0f, 0.0f, 1.0f);
        face.RotateByQuaternion(ghost->GetOrientation());
        EXPECT_NEAR(face.x, way.x, 1e-3f) << way.x << " " << way.y;
        EXPECT_NEAR(face.y, way.y, 1e-3f) << way.x << " " << way.y;
        EXPECT_NEAR(face.z, 0.0f, 1e-3f) << way.x << " " << way.y;
        const Vector moved = ghost->GetPosition() - start;
        EXPECT_GT(moved.x * way.x + moved.y * way.y, 100.0f) << way.x << " " << way.y;
    }
    arena.Teardown();
}

TEST_F(GhostTest, TazzoWaitsThenChargesAtWhereItsTargetWas)
{
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    const Vector start(200.0f, 200.0f, 0.0f);
    Gub& target = AddPlayer(arena, 0, start + Vector(200.0f, 0.0f, 0.0f));
    auto ghost = ActiveGhost(arena, Ghost::TAZZO, start);
    for (const double time : { 0.0, 1.0, 2.0 }) {
        Step(*ghost, time);
        EXPECT_FLOAT_EQ(FlatDistance(ghost->GetPosition(), start), 0.0f) << time;
    }
    Step(*ghost, 2.05);
    // Directions are normalised by the table root, good to about a percent.
    EXPECT_NEAR(ghost->GetPosition().x - start.x, 10.0f, 0.1f);
    // The aim stays where the target was when the charge began.
    target.SetPosition(start + Vector(0.0f, 300.0f, 0.0f));
    Step(*ghost, 2.1);
    EXPECT_NEAR(ghost->GetPosition().x - start.x, 20.0f, 0.2f);
    EXPECT_NEAR(ghost->GetPosition().y, start.y, 1e-3f);
    arena.Teardown();
}

TEST_F(GhostTest, GrumoIgnoresItsTargetAndNobodyMovesWithoutOne)
{
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    const Vector start(200.0f, 200.0f, 0.0f);
    auto alone = ActiveGhost(arena, Ghost::SKARVO, start);
    Step(*alone, 1.0);
    EXPECT_FLOAT_EQ(FlatDistance(alone->GetPosition(), start), 0.0f);
    // Grumo walks along its own heading whichever side the player stands.
    AddPlayer(arena, 0, start + Vector(0.0f, -200.0f, 0.0f));
    RoamBounds = Geometry::AABox(Vector(-1000.0f, -1000.0f, -1.0e7f), Vector(1000.0f, 1000.0f, 1.0e7f));
    auto wanderer = ActiveGhost(arena, Ghost::GRUMO, start);
    Step(*wanderer, 1.0);
    EXPECT_NEAR(FlatDistance(wanderer->GetPosition(), start), SPEED, 1e-3f);
    EXPECT_GT(wanderer->GetPosition().y, start.y);
    arena.Teardown();
}

// Each drone starts at its path's start point; a negative first value walks the points
// backwards, wrapping from the first to the last.
TEST_F(GhostTest, DronesWalkTheirPathsEitherWay)
{
    myHost.myLevelPath = "Test";
    myFolder.Write("assets/Levels/Test/a.extracted.properties.txt", "DRONE_GHOST_PATH 1 6 0\n\nDRONE_GHOST_PATH -2 7 0\n");
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    const std::vector<DronePath>& paths = arena.GetLevelLand()->GetDronePaths();
    ASSERT_EQ(paths.size(), 2u);
    struct Case {
        int32_t myIndex;
        int32_t myModel;
        float mySpeed;
        bool myBackward;
    };
    const Case cases[] = { { 0, 6, SPEED, false }, { 1, 7, 2.0f * SPEED, true }, { 5, 7, 2.0f * SPEED, true } };
    for (const Case& c : cases) {
        Ghost drone(&arena, c.myIndex, Ghost::DRONE);
        const DronePath& path = paths[std::min<size_t>(static_cast<size_t>(c.myIndex), 1)];
        const int32_t count = static_cast<int32_t>(path.myPoints.size());
        ASSERT_GT(count, 1);
        EXPECT_EQ(drone.GetModelKind(), c.myModel);
        EXPECT_EQ(drone.GetPathPoint(), 0);
        EXPECT_EQ(drone.GetPosition(), path.myPoints[0]);
        drone.SetPhase(Ghost::ACTIVE);
        Step(drone, 1.0);
        const int32_t next = c.myBackward ? count - 1 : 1;
        EXPECT_EQ(drone.GetPathPoint(), next) << c.myIndex;
        EXPECT_NEAR(Distance(drone.GetPosition(), path.myPoints[0]), c.mySpeed, 1e-2f) << c.myIndex;
    }
    arena.Teardown();
}

class CountingSession : public IWizardSession {
public:
    void SetServerWizardPhase(const int32_t phase) override { myPhases.push_back(phase); }
    std::vector<int32_t> myPhases;
};

// The wizard casts only after option 19 seconds of idling, summons once per level, and his
// fireball's first ribbon has no length.
TEST_F(GhostTest, TheWizardCastsOption19SecondsApartAndSummonsOnce)
{
    LevelType::Set(LevelType::WIZARD);
    uint8_t* const flags = myHost.myGhostFlags;
    // Summoned already: the casts alone first.
    flags[0] = 1;
    CountingSession session;
    Ghost::SetWizardSession(&session);
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    AddPlayer(client, 0, Vector(100.0f, 100.0f, 0.0f));
    Ghost wizard(&client, 0, Ghost::WIZARD);
    auto apply = [&](const double time, const int32_t phase) { ApplyWizardRecord(client, wizard, time, phase); };
    apply(0.0, Ghost::EMERGING);
    EXPECT_EQ(wizard.myWizardTime, 0.0);
    struct Cast {
        double myTime;
        int32_t myState;
        size_t myThrown;
    };
    const Cast casting[] = { { 3.9, Ghost::IDLE, 0 }, { 4.0, Ghost::CASTING, 0 }, { 4.4, Ghost::CASTING, 0 },
        { 4.5, Ghost::CASTING, 1 }, { 5.0, Ghost::IDLE, 2 }, { 7.9, Ghost::IDLE, 2 }, { 8.0, Ghost::CASTING, 2 },
        { 10.0, Ghost::IDLE, 3 } };
    for (const Cast& c : casting) {
        apply(c.myTime, Ghost::ACTIVE);
        EXPECT_EQ(wizard.GetWizardState(), c.myState) << c.myTime;
        EXPECT_EQ(myHost.mySounds, std::vector<std::string>(c.myThrown, "SFX_ZANWICK_CASTS_SPELL")) << c.myTime;
    }
    ASSERT_NE(wizard.GetFireball(), nullptr);
    EXPECT_TRUE(session.myPhases.empty());
    myHost.mySounds.clear();
    // With no pellets left of the wave the summoning may come once more.
    flags[0] = 0;
    apply(10.1, Ghost::ACTIVE);
    EXPECT_EQ(wizard.GetWizardState(), Ghost::SUMMONED);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(myHost.mySounds, std::vector<std::string>(1, "SFX_ZANWICK_SUMMONS_SPELL"));
    apply(13.2, Ghost::SUMMONING);
    EXPECT_EQ(wizard.GetWizardState(), Ghost::IDLE);
    EXPECT_EQ(flags[2], 1);
    apply(13.3, Ghost::ACTIVE);
    EXPECT_NE(wizard.GetWizardState(), Ghost::SUMMONED);
    EXPECT_EQ(session.myPhases, (std::vector<int32_t> { Ghost::SUMMONING, Ghost::ACTIVE }));
    client.Teardown();
}

// The named flags are the game's bytes: summoned the first, the spell pending the third; a new
// ghost clears the pending spell and leaves the others.
TEST_F(GhostTest, TheGhostFlagsByName)
{
    uint8_t* const flags = myHost.myGhostFlags;
    flags[0] = 0;
    flags[1] = 1;
    flags[2] = 1;
    Arena arena(myHost);
    arena.SetVisualsEnabled(false);
    arena.CreateLevel();
    Ghost wizard(&arena, 0, Ghost::WIZARD);
    EXPECT_EQ(flags[2], 0);
    EXPECT_FALSE(wizard.IsSpellPending());
    EXPECT_FALSE(wizard.HasSummoned());
    wizard.SetSummoned(true);
    wizard.SetSpellPending(true);
    EXPECT_EQ((std::vector<uint8_t> { flags[0], flags[1], flags[2] }), (std::vector<uint8_t> { 1, 1, 1 }));
    EXPECT_TRUE(wizard.HasSummoned());
    EXPECT_TRUE(wizard.IsSpellPending());
    wizard.SetSummoned(false);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
    // Without a game behind it a ghost reads no flag.
    const Ghost alone(nullptr, 0, Ghost::WIZARD);
    EXPECT_FALSE(alone.IsSpellPending());
    arena.Teardown();
}

// Outside his level the wizard, as a star ghost, has no fireball to throw.
TEST_F(GhostTest, AStarWizardOutsideHisLevelCastsNothing)
{
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    AddPlayer(client, 0, Vector(100.0f, 100.0f, 0.0f));
    Ghost wizard(&client, 0, Ghost::WIZARD);
    wizard.myWizardState = Ghost::CASTING;
    wizard.myWizardTime = 0.0;
    for (const double time : { 0.6, 0.9 })
        ApplyWizardRecord(client, wizard, time, Ghost::ACTIVE);
    EXPECT_EQ(wizard.GetFireball(), nullptr);
    EXPECT_TRUE(myHost.mySounds.empty());
    client.Teardown();
}

} // namespace

namespace {

// The fireball leaves the wizard's model towards the first player's model, each its thing's
// scene place lifted by its model offset, and steps once at once.
TEST_F(GhostTest, TheFireballFliesFromTheWizardsModelAtThePlayersModel)
{
    LevelType::Set(LevelType::WIZARD);
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    Gub& player = AddPlayer(client, 0, Vector(100.0f, 100.0f, 0.0f));
    player.myModelOffset = Vector(0.0f, 0.0f, 2.0f);
    Ghost wizard(&client, 0, Ghost::WIZARD);
    wizard.myModelOffset = Vector(0.0f, 0.0f, -1.0f);
    wizard.myWizardState = Ghost::CASTING;
    wizard.myWizardTime = 0.0;
    ApplyWizardRecord(client, wizard, 0.6, Ghost::ACTIVE);
    const Fireball* fireball = wizard.GetFireball();
    ASSERT_NE(fireball, nullptr);
    const Vector from = GameToScene(wizard.GetPosition()) + Vector(0.0f, 0.0f, -1.0f);
    Vector aim = GameToScene(player.GetPosition()) + Vector(0.0f, 0.0f, 2.0f) - from;
    aim = aim * (1.0f / std::sqrt(aim.x * aim.x + aim.y * aim.y + aim.z * aim.z));
    // One step: the speed of 0.5 at 20 / the frame rate of 20.
    const Vector expected = from + aim * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((&fireball->GetDirection().x)[axis], (&aim.x)[axis], 2e-3f) << axis;
        EXPECT_NEAR((&fireball->GetPosition().x)[axis], (&expected.x)[axis], 2e-3f) << axis;
    }
    client.Teardown();
}

// The cars see the wizard's fireball in game space while it flies, and a hit puts it out.
TEST_F(GhostTest, TheCarsSeeTheFlyingFireballUntilItHits)
{
    LevelType::Set(LevelType::WIZARD);
    Arena client(myHost);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    AddPlayer(client, 0, Vector(100.0f, 100.0f, 0.0f));
    ASSERT_EQ(client.GetGhosts().size(), 1u);
    Ghost& wizard = *client.GetGhosts()[0];
    CarPickups before;
    client.GetCarPickups(before);
    EXPECT_FALSE(before.myFireball.myShown);
    wizard.myWizardState = Ghost::CASTING;
    wizard.myWizardTime = 0.0;
    myHost.myGameTime = 0.6;
    GameMessage written;
    written.WriteOpcode(126);
    written.GetWriter().WriteUInt8(Ghost::ACTIVE);
    Ghost(&client, 0, Ghost::WIZARD).Thing::Simulate(126, written);
    GameMessage applied;
    applied.ReadFrom(written);
    uint8_t opcode = 0;
    applied.ReadOpcode(opcode);
    wizard.ApplyMessage(opcode, applied);
    ASSERT_NE(wizard.GetFireball(), nullptr);
    CarPickups flying;
    client.GetCarPickups(flying);
    EXPECT_TRUE(flying.myFireball.myShown);
    // One step of 0.5 scene units a tick at 20 per second: 10 game units from the wizard.
    EXPECT_NEAR(Distance(flying.myFireball.myPosition, wizard.GetPosition()), 10.0f, 0.2f);
    client.HideFireball();
    CarPickups hit;
    client.GetCarPickups(hit);
    EXPECT_FALSE(hit.myFireball.myShown);
    EXPECT_FALSE(hit.myHat.myShown);
    client.GetSpells().ShowHat();
    client.GetCarPickups(hit);
    EXPECT_TRUE(hit.myHat.myShown);
    client.Teardown();
}

} // namespace
