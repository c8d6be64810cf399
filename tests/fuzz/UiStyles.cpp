// Fuzz target: style files, every style kind's block items, text styles and the refreshes.
#include "Common/UI/PC/StyleKinds.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/Parser.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <map>
#include <string>

// Parses the input as a style file, collects the styles by name, then asks each one for its
// textures and refreshes it. The map owns the styles until the run ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    Support::MemoryFile file(input);
    Os::Parser parser(file, "assets/Ui/Styles/styles.ui");
    std::map<std::string, std::unique_ptr<Ui::Style>> styles;
    try {
        Ui::Style::ReadFile(parser, nullptr, nullptr, "assets/Ui/Styles", [&](const std::string& name, std::unique_ptr<Ui::Style> style) {
            // With a repeated name emplace keeps the first style, and the later one is destroyed.
            styles.emplace(name, std::move(style));
        });
    } catch (const Exception&) {
    }
    // Styles handed over before an exception are still in the map and get exercised too.
    for (const auto& [name, style] : styles) {
        for (int32_t i = 0; i < style->GetTextureCount(); ++i)
            style->GetTexture(i);
        if (auto* const bar = dynamic_cast<Ui::BarStyle*>(style.get()))
            bar->GetStaticStyle()->GetTextStyle();
        style->AddRef();
        style->Refresh();
        style->Release();
        style->Refresh();
    }
    return 0;
}
