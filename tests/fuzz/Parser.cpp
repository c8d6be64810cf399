// Fuzz target: the text format's lexer, its typed reads, and a block parse through SetupInfo.
#include "Code/Preferences/SetupInfo.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Parser.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <string>

namespace {
using Os::Parser;

std::string Input(const uint8_t* data, size_t size)
{
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

void LexAll(const std::string& input)
{
    Support::MemoryFile file(input);
    Parser parser(file, "fuzz");
    Support::MemoryFile output;
    Parser writer(output);
    Parser::Token token;
    try {
        while (parser.GetToken(token, false)) {
            token.AsInt();
            token.AsFloat();
            token.Matches("Resolution");
            writer.WriteToken(token);
        }
    } catch (const Exception&) {
    }
}

// Cycles through the typed reads; after a failed read the next one goes on from there.
void ReadTyped(const std::string& input)
{
    Support::MemoryFile file(input);
    Parser parser(file, "fuzz");
    static const char* const choices[] = { "plain", "fancy", "\"", "" };
    for (int step = 0; step < 4096; ++step) {
        try {
            bool flag;
            float number;
            uint32_t unsignedValue;
            int32_t integer;
            std::string text;
            int choice;
            bool more = false;
            switch (step % 6) {
            case 0: more = parser.GetBool(flag, false); break;
            case 1: more = parser.GetFloat(number, false); break;
            case 2: more = parser.GetUInt(unsignedValue, false); break;
            case 3: more = parser.GetInt(integer, false); break;
            case 4: more = parser.GetChoice(choice, choices, false); break;
            default: more = parser.GetString(text, false); break;
            }
            if (!more)
                return;
        } catch (const Exception&) {
            // The failed read took its token or bytes with it, so the loop moves on.
        }
    }
}

void ParseSetup(const std::string& input)
{
    Support::MemoryFile file(input);
    Parser parser(file, "Config/SetupInfo.txt");
    SetupInfo setup;
    try {
        setup.Parse(parser);
    } catch (const Exception&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = Input(data, size);
    LexAll(input);
    ReadTyped(input);
    ParseSetup(input);
    return 0;
}
