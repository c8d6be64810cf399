// Structured exceptions over POSIX fault signals: the fault codes, the per-thread translator
// that a fault calls, and the undecorator of symbol names.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::Win32 {

// Fault codes, numbered as the system's structured exceptions number them.
constexpr uint32_t EXCEPTION_GUARD_PAGE = 0x80000001u;
constexpr uint32_t EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002u;
constexpr uint32_t EXCEPTION_BREAKPOINT = 0x80000003u;
constexpr uint32_t EXCEPTION_SINGLE_STEP = 0x80000004u;
constexpr uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005u;
constexpr uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006u;
constexpr uint32_t EXCEPTION_INVALID_HANDLE = 0xC0000008u;
constexpr uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du;
constexpr uint32_t EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025u;
constexpr uint32_t EXCEPTION_INVALID_DISPOSITION = 0xC0000026u;
constexpr uint32_t EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008Cu;
constexpr uint32_t EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008Du;
constexpr uint32_t EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008Eu;
constexpr uint32_t EXCEPTION_FLT_INEXACT_RESULT = 0xC000008Fu;
constexpr uint32_t EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090u;
constexpr uint32_t EXCEPTION_FLT_OVERFLOW = 0xC0000091u;
constexpr uint32_t EXCEPTION_FLT_STACK_CHECK = 0xC0000092u;
constexpr uint32_t EXCEPTION_FLT_UNDERFLOW = 0xC0000093u;
constexpr uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u;
constexpr uint32_t EXCEPTION_INT_OVERFLOW = 0xC0000095u;
constexpr uint32_t EXCEPTION_PRIV_INSTRUCTION = 0xC0000096u;
constexpr uint32_t EXCEPTION_STACK_OVERFLOW = 0xC00000FDu;

// What a translator learns of a fault.
struct ExceptionRecord {
    uint32_t myCode = 0;
    // The faulting instruction as the program's link map counts addresses (the load offset
    // taken off); 0 when the instruction lies outside the program's own code.
    uint64_t myAddress = 0;
};

// Called on the faulting thread, inside the signal handler and on the thread's signal stack.
// It is meant to throw: the exception unwinds out of the faulting code, which must be compiled
// with -fnon-call-exceptions. When it returns, the fault takes the course it had before.
using SeTranslator = void (*)(uint32_t code, const ExceptionRecord* record);

// Installs the calling thread's translator and returns the one it had (null at first), as the
// runtime's _set_se_translator does. While a thread has a translator, its faults (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGTRAP raised by the processor) call it on an alternate signal
// stack, so that a stack overflow is translated too. Faults on other threads, signals sent by
// kill, and a second fault inside a translator go to the handlers installed before (or end the
// process as the signal's default action does).
SeTranslator SetSeTranslator(SeTranslator translator);
// The calling thread's translator; null when it has none.
SeTranslator GetSeTranslator();

// The readable, complete form of a mangled symbol, cut at 1,023 characters; false, with
// readable untouched, when symbol is not a mangled name.
bool UnDecorateSymbolName(const std::string& symbol, std::string& readable);

} // namespace Platform::Win32
