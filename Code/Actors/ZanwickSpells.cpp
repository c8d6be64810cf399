// The hat's life in a level and the spells it casts.
#include "Code/Actors/ZanwickSpells.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/ArenaOpcodes.h"
#include "Code/Actors/Gub.h"
#include "Code/World/CarPickups.h"
#include "Code/World/DirtyRects.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Vandrel/AnimManager/ListController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The wizard is one of our tall characters, whose swinging arms and height reach past the
// sphere of the sizes: its rectangle is that sphere grown this much about a point this far
// (scene units) above its feet.
constexpr float MODEL_RECT_GROWTH = 2.5f;
const Vector MODEL_RECT_LIFT(0.0f, 0.0f, -1.5f);

constexpr float PI = std::numbers::pi_v<float>;
// The host state in which signs may blink; Update passes this test to both signs, and any other
// state ends them at their next Blink.
constexpr int16_t PLAYING = 10;
const char* const BANNERS[] = { "zanwick_bouncybouncy", "zanwick_dontstop", "zanwick_shrinkray", "zanwick_supergrip",
    "zanwick_hiccups", "zanwick_sticky", "zanwick_earthquake", "zanwick_scorebooster", "zanwick_eventheodds" };

// One earthquake component: 3 to 5.97 units a second, negative on an odd draw when signed.
float QuakeSpeed(const bool signedDraw)
{
    const float speed = (RandomPercent() + 1.0f) * 3.0f;
    // The sign costs a second draw, taken only when signedDraw is set, so an unsigned component
    // moves the random sequence on less.
    if (signedDraw && Maths::CRand() % 2 != 0)
        return -speed;
    return speed;
}

// The item carries 16 bits: a far level box must not wrap a place round to the other side.
int32_t ToSixteenBits(const float value)
{
    // The fraction is dropped toward zero before the clamp: -12.9 gives -12, and 40000.7 gives
    // 32767.
    return static_cast<int32_t>(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
}

// One axis of a jump about the middle: within 149 of half the box's maximum.
int32_t CentredJump(const float maximum)
{
    const int sign = Maths::CRand() % 2;
    // The remainder keeps the sign of v, which gives offsets on both sides: with a maximum of 1000
    // and v at -310, the offset is -10 and the result 490.
    const int v = sign != 0 ? Maths::CRand() : -Maths::CRand();
    return ToSixteenBits(maximum * 0.5f + static_cast<float>(v % 150));
}

// The draws' range on an axis: the box's maximum; 0 when under 1 (nothing to draw in).
int32_t JumpRange(const float maximum)
{
    // Zero tells JumpTarget to give up before AnywhereJump divides by the range.
    return maximum >= 1.0f ? static_cast<int32_t>(std::min(maximum, 2147483647.0f)) : 0;
}

// One axis anywhere in the box of range, 50 back from its draw.
int32_t AnywhereJump(const float minimum, const int32_t range)
{
    // The range must not be zero here. With a minimum of 100, a range of 800 and a draw of 1234,
    // the remainder is 434 and the result 484.
    return ToSixteenBits(static_cast<float>(Maths::CRand() % range) - 50.0f + minimum);
}

} // namespace

Zanwick::Zanwick()
{
    myModelPath = MODEL;
    myIsAnimatedMesh = true;
    // The level key is read once, so the keys must hold this level's values before Create makes
    // the hat.
    myHome = *GetLevelKeys().ZANWICKHAT_POSITION;
}

void Zanwick::Load()
{
    Thing::Load();
    SetScale(Vector(0.05f, 0.05f, 0.05f));
}

void Zanwick::AddDirtyRect() const
{
    AddEntityDirtyRect(GetModelEntity(), (PhysicsSizes::HatPickupDistance() * 2.0f * SCENE_SCALE + 1.0f) * MODEL_RECT_GROWTH,
        MODEL_RECT_LIFT);
}

void Zanwick::PlayAnimation(const int32_t animation)
{
    AnimSystem::ListController* controller = GetListController();
    // Leaving before myAnimation is set means that a later call, once there is a controller, still
    // counts as the first.
    if (!controller)
        return;
    // The first animation plays even with animations switched off, so the model gets a pose.
    if (AnimationsOn() || myAnimation == -1) {
        if (myAnimation != -1)
            controller->Play(myAnimation, true, 1.0f, 0.0f, 1.0f);
        controller->Play(animation, true, 1.0f, 1.0f, 1.0f);
    }
    myAnimation = animation;
}

void SpellSign::Show(const bool shown)
{
    // The flag is kept even without a picture, because Blink toggles from it and a sign with no
    // texture must still run through its steps.
    myShown = shown;
    if (myPicture)
        myPicture->SetShown(shown);
}

