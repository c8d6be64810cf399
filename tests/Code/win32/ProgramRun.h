// The program run as a child process in a copy of the generated installation: its exit code,
// what it wrote on stderr and the screenshots it took.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "tests/Support/TestSupport.h"

namespace ProgramRun {

struct ChildRun {
    int myExitCode = -1;
    std::string myStderr;
};

// A copy of the generated installation's folders whose files are links into it, but for the
// files a test replaces; its own lock folder, so that runs of parallel tests do not meet.
class Installation {
public:
    Installation()
    {
        namespace fs = std::filesystem;
        const fs::path source = SORVANTO_INSTALL;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
            const fs::path copy = myFolder.Path() / fs::relative(entry.path(), source);
            // A save half way through its rename in a test that runs in the installation itself.
            if (entry.path().extension() == ".tmp")
                continue;
            if (entry.is_directory())
                fs::create_directories(copy);
            else
                fs::create_symlink(entry.path(), copy);
        }
        fs::create_directories(LockFolder());
    }

    // Replaces a linked file (or adds one) with bytes.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::remove(myFolder.Path() / name);
        myFolder.Write(name, bytes);
    }
    void Remove(const std::string& name) const { std::filesystem::remove(myFolder.Path() / name); }
    // Replaces the file's first line that starts with start by line, in the copy as it stands:
    // lines set before stay set.
    void SetLine(const std::string& name, const std::string& start, const std::string& line) const
    {
        std::string text = Support::ReadAll((myFolder.Path() / name).string());
        const size_t at = text.rfind(start, 0) == 0 ? 0 : text.find("\n" + start);
        EXPECT_NE(at, std::string::npos) << name << ": " << start;
        if (at == std::string::npos)
            return;
        const size_t begin = at == 0 ? 0 : at + 1;
        text.replace(begin, text.find('\n', begin) - begin, line);
        Write(name, text);
    }
    void SetSetup(const bool hardware, const uint32_t width, const uint32_t height, const uint32_t depth) const
    {
        Write("Config/SetupInfo.txt", "{\n Resolution " + std::to_string(width) + " " + std::to_string(height) +
                                          "\n Depth " + std::to_string(depth) + "\n Hardware " +
                                          (hardware ? "true" : "false") + "\n Windowed true\n Language 0\n}\n");
    }

    const std::filesystem::path& Path() const { return myFolder.Path(); }
    std::string LockFolder() const { return (myFolder.Path() / "locks").string(); }
    std::string Shots() const { return (myFolder.Path() / "shots").string(); }

    // The program with the arguments, in the installation, until it ends; environment, when
    // given, is the words of env(1) that change the test's environment for it.
    ChildRun Start(const std::string& arguments, const std::string& environment = std::string()) const;

private:
    Support::TempDir myFolder;
};

// The text with the first occurrence of from replaced.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The program with the arguments in folder, its single-copy lock in lockFolder, until it ends.
inline ChildRun StartIn(const std::filesystem::path& folder, const std::string& lockFolder, const std::string& arguments,
                        const std::string& environment = std::string())
{
    const std::string errors = (folder / "stderr.txt").string();
    const std::string command = "cd '" + folder.string() + "' && SORVANTO_LOCK_DIR='" + lockFolder + "' exec " +
                                (environment.empty() ? "" : "env " + environment + " ") + "'" SORVANTO_PROGRAM "' " +
                                arguments + " >/dev/null 2>'" + errors + "'";
    ChildRun run;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status))
        run.myExitCode = WEXITSTATUS(status);
    run.myStderr = Support::ReadAll(errors);
    return run;
}

inline ChildRun Installation::Start(const std::string& arguments, const std::string& environment) const
{
    return StartIn(myFolder.Path(), LockFolder(), arguments, environment);
}

// A screenshot as 4-byte pixels B, G, R, A; null when it cannot be read.
inline std::unique_ptr<Image> LoadShot(const std::string& path)
{
    std::unique_ptr<Image> image;
    if (!std::filesystem::exists(path) || !ImageHandler::Global().Load(path, image, LoadFlags::TEXTURE))
        return nullptr;
    return image;
}

// The pixel as 0xRRGGBB.
inline uint32_t RgbAt(const Image& image, const uint32_t x, const uint32_t y)
{
    const uint8_t* const p = &image.myPixels[(size_t{y} * image.myWidth + x) * 4];
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// A box of the UI's units about (x, y) on a 640 x 480 screen, whose middle is the UI's (0, 0)
// and whose y runs up.
struct UiBox {
    int myX;
    int myY;
    int myWidth;
    int myHeight;
    uint32_t Left() const { return static_cast<uint32_t>(320 + myX - myWidth / 2); }
    uint32_t Top() const { return static_cast<uint32_t>(240 - myY - myHeight / 2); }
};

// The pixels of the box whose every channel is at least 0xC0: the pages' texts are drawn near
// white on dark pictures, so a box that shows a text has some.
inline uint32_t BrightPixels(const Image& image, const UiBox& box)
{
    uint32_t count = 0;
    for (uint32_t y = box.Top(); y < box.Top() + uint32_t(box.myHeight) && y < image.myHeight; ++y)
        for (uint32_t x = box.Left(); x < box.Left() + uint32_t(box.myWidth) && x < image.myWidth; ++x) {
            const uint32_t rgb = RgbAt(image, x, y);
            count += (rgb >> 16 & 0xFF) >= 0xC0 && (rgb >> 8 & 0xFF) >= 0xC0 && (rgb & 0xFF) >= 0xC0 ? 1 : 0;
        }
    return count;
}

// The two boxes, of one size, show the same pixels.
inline bool SamePixels(const Image& image, const UiBox& a, const UiBox& b)
{
    for (uint32_t y = 0; y < uint32_t(a.myHeight); ++y)
        for (uint32_t x = 0; x < uint32_t(a.myWidth); ++x)
            if (RgbAt(image, a.Left() + x, a.Top() + y) != RgbAt(image, b.Left() + x, b.Top() + y))
                return false;
    return true;
}

inline bool Near(const uint32_t a, const uint32_t b, const int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace ProgramRun
