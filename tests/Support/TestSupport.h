// Fixtures shared by the tests: temporary folders and captured error boxes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return myPath; }
    // The path of name inside the folder, as a string.
    std::string operator/(const std::string& name) const;
    // Writes bytes to name (folders made as needed) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path myPath;
};

// Makes the folder current for its lifetime.
class CurrentDir {
public:
    explicit CurrentDir(const std::filesystem::path& path);
    ~CurrentDir();

private:
    std::filesystem::path myOld;
};

// One message box as it would have been shown.
struct Box {
    std::string myCaption;
    std::string myText;
    uint32_t myStyle = 0;
};

// Captures every message box (ShowError included) for its lifetime, answering with answer.
class BoxCapture {
public:
    explicit BoxCapture(int answer = 1);
    ~BoxCapture();
    const std::vector<Box>& Boxes() const { return myBoxes; }

private:
    std::vector<Box> myBoxes;
};

// Reads a whole file.
std::string ReadAll(const std::string& path);

} // namespace Support
