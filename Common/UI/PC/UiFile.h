// The reader of .ui and style files: widget trees with their placements, styles, packed-image
// files, the pointer line and links, and the building blocks from which every widget reads itself.
#pragma once
#include "Technology/Code/Base/Os/Parser.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace Ui {

class Compound;
class Frame;
class PackedFrame;
class Manager;
class StaticStyle;
class Style;
class Widget;

// A flag or choice word, matched in any letter case, and its value.
struct UiKeyword {
    const char* myWord;
    uint32_t myValue;
};

// Every error is the parser's, naming this file, the line and the column. Main thread only.
class UiFile : public Os::Parser {
public:
    // Children blocks nested deeper than this are refused before they recurse further.
    static constexpr int32_t MAX_NESTING = 32;

    static const std::span<const UiKeyword> FLAGS_STATIC;
    static const std::span<const UiKeyword> FLAGS_FRAME;
    // The frame flags and ShrinkWrap.
    static const std::span<const UiKeyword> FLAGS_PACKED;
    // AllowSelect and EnableEdit.
    static const std::span<const UiKeyword> FLAGS_EDIT;

    // Opens path through the file services, whose errors pass through.
    UiFile(Manager* manager, const std::string& path);
    ~UiFile() override;

    Manager* GetManager() const { return myManager; }

    // Reads the item token begins; false when it begins none. out is the widget the item made or
    // named, else null.
    virtual bool HandleToken(const Token& token, Widget*& out);
    // Static style, name, flags of the static table, then a size or a text.
    virtual void ReadWidgetHeader(std::string& name, StaticStyle*& style, uint32_t& flags, float& w, float& h,
        float& d, std::string& text);
    // Static style, name, then a size or a text.
    virtual void ReadButtonHeader(std::string& name, StaticStyle*& style, float& w, float& h, float& d,
        std::string& text);
    // Frame style, name, "{", Attr and Size, then optionally Children and its block, "}".
    virtual void ReadFrame(Frame* frame);
    // As a frame block, with ShrinkWrap, a Border of four margins and pack commands for
    // placements; the frame is packed once the block is read.
    virtual void ReadPackedFrame(PackedFrame* frame);
    // A children block whose placements are pack commands: name, side, anchor, fill, two
    // paddings and the expand flag.
    virtual void ReadPackedChildren(PackedFrame* frame);
    // A word naming a widget of the innermost block.
    virtual Widget* ReadWidgetRef();
    // The widget of the innermost block named name; null when there is none.
    Widget* FindInBlock(const std::string& name);
    // A word naming a style of kind that the manager holds.
    virtual Style* ReadStyleRef(int32_t kind);
    // A widget of the class token names exactly, read from here; false when no class has the name.
    virtual bool CreateWidget(const Token& token, Widget*& out);
    // A style block when token is a style keyword, added to the manager; false otherwise.
    virtual bool ReadStyle(const Token& token);
    // Items and placements up to the word "}" or the end of the file. Widgets of the block that
    // were made but not yet placed when an error stops the read are deleted.
    virtual void ReadChildren(Compound* compound);

    // The values of the words of table that follow, or'd; the first other token is put back.
    uint32_t ReadFlags(std::span<const UiKeyword> table);
    // The value of the next token's word in table.
    uint32_t ReadChoice(std::span<const UiKeyword> table);
    // Width, height (both unsigned) and an optional depth, all above 0.
    void ReadSize(float& w, float& h, float& d);
    // A size with an optional text after it, or a text alone, which leaves the size as it was.
    void ReadSizeOrText(float& w, float& h, float& d, std::string& text);
    // A size, then an optional text.
    void ReadSizeAndText(float& w, float& h, float& d, std::string& text);

    // The next token, which must be a word.
    std::string ReadName();

    // name joined to the folder of this file.
    std::string Join(const std::string& name) const;

private:
    // The widgets one children block made: by exact name, and those not yet placed, owned.
    struct NameTable {
        std::map<std::string, Widget*> myWidgets;
        std::map<Widget*, std::unique_ptr<Widget>> myUnplaced;
    };

    // After the width: the height, the optional depth and the size check.
    void ReadSizeAfterWidth(uint32_t width, float& w, float& h, float& d);
    void ReadPackedImageFile();
    void ReadPointer();
    Widget* ReadLink();
    // A placement of the word's widget at x, y and an optional z, added to compound.
    void Place(const Token& word, Compound* compound);
    void PackPlace(const Token& word, PackedFrame* frame);
    // The widget of the block named by word; the unrecognised-token error otherwise.
    Widget* PlacedWidget(const Token& word);
    // The compound owns widget from now on.
    void Adopt(Widget* widget);
    void ReadFrameBlock(Frame* frame, PackedFrame* packed);
    void ReadChildrenOf(Compound* compound, PackedFrame* packed);
    NameTable& Names() { return myNameTables.front(); }

    Manager* const myManager;
    std::string myDirectory;
    std::list<NameTable> myNameTables;
};

} // namespace Ui
