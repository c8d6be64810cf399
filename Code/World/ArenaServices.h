// What the world's objects ask of the arena that owns them and of its land. The arena and the
// land implement these; every later caller extends them here rather than declaring its own.
#pragma once
#include "Code/World/CarPickups.h"
#include "Code/World/SurfaceProperties.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <string>
#include <vector>

struct PhysicsBody;

// A route-finding link between two surfaces, as the debug drawing shows it.
struct RegionLinkView {
    bool myConnected = false;
    Vector myFirstPoint;
    Vector mySecondPoint;
};

// The level's land, as things and property files query it.
class ILand {
public:
    // The height of the highest land triangle below limit at position's x and y.
    virtual float GroundHeight(const Vector& position, float limit) const = 0;
    // The nearest triangle straight below (or above, when upward) position: true with its height
    // and normal; false when there is none.
    virtual bool TriangleBelow(const Vector& position, bool upward, bool skipNonPhysical, float& height,
        Vector& normal) const = 0;
    // The index of the first object whose model path is the level folder + "/" + name +
    // ".extracted.visual"; -1 when none is.
    virtual int FindObjectIndex(const std::string& name) const = 0;
    // The factor the land scales scenery heights by.
    virtual float GetHeightFactor() const = 0;
    // The scenery objects and their surfaces, for the debug drawing; null outside the list.
    virtual int GetObjectCount() const = 0;
    virtual const std::vector<SurfaceProperties>* GetObjectSurfaces(int object) const = 0;
    // The link from surface (fromObject, fromSurface) to (toObject, toSurface): false when none.
    virtual bool FindRegionLink(int fromObject, int fromSurface, int toObject, int toSurface, RegionLinkView& out) const = 0;

protected:
    ~ILand() = default;
};

// The arena that owns a thing, and what the game session asks of it. The session owns its
// arenas and deletes them through this interface after Teardown.
class IArena {
public:
    virtual ~IArena() = default;

    // Null until the arena has made its land.
    virtual const ILand* GetLand() const = 0;
    // The arena that decides the rules; it drops the state records it is sent.
    virtual bool IsServerSide() const = 0;

    // False: the arena's objects load no models or visuals (a server-only arena).
    virtual void SetVisualsEnabled(bool /*enabled*/) {}
    // This machine's player slot: 255 none, 254 waiting for one from the server.
    virtual void SetLocalPlayer(uint8_t /*slot*/) {}
    virtual void CreateLevel() {}
    virtual void LoadLevel() {}
    virtual void StartLevel() {}
    // The level's land and objects gone; the arena stays usable for the next level.
    virtual void DestroyLevel() {}
    // DestroyLevel, then the players and the in-game display; before the arena is deleted.
    virtual void Teardown() {}
    // Writes the local players' input (id 111) or the round's state (id 126) into message.
    virtual void Simulate(uint8_t /*messageId*/, GameMessage& /*message*/) {}
    // Reads the payload of one item of opcode from message's source; may write answer items
    // into message and may drop the rest of its items.
    virtual void ApplyMessage(uint8_t /*opcode*/, GameMessage& /*message*/) {}
    // The per-frame update; may write items into message.
    virtual void UpdateFrame(GameMessage& /*message*/) {}
    virtual void UpdateScorePanels() {}
    // The next Simulate writes the menu cursor item with value.
    virtual void QueueStateChange(int16_t /*value*/) {}
    virtual void SetGameState(int16_t /*state*/) {}
    virtual void SetPlayerOneLives(int32_t /*lives*/) {}
    // Only that player shown (-1: all).
    virtual void ShowPlayers(int32_t /*player*/) {}
    virtual void SetPlayersVisible(bool /*visible*/) {}
    virtual void SetPlayersSpecialAnim(bool /*flag*/) {}
    // One join item per local human player, to the server through the session's client node.
    virtual void SendPlayerJoinMessages() {}

    // What the physics step reads of the server-side arena: the players' bodies in the order the
    // players were made, the wizard's running spell (-1 none), and the seconds that a strong hit
    // stuns and a squash lasts.
    virtual std::vector<PhysicsBody*> GetPlayerBodies() const { return {}; }
    virtual int32_t GetActiveSpell() const { return -1; }
    virtual float GetStrongHitSeconds() const { return 0.0f; }
    virtual float GetSquashSeconds() const { return 0.0f; }

    // What a car's pickup checks see this tick, and the wizard's fireball put out when it hits.
    virtual void GetCarPickups(CarPickups& /*pickups*/) const {}
    virtual void HideFireball() const {}
    // A car's check took the pellet at index this tick: the tick's later checks no longer see it,
    // as it is gone once the tick's message is applied.
    virtual void TakePellet(int32_t /*index*/) const {}

    // What the camera reads of the client-side arena: the slot (0 to 3) of this machine's player,
    // -1 without one; the game position of the player in a slot, false when the slot holds none;
    // and the game positions it frames.
    virtual int32_t GetLocalPlayerSlot() const { return -1; }
    virtual bool GetPlayerPosition(int32_t /*slot*/, Vector& /*position*/) const { return false; }
    virtual std::vector<Vector> GetCameraTargets() const { return {}; }

    // What the game's pause asks of both arenas: their animations stand still while paused.
    virtual void SetAnimationsPaused(bool /*paused*/) {}

    // Software rendering, on the client-side arena: the actors hidden while the background is
    // captured and shown after (the players only when asked); the rectangles of what moves.
    virtual void HideActors() {}
    virtual void ShowActors(bool /*withPlayers*/) {}
    virtual void AddDirtyRects() {}
    // The level's scenery shown or hidden (a capture shows it once and hides it after).
    virtual void ShowLevelObjects(bool /*visible*/) {}
};
