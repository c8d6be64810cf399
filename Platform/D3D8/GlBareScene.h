// A bare OpenGL loop, the yardstick of the hardware benchmark: a lit, textured indexed mesh
// drawn with the fixed-function pipeline straight from buffers, with no device in between.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::D3D8 {

class GlContext;

// A vertex of the mesh: position, normal, texture coordinates.
struct BareVertex {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    float myU, myV;
};

class GlBareScene {
public:
    // The mesh on a hidden window of width x height of its own: the camera at the origin
    // looking along -z with tan(horizontal field / 2) = 1 and tan(vertical field / 2) = 0.75,
    // near 0.25 and far 100; one white directional light shining along -z; a white material
    // modulating a texture of texels (texture side x side, 0xAARRGGBB each). Null when no
    // context or buffer can be made.
    static std::unique_ptr<GlBareScene> Create(uint32_t width, uint32_t height, const std::vector<BareVertex>& vertices,
                                               const std::vector<uint16_t>& indices, uint32_t textureSide,
                                               const std::vector<uint32_t>& texels);
    ~GlBareScene();
    GlBareScene(const GlBareScene&) = delete;
    GlBareScene& operator=(const GlBareScene&) = delete;

    // Clears to black and draws the mesh into the back buffer.
    void Draw();
    // Draw, then swap.
    void DrawFrame();
    // The back buffer's pixel at column x, row y from the top, as 0xFFRRGGBB (after Draw: a
    // swap may leave the back buffer undefined).
    uint32_t ReadPixel(uint32_t x, uint32_t y);
    // The whole back buffer so, rows top first (after Draw).
    std::vector<uint32_t> ReadFrame();
    // The bits of the window's depth buffer that the scene draws with.
    uint32_t DepthBits();

private:
    struct Functions;
    GlBareScene() = default;

    std::shared_ptr<GlContext> myContext;
    std::unique_ptr<Functions> myGl;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    uint32_t myIndexCount = 0;
    uint32_t myBuffers[2] = {};
    uint32_t myTexture = 0;
};

// Waits until the current OpenGL context (the one last drawn with, a device's or a scene's)
// has finished its work: swaps of the offscreen driver do not wait.
void FinishGl();

} // namespace Platform::D3D8
