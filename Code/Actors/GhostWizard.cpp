// The wizard's boss behaviour on the side that shows him: casting fireballs at the first player,
// cowering, summoning once per level, gloating over a lost life, and dying into his hat.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Fireball.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/GhostOptions.h"
#include "Code/Actors/Gub.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/World/Camera.h"
#include "Code/World/PhysicsConsts.h"

namespace {

// Runs the wizard as a state machine, stepped by RunWizard. Each call handles a defeat first, then
// the current state, then the summoning, and last the events that override a state: a lost life
// and the first player's power pill. The states share one clock, myWizardTime, which a cast, a
// summoning and his death each restart. A cast creates the fireball, which then flies on whatever
// state he is in, and the static methods let an arena test it for hits and hide it.
constexpr int16_t PLAYING = 10;
constexpr int16_t LIFE_LOST = 11;
constexpr int16_t LEVEL_OVER = 15;
constexpr double CAST_AIM_SECONDS = 0.5;
constexpr double CAST_SECONDS = 1.0;
constexpr double SUMMON_SECONDS = 3.0;
constexpr double DYING_SECONDS = 6.0;

// Where a thing's model stands in the scene: its model entity's place, loaded or not.
Vector ModelPlace(const Thing& thing) { return GameToScene(thing.GetPosition()) + thing.myModelOffset; }

Fireball* FireballOf(const Arena& arena)
{
    if (IWizardSession* session = Ghost::GetWizardSession())
        if (Fireball* fireball = session->ClientFireball())
            return fireball;
    return arena.GetGhosts().empty() ? nullptr : arena.GetGhosts().front()->GetFireball();
}

} // namespace

// The centre is written only when the answer is true, so a caller must not read it otherwise.
bool Ghost::FlyingFireball(const Arena& arena, Vector& centre)
{
    const Fireball* fireball = LevelType::Get() == LevelType::WIZARD ? FireballOf(arena) : nullptr;
    if (!fireball || !fireball->IsVisible())
        return false;
    centre = SceneToGame(fireball->GetPosition());
    return true;
}

void Ghost::HideFlyingFireball(const Arena& arena)
{
    // Hiding is enough to end the danger, since FlyingFireball ignores an invisible fireball,
    // while RunWizard goes on stepping it.
    if (Fireball* fireball = FireballOf(arena))
        fireball->SetVisible(false);
}

void Ghost::RunWizard()
{
    Arena* owner = Owner();
    Gub* first = owner ? owner->GetPlayer(0) : nullptr;
    // The boss acts for the player of the side that shows him.
    if (!first || !owner->HasLocalPlayer())
        return;
    const double now = Now();
    const int16_t state = *owner->GetHost().Fields().myState;
    // This must come before the switch: it sets DYING, which the switch then handles in the same
    // call and which keeps the cowering below from taking over.
    if (myPhase == DEFEATED)
        WizardDefeated(*first, now);
    switch (myWizardState) {
    case IDLE:
        WizardIdle(*first, now);
        break;
    case CASTING:
        WizardCast(*first, now);
        break;
    case COWERING:
        if (first->myPowerUp != POWER_PILL) {
            PlayAnimation(ANIM_IDLE);
            myWizardState = IDLE;
        }
        break;
    case SUMMONED:
        if (now - myWizardTime > SUMMON_SECONDS)
            WizardSummoned(now);
        break;
    case DYING:
        WizardDying(now);
        break;
    default:
        break;
    }
    // The state is read again here, so a cast, a cowering or a summoning that ended in the switch
    // can lead to a summoning in the same call, while a cast just begun prevents it.
    if (myWizardState == IDLE)
        WizardSummon(now);
    // The test of the state makes the animation start once, not on each call while the life is
    // being lost. The phase is set on this ghost alone; the server side is not told.
    if (state == LIFE_LOST && myWizardState != GLOATING_STATE) {
        PlayAnimation(ANIM_GLOAT);
        myWizardState = GLOATING_STATE;
        myPhase = GLOATING;
    }
    if (first->myPowerUp == POWER_PILL && myWizardState != COWERING && myWizardState != DYING) {
        PlayAnimation(ANIM_COWER);
        myWizardState = COWERING;
    }
    // Stepped outside the switch, so a fireball already cast keeps flying while he cowers or
    // summons.
    if (state != LEVEL_OVER && LevelType::Get() == LevelType::WIZARD && myFireball)
        myFireball->Step(*GetGhostOptions().myFireballSpeed, GetFrameRate(), GetCameraPosition());
}

void Ghost::WizardIdle(Gub& first, const double now)
{
    if (*Owner()->GetHost().Fields().myState != PLAYING || first.myPowerUp == POWER_PILL
        || now - myWizardTime < *GetGhostOptions().myCastSeconds || !first.CanBeCaught())
        return;
    PlayAnimation(ANIM_CAST);
    myWizardTime = now;
    myWizardState = CASTING;
}

