// A ghost of the level: the named chasers, the drones on their paths and the wizard boss, with
// their phases, start places, chase rules and state record.
#pragma once
#include "Code/World/Thing.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Memory/RefPtr.h"

#include <cstdint>
#include <memory>
#include <string>

class Arena;
class Fireball;
class Gub;
struct DronePath;
namespace Vandrel {
class Material;
}

// What the wizard needs of the game beyond his own arena: its owner (who holds both arenas)
// installs one; without one only his own phase changes.
class IWizardSession {
public:
    virtual ~IWizardSession() = default;
    // The server side's first ghost takes phase.
    virtual void SetServerWizardPhase(int32_t /*phase*/) {}
    virtual void StartFairyQueen() {}
    // Every power-up of the client arena removed.
    virtual void RemovePowerUps() {}
    // The fireball of the client arena's first ghost, which the server side's players are hit
    // by; null for none, and then the asking arena's own first ghost's is used.
    virtual Fireball* ClientFireball() { return nullptr; }
};

class Ghost : public Thing {
public:
    enum Kind : int32_t { DRONE = 0, SKARVO = 1, MELBO = 2, TAZZO = 3, GRUMO = 4, WIZARD = 11 };
    enum Phase : int32_t { WAITING = 0, EMERGING = 1, ACTIVE = 2, DEFEATED = 3, EATEN = 4, SUMMONING = 5, GLOATING = 6 };
    enum WizardState : int32_t { IDLE = 0, CASTING = 1, COWERING = 2, SUMMONED = 3, GLOATING_STATE = 4, DYING = 5 };
    enum WizardAnimation : int16_t { ANIM_IDLE = 0, ANIM_CAST = 1, ANIM_COWER = 2, ANIM_GLOAT = 3, ANIM_SUMMON = 4, ANIM_DIE = 5 };
    // The phase byte, then the thing's record.
    static constexpr int32_t STATE_RECORD_SIZE = 1 + Thing::STATE_RECORD_SIZE;
    static constexpr const char* EYES_VISUAL = "assets/Characters/Ghost_eyes/GHOST_~1.extracted.visual";
    static constexpr const char* TEMPORARY_VISUAL = "assets/Characters/TempGhosts/skarvo.extracted.visual";
    static constexpr const char* FIREBALL_MATERIAL = "assets/textures/simplefireball.material";
    static constexpr const char* FIREBALL_TEXTURE = "assets/textures/fireballsprites.png";
    static constexpr int32_t POWER_PILL = 6;
    static constexpr double NO_CHARGE = -99999.0;

    // index is the ghost's place in the arena's list: it travels in messages as target 4 + index.
    // The arena must be an Arena for the ghost to find targets; any other leaves it still.
    Ghost(const IArena* arena, int32_t index, int32_t kind);
    ~Ghost() override;

    // The model and the eyes; on the wizard's level also the fireball's material, which only a
    // side that loads its models draws with.
    void Load() override;
    // State ids (16, 126): the phase and movement while a round is played, then the record.
    void Simulate(int32_t messageId, GameMessage& message) override;
    // State ids: the phase shown on the model and, for the wizard, his boss behaviour.
    void ApplyMessage(int32_t messageId, GameMessage& message) override;

    void PlayAnimation(int16_t animation);
    // A new phase restarts its clock; the same phase keeps it.
    void SetPhase(int32_t phase);
    int32_t GetPhase() const { return myPhase; }
    int32_t GetIndex() const { return myIndex; }
    int32_t GetKind() const { return myKind; }
    int32_t GetModelKind() const { return myModelKind; }
    int32_t GetPathPoint() const { return myPathPoint; }
    float GetRadius() const { return myRadius; }
    const Vector& GetHome() const { return myHome; }
    int32_t GetWizardState() const { return myWizardState; }
    int16_t GetAnimation() const { return myAnimation; }
    Thing& GetEyes() { return *myEyes; }
    Fireball* GetFireball() const { return myFireball.get(); }
    // Software rendering: the model's, shadow's, eyes' and fireball's areas.
    void AddDirtyRects();

