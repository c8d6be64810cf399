// The installation's UI files: the styles with their materials and pictures, the packed-image
// declarations, the main menu with its second page, and a gallery of every kind of widget.
#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* STYLES_FOLDER = "assets/Ui/Styles/";

// Shows its texture as it is, blended by the texture's alpha.
constexpr const char* BLENDED_MATERIAL
    = "material { emissive 1 1 1 1 pass { texture 0 srcblend srcalpha destblend invsrcalpha } }\n";

// A width x height picture of one ARGB colour with a one-texel border of another.
void WritePicture(const std::string& root, const std::string& relativePath, const uint32_t width,
    const uint32_t height, const uint32_t fill, const uint32_t border)
{
    std::vector<uint32_t> pixels(size_t { width } * height, fill);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (x == 0 || y == 0 || x + 1 == width || y + 1 == height)
                pixels[size_t { y } * width + x] = border;
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(pixels.size() * 4);
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(image, path.string());
}

void WriteStyles(const std::string& root)
{
    const std::string folder = STYLES_FOLDER;
    for (const char* name : { "frame", "focus", "select", "button", "font", "plain", "pointer" })
        InstallGen::WriteFile(root, folder + name + ".material", BLENDED_MATERIAL);
    WritePicture(root, folder + "frame.png", 256, 256, 0xFF102040, 0xFF6080C0);
    WritePicture(root, folder + "focus.png", 16, 16, 0x00000000, 0xFFFFE040);
    WritePicture(root, folder + "select.png", 16, 16, 0x40FFFFFF, 0x80FFFFFF);
    WritePicture(root, folder + "rest.png", 128, 32, 0xFF203060, 0xFF8090C0);
    WritePicture(root, folder + "press.png", 128, 32, 0xFF405090, 0xFFC0D0FF);
    WritePicture(root, folder + "check.png", 128, 32, 0xFF306030, 0xFF90C090);
    WritePicture(root, folder + "plain.png", 16, 16, 0xFF404040, 0xFF808080);
    WritePicture(root, folder + "track.png", 64, 16, 0xFF202020, 0xFF606060);
    WritePicture(root, folder + "thumb.png", 16, 16, 0xFFC0C0C0, 0xFFFFFFFF);
    WritePicture(root, folder + "fill.png", 64, 16, 0xFF40A040, 0xFF80E080);
    WritePicture(root, "assets/Ui/pointer.png", 16, 16, 0xFFFFFFFF, 0xFF000000);
    InstallGen::WriteFile(root, "assets/Ui/pointer.material", BLENDED_MATERIAL);
    InstallGen::WriteFile(root, folder + "styles.ui",
        "// The front end's looks: framed pages, texts and buttons, and a plain background.\n"
        "FrameStyle Menu {\n"
        "  Material \"frame.material\" Textures \"frame.png\"\n"
        "  Focus \"focus.material\" \"focus.png\"\n"
        "  Selection \"select.material\" \"select.png\"\n"
        "  Sounds \"../../sfx/Warp/warp1.wav\"\n"
        "}\n"
        "StaticStyle Text {\n"
        "  Font \"font.material\" \"../../fonts/Font16.png\" 16 16 Justify Centre\n"
        "  TextStyle { Top 1 1 1 1 Bottom 0.8 0.8 0.6 1 }\n"
        "}\n"
        "StaticStyle Title {\n"
        "  Font \"font.material\" \"../../fonts/Font32.png\" 32 32 Justify Centre\n"
        "  TextStyle { Top 1 1 1 1 Bottom 0.6 0.8 1 1 }\n"
        "}\n"
        "StaticStyle Button {\n"
        "  Material \"button.material\" Textures \"rest.png\" \"press.png\" \"check.png\"\n"
        "  Font \"font.material\" \"../../fonts/Font16.png\" 16 16 Justify Centre\n"
        "  TextStyle { Top 1 1 0.6 1 Bottom 0.9 0.6 0.2 1 }\n"
        "  LMargin 8 RMargin 8 DynamicUpdate 1\n"
        "  Sounds \"../../sfx/PowerUpGet/power_up_get1.wav\" \"../../sfx/NewFlower/new_flower1.wav\"\n"
        "    \"../../sfx/Warp/warp1.wav\"\n"
        "}\n"
        "Style Plain { Material \"plain.material\" Textures \"plain.png\" }\n"
        "Style Fill { Material \"plain.material\" Textures \"fill.png\" }\n"
        "FrameStyle Inside { }\n"
        "BarStyle Bar {\n"
        "  Material \"button.material\" Textures \"track.png\"\n"
        "  StaticStyle { Material \"button.material\" Textures \"thumb.png\" \"thumb.png\" \"thumb.png\" }\n"
        "}\n");
}

