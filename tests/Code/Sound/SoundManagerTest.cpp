// The sound manager: tags and their files, effects from the pool, music with its loop, and the
// tags of the generated installation.
#include "tests/Code/Sound/SoundFixture.h"

#include "Code/Preferences/PreferenceLoader.h"
#include "Code/Sound/SoundManager.h"
#include "Platform/Miles/Miles.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <filesystem>
#include <set>

namespace {

// Builds a SoundManager from preference text and checks it by its handles, pool size, reported
// boxes and rendered output. Constructing the manager reads the tags, looks up their files and,
// when sound is enabled, starts the sound system. PlaySfx only queues a sound and returns its
// handle, or 0 when nothing will play; UpdateMusic then starts queued sounds, notices ended ones
// and restarts looping music. Support::Render moves the output forward, so a test needs the order
// play, update, render before it can hear anything.
const std::string SOUND_ON = "PREFERENCES Sound\nbool SOUND_ENABLED is yes\nfloat SFX_FACTOR is 1.0\nfloat KIND1_FACTOR is 0.5\nfloat JINGLE_FACTOR is 0.25\n";
const std::string SOUND_OFF = "PREFERENCES Sound\nbool SOUND_ENABLED is no\nfloat SFX_FACTOR is 1.0\nfloat KIND1_FACTOR is 1.0\nfloat JINGLE_FACTOR is 1.0\n";
// Ids follow the order of the lines, so SFX_CHOMP is 0 and SFX_WARP is 1. The star takes each file
// whose name begins that way, and "ignore" makes a tag that has no files on purpose.
// END_OF_SFX_TAG closes the list and is no tag itself.
const std::string TWO_TAGS = "PREFERENCES SoundNames\nstd::string SFX_CHOMP is Chomp/chomp*\nstd::string SFX_WARP is ignore\n"
                             "std::string END_OF_SFX_TAG is ignore\n";

// A folder made current, with a chomp tag of two files and a preference file; the manager
// reads the loader over that file.
class Manager : public testing::Test {
protected:
    // The sound files must be in place before Make is called, because the manager looks for them
    // while it is being constructed. The timer service is switched off here for the same reason:
    // that construction also starts the system.
    Manager() : myCurrent(myFolder.Path())
    {
        for (const char* name : { "assets/sfx/Chomp/chomp1.wav", "assets/sfx/Chomp/chomp2.wav" })
            SoundTesting::WriteTone(myFolder, name, 0.5);
        mySystem.SetTimerService(false);
    }

    // Writes the text, loads it and builds a manager over it. LoadFile takes the path without
    // ".txt". The fixture owns the loader because the manager is handed a reference to it; a
    // second call replaces the loader, so a test that calls Make in a loop lets each manager go
    // before the next call.
    std::unique_ptr<SoundManager> Make(const std::string& preferences)
    {
        myFolder.Write("Config/Test.txt", preferences);
        myLoader = std::make_unique<PreferenceLoader>(Preferences::Instance());
        myLoader->LoadFile("Config/Test");
        return std::make_unique<SoundManager>(*myLoader, mySystem);
    }

    // The order of the members matters. The folder must exist before myCurrent enters it, and as
    // members are destroyed in reverse, myCurrent goes before the folder does. The loopback output
    // likewise outlives the sound system that plays into it.
    Support::TempDir myFolder;
    Support::CurrentDir myCurrent;
    Support::LoopbackOutput myLoopback;
    Support::BoxCapture myBoxes;
    SoundSystem mySystem;
    std::unique_ptr<PreferenceLoader> myLoader;
};

TEST_F(Manager, TagsMapToTheirFilesOrToNone)
{
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    EXPECT_TRUE(manager->IsAudioStarted());
    EXPECT_EQ(manager->GetTags(), (std::vector<std::string> { "SFX_CHOMP", "SFX_WARP" }));
    // File names are kept relative to the effects folder, without "assets/sfx/".
    EXPECT_EQ(*manager->GetFiles("SFX_CHOMP"), (std::vector<std::string> { "Chomp/chomp1.wav", "Chomp/chomp2.wav" }));
    EXPECT_TRUE(manager->GetFiles("SFX_WARP")->empty());
    // The two chomp files make two table entries; the ignored tag adds none.
    EXPECT_EQ(mySystem.GetSampleTable().GetCount(), 2);
    EXPECT_EQ(manager->GetIdFromName("SFX_WARP"), 1);
    // Playing an ignored tag gives handle 0 and, unlike a tag whose files are missing, no box.
    EXPECT_EQ(manager->PlaySfx(0, "SFX_WARP", 1.0f, false, 1, 0.0f, 0.5f), 0u);
    EXPECT_TRUE(myBoxes.Boxes().empty());
}

TEST_F(Manager, ATagPlaysOneOfItsFilesAtRandom)
{
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    // A fixed seed makes the twenty draws the same on each run, so the check that both files turn
    // up cannot fail by chance.
    Maths::CSRand(1);
    std::set<std::string> played;
    for (int i = 0; i < 20; ++i) {
        const SoundManager::Handle handle = manager->PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, 0.0f, 0.5f);
        ASSERT_NE(handle, 0u);
        played.insert(manager->FindSound(handle)->GetFileName());
        // StopSfx takes the sound out of the pool, so each round starts with an empty one. The
        // name must be read before this, while the handle can still be found.
        manager->StopSfx(handle);
    }
    EXPECT_EQ(played, (std::set<std::string> { "assets/sfx/Chomp/chomp1.wav", "assets/sfx/Chomp/chomp2.wav" }));
}

