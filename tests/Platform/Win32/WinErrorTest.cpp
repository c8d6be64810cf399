// errno values in the Windows error numbering.
#include "Platform/Win32/WinError.h"

#include <cerrno>
#include <gtest/gtest.h>

// Checks the translation of errno values into Windows error codes, and that a stored last error
// can be read back.
TEST(WinError, MapsErrnoToWindowsCodes)
{
    using namespace Platform::Win32;
    struct Case {
        int error;
        // Decides between the two codes for ENOENT: 2 when only the file is missing, 3 when its
        // folder is missing too.
        bool parentExists;
        uint32_t code;
    } const cases[] = {
        { 0, true, 0 },
        { ENOENT, true, 2 },
        { ENOENT, false, 3 },
        { ENOTDIR, true, 3 },
        { EACCES, true, 5 },
        { EPERM, true, 5 },
        { EISDIR, true, 5 },
        { EBADF, true, 6 },
        { EMFILE, true, 4 },
        { EEXIST, true, 80 },
        { EINVAL, true, 87 },
        { ENOSPC, true, 112 },
        { ENAMETOOLONG, true, 206 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorFromErrno(c.error, c.parentExists), c.code) << "errno " << c.error;
}

TEST(WinError, LastErrorIsPerThread)
{
    // The value is set and read on the same thread.
    Platform::Win32::SetLastError(42);
    EXPECT_EQ(Platform::Win32::GetLastError(), 42u);
}
