// The in-game texts of states 9, 10, 12 and 14 and four score panels drawn with the installation's
// score fonts at 640 x 480 on both devices: glyph pixels in each laid-out box and nowhere else.
#include "Code/Game/Game.h"
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/Score.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Vandrel/TextVisual.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

const std::string INSTALL = SORVANTO_INSTALL;

struct Box {
    int32_t myLeft;
    int32_t myTop;
    int32_t myRight;
    int32_t myBottom;
};

// A text visual per slot or line over a posed element; remembers where each shown box lies.
class DrawnTexts {
public:
    DrawnTexts(Display& display, const RefPtr<Font>& small, const RefPtr<Font>& large, const RefPtr<Material>& material)
        : myDisplay(display), mySmall(small), myLarge(large), myMaterial(material)
    {
    }
    ~DrawnTexts()
    {
        for (Entry& entry : myEntries)
            if (entry.myVisual != nullptr)
                entry.myVisual->Release();
    }
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    void SetText(size_t index, const std::string& text, float width, float height, int32_t alignment)
    {
        Entry& entry = At(index);
        if (entry.myVisual == nullptr) {
            entry.myVisual = dynamic_cast<TextVisual*>(myDisplay.CreateVisual(entry.myElement.get(), VISUAL_TEXT));
            ASSERT_NE(entry.myVisual, nullptr);
            entry.myVisual->SetFont(height > 16.0f ? myLarge : mySmall);
            entry.myVisual->SetMaterial(myMaterial);
            entry.myVisual->AddStyle(TextStyle {});
        }
        entry.myVisual->SetWidth(width);
        entry.myVisual->SetHeight(height);
        entry.myVisual->ResetLines();
        Paragraph paragraph;
        paragraph.Append(text, 0);
        paragraph.myAlignment = alignment;
        entry.myVisual->AddParagraph(paragraph, 0, 0);
        entry.myWidth = width;
        entry.myHeight = height;
        entry.myShown = !text.empty();
    }
    void Place(size_t index, float x, float y) { At(index).myElement->myPosition = Vector { x, y, 0.0f }; }
    void Hide(size_t index) { At(index).myShown = false; }

    void Collect(Support::ListEnvirons& scene, std::vector<Box>& boxes)
    {
        for (Entry& entry : myEntries) {
            if (!entry.myShown)
                continue;
            scene.myVisuals.push_back(entry.myElement.get());
            const Vector& p = entry.myElement->myPosition;
            const int32_t left = static_cast<int32_t>(320.0f + p.x - entry.myWidth / 2.0f);
            const int32_t top = static_cast<int32_t>(240.0f - p.y - entry.myHeight / 2.0f);
            boxes.push_back({ left, top, left + static_cast<int32_t>(entry.myWidth),
                top + static_cast<int32_t>(entry.myHeight) });
        }
    }

private:
    struct Entry {
        std::unique_ptr<Support::PosedElement> myElement = std::make_unique<Support::PosedElement>();
        TextVisual* myVisual = nullptr;
        float myWidth = 0.0f;
        float myHeight = 0.0f;
        bool myShown = false;
    };
    Entry& At(size_t index)
    {
        while (myEntries.size() <= index)
            myEntries.emplace_back();
        return myEntries[index];
    }

    Display& myDisplay;
    RefPtr<Font> mySmall;
    RefPtr<Font> myLarge;
    RefPtr<Material> myMaterial;
    std::vector<Entry> myEntries;
};

class SlotTexts : public IInGameSlots {
public:
    explicit SlotTexts(DrawnTexts& texts) : myTexts(texts) {}
    void SetText(int32_t slot, const std::string& text, float width, float height) override
    {
        myTexts.SetText(static_cast<size_t>(slot), text, width, height, ALIGN_LEFT);
    }
    void Place(int32_t slot, float x, float y) override { myTexts.Place(static_cast<size_t>(slot), x, y); }
    void Hide(int32_t slot) override { myTexts.Hide(static_cast<size_t>(slot)); }
    void AddDirtyRect(int32_t) override {}

private:
    DrawnTexts& myTexts;
};

// A panel's lines after the ten slots.
class PanelTexts : public IScoreLines {
public:
    PanelTexts(DrawnTexts& texts, size_t first) : myTexts(texts), myFirst(first) {}
    void SetLine(int32_t line, const std::string& text, int32_t alignment) override
    {
        myTexts.SetText(myFirst + static_cast<size_t>(line), text, Score::LINE_WIDTH, Score::LINE_HEIGHT, alignment);
    }
    void Place(int32_t line, float x, float y) override { myTexts.Place(myFirst + static_cast<size_t>(line), x, y); }

private:
    DrawnTexts& myTexts;
    size_t myFirst;
};

class NoSounds : public IRoundSounds {
public:
    void StopMusic() override {}
    void PlayJingle(const std::string&) override {}
};

class FourPlayers : public IRoundResults {
public:
    int32_t GetRoundsWon(int32_t) const override { return 0; }
    int32_t GetFinishPlace(int32_t player) const override { return player + 1; }
    bool IsServerHere() const override { return true; }
    int32_t GetPlayerCount() const override { return 4; }
};

bool IsLit(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 0x40 || ((pixel >> 8) & 0xFF) > 0x40 || (pixel & 0xFF) > 0x40;
}

