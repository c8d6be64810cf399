// Writing and reading the save file.
#include "Code/Game/GameData.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include "Common/Network/Pure/NetMemoryPack.h"
#include "Common/Network/Pure/NetMemoryReader.h"
#include "Platform/Win32/WinError.h"
#include "Platform/Win32/WinFile.h"
#include "Platform/Win32/WinPath.h"
#include "Technology/Code/Base/Os/ShowError.h"

namespace Win32 = Platform::Win32;

namespace {

// Turns the saved fields into a fixed-size record and back, and keeps a good file on disk while
// doing so. Saving runs Encode, ToFileBytes and WriteWholeFile on a temporary name, then renames
// that over the real file. Loading runs the same path backwards through FromFileBytes and Decode,
// and the caller's fields are touched only once the whole record has passed IsValid. Encode and
// Decode must visit the fields in the same order with the same widths, because the record carries
// no tags.
constexpr uint8_t LINE_FEED = 0x0A;
constexpr uint8_t CARRIAGE_RETURN = 0x0D;
constexpr int32_t LAST_KEY = 255;
constexpr int32_t LAST_CONTROLLER = 3;
constexpr int16_t LAST_DIFFICULTY = 2;
constexpr float DEFAULT_VOLUME = 0.5f;
constexpr int16_t DEFAULT_DIFFICULTY = 1;
// How many refused files are kept beside the save file.
constexpr int MAX_ASIDE_NAMES = 9;

// Up, down, left and right of players 1 to 4: the arrows, W S A D, I K J L, T G F H.
constexpr ControlRecord DEFAULT_CONTROLS[SavedGame::PLAYERS] = {
    {38, 40, 37, 39, -1}, {87, 83, 65, 68, -1}, {73, 75, 74, 76, -1}, {84, 71, 70, 72, -1}};

struct DefaultScore {
    const char* myName;
    int32_t myScore;
};
// Listed best first, so the last entry, 4000, is the score a new one has to beat while the table
// still holds the defaults.
constexpr DefaultScore DEFAULT_SCORES[HighScoreTable::PLACES] = {
    {"Ketlo", 10000}, {"Dravo", 9000}, {"Ulo", 8000}, {"Vek", 7000},
    {"Brannt", 6000}, {"Verno", 5000}, {"Tamsel", 4000}};

// Five 32-bit values, 20 bytes, in the order ReadControls expects them.
void WriteControls(NetMemoryPack& pack, const ControlRecord& control)
{
    for (const int32_t value : {control.myUp, control.myDown, control.myLeft, control.myRight, control.myController})
        pack.WriteInt32(value);
}

// The padding is stored as well, so the table keeps its full width in the record and what was read
// is written back unchanged.
void WriteTable(NetMemoryPack& pack, const HighScoreTable& table)
{
    pack.Write(table.myNames, sizeof table.myNames);
    pack.Write(table.myPadding, sizeof table.myPadding);
    for (const int32_t score : table.myScores)
        pack.WriteInt32(score);
}

// The reader holds exactly one record, so no read of a field comes up short.
void ReadControls(NetMemoryReader& reader, ControlRecord& control)
{
    for (int32_t* value : {&control.myUp, &control.myDown, &control.myLeft, &control.myRight, &control.myController})
        reader.ReadInt32(*value);
}

void ReadTable(NetMemoryReader& reader, HighScoreTable& table)
{
    reader.Read(table.myNames, sizeof table.myNames);
    reader.Read(table.myPadding, sizeof table.myPadding);
    for (int32_t& score : table.myScores)
        reader.ReadInt32(score);
}

// Both ends count as inside.
bool InRange(const int32_t value, const int32_t low, const int32_t high) { return value >= low && value <= high; }

bool IsVolume(const float volume) { return std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f; }

// Guards the values that have a limit. The effects setting, the scores and the unlock bytes are
// accepted with any value.
bool IsValid(const SavedGame& fields)
{
    for (const ControlRecord& control : fields.myControls) {
        // -1 lies below the key codes and is let through beside 0 to 255.
        for (const int32_t key : {control.myUp, control.myDown, control.myLeft, control.myRight})
            if (!InRange(key, -1, LAST_KEY))
                return false;
        if (!InRange(control.myController, -1, LAST_CONTROLLER))
            return false;
    }
    if (!InRange(fields.myDifficulty, 0, LAST_DIFFICULTY) || !IsVolume(fields.mySfxVolume) ||
        !IsVolume(fields.myMusicVolume))
        return false;
    for (const int32_t progress : fields.myProgress)
        if (!InRange(progress, 0, SavedGame::LAST_PROGRESS))
            return false;
    // Each name needs a nul within its own bytes; without one, reading it as a string would run on
    // into the bytes after it.
    for (const HighScoreTable& table : fields.myHighScores)
        for (const auto& name : table.myNames)
            if (!std::memchr(name, '\0', sizeof name))
                return false;
    return true;
}

std::string JoinRoot(const std::string& root, const char* relative)
{
    // An empty root must not add the slash, which would turn the relative path into one from the
    // top of the disk.
    return root.empty() ? std::string(relative) : root + "/" + relative;
}

// Reads the last error, so it has to run straight after the failed step, before a close or remove
// can replace the code.
void ReportSaveFailure(const std::string& path, const char* step)
{
    std::fprintf(stderr, "Could not save '%s': %s failed [err %u].\n", path.c_str(), step,
                 static_cast<unsigned>(Win32::GetLastError()));
}

// The whole of bytes written to a new file at path and flushed to disk. Whatever stood there
// (a temporary file a killed save left, a link) goes first and is never written through.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::remove(Win32::ResolvePath(path).c_str());
    // CREATE_NEW fails if something still stands at the path, so a remove that did not work ends
    // here as a create failure.
    const Win32::Handle file = Win32::CreateFile(path, Win32::GENERIC_WRITE, Win32::CREATE_NEW, 0);
    if (file == Win32::INVALID_HANDLE_VALUE) {
        ReportSaveFailure(path, "create");
        return false;
    }
    uint32_t written = 0;
    // A short write counts as a failure even when the call itself succeeds.
    const bool wrote = Win32::WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
                       written == bytes.size();
    if (!wrote)
        ReportSaveFailure(path, "write");
    // Flushing is tried only after a full write, so one failure gives one message and flushed
    // alone can serve as the result.
    const bool flushed = wrote && Win32::FlushFileBuffers(file);
    if (wrote && !flushed)
        ReportSaveFailure(path, "flush");
    // Closed on success and failure alike, before Save renames or removes the file.
    Win32::CloseHandle(file);
    return flushed;
}

} // namespace

