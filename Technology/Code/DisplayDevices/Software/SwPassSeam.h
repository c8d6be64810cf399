// The software renderer's side of the shared mesh-pass set-up (MeshPasses): the software
// platform's types and values, and every point where the software device draws its passes
// differently from the hardware device:
// - no overdraw view: the stencil states come only from the pass;
// - a material's fog-darkening flag darkens the fog colour's red, green and blue to 0.75;
// - texture operation 4 (modulate twice) is not available and switches the stage off;
// - the filters in the platform's own numbering;
// - per-draw palettes: palette-index textures are drawn with the mesh instance's palette;
// - stages draw with their source matrix, and only generated normals and reflections (4, 5)
//   turn with the camera, biased on environment passes.
#pragma once
#include <cstdint>
#include <memory>
#include "Platform/DDraw7/DDraw7Types.h"
#include "Technology/Code/DisplayDevices/Common/DeviceLight.h"
#include "Technology/Code/DisplayDevices/Common/DeviceTransforms.h"
#include "Technology/Code/DisplayDevices/Common/MeshPasses.h"
#include "Technology/Code/DisplayDevices/Software/SwResourceTable.h"
#include "Technology/Code/DisplayDevices/Software/SwContext.h"
#include "Technology/Code/DisplayDevices/Software/SwMappings.h"
#include "Technology/Code/DisplayDevices/Software/SwStateSeam.h"

namespace Vandrel {

struct SoftwarePassSeam {
    using StateSeam = SoftwareSeam;
    using Context = SwContext;
    using Resources = SwResourceTable;
    using Material = Platform::DDraw7::Material;
    using ColourValue = Platform::DDraw7::ColourValue;

    static constexpr uint32_t FILL_WIREFRAME = Platform::DDraw7::FILL_WIREFRAME;
    static constexpr uint32_t STENCILOP_INCRSAT = Platform::DDraw7::STENCILOP_INCRSAT;
    static constexpr uint32_t WRAP_COORDINATES = 8; // a wrapping stage's wrap state
    static constexpr bool OVERDRAW_VIEW = false;
    static constexpr bool DARKENS_FOG = true;

    static Platform::DDraw7::Matrix ToPlatform(const Matrix4& matrix) { return DeviceTransforms::ToPlatform(matrix); }
    static Platform::DDraw7::Light PlatformLight(const LightDesc& desc) { return SoftwareLight(desc); }

    // A stage whose colour operation the platform cannot do is not drawn at all.
    static bool DrawsStage(const StageRecord& record)
    {
        return record.IsActive() && TextureOperation(record.myColourOp) != Platform::DDraw7::TOP_DISABLE;
    }
    static uint32_t TextureOperation(const int32_t value) { return SwMappings::TextureOperation(value); }
    static uint32_t MagnificationFilter(const int32_t value) { return SwMappings::MagnificationFilter(value); }
    static uint32_t MinificationFilter(const int32_t value) { return SwMappings::MinificationFilter(value); }
    static uint32_t MipFilter(const int32_t value) { return SwMappings::MipFilter(value); }
    // The stage's surface (none when the handle is unknown), wearing the instance's palette
    // for this draw when it is a palette-index texture.
    static StageTexture<Platform::DDraw7::ISurface> FindStageTexture(const SwResourceTable& resources,
                                                                     const StageRecord& record,
                                                                     const MeshInstance& instance)
    {
        SwTexture* const texture = resources.FindTexture(record.myTexture);
        const std::shared_ptr<Platform::DDraw7::ISurface> surface = texture ? texture->GetSurface() : nullptr;
        return {surface.get(), texture && resources.UseDrawPalette(*texture, instance.GetPalette())};
    }

    // A stage draws with its source matrix.
    static const Matrix4& StageMatrix(const StageRecord& record) { return record.mySourceMatrix; }
    // Generated normals and reflections (stage 0's generation 4 or 5) draw with C S, C the
    // camera's rotation, and on an environment pass with C S B, B the bias; false (stage 0
    // keeps its source matrix) for other generations, environment passes included.
    static bool PassTextureMatrix(const Camera& camera, const PassRecord& pass, Matrix4& out)
    {
        if (pass.myStages.empty())
            return false;
        const StageRecord& stage = pass.myStages[0];
        if (stage.myCoordGeneration != 4 && stage.myCoordGeneration != 5)
            return false;
        out.Multiply(DeviceTransforms::CameraRotation(camera), stage.mySourceMatrix);
        if (pass.myType == PASS_TYPE_ENVIRONMENT)
            Matrix4::Product(out, out, DeviceTransforms::EnvironmentBias());
        return true;
    }
};

} // namespace Vandrel
