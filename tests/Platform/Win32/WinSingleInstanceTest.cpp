// The single-instance lock's file and the claims of one process.
#include <gtest/gtest.h>
#include <filesystem>
#include "Platform/Win32/WinSingleInstance.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace Win32 = Platform::Win32;

TEST(WinSingleInstance, TheLockFileIsNamedAfterTheProductInTheChosenFolder)
{
    const Support::TempDir folder;
    Win32::SetSingleInstanceFolder(folder.Path().string());
    EXPECT_EQ(Win32::GetSingleInstanceFile("Sorvanto"), (folder.Path() / "Sorvanto.lock").string());
    EXPECT_TRUE(Win32::ClaimSingleInstance("Sorvanto"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Sorvanto.lock"));
    // The holder may ask again.
    EXPECT_TRUE(Win32::ClaimSingleInstance("Sorvanto"));
    // A folder that cannot hold the file does not stop the program.
    Win32::SetSingleInstanceFolder((folder.Path() / "missing").string());
    EXPECT_TRUE(Win32::ClaimSingleInstance("Sorvanto"));
    Win32::SetSingleInstanceFolder("");
}

} // namespace