TEST_F(Manager, ATagWithoutFilesIsReportedOnceAtStartUp)
{
    // Covers both ways to find nothing: a folder that does not exist, and an existing folder in
    // which no file matches.
    const auto manager = Make(SOUND_ON
        + "PREFERENCES SoundNames\nstd::string SFX_GONE is Gone/gone*\nstd::string SFX_NONE is Chomp/none*\nstd::string END_OF_SFX_TAG is ignore\n");
    ASSERT_EQ(myBoxes.Boxes().size(), 2u);
    EXPECT_EQ(myBoxes.Boxes()[0].myCaption, "Error");
    EXPECT_EQ(myBoxes.Boxes()[0].myText, "SFX_GONE\nNo sound file exists for this effect.");
    EXPECT_EQ(myBoxes.Boxes()[1].myText, "SFX_NONE\nNo sound file exists for this effect.");
    EXPECT_EQ(manager->PlaySfx(0, "SFX_GONE", 1.0f, false, 1, 0.0f, 0.5f), 0u);
    // Playing the tag later returns 0 without a further box, since it was already reported at
    // construction.
    EXPECT_EQ(myBoxes.Boxes().size(), 2u);
}

TEST_F(Manager, TheListEndsAtItsTerminatorOrAtTheBlocksEnd)
{
    struct Case {
        std::string myNames;
        size_t myTags;
    };
    // In the first case the terminator stands ahead of SFX_CHOMP, so the tag behind it is not read
    // and the count is 0.
    const Case cases[] = {
        { "PREFERENCES SoundNames\nstd::string END_OF_SFX_TAG is ignore\nstd::string SFX_CHOMP is Chomp/chomp*\n", 0 },
        // Without the terminator the list ends after the block's last line.
        { "PREFERENCES SoundNames\nstd::string SFX_A is ignore\nstd::string SFX_B is ignore\nstd::string SFX_C is ignore\n", 3 },
        // Without the block there are no tags.
        { "", 0 },
    };
    for (const Case& c : cases) {
        const auto manager = Make(SOUND_ON + c.myNames);
        EXPECT_EQ(manager->GetTags().size(), c.myTags) << c.myNames;
    }
}

TEST_F(Manager, AnUnlistedTagIsReportedOnceAndGetsNoId)
{
    const auto manager = Make(SOUND_ON + "PREFERENCES SoundNames\nstd::string END_OF_SFX_TAG is ignore\n");
    EXPECT_EQ(manager->PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, 0.0f, 0.5f), 0u);
    EXPECT_EQ(manager->PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, 0.0f, 0.5f), 0u);
    EXPECT_EQ(manager->GetIdFromName("SFX_CHOMP"), -1);
    // Three calls make two boxes: the repeated PlaySfx is reported once, while GetIdFromName
    // reports the same name under its own caller's name.
    ASSERT_EQ(myBoxes.Boxes().size(), 2u);
    EXPECT_EQ(myBoxes.Boxes()[0].myText, "SFX_CHOMP\nNo sound file exists for this name (PlaySfx).");
    EXPECT_EQ(myBoxes.Boxes()[1].myText, "SFX_CHOMP\nNo sound file exists for this name (GetIdFromName).");
    // With an empty tag list both -1 and 0 are out of range, and an id out of range plays nothing.
    EXPECT_EQ(manager->PlaySfxById(0, -1, 1.0f, false, 1, 0.0f, 0.5f), 0u);
    EXPECT_EQ(manager->PlaySfxById(0, 0, 1.0f, false, 1, 0.0f, 0.5f), 0u);
}

