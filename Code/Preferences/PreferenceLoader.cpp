// The preference files: lines, tokens, and the binding of option lines to registrations.
#include "Code/Preferences/PreferenceLoader.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "Technology/Code/Base/Os/FileSystem.h"
#include "Technology/Code/Base/Os/ParserNumber.h"
#include "Technology/Code/Base/Os/ShowError.h"

#include <cctype>

namespace {
// The start-up files, in the order they are read.
constexpr const char* PREFERENCE_FOLDER = "Config";
// The order matters: a condition in a value can only name an option already bound, so a later file
// may use the options of an earlier one.
constexpr const char* STARTUP_FILES[] = {"BuildPreferences", "Preferences", "SoundNamePreferences", "LevelPrefsDefaults"};

std::string StartupPath(const char* name) { return std::string(PREFERENCE_FOLDER) + "/" + name; }

// Every byte of a line counts toward this, carriage returns included.
constexpr size_t LINE_BYTES = 256;
// Marks the end when tokens are read. Lines are split at '\n', so no token cut from a line can
// equal it.
const std::string END_OF_LINE = "\n";

bool IsDelimiter(char byte, bool blankIsDelimiter)
{
    switch (byte) {
    case ' ':
        // Blanks separate words on option lines but belong to the name on a PREFERENCES line.
        return blankIsDelimiter;
    case '\t':
    case '(':
    case ')':
    case '"':
    case '&':
    case '=':
    case ';':
        return true;
    default:
        return false;
    }
}

char Lower(char byte)
{
    // std::tolower is undefined for negative values other than EOF, and a char above 127 may be
    // negative, hence the step through unsigned char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
}

// NAME as a person reads it: "SOME_VALUE" is "Some value".
std::string DisplayNameOf(const char* name)
{
    std::string display;
    for (const char* p = name; *p != '\0' && !IsDelimiter(*p, true); ++p) {
        const char byte = *p == '_' ? ' ' : *p;
        display += p == name ? byte : Lower(byte);
    }
    return display;
}

// Case is ignored, and an underscore in sought may stand for a blank in display, so "FULL_SCREEN"
// matches "Full screen". This goes one way: a blank in sought does not match an underscore.
bool NamesMatch(const std::string& sought, const std::string& display)
{
    if (sought.size() != display.size())
        return false;
    for (size_t i = 0; i < sought.size(); ++i) {
        if (Lower(sought[i]) != Lower(display[i]) && !(sought[i] == '_' && display[i] == ' '))
            return false;
    }
    return true;
}

// The option type an option line's type word gives; UNSET for any other word.
int TypeOf(const std::string& word, bool& isVector)
{
    // A Vector is three float options in a row, so it gives FLOAT and the flag tells it apart. The
    // flag is written before any return, so callers need not initialise it.
    isVector = word == "Vector";
    if (word == "int")
        return Option::INT;
    if (word == "float" || isVector)
        return Option::FLOAT;
    if (word == "bool")
        return Option::BOOL;
    if (word == "std::string")
        return Option::STRING;
    return Option::UNSET;
}

bool IsTypeWord(const std::string& word)
{
    bool isVector;
    return word == "const" || TypeOf(word, isVector) != Option::UNSET;
}

// A line's value into the option's field of the given type.
void Store(Option& option, int type, float number, const std::string& text)
{
    switch (type) {
    case Option::BOOL:
        option.SetBool(number != 0.0f);
        break;
    case Option::INT:
        option.SetInt(Os::TruncateToInt(number));
        break;
    case Option::FLOAT:
        option.SetFloat(number);
        break;
    default:
        option.SetString(text);
        break;
    }
}

std::string Where(const std::string& path, int line)
{
    return path + " line " + std::to_string(line);
}
} // namespace

// What the reading of one file keeps between its lines.
struct PreferenceLoader::FileState {
    std::string myPath;
    int myLine = 0;
    // The registry position the next option line binds; -1 outside a known block.
    int myCursor = -1;
    // The block name of the last "PREFERENCES" line; none before the first.
    bool myInBlock = false;
    std::string myBlockName;
    // Lines that bind nothing are reported once per block.
    bool myReportedUnbound = false;
};