void SpellSign::Stop()
{
    Show(false);
    myBlinking = false;
    myBlinks = 0;
}

void SpellSign::Start(const double now)
{
    // Starting a sign that already blinks begins the whole sequence again, with the count and the
    // clock both set back.
    Show(true);
    myBlinkAt = now;
    myBlinking = true;
    myBlinks = 0;
}

void SpellSign::Blink(const double now, const bool playing)
{
    if (!myBlinking)
        return;
    if (!playing) {
        Stop();
        return;
    }
    if (now - myBlinkAt < 1.0)
        return;
    // The clock restarts from now rather than moving on by one second, so a late update stretches
    // a step instead of causing several toggles: started at 10.0 and hidden at 11.3, the sign next
    // changes at 12.3 or later.
    myBlinkAt = now;
    Show(!myShown);
    // The fourth toggle would show the sign again; Stop hides it within the same call, so it ends
    // hidden.
    if (++myBlinks == 4)
        Stop();
}

ZanwickSpells::ZanwickSpells() = default;
ZanwickSpells::~ZanwickSpells() = default;

std::string ZanwickSpells::BannerTexture(const int spell)
{
    // MakeSigns takes the empty name as the signal to make no picture, which covers NO_SPELL too.
    if (spell < 0 || spell >= SPELLS)
        return {};
    return std::string("assets/textures/") + BANNERS[spell] + ".tga";
}

OverlayPictureDesc ZanwickSpells::SignPlace(const std::string& texture, const int32_t width, const int32_t height,
    const int32_t screenWidth, const int32_t screenHeight)
{
    OverlayPictureDesc desc;
    desc.myTexture = texture;
    desc.myTexelWidth = width;
    desc.myTexelHeight = height;
    // On a 640 by 480 screen a 128 by 32 banner runs from 256 to 384 across and, with its top at
    // 67.2, from 67 to 99 down.
    desc.myLeft = screenWidth / 2 - width / 2;
    desc.myRight = desc.myLeft + width;
    const float top = SIGN_TOP * static_cast<float>(screenHeight);
    desc.myTop = static_cast<int32_t>(top);
    desc.myBottom = static_cast<int32_t>(top + static_cast<float>(height));
    desc.myDepth = SIGN_DEPTH;
    return desc;
}

int32_t ZanwickSpells::HatSpell() const
{
    if (LevelType::Get() == LevelType::WIZARD)
        return myArena ? *myArena->GetHost().Fields().myWizardPick : NO_SPELL;
    return *GetLevelKeys().ZANWICKHAT_TYPE;
}

// A spell outside the table has no picture: its banner shows nothing, though it still blinks
// on the spell's clock.
void ZanwickSpells::MakeSigns()
{
    // Fresh signs replace the old ones first, which drops their pictures and any blinking even
    // when there is no arena to make new ones.
    myBanner = {};
    myEndIcon = {};
    if (!myArena)
        return;
    IArenaHost& host = myArena->GetHost();
    const int32_t width = host.GetScreenWidth();
    const int32_t height = host.GetScreenHeight();
    const std::string banner = BannerTexture(HatSpell());
    if (!banner.empty())
        myBanner.myPicture = host.MakeOverlayPicture(SignPlace(banner, BANNER_WIDTH, BANNER_HEIGHT, width, height));
    myEndIcon.myPicture = host.MakeOverlayPicture(SignPlace(END_ICON, END_ICON_SIDE, END_ICON_SIDE, width, height));
}

double ZanwickSpells::Now() const
{
    return myArena ? myArena->GetHost().GetGameTime() : 0.0;
}

void ZanwickSpells::Create(Land* land)
{
    mySpell = NO_SPELL;
    // A land whose arena is of another type leaves this null. It must be set before the calls
    // below, since Now and MakeSigns depend on it.
    myArena = land ? dynamic_cast<Arena*>(const_cast<IArena*>(land->myArena)) : nullptr;
    myHat = std::make_unique<Zanwick>();
    myHat->myArena = land ? land->myArena : nullptr;
    if (myArena && myArena->AreVisualsEnabled())
        myHat->Load();
    myHat->SetPosition(myHat->myHome);
    myHat->ForceVisible(false);
    myHat->PlayAnimation(0);
    myHat->UpdateVisual();
    MakeSigns();
    mySpellStart = -1.0;
}

void ZanwickSpells::Clear()
{
    // The running spell is left alone here; LevelReset ends it as well.
    myHat.reset();
    myBanner = {};
    myEndIcon = {};
}

void ZanwickSpells::Reset()
{
    // The hat is only hidden and can be shown again. The signs are not stopped here; Update ends
    // them when play is over.
    HideHat();
    mySpell = NO_SPELL;
}

