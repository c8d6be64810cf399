// The installation's UI files: the styles with their materials and pictures, the packed-image
// declarations, and a gallery of every kind of widget that the UI library's tests use.
#include "tools/InstallGen/CharacterColours.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/MapPictures.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"

#include <cstring>
#include <filesystem>
#include <vector>

using namespace InstallGen;

namespace {

constexpr const char* STYLES_FOLDER = "assets/Ui/Styles/";

// Shows its texture as it is, blended by the texture's alpha.
constexpr const char* BLENDED_MATERIAL
    = "material { emissive 1 1 1 1 pass { texture 0 srcblend srcalpha destblend invsrcalpha } }\n";

// The least power of two not below size: textures have sides of powers of two.
uint32_t TextureSide(const uint32_t size)
{
    uint32_t side = 1;
    while (side < size)
        side *= 2;
    return side;
}

// A width x height picture of one ARGB colour with a one-texel border of another, in the top
// left corner of a texture of sides of powers of two, clear elsewhere: an icon is drawn from
// its box's top left corner, so the picture fills the box and the rest shows nothing.
void WritePicture(const std::string& root, const std::string& relativePath, const uint32_t width,
    const uint32_t height, const uint32_t fill, const uint32_t border)
{
    const uint32_t textureWidth = TextureSide(width);
    const uint32_t textureHeight = TextureSide(height);
    std::vector<uint32_t> pixels(size_t { textureWidth } * textureHeight, 0x00000000);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t { y } * textureWidth + x] = x == 0 || y == 0 || x + 1 == width || y + 1 == height ? border : fill;
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = textureWidth;
    image.myHeight = textureHeight;
    image.myPixels.resize(pixels.size() * 4);
    std::memcpy(image.myPixels.data(), pixels.data(), image.myPixels.size());
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    PNGFormat().Save(image, path.string());
}

// A button style named name whose rest, press and check pictures are width x height, its text
// margin each side.
std::string ButtonStyle(const std::string& root, const std::string& name, const uint32_t width,
    const uint32_t height, const uint32_t margin = 8)
{
    const std::string prefix = name == "Button" ? "" : name + "-";
    WritePicture(root, STYLES_FOLDER + prefix + "rest.png", width, height, 0xFF203060, 0xFF8090C0);
    WritePicture(root, STYLES_FOLDER + prefix + "press.png", width, height, 0xFF405090, 0xFFC0D0FF);
    WritePicture(root, STYLES_FOLDER + prefix + "check.png", width, height, 0xFF306030, 0xFF90C090);
    return "StaticStyle " + name + " {\n"
        "  Material \"button.material\" Textures \"" + prefix + "rest.png\" \"" + prefix + "press.png\" \"" + prefix +
        "check.png\"\n"
        "  Font \"font.material\" \"../../fonts/Font16.png\" 16 16 Justify Centre\n"
        "  TextStyle { Top 1 1 0.6 1 Bottom 0.9 0.6 0.2 1 }\n"
        "  LMargin " + std::to_string(margin) + " RMargin " + std::to_string(margin) + " DynamicUpdate 1\n"
        "  Sounds \"../../sfx/PowerUpGet/power_up_get1.wav\" \"../../sfx/NewFlower/new_flower1.wav\"\n"
        "    \"../../sfx/Warp/warp1.wav\"\n"
        "}\n";
}

// A frame style named name with a width x height picture; its children's focus and selection
// pictures are highlights + "focus.png" and highlights + "select.png".
std::string FrameStyle(const std::string& root, const std::string& name, const uint32_t width, const uint32_t height,
    const std::string& highlights = std::string())
{
    const std::string picture = name == "Menu" ? "frame.png" : name + ".png";
    WritePicture(root, STYLES_FOLDER + picture, width, height, 0xFF102040, 0xFF6080C0);
    return "FrameStyle " + name + " {\n"
        "  Material \"frame.material\" Textures \"" + picture + "\"\n"
        "  Focus \"focus.material\" \"" + highlights + "focus.png\"\n"
        "  Selection \"select.material\" \"" + highlights + "select.png\"\n"
        "  Sounds \"../../sfx/Warp/warp1.wav\"\n"
        "}\n";
}

