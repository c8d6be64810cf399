// The .ui reader: children blocks with their name tables, the items, frame blocks and the
// building blocks of the widget forms.
#include "Common/UI/PC/UiFile.h"

#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/PackedFrame.h"
#include "Common/UI/PC/PackedImage.h"
#include "Common/UI/PC/Pointer.h"
#include "Common/UI/PC/RtType.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Technology/Code/Base/Os/Path.h"

namespace Ui {

namespace {

using Token = Os::Parser::Token;

constexpr UiKeyword STATIC_FLAGS[] = { { "AllowSelect", ALLOW_SELECT } };
constexpr UiKeyword EDIT_FLAGS[] = { { "AllowSelect", ALLOW_SELECT }, { "EnableEdit", ENABLE_EDIT } };

constexpr UiKeyword FRAME_FLAGS[] = {
    { "AllowSelect", ALLOW_SELECT },
    { "Wrap", WRAP },
    { "LeftRight", LEFT_RIGHT },
    { "SelectFocused", SELECT_FOCUSED },
    { "LockScrollX", LOCK_SCROLL_X },
    { "LockScrollY", LOCK_SCROLL_Y },
    { "EnableDrag", ENABLE_DRAG },
    { "ScrollToNearest", SCROLL_TO_NEAREST },
    { "ScrollToSelected", SCROLL_TO_SELECTED },
};

// The frame flags plus ShrinkWrap, so that word is accepted only in the Attr item of a packed
// frame. A flag meant for both kinds of frame has to be added to both tables.
constexpr UiKeyword PACKED_FLAGS[] = {
    { "AllowSelect", ALLOW_SELECT },
    { "Wrap", WRAP },
    { "LeftRight", LEFT_RIGHT },
    { "SelectFocused", SELECT_FOCUSED },
    { "LockScrollX", LOCK_SCROLL_X },
    { "LockScrollY", LOCK_SCROLL_Y },
    { "EnableDrag", ENABLE_DRAG },
    { "ScrollToNearest", SCROLL_TO_NEAREST },
    { "ScrollToSelected", SCROLL_TO_SELECTED },
    { "ShrinkWrap", SHRINK_WRAP },
};
constexpr UiKeyword ANCHORS[] = {
    { "N", ANCHOR_NORTH },
    { "E", ANCHOR_EAST },
    { "S", ANCHOR_SOUTH },
    { "W", ANCHOR_WEST },
    { "CENTRE", 32 },
    { "NE", ANCHOR_NORTH | ANCHOR_EAST },
    { "SE", ANCHOR_SOUTH | ANCHOR_EAST },
    { "SW", ANCHOR_SOUTH | ANCHOR_WEST },
    { "NW", ANCHOR_NORTH | ANCHOR_WEST },
};
constexpr UiKeyword FILLS[] = { { "NONE", 0 }, { "X", FILL_X }, { "Y", FILL_Y }, { "BOTH", FILL_X | FILL_Y } };
// The position in this list is the side number handed to Pack, so Left is 0 and Bottom is 3.
const char* const SIDES[] = { "Left", "Top", "Right", "Bottom", "" };

bool IsWord(const Token& token) { return token.GetType() == Token::WORD; }

// Only bare words can match. A quoted "Wrap" is therefore taken as text and not as a flag, even
// where a flag could stand.
const UiKeyword* FindKeyword(const Token& token, const std::span<const UiKeyword> table)
{
    if (!IsWord(token))
        return nullptr;
    for (const UiKeyword& keyword : table)
        if (token.MatchesText(keyword.myWord))
            return &keyword;
    return nullptr;
}

// The nesting depth of children blocks being read on this thread, across readers, since a link
// or a frame opens its block from inside another.
thread_local int32_t theNesting = 0;

struct NestingGuard {
    explicit NestingGuard(const Os::Parser& parser)
    {
        // Tested before the count goes up: a constructor left by an exception gets no destructor
        // call, so a raised count would never come down again.
        if (theNesting >= UiFile::MAX_NESTING)
            parser.Error("Children blocks nested deeper than %d.", UiFile::MAX_NESTING);
        ++theNesting;
    }
    ~NestingGuard() { --theNesting; }
    // A copy would lower the count a second time when destroyed.
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

} // namespace

const std::span<const UiKeyword> UiFile::FLAGS_STATIC { STATIC_FLAGS };
const std::span<const UiKeyword> UiFile::FLAGS_FRAME { FRAME_FLAGS };
const std::span<const UiKeyword> UiFile::FLAGS_EDIT { EDIT_FLAGS };
const std::span<const UiKeyword> UiFile::FLAGS_PACKED { PACKED_FLAGS };

UiFile::UiFile(Manager* const manager, const std::string& path)
    : Parser(path)
    , myManager(manager)
{
    Os::GetDirectory(path, myDirectory);
}

UiFile::~UiFile() = default;

std::string UiFile::Join(const std::string& name) const
{
    // A separator is added only where the folder lacks one: both "ui" and "ui/" with "a.tga" give
    // "ui/a.tga". Without a folder the name stays as written.
    if (myDirectory.empty())
        return name;
    const char last = myDirectory.back();
    return last == '/' || last == '\\' ? myDirectory + name : myDirectory + '/' + name;
}

void UiFile::ReadChildren(Compound* const compound) { ReadChildrenOf(compound, nullptr); }

// The same frame is passed in both roles: as the compound that is filled, and as the mark that
// placements follow the packing form.
void UiFile::ReadPackedChildren(PackedFrame* const frame) { ReadChildrenOf(frame, frame); }

// A block mixes definitions with placements. Each word is first offered to HandleToken, and one it
// does not know must be the name of a widget defined earlier in this block, followed by where it
// goes.
void UiFile::ReadChildrenOf(Compound* const compound, PackedFrame* const packed)
{
    const NestingGuard nesting(*this);
    // Each block gets a table of its own, so names are looked up only among the widgets of the
    // innermost open block, and an inner block may reuse an outer name.
    myNameTables.emplace_front();
    // Removes the table however the function is left. Widgets that were created but not yet placed
    // are still owned by it and are destroyed with it.
    struct Pop {
        std::list<NameTable>& myTables;
        ~Pop() { myTables.pop_front(); }
    } pop { myNameTables };

    int32_t order = 1;
    size_t placed = 0;
    Token token;
    while (ExpectType(token, Token::WORD, false)) {
        if (token == CloseBrace())
            break;
        Widget* widget = nullptr;
        if (HandleToken(token, widget)) {
            // Order 0 means not set yet. Widgets are numbered from 1 as they are defined, and one
            // that comes back through Link keeps its number: after A and B, linking A leaves them
            // at 1 and 2.
            if (widget && widget->GetOrder() == 0)
                widget->SetOrder(order++);
            continue;
        }
        if (packed)
            PackPlace(token, packed);
        else
            Place(token, compound);
        ++placed;
    }
    // The number of placements is compared with the number of widgets defined, so a block that
    // defines widgets has to place them before it ends. An empty block passes, as 0 is not less
    // than 0.
    if (placed < Names().myWidgets.size())
        Error("Missing placement command in frame '%s'.", compound->GetName().c_str());
}

Widget* UiFile::PlacedWidget(const Token& word)
{
    Widget* const widget = FindInBlock(word.Text());
    if (!widget)
        Error("Unrecognised token '%s'.", word.Text().c_str());
    return widget;
}

// Called once the widget has been handed to its parent. The table gives up ownership without
// deleting, so the later removal of the table leaves the widget alone. A widget already adopted is
// not found here and nothing happens.
void UiFile::Adopt(Widget* const widget)
{
    NameTable& names = Names();
    const auto unplaced = names.myUnplaced.find(widget);
    if (unplaced != names.myUnplaced.end()) {
        unplaced->second.release();
        names.myUnplaced.erase(unplaced);
    }
}

// The name is followed by side, anchor, fill, horizontal and vertical padding and the expand flag,
// all required: Ok Left NE BOTH 4 2 and then the flag. Ownership moves only after Pack, so an
// error in the arguments leaves the widget with the table.
void UiFile::PackPlace(const Token& word, PackedFrame* const frame)
{
    Widget* const widget = PlacedWidget(word);
    int side = 0;
    GetChoice(side, SIDES, true);
    const uint32_t anchor = ReadChoice(ANCHORS);
    const uint32_t fill = ReadChoice(FILLS);
    int32_t padX = 0;
    int32_t padY = 0;
    GetInt(padX, true);
    GetInt(padY, true);
    bool expand = false;
    GetBool(expand, true);
    frame->Pack(widget, side, anchor, fill, float(padX), float(padY), expand);
    Adopt(widget);
}

void UiFile::Place(const Token& word, Compound* const compound)
{
    Widget* const widget = PlacedWidget(word);
    int32_t x = 0;
    int32_t y = 0;
    GetInt(x, true);
    GetInt(y, true);
    // Depth is optional and defaults to the one the widget already has. Ok 10 20 5 sets z to 5; in
    // Ok 10 20 Cancel 0 0 the word Cancel is put back and starts the next placement.
    float z = widget->GetPosition().z;
    Token next;
    if (GetToken(next, false)) {
        if (next.GetType() == Token::INTEGER)
            z = float(TokenToInt(next));
        else
            PushBack(next);
    }
    widget->SetPosition(Vector(float(x), float(y), z), false);
    compound->AddChild(widget);
    Adopt(widget);
}

// False means the word is none of the known items and nothing was consumed after it, so the caller
// can treat it as a placement. The out widget stays null for styles, packed images and pointers,
// which take no part in the ordering.
bool UiFile::HandleToken(const Token& token, Widget*& out)
{
    out = nullptr;
    static const Token packedImageFile = Token::MakeKeyword("PackedImageFile");
    static const Token pointer = Token::MakeKeyword("Pointer");
    static const Token link = Token::MakeKeyword("Link");
    if (ReadStyle(token))
        return true;
    if (CreateWidget(token, out))
        return true;
    if (token == packedImageFile) {
        ReadPackedImageFile();
        return true;
    }
    if (token == pointer) {
        ReadPointer();
        return true;
    }
    if (token == link) {
        out = ReadLink();
        return true;
    }
    return false;
}

bool UiFile::ReadStyle(const Token& token)
{
    if (!Style::BeginsStyle(token))
        return false;
    const std::string name = ReadName();
    std::unique_ptr<Style> style
        = Style::MakeForKeyword(token, myManager, myManager->GetFactory(), name, myDirectory);
    style->Parse(*this);
    // The style goes to the manager and not to the block's name table, so later blocks can refer
    // to it as well. It is added only after its block has been read.
    myManager->AddStyle(name, std::move(style));
    return true;
}

bool UiFile::CreateWidget(const Token& token, Widget*& out)
{
    if (!IsWord(token))
        return false;
    std::unique_ptr<Widget> widget = RtType::Find(token.Text()).Create(myManager);
    // A word for which no widget can be created is no error here, since it may still be another
    // item or a placement.
    if (!widget)
        return false;
    widget->ReadFromFile(*this);
    // Fetched after ReadFromFile, because the widget's name is known only then and any children
    // block it opened has removed its own table by now.
    NameTable& names = Names();
    if (names.myWidgets.count(widget->GetName()))
        Error("Child named '%s' already exists.", widget->GetName().c_str());
    // The plain pointer and the name are taken while the local still owns the widget. The move in
    // the last step empties it and leaves ownership with myUnplaced until the widget is placed.
    out = widget.get();
    names.myWidgets.emplace(widget->GetName(), out);
    names.myUnplaced.emplace(out, std::move(widget));
    return true;
}

void UiFile::ReadPackedImageFile()
{
    Token token;
    GetToken(token, true);
    if (!(token == OpenBrace()))
        Error("No start braces after packed image file token.");
    std::string description;
    GetString(description, true);
    description = Join(description);
    std::vector<std::string> pages;
    // The first string in the braces is the description file, and everything up to the closing
    // brace is a page file, kept in order. Only a bare brace ends the list, not a quoted one.
    while (GetToken(token, true) && !(IsWord(token) && token == CloseBrace()))
        pages.push_back(Join(TokenText(token)));
    std::unique_ptr<PackedImageFileInfo> info = PackedImageFileInfo::Read(description);
    info->SetPageFiles(pages);
    myManager->AddPackedImageFile(std::move(info));
}

void UiFile::ReadPointer()
{
    std::string files[3];
    for (int i = 0; i < 2; ++i) {
        GetString(files[i], true);
        files[i] = Join(files[i]);
    }
    // Two file names are required and a third is optional. When a number follows instead, it is
    // put back to be read as the width, and the third name stays empty.
    Token token;
    GetToken(token, true);
    if (token.GetType() == Token::STRING)
        files[2] = Join(token.Text());
    else
        PushBack(token);
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    GetUInt(width, true);
    GetUInt(height, true);
    GetInt(hotX, true);
    GetInt(hotY, true);
    // The old pointer has to go first: the new one registers itself while it is constructed, and
    // clearing afterwards would remove it again.
    myManager->SetPointer(nullptr);
    // It registers itself with the manager, which owns it from then on.
    new Pointer(myManager, files[0], files[1], files[2], float(width), float(height), float(hotX), float(hotY));
}

// Two forms are read: Link ok Menu "main.ui" gives the target Menu and the file main.ui, while
// Link ok "main.ui" leaves the target empty. The file name is passed on as written, without the
// folder.
Widget* UiFile::ReadLink()
{
    Widget* const widget = ReadWidgetRef();
    Token token;
    GetToken(token, true);
    std::string target;
    std::string file;
    if (IsWord(token)) {
        target = token.Text();
        GetString(file, true);
    } else if (token.GetType() == Token::STRING) {
        file = token.Text();
    } else {
        Error("Invalid token %s", token.Text().c_str());
    }
    widget->SetLink(target, file);
    return widget;
}

Widget* UiFile::ReadWidgetRef()
{
    const std::string name = ReadName();
    Widget* const widget = FindInBlock(name);
    if (!widget)
        Error("Widget %s does not exist.", name.c_str());
    return widget;
}

Widget* UiFile::FindInBlock(const std::string& name)
{
    // Names() needs an open block, and a lookup can come when none is being read.
    if (myNameTables.empty())
        return nullptr;
    const auto found = Names().myWidgets.find(name);
    return found == Names().myWidgets.end() ? nullptr : found->second;
}

// Callers cast the result to the class of the kind they asked for without a further check, so the
// constant and the class must stay paired: STYLE_STATIC with StaticStyle, STYLE_FRAME with
// FrameStyle.
Style* UiFile::ReadStyleRef(const int32_t kind)
{
    const std::string name = ReadName();
    Style* const style = myManager->FindStyleOfKind(name, kind);
    if (!style)
        Error("Style '%s' not known.", name.c_str());
    return style;
}

std::string UiFile::ReadName()
{
    Token token;
    ExpectType(token, Token::WORD, true);
    return token.Text();
}

// Reads style, name, any number of flags, then a size, a text or both. When only a text is given,
// w, h and d keep the caller's values.
void UiFile::ReadWidgetHeader(std::string& name, StaticStyle*& style, uint32_t& flags, float& w, float& h,
    float& d, std::string& text)
{
    style = static_cast<StaticStyle*>(ReadStyleRef(STYLE_STATIC));
    name = ReadName();
    flags = ReadFlags(FLAGS_STATIC);
    ReadSizeOrText(w, h, d, text);
}

void UiFile::ReadButtonHeader(std::string& name, StaticStyle*& style, float& w, float& h, float& d,
    std::string& text)
{
    style = static_cast<StaticStyle*>(ReadStyleRef(STYLE_STATIC));
    name = ReadName();
    ReadSizeOrText(w, h, d, text);
}

void UiFile::ReadFrame(Frame* const frame) { ReadFrameBlock(frame, nullptr); }

void UiFile::ReadPackedFrame(PackedFrame* const frame)
{
    ReadFrameBlock(frame, frame);
    // Runs after the whole block, when the children have been packed and the border and size are
    // known.
    frame->RepackAndNotify();
}

void UiFile::ReadFrameBlock(Frame* const frame, PackedFrame* const packed)
{
    static const Token border = Token::MakeKeyword("Border");
    static const Token attr = Token::MakeKeyword("Attr");
    static const Token size = Token::MakeKeyword("Size");
    static const Token children = Token::MakeKeyword("Children");
    auto* const style = static_cast<FrameStyle*>(ReadStyleRef(STYLE_FRAME));
    const std::string name = ReadName();
    Expect(OpenBrace(), true);
    uint32_t flags = 0;
    float w = 0.0f;
    float h = 0.0f;
    float d = 1.0f;
    bool hasChildren = false;
    Token token;
    // Items may come in any order and Attr may repeat, its flags being combined. Children must be
    // last, since after its block only the frame's closing brace is accepted.
    for (;;) {
        GetToken(token, true);
        if (token == CloseBrace())
            break;
        if (token == children) {
            hasChildren = true;
            break;
        }
        if (token == attr) {
            flags |= ReadFlags(packed ? FLAGS_PACKED : FLAGS_FRAME);
        } else if (packed && token == border) {
            // Four margins, handed to SetBorder in the order written. In a frame that is not
            // packed, Border is reported as an unrecognised token.
            uint32_t margins[4] = {};
            for (uint32_t& margin : margins)
                GetUInt(margin, true);
            packed->SetBorder(float(margins[0]), float(margins[1]), float(margins[2]), float(margins[3]));
        } else if (token == size) {
            ReadSize(w, h, d);
        } else {
            Error("Unrecognised token '%s'.", token.Text().c_str());
        }
    }
    // Has to come before the children are read: they are added to this frame, and the error for a
    // missing placement uses its name.
    frame->Init(name, style, flags, STATE_ENABLED, w, h, 1.0f);
    if (!hasChildren)
        return;
    Expect(OpenBrace(), true);
    frame->ReadChildren(*this);
    // The brace that ends Children has been consumed while reading the children; this one ends the
    // frame block itself.
    Expect(CloseBrace(), true);
}

uint32_t UiFile::ReadFlags(const std::span<const UiKeyword> table)
{
    uint32_t flags = 0;
    Token token;
    for (;;) {
        GetToken(token, true);
        const UiKeyword* const keyword = FindKeyword(token, table);
        // The first token that is no flag ends the list and is put back for the next reader. No
        // flag at all is valid and gives 0.
        if (!keyword) {
            PushBack(token);
            return flags;
        }
        flags |= keyword->myValue;
    }
}

// Unlike ReadFlags, exactly one word is required: NE gives the north and east bits together, and
// an unknown word is an error.
uint32_t UiFile::ReadChoice(const std::span<const UiKeyword> table)
{
    Token token;
    GetToken(token, true);
    const UiKeyword* const keyword = FindKeyword(token, table);
    if (!keyword)
        Error("Invalid token '%s'.", token.Text().c_str());
    return keyword->myValue;
}

void UiFile::ReadSize(float& w, float& h, float& d)
{
    uint32_t width = 0;
    GetUInt(width, true);
    ReadSizeAfterWidth(width, w, h, d);
}

// Split from ReadSize for ReadSizeOrText, which has already consumed the width when it learns that
// a size follows.
void UiFile::ReadSizeAfterWidth(const uint32_t width, float& w, float& h, float& d)
{
    uint32_t height = 0;
    GetUInt(height, true);
    Token token;
    // After 100 20 3 the depth is 3; after 100 20 "Ok" it is 1 and the string is put back. At the
    // end of the input d keeps the caller's value, which must then be positive to pass the check
    // below.
    if (GetToken(token, false)) {
        if (token.GetType() == Token::INTEGER) {
            d = float(TokenToInt(token));
        } else {
            d = 1.0f;
            PushBack(token);
        }
    }
    if (width == 0 || height == 0 || d <= 0.0f)
        Error("Invalid widget size.");
    w = float(width);
    h = float(height);
}

void UiFile::ReadSizeOrText(float& w, float& h, float& d, std::string& text)
{
    Token token;
    GetToken(token, true);
    // A text alone ends the header and leaves the size untouched. Otherwise the integer just read
    // is the width, and a text may still follow: 100 20 "Ok" gives both size and text.
    if (token.GetType() == Token::STRING) {
        text = token.Text();
        return;
    }
    if (token.GetType() != Token::INTEGER)
        Error("Widget size or text expected.");
    ReadSizeAfterWidth(TokenToUInt(token), w, h, d);
    if (GetToken(token, false)) {
        if (token.GetType() == Token::STRING)
            text = token.Text();
        else
            PushBack(token);
    }
}

// Here the size is required and the text optional. Without one, text keeps the caller's value and
// the token read is put back.
void UiFile::ReadSizeAndText(float& w, float& h, float& d, std::string& text)
{
    ReadSize(w, h, d);
    Token token;
    GetToken(token, true);
    if (token.GetType() == Token::STRING)
        text = token.Text();
    else
        PushBack(token);
}

} // namespace Ui
