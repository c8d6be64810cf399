// Faults on purpose under the crash translator, one fault per argument ("divide", "cleanup",
// "null", "overflow"), and prints each CrashException caught as three lines.
#include "Technology/Code/Base/Os/CrashTranslator.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace CrashProgram {

// Volatile, so that the compiler cannot see the fault coming.
volatile int theZero = 0;
int* volatile theNowhere = nullptr;
volatile int theDepthLimit = INT_MAX;

__attribute__((noinline)) int DivideIntegers(const int dividend, const int divisor)
{
    return dividend / divisor;
}

struct Witness {
    ~Witness() { std::printf("destructor ran\n"); }
};

// The fault unwinds the frame it happens in: the witness's destructor runs.
__attribute__((noinline)) int DivideWithCleanup(const int divisor)
{
    const Witness witness;
    return 7 / divisor;
}

__attribute__((noinline)) void WriteThroughNull(const int value)
{
    *theNowhere = value;
}

__attribute__((noinline)) void Touch(volatile char* const frame)
{
    frame[0] = 0;
}

// Each call keeps its frame until the call below it returns, so the stack runs out.
__attribute__((noinline)) int Recurse(const int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth >= theDepthLimit)
        return 0;
    const int below = Recurse(depth + 1);
    Touch(frame);
    return below;
}

// Returns false for an unknown fault name.
bool Fault(const char* const name)
{
    if (std::strcmp(name, "divide") == 0)
        std::printf("result %d\n", DivideIntegers(100, theZero));
    else if (std::strcmp(name, "cleanup") == 0)
        std::printf("result %d\n", DivideWithCleanup(theZero));
    else if (std::strcmp(name, "null") == 0)
        WriteThroughNull(1);
    else if (std::strcmp(name, "overflow") == 0)
        std::printf("result %d\n", Recurse(0));
    else
        return false;
    return true;
}

} // namespace CrashProgram

int main(const int argumentCount, char** const arguments)
{
    const CrashTranslatorScope scope;
    for (int i = 1; i < argumentCount; ++i) {
        try {
            if (!CrashProgram::Fault(arguments[i])) {
                std::printf("unknown fault %s\n", arguments[i]);
                return 2;
            }
            std::printf("no fault\n");
        } catch (const CrashException& crash) {
            std::printf("message: %s\nfunction: %s\nobject: %s\n", crash.myMessage.c_str(), crash.myFunction.c_str(),
                crash.myObject.c_str());
        }
    }
    return 0;
}
