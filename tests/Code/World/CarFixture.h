// What the car's and the player's tests share: a chosen round state, an arena that offers
// pickups, the set-up's rendering flag, a little-endian byte builder and the level box.
#pragma once
#include "Code/Preferences/SetupInfo.h"
#include "Code/World/CarPickups.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/RoundState.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/NetMemoryPack.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Code/World/WorldFakes.h"
#include "tests/Support/TestSupport.h"

#include <cstdint>
#include <vector>

namespace WorldTests {

// The round state every world object reads, for the scope's lifetime.
class RoundStateScope {
public:
    explicit RoundStateScope(const int32_t state) : myPrevious(SetRoundStateSource(&Current)) { Value() = state; }
    ~RoundStateScope() { SetRoundStateSource(myPrevious); }
    RoundStateScope(const RoundStateScope&) = delete;
    RoundStateScope& operator=(const RoundStateScope&) = delete;
    void Set(const int32_t state) { Value() = state; }

private:
    static int32_t& Value()
    {
        static int32_t value = RoundStateValue::FRONT_END;
        return value;
    }
    static int32_t Current() { return Value(); }
    RoundStateSource myPrevious;
};

// Hardware or software rendering for the scope's lifetime, then the built-in defaults.
class RenderingScope {
public:
    explicit RenderingScope(const bool hardware)
    {
        SetupInfo::Instance().ReadFile(myFolder.Write("SetupInfo.txt", Text(hardware)));
    }
    ~RenderingScope() { SetupInfo::Instance().ReadFile(myFolder.Write("Defaults.txt", Text(true))); }

private:
    static std::string Text(const bool hardware)
    {
        return std::string("{\n\tResolution 640 480\n\tDepth 16\n\tHardware ") + (hardware ? "true" : "false")
            + "\n\tWindowed false\n\tLanguage 0\n}\n";
    }
    Support::TempDir myFolder;
};

// An arena that shows the car the pickups a test lays out.
class PickupArena : public FakeArena {
public:
    void GetCarPickups(CarPickups& pickups) const override { pickups = myPickups; }
    void HideFireball() const override { ++myFireballsHidden; }
    int32_t GetActiveSpell() const override { return mySpell; }

    CarPickups myPickups;
    mutable int myFireballsHidden = 0;
    int32_t mySpell = -1;
};

// Little-endian fields, as the messages carry them.
class Bytes {
public:
    Bytes& U8(const uint8_t v) { return Add(&v, 1); }
    Bytes& I16(const int16_t v) { return Add(&v, 2); }
    Bytes& I32(const int32_t v) { return Add(&v, 4); }
    Bytes& F32(const float v) { return Add(&v, 4); }
    Bytes& Vec(const Vector& v) { return F32(v.x).F32(v.y).F32(v.z); }
    Bytes& Append(const std::vector<uint8_t>& more)
    {
        myBytes.insert(myBytes.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return myBytes; }

private:
    // The build machine is little-endian, as the messages are.
    Bytes& Add(const void* v, const size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(v);
        myBytes.insert(myBytes.end(), p, p + n);
        return *this;
    }
    std::vector<uint8_t> myBytes;
};

inline std::vector<uint8_t> WrittenBytes(GameMessage& message)
{
    const NetMemoryPack& pack = message.GetWriter();
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}

// The level box 0 to 900 with its top at topZ, for the scope's lifetime.
class LevelBoxScope {
public:
    explicit LevelBoxScope(const float topZ)
        : myBounds(LevelBounds), mySize(LevelSize), myTop(LevelTop)
    {
        LevelBounds = Geometry::AABox(Vector(0, 0, 0), Vector(900, 900, topZ));
        LevelSize = Vector(900, 900, topZ);
        LevelTop = topZ;
    }
    ~LevelBoxScope()
    {
        LevelBounds = myBounds;
        LevelSize = mySize;
        LevelTop = myTop;
    }

private:
    Geometry::AABox myBounds;
    Vector mySize;
    float myTop;
};

} // namespace WorldTests