void ZanwickSpells::LevelReset()
{
    Clear();
    mySpell = NO_SPELL;
}

void ZanwickSpells::ShowHat()
{
    // A hat already shown keeps its times, so repeated calls neither put off its next jump nor
    // restart its bobbing.
    if (!myHat || myHat->IsShowAllowed())
        return;
    myHat->SetHeightAboveGround(Zanwick::HEIGHT);
    myHat->ForceVisible(true);
    myHat->myLastTeleport = myHat->myAppearedAt = Now();
}

void ZanwickSpells::HideHat()
{
    if (myHat && myHat->IsShowAllowed())
        myHat->ForceVisible(false);
}

void ZanwickSpells::MoveHat(const float x, const float y, const float z)
{
    if (!myHat)
        return;
    myHat->myHome = Vector(x, y, z);
    // The position comes first, as the height is then set for the ground at the new place. myHome
    // keeps the unadjusted point.
    myHat->SetPosition(myHat->myHome);
    myHat->SetHeightAboveGround(Zanwick::HEIGHT);
}

void ZanwickSpells::MoveHatTo(const Vector& position)
{
    if (!myHat)
        return;
    myHat->myHome = position;
    myHat->SetPosition(position);
}

void ZanwickSpells::FillPickups(CarPickups& pickups) const
{
    // Without a hat the caller's values stay as they were.
    if (!myHat)
        return;
    pickups.myHat.myPosition = myHat->GetPosition();
    pickups.myHat.myShown = myHat->IsShowAllowed();
}

void ZanwickSpells::SetAnimationsPaused(const bool paused)
{
    if (myHat)
        myHat->SetAnimationPaused(paused);
}

void ZanwickSpells::Cast(const int spell)
{
    // Casting NO_SPELL ends the running spell at once, without its end icon or sound. A real spell
    // replaces the running one and gets its full time.
    mySpell = static_cast<int16_t>(spell);
    if (spell == NO_SPELL)
        return;
    mySpellStart = Now();
    // The banner's picture was made from HatSpell in MakeSigns, so it does not follow the spell
    // passed here.
    myBanner.Start(mySpellStart);
    // The side that rules the game tells every arena to lay its texts out again.
    if (myArena && myArena->IsServerSide())
        myArena->QueueStateChange(0);
    // These two act once, at the cast. Hiccups are driven from Update, and other code can read the
    // running spell through GetActiveSpell.
    if (spell == EARTHQUAKE)
        Quake();
    else if (spell == EVEN_THE_ODDS)
        EvenTheOdds();
}

void ZanwickSpells::Quake()
{
    for (int32_t slot = 0; myArena && slot < Arena::PLAYER_SLOTS; ++slot) {
        Gub* player = myArena->GetPlayer(slot);
        if (!player)
            continue;
        // The velocity is replaced, not added to, so a player's earlier motion is lost.
        Vector& velocity = player->GetBody().myVelocity;
        velocity.x = QuakeSpeed(true);
        velocity.y = QuakeSpeed(true);
        velocity.z = QuakeSpeed(false);
    }
    // Clears the hiccups' wait, so once the game time is past one second a following hiccup spell
    // kicks at its first update.
    myLastKick = -1.0;
}

void ZanwickSpells::EvenTheOdds()
{
    if (!myArena)
        return;
    const int32_t leader = myArena->GetLeader();
    IScorePanel* panel = leader >= 0 ? myArena->GetScorePanel(leader) : nullptr;
    if (!panel)
        return;
    // Whole-number division: a score of 23 loses 4 and becomes 19, the total loses the same 4, and
    // a score under 5 loses nothing.
    const int32_t taken = panel->GetScore() / 5;
    panel->SetPoints(panel->GetScore() - taken, panel->GetTotal() - taken);
    // The leader is asked for again because the loss may have put another player in front.
    if (!LevelType::IsClearTheMaze())
        myArena->SetLeaderMark(myArena->GetLeader());
}

bool ZanwickSpells::JumpTarget(const int32_t level, int16_t& x, int16_t& y)
{
    int32_t wide = 0;
    int32_t high = 0;
    if (level == CENTRED_JUMP_LEVEL) {
        wide = CentredJump(LevelBounds.myMax.x);
        high = CentredJump(LevelBounds.myMax.y);
    } else {
        const int32_t rangeX = JumpRange(LevelBounds.myMax.x);
        const int32_t rangeY = JumpRange(LevelBounds.myMax.y);
        // Both axes are checked before either draws, which leaves the random sequence and the
        // outputs untouched on failure.
        if (rangeX == 0 || rangeY == 0)
            return false;
        wide = AnywhereJump(LevelBounds.myMin.x, rangeX);
        high = AnywhereJump(LevelBounds.myMin.y, rangeY);
    }
    // Places below the floor are raised to it: a minimum of 0 and a draw of 30 give -20, which
    // becomes 50.
    x = static_cast<int16_t>(std::max(wide, JUMP_FLOOR));
    y = static_cast<int16_t>(std::max(high, JUMP_FLOOR));
    return true;
}

