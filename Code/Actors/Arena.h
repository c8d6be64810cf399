// The arena that runs one level on one side of a game: its land, players, ghosts and level
// objects, the level's life from creation to teardown, the per-frame update and the game
// messages it applies.
#pragma once
#include "Code/Actors/ArenaHost.h"
#include "Code/Actors/PillArena.h"
#include "Code/Actors/PillManager.h"
#include "Code/Actors/PlayerArena.h"
#include "Code/Actors/PowerUpManager.h"
#include "Code/Actors/ZanwickSpells.h"
#include "Code/Effects/EffectEventRecords.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/LevelLoadHost.h"
#include "Code/World/Thing.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Entity;
class Fairy;
class FairyQueen;
class Fruit;
class Ghost;
class Gub;
class Land;

// The target byte of a message item: a player slot, with the player's character when one is
// given, or a ghost at slot 4 + its index.
struct MessageTarget {
    int32_t mySlot = 0;
    // -1 when none is given.
    int32_t myCharacter = -1;

    bool IsPlayer() const { return mySlot < 4; }
    // -1 or a place of the character table: 0 the computer, 1 to 5 the characters.
    bool HasKnownCharacter() const { return myCharacter <= 5; }
    int32_t GhostIndex() const { return mySlot - 4; }
    static MessageTarget Decode(uint8_t byte);
    // slot + 16 (character + 1): a character of -1 writes the bare slot.
    static uint8_t Encode(int32_t slot, int32_t character);
};

class Arena : public Thing, public IArena, public ILevelLoadHost, public IPlayerArena, public IPillArena {
public:
    static constexpr int32_t PLAYER_SLOTS = 4;
    // Ghost i travels as target 4 + i, and a target of 16 or more names a player.
    static constexpr int32_t MAX_GHOSTS = 12;
    static constexpr uint8_t SERVER_SIDE = 255;
    static constexpr float GROUND_LIMIT = 999999.0f;

    // The host outlives the arena.
    explicit Arena(IArenaHost& host);
    ~Arena() override;

    // The arena interface.
    const ILand* GetLand() const override;
    bool IsServerSide() const override { return myLocalId == SERVER_SIDE; }
    void SetVisualsEnabled(bool enabled) override { myVisualsEnabled = enabled; }
    void SetLocalPlayer(uint8_t id) override;
    void CreateLevel() override;
    void LoadLevel() override;
    void StartLevel() override;
    void DestroyLevel() override;
    void Teardown() override;
    void Simulate(uint8_t messageId, GameMessage& message) override;
    void ApplyMessage(uint8_t opcode, GameMessage& message) override;
    void UpdateFrame(GameMessage& message) override;
    void UpdateScorePanels() override;
    void QueueStateChange(int16_t value) override;
    void SetGameState(int16_t state) override;
    void SetPlayerOneLives(int32_t lives) override;
    void ShowPlayers(int32_t player) override;
    void SetPlayersVisible(bool visible) override;
    void SetPlayersSpecialAnim(bool flag) override;
    void SendPlayerJoinMessages() override;
    // Tells the server this machine's players go to the computer (108), its slot is free (109)
    // and it leaves (the node's leave message).
    void LeaveNetworkGame();
    // Every player of both arenas owned by the client becomes a computer player of this machine.
    void HandOverClient(uint8_t client);
    std::vector<PhysicsBody*> GetPlayerBodies() const override;
    int32_t GetActiveSpell() const override;
    void GetCarPickups(CarPickups& pickups) const override;
    void HideFireball() const override;
    void TakePellet(int32_t index) const override { myTakenPellets.push_back(index); }
    int32_t GetLocalPlayerSlot() const override;
    bool GetPlayerPosition(int32_t slot, Vector& position) const override;
    std::vector<Vector> GetCameraTargets() const override;

    // Thing's steps are the arena's own.
    void Simulate(int32_t messageId, GameMessage& message) override;
    void ApplyMessage(int32_t messageId, GameMessage& message) override;

    // What the land's level load asks of the arena.
    std::string GetLevelPath() const override;
    void ApplyLaunchMark(char mark) override;
    void LoadPelletLayouts(const std::string& folder) override;
    void LoadLevelKeys(const std::string& folder, const LevelGoals& goals) override;
    bool WantsRouteGraph() const override;

    // What the players ask of their arena.
    int32_t GetGhostCount() const override { return static_cast<int32_t>(myGhosts.size()); }
    bool GetGhost(int32_t index, GhostContact& ghost) const override;
    void SetGhostPhase(int32_t index, int32_t phase) override;
    Gub* GetFirstPlayer() override { return myPlayers[0].get(); }
    // What the computer players plan with (GubComputer.cpp).
    bool DescribeForComputer(AiSituation& situation) const override;
    void CollectComputerGoals(const Gub& player, AiSituation& situation) const override;

