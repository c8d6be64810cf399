// What the game camera films of the game object: its keys, players, targets and the client arena.
#pragma once
#include "Code/World/Camera.h"

class Game;

class GameCameraHost : public ICameraHost {
public:
    explicit GameCameraHost(Game& game) : myGame(game) {}

    bool IsKeyHeld(uint8_t key) const override;
    bool IsHeadToHeadSpecial() const override;
    int32_t GetLocalHumans() const override;
    void SetSavedCameraMode(int32_t mode) override;
    int32_t GetCameraTarget() const override;
    void SetCameraTargets(int32_t slot) override;
    Vector GetPointOfInterest() const override;
    Vector GetPointOfInterest2() const override;
    const IArena* GetClientArena() const override;

private:
    Game& myGame;
};
