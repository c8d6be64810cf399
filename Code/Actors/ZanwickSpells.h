// The wizard's hat and the running spell: the hat's spin, jumps and bobbing, the casts, the
// hiccups, the spell's 15 seconds and the blinking of its banner and end icon.
#pragma once
#include "Code/World/DirtyRects.h"
#include "Code/Actors/ArenaHost.h"
#include "Code/World/Thing.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <memory>
#include <string>

class Arena;
struct CarPickups;
class GameMessage;
class Land;

// The hat: an animated model that spins, and jumps or bobs, while shown.
class Zanwick : public Thing {
public:
    static constexpr const char* MODEL = "assets/items/zanwickhat";
    static constexpr float HEIGHT = 35.0f;

    Zanwick();
    void Load() override;
    void PlayAnimation(int32_t animation);
    // Software rendering: the hat's area.
    void AddDirtyRect() const;

    double myLastTeleport = 0.0;
    double myLastSpin = 0.0;
    double myAppearedAt = 0.0;
    Vector myHome;
    float mySpin = 0.0f;
    int32_t myAnimation = -1;
};

// A blinking overlay picture: the banner of a spell or the end-of-spell icon. Its picture, where
// there is one, is shown exactly while the sign is.
struct SpellSign {
    bool myShown = false;
    bool myBlinking = false;
    int32_t myBlinks = 0;
    double myBlinkAt = 0.0;
    std::unique_ptr<IOverlayPicture> myPicture;

    void Start(double now);
    // One second a step: shown, hidden, shown, hidden for good at the fourth; at once outside
    // play.
    void Blink(double now, bool playing);

private:
    void Show(bool shown);
    void Stop();
};

class ZanwickSpells {
public:
    static constexpr int NO_SPELL = -1;
    static constexpr int SPELLS = 9;
    enum Spell : int {
        BOUNCY = 0, DONT_STOP = 1, SHRINK_RAY = 2, SUPER_GRIP = 3, HICCUPS = 4, STICKY = 5, EARTHQUAKE = 6,
        SCORE_BOOSTER = 7, EVEN_THE_ODDS = 8
    };
    static constexpr double SPELL_SECONDS = 15.0;
    static constexpr double JUMP_SECONDS = 5.0;
    static constexpr double KICK_SECONDS = 2.0;
    static constexpr const char* END_ICON = "assets/textures/Zanwick_endofspell.tga";
    // The signs' sizes in texels and pixels, and their place: centred across, this fraction of
    // the screen's height from its top.
    static constexpr int32_t BANNER_WIDTH = 128;
    static constexpr int32_t BANNER_HEIGHT = 32;
    static constexpr int32_t END_ICON_SIDE = 64;
    static constexpr float SIGN_TOP = 0.14f;
    static constexpr float SIGN_DEPTH = 4.0f;
    // Software rendering: the screen areas (pixels) a blinking banner and end icon cover.
    static constexpr DirtyRect BANNER_RECT{188, 60, 450, 136};
    static constexpr DirtyRect END_ICON_RECT{280, 60, 360, 136};
    // The level whose hat jumps about the middle of the level.
    static constexpr int32_t CENTRED_JUMP_LEVEL = 21;
    static constexpr int32_t JUMP_FLOOR = 50;

    ZanwickSpells();
    ~ZanwickSpells();

    // The banner's picture of spell; empty outside 0 to 8.
    static std::string BannerTexture(int spell);
    // A sign of texture, width x height, in its place on a screen of the size given.
    static OverlayPictureDesc SignPlace(const std::string& texture, int32_t width, int32_t height, int32_t screenWidth,
        int32_t screenHeight);
    // The spell the hat casts and its banner shows: the game's pick in the wizard's level, else
    // the level's.
    int32_t HatSpell() const;
    // The hat of the level over land, hidden, and the hat spell's banner and the end icon, hidden.
    void Create(Land* land);
    // Deletes the hat and both signs' pictures.
    void Clear();
    // Between rounds: the running spell ended.
    void Reset();
    // Between levels.
    void LevelReset();
    void ShowHat();
    void HideHat();
    void MoveHat(float x, float y, float z = 0.0f);
    // The holder carries it: the height is not adjusted.
    void MoveHatTo(const Vector& position);
    void Cast(int spell);
    void Update(GameMessage& message, bool serverSide);
    void SetAnimationsPaused(bool paused);
    // Software rendering: the shown hat's area.
    void AddDirtyRects() const;
    int GetActiveSpell() const { return mySpell; }
    Zanwick* GetHat() const { return myHat.get(); }
    // The hat as the cars' pickup checks see it.
    void FillPickups(CarPickups& pickups) const;
    const SpellSign& GetBanner() const { return myBanner; }
    const SpellSign& GetEndIcon() const { return myEndIcon; }

    // The place of a jump in the level box: about the middle on the centred level, else
    // anywhere from 50 up; four draws on the centred level, two elsewhere. False, with no draw,
    // when the level box is under 1 on an axis to draw in.
    static bool JumpTarget(int32_t level, int16_t& x, int16_t& y);

    static constexpr int LAST_SPELL = 8;
    // The hat's place; zero before there is a hat.
    Vector GetHatPosition() const { return myHat ? myHat->GetPosition() : Vector::ZERO; }

private:
    double Now() const;
    void MakeSigns();
    void UpdateHat(GameMessage& message, bool serverSide);
    void Jump(GameMessage& message);
    void Quake();
    void EvenTheOdds();
    void Hiccup(bool serverSide);

    Arena* myArena = nullptr;
    std::unique_ptr<Zanwick> myHat;
    int16_t mySpell = NO_SPELL;
    double myLastKick = -1.0;
    double mySpellStart = -1.0;
    SpellSign myBanner;
    SpellSign myEndIcon;
};
