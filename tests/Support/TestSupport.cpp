// Shared test fixtures.
#include "tests/Support/TestSupport.h"
#include "Platform/Win32/WinMessageBox.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Support {

// Changes process-wide or disk state for a test and puts it back on destruction: a scratch folder,
// the current directory and the message box sink. Nested fixtures must end in reverse order, since
// a CurrentDir returns to the directory it found, which must still exist.
TempDir::TempDir()
{
    static std::atomic<int> counter { 0 };
    myPath = std::filesystem::temp_directory_path()
        / ("sorvanto-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids recur, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(myPath);
    std::filesystem::create_directories(myPath);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A test may have removed the owner's rights, which deleting the contents needs. Errors are
    // swallowed because a destructor must not throw.
    std::filesystem::permissions(myPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(myPath, ignored);
}

std::string TempDir::operator/(const std::string& name) const
{
    return (myPath / name).string();
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = myPath / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

CurrentDir::CurrentDir(const std::filesystem::path& path)
    : myOld(std::filesystem::current_path())
{
    std::filesystem::current_path(path);
}

CurrentDir::~CurrentDir()
{
    std::filesystem::current_path(myOld);
}

BoxCapture::BoxCapture(int answer)
{
    // The sink holds this, so the object must not move while it is installed.
    Platform::Win32::SetMessageBoxSink([this, answer](const std::string& caption, const std::string& text, uint32_t style) {
        myBoxes.push_back(Box { caption, text, style });
        return answer;
    });
}

BoxCapture::~BoxCapture()
{
    Platform::Win32::SetMessageBoxSink({});
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace Support
