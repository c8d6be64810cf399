// The reader of TGA files: colour-mapped, true-colour and run-length encoded true-colour images.
#pragma once
#include "Technology/Code/Base/ImageHandler/IImageFormat.h"
#include "Technology/Code/Base/Os/IFile.h"

class TGAFormat : public IImageFormat {
public:
    bool Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags) override;
    // Always throws: TGA files are only read.
    void Save(const Image& image, const std::string& path) override;
    uint32_t GetFormatNumber() const override { return TGA; }

    // Load's decoder over an open stream; path names the file in messages. Throws Exception.
    static std::unique_ptr<Image> Decode(Os::IFile& stream, const std::string& path, uint32_t loadFlags);
};
