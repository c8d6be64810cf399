// Controlled elements: their tracks' values written into their target's channel.
#include "Technology/Code/Vandrel/AnimManager/ControlledElement.h"

#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/Element.h"

#include <algorithm>
#include <cstring>

namespace AnimSystem {

namespace {
// Samples the tracks of one named node and writes the values to its target, using the channel and
// weight set beforehand. Update passes each track's sample to Apply, which picks the target's call
// by track type. The prefetch methods are hints that change no state.
constexpr size_t RESERVED_TRACKS = 3;
}

ControlledElement::ControlledElement(const std::string& name, Vandrel::BaseElement* const target)
    : myTarget(target)
    , myName(name)
{
    myTracks.reserve(RESERVED_TRACKS);
}

ControlledElement::~ControlledElement() = default;

Track& ControlledElement::AddTrack(const int32_t type)
{
    return myTracks.emplace_back(type);
}

// Reads only the last key of each track, so keys must be in time order. Tracks ending at 1.5 and 2
// give 2.
float ControlledElement::GetDuration() const
{
    float duration = 0.0f;
    for (const Track& track : myTracks)
        if (!track.GetKeys().empty())
            duration = std::max(duration, track.GetKeys().back()->time);
    return duration;
}

void ControlledElement::SetLoop(const int32_t mode)
{
    for (Track& track : myTracks)
        track.myLoop = mode;
}

namespace {
constexpr size_t CACHE_LINE = 64;
}

void ControlledElement::PrefetchTracks() const
{
    const auto* const bytes = reinterpret_cast<const char*>(myTracks.data());
    for (size_t at = 0; at < myTracks.size() * sizeof(Track); at += CACHE_LINE)
        __builtin_prefetch(bytes + at);
    // The target may still be null here; a prefetch of an invalid address does not fault.
    __builtin_prefetch(myTarget);
}

void ControlledElement::PrefetchKeys() const
{
    for (const Track& track : myTracks)
        track.Prefetch();
}

void ControlledElement::Update(const float time)
{
    // An unbound element also keeps its old myTime.
    if (!myTarget)
        return;
    myTime = time;
    for (const Track& track : myTracks) {
        // Sized for the largest key family; a track with fewer values leaves the rest zero.
        float value[AnimKeys::MATRIX_VALUES] = {};
        if (track.GetKeys().empty())
            continue;
        track.Evaluate(time, value);
        Apply(track, value);
    }
}

void ControlledElement::Apply(const Track& track, const float* const v) const
{
    const auto channel = static_cast<uint32_t>(myChannel);
    switch (track.myType) {
    case Rotation:
        myTarget->SetRotationChannel(Quaternion { v[0], v[1], v[2], v[3] }, channel, myWeight);
        break;
    case Position:
        myTarget->SetPositionChannel(Vector { v[0], v[1], v[2] }, channel, myWeight);
        break;
    case Scale:
        myTarget->SetScaleChannel(Vector { v[0], v[1], v[2] }, channel, myWeight);
        break;
    // Any type value other than the three above lands here, and its floats are taken as a whole
    // matrix.
    default: {
        Matrix4 matrix;
        std::memcpy(matrix.m, v, sizeof matrix.m);
        myTarget->SetChannelFromMatrix(matrix, channel, myWeight);
        break;
    }
    }
}

} // namespace AnimSystem