TEST_F(Manager, RestartReusesTheSameSoundAndOtherwiseAnIdleOneOrANewOne)
{
    const std::string oneFile = "PREFERENCES SoundNames\nstd::string SFX_ONE is Chomp/chomp1\nstd::string END_OF_SFX_TAG is ignore\n";
    const auto manager = Make(SOUND_ON + oneFile);
    const SoundManager::Handle first = manager->PlaySfx(0, "SFX_ONE", 1.0f, false, 1, 0.0f, 0.5f);
    manager->UpdateMusic();
    // With the restart flag set, the sound that is already playing is queued again under its old
    // handle, so neither the pool nor the voice count grows.
    EXPECT_EQ(manager->PlaySfx(0, "SFX_ONE", 1.0f, true, 1, 0.0f, 0.5f), first);
    EXPECT_EQ(manager->GetPoolSize(), 1u);
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 1);
    EXPECT_EQ(manager->FindSound(first)->myStatus, AudioDynamicData::QUEUED);

    manager->UpdateMusic();
    // The first sound is playing again and this call does not ask for a restart, so a second pool
    // entry is needed.
    const SoundManager::Handle second = manager->PlaySfxById(0, 0, 1.0f, false, 1, 0.0f, 0.5f);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager->GetPoolSize(), 2u);

    // Once both have played out, a play takes the first idle one.
    manager->UpdateMusic();
    // The file lasts 0.5 seconds, so 0.6 takes both voices past their end. The update that follows
    // marks them idle, which makes them free for reuse.
    Support::Render(0.6);
    manager->UpdateMusic();
    EXPECT_EQ(manager->PlaySfx(0, "SFX_ONE", 1.0f, false, 1, 0.0f, 0.5f), first);
    EXPECT_EQ(manager->GetPoolSize(), 2u);
    manager->StopSfx(second);
    // An unknown handle is ignored. Only the stop of the second sound shrinks the pool, from 2 to
    // 1.
    manager->StopSfx(12345);
    EXPECT_EQ(manager->GetPoolSize(), 1u);
}

TEST_F(Manager, ASoundWhoseVoiceEndsInTheFrameItIsPlayedAgainIsQueued)
{
    const std::string twoFiles = "PREFERENCES SoundNames\nstd::string SFX_ONE is Chomp/chomp1\n"
                                 "std::string SFX_TWO is Chomp/chomp2\nstd::string END_OF_SFX_TAG is ignore\n";
    const auto manager = Make(SOUND_ON + twoFiles);
    const SoundManager::Handle first = manager->PlaySfx(0, "SFX_ONE", 1.0f, false, 1, 0.0f, 0.5f);
    manager->UpdateMusic();
    Support::Render(0.6);
    // The first voice has played out; this play is the first to look at it, and ends it.
    const SoundManager::Handle second = manager->PlaySfx(0, "SFX_TWO", 1.0f, false, 1, 0.0f, 0.5f);
    EXPECT_NE(second, first);
    // The first sound has just been found idle, so it is reused under its old handle. Clearing
    // away its ended voice must not undo the new request: it has to stay QUEUED and be PLAYING
    // after the next update.
    EXPECT_EQ(manager->PlaySfx(0, "SFX_ONE", 1.0f, false, 1, 0.0f, 0.5f), first);
    EXPECT_EQ(manager->FindSound(first)->myStatus, AudioDynamicData::QUEUED);
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 2);
    manager->UpdateMusic();
    EXPECT_EQ(manager->FindSound(first)->myStatus, AudioDynamicData::PLAYING);
}

