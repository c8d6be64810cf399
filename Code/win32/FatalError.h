// The boxes of a processor fault and of an engine exception that reached the top level.
#pragma once

struct CrashException;
class Exception;

// "Fatal Error", with the fault's function, message and object on three lines.
void ShowFatalError(const CrashException& crash);
// "Error" with the exception's message alone, its line ends trimmed: what the player reads
// names what went wrong, not where in the sources (on stderr, one line, when headless).
void ShowTopLevelError(const Exception& error);
