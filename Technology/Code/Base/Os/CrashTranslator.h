// The crash translator: processor faults on a thread become CrashException while a scope
// lives on it, named and placed through the program's link map.
#pragma once
#include "Platform/Win32/WinCrash.h"
#include "Technology/Code/Base/Os/CrashException.h"

#include <cstdint>
#include <string>

// Translates faults on the constructing thread for its lifetime. Scopes nest: the first on a
// thread installs TranslateStructuredException and keeps the translator it replaced, inner
// ones only count, and the end of the outermost puts the kept one back. A scope is made and
// ended on one thread. Only code built with -fnon-call-exceptions can be unwound from a fault.
class CrashTranslatorScope {
public:
    CrashTranslatorScope();
    ~CrashTranslatorScope();
    CrashTranslatorScope(const CrashTranslatorScope&) = delete;
    CrashTranslatorScope& operator=(const CrashTranslatorScope&) = delete;
};

// The translator: throws the CrashException of the fault, placed through the map file beside
// the program. Called on the faulting thread.
[[noreturn]] void TranslateStructuredException(uint32_t code, const Platform::Win32::ExceptionRecord* record);

// The fault's name: "EXCEPTION_..." for the standard codes, otherwise "0x" and the code in
// lower-case hexadecimal without leading zeros.
std::string CrashCodeName(uint32_t code);

// The map file that the build writes beside a program: "game.exe" gives "game.map", and a
// name that does not end in ".exe" gets ".map" appended.
std::string MapFilePathFor(const std::string& programPath);

// The record of a fault at address (as the map counts addresses): the code's name with
// " was raised", and the object and function that the map file at mapPath gives; both are
// "Unknown" when the file cannot be opened or names no symbol at or below address.
CrashException DescribeCrash(uint32_t code, uint64_t address, const std::string& mapPath);
