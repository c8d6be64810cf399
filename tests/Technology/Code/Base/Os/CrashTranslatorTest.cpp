// The crash translator: fault names, map placement, nesting, and real faults in a child process.
#include "Technology/Code/Base/Os/CrashTranslator.h"
#include "tests/Support/TestSupport.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

namespace Win32 = Platform::Win32;

// Checks how a fault becomes the text of a CrashException, both by direct calls and by running a
// helper program that really faults. RunProgram starts that program through a shell and returns
// its merged output and exit code, which keeps real faults out of the test process. Caught builds
// the report that each fault should print, so a whole run compares as a few joined blocks. The
// remaining tests pass chosen codes and addresses straight to the translator functions, with a
// small map text standing in for a real one. The scope test changes the installed translator and
// puts the earlier one back at its end.
struct ChildRun {
    int myExitCode = -1;
    std::string myOutput;
};

// Runs program with arguments in a shell whose stack limit is the usual 8 MB.
ChildRun RunProgram(const std::string& program, const std::string& arguments)
{
    // With exec the program takes the shell's place, so the status from pclose is the program's
    // own. The limit is in kilobytes, 8192 for 8 MB, and the && keeps the program from starting
    // when it can't be set. The arguments stay unquoted so that the shell splits them into words.
    const std::string command = "ulimit -s 8192 && exec '" + program + "' " + arguments + " 2>&1";
    ChildRun run;
    std::FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.myOutput.append(buffer, count);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code. A child ended by a signal fails this check and
    // leaves -1, which no normal exit can produce.
    if (WIFEXITED(status))
        run.myExitCode = WEXITSTATUS(status);
    return run;
}

std::string Caught(const std::string& message, const std::string& function, const std::string& object)
{
    return "message: " + message + "\nfunction: " + function + "\nobject: " + object + "\n";
}

// Two functions that do nothing, told apart by their addresses alone.
void OtherTranslator(uint32_t, const Win32::ExceptionRecord*) {}
void ThirdTranslator(uint32_t, const Win32::ExceptionRecord*) {}

// The publics start at 0x401000 and 0x401100. The names are mangled, so a correct answer such as
// World::Tick(float) also proves the demangling.
const char* const MAP_TEXT = " Sorvanto\n"
                             "\n"
                             "  Address         Publics by Value              Rva+Base       Lib:Object\n"
                             "\n"
                             " 0001:00000000       _ZN5World4LoadEv           00401000 f   World:Load.obj\n"
                             " 0001:00000100       _ZN5World4TickEf           00401100 f   World:Tick.obj\n";

} // namespace

TEST(CrashTranslator, RealFaultsInAProgramWithoutSanitizersAreCaughtWithTheirFunctions)
{
    // All five words run in one process and in this order, so a fault that was badly recovered
    // from would spoil the reports after it.
    const ChildRun run = RunProgram(SORVANTO_CRASH_PROGRAM, "divide divide cleanup null overflow");
    const std::string object = "CrashProgram.cpp.o";
    const std::string divide = Caught("EXCEPTION_INT_DIVIDE_BY_ZERO was raised", "CrashProgram::DivideIntegers(int, int)", object);
    EXPECT_EQ(run.myExitCode, 0);
    // The second division shows that the first translation left the signal usable; the
    // destructor, that the fault unwinds the frame it happened in.
    EXPECT_EQ(run.myOutput,
        divide + divide + "destructor ran\n"
            + Caught("EXCEPTION_INT_DIVIDE_BY_ZERO was raised", "CrashProgram::DivideWithCleanup(int)", object)
            + Caught("EXCEPTION_ACCESS_VIOLATION was raised", "CrashProgram::WriteThroughNull(int)", object)
            + Caught("EXCEPTION_STACK_OVERFLOW was raised", "CrashProgram::Recurse(int)", object));
}

TEST(CrashTranslator, AProgramWithoutItsMapNamesNeitherFunctionNorObject)
{
    const Support::TempDir folder;
    const std::string copy = folder / "CrashProgram";
    std::filesystem::copy_file(SORVANTO_CRASH_PROGRAM, copy);
    // Without this check the test could pass merely because the build had made no map at all.
    ASSERT_TRUE(std::filesystem::exists(std::string(SORVANTO_CRASH_PROGRAM) + ".map"));

    const ChildRun run = RunProgram(copy, "divide");
    EXPECT_EQ(run.myExitCode, 0);
    EXPECT_EQ(run.myOutput, Caught("EXCEPTION_INT_DIVIDE_BY_ZERO was raised", "Unknown", "Unknown"));
}

