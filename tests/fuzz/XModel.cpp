// Fuzz target: engine models built from every mesh of an arbitrary .x file; a mesh either is
// refused by the check or builds, surfaces hold only the vertices their indices name, and the
// skinned layout stays within its surface.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"
#include "Technology/Code/Vandrel/XTranslator/XModelBuild.h"

#include <cstdint>
#include <cstdlib>

namespace {

void CheckParts(const XFile::XModelParts& parts)
{
    for (uint32_t s = 0; s < parts.myModel->GetSurfaceCount(); ++s) {
        const Vandrel::Model::Surface& surface = *parts.myModel->GetSurface(s);
        const uint16_t* const indices = surface.GetIndexData();
        for (uint32_t i = 0; i < surface.GetIndexCount(); ++i)
            if (indices[i] >= surface.GetVertexCount())
                std::abort();
        if (parts.mySurfaces[s].myVertices.size() != size_t { parts.mySurfaces[s].myVertexCount } * parts.myFloatsPerVertex)
            std::abort();
    }
}

void BuildAll(const XFile::XFrame& frame)
{
    if (const auto& mesh = frame.GetMesh()) {
        bool accepted = true;
        try {
            XFile::CheckModel(*mesh);
        } catch (const Exception&) {
            accepted = false;
        }
        try {
            CheckParts(XFile::BuildModel(*mesh));
            if (!accepted)
                std::abort();
        } catch (const Exception&) {
            if (accepted)
                std::abort();
        }
    }
    for (int i = 0; i < frame.GetChildCount(); ++i)
        BuildAll(*frame.GetChild(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XLoader loader;
    try {
        loader.LoadFromMemory(data, size, "assets/fuzz.x", XLoader::LOAD_MESHES);
    } catch (const Exception&) {
        // Refused files keep what was read before the fault.
    }
    for (size_t i = 0; i < loader.GetRootFrameCount(); ++i)
        BuildAll(*loader.GetRootFrame(i));
    return 0;
}
