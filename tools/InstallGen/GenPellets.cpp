// The installation's pellets and wave flowers: the pellet billboards, plain and painted in each
// player's colour, the fallback wave layout, and the flower as a skinned model with its five
// animations (appear, idle, burst, close, wilt).
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/XModelWriter.h"

#include <cmath>
#include <numbers>

namespace {

using namespace InstallGen;

constexpr uint32_t PILL_SIDE = 16;
constexpr uint32_t WAVE_SIDE = 16;
constexpr uint32_t TEXTURE_SIDE = 8;
constexpr int KEYS = 9;
constexpr const char* FLOWER_FOLDER = "assets/items/flower";
// The players' colours, slots 0 to 3.
constexpr uint32_t PLAYER_COLOURS[4] = { 0xFFE03030, 0xFF3070F0, 0xFF30C040, 0xFFF0C020 };

// A round pellet of colour with a lighter middle, clear outside.
uint32_t PillPixel(const uint32_t argb, const uint32_t x, const uint32_t y)
{
    const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(PILL_SIDE);
    const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(PILL_SIDE);
    const int d2 = dx * dx + dy * dy;
    if (d2 > static_cast<int>(PILL_SIDE * PILL_SIDE))
        return 0;
    return d2 < 6 * 6 ? 0xFFFFFFFF : argb;
}

// A ring of pellets around the middle: white cells, the rest black.
uint32_t WavePixel(const uint32_t x, const uint32_t y)
{
    const int dx = static_cast<int>(2 * x + 1) - static_cast<int>(WAVE_SIDE);
    const int dy = static_cast<int>(2 * y + 1) - static_cast<int>(WAVE_SIDE);
    const int d2 = dx * dx + dy * dy;
    const bool onRing = d2 >= 9 * 9 && d2 <= 12 * 12 && (x + y) % 2 == 0;
    return onRing ? 0xFFFFFFFF : 0xFF000000;
}

// One bone's turn about axis from one angle to another over the animation, or a sway of the
// amplitude that ends where it began.
struct Turn {
    int myBone;
    Vector myAxis;
    float myFrom;
    float myTo;
    bool mySway = false;
};

struct Anim {
    int myId;
    const char* myName;
    float myDuration;
    bool myLoops;
    std::vector<Turn> myTurns;
};

XModelDesc FlowerDesc()
{
    XModelDesc desc;
    desc.myName = "Flower";
    desc.myBones = { { "stem", -1, { 0.0f, -13.0f, 0.0f } }, { "head", 0, { 0.0f, 13.0f, 0.0f } } };
    desc.myBoxes = {
        { 0, { 0.0f, -6.5f, 0.0f }, { 1.2f, 13.0f, 1.2f }, 0 },
        { 1, { 0.0f, 1.5f, 0.0f }, { 3.0f, 3.0f, 3.0f }, 1 },
        { 1, { 0.0f, 1.5f, 0.0f }, { 9.0f, 1.5f, 1.5f }, 2 },
        { 1, { 0.0f, 1.5f, 0.0f }, { 1.5f, 1.5f, 9.0f }, 2 },
        { 1, { 0.0f, 1.5f, 0.0f }, { 6.0f, 1.2f, 6.0f }, 2 },
    };
    desc.myTextures = { "flower_stem.png", "flower_heart.png", "flower_petal.png" };
    return desc;
}

XAnimationDesc FlowerAnimation(const XModelDesc& desc, const Anim& anim)
{
    XAnimationDesc animation;
    animation.myName = anim.myName;
    for (size_t bone = 0; bone < desc.myBones.size(); ++bone) {
        XTrack track;
        track.myBone = static_cast<int>(bone);
        const Turn* turn = nullptr;
        for (const Turn& candidate : anim.myTurns)
            if (candidate.myBone == static_cast<int>(bone))
                turn = &candidate;
        for (int key = 0; key < KEYS; ++key) {
            const float f = static_cast<float>(key) / (KEYS - 1);
            float degrees = 0.0f;
            if (turn)
                degrees = turn->mySway ? turn->myTo * std::sin(2.0f * std::numbers::pi_v<float> * f)
                                       : turn->myFrom + (turn->myTo - turn->myFrom) * f;
            track.myTurns.push_back({ f * anim.myDuration, turn ? turn->myAxis : Vector { 0.0f, 0.0f, 1.0f },
                degrees * std::numbers::pi_v<float> / 180.0f });
        }
        animation.myTracks.push_back(track);
    }
    return animation;
}

void WriteFlower(const std::string& root)
{
    const Vector xAxis { 1.0f, 0.0f, 0.0f };
    const Vector yAxis { 0.0f, 1.0f, 0.0f };
    const Vector zAxis { 0.0f, 0.0f, 1.0f };
    // Ids in the order the flower plays them; their lengths match its state machine's timings.
    const std::vector<Anim> anims = {
        { 0, "appear", 1.0f, false, { { 0, xAxis, -85.0f, 0.0f }, { 1, yAxis, 180.0f, 0.0f } } },
        { 1, "idle", 1.0f, true, { { 1, zAxis, 0.0f, 10.0f, true } } },
        { 2, "burst", 0.9f, false, { { 1, yAxis, 0.0f, 360.0f } } },
        { 3, "close", 0.2f, false, { { 1, xAxis, 0.0f, 60.0f } } },
        { 4, "wilt", 0.1f, false, { { 0, xAxis, 0.0f, 80.0f } } },
    };
    const XModelDesc desc = FlowerDesc();
    const std::string folder = FLOWER_FOLDER;
    WriteFile(root, folder + "/FlowerMesh.x", WriteModelX(desc));
    const uint32_t colours[3] = { 0xFF2E8C32, 0xFFF0D028, 0xFFF070B4 };
    for (size_t i = 0; i < desc.myTextures.size(); ++i)
        WritePng(root, folder + "/" + desc.myTextures[i], TEXTURE_SIDE, TEXTURE_SIDE,
            [argb = colours[i]](uint32_t, uint32_t) { return argb; });
    std::string list;
    for (const Anim& anim : anims) {
        WriteFile(root, folder + "/" + anim.myName + ".x", WriteAnimationX(desc, FlowerAnimation(desc, anim)));
        list += "anim { id " + std::to_string(anim.myId) + " name " + anim.myName + " source { filename " + anim.myName
            + ".x repeat " + (anim.myLoops ? "loop" : "none") + " } }\n";
    }
    WriteFile(root, folder + "/animlist.animlist", list);
}

void WritePellets(const std::string& root)
{
    // The billboards are filtered: their clear texels keep the rim's colour.
    WriteTga(root, "assets/Billboards/pill.tga", PILL_SIDE, PILL_SIDE,
        WithEdgeColour(PILL_SIDE, PILL_SIDE, [](const uint32_t x, const uint32_t y) { return PillPixel(0xFFF0E0A0, x, y); }));
    for (int slot = 0; slot < 4; ++slot)
        WriteTga(root, "assets/Billboards/pillForPlayer" + std::to_string(slot + 1) + ".tga", PILL_SIDE, PILL_SIDE,
            WithEdgeColour(PILL_SIDE, PILL_SIDE,
                [slot](const uint32_t x, const uint32_t y) { return PillPixel(PLAYER_COLOURS[slot], x, y); }));
    WriteRgbPng(root, "assets/textures/defaultpillwave.png", WAVE_SIDE, WAVE_SIDE, &WavePixel);
    WriteFlower(root);
}

[[maybe_unused]] const bool theRegistered = RegisterStep(40, "pellets and flowers", &WritePellets);

} // namespace
