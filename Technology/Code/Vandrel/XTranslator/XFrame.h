// One frame of a loaded .x scene: its name, local transform, child frames and mesh.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/XTranslator/XMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace XFile {

class XFrame {
public:
    XFrame();

    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }
    const std::string& GetMeshName() const { return myMeshName; }
    // Copies the 16 elements out, row-major, translation in elements 12 to 14.
    void GetMatrix(float out[16]) const;
    void SetMatrix(const float matrix[16]);
    int GetChildCount() const { return static_cast<int>(myChildren.size()); }
    // index unchecked.
    XFrame* GetChild(const int index) const { return myChildren[index].get(); }
    // Appends a new, empty child frame and returns it.
    XFrame* AddChild();
    // Null when the frame has none.
    const Vandrel::RefPtr<XMesh>& GetMesh() const { return myMesh; }
    // Replaces the mesh (releasing an earlier one) and takes its name as the mesh name.
    void SetMesh(const Vandrel::RefPtr<XMesh>& mesh);

private:
    std::string myName;
    std::string myMeshName;
    float myTransform[16];
    std::vector<std::unique_ptr<XFrame>> myChildren;
    Vandrel::RefPtr<XMesh> myMesh;
};

} // namespace XFile
