// Frames of a loaded .x scene.
#include "Technology/Code/Vandrel/XTranslator/XFrame.h"

#include <algorithm>

namespace XFile {

// Holds a tree of frames that own their children, so a pointer from AddChild stays valid while
// siblings are added; a new frame starts with the identity transform, and setting a null mesh
// empties the mesh name.
XFrame::XFrame()
{
    static constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(IDENTITY, IDENTITY + 16, myTransform);
}

void XFrame::GetMatrix(float out[16]) const
{
    std::copy(myTransform, myTransform + 16, out);
}

void XFrame::SetMatrix(const float matrix[16])
{
    std::copy(matrix, matrix + 16, myTransform);
}

XFrame* XFrame::AddChild()
{
    myChildren.push_back(std::make_unique<XFrame>());
    return myChildren.back().get();
}

void XFrame::SetMesh(const Vandrel::RefPtr<XMesh>& mesh)
{
    myMesh = mesh;
    myMeshName = mesh ? mesh->GetName() : std::string();
}

} // namespace XFile
