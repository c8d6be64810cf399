// The visual interface's defaults: no shadow casters and a holder that writes nothing.
#include "Technology/Code/Vandrel/ComponentVisual.h"

namespace Vandrel {

IVisual::~IVisual()
{
    Detach();
}

bool IVisual::Init(IDevice* const device, IElement* const element)
{
    myDevice = device;
    myElement = element;
    return true;
}

void IVisual::Release()
{
    delete this;
}

int32_t IVisual::GetShadowMeshCount()
{
    return 0;
}

RefPtr<Mesh>& IVisual::GetShadowMesh(RefPtr<Mesh>& out, int32_t)
{
    out.Reset();
    return out;
}

int32_t IVisual::GetShadowSurface(int32_t)
{
    return 0;
}

void IVisual::GetPose(Vector&, Quaternion&, uint32_t) { }

void IVisual::OnDrawMesh(void*, uint32_t, uint32_t, uint32_t) { }

void IVisual::OnDrawIndices(uint16_t*, uint32_t, uint32_t) { }

} // namespace Vandrel