void ZanwickSpells::Jump(GameMessage& message)
{
    int16_t x = 0;
    int16_t y = 0;
    // The caller has already checked the arena and the hat. On failure nothing is sent and
    // myLastTeleport stays, so the next update tries again.
    if (!JumpTarget(*myArena->GetHost().Fields().myLevel, x, y))
        return;
    MoveHat(x, y, 0.0f);
    message.WriteOpcode(ArenaOpcodes::MSG_HAT_MOVED);
    message.GetWriter().WriteInt16(x);
    message.GetWriter().WriteInt16(y);
    myHat->myLastTeleport = Now();
}

void ZanwickSpells::UpdateHat(GameMessage& message, const bool serverSide)
{
    const double now = Now();
    // The rate is 0.4 pi radians a second, one turn in five seconds; half a second adds about
    // 0.63.
    myHat->mySpin += 2.0f * (PI * 0.2f) * static_cast<float>(now - myHat->myLastSpin);
    // Starting from zero also absorbs the large step after a long time hidden, when myLastSpin is
    // old.
    if (myHat->mySpin >= 2.0f * PI)
        myHat->mySpin = 0.0f;
    myHat->myLastSpin = now;
    const int type = LevelType::Get();
    // Only the server side picks a jump, since the draws are random; the message carries the place
    // to the others.
    if (serverSide && myArena && now - myHat->myLastTeleport >= JUMP_SECONDS && type != LevelType::WIZARD
        && type != LevelType::GRAB_A_HAT)
        Jump(message);
    if (type == LevelType::WIZARD) {
        // The quarter second puts the sine at its peak when the hat appears, and fmod gives it a
        // period of one second.
        const double t = now + 0.25 - myHat->myAppearedAt;
        Vector p = myHat->GetPosition();
        p.z += 1.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * std::fmod(t, 1.0)));
        myHat->SetPosition(p);
    }
    Quaternion upright;
    upright.FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), -PI / 2.0f);
    Quaternion spin;
    spin.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), myHat->mySpin);
    myHat->SetOrientation(Quaternion().Multiply(upright, spin));
    myHat->UpdateVisual();
}

void ZanwickSpells::Hiccup(const bool serverSide)
{
    const double now = Now();
    // Only the vertical speed is replaced, by at least 2 units a second; sideways motion carries
    // on.
    for (int32_t slot = 0; myArena && slot < Arena::PLAYER_SLOTS; ++slot)
        if (Gub* player = myArena->GetPlayer(slot))
            player->GetBody().myVelocity.z = (RandomPercent() + 1.0f) * 2.0f;
    if (!serverSide && myArena)
        myArena->GetHost().PlaySound("SFX_ZANWICK_SPELL_4");
    myLastKick = now;
}

void ZanwickSpells::Update(GameMessage& message, const bool serverSide)
{
    const double now = Now();
    if (myHat && myHat->IsShowAllowed())
        UpdateHat(message, serverSide);
    if (mySpell == HICCUPS && now - myLastKick > KICK_SECONDS)
        Hiccup(serverSide);
    if (now - mySpellStart >= SPELL_SECONDS) {
        // Worked out before mySpell is cleared below. The two one-off spells have nothing to wear
        // off, so they end silently.
        const bool wearsOff = mySpell != EARTHQUAKE && mySpell != EVEN_THE_ODDS && mySpell != NO_SPELL;
        if (wearsOff && serverSide && myArena) {
            myArena->QueueStateChange(0);
        } else if (wearsOff && myArena) {
            myEndIcon.Start(now);
            myArena->GetHost().PlaySound("SFX_ZANWICK_WEARS_OFF");
        }
        mySpell = NO_SPELL;
    }
    const bool playing = myArena && *myArena->GetHost().Fields().myState == PLAYING;
    // The area is marked before Blink, which may stop the sign; otherwise its last picture would
    // not be covered on the update that hides it.
    if (myBanner.myBlinking)
        AddScreenDirtyRect(BANNER_RECT, 1);
    myBanner.Blink(now, playing);
    if (myEndIcon.myBlinking)
        AddScreenDirtyRect(END_ICON_RECT, 1);
    myEndIcon.Blink(now, playing);
}

void ZanwickSpells::AddDirtyRects() const
{
    if (myHat && myHat->IsVisible())
        myHat->AddDirtyRect();
}
