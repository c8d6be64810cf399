// Eating, painting and moving pellets, the players' chain multiplier, the pellets thrown out of
// robbed, stunned or squashed players, and what the cars' pickup checks see of the pellets.
#include "Code/Actors/ArenaHost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PillArena.h"
#include "Code/Actors/PillManager.h"
#include "Code/World/CarPickups.h"
#include "Code/World/Land.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Applies what happens to single pellets, steps the chain multiplier and runs the short flights of
// pellets thrown out of players. Level pellets are addressed by their index in myPellets, the same
// index that FillPickups hands to the pickup checks. Thrown pellets live apart in the fixed set of
// myDrops records: DropPellets claims an inactive record, AnimateDrops moves its pellets by
// elapsed game time, and DeleteDrop frees it for the next throw.
constexpr int32_t POWER_UP_MULTIPLIER = 4;
constexpr int32_t SPELL_SCORE_BOOSTER = 7;
constexpr int32_t PLAYER_SLOTS = 4;
constexpr int STUNNED_MOST = 8;
constexpr int SQUASHED_MOST = 20;
constexpr int ROBBED_MOST_POINTS = 50;
constexpr float DROP_RADIUS = 8.0f;
constexpr float BURST_SPEED = 90.0f;
constexpr float BURST_HEIGHT = 30.0f;
constexpr double BURST_SECONDS = 0.5;
constexpr float THROW_HEIGHT = 60.0f;
constexpr double THROW_SECONDS = 1.0;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// Gives the number of pellets to show, not the points lost. With 37 points a stunned player drops
// 8, a squashed one 3 and a robbed one 1.
int DropCount(const int kind, const int points)
{
    switch (kind) {
    case PillManager::STUNNED:
        return std::min(points, STUNNED_MOST);
    case PillManager::SQUASHED:
        return std::min(points / 10, SQUASHED_MOST);
    case PillManager::ROBBED:
        return points > 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Point j of n evenly spaced points; n must not be 0. Both callers have at least one pellet when
// they get here.
Vector OnCircle(const Vector& centre, const float radius, const int j, const int n, const float z)
{
    const float angle = TWO_PI * static_cast<float>(j) / static_cast<float>(n);
    return Vector(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), z);
}

} // namespace

void PillManager::EatPellet(const int index)
{
    Pill* pill = GetPellet(index);
    if (pill == nullptr)
        return;
    // Every call for a current-wave pellet lowers the count by one, so a pellet must be passed
    // once per showing. ShowFlowerStages derives its share from this count.
    if (pill->myWave == myCurrentWave)
        --myRemaining;
    pill->ForceVisible(false);
    // Keeps RevealRing from showing the pellet again until StartWave clears the flag.
    pill->myDone = true;
}

void PillManager::PaintPellet(const int index, const int slot)
{
    Pill* pill = GetPellet(index);
    if (pill != nullptr && slot >= 0 && slot < PLAYER_SLOTS)
        pill->SetOwner(slot);
}

// Leaves myHomePosition alone, so a later reveal by the ring puts the pellet back at its original
// place.
void PillManager::MovePellet(const int index, const Vector& position)
{
    Pill* pill = GetPellet(index);
    if (pill == nullptr)
        return;
    pill->SetPosition(position);
    pill->PlaceOnGround(Land::DEFAULT_LIMIT);
}

void PillManager::StepMultiplier(const int slot, const int spell)
{
    Gub* player = myArena != nullptr ? myArena->GetPlayer(slot) : nullptr;
    if (player != nullptr)
        StepMultiplier(*player, spell, Now(), *GetGubPreferences().myHighestMultiplier);
}

void PillManager::StepMultiplier(Gub& player, const int spell, const double now, const int highest)
{
    // The table ends at multiplier 9, whatever the highest allowed.
    const int top = std::min(highest, CHAIN_LENGTH);
    int32_t& m = player.myMultiplier;
    // The gap is measured from the previous pellet, not from the start of the chain, since each
    // pellet renews myLastPelletTime below.
    if (now - player.myLastPelletTime > CHAIN_SECONDS) {
        m = player.myPowerUp == POWER_UP_MULTIPLIER ? 4 : spell == SPELL_SCORE_BOOSTER ? 2 : 1;
        // myPelletCount counts from the last step, so it is compared with the difference of two
        // neighbouring table entries. With entries 10 and 25 the step needs 15 pellets, and the
        // next pellet makes it, because the count is raised only at the end. The m >= 1 test keeps
        // the m - 1 index inside the table.
        player.myPelletCount = 0;
    } else if (m >= 1 && m < top && player.myPelletCount == CHAIN_STEPS[m] - CHAIN_STEPS[m - 1]) {
        // The booster's double step can pass the top: from 8 with a top of 9 it would reach 10 and
        // is held at 9.
        m = std::min(m + (spell == SPELL_SCORE_BOOSTER ? 2 : 1), top);
        player.myPelletCount = 0;
    }
    player.myLastPelletTime = now;
    ++player.myPelletCount;
}

