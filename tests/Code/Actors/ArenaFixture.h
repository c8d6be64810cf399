// An arena over a recording host in a folder made current, with the level defaults and a level
// "Test" whose floors may carry drone paths, and the options a headless arena needs.
#pragma once
#include "Code/Actors/Arena.h"
#include "Code/Actors/LevelKeys.h"
#include "tests/Code/Actors/ArenaGameValues.h"
#include "Code/Effects/EffectManager.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ActorsTests {

// A panel that keeps its points and records its updates.
class RecordingPanel : public IScorePanel {
public:
    // The player number is only stored, so that a test can tell which player a panel was made for.
    explicit RecordingPanel(const int32_t player)
        : myPlayer(player)
    {
    }
    int32_t GetScore() const override { return myScore; }
    int32_t GetTotal() const override { return myTotal; }
    // Both values replace the earlier ones; nothing is added up here, so the caller passes full
    // sums.
    void SetPoints(const int32_t score, const int32_t total) override
    {
        myScore = score;
        myTotal = total;
    }
    // Every call adds an entry, even with the same number of lives, so a test can check how often
    // and in what order updates came.
    void Update(const int32_t lives) override { myUpdates.push_back(lives); }
    void SetVisible(const bool visible) override { myVisible = visible; }
    bool IsVisible() const override { return myVisible; }
    int32_t GetRoundsWon() const override { return myRoundsWon; }
    void SetRoundsWon(const int32_t rounds) override { myRoundsWon = rounds; }
    void SetLeadMark(const bool leading) override { myLeading = leading; }

    int32_t myPlayer;
    int32_t myRoundsWon = 0;
    bool myLeading = false;
    int32_t myScore = 0;
    int32_t myTotal = 0;
    bool myVisible = false;
    std::vector<int32_t> myUpdates;
};

// Turns each call into one line of text, such as "state 3" or "time 90", so that a test can
// compare the whole sequence. The log belongs to the caller and must outlive the display; it can
// still be read once the display is gone.
class RecordingDisplay : public IRoundDisplay {
public:
    explicit RecordingDisplay(std::vector<std::string>& log)
        : myLog(log)
    {
    }
    void Init() override { myLog.push_back("init"); }
    void ReleaseTexts() override { myLog.push_back("release"); }
    void SetState(const int16_t state) override { myLog.push_back("state " + std::to_string(state)); }
    void SetTime(const int32_t seconds) override { myLog.push_back("time " + std::to_string(seconds)); }
    void HideTexts() override { myLog.push_back("hide"); }

private:
    std::vector<std::string>& myLog;
};

// An overlay picture's place and shown state, kept after the picture is deleted.
struct PictureRecord {
    OverlayPictureDesc myDesc;
    bool myShown = false;
    bool myDeleted = false;
};

// The record is shared with the host's list, so it remains readable after the arena has dropped
// the picture. The destructor marks it as deleted, which lets a test tell a hidden picture from a
// destroyed one.
class RecordingPicture : public IOverlayPicture {
public:
    explicit RecordingPicture(std::shared_ptr<PictureRecord> record)
        : myRecord(std::move(record))
    {
    }
    ~RecordingPicture() override { myRecord->myDeleted = true; }
    void SetShown(const bool shown) override { myRecord->myShown = shown; }
    bool IsShown() const override { return myRecord->myShown; }

private:
    std::shared_ptr<PictureRecord> myRecord;
};

// The game's fields as members, a hand-driven clock and recorders for the rest.
class RecordingHost : public IArenaHost, public ArenaGameValues {
public:
    // Base classes are constructed before members, so the game values already exist when Bind is
    // called to fill myFields.
    RecordingHost()
        : myFields(Bind())
    {
    }

