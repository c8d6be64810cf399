// The installation's characters: the five players, the four named ghosts, the drone ghosts and
// the wizard as box-built skinned .x models, with their textures, animation sources and lists.
#include "tools/InstallGen/CharacterColours.h"
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/XModelWriter.h"

#include <cmath>
#include <numbers>

namespace InstallGen {

namespace {

constexpr uint32_t TEXTURE_SIDE = 16;
// Materials of every character: its main colour, its accent colour, and white without a texture.
constexpr int MAIN = 0;
constexpr int ACCENT = 1;
constexpr int WHITE = 2;
constexpr int KEYS = 9;

struct Joint {
    const char* myName;
    const char* myParent;
    Vector myAt;
};

// A motion of one bone: a swing about the axis of the amplitude, a whole sine over the
// animation from the phase, or a turn that grows to the amplitude and stays.
struct Motion {
    const char* myBone;
    Vector myAxis;
    float myDegrees;
    float myPhase = 0.0f;
    bool myGrows = false;
};

struct AnimDef {
    int myId;
    const char* myName;
    float myDuration;
    bool myLoops;
    std::vector<Motion> myMotions;
};

struct Character {
    std::string myFolder;
    std::string myName;
    uint32_t myMain;
    uint32_t myAccent;
    std::vector<Joint> myJoints;
    std::vector<XBox> myBoxes;
    std::vector<AnimDef> myAnims;
};

int BoneIndex(const std::vector<Joint>& joints, const std::string& name)
{
    for (size_t i = 0; i < joints.size(); ++i)
        if (name == joints[i].myName)
            return static_cast<int>(i);
    return -1;
}

XModelDesc MakeModelDesc(const Character& character)
{
    XModelDesc desc;
    desc.myName = character.myName;
    for (const Joint& joint : character.myJoints) {
        const int parent = joint.myParent ? BoneIndex(character.myJoints, joint.myParent) : -1;
        const Vector from = parent >= 0 ? character.myJoints[parent].myAt : Vector { 0.0f, 0.0f, 0.0f };
        desc.myBones.push_back({ joint.myName, parent, joint.myAt + from * -1.0f });
    }
    desc.myBoxes = character.myBoxes;
    desc.myTextures = { character.myName + "_main.png", character.myName + "_accent.png", "" };
    return desc;
}

// Every bone is keyed in every animation, so that each pose holds the whole skeleton.
XAnimationDesc MakeAnimation(const Character& character, const XModelDesc& desc, const AnimDef& anim)
{
    XAnimationDesc animation;
    animation.myName = anim.myName;
    for (size_t bone = 0; bone < desc.myBones.size(); ++bone) {
        XTrack track;
        track.myBone = static_cast<int>(bone);
        const Motion* motion = nullptr;
        for (const Motion& candidate : anim.myMotions)
            if (BoneIndex(character.myJoints, candidate.myBone) == static_cast<int>(bone))
                motion = &candidate;
        for (int key = 0; key < KEYS; ++key) {
            const float f = static_cast<float>(key) / (KEYS - 1);
            float degrees = 0.0f;
            if (motion)
                degrees = motion->myGrows ? motion->myDegrees * std::fmin(1.0f, 2.0f * f)
                                          : motion->myDegrees * std::sin(2.0f * std::numbers::pi_v<float> * f + motion->myPhase);
            track.myTurns.push_back({ f * anim.myDuration, motion ? motion->myAxis : Vector { 0.0f, 0.0f, 1.0f },
                degrees * std::numbers::pi_v<float> / 180.0f });
        }
        animation.myTracks.push_back(track);
    }
    return animation;
}

// A colour with a darker rim, so that texture coordinates show on every face.
void WriteTexture(const std::string& root, const std::string& path, const uint32_t argb)
{
    WritePng(root, path, TEXTURE_SIDE, TEXTURE_SIDE, [argb](const uint32_t x, const uint32_t y) {
        const bool rim = x == 0 || y == 0 || x == TEXTURE_SIDE - 1 || y == TEXTURE_SIDE - 1;
        return rim ? 0xFF000000 | ((argb >> 1) & 0x7F7F7F) : argb;
    });
}

void WriteCharacter(const std::string& root, const Character& character)
{
    const XModelDesc desc = MakeModelDesc(character);
    WriteFile(root, character.myFolder + "/" + character.myName + "Mesh.x", WriteModelX(desc));
    WriteTexture(root, character.myFolder + "/" + desc.myTextures[MAIN], character.myMain);
    WriteTexture(root, character.myFolder + "/" + desc.myTextures[ACCENT], character.myAccent);
    std::string list;
    for (const AnimDef& anim : character.myAnims) {
        WriteFile(root, character.myFolder + "/" + anim.myName + ".x", WriteAnimationX(desc, MakeAnimation(character, desc, anim)));
        list += "anim { id " + std::to_string(anim.myId) + " name " + anim.myName + " source { filename " + anim.myName
            + ".x repeat " + (anim.myLoops ? "loop" : "none") + " } }\n";
    }
    WriteFile(root, character.myFolder + "/animlist.animlist", list);
}

const Vector X_AXIS { 1.0f, 0.0f, 0.0f };
const Vector Y_AXIS { 0.0f, 1.0f, 0.0f };
const Vector Z_AXIS { 0.0f, 0.0f, 1.0f };
// The players, the ghosts and the wizard look along +z.
constexpr float PLAYER_FACE = 1.0f;

// Proportions of a two-legged character, in model units; y is up. The game stands a model up
// with a quarter turn back about x and turns it about the vertical, so that a player's face must
// look along +z to look where the player goes.
struct Build {
    float myLegs;
    float myBodyWidth;
    float myBodyHeight;
    float myHead;
};

std::vector<Joint> BipedJoints(const Build& b)
{
    const float shoulders = b.myLegs + b.myBodyHeight * 0.9f;
    return { { "hips", nullptr, { 0.0f, b.myLegs, 0.0f } }, { "spine", "hips", { 0.0f, b.myLegs, 0.0f } },
        { "head", "spine", { 0.0f, b.myLegs + b.myBodyHeight, 0.0f } },
        { "arm_l", "spine", { b.myBodyWidth * 0.5f, shoulders, 0.0f } }, { "arm_r", "spine", { -b.myBodyWidth * 0.5f, shoulders, 0.0f } },
        { "leg_l", "hips", { b.myBodyWidth * 0.25f, b.myLegs, 0.0f } }, { "leg_r", "hips", { -b.myBodyWidth * 0.25f, b.myLegs, 0.0f } } };
}

// face: the sign of z along which the eyes look.
std::vector<XBox> BipedBoxes(const Build& b, const float face)
{
    const int spine = 1, head = 2, armL = 3, armR = 4, legL = 5, legR = 6;
    const float arm = b.myBodyWidth * 0.22f;
    const float armLength = b.myBodyHeight * 0.8f;
    const float shoulders = b.myLegs + b.myBodyHeight * 0.9f;
    const float headY = b.myLegs + b.myBodyHeight + b.myHead * 0.5f;
    const float eye = b.myHead * 0.18f;
    std::vector<XBox> boxes = {
        { spine, { 0.0f, b.myLegs + b.myBodyHeight * 0.5f, 0.0f }, { b.myBodyWidth, b.myBodyHeight, b.myBodyWidth * 0.6f }, MAIN },
        { head, { 0.0f, headY, 0.0f }, { b.myHead, b.myHead, b.myHead }, MAIN },
        { head, { b.myHead * 0.22f, headY + b.myHead * 0.1f, face * b.myHead * 0.5f }, { eye, eye, eye * 0.5f }, WHITE },
        { head, { -b.myHead * 0.22f, headY + b.myHead * 0.1f, face * b.myHead * 0.5f }, { eye, eye, eye * 0.5f }, WHITE },
        { armL, { b.myBodyWidth * 0.5f + arm * 0.5f, shoulders - armLength * 0.5f, 0.0f }, { arm, armLength, arm }, ACCENT },
        { armR, { -b.myBodyWidth * 0.5f - arm * 0.5f, shoulders - armLength * 0.5f, 0.0f }, { arm, armLength, arm }, ACCENT },
        { legL, { b.myBodyWidth * 0.25f, b.myLegs * 0.5f, 0.0f }, { arm * 1.2f, b.myLegs, arm * 1.2f }, ACCENT },
        { legR, { -b.myBodyWidth * 0.25f, b.myLegs * 0.5f, 0.0f }, { arm * 1.2f, b.myLegs, arm * 1.2f }, ACCENT },
    };
    return boxes;
}

// The players' animations: the body's animation states, the forced pose and the round's end.
std::vector<AnimDef> PlayerAnims()
{
    return {
        { 0, "run", 0.6f, true, { { "leg_l", X_AXIS, 40 }, { "leg_r", X_AXIS, -40 }, { "arm_l", X_AXIS, -35 }, { "arm_r", X_AXIS, 35 } } },
        { 1, "rise", 0.5f, true, { { "arm_l", Z_AXIS, 120, 0, true }, { "arm_r", Z_AXIS, -120, 0, true } } },
        { 2, "top", 0.5f, true, { { "arm_l", Z_AXIS, 150, 0, true }, { "arm_r", Z_AXIS, -150, 0, true }, { "leg_l", X_AXIS, 20, 0, true } } },
        { 3, "fall", 0.5f, true, { { "arm_l", Z_AXIS, 60 }, { "arm_r", Z_AXIS, -60 }, { "leg_r", X_AXIS, 25 } } },
        { 4, "land", 0.4f, false, { { "spine", X_AXIS, 25, 0, true }, { "head", X_AXIS, -15, 0, true } } },
        { 5, "flattened", 0.5f, false, { { "hips", X_AXIS, 85, 0, true } } },
        { 6, "stunned", 0.8f, true, { { "head", Z_AXIS, 20 }, { "spine", Y_AXIS, 15, 1.0f } } },
        { 7, "won", 0.7f, true, { { "arm_l", Z_AXIS, 160 }, { "arm_r", Z_AXIS, -160 }, { "spine", Y_AXIS, 20 } } },
        { 8, "lost", 1.0f, false, { { "head", X_AXIS, 35, 0, true }, { "spine", X_AXIS, 20, 0, true } } },
        { 10, "idle", 2.0f, true, { { "spine", Z_AXIS, 4 }, { "arm_l", Z_AXIS, 6 }, { "arm_r", Z_AXIS, -6 } } },
        { 11, "idle2", 2.0f, true, { { "head", Y_AXIS, 30 } } },
        { 12, "caught", 0.5f, true, { { "arm_l", Z_AXIS, 140 }, { "arm_r", Z_AXIS, -140 }, { "head", Z_AXIS, 15 } } },
    };
}

Character Player(const CharacterColours& colours, const Build& build, std::vector<XBox> extra)
{
    const std::string name = colours.myName;
    Character character { "assets/Characters/" + name, name, colours.myMain, colours.myAccent, BipedJoints(build), BipedBoxes(build, PLAYER_FACE),
        PlayerAnims() };
    character.myBoxes.insert(character.myBoxes.end(), extra.begin(), extra.end());
    return character;
}

std::vector<Character> Players()
{
    const int head = 2, spine = 1;
    return {
        Player(GUBBO, { 0.5f, 1.0f, 1.2f, 0.8f }, {}),
        Player(GUBBINA, { 0.6f, 0.7f, 1.2f, 0.7f }, { { spine, { 0.0f, 0.75f, 0.0f }, { 1.1f, 0.4f, 0.8f }, ACCENT } }),
        Player(GUB_JNR, { 0.35f, 0.7f, 0.7f, 0.8f },
            { { head, { 0.0f, 1.87f, PLAYER_FACE * 0.15f }, { 0.9f, 0.15f, 1.1f }, ACCENT } }),
        Player(PROFESSOR_GUB, { 0.55f, 0.8f, 1.3f, 0.7f },
            { { head, { 0.0f, 2.75f, 0.0f }, { 0.5f, 0.7f, 0.5f }, ACCENT }, { head, { 0.0f, 2.25f, PLAYER_FACE * 0.38f }, { 0.6f, 0.1f, 0.05f }, ACCENT } }),
        Player(BABY_GUB, { 0.25f, 0.6f, 0.5f, 0.9f }, {}),
    };
}

// The head turns about the neck, the hem about the feet.
std::vector<Joint> GhostJoints(const float height)
{
    return { { "body", nullptr, { 0.0f, 0.0f, 0.0f } }, { "head", "body", { 0.0f, height * 0.6f, 0.0f } }, { "tail", "body", { 0.0f, 0.0f, 0.0f } } };
}

// Two crossed boxes, so that from above the shape reads round rather than square; the second a
// little lower, so that their tops do not fight in the depth buffer.
void AddRoundLayer(std::vector<XBox>& boxes, const int bone, const float y, const float width, const float height, const int material)
{
    boxes.push_back({ bone, { 0.0f, y, 0.0f }, { width, height, width * 0.7f }, material });
    boxes.push_back({ bone, { 0.0f, y - height * 0.03f, 0.0f }, { width * 0.7f, height, width }, material });
}

// A ghost about as wide as a player from the game's camera: a rounded body narrowing to a dome,
// a frilled hem, arms held out in front and big eyes with dark pupils, all looking along +z (the
// way the ghost goes, as for the players).
std::vector<XBox> GhostBoxes(const float width, const float height)
{
    const int body = 0, head = 1, tail = 2;
    std::vector<XBox> boxes;
    AddRoundLayer(boxes, body, height * 0.3f, width, height * 0.5f, MAIN);
    AddRoundLayer(boxes, head, height * 0.66f, width * 0.85f, height * 0.26f, MAIN);
    AddRoundLayer(boxes, head, height * 0.85f, width * 0.55f, height * 0.14f, MAIN);
    const float eye = width * 0.3f;
    for (const float side : { -1.0f, 1.0f }) {
        // The pupils sit at the whites' top front: seen from above and from ahead.
        const float front = width * 0.4f + eye * 0.4f;
        boxes.push_back({ head, { side * width * 0.19f, height * 0.7f, PLAYER_FACE * width * 0.4f }, { eye, eye * 1.2f, eye * 0.8f }, WHITE });
        boxes.push_back({ head, { side * width * 0.19f, height * 0.7f + eye * 0.4f, PLAYER_FACE * (front - eye * 0.15f) },
            { eye * 0.45f, eye * 0.5f, eye * 0.4f }, ACCENT });
        boxes.push_back({ body, { side * width * 0.5f, height * 0.45f, PLAYER_FACE * width * 0.3f }, { width * 0.16f, width * 0.16f, width * 0.55f }, MAIN });
    }
    // The hem: a frill round the bottom, sticking out on every side.
    for (const Vector& at : { Vector { 0.5f, 0.0f, 0.0f }, Vector { -0.5f, 0.0f, 0.0f }, Vector { 0.0f, 0.0f, 0.5f }, Vector { 0.0f, 0.0f, -0.5f },
             Vector { 0.36f, 0.0f, 0.36f }, Vector { -0.36f, 0.0f, 0.36f }, Vector { 0.36f, 0.0f, -0.36f }, Vector { -0.36f, 0.0f, -0.36f } })
        boxes.push_back({ tail, { at.x * width, height * 0.06f, at.z * width }, { width * 0.24f, height * 0.12f, width * 0.24f }, ACCENT });
    return boxes;
}

std::vector<AnimDef> GhostAnims()
{
    return { { 0, "float", 1.5f, true, { { "body", Z_AXIS, 8 }, { "tail", Y_AXIS, 20 }, { "head", X_AXIS, 6, 1.0f } } } };
}

Character Ghost(const std::string& folder, const std::string& name, const uint32_t main, const uint32_t accent, const float size)
{
    return { "assets/Characters/" + folder, name, main, accent, GhostJoints(0.75f * size), GhostBoxes(0.6f * size, 0.75f * size), GhostAnims() };
}

std::vector<Character> Ghosts()
{
    std::vector<Character> ghosts = {
        Ghost("Skarvo", "Skarvo", 0xFFDC2828, 0xFF781414, 1.0f),
        Ghost("Melbo", "Melbo", 0xFF28C8DC, 0xFF146E78, 1.0f),
        Ghost("Tazzo", "Tazzo", 0xFFF0DC28, 0xFF8C7814, 1.0f),
        Ghost("Grumo", "Grumo", 0xFF5A3CC8, 0xFF281E64, 1.2f),
    };
    // The drones are smaller, each in its level's colour.
    const std::pair<const char*, uint32_t> drones[] = { { "Castle", 0xFF9696A0 }, { "Forest", 0xFF2E6E3A }, { "Graveyard", 0xFFC8D2B4 },
        { "Mine", 0xFF8C5A32 }, { "Snowy", 0xFFE6F0FF }, { "ZanwicksLab", 0xFF96F03C } };
    for (const auto& [level, colour] : drones) {
        const std::string name = std::string(level) + "_Drone_ghost";
        ghosts.push_back(Ghost("Drone_Ghosts/" + name, name, colour, 0xFF3C3C3C, 0.75f));
    }
    return ghosts;
}

// The character's joints and boxes made factor times as large about its feet.
void Resize(Character& character, const float factor)
{
    for (Joint& joint : character.myJoints)
        joint.myAt = joint.myAt * factor;
    for (XBox& box : character.myBoxes) {
        box.myCentre = box.myCentre * factor;
        box.mySize = box.mySize * factor;
    }
}

// At this size his head stands where a ghost's does, and his hat's tip a little over a ghost's
// top; his level's factor then makes him half as large again, as it makes his radius.
constexpr float WIZARD_SIZE = 0.21f;

Character Wizard()
{
    const Build build { 0.5f, 1.0f, 1.6f, 0.7f };
    Character wizard { "assets/Characters/Zanwick", "Zanwick", 0xFF1E2E8C, 0xFFE6B41E, BipedJoints(build), BipedBoxes(build, PLAYER_FACE),
        { { 0, "idle", 2.0f, true, { { "spine", Z_AXIS, 3 }, { "arm_r", X_AXIS, 10 } } },
            { 1, "cast", 1.0f, true, { { "arm_r", X_AXIS, -100, 0, true }, { "arm_l", X_AXIS, -40, 0, true } } },
            { 2, "cower", 1.0f, true, { { "spine", X_AXIS, 30, 0, true }, { "arm_l", Z_AXIS, 110, 0, true }, { "arm_r", Z_AXIS, -110, 0, true } } },
            { 3, "gloat", 1.0f, true, { { "spine", X_AXIS, -15 }, { "arm_l", Z_AXIS, 40 }, { "arm_r", Z_AXIS, -40 } } },
            { 4, "summon", 1.5f, true, { { "arm_l", Z_AXIS, 160, 0, true }, { "arm_r", Z_AXIS, -160, 0, true }, { "head", X_AXIS, -20 } } },
            { 5, "die", 2.0f, false, { { "hips", X_AXIS, -85, 0, true }, { "head", Z_AXIS, 30, 0, true } } } } };
    const int spine = 1, head = 2;
    // A robe to the floor, a wide round brim under a pointed hat of three round steps, which is
    // what the camera sees of him from above, and a white beard.
    wizard.myBoxes.push_back({ spine, { 0.0f, 0.5f, 0.0f }, { 1.2f, 1.0f, 0.8f }, MAIN });
    const float hatBase = build.myLegs + build.myBodyHeight + build.myHead;
    AddRoundLayer(wizard.myBoxes, head, hatBase + 0.04f, 1.5f, 0.08f, ACCENT);
    for (int step = 0; step < 3; ++step) {
        const float side = 0.9f - 0.28f * static_cast<float>(step);
        AddRoundLayer(wizard.myBoxes, head, hatBase + 0.2f + 0.35f * static_cast<float>(step), side, 0.35f, ACCENT);
    }
    wizard.myBoxes.push_back({ head, { 0.0f, hatBase - build.myHead * 0.85f, PLAYER_FACE * 0.3f }, { 0.5f, 0.45f, 0.2f }, WHITE });
    Resize(wizard, WIZARD_SIZE);
    return wizard;
}

// The fairy loads at 0.1 and the queen at 0.175, four and a half and nearly eight times a
// player's 0.0225, and they fly far nearer the camera (400 of its 1120 over the floor): at a
// player's proportions they would cover the level. A tenth of them draws the fairy a little
// smaller than a player as the camera sees it, and the queen a little larger.
constexpr float FAIRY_SIZE = 0.1f;

// The fairy and the queen: a small body with two wings that beat; 0 flies, 1 hovers (the fairy)
// or waves (the queen). The cage: bars round an empty box; 0 closed, 1 breaking.
std::vector<Character> Fairies()
{
    const std::vector<Joint> winged = { { "body", nullptr, { 0.0f, 0.0f, 0.0f } }, { "wing_l", "body", { 0.3f, 1.0f, 0.0f } },
        { "wing_r", "body", { -0.3f, 1.0f, 0.0f } } };
    const std::vector<XBox> wings = { { 0, { 0.0f, 0.8f, 0.0f }, { 0.6f, 1.6f, 0.6f }, MAIN }, { 0, { 0.0f, 1.9f, 0.0f }, { 0.6f, 0.6f, 0.6f }, MAIN },
        { 1, { 0.9f, 1.2f, 0.2f }, { 1.2f, 0.9f, 0.1f }, ACCENT }, { 2, { -0.9f, 1.2f, 0.2f }, { 1.2f, 0.9f, 0.1f }, ACCENT } };
    const std::vector<AnimDef> flights = {
        { 0, "fly", 0.3f, true, { { "wing_l", Y_AXIS, 50 }, { "wing_r", Y_AXIS, -50 } } },
        { 1, "hover", 0.5f, true, { { "wing_l", Y_AXIS, 30 }, { "wing_r", Y_AXIS, -30 }, { "body", Z_AXIS, 8 } } },
    };
    Character queen { "assets/Characters/Fairy_Queen", "Fairy_Queen", 0xFFF0B4F0, 0xFFFFE678, winged, wings,
        { flights[0], { 1, "wave", 0.8f, true, { { "wing_l", Z_AXIS, 70 }, { "wing_r", Y_AXIS, -30 } } } } };
    queen.myBoxes.push_back({ 0, { 0.0f, 2.35f, 0.0f }, { 0.5f, 0.3f, 0.5f }, ACCENT });
    std::vector<XBox> bars;
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? 1.0f : -1.0f) * 1.2f;
        const float z = (i < 2 ? 1.0f : -1.0f) * 1.2f;
        bars.push_back({ 1 + i, { x, 1.5f, z }, { 0.2f, 3.0f, 0.2f }, MAIN });
    }
    bars.push_back({ 0, { 0.0f, 0.05f, 0.0f }, { 2.6f, 0.1f, 2.6f }, ACCENT });
    bars.push_back({ 0, { 0.0f, 3.05f, 0.0f }, { 2.6f, 0.1f, 2.6f }, ACCENT });
    std::vector<Joint> cageJoints = { { "base", nullptr, { 0.0f, 0.0f, 0.0f } } };
    for (const char* bar : { "bar_1", "bar_2", "bar_3", "bar_4" })
        cageJoints.push_back({ bar, "base", { 0.0f, 0.0f, 0.0f } });
    Character cage { "assets/items/cage", "cage", 0xFFB4B4BE, 0xFF8C6E3C, cageJoints, bars,
        { { 0, "closed", 1.0f, true, {} },
            { 1, "breaking", 0.6f, false, { { "bar_1", Z_AXIS, 80, 0, true }, { "bar_2", Z_AXIS, -80, 0, true }, { "bar_3", X_AXIS, 80, 0, true },
                { "bar_4", X_AXIS, -80, 0, true } } } } };
    Character fairy { "assets/Characters/Fairy", "Fairy", 0xFFB4F0FF, 0xFFFFFFFF, winged, wings, flights };
    Resize(fairy, FAIRY_SIZE);
    Resize(queen, FAIRY_SIZE);
    return { fairy, queen, cage };
}

void WriteCharacters(const std::string& root)
{
    for (const Character& character : Fairies())
        WriteCharacter(root, character);
    for (const Character& character : Players())
        WriteCharacter(root, character);
    for (const Character& character : Ghosts())
        WriteCharacter(root, character);
    WriteCharacter(root, Wizard());
}

[[maybe_unused]] const bool theRegistered = RegisterStep(40, "characters", &WriteCharacters);

} // namespace

} // namespace InstallGen