TEST_F(Manager, TheKindsFactorScalesTheVolume)
{
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    // A request of 0.8 is multiplied by the kind's factor from SOUND_ON: kind 0 gives 0.8 × 1.0,
    // kind 1 gives 0.8 × 0.5 = 0.4 and kind 2 gives 0.8 × 0.25 = 0.2. Kind 7 has no factor there
    // and keeps 0.8.
    const struct {
        int myKind;
        float myVolume;
    } cases[] = { { 0, 0.8f }, { 1, 0.4f }, { 2, 0.2f }, { 7, 0.8f } };
    for (const auto& c : cases) {
        const SoundManager::Handle handle = manager->PlaySfx(c.myKind, "SFX_CHOMP", 0.8f, false, 1, 0.0f, 0.5f);
        EXPECT_FLOAT_EQ(manager->FindSound(handle)->myVolume, c.myVolume) << c.myKind;
        manager->StopSfx(handle);
    }
}

TEST_F(Manager, APlayedTagReachesTheOutput)
{
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    ASSERT_NE(manager->PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, -1.0f, 0.5f), 0u);
    // Nothing is heard yet, because the play is only queued until UpdateMusic runs.
    EXPECT_LT(Support::RmsLevels(Support::Render(0.05)).myLeft, 0.001);
    manager->UpdateMusic();
    // This short stretch is dropped so that the start of the tone stays out of the measured level.
    Support::Render(0.02);
    const Support::Levels levels = Support::RmsLevels(Support::Render(0.2));
    EXPECT_GT(levels.myLeft, 0.1);
    EXPECT_LT(levels.myRight, 0.001);
}

TEST_F(Manager, MusicLoopsWithItsVolumeKept)
{
    SoundTesting::WriteTone(myFolder, "assets/music/tune.wav", 0.5);
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    // No track can open before a music folder has been set.
    EXPECT_FALSE(manager->PlayMusic("tune", 1.0f, true));
    EXPECT_EQ(manager->SetMusicFolder("assets/music/"), "");
    EXPECT_FALSE(manager->PlayMusic("missing", 1.0f, false));
    ASSERT_TRUE(manager->PlayMusic("tune", 1.0f, true));
    Support::Render(0.02);
    const double full = Support::RmsLevels(Support::Render(0.2)).myLeft;
    EXPECT_GT(full, 0.1);
    // Changes the track while it plays. The volume has to be remembered as well, because the loop
    // starts the track afresh.
    manager->SetMusicVolume(0.5f);

    // Past the end of the track: the next update starts it again, at the lowered volume.
    Support::Render(0.5);
    // By now 0.72 seconds of a 0.5-second track have been rendered. The silence shows that the
    // output does not loop by itself; the restart comes from UpdateMusic.
    EXPECT_LT(Support::RmsLevels(Support::Render(0.05)).myLeft, 0.001);
    manager->UpdateMusic();
    Support::Render(0.02);
    const double looped = Support::RmsLevels(Support::Render(0.2)).myLeft;
    // Volume 0.5 becomes 63 of 127 steps, as 63.5 loses its fraction, so the ratio is about 0.496
    // and not 0.5.
    EXPECT_NEAR(looped / full, 63.0 / 127.0, 0.01);

    manager->StopMusic();
    // StopMusic must also end the loop, or this update would start the track again.
    manager->UpdateMusic();
    Support::Render(0.02);
    EXPECT_LT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.001);
}

TEST_F(Manager, ATrackThatDoesNotOpenIsNotTriedAgainByTheFramesUpdate)
{
    // The file exists but holds no WAV data, so it is found and then fails to open.
    myFolder.Write("assets/music/tune.wav", "not a wave file");
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    manager->SetMusicFolder("assets/music/");
    // The loop is asked for on purpose, since a looping track is the kind that UpdateMusic starts
    // again.
    EXPECT_FALSE(manager->PlayMusic("tune", 1.0f, true));
    // Were the update to open it again, the track now there would start.
    SoundTesting::WriteTone(myFolder, "assets/music/tune.wav", 0.5);
    manager->UpdateMusic();
    Support::Render(0.02);
    EXPECT_LT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.001);
    // The next play opens it.
    ASSERT_TRUE(manager->PlayMusic("tune", 1.0f, true));
    Support::Render(0.02);
    EXPECT_GT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.1);
}