TEST(CrashTranslator, NamesTheStandardCodesAndWritesOthersInHex)
{
    const struct {
        uint32_t code;
        const char* name;
    } cases[] = {
        { 0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO" },
        { 0xC0000005u, "EXCEPTION_ACCESS_VIOLATION" },
        { 0xC00000FDu, "EXCEPTION_STACK_OVERFLOW" },
        { 0x80000001u, "EXCEPTION_GUARD_PAGE" },
        { 0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION" },
        { 0xE0000001u, "0xe0000001" },
        { 0x1Fu, "0x1f" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrashCodeName(c.code), c.name) << std::hex << c.code;
}

TEST(CrashTranslator, ThrowsTheFaultAsACrashException)
{
    const Win32::ExceptionRecord record { 0xE0000001u, 0 };
    try {
        TranslateStructuredException(record.myCode, &record);
        FAIL() << "nothing thrown";
    } catch (const CrashException& crash) {
        EXPECT_EQ(crash.myMessage, "0xe0000001 was raised");
    }
}

TEST(CrashTranslator, FindsTheMapBesideTheProgram)
{
    // An .exe ending is replaced, while other names get .map added. The bare name "exe" has no dot
    // and counts as a whole name.
    EXPECT_EQ(MapFilePathFor("C:\\Games\\game.exe"), "C:\\Games\\game.map");
    EXPECT_EQ(MapFilePathFor("/opt/sorvanto/Sorvanto"), "/opt/sorvanto/Sorvanto.map");
    EXPECT_EQ(MapFilePathFor("exe"), "exe.map");
}

TEST(CrashTranslator, PlacesTheFaultThroughTheMapFile)
{
    const Support::TempDir folder;
    const std::string map = folder.Write("game.map", MAP_TEXT);

    // 0x401180 is 0x80 past the start of Tick and belongs to it, as the last public that starts at
    // or below the address.
    const CrashException between = DescribeCrash(0xC0000005u, 0x401180, map);
    EXPECT_EQ(between.myMessage, "EXCEPTION_ACCESS_VIOLATION was raised");
    EXPECT_EQ(between.myFunction, "World::Tick(float)");
    EXPECT_EQ(between.myObject, "World:Tick.obj");

    // One byte below the first public, so no function can claim the address.
    const CrashException below = DescribeCrash(0xC0000005u, 0x400FFF, map);
    EXPECT_EQ(below.myFunction, "Unknown");
    EXPECT_EQ(below.myObject, "Unknown");

    // A map that can't be found costs only the names; the message comes from the code alone.
    const CrashException missing = DescribeCrash(0xC0000094u, 0x401180, folder / "none.map");
    EXPECT_EQ(missing.myMessage, "EXCEPTION_INT_DIVIDE_BY_ZERO was raised");
    EXPECT_EQ(missing.myFunction, "Unknown");
    EXPECT_EQ(missing.myObject, "Unknown");
}

TEST(CrashTranslator, NestedScopesInstallOnceAndTheOutermostRestores)
{
    const Win32::SeTranslator before = Win32::SetSeTranslator(&OtherTranslator);
    {
        const CrashTranslatorScope outer;
        EXPECT_EQ(Win32::GetSeTranslator(), &TranslateStructuredException);
        // Replaced behind the scopes' back: an inner scope neither installs nor restores.
        Win32::SetSeTranslator(&ThirdTranslator);
        {
            // Had this scope installed anything, the next check would see
            // TranslateStructuredException.
            const CrashTranslatorScope inner;
            EXPECT_EQ(Win32::GetSeTranslator(), &ThirdTranslator);
        }
        EXPECT_EQ(Win32::GetSeTranslator(), &ThirdTranslator);
    }
    // The outer scope puts back what it found when it was made, even though ThirdTranslator was
    // current when it ended.
    EXPECT_EQ(Win32::GetSeTranslator(), &OtherTranslator);
    Win32::SetSeTranslator(before);
}
