// The stream over a stdio stream.
#include "Technology/Code/Base/Os/StdioFile.h"
#include "Platform/Win32/WinFile.h"

#include <cerrno>
#include <cstring>

namespace Os {

namespace {
// The class puts the IFile interface over a C stream. Short reads and writes become a
// StdioException, apart from a permitted end of file, while Flush and the seeks hand back the C
// library's result. A stream opened from a path belongs to the object and is closed by the
// destructor; a wrapped one shares its position with the caller who keeps it.
[[noreturn]] void ThrowStdio(const char* what, const char* detail)
{
    char text[Exception::MAX_MESSAGE + 1];
    std::snprintf(text, sizeof text, what, detail);
    throw StdioFile::StdioException(text);
}

// Why a read came up short: a read that met the end of the file leaves errno at 0, which
// strerror calls "Success".
const char* ReadFailure(std::FILE* stream)
{
    return std::feof(stream) && !std::ferror(stream) ? "end of file" : std::strerror(errno);
}
} // namespace

StdioFile::StdioException::StdioException(const std::string& text)
{
    // The text goes in as an argument and not as the format, so a '%' in a path or system message
    // stays plain text.
    FormatMessage("%s", text.c_str());
}

StdioFile::StdioFile(const std::string& path, const char* mode)
    : myStream(Platform::Win32::OpenStdioFile(path, mode))
    , myOwnsStream(true)
{
    if (myStream == nullptr) {
        // Copied at once, since later library calls may change errno or reuse strerror's buffer.
        const std::string reason = std::strerror(errno);
        char text[Exception::MAX_MESSAGE + 1];
        std::snprintf(text, sizeof text, "Couldn't open \"%s\" (%s)", path.c_str(), reason.c_str());
        throw StdioException(text);
    }
}

// Leaves myOwnsStream at its default of false, so the destructor does not close the caller's
// stream.
StdioFile::StdioFile(std::FILE* stream)
    : myStream(stream)
{
}

StdioFile::~StdioFile()
{
    if (myOwnsStream && myStream != nullptr)
        std::fclose(myStream);
}

bool StdioFile::Read(void* buffer, uint32_t count, bool required)
{
    const size_t read = std::fread(buffer, 1, count, myStream);
    // A count of 0 also ends here and succeeds.
    if (read == count)
        return true;
    // False covers a partial read too: the bytes before the end are already in the buffer and the
    // position has moved past them. A stream error throws even when the read is optional.
    if (!required && std::feof(myStream))
        return false;
    ThrowStdio("Read failed (%s)", ReadFailure(myStream));
}

uint32_t StdioFile::ReadSome(void* buffer, uint32_t count)
{
    const size_t read = std::fread(buffer, 1, count, myStream);
    // A short count is returned only at the end of the file, so a caller can loop until it gets
    // less than it asked for.
    if (read == count || std::feof(myStream))
        return static_cast<uint32_t>(read);
    ThrowStdio("Read failed (%s)", ReadFailure(myStream));
}

uint32_t StdioFile::Write(const void* buffer, uint32_t count)
{
    const size_t written = std::fwrite(buffer, 1, count, myStream);
    if (written != count)
        ThrowStdio("Write failed (%s)", std::strerror(errno));
    return static_cast<uint32_t>(written);
}

int StdioFile::Flush()
{
    return std::fflush(myStream);
}

uint32_t StdioFile::GetSize()
{
    // Pushes buffered writes out to the file before its size is asked for.
    std::fflush(myStream);
    return Platform::Win32::StdioFileSize(myStream);
}

uint32_t StdioFile::Tell()
{
    // A failed ftell returns -1, which arrives here as 0xFFFFFFFF.
    return static_cast<uint32_t>(std::ftell(myStream));
}

uint32_t StdioFile::SeekStart()
{
    return static_cast<uint32_t>(std::fseek(myStream, 0, SEEK_SET));
}

uint32_t StdioFile::SeekEnd()
{
    return static_cast<uint32_t>(std::fseek(myStream, 0, SEEK_END));
}

uint32_t StdioFile::Skip(int32_t distance)
{
    // A negative distance moves back from the current position.
    return static_cast<uint32_t>(std::fseek(myStream, distance, SEEK_CUR));
}

uint32_t StdioFile::Seek(uint32_t position)
{
    return static_cast<uint32_t>(std::fseek(myStream, static_cast<long>(position), SEEK_SET));
}

} // namespace Os
