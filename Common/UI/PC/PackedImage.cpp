// Packed images: the description reader, its checks and the lookup key.
#include "Common/UI/PC/PackedImage.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Path.h"

#include <limits>

namespace Ui {

using Token = Os::Parser::Token;

// Turns a packed-image description into a list of images and checks it before use. Read opens a
// parser on the path, ReadDescription consumes the leading keyword, and the inherited Parse feeds
// items to ParseItem, where each Image item becomes a PackedImage that reads its own block from
// the same parser. The page files do not come from this text but through SetPageFiles, so Check
// needs both that list and the images in place.
PackedImage::PackedImage(std::string directory)
    : IBlock("PackedImage")
    , myDirectory(std::move(directory))
{
}

PackedImage::~PackedImage() = default;

bool PackedImage::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token name = Token::MakeKeyword("Name");
    static const Token position = Token::MakeKeyword("Position");
    static const Token page = Token::MakeKeyword("TPage");
    if (token == name) {
        parser.GetString(myImageName, true);
    } else if (token == position) {
        // Positions are signed and may lie below zero, unlike the frame fields, which are read
        // unsigned.
        Position p;
        parser.GetInt(p.myX, true);
        parser.GetInt(p.myY, true);
        myPositions.push_back(p);
    } else if (token == page) {
        // Positions and frames go to separate lists that are matched by index, so the order within
        // each kind matters.
        Frame f;
        parser.GetUInt(f.myPage, true);
        parser.GetUInt(f.myX, true);
        parser.GetUInt(f.myY, true);
        parser.GetUInt(f.myWidth, true);
        parser.GetUInt(f.myHeight, true);
        // Page 0 wraps past every page and is refused when the file is added.
        --f.myPage;
        // TPage 1 is stored as 0, and TPage 0 as 4294967295.
        myFrames.push_back(f);
    } else {
        parser.Error("Unrecognised token in PackedImage block");
    }
    return true;
}

void PackedImage::Write(Os::Parser&) { }

void PackedImage::AfterParse() { }

PackedImageFileInfo::PackedImageFileInfo(std::string directory)
    : IBlock("PackerInfo")
    , myDirectory(std::move(directory))
{
}

PackedImageFileInfo::~PackedImageFileInfo() = default;

std::unique_ptr<PackedImageFileInfo> PackedImageFileInfo::Read(const std::string& path)
{
    std::string directory;
    Os::GetDirectory(path, directory);
    auto info = std::make_unique<PackedImageFileInfo>(directory);
    // Check names this path in its messages.
    info->SetPath(path);
    Os::Parser parser(path);
    info->ReadDescription(parser);
    return info;
}

void PackedImageFileInfo::ReadDescription(Os::Parser& parser)
{
    static const Token packed = Token::MakeKeyword("Packed");
    parser.Expect(packed, true);
    Parse(parser);
}

bool PackedImageFileInfo::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token image = Token::MakeKeyword("Image");
    if (!(token == image))
        parser.Error("Unrecognised token in PackerInfo block");
    auto read = std::make_unique<PackedImage>(myDirectory);
    read->Parse(parser);
    read->AfterParse();
    // The image joins the list only once its block is read, so an exception from the parser leaves
    // no half-read entry.
    myImages.push_back(std::move(read));
    return true;
}

void PackedImageFileInfo::Write(Os::Parser&) { }

void PackedImageFileInfo::Check() const
{
    constexpr uint64_t LIMIT = uint64_t(std::numeric_limits<int32_t>::max());
    for (const std::unique_ptr<PackedImage>& image : myImages) {
        const std::vector<PackedImage::Frame>& frames = image->GetFrames();
        // Surplus positions are accepted; only a frame without a position is refused.
        if (image->GetPositions().size() < frames.size())
            THROW_EXCEPTION("Packed image '%s' of '%s' has %zu positions for %zu frames.",
                image->GetImageName().c_str(), myPath.c_str(), image->GetPositions().size(), frames.size());
        for (const PackedImage::Frame& frame : frames) {
            // Adding 1 in the message restores the number written in the file, and a wrapped page
            // shows as 0 again.
            if (frame.myPage >= myPageFiles.size())
                THROW_EXCEPTION("Packed image '%s' of '%s' lies on page %u of %zu.", image->GetImageName().c_str(),
                    myPath.c_str(), frame.myPage + 1, myPageFiles.size());
            // The sums are made in 64 bits: in 32 bits, x 4294967295 with width 2 would wrap to 1
            // and pass.
            if (uint64_t(frame.myX) + frame.myWidth > LIMIT || uint64_t(frame.myY) + frame.myHeight > LIMIT)
                THROW_EXCEPTION("Packed image '%s' of '%s' has a frame past the texel range.",
                    image->GetImageName().c_str(), myPath.c_str());
        }
    }
}

const PackedImage* PackedImageFileInfo::FindImage(const std::string& name) const
{
    for (const std::unique_ptr<PackedImage>& image : myImages)
        if (image->GetImageName() == name)
            return image.get();
    return nullptr;
}

std::string PackedImageFileInfo::KeyOf(const std::string& path)
{
    // Either slash ends the directory part: "ui/icons\a.tga" gives "a.tga", and a path ending in a
    // slash gives an empty key.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace Ui