void Ghost::WizardCast(Gub& first, const double now)
{
    // Only the wizard's level has the fireball's material; elsewhere he casts nothing.
    if (now - myWizardTime >= CAST_AIM_SECONDS && LevelType::Get() == LevelType::WIZARD) {
        const Vector from = ModelPlace(*this);
        // Both places are in scene space, so the fireball flies there too, and FlyingFireball
        // converts its position back to game space.
        myAim = ModelPlace(first) - from;
        myAim.Normalise();
        myFireball = std::make_unique<Fireball>(from, myAim, GetFrameRate(), myFireballMaterial);
        myFireball->SetVisible(true);
        Owner()->GetHost().PlaySound("SFX_ZANWICK_CASTS_SPELL");
    }
    if (now - myWizardTime >= CAST_SECONDS) {
        PlayAnimation(ANIM_IDLE);
        myWizardState = IDLE;
    }
}

void Ghost::SetBothPhases(const int32_t phase)
{
    myPhase = phase;
    if (IWizardSession* session = GetWizardSession())
        session->SetServerWizardPhase(phase);
}

void Ghost::WizardSummon(const double now)
{
    const PillManager& pills = Owner()->GetPills();
    // He summons once no more than half of the wave's pellets remain. The division drops the
    // remainder: of 41 pellets, 20 or fewer must be left.
    if (pills.CountRemaining() > pills.GetWavePellets(pills.GetCurrentWave()) / 2 || HasSummoned()
        || *Owner()->GetHost().Fields().myState != PLAYING)
        return;
    Owner()->GetHost().PlaySound("SFX_ZANWICK_SUMMONS_SPELL");
    PlayAnimation(ANIM_SUMMON);
    myWizardState = SUMMONED;
    SetBothPhases(SUMMONING);
    myWizardTime = now;
    SetSummoned(true);
    // Shaking starts only from mode 0, so it does not replace another camera mode, and
    // WizardSummoned returns to 0 only if the shake is still on.
    if (!Owner()->GetHost().IsSoftwareRendering() && GetCameraMode() == 0)
        SetCameraMode(CameraMode::SHAKE);
}

void Ghost::WizardSummoned(const double now)
{
    SetSpellPending(true);
    PlayAnimation(ANIM_IDLE);
    myWizardState = IDLE;
    SetBothPhases(ACTIVE);
    // Restarting the clock here makes the next cast wait its full interval after the summoning.
    myWizardTime = now;
    if (!Owner()->GetHost().IsSoftwareRendering() && GetCameraMode() == CameraMode::SHAKE)
        SetCameraMode(0);
}

void Ghost::WizardDefeated(Gub& first, const double now)
{
    // The phase stays DEFEATED while he dies, so RunWizard calls this again and again; the DYING
    // test keeps the sounds and the clock from restarting.
    if (!GetListController() || myWizardState == DYING)
        return;
    IArenaHost& host = Owner()->GetHost();
    host.PlaySound("SFX_ZANWICK_DIES");
    host.PlaySound("SFX_ZANWICK_SHRINKS");
    // The power-up is held by both the player and the physics body, so both copies are cleared.
    first.myPowerUp = -1;
    first.GetBody().myPowerUpKind = -1;
    if (IWizardSession* session = GetWizardSession())
        session->RemovePowerUps();
    PlayAnimation(ANIM_DIE);
    myWizardTime = now;
    myWizardState = DYING;
    if (!host.IsSoftwareRendering() && GetCameraMode() == 0)
        SetCameraMode(CameraMode::SHAKE);
}

void Ghost::WizardDying(const double now)
{
    // The state remains DYING after the ending below, so this test is what keeps the ending from
    // repeating once he may no longer be shown.
    if (!IsShowAllowed())
        return;
    const double elapsed = now - myWizardTime;
    if (elapsed < DYING_SECONDS) {
        const float shrink = *GetGhostOptions().myShrinkSeconds;
        // A shrink time of 0 would divide by zero, so it leaves the size alone.
        const float factor = shrink != 0.0f ? 1.0f - static_cast<float>(elapsed) / shrink : 1.0f;
        SetScale(GetScale() * factor);
        return;
    }
    ForceVisible(false);
    ZanwickSpells& spells = Owner()->GetSpells();
    // The hat is moved to where he died before it is shown, so it does not appear at its old
    // place.
    spells.MoveHat(GetPosition().x, GetPosition().y, GetPosition().z);
    spells.ShowHat();
    if (IWizardSession* session = GetWizardSession())
        session->StartFairyQueen();
    if (!Owner()->GetHost().IsSoftwareRendering() && GetCameraMode() == CameraMode::SHAKE)
        SetCameraMode(0);
}