TEST_F(Manager, WithSoundOffNothingPlaysAndNothingIsReported)
{
    const auto manager = Make(SOUND_OFF + TWO_TAGS);
    EXPECT_FALSE(manager->IsAudioStarted());
    EXPECT_TRUE(manager->GetTags().empty());
    EXPECT_EQ(manager->PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, 0.0f, 0.5f), 0u);
    // With sound off the tag list is empty, yet asking for a tag raises no box, unlike asking for
    // an unlisted tag with sound on.
    EXPECT_EQ(manager->GetIdFromName("SFX_CHOMP"), -1);
    manager->SetMusicFolder("assets/music/");
    EXPECT_FALSE(manager->PlayMusic("tune", 1.0f, true));
    manager->UpdateMusic();
    EXPECT_TRUE(myBoxes.Boxes().empty());
    EXPECT_FALSE(mySystem.IsStarted());
}

TEST_F(Manager, WithoutASoundDeviceTheTagsAreKnownAndNothingPlays)
{
    // The output must be chosen before Make, because constructing the manager opens the device.
    // Loopback is selected again straight afterwards, so the failing choice does not reach later
    // tests.
    Platform::Miles::SelectOutput(Platform::Miles::Output::DEVICE, "Sorvanto test: no such device");
    const auto manager = Make(SOUND_ON + TWO_TAGS);
    Platform::Miles::SelectOutput(Platform::Miles::Output::LOOPBACK);
    EXPECT_FALSE(manager->IsAudioStarted());
    // The tags come from the preferences and not from the device, so the id is known here, whereas
    // with sound off it is -1.
    EXPECT_EQ(manager->GetIdFromName("SFX_CHOMP"), 0);
    EXPECT_EQ(manager->PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, 0.0f, 0.5f), 0u);
    manager->SetMusicFolder("assets/music/");
    EXPECT_FALSE(manager->PlayMusic("tune", 1.0f, true));
    manager->UpdateMusic();
    EXPECT_TRUE(myBoxes.Boxes().empty());
}

TEST(GeneratedInstallation, EveryTagTheGamePlaysHasItsOwnSound)
{
    // The preference and sound paths below are relative, so the installation has to be the current
    // folder before anything is loaded.
    const Support::CurrentDir current(SORVANTO_INSTALL);
    const Support::LoopbackOutput loopback;
    const Support::BoxCapture boxes;
    PreferenceLoader loader(Preferences::Instance());
    loader.LoadFile("Config/Preferences");
    loader.LoadFile("Config/SoundNamePreferences");
    SoundSystem system;
    system.SetTimerService(false);
    std::set<std::string> contents;
    size_t files = 0;
    {
        // The inner block ends the manager before the system and loader it was given.
        SoundManager manager(loader, system);
        EXPECT_TRUE(boxes.Boxes().empty());
        const std::vector<std::string> played = { "SFX_JINGLE_LEVEL_START", "SFX_CHOMP", "SFX_FE_WRONG", "SFX_HIT_SPRINGBOARD",
            "SFX_ZANWICK_GETS_GUB", "SFX_ZANWICK_SPELL_8", "SFX_GUB_GOT_POWERUP_6", "SFX_AMBIENT_WORLD_5",
            "SFX_JINGLE_LEVEL_COMPLETE_BabyGub", "SFX_GUB_LANDING_WATER" };
        for (const std::string& tag : played)
            EXPECT_GE(manager.GetIdFromName(tag), 0) << tag;
        for (const std::string& tag : manager.GetTags()) {
            for (const std::string& file : *manager.GetFiles(tag)) {
                // The set keeps one copy of equal contents while the counter takes each file, so
                // the two sizes match only if no contents repeat. A file shared by two tags would
                // also be counted twice and fail the check.
                contents.insert(Support::ReadAll(SoundManager::SFX_FOLDER + file));
                ++files;
            }
            // An ignored tag would fail here too, as its file list is empty.
            EXPECT_FALSE(manager.GetFiles(tag)->empty()) << tag;
        }
        EXPECT_TRUE(boxes.Boxes().empty());

        ASSERT_NE(manager.PlaySfx(0, "SFX_CHOMP", 1.0f, false, 1, 0.0f, 0.5f), 0u);
        manager.UpdateMusic();
        EXPECT_GT(Support::RmsLevels(Support::Render(0.05)).myLeft, 0.05);
        manager.SetMusicFolder("assets/music/");
        EXPECT_TRUE(manager.PlayMusic(SoundManager::GetWorldMusicName(0), 1.0f, true));
        EXPECT_TRUE(manager.PlayMusic(SoundManager::GetFrontEndMusicName(), 1.0f, true));
    }
    // No two files are the same sound.
    EXPECT_EQ(contents.size(), files);
    EXPECT_GT(files, 70u);
}

} // namespace