// Returns a pointer into one static buffer that the next call overwrites, so a line must be used
// before the next is read. Null means that the stream ended before any byte; a last line without a
// newline is still returned.
const char* ReadPreferenceLine(Os::IFile& stream, bool* tooLong)
{
    static char line[LINE_BYTES];
    if (tooLong != nullptr)
        *tooLong = false;
    size_t length = 0;
    size_t count = 0;
    char byte;
    while (stream.Read(&byte, 1, false)) {
        if (byte == '\n') {
            line[length] = '\0';
            return line;
        }
        // A line may hold 255 counted bytes, which leaves room for the nul. At the 256th the rest
        // is read away up to the newline, so that the next call starts on a fresh line, and an
        // empty line is returned so that the caller's line count stays right.
        if (++count == LINE_BYTES) {
            while (stream.Read(&byte, 1, false) && byte != '\n') {
            }
            if (tooLong != nullptr)
                *tooLong = true;
            line[0] = '\0';
            return line;
        }
        if (byte != '\r')
            line[length++] = byte;
    }
    if (count == 0)
        return nullptr;
    line[length] = '\0';
    return line;
}

// Copies up to a delimiter, then skips the whole run of delimiters, so cursor rests on the next
// word: "is (5)" gives "is", "5", then END_OF_LINE. Delimiters at the start give an empty token
// first, which is why ReadLine passes over an indented line.
std::string& NextPreferenceToken(std::string& out, const char*& cursor, bool blankIsDelimiter)
{
    if (*cursor == '\0') {
        out = END_OF_LINE;
        return out;
    }
    out.clear();
    while (*cursor != '\0' && !IsDelimiter(*cursor, blankIsDelimiter))
        out += *cursor++;
    while (*cursor != '\0' && IsDelimiter(*cursor, blankIsDelimiter))
        ++cursor;
    return out;
}

PreferenceLoader& PreferenceLoader::Instance()
{
    static PreferenceLoader loader(Preferences::Instance());
    return loader;
}

PreferenceLoader::PreferenceLoader(Preferences& registry)
    : myRegistry(registry)
{
}

void LoadAllPreferences()
{
    PreferenceLoader::Instance().LoadAll();
}

void PreferenceLoader::LoadAll()
{
    for (const char* name : STARTUP_FILES)
        LoadFile(StartupPath(name));
    // Validated once, after the last file, because each file binds only part of the registry.
    myRegistry.Validate();
}