    // The folder or visual of a model kind under "assets/Characters/"; empty for none.
    static std::string ModelName(int32_t modelKind);
    // The level fractions of start slot index: 0.4 or 0.6 on x by its parity, on y by index / 2.
    static void StartFractions(int32_t index, float& x, float& y);
    // The radius factor of the level type: larger ghosts in the gang and the wizard's levels.
    static float RadiusFactor(int levelType);
    // The point a drone starts at: the path's third value (clamped into 0 to 1) of the way
    // through its points; 0 for an empty path.
    static int32_t DroneStartPoint(const DronePath& path);
    // The next point of a path of count points: forward, wrapping, unless backward.
    static int32_t NextPathPoint(int32_t point, int32_t count, bool backward);

    // The fireball that the players of arena may be hit by: false when none flies. The centre
    // is in game space.
    static bool FlyingFireball(const Arena& arena, Vector& centre);
    // A hit puts it out; it flies on.
    static void HideFlyingFireball(const Arena& arena);

    // The game's per-level ghost flags, by name. On the wizard's level the first says that he
    // has summoned (the round rules read the same byte as the hat shown on other levels); the
    // third that the spell his summoning won is pending. Without the game's flags each reads
    // false and setting it does nothing.
    static constexpr int32_t SUMMONED_FLAG = 0;
    static constexpr int32_t SPELL_PENDING_FLAG = 2;
    bool HasSummoned() const { return GhostFlag(SUMMONED_FLAG); }
    void SetSummoned(const bool summoned) { SetGhostFlag(SUMMONED_FLAG, summoned); }
    bool IsSpellPending() const { return GhostFlag(SPELL_PENDING_FLAG); }
    void SetSpellPending(const bool pending) { SetGhostFlag(SPELL_PENDING_FLAG, pending); }

    // Not owned; null uninstalls it.
    static void SetWizardSession(IWizardSession* session);
    static IWizardSession* GetWizardSession();

    // The ghost may leave home.
    bool myReleased = true;
    int32_t myWizardState = IDLE;
    double myWizardTime = -1.0;

private:
    struct Step {
        Vector myPosition;
        Quaternion myHeading;
        Vector myFacing { 1.0f, 0.0f, 0.0f };
    };

    void PlaceAtStart();
    void Move(Step& step, bool scared);
    Gub* FindTarget(bool scared) const;
    int32_t StepPhase(Step& step, bool scared);
    void FollowGround(const Vector& previous, const Vector& wanted);
    void Turn(Step& step) const;
    void MovePath(Step& step, float speed);
    void MoveTowards(Step& step, const Vector& point, float speed) const;
    void MoveAmbush(Step& step, const Gub& target, float speed) const;
    void MoveCharge(Step& step, const Gub& target);
    void MoveWander(Step& step, float speed) const;
    void MoveFlee(Step& step, const Gub& target, float speed) const;
    void ShowPhase();
    void RunWizard();
    void WizardIdle(Gub& first, double now);
    void WizardSummon(double now);
    void WizardCast(Gub& first, double now);
    void WizardSummoned(double now);
    void WizardDying(double now);
    void WizardDefeated(Gub& first, double now);
    void SetBothPhases(int32_t phase);
    Arena* Owner() const;
    double Now() const;
    bool GhostFlag(int32_t which) const;
    void SetGhostFlag(int32_t which, bool value);

    int32_t myKind;
    int32_t myIndex;
    int32_t myPathPoint = 0;
    float myRadius = 1.0f;
    Vector myHome;
    double myPhaseStart = 0.0;
    double myChargeStart = NO_CHARGE;
    bool myCharging = false;
    Vector myChargeTarget;
    int32_t myModelKind;
    std::unique_ptr<Thing> myEyes;
    Vector myAim;
    Vandrel::RefPtr<Vandrel::Material> myFireballMaterial;
    std::unique_ptr<Fireball> myFireball;
    int32_t myPhase = WAITING;
    int16_t myAnimation = 0;
};
