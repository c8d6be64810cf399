// The hardware renderer's side of the shared mesh-pass set-up (MeshPasses): the hardware
// platform's types and values, and the hardware's own rules where the devices draw
// differently: the overdraw view, the full set of texture operations, its filter numbers and
// the texture matrices of stages and environment passes.
#pragma once
#include <cstdint>
#include "Platform/D3D8/D3D8Types.h"
#include "Technology/Code/DisplayDevices/Common/DeviceLight.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMappings.h"
#include "Technology/Code/DisplayDevices/Hardware/HwMappings.h"
#include "Technology/Code/DisplayDevices/Hardware/HwResourceTable.h"
#include "Technology/Code/DisplayDevices/Common/DeviceTransforms.h"
#include "Technology/Code/DisplayDevices/Common/MeshPasses.h"
#include "Technology/Code/DisplayDevices/Hardware/HwContext.h"
#include "Technology/Code/DisplayDevices/Hardware/HwStateSeam.h"

namespace Vandrel {

struct HardwarePassSeam {
    using StateSeam = HardwareSeam;
    using Context = HwContext;
    using Resources = HwResourceTable;
    using Material = Platform::D3D8::Material;
    using ColourValue = Platform::D3D8::ColourValue;

    static constexpr uint32_t FILL_WIREFRAME = Platform::D3D8::FILL_WIREFRAME;
    static constexpr uint32_t STENCILOP_INCRSAT = Platform::D3D8::STENCILOP_INCRSAT;
    static constexpr uint32_t WRAP_COORDINATES = Platform::D3D8::WRAPCOORD_3; // a wrapping stage's wrap state
    // The overdraw view (render option 7) makes every pass count its pixels in the stencil.
    static constexpr bool OVERDRAW_VIEW = true;
    // The fog colour is the pass's as it stands.
    static constexpr bool DARKENS_FOG = false;

    static Platform::D3D8::Matrix ToPlatform(const Matrix4& matrix) { return DeviceTransforms::ToPlatform(matrix); }
    static Platform::D3D8::Light PlatformLight(const LightDesc& desc) { return HardwareLight(desc); }

    // Every stage with an operation is drawn, with all six texture operations.
    static bool DrawsStage(const StageRecord& record) { return record.IsActive(); }
    static uint32_t TextureOperation(const int32_t value) { return DeviceMappings::TextureOperation(value); }
    static uint32_t MagnificationFilter(const int32_t value) { return HwMappings::Filter(value); }
    static uint32_t MinificationFilter(const int32_t value) { return HwMappings::Filter(value); }
    static uint32_t MipFilter(const int32_t value) { return HwMappings::MipFilter(value); }
    // The stage's texture (none when the handle is unknown); palettes are the device's.
    static StageTexture<Platform::D3D8::ITexture> FindStageTexture(const HwResourceTable& resources,
                                                                   const StageRecord& record, const MeshInstance&)
    {
        const HwTexture* const texture = resources.FindTexture(record.myTexture);
        return {texture ? texture->GetPlatformTexture() : nullptr, false};
    }

    // A stage draws with its texture matrix.
    static const Matrix4& StageMatrix(const StageRecord& record) { return record.myTextureMatrix; }
    // An environment pass draws stage 0 with S B: the stage's source matrix S (C S, with C the
    // camera's rotation, for generated normals and reflections, 4 and 5) and the bias B; false
    // (stage 0 keeps its matrix) for other passes.
    static bool PassTextureMatrix(const Camera& camera, const PassRecord& pass, Matrix4& out)
    {
        if (pass.myType != PASS_TYPE_ENVIRONMENT || pass.myStages.empty())
            return false;
        const StageRecord& stage = pass.myStages[0];
        Matrix4 source = stage.mySourceMatrix;
        if (stage.myCoordGeneration == 4 || stage.myCoordGeneration == 5)
            Matrix4::Product(source, DeviceTransforms::CameraRotation(camera), source);
        out.Multiply(source, DeviceTransforms::EnvironmentBias());
        return true;
    }
};

} // namespace Vandrel