std::string DescribeMissingPreferenceFiles()
{
    const FileServices& files = FileServices::Instance();
    std::string current;
    FileSystem::GetCurrentDirectory(current);
    const std::string folder = current + "/" + PREFERENCE_FOLDER;
    // The query fails for a missing path, and the directory bit rules out a plain file of that
    // name.
    const uint32_t attributes = Platform::Win32::GetFileAttributes(PREFERENCE_FOLDER);
    if (attributes == Platform::Win32::INVALID_FILE_ATTRIBUTES ||
        (attributes & Platform::Win32::FILE_ATTRIBUTE_DIRECTORY) == 0)
        return "the folder '" + folder + "' is missing, and with it the game's settings: BuildPreferences, "
               "Preferences, SoundNamePreferences and LevelPrefsDefaults (.txt or .dat). Start the game in its "
               "installation folder.";
    std::string missing;
    for (const char* name : STARTUP_FILES) {
        const std::string path = StartupPath(name);
        if (files.Exists(path + ".txt") || files.Exists(path + ".dat"))
            continue;
        missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (missing.empty())
        return std::string();
    // The names are joined by commas, so a comma means several: "Preferences, LevelPrefsDefaults"
    // reads "files", a single name "file".
    return "the folder '" + folder + "' lacks the settings file" + (missing.find(',') != std::string::npos ? "s " : " ") +
           missing + " (.txt or .dat).";
}

void PreferenceLoader::LoadFile(std::string name)
{
    const std::string text = name + ".txt";
    FileState file;
    // The .txt form wins when both exist.
    file.myPath = FileServices::Instance().Exists(text) ? text : name + ".dat";
    Os::File stream(file.myPath, Platform::Win32::GENERIC_READ, Platform::Win32::OPEN_EXISTING);
    bool tooLong = false;
    while (const char* const line = ReadPreferenceLine(stream, &tooLong)) {
        ++file.myLine;
        if (tooLong)
            ShowError("Preference line longer than 255 characters; it was skipped.", Where(file.myPath, file.myLine));
        else
            ReadLine(file, line);
    }
    stream.Close();
}

// Any other first word, a comment's included, makes the line pass without a report.
void PreferenceLoader::ReadLine(FileState& file, const char* line)
{
    const char* cursor = line;
    std::string first;
    NextPreferenceToken(first, cursor, true);
    if (first == "PREFERENCES")
        StartBlock(file, cursor);
    else if (IsTypeWord(first))
        ReadOptionLine(file, first, cursor);
}

void PreferenceLoader::StartBlock(FileState& file, const char* cursor)
{
    std::string name;
    // With blanks kept, PREFERENCES "Some Block" gives the name Some Block, ended by the closing
    // quote.
    NextPreferenceToken(name, cursor, false);
    file.myCursor = myRegistry.FindBlock(name);
    file.myInBlock = true;
    file.myBlockName = name;
    file.myReportedUnbound = false;
    // An entry is added even for an unknown name; it then stays without options.
    myBlocks.push_back(BlockEntry { {}, name });
}

// Binding is by position: the names in the file are not compared with the registry. The option at
// the cursor is recorded in myOptions and in the current block, but the cursor stays, and
// ReadOptionLine moves it once the value is stored.
Option* PreferenceLoader::NextRegistration(FileState& file)
{
    if (Option* const option = myRegistry.Get(file.myCursor)) {
        // Taken before the push below, the size is the index the option is about to get.
        myBlocks.back().myIndices.push_back(static_cast<int>(myOptions.size()));
        myOptions.push_back(option);
        return option;
    }
    if (!file.myReportedUnbound) {
        file.myReportedUnbound = true;
        const std::string where = Where(file.myPath, file.myLine);
        if (!file.myInBlock)
            ShowError("Preference line before the first PREFERENCES line; it was skipped.", where);
        else if (file.myCursor < 0)
            ShowError("No registered block has this name; its lines were skipped.", file.myBlockName + " (" + where + ")");
        else
            ShowError("More preference lines than registered options; the rest were skipped.", file.myBlockName + " (" + where + ")");
    }
    return nullptr;
}

void PreferenceLoader::ReadOptionLine(FileState& file, std::string typeWord, const char* cursor)
{
    if (typeWord == "const")
        NextPreferenceToken(typeWord, cursor, true);
    bool isVector = false;
    const int type = TypeOf(typeWord, isVector);
    if (type == Option::UNSET)
        return;
    // Kept so that each component of a Vector can read the same line again from its name.
    const char* const name = cursor;
    bool reportedType = false;
    for (int component = 0; component < (isVector ? 3 : 1); ++component) {
        Option* const option = NextRegistration(file);
        if (option == nullptr)
            return;
        option->SetDisplayName(DisplayNameOf(name));
        const char* at = name;
        std::string word;
        option->SetRawName(NextPreferenceToken(word, at, true));

        float min = -999.0f;
        float max = 999.0f;
        // What a line without "is" stores: 0, false or an empty string.
        float number = 0.0f;
        std::string text;
        // Words count in their order and a later one wins, so "min 5 percentage" ends with 0 to
        // 100. Unknown words are passed over, as are values left behind by ReadValue.
        while (NextPreferenceToken(word, at, true) != END_OF_LINE) {
            if (word == "percentage") {
                min = 0.0f;
                max = 100.0f;
            } else if (word == "any") {
                min = -999.0f;
                max = 999.0f;
            } else if (word == "min") {
                min = Os::DecimalFloat(NextPreferenceToken(word, at, true).c_str());
            } else if (word == "max") {
                max = Os::DecimalFloat(NextPreferenceToken(word, at, true).c_str());
            } else if (word == "is") {
                if (ReadValue(at, *option, component, isVector, type != Option::STRING, number, text))
                    break;
            }
        }
        // The limits are kept for later stepping; the value being stored is not held to them.
        option->SetMin(min);
        option->SetMax(max);
        // The game reads the registered field; a line of another type is stored into that one.
        const int registered = option->GetType() == Option::UNSET ? type : option->GetType();
        // Reported once per line, although a Vector comes here three times.
        if (registered != type && !reportedType) {
            reportedType = true;
            ShowError("Preference line of another type than its registered option; the value was stored as the registered type.",
                option->GetDisplayName() + " (" + Where(file.myPath, file.myLine) + ")");
        }
        Store(*option, registered, number, text);
        // Moved per component, so a Vector uses up three registrations.
        ++file.myCursor;
    }
}

// Reads what follows "is" and returns whether the line ended there. In "is FAST 5 3" a true FAST
// gives 5; a false one skips the 5 and gives 3. For string options conditions is false, so a text
// may begin with a capital.
bool PreferenceLoader::ReadValue(const char*& cursor, const Option& option, int component, bool isVector, bool conditions, float& number, std::string& text)
{
    std::string word;
    NextPreferenceToken(word, cursor, true);
    // Conditions in turn: the value after the first true one is taken, a false (or unknown)
    // one passes over its value.
    while (conditions && std::isupper(static_cast<unsigned char>(word[0]))) {
        // The search covers options bound so far, including the one now being read.
        const Option* const condition = FindOptionByName(word);
        if (condition == nullptr)
            ReportUnknownCondition(word, option);
        NextPreferenceToken(word, cursor, true);
        if (condition != nullptr && condition->GetBool())
            continue;
        // word already holds the first number of the value to skip, so a Vector needs two more
        // reads before the one that fetches the next candidate.
        if (isVector) {
            NextPreferenceToken(word, cursor, true);
            NextPreferenceToken(word, cursor, true);
        }
        NextPreferenceToken(word, cursor, true);
    }
    // A bare "is" counts as yes, so "bool X is" turns X on.
    if (word == "yes" || word == "true" || word == END_OF_LINE) {
        number = 1.0f;
        return word == END_OF_LINE;
    }
    text = word;
    // Component 0 takes the word at hand, and each further one moves on: from "1 2 3" component 2
    // gets 3.
    for (int i = 0; i < component; ++i)
        NextPreferenceToken(word, cursor, true);
    number = Os::DecimalFloat(word.c_str());
    return word == END_OF_LINE;
}

void PreferenceLoader::ReportUnknownCondition(const std::string& condition, const Option& option)
{
    // insert tells whether the name is new, so a condition used on many lines is reported once.
    if (myReportedConditions.insert(condition).second)
        ShowError("No option matched condition " + condition, option.GetDisplayName());
}

Option* PreferenceLoader::FindOptionByName(std::string name) const
{
    // Options are searched in the order they were bound, so the earliest of two equal names is
    // found.
    for (Option* const option : myOptions) {
        if (NamesMatch(name, option->GetDisplayName()))
            return option;
    }
    return nullptr;
}

Option* PreferenceLoader::GetOption(int i) const
{
    if (i < 0 || i >= static_cast<int>(myOptions.size()))
        return nullptr;
    return myOptions[static_cast<size_t>(i)];
}

const PreferenceLoader::BlockEntry* PreferenceLoader::GetBlock(int i) const
{
    if (i < 0 || i >= GetBlockCount())
        return nullptr;
    return &myBlocks[static_cast<size_t>(i)];
}

// k counts from 0 over the options bound in the block, three for a Vector. The first entry of that
// name decides, so a k beyond its options gives null without a look at later entries.
Option* PreferenceLoader::FindInBlock(const std::string& block, int k) const
{
    for (const BlockEntry& entry : myBlocks) {
        if (entry.myName != block)
            continue;
        if (k < 0 || k >= static_cast<int>(entry.myIndices.size()))
            return nullptr;
        return GetOption(entry.myIndices[static_cast<size_t>(k)]);
    }
    return nullptr;
}
