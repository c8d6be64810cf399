// Fault signals turned into calls of the thread's translator, on an alternate signal stack.
#include "Platform/Win32/WinCrash.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <link.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>

namespace Platform::Win32 {

namespace {

constexpr int FAULT_SIGNALS[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP };
constexpr size_t FAULT_SIGNAL_COUNT = sizeof FAULT_SIGNALS / sizeof FAULT_SIGNALS[0];
// Room for the translator's work on the signal stack: reading the map, demangling, throwing
// and unwinding.
constexpr size_t SIGNAL_STACK_SIZE = 256 * 1024;
// A fault this close to the stack pointer is the stack running into its end.
constexpr uintptr_t STACK_GUARD_REACH = 64 * 1024;
constexpr size_t MAX_UNDECORATED = 1023;

thread_local SeTranslator theTranslator = nullptr;
// Set while the thread's translator runs: a fault inside it is not translated again.
thread_local bool theTranslating = false;
thread_local char* theSignalStack = nullptr;
thread_local stack_t theFormerSignalStack;

// The actions our handler replaced, read by the handler. Written only while it is not installed.
struct sigaction theFormerActions[FAULT_SIGNAL_COUNT];

// The program's own code as loaded: its executable segments and their load offset.
struct ProgramCode {
    uintptr_t myOffset = 0;
    uintptr_t myStart = 0;
    uintptr_t myEnd = 0;
};
ProgramCode theProgramCode;

struct Installation {
    std::mutex myLock;
    int myThreads = 0; // threads that have a translator
};

Installation& TheInstallation()
{
    static Installation installation;
    return installation;
}

size_t IndexOfSignal(const int signal)
{
    return static_cast<size_t>(std::find(std::begin(FAULT_SIGNALS), std::end(FAULT_SIGNALS), signal) - std::begin(FAULT_SIGNALS));
}

uintptr_t InstructionOf(const void* const context)
{
    const ucontext_t* const machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(machine->uc_mcontext.pc);
#else
    (void)machine;
    return 0;
#endif
}

uintptr_t StackPointerOf(const void* const context)
{
    const ucontext_t* const machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(machine->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(machine->uc_mcontext.sp);
#else
    (void)machine;
    return 0;
#endif
}

bool IsStackOverflow(const siginfo_t& info, const void* const context)
{
    const uintptr_t fault = reinterpret_cast<uintptr_t>(info.si_addr);
    const uintptr_t stack = StackPointerOf(context);
    return stack != 0 && fault + STACK_GUARD_REACH >= stack && fault < stack + STACK_GUARD_REACH;
}

uint32_t CodeOfFault(const int signal, const siginfo_t& info, const void* const context)
{
    switch (signal) {
    case SIGFPE:
        switch (info.si_code) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGSEGV:
        return IsStackOverflow(info, context) ? EXCEPTION_STACK_OVERFLOW : EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return info.si_code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    default:
        return info.si_code == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    }
}

uint64_t ProgramAddressOf(const uintptr_t instruction)
{
    const ProgramCode& code = theProgramCode;
    if (instruction < code.myStart || instruction >= code.myEnd)
        return 0;
    return instruction - code.myOffset;
}

int FindProgramCode(dl_phdr_info* const info, size_t, void*)
{
    // The program itself comes first.
    ProgramCode code;
    code.myOffset = info->dlpi_addr;
    code.myStart = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
            continue;
        code.myStart = std::min<uintptr_t>(code.myStart, info->dlpi_addr + segment.p_vaddr);
        code.myEnd = std::max<uintptr_t>(code.myEnd, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }
    if (code.myEnd == 0)
        code.myStart = 0;
    theProgramCode = code;
    return 1;
}

// A fault that is not ours to translate goes where it went before we came.
void PassOn(const int signal, siginfo_t* const info, void* const context)
{
    const struct sigaction& former = theFormerActions[IndexOfSignal(signal)];
    if ((former.sa_flags & SA_SIGINFO) != 0 && former.sa_sigaction != nullptr) {
        former.sa_sigaction(signal, info, context);
        return;
    }
    if (former.sa_handler == SIG_IGN && info->si_code <= 0)
        return;
    if (former.sa_handler != SIG_DFL && former.sa_handler != SIG_IGN) {
        former.sa_handler(signal);
        return;
    }
    // The default action: the signal comes again as soon as the handler returns.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

struct TranslatingMark {
    TranslatingMark() { theTranslating = true; }
    ~TranslatingMark() { theTranslating = false; }
};

void OnFault(const int signal, siginfo_t* const info, void* const context)
{
    const SeTranslator translator = theTranslator;
    // A signal sent by kill has si_code <= 0: it is no fault of this thread's code.
    if (translator == nullptr || theTranslating || info->si_code <= 0) {
        PassOn(signal, info, context);
        return;
    }
    const ExceptionRecord record { CodeOfFault(signal, *info, context), ProgramAddressOf(InstructionOf(context)) };
    // The translator throws past the handler's return, which would have unblocked the signal.
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    {
        const TranslatingMark mark;
        translator(record.myCode, &record);
    }
    PassOn(signal, info, context);
}

void InstallHandlers()
{
    ::dl_iterate_phdr(&FindProgramCode, nullptr);
    for (size_t i = 0; i < FAULT_SIGNAL_COUNT; ++i) {
        ::sigaction(FAULT_SIGNALS[i], nullptr, &theFormerActions[i]);
        struct sigaction action = {};
        action.sa_sigaction = &OnFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(FAULT_SIGNALS[i], &action, nullptr);
    }
}

void RemoveHandlers()
{
    for (size_t i = 0; i < FAULT_SIGNAL_COUNT; ++i)
        ::sigaction(FAULT_SIGNALS[i], &theFormerActions[i], nullptr);
}

void AddThread()
{
    Installation& installation = TheInstallation();
    const std::lock_guard<std::mutex> lock(installation.myLock);
    if (installation.myThreads++ == 0)
        InstallHandlers();
}

void RemoveThread()
{
    Installation& installation = TheInstallation();
    const std::lock_guard<std::mutex> lock(installation.myLock);
    if (--installation.myThreads == 0)
        RemoveHandlers();
}

void PushSignalStack()
{
    theSignalStack = new char[SIGNAL_STACK_SIZE];
    stack_t stack = {};
    stack.ss_sp = theSignalStack;
    stack.ss_size = SIGNAL_STACK_SIZE;
    ::sigaltstack(&stack, &theFormerSignalStack);
}

void PopSignalStack()
{
    ::sigaltstack(&theFormerSignalStack, nullptr);
    delete[] theSignalStack;
    theSignalStack = nullptr;
}

} // namespace

SeTranslator SetSeTranslator(const SeTranslator translator)
{
    const SeTranslator former = theTranslator;
    if (former == nullptr && translator != nullptr) {
        PushSignalStack();
        AddThread();
    }
    theTranslator = translator;
    if (former != nullptr && translator == nullptr) {
        RemoveThread();
        PopSignalStack();
    }
    return former;
}

SeTranslator GetSeTranslator()
{
    return theTranslator;
}

bool UnDecorateSymbolName(const std::string& symbol, std::string& readable)
{
    // Only "_Z" names are mangled; the demangler would also read a plain name such as "f" as
    // a type ("float").
    if (symbol.compare(0, 2, "_Z") != 0)
        return false;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || demangled == nullptr)
        return false;
    readable.assign(demangled.get(), std::min(std::strlen(demangled.get()), MAX_UNDECORATED));
    return true;
}

} // namespace Platform::Win32
