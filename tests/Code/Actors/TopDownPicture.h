// A picture of a loaded land seen from above, for a person to look at: floors by region and land
// type, walls and the pads' gates as lines, route links, drone paths, start corners and pellet places.
// It shows the level as the game's camera does from above: game space is left-handed (scene z is
// game z reversed in a right-handed engine), so with x to the right, y runs downwards.
#pragma once
#include "Code/World/Land.h"
#include "Code/World/LandTypes.h"
#include "tests/Support/PngFiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ActorsTests {

class TopDownPicture {
public:
    // Game units per pixel, and the margin that shows the walls outside the level box.
    static constexpr float UNITS_PER_PIXEL = 2.0f;
    static constexpr float MARGIN = 20.0f;
    static constexpr float SIDE = 900.0f;

    TopDownPicture() : myPixels(static_cast<size_t>(Side()) * Side(), 0xFF000000u) {}

    static int Side() { return static_cast<int>((SIDE + 2.0f * MARGIN) / UNITS_PER_PIXEL); }

    // Floors from the lowest up, so that a higher floor covers what lies under it; the steep
    // faces as lines along their edges.
    void DrawLand(const Land& land)
    {
        std::vector<const LandTriangle*> floors;
        for (const LandTriangle& t : land.GetTriangles()) {
            if (t.myInvisible || !t.mySurface)
                continue;
            if (t.GetNormal().z > 0.1f)
                floors.push_back(&t);
        }
        // The surrounding box's floor lies under everything, even where it meets a floor's height.
        const auto order = [](const LandTriangle* t) { return t->mySurface->myKey.IsNone() ? -1.0e9f : Top(*t); };
        std::stable_sort(floors.begin(), floors.end(), [&order](const LandTriangle* a, const LandTriangle* b) { return order(a) < order(b); });
        for (const LandTriangle* t : floors)
            FillTriangle(*t, FloorColour(*t));
        for (const LandTriangle& t : land.GetTriangles())
            if (!t.myInvisible && t.mySurface && std::abs(t.GetNormal().z) <= 0.1f)
                for (int k = 0; k < 3; ++k)
                    Line(t.GetVertex(k), t.GetVertex((k + 1) % 3), IsPad(*t.mySurface) ? FloorColour(t) : 0xFF282828u);
        // The pads' gates are thin from above: a square under each shows its kind.
        for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list)
            for (const SurfaceProperties* pad : land.GetTypeList(list))
                if (IsPad(*pad))
                    DrawSpot(pad->myCentre, 8, SurfaceColour(*pad, pad->myCentre.z));
    }

    // From each teleporter, warp and dead zone to its destinations; each connected route link
    // from where it leaves its region to where it enters the next; each pretend region to the
    // region it pretends to be.
    void DrawLinks(const Land& land)
    {
        for (int list = 0; list < Land::RESPAWN_ZONE_LIST; ++list)
            for (const SurfaceProperties* from : land.GetTypeList(list))
                for (const Vector& to : from->myPoints)
                    Line(from->myCentre, to, 0xFF00FFFFu);
        for (const auto& [key, link] : land.GetRouteGraph().GetLinks()) {
            if (!link.myConnected)
                continue;
            Line(link.myExitPoint, link.myConnectionPoint, 0xFFFF8C00u);
            DrawSpot(link.myConnectionPoint, 1, 0xFFFF8C00u);
        }
        for (int i = 0; i < land.GetObjectCount(); ++i)
            for (const SurfaceProperties& from : *land.GetObjectSurfaces(i))
                if (from.myRegionKey != from.myKey && land.FindSurface(from.myRegionKey))
                    Line(from.myCentre, land.FindSurface(from.myRegionKey)->myCentre, 0xFFB050FFu);
    }

    void DrawDronePaths(const Land& land)
    {
        for (const DronePath& path : land.GetDronePaths())
            for (size_t i = 0; i < path.myPoints.size(); ++i)
                Line(path.myPoints[i], path.myPoints[(i + 1) % path.myPoints.size()], 0xFFFFE000u);
    }

    void DrawSpot(const Vector& p, const int radius, const uint32_t argb)
    {
        const int cx = X(p.x);
        const int cy = Y(p.y);
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                Put(x, y, argb);
    }

    void Save(const std::string& path) const { Support::WriteArgbPng(path, Side(), Side(), myPixels); }

