// The software device's vertex work: transform to clip space, lighting, vertex fog, texture
// coordinates (generated and transformed), clipping against the view volume and the mapping
// to the viewport. Pre-transformed vertices pass straight to the screen.
#pragma once
#include <array>
#include <cstdint>
#include <xmmintrin.h>
#include "Platform/DDraw7/DeviceStates.h"
#include "Platform/DDraw7/Rasterizer.h"
#include "Platform/DDraw7/VertexLayout.h"

namespace Platform::DDraw7 {

struct ClipVertex {
    float myX = 0;
    float myY = 0;
    float myZ = 0;
    float myW = 1;
    float myA[Raster::ATTRIBUTE_COUNT] = {};
    uint32_t myOutside = 0; // a bit per clipping plane the vertex lies outside
};

// A vertex's place in clip space alone, its colours, fog and coordinates kept with its screen
// vertex.
struct ClipPosition {
    float myX;
    float myY;
    float myZ;
    float myW;
    uint32_t myOutside; // a bit per clipping plane the vertex lies outside
};

// Polygons grow by at most one vertex per plane.
constexpr int CLIP_PLANES = 7;
constexpr int MAX_CLIPPED = 3 + CLIP_PLANES;

// What the vertex work reads of the device's states, copied, so that a draw's vertices may be
// worked through after the states have changed.
struct VertexStates {
    // Copies what a draw in the states reads (of the lights, the enabled ones when lighting).
    void Read(const DeviceStates& states);

    Matrix myWorld;
    Matrix myView;
    Matrix myProjection;
    Material myMaterial;
    std::array<Light, DeviceStates::LIGHTS> myLights; // the enabled lights in order
    uint32_t myLightCount = 0;
    bool myLighting = false;
    bool myNormalise = false;
    bool mySpecular = false;
    bool myFog = false; // vertex fog
    bool myRangeFog = false;
    bool myColourVertex = false;
    float myFogStart = 0;
    float myFogEnd = 1;
    uint32_t myAmbient = 0;
    uint32_t myMaterialSources[4] = {}; // ambient, diffuse, specular and emissive
    uint32_t myColourOps[Raster::STAGES] = {};
    uint32_t myCoordinateIndices[Raster::STAGES] = {}; // each stage's coordinate set and generation
    uint32_t myTransformFlags[Raster::STAGES] = {};
    Matrix myTextureMatrices[Raster::STAGES];
};

class VertexPipeline {
public:
    // Takes the matrices, lights and states of one draw: a copy of what it needs.
    VertexPipeline(const VertexStates& states, const VertexLayout& layout, const Viewport& viewport);

    const VertexLayout& Layout() const { return myLayout; }

    // A vertex of the layout in clip space, and its lit colours, fog and stage coordinates.
    void Process(const uint8_t* vertex, ClipPosition& place, float* attributes) const;
    // A pre-transformed vertex of the layout on the screen.
    void Transformed(const uint8_t* vertex, Raster::Vertex& out) const;
    // A clip-space vertex inside the view volume on the screen.
    void ToScreen(const ClipVertex& vertex, Raster::Vertex& out) const;
    // The vertices from first to before end of bytes (laid out as the layout says): each
    // pre-transformed one on the screen, each other one's place in clip space and its
    // attributes in its screen vertex, placed on the screen too when inside the view volume.
    void ProcessRange(const uint8_t* bytes, uint32_t first, uint32_t end, ClipPosition* clip,
                      Raster::Vertex* screen) const;
    // The whole clip-space vertex of a place and the attributes of its screen vertex.
    static ClipVertex Joined(const ClipPosition& place, const Raster::Vertex& screen);

    // Clips a polygon of count vertices against the planes its vertices lie outside; answers
    // the count left (0 when nothing is inside). out holds MAX_CLIPPED vertices.
    static int ClipPolygon(const ClipVertex* polygon, int count, ClipVertex* out);
    // Clips a line; false when nothing of it is inside.
    static bool ClipLine(ClipVertex& from, ClipVertex& to);

private:
    // A clip-space position inside the view volume on the screen (its attributes left).
    template <class Position>
    void Place(const Position& vertex, Raster::Vertex& out) const;
    // The common draws' vertices four at a time from first on, as far as whole fours read
    // within end; answers the vertex it stopped at.
    uint32_t ProcessFours(const uint8_t* bytes, uint32_t first, uint32_t end, ClipPosition* clip,
                          Raster::Vertex* screen) const;
    // The same, lit or not, the lighting's colours all the material's or not.
    template <bool LIT, bool MATERIAL>
    uint32_t ProcessFoursOf(const uint8_t* bytes, uint32_t first, uint32_t end, ClipPosition* clip,
                            Raster::Vertex* screen) const;
    // Whether the draw's vertices may go four at a time, and what that needs of the states.
    void PrepareFours();
    void NormalMatrix();
    void LightVertex(const float* position, const float* normal, uint32_t diffuse, uint32_t specular,
                     float* colours) const;
    // Each light's part, added to the ambient, diffuse and specular sums.
    void LightEach(const float* position, const float* normal, const float* towardsEye, bool highlights,
                   __m128& ambient, __m128& lit, __m128& shine) const;
    // The lit colours from their sources and sums, as bytes.
    static void FinishColours(__m128 ambientSource, __m128 diffuseSource, __m128 specularSource,
                              __m128 emissiveSource, __m128 ambient, __m128 lit, __m128 shine, float* colours);
    void TextureCoordinates(const uint8_t* vertex, const float* cameraPosition, const float* cameraNormal,
                            float* attributes) const;

