// The installation's Config files: the preference files from the preference table, and the
// setup file.
#pragma once
#include "tools/InstallGen/PreferenceTable.h"
#include "Technology/Code/Base/Os/Parser.h"

#include <string>

namespace InstallGen {

constexpr PreferenceFile ALL_PREFERENCE_FILES[] = {
    PreferenceFile::BUILD, PreferenceFile::PREFERENCES, PreferenceFile::SOUND_NAMES, PreferenceFile::LEVEL_DEFAULTS
};

// The name the loader is given, without ".txt".
inline std::string PreferenceFileName(PreferenceFile file)
{
    switch (file) {
    case PreferenceFile::BUILD:
        return "Config/BuildPreferences";
    case PreferenceFile::PREFERENCES:
        return "Config/Preferences";
    case PreferenceFile::SOUND_NAMES:
        return "Config/SoundNamePreferences";
    case PreferenceFile::LEVEL_DEFAULTS:
        return "Config/LevelPrefsDefaults";
    }
    return std::string();
}

// The block's "PREFERENCES" line, then its option lines.
inline std::string PreferenceBlockText(const PreferenceBlock& block)
{
    std::string text = "PREFERENCES " + block.myName + "\n";
    for (const PreferenceLine& line : block.myLines) {
        text += line.myType + " " + line.myName;
        if (!line.myLimits.empty())
            text += " " + line.myLimits;
        text += " is " + line.myValue + "\n";
    }
    return text;
}

// One "PREFERENCES" line per block of the file, then its option lines.
inline std::string PreferenceFileText(PreferenceFile file)
{
    std::string text = "// Generated from tools/InstallGen/PreferenceTable.h. Lines bind to registrations by position.\n";
    for (const PreferenceBlock& block : PreferenceBlocks())
        if (block.myFile == file)
            text += "\n" + PreferenceBlockText(block);
    return text;
}

// The setup file's block: a windowed 800 x 600 display in 32 bits on the hardware device.
inline void WriteSetupFile(Os::IFile& file)
{
    using Token = Os::Parser::Token;
    Os::Parser writer(file);
    const auto item = [&writer](const char* key) -> Os::Parser& {
        writer.WriteToken(Token::MakeKeyword(key));
        return writer;
    };
    writer.WriteToken(Os::Parser::OpenBrace());
    writer.NewLine();
    writer.Indent();
    item("Resolution").WriteUInt(800);
    writer.WriteUInt(600);
    writer.NewLine();
    item("Depth").WriteUInt(32);
    writer.NewLine();
    item("Hardware").WriteBool(true);
    writer.NewLine();
    item("Windowed").WriteBool(true);
    writer.NewLine();
    item("Language").WriteUInt(0);
    writer.NewLine();
    writer.Unindent();
    writer.WriteToken(Os::Parser::CloseBrace());
    writer.NewLine();
}

} // namespace InstallGen
