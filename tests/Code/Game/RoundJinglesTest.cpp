// The round's jingles on a sound manager over the loopback output: once per change of state,
// as sounds of the music's kind at the game's music volume.
#include "Code/Game/Game.h"
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/InGameSlots.h"
#include "Code/Game/RoundJingles.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Sound/SoundManager.h"
#include "tests/Code/Sound/SoundFixture.h"

#include <memory>

namespace {

// Kind 2 (jingles and music) plays at a quarter of the asked volume.
const std::string SOUND_ON = "PREFERENCES Sound\nbool SOUND_ENABLED is yes\nfloat SFX_FACTOR is 1.0\n"
                             "float KIND1_FACTOR is 1.0\nfloat JINGLE_FACTOR is 0.25\n";
const std::string JINGLES = "PREFERENCES SoundNames\nstd::string SFX_JINGLE_LEVEL_COMPLETE_Gubbina is Jingle/gubbina\n"
                            "std::string SFX_JINGLE_WORLD_COMPLETE is Jingle/world\nstd::string END_OF_SFX_TAG is ignore\n";

class TwoPlayers : public IRoundResults {
public:
    int32_t GetRoundsWon(int32_t) const override { return 0; }
    int32_t GetFinishPlace(int32_t player) const override { return player + 1; }
    bool IsServerHere() const override { return true; }
    int32_t GetPlayerCount() const override { return 2; }
};

class RoundJinglesTest : public testing::Test {
protected:
    RoundJinglesTest()
    {
        // A story level that the first player (Gubbina) won in first place.
        myFacts.myCharacterNames[0] = "Gubbina";
        myFacts.myCharacterNames[1] = "Gubbo";
        myFacts.myFinishOrder[0] = 0;
        myFacts.myFinishOrder[1] = 1;
        myFacts.myFinishOrder[2] = 2;
        myFacts.myFinishOrder[3] = 3;
    }

    // The manager over the two jingles' files.
    std::unique_ptr<SoundManager> MakeManager()
    {
        for (const char* name : { "assets/sfx/Jingle/gubbina.wav", "assets/sfx/Jingle/world.wav" })
            SoundTesting::WriteTone(myFolder, name, 1.0);
        mySystem.SetTimerService(false);
        myFolder.Write("Config/Test.txt", SOUND_ON + JINGLES);
        myLoader = std::make_unique<PreferenceLoader>(Preferences::Instance());
        myLoader->LoadFile("Config/Test");
        return std::make_unique<SoundManager>(*myLoader, mySystem);
    }
    void Set(int16_t state) { myDisplay.SetState(state, myFacts, 640.0f, 480.0f); }
    // The pooled sound of the jingle played first.
    const Sound* First() const { return myManager->FindSound(1); }

    Support::TempDir myFolder;
    Support::CurrentDir myCurrent { myFolder.Path() };
    Support::LoopbackOutput myLoopback;
    Support::BoxCapture myBoxes;
    SoundSystem mySystem;
    std::unique_ptr<PreferenceLoader> myLoader;
    std::unique_ptr<SoundManager> myManager = MakeManager();
    float myMusicVolume = 0.8f;
    RoundJingles myJingles { myManager.get(), [this] { return myMusicVolume; } };
    NoInGameSlots mySlots;
    TwoPlayers myPlayers;
    RoundFacts myFacts;
    InGameDisplay myDisplay { mySlots, myJingles, myPlayers };
};

TEST_F(RoundJinglesTest, EachChangeToTheRoundsEndStartsItsJingleOnce)
{
    Set(ROUND_OVER);
    ASSERT_EQ(myManager->GetPoolSize(), 1u);
    ASSERT_NE(First(), nullptr);
    EXPECT_EQ(First()->GetFileName(), "assets/sfx/Jingle/gubbina.wav");
    EXPECT_FLOAT_EQ(First()->myVolume, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(First()->GetPriority(), 0.5f);
    EXPECT_EQ(First()->myStatus, AudioDynamicData::QUEUED);
    myManager->UpdateMusic();
    EXPECT_EQ(First()->myStatus, AudioDynamicData::PLAYING);

    // The same state again lays the texts out, but the playing jingle is not started anew.
    Set(ROUND_OVER);
    Set(ROUND_OVER);
    EXPECT_EQ(First()->myStatus, AudioDynamicData::PLAYING);
    EXPECT_EQ(myManager->GetPoolSize(), 1u);

    // Back in play and over again: the jingle starts again, at the volume of that moment.
    myMusicVolume = 0.4f;
    Set(ROUND_PLAYING);
    Set(ROUND_OVER);
    EXPECT_EQ(First()->myStatus, AudioDynamicData::QUEUED);
    EXPECT_FLOAT_EQ(First()->myVolume, 0.4f * 0.25f);
    EXPECT_EQ(myManager->GetPoolSize(), 1u);
}

TEST_F(RoundJinglesTest, TheWorldCompleteJingleReplacesTheLevelCompleteOne)
{
    myFacts.myLevelType = 3;
    Set(ROUND_OVER);
    ASSERT_EQ(myManager->GetPoolSize(), 1u);
    EXPECT_EQ(First()->GetFileName(), "assets/sfx/Jingle/world.wav");
    EXPECT_TRUE(myBoxes.Boxes().empty());
}

} // namespace
