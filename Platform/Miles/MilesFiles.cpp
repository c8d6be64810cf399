// Whole-file size and reads, by paths resolved the Windows way.
#include "Platform/Miles/Miles.h"
#include "Platform/Win32/WinFile.h"

#include <limits>

namespace Platform::Miles {

namespace {
// Measures files and loads them whole, each call opening the path for itself and closing it
// through FilePtr on every return.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

int32_t FileSize(const std::string& path)
{
    const FilePtr file(Win32::OpenStdioFile(path, "rb"));
    if (!file)
        return -1;
    const uint32_t size = Win32::StdioFileSize(file.get());
    // A size above 2147483647 does not fit the result and gives -1, the same as a file that cannot
    // be opened.
    return size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? -1 : static_cast<int32_t>(size);
}

std::unique_ptr<FileImage> FileRead(const std::string& path)
{
    const FilePtr file(Win32::OpenStdioFile(path, "rb"));
    if (!file)
        return nullptr;
    auto image = std::make_unique<FileImage>();
    image->myBytes.resize(Win32::StdioFileSize(file.get()));
    // A short read gives null rather than a partly filled image.
    if (std::fread(image->myBytes.data(), 1, image->myBytes.size(), file.get()) != image->myBytes.size())
        return nullptr;
    return image;
}

} // namespace Platform::Miles
