// Fuzz target: packed-image description files, their checks against the declared pages, and the
// indexing the lookup does once a description passes them.
#include "Common/UI/PC/PackedImage.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Parser.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <limits>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte declares up to three page files; the rest is the description.
    const size_t pageCount = size == 0 ? 0 : data[0] % 4;
    const std::string input = size <= 1 ? std::string() : std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    Support::MemoryFile file(input);
    Os::Parser parser(file, "assets/Ui/packed.txt");
    Ui::PackedImageFileInfo info("assets/Ui/");
    info.SetPath("assets/Ui/packed.txt");
    try {
        info.ReadDescription(parser);
        info.SetPageFiles(std::vector<std::string>(pageCount, "page.png"));
        info.Check();
    } catch (const Exception&) {
        return 0;
    }
    for (const auto& image : info.GetImages()) {
        Ui::PackedImageFileInfo::KeyOf(image->GetImageName());
        for (size_t i = 0; i < image->GetFrames().size(); ++i) {
            const Ui::PackedImage::Frame& frame = image->GetFrames()[i];
            const Ui::PackedImage::Position& position = image->GetPositions().at(i);
            if (frame.myPage >= info.GetPageFiles().size() ||
                uint64_t(frame.myX) + frame.myWidth > uint64_t(std::numeric_limits<int32_t>::max()))
                __builtin_trap();
            (void)position;
        }
    }
    return 0;
}
