// The UI's scene: collection through the manager.
#include "Common/UI/PC/IEnvirons.h"

#include "Common/UI/PC/Manager.h"

namespace Ui {

bool IEnvirons::Collect(const int32_t type, Vandrel::ElementList& out)
{
    myManager->CollectElements(type, out);
    return !out.empty();
}

bool IEnvirons::CollectForView(const Frustum&, const int32_t type, Vandrel::ElementList& out)
{
    return Collect(type, out);
}

} // namespace Ui
