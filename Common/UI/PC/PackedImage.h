// Packed images: many small pictures on a few texture pages, each asked for by its file name,
// and the description file that says where their frames lie.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {

// One image of a description: the name it is asked for under and its frames in file order.
class PackedImage : public Os::Parser::IBlock {
public:
    struct Position {
        int32_t myX = 0;
        int32_t myY = 0;
    };
    // A rectangle of texels on a page counted from 0.
    struct Frame {
        uint32_t myPage = 0;
        uint32_t myX = 0;
        uint32_t myY = 0;
        uint32_t myWidth = 0;
        uint32_t myHeight = 0;
    };

    explicit PackedImage(std::string directory);
    virtual ~PackedImage();

    // Name, Position and TPage (its page counted from 1); anything else is the parser's error.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;
    // Called by the description after the image's block; nothing here.
    virtual void AfterParse();

    const std::string& GetImageName() const { return myImageName; }
    const std::vector<Position>& GetPositions() const { return myPositions; }
    const std::vector<Frame>& GetFrames() const { return myFrames; }

private:
    std::string myDirectory;
    std::string myImageName;
    std::vector<Position> myPositions;
    std::vector<Frame> myFrames;
};

// A description file with its page files; the manager creates the pages and owns it.
class PackedImageFileInfo : public Os::Parser::IBlock {
public:
    explicit PackedImageFileInfo(std::string directory);
    virtual ~PackedImageFileInfo();

    // The description at path: the word Packed and its block. The parser's exceptions pass.
    static std::unique_ptr<PackedImageFileInfo> Read(const std::string& path);
    // The word Packed, then the block, from parser, which names the file.
    void ReadDescription(Os::Parser& parser);

    // Image; anything else is the parser's error.
    bool ParseItem(Os::Parser& parser, const Os::Parser::Token& token) override;
    void Write(Os::Parser& parser) override;
    // Replaces the page file list; page 1 is the first.
    virtual void SetPageFiles(const std::vector<std::string>& pageFiles) { myPageFiles = pageFiles; }

    // Throws, naming the image and the file, when a frame lies on a page that is not declared or
    // past the 32-bit range, or an image has fewer positions than frames: the lookup indexes by
    // both.
    void Check() const;

    const std::string& GetDirectory() const { return myDirectory; }
    // The description file's path, as read; "" for one built in code.
    const std::string& GetPath() const { return myPath; }
    void SetPath(const std::string& path) { myPath = path; }
    const std::vector<std::unique_ptr<PackedImage>>& GetImages() const { return myImages; }
    const std::vector<std::string>& GetPageFiles() const { return myPageFiles; }
    std::vector<Vandrel::RefPtr<Vandrel::TextureResource>>& GetPages() { return myPages; }
    const std::vector<Vandrel::RefPtr<Vandrel::TextureResource>>& GetPages() const { return myPages; }
    // The first image named name, or null.
    const PackedImage* FindImage(const std::string& name) const;

    // The lookup key of a path: its file name with the extension.
    static std::string KeyOf(const std::string& path);

private:
    std::string myDirectory;
    std::string myPath;
    std::vector<std::unique_ptr<PackedImage>> myImages;
    std::vector<std::string> myPageFiles;
    std::vector<Vandrel::RefPtr<Vandrel::TextureResource>> myPages;
};

} // namespace Ui
