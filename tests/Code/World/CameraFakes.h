// Stand-ins for what the camera films: a client arena with players and camera targets, and a game
// with its keys, players and points of interest.
#pragma once
#include "Code/World/ArenaServices.h"
#include "Code/World/Camera.h"

#include <map>
#include <set>
#include <vector>

namespace WorldTests {

class CameraArena : public IArena {
public:
    const ILand* GetLand() const override { return nullptr; }
    bool IsServerSide() const override { return false; }
    int32_t GetLocalPlayerSlot() const override { return myLocalSlot; }
    // Returns false for a slot without a player and leaves `position` as it was, so the caller
    // must check the result.
    bool GetPlayerPosition(const int32_t slot, Vector& position) const override
    {
        const auto found = myPlayers.find(slot);
        if (found == myPlayers.end())
            return false;
        position = found->second;
        return true;
    }
    std::vector<Vector> GetCameraTargets() const override { return myTargets; }

    // -1 stands for no local player.
    int32_t myLocalSlot = -1;
    std::map<int32_t, Vector> myPlayers;
    std::vector<Vector> myTargets;
};

class CameraHost : public ICameraHost {
public:
    bool IsKeyHeld(const uint8_t key) const override { return myKeys.count(key) > 0; }
    bool IsHeadToHeadSpecial() const override { return mySpecial; }
    int32_t GetLocalHumans() const override { return myHumans; }
    void SetSavedCameraMode(const int32_t mode) override { mySaved = mode; }
    int32_t GetCameraTarget() const override { return myTarget; }
    // Writes the same field that GetCameraTarget() reads, so a target the camera sets is the one
    // it follows at its next look.
    void SetCameraTargets(const int32_t slot) override { myTarget = slot; }
    Vector GetPointOfInterest() const override { return myPoint; }
    Vector GetPointOfInterest2() const override { return myPoint2; }
    // The arena is a member of the host, so the pointer is good only while the host lives.
    const IArena* GetClientArena() const override { return &myArena; }

    std::set<uint8_t> myKeys;
    bool mySpecial = false;
    int32_t myHumans = 1;
    // No mode has the value -99, so finding it after an update shows that SetSavedCameraMode() was
    // not called.
    int32_t mySaved = -99;
    int32_t myTarget = -1;
    Vector myPoint;
    Vector myPoint2;
    CameraArena myArena;
};

} // namespace WorldTests