    const ArenaGameFields& Fields() const override { return myFields; }
    double GetGameTime() const override { return myGameTime; }
    double GetFrameTime() const override { return myFrameTime; }
    bool IsSoftwareRendering() const override { return mySoftware; }
    int32_t CurrentWorld() const override { return myWorld; }
    void PlaySound(const std::string& tag) override { mySounds.push_back(tag); }
    bool HasServerArena() const override { return myHasServerArena; }
    void SendToServer(GameMessage& message) override
    {
        // The item count is read before the buffer is taken out of the message. Several messages
        // add up: counts are summed and bytes are appended in sending order with no mark between
        // them. TakeBuffer must return a buffer, as the result is used without a test for null.
        mySentItems += message.GetItemCount();
        const std::unique_ptr<NetMemoryPack> bytes = message.TakeBuffer();
        mySentBytes.insert(mySentBytes.end(), bytes->GetData(), bytes->GetData() + bytes->GetLength());
    }
    std::string CharacterName(const int16_t character) const override
    {
        // Any negative number gives "EMPTY"; 0 gives "Character0" and 3 gives "Character3".
        return character < 0 ? "EMPTY" : "Character" + std::to_string(character);
    }
    std::unique_ptr<IScorePanel> MakeScorePanel(const int32_t player, bool) override
    {
        // The caller owns the panel and the host keeps no pointer to it, so a test has to reach it
        // through its owner. The second argument makes no difference here.
        return std::make_unique<RecordingPanel>(player);
    }
    // All displays made by one host write to the same log, so the lines of a later display follow
    // those of an earlier one.
    std::unique_ptr<IRoundDisplay> MakeRoundDisplay() override { return std::make_unique<RecordingDisplay>(myDisplayLog); }
    Arena* GetServerSideArena() const override { return myServerArena; }
    int32_t LevelCount() const override { return 24; }
    void StartRounds() override { ++myRoundsStarted; }
    int32_t GetScreenWidth() const override { return myScreenWidth; }
    int32_t GetScreenHeight() const override { return myScreenHeight; }
    std::unique_ptr<IOverlayPicture> MakeOverlayPicture(const OverlayPictureDesc& desc) override
    {
        // The record starts as neither shown nor deleted. It is put in the list before the picture
        // is made, and both then hold the same record, so changes made through the picture show up
        // in myPictures.
        myPictures.push_back(std::make_shared<PictureRecord>(PictureRecord { desc }));
        return std::make_unique<RecordingPicture>(myPictures.back());
    }

    ArenaGameFields myFields;
    // This pointer and myHasServerArena are set separately: by default the host reports a server
    // arena but returns null for it. A test that needs the arena itself must set the pointer.
    Arena* myServerArena = nullptr;
    // Neither time advances by itself; a test sets both, and changing one does not change the
    // other.
    double myGameTime = 0.0;
    double myFrameTime = 0.0;
    bool mySoftware = false;
    int32_t myWorld = 2;
    bool myHasServerArena = true;
    int32_t mySentItems = 0;
    int32_t myRoundsStarted = 0;
    std::vector<uint8_t> mySentBytes;
    std::vector<std::string> mySounds;
    std::vector<std::string> myDisplayLog;
    int32_t myScreenWidth = 640;
    int32_t myScreenHeight = 480;
    // In the order they were made.
    std::vector<std::shared_ptr<PictureRecord>> myPictures;
};

// The level keys' file lines: a timed level of 120 s with three waves, values as given.
inline std::string LevelDefaults(const int starGhost, const int levelType)
{
    std::string text;
    // Each key takes two lines, a heading and the value: "PREFERENCES FRUIT_TYPE" and then "int
    // FRUIT_TYPE is 0". The type is written as given, so it has to suit the value.
    auto key = [&text](const std::string& type, const std::string& name, const std::string& value) {
        text += "PREFERENCES " + name + "\n" + type + " " + name + " is " + value + "\n";
    };
    key("Vector", "FRUIT_POSITION", "450 450 0");
    key("int", "FRUIT_TYPE", "0");
    for (int i = 0; i < 4; ++i)
        key("Vector", "POWERUP_POSITION" + std::to_string(i), "100 100 0");
    for (const char* kind : { "SPEED", "STUN", "MAGNETIC", "STRONG", "MULTI", "THIEF", "POWERPILL" })
        key("int", std::string("POWERUP_") + kind + "_AVAIL", "1");
    key("Vector", "ZANWICKHAT_POSITION", "450 450 0");
    key("int", "ZANWICKHAT_TYPE", "0");
    key("int", "WHICH_STAR_GHOST", std::to_string(starGhost));
    key("int", "LEVEL_TYPE", std::to_string(levelType));
    key("float", "LEVEL_TIME", "120");
    key("int", "LEVEL_POINTS", "5000");
    key("int", "LEVEL_NUMBER_OF_WAVES", "3");
    key("float", "LEVEL_GHOST_GANG_TIME_LIMIT", "100");
    return text;
}

