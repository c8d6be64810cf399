// Reading and writing material files: the word tables, the keys and the three blocks.
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"

#include <array>

namespace Utility {

namespace {

using Os::Parser;
using Token = Os::Parser::Token;
using Vandrel::PassSettings;

// An enumerated value's words in value order, ended by an empty word, and their keyword tokens.
struct WordTable {
    // Builds one keyword token per word, so token i stands for stored value i. Reading goes
    // through the raw words and writing through the tokens; their shared order is what makes a
    // written value come back as the same number.
    explicit WordTable(const char* const* words)
        : myWords(words)
    {
        // The scan stops at the first empty word; an array without that final entry would be read
        // past its end.
        for (int i = 0; words[i][0] != '\0'; ++i)
            myTokens.push_back(Token::MakeKeyword(words[i]));
    }
    // A stored value outside the table writes as the first word rather than past the end.
    const Token* TokenOf(const int32_t value) const
    {
        // Position 0 is the fallback, so a table needs at least one word. With the three cull
        // words, 2 writes "back", while 3 or -1 writes "none".
        return &myTokens[value >= 0 && static_cast<size_t>(value) < myTokens.size() ? value : 0];
    }

    // Held as a pointer rather than a copy, so the array must outlive the table; the arrays below
    // have static storage.
    const char* const* myWords;
    // Filled in the constructor and left alone afterwards, because TokenOf hands out pointers into
    // it that a reallocation would leave dangling.
    std::vector<Token> myTokens;
};

// A word's position is the number stored in the settings, here and in the tables that follow.
// Inserting or reordering words changes what existing values mean and has to be matched in the
// constants compared with them.
constexpr const char* PASS_TYPE_WORDS[] = { "normal", "bump", "light", "sphere", "" };
// Serves both srcblend and destblend. The pass writer compares the same numbers with BLEND_ONE and
// BLEND_ZERO, so those constants have to agree with the positions of "one" and "zero" here.
constexpr const char* BLEND_WORDS[] = { "zero", "one", "srccol", "invsrccol", "srcalpha", "invsrcalpha", "destcol",
    "invdestcol", "destalpha", "invdestalpha", "" };
// Shared by the depth test and the alpha test. "<=" sits at position 3, which DEPTH_LESS_EQUAL
// repeats.
constexpr const char* COMPARISON_WORDS[] = { "never", "<", "==", "<=", ">", "!=", ">=", "always", "" };
constexpr const char* FILL_WORDS[] = { "point", "wireframe", "solid", "" };
constexpr const char* SHADE_WORDS[] = { "flat", "gouraud", "" };
constexpr const char* CULL_WORDS[] = { "none", "front", "back", "" };
constexpr const char* LIGHT_WORDS[] = { "none", "active", "" };
constexpr const char* COLOUR_BLEND_WORDS[] = { "colour", "texture", "modulate", "" };
constexpr const char* FILTER_WORDS[] = { "none", "point", "linear", "anisotropoic", "" };
constexpr const char* ADDRESSING_WORDS[] = { "wrap", "mirror", "clamp", "" };
constexpr const char* COORD_SOURCE_WORDS[] = { "passthru", "cameraspacenormal", "cameraspaceposition",
    "cameraspacereflectionvector", "worldspacenormal", "worldspacereflectionvector", "" };
constexpr const char* STYLE_WORDS[] = { "cyclic", "onetime", "pingpong", "" };

// The defaults a pass's writer leaves out.
constexpr int32_t COLOUR_BLEND_MODULATE = 2;
// This constant and its neighbours are positions in the word tables: 2 is "solid" in FILL_WORDS.
// Because the writer drops a line whose value equals its constant, the constant must also be what
// a freshly built pass holds, or the setting would change on the next read.
constexpr int32_t FILL_SOLID = 2;
constexpr int32_t SHADE_GOURAUD = 1;
constexpr int32_t CULL_BACK = 2;
constexpr int32_t LIGHT_ACTIVE = 1;
constexpr int32_t DEPTH_LESS_EQUAL = 3;
constexpr int32_t ADDRESS_WRAP = 0;
constexpr int32_t COORD_PASSTHRU = 0;

struct Tables {
    WordTable myPassType { PASS_TYPE_WORDS };
    WordTable myBlend { BLEND_WORDS };
    WordTable myComparison { COMPARISON_WORDS };
    WordTable myFill { FILL_WORDS };
    WordTable myShade { SHADE_WORDS };
    WordTable myCull { CULL_WORDS };
    WordTable myLight { LIGHT_WORDS };
    WordTable myColourBlend { COLOUR_BLEND_WORDS };
    WordTable myFilter { FILTER_WORDS };
    WordTable myAddressing { ADDRESSING_WORDS };
    WordTable myCoordSource { COORD_SOURCE_WORDS };
    WordTable myStyle { STYLE_WORDS };
};

// Built on the first call and shared from then on. ChoiceKeys stores pointers to the members,
// which stay valid because the object is static.
const Tables& TheTables()
{
    static const Tables tables;
    return tables;
}

// The parse functions compare against these tokens and the writers emit the same ones, so a
// spelling changed here changes both directions. The exception is texturecoordsource, which is
// read by its text.
struct Keys {
    Token myMaterial = Token::MakeKeyword("material");
    Token myUseVertexColours = Token::MakeKeyword("usevertexcolours");
    Token myAmbient = Token::MakeKeyword("ambient");
    Token myDiffuse = Token::MakeKeyword("diffuse");
    Token myEmissive = Token::MakeKeyword("emissive");
    Token mySpecular = Token::MakeKeyword("specular");
    Token mySharpness = Token::MakeKeyword("sharpness");
    Token myDepthOffset = Token::MakeKeyword("depthoffset");
    Token myFog = Token::MakeKeyword("fog");
    Token myBillboard = Token::MakeKeyword("billboard");
    Token myOrthographic = Token::MakeKeyword("orthographic");
    Token myPass = Token::MakeKeyword("pass");
    Token myTexture = Token::MakeKeyword("texture");
    Token myPassType = Token::MakeKeyword("passtype");
    Token mySrcBlend = Token::MakeKeyword("srcblend");
    Token myDestBlend = Token::MakeKeyword("destblend");
    Token myColourBlend = Token::MakeKeyword("colourblend");
    Token myAlphaTest = Token::MakeKeyword("alphatest");
    Token myFillMode = Token::MakeKeyword("fillmode");
    Token myShadeMode = Token::MakeKeyword("shademode");
    Token myCullMode = Token::MakeKeyword("cullmode");
    Token myLightMode = Token::MakeKeyword("lightmode");
    Token myMagFilter = Token::MakeKeyword("magfilter");
    Token myMinFilter = Token::MakeKeyword("minfilter");
    Token myMipmapFilter = Token::MakeKeyword("mipmapfilter");
    Token myMipmapLodBias = Token::MakeKeyword("mipmaplodbias");
    Token myMaxMipLevel = Token::MakeKeyword("maxmiplevel");
    Token myAddressingU = Token::MakeKeyword("textureaddressingu");
    Token myAddressingV = Token::MakeKeyword("textureaddressingv");
    Token myDepthTest = Token::MakeKeyword("depthtest");
    Token myZBias = Token::MakeKeyword("zbias");
    Token myNoDepthWrite = Token::MakeKeyword("nodepthwrite");
    // Used for writing. ParseChoiceItem matches the literal text instead, so the two spellings
    // have to be kept equal.
    Token myCoordSource = Token::MakeKeyword("texturecoordsource");
    Token myTextureAnim = Token::MakeKeyword("textureanim");
    Token myStyle = Token::MakeKeyword("style");
    Token myFrequency = Token::MakeKeyword("frequency");
    Token myFrames = Token::MakeKeyword("frames");
};

const Keys& TheKeys()
{
    static const Keys keys;
    return keys;
}

// A pass key whose one value is a word of a table.
struct ChoiceKey {
    // This pointer and the next refer to members of the static Keys and Tables objects, so an
    // entry owns nothing.
    const Token* myKey;
    const WordTable* myTable;
    // A pointer to member, which lets one loop in ParseChoiceItem fill a different field for each
    // key.
    int32_t PassSettings::*myField;
};

// Drives reading only: a key added here is parsed, but it is not written until WriteSettings gets
// a matching line.
const std::vector<ChoiceKey>& ChoiceKeys()
{
    // Calling both functions before the list is built means the objects it points into exist first
    // and, as statics are destroyed in reverse order, outlive it.
    const Keys& k = TheKeys();
    const Tables& t = TheTables();
    static const std::vector<ChoiceKey> keys {
        { &k.myPassType, &t.myPassType, &PassSettings::myPassType },
        { &k.mySrcBlend, &t.myBlend, &PassSettings::mySrcBlend },
        { &k.myDestBlend, &t.myBlend, &PassSettings::myDestBlend },
        { &k.myColourBlend, &t.myColourBlend, &PassSettings::myColourBlend },
        { &k.myFillMode, &t.myFill, &PassSettings::myFillMode },
        { &k.myShadeMode, &t.myShade, &PassSettings::myShadeMode },
        { &k.myCullMode, &t.myCull, &PassSettings::myCullMode },
        { &k.myLightMode, &t.myLight, &PassSettings::myLightMode },
        { &k.myMagFilter, &t.myFilter, &PassSettings::myMagFilter },
        { &k.myMinFilter, &t.myFilter, &PassSettings::myMinFilter },
        { &k.myMipmapFilter, &t.myFilter, &PassSettings::myMipmapFilter },
        { &k.myAddressingU, &t.myAddressing, &PassSettings::myTextureAddressingU },
        { &k.myAddressingV, &t.myAddressing, &PassSettings::myTextureAddressingV },
        { &k.myDepthTest, &t.myComparison, &PassSettings::myDepthTest },
    };
    return keys;
}

// The position that GetChoice leaves in index is the value stored: "srccol" in the blend table
// becomes 2.
void ReadChoice(Parser& parser, const WordTable& table, int32_t& value)
{
    int index = 0;
    parser.GetChoice(index, table.myWords, true);
    value = index;
}

// The four numbers carry no labels in the file, so their order here and in WriteColour must change
// together.
void ReadColour(Parser& parser, Vandrel::Colour& colour)
{
    parser.GetFloat(colour.r, true);
    parser.GetFloat(colour.g, true);
    parser.GetFloat(colour.b, true);
    parser.GetFloat(colour.a, true);
}

void WriteColour(Parser& parser, const Token& key, const Vandrel::Colour& colour)
{
    parser.WriteToken(key);
    parser.WriteFloat(colour.r);
    parser.WriteFloat(colour.g);
    parser.WriteFloat(colour.b);
    parser.WriteFloat(colour.a);
    parser.NewLine();
}

// Passing the table that ReadChoice uses for the same key is what lets the line be read back to
// the same value.
void WriteChoiceLine(Parser& parser, const Token& key, const WordTable& table, const int32_t value)
{
    parser.WriteToken(key);
    parser.WriteToken(*table.TokenOf(value));
    parser.NewLine();
}

void WriteFloatLine(Parser& parser, const Token& key, const float value)
{
    parser.WriteToken(key);
    parser.WriteFloat(value);
    parser.NewLine();
}

// Five unlabelled values told apart by position alone, in the order WriteTail writes them.
void ReadOrthographic(Parser& parser, Vandrel::OrthographicBlock& block)
{
    parser.GetBool(block.myEnabled, false);
    parser.GetFloat(block.myWidth, false);
    parser.GetFloat(block.myHeight, false);
    parser.GetFloat(block.myNear, false);
    parser.GetFloat(block.myFar, false);
}

// The axis-lock flag comes before the three axis components, matching the order in WriteTail.
void ReadBillboard(Parser& parser, Vandrel::MaterialParams& billboard)
{
    parser.GetBool(billboard.myEnabled, false);
    parser.GetBool(billboard.myAxisLocked, false);
    parser.GetFloat(billboard.myAxis.x, false);
    parser.GetFloat(billboard.myAxis.y, false);
    parser.GetFloat(billboard.myAxis.z, false);
}

void ReadFog(Parser& parser, Vandrel::MaterialDesc& material)
{
    // The description holds the flag as a number, so it passes through a bool and is stored as
    // exactly 0 or 1. The bool starts from the current setting rather than from a fixed value.
    bool enabled = material.myFogEnabled != 0;
    parser.GetBool(enabled, false);
    material.myFogEnabled = enabled ? 1 : 0;
    parser.GetFloat(material.myFogFactor, false);
}

} // namespace

// ---- texture animation ----

Factory::TextureAnimBlock::TextureAnimBlock(const std::string& name)
    : IBlock(name)
{
}

// Receives the token that opens an item; the matching branch takes the item's values from the
// parser. Items may come in any order. A repeated style or frequency replaces the earlier one,
// while a repeated frames list is added to it.
bool Factory::TextureAnimBlock::ParseItem(Parser& parser, const Token& token)
{
    const Keys& keys = TheKeys();
    if (token == keys.myStyle)
        ReadChoice(parser, TheTables().myStyle, myAnimation.myStyle);
    else if (token == keys.myFrequency)
        parser.GetFloat(myAnimation.myFrequency, true);
    else if (token == keys.myFrames)
        ParseFrames(parser);
    else
        parser.Error("Unrecognised token");
    return true;
}

// Takes the opening brace itself, then numbers up to the closing brace; an empty pair of braces
// adds nothing. The numbers are not range-checked here, because the block does not have the
// texture list. EntryFor checks them when the animation is built.
void Factory::TextureAnimBlock::ParseFrames(Parser& parser)
{
    Token token;
    parser.GetToken(token, true);
    if (!(token == Parser::OpenBrace()))
        parser.Error("Unrecognised token");
    for (;;) {
        parser.GetToken(token, true);
        // The closing brace is tested before the token is converted to a number, as it is the
        // loop's one exit apart from an exception.
        if (token == Parser::CloseBrace())
            return;
        // A negative number wraps to a large unsigned one, -1 becoming 4294967295, which EntryFor
        // rejects as past the end of the texture list.
        myFrames.push_back(static_cast<uint32_t>(token.AsInt()));
    }
}

// Writes the three items that ParseItem accepts, whether or not they hold default values. The
// number of frames is not stored; the closing brace ends the list.
void Factory::TextureAnimBlock::Write(Parser& parser)
{
    const Keys& keys = TheKeys();
    parser.WriteToken(keys.myTextureAnim);
    parser.NewLine();
    parser.WriteToken(Parser::OpenBrace());
    parser.NewLine();
    parser.Indent();
    WriteChoiceLine(parser, keys.myStyle, TheTables().myStyle, myAnimation.myStyle);
    WriteFloatLine(parser, keys.myFrequency, myAnimation.myFrequency);
    parser.WriteToken(keys.myFrames);
    parser.WriteToken(Parser::OpenBrace());
    for (const uint32_t frame : myFrames)
        parser.WriteUInt(frame);
    parser.WriteToken(Parser::CloseBrace());
    parser.Unindent();
    parser.WriteToken(Parser::CloseBrace());
    parser.NewLine();
}

// ---- pass ----

Factory::PassBlock::PassBlock(const std::string& name)
    : IBlock(name)
    , myTextureAnim(name)
{
}

// Tries the table-driven keys first, then the keys with a value layout of their own. Both helpers
// take values from the parser only for a token they recognise, so the second can still be tried
// after the first returns false.
bool Factory::PassBlock::ParseItem(Parser& parser, const Token& token)
{
    if (!ParseChoiceItem(parser, token) && !ParseValueItem(parser, token))
        parser.Error("Unrecognised token '%s'", token.Text().c_str());
    return true;
}

// A linear search over the key list; the matching entry supplies both the word table and the field
// to fill.
bool Factory::PassBlock::ParseChoiceItem(Parser& parser, const Token& token)
{
    for (const ChoiceKey& key : ChoiceKeys()) {
        if (token == *key.myKey) {
            ReadChoice(parser, *key.myTable, myPass.*key.myField);
            return true;
        }
    }
    // The one key that may also be written quoted.
    if (token.MatchesText("texturecoordsource")) {
        ReadChoice(parser, TheTables().myCoordSource, myPass.myTextureCoordSource);
        return true;
    }
    return false;
}

// Handles the keys whose values are not a single table word. Returning false reports nothing
// itself and leaves the error to ParseItem.
bool Factory::PassBlock::ParseValueItem(Parser& parser, const Token& token)
{
    const Keys& keys = TheKeys();
    if (token == keys.myTexture) {
        // Stored as a bare number. The material functor's AddPass turns it into a texture entry
        // and checks its range then.
        parser.GetUInt(myTexture, true);
    } else if (token == keys.myAlphaTest) {
        // The keyword itself switches the test on. A comparison word and a reference value follow
        // in that order, as in "alphatest > 0.5".
        myPass.myAlphaTestEnabled = true;
        ReadChoice(parser, TheTables().myComparison, myPass.myAlphaFunc);
        parser.GetFloat(myPass.myAlphaRef, true);
    } else if (token == keys.myMipmapLodBias) {
        parser.GetFloat(myPass.myMipmapLodBias, true);
    } else if (token == keys.myMaxMipLevel) {
        // The parser fills an unsigned value while the setting is signed, hence the local and the
        // cast.
        uint32_t level = 0;
        parser.GetUInt(level, true);
        myPass.myMaxMipLevel = static_cast<int32_t>(level);
    } else if (token == keys.myZBias) {
        parser.GetFloat(myPass.myZBias, true);
    } else if (token == keys.myNoDepthWrite) {
        // A bare word with no value. Its presence turns depth writing off, and no key turns it
        // back on.
        myPass.myDepthWrite = false;
    } else if (token == keys.myTextureAnim) {
        // Write and the material functor test this flag before they use the animation. A pass
        // holds one animation block, so a second textureanim in the same pass adds its frames to
        // the first.
        myHasTextureAnim = true;
        myTextureAnim.Parse(parser);
    } else {
        return false;
    }
    return true;
}

// The animation is written last inside the pass's braces and only when the flag is set, because
// the keyword alone would set the flag on the next read.
void Factory::PassBlock::Write(Parser& parser)
{
    parser.WriteToken(TheKeys().myPass);
    parser.NewLine();
    parser.WriteToken(Parser::OpenBrace());
    parser.NewLine();
    parser.Indent();
    WriteSettings(parser);
    if (myHasTextureAnim)
        myTextureAnim.Write(parser);
    parser.Unindent();
    parser.WriteToken(Parser::CloseBrace());
    parser.NewLine();
}

// The texture number and the three filters are written in every case, the other settings only when
// they differ from their defaults. A left-out line therefore relies on a newly built pass starting
// with that same default.
void Factory::PassBlock::WriteSettings(Parser& parser) const
{
    const Keys& k = TheKeys();
    const Tables& t = TheTables();
    const Vandrel::PassDesc& p = myPass;
    if (p.myPassType != Vandrel::PASS_TYPE_NORMAL)
        WriteChoiceLine(parser, k.myPassType, t.myPassType, p.myPassType);
    parser.WriteToken(k.myTexture);
    parser.WriteUInt(myTexture);
    parser.NewLine();
    // The two factors are written as a pair as soon as either differs: source one with destination
    // one gives both lines, source one with destination zero gives neither.
    if (p.mySrcBlend != Vandrel::BLEND_ONE || p.myDestBlend != Vandrel::BLEND_ZERO) {
        WriteChoiceLine(parser, k.mySrcBlend, t.myBlend, p.mySrcBlend);
        WriteChoiceLine(parser, k.myDestBlend, t.myBlend, p.myDestBlend);
    }
    if (p.myColourBlend != COLOUR_BLEND_MODULATE)
        WriteChoiceLine(parser, k.myColourBlend, t.myColourBlend, p.myColourBlend);
    // The comparison word and the reference value share the keyword's line, so WriteChoiceLine,
    // which ends the line after the word, does not fit here.
    if (p.myAlphaTestEnabled) {
        parser.WriteToken(k.myAlphaTest);
        parser.WriteToken(*t.myComparison.TokenOf(p.myAlphaFunc));
        parser.WriteFloat(p.myAlphaRef);
        parser.NewLine();
    }
    if (p.myFillMode != FILL_SOLID)
        WriteChoiceLine(parser, k.myFillMode, t.myFill, p.myFillMode);
    if (p.myShadeMode != SHADE_GOURAUD)
        WriteChoiceLine(parser, k.myShadeMode, t.myShade, p.myShadeMode);
    if (p.myCullMode != CULL_BACK)
        WriteChoiceLine(parser, k.myCullMode, t.myCull, p.myCullMode);
    if (p.myLightMode != LIGHT_ACTIVE)
        WriteChoiceLine(parser, k.myLightMode, t.myLight, p.myLightMode);
    // No default is assumed for the filters, so a reader gets them from the file and not from the
    // pass's initial values.
    WriteChoiceLine(parser, k.myMagFilter, t.myFilter, p.myMagFilter);
    WriteChoiceLine(parser, k.myMinFilter, t.myFilter, p.myMinFilter);
    WriteChoiceLine(parser, k.myMipmapFilter, t.myFilter, p.myMipmapFilter);
    if (p.myMipmapLodBias != 0.0f)
        WriteFloatLine(parser, k.myMipmapLodBias, p.myMipmapLodBias);
    if (p.myMaxMipLevel != 0) {
        parser.WriteToken(k.myMaxMipLevel);
        parser.WriteUInt(static_cast<uint32_t>(p.myMaxMipLevel));
        parser.NewLine();
    }
    // Like the blend factors, U and V go together: wrap with clamp writes both lines, wrap with
    // wrap neither.
    if (p.myTextureAddressingU != ADDRESS_WRAP || p.myTextureAddressingV != ADDRESS_WRAP) {
        WriteChoiceLine(parser, k.myAddressingU, t.myAddressing, p.myTextureAddressingU);
        WriteChoiceLine(parser, k.myAddressingV, t.myAddressing, p.myTextureAddressingV);
    }
    if (p.myDepthTest != DEPTH_LESS_EQUAL)
        WriteChoiceLine(parser, k.myDepthTest, t.myComparison, p.myDepthTest);
    if (p.myZBias != 0.0f)
        WriteFloatLine(parser, k.myZBias, p.myZBias);
    // The keyword states the exception, so a pass that does write depth gets no line.
    if (!p.myDepthWrite) {
        parser.WriteToken(k.myNoDepthWrite);
        parser.NewLine();
    }
    if (p.myTextureCoordSource != COORD_PASSTHRU)
        WriteChoiceLine(parser, k.myCoordSource, t.myCoordSource, p.myTextureCoordSource);
}

// ---- material ----

Factory::MaterialBlock::MaterialBlock(const std::string& name)
    : IBlock(name)
{
}

// Entry point for a whole file. The leading word is consumed here because ParseItem does not
// accept it and would report it as an error.
void Factory::MaterialBlock::ReadFile(Parser& parser)
{
    parser.Expect(TheKeys().myMaterial, true);
    Parse(parser);
}

// Fills the description in place. A repeated single setting overwrites the earlier one, while
// passes accumulate.
bool Factory::MaterialBlock::ParseItem(Parser& parser, const Token& token)
{
    const Keys& k = TheKeys();
    Vandrel::MaterialDesc& m = myMaterial;
    if (token == k.myUseVertexColours) {
        m.myUseVertexColours = true;
    } else if (token == k.myAmbient) {
        ReadColour(parser, m.myAmbient);
    } else if (token == k.myDiffuse) {
        ReadColour(parser, m.myDiffuse);
    } else if (token == k.myEmissive) {
        ReadColour(parser, m.myEmissive);
    } else if (token == k.mySpecular) {
        ReadColour(parser, m.mySpecular);
        // Either specular or sharpness is enough to switch specular on; the one not given keeps
        // the description's initial value.
        m.mySpecularEnabled = true;
    } else if (token == k.mySharpness) {
        parser.GetFloat(m.mySharpness, true);
        m.mySpecularEnabled = true;
    } else if (token == k.myPass) {
        // The pass is built at the end of the list and parsed there, so list order is file order,
        // and the functor uses that position as the pass number of an animation. Do not hold a
        // reference to a pass across another emplace_back, which may move them.
        myPasses.emplace_back(GetName());
        myPasses.back().Parse(parser);
    } else if (token == k.myDepthOffset) {
        parser.GetFloat(m.myDepthOffset, false);
    } else if (token == k.myOrthographic) {
        ReadOrthographic(parser, m.myOrthographic);
    } else if (token == k.myBillboard) {
        ReadBillboard(parser, m.myBillboard);
    } else if (token == k.myFog) {
        ReadFog(parser, m);
    } else {
        parser.Error("Unrecognised token in Material block");
    }
    return true;
}

// The output order is fixed, whatever order the items were read in: surface properties, passes,
// then the remaining settings from WriteTail.
void Factory::MaterialBlock::Write(Parser& parser)
{
    const Keys& k = TheKeys();
    const Vandrel::MaterialDesc& m = myMaterial;
    parser.WriteToken(k.myMaterial);
    parser.NewLine();
    parser.WriteToken(Parser::OpenBrace());
    parser.NewLine();
    parser.Indent();
    if (m.myUseVertexColours) {
        parser.WriteToken(k.myUseVertexColours);
        parser.NewLine();
    }
    WriteColour(parser, k.myAmbient, m.myAmbient);
    WriteColour(parser, k.myDiffuse, m.myDiffuse);
    WriteColour(parser, k.myEmissive, m.myEmissive);
    // The two lines appear together or not at all, since reading either of them enables specular.
    if (m.mySpecularEnabled) {
        WriteColour(parser, k.mySpecular, m.mySpecular);
        WriteFloatLine(parser, k.mySharpness, m.mySharpness);
    }
    // The reference is not const because Write is a non-const member.
    for (PassBlock& pass : myPasses) {
        parser.NewLine();
        pass.Write(parser);
    }
    parser.NewLine();
    WriteTail(parser);
    parser.Unindent();
    parser.WriteToken(Parser::CloseBrace());
    parser.NewLine();
}

// Depth offset, orthographic and billboard are written when in use, fog unconditionally.
void Factory::MaterialBlock::WriteTail(Parser& parser) const
{
    const Keys& k = TheKeys();
    const Vandrel::MaterialDesc& m = myMaterial;
    if (m.myDepthOffset != 0.0f)
        WriteFloatLine(parser, k.myDepthOffset, m.myDepthOffset);
    // A disabled block is left out along with its numbers, so width, height, near and far are not
    // kept in the file while it is off.
    if (m.myOrthographic.myEnabled) {
        parser.WriteToken(k.myOrthographic);
        parser.WriteBool(true);
        parser.WriteFloat(m.myOrthographic.myWidth);
        parser.WriteFloat(m.myOrthographic.myHeight);
        parser.WriteFloat(m.myOrthographic.myNear);
        parser.WriteFloat(m.myOrthographic.myFar);
        parser.NewLine();
    }
    if (m.myBillboard.myEnabled) {
        parser.WriteToken(k.myBillboard);
        parser.WriteBool(true);
        parser.WriteBool(m.myBillboard.myAxisLocked);
        parser.WriteFloat(m.myBillboard.myAxis.x);
        parser.WriteFloat(m.myBillboard.myAxis.y);
        parser.WriteFloat(m.myBillboard.myAxis.z);
        parser.NewLine();
    }
    // Written even when fog is off, so the factor survives being written and read again.
    parser.WriteToken(k.myFog);
    parser.WriteBool(m.myFogEnabled != 0);
    parser.WriteFloat(m.myFogFactor);
    parser.NewLine();
}

} // namespace Utility