// The frame style named name of the pages' button columns: no background of its own, and a
// focus outline round its 176 x height buttons. No selection ring: a page's column keeps its
// first button selected while the focus moves, and two marked buttons would leave the player
// guessing.
std::string OptionsStyle(const std::string& root, const std::string& name, const std::string& picture,
    const uint32_t height)
{
    WritePicture(root, std::string(STYLES_FOLDER) + picture, 176, height, 0x00000000, 0xFFFFE040);
    return "FrameStyle " + name + " {\n"
        "  Focus \"focus.material\" \"" + picture + "\"\n"
        "  Sounds \"../../sfx/Warp/warp1.wav\"\n"
        "}\n";
}

// A frame style named name with no picture of its own whose focus outlines a width x height
// child in yellow.
std::string OutlineStyle(const std::string& root, const std::string& name, const std::string& picture,
    const uint32_t width, const uint32_t height)
{
    WritePicture(root, std::string(STYLES_FOLDER) + picture, width, height, 0x00000000, 0xFFFFE040);
    return "FrameStyle " + name + " {\n"
        "  Focus \"focus.material\" \"" + picture + "\"\n"
        "  Sounds \"../../sfx/Warp/warp1.wav\"\n"
        "}\n";
}

// The pictures the set-up screens make at run time, each a static style of its own name: the
// characters' small (32) and large (128) pictures, then the worlds' (128).
std::string PictureStyles(const std::string& root)
{
    struct Picture {
        const char* myName;
        uint32_t myFill;
    };
    // A character's pictures wear its model's colour, so that the one chosen is the one that plays.
    constexpr Picture CHARACTERS[] = { { "gubboIcon", GUBBO.myMain }, { "gubjnrIcon", GUB_JNR.myMain },
        { "gubbinaIcon", GUBBINA.myMain }, { "profgubIcon", PROFESSOR_GUB.myMain }, { "babygubIcon", BABY_GUB.myMain },
        { "randomIcon", 0xFFB0B0B0 }, { "cpuIcon", 0xFF606060 }, { "emptyIcon", 0x00000000 } };
    constexpr Picture WORLDS[] = { { "forestIcon", 0xFF208030 }, { "mineIcon", 0xFF806040 },
        { "snowIcon", 0xFFE0E8F0 }, { "graveyardIcon", 0xFF505060 }, { "labIcon", 0xFF6030A0 },
        { "castleIcon", 0xFFA09070 }, { "randomLevelIcon", 0xFFB0B0B0 } };
    std::string styles;
    const auto add = [&](const std::string& name, const uint32_t fill, const uint32_t side) {
        WritePicture(root, std::string(STYLES_FOLDER) + name + ".png", side, side, fill, 0xFFFFFFFF);
        styles += "StaticStyle " + name + " { Material \"plain.material\" Textures \"" + name + ".png\" }\n";
    };
    for (const Picture& picture : CHARACTERS) {
        add(picture.myName, picture.myFill, 32);
        add(std::string("big_") + picture.myName, picture.myFill, 128);
    }
    for (const Picture& picture : WORLDS)
        add(picture.myName, picture.myFill, 128);
    return styles;
}

// A bar style named name: a track of width x height and a thumb of thumbWidth x thumbHeight.
std::string BarStyle(const std::string& root, const std::string& name, const uint32_t width, const uint32_t height,
    const uint32_t thumbWidth, const uint32_t thumbHeight)
{
    const std::string prefix = name == "Bar" ? "" : name + "-";
    WritePicture(root, STYLES_FOLDER + prefix + "track.png", width, height, 0xFF202020, 0xFF606060);
    WritePicture(root, STYLES_FOLDER + prefix + "thumb.png", thumbWidth, thumbHeight, 0xFFC0C0C0, 0xFFFFFFFF);
    const std::string thumb = "\"" + prefix + "thumb.png\"";
    return "BarStyle " + name + " {\n"
        "  Material \"button.material\" Textures \"" + prefix + "track.png\"\n"
        "  StaticStyle { Material \"button.material\" Textures " + thumb + " " + thumb + " " + thumb + " }\n"
        "}\n";
}

