// The material file: the material, pass and texture-animation blocks that read a ".material"
// file into a material description and write it back in its canonical form.
#pragma once
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/Vandrel/MaterialPass.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Utility {

// A texture animation as the file gives it: the style, the frequency and the frame numbers,
// each an index into the caller's texture list. The factory fills the rest of the animation.
class Factory::TextureAnimBlock : public Os::Parser::IBlock {
public:
    explicit TextureAnimBlock(const std::string& name = std::string());
    TextureAnimBlock(const TextureAnimBlock&) = default;
    TextureAnimBlock& operator=(const TextureAnimBlock&) = default;
    ~TextureAnimBlock() = default;

    // "style", "frequency" and "frames { n ... }"; any other token, or "frames" without "{",
    // throws "Unrecognised token".
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;

    Vandrel::TextureAnimDesc myAnimation;
    std::vector<uint32_t> myFrames;

private:
    void ParseFrames(Os::Parser& parser);
};

// One pass: its settings, the number of its texture in the caller's list and an optional
// texture animation.
class Factory::PassBlock : public Os::Parser::IBlock {
public:
    explicit PassBlock(const std::string& name = std::string());
    PassBlock(const PassBlock&) = default;
    PassBlock& operator=(const PassBlock&) = default;
    ~PassBlock() = default;

    // Any unknown token throws "Unrecognised token '<text>'".
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;

    Vandrel::PassDesc myPass;
    uint32_t myTexture = 0;
    bool myHasTextureAnim = false;
    TextureAnimBlock myTextureAnim;

private:
    bool ParseChoiceItem(Os::Parser& parser, const Os::Parser::Token& token);
    bool ParseValueItem(Os::Parser& parser, const Os::Parser::Token& token);
    void WriteSettings(Os::Parser& parser) const;
};

// The "material" block: the material's properties and its passes in file order.
class Factory::MaterialBlock : public Os::Parser::IBlock {
public:
    explicit MaterialBlock(const std::string& name = std::string());
    ~MaterialBlock() = default;

    // Any unknown token throws "Unrecognised token in Material block".
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;

    // The whole file: the word "material", then the block. Throws the parser's errors.
    void ReadFile(Os::Parser& parser);

    Vandrel::MaterialDesc myMaterial;
    std::vector<PassBlock> myPasses;

private:
    void WriteTail(Os::Parser& parser) const;
};

} // namespace Utility
