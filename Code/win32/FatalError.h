// The box of a processor fault that reached the top level.
#pragma once

struct CrashException;

// "Fatal Error", with the fault's function, message and object on three lines.
void ShowFatalError(const CrashException& crash);
