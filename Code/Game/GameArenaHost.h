// The game's side of the arenas the session makes: the game object's fields, the program's
// clocks and sounds, the session, the character names, the score panels, the in-game texts and
// the actors' overlay pictures.
#pragma once
#include "Code/Actors/ArenaHost.h"
#include "Code/Game/InGameDisplay.h"

class Game;

// The round's results as the client-side arena's players hold them, for the in-game texts:
// what this machine was told, whether or not it runs the rules.
std::unique_ptr<IRoundResults> MakeClientRoundResults();

// Over the one game object while it exists (theGame); installed for the session's arenas by
// the game library itself.
class GameArenaHost : public IArenaHost {
public:
    const ArenaGameFields& Fields() const override;
    double GetGameTime() const override;
    double GetFrameTime() const override;
    bool IsSoftwareRendering() const override;
    int32_t CurrentWorld() const override;
    void PlaySound(const std::string& tag) override;
    bool HasServerArena() const override;
    void SendToServer(GameMessage& message) override;
    std::string CharacterName(int16_t character) const override;
    std::unique_ptr<IScorePanel> MakeScorePanel(int32_t player, bool hasLocalPlayer) override;
    std::unique_ptr<IRoundDisplay> MakeRoundDisplay() override;
    Arena* GetServerSideArena() const override;
    Arena* GetClientSideArena() const override;
    void PlaySoundById(uint8_t id) override;
    void AddTimeOffset(double seconds) override;
    void LeaveServer() override;
    void SetServerPlayerCount(int32_t count) override;
    int32_t LevelCount() const override;
    void StartRounds() override;
    int32_t GetScreenWidth() const override;
    int32_t GetScreenHeight() const override;
    // Null before the display and the texture getter exist.
    std::unique_ptr<IOverlayPicture> MakeOverlayPicture(const OverlayPictureDesc& desc) override;

private:
    mutable ArenaGameFields myFields;
};
