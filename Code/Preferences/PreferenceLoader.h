// The reader of the preference files, which name, limit and set the registered options.
//
// A file is lines of at most 255 characters. "PREFERENCES <block name>" starts a block; every
// option line after it binds the block's next registration, by position:
//     [const] int|float|bool|Vector|std::string NAME [percentage|any|min N|max N]... is VALUE
// where VALUE may be preceded by conditions, "is HARD_MODE 80 50": 80 when the bool option
// named HARD_MODE is true, else 50. Every other line is ignored.
#pragma once
#include "Code/Preferences/Preferences.h"
#include "Technology/Code/Base/Os/IFile.h"

#include <set>
#include <string>
#include <vector>

class PreferenceLoader {
public:
    // One "PREFERENCES" line read, with the file-order positions of the options it bound.
    struct BlockEntry {
        std::vector<int> myIndices;
        std::string myName;
    };

    // The process-wide loader, over the process-wide registry.
    static PreferenceLoader& Instance();

    explicit PreferenceLoader(Preferences& registry);
    PreferenceLoader(const PreferenceLoader&) = delete;
    PreferenceLoader& operator=(const PreferenceLoader&) = delete;

    // Reads name + ".txt", or name + ".dat" when there is no ".txt"; throws the
    // Os::File::Exception of the open when neither exists. Content errors go to error boxes.
    void LoadFile(std::string name);
    // The four start-up files in their order, then the registry's check of unbound options.
    void LoadAll();

    // The first option bound so far whose display name is name, ignoring case, with '_' for a
    // blank; null when none is.
    Option* FindOptionByName(std::string name) const;
    // The i-th option bound, in the order of the lines; null outside the list.
    Option* GetOption(int i) const;
    int GetBlockCount() const { return static_cast<int>(myBlocks.size()); }
    // Null outside the list.
    const BlockEntry* GetBlock(int i) const;
    // The k-th option bound in the first block entry named block; null past its end or when no
    // entry has that name.
    Option* FindInBlock(const std::string& block, int k) const;

private:
    struct FileState;

    void ReadLine(FileState& file, const char* line);
    void StartBlock(FileState& file, const char* cursor);
    void ReadOptionLine(FileState& file, std::string typeWord, const char* cursor);
    Option* NextRegistration(FileState& file);
    // Reads the value after "is"; true when it ended on the end of the line.
    bool ReadValue(const char*& cursor, const Option& option, int component, bool isVector, bool conditions, float& number, std::string& text);
    void ReportUnknownCondition(const std::string& condition, const Option& option);

    Preferences& myRegistry;
    std::vector<BlockEntry> myBlocks;
    std::vector<Option*> myOptions;
    std::set<std::string> myReportedConditions;
};

// Loads the start-up preference files into the process-wide registry.
void LoadAllPreferences();
// What a player must hear when the start-up preference files are not all there, in one line
// with the folder and the files it lacks (no source path, no system error number); empty when
// each one exists as ".txt" or ".dat".
std::string DescribeMissingPreferenceFiles();

// The next line of a text stream, without its line end, carriage returns dropped; null at the
// end. A line of 256 bytes or more (carriage returns count) is dropped whole and read as
// empty; *tooLong, when given, says whether it was. The line stays valid until the next call.
const char* ReadPreferenceLine(Os::IFile& stream, bool* tooLong = nullptr);

// The next token of a preference line into out, which it returns. At the end of the line the
// token is "\n", on every further call. The delimiters are tab ( ) " & = ; and, when asked,
// the blank; a run of them after the token is passed over, but none before it.
std::string& NextPreferenceToken(std::string& out, const char*& cursor, bool blankIsDelimiter);
