// The crash translator and its per-thread installation.
#include "Technology/Code/Base/Os/CrashTranslator.h"
#include "Technology/Code/Base/Os/MapFile.h"
#include "Platform/Win32/WinProcess.h"

#include <cstdio>
#include <fstream>

namespace {

namespace Win32 = Platform::Win32;

// The thread's nesting count and the translator the outermost scope replaced.
thread_local int theNesting = 0;
thread_local Win32::SeTranslator theFormerTranslator = nullptr;

struct NamedCode {
    uint32_t myCode;
    const char* myName;
};

// CrashCodeName searches this table from the front and returns the stored text, so a code left out
// of it is reported as a hexadecimal number.
constexpr NamedCode NAMED_CODES[] = {
    { Win32::EXCEPTION_GUARD_PAGE, "EXCEPTION_GUARD_PAGE" },
    { Win32::EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT" },
    { Win32::EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT" },
    { Win32::EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP" },
    { Win32::EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION" },
    { Win32::EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR" },
    { Win32::EXCEPTION_INVALID_HANDLE, "EXCEPTION_INVALID_HANDLE" },
    { Win32::EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION" },
    { Win32::EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION" },
    { Win32::EXCEPTION_INVALID_DISPOSITION, "EXCEPTION_INVALID_DISPOSITION" },
    { Win32::EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED" },
    { Win32::EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND" },
    { Win32::EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO" },
    { Win32::EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT" },
    { Win32::EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION" },
    { Win32::EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW" },
    { Win32::EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK" },
    { Win32::EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW" },
    { Win32::EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO" },
    { Win32::EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW" },
    { Win32::EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION" },
    { Win32::EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW" },
};

constexpr const char* UNKNOWN = "Unknown";

} // namespace

CrashTranslatorScope::CrashTranslatorScope()
{
    // Only the step from 0 to 1 installs. If an inner scope installed too, it would save
    // TranslateStructuredException as the former translator, and the one that was really replaced
    // would be lost.
    if (theNesting++ == 0)
        theFormerTranslator = Win32::SetSeTranslator(&TranslateStructuredException);
}

CrashTranslatorScope::~CrashTranslatorScope()
{
    // With two nested scopes the count goes 1, 2, 1, 0, and the former translator returns only at
    // the last step. The count is per thread, so scopes on other threads do not disturb it.
    if (--theNesting == 0)
        Win32::SetSeTranslator(theFormerTranslator);
}

void TranslateStructuredException(const uint32_t code, const Win32::ExceptionRecord* const record)
{
    // The map path is worked out from the program's file name at the time of the fault, so nothing
    // has to be prepared beforehand. A null record is described as a fault at address 0.
    throw DescribeCrash(code, record != nullptr ? record->myAddress : 0, MapFilePathFor(Win32::GetModuleFileName()));
}

std::string CrashCodeName(const uint32_t code)
{
    for (const NamedCode& named : NAMED_CODES)
        if (named.myCode == code)
            return named.myName;
    // "0x", at most eight digits and the terminator need 11 characters, so the buffer cannot cut a
    // code.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(code));
    return hex;
}

std::string MapFilePathFor(const std::string& programPath)
{
    static const std::string EXE = ".exe";
    // The size test comes first because the subtraction would wrap around for a name shorter than
    // ".exe". The comparison respects case, so "GAME.EXE" becomes "GAME.EXE.map".
    const bool hasExe = programPath.size() >= EXE.size()
        && programPath.compare(programPath.size() - EXE.size(), EXE.size(), EXE) == 0;
    // Dropping three characters keeps the dot: "game.exe" becomes "game." and then "game.map".
    if (hasExe)
        return programPath.substr(0, programPath.size() - 3) + "map";
    return programPath + ".map";
}

CrashException DescribeCrash(const uint32_t code, const uint64_t address, const std::string& mapPath)
{
    // Both places start as "Unknown" so that a map that cannot be opened still leaves a complete
    // record; the fault is reported either way.
    CrashException crash { CrashCodeName(code) + " was raised", UNKNOWN, UNKNOWN };
    std::ifstream map(mapPath);
    if (map.is_open())
        LookUpMapFile(map, address, crash.myObject, crash.myFunction);
    return crash;
}
