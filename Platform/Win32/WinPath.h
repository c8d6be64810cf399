// Windows path rules over the Linux file system: '\' separators and case-insensitive names.
#pragma once
#include <string>

namespace Platform::Win32 {

// The path as the Linux file system names it: '\' becomes '/', repeated slashes collapse,
// and each component that does not exist as spelt is matched ignoring case (the first match
// in case-insensitive order wins). Components past the first that cannot be matched are kept
// as written, so that a file can be created in a folder found this way.
std::string ResolvePath(const std::string& path);

// Windows wildcard matching of one file name: '*' and '?' ignore case, and a pattern ending
// in ".*" also matches names without a dot ("*.*" matches every name).
bool MatchesWildcard(const std::string& name, const std::string& pattern);

// Case-insensitive ordering of names, as folder listings are sorted.
bool LessIgnoringCase(const std::string& a, const std::string& b);

} // namespace Platform::Win32
