// The handles of the resources a display device gives out: 32-bit ids, 0 meaning none, one
// type per kind so that a texture can never be passed where a mesh is asked for.
#pragma once
#include <cstdint>

namespace Vandrel {

template <class Kind>
class DeviceHandle {
public:
    constexpr DeviceHandle() = default;
    constexpr explicit DeviceHandle(const uint32_t id) : myId(id) {}

    constexpr uint32_t Id() const { return myId; }
    constexpr explicit operator bool() const { return myId != 0; }
    friend constexpr bool operator==(DeviceHandle, DeviceHandle) = default;

private:
    uint32_t myId = 0;
};

struct LightKind;
struct TextureKind;
struct PaletteKind;
struct ColourTableKind;
struct MaterialKind;
struct MeshKind;
struct DrawObjectKind;

using LightHandle = DeviceHandle<LightKind>;
// Also what the back-buffer and depth-buffer copies answer.
using TextureHandle = DeviceHandle<TextureKind>;
using PaletteHandle = DeviceHandle<PaletteKind>;
using ColourTableHandle = DeviceHandle<ColourTableKind>;
using MaterialHandle = DeviceHandle<MaterialKind>;
using MeshHandle = DeviceHandle<MeshKind>;
using DrawObjectHandle = DeviceHandle<DrawObjectKind>;

} // namespace Vandrel
