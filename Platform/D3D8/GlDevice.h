// The rendering device of the graphics layer over OpenGL. It keeps the device's state as the
// layer numbers it (render states, stage states, transforms, lights, the material) and turns
// it into GL state, a program made for that state and the program's uniforms at each draw.
// Its back buffer is a framebuffer of its own that Present copies onto the window.
#pragma once
#include <array>
#include <map>
#include <memory>
#include "Platform/D3D8/D3D8.h"
#include "Platform/D3D8/GlContext.h"
#include "Platform/D3D8/GlFormats.h"
#include "Platform/D3D8/GlProgram.h"
#include "Platform/D3D8/GlRenderTarget.h"

namespace Platform::D3D8 {

class GlTexture;

class GlDevice : public IDirect3DDevice {
public:
    static constexpr uint32_t LIGHTS = 8;
    static constexpr uint32_t STAGES = 8;
    static constexpr uint32_t STAGE_STATES = 32;
    static constexpr uint32_t PALETTES = 16384;
    static constexpr uint32_t MAX_TEXTURE_SIZE = 2048;

    // The device on window (see GlContext::Create); null when the context, the back buffer
    // or the shaders cannot be made.
    static std::unique_ptr<GlDevice> Create(WindowHandle window, const PresentParameters& parameters);
    ~GlDevice() override;

    Result TestCooperativeLevel() override { return OK; }
    Result Reset(const PresentParameters& parameters) override;
    Result Present() override;
    Result GetBackBuffer(uint32_t index, uint32_t type, std::shared_ptr<ISurface>& out) override;
    void SetGammaRamp(uint32_t flags, const GammaRamp& ramp) override;
    void GetGammaRamp(GammaRamp& out) override { out = myGammaRamp; }
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, uint32_t pool,
                         std::shared_ptr<ITexture>& out) override;
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t vertexFormat, uint32_t pool,
                              std::shared_ptr<IVertexBuffer>& out) override;
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, uint32_t pool,
                             std::shared_ptr<IIndexBuffer>& out) override;
    Result CreateImageSurface(uint32_t width, uint32_t height, Format format, std::shared_ptr<ISurface>& out) override;
    Result CopyRects(ISurface& source, const Rect* rects, uint32_t count, ISurface& destination,
                     const Point* points) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
    Result SetTransform(TransformKind kind, const Matrix& matrix) override;
    Result SetViewport(const Viewport& viewport) override;
    Result SetMaterial(const Material& material) override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result SetRenderState(RenderState state, uint32_t value) override;
    Result SetTexture(uint32_t stage, ITexture* texture) override;
    Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
    Result SetPaletteEntries(uint32_t paletteNumber, const PaletteEntry* entries) override;
    Result GetPaletteEntries(uint32_t paletteNumber, PaletteEntry* out) override;
    Result SetCurrentTexturePalette(uint32_t paletteNumber) override;
    Result GetCurrentTexturePalette(uint32_t& out) override;
    Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                uint32_t primitiveCount) override;
    Result SetVertexShader(uint32_t vertexFormat) override;
    Result SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t stride) override;
    Result SetIndices(IIndexBuffer* buffer, uint32_t baseVertex) override;

private:
    struct Palette {
        std::array<PaletteEntry, 256> myEntries = {};
        uint64_t myGeneration = 0;
    };
    struct Draw {
        GLenum myMode = 0;
        uint32_t myFirst = 0; // first vertex, or first index
        uint32_t myCount = 0; // vertices or indices
        bool myIndexed = false;
    };

    explicit GlDevice(std::shared_ptr<GlContext> context) : myContext(std::move(context)) {}
    bool MakeTarget(const PresentParameters& parameters);
    void ResetState();
    Result Submit(uint32_t type, uint32_t primitiveCount, uint32_t first, bool indexed);
    bool VerticesInside(const VertexLayout& layout, const Draw& draw) const;
    GlProgramKey ProgramKeyFor(const VertexLayout& layout) const;
    // The program for key, made on its first use; null when it cannot be made.
    GlProgram* ProgramFor(const GlProgramKey& key);
    void ApplyRaster(bool pretransformed);
    void ApplyVertexUniforms(GlProgram& program, const GlProgramKey& key);
    void ApplyLights(GlProgram& program);
    void ApplyStages(GlProgram& program, const GlProgramKey& key);
    void ApplySampler(uint32_t stage);
    void ApplyAttributes(const VertexLayout& layout);
    GlTexture* LiveTexture(uint32_t stage) const;
    float StateFloat(RenderState state) const;

    std::shared_ptr<GlContext> myContext;
    std::shared_ptr<GlRenderTarget> myTarget;
    std::map<GlProgramKey, std::unique_ptr<GlProgram>> myPrograms;
    GLuint myVertexArray = 0;
    GLuint mySamplers[GlProgramKey::STAGES] = {};
    // The stage states each sampler was last given: magnification, minification and mip
    // filters, the two address modes, the level bias and the largest level.
    using SamplerStates = std::array<uint32_t, 7>;
    std::array<SamplerStates, GlProgramKey::STAGES> mySamplerStates = {};
    std::array<bool, GlProgramKey::STAGES> mySamplerApplied = {};
    PresentParameters myParameters;
    GammaRamp myGammaRamp;
    bool myInScene = false;
    GLsync myFrameDrawn = nullptr; // signalled once the last presented frame is drawn

    std::array<uint32_t, 256> myRenderStates = {};
    std::array<std::array<uint32_t, STAGE_STATES>, STAGES> myStageStates = {};
    std::array<ITexture*, STAGES> myTextures = {};
    // When each set resource was last found alive (GlLiveSet::Holds); a memo, hence mutable.
    mutable std::array<uint64_t, STAGES> myTexturesLiveAt = {};
    uint64_t myStreamLiveAt = 0;
    uint64_t myIndicesLiveAt = 0;
    Matrix myWorld;
    Matrix myView;
    Matrix myProjection;
    std::array<Matrix, STAGES> myTextureMatrices;
    Viewport myViewport;
    Material myMaterial;
    std::array<Light, LIGHTS> myLights = {};
    std::array<bool, LIGHTS> myLightsEnabled = {};
    uint32_t myVertexFormat = 0;
    IVertexBuffer* myStream = nullptr;
    uint32_t myStride = 0;
    IIndexBuffer* myIndices = nullptr;
    uint32_t myBaseVertex = 0;
    std::map<uint32_t, Palette> myPalettes;
    uint32_t myCurrentPalette = 0;
    uint64_t myNextGeneration = 1;
};

} // namespace Platform::D3D8
