// The welcome screen of start-up: the welcome image in the display's pixels, and the version
// texts beside it.
#pragma once
#include <cstdint>
#include <string>

struct Image;
namespace Vandrel {
class Display;
struct ChannelMasks;
}

constexpr const char* WELCOME_IMAGE = "assets/textures/loading_screen_welcome.png";
constexpr const char* VERSION_NUMBER_FILE = "Version_Number.txt";
constexpr const char* BUILD_NOTES_FILE = "Build_Notes.txt";

// Moves each channel of an image of 32-bit ARGB pixels (blue in the lowest byte) onto the
// format's masks, alpha only when the format has an alpha mask. A 32-bit format converts in
// place, a 16-bit one into 16-bit pixels; other depths leave the image as it was.
void ConvertToDisplayFormat(Image& image, const Vandrel::ChannelMasks& format);
// One pixel of such an image in the format.
uint32_t ConvertPixel(uint32_t argb, const Vandrel::ChannelMasks& format);

// Loads the welcome image, converts it and shows it centred; throws Exception when it cannot
// be loaded.
void ShowWelcomeImage(Vandrel::Display& display);

// The first line of the version file and the second of the build notes, each empty when the
// file has no such line. Throws the file's Exception when either file is missing.
std::string ReadVersionLine();
std::string ReadBuildNotesLine();
// Queues "Version " + the version line at (cx - 80, cy) and the notes line at (cx - 60, cy + 30)
// for a screen of width x height.
void QueueVersionTexts(Vandrel::Display& display, uint32_t width, uint32_t height);
