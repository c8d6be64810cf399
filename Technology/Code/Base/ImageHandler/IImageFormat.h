// The interface of the image file readers.
#pragma once
#include "Technology/Code/Base/ImageHandler/Image.h"

#include <cstdint>
#include <memory>
#include <string>

class IImageFormat {
public:
    // Format numbers, which are also the extensions' indices.
    static constexpr uint32_t PNG = 0;
    static constexpr uint32_t TGA = 1;
    static constexpr uint32_t JPEG = 2;

    virtual ~IImageFormat() = default;
    // Opens the file through FileServices and hands the decoded image to image, laid out as
    // the load flags ask. Returns true; every failure throws Exception, image left unchanged.
    virtual bool Load(std::unique_ptr<Image>& image, const std::string& path, uint32_t loadFlags) = 0;
    // Writes the image to path; throws Exception on failure or when the format cannot write.
    virtual void Save(const Image& image, const std::string& path) = 0;
    virtual uint32_t GetFormatNumber() const = 0;
};
