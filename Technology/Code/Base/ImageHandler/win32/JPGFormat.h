// The reader of JPEG files, which decodes already reduced to fit a maximum size.
#pragma once
#include "Technology/Code/Base/ImageHandler/IImageFormat.h"
#include "Technology/Code/Base/ImageHandler/ImageScale.h"

#include <vector>

class JPGFormat : public IImageFormat {
public:
    // LoadScaled at scale 1 with no maximum size.
    bool Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags) override;
    // Always throws: JPEG files are only read.
    void Save(const Image& image, const std::string& path) override;
    uint32_t GetFormatNumber() const override { return JPEG; }

    // Reads the file whole and decodes it reduced by the handler's scale times the fit factor
    // of the maximum size (ImageHandler::Load's rule). Reductions other than 1, 2, 4 and 8
    // throw "Cannot scale image %s sufficiently.\n"; data the decoder refuses throws
    // "%s: JPEG decode error.". Returns true.
    virtual bool LoadScaled(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags, const ImageScale& scale,
        uint32_t maxWidth, uint32_t maxHeight);

    // LoadScaled's decoder over the file's bytes; path names the file in messages.
    static std::unique_ptr<Image> Decode(const std::vector<uint8_t>& bytes, const std::string& path, uint32_t loadFlags,
        const ImageScale& scale, uint32_t maxWidth, uint32_t maxHeight);
};