// The controls of the four players take bytes 0 to 79, the difficulty 80 and 81, the volumes start
// at 82 and 86, the effects setting at 90 and the score tables at 94.
std::string GameData::Encode(const SavedGame& fields)
{
    NetMemoryPack pack(static_cast<int32_t>(RECORD_BYTES));
    for (const ControlRecord& control : fields.myControls)
        WriteControls(pack, control);
    pack.WriteInt16(fields.myDifficulty);
    pack.WriteFloat(fields.mySfxVolume);
    pack.WriteFloat(fields.myMusicVolume);
    pack.WriteInt32(fields.myEffectsOff);
    for (const HighScoreTable& table : fields.myHighScores)
        WriteTable(pack, table);
    for (const int32_t progress : fields.myProgress)
        pack.WriteInt32(progress);
    pack.Write(fields.myUnlocks, sizeof fields.myUnlocks);
    return std::string(reinterpret_cast<const char*>(pack.GetData()), static_cast<size_t>(pack.GetLength()));
}

bool GameData::Decode(const std::string& record, SavedGame& fields)
{
    if (record.size() != RECORD_BYTES)
        return false;
    NetMemoryReader reader(reinterpret_cast<const uint8_t*>(record.data()), static_cast<int32_t>(record.size()));
    // Everything is read into a local copy first, so a record refused halfway leaves the caller's
    // settings alone.
    SavedGame read;
    for (ControlRecord& control : read.myControls)
        ReadControls(reader, control);
    reader.ReadInt16(read.myDifficulty);
    reader.ReadFloat(read.mySfxVolume);
    reader.ReadFloat(read.myMusicVolume);
    reader.ReadInt32(read.myEffectsOff);
    for (HighScoreTable& table : read.myHighScores)
        ReadTable(reader, table);
    for (int32_t& progress : read.myProgress)
        reader.ReadInt32(progress);
    reader.Read(read.myUnlocks, sizeof read.myUnlocks);
    // Besides the values, the reader must have used up the record: a field added or resized
    // without changing RECORD_BYTES to match does not pass unnoticed.
    if (!reader.AtEnd() || !IsValid(read))
        return false;
    fields = read;
    return true;
}

// Record bytes 0x41 0x0A become 0x41 0x0D 0x0A. A carriage return already before the line feed
// stays, so 0x0D 0x0A becomes 0x0D 0x0D 0x0A, which FromFileBytes turns back into the same two
// bytes.
std::string GameData::ToFileBytes(const std::string& record)
{
    std::string bytes;
    // Room for one line feed in eight bytes, 797 for a 709-byte record; more of them just make the
    // string grow.
    bytes.reserve(record.size() + record.size() / 8);
    for (const char byte : record) {
        if (static_cast<uint8_t>(byte) == LINE_FEED)
            bytes.push_back(static_cast<char>(CARRIAGE_RETURN));
        bytes.push_back(byte);
    }
    return bytes;
}

std::string GameData::FromFileBytes(const std::string& bytes)
{
    std::string record;
    record.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the next byte decides. In 0x0D 0x0D 0x0A the first is kept, since another 0x0D
        // follows, and the second is dropped. The bounds test keeps a carriage return that ends
        // the file.
        const bool dropped = static_cast<uint8_t>(bytes[i]) == CARRIAGE_RETURN && i + 1 < bytes.size() &&
                             static_cast<uint8_t>(bytes[i + 1]) == LINE_FEED;
        if (!dropped)
            record.push_back(bytes[i]);
    }
    return record;
}