void SaveFrame(const HwFrames::Frame& frame, const std::string& name)
{
    Image image;
    image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    image.myWidth = frame.myWidth;
    image.myHeight = frame.myHeight;
    for (const uint32_t pixel : frame.myPixels)
        for (const int shift : { 16, 8, 0 })
            image.myPixels.push_back(static_cast<uint8_t>(pixel >> shift));
    std::filesystem::create_directories("HwFrames");
    PNGFormat().Save(image, "HwFrames/" + name + ".png");
}

class InGameDrawTest : public EngineFrames::DeviceFrameTest {
protected:
    using DeviceFrameTest::DeviceFrameTest;
    void SetUp() override
    {
        DeviceFrameTest::SetUp();
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
    }
    void TearDown() override
    {
        myFactory.reset();
        DeviceFrameTest::TearDown();
    }
    void DrawStates(const std::string& device);

    std::unique_ptr<Utility::Factory> myFactory;
};

void InGameDrawTest::DrawStates(const std::string& device)
{
    // A later level: gold on the hardware device; the software device's font is white.
    const std::string texture = INSTALL + (device == "sw" ? "/assets/textures/font_score_soft.png"
                                                          : "/assets/textures/font_score.png");
    const RefPtr<Font> small = myFactory->CreateFont(texture, FontMetrics { 16, 16, 0.5f, 0.3f }, true);
    const RefPtr<Font> large = myFactory->CreateFont(texture, FontMetrics { 32, 32, 0.5f, 0.3f }, true);
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    MaterialDesc plain;
    const RefPtr<Material> blended = myDisplay.GetMaterial(plain, "in-game texts");
    PassDesc overFrame;
    overFrame.mySrcBlend = 4; // SRCALPHA
    overFrame.myDestBlend = 5; // INVSRCALPHA
    blended->AddPass(overFrame);

    for (const int16_t state : { ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_OVER, ROUND_CONTINUE_OFFER }) {
        DrawnTexts texts(myDisplay, small, large, blended);
        SlotTexts slots(texts);
        NoSounds sounds;
        FourPlayers players;
        InGameDisplay display(slots, sounds, players);
        RoundFacts facts;
        facts.myLevel = 5;
        facts.myLevelType = 4;
        facts.myHasTimeLimit = true;
        facts.myFinishOrder[1] = 1;
        facts.myFinishOrder[2] = 2;
        facts.myFinishOrder[3] = 3;
        display.myTime = 42;
        display.myChanged = 1;
        if (state == ROUND_OVER)
            facts.myLevelType = 0;
        display.SetState(state, facts, 640.0f, 480.0f);

        std::vector<std::unique_ptr<PanelTexts>> panelLines;
        std::vector<Score> panels;
        ScoreFacts story;
        story.myJoinedPlayers = 4;
        for (int32_t player = 1; player <= 4; ++player) {
            panelLines.push_back(std::make_unique<PanelTexts>(texts, static_cast<size_t>(InGameDisplay::SLOTS + 3 * (player - 1))));
            panels.emplace_back(player, panelLines.back().get());
            panels.back().myScore = 120 * player;
            panels.back().UpdatePanel(3, story);
        }

        Support::ListEnvirons scene;
        std::vector<Box> boxes;
        texts.Collect(scene, boxes);
        const HwFrames::Frame frame = Draw(scene);
        ASSERT_EQ(frame.myWidth, 640u);
        ASSERT_EQ(frame.myHeight, 480u);
        SaveFrame(frame, "InGame-" + std::to_string(state) + "-" + device);

        std::vector<int32_t> litIn(boxes.size(), 0);
        int32_t litOutside = 0;
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                if (!IsLit(frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y))))
                    continue;
                bool inside = false;
                for (size_t k = 0; k < boxes.size(); ++k) {
                    const Box& b = boxes[k];
                    // Filtered glyph edges may spill a pixel.
                    if (x >= b.myLeft - 1 && x <= b.myRight && y >= b.myTop - 1 && y <= b.myBottom) {
                        ++litIn[k];
                        inside = true;
                    }
                }
                litOutside += inside ? 0 : 1;
            }
        }
        EXPECT_EQ(litOutside, 0) << "state " << state;
        for (size_t k = 0; k < boxes.size(); ++k)
            EXPECT_GT(litIn[k], 0) << "state " << state << " box " << k << " at " << boxes[k].myLeft << ","
                                   << boxes[k].myTop;
        // The intro's three lines, or the goal's two, or the round's two, or the offer's four, and
        // three lines for each panel.
        const size_t expected = state == ROUND_LEVEL_INTRO ? 3 : state == ROUND_CONTINUE_OFFER ? 4 : 2;
        EXPECT_EQ(boxes.size(), expected + 12) << "state " << state;
    }
}

class HwInGameDrawTest : public InGameDrawTest {
protected:
    HwInGameDrawTest() : InGameDrawTest(DEVICE_KIND_HARDWARE) {}
};

class SwInGameDrawTest : public InGameDrawTest {
protected:
    SwInGameDrawTest() : InGameDrawTest(DEVICE_KIND_SOFTWARE) {}
};

TEST_F(HwInGameDrawTest, TextsOfTheRoundStatesAndPanelsLandInTheirBoxes) { DrawStates("hw"); }

TEST_F(SwInGameDrawTest, TextsOfTheRoundStatesAndPanelsLandInTheirBoxes) { DrawStates("sw"); }

} // namespace
