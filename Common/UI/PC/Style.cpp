// The plain style: its block items, the material check and the use count.
#include "Common/UI/PC/Style.h"

#include "Common/UI/PC/Anim.h"

#include "Common/UI/PC/StyleKinds.h"
#include "Technology/Code/Base/Os/Path.h"

namespace Ui {

namespace {

using Token = Os::Parser::Token;

using Maker = std::unique_ptr<Style> (*)(Manager*, Utility::Factory*, const std::string&, const std::string&);

// One row per style kind: the keyword that begins its block and how it is made.
struct StyleKind {
    Token myKeyword;
    Maker myMake;
};

// Every style constructor takes the same four arguments, so one instance of this template per kind
// fits the single Maker pointer type. A new kind must keep that signature and needs its own row in
// FindKind.
template <typename T>
std::unique_ptr<Style> MakeStyle(Manager* const manager, Utility::Factory* const factory, const std::string& name,
    const std::string& directory)
{
    return std::make_unique<T>(manager, factory, name, directory);
}

const StyleKind* FindKind(const Token& keyword)
{
    // Built on the first call and kept until exit, so the row pointers handed out stay valid.
    // BeginsStyle and MakeForKeyword both search this one table and therefore agree on which words
    // begin a style.
    static const StyleKind kinds[] = {
        { Token::MakeKeyword("Style"), MakeStyle<Style> },
        { Token::MakeKeyword("StaticStyle"), MakeStyle<StaticStyle> },
        { Token::MakeKeyword("FrameStyle"), MakeStyle<FrameStyle> },
        { Token::MakeKeyword("BarStyle"), MakeStyle<BarStyle> },
    };
    for (const StyleKind& kind : kinds) {
        if (keyword == kind.myKeyword)
            return &kind;
    }
    return nullptr;
}

} // namespace

bool Style::BeginsStyle(const Token& keyword) { return FindKind(keyword) != nullptr; }

std::unique_ptr<Style> Style::MakeForKeyword(const Token& keyword, Manager* const manager,
    Utility::Factory* const factory, const std::string& name, const std::string& directory)
{
    const StyleKind* const kind = FindKind(keyword);
    return kind ? kind->myMake(manager, factory, name, directory) : nullptr;
}

void Style::ReadFile(Os::Parser& parser, Manager* const manager, Utility::Factory* const factory,
    const std::string& directory, const std::function<void(const std::string&, std::unique_ptr<Style>)>& keep)
{
    Token token;
    while (parser.GetToken(token, false)) {
        // MakeForKeyword answers null for exactly the tokens stopped here, and its result is used
        // below without a test.
        if (!BeginsStyle(token))
            parser.Error("Unrecognised token '%s'.\n", token.Text().c_str());
        std::string name;
        parser.GetString(name, true);
        std::unique_ptr<Style> style = MakeForKeyword(token, manager, factory, name, directory);
        // The block is read before keep is called, so the receiver gets a style with its items
        // already filled in.
        style->Parse(parser);
        keep(name, std::move(style));
    }
}

Style::Style(Manager* const manager, Utility::Factory* const factory, const std::string& name,
    const std::string& directory)
    : IBlock(name)
    , myDirectory(directory)
    , myManager(manager)
    , myFactory(factory)
{
}

Style::~Style() = default;

// Items may come in any order. A repeated Material or Model replaces the earlier one, while
// repeated Textures or Sounds add to their list.
bool Style::ParseItem(Os::Parser& parser, const Token& token)
{
    static const Token material = Token::MakeKeyword("Material");
    static const Token textures = Token::MakeKeyword("Textures");
    static const Token sounds = Token::MakeKeyword("Sounds");
    static const Token model = Token::MakeKeyword("Model");
    std::string text;
    if (token == material) {
        parser.GetString(text, true);
        myMaterial = Join(text);
    } else if (token == textures) {
        ReadStrings(parser, myTextures);
    } else if (token == sounds) {
        ReadStrings(parser, mySounds);
    } else if (token == model) {
        parser.GetString(text, true);
        myModel = Join(text);
    } else {
        parser.Error("Unrecognised token in Style block");
    }
    return true;
}

void Style::Parse(Os::Parser& parser)
{
    // The check has to wait for the end of the block, because Textures may stand before Material.
    // A material without textures is accepted.
    IBlock::Parse(parser);
    if (myMaterial.empty() && !myTextures.empty())
        parser.Error("Missing material in style %s.", GetName().c_str());
}

void Style::Write(Os::Parser&) { }

bool Style::Refresh()
{
    // GetAnim hands out a plain pointer into myAnim, so the animation must stay while the use
    // count is not 0. The file names are kept, and the next GetAnim builds it again.
    if (myUseCount != 0)
        return false;
    myAnim.reset();
    return true;
}

Anim* Style::GetAnim()
{
    if (myAnim || myMaterial.empty())
        return myAnim.get();
    // The first texture goes to the constructor and the others become further frames: with a, b
    // and c, the animation is made with a, then b and c are added. With no textures the name
    // passed is empty and the loop does not run.
    myAnim = std::make_unique<Anim>(myManager, *myFactory, myMaterial, myTextures.empty() ? "" : myTextures.front());
    for (size_t i = 1; i < myTextures.size(); ++i)
        myAnim->AddFrame(*myFactory, myTextures[i]);
    return myAnim.get();
}

std::string Style::Join(const std::string& name) const
{
    std::string path;
    Os::MakePath(myDirectory, name, "", path);
    return path;
}

void Style::ReadStrings(Os::Parser& parser, std::vector<std::string>& list) const
{
    Token token;
    while (parser.GetToken(token, false)) {
        if (token.GetType() != Token::STRING) {
            // The token that ends the list, such as the next item's keyword, belongs to the
            // block's reader and would be lost if it were not put back. The end of the input also
            // ends the list.
            parser.PushBack(token);
            return;
        }
        list.push_back(Join(token.Text()));
    }
}

} // namespace Ui
