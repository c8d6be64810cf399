// The display set-up chosen outside the game, read from Config/SetupInfo.txt; never written.
#pragma once
#include "Technology/Code/Base/Os/Parser.h"

#include <cstdint>
#include <string>

class SetupInfo : public Os::Parser::IBlock {
public:
    static constexpr const char* FILE_NAME = "Config/SetupInfo.txt";

    // The process-wide set-up.
    static SetupInfo& Instance();

    // The built-in defaults: 640 x 480, depth 16, hardware rendering, full screen, language 0.
    SetupInfo();

    // Reads the block from path when the file exists; false, with the set-up unchanged, when
    // it does not. The parser's Exception passes through.
    bool ReadFile(const std::string& path = FILE_NAME);

    // Resolution, Depth, Hardware, Windowed or Language with its values; any other token
    // throws "Unrecognised token in SetupInfo block". Returns true.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;
    void WriteItems(Os::Parser& parser) override;

    uint32_t GetWidth() const { return myWidth; }
    uint32_t GetHeight() const { return myHeight; }
    uint32_t GetDepth() const { return myDepth; }
    bool IsHardware() const { return myHardware; }
    bool IsWindowed() const { return myWindowed; }
    uint32_t GetLanguage() const { return myLanguage; }

private:
    uint32_t myWidth = 640;
    uint32_t myHeight = 480;
    uint32_t myDepth = 16;
    bool myHardware = true;
    bool myWindowed = false;
    uint32_t myLanguage = 0;
};
