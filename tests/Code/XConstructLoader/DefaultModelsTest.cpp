// The installation's characters and items: every model and animation list loads through the
// construct loader, the list reader and the list controller, and every fruit visual through the
// factory, without an error box, with the animations the game plays; a contact sheet of all of
// them (characters in their first animation's first frame) is drawn on the software and the
// hardware device and written to HwFrames/.
#include "Technology/Code/Vandrel/AnimManager/AnimList.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Code/XConstructLoader/ConstructFixture.h"

#include <memory>
#include <set>

namespace {

using namespace ConstructTests;
using namespace HwFrames;

constexpr uint32_t BLACK = 0xFF000000;
constexpr int COLUMNS = 6;
constexpr float CELL = 3.5f;
constexpr float DEPTH = 10.5f;
// Every model has its own colour this far above its feet: the players at 0.8, the lower ghosts
// and the wizard, who is drawn a ghost's size, at 0.25.
constexpr float SAMPLE_HEIGHT = 0.8f;
constexpr float GHOST_SAMPLE_HEIGHT = 0.25f;

struct CharacterCase {
    std::string myFolder;
    std::vector<int32_t> myIds;
    float mySampleHeight = SAMPLE_HEIGHT;
};

// The players' body animation states, forced pose and round-end poses; the ghosts' one
// animation; the wizard's six.
const std::vector<int32_t> PLAYER_IDS { 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12 };
const std::vector<int32_t> GHOST_IDS { 0 };
const std::vector<int32_t> WIZARD_IDS { 0, 1, 2, 3, 4, 5 };

std::vector<CharacterCase> Characters()
{
    std::vector<CharacterCase> cases;
    for (const char* const player : { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub", "BabyGub" })
        cases.push_back({ std::string("assets/Characters/") + player, PLAYER_IDS });
    for (const char* const ghost : { "Skarvo", "Melbo", "Tazzo", "Grumo" })
        cases.push_back({ std::string("assets/Characters/") + ghost, GHOST_IDS, GHOST_SAMPLE_HEIGHT });
    for (const char* const level : { "Castle", "Forest", "Graveyard", "Mine", "Snowy", "ZanwicksLab" })
        cases.push_back({ std::string("assets/Characters/Drone_Ghosts/") + level + "_Drone_ghost", GHOST_IDS, GHOST_SAMPLE_HEIGHT });
    cases.push_back({ "assets/Characters/Zanwick", WIZARD_IDS, GHOST_SAMPLE_HEIGHT });
    return cases;
}

// The fruit, game units across, and the eaten ghosts' eyes; where each shows its own colour.
struct ItemCase {
    std::string myPath;
    float mySampleX;
    float mySampleY;
};

std::vector<ItemCase> Items()
{
    std::vector<ItemCase> cases;
    for (const char* const fruit : { "apple", "peach", "pear", "strawberry", "cherries", "banana", "pineapple" })
        cases.push_back({ std::string("assets/items/fruit/") + fruit + ".extracted.visual", fruit == std::string("cherries") ? 3.0f : 0.0f,
            fruit == std::string("cherries") ? -3.0f : 0.0f });
    cases.push_back({ "assets/Characters/Ghost_eyes/GHOST_~1.extracted.visual", 2.0f, 1.0f });
    return cases;
}
constexpr float ITEM_SCALE = 0.15f;

class DefaultModelsTest : public ConstructFixture {
protected:
    using ConstructFixture::ConstructFixture;
    void TearDown() override
    {
        for (Vandrel::Visual* const visual : myItemVisuals)
            visual->Release();
        myControllers.clear();
        myLists.clear();
        myDisplay.ClearLights();
        myLight = nullptr;
        ConstructFixture::TearDown();
    }

    // The model of the folder (the file whose name holds "Mesh") built and posed by its list.
    Entity* Load(const CharacterCase& character)
    {
        const std::string name = character.myFolder.substr(character.myFolder.rfind('/') + 1);
        AnimRegistry::Instance().myDirectory = character.myFolder;
        Entity* const root = Build(character.myFolder + "/" + name + "Mesh.x", true);
        auto list = std::make_unique<AnimSystem::AnimList>();
        list->Load(character.myFolder + "/animlist.animlist");
        std::vector<int32_t> ids;
        for (const AnimSystem::AnimList::Anim& anim : list->GetAnims())
            ids.push_back(anim.myId);
        EXPECT_EQ(ids, character.myIds) << character.myFolder;
        myControllers.emplace_back(new AnimSystem::ListController(*list, root));
        myLists.push_back(std::move(list));
        return root;
    }

    // The item's visual on a new listed entity at (x, y, DEPTH), scaled into the scene.
    void LoadItem(const ItemCase& item, const float x, const float y)
    {
        auto* const entity = new Entity;
        entity->SetPosition(x, y, DEPTH);
        entity->SetScaleChannel(Vector { ITEM_SCALE, ITEM_SCALE, ITEM_SCALE }, 0, 1.0f);
        WorldEnv().Add(entity);
        myListed.push_back(entity);
        Vandrel::Visual* const visual = theFactory->CreateVisual(item.myPath, 0, entity);
        EXPECT_NE(visual, nullptr) << item.myPath;
        if (visual)
            myItemVisuals.push_back(visual);
    }

    void DrawSheet();

    std::vector<Vandrel::Visual*> myItemVisuals;

    std::vector<std::unique_ptr<AnimSystem::AnimList>> myLists;
    std::vector<Vandrel::RefPtr<AnimSystem::ListController>> myControllers;
    Vandrel::RefPtr<Vandrel::Light> myLight;
};

// Scene position (x, y, DEPTH) on the screen: tan of half the horizontal field is 1.
std::pair<uint32_t, uint32_t> Pixel(const float x, const float y)
{
    return { static_cast<uint32_t>(320.0f - 320.0f * x / DEPTH), static_cast<uint32_t>(240.0f - 320.0f * y / DEPTH) };
}

void DefaultModelsTest::DrawSheet()
{
    Support::BoxCapture boxes;
    myDisplay.SetAmbientColour(Vandrel::Colour { 0.3f, 0.3f, 0.3f, 1.0f });
    Vandrel::LightDesc desc;
    desc.myDirection = Vector { -0.3f, -0.4f, 0.866f };
    desc.myDiffuse = Vandrel::Colour { 1.0f, 1.0f, 1.0f, 1.0f };
    desc.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
    myLight = myDisplay.CreateLight(nullptr, desc);
    ASSERT_TRUE(myLight);
    myDisplay.AddLight(myLight);

    const std::vector<CharacterCase> characters = Characters();
    const std::vector<ItemCase> items = Items();
    // Where each model stands and where its colour is sampled, in scene units.
    std::vector<std::pair<float, float>> feet;
    std::vector<std::pair<float, float>> samples;
    std::vector<std::string> names;
    for (size_t i = 0; i < characters.size() + items.size(); ++i) {
        const float x = (static_cast<float>(i % COLUMNS) - 2.5f) * CELL;
        const float y = (1.5f - static_cast<float>(i / COLUMNS)) * CELL - CELL * 0.4f;
        feet.emplace_back(x, y);
        if (i < characters.size()) {
            Load(characters[i])->SetPosition(x, y, DEPTH);
            samples.emplace_back(x, y + characters[i].mySampleHeight);
            names.push_back(characters[i].myFolder);
        } else {
            const ItemCase& item = items[i - characters.size()];
            LoadItem(item, x, y + CELL * 0.4f);
            samples.emplace_back(x + item.mySampleX * ITEM_SCALE, y + CELL * 0.4f + item.mySampleY * ITEM_SCALE);
            names.push_back(item.myPath);
        }
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().myText;

    WorldEnv().MarkAllDirty();
    const Frame frame = Draw(WorldEnv());
    SaveFrame(frame);
    ASSERT_EQ(frame.myWidth, 640u);

    // Each model stands in its cell in a colour of its own.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < feet.size(); ++i) {
        const auto [px, py] = Pixel(samples[i].first, samples[i].second);
        const uint32_t colour = frame.At(px, py);
        EXPECT_NE(colour, BLACK) << names[i];
        EXPECT_TRUE(colours.insert(colour).second) << names[i] << " " << std::hex << colour;
        // Between the cells there is only the background.
        const auto [gx, gy] = Pixel(feet[i].first + CELL * 0.5f, samples[i].second);
        EXPECT_EQ(frame.At(gx, gy), BLACK) << names[i];
    }
}

class SwDefaultModelsTest : public DefaultModelsTest {
protected:
    SwDefaultModelsTest() : DefaultModelsTest(Vandrel::DEVICE_KIND_SOFTWARE) {}
};

class HwDefaultModelsTest : public DefaultModelsTest {
protected:
    HwDefaultModelsTest() : DefaultModelsTest(Vandrel::DEVICE_KIND_HARDWARE) {}
};

TEST_F(SwDefaultModelsTest, EveryCharacterAndItemLoadsAndStandsOnTheContactSheet)
{
    DrawSheet();
}

TEST_F(HwDefaultModelsTest, EveryCharacterAndItemLoadsAndStandsOnTheContactSheet)
{
    DrawSheet();
}

} // namespace
