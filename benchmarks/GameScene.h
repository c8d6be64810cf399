// The second scene the display benchmarks draw, shaped like a game frame on a 640 x 480 screen:
// 300 small lit meshes, each with a material of its own over two texture stages, 60
// alpha-blended quads, a set of 40 alpha-tested sprites and four lines of text; as a device's
// objects with its frame, and what that frame must show.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "Platform/D3D8/GlBareScene.h"
#include "Technology/Code/DisplayDevices/Common/QueuedText.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "benchmarks/FrameCheck.h"
#include "benchmarks/SceneView.h"

namespace GameScene {

constexpr uint32_t WIDTH = 640;
constexpr uint32_t HEIGHT = 480;
constexpr uint32_t CELL = 32; // the screen is cut into 20 x 15 cells of 32 pixels, one mesh each
constexpr uint32_t COLUMNS = WIDTH / CELL;
constexpr uint32_t ROWS = HEIGHT / CELL;
constexpr uint32_t MESH_HALF = 12;   // pixels from a mesh's middle to its edges
constexpr uint32_t QUAD_HALF = 8;    // the same for a blended quad
constexpr uint32_t SPRITE_HALF = 8;  // and for a sprite, whose inner half alone is opaque
constexpr float MESH_DISTANCE = 2.0f;
constexpr float QUAD_DISTANCE = 1.9f;
constexpr float SPRITE_DEPTH = 0.1f; // well in front of the meshes
constexpr uint32_t BASES[] = {0xFFFFFF, 0xFFC080, 0x80FFC0, 0xC080FF}; // first-stage textures, solid
constexpr uint32_t DETAILS[] = {0x808080, 0x70A060};                   // second-stage textures
constexpr uint32_t QUAD_ARGB = 0x802040F0;   // the blended quads' texture: half alpha
constexpr uint32_t SPRITE_RGB = 0x20E020;
constexpr uint32_t TEXT_LINES = 4;
constexpr uint32_t TEXT_LEFT = 8;
constexpr uint32_t TEXT_TOP = 400;   // the first line's top; lines 20 pixels apart
constexpr uint32_t TEXT_RIGHT = 320; // no sample lies left of this below TEXT_TOP - CELL / 2
constexpr int32_t TRIANGLES_PER_MESH = 8;

inline uint32_t Centre(uint32_t cell) { return cell * CELL + CELL / 2; }
inline bool UnderText(uint32_t column, uint32_t row) { return Centre(column) < TEXT_RIGHT && Centre(row) + CELL / 2 > TEXT_TOP; }
inline bool HasQuad(uint32_t column, uint32_t row) { return (column + row) % 5 == 0 && !UnderText(column, row); }
inline bool HasSprite(uint32_t column, uint32_t row)
{
    return (column + row) % 5 == 2 && row % 2 == 0 && !UnderText(column, row);
}

// The diffuse colour of mesh i's material, each channel 64 to 255.
inline uint32_t Diffuse(uint32_t i)
{
    return (64 + (i * 37) % 192) << 16 | (64 + (i * 59) % 192) << 8 | (64 + (i * 83) % 192);
}

// The product of colours, channel by channel, each read as a fraction of 255.
inline uint32_t Modulate(uint32_t a, uint32_t b)
{
    uint32_t product = 0;
    for (const int shift : {16, 8, 0})
        product |= static_cast<uint32_t>(std::lround(((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255.0)) << shift;
    return product;
}

// Twice the product, at most 255 a channel.
inline uint32_t Modulate2x(uint32_t a, uint32_t b)
{
    uint32_t product = 0;
    for (const int shift : {16, 8, 0})
        product |= std::min(255u, static_cast<uint32_t>(std::lround(2.0 * ((a >> shift) & 0xFF) *
                                                                    ((b >> shift) & 0xFF) / 255.0)))
                   << shift;
    return product;
}

// The source over the destination at the source's alpha.
inline uint32_t Blend(uint32_t argb, uint32_t destination)
{
    const double alpha = (argb >> 24) / 255.0;
    uint32_t blended = 0;
    for (const int shift : {16, 8, 0})
        blended |= static_cast<uint32_t>(std::lround(((argb >> shift) & 0xFF) * alpha +
                                                     ((destination >> shift) & 0xFF) * (1.0 - alpha)))
                   << shift;
    return blended;
}

// Mesh i lit head-on by white: its diffuse colour times the first stage's texel, then twice
// that times the second stage's.
inline uint32_t MeshColour(uint32_t i)
{
    return Modulate2x(Modulate(Diffuse(i), BASES[i % std::size(BASES)]), DETAILS[i % std::size(DETAILS)]);
}

// The world point that the scene's camera shows at pixel (x, y), at distance.
inline Platform::D3D8::BareVertex At(float x, float y, float distance, float u, float v)
{
    const float scale = distance / (WIDTH / 2.0f);
    return Platform::D3D8::BareVertex{(x - WIDTH / 2.0f) * scale, (HEIGHT / 2.0f - y) * scale, -distance, 0.0f, 0.0f,
                                      1.0f, u, v};
}

// What the frame shows: each mesh's colour at its middle (blended under a quad, or the
// sprite's there), a mesh's colour where a sprite's transparent border lies over it, the black
// clear colour between meshes, and the text colour on each line.
inline FrameCheck::Expectation Expectation()
{
    FrameCheck::Expectation expectation;
    constexpr int TOLERANCE = 6;
    for (uint32_t row = 0; row < ROWS; ++row)
        for (uint32_t column = 0; column < COLUMNS; ++column) {
            if (UnderText(column, row))
                continue;
            const uint32_t mesh = MeshColour(row * COLUMNS + column);
            const uint32_t x = Centre(column);
            const uint32_t y = Centre(row);
            uint32_t middle = mesh;
            if (HasQuad(column, row))
                middle = Blend(QUAD_ARGB, mesh);
            if (HasSprite(column, row)) {
                middle = SPRITE_RGB;
                expectation.mySamples.push_back(
                    {x - SPRITE_HALF + 2, y - SPRITE_HALF + 2, mesh, TOLERANCE});
            }
            expectation.mySamples.push_back({x, y, middle, TOLERANCE});
            expectation.mySamples.push_back({x + MESH_HALF - 2, y + MESH_HALF - 2, mesh, TOLERANCE});
            expectation.mySamples.push_back({column * CELL + 1, row * CELL + 1, 0, 0});
        }
    for (uint32_t line = 0; line < TEXT_LINES; ++line)
        expectation.myMarks.push_back(FrameCheck::Mark{TEXT_LEFT, TEXT_TOP + 20 * line, TEXT_RIGHT,
                                                       TEXT_TOP + 20 * line + 20,
                                                       Vandrel::QueuedText::COLOUR & 0xFFFFFF, 24});
    return expectation;
}

// The scene as a device's objects, held while this lives.
class DeviceGame {
public:
    explicit DeviceGame(Vandrel::IDevice& device) : myDevice(device)
    {
        using namespace Vandrel;
        for (const uint32_t rgb : BASES)
            myTextures.push_back(Solid(0xFF000000u | rgb));
        for (const uint32_t rgb : DETAILS)
            myTextures.push_back(Solid(0xFF000000u | rgb));
        const TextureHandle quadTexture = Solid(QUAD_ARGB);
        myTextures.push_back(quadTexture);
        myLight = SceneView::HeadOnLight(device);

        PassSettings quadPass;
        quadPass.myColourBlend = 1; // the texture alone
        quadPass.myLightMode = 0;
        quadPass.myCullMode = 0;
        quadPass.mySrcBlend = 4;  // source alpha
        quadPass.myDestBlend = 5; // one minus source alpha
        quadPass.myDepthWrite = false;
        quadPass.myMipmapFilter = 0;
        MaterialDesc quadDesc;
        myQuadMaterial = device.CreateMaterialFromDesc(quadDesc);
        device.AddMaterialPass(myQuadMaterial, DevicePass(quadTexture, quadPass));

        for (uint32_t row = 0; row < ROWS; ++row)
            for (uint32_t column = 0; column < COLUMNS; ++column)
                AddMesh(row * COLUMNS + column, static_cast<float>(Centre(column)), static_cast<float>(Centre(row)));
        for (uint32_t row = 0; row < ROWS; ++row)
            for (uint32_t column = 0; column < COLUMNS; ++column)
                if (HasQuad(column, row))
                    AddQuad(static_cast<float>(Centre(column)), static_cast<float>(Centre(row)));
        AddSprites();
        myInfo = SceneView::View(device, myLight);
    }
    ~DeviceGame()
    {
        for (Vandrel::DrawObjectHandle& object : myObjects)
            myDevice.ReleaseDrawObject(object);
        myDevice.ReleaseDrawObject(mySprites);
        for (Vandrel::MeshHandle& mesh : myMeshes)
            myDevice.ReleaseMesh(mesh);
        for (Vandrel::MaterialHandle& material : myMaterials)
            myDevice.ReleaseMaterial(material);
        myDevice.ReleaseMaterial(myQuadMaterial);
        myDevice.ReleaseLight(myLight);
        for (Vandrel::TextureHandle& texture : myTextures)
            myDevice.ReleaseTexture(texture);
    }
    DeviceGame(const DeviceGame&) = delete;
    DeviceGame& operator=(const DeviceGame&) = delete;

    // One whole frame of the device: begin, the meshes, quads and sprites in order, the text,
    // the view, end and present.
    void DrawFrame()
    {
        myDevice.BeginFrame();
        myDevice.SetQueueMode(Vandrel::QUEUE_MODE_IN_ORDER);
        for (const Vandrel::DrawObjectHandle object : myObjects)
            myDevice.SubmitDrawObject(object, myInfo);
        myDevice.SubmitDrawObject(mySprites, myInfo);
        static const char* const LINES[TEXT_LINES] = {"> frame 1024 of the benchmark", "score 000123450",
                                                      "lives 3   level 12", "Sorvanto"};
        for (uint32_t line = 0; line < TEXT_LINES; ++line)
            myDevice.QueueText(static_cast<float>(TEXT_LEFT), static_cast<float>(TEXT_TOP + 20 * line), LINES[line]);
        myDevice.RenderView(true, false);
        myDevice.EndFrame();
    }
    // Whether the last presented frame drew every mesh's and quad's triangles.
    bool DrewEveryMesh() { return myDevice.GetTriangleCount() >= MeshTriangles(); }
    int32_t MeshTriangles() const { return static_cast<int32_t>(myMeshes.size()) * TRIANGLES_PER_MESH; }

private:
    Vandrel::TextureHandle Solid(uint32_t argb)
    {
        const std::vector<uint32_t> pixels(64, argb);
        Vandrel::TextureDesc desc{8, 8};
        desc.myFormat = Vandrel::PIXEL_A8R8G8B8;
        desc.myPixels = pixels.data();
        return myDevice.CreateTexture(desc);
    }

    // A square of 2 x 2 quads, half pixels each way from (x, y), at distance.
    Vandrel::MeshHandle Square(float x, float y, float half, float distance)
    {
        std::vector<Platform::D3D8::BareVertex> vertices;
        for (int row = 0; row <= 2; ++row)
            for (int column = 0; column <= 2; ++column)
                vertices.push_back(At(x + half * static_cast<float>(column - 1), y + half * static_cast<float>(row - 1),
                                      distance, 0.5f * static_cast<float>(column), 0.5f * static_cast<float>(row)));
        std::vector<uint16_t> indices;
        for (uint16_t row = 0; row < 2; ++row)
            for (uint16_t column = 0; column < 2; ++column) {
                const uint16_t at = static_cast<uint16_t>(row * 3 + column);
                for (const uint16_t index : {at, static_cast<uint16_t>(at + 3), static_cast<uint16_t>(at + 1),
                                             static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + 3),
                                             static_cast<uint16_t>(at + 4)})
                    indices.push_back(index);
            }
        const Vandrel::MeshHandle mesh = SceneView::Mesh(myDevice, vertices, indices);
        myMeshes.push_back(mesh);
        return mesh;
    }

    void AddObject(Vandrel::MeshHandle mesh, Vandrel::MaterialHandle material)
    {
        const Vandrel::DrawObjectHandle object = myDevice.CreateDrawObject(Vandrel::DRAW_OBJECT_MESH_INSTANCE);
        myDevice.SetDrawObjectMaterial(object, material);
        myDevice.SetDrawObjectMesh(object, mesh);
        myObjects.push_back(object);
    }

    // Mesh i with its own material: lit diffuse times a first and a second stage's texel.
    void AddMesh(uint32_t i, float x, float y)
    {
        using namespace Vandrel;
        MaterialDesc desc;
        const uint32_t diffuse = Diffuse(i);
        desc.myDiffuse = Colour{((diffuse >> 16) & 0xFF) / 255.0f, ((diffuse >> 8) & 0xFF) / 255.0f,
                                (diffuse & 0xFF) / 255.0f, 1.0f};
        desc.myAmbient = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        const MaterialHandle material = myDevice.CreateMaterialFromDesc(desc);
        PassSettings first;
        first.myCullMode = 0;
        first.myMipmapFilter = 0;
        myDevice.AddMaterialPass(material, DevicePass(myTextures[i % std::size(BASES)], first));
        PassSettings second = first;
        second.myPassType = PASS_TYPE_SECOND_STAGE;
        second.myColourBlend = 1; // this stage's texel
        second.mySrcBlend = 6;    // times the first stage's result (the destination colour)
        second.myDestBlend = 2;   // plus the same again: twice the product
        myDevice.AddMaterialPass(material,
                                 DevicePass(myTextures[std::size(BASES) + i % std::size(DETAILS)], second));
        myMaterials.push_back(material);
        AddObject(Square(x, y, static_cast<float>(MESH_HALF), MESH_DISTANCE), material);
    }

    void AddQuad(float x, float y)
    {
        AddObject(Square(x, y, static_cast<float>(QUAD_HALF), QUAD_DISTANCE), myQuadMaterial);
    }

    // One set: an 8 x 8 texture whose border of two texels is transparent (and the key colour),
    // on 16 x 16 pixels.
    void AddSprites()
    {
        std::vector<uint32_t> pixels(64, 0);
        for (uint32_t y = 2; y < 6; ++y)
            for (uint32_t x = 2; x < 6; ++x)
                pixels[y * 8 + x] = 0xFF000000u | SPRITE_RGB;
        Vandrel::TextureDesc desc{8, 8};
        desc.myFormat = Vandrel::PIXEL_A8R8G8B8;
        desc.myPixels = pixels.data();
        const Vandrel::TextureHandle texture = myDevice.CreateTexture(desc);
        // The software device's blitter keys by colour, the hardware device by alpha too.
        const uint32_t key = 0;
        myDevice.SetTextureColourKey(texture, &key);
        myTextures.push_back(texture);
        mySprites = myDevice.CreateDrawObject(Vandrel::DRAW_OBJECT_SPRITE_SET);
        myDevice.SetSpriteTexture(mySprites, texture);
        std::vector<std::pair<uint32_t, uint32_t>> cells;
        for (uint32_t row = 0; row < ROWS; ++row)
            for (uint32_t column = 0; column < COLUMNS; ++column)
                if (HasSprite(column, row))
                    cells.emplace_back(column, row);
        myDevice.SetSpriteCount(mySprites, static_cast<int32_t>(cells.size()));
        for (size_t i = 0; i < cells.size(); ++i) {
            const auto index = static_cast<int32_t>(i);
            const auto x = static_cast<int32_t>(Centre(cells[i].first));
            const auto y = static_cast<int32_t>(Centre(cells[i].second));
            const auto half = static_cast<int32_t>(SPRITE_HALF);
            myDevice.SetSpriteSourceRect(mySprites, index, 0, 0, 8, 8);
            myDevice.SetSpriteDestRect(mySprites, index, x - half, y - half, x + half, y + half);
            myDevice.SetSpriteDepth(mySprites, index, SPRITE_DEPTH);
        }
    }

    Vandrel::IDevice& myDevice;
    std::vector<Vandrel::TextureHandle> myTextures;
    Vandrel::LightHandle myLight;
    Vandrel::MaterialHandle myQuadMaterial;
    std::vector<Vandrel::MaterialHandle> myMaterials;
    std::vector<Vandrel::MeshHandle> myMeshes;
    std::vector<Vandrel::DrawObjectHandle> myObjects;
    Vandrel::DrawObjectHandle mySprites;
    Vandrel::RenderInfo myInfo;
};

} // namespace GameScene
