// Fuzz target: any bytes as state records applied, record after record, to a thing and a car on
// a client-side or a server-side arena; whatever they hold, the body keeps values a sender
// could have written.
#include "Code/World/ArenaServices.h"
#include "Code/World/Car.h"
#include "Code/World/Physics.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Feeds the input through one GameMessage to a Thing and a Car in turn, both attached to a small
// arena with fixed land, and traps as soon as a value leaves its range. The first byte picks the
// arena's side and the message id, and the remaining bytes are the records. Both objects read from
// the same reader, so each record starts where the previous one stopped.
void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// Two objects of three surfaces each.
class SmallLand : public ILand {
public:
    float GroundHeight(const Vector&, float) const override { return 0.0f; }
    bool TriangleBelow(const Vector&, bool, bool, float&, Vector&) const override { return false; }
    int FindObjectIndex(const std::string&) const override { return -1; }
    float GetHeightFactor() const override { return 1.0f; }
    int GetObjectCount() const override { return 2; }
    const std::vector<SurfaceProperties>* GetObjectSurfaces(const int object) const override
    {
        // Indices outside the two objects give null, so a record can name an object that does not
        // exist.
        return object >= 0 && object < 2 ? &mySurfaces : nullptr;
    }
    bool FindRegionLink(int, int, int, int, RegionLinkView&) const override { return false; }

    std::vector<SurfaceProperties> mySurfaces = std::vector<SurfaceProperties>(3);
};

class SideArena : public IArena {
public:
    explicit SideArena(const bool serverSide) : myServerSide(serverSide) {}
    const ILand* GetLand() const override { return &myLand; }
    bool IsServerSide() const override { return myServerSide; }

    SmallLand myLand;
    bool myServerSide;
};

const uint8_t IDS[] = { MSG_STATE, MSG_STATE_SINGLE, MSG_INPUT, MSG_INPUT_SINGLE };

void CheckCar(const Car& car, const bool serverSide)
{
    const PhysicsBody& body = car.GetBody();
    Check(PhysicsBody::IsAnimState(body.myAnimState));
    Check(std::isfinite(body.myAnimSpeed));
    Check(Thing::IsFiniteVector(body.myVelocity));
    // On the server side the car's velocity must remain exactly zero, whatever the records hold.
    Check(!serverSide || body.myVelocity == Vector::ZERO);
    Check(body.myInUpdraft <= 1);
    const RegionKey& region = car.GetFloorRegion();
    // A floor region is either none or names one of SmallLand's surfaces, so these limits must
    // change along with it.
    Check(region.IsNone() || (region.myObject < 2 && region.mySurface < 3));
    Check(Thing::IsFiniteVector(car.GetPosition()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool serverSide = (data[0] & 1) != 0;
    // Bit 0 is the side and the next two bits are the id: 5 gives the server side and index 2,
    // MSG_INPUT.
    const uint8_t id = IDS[(data[0] >> 1) % 4];
    SideArena arena(serverSide);
    Thing thing;
    thing.myIsNetworked = true;
    thing.myArena = &arena;
    Car car;
    car.myArena = &arena;
    NetMemoryReader reader(data + 1, static_cast<int32_t>(size - 1));
    GameMessage message(&reader);
    // Each round reads at least one byte or reaches the end.
    for (int round = 0; !reader.AtEnd(); ++round) {
        const int32_t before = reader.GetOffset();
        if (round % 2 == 0)
            thing.ApplyMessage(id, message);
        else
            car.ApplyMessage(id, message);
        CheckCar(car, serverSide);
        Check(Thing::IsFiniteVector(thing.GetPosition()));
        // An input record that leaves the offset unchanged would repeat forever, as the reader
        // would never reach its end.
        if (reader.GetOffset() == before && (id == MSG_INPUT || id == MSG_INPUT_SINGLE))
            break;
    }
    return 0;
}