int PillManager::DropPellets(const int victim, const int thief, Land* land, const int kind)
{
    // With every record in flight, or without the player or panel, nothing is thrown and the
    // result is 0.
    auto free = std::find_if(myDrops.begin(), myDrops.end(), [](const DropRecord& drop) { return !drop.myActive; });
    const Gub* player = myArena != nullptr ? myArena->GetPlayer(victim) : nullptr;
    const IScorePanel* panel = myArena != nullptr ? myArena->GetScorePanel(victim) : nullptr;
    if (free == myDrops.end() || player == nullptr || panel == nullptr)
        return 0;
    const int points = panel->GetScore();
    const int count = DropCount(kind, points);
    if (count <= 0)
        return 0;
    DropRecord& drop = *free;
    drop.myPellets.clear();
    const Vector origin = player->GetPosition();
    for (int j = 0; j < count; ++j) {
        auto pill = std::make_unique<Pill>(Shadows());
        pill->myArena = land != nullptr ? land->myArena : nullptr;
        pill->myWave = -1;
        if (Visuals())
            pill->Load();
        pill->SetPosition(kind == ROBBED ? origin : OnCircle(origin, DROP_RADIUS, j, count, origin.z));
        drop.myPellets.push_back(std::move(pill));
    }
    // Called once the new pellets exist, as it moves older entities behind them.
    if (myArena != nullptr)
        myArena->ReaddEntities();
    drop.myActive = true;
    drop.myStart = Now();
    drop.myOrigin = origin;
    drop.myTarget = thief;
    drop.myKind = kind;
    // The points are reckoned apart from the pellets shown: 250 points squashed give 20 pellets
    // but return 25; 70 points robbed give one pellet and return 50. The panel's score is only
    // read here.
    return kind == ROBBED ? std::min(points, ROBBED_MOST_POINTS) : points / 10;
}

void PillManager::AnimateDrops()
{
    const double now = Now();
    for (DropRecord& drop : myDrops) {
        if (!drop.myActive)
            continue;
        const double t = now - drop.myStart;
        const float tf = static_cast<float>(t);
        const Vector& o = drop.myOrigin;
        if (drop.myKind == ROBBED && t < THROW_SECONDS) {
            const Gub* thief = myArena != nullptr ? myArena->GetPlayer(drop.myTarget) : nullptr;
            const Vector target = thief != nullptr ? thief->GetPosition() : o;
            // Half a sine wave over the one-second flight: 60 above the start at 0.5 s and back to
            // its height at 1 s. The thief's position is read at each call, so the path follows a
            // moving thief; without one the pellet rises and falls on the spot.
            const float z = o.z + THROW_HEIGHT * std::sin(std::numbers::pi_v<float> * tf);
            for (const std::unique_ptr<Pill>& pill : drop.myPellets)
                pill->SetPosition(Vector(o.x + tf * (target.x - o.x), o.y + tf * (target.y - o.y), z));
        } else if (drop.myKind != ROBBED && t < BURST_SECONDS) {
            const int n = static_cast<int>(drop.myPellets.size());
            // The burst ends at 0.5 s, so the full-circle factor again covers half a wave, with
            // its peak of 30 at 0.25 s. Meanwhile the ring of pellets widens from 8 to nearly 53.
            const float z = o.z + BURST_HEIGHT * std::sin(TWO_PI * tf);
            for (int j = 0; j < n; ++j)
                drop.myPellets[static_cast<size_t>(j)]->SetPosition(OnCircle(o, BURST_SPEED * tf + DROP_RADIUS, j, n, z));
        } else {
            DeleteDrop(drop);
        }
    }
}

void PillManager::DeleteDrop(DropRecord& drop)
{
    drop.myActive = false;
    drop.myPellets.clear();
}

void PillManager::FillPickups(CarPickups& pickups) const
{
    pickups.myPellets.clear();
    pickups.myPellets.reserve(myPellets.size());
    // Hidden pellets are copied too, so that an index in the pickups names the same pellet in
    // GetPellet.
    for (const std::unique_ptr<Pill>& pill : myPellets) {
        CarPickups::Pellet pellet;
        pellet.myPosition = pill->GetPosition();
        pellet.myShown = pill->IsShowAllowed();
        pellet.myOwner = pill->GetOwner();
        pellet.myPoints = static_cast<int16_t>(pill->mySize);
        pickups.myPellets.push_back(pellet);
    }
    pickups.myFlowers.clear();
    for (int w = 0; myFlowerManager && w < myFlowerManager->GetCount(); ++w) {
        CarPickups::Item item;
        // A wave without a flower still adds a default item, which keeps the item's index equal to
        // the wave number.
        if (const Cage* flower = myFlowerManager->GetFlower(w)) {
            item.myPosition = flower->GetPosition();
            item.myShown = flower->IsShowAllowed() && flower->myShown;
        }
        pickups.myFlowers.push_back(item);
    }
}
