// Polygons of one draw of the software device, gathered after vertex processing (in pieces,
// one batch a piece) and drawn in order: on the calling thread when they are few or small,
// otherwise in bands of rows shared out among the workers, each band drawing every polygon
// that reaches it. Every pixel therefore sees the polygons in the order they came, and the
// frame is the same whatever the number of threads.
#pragma once
#include <cstdint>
#include <vector>
#include "Platform/DDraw7/RasterWorkers.h"
#include "Platform/DDraw7/Rasterizer.h"

namespace Platform::DDraw7 {

class alignas(64) PolygonBatch {
public:
    // Starts an empty batch over the draw's screen vertices, which stay in place until Draw;
    // with rows, the batch keeps the rows each polygon reaches and their area, for drawing by
    // bands (without, it is drawn whole).
    void Start(const Raster::Vertex* screen, bool rows);
    // Room for so many more polygons.
    void Reserve(size_t polygons)
    {
        if (myIndices.size() < myWords + 3 * polygons)
            myIndices.resize(myWords + 3 * polygons);
    }
    // A triangle of screen vertices; a gives the colours of flat shading.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c)
    {
        if (myKeepsRows)
            KeepRows(a, b, c);
        uint32_t* const words = NextPolygon();
        words[0] = a;
        words[1] = b;
        words[2] = c;
    }
    // Room for so many more triangles, filled in by the caller three words a triangle (the
    // screen vertices as AddTriangle takes them) up to an end handed to TookTriangles.
    uint32_t* TriangleRoom(size_t triangles)
    {
        Reserve(triangles);
        return myIndices.data() + myWords;
    }
    // The triangles filled in from the room's start to before end, as many AddTriangle calls.
    void TookTriangles(const uint32_t* end);
    // A polygon of up to MAX_POLYGON vertices of its own (copied).
    void AddPolygon(const Raster::Vertex* vertices, int count, const Raster::Vertex& provoking);
    // The polygons' areas in pixels, a measure of the work (0 without rows).
    double Pixels() const { return myPixels; }
    size_t Polygons() const { return myWords / 3; }
    // Draws the polygons that reach the rows of clip (within the state's clip).
    void DrawRows(const Raster::State& state, const Rect& clip) const;
    // Draws the polygons that reach the rows of clip, listing them in entries first: the list
    // is quicker to go through than the polygons themselves.
    void DrawReaching(const Raster::State& state, const Rect& clip, std::vector<uint32_t>& entries) const;

    // Draws the batches' polygons, batch by batch, on up to threads threads.
    static void DrawInOrder(const Raster::State& state, const PolygonBatch* batches, int count,
                            RasterWorkers& workers, int threads);
    // The bands of rows the area is cut into for work of so many pixels and polygons on
    // threads threads: 1 when the work stays on the calling thread.
    static int Bands(const Rect& area, int threads, double pixels, size_t polygons);
    // The rows of band i of bands.
    static Rect Band(const Rect& area, int bands, int i);

private:
    void Draw(const Raster::State& state, const Rect& clip, const uint32_t* entries, size_t count) const;

    // Rows that may be drawn, from myTop to before myBottom.
    struct Rows {
        int32_t myTop = 0;
        int32_t myBottom = 0;
    };

    // Each polygon takes three words of myIndices: a triangle its screen vertices, a polygon of
    // its own OWN and the first of its vertices in myOwn (the provoking vertex after the last),
    // then the count.
    static constexpr uint32_t OWN = 0x80000000u;

    // The three words of the next polygon.
    uint32_t* NextPolygon()
    {
        Reserve(1);
        uint32_t* const words = myIndices.data() + myWords;
        myWords += 3;
        return words;
    }
    // Polygon at's vertices and provoking vertex; answers how many vertices it has.
    int Polygon(size_t at, const Raster::Vertex** vertices, const Raster::Vertex*& provoking) const;
    void KeepRows(uint32_t a, uint32_t b, uint32_t c);
    void KeepRows(const Raster::Vertex* vertices, int count);

    const Raster::Vertex* myScreen = nullptr;
    bool myKeepsRows = false;
    std::vector<Raster::Vertex> myOwn;
    std::vector<uint32_t> myIndices; // the first myWords in use, the rest room to fill
    size_t myWords = 0;
    std::vector<Rows> myRows; // each polygon's, when kept
    double myPixels = 0;
};

} // namespace Platform::DDraw7