    // What the pellets, flowers and fruit ask of their arena (with AreVisualsEnabled, EffectsOn,
    // PlaySound, GetPlayer and GetScorePanel).
    double GetGameTime() const override { return myHost.GetGameTime(); }
    int16_t GetRoundState() const override { return *Game().myState; }
    int32_t GetWavesToGo() const override { return *Game().myWavesToGo; }
    void CountDownWaves() { --*Game().myWavesToGo; }

    IArenaHost& GetHost() const { return myHost; }
    bool HasLocalPlayer() const { return myLocalId != SERVER_SIDE; }
    uint8_t GetLocalId() const { return myLocalId; }
    bool AreVisualsEnabled() const { return myVisualsEnabled; }

    void CreatePlayer(int32_t slot, uint8_t ownerId, bool isHuman);
    // The level's ghosts made again for its type, at most option 1 and MAX_GHOSTS.
    void CreateGhosts();
    void CreateWorldEffects();
    void ReaddEntities() override;
    void SetAnimationsPaused(bool paused);
    void HideActors() override;
    void ShowActors(bool withPlayers) override;
    void AddDirtyRects() override;
    void ShowLevelObjects(bool visible) override;
    bool AnyPlayerHasPowerPill() const;
    void MarkGhosts();

    // Each present player's round points.
    using SlotPoints = std::array<std::optional<int32_t>, PLAYER_SLOTS>;
    SlotPoints RoundPoints() const;
    // The first present player with the most round points; -1 when there is none.
    int32_t GetLeader() const;
    // The first of the highest points (slot order), -999999 to beat; alone is false when a
    // later player has the same. Absent slots are skipped.
    static int32_t FindLeader(const SlotPoints& points, bool& alone);

    // The round's rules.
    // The clock of a timed round moved on; true once per whole second passed.
    bool StepCountdown();
    bool IsRoundOver();
    // The level's timed appearances, each once a level.
    void SendRoundEvents(GameMessage& message);
    // Sets the players' round-end flags and places; true when the round was won.
    bool EvaluateRoundEnd(GameMessage& message, bool skip);
    // The finish order of the present players: leader, second, third, last; -1 where no
    // present player stands. Ties in the middle keep the slot order.
    using FinishOrder = std::array<int32_t, PLAYER_SLOTS>;
    static FinishOrder RankPoints(const SlotPoints& points);
    // The places of the order's players by slot (0 for an absent slot): players with equal
    // points share the better place.
    static std::array<int32_t, PLAYER_SLOTS> PlacesOf(const FinishOrder& order, const SlotPoints& points);
    // The game's finish order and every player's place, on both arenas.
    void RankPlayers();
    // The first of the most rounds won or total points; slot 0 when nobody has any.
    int32_t MostRoundsWon() const;
    int32_t MostTotalPoints() const;
    // Client side: the slot's panel shows the lead mark, the others hide it.
    void SetLeaderMark(int32_t slot);
    int32_t GetShownSeconds() const { return myShownSeconds; }