void GameData::SetDefaults(SavedGame& fields, const bool allUnlocked)
{
    for (int32_t player = 0; player < SavedGame::PLAYERS; ++player)
        fields.myControls[player] = DEFAULT_CONTROLS[player];
    fields.myDifficulty = DEFAULT_DIFFICULTY;
    fields.mySfxVolume = DEFAULT_VOLUME;
    fields.myMusicVolume = DEFAULT_VOLUME;
    fields.myEffectsOff = 0;
    for (HighScoreTable& table : fields.myHighScores) {
        // Reset before the names go in: strncpy gets one byte less than the name holds, so the
        // last byte stays as the reset left it.
        table = HighScoreTable{};
        for (int32_t place = 0; place < HighScoreTable::PLACES; ++place) {
            std::strncpy(table.myNames[place], DEFAULT_SCORES[place].myName, HighScoreTable::NAME_BYTES - 1);
            table.myScores[place] = DEFAULT_SCORES[place].myScore;
        }
    }
    for (int32_t& progress : fields.myProgress)
        progress = allUnlocked ? SavedGame::LAST_PROGRESS : 0;
    for (uint8_t& unlock : fields.myUnlocks)
        unlock = allUnlocked ? 1 : 0;
}

bool GameData::Save(const SavedGame& fields, const std::string& path)
{
    const uint32_t attributes = Win32::GetFileAttributes(path);
    // The invalid value is ruled out first: it has all bits set, so a missing file would otherwise
    // look read-only and the first save would be refused.
    if (attributes != Win32::INVALID_FILE_ATTRIBUTES && (attributes & Win32::FILE_ATTRIBUTE_READONLY) != 0) {
        std::fprintf(stderr, "Sorvanto: '%s' is read-only, so the changes are not saved.\n", path.c_str());
        return false;
    }
    // The temporary sits in the same folder, so the last step is a rename and not a copy across
    // disks.
    const std::string temporary = path + ".tmp";
    if (!WriteWholeFile(temporary, ToFileBytes(Encode(fields)))) {
        std::remove(Win32::ResolvePath(temporary).c_str());
        return false;
    }
    if (!Win32::MoveFileEx(temporary, path, Win32::MOVEFILE_REPLACE_EXISTING | Win32::MOVEFILE_WRITE_THROUGH)) {
        ReportSaveFailure(path, "rename");
        std::remove(Win32::ResolvePath(temporary).c_str());
        return false;
    }
    return true;
}

// Tests names without claiming one: number 1 gives ".bad", number 2 gives ".bad2".
std::string GameData::FreeAsideName(const std::string& path)
{
    for (int number = 1; number <= MAX_ASIDE_NAMES; ++number) {
        const std::string name = path + ".bad" + (number == 1 ? std::string() : std::to_string(number));
        if (Win32::GetFileAttributes(name) == Win32::INVALID_FILE_ATTRIBUTES)
            return name;
    }
    return std::string();
}

GameData::LoadResult GameData::Load(SavedGame& fields, const std::string& path)
{
    std::FILE* const file = Win32::OpenStdioFile(path, "rb");
    if (!file) {
        ShowError("Can't open", path);
        return LoadResult::MISSING;
    }
    // One byte over the limit of 1418, so a file that is too long shows itself by filling all 1419
    // and is refused without reading the rest.
    std::string bytes(MAX_FILE_BYTES + 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    if (bytes.size() <= MAX_FILE_BYTES && Decode(FromFileBytes(bytes), fields))
        return LoadResult::LOADED;
    // The player's records may still be in there: keep the file, never save over it.
    const std::string aside = FreeAsideName(path);
    // No replace flag here, so a file that has meanwhile taken the name is not overwritten; the
    // move fails and the result is REFUSED.
    if (!aside.empty() && Win32::MoveFileEx(path, aside, Win32::MOVEFILE_WRITE_THROUGH)) {
        std::fprintf(stderr, "Sorvanto: the save file '%s' could not be read; it is kept as '%s' and the game starts "
                     "with the default settings.\n", path.c_str(), aside.c_str());
        return LoadResult::SET_ASIDE;
    }
    std::fprintf(stderr, "Sorvanto: the save file '%s' could not be read; it is left as it is, the game starts with "
                 "the default settings and saves nothing this time.\n", path.c_str());
    // Nothing in this class remembers the refusal. The caller has to honour the message by not
    // calling Save after this result.
    return LoadResult::REFUSED;
}

// The fields hold the defaults even when the save fails and false comes back.
bool GameData::WriteDefaults(SavedGame& fields, const bool allUnlocked, const std::string& root)
{
    SetDefaults(fields, allUnlocked);
    return Save(fields, JoinRoot(root, allUnlocked ? CHEAT_PATH : DEFAULT_PATH));
}