    // A light in camera space. Left uninitialised (only the draw's lights are filled in), since
    // a pipeline is made for every draw.
    struct CameraLight {
        uint32_t myType;
        float myDiffuse[4]; // red, green, blue, alpha
        float mySpecular[4];
        float myAmbient[4];
        float myRange;
        float myFalloff;
        float myAttenuation[3];
        float myPosition[3];
        float myDirection[3]; // towards the light for directional lights, the spot's axis otherwise
        float myCosTheta;
        float myCosPhi;
    };

    // Where the lighting takes each of the material's ambient, diffuse, specular and emissive
    // colours from: the vertex's diffuse or specular colour, or the material (its colour kept).
    enum Source { FROM_MATERIAL, FROM_DIFFUSE, FROM_SPECULAR };
    enum { AMBIENT_SOURCE, DIFFUSE_SOURCE, SPECULAR_SOURCE, EMISSIVE_SOURCE, SOURCES };

    VertexLayout myLayout;
    float myPower = 0;                                  // the material's
    uint32_t myCoordinateIndices[Raster::STAGES] = {}; // each stage's coordinate set and generation
    uint32_t myTransformFlags[Raster::STAGES] = {};
    Matrix myTextureMatrices[Raster::STAGES];
    Source mySources[SOURCES] = {};
    float myMaterialColours[SOURCES][4] = {}; // red, green, blue, alpha
    float myAmbient[4] = {};                  // the ambient light state's
    Viewport myViewport;
    Matrix myWorldView;
    Matrix myWorldViewProjection;
    alignas(16) float myNormalColumns[3][4] = {}; // the normal matrix's columns (and a lane unused)
    bool myLighting = false;
    bool myNormalise = false;
    bool mySpecularLighting = false;
    bool myFog = false;
    bool myRangeFog = false;
    float myFogStart = 0;
    float myFogEnd = 1;
    CameraLight myLights[DeviceStates::LIGHTS];
    int myLightCount = 0;
    bool myDirectionalOnly = true;
    float myDirectionalAmbient[4] = {}; // the ambient light state's and the lights' ambient parts

    int myStageCount = 0;
    bool myPlainCoordinates = false;
    int32_t myStageSets[Raster::STAGES] = {}; // each stage's coordinate set's offset, -1 for none
    bool myNeedsCamera = true; // whether anything reads a vertex's place in camera space

    // Four vertices at a time, lanes being vertices: the draws with plain coordinates and no
    // vertex fog, unlit or lit by directional lights without highlights.
    bool myFourAtOnce = false;
    uint32_t myFourReach = 0;             // the bytes of a vertex that four at a time reads
    alignas(16) float myFourSpecular[4] = {}; // lit: the specular colour (no highlights) and fog
    float myFourAlpha = 0;                // lit: the alpha of a material's diffuse colour
    bool myFourMaterial = false;          // lit: the colours all the material's
    // What four at a time reads of the states, each value in four lanes (left uninitialised
    // but for such draws).
    struct FourLanes {
        __m128 myTransform[4][4]; // the world-view-projection matrix
        __m128 myNormal[3][3];    // the normal matrix's columns
        __m128 myDirections[DeviceStates::LIGHTS][3];
        __m128 myDiffuse[DeviceStates::LIGHTS][3]; // the lights' red, green and blue
        __m128 myAmbient[3];      // the ambient light and the lights' ambient parts
        __m128 myMaterial[SOURCES][3];
        __m128 myLitAmbient[3];   // the ambient sum times the material's ambient colour
        __m128 myViewportX;
        __m128 myViewportY;
        __m128 myWidth;
        __m128 myHeight;
        __m128 myMinZ;
        __m128 myDepthRange;
    };
    FourLanes myFour;
};

} // namespace Platform::DDraw7
