// The generated installation as the current folder, with "$UI\" naming its UI folder, as the
// game runs in it.
#pragma once
#include "Technology/Code/Base/Os/FileServices.h"
#include "tests/Support/TestSupport.h"

#include <filesystem>

namespace UiTest {

class InstalledFolder {
public:
    InstalledFolder() { FileServices::Instance().SetAlias("UI", "assets/Ui"); }
    ~InstalledFolder() { FileServices::Instance().SetAlias("UI", ""); }

    const std::filesystem::path myTestDir = std::filesystem::current_path();

private:
    Support::CurrentDir myCurrent { SORVANTO_INSTALL };
};

} // namespace UiTest
