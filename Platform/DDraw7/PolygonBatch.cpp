// Gathering a draw's polygons and drawing them by bands of rows.
#include "Platform/DDraw7/PolygonBatch.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::DDraw7 {

namespace {

// A band takes at least this many pixels of work: below it in all a draw stays on the calling
// thread, and smaller work takes fewer bands, and wakes fewer workers, since a wake-up costs
// more than a band of fewer pixels saves.
constexpr double MIN_SHARED_PIXELS = 4096;
// Bands per thread, so that a thread with light bands takes more of them, and the fewest rows
// in a band.
constexpr int BANDS_PER_THREAD = 2;
constexpr int MIN_BAND_ROWS = 8;

// Rows are kept within this of 0.
constexpr float ROW_LIMIT = 1 << 30;

// A row at or above (floor) or below (ceiling) a screen coordinate, within the int range.
int32_t RowOf(const float y, const bool up)
{
    const float row = up ? std::floor(y) : std::ceil(y);
    return static_cast<int32_t>(std::clamp(row, -ROW_LIMIT, ROW_LIMIT));
}

// The same for a coordinate within ROW_LIMIT, without a call to the library.
int32_t FloorRow(const float y)
{
    const auto row = static_cast<int32_t>(y);
    return static_cast<float>(row) > y ? row - 1 : row;
}

int32_t CeilingRow(const float y)
{
    const auto row = static_cast<int32_t>(y);
    return static_cast<float>(row) < y ? row + 1 : row;
}

} // namespace

void PolygonBatch::Start(const Raster::Vertex* const screen, const bool rows)
{
    myScreen = screen;
    myKeepsRows = rows;
    myOwn.clear();
    myWords = 0;
    myRows.clear();
    myPixels = 0;
}

void PolygonBatch::KeepRows(const uint32_t a, const uint32_t b, const uint32_t c)
{
    // The common case the short way: a screen triangle within the int range (not a number
    // fails the test too).
    const Raster::Vertex& va = myScreen[a];
    const Raster::Vertex& vb = myScreen[b];
    const Raster::Vertex& vc = myScreen[c];
    const float top = std::min(std::min(va.myY, vb.myY), vc.myY);
    const float bottom = std::max(std::max(va.myY, vb.myY), vc.myY);
    if (!(top >= -ROW_LIMIT && bottom <= ROW_LIMIT)) {
        const Raster::Vertex triangle[3] = {va, vb, vc};
        KeepRows(triangle, 3);
        return;
    }
    myRows.push_back(Rows{FloorRow(top), CeilingRow(bottom) + 2});
    const float area = std::fabs((vb.myX - va.myX) * (vc.myY - va.myY) - (vc.myX - va.myX) * (vb.myY - va.myY));
    if (std::isfinite(area))
        myPixels += std::min(static_cast<double>(area) * 0.5, static_cast<double>(1 << 30));
}

void PolygonBatch::KeepRows(const Raster::Vertex* const vertices, const int count)
{
    float top = std::numeric_limits<float>::infinity();
    float bottom = -top;
    double area = 0;
    const Raster::Vertex& first = vertices[0];
    for (int i = 0; i < count; ++i) {
        const Raster::Vertex& v = vertices[i];
        top = std::min(top, v.myY);
        bottom = std::max(bottom, v.myY);
        if (i >= 2) {
            const Raster::Vertex& previous = vertices[i - 1];
            area += std::fabs((previous.myX - first.myX) * (v.myY - first.myY) -
                              (v.myX - first.myX) * (previous.myY - first.myY));
        }
    }
    // Rows are drawn from the row at or below the top to the one at or above the bottom;
    // points and lines may round half a row further. Positions that are not numbers give no
    // bound.
    if (std::isfinite(top) && std::isfinite(bottom)) {
        myRows.push_back(Rows{RowOf(top, true), RowOf(bottom, false) + 2});
        if (std::isfinite(area))
            myPixels += std::min(area * 0.5, static_cast<double>(1 << 30));
    } else {
        myRows.push_back(Rows{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()});
    }
}

void PolygonBatch::TookTriangles(const uint32_t* const end)
{
    const auto words = static_cast<size_t>(end - (myIndices.data() + myWords));
    if (myKeepsRows)
        for (size_t at = myWords; at < myWords + words; at += 3)
            KeepRows(myIndices[at], myIndices[at + 1], myIndices[at + 2]);
    myWords += words;
}

void PolygonBatch::AddPolygon(const Raster::Vertex* const vertices, const int count, const Raster::Vertex& provoking)
{
    if (count < 3 || count > Raster::MAX_POLYGON)
        return;
    if (myKeepsRows)
        KeepRows(vertices, count);
    uint32_t* const words = NextPolygon();
    words[0] = OWN | static_cast<uint32_t>(myOwn.size());
    words[1] = static_cast<uint32_t>(count);
    words[2] = 0;
    myOwn.insert(myOwn.end(), vertices, vertices + count);
    myOwn.push_back(provoking);
}

