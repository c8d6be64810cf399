// Fuzz target: .ui files read into the root of a manager on the recording device: items,
// placements, name tables, frame blocks, sizes and texts of statics and buttons, links, pointer
// lines and packed-image files, then the tree check and the buttons' press and release.
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Support/RecordingDevice.h"
#include "tests/Support/TestSupport.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

// Bare styles under the names the installation's pages use and the short ones of the tests: no
// files behind them, so reading needs nothing but the page.
constexpr const char* STYLES = "StaticStyle ss { } StaticStyle Text { } StaticStyle Title { } StaticStyle Button { }\n"
                               "FrameStyle fs { } FrameStyle Menu { } Style plain { } Style Plain { }\n";

// One display, factory, folder and manager for every input; an input that may add styles gets a
// fresh manager afterwards, since style names stay taken.
struct Rig {
    Rig()
        : myKind(Vandrel::DEVICE_KIND_HARDWARE, [] { return std::make_unique<Support::RecordingDevice>(); })
    {
        namespace Win32 = Platform::Win32;
        myWindow = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 640 + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
            480 + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
        myDisplay.Open(myWindow, Vandrel::DEVICE_KIND_HARDWARE, false);
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
        myStyles = myFolder.Write("styles.ui", STYLES);
        // Rewritten for every input: in memory where the system offers a folder there.
        const std::filesystem::path memory = "/dev/shm";
        myPage = std::filesystem::is_directory(memory)
            ? (memory / (myFolder.Path().filename().string() + "-page.ui")).string()
            : myFolder / "page.ui";
        Renew();
    }
    ~Rig()
    {
        myManager.reset();
        std::filesystem::remove(myPage);
    }
    void Renew()
    {
        myManager.reset();
        myManager = std::make_unique<Ui::Manager>(myFactory.get(), nullptr, true);
        myManager->LoadStyles(myStyles);
    }

    Vandrel::ScopedDeviceKind myKind;
    Vandrel::Display myDisplay;
    Platform::Win32::HWND myWindow = nullptr;
    std::unique_ptr<Utility::Factory> myFactory;
    Support::TempDir myFolder;
    std::string myStyles;
    std::string myPage;
    std::unique_ptr<Ui::Manager> myManager;
};

bool MayAddStyles(const std::string& input)
{
    std::string lower(input);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("style") != std::string::npos;
}

// Presses and releases every button of the tree, which posts the links' activations but serves
// none: a link's file comes from the input.
void PressButtons(Ui::Compound& compound)
{
    const std::vector<Ui::Widget*> children = compound.GetDepthList();
    for (Ui::Widget* const child : children) {
        if (auto* const inner = dynamic_cast<Ui::Compound*>(child))
            PressButtons(*inner);
        else if (dynamic_cast<Ui::Static*>(child))
            for (const int32_t type : { Ui::Press1, Ui::Release1 })
                child->OnMsg(child, Ui::MakeMsg(type, child));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Rig rig;
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    const std::string path = rig.myPage;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(input.data(), std::streamsize(input.size()));
    Ui::Manager& manager = *rig.myManager;
    try {
        manager.LoadUi(path, nullptr);
    } catch (const Exception&) {
    }
    manager.GetRoot()->ValidateTree();
    PressButtons(*manager.GetRoot());
    // The posting buttons are gone before the update, which only drops what they queued.
    manager.GetRoot()->ClearChildren();
    manager.Update(0, 0);
    manager.ClearPackedImageFiles();
    if (MayAddStyles(input))
        rig.Renew();
    return 0;
}
