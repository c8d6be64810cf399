// Path helpers.
#include "Technology/Code/Base/Os/Path.h"

namespace Os {

namespace {
// The helpers cut a path at its last separator and at the last dot after it, and MakePath joins
// such pieces again. Each result is complete before it is assigned, so an output may be the same
// string as an input.
size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

// The position of the '.' that starts the extension, or npos.
size_t ExtensionDot(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t separator = LastSeparator(path);
    // A dot before the last separator belongs to a directory: in "a.b/c" the dot is at 1 and the
    // separator at 3, so there is no extension.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}
} // namespace

void GetDirectory(const std::string& path, std::string& out)
{
    const size_t separator = LastSeparator(path);
    // The separator itself is dropped, so "/file" and "file" both give an empty directory.
    out = separator == std::string::npos ? std::string() : path.substr(0, separator);
}

void GetFileName(const std::string& path, std::string& out, bool keepExtension)
{
    const size_t separator = LastSeparator(path);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = keepExtension ? std::string::npos : ExtensionDot(path);
    // For "dir/name.txt" the start is 4 and the dot 8, which leaves four characters, "name". A
    // name such as ".txt" comes out empty, since its dot starts the extension.
    out = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

void GetExtension(const std::string& path, std::string& out)
{
    const size_t dot = ExtensionDot(path);
    out = dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

void SplitPath(const std::string& path, std::string& directory, std::string& name, std::string& extension)
{
    // Locals hold all three parts until the end, because an output that is also path would
    // otherwise change it before the next call reads it.
    std::string dir;
    std::string file;
    std::string ext;
    GetDirectory(path, dir);
    GetFileName(path, file, false);
    GetExtension(path, ext);
    directory = dir;
    name = file;
    extension = ext;
}

void MakePath(const std::string& directory, const std::string& name, const std::string& extension, std::string& out)
{
    std::string result = name;
    if (!extension.empty()) {
        // The extension may come with or without its dot: "txt" and ".txt" give the same path.
        if (extension[0] != '.')
            result += '.';
        result += extension;
    }
    if (!directory.empty()) {
        const char last = directory.back();
        result = directory + (last == '/' || last == '\\' ? "" : "/") + result;
    }
    out = result;
}

} // namespace Os
