// The fault layer's parts that run under sanitizers: the undecorator, the program path and the
// per-thread translator. Real faults are tested in a child process without sanitizers.
#include "Platform/Win32/WinCrash.h"
#include "Platform/Win32/WinProcess.h"

#include <gtest/gtest.h>
#include <thread>

namespace Win32 = Platform::Win32;

TEST(WinCrash, UnDecoratesMangledNamesOnly)
{
    const struct {
        const char* symbol;
        bool decorated;
        const char* readable;
    } cases[] = {
        { "_ZN3Foo6DivideEii", true, "Foo::Divide(int, int)" },
        { "_ZN7Vandrel19SkinnedMeshCallback10OnDrawMeshEPvjjj", true,
            "Vandrel::SkinnedMeshCallback::OnDrawMesh(void*, unsigned int, unsigned int, unsigned int)" },
        { "_ZN12_GLOBAL__N_16HelperEv.cold", true, "(anonymous namespace)::Helper() [clone .cold]" },
        { "main", false, "untouched" },
        // A plain name that the demangler would read as the type "float".
        { "f", false, "untouched" },
        { "_Znotmangled", false, "untouched" },
    };
    for (const auto& c : cases) {
        std::string readable = "untouched";
        EXPECT_EQ(Win32::UnDecorateSymbolName(c.symbol, readable), c.decorated) << c.symbol;
        EXPECT_EQ(readable, c.readable) << c.symbol;
    }
}

TEST(WinCrash, CutsLongNamesAt1023Characters)
{
    // f taking sixteen "std::__cxx11::basic_string<...> const&", about 1,300 characters.
    std::string symbol = "_Z1fRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";
    for (int i = 0; i < 15; ++i)
        symbol += "S6_";
    std::string readable;
    ASSERT_TRUE(Win32::UnDecorateSymbolName(symbol, readable));
    EXPECT_EQ(readable.size(), 1023u);
    EXPECT_EQ(readable.substr(0, 35), "f(std::__cxx11::basic_string<char, ");
}

TEST(WinCrash, TheModuleFileIsThisProgram)
{
    const std::string path = Win32::GetModuleFileName();
    ASSERT_GE(path.size(), 14u);
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.substr(path.size() - 14), "/PlatformTests");
}

namespace {
void SomeTranslator(uint32_t, const Win32::ExceptionRecord*) {}
} // namespace

TEST(WinCrash, TheTranslatorIsPerThread)
{
    EXPECT_EQ(Win32::SetSeTranslator(&SomeTranslator), nullptr);
    EXPECT_EQ(Win32::GetSeTranslator(), &SomeTranslator);
    Win32::SeTranslator onOtherThread = &SomeTranslator;
    std::thread([&onOtherThread] { onOtherThread = Win32::GetSeTranslator(); }).join();
    EXPECT_EQ(onOtherThread, nullptr);
    EXPECT_EQ(Win32::SetSeTranslator(nullptr), &SomeTranslator);
    EXPECT_EQ(Win32::GetSeTranslator(), nullptr);
}
