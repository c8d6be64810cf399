// The assertion box of failed debug checks.
#pragma once

// Traces "Error: file, line: 'text'" to the debugger output and shows the Abort/Retry/Ignore
// box for the failed check. Returns false for Ignore (the headless answer) and true for Retry,
// after which the caller may break into a debugger; Abort ends the process at once with exit
// code 1, running no destructors. Any thread may call it.
bool DebugAssert(const char* file, int line, const char* text);