void WritePackFile(const std::string& root)
{
    WritePicture(root, "assets/Ui/Packed/page1.png", 64, 32, 0xFFE0C040, 0xFF806020);
    InstallGen::WriteFile(root, "assets/Ui/Packed/packed.txt",
        "// Where the packed pictures lie on their pages.\n"
        "Packed {\n"
        "  Image { Name \"star.png\" Position 0 0 TPage 1 0 0 32 16 }\n"
        "  Image { Name \"bar.png\" Position 0 0 TPage 1 0 16 64 16 }\n"
        "}\n");
    InstallGen::WriteFile(root, "assets/Ui/PackFile.ui",
        "// The packed pictures of the front end.\n"
        "PackedImageFile { \"Packed/packed.txt\" \"Packed/page1.png\" }\n");
}

// A framed page, its pictures as large as its widgets (the software device keeps textures to
// 256 texels a side): a title, a note and two buttons, the first linking to link, and a line
// under them when one is given.
std::string Page(const std::string& title, const std::string& first, const std::string& link, const std::string& second,
    const std::string& line = std::string(), const std::string& gallery = std::string())
{
    return "// " + title + ": the screens replace this page.\n"
        "Frame Menu pf_ROOT {\n"
        "  Attr AllowSelect\n"
        "  Size 256 256\n"
        "  Children {\n"
        "    Static Title s_title \"" + title + "\"\n"
        "    Static Text s_note 240 40 \"Return chooses, the arrows move.\"\n"
        "    PushButton Button b_first 128 32 \"" + first + "\"\n"
        "    PushButton Button b_second 128 32 \"" + second + "\"\n" +
        (line.empty() ? "" : "    Static Text s_line 240 40 \"" + line + "\"\n") +
        (gallery.empty() ? "" : "    PushButton Button b_gallery 128 24 \"Gallery\"\n    Link b_gallery \"" + gallery + "\"\n") +
        "    Link b_first \"" + link + "\"\n"
        "    s_title 0 90\n"
        "    s_note 0 50\n"
        "    b_first 0 -10\n"
        "    b_second 0 -60\n" +
        (line.empty() ? "" : "    s_line 0 -100\n") +
        (gallery.empty() ? "" : "    b_gallery 0 114\n") +
        "  }\n"
        "}\n"
        "pf_ROOT 0 0\n";
}

void WriteMenus(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/mainmenu.ui", Page("Main menu", "Next page", "mainmenu2.ui", "Stay",
        "The menus are being built. Alt+F4 quits.", "gallery.ui"));
    InstallGen::WriteFile(root, "assets/Ui/mainmenu2.ui", Page("Second page", "Back", "mainmenu.ui", "Stay"));
}

// Every kind of widget a page can make, on one framed page, with the mouse pointer.
void WriteGallery(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/gallery.ui",
        "// Every kind of widget; Back returns to the main menu.\n"
        "Frame Menu pf_ROOT {\n"
        "  Attr AllowSelect\n"
        "  Size 256 256\n"
        "  Children {\n"
        "    Static Text s_title \"Gallery\"\n"
        "    PushButton Button b_back 96 24 \"Back\"\n"
        "    Link b_back \"mainmenu.ui\"\n"
        "    RadioButton Button r_one 48 24 \"1\"\n"
        "    RadioButton Button r_two 48 24 \"2\"\n"
        "    CheckBox Button c_box 48 24 \"X\"\n"
        "    MultiButton Button m_multi 96 24 \"One\" \"Two\" \"Three\"\n"
        "    Page Text p_page EnableEdit 112 40 \"A page\"\n"
        "    Edit Text Bar e_edit AllowSelect EnableEdit 120 40 \"Edit me\"\n"
        "    SliderBar Bar s_slider 112 16\n"
        "    Frame Menu f_view { Attr EnableDrag Size 64 48 }\n"
        "    ScrollBar Bar s_scroll 16 48 f_view\n"
        "    Progress Plain Fill g_progress 112 12\n"
        "    PackedFrame Menu k_packed { Attr ShrinkWrap Border 2 2 2 2 Children {\n"
        "      Static Text k_one \"P\" Static Text k_two \"F\"\n"
        "      k_one Left CENTRE NONE 2 2 false k_two Left CENTRE NONE 2 2 false } }\n"
        "    s_title 0 108\n"
        "    b_back -64 76\n"
        "    r_one 40 76\n"
        "    r_two 92 76\n"
        "    c_box -100 40\n"
        "    m_multi 0 40\n"
        "    p_page -64 -4\n"
        "    e_edit 60 -4\n"
        "    s_slider -64 -44\n"
        "    f_view 40 -60\n"
        "    s_scroll 84 -60\n"
        "    g_progress -64 -72\n"
        "    k_packed -64 -104\n"
        "  }\n"
        "}\n"
        "pf_ROOT 0 0\n"
        "Pointer \"pointer.material\" \"pointer.png\" 16 16 0 0\n");
}

void WriteUi(const std::string& root)
{
    WriteStyles(root);
    WritePackFile(root);
    WriteMenus(root);
    WriteGallery(root);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(60, "ui", &WriteUi);

} // namespace