    Gub* GetPlayer(int32_t slot) const;
    IScorePanel* GetScorePanel(int32_t slot) const;
    const std::vector<std::unique_ptr<Ghost>>& GetGhosts() const { return myGhosts; }
    Land* GetLevelLand() const { return myLand.get(); }
    Fruit* GetFruit() const { return myFruit.get(); }
    Fairy* GetFairy() const { return myFairy.get(); }
    FairyQueen* GetFairyQueen() const { return myFairyQueen.get(); }
    PillManager& GetPills() { return myPills; }
    PowerUpManager& GetPowerUps() { return myPowerUps; }
    ZanwickSpells& GetSpells() { return mySpells; }
    IRoundDisplay* GetRoundDisplay() const { return myDisplay.get(); }
    int32_t GetFrameCount() const { return myFrameCount; }
    float GetTimeLeft() const { return myTimeLeft; }
    int32_t GetHatHolder() const { return myHatHolder; }

private:
    const ArenaGameFields& Game() const { return myHost.Fields(); }
    void PlaySound(const std::string& tag) const;
    bool EffectsOn() const;
    void SendFrameEvents();
    // The slot's item of messageId: the target byte, then the player's own step.
    void SimulatePlayer(int32_t slot, uint8_t messageId, GameMessage& message);
    // The target byte's player or ghost; false, with the rest of the message dropped, when it
    // does not exist (a player slot is created first when create is set).
    Thing* FindTarget(const MessageTarget& target, GameMessage& message);
    void ApplyCreatePlayer(GameMessage& message);
    void ApplyAddPlayer(GameMessage& message);
    void ApplyState(uint8_t opcode, GameMessage& message);
    void ApplyTargetItem(uint8_t opcode, GameMessage& message);
    // The round's rules, step by step.
    void SimulateRound(GameMessage& message);
    void SendHatAward(uint8_t messageId, GameMessage& message);
    void SendAppearance(int32_t flag, uint8_t opcode, GameMessage& message);
    void SendFairy(GameMessage& message);
    // Ghost 0's phase, 0 without a ghost 0 (the wizard not beaten).
    int32_t FirstGhostPhase() const;
    // Both arenas' present players, each once.
    std::vector<Gub*> PlayersOfBothArenas() const;
    Arena* OtherArena() const;
    bool EvaluateStory(GameMessage& message, bool skip);
    void LoseStoryLife(GameMessage& message, bool skip);
    void EvaluateRanked();
    void ShowTime(int32_t seconds);
    // The game messages, by opcode.
    void ApplyPlayerJoin(GameMessage& message);
    void ApplyRequestState(GameMessage& message);
    void ApplyLeave(GameMessage& message);
    void ApplyAskToJoin(GameMessage& message);
    void ApplyRoundState(GameMessage& message);
    void ApplyGameSetup(GameMessage& message);
    void ApplyJoinStatus(GameMessage& message);
    void ApplyTimeLeft(GameMessage& message);
    void ApplyFairy(GameMessage& message);
    void ApplyHatMoved(GameMessage& message);
    void ApplyObjectHit(GameMessage& message);
    // 129 to 137: the target's own handling, then its record step.
    void ApplyPlayerEvent(uint8_t opcode, GameMessage& message);
    void ApplyAward(int32_t slot, int16_t count, GameMessage& message);
    void ApplyThief(int32_t thief, GameMessage& message);
    void ApplyStun(int32_t slot, bool squashed, GameMessage& message);
    void ApplyGotHat(int32_t slot, GameMessage& message);
    void ApplyPowerUp(int32_t slot, GameMessage& message);
    // Server side: the slot's points changed by delta, and reply 130.
    void AddPoints(int32_t slot, int32_t delta, GameMessage& message);
    // The server's answer to a request: 121 with the state, and its parameter for 15.
    void WriteRoundState(int16_t state, int16_t parameter, GameMessage& message) const;
    // A network sender may steer only its own players.
    bool MaySteer(const Gub& player, const GameMessage& message) const;
    void ApplySteering(Gub& player, uint8_t opcode, GameMessage& message);
    // The slot's player made as the messages ask, with the client-side reply.
    void CreateMessagedPlayer(const MessageTarget& target, uint8_t owner, bool human, GameMessage& message);
    void ResetHat();
    void ResetPlayers();
    void ClearRoundPoints();
    void DeleteLevelObjects();
    void DeletePlayers();
    void ShowPlayer(int32_t slot, bool visible);
    void ReaddPlayerEntities();
    // The player's body carries the hat or not; nothing for an empty slot.
    void SetHatFlag(int32_t slot, bool hasHat);
    // The bodies hold triangles and surfaces of the land: cleared before it goes.
    void ReleaseLandFromBodies();
    // Moves entity to the end of the world list when it is in it.
    static void Readd(Entity* entity);
    void PlacePlayersAtCorners();
    bool IsPlayerVisible(int32_t slot) const;

    IArenaHost& myHost;
    bool myVisualsEnabled = true;
    std::array<std::unique_ptr<Gub>, PLAYER_SLOTS> myPlayers;
    std::array<std::unique_ptr<IScorePanel>, PLAYER_SLOTS> myPanels;
    std::vector<std::unique_ptr<Ghost>> myGhosts;
    int32_t myHatHolder = -1;
    double myHatTakenAt = 0.0;
    double myNextHatAward = 0.0;
    PillManager myPills;
    PowerUpManager myPowerUps;
    ZanwickSpells mySpells;
    std::unique_ptr<IRoundDisplay> myDisplay;
    std::unique_ptr<Fruit> myFruit;
    std::unique_ptr<Fairy> myFairy;
    std::unique_ptr<FairyQueen> myFairyQueen;
    std::unique_ptr<Land> myLand;
    int32_t myFrameCount = 0;
    float myTimeLeft = 0.0f;
    float myLastClock = 0.0f;
    int32_t myShownSeconds = 0;
    bool myStateChangePending = false;
    uint16_t myPendingCursor = 0;
    bool myAnimationsPaused = false;
    uint8_t myLocalId = SERVER_SIDE;
    // The pellets the cars' checks took in this tick, in the order taken.
    mutable std::vector<int32_t> myTakenPellets;
};

// A new arena over the installed host; null while none is installed. The arena's file installs
// it as the session's arena maker.
std::unique_ptr<IArena> MakeHostedArena();
