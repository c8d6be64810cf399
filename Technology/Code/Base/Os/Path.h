// Path helpers: '/' and '\' both separate, '.' starts an extension.
#pragma once
#include <string>

namespace Os {

// The text before the last separator; empty when there is none.
void GetDirectory(const std::string& path, std::string& out);
// The text after the last separator, without its extension unless keepExtension.
void GetFileName(const std::string& path, std::string& out, bool keepExtension = false);
// The text after the last '.' that follows the last separator; otherwise empty.
void GetExtension(const std::string& path, std::string& out);
void SplitPath(const std::string& path, std::string& directory, std::string& name, std::string& extension);
// directory + '/' + name + '.' + extension, leaving out what is empty; out may be name.
void MakePath(const std::string& directory, const std::string& name, const std::string& extension, std::string& out);

} // namespace Os
