// The setup file's block.
#include "Code/Preferences/SetupInfo.h"
#include "Technology/Code/Base/Os/FileServices.h"

namespace {
using Token = Os::Parser::Token;

struct Keys {
    Token myResolution = Token::MakeKeyword("Resolution");
    Token myDepth = Token::MakeKeyword("Depth");
    Token myHardware = Token::MakeKeyword("Hardware");
    Token myWindowed = Token::MakeKeyword("Windowed");
    Token myLanguage = Token::MakeKeyword("Language");
};

const Keys& TheKeys()
{
    // Made on first use and then shared, so a parse that runs during static initialisation also
    // finds the keywords ready.
    static const Keys keys;
    return keys;
}

// The keys and the instance are made before main.
[[maybe_unused]] const bool theMade = (TheKeys(), SetupInfo::Instance(), true);
} // namespace

SetupInfo& SetupInfo::Instance()
{
    static SetupInfo setup;
    return setup;
}

SetupInfo::SetupInfo()
    : IBlock(std::string())
{
}

bool SetupInfo::ReadFile(const std::string& path)
{
    // Checked before the parser is made, so a missing file is an ordinary result and the defaults
    // stay in force.
    if (!FileServices::Instance().Exists(path))
        return false;
    Os::Parser parser(path);
    // Values go straight into the members as they are read, so an exception partway leaves the
    // earlier ones changed.
    Parse(parser);
    return true;
}

bool SetupInfo::ParseItem(Os::Parser& parser, const Token& token)
{
    const Keys& keys = TheKeys();
    if (token == keys.myResolution) {
        // The width comes first: the values 800 and 600 set a width of 800 and a height of 600.
        parser.GetUInt(myWidth, true);
        parser.GetUInt(myHeight, true);
    } else if (token == keys.myDepth) {
        parser.GetUInt(myDepth, true);
    } else if (token == keys.myHardware) {
        parser.GetBool(myHardware, true);
    } else if (token == keys.myWindowed) {
        parser.GetBool(myWindowed, true);
    } else if (token == keys.myLanguage) {
        parser.GetUInt(myLanguage, true);
    } else {
        // This throws, so the return below is reached only after a recognised key.
        parser.Error("Unrecognised token in SetupInfo block");
    }
    return true;
}

// The program never writes the setup file.
void SetupInfo::Write(Os::Parser&)
{
}

void SetupInfo::WriteItems(Os::Parser&)
{
}