// The defaults with the star ghost and level type, and the level (its path under
// assets/Levels): one object whose first
// dronePaths floors are drone paths, of 1 + dronePaths floors of 50 x 50 in a row at height 10.
inline void WriteTestLevel(const Support::TempDir& folder, const int dronePaths, const int starGhost, const int levelType,
    const std::string& level = "Test")
{
    folder.Write("Config/LevelPrefsDefaults.txt", LevelDefaults(starGhost, levelType));
    const std::string base = "assets/Levels/" + level + "/a.extracted.";
    folder.Write(base + "visual", "");
    std::string properties;
    // From the second entry on, an empty line separates it from the one before. With no drone
    // paths the text stays empty and no properties file is written.
    for (int i = 0; i < dronePaths; ++i)
        properties += i == 0 ? "DRONE_GHOST_PATH\n" : "\nDRONE_GHOST_PATH\n";
    if (!properties.empty())
        folder.Write(base + "properties.txt", properties);
    Vandrel::Model model;
    // The loop includes dronePaths itself, which adds the one plain floor after the paths. With 2
    // paths there are three floors, starting at x 0, 100 and 200, each 50 wide with a gap of 50 to
    // the next.
    for (int i = 0; i <= dronePaths; ++i) {
        Vandrel::Model::Surface& surface = *model.AddSurface();
        surface.SetVertexFormat(0);
        surface.AddFrame();
        const float x0 = 100.0f * static_cast<float>(i);
        const float x1 = x0 + 50.0f;
        // The file's y is the game's y negated.
        const float data[] = { x0, 0, 10, x0, -50, 10, x1, -50, 10, x1, 0, 10 };
        // Four vertices of three floats each, positions only, go into frame 0, which AddFrame has
        // to create first. In game terms the floor spans y 0 to 50, and the indices split it along
        // the diagonal from corner 0 to corner 2.
        surface.SetFrameVertices(0, 4, data);
        const uint16_t corners[] = { 0, 1, 2, 0, 2, 3 };
        surface.SetIndices(6, corners);
    }
    Os::StdioFile file(folder / (base + "model"), "wb");
    model.Save(file);
}

// The options a headless arena needs: no models, one goal divisor, the level box's factors.
inline void SetHeadlessArenaOptions(WorldTests::OptionScope& options)
{
    options.SetBool("Thing", 3, false);
    options.SetBool("Object", 1, false);
    options.SetFloat("Land", 1, 1.0f);
    options.SetInt("Land", 2, 2);
    options.SetInt("Land", 3, 4);
    options.SetInt("Land", 8, -1);
    options.SetInt("Land", 14, 1);
    options.SetFloat("Land", 25, 1.0f);
    options.SetFloat("Bounds", 1, 2.0f);
    options.SetInt("Arena", 1, 8);
}

// A message holding what written wrote, read back item by item into arena from sender; what
// the arena answered is read into replies.
inline void Apply(Arena& arena, GameMessage& written, GameMessage* replies = nullptr, const uint8_t sender = 0)
{
    GameMessage applied;
    applied.ReadFrom(written);
    // The sender is set before any item is applied, because the arena is handed this same message
    // and may ask it who sent it.
    applied.SetSender(sender);
    // The arena gets the opcode and the message itself, so it reads an item's values straight from
    // it. Its answers gather in the same message, which is why replies is read from applied, and
    // only after the last item.
    applied.ApplyItems([&](const uint8_t opcode) { arena.ApplyMessage(opcode, applied); });
    if (replies != nullptr)
        replies->ReadFrom(applied);
}

class ArenaTest : public ::testing::Test {
protected:
    // The command line and the level type are global, so they are set here to known values
    // whatever ran before. The level on disk has two drone paths, star ghost 0 and the timed type,
    // matching the global type.
    ArenaTest()
        : myCurrent(myFolder.Path())
    {
        CommandLine::Set("");
        SetHeadlessArenaOptions(myOptions);
        LevelType::Set(LevelType::TIMED);
        WriteLevel(2, 0, LevelType::TIMED);
    }
    ~ArenaTest() override
    {
        // The destructor's body runs before the members are destroyed, so the effects are cleared
        // while the host and the options still exist. The level type and command line are put back
        // because they outlast the test.
        GetEffectManager().Clear();
        LevelType::Set(LevelType::TIMED);
        CommandLine::Set("");
    }

    // The level name is left at its default, so a later call writes to the same paths as the
    // constructor's call. Only the type in the file follows levelType; the global LevelType stays
    // as it was and has to be set separately.
    void WriteLevel(const int dronePaths, const int starGhost, const int levelType) const
    {
        WriteTestLevel(myFolder, dronePaths, starGhost, levelType);
    }

    // The order of these members matters: myCurrent is built from the folder's path, so the folder
    // comes first. Destruction runs in reverse, so the host goes first and myCurrent ends before
    // the folder does.
    Support::TempDir myFolder;
    Support::CurrentDir myCurrent;
    WorldTests::OptionScope myOptions;
    RecordingHost myHost;
};

} // namespace ActorsTests
