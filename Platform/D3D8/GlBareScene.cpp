// The bare OpenGL loop of the hardware benchmark.
#include "Platform/D3D8/GlBareScene.h"
#include <algorithm>
#include <cstddef>
#include "Platform/D3D8/GlContext.h"

namespace Platform::D3D8 {

// The fixed-function entry points the scene calls besides the layer's own.
#define SORVANTO_BARE_GL_FUNCTIONS(F)                                                                                  \
    F(glMatrixMode) F(glLoadMatrixf) F(glLightfv) F(glLightModelfv) F(glMaterialfv) F(glTexEnvi)                       \
    F(glEnableClientState) F(glVertexPointer) F(glNormalPointer) F(glTexCoordPointer) F(glDrawElements)

// The list macro is expanded once here to declare a pointer for each name and once in Load to fill
// it, so a new entry point needs only its name in the list.
struct GlBareScene::Functions {
#define SORVANTO_BARE_GL_POINTER(name) decltype(&::name) name = nullptr;
    SORVANTO_BARE_GL_FUNCTIONS(SORVANTO_BARE_GL_POINTER)
#undef SORVANTO_BARE_GL_POINTER

    bool Load()
    {
        // A missing name does not stop the look-ups: the remaining pointers are still filled, and
        // one null is enough to make the result false.
        bool complete = true;
#define SORVANTO_BARE_GL_LOAD(name)                                                                                    \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name));                                             \
    complete = complete && name != nullptr;
        SORVANTO_BARE_GL_FUNCTIONS(SORVANTO_BARE_GL_LOAD)
#undef SORVANTO_BARE_GL_LOAD
        return complete;
    }
};

std::unique_ptr<GlBareScene> GlBareScene::Create(const uint32_t width, const uint32_t height,
                                                 const std::vector<BareVertex>& vertices,
                                                 const std::vector<uint16_t>& indices, const uint32_t textureSide,
                                                 const std::vector<uint32_t>& texels)
{
    std::unique_ptr<GlBareScene> scene(new GlBareScene);
    scene->myContext = GlContext::Create(nullptr, width, height);
    scene->myGl = std::make_unique<Functions>();
    // The context is tested first because Load looks its names up through the context just made
    // current. The texel count guards glTexImage2D, which reads side x side values from a bare
    // pointer: a side of 256 needs 65536 of them. A scene dropped here still runs its destructor,
    // where GL ignores buffer and texture names that are 0.
    if (!scene->myContext || !scene->myGl->Load() || texels.size() < size_t{textureSide} * textureSide)
        return nullptr;
    scene->myWidth = width;
    scene->myHeight = height;
    scene->myIndexCount = static_cast<uint32_t>(indices.size());
    scene->myContext->Use();
    const GlFunctions& gl = scene->myContext->Gl();
    const Functions& fixed = *scene->myGl;
    // Framebuffer 0 is the window's own, the one that the swap shows and the read-backs expect.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // The first buffer holds vertices, the second indices. Both stay bound after Create, and Draw
    // relies on that.
    gl.glGenBuffers(2, scene->myBuffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, scene->myBuffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BareVertex)), vertices.data(),
                    GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene->myBuffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                    GL_STATIC_DRAW);
    gl.glGenTextures(1, &scene->myTexture);
    gl.glBindTexture(GL_TEXTURE_2D, scene->myTexture);
    // Read as reversed packed BGRA, each 32-bit value is 0xAARRGGBB whatever the machine's byte
    // order: 0xFF102030 gives red 0x10, green 0x20 and blue 0x30.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(textureSide), static_cast<GLsizei>(textureSide), 0,
                    GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    // GL's default minifying filter wants mipmaps. With level 0 alone the texture would be
    // incomplete and would not be applied.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glEnable(GL_TEXTURE_2D);
    fixed.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Right-handed GL looks along -z already: the projection alone.
    const float farPlane = 100.0f;
    const float nearPlane = 0.25f;
    // With near 0.25 and far 100, depth is about -1.005 and offset about -0.501. A point at z =
    // -0.25 gets clip z -0.25 over w 0.25, so -1; one at z = -100 gets 100 over 100, so 1.
    const float depth = -(farPlane + nearPlane) / (farPlane - nearPlane);
    const float offset = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // GL reads matrices column by column: the -1 ends the third column and puts -z into w. A point
    // at y = 0.75, z = -1 lands at 1, the top edge.
    const float projection[16] = {1.0f, 0, 0, 0, 0, 1.0f / 0.75f, 0, 0, 0, 0, depth, -1.0f, 0, 0, offset, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    fixed.glMatrixMode(GL_PROJECTION);
    fixed.glLoadMatrixf(projection);
    fixed.glMatrixMode(GL_MODELVIEW);
    fixed.glLoadMatrixf(identity);
    const float towardsLight[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // GL transforms a light's position by the modelview matrix of the moment, so the identity has
    // to be loaded before this. The w of 0 makes it a direction, pointing from the scene to the
    // light.
    fixed.glLightfv(GL_LIGHT0, GL_POSITION, towardsLight);
    fixed.glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    fixed.glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    // GL starts with a dim global ambient of 0.2. Black removes it, so that the diffuse term alone
    // lights the mesh.
    fixed.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    fixed.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    fixed.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    gl.glEnable(GL_LIGHTING);
    gl.glEnable(GL_LIGHT0);
    gl.glEnable(GL_DEPTH_TEST);
    fixed.glEnableClientState(GL_VERTEX_ARRAY);
    fixed.glEnableClientState(GL_NORMAL_ARRAY);
    fixed.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    constexpr GLsizei STRIDE = sizeof(BareVertex);
    // While a vertex buffer is bound these pointers are byte offsets into it: 0, 12 and 24 within
    // a vertex of 32 bytes.
    fixed.glVertexPointer(3, GL_FLOAT, STRIDE, reinterpret_cast<const void*>(offsetof(BareVertex, myX)));
    fixed.glNormalPointer(GL_FLOAT, STRIDE, reinterpret_cast<const void*>(offsetof(BareVertex, myNx)));
    fixed.glTexCoordPointer(2, GL_FLOAT, STRIDE, reinterpret_cast<const void*>(offsetof(BareVertex, myU)));
    // Without this a swap could wait for the display's refresh, and the benchmark would measure
    // that instead.
    SDL_GL_SetSwapInterval(0);
    return scene;
}

GlBareScene::~GlBareScene()
{
    // Create also drops scenes whose context could not be made; they have no GL objects to delete.
    if (!myContext)
        return;
    myContext->Use();
    const GlFunctions& gl = myContext->Gl();
    gl.glDeleteBuffers(2, myBuffers);
    gl.glDeleteTextures(1, &myTexture);
}

void GlBareScene::Draw()
{
    myContext->Use();
    const GlFunctions& gl = myContext->Gl();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The null pointer means offset 0 in the bound index buffer. All other state was set once in
    // Create, so a frame costs one clear and one draw call.
    myGl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(myIndexCount), GL_UNSIGNED_SHORT, nullptr);
}

