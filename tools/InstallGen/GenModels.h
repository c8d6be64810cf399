// Model files for the installation: the helper that generator steps write .model files with.
#pragma once
#include <string>

namespace Vandrel {
class Model;
}

namespace InstallGen {

// Writes model to root/relativePath through Model::Save, making folders as needed; throws on failure.
void WriteModel(const std::string& root, const std::string& relativePath, const Vandrel::Model& model);

} // namespace InstallGen
