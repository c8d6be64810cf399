// The generator's steps: each file of the generator registers the part of the installation it writes.
#pragma once
#include <string>

namespace InstallGen {

// A step writes its files under the installation's root folder; it throws on failure.
using Step = void (*)(const std::string& root);

// Registers a step; steps run in increasing order, then by name. Returns true.
bool RegisterStep(int order, const char* name, Step step);

// Writes text (or bytes) to root/relativePath, making folders as needed.
void WriteFile(const std::string& root, const std::string& relativePath, const std::string& bytes);

// Whether anything (a file, a folder, a link, even a dangling one) stands at root/relativePath.
// The files the player or the game change (the setup file, the saves) are written only where
// this is false, so that a new build never takes back what they chose.
bool Exists(const std::string& root, const std::string& relativePath);

} // namespace InstallGen