void GlBareScene::DrawFrame()
{
    Draw();
    SDL_GL_SwapWindow(myContext->Window());
}

uint32_t GlBareScene::ReadPixel(const uint32_t x, const uint32_t y)
{
    myContext->Use();
    uint8_t rgba[4] = {};
    // GL counts rows from the bottom: with a height of 480, y = 0 reads row 479. y must be below
    // the height.
    myContext->Gl().glReadPixels(static_cast<GLint>(x), static_cast<GLint>(myHeight - 1 - y), 1, 1, GL_RGBA,
                                 GL_UNSIGNED_BYTE, rgba);
    // The alpha read back is dropped and 0xFF put in its place.
    return 0xFF000000u | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

std::vector<uint32_t> GlBareScene::ReadFrame()
{
    myContext->Use();
    // Four bytes a pixel keep each row a multiple of 4, so GL's default pack alignment adds no
    // padding.
    std::vector<uint8_t> rgba(size_t{myWidth} * myHeight * 4);
    myContext->Gl().glReadPixels(0, 0, static_cast<GLsizei>(myWidth), static_cast<GLsizei>(myHeight), GL_RGBA,
                                 GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> pixels(size_t{myWidth} * myHeight);
    for (uint32_t y = 0; y < myHeight; ++y)
        for (uint32_t x = 0; x < myWidth; ++x) {
            // GL's rows go bottom first.
            const uint8_t* const texel = rgba.data() + (size_t{myHeight - 1 - y} * myWidth + x) * 4;
            pixels[size_t{y} * myWidth + x] =
                0xFF000000u | uint32_t{texel[0]} << 16 | uint32_t{texel[1]} << 8 | texel[2];
        }
    return pixels;
}

uint32_t GlBareScene::DepthBits()
{
    myContext->Use();
    int bits = 0;
    // SDL answers for the current context, hence the Use before it.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits);
    return static_cast<uint32_t>(std::max(bits, 0));
}

void FinishGl()
{
    // The function is looked up by name because the caller passes no scene or context to take it
    // from.
    const auto finish = reinterpret_cast<decltype(&::glFinish)>(SDL_GL_GetProcAddress("glFinish"));
    if (finish && SDL_GL_GetCurrentContext())
        finish();
}

} // namespace Platform::D3D8