int PolygonBatch::Polygon(const size_t at, const Raster::Vertex** const vertices,
                          const Raster::Vertex*& provoking) const
{
    const uint32_t* const words = myIndices.data() + 3 * at;
    if (words[0] & OWN) {
        const Raster::Vertex* const own = myOwn.data() + (words[0] & ~OWN);
        const auto corners = static_cast<int>(words[1]);
        for (int k = 0; k < corners; ++k)
            vertices[k] = own + k;
        provoking = own + corners;
        return corners;
    }
    vertices[0] = myScreen + words[0];
    vertices[1] = myScreen + words[1];
    vertices[2] = myScreen + words[2];
    provoking = vertices[0];
    return 3;
}

void PolygonBatch::DrawRows(const Raster::State& state, const Rect& clip) const
{
    Draw(state, clip, nullptr, Polygons());
}

// entries null: all of them.
void PolygonBatch::Draw(const Raster::State& state, const Rect& clip, const uint32_t* const entries,
                        const size_t count) const
{
    struct Context {
        const PolygonBatch& myBatch;
        const Rect& myClip;
        const uint32_t* myEntries;
    };
    const Context context{*this, clip, entries};
    // A batch drawn whole (no rows kept, no entries) takes its polygons as they come.
    const auto plain = [](const void* const from, const int i, const Raster::Vertex** const vertices,
                          const Raster::Vertex*& provoking) {
        return static_cast<const Context*>(from)->myBatch.Polygon(static_cast<size_t>(i), vertices, provoking);
    };
    const auto banded = [](const void* const from, const int i, const Raster::Vertex** const vertices,
                           const Raster::Vertex*& provoking) {
        const Context& of = *static_cast<const Context*>(from);
        const PolygonBatch& batch = of.myBatch;
        const size_t at = of.myEntries ? of.myEntries[i] : static_cast<size_t>(i);
        if (batch.myKeepsRows) {
            const Rows& rows = batch.myRows[at];
            if (rows.myBottom <= of.myClip.myTop || rows.myTop >= of.myClip.myBottom)
                return 0;
        }
        return batch.Polygon(at, vertices, provoking);
    };
    if (!myKeepsRows && !entries && myOwn.empty()) {
        // Triangles of screen vertices alone, the commonest batch, the shortest way.
        struct Triangles {
            const uint32_t* myWords;
            const Raster::Vertex* myScreen;
        };
        const Triangles triangles{myIndices.data(), myScreen};
        const auto each = [](const void* const from, const int i, const Raster::Vertex** const vertices,
                             const Raster::Vertex*& provoking) {
            const Triangles& of = *static_cast<const Triangles*>(from);
            const uint32_t* const words = of.myWords + 3 * static_cast<size_t>(i);
            vertices[0] = of.myScreen + words[0];
            vertices[1] = of.myScreen + words[1];
            vertices[2] = of.myScreen + words[2];
            provoking = vertices[0];
            return 3;
        };
        Raster::DrawPolygons(state, clip, static_cast<int>(count), +each, &triangles);
        return;
    }
    const Raster::PolygonSource source = !myKeepsRows && !entries ? +plain : +banded;
    Raster::DrawPolygons(state, clip, static_cast<int>(count), source, &context);
}

void PolygonBatch::DrawReaching(const Raster::State& state, const Rect& clip, std::vector<uint32_t>& entries) const
{
    if (!myKeepsRows) {
        DrawRows(state, clip);
        return;
    }
    entries.clear();
    for (size_t i = 0; i < myRows.size(); ++i)
        if (myRows[i].myBottom > clip.myTop && myRows[i].myTop < clip.myBottom)
            entries.push_back(static_cast<uint32_t>(i));
    if (!entries.empty())
        Draw(state, clip, entries.data(), entries.size());
}

int PolygonBatch::Bands(const Rect& area, const int threads, const double pixels, const size_t polygons)
{
    const int32_t rows = area.myBottom - area.myTop;
    const double byPixels = std::min(pixels / MIN_SHARED_PIXELS, static_cast<double>(threads * BANDS_PER_THREAD));
    const int bands = std::min({threads * BANDS_PER_THREAD, rows / MIN_BAND_ROWS, static_cast<int>(byPixels)});
    if (threads <= 1 || bands <= 1 || polygons < 2)
        return 1;
    return bands;
}

Rect PolygonBatch::Band(const Rect& area, const int bands, const int i)
{
    // Band i holds the rows from top + rows x i / bands on, so that threads drawing different
    // bands write different rows.
    const int64_t rows = area.myBottom - area.myTop;
    Rect band = area;
    band.myTop = area.myTop + static_cast<int32_t>(rows * i / bands);
    band.myBottom = area.myTop + static_cast<int32_t>(rows * (i + 1) / bands);
    return band;
}

void PolygonBatch::DrawInOrder(const Raster::State& state, const PolygonBatch* const batches, const int count,
                               RasterWorkers& workers, const int threads)
{
    double pixels = 0;
    size_t polygons = 0;
    for (int i = 0; i < count; ++i) {
        pixels += batches[i].myPixels;
        polygons += batches[i].Polygons();
    }
    const int bands = Bands(state.myClip, threads, pixels, polygons);
    auto band = [&](const int i) {
        const Rect rows = Band(state.myClip, bands, i);
        for (int b = 0; b < count; ++b)
            batches[b].DrawRows(state, rows);
    };
    workers.Run(threads, bands, band);
}

} // namespace Platform::DDraw7