// A plain style named name with a width x height picture of one colour.
std::string PlainStyle(const std::string& root, const std::string& name, const std::string& picture,
    const uint32_t width, const uint32_t height, const uint32_t fill, const uint32_t border)
{
    WritePicture(root, STYLES_FOLDER + picture, width, height, fill, border);
    return "Style " + name + " { Material \"plain.material\" Textures \"" + picture + "\" }\n";
}

// Icons are drawn texel for texel, so every style's pictures are as large as the widgets that
// show them: one style per size the pages use.
void WriteStyles(const std::string& root)
{
    const std::string folder = STYLES_FOLDER;
    for (const char* name : { "frame", "focus", "select", "button", "font", "plain", "pointer" })
        InstallGen::WriteFile(root, folder + name + ".material", BLENDED_MATERIAL);
    // The focus and the selection outline the pages' 128 x 32 buttons: the focus at the button's
    // size (the game's highlight has no margins), the selection its highlight's 3 texels beyond
    // each side; the insides are clear, so a smaller widget shows the outline's top and left.
    WritePicture(root, folder + "focus.png", 128, 32, 0x00000000, 0xFFFFE040);
    WritePicture(root, folder + "select.png", 134, 38, 0x00000000, 0x80FFFFFF);
    // The gallery's widgets are of many sizes, each smaller than that: a small mark at the corner.
    WritePicture(root, folder + "small-focus.png", 16, 16, 0x00000000, 0xFFFFE040);
    WritePicture(root, folder + "small-select.png", 16, 16, 0x40FFFFFF, 0x80FFFFFF);
    WritePicture(root, "assets/Ui/pointer.png", 16, 16, 0xFFFFFFFF, 0xFF000000);
    InstallGen::WriteFile(root, "assets/Ui/pointer.material", BLENDED_MATERIAL);
    InstallGen::WriteFile(root, folder + "styles.ui",
        "// The front end's looks: framed pages, texts and buttons, bars and plain backgrounds.\n" +
        FrameStyle(root, "Menu", 256, 256) +
        "StaticStyle Text {\n"
        "  Font \"font.material\" \"../../fonts/Font16.png\" 16 16 Justify Centre\n"
        "  TextStyle { Top 1 1 1 1 Bottom 0.8 0.8 0.6 1 }\n"
        "}\n"
        // A text that its screen changes while the page shows: drawn every frame.
        "StaticStyle DynamicText {\n"
        "  Font \"font.material\" \"../../fonts/Font16.png\" 16 16 Justify Centre\n"
        "  TextStyle { Top 1 1 1 1 Bottom 0.8 0.8 0.6 1 }\n"
        "  DynamicUpdate 1\n"
        "}\n"
        "StaticStyle textdynamicstyle1centered {\n"
        "  Font \"font.material\" \"../../fonts/Font16.png\" 16 16 Justify Centre\n"
        "  TextStyle { Top 1 1 0.8 1 Bottom 0.9 0.8 0.5 1 }\n"
        "}\n"
        "StaticStyle Title {\n"
        "  Font \"font.material\" \"../../fonts/Font32.png\" 32 32 Justify Centre\n"
        "  TextStyle { Top 1 1 1 1 Bottom 0.6 0.8 1 1 }\n"
        "}\n" +
        ButtonStyle(root, "Button", 128, 32) + ButtonStyle(root, "MenuButton", 176, 32) +
        OptionsStyle(root, "Options", "menu-focus.png", 32) + ButtonStyle(root, "CompactButton", 176, 26) +
        OptionsStyle(root, "CompactOptions", "compact-focus.png", 26) + ButtonStyle(root, "Arrow", 24, 24, 0) +
        OutlineStyle(root, "Row", "arrow-focus.png", 24, 24) + OutlineStyle(root, "SetupRows", "wide-focus.png", 96, 24) +
        PictureStyles(root) + InstallGen::WriteMapStyles(root, STYLES_FOLDER) +
        // The screens' pages: the menu's picture, and no highlight on the screen's own frame,
        // which is the page.
        "FrameStyle Page {\n"
        "  Material \"frame.material\" Textures \"frame.png\"\n"
        "  Sounds \"../../sfx/Warp/warp1.wav\"\n"
        "}\n" +
        PlainStyle(root, "Plain", "plain.png", 16, 16, 0xFF404040, 0xFF808080) +
        PlainStyle(root, "Fill", "fill.png", 64, 16, 0xFF40A040, 0xFF80E080) +
        "FrameStyle Inside { }\n" +
        BarStyle(root, "Bar", 64, 16, 16, 16) +
        // The gallery's sizes.
        ButtonStyle(root, "Small", 48, 24) + ButtonStyle(root, "Wide", 96, 24) +
        FrameStyle(root, "Gallery", 256, 256, "small-") + FrameStyle(root, "View", 64, 48) + FrameStyle(root, "Packed", 60, 28) +
        BarStyle(root, "Slider", 160, 16, 16, 16) + BarStyle(root, "Scroll", 16, 48, 16, 24) +
        BarStyle(root, "EditBar", 18, 40, 18, 40) +
        PlainStyle(root, "Trough", "trough.png", 112, 12, 0xFF404040, 0xFF808080) +
        PlainStyle(root, "Filled", "filled.png", 112, 12, 0xFF40A040, 0xFF80E080));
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

// Every kind of widget a page can make, on one framed page, with the mouse pointer. Each widget
// has a style of its own size; the view has a text to drag about.
void WriteGallery(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/gallery.ui",
        "// Every kind of widget, for the UI library's tests.\n"
        "Frame Gallery pf_ROOT {\n"
        "  Attr AllowSelect\n"
        "  Size 256 256\n"
        "  Children {\n"
        "    Static Text s_title \"Gallery\"\n"
        "    PushButton Wide b_back 96 24 \"Back\"\n"
        "    RadioButton Small r_one 48 24 \"1\"\n"
        "    RadioButton Small r_two 48 24 \"2\"\n"
        "    CheckBox Small c_box 48 24 \"X\"\n"
        "    MultiButton Wide m_multi 96 24 \"One\" \"Two\" \"Three\"\n"
        "    Page Text p_page EnableEdit 112 40 \"A page\"\n"
        "    Edit Text EditBar e_edit AllowSelect EnableEdit 120 40 \"Edit me\"\n"
        "    SliderBar Slider s_slider 160 16\n"
        "    Frame View f_view { Attr EnableDrag Size 64 48 Children {\n"
        "      Static Text f_text 48 20 \"View\" f_text 0 0 } }\n"
        "    ScrollBar Scroll s_scroll 16 48 f_view\n"
        "    Progress Trough Filled g_progress 112 12\n"
        "    PackedFrame Packed k_packed { Attr ShrinkWrap Border 2 2 2 2 Children {\n"
        "      Static Text k_one 24 20 \"P\" Static Text k_two 24 20 \"F\"\n"
        "      k_one Left CENTRE NONE 2 2 false k_two Left CENTRE NONE 2 2 false } }\n"
        "    s_title 0 108\n"
        "    b_back -64 76\n"
        "    r_one 40 76\n"
        "    r_two 92 76\n"
        "    c_box -100 40\n"
        "    m_multi 0 40\n"
        "    p_page -64 -4\n"
        "    e_edit 60 -4\n"
        "    s_slider -40 -36\n"
        "    f_view 72 -70\n"
        "    s_scroll 116 -70\n"
        "    g_progress -64 -64\n"
        "    k_packed -64 -100\n"
        "  }\n"
        "}\n"
        "pf_ROOT 0 0\n"
        "Pointer \"pointer.material\" \"pointer.png\" 16 16 0 0\n");
}

void WriteUi(const std::string& root)
{
    WriteStyles(root);
    WritePackFile(root);
    WriteGallery(root);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(60, "ui", &WriteUi);

} // namespace