private:
    static bool IsPad(const SurfaceProperties& s) { return s.IsTeleportLike() || s.Holds(RESPAWN_ZONE); }
    static float Top(const LandTriangle& t) { return std::max({ t.GetVertex(0).z, t.GetVertex(1).z, t.GetVertex(2).z }); }

    // Land types in their own colours; walkable floors a colour per region, brighter the higher.
    static uint32_t FloorColour(const LandTriangle& t) { return SurfaceColour(*t.mySurface, Top(t)); }

    static uint32_t SurfaceColour(const SurfaceProperties& s, const float height)
    {
        if (s.Holds(DEAD_ZONE))
            return 0xFFC81E1Eu;
        if (s.Holds(RESPAWN_ZONE))
            return 0xFF3CDC5Au;
        if (s.Holds(WARP1) || s.Holds(WARP2) || s.Holds(WARP3))
            return 0xFFD23CD2u;
        if (s.IsTeleportLike())
            return 0xFF32C8DCu;
        if (s.myKey.IsNone() || !s.Holds(AI_TRAVERSABLE))
            return 0xFF505050u;
        static const uint32_t PALETTE[] = { 0xFF3C8C3Cu, 0xFF8C6E3Cu, 0xFF3C5AA0u, 0xFF9C9C3Cu, 0xFF6E3C8Cu, 0xFF3C8C8Cu,
            0xFFA0643Cu, 0xFF5A8C5Au };
        const uint32_t base = PALETTE[(s.myRegionKey.myObject * 2 + s.myRegionKey.mySurface) % std::size(PALETTE)];
        const float light = std::clamp(0.7f + height / 100.0f, 0.3f, 1.0f);
        uint32_t out = 0xFF000000u;
        for (const int shift : { 0, 8, 16 })
            out |= static_cast<uint32_t>(static_cast<float>((base >> shift) & 0xFF) * light) << shift;
        return out;
    }

    static int X(const float x) { return static_cast<int>(std::floor((x + MARGIN) / UNITS_PER_PIXEL)); }
    static int Y(const float y) { return static_cast<int>(std::floor((y + MARGIN) / UNITS_PER_PIXEL)); }

    void Put(const int x, const int y, const uint32_t argb)
    {
        if (x >= 0 && y >= 0 && x < Side() && y < Side())
            myPixels[static_cast<size_t>(y) * Side() + x] = argb;
    }

    // Every pixel whose centre lies in the triangle seen from above.
    void FillTriangle(const LandTriangle& t, const uint32_t argb)
    {
        const Vector a = t.GetVertex(0), b = t.GetVertex(1), c = t.GetVertex(2);
        const auto edge = [](const Vector& p, const Vector& q, const float x, const float y) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        const float area = edge(a, b, c.x, c.y);
        if (area == 0.0f)
            return;
        for (int py = Y(std::min({ a.y, b.y, c.y })); py <= Y(std::max({ a.y, b.y, c.y })); ++py) {
            for (int px = X(std::min({ a.x, b.x, c.x })); px <= X(std::max({ a.x, b.x, c.x })); ++px) {
                const float x = (static_cast<float>(px) + 0.5f) * UNITS_PER_PIXEL - MARGIN;
                const float y = (static_cast<float>(py) + 0.5f) * UNITS_PER_PIXEL - MARGIN;
                const float w0 = edge(b, c, x, y) / area, w1 = edge(c, a, x, y) / area, w2 = edge(a, b, x, y) / area;
                if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f)
                    Put(px, py, argb);
            }
        }
    }

    void Line(const Vector& from, const Vector& to, const uint32_t argb)
    {
        const float steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / UNITS_PER_PIXEL + 1.0f;
        for (int i = 0; i <= static_cast<int>(steps); ++i) {
            const float f = static_cast<float>(i) / steps;
            Put(X(from.x + (to.x - from.x) * f), Y(from.y + (to.y - from.y) * f), argb);
        }
    }

    std::vector<uint32_t> myPixels;
};

} // namespace ActorsTests
