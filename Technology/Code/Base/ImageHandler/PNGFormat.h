// The reader and writer of PNG files, over libpng.
#pragma once
#include "Technology/Code/Base/ImageHandler/IImageFormat.h"
#include "Technology/Code/Base/Os/IFile.h"

class PNGFormat : public IImageFormat {
public:
    bool Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags) override;
    // Writes grey images (8 bits) as grey, others (8-bit red, green and blue, 0 or 8 alpha
    // bits, 3 or 4 bytes) as RGB or RGBA. Every failure throws "Unable to save PNG file.".
    void Save(const Image& image, const std::string& path) override;
    uint32_t GetFormatNumber() const override { return PNG; }

    // Load's decoder over an open stream; path names the file in messages. Throws Exception.
    static std::unique_ptr<Image> Decode(Os::IFile& stream, const std::string& path, uint32_t loadFlags);
    // Save's encoder onto an open stream. Throws "Unable to save PNG file.".
    static void Encode(const Image& image, Os::IFile& stream);
};
