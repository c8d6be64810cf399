// The fireball's flight and the ribbon built from its history.
#include "Code/Actors/Fireball.h"

#include <algorithm>

FireballTrail::FireballTrail(const float size, const float frameRate)
    : myHistory(static_cast<size_t>(std::max(1, static_cast<int32_t>(frameRate * HISTORY_SECONDS))))
    , myHalfWidth(size * 0.75f)
    , myVertices(VERTICES)
{
    const int32_t length = static_cast<int32_t>(myHistory.size());
    for (int32_t i = 0; i < SEGMENTS; ++i)
        mySampleOffsets.push_back(std::min(length * i / SEGMENTS, length - 1));
}

const Vector& FireballTrail::Back(const int32_t steps) const
{
    const int32_t length = static_cast<int32_t>(myHistory.size());
    return myHistory[static_cast<size_t>(((myCursor + steps) % length + length) % length)];
}

void FireballTrail::AddPosition(const Vector& position, const Vector& camera)
{
    if (!myPrimed) {
        std::fill(myHistory.begin(), myHistory.end(), position);
        myPrimed = true;
    } else {
        myCursor = myCursor == 0 ? static_cast<int32_t>(myHistory.size()) - 1 : myCursor - 1;
        myHistory[static_cast<size_t>(myCursor)] = position;
    }
    myFrame = (myFrame + 1) % FRAMES;
    BuildRibbon(camera);
}

void FireballTrail::BuildRibbon(const Vector& camera)
{
    // From the newest sample a to the older sample b, with a cross-section at a, halfway and b.
    const Vector a = Back(mySampleOffsets.front());
    const Vector b = Back(mySampleOffsets.back());
    Vector sight = a - camera;
    sight.Normalise();
    const Vector along = a - b;
    const Vector across = along - sight * sight.Dot(along);
    Vector side;
    side.Cross(sight, across);
    side.Normalise();
    side *= myHalfWidth;
    const Vector centres[] = { a, (a + b) * 0.5f, b };
    for (int32_t c = 0; c <= SEGMENTS; ++c) {
        myVertices[static_cast<size_t>(2 * c)] = centres[c] + side;
        myVertices[static_cast<size_t>(2 * c + 1)] = centres[c] - side;
    }
}

void FireballTrail::TextureCoordinates(const int32_t vertex, float& u, float& v) const
{
    const int32_t frame = myFrame / (FRAMES / (SHEET_COLUMNS * SHEET_ROWS));
    const int32_t row = frame / SHEET_COLUMNS;
    const int32_t column = frame % SHEET_COLUMNS;
    const int32_t section = vertex / 2;
    u = static_cast<float>(column) * 0.5f + static_cast<float>(section) / (2.0f * SEGMENTS);
    v = static_cast<float>(vertex % 2 == 0 ? row + 1 : row) * 0.25f;
}

void FireballTrail::Indices(uint16_t (&indices)[INDICES])
{
    for (int32_t i = 0; i < SEGMENTS; ++i) {
        const uint16_t base = static_cast<uint16_t>(2 * i);
        const uint16_t segment[] = { base, uint16_t(base + 2), uint16_t(base + 1), uint16_t(base + 1), uint16_t(base + 2),
            uint16_t(base + 3) };
        std::copy(std::begin(segment), std::end(segment), indices + 6 * i);
    }
}

Fireball::Fireball(const Vector& start, const Vector& direction, const float frameRate)
    : myPosition(start)
    , myDirection(direction)
    , myTrail(1.0f, frameRate)
{
}

void Fireball::Step(const float speed, const float frameRate, const Vector& camera)
{
    myPosition += myDirection * (speed * 20.0f / frameRate);
    myTrail.AddPosition(myPosition, camera);
}
